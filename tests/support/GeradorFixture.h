#pragma once
#include "support/Geracao.h"
#include "tools/banco/TempDatabase.h"

#include <QDate>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// A generation with the data module TDm on a test database (TesteGeracao), writing into a
// temporary folder, with entity 1 chosen. Include only where test_geracao is linked.
template <class TDm> class GeradorFixture : public ::testing::Test {
protected:
    static std::unique_ptr<TempDatabase> criaBanco(const char* script) {
        auto db = std::make_unique<TempDatabase>();
        db->exec(QString::fromUtf8(script));
        return db;
    }
    // Opens the module on `db` for court code `codAudesp` of exercise `mexer`.
    void inicia(TempDatabase& db, const char* codAudesp, const char* mexer) {
        geracao = std::make_unique<TesteGeracao>(
            db, [](TFDConnection* c) { return std::make_unique<TDm>(c); }, QByteArray(mexer).toInt(), 1);
        pedido().codAudesp = QString::fromLatin1(codAudesp);
    }
    // Entity 1 of court code 10 in March of exercise `mexer`.
    void iniciaMarco(TempDatabase& db, const char* mexer) {
        inicia(db, "10", mexer);
        const QByteArray ano(mexer);
        mes("03 - MARÇO", ("01.03." + ano).constData(), ("31.03." + ano).constData());
    }
    // The month of the month box's text and its period ("dd.mm.yyyy").
    void mes(const char* cbMes, const char* ini, const char* fim) {
        const QString formato = QStringLiteral("dd.MM.yyyy");
        pedido().mes = NumeroMes(QString::fromUtf8(cbMes).left(2)).value_or(0);
        pedido().dtIni = QDate::fromString(QString::fromLatin1(ini), formato);
        pedido().dtFim = QDate::fromString(QString::fromLatin1(fim), formato);
    }
    void seleciona(const QStringList& chaves) { pedido().layouts = chaves; }
    TPedidoGeracao& pedido() { return geracao->pedido; }
    // Runs the request; what stopped the run is raised.
    const TResultadoGeracao& gera() { return geracao->geraOuFalha(pedido().layouts); }
    const TResultadoGeracao& resultado() const { return geracao->resultado(); }

    QByteArray arquivo(const char* nome) const { return geracao->arquivo(QString::fromLatin1(nome)); }
    bool existe(const char* nome) const { return geracao->existe(QString::fromLatin1(nome)); }
    // "STATUS|REGISTRO|ARQUIVO" of a layout's status row, empty when it has none.
    QString status(const char* chave) const { return geracao->status(QString::fromLatin1(chave)); }
    // TIPO|ID|ERRO of every error row.
    QStringList erros() const { return geracao->erros(); }

    std::unique_ptr<TesteGeracao> geracao;
};
