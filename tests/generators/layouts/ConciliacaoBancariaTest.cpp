// CONCIBAN, the bank reconciliation: the work table rebuilt from the movements (2026) or read as the
// database holds it (2025), its numbering across months, and the month-end snapshot the 2025 module
// keeps of the bank accounts.
#include "GeraExercicio.h"

#include "core/Dialogo.h"
#include "core/data/ClientDataSet.h"
#include "core/data/DatabaseError.h"
#include "core/data/FDQuery.h"
#include "generators/2025/dmGerador2025.h"
#include "generators/common/GeradorBase.h"
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"

#include "support/ContabilSql.h"
#include "support/Hostil.h"
#include "support/RegistrosEsperados.h"
#include "tools/banco/TempDatabase.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Bank accounts of entities 1 and 2 (court code 1001) and 3 (2002):
// 12345-6 movement account (class 2) with three source details, two of them alike;
// 7788-X investment (class 3, type 4) of entity 2 with a fund, an agency without "-", no details;
// 999-1 class 1 (closing period only); 555-5 accounting code 3111 and 666-6 court account missing
// from the chart (never read); 777-7 of the other court code.
// Movements up to the database's procedure (dates of exercise @A@): on 12345-6 regs 10 (credit
// only, 12.345), 11 (debit and credit, last day 15:00), 20 (regularised), 21 (no amounts), 18
// (February), 19 (no date), 13 (group 5); on 7788-X reg 12 twice alike (summed); one on each
// account that is never read.
const char* kContas = R"SQL(
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, DB) VALUES ('111110601010101', 'BANCOS', 'A', -1);
INSERT INTO CADFUNDO (PK_CADFUNDO, NOME, CGC, DB) VALUES (1, 'FUNDO RENDA FIXA', '44.444.444/0001-44', -1);
INSERT INTO DESCON (PK_DESCON, CONTA, BANCO, AGENCIA, BALCO, BALCO_TCE, CLASSPI, TIPOAPLICMG, FK_CADFUNDO, EMPRESA, DB) VALUES (1, '12345-6', '001', '1234-5', '111110601', '111110601010101', '2', NULL, NULL, 1, -1);
INSERT INTO DESCON (PK_DESCON, CONTA, BANCO, AGENCIA, BALCO, BALCO_TCE, CLASSPI, TIPOAPLICMG, FK_CADFUNDO, EMPRESA, DB) VALUES (2, '7788-X', '104', '0655', '111110602', '111110601010101', '3', '4', 1, 2, -1);
INSERT INTO DESCON (PK_DESCON, CONTA, BANCO, AGENCIA, BALCO, BALCO_TCE, CLASSPI, TIPOAPLICMG, FK_CADFUNDO, EMPRESA, DB) VALUES (3, '999-1', '237', '1111-1', '111110603', '111110601010101', '1', NULL, NULL, 1, -1);
INSERT INTO DESCON (PK_DESCON, CONTA, BANCO, AGENCIA, BALCO, BALCO_TCE, CLASSPI, TIPOAPLICMG, FK_CADFUNDO, EMPRESA, DB) VALUES (4, '555-5', '001', '2222-2', '311110101', '111110601010101', '2', NULL, NULL, 1, -1);
INSERT INTO DESCON (PK_DESCON, CONTA, BANCO, AGENCIA, BALCO, BALCO_TCE, CLASSPI, TIPOAPLICMG, FK_CADFUNDO, EMPRESA, DB) VALUES (5, '666-6', '001', '3333-3', '111110604', '999999999999999', '2', NULL, NULL, 1, -1);
INSERT INTO DESCON (PK_DESCON, CONTA, BANCO, AGENCIA, BALCO, BALCO_TCE, CLASSPI, TIPOAPLICMG, FK_CADFUNDO, EMPRESA, DB) VALUES (6, '777-7', '001', '4444-4', '111110605', '111110601010101', '2', NULL, NULL, 3, -1);
INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, FK_DESCON, CONTA, BALCO_TCE, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DB) VALUES (1, 1, '12345-6', '111110601010101', '2', '706', '1001', '2706', -1);
INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, FK_DESCON, CONTA, BALCO_TCE, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DB) VALUES (2, 1, '12345-6', '111110601010101', '1', '500', '0000', '1500', -1);
INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, FK_DESCON, CONTA, BALCO_TCE, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DB) VALUES (3, 1, '12345-6', '111110601010101', '1', '500', '0000', '1500', -1);
INSERT INTO REGULARIZACAO_RO (PK_REGULARIZACAO_RO, REG_ORIGEM) VALUES (1, 20);
INSERT INTO REGULARIZACAO_RO (PK_REGULARIZACAO_RO, REG_ORIGEM) VALUES (2, NULL);
)SQL";

