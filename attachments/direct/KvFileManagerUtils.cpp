/*
 * Turns exceptions into user texts, measures and formats file sizes, copies query columns and rows
 * into a client dataset, and validates attachments before they are stored. CopiarFields builds the
 * columns that CopiarRegistro then fills, one row per call. Both forms of Validar read the limit
 * from the configuration when they run, share one size test and report a refusal by throwing, so a
 * normal return means acceptance.
 */
#include "attachments/direct/KvFileManagerUtils.h"

#include "attachments/direct/ErroAnexos.h"
#include "attachments/direct/KvFileManagerArquivo.h"
#include "core/Dialogo.h"
#include "core/data/ClientDataSet.h"
#include "core/data/DataSet.h"
#include "core/data/DatabaseError.h"
#include "core/data/FDQuery.h"

#include <QFileInfo>
#include <QMimeDatabase>

// The two known types carry their own message(); for the rest, what() is read as UTF-8.
QString MensagemErro(const std::exception& e) {
    if (const auto* a = dynamic_cast<const EKvFileManager*>(&e))
        return a->message();
    if (const auto* d = dynamic_cast<const EDatabaseError*>(&e))
        return d->message();
    return QString::fromUtf8(e.what());
}

namespace TKvFileManagerUtils {

qint64 GetTamanhoArquivo(const QString& caminho) {
    const QFileInfo info(caminho);
    // Throws for a missing path and for a folder, so a result of 0 means a file that is really
    // empty.
    if (!info.isFile())
        throw EArgumentException(QStringLiteral("Não foi possível encontrar o arquivo \"%1\".").arg(caminho));
    return info.size();
}

QString FormatarTamanhoArquivo(qint64 tamanho) {
    static const char* const unidades[] = {"Bytes", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
    int u = 0;
    double divisor = 1;
    // The comparison is strict, so 1024 stays "1024 Bytes" while 1536 becomes "1,5 KB". The bound
    // of 8 keeps the index inside the nine units.
    while (u < 8 && double(tamanho) > divisor * 1024) {
        divisor *= 1024;
        ++u;
    }
    // "###0.##": at most two decimals, no trailing zeros, decimal comma.
    QString numero = QString::number(double(tamanho) / divisor, 'f', 2);
    // There are two decimals at this point, so stripping zeros stops at the point at the latest:
    // "100.00" becomes "100." and then "100". The comma is put in last because these tests look
    // for a point.
    while (numero.endsWith(u'0'))
        numero.chop(1);
    if (numero.endsWith(u'.'))
        numero.chop(1);
    numero.replace(u'.', u',');
    return numero + u' ' + QLatin1String(unidades[u]);
}

QString GetMIMETypeArquivo(const QString& caminho) {
    // Goes by the extension alone, without opening the file; an unknown extension gives Qt's
    // default, application/octet-stream.
    return QMimeDatabase().mimeTypeForFile(caminho, QMimeDatabase::MatchExtension).name();
}

qint64 IntToMB(int mb) {
    // The 32-bit product of the original, wrapping like it did.
    return qint64(qint32(quint32(mb) * 1048577u));
}

void CopiarFields(TFDQuery& origem, TDataSet& destino) {
    // Checked before anything is touched, so an unsupported dataset is refused unchanged.
    auto* cds = dynamic_cast<TClientDataSet*>(&destino);
    if (!cds)
        throw ENotImplemented(QStringLiteral("Tipo de DataSet não foi implementado."));
    // The old definitions are dropped first and the dataset is created last, once all the query's
    // columns are defined.
    cds->Close();
    cds->ClearFieldDefs();
    for (const TFieldDef& d : origem.FieldDefs())
        cds->AddFieldDef(d.Name, d.DataType, d.Size, d.Required);
    cds->CreateDataSet();
}

void CopiarRegistro(TFDQuery& origem, TDataSet& destino) {
    // With no current row nothing is appended, so no blank record appears in the destination.
    if (origem.IsEmpty() || origem.Eof())
        return;
    // A reference cast throws std::bad_cast for another dataset type, where CopiarFields throws
    // ENotImplemented.
    auto& cds = dynamic_cast<TClientDataSet&>(destino);
    cds.Append();
    // Columns are matched by name, so the destination may order them differently or lack some. The
    // query is not advanced: a caller copying several rows must call Next itself.
    for (int i = 0; i < origem.FieldCount(); ++i)
        if (TField* f = cds.FindField(origem.FieldDefs().at(i).Name))
            f->setValue(origem.Fields(i).IsNull() ? QVariant() : origem.Fields(i).AsVariant());
    cds.Post();
}

// A prompt without an answer gives an empty text, not `padrao`, so callers cannot tell it from an
// empty entry.
QString KvInputEdit(const QString& caption, const QString& prompt, const QString& padrao) {
    return PedeTexto(caption, prompt, padrao).value_or(QString());
}

} // namespace TKvFileManagerUtils

TKvFileManagerValidaArquivo::TKvFileManagerValidaArquivo(TConfiguracaoAnexos configuracao)
    : FConfiguraco(std::move(configuracao)) {
    // Tests the member because the parameter has already been moved from. The other methods rely
    // on this and use the pointer without checking.
    if (!FConfiguraco)
        throw EArgumentNilException(QStringLiteral("Configuração não foi inicializada."));
}

namespace {

// A file of exactly the maximum size is accepted.
void recusaTamanho(qint64 maximo, qint64 tamanho) {
    if (maximo < tamanho)
        throw EArgumentOutOfRangeException(
            QStringLiteral("Tamanho do arquivo maior do que o permitido. O tamanho máximo permitido é de ") +
            TKvFileManagerUtils::FormatarTamanhoArquivo(maximo));
}

} // namespace

// Trusts the Tamanho member and does not measure Conteudo, so the two must be kept in step.
void TKvFileManagerValidaArquivo::Validar(const TKvFileManagerArquivo& arquivo) {
    recusaTamanho(FConfiguraco->GetTamanhoMaximoArquivo(), arquivo.Tamanho);
}

void TKvFileManagerValidaArquivo::Validar(TDataSet& dados) {
    // A record being inserted counts, as on the screens that fill one.
    if (dados.IsEmpty() && dados.State() != TDataSetState::dsInsert)
        throw EKvFileManager(QStringLiteral("Nenhum arquivo foi inserido para gravação."));
    enum class Exige { Nada, Valor, ValorEmEdicao };
    // All of these columns must exist; Nada only lifts the demand for a value. They are checked in
    // this order, and the first failure is the one reported.
    static const std::pair<const char*, Exige> colunas[] = {{"COD_ARQ", Exige::Valor},
                                                            {"COD_PAS_ARQ", Exige::Valor},
                                                            {"CONTENT_TYPE_ARQ", Exige::Nada},
                                                            {"CONTEUDO_INT", Exige::Valor},
                                                            {"CAMINHO_ARQ", Exige::Nada},
                                                            {"NOME_ARQ", Exige::Valor},
                                                            {"DESCRICAO_ARQ", Exige::Nada},
                                                            {"TAMANHO_ARQ", Exige::Valor},
                                                            {"LOGIN_INC_ARQ", Exige::Valor},
                                                            {"DTA_INC_ARQ", Exige::Nada},
                                                            {"LOGIN_ALT_ARQ", Exige::ValorEmEdicao},
                                                            {"DTA_ALT_ARQ", Exige::Nada}};
    for (const auto& [nome, exige] : colunas) {
        const QString coluna = QLatin1String(nome);
        TField* campo = dados.FindField(coluna);
        if (!campo)
            throw EKvFileManager(QStringLiteral("Campo \"%1\" não foi encontrado no DataSet.").arg(coluna));
        // LOGIN_ALT_ARQ needs a value only while editing, since a new record has not been altered
        // by anyone yet.
        const bool exigeValor = exige == Exige::Valor ||
                                (exige == Exige::ValorEmEdicao && dados.State() == TDataSetState::dsEdit);
        // Text made of spaces counts as empty, but "0" does not, so a COD_ARQ of 0 passes.
        if (exigeValor && campo->AsString().trimmed().isEmpty())
            throw EKvFileManager(QStringLiteral("Campo \"%1\" não pode ser vazio.").arg(coluna));
        // Runs after the empty test, so a blank folder gets the "vazio" message and only 0 or a
        // negative number gets this one.
        if (coluna == u"COD_PAS_ARQ" && campo->AsLargeInt() <= 0)
            throw EKvFileManager(QStringLiteral("Valor do campo \"COD_PAS_ARQ\" é inválido."));
        if (coluna == u"TAMANHO_ARQ")
            recusaTamanho(FConfiguraco->GetTamanhoMaximoArquivo(), campo->AsLargeInt());
    }
}
