/*
 * Carries attachments and folders between dataset records, disk files and plain objects, and keeps
 * the stack of folder ids. Loading takes whichever columns the current record offers, so one
 * object can be filled from queries with different column lists. Saving expects the whole column
 * set and only fills the current record: opening, editing and posting stay with the caller. Unset
 * dates travel as invalid QDateTime values in memory and can become null in the dataset.
 */
#include "attachments/direct/KvFileManagerArquivo.h"

#include "attachments/direct/KvFileManagerUtils.h"
#include "core/data/DataSet.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Runs `usa` only when the column exists; a column that exists but holds null still runs it, so
// null handling belongs in the callback.
template <class F> void seHouver(TDataSet& ds, QAnyStringView coluna, F usa) {
    if (TField* f = ds.FindField(coluna))
        usa(*f);
}

// Null becomes an invalid date, which SaveToDataSet recognises with isValid().
QDateTime dataOuVazia(TField& f) {
    return f.IsNull() ? QDateTime() : f.AsDateTime();
}

// Null for an optional column left empty; the value otherwise.
QVariant textoOuNulo(TField& f, const QString& v) {
    // Trimming serves the test alone: " x " is stored with its spaces, while a blank text becomes
    // null only in an optional column.
    return !f.Required() && v.trimmed().isEmpty() ? QVariant() : QVariant(v);
}

} // namespace

void TKvFileManagerArquivo::LoadFromDataSet(TDataSet& ds) {
    seHouver(ds, u"COD_ARQ", [&](TField& f) { Id = f.AsLargeInt(); });
    seHouver(ds, u"COD_PAS_ARQ", [&](TField& f) { PastaId = f.AsLargeInt(); });
    // Read-only here: SaveToDataSet does not write this value back.
    seHouver(ds, u"PASTA_PAI_ID", [&](TField& f) { PastaPaiId = f.AsLargeInt(); });
    seHouver(ds, u"CONTENT_TYPE_ARQ", [&](TField& f) { ContentType = f.AsString(); });
    seHouver(ds, u"CONTEUDO_ARQ", [&](TField& f) { Conteudo = f.AsVariant().toByteArray(); });
    seHouver(ds, u"NOME_ARQ", [&](TField& f) { Nome = f.AsString(); });
    seHouver(ds, u"DESCRICAO_ARQ", [&](TField& f) { Descricao = f.AsString(); });
    seHouver(ds, u"TAMANHO_ARQ", [&](TField& f) { Tamanho = f.AsInteger(); });
    seHouver(ds, u"DOWNLOAD_ARQ", [&](TField& f) { Download = f.AsString(); });
    seHouver(ds, u"ALTERAR_ARQ", [&](TField& f) { Altera = f.AsString(); });
    seHouver(ds, u"LOGIN_INC_ARQ", [&](TField& f) { LoginInclusao = f.AsString(); });
    seHouver(ds, u"DTA_INC_ARQ", [&](TField& f) { DataInclusao = dataOuVazia(f); });
    seHouver(ds, u"LOGIN_ALT_ARQ", [&](TField& f) { LoginAlteracao = f.AsString(); });
    seHouver(ds, u"DTA_ALT_ARQ", [&](TField& f) { DataAlteracao = dataOuVazia(f); });
    seHouver(ds, u"EXCLUIR_ARQ", [&](TField& f) { Exclui = f.AsString(); });
}

void TKvFileManagerArquivo::LoadFromFile(const QString& caminho) {
    QFile arquivo(caminho);
    // Both tests come before any assignment, so a missing path, a folder or an unreadable file
    // leaves the object as it was. They also keep GetTamanhoArquivo from throwing for a path that
    // is not a file.
    if (!QFileInfo(caminho).isFile() || !arquivo.open(QIODevice::ReadOnly))
        return;
    Nome = QFileInfo(caminho).fileName();
    Tamanho = qint32(TKvFileManagerUtils::GetTamanhoArquivo(caminho));
    Conteudo = arquivo.readAll();
    ContentType = TKvFileManagerUtils::GetMIMETypeArquivo(caminho);
    Descricao = Nome;
}