const char* kMovimentos = R"SQL(
INSERT INTO CONCILIA_TCE_MOV VALUES (10, 1, 'CREDITOS', 'TESOURARIA', '@A@-01-10 09:30:00', 'CH001', 'TARIFA BANCARIA', '12345-6', 0, 12.345, 1000);
INSERT INTO CONCILIA_TCE_MOV VALUES (11, 2, 'DEBITOS', 'TESOURARIA', '@A@-01-31 15:00:00', NULL, 'DEPOSITO NAO IDENTIFICADO', '12345-6', 250.5, 100, 1250.5);
INSERT INTO CONCILIA_TCE_MOV VALUES (20, 1, 'CREDITOS', 'TESOURARIA', '@A@-01-25', NULL, 'REGULARIZADO', '12345-6', 5, 0, 0);
INSERT INTO CONCILIA_TCE_MOV VALUES (21, 1, 'CREDITOS', 'TESOURARIA', '@A@-01-26', NULL, 'SEM VALORES', '12345-6', NULL, NULL, NULL);
INSERT INTO CONCILIA_TCE_MOV VALUES (18, 1, 'CREDITOS', 'TESOURARIA', '@A@-02-03', NULL, 'FEVEREIRO', '12345-6', 7, 0, 0);
INSERT INTO CONCILIA_TCE_MOV VALUES (19, 1, 'CREDITOS', 'TESOURARIA', NULL, NULL, 'SEM DATA', '12345-6', 9, 0, 0);
INSERT INTO CONCILIA_TCE_MOV VALUES (13, 5, 'OUTRO GRUPO', 'TESOURARIA', '@A@-01-10', NULL, 'GRUPO 5', '12345-6', 9, 0, 0);
INSERT INTO CONCILIA_TCE_MOV VALUES (12, 3, 'APLICACAO', 'BANCO', '@A@-01-20', 'DOC9', 'RENDIMENTO', '7788-X', 15.0025, 0, 2500);
INSERT INTO CONCILIA_TCE_MOV VALUES (12, 3, 'APLICACAO', 'BANCO', '@A@-01-20', 'DOC9', 'RENDIMENTO', '7788-X', 15.0025, 0, 2500);
INSERT INTO CONCILIA_TCE_MOV VALUES (14, 1, 'CREDITOS', 'TESOURARIA', '@A@-01-15', NULL, 'CLASSE 1', '999-1', 3, 0, 0);
INSERT INTO CONCILIA_TCE_MOV VALUES (15, 1, 'CREDITOS', 'TESOURARIA', '@A@-01-15', NULL, 'CONTA 3111', '555-5', 3, 0, 0);
INSERT INTO CONCILIA_TCE_MOV VALUES (16, 1, 'CREDITOS', 'TESOURARIA', '@A@-01-15', NULL, 'FORA DO PLANO', '666-6', 3, 0, 0);
INSERT INTO CONCILIA_TCE_MOV VALUES (17, 1, 'CREDITOS', 'TESOURARIA', '@A@-01-15', NULL, 'OUTRO CODIGO', '777-7', 3, 0, 0);
)SQL";

// What the work table held before: an item of December (within the period's reach, replaced), one
// of April (kept; later months number after it) and one of the other court code (never touched).
const char* kAnteriores = R"SQL(
INSERT INTO CONCILIACAO_RO (ID_CONCILIACAO, EMPRESA, EMPRESA_TCE, EMPRESA_CNPJ, CONTA, TIPO_OPER, DATA_OPER, VALOR, MES, DESCRICAO, REG_ORIGEM, TIPODOCFINAN, SALDO) VALUES (1, 1, 1001, '11.111.111/0001-11', '12345-6', '2', '2025-12-20', 1, '12', 'ANTIGO', 5, 0, 1);
INSERT INTO CONCILIACAO_RO (ID_CONCILIACAO, EMPRESA, EMPRESA_TCE, EMPRESA_CNPJ, CONTA, TIPO_OPER, DATA_OPER, VALOR, MES, DESCRICAO, REG_ORIGEM, TIPODOCFINAN, SALDO) VALUES (7, 1, 1001, '11.111.111/0001-11', '12345-6', '2', '@A@-04-10', 2, '04', 'ABRIL', 6, 0, 2);
INSERT INTO CONCILIACAO_RO (ID_CONCILIACAO, EMPRESA, EMPRESA_TCE, EMPRESA_CNPJ, CONTA, TIPO_OPER, DATA_OPER, VALOR, MES, DESCRICAO, REG_ORIGEM, TIPODOCFINAN, SALDO) VALUES (1, 3, 2002, '33.333.333/0001-33', '777-7', '2', '@A@-01-05', 3, '01', 'OUTRA ENTIDADE', 7, 0, 3);
)SQL";

// The work table of 2025 as the database holds it: what the 2026 rebuild of January gives.
const char* kTabela2025 = R"SQL(
INSERT INTO CONCILIACAO_RO (ID_CONCILIACAO, EMPRESA, EMPRESA_TCE, EMPRESA_CNPJ, CONTA, TIPO_OPER, DATA_OPER, VALOR, MES, DESCRICAO, REG_ORIGEM, TIPODOCFINAN, SALDO) VALUES (1, 1, 1001, '11.111.111/0001-11', '12345-6', '2', '@A@-01-10', 12.35, '01', 'TARIFA BANCARIA', 10, 0, 1000);
INSERT INTO CONCILIACAO_RO (ID_CONCILIACAO, EMPRESA, EMPRESA_TCE, EMPRESA_CNPJ, CONTA, TIPO_OPER, DATA_OPER, VALOR, MES, DESCRICAO, REG_ORIGEM, TIPODOCFINAN, SALDO) VALUES (2, 1, 1001, '11.111.111/0001-11', '12345-6', '2', '@A@-01-31', 250.5, '01', 'DEPOSITO NAO IDENTIFICADO', 11, 0, 1250.5);
INSERT INTO CONCILIACAO_RO (ID_CONCILIACAO, EMPRESA, EMPRESA_TCE, EMPRESA_CNPJ, CONTA, TIPO_OPER, DATA_OPER, VALOR, MES, DESCRICAO, REG_ORIGEM, TIPODOCFINAN, SALDO) VALUES (3, 1, 1001, '11.111.111/0001-11', '12345-6', '2', '@A@-01-25', 5, '01', 'REGULARIZADO', 20, 0, 0);
INSERT INTO CONCILIACAO_RO (ID_CONCILIACAO, EMPRESA, EMPRESA_TCE, EMPRESA_CNPJ, CONTA, TIPO_OPER, DATA_OPER, VALOR, MES, DESCRICAO, REG_ORIGEM, TIPODOCFINAN, SALDO) VALUES (4, 1, 1001, '11.111.111/0001-11', '12345-6', '2', '@A@-01-26', 0, '01', 'SEM VALORES', 21, 0, 0);
INSERT INTO CONCILIACAO_RO (ID_CONCILIACAO, EMPRESA, EMPRESA_TCE, EMPRESA_CNPJ, CONTA, TIPO_OPER, DATA_OPER, VALOR, MES, DESCRICAO, REG_ORIGEM, TIPODOCFINAN, SALDO) VALUES (5, 2, 1001, '22.222.222/0001-22', '7788-X', '3', '@A@-01-20', 30.01, '01', 'RENDIMENTO', 12, 4, 5000);
)SQL";

