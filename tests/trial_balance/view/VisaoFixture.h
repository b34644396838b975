/*
 * Builds a small, known accounting database for each test and opens on it the objects a balance
 * view needs. The script is put together as text, run once on a new temporary database, and only
 * then are the connection and its two users created. A test can ask for another exercise or append
 * its own SQL, which replaces the whole database. Dialog boxes are answered by a global responder
 * that records their texts, so the teardown has to remove it again.
 */
#pragma once
#include "core/DMArquivos.h"
#include "core/Dialogo.h"
#include "core/data/CadCli.h"
#include "core/data/FDConnection.h"
#include "core/text/SistemaTCE.h"
#include "support/ContabilSql.h"
#include "support/MensagensSimples.h"
#include "tools/banco/TempDatabase.h"

#include <gtest/gtest.h>

#include <memory>

namespace visao {

// What the court-system checks read: the client's state and exercise.
class ContextoEstado : public IContextoTCE {
public:
    QString estado = QStringLiteral("RO");
    QString exercicio = QStringLiteral("2026");
    // The client record and the two CadCli methods answer from the same fields, so a test that
    // changes the state or the exercise changes both sources together.
    TClienteTCE Cliente() override { return {estado, exercicio, QStringLiteral("S")}; }
    bool UtilizaPlanoPadrao() override { return false; }
    QString EstadoCadCli() override { return estado; }
    QString ExercicioCadCli() override { return exercicio; }
    TFDConnection* Conexao() override { return nullptr; }
    QString FiltraDB(const QString&, const QString&) override { return {}; }
};

// Codes are stored at their full 15 digits, padded with zeros and without the dots of the mask.
inline const QString k100 = QStringLiteral("100000000000000");
inline const QString k111 = QStringLiteral("111000000000000");
inline const QString k210 = QStringLiteral("210000000000000");

// One balance row of CONPLA_TCE_MES; a null `isf` is NULL.
inline QString saldoSql(int mes, int ug, const QString& balco, const char* si, const char* d, const char* c,
                        const char* sf, const char* isf = nullptr) {
    // The amounts enter the statement unquoted, so they must be SQL numbers with a decimal point,
    // such as "-100.00". The indicator brings its own quotes: "F" becomes 'F', while a null
    // pointer becomes the bare word NULL.
    return QStringLiteral(
               "INSERT INTO CONPLA_TCE_MES (PK_CONPLA_TCE_MES, DB, MES, UG, BALCO, SALDO_INICIAL, "
               "DEBIT, CREDI, SALDO_FINAL, ISF) VALUES (-1, -1, %1, %2, '%3', %4, %5, %6, %7, %8);\n")
        .arg(mes)
        .arg(ug)
        .arg(balco, QLatin1String(si), QLatin1String(d), QLatin1String(c), QLatin1String(sf),
             isf ? QStringLiteral("'%1'").arg(QLatin1String(isf)) : QStringLiteral("NULL"));
}

// The RO client of 2026 (or `exercicio`) with entities 1 and 2 (court code 1001) and 3 (2002), a
// small chart and the balances of period 3 worked out by hand:
//   entity 1: 111 (indicator NULL) 1000,00 + D 250,50 - C 100,25 = 1150,25;
//             210 -1000,00 - C 150,25 = -1150,25; 100 (synthetic) 1000,00 -> 1150,25
//   entity 2: 111 50,00 and 210 -50,00, no movement
//   entity 3: 111 (indicator P) 7,00 and 210 -7,00
// Group 1 holds entities 2 and 3; group 2 holds none.
class VisaoFixture : public ::testing::Test {
protected:
    void SetUp() override { cria(QStringLiteral("2026")); }
    // The responder set by respondeCom captures this fixture, so it must not outlive the test. A
    // derived TearDown has to call this one.
    void TearDown() override { DefineRespondeDialogo({}); }

    // May be called again within a test, after anything the test itself built on the old
    // connection is gone. The recorded boxes are kept.
    void cria(const QString& exercicio, const QString& extra = {}) {
        // What reads the former database goes first.
        arquivos.reset();
        // Both this and arquivos were built on the connection, so they are released before it, and
        // the connection before its database.
        cadCli.reset();
        conexao.reset();
        db = std::make_unique<TempDatabase>();
        QString s = clienteRoComTresEntidadesSql();
        // Done before the rest is appended, so only the client script changes; a '2026' in `extra`
        // stays as written.
        s.replace(QStringLiteral("'2026'"), QLatin1Char('\'') + exercicio + QLatin1Char('\''));
        s += contaSql(k100, 1, "S", nullptr);
        s += contaSql(k111, 3, "A", "F");
        s += contaSql(k210, 2, "A", nullptr);
        s += QStringLiteral(
                 "UPDATE CONPLA_TCE SET TITCO = 'ATIVO', GRUPO = '1', D_C = 'D' WHERE BALCO = '%1';\n"
                 "UPDATE CONPLA_TCE SET TITCO = 'CAIXA', ESPECIFIC = 'CC 1.2-3' WHERE BALCO = '%2';\n"
                 "UPDATE CONPLA_TCE SET TITCO = 'FORNECEDORES' WHERE BALCO = '%3';\n")
                 .arg(k100, k111, k210);
        // The synthetic account 100 repeats the amounts of 111, so a total must leave it out.
        // Without it entity 1 balances: 1150.25 - 1150.25 = 0, and the debit of 250.50 equals the
        // credits 100.25 + 150.25.
        s += saldoSql(3, 1, k100, "1000.00", "250.50", "100.25", "1150.25");
        s += saldoSql(3, 1, k111, "1000.00", "250.50", "100.25", "1150.25");
        s += saldoSql(3, 1, k210, "-1000.00", "0", "150.25", "-1150.25");
        s += saldoSql(3, 2, k111, "50.00", "0", "0", "50.00");
        s += saldoSql(3, 2, k210, "-50.00", "0", "0", "-50.00");
        s += saldoSql(3, 3, k111, "7.00", "0", "0", "7.00", "P");
        s += saldoSql(3, 3, k210, "-7.00", "0", "0", "-7.00");
        s += QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (1, 'INDIRETA');\n"
                            "INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (2, 'VAZIO');\n"
                            "INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (1, 2);\n"
                            "INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (1, 3);\n");
        // `extra` runs last, so it can update the rows above as well as add new ones.
        db->exec(s + extra);
        conexao = db->connect();
        conexao->Open();
        cadCli = std::make_unique<TCadCli>(conexao.get(), -1);
        arquivos = std::make_unique<TDMArquivos>(*conexao);
    }

    // Records every box but the plain messages and answers with `resposta`.
    void respondeCom(int resposta) {
        DefineRespondeDialogo(SeparaMensagens([this, resposta](const TPedidoDialogo& p) {
            caixas.push_back(p.texto);
            return resposta;
        }));
    }

    // Members are destroyed in reverse order, so the database must stay declared first and the
    // connection before the objects that use it.
    std::unique_ptr<TempDatabase> db;
    std::unique_ptr<TFDConnection> conexao;
    std::unique_ptr<TCadCli> cadCli;
    std::unique_ptr<TDMArquivos> arquivos;
    QStringList caixas;
};

} // namespace visao
