#include "CadastrosSupport.h"

#include "core/data/ClientDataSet.h"
#include "generators/2024/dmGerador2024.h"
#include "generators/2025/dmGerador2025.h"
#include "generators/2026/dmGerador2026.h"
#include "generators/common/Execucao.h"
#include "support/Hostil.h"

#include <QDir>
#include <QFile>

namespace {

std::unique_ptr<TGeradorBase> gerador(int ano, TFDConnection* c) {
    if (ano >= 2026)
        return std::make_unique<TdmGerador2026>(c);
    if (ano == 2025)
        return std::make_unique<TdmGerador2025>(c);
    return std::make_unique<TdmGerador2024>(c);
}

} // namespace

ExecucaoCadastros::ExecucaoCadastros(const TempDatabase& db, int ano, int mes, const QStringList& chaves,
                                     const QString& doc, const QString& codAudesp) {
    qputenv("VORM_WORK_DIR", m_work.path().toUtf8());
    m_conn = db.connect();
    m_conn->Open();
    m_dm = gerador(ano, m_conn.get());
    m_dm->CriaCDSErros();
    TFiltroTela& f = m_dm->FiltroTela;
    f.EdCaminho = m_out.path() + u'/';
    f.EdEmpresa = QStringLiteral("1");
    f.EdDoc = doc;
    f.EdCodAudesp = codAudesp;
    f.Mexer = QString::number(ano);
    AplicaPeriodo(f, PeriodoDoMes(ano, mes));
    MontaSelecao(*m_dm, chaves, mes);
    m_dm->GeraArquivos();
}

ExecucaoCadastros::~ExecucaoCadastros() = default;

QByteArray ExecucaoCadastros::arquivo(const QString& nome) const {
    QFile f(QDir(m_out.path()).filePath(nome));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool ExecucaoCadastros::existe(const QString& nome) const {
    return QFile::exists(QDir(m_out.path()).filePath(nome));
}

QString ExecucaoCadastros::status(const QString& chave) const {
    for (const auto& l : m_dm->mtbGerando.Linhas())
        if (l.ELEMENTO == chave)
            return QStringLiteral("%1|%2|%3").arg(l.STATUS).arg(l.REGISTRO, l.ARQUIVO);
    return {};
}

QStringList ExecucaoCadastros::erros() const {
    QStringList r;
    TClientDataSet& c = m_dm->cdsXMLErros.Dados();
    for (c.First(); !c.Eof(); c.Next())
        r << QStringLiteral("%1|%2|%3|%4|%5")
                 .arg(c.FieldByName("SEQ").AsString(), c.FieldByName("TIPO").AsString().trimmed(),
                      c.FieldByName("ID").AsString().trimmed(), c.FieldByName("ERRO").AsString(),
                      c.FieldByName("SOLUCAO").AsString());
    return r;
}

QStringList ExecucaoCadastros::malFormados() const {
    QStringList r;
    for (const QString& nome : QDir(m_out.path()).entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        const QString erro = XmlMalFormado(QDir(m_out.path()).filePath(nome));
        if (!erro.isEmpty())
            r << nome + QStringLiteral(": ") + erro;
    }
    return r;
}

std::unique_ptr<TempDatabase> BancoDoAno(const char* script, int ano) {
    auto db = std::make_unique<TempDatabase>();
    QString s = QString::fromUtf8(script);
    s.replace(QStringLiteral("@A@"), QString::number(ano))
        .replace(QStringLiteral("@P@"), QString::number(ano - 1));
    db->exec(s);
    return db;
}
