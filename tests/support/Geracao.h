#pragma once
// One way for tests to run a generation. Include only where the generators are linked
// (test_geracao).
#include "generators/common/Execucao.h"
#include "generators/common/GeradorBase.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

class TempDatabase;
class TFDConnection;

// A generation as the screen starts it, on a test database: the exercise's generator (from the
// factory, or one the test builds), a request filled as the screen fills it (entity 1 with its tax
// number, court code "10", the month's period, a temporary output folder; the work folder, which
// holds the error log, temporary too), run through ExecutaGeracao; then what came out: status
// rows, error rows, files.
class TesteGeracao {
public:
    using TCriaGerador = std::function<std::unique_ptr<TGeradorBase>(TFDConnection*)>;

    // The generator of exercise `ano` on `db`, for month `mes` (13: the closing period).
    TesteGeracao(const TempDatabase& db, int ano, int mes = 1);
    // A generator the test builds (a profile of its own) on `db`.
    TesteGeracao(const TempDatabase& db, const TCriaGerador& cria, int ano, int mes);
    // The same on a connection the test keeps open.
    TesteGeracao(TFDConnection& conexao, const TCriaGerador& cria, int ano, int mes);
    ~TesteGeracao();

    TPedidoGeracao pedido;
    TAcompanhamentoGeracao acompanhamento;

    // Another month of the same exercise: its period, the rest of the request kept.
    void mes(int mes);
    // Runs the request with these layouts chosen (and only these: the annual rule is the
    // screen's); then with the request as it stands.
    const TResultadoGeracao& gera(const QStringList& chaves);
    const TResultadoGeracao& gera();
    // The same, raising what stopped the run (as a run's caller that does not catch would see it).
    const TResultadoGeracao& geraOuFalha(const QStringList& chaves);
    const TResultadoGeracao& resultado() const { return *m_resultado; }

    TGeradorBase& gerador() { return *m_gerador; }
    TFDConnection& conexao() { return *m_conexao; }
    // A generator of `ano`'s exercise from the factory, for the constructors that take one.
    static TCriaGerador DoExercicio(int ano);

    // "STATUS|REGISTRO|ARQUIVO" of a layout's status row; empty when it has none.
    QString status(const QString& chave) const;
    // "STATUS|ELEMENTO|REGISTRO|ARQUIVO" of every row, in the table's order.
    QStringList linhasStatus() const;
    // "key|STATUS|REGISTRO" (the count trimmed) of every row, in the order the layouts ran.
    QStringList statusNaOrdem() const;
    // "TIPO|ID|ERRO" of every error row, TIPO and ID trimmed.
    QStringList erros() const;
    // "SEQ|TIPO|ID|ERRO" of every error row, as the log holds them.
    QStringList errosComSeq() const;

    QString pasta() const { return m_saida.path(); }
    QString pastaTrabalho() const { return m_trabalho.path(); }
    QByteArray arquivo(const QString& nome) const;
    bool existe(const QString& nome) const;
    // Every file of the output folder, by name.
    QMap<QString, QByteArray> arquivos() const;

private:
    void inicia(TFDConnection& conexao, const TCriaGerador& cria, int ano, int mes);

    QTemporaryDir m_trabalho, m_saida;
    std::unique_ptr<TFDConnection> m_conexaoPropria;
    TFDConnection* m_conexao = nullptr;
    std::unique_ptr<TGeradorBase> m_gerador;
    std::optional<TResultadoGeracao> m_resultado;
};
