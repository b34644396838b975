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
    m_linhas.clear();
    m_porHash.clear();
    m_mesmoHash.clear();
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
    // One row per distinct problem: compared field by field, never through a key text built for
    // every row.
    Linha l{seq, false, QString(), corta(tipo, 60), corta(id, 60), corta(erro, 256), solucao};
    if (!registra(l))
        return false;
    if (!m_cds.IndexFieldNames().isEmpty())
        m_cds.setIndexFieldNames(QString());
    // Columns in the order defineCampos creates them.
    m_cds.Append();
    m_cds.Fields(0).setAsInteger(seq);
    static const QString kStatus = QStringLiteral("E");
    m_cds.Fields(1).setAsString(kStatus);
    m_cds.Fields(2).setAsString(l.tipo);
    m_cds.Fields(3).setAsString(l.id);
    m_cds.Fields(4).setAsString(l.erro);
    m_cds.Fields(5).setAsString(l.solucao);
    m_cds.Post();
    return true;
}

bool TErrosGeracao::registra(Linha l) {
    const size_t h = qHashMulti(0, l.seq, l.seqTexto, l.tipo, l.id, l.erro, l.solucao);
    const auto primeira = m_porHash.constFind(h);
    if (primeira != m_porHash.cend()) {
        if (m_linhas[size_t(*primeira)] == l)
            return false;
        for (auto it = m_mesmoHash.constFind(h); it != m_mesmoHash.cend() && it.key() == h; ++it)
            if (m_linhas[size_t(*it)] == l)
                return false;
        m_mesmoHash.insert(h, qsizetype(m_linhas.size()));
    } else {
        m_porHash.insert(h, qsizetype(m_linhas.size()));
    }
    m_linhas.push_back(std::move(l));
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
    m_linhas.clear();
    m_porHash.clear();
    m_mesmoHash.clear();
    TField& seq = m_cds.FieldByName("SEQ");
    TField& tipo = m_cds.FieldByName("TIPO");
    TField& id = m_cds.FieldByName("ID");
    TField& erro = m_cds.FieldByName("ERRO");
    TField& solucao = m_cds.FieldByName("SOLUCAO");
    for (m_cds.First(); !m_cds.Eof(); m_cds.Next()) {
        Linha l{0, false, QString(), tipo.AsString(), id.AsString(), erro.AsString(), solucao.AsString()};
        const QString s = seq.AsString();
        bool numero = false;
        l.seq = s.toLongLong(&numero);
        if (!numero || QString::number(l.seq) != s) {
            l.seq = 0;
            l.seqComoTexto = true;
            l.seqTexto = s;
        }
        registra(std::move(l));
    }
    m_cds.setIndexFieldNames(QStringLiteral("TIPO;ID"));
}
