/*
 * Keeps attachments, their folders and the registrations they belong to in a Firebird database,
 * over one connection that opens at the first query. A registration has folders, one of them
 * flagged as root; a relation table links parent folders to children, and each file names its
 * folder. Inserts send 0 as the key and read the real one back with RETURNING, because the next
 * step needs it. TestarConexaoBancoAnexos creates a missing local database, updates an older
 * layout and remembers what it has checked, so it belongs before the other calls.
 */
#include "attachments/direct/ProvedorArquivosDireto.h"

#include "attachments/direct/ErroAnexos.h"
#include "attachments/direct/KvFileManagerUtils.h"
#include "attachments/direct/SchemaAnexos.h"
#include "core/Caminho.h"
#include "core/data/ClientDataSet.h"
#include "core/data/DatabaseError.h"
#include "core/data/FDQuery.h"
#include "core/data/FDScripts.h"
#include "core/data/SqlScript.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <mutex>

namespace {

// Whether the row with that key exists (table and key column are this file's own names).
bool existe(TFDConnection& c, const QString& tabela, const QString& chave, qint64 id) {
    TFDQuery q(&c);
    // Table and column names cannot be bound as parameters, so they are joined into the text and
    // must be fixed names. Only the key travels as a value.
    q.setSQL(QStringLiteral("SELECT 1 AS X FROM ") + tabela + QStringLiteral(" WHERE ") + chave +
             QStringLiteral(" = :ID"));
    q.ParamByName(u"ID").setAsInteger(id);
    q.Open();
    return !q.IsEmpty();
}

// Keys of 0 or less are dropped: 5, 0 and 12 give "5, 12".
QString listaIn(const QList<qint64>& ids) {
    QStringList partes;
    for (qint64 id : ids)
        if (id > 0)
            partes << QString::number(id);
    // A value that names no folder keeps the statement valid for an empty list.
    return partes.isEmpty() ? QStringLiteral("-9999") : partes.join(QStringLiteral(", "));
}

// Databases this process has already tested and brought up to date: a run builds a manager per
// record, and testing again each time would reopen the database for every document.
bool jaVerificado(const QString& banco, bool marca = false) {
    // Shared by every provider in the process, so the lock covers both the insertion and the
    // lookup. The key is the whole connection text: the same database reached through another
    // server name or port is checked again. With `marca` the name is added first, so the answer is
    // then true.
    static std::mutex trava;
    static QSet<QString> verificados;
    const std::lock_guard<std::mutex> guarda(trava);
    if (marca)
        verificados.insert(banco);
    return verificados.contains(banco);
}

// A local path (embedded engine) has no "host:" in front of it.
bool caminhoLocal(const QString& servidor) {
    return servidor.trimmed().isEmpty();
}

// "server/port:database", the port left out when it is not above 0; a database alone without a
// server (it opens in-process).
QString textoConexao(const QString& servidor, int porta, const QString& banco) {
    if (caminhoLocal(servidor))
        return banco;
    // Server "srv", port 3050 and database "anexos" give "srv/3050:anexos"; port 0 gives
    // "srv:anexos".
    return servidor.trimmed() + (porta > 0 ? u'/' + QString::number(porta) : QString()) + u':' + banco;
}

// Closes the query before and after use, so the caller can pass the same one again and again. The
// name must be in capitals, as Firebird stores unquoted names that way.
bool existeTabela(TFDQuery& q, const QString& tabela) {
    q.Close();
    q.setSQL(
        QStringLiteral("SELECT FIRST 1 RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :T"));
    q.ParamByName(u"T").setAsString(tabela);
    q.Open();
    // Read before Close, which discards the result.
    const bool existe = !q.IsEmpty();
    q.Close();
    return existe;
}

} // namespace

// The environment variable wins; unset or empty, the built-in name is used.
QString UsuarioBancoAnexos() {
    const QString v = LeVariavelAmbiente(QStringLiteral("VORM_ANEXOS_USER"));
    return v.isEmpty() ? QStringLiteral("ZYLANEXOS") : v;
}

// Unlike the user name, this has no fallback: the variable's text is returned as it stands.
QString SenhaBancoAnexos() {
    return LeVariavelAmbiente(QStringLiteral("VORM_ANEXOS_PASSWORD"));
}

TProvedorArquivosDireto::TProvedorArquivosDireto(TConfiguracaoAnexos configuracao)
    : FConfiguracao(std::move(configuracao)) {
    // Every later method reads the configuration without testing it, so a null one is refused
    // here. Nothing is opened yet, and a provider can be built while the database is out of reach.
    if (!FConfiguracao)
        throw EArgumentNilException(QStringLiteral("Configurações não foram inicializadas."));
    FConexao.Name = QStringLiteral("FConexao");
    // File names and folder names come from any desktop: the database keeps them in UTF-8.
    FConexao.CharacterSet = QStringLiteral("UTF8");
}

// An exception leaving a destructor would end the program, so a failed close is swallowed.
TProvedorArquivosDireto::~TProvedorArquivosDireto() {
    try {
        FConexao.Close();
    } catch (...) {
    }
}

// Reads the configuration again before each opening. A changed server or file therefore takes
// effect at the next opening and not on a connection already open.
void TProvedorArquivosDireto::BeforeConnectAnexos() {
    FConexao.DatabaseName = textoConexao(FConfiguracao->GetServidor(), FConfiguracao->GetPorta(),
                                         FConfiguracao->GetArquivoBanco());
    FConexao.UserName = UsuarioBancoAnexos();
    FConexao.Password = SenhaBancoAnexos();
}

// Opens on demand and hands out the same connection each time. That is why the transaction in
// ExcluirPasta also covers a query created before it began.
TFDConnection& TProvedorArquivosDireto::conexao() {
    if (!FConexao.Connected()) {
        BeforeConnectAnexos();
        FConexao.Open();
    }
    return FConexao;
}

// ---- files ----

void TProvedorArquivosDireto::copiaParaDataSet(TFDQuery& q, TDataSet& dataSet) {
    // The columns are rebuilt even when the query has no rows, so the caller gets an empty dataset
    // with the right layout. Earlier rows of the target are lost.
    TKvFileManagerUtils::CopiarFields(q, dataSet);
    for (q.First(); !q.Eof(); q.Next())
        TKvFileManagerUtils::CopiarRegistro(q, dataSet);
    // Appending leaves the cursor on the last row; the caller starts reading from the first.
    dataSet.First();
}

