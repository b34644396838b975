/*
 * Sets up a generator and its request on a test connection, runs it and turns what it left into
 * strings and bytes that tests can compare. The constructors meet in inicia, which must finish
 * before anything else is used; tests may then change the public request before calling gera. The
 * last result is kept in m_resultado, which the status and error readers use, while the file
 * readers look at the output folder itself.
 */
#include "support/Geracao.h"

#include "core/data/FDConnection.h"
#include "generators/exercicio/FabricaGerador.h"
#include "tools/banco/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <algorithm>

TesteGeracao::TCriaGerador TesteGeracao::DoExercicio(int ano) {
    return [ano](TFDConnection* c) { return CriaGerador(ano, c); };
}

TesteGeracao::TesteGeracao(const TempDatabase& db, int ano, int mes) : TesteGeracao(db, DoExercicio(ano), ano, mes) {}

// The connection is opened before inicia because the generator is built on it; this object owns
// it, unlike the one passed to the next constructor.
TesteGeracao::TesteGeracao(const TempDatabase& db, const TCriaGerador& cria, int ano, int mes)
    : m_conexaoPropria(db.connect()) {
    m_conexaoPropria->Open();
    inicia(*m_conexaoPropria, cria, ano, mes);
}

TesteGeracao::TesteGeracao(TFDConnection& conexao, const TCriaGerador& cria, int ano, int mes) {
    inicia(conexao, cria, ano, mes);
}

void TesteGeracao::inicia(TFDConnection& conexao, const TCriaGerador& cria, int ano, int mes) {
    // Set before the generator is created, so that it already finds the temporary work folder. The
    // variable belongs to the whole process: a later TesteGeracao replaces it.
    qputenv("VORM_WORK_DIR", m_trabalho.path().toUtf8());
    m_conexao = &conexao;
    m_gerador = cria(m_conexao);
    pedido = PedidoDoMes(ano, mes);
    pedido.entidade = QStringLiteral("1");
    pedido.cnpj = QStringLiteral("11.111.111/0001-11");
    pedido.codAudesp = QStringLiteral("10");
    // The request's folder ends with a slash, while pasta() returns the same path without one.
    pedido.pasta = m_saida.path() + u'/';
}

TesteGeracao::~TesteGeracao() {
    // The generator's queries go before their connection.
    m_gerador.reset();
}

void TesteGeracao::mes(int mes) {
    // A fresh request supplies the month and its dates; only these three fields are copied, so
    // entity, folder and chosen layouts stay.
    const TPedidoGeracao p = PedidoDoMes(pedido.exercicio, mes);
    pedido.mes = p.mes;
    pedido.dtIni = p.dtIni;
    pedido.dtFim = p.dtFim;
}

const TResultadoGeracao& TesteGeracao::gera(const QStringList& chaves) {
    pedido.layouts = chaves;
    return gera();
}

const TResultadoGeracao& TesteGeracao::gera() {
    // Each run replaces the stored result, so a reference returned by an earlier gera then shows
    // the new one.
    m_resultado = ExecutaGeracao(*m_gerador, pedido, acompanhamento);
    return *m_resultado;
}

const TResultadoGeracao& TesteGeracao::geraOuFalha(const QStringList& chaves) {
    gera(chaves);
    // The result is stored before the exception is raised, so a test that catches it can still
    // read status, errors and files.
    if (m_resultado->falha)
        std::rethrow_exception(m_resultado->falha);
    return *m_resultado;
}

QString TesteGeracao::status(const QString& chave) const {
    // Before the first run, or for a layout without a row, the pointer is null and the answer is
    // an empty string.
    if (const TStatusGeracao::Linha* l = m_resultado ? m_resultado->linha(chave) : nullptr)
        return QStringLiteral("%1|%2|%3").arg(int(l->STATUS)).arg(l->REGISTRO, l->ARQUIVO);
    return {};
}

QStringList TesteGeracao::linhasStatus() const {
    QStringList r;
    if (m_resultado)
        for (const auto& l : m_resultado->status)
            r << QStringLiteral("%1|%2|%3|%4").arg(int(l.STATUS)).arg(l.ELEMENTO, l.REGISTRO, l.ARQUIVO);
    return r;
}

QStringList TesteGeracao::statusNaOrdem() const {
    QStringList r;
    if (m_resultado)
        for (const auto& l : m_resultado->status)
            r << QStringLiteral("%1|%2|%3").arg(l.ELEMENTO).arg(int(l.STATUS)).arg(l.REGISTRO.trimmed());
    // With this profile setting new rows enter at the top, so the table lists the last layout
    // first: A then B is stored as B, A and turned back to A, B.
    if (m_gerador->Perfil().statusNovoNoTopo)
        std::reverse(r.begin(), r.end());
    return r;
}

QStringList TesteGeracao::erros() const {
    QStringList r;
    if (m_resultado)
        for (const TLinhaErroGeracao& e : m_resultado->erros)
            r << e.tipo.trimmed() + u'|' + e.id.trimmed() + u'|' + e.erro;
    return r;
}

QStringList TesteGeracao::errosComSeq() const {
    QStringList r;
    // Nothing is trimmed here, so padding in TIPO and ID shows in the comparison, unlike in
    // erros().
    if (m_resultado)
        for (const TLinhaErroGeracao& e : m_resultado->erros)
            r << QString::number(e.seq) + u'|' + e.tipo + u'|' + e.id + u'|' + e.erro;
    return r;
}

QByteArray TesteGeracao::arquivo(const QString& nome) const {
    QFile f(QDir(m_saida.path()).filePath(nome));
    // A file that cannot be opened gives the same empty bytes as an empty file; existe() tells a
    // missing one apart.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool TesteGeracao::existe(const QString& nome) const {
    return QFile::exists(QDir(m_saida.path()).filePath(nome));
}

QMap<QString, QByteArray> TesteGeracao::arquivos() const {
    QMap<QString, QByteArray> r;
    const QDir dir(m_saida.path());
    for (const QString& nome : dir.entryList(QDir::Files, QDir::Name))
        r.insert(nome, arquivo(nome));
    return r;
}
