/*
 * Runs one generation of the chosen register layouts against a test database and turns its outcome
 * into strings that a test can compare. The constructor does the whole run, so erros and
 * malFormados only read what it left behind. BancoDoAno prepares the database, which must be
 * filled before that run.
 */
#include "CadastrosSupport.h"

#include "support/Hostil.h"

#include <QDir>

ExecucaoCadastros::ExecucaoCadastros(const TempDatabase& db, int ano, int mes, const QStringList& chaves,
                                     const QString& doc, const QString& codAudesp)
    : m_geracao(db, ano, mes) {
    m_geracao.pedido.cnpj = doc;
    m_geracao.pedido.codAudesp = codAudesp;
    m_geracao.geraOuFalha(EscolhidosDoMes(m_geracao.gerador().Perfil(), chaves, mes));
}

ExecucaoCadastros::~ExecucaoCadastros() = default;

QStringList ExecucaoCadastros::erros() const {
    QStringList r;
    // Only type and id are trimmed; blanks at the ends of the error and solution texts stay in the
    // row.
    for (const TLinhaErroGeracao& e : m_geracao.resultado().erros)
        r << QStringLiteral("%1|%2|%3|%4|%5").arg(e.seq).arg(e.tipo.trimmed(), e.id.trimmed(), e.erro, e.solucao);
    return r;
}

QStringList ExecucaoCadastros::malFormados() const {
    QStringList r;
    const QDir pasta(m_geracao.pasta());
    for (const QString& nome : pasta.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        const QString erro = XmlMalFormado(pasta.filePath(nome));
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