// An unknown key is no error here: the dataset comes back with its columns and no record.
void TProvedorArquivosDireto::GetArquivo(TDataSet& dataSet, qint64 arquivoId) {
    TFDQuery q(&conexao());
    q.setSQL(QStringLiteral("SELECT * FROM GR_ARQUIVOS WHERE COD_ARQ = :COD_ARQ"));
    q.ParamByName(u"COD_ARQ").setAsInteger(arquivoId);
    q.Open();
    copiaParaDataSet(q, dataSet);
}

// A found row fills the object through LoadFromDataSet. A missing one is not reported by an
// exception, so the caller has to look at the object to tell.
void TProvedorArquivosDireto::GetArquivo(TKvFileManagerArquivo* arquivo, qint64 arquivoId) {
    if (!arquivo)
        throw EArgumentNilException(QStringLiteral("Arquivo não foi inicializado."));
    TFDQuery q(&conexao());
    q.setSQL(QStringLiteral("SELECT * FROM GR_ARQUIVOS WHERE COD_ARQ = :COD_ARQ"));
    q.ParamByName(u"COD_ARQ").setAsInteger(arquivoId);
    q.Open();
    if (!q.IsEmpty()) {
        arquivo->LoadFromDataSet(q);
        return;
    }
    // No such file: every column reads as null, the content stays as it was.
    const QByteArray conteudo = arquivo->Conteudo;
    *arquivo = TKvFileManagerArquivo{};
    // Cleared after the reset so that the three flags end up empty, whatever a new object starts
    // with.
    arquivo->Download.clear();
    arquivo->Altera.clear();
    arquivo->Exclui.clear();
    arquivo->Conteudo = conteudo;
}

// Looks by the start of the name, ignoring case: "Rel" finds "relatorio.pdf". Among several
// matches the lowest key wins, and 0 means none. ArquivoExisteNaPasta, in contrast, compares the
// whole name.
qint64 TProvedorArquivosDireto::GetArquivoId(qint64 pastaId, const QString& nomeArquivo) {
    if (nomeArquivo.trimmed().isEmpty())
        throw EArgumentException(QStringLiteral("Nome do arquivo não pode ser vazio."));
    TFDQuery q(&conexao());
    q.setSQL(QStringLiteral("SELECT COD_ARQ FROM GR_ARQUIVOS WHERE COD_PAS_ARQ = :PASTA "
                            "AND LOWER(NOME_ARQ) LIKE :NOME ESCAPE '\\' ORDER BY COD_ARQ"));
    q.ParamByName(u"PASTA").setAsInteger(pastaId);
    // A prefix of the name: the typed text itself never acts as a pattern.
    QString nome = nomeArquivo.toLower();
    // The backslash has to be doubled first, or the ones added for % and _ would be doubled as
    // well. The text 50%_a becomes 50\%\_a, and the % joined on below is then the only wildcard.
    nome.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'%', QStringLiteral("\\%"))
        .replace(u'_', QStringLiteral("\\_"));
    q.ParamByName(u"NOME").setAsString(nome + u'%');
    q.Open();
    return q.IsEmpty() ? 0 : q.FieldByName(u"COD_ARQ").AsLargeInt();
}

// An unknown key and a stored empty name both answer an empty string.
QString TProvedorArquivosDireto::GetArquivoNome(qint64 idArquivo) {
    TFDQuery q(&conexao());
    q.setSQL(QStringLiteral("SELECT NOME_ARQ FROM GR_ARQUIVOS WHERE COD_ARQ = :COD_ARQ"));
    q.ParamByName(u"COD_ARQ").setAsInteger(idArquivo);
    q.Open();
    return q.IsEmpty() ? QString() : q.FieldByName(u"NOME_ARQ").AsString();
}

void TProvedorArquivosDireto::GetArquivos(TDataSet& dataSet, qint64 pastaId) {
    TFDQuery q(&conexao());
    q.setSQL(QStringLiteral("SELECT * FROM GR_ARQUIVOS WHERE COD_PAS_ARQ = :PASTA ORDER BY COD_ARQ"));
    q.ParamByName(u"PASTA").setAsInteger(pastaId);
    q.Open();
    copiaParaDataSet(q, dataSet);
}

void TProvedorArquivosDireto::GetArquivos(TListaArquivos* arquivos, qint64 pastaId) {
    if (!arquivos)
        throw EArgumentNilException(QStringLiteral("Arquivos não foi inicializado."));
    // Emptied only after the null test. The list owns its objects, so pointers taken from an
    // earlier load are no longer valid after this.
    arquivos->clear();
    TFDQuery q(&conexao());
    q.setSQL(QStringLiteral("SELECT * FROM GR_ARQUIVOS WHERE COD_PAS_ARQ = :PASTA ORDER BY COD_ARQ"));
    q.ParamByName(u"PASTA").setAsInteger(pastaId);
    q.Open();
    // Opening the query already places it on the first row, so no First is needed, and an empty
    // folder skips the loop.
    for (; !q.Eof(); q.Next()) {
        auto a = std::make_unique<TKvFileManagerArquivo>();
        a->LoadFromDataSet(q);
        arquivos->push_back(std::move(a));
    }
}

int TProvedorArquivosDireto::GetTotalArquivos(qint64 pastaId) {
    TFDQuery q(&conexao());
    // Counts files in the folder itself, in its direct children and in any folder of the same
    // registration. The conditions are joined by OR over one row per file, so a file that meets
    // several of them counts once.
    q.setSQL(QStringLiteral(
        "SELECT COUNT(A.COD_ARQ) AS TOTAL_ARQ FROM GR_ARQUIVOS A JOIN GR_PASTAS P ON P.COD_PAS = "
        "A.COD_PAS_ARQ "
        "WHERE P.COD_PAS = :PASTA "
        "OR P.COD_PAS IN (SELECT R.FILHO_PAS_REP FROM GR_RELACIONAMENTO_PASTAS R WHERE R.PAI_PAS_REP = "
        ":PASTA) "
        "OR P.COD_CAD_PAS = (SELECT X.COD_CAD_PAS FROM GR_PASTAS X WHERE X.COD_PAS = :PASTA)"));
    q.ParamByName(u"PASTA").setAsInteger(pastaId);
    q.Open();
    return q.IsEmpty() ? 0 : q.FieldByName(u"TOTAL_ARQ").AsInteger();
}

// Compares the whole name in lower case, so "Nota.PDF" clashes with "nota.pdf" in the same folder
// but not in another. The key of the file takes no part in the test.
bool TProvedorArquivosDireto::ArquivoExisteNaPasta(const TKvFileManagerArquivo& arquivo) {
    TFDQuery q(&conexao());
    q.setSQL(QStringLiteral("SELECT COD_ARQ, NOME_ARQ FROM GR_ARQUIVOS "
                            "WHERE COD_PAS_ARQ = :PASTA AND LOWER(NOME_ARQ) = :NOME"));
    q.ParamByName(u"PASTA").setAsInteger(arquivo.PastaId);
    q.ParamByName(u"NOME").setAsString(arquivo.Nome.toLower());
    q.Open();
    return !q.IsEmpty();
}