std::unique_ptr<TempDatabase> banco(int ano, std::initializer_list<const char*> scripts) {
    auto db = std::make_unique<TempDatabase>();
    QString s =
        clienteRoComTresEntidadesSql().replace(QStringLiteral("'2026'"), QStringLiteral("'%1'").arg(ano));
    for (const char* sc : scripts)
        s += QString::fromLatin1(sc).replace(QStringLiteral("@A@"), QString::number(ano));
    db->exec(s);
    return db;
}

// Every row of the work table, in one text per row.
QStringList tabela(TempDatabase& db) {
    auto c = db.connect();
    c->Open();
    TFDQuery q(c.get());
    q.setSQL(QStringLiteral(
        "SELECT EMPRESA_TCE, ID_CONCILIACAO, EMPRESA, EMPRESA_CNPJ, CONTA, TIPO_OPER, DATA_OPER, VALOR, MES, "
        "DESCRICAO, ORIGEM, REG_ORIGEM, TIPODOCFINAN, NUMDOC, SALDO FROM CONCILIACAO_RO ORDER BY 1, 2"));
    QStringList r;
    for (q.Open(); !q.Eof(); q.Next()) {
        QStringList l;
        for (int i = 0; i < q.FieldCount(); ++i)
            l << q.Fields(i).AsString();
        r << l.join(u'|');
    }
    return r;
}

// "ID_CONCILIACAO|REG_ORIGEM" of the items of court code 1001.
QStringList itens(TempDatabase& db) {
    QStringList r;
    for (const QString& l : tabela(db))
        if (l.startsWith(QLatin1String("1001|")))
            r << l.section(u'|', 1, 1) + u'|' + l.section(u'|', 11, 11);
    return r;
}

struct Fonte {
    const char *grupo, *especificacao, *detalhamento, *complemento;
};

struct Item {
    const char *cnpj, *seq, *mes, *banco, *agencia, *digAgencia, *conta, *digConta, *tipo, *descricao,
        *aplicacao, *fundo, *saldoBancario, *saldoContabil;
    std::vector<Fonte> fontes;
};

QByteArray folha(const char* nome, const QByteArray& texto, int nivel) {
    return "\r\n" + QByteArray(nivel, '\t') + '<' + nome + '>' + texto + "</" + nome + '>';
}

QByteArray registroDe(const Item& i) {
    QByteArray r = "\r\n\t<CONCIBAN>";
    const std::pair<const char*, const char*> filhos[] = {
        {"cnpj", i.cnpj},
        {"idnumregistro", i.seq},
        {"mescompetencia", i.mes},
        {"codigocnpjtitularconta", i.cnpj},
        {"codigobanco", i.banco},
        {"codigoagencia", i.agencia},
        {"digitoverificadoragencia", i.digAgencia},
        {"numerocontabancaria", i.conta},
        {"digitoverificadorcontabancaria", i.digConta},
        {"tipocontabancaria", i.tipo},
        {"descricaocontabancaria", i.descricao},
        {"tipoaplicacao", i.aplicacao},
        {"codigocnpjfundoinvestimento", i.fundo},
        {"saldobancario", i.saldoBancario},
        {"descricaosituacao1", ""},
        {"valorsituacao1", ""},
        {"descricaosituacao2", ""},
        {"valorsituacao2", ""},
        {"descricaosituacao3", ""},
        {"valorsituacao3", ""},
        {"descricaosituacao4", ""},
        {"valorsituacao4", ""},
        {"saldocontabil", i.saldoContabil},
    };
    for (const auto& [nome, texto] : filhos)
        r += folha(nome, texto, 2);
    r += folha("qtdefonterecurso", QByteArray::number(qsizetype(i.fontes.size())), 2);
    for (const Fonte& f : i.fontes) {
        r += "\r\n\t\t<agpfonterecurso>";
        r += folha("codigocontabil", "111110601", 3);
        r += folha("codigogrupofontedestinacaorecursos", f.grupo, 3);
        r += folha("codigoespecificacaofontesdestinacoesrecursos", f.especificacao, 3);
        r += folha("codigodetalhamentofontesdestinacoesrecursos", f.detalhamento, 3);
        r += folha("codigocomplementofontesdestinacoesrecursos", f.complemento, 3);
        r += "\r\n\t\t</agpfonterecurso>";
    }
    return r + "\r\n\t</CONCIBAN>";
}

const std::vector<Fonte> kFontesConta = {{"1", "500", "0000", "1500"}, {"2", "706", "1001", "2706"}};

// January worked out by hand: the movement account's items 1 (credit 12.345 to cents), 2 (debit
// wins) and 4 (no amounts), item 3 regularised; then the investment with its two alike movements
// summed (30.005 to cents). The account's three details give two sources; no fund and no investment
// type on a class-2 account give zeros.
QByteArray janeiro(int ano) {
    const QList<QByteArray> r{
        registroDe({"11111111000111", "00001", "01", "001", "1234", "5", "12345", "6", "2", "TARIFA BANCARIA",
                    "0", "00000000000000", "12.35", "1000.00", kFontesConta}),
        registroDe({"11111111000111", "00002", "01", "001", "1234", "5", "12345", "6", "2",
                    "DEPOSITO NAO IDENTIFICADO", "0", "00000000000000", "250.50", "1250.50", kFontesConta}),
        registroDe({"11111111000111", "00003", "01", "001", "1234", "5", "12345", "6", "2", "SEM VALORES",
                    "0", "00000000000000", "0.00", "0.00", kFontesConta}),
        registroDe({"22222222000122",
                    "00004",
                    "01",
                    "104",
                    "0655",
                    " ",
                    "7788",
                    "X",
                    "3",
                    "RENDIMENTO",
                    "4",
                    "44444444000144",
                    "30.01",
                    "5000.00",
                    {}}),
    };
    return documento(FimDoPeriodo(ano, 1).constData(), r);
}