void TKvFileManagerArquivo::SaveToDataSet(TDataSet& ds) const {
    const bool inserindo = ds.State() == TDataSetState::dsInsert;
    ds.FieldByName(u"COD_ARQ").setValue(Id);
    ds.FieldByName(u"COD_PAS_ARQ").setValue(PastaId);
    TField& tipo = ds.FieldByName(u"CONTENT_TYPE_ARQ");
    tipo.setValue(textoOuNulo(tipo, ContentType));
    ds.FieldByName(u"CONTEUDO_ARQ").setValue(Conteudo);
    ds.FieldByName(u"NOME_ARQ").setValue(Nome);
    ds.FieldByName(u"DESCRICAO_ARQ").setValue(Descricao);
    ds.FieldByName(u"TAMANHO_ARQ").setValue(Tamanho);
    ds.FieldByName(u"DOWNLOAD_ARQ").setValue(Download);
    ds.FieldByName(u"ALTERAR_ARQ").setValue(Altera);
    ds.FieldByName(u"LOGIN_INC_ARQ").setValue(LoginInclusao);
    // Only an insert fills in the current time; an edit writes DataInclusao back as it is. The
    // object is const, so a time filled in here reaches the record but not DataInclusao.
    ds.FieldByName(u"DTA_INC_ARQ")
        .setValue(inserindo && !DataInclusao.isValid() ? QDateTime::currentDateTime() : DataInclusao);
    TField& loginAlt = ds.FieldByName(u"LOGIN_ALT_ARQ");
    loginAlt.setValue(textoOuNulo(loginAlt, LoginAlteracao));
    TField& dataAlt = ds.FieldByName(u"DTA_ALT_ARQ");
    // The cleared column is read back by dataOuVazia as an invalid date, so "not set" survives a
    // save and a load.
    if (!dataAlt.Required() && !DataAlteracao.isValid())
        dataAlt.Clear();
    else if (ds.State() == TDataSetState::dsEdit && !DataInclusao.isValid())
        dataAlt.setValue(QDateTime::currentDateTime());
    else
        dataAlt.setValue(DataAlteracao);
    ds.FieldByName(u"EXCLUIR_ARQ").setValue(Exclui);
}

void TKvFileManagerPasta::LoadFormDataSet(TDataSet& ds) {
    // A missing flag column overwrites the member with "N", so a reused object cannot keep a right
    // from the record loaded before.
    const auto flag = [&](QAnyStringView coluna) {
        TField* f = ds.FindField(coluna);
        return f ? f->AsString() : QStringLiteral("N");
    };
    seHouver(ds, u"COD_PAS", [&](TField& f) { Id = f.AsLargeInt(); });
    seHouver(ds, u"DESCR_PAS", [&](TField& f) { Descricao = f.AsString(); });
    Raiz = flag(u"RAIZ_PAS");
    Altera = flag(u"ALTERAR_PAS");
    Exclui = flag(u"EXCLUIR_PAS");
    Abre = flag(u"ABRIR_PAS");
    Upload = flag(u"UPLOAD_PAS");
    seHouver(ds, u"LOGIN_INC_PAS", [&](TField& f) { LoginInclusao = f.AsString(); });
    seHouver(ds, u"DTA_INC_PAS", [&](TField& f) { DataInclusao = dataOuVazia(f); });
    seHouver(ds, u"LOGIN_ALT_PAS", [&](TField& f) { LoginAlteracao = f.AsString(); });
    seHouver(ds, u"DTA_ALT_PAS", [&](TField& f) { DataAlteracao = dataOuVazia(f); });
    seHouver(ds, u"FILE_SIZE_PAS", [&](TField& f) { TamanhoArquivo = f.AsInteger(); });
}

void THistoricoPastas::Push(qint64 id) {
    m_itens.push_back(id);
    // Reported after the change, so the handler already sees the new Peek() and Count(). The test
    // is needed because calling an empty std::function throws.
    if (OnNotify)
        OnNotify();
}

qint64 THistoricoPastas::Pop() {
    // An empty stack answers 0 and reports nothing, since nothing changed.
    if (m_itens.empty())
        return 0;
    // Copied before pop_back destroys the element. The result is the folder left, not the one now
    // on top: with 1, 5, 9 it returns 9 and Peek() then gives 5.
    const qint64 id = m_itens.back();
    m_itens.pop_back();
    if (OnNotify)
        OnNotify();
    return id;
}