// Insert and update share this method because both statements use the same parameter names, which
// lets one block below bind them. A column added to the table has to go into both texts and into
// that block.
void TProvedorArquivosDireto::gravaLinhaArquivo(TKvFileManagerArquivo& arquivo, bool novo) {
    TFDQuery q(&conexao());
    const QString colunas = QStringLiteral(
        "COD_PAS_ARQ = :COD_PAS_ARQ, CONTENT_TYPE_ARQ = :CONTENT_TYPE_ARQ, CONTEUDO_ARQ = :CONTEUDO_ARQ, "
        "NOME_ARQ = :NOME_ARQ, DESCRICAO_ARQ = :DESCRICAO_ARQ, TAMANHO_ARQ = :TAMANHO_ARQ, "
        "DOWNLOAD_ARQ = :DOWNLOAD_ARQ, ALTERAR_ARQ = :ALTERAR_ARQ, EXCLUIR_ARQ = :EXCLUIR_ARQ, "
        "LOGIN_INC_ARQ = :LOGIN_INC_ARQ, DTA_INC_ARQ = :DTA_INC_ARQ, LOGIN_ALT_ARQ = :LOGIN_ALT_ARQ, "
        "DTA_ALT_ARQ = :DTA_ALT_ARQ");
    if (novo)
        q.setSQL(
            QStringLiteral("INSERT INTO GR_ARQUIVOS (COD_ARQ, COD_PAS_ARQ, CONTENT_TYPE_ARQ, CONTEUDO_ARQ, "
                           "NOME_ARQ, DESCRICAO_ARQ, TAMANHO_ARQ, DOWNLOAD_ARQ, ALTERAR_ARQ, EXCLUIR_ARQ, "
                           "LOGIN_INC_ARQ, DTA_INC_ARQ, LOGIN_ALT_ARQ, DTA_ALT_ARQ) VALUES (0, :COD_PAS_ARQ, "
                           ":CONTENT_TYPE_ARQ, :CONTEUDO_ARQ, :NOME_ARQ, :DESCRICAO_ARQ, :TAMANHO_ARQ, "
                           ":DOWNLOAD_ARQ, :ALTERAR_ARQ, :EXCLUIR_ARQ, :LOGIN_INC_ARQ, :DTA_INC_ARQ, "
                           ":LOGIN_ALT_ARQ, :DTA_ALT_ARQ) RETURNING COD_ARQ"));
    else
        q.setSQL(QStringLiteral("UPDATE GR_ARQUIVOS SET ") + colunas +
                 QStringLiteral(" WHERE COD_ARQ = :COD_ARQ RETURNING COD_ARQ"));
    // Blank text is stored as null, but only for the columns bound through this helper: the
    // content type and the login of the last change. The other texts are stored as they are, even
    // when empty.
    const auto nulo = [](const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s); };
    const auto data = [](const QDateTime& d) { return d.isValid() ? QVariant(d) : QVariant(); };
    // Only the UPDATE has this parameter; the INSERT sends a literal 0 as the key.
    if (!novo)
        q.ParamByName(u"COD_ARQ").setAsInteger(arquivo.Id);
    q.ParamByName(u"COD_PAS_ARQ").setAsInteger(arquivo.PastaId);
    q.ParamByName(u"CONTENT_TYPE_ARQ").setValue(nulo(arquivo.ContentType));
    q.ParamByName(u"CONTEUDO_ARQ").setAsBlob(arquivo.Conteudo);
    q.ParamByName(u"NOME_ARQ").setAsString(arquivo.Nome);
    q.ParamByName(u"DESCRICAO_ARQ").setAsString(arquivo.Descricao);
    q.ParamByName(u"TAMANHO_ARQ").setAsInteger(arquivo.Tamanho);
    q.ParamByName(u"DOWNLOAD_ARQ").setAsString(arquivo.Download);
    q.ParamByName(u"ALTERAR_ARQ").setAsString(arquivo.Altera);
    q.ParamByName(u"EXCLUIR_ARQ").setAsString(arquivo.Exclui);
    q.ParamByName(u"LOGIN_INC_ARQ").setAsString(arquivo.LoginInclusao);
    // A new file without a date gets the current time. On an update an invalid date is written as
    // null, so the object must carry the original inclusion date.
    q.ParamByName(u"DTA_INC_ARQ")
        .setValue(novo && !arquivo.DataInclusao.isValid() ? QVariant(QDateTime::currentDateTime())
                                                          : data(arquivo.DataInclusao));
    q.ParamByName(u"LOGIN_ALT_ARQ").setValue(nulo(arquivo.LoginAlteracao));
    q.ParamByName(u"DTA_ALT_ARQ").setValue(data(arquivo.DataAlteracao));
    // Open and not ExecSQL, because RETURNING hands back a row with the key. For an update that
    // row exists because AtualizarArquivo has just confirmed the record.
    q.Open();
    const qint64 id = q.FieldByName(u"COD_ARQ").AsLargeInt();
    // The object takes what was stored, its new key first.
    TFDQuery linha(&conexao());
    linha.setSQL(QStringLiteral("SELECT * FROM GR_ARQUIVOS WHERE COD_ARQ = :COD_ARQ"));
    linha.ParamByName(u"COD_ARQ").setAsInteger(id);
    linha.Open();
    arquivo.LoadFromDataSet(linha);
}

namespace {

// The caller's record receives the stored values and the new key.
void gravaNoDataSet(const TKvFileManagerArquivo& arquivo, TDataSet* dataSet) {
    // Passing no dataset is allowed and means the caller only wants the object filled.
    if (!dataSet)
        return;
    auto* cds = dynamic_cast<TClientDataSet*>(dataSet);
    if (!cds)
        throw ENotImplemented(QStringLiteral("Tipo de DataSet não foi implementado."));
    // Fields can only be assigned in edit mode, and Post makes the change final. The dataset must
    // already stand on the record that belongs to this file.
    cds->Edit();
    arquivo.SaveToDataSet(*cds);
    cds->Post();
}

} // namespace