TEST(ConciliacaoBancaria, JanuaryByHandInBothExercises) {
    {
        SCOPED_TRACE("2026: rebuilt from the movements");
        auto db = banco(2026, {kContas, kMovimentos, kAnteriores});
        const ResultadoGeracao r = GeraExercicio(*db, {.ano = 2026, .codAudesp = "1001"}, {"conciban"});
        EXPECT_EQ(r.arquivos.value("CONCIBAN.xml"), janeiro(2026));
        EXPECT_EQ(r.status, QStringList{"conciban|1|4"});
        // December's item is replaced, April's and the other court code's stay; numbering from 1.
        EXPECT_EQ(
            tabela(*db),
            (QStringList{
                "1001|1|1|11.111.111/0001-11|12345-6|2|10/01/2026|12,35|01|TARIFA "
                "BANCARIA|TESOURARIA|10|0|CH001|1000",
                "1001|2|1|11.111.111/0001-11|12345-6|2|31/01/2026|250,5|01|DEPOSITO NAO "
                "IDENTIFICADO|TESOURARIA|11|0||1250,5",
                "1001|3|1|11.111.111/0001-11|12345-6|2|25/01/2026|5|01|REGULARIZADO|TESOURARIA|20|0||0",
                "1001|4|1|11.111.111/0001-11|12345-6|2|26/01/2026|0|01|SEM VALORES|TESOURARIA|21|0||0",
                "1001|5|2|22.222.222/0001-22|7788-X|3|20/01/2026|30,01|01|RENDIMENTO|BANCO|12|4|DOC9|5000",
                "1001|7|1|11.111.111/0001-11|12345-6|2|10/04/2026|2|04|ABRIL||6|0||2",
                "2002|1|3|33.333.333/0001-33|777-7|2|05/01/2026|3|01|OUTRA ENTIDADE||7|0||3",
            }));
    }
    {
        SCOPED_TRACE("2025: the work table as the database holds it");
        auto db = banco(2025, {kContas, kMovimentos, kTabela2025});
        const QStringList antes = tabela(*db);
        const ResultadoGeracao r = GeraExercicio(*db, {.ano = 2025, .codAudesp = "1001"}, {"conciban"});
        EXPECT_EQ(r.arquivos.value("CONCIBAN.xml"), janeiro(2025));
        EXPECT_EQ(tabela(*db), antes);
    }
}

TEST(ConciliacaoBancaria, LaterMonthsNumberAfterKeptItemsAndListEarlierOnes) {
    auto db = banco(2026, {kContas, kMovimentos, kAnteriores});
    // March: April's item (7) stays, so the items are numbered from 8; February's movement is in
    // reach now and January's pending items are listed again with their own month.
    const ResultadoGeracao marco =
        GeraExercicio(*db, {.ano = 2026, .mes = 3, .codAudesp = "1001"}, {"conciban"});
    const QByteArray& f = marco.arquivos.value("CONCIBAN.xml");
    EXPECT_EQ(f.count("<CONCIBAN>"), 5);
    EXPECT_EQ(f.count("<mescompetencia>02</mescompetencia>"), 1);
    EXPECT_EQ(f.count("<mescompetencia>01</mescompetencia>"), 4);
    EXPECT_EQ(itens(*db), (QStringList{"7|6", "8|10", "9|11", "10|18", "11|20", "12|21", "13|12"}));
}

// The closing period's rebuild (asked by the definition itself: a closing run writes only the
// balances) also takes class 1 and replaces every item of the year, numbering from 1 again.
TEST(ConciliacaoBancaria, ClosingPeriodRebuildTakesClassOneToo) {
    auto db = banco(2026, {kContas, kMovimentos, kAnteriores});
    auto c = db->connect();
    c->Open();
    TContextoLayout::Dados d;
    d.faixa = Desde2026;
    d.mes = 13;
    d.exercicio = QStringLiteral("2026");
    d.dtIni = QDate(2026, 1, 1);
    d.dtFim = QDate(2026, 12, 31);
    d.codAudesp = QStringLiteral("1001");
    TContextoLayout::Servicos s;
    s.conexao = c.get();
    const TContextoLayout ctx(d, s);
    ASSERT_TRUE(LayoutCONCIBAN().precondicao(ctx));
    c->Close();
    QStringList regs;
    for (const QString& l : tabela(*db))
        if (l.startsWith("1001|"))
            regs << l.section(u'|', 1, 1) + u'|' + l.section(u'|', 8, 8) + u'|' + l.section(u'|', 11, 11);
    EXPECT_EQ(regs,
              (QStringList{"1|13|10", "2|13|11", "3|13|18", "4|13|20", "5|13|21", "6|13|14", "7|13|12"}));
}

TEST(ConciliacaoBancaria, SecondRunGivesTheSameFileAndTable) {
    auto db = banco(2026, {kContas, kMovimentos, kAnteriores});
    const EscolhasGeracao e{.ano = 2026, .codAudesp = "1001"};
    // Unticked (as the screen always leaves it), the layout never touches the work table.
    const QStringList inicial = tabela(*db);
    EXPECT_TRUE(GeraExercicio(*db, e, {"orgao"}).status.filter("conciban").isEmpty());
    EXPECT_EQ(tabela(*db), inicial);
    const ResultadoGeracao primeira = GeraExercicio(*db, e, {"conciban"});
    const QStringList depois = tabela(*db);
    const ResultadoGeracao segunda = GeraExercicio(*db, e, {"conciban"});
    EXPECT_EQ(segunda.arquivos.value("CONCIBAN.xml"), primeira.arquivos.value("CONCIBAN.xml"));
    EXPECT_EQ(tabela(*db), depois);
}

