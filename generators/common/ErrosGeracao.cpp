#include "generators/common/ErrosGeracao.h"

#include "core/data/FileCase.h"
#include "core/data/WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {
const QString kNomeArquivo = QStringLiteral("LOG_ERROS.XML");

// The duplicate check's key of a row: every column, separated by a character no text has.
QString chaveLinha(const QString& seq, const QString& tipo, const QString& id, const QString& erro,
                   const QString& solucao) {
    const QChar sep(0x1F);
    return seq + sep + tipo + sep + id + sep + erro + sep + solucao;
}

// Texts keep their trailing blanks (the empty-tag error ends with two); only the width is cut.
QString corta(const QString& s, int n) {
    return s.left(n);
}
} // namespace

TErrosGeracao::TErrosGeracao() {
    m_cds.Name = QStringLiteral("cdsXMLErros");
}

QString TErrosGeracao::Arquivo() const {
    const QString pasta = Pasta.isEmpty() ? PastaTrabalho() : Pasta;
    return FileCase::find(pasta, kNomeArquivo);
}

void TErrosGeracao::defineCampos() {
    m_cds.Close();
    m_cds.ClearFieldDefs();
    m_cds.AddFieldDef(QStringLiteral("SEQ"), TFieldType::ftInteger);
    m_cds.AddFieldDef(QStringLiteral("STATUS"), TFieldType::ftFixedChar, 1);
    m_cds.AddFieldDef(QStringLiteral("TIPO"), TFieldType::ftString, 60);
    m_cds.AddFieldDef(QStringLiteral("ID"), TFieldType::ftString, 60);
    m_cds.AddFieldDef(QStringLiteral("ERRO"), TFieldType::ftString, 256);
    m_cds.AddFieldDef(QStringLiteral("SOLUCAO"), TFieldType::ftMemo);
}

void TErrosGeracao::CriaCDSErros() {
    const QString arquivo = Arquivo();
    const QDir pasta(QFileInfo(arquivo).absolutePath());
    defineCampos();
    m_cds.CreateDataSet();
    iniciaLinhas();
    // The new empty log replaces the old one whole (always the upper-case spelling); a failed write
    // keeps the old file and ends here.
    // Every other spelling of the name goes with the save: a file left by another program must not
    // be read later.
    m_cds.SaveToFile(pasta.filePath(kNomeArquivo));
}

void TErrosGeracao::iniciaLinhas() {
    m_chaves.clear();
    // Rows are added unsorted (adding stays linear); the order is set once they are read.
    m_cds.setIndexFieldNames(QString());
}

TClientDataSet& TErrosGeracao::Dados() {
    if (m_cds.Active() && m_cds.IndexFieldNames().isEmpty())
        m_cds.setIndexFieldNames(QStringLiteral("SEQ;ID"));
    return m_cds;
}

bool TErrosGeracao::AdicionaErro(int seq, const QString& tipo, const QString& id, const QString& erro,
                                 const QString& solucao) {
    if (!m_cds.Active()) {
        defineCampos();
        m_cds.CreateDataSet();
        iniciaLinhas();
    }
    const QString t = corta(tipo, 60), i = corta(id, 60), e = corta(erro, 256);
    // One row per distinct problem.
    const QString chave = chaveLinha(QString::number(seq), t, i, e, solucao);
    if (m_chaves.contains(chave))
        return false;
    if (!m_cds.IndexFieldNames().isEmpty())
        m_cds.setIndexFieldNames(QString());
    m_chaves.insert(chave);
    // Columns in the order defineCampos creates them.
    m_cds.Append();
    m_cds.Fields(0).setAsInteger(seq);
    static const QString kStatus = QStringLiteral("E");
    m_cds.Fields(1).setAsString(kStatus);
    m_cds.Fields(2).setAsString(t);
    m_cds.Fields(3).setAsString(i);
    m_cds.Fields(4).setAsString(e);
    m_cds.Fields(5).setAsString(solucao);
    m_cds.Post();
    return true;
}

void TErrosGeracao::Salva() {
    if (!m_cds.Active()) {
        defineCampos();
        m_cds.CreateDataSet();
    }
    const QString arquivo = Arquivo();
    m_cds.SaveToFile(arquivo);
}

void TErrosGeracao::Carrega() {
    const QString arquivo = Arquivo();
    if (!QFile::exists(arquivo))
        throw std::runtime_error(
            QStringLiteral("Arquivo não encontrado: %1").arg(arquivo).toUtf8().toStdString());
    m_cds.Close();
    m_cds.LoadFromFile(arquivo);
    // Rows loaded count as already there for a later duplicate check.
    m_chaves.clear();
    for (m_cds.First(); !m_cds.Eof(); m_cds.Next())
        m_chaves.insert(chaveLinha(m_cds.FieldByName("SEQ").AsString(), m_cds.FieldByName("TIPO").AsString(),
                                   m_cds.FieldByName("ID").AsString(), m_cds.FieldByName("ERRO").AsString(),
                                   m_cds.FieldByName("SOLUCAO").AsString()));
    m_cds.setIndexFieldNames(QStringLiteral("TIPO;ID"));
}
