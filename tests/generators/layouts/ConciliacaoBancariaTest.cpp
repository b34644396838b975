#include "GeraExercicio.h"

#include "core/data/DatabaseError.h"
#include "core/data/FDQuery.h"
#include "generators/common/GeradorBase.h"
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"

#include "support/ContabilSql.h"
#include "support/Hostil.h"
#include "support/RegistrosEsperados.h"
#include "tools/banco/TempDatabase.h"
#include "support/MensagensSimples.h"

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
    QStringList ids;
    for (const QString& l : tabela(*db))
        if (l.startsWith("1001|"))
            ids << l.section(u'|', 1, 1) + u'|' + l.section(u'|', 11, 11);
    EXPECT_EQ(ids, (QStringList{"7|6", "8|10", "9|11", "10|18", "11|20", "12|21", "13|12"}));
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

} // namespace