TEST(ConciliacaoBancaria, FailedRebuildLeavesThePreviousWorkTable) {
    auto db = banco(2026, {kContas, kMovimentos, kAnteriores});
    // The fourth insert is refused, after the delete and three inserts.
    db->exec(QStringLiteral("CREATE EXCEPTION E_RECUSA 'item recusado';\n"
                            "SET TERM ^ ;\n"
                            "CREATE TRIGGER T_RECUSA FOR CONCILIACAO_RO BEFORE INSERT AS\n"
                            "BEGIN IF (NEW.DESCRICAO = 'SEM VALORES') THEN EXCEPTION E_RECUSA; END^\n"
                            "SET TERM ; ^\n"));
    const QStringList antes = tabela(*db);
    EXPECT_THROW(GeraExercicio(*db, {.ano = 2026, .codAudesp = "1001"}, {"conciban"}), EDatabaseError);
    EXPECT_EQ(tabela(*db), antes);
}

TEST(ConciliacaoBancaria, BadInputGivesErrorRowsNeverACrash) {
    struct Caso {
        const char* nome;
        const char* sql;
        const char* codAudesp;
        QString status;
        QString erro;
        int registros;
    };
    const Caso casos[] = {
        // The item left out of the work table is missing from the file: never a success.
        {"investment type not a number", "UPDATE DESCON SET TIPOAPLICMG = 'X' WHERE CONTA = '7788-X'", "1001",
         "conciban|0|ERRO", "CONCIBAN.xml|7788-X|Tipo de aplicação não numérico na conta bancária: 7788-X", 3},
        {"court code not a number", nullptr, "10A1", "conciban|0|ERRO",
         "CONCIBAN.xml|10A1|Código AUDESP não numérico para montar a conciliação bancária: 10A1", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto db = banco(2026, {kContas, kMovimentos});
        if (c.sql)
            db->exec(QString::fromLatin1(c.sql) + u';');
        const ResultadoGeracao r = GeraExercicio(*db, {.ano = 2026, .codAudesp = c.codAudesp}, {"conciban"});
        EXPECT_EQ(r.status, QStringList{c.status});
        EXPECT_TRUE(r.erros.contains(c.erro)) << r.erros.join(u'\n').toStdString();
        EXPECT_EQ(r.arquivos.value("CONCIBAN.xml").count("<CONCIBAN>"), c.registros);
    }
}

TEST(ConciliacaoBancaria, BlankCourtCodeListsEveryEntityWithoutRebuilding) {
    auto db = banco(2026, {kContas, kMovimentos, kAnteriores});
    const QStringList antes = tabela(*db);
    const ResultadoGeracao r = GeraExercicio(*db, {.ano = 2026, .codAudesp = ""}, {"conciban"});
    EXPECT_EQ(tabela(*db), antes);
    // December's item and the other court code's; April's is after the period.
    const QByteArray& f = r.arquivos.value("CONCIBAN.xml");
    EXPECT_EQ(f.count("<CONCIBAN>"), 2);
    EXPECT_EQ(f.count("<descricaocontabancaria>OUTRA ENTIDADE<"), 1);
}

TEST(ConciliacaoBancaria, HostileTextsGiveWellFormedFiles) {
    auto db = banco(2026, {kContas, kMovimentos});
    auto c = db->connect();
    c->Open();
    TFDQuery q(c.get());
    const QString h = TextoHostil();
    const auto executa = [&q](const QString& sql, const QStringList& textos) {
        ExecutaComTextos(q, sql, textos);
    };
    executa(QStringLiteral("UPDATE CONCILIA_TCE_MOV SET NOME = :T0, CHEQN = :T1"), {h, h.left(20)});
    executa(QStringLiteral("UPDATE DESCON SET BANCO = :T0, AGENCIA = :T1"), {h.left(3), h.mid(3, 10)});
    executa(QStringLiteral("UPDATE DESCON_DETALHE SET FONGRUPO = :T0, FONCODIGO = :T1, FONINDUSO = :T2"),
            {h.left(1), h.mid(1, 3), h.mid(4, 4)});
    executa(QStringLiteral("UPDATE CADFUNDO SET CGC = :T0"), {h.left(18)});
    c->Commit();
    c->Close();
    // 2026 rebuilds the items from the hostile movements; 2025 reads them moved back a year.
    for (const int ano : {2026, 2025}) {
        SCOPED_TRACE(ano);
        if (ano == 2025)
            db->exec(QStringLiteral("UPDATE CONCILIACAO_RO SET DATA_OPER = DATEADD(-1 YEAR TO DATA_OPER);"));
        const ResultadoGeracao r = GeraExercicio(*db, {.ano = ano, .codAudesp = "1001"}, {"conciban"});
        const QByteArray& f = r.arquivos.value("CONCIBAN.xml");
        EXPECT_EQ(f.count("<CONCIBAN>"), 4);
        QTemporaryDir out;
        QFile arq(QDir(out.path()).filePath("CONCIBAN.xml"));
        ASSERT_TRUE(arq.open(QIODevice::WriteOnly));
        arq.write(f);
        arq.close();
        const QString erro = XmlMalFormado(arq.fileName());
        EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
    }
}

// ---- Numbering across months: the numbers the court code still holds are never given twice.

// One movement account (class 2) of entity 1, court code 1001, and four pending movements of 2026:
// March's has the lowest record number, so a run of a later month numbers it first.
const char* kNumeracao = R"SQL(
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, DB) VALUES ('111110601010101', 'BANCOS', 'A', -1);
INSERT INTO DESCON (PK_DESCON, CONTA, BANCO, AGENCIA, BALCO, BALCO_TCE, CLASSPI, TIPOAPLICMG, FK_CADFUNDO, EMPRESA, DB) VALUES (1, '12345-6', '001', '1234-5', '111110601', '111110601010101', '2', NULL, NULL, 1, -1);
INSERT INTO CONCILIA_TCE_MOV VALUES (5, 1, 'CREDITOS', 'TESOURARIA', '2026-03-05', NULL, 'MARCO', '12345-6', 40, 0, 400);
INSERT INTO CONCILIA_TCE_MOV VALUES (10, 1, 'CREDITOS', 'TESOURARIA', '2026-01-10', NULL, 'JANEIRO A', '12345-6', 10, 0, 100);
INSERT INTO CONCILIA_TCE_MOV VALUES (11, 2, 'DEBITOS', 'TESOURARIA', '2026-01-20', NULL, 'JANEIRO B', '12345-6', 20, 0, 200);
INSERT INTO CONCILIA_TCE_MOV VALUES (12, 2, 'DEBITOS', 'TESOURARIA', '2026-01-31', NULL, 'JANEIRO C', '12345-6', 30, 0, 300);
)SQL";

