#include "generators/common/ErrosGeracao.h"

#include "core/data/FileCase.h"
#include "core/data/WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {
const QString kNomeArquivo = QStringLiteral("LOG_ERROS.XML");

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
    // Every spelling of the name goes: a file left by another program must not be read later.
    const QDir pasta(QFileInfo(arquivo).absolutePath());
    for (const QString& nome : pasta.entryList(QDir::Files | QDir::Hidden))
        if (nome.compare(kNomeArquivo, Qt::CaseInsensitive) == 0 && !QFile::remove(pasta.filePath(nome)))
            throw std::runtime_error(QStringLiteral("Não foi possível apagar o arquivo %1")
                                         .arg(pasta.filePath(nome))
                                         .toStdString());
    defineCampos();
    m_cds.CreateDataSet();
    m_cds.setIndexFieldNames(QStringLiteral("SEQ;ID"));
    // Always the upper-case spelling for a new file.
    m_cds.SaveToFile(QDir(QFileInfo(arquivo).absolutePath()).filePath(kNomeArquivo));
}

bool TErrosGeracao::AdicionaErro(int seq, const QString& tipo, const QString& id, const QString& erro,
                                 const QString& solucao) {
    if (!m_cds.Active()) {
        defineCampos();
        m_cds.CreateDataSet();
        m_cds.setIndexFieldNames(QStringLiteral("SEQ;ID"));
    }
    const QString t = corta(tipo, 60), i = corta(id, 60), e = corta(erro, 256);
    for (m_cds.First(); !m_cds.Eof(); m_cds.Next()) {
        if (m_cds.FieldByName("SEQ").AsInteger() == seq && m_cds.FieldByName("TIPO").AsString() == t &&
            m_cds.FieldByName("ID").AsString() == i && m_cds.FieldByName("ERRO").AsString() == e &&
            m_cds.FieldByName("SOLUCAO").AsString() == solucao)
            return false;
    }
    m_cds.Append();
    m_cds.FieldByName("SEQ").setAsInteger(seq);
    m_cds.FieldByName("STATUS").setAsString(QStringLiteral("E"));
    m_cds.FieldByName("TIPO").setAsString(t);
    m_cds.FieldByName("ID").setAsString(i);
    m_cds.FieldByName("ERRO").setAsString(e);
    m_cds.FieldByName("SOLUCAO").setAsString(solucao);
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
    m_cds.setIndexFieldNames(QStringLiteral("TIPO;ID"));
}