// The order matters: the size limit and the name are tested before anything is written, and the
// insert must come before the synchronisation mark and the dataset, which both use the key it
// loads into the object.
void TProvedorArquivosDireto::GravarArquivo(TKvFileManagerArquivo& arquivo, TDataSet* dataSet) {
    TKvFileManagerValidaArquivo(FConfiguracao).Validar(arquivo);
    if (ArquivoExisteNaPasta(arquivo))
        throw EKvFileManager(
            QStringLiteral("Já existe um arquivo com o nome \"%1\" salvo na mesma pasta.").arg(arquivo.Nome));
    gravaLinhaArquivo(arquivo, true);
    AtualizarSincronizacao(arquivo.Id);
    gravaNoDataSet(arquivo, dataSet);
}

void TProvedorArquivosDireto::AtualizarArquivo(TKvFileManagerArquivo& arquivo, TDataSet* dataSet) {
    TKvFileManagerValidaArquivo(FConfiguracao).Validar(arquivo);
    // The same-name test also finds the file itself, as it always did.
    if (ArquivoExisteNaPasta(arquivo))
        throw EKvFileManager(
            QStringLiteral("Já existe um arquivo com o nome \"%1\" salvo na mesma pasta.").arg(arquivo.Nome));
    // Without this test an update that matches no row would return no key to read back.
    if (!existe(conexao(), QStringLiteral("GR_ARQUIVOS"), QStringLiteral("COD_ARQ"), arquivo.Id))
        throw EArgumentException(QStringLiteral("Registro do arquivo não foi localizado no banco de dados."));
    // The synchronisation mark is left alone here, since an update brings no new key.
    gravaLinhaArquivo(arquivo, false);
    gravaNoDataSet(arquivo, dataSet);
}

// Only "N", in either case, forbids deletion; an empty or null flag allows it. A missing record
// and a forbidden one raise different messages.
void TProvedorArquivosDireto::ExcluirArquivo(qint64 arquivoId) {
    TFDQuery q(&conexao());
    q.setSQL(QStringLiteral("SELECT EXCLUIR_ARQ FROM GR_ARQUIVOS WHERE COD_ARQ = :COD_ARQ"));
    q.ParamByName(u"COD_ARQ").setAsInteger(arquivoId);
    q.Open();
    if (q.IsEmpty())
        throw EKvFileManager(QStringLiteral("Registro do arquivo não encontrado para exclusão."));
    if (q.FieldByName(u"EXCLUIR_ARQ").AsString().toUpper() == u"N")
        throw EKvFileManager(QStringLiteral("Registro não pode ser excluído."));
    // The query is reused for the delete, so its cursor is closed before the text changes.
    q.Close();
    q.setSQL(QStringLiteral("DELETE FROM GR_ARQUIVOS WHERE COD_ARQ = :COD_ARQ"));
    q.ParamByName(u"COD_ARQ").setAsInteger(arquivoId);
    q.ExecSQL();
}

// Records the key of the last stored file for the configured system and EXERCICIO_SIN. An existing
// row is updated, otherwise one is inserted. If several rows match, the one with the lowest
// COD_SIN is used, the same one GetUltimoArquivoSincronizacao reads.
void TProvedorArquivosDireto::AtualizarSincronizacao(qint64 arquivoId) {
    TFDQuery q(&conexao());
    q.setSQL(QStringLiteral("SELECT COD_SIN FROM GR_SINCRONIZACAO WHERE LOWER(SISTEMA_SIN) = :SISTEMA "
                            "AND EXERCICIO_SIN = :EXERCICIO ORDER BY COD_SIN"));
    q.ParamByName(u"SISTEMA").setAsString(FConfiguracao->GetSistema().toLower());
    q.ParamByName(u"EXERCICIO").setAsInteger(FConfiguracao->GetExercicio());
    q.Open();
    if (!q.IsEmpty()) {
        // Taken before Close, as the field is gone once the query is closed. The values in the
        // braces fill :P1, :P2 and so on in order.
        const qint64 cod = q.FieldByName(u"COD_SIN").AsLargeInt();
        q.Close();
        q.ExecSQL(QStringLiteral("UPDATE GR_SINCRONIZACAO SET ULTIMO_COD_ARQ_SIN = :P1 WHERE COD_SIN = :P2"),
                  {arquivoId, cod});
        return;
    }
    q.Close();
    q.ExecSQL(QStringLiteral(
                  "INSERT INTO GR_SINCRONIZACAO (COD_SIN, SISTEMA_SIN, EXERCICIO_SIN, ULTIMO_COD_ARQ_SIN) "
                  "VALUES (0, :P1, :P2, :P3)"),
              {FConfiguracao->GetSistema(), FConfiguracao->GetExercicio(), arquivoId});
}

// A row for the given `exercicio` answers directly, even when its value is 0. Otherwise the
// highest mark of the system is used: with 40 stored for 1 and 75 for 2, asking for 3 gives 75.
qint64 TProvedorArquivosDireto::GetUltimoArquivoSincronizacao(int exercicio) {
    TFDQuery q(&conexao());
    q.setSQL(
        QStringLiteral("SELECT ULTIMO_COD_ARQ_SIN FROM GR_SINCRONIZACAO WHERE LOWER(SISTEMA_SIN) = :SISTEMA "
                       "AND EXERCICIO_SIN = :EXERCICIO ORDER BY COD_SIN"));
    q.ParamByName(u"SISTEMA").setAsString(FConfiguracao->GetSistema().toLower());
    q.ParamByName(u"EXERCICIO").setAsInteger(exercicio);
    q.Open();
    if (!q.IsEmpty())
        return q.FieldByName(u"ULTIMO_COD_ARQ_SIN").AsLargeInt();
    // MAX without grouping returns one row even when nothing matches, with a null value, so an
    // empty result is not how "no mark" shows here.
    q.setSQL(QStringLiteral("SELECT MAX(ULTIMO_COD_ARQ_SIN) AS ULTIMO FROM GR_SINCRONIZACAO "
                            "WHERE LOWER(SISTEMA_SIN) = :SISTEMA AND ULTIMO_COD_ARQ_SIN > 0"));
    q.ParamByName(u"SISTEMA").setAsString(FConfiguracao->GetSistema().toLower());
    q.Open();
    return q.IsEmpty() ? 0 : q.FieldByName(u"ULTIMO").AsLargeInt();
}

// ---- registrations ----