ResultadoGeracao conciban(TempDatabase& db, int mes, QStringList* avisos = nullptr) {
    return GeraExercicio(db, {.ano = 2026, .mes = mes, .codAudesp = "1001"}, {"conciban"},
                         [avisos](TesteGeracao& g) {
                             g.acompanhamento.mensagem = [avisos](const QString& t) {
                                 if (avisos)
                                     *avisos << t;
                             };
                         });
}

// An accountant runs January, then June, then corrects January: January numbers from 1 again while
// March's item, numbered 1 by June's run, survives. No January item may be lost to that number.
TEST(NumeracaoConciliacao, JanuaryAfterJuneKeepsEveryItem) {
    DefineRespondeDialogo([](const TPedidoDialogo& p) {
        ADD_FAILURE() << "dialog: " << p.texto.toStdString();
        return int(mrOk);
    });
    auto db = banco(2026, {kNumeracao});
    const ResultadoGeracao janeiro = conciban(*db, 1);
    EXPECT_EQ(janeiro.status, QStringList{"conciban|1|3"});
    EXPECT_EQ(itens(*db), (QStringList{"1|10", "2|11", "3|12"}));

    // June replaces everything up to its end and numbers in the movements' order: March first.
    const ResultadoGeracao junho = conciban(*db, 6);
    EXPECT_EQ(junho.status, QStringList{"conciban|1|4"});
    EXPECT_EQ(itens(*db), (QStringList{"1|5", "2|10", "3|11", "4|12"}));

    QStringList avisos;
    const ResultadoGeracao denovo = conciban(*db, 1, &avisos);
    DefineRespondeDialogo({});
    // Number 1 is March's: the first January item takes 2, the next ones 3 and 4.
    EXPECT_EQ(itens(*db), (QStringList{"1|5", "2|10", "3|11", "4|12"}));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(denovo.status, QStringList{"conciban|1|3"});
    const QByteArray& f = denovo.arquivos.value("CONCIBAN.xml");
    EXPECT_EQ(f.count("<CONCIBAN>"), 3);
    for (const char* d : {"JANEIRO A", "JANEIRO B", "JANEIRO C"})
        EXPECT_TRUE(f.contains(QByteArray("<descricaocontabancaria>") + d + "</")) << d;
    EXPECT_FALSE(f.contains("MARCO"));
}

// An item the work table refuses for a reason other than its number (a unique key of the suite's
// database on the movement) is lost: the user hears it and the layout does not claim success.
TEST(NumeracaoConciliacao, ItemRefusedForAnotherKeyIsNeverASuccess) {
    auto db = banco(2026, {kNumeracao});
    db->exec(QStringLiteral(
        "CREATE UNIQUE INDEX UK_CONCILIACAO_REG ON CONCILIACAO_RO (REG_ORIGEM);\n"
        "INSERT INTO CONCILIACAO_RO (ID_CONCILIACAO, EMPRESA, EMPRESA_TCE, CONTA, TIPO_OPER, DATA_OPER, "
        "DESCRICAO, REG_ORIGEM) VALUES (1, 3, 2002, '777-7', '2', '2026-01-05', 'OUTRO CODIGO', 11);\n"));
    QStringList avisos;
    const ResultadoGeracao r = conciban(*db, 1, &avisos);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].startsWith("Já Existe esse ID: ")) << avisos[0].toStdString();
    EXPECT_EQ(itens(*db), (QStringList{"1|10", "2|12"}));
    EXPECT_EQ(r.status, QStringList{"conciban|0|ERRO"});
    EXPECT_EQ(r.arquivos.value("CONCIBAN.xml").count("<CONCIBAN>"), 2);
}

// ---- 2025: the month-end snapshot of the bank accounts, read from the ledger and the statement.

