#pragma once
#include "core/data/FDConnection.h"
#include "core/data/SqlScript.h"
#include "core/text/GlobaisDM.h"
#include "support/QtApp.h"
#include "tools/banco/TempDatabase.h"
#include "trial_balance/analysis/AnaliseBalancete.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// What the analysis tests share: an SP town hall of 2026 whose December balances are sound, the
// helpers that add accounts and balances, and a fixture that runs one analysis to its end. One
// fixture class for every test file of the folder, as the test framework asks of a suite name.
namespace analise_teste {

// Nine-digit court codes, as in SP.
const QString kMascara = QStringLiteral("!9.9.9.9.9.99.99;0;_");

inline QString conta(const char* balco, const char* titulo, const char* tipo, const char* dc,
              const char* grupo = nullptr) {
    auto q = [](const char* v) {
        return v ? QStringLiteral("'%1'").arg(QLatin1String(v)) : QStringLiteral("NULL");
    };
    return QStringLiteral(
               "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO, IDENTIFICADOR_SUP_FINAN, DB) "
               "VALUES ('%1', '%2', '%3', %4, %5, 'P', -1);\n")
        .arg(QLatin1String(balco), QLatin1String(titulo), QLatin1String(tipo), q(dc), q(grupo));
}

// Balance of entity 1 in `mes`: initial, debits, credits, final, indicator.
inline QString saldo(int mes, const char* balco, const char* si, const char* d, const char* c, const char* sf,
              const char* isf = "P") {
    return QStringLiteral("INSERT INTO CONPLA_TCE_MES (PK_CONPLA_TCE_MES, DB, MES, UG, BALCO, SALDO_INICIAL, "
                          "DEBIT, CREDI, "
                          "SALDO_FINAL, ISF) VALUES (-1, -1, %1, 1, '%2', %3, %4, %5, %6, '%7');\n")
        .arg(mes)
        .arg(QLatin1String(balco), QLatin1String(si), QLatin1String(d), QLatin1String(c), QLatin1String(sf),
             QLatin1String(isf));
}

// SP town hall of 2026 with a sound December: cash against a liability, the patrimonial equation
// holding (1+3 = 2+4 in the month and at the end).
inline QString base() {
    return QStringLiteral("INSERT INTO CADCLI (EST, MEXER, EMPRESA, DB) VALUES ('SP', '2026', 1, -1);\n"
                          "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, DB) VALUES (1, 'PREFEITURA', "
                          "1001, -1);\n") +
           conta("111000000", "CAIXA", "A", "D", "P") + conta("211000000", "FORNECEDORES", "A", "C", "P") +
           saldo(12, "111000000", "1000", "500", "200", "1300") +
           saldo(12, "211000000", "-1000", "200", "500", "-1300");
}

inline TClienteAnalise clienteSP2026() {
    TClienteAnalise c;
    c.estado = QStringLiteral("SP");
    c.exercicio = 2026;
    c.planoPadrao = true;
    return c;
}

struct Execucao {
    QString estado;
    std::vector<TAchado> achados;
    QStringList memo;
};

// Building the schema takes most of a test's time: it is built once and each test works on a copy.
class AnaliseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_esquema = new TempDatabase(); }
    static void TearDownTestSuite() {
        delete s_esquema;
        s_esquema = nullptr;
    }

    void SetUp() override {
        AppTeste();
        AplicaMascaraConta(kMascara);
        ASSERT_TRUE(m_pasta.isValid());
        m_banco = m_pasta.filePath(QStringLiteral("TEST.FDB"));
        ASSERT_TRUE(QFile::copy(s_esquema->path(), m_banco));
        modelo = std::make_unique<TFDConnection>();
        modelo->DatabaseName = m_banco;
        modelo->UserName = TempDatabase::user();
        modelo->Password = TempDatabase::password();
    }

    void exec(const QString& script) {
        TFDConnection c;
        c.DatabaseName = m_banco;
        c.UserName = TempDatabase::user();
        c.Password = TempDatabase::password();
        c.Open();
        RunSqlScript(c, script);
    }

    // Runs one analysis to its end and delivers the queued calls.
    Execucao roda(TAnaliseBalancete& a, int periodo = 12, int tipo = 0,
                  const QString& entidade = QStringLiteral("1"), bool origemExtra = false) {
        estados.clear();
        EXPECT_TRUE(a.INCONSISTENCIAS(entidade, true, periodo, tipo, origemExtra));
        a.Aguarda();
        QCoreApplication::processEvents();
        return {a.LInconsistencias(), a.Achados(), memo.Linhas()};
    }
    std::unique_ptr<TAnaliseBalancete> nova(TClienteAnalise c = clienteSP2026()) {
        auto a = std::make_unique<TAnaliseBalancete>(*modelo, std::move(c), &memo);
        a->AtualizaInconsistencias = [this](const QString& e) { estados << e; };
        return a;
    }

    inline static TempDatabase* s_esquema = nullptr;
    QTemporaryDir m_pasta;
    QString m_banco;
    std::unique_ptr<TFDConnection> modelo;
    TEscritorMemoLinhas memo;
    QStringList estados;
};

} // namespace analise_teste

using namespace analise_teste;