qint64 TProvedorArquivosDireto::GravarCadastro(const QString& nomeTabela, const QString& chavePrimaria,
                                               const QString& nomePastaRaiz) {
    // Inserts the registration, then names its root folder. Nothing in this method creates that
    // folder, so it must exist as soon as the insert is done.
    TFDQuery q(&conexao());
    q.setSQL(QStringLiteral(
        "INSERT INTO GR_CADASTRO (COD_CAD, ORIGEM_CAD, TABELA_CAD, SISTEMA_CAD, LOGIN_INC_CAD, "
        "DTA_INC_CAD) VALUES (0, :ORIGEM, :TABELA, :SISTEMA, :LOGIN, :DATA) RETURNING COD_CAD"));
    q.ParamByName(u"ORIGEM").setAsString(chavePrimaria);
    q.ParamByName(u"TABELA").setAsString(nomeTabela);
    q.ParamByName(u"SISTEMA").setAsString(FConfiguracao->GetSistema());
    q.ParamByName(u"LOGIN").setAsString(FConfiguracao->GetUsuario());
    q.ParamByName(u"DATA").setAsDateTime(QDateTime::currentDateTime());
    q.Open();
    const qint64 cadastro = q.FieldByName(u"COD_CAD").AsLargeInt();
    q.setSQL(
        QStringLiteral("SELECT COD_PAS FROM GR_PASTAS WHERE UPPER(RAIZ_PAS) = 'S' AND COD_CAD_PAS = :CAD "
                       "ORDER BY COD_PAS"));
    q.ParamByName(u"CAD").setAsInteger(cadastro);
    q.Open();
    // Without a root the key passed is 0, which RenomearPasta refuses with an exception, so the
    // caller never gets a registration key back in that case.
    RenomearPasta(nomePastaRaiz, q.IsEmpty() ? 0 : q.FieldByName(u"COD_PAS").AsLargeInt());
    return cadastro;
}

// Changes the name alone: unlike AtualizarPasta it does not look at ALTERAR_PAS and records
// neither user nor date.
void TProvedorArquivosDireto::RenomearPasta(const QString& nome, qint64 pastaId) {
    if (pastaId == 0)
        throw EArgumentException(QStringLiteral("O Id da Pasta é inválido."));
    if (nome.trimmed().isEmpty())
        throw EArgumentException(QStringLiteral("O nome da pasta não pode ser vazio."));
    TFDQuery q(&conexao());
    q.ExecSQL(QStringLiteral("UPDATE GR_PASTAS SET DESCR_PAS = :P1 WHERE COD_PAS = :P2"), {nome, pastaId});
    // A key that matches no folder shows only here, as zero rows changed; negative keys also get
    // this far, since only 0 is refused above.
    if (q.RowsAffected() == 0)
        throw EArgumentOutOfRangeException(
            QStringLiteral("O Id \"%1\" não pode ser encontrado.q").arg(pastaId));
}

// The statement names only the registration; what happens to its folders is left to the database's
// own rules. Zero rows means the key was unknown, and this raises.
void TProvedorArquivosDireto::ExcluirCadastro(qint64 cadastroId) {
    TFDQuery q(&conexao());
    q.ExecSQL(QStringLiteral("DELETE FROM GR_CADASTRO WHERE COD_CAD = :P1"), {cadastroId});
    if (q.RowsAffected() == 0)
        throw EKvFileManager(QStringLiteral("Cadastro não encontrado para exclusão."));
}

void TProvedorArquivosDireto::RemoverCadastrosExcluidos(qint64 cadastroPaiId, const QString& tabelaFilhos,
                                                        TDataSet& dataSetFilhos) {
    // Removes child registrations that the caller's dataset no longer lists. Children are found
    // through the folder tree: a folder of theirs hangs under a folder of the parent. With 4, 7
    // and 9 stored and 4 and 9 in the dataset, 7 is deleted; an empty dataset deletes them all.
    // DISTINCT matters because a registration with two linked folders would come twice, and its
    // second deletion would raise.
    TFDQuery q(&conexao());
    q.setSQL(
        QStringLiteral("SELECT DISTINCT C.* FROM GR_CADASTRO C JOIN GR_PASTAS F ON F.COD_CAD_PAS = C.COD_CAD "
                       "JOIN GR_RELACIONAMENTO_PASTAS R ON R.FILHO_PAS_REP = F.COD_PAS "
                       "JOIN GR_PASTAS P ON P.COD_PAS = R.PAI_PAS_REP "
                       "WHERE P.COD_CAD_PAS = :PAI AND C.TABELA_CAD = :TABELA"));
    q.ParamByName(u"PAI").setAsInteger(cadastroPaiId);
    q.ParamByName(u"TABELA").setAsString(tabelaFilhos);
    q.Open();
    // Keys are gathered first, so nothing is deleted from the tables while the query is still
    // reading them.
    QList<qint64> excluir;
    for (; !q.Eof(); q.Next()) {
        const qint64 cod = q.FieldByName(u"COD_CAD").AsLargeInt();
        // Locate moves the caller's cursor, and ID_ANEXOS must be a field of that dataset.
        if (!dataSetFilhos.Locate(QStringLiteral("ID_ANEXOS"), cod))
            excluir << cod;
    }
    for (qint64 cod : excluir)
        ExcluirCadastro(cod);
}

void TProvedorArquivosDireto::AtualizarCadastroEPasta(qint64 cadastroId, const QString& novaOrigemCad,
                                                      const QString& novaDescrPasta) {
    // A record that has no registration yet is skipped without an error.
    if (cadastroId <= 0)
        return;
    TFDQuery q(&conexao());
    // The two halves are independent: a blank text leaves its own value unchanged and does not
    // stop the other.
    if (!novaOrigemCad.trimmed().isEmpty()) {
        q.setSQL(QStringLiteral("SELECT ORIGEM_CAD FROM GR_CADASTRO WHERE COD_CAD = :CAD"));
        q.ParamByName(u"CAD").setAsInteger(cadastroId);
        q.Open();
        // Compared without outer spaces, so "10 " against "10" writes nothing and the date of the
        // last change is kept.
        if (!q.IsEmpty() && q.FieldByName(u"ORIGEM_CAD").AsString().trimmed() != novaOrigemCad.trimmed()) {
            q.Close();
            q.ExecSQL(QStringLiteral(
                          "UPDATE GR_CADASTRO SET LOGIN_ALT_CAD = :P1, DTA_ALT_CAD = :P2, ORIGEM_CAD = :P3 "
                          "WHERE COD_CAD = :P4"),
                      {FConfiguracao->GetUsuario(), QDateTime::currentDateTime(), novaOrigemCad.trimmed(),
                       cadastroId});
        }
    }
    if (!novaDescrPasta.trimmed().isEmpty()) {
        // The root is looked up within the configured system. When there is none the key is 0, the
        // query below should find no folder, and nothing is renamed.
        const qint64 raiz = GetPastaRaizId(cadastroId);
        q.setSQL(QStringLiteral("SELECT DESCR_PAS FROM GR_PASTAS WHERE COD_PAS = :PAS"));
        q.ParamByName(u"PAS").setAsInteger(raiz);
        q.Open();
        if (!q.IsEmpty() && q.FieldByName(u"DESCR_PAS").AsString().trimmed() != novaDescrPasta.trimmed()) {
            q.Close();
            q.ExecSQL(
                QStringLiteral("UPDATE GR_PASTAS SET LOGIN_ALT_PAS = :P1, DTA_ALT_PAS = :P2, DESCR_PAS = :P3 "
                               "WHERE COD_PAS = :P4"),
                {FConfiguracao->GetUsuario(), QDateTime::currentDateTime(), novaDescrPasta.trimmed(), raiz});
        }
    }
}