// Entity 1 has account 12345-6 with sub-accounts: 1 movement (kind 1), 2 investment 1144 (kind 2),
// 3 cash 1111101 (never taken), 4 investment 1213 closed in January still holding 300 (kind 2),
// 5 movement closed in February with nothing left (left out), 6 movement with the same sources as 1;
// account 999-0 has only a closed, empty sub-account; 777-7 belongs to entity 2.
const char* kSubcontas = R"SQL(
INSERT INTO DESCON (PK_DESCON, CONTA, BANCO, AGENCIA, EMPRESA, DB) VALUES (1, '12345-6', '001', '1234-5', 1, -1);
INSERT INTO DESCON (PK_DESCON, CONTA, BANCO, AGENCIA, EMPRESA, DB) VALUES (2, '999-0', '104', '0655', 1, -1);
INSERT INTO DESCON (PK_DESCON, CONTA, BANCO, AGENCIA, EMPRESA, DB) VALUES (3, '777-7', '237', '1111-1', 2, -1);
INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, FK_DESCON, CONTA, CONTAD, BALCO_TCE, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DATA_ENCERRA) VALUES (1, 1, '12345-6', 1, '111110601010101', '1', '500', '0000', '1500', NULL);
INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, FK_DESCON, CONTA, CONTAD, BALCO_TCE, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DATA_ENCERRA) VALUES (2, 1, '12345-6', 2, '114410101000000', '1', '500', '0000', '1500', NULL);
INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, FK_DESCON, CONTA, CONTAD, BALCO_TCE, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DATA_ENCERRA) VALUES (3, 1, '12345-6', 3, '111110101000000', '2', '706', '0000', '2706', NULL);
INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, FK_DESCON, CONTA, CONTAD, BALCO_TCE, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DATA_ENCERRA) VALUES (4, 1, '12345-6', 4, '121310100000000', '2', '706', '1001', '2706', '2025-01-31');
INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, FK_DESCON, CONTA, CONTAD, BALCO_TCE, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DATA_ENCERRA) VALUES (5, 1, '12345-6', 5, '111110602000000', '9', '999', '9999', '9999', '2025-02-15');
INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, FK_DESCON, CONTA, CONTAD, BALCO_TCE, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DATA_ENCERRA) VALUES (6, 1, '12345-6', 6, '111110601010101', '1', '500', '0000', '1500', NULL);
INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, FK_DESCON, CONTA, CONTAD, BALCO_TCE, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DATA_ENCERRA) VALUES (7, 2, '999-0', 1, '111110601010101', '1', '500', '0000', '1500', '2025-02-28');
INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, FK_DESCON, CONTA, CONTAD, BALCO_TCE, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, DATA_ENCERRA) VALUES (8, 3, '777-7', 1, '111110601010101', '1', '500', '0000', '1500', NULL);
)SQL";

// Ledger (REG, account, sub-account, date, debit, credit, name, reconciled on) and statement (key,
// account, sub-account, date, debit, credit, name, posted on), read on 31 March.
const char* kRazaoEExtrato = R"SQL(
INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTCONCILIACAO) VALUES (1, '12345-6', 1, '2025-01-02', 0, 1000, 'ABERTURA', '2025-01-02');
INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTCONCILIACAO) VALUES (2, '12345-6', 1, '2025-03-10', 0, 200, 'DEPOSITO A', NULL);
INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTCONCILIACAO) VALUES (3, '12345-6', 1, '2025-03-20', 150.25, 0, 'CHEQUE 10', '2025-04-02');
INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTCONCILIACAO) VALUES (4, '12345-6', 1, '2025-03-25', 0, 50, 'DEPOSITO B', '2025-03-28');
INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTCONCILIACAO) VALUES (5, '12345-6', 1, '2025-04-05', 0, 999, 'ABRIL', NULL);
INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTCONCILIACAO) VALUES (6, '12345-6', 3, '2025-03-01', 0, 77, 'CAIXA', NULL);
INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTCONCILIACAO) VALUES (7, '12345-6', 6, '2025-03-15', 30, 0, 'CHEQUE 11', NULL);
INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTCONCILIACAO) VALUES (8, '12345-6', 2, '2025-02-01', 0, 5000, 'APLICACAO', '2025-02-01');
INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTCONCILIACAO) VALUES (9, '12345-6', 4, '2025-01-10', 0, 300, 'RESGATE', '2025-01-10');
INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTCONCILIACAO) VALUES (10, '12345-6', 5, '2025-01-05', 0, 40, 'ENTRADA', NULL);
INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTCONCILIACAO) VALUES (11, '12345-6', 5, '2025-01-06', 40, 0, 'SAIDA', NULL);
INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTCONCILIACAO) VALUES (12, '777-7', 1, '2025-03-01', 0, 10, 'OUTRA ENTIDADE', NULL);
INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTCONCILIACAO) VALUES (13, '12345-6', 1, '2025-03-12', NULL, NULL, 'SEM VALOR', NULL);
INSERT INTO ORDCAIBANCO (PK_ORDCAIBANCO, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTLANCAMENTO) VALUES (1, '12345-6', 1, '2025-03-30', 12.5, 0, 'TARIFA', NULL);
INSERT INTO ORDCAIBANCO (PK_ORDCAIBANCO, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTLANCAMENTO) VALUES (2, '12345-6', 1, '2025-03-31', 0, 3.1, 'JUROS', '2025-04-01');
INSERT INTO ORDCAIBANCO (PK_ORDCAIBANCO, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTLANCAMENTO) VALUES (3, '12345-6', 1, '2025-03-05', 8, 0, 'TARIFA FEVEREIRO', '2025-03-06');
INSERT INTO ORDCAIBANCO (PK_ORDCAIBANCO, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTLANCAMENTO) VALUES (4, '12345-6', 2, '2025-03-31', 0, 45.67, 'RENDIMENTO', NULL);
INSERT INTO ORDCAIBANCO (PK_ORDCAIBANCO, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO, DTLANCAMENTO) VALUES (5, '12345-6', 2, '2025-04-01', 0, 1, 'ABRIL', NULL);
)SQL";

// The 2025 module with the bank reconciliation ticked (or not) for entity 1 and a month.
class Instantaneo : public ::testing::Test {
protected:
    void SetUp() override {
        db = banco(2025, {kSubcontas, kRazaoEExtrato});
        geracao = std::make_unique<TesteGeracao>(
            *db, [](TFDConnection* c) { return std::make_unique<TdmGerador2025>(c); }, 2025, 1);
        dm = static_cast<TdmGerador2025*>(&geracao->gerador());
        geracao->pedido.calculaBalancete = [](int, int, const QString&) { return true; };
        geracao->pedido.codAudesp = QStringLiteral("1001");
        geracao->acompanhamento.sql = [this](const QString& t) { rastro << t; };
    }

    void gera(int mes, bool conciban = true, const QString& empresa = QStringLiteral("1")) {
        geracao->mes(mes);
        geracao->pedido.entidade = empresa;
        QStringList chaves{QStringLiteral("orgao")};
        if (conciban)
            chaves << QStringLiteral("conciban");
        geracao->geraOuFalha(chaves);
    }