// ---- folders ----

qint64 TProvedorArquivosDireto::GetPastaRaizId(qint64 cadastroId) {
    // The join with the registration limits the search to the configured system, so a key that
    // belongs to another system answers 0, just like an unknown one.
    TFDQuery q(&conexao());
    q.setSQL(QStringLiteral(
        "SELECT P.COD_PAS FROM GR_PASTAS P JOIN GR_CADASTRO C ON C.COD_CAD = P.COD_CAD_PAS "
        "WHERE UPPER(P.RAIZ_PAS) = 'S' AND C.COD_CAD = :CAD AND LOWER(C.SISTEMA_CAD) = :SISTEMA "
        "ORDER BY P.COD_PAS"));
    q.ParamByName(u"CAD").setAsInteger(cadastroId);
    q.ParamByName(u"SISTEMA").setAsString(FConfiguracao->GetSistema().toLower());
    q.Open();
    return q.IsEmpty() ? 0 : q.FieldByName(u"COD_PAS").AsLargeInt();
}

qint64 TProvedorArquivosDireto::GetPastaRaizId(const QString& nomeTabela, const QString& chavePrimaria) {
    // Finds the same root without knowing the registration's key. System and table ignore case,
    // but the origin must match exactly as GravarCadastro stored it.
    TFDQuery q(&conexao());
    q.setSQL(
        QStringLiteral("SELECT P.COD_PAS FROM GR_PASTAS P JOIN GR_CADASTRO C ON C.COD_CAD = P.COD_CAD_PAS "
                       "WHERE UPPER(P.RAIZ_PAS) = 'S' AND LOWER(C.SISTEMA_CAD) = :SISTEMA "
                       "AND LOWER(C.TABELA_CAD) = :TABELA AND C.ORIGEM_CAD = :ORIGEM ORDER BY P.COD_PAS"));
    q.ParamByName(u"SISTEMA").setAsString(FConfiguracao->GetSistema().toLower());
    q.ParamByName(u"TABELA").setAsString(nomeTabela.toLower());
    q.ParamByName(u"ORIGEM").setAsString(chavePrimaria);
    q.Open();
    return q.IsEmpty() ? 0 : q.FieldByName(u"COD_PAS").AsLargeInt();
}

namespace {
// Shared by both GetPastas variants, so the dataset and the list show the same direct children in
// the same order. Deeper levels are not included.
const char* const kSqlSubPastas =
    "SELECT P.* FROM GR_PASTAS P JOIN GR_RELACIONAMENTO_PASTAS R "
    "ON R.FILHO_PAS_REP = P.COD_PAS WHERE R.PAI_PAS_REP = :PAI ORDER BY P.COD_PAS";
}

void TProvedorArquivosDireto::GetPastas(TDataSet& dataSet, qint64 pastaPaiId) {
    TFDQuery q(&conexao());
    q.setSQL(QString::fromLatin1(kSqlSubPastas));
    q.ParamByName(u"PAI").setAsInteger(pastaPaiId);
    q.Open();
    copiaParaDataSet(q, dataSet);
}

void TProvedorArquivosDireto::GetPastas(TListaPastas* pastas, qint64 pastaPaiId) {
    if (!pastas)
        throw EArgumentNilException(QStringLiteral("Pastas não foi inicializada."));
    // The list owns its folders, so rows or pointers that still refer to the old ones must be gone
    // before this call.
    pastas->clear();
    TFDQuery q(&conexao());
    q.setSQL(QString::fromLatin1(kSqlSubPastas));
    q.ParamByName(u"PAI").setAsInteger(pastaPaiId);
    q.Open();
    for (; !q.Eof(); q.Next()) {
        auto p = std::make_unique<TKvFileManagerPasta>();
        p->LoadFormDataSet(q);
        pastas->push_back(std::move(p));
    }
}

// Matches the whole name, ignoring case, among the direct children only. The answer is 0 when
// there is none and the lowest key when several match.
qint64 TProvedorArquivosDireto::GetSubPastaId(const QString& nomeSubPasta, qint64 pastaPaiId) {
    if (nomeSubPasta.trimmed().isEmpty())
        throw EArgumentException(QStringLiteral("Nome da SubPasta não pode ser vazio."));
    TFDQuery q(&conexao());
    q.setSQL(QStringLiteral(
        "SELECT P.COD_PAS FROM GR_PASTAS P JOIN GR_RELACIONAMENTO_PASTAS R "
        "ON R.FILHO_PAS_REP = P.COD_PAS WHERE R.PAI_PAS_REP = :PAI AND LOWER(P.DESCR_PAS) = :NOME "
        "ORDER BY P.COD_PAS"));
    q.ParamByName(u"PAI").setAsInteger(pastaPaiId);
    q.ParamByName(u"NOME").setAsString(nomeSubPasta.toLower());
    q.Open();
    return q.IsEmpty() ? 0 : q.FieldByName(u"COD_PAS").AsLargeInt();
}

void TProvedorArquivosDireto::CarregarListaSubPastas(const QList<qint64>& pastas, QList<qint64>& lista) {
    // Level by level; a folder already listed is not followed again, so a damaged tree with a
    // cycle still ends.
    QList<qint64> nivel = pastas;
    // The starting folders go into `lista` too. With 1 holding 2 and 3, and 3 holding 4, the
    // rounds add 1, then 2 and 3, then 4, and the next query finds nothing. Keys the caller left
    // in `lista` count as visited, so their children are not followed.
    while (true) {
        QList<qint64> novos;
        for (qint64 id : nivel)
            if (!lista.contains(id)) {
                // Listed at once, so a child reached through two parents in the same level is
                // taken only once.
                lista << id;
                novos << id;
            }
        if (novos.isEmpty())
            return;
        TFDQuery q(&conexao());
        // The list holds numbers read from the database, written as decimal text.
        q.Open(QStringLiteral("SELECT FILHO_PAS_REP FROM GR_RELACIONAMENTO_PASTAS WHERE PAI_PAS_REP IN (") +
               listaIn(novos) + u')');
        nivel.clear();
        for (; !q.Eof(); q.Next())
            nivel << q.FieldByName(u"FILHO_PAS_REP").AsLargeInt();
        if (nivel.isEmpty())
            return;
    }
}

qint64 TProvedorArquivosDireto::GravarPasta(qint64 cadastroId, const TKvFileManagerPasta& pasta,
                                            qint64 pastaPaiId) {
    // Answers the key of a folder with this name in the registration, creating it when needed, and
    // links it to the parent. With a root and a folder of that name, the existing one is reused.
    // With a root and a new name, a plain folder is made. Without a root, a root is made whatever
    // the names.
    TFDQuery q(&conexao());
    q.setSQL(QStringLiteral("SELECT COD_PAS FROM GR_PASTAS WHERE COD_CAD_PAS = :CAD AND RAIZ_PAS = 'S'"));
    q.ParamByName(u"CAD").setAsInteger(cadastroId);
    q.Open();
    // Kept in a variable because the query is reused right below for the name.
    const bool temRaiz = !q.IsEmpty();
    q.setSQL(
        QStringLiteral("SELECT COD_PAS FROM GR_PASTAS WHERE COD_CAD_PAS = :CAD AND LOWER(DESCR_PAS) = :NOME "
                       "ORDER BY COD_PAS"));
    q.ParamByName(u"CAD").setAsInteger(cadastroId);
    q.ParamByName(u"NOME").setAsString(pasta.Descricao.toLower());
    q.Open();
    qint64 id = 0;
    if (q.IsEmpty() || !temRaiz) {
        // A registration without a root gets its root here; any other new folder is a plain one.
        q.setSQL(QStringLiteral("INSERT INTO GR_PASTAS (COD_PAS, DESCR_PAS, COD_CAD_PAS, RAIZ_PAS, "
                                "ALTERAR_PAS, EXCLUIR_PAS, ABRIR_PAS, "
                                "CRIAR_PAS, UPLOAD_PAS, LOGIN_INC_PAS, DTA_INC_PAS) VALUES (0, :NOME, :CAD, "
                                ":RAIZ, 'S', 'S', 'S', 'S', "
                                "'S', :LOGIN, :DATA) RETURNING COD_PAS"));
        q.ParamByName(u"NOME").setAsString(pasta.Descricao);
        q.ParamByName(u"CAD").setAsInteger(cadastroId);
        q.ParamByName(u"RAIZ").setAsString(temRaiz ? QStringLiteral("N") : QStringLiteral("S"));
        q.ParamByName(u"LOGIN").setAsString(FConfiguracao->GetUsuario());
        q.ParamByName(u"DATA").setAsDateTime(QDateTime::currentDateTime());
        q.Open();
    }
    // Serves both paths: the current row comes either from the search by name or from RETURNING.
    id = q.FieldByName(u"COD_PAS").AsLargeInt();
    q.Close();
    // A parent of 0 or one that does not exist is not an error: the folder is stored without a
    // link.
    if (pastaPaiId > 0 &&
        existe(conexao(), QStringLiteral("GR_PASTAS"), QStringLiteral("COD_PAS"), pastaPaiId)) {
        q.setSQL(QStringLiteral("SELECT COD_REP FROM GR_RELACIONAMENTO_PASTAS WHERE PAI_PAS_REP = :PAI "
                                "AND FILHO_PAS_REP = :FILHO"));
        q.ParamByName(u"PAI").setAsInteger(pastaPaiId);
        q.ParamByName(u"FILHO").setAsInteger(id);
        q.Open();
        // Saving the same folder again under the same parent must not add a second link, which
        // would make it appear twice in GetPastas.
        if (q.IsEmpty()) {
            q.Close();
            q.ExecSQL(
                QStringLiteral("INSERT INTO GR_RELACIONAMENTO_PASTAS (COD_REP, PAI_PAS_REP, FILHO_PAS_REP) "
                               "VALUES (0, :P1, :P2)"),
                {pastaPaiId, id});
        }
    }
    return id;
}

// Raises for an unknown folder and for one flagged "N" in either case; any other flag value allows
// the change. The user and time of the change are stored along with the name.
void TProvedorArquivosDireto::AtualizarPasta(qint64 pastaId, const QString& novaDescricao) {
    TFDQuery q(&conexao());
    q.setSQL(QStringLiteral("SELECT ALTERAR_PAS FROM GR_PASTAS WHERE COD_PAS = :PAS"));
    q.ParamByName(u"PAS").setAsInteger(pastaId);
    q.Open();
    if (q.IsEmpty())
        throw EKvFileManager(QStringLiteral("Pasta não encontrada!"));
    if (q.FieldByName(u"ALTERAR_PAS").AsString().toUpper() == u"N")
        throw EKvFileManager(QStringLiteral("Essa pasta não pode ser alterada!"));
    q.Close();
    q.ExecSQL(QStringLiteral("UPDATE GR_PASTAS SET DESCR_PAS = :P1, LOGIN_ALT_PAS = :P2, DTA_ALT_PAS = :P3 "
                             "WHERE COD_PAS = :P4"),
              {novaDescricao, FConfiguracao->GetUsuario(), QDateTime::currentDateTime(), pastaId});
}

// Checks the flag of the requested folder, then deletes it with everything below it in the tree.
void TProvedorArquivosDireto::ExcluirPasta(qint64 pastaId) {
    TFDQuery q(&conexao());
    q.setSQL(QStringLiteral("SELECT EXCLUIR_PAS FROM GR_PASTAS WHERE COD_PAS = :PAS"));
    q.ParamByName(u"PAS").setAsInteger(pastaId);
    q.Open();
    if (q.IsEmpty())
        throw EKvFileManager(QStringLiteral("Pasta não encontrada!"));
    if (q.FieldByName(u"EXCLUIR_PAS").AsString().toUpper() == u"N")
        throw EKvFileManager(QStringLiteral("Essa pasta não pode ser excluída!"));
    q.Close();
    QList<qint64> lista;
    // The list includes the folder itself, so the delete below needs no separate statement for it.
    // It is complete before the transaction starts.
    CarregarListaSubPastas({pastaId}, lista);
    // One statement for the whole subtree: files go by their foreign key, and a file that may not
    // be deleted stops it all with the database's message.
    conexao().StartTransaction();
    try {
        q.ExecSQL(QStringLiteral("DELETE FROM GR_PASTAS WHERE COD_PAS IN (") + listaIn(lista) + u')');
        conexao().Commit();
    } catch (...) {
        // Undone first, then the original exception goes on, so the caller sees the database's own
        // message.
        conexao().Rollback();
        throw;
    }
}