    // Every row of a table, its fields joined by "|".
    static QStringList linhas(TClientDataSet& t) {
        QStringList r;
        if (!t.Active())
            return r;
        for (t.First(); !t.Eof(); t.Next()) {
            QStringList l;
            for (int i = 0; i < t.FieldCount(); ++i)
                l << t.Fields(i).AsString();
            r << l.join(u'|');
        }
        return r;
    }

    std::unique_ptr<TempDatabase> db;
    std::unique_ptr<TesteGeracao> geracao;
    TdmGerador2025* dm = nullptr; // the run's data module, with the snapshot it keeps
    QStringList rastro;
};

// Worked out by hand for 31 March.
// Kind 1 (sub-accounts 1 and 6): book 1000 + 200 - 150.25 + 50 - 30 = 1069.75; pending ledger
// credits 200 (DEPOSITO A), debits 30 + 150.25 = 180.25 (CHEQUE 11 of the 15th, CHEQUE 10 reconciled
// only in April); statement credits 3.10 (JUROS posted in April), debits 12.50 (TARIFA);
// bank 1069.75 - 200 + 180.25 + 3.10 - 12.50 = 1040.60.
// Kind 2 (sub-accounts 2 and 4): book 5000 + 300 = 5300; statement credit 45.67; bank 5345.67.
const QStringList kInstantaneoMarco = {
    "1|1|31/03/2025|12345-6|001|1234|5|12345|6|1069,75|DEPOSITO A|200|CHEQUE 11; CHEQUE 10|180,25|JUROS|3,1|"
    "TARIFA|12,5|1040,6",
    "1|2|31/03/2025|12345-6|001|1234|5|12345|6|5300||0||0|RENDIMENTO|45,67||0|5345,67",
};
const QStringList kFontesMarco = {
    "1|1|12345-6|111110601010101|1|500|0000|1500",
    "1|2|12345-6|114410101000000|1|500|0000|1500",
    "1|2|12345-6|121310100000000|2|706|1001|2706",
};

TEST_F(Instantaneo, MonthEndSnapshotWorkedOutByHand) {
    gera(3);
    EXPECT_EQ(linhas(dm->CdsConciban), kInstantaneoMarco);
    EXPECT_EQ(linhas(dm->CdsConcibanFR), kFontesMarco);
    // The snapshot's queries stay out of the SQL trace; the file's own query is in it.
    EXPECT_TRUE(rastro.filter("ORDCAI").isEmpty());
    EXPECT_EQ(rastro.filter("CONCILIACAO_RO").size(), 1);
}

// January: sub-accounts 5 (closed only in February, its entry and exit still unreconciled) and
// account 999-0 (an agency without "-") are open on the day, 4 closes that day but holds 300; the
// items after the day are not there yet.
TEST_F(Instantaneo, EarlierMonthSeesOnlyWhatWasThere) {
    gera(1);
    EXPECT_EQ(linhas(dm->CdsConciban),
              (QStringList{"1|1|31/01/2025|12345-6|001|1234|5|12345|6|1000|ENTRADA|40|SAIDA|40||0||0|1000",
                           "1|1|31/01/2025|999-0|104|0655||999|0|0||0||0||0||0|0",
                           "1|2|31/01/2025|12345-6|001|1234|5|12345|6|300||0||0||0||0|300"}));
    EXPECT_EQ(linhas(dm->CdsConcibanFR), (QStringList{"1|1|12345-6|111110601010101|1|500|0000|1500",
                                                      "1|1|12345-6|111110602000000|9|999|9999|9999",
                                                      "1|1|999-0|111110601010101|1|500|0000|1500",
                                                      "1|2|12345-6|114410101000000|1|500|0000|1500",
                                                      "1|2|12345-6|121310100000000|2|706|1001|2706"}));
}

TEST_F(Instantaneo, TablesAreAppendedToAndTakenOnlyWhenTheLayoutRuns) {
    gera(3, false);
    EXPECT_TRUE(linhas(dm->CdsConciban).isEmpty());
    gera(3);
    gera(3);
    EXPECT_EQ(linhas(dm->CdsConciban), kInstantaneoMarco + kInstantaneoMarco);
    EXPECT_EQ(linhas(dm->CdsConcibanFR), kFontesMarco + kFontesMarco);
    // Another entity, or none that is a number, adds nothing of entity 1.
    gera(3, true, QStringLiteral("2"));
    EXPECT_EQ(linhas(dm->CdsConciban).size(), 5);
    EXPECT_TRUE(linhas(dm->CdsConciban).last().startsWith("2|1|31/03/2025|777-7|237|1111|1|777|7|10|"));
    gera(3, true, QStringLiteral("X"));
    EXPECT_EQ(linhas(dm->CdsConciban).size(), 5);
}

TEST_F(Instantaneo, SituationNamesAreCutAtAThousandCharacters) {
    // Three pending debits of 400 characters each: 400 + 2 + 400 + 2 + the first 196 of the third.
    db->exec(QStringLiteral(
        "UPDATE ORDCAI SET HISTORICO = LPAD('', 400, 'X') WHERE REG = 7;"
        "UPDATE ORDCAI SET HISTORICO = LPAD('', 400, 'Y') WHERE REG = 3;"
        "INSERT INTO ORDCAI (REG, CONTA, CONTAD, DTLAN, DEBIT, CREDI, HISTORICO) VALUES (14, '12345-6', 1, "
        "'2025-03-21', 0.75, 0, LPAD('', 400, 'Z'));"));
    gera(3);
    ASSERT_EQ(dm->CdsConciban.RecordCount(), 2);
    dm->CdsConciban.First();
    EXPECT_EQ(dm->CdsConciban.FieldByName("DESCRICAOSITUACAO2").AsString(),
              QString(400, u'X') + "; " + QString(400, u'Y') + "; " + QString(196, u'Z'));
    EXPECT_EQ(dm->CdsConciban.FieldByName("VALORSITUACAO2").AsString(), "181");
}

} // namespace