void TProvedorArquivosDireto::GetPastasEArquivos(TKvFileManagerNavegacao& navegacao) {
    // Both lists are emptied before any query, so a failure cannot leave the contents of the
    // previous folder on display.
    navegacao.Pastas.clear();
    navegacao.Arquivos.clear();
    // The top of the history is the folder being shown, so the caller must have pushed it before
    // this call.
    const qint64 atual = navegacao.Historico.Peek();
    GetPastas(&navegacao.Pastas, atual);
    TFDQuery q(&conexao());
    // The left join keeps files whose folder has no parent, as in a root folder; their
    // PASTA_PAI_ID is then null.
    q.setSQL(QStringLiteral("SELECT A.*, R.PAI_PAS_REP AS PASTA_PAI_ID FROM GR_ARQUIVOS A "
                            "LEFT JOIN GR_RELACIONAMENTO_PASTAS R ON R.FILHO_PAS_REP = A.COD_PAS_ARQ "
                            "WHERE A.COD_PAS_ARQ = :PASTA ORDER BY A.COD_ARQ"));
    q.ParamByName(u"PASTA").setAsInteger(atual);
    q.Open();
    for (; !q.Eof(); q.Next()) {
        auto a = std::make_unique<TKvFileManagerArquivo>();
        a->LoadFromDataSet(q);
        navegacao.Arquivos.push_back(std::move(a));
    }
}

// ---- connection test, creation and schema update ----

void TProvedorArquivosDireto::criaBanco(const QString& arquivo) {
    // mkpath also succeeds when the folder is already there, so only a real failure raises.
    if (!QDir().mkpath(QFileInfo(arquivo).path()))
        throw EKvFileManager(QStringLiteral("Não foi possível criar a pasta do banco de anexos \"%1\".")
                                 .arg(QDir::toNativeSeparators(QFileInfo(arquivo).path())));
    TFDConnection::CreateDatabase(arquivo, UsuarioBancoAnexos(), SenhaBancoAnexos(), QStringLiteral("UTF8"));
    try {
        // CreateDatabase works from its own arguments, so the provider's connection still needs
        // its settings before it can run the schema script.
        BeforeConnectAnexos();
        FConexao.Open();
        RunSqlScript(FConexao, SchemaBancoAnexos());
        FConexao.Close();
    } catch (...) {
        // A half-made database would pass for a good one next time.
        try {
            // Closed first, as a database in use cannot be dropped. Errors in this clean-up are
            // swallowed so that the one rethrown is the original cause.
            FConexao.Close();
            TFDConnection::DropDatabase(arquivo, UsuarioBancoAnexos(), SenhaBancoAnexos());
        } catch (...) {
        }
        throw;
    }
}

bool TProvedorArquivosDireto::TestarConexaoBancoAnexos() {
    // Filled in before the lookup because the resulting connection text is the key under which a
    // checked database is remembered.
    BeforeConnectAnexos();
    const QString banco = FConexao.DatabaseName;
    if (jaVerificado(banco))
        return true;
    FConexao.Close();
    // Closes the connection on every way out from here, exceptions included. The query further
    // down is declared later and so is destroyed first, while the connection still exists.
    struct Fecha {
        TFDConnection& c;
        ~Fecha() {
            try {
                c.Close();
            } catch (...) {
            }
        }
    } fecha{FConexao};
    const QString arquivo = FConfiguracao->GetArquivoBanco();
    // Only a local file is created. A database missing on a server raises when it is opened below.
    if (caminhoLocal(FConfiguracao->GetServidor()) && !QFileInfo::exists(arquivo))
        criaBanco(arquivo);
    // Proves that the database opens with these credentials. It is closed again because the update
    // works through a connection of its own.
    FConexao.Open();
    FConexao.Close();
    Atualizacao01RelacionamentoPastas(FConfiguracao->GetServidor(),
                                      QString::number(FConfiguracao->GetPorta()), arquivo, QString());
    // The connection opens again here, after the update, so the test sees the final tables.
    TFDQuery q(&conexao());
    if (!existeTabela(q, QStringLiteral("GR_CADASTRO")) || !existeTabela(q, QStringLiteral("GR_ARQUIVOS")))
        throw EKvFileManager(
            QStringLiteral("O banco de anexos \"%1\" não possui as tabelas de anexos.").arg(arquivo));
    // Marked only after every check has passed, so a database that failed is tested again next
    // time.
    jaVerificado(banco, true);
    return true;
}

void TProvedorArquivosDireto::Atualizacao01RelacionamentoPastas(const QString& servidor, const QString& porta,
                                                                const QString& baseDados,
                                                                const QString& caminhoDLL) {
    TFDScripts scripts;
    // Blank or non-numeric port text converts to 0, which textoConexao leaves out; " 3050 " is
    // trimmed and used.
    scripts._paramsConfig.Server_Port_Database = textoConexao(servidor, porta.trimmed().toInt(), baseDados);
    scripts._paramsConfig.User_Name = UsuarioBancoAnexos();
    scripts._paramsConfig.Password = SenhaBancoAnexos();
    scripts._paramsConfig.ClientLib = caminhoDLL;
    scripts.setParamsConfig();
    // A database opened in-process has no server and so no accounts to make sure of.
    if (!caminhoLocal(servidor) && !scripts.verifFD_addUsrDB())
        return;
    // Ends quietly with nothing changed. The table test in TestarConexaoBancoAnexos still follows
    // for its own callers.
    if (!scripts.testCnx(false))
        return;
    // The update applies only to a database that has the old groupings table and lacks the tree
    // table. A new database or one already converted fails this test, so calling it again does no
    // harm.
    if (!existeTabela(scripts._qrConsulta, QStringLiteral("GR_AGRUPAMENTO")) ||
        existeTabela(scripts._qrConsulta, QStringLiteral("GR_RELACIONAMENTO_PASTAS"))) {
        scripts.closeCnx();
        return;
    }
    // A statement that fails does not stop the others (an old database may lack a trigger the
    // update drops). But the groupings are dropped only once the tree stands: a tree that could not
    // be made is reported with what failed, the groupings kept for another attempt.
    const QStringList partes = GetScriptAtualizacao01();
    // The script comes in two parts: the first builds the tree, the second removes the groupings.
    // The table test between them decides whether the second may run.
    scripts.execScripts(partes.at(0), -1, false, true, QString());
    if (!existeTabela(scripts._qrConsulta, QStringLiteral("GR_RELACIONAMENTO_PASTAS"))) {
        scripts.closeCnx();
        throw EKvFileManager(QStringLiteral("A atualização do banco de anexos não foi concluída:\n") +
                             scripts.pErrorScriptExec);
    }
    scripts.execScripts(partes.at(1), -1, false, true, QString());
    scripts.closeCnx();
}
