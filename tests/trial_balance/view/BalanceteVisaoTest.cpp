/*
 * Checks what TBalanceteVisao loads by running VISUALIZAR against the fixture's database and
 * reading back its datasets: rows from qryBalancete, totals from cds_saldos, entities from
 * cdsLegenda. Small helpers turn these into plain text, so expected tables can be written
 * literally and compared exactly. BalanceteVisaoTest gives the view an INCONSISTENCIAS handler
 * that only records its parameters, which shows whether an analysis was asked for. Filter texts
 * and the search for diary rows without a chart account are tested by direct calls, with no period
 * loaded.
 */
#include "trial_balance/view/BalanceteVisao.h"
#include "VisaoFixture.h"

#include <vector>

using namespace visao;

namespace {

// One view row as compared: entity, account, indicator, then the amounts as exact text.
struct Linha {
    int ug;
    QString balco, isf, si, d, c, sf;
    bool operator==(const Linha&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Linha& l) {
    return os << l.ug << ' ' << l.balco.toStdString() << ' ' << l.isf.toStdString() << ' '
              << l.si.toStdString() << ' ' << l.d.toStdString() << ' ' << l.c.toStdString() << ' '
              << l.sf.toStdString();
}

// Amounts are brought to two fixed decimals, so they compare as text: 250.5 gives 250.50. NULL
// gets its own word, because an empty summing column must not pass for one holding 0.00.
QString dinheiro(TField& f) {
    return f.IsNull() ? QStringLiteral("null") : f.AsCurrency().toDecimal().rescaled(2).toPlain();
}

// Rows are taken in the dataset's order, so comparing the result checks the order too. The walk
// leaves the cursor at the end; later field reads need a First or Locate.
std::vector<Linha> linhas(TClientDataSet& ds) {
    std::vector<Linha> r;
    for (ds.First(); !ds.Eof(); ds.Next())
        r.push_back({ds.FieldByName("UG").AsInteger(), ds.FieldByName("BALCO").AsString().left(3),
                     ds.FieldByName("ISF").AsString(), dinheiro(ds.FieldByName("SALDO_INICIAL")),
                     dinheiro(ds.FieldByName("DEBIT")), dinheiro(ds.FieldByName("CREDI")),
                     dinheiro(ds.FieldByName("SALDO_FINAL"))});
    return r;
}

struct Totais {
    QString si, d, c, sf;
    bool operator==(const Totais&) const = default;
};

Totais totais(TClientDataSet& ds) {
    ds.First();
    return {dinheiro(ds.FieldByName("SALDO_INICIAL")), dinheiro(ds.FieldByName("DEBIT")),
            dinheiro(ds.FieldByName("CREDI")), dinheiro(ds.FieldByName("SALDO_FINAL"))};
}

class BalanceteVisaoTest : public VisaoFixture {
protected:
    void SetUp() override {
        VisaoFixture::SetUp();
        respondeCom(mrOk);
    }
    std::unique_ptr<TBalanceteVisao> visao() {
        auto v = std::make_unique<TBalanceteVisao>(*conexao, *cadCli, *arquivos);
        // Takes the place of the real analysis: each call adds one entry to analises, so its size
        // tells how often VISUALIZAR asked for one.
        v->INCONSISTENCIAS = [this](const TParametrosInconsistencias& p, IEscritorMemo&) {
            analises.push_back(p);
        };
        return v;
    }
    void visualiza(TBalanceteVisao& v, const QString& entidade, int mes, int tipo, const QString& grupo = {},
                   bool painelEntidade = true) {
        v.VISUALIZAR(entidade, mes, tipo, true, !grupo.isEmpty(), grupo, painelEntidade, {}, false);
    }
    std::vector<TParametrosInconsistencias> analises;
};

TEST_F(BalanceteVisaoTest, OneEntityShowsItsRowsTotalsAndStartsTheAnalysis) {
    auto v = visao();
    // The entity is passed with blanks: the view finds entity 1 and keeps "1" in
    // UltimaUGVisualizada, while the analysis receives the text as given. Account 100 stays out of
    // the totals, or the opening would be 1000.00 instead of 1000.00 - 1000.00 = 0.00.
    visualiza(*v, " 1 ", 3, 0);
    const std::vector<Linha> esperado = {
        {1, "100", "-", "1000.00", "250.50", "100.25", "1150.25"},
        {1, "111", "-", "1000.00", "250.50", "100.25", "1150.25"},
        {1, "210", "-", "-1000.00", "0.00", "150.25", "-1150.25"},
    };
    EXPECT_EQ(linhas(v->qryBalancete), esperado);
    // Analytic accounts only: 111 and 210.
    EXPECT_EQ(totais(v->cds_saldos), (Totais{"0.00", "250.50", "250.50", "0.00"}));
    EXPECT_TRUE(v->cdsLegenda.Active());
    EXPECT_EQ(v->cdsLegenda.RecordCount(), 0);
    EXPECT_TRUE(caixas.isEmpty());
    EXPECT_EQ(v->UltimaUGVisualizada, "1");
    ASSERT_EQ(analises.size(), 1u);
    EXPECT_EQ(analises[0].ENTIDADE, " 1 ");
    EXPECT_EQ(analises[0].RzMesITEMINDEX, 3);
    EXPECT_EQ(analises[0].COMBOTIPOITEMINDEX, 0);
    EXPECT_TRUE(analises[0].panelEntidadeVisible);
}

TEST_F(BalanceteVisaoTest, ComputedColumnsSplitBalancesBySideAndSumOnlyAnalyticRows) {
    auto v = visao();
    visualiza(*v, "1", 3, 0);
    auto& q = v->qryBalancete;
    struct Caso {
        const char* conta;
        const char* cc;
        const char* siD;
        const char* siC;
        const char* sfD;
        const char* sfC;
        const char* somas; // SI_D SI_C DEBIT CREDI SF_C SF_D, or "null" on synthetic rows
    };
    // Of each D and C pair one column holds the balance and the other 0.00. The _SOMA columns
    // repeat the amounts on analytic rows and are null on synthetic ones: summing 100 and 111
    // alike would give 2000.00 for an opening of 1000.00.
    const Caso casos[] = {
        {"100", "", "1000.00", "0.00", "1150.25", "0.00", "null"},
        {"111", "(123)", "1000.00", "0.00", "1150.25", "0.00", "1000.00 0.00 250.50 100.25 0.00 1150.25"},
        // A credit balance stays negative on the credit side.
        {"210", "", "0.00", "-1000.00", "0.00", "-1150.25", "0.00 -1000.00 0.00 150.25 -1150.25 0.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.conta);
        ASSERT_TRUE(q.Locate("BALCO", QString::fromLatin1(c.conta).leftJustified(15, '0')));
        EXPECT_EQ(q.FieldByName("CC").AsString(), c.cc);
        EXPECT_EQ(dinheiro(q.FieldByName("SALDO_INICIAL_D")), c.siD);
        EXPECT_EQ(dinheiro(q.FieldByName("SALDO_INICIAL_C")), c.siC);
        EXPECT_EQ(dinheiro(q.FieldByName("SALDO_FINAL_D")), c.sfD);
        EXPECT_EQ(dinheiro(q.FieldByName("SALDO_FINAL_C")), c.sfC);
        QStringList somas;
        for (const char* f : {"SALDO_INICIAL_D_SOMA", "SALDO_INICIAL_C_SOMA", "DEBITO_SOMA", "CREDITO_SOMA",
                              "SALDO_FINAL_C_SOMA", "SALDO_FINAL_D_SOMA"})
            somas << dinheiro(q.FieldByName(f));
        EXPECT_EQ(somas.join(' ') == "null null null null null null" ? QStringLiteral("null")
                                                                     : somas.join(' '),
                  c.somas);
    }
}

TEST_F(BalanceteVisaoTest, AllEntitiesPutTheConsolidatedRowOfEachAccountFirst) {
    auto v = visao();
    visualiza(*v, "", 3, 1);
    // Rows of entity 0 add up the entities by account and ISF: 111 with "-" is 1000.00 + 50.00 =
    // 1050.00, while the 7.00 of entity 3 stays apart under P. For 210 all three share "-", giving
    // -1000.00 - 50.00 - 7.00 = -1057.00. Counting the 0 rows in the totals would double the debit
    // to 501.00.
    const std::vector<Linha> esperado = {
        {0, "100", "-", "1000.00", "250.50", "100.25", "1150.25"},
        {1, "100", "-", "1000.00", "250.50", "100.25", "1150.25"},
        {0, "111", "-", "1050.00", "250.50", "100.25", "1200.25"},
        {0, "111", "P", "7.00", "0.00", "0.00", "7.00"},
        {1, "111", "-", "1000.00", "250.50", "100.25", "1150.25"},
        {2, "111", "-", "50.00", "0.00", "0.00", "50.00"},
        {3, "111", "P", "7.00", "0.00", "0.00", "7.00"},
        {0, "210", "-", "-1057.00", "0.00", "150.25", "-1207.25"},
        {1, "210", "-", "-1000.00", "0.00", "150.25", "-1150.25"},
        {2, "210", "-", "-50.00", "0.00", "0.00", "-50.00"},
        {3, "210", "-", "-7.00", "0.00", "0.00", "-7.00"},
    };
    EXPECT_EQ(linhas(v->qryBalancete), esperado);
    // The consolidated rows are not counted twice.
    EXPECT_EQ(totais(v->cds_saldos), (Totais{"0.00", "250.50", "250.50", "0.00"}));
    QStringList legenda;
    for (v->cdsLegenda.First(); !v->cdsLegenda.Eof(); v->cdsLegenda.Next())
        legenda << v->cdsLegenda.FieldByName("EMPRESA").AsString() + " " +
                       v->cdsLegenda.FieldByName("NOME").AsString();
    EXPECT_EQ(legenda, QStringList({"01 PREFEITURA", "02 CAMARA", "03 INSTITUTO"}));
}

TEST_F(BalanceteVisaoTest, AGroupKeepsItsEntitiesAndAnEmptyGroupFallsBackToAll) {
    auto v = visao();
    visualiza(*v, "", 3, 2, "1");
    EXPECT_TRUE(caixas.isEmpty());
    // Group 1 holds entities 2 and 3, and the consolidated rows sum only these: 210 is -50.00 -
    // 7.00 = -57.00. Account 100 disappears, since only entity 1 has it.
    const std::vector<Linha> grupo = {
        {0, "111", "-", "50.00", "0.00", "0.00", "50.00"},
        {0, "111", "P", "7.00", "0.00", "0.00", "7.00"},
        {2, "111", "-", "50.00", "0.00", "0.00", "50.00"},
        {3, "111", "P", "7.00", "0.00", "0.00", "7.00"},
        {0, "210", "-", "-57.00", "0.00", "0.00", "-57.00"},
        {2, "210", "-", "-50.00", "0.00", "0.00", "-50.00"},
        {3, "210", "-", "-7.00", "0.00", "0.00", "-7.00"},
    };
    EXPECT_EQ(linhas(v->qryBalancete), grupo);
    EXPECT_EQ(v->cdsLegenda.RecordCount(), 2);

    // Group 2 has no entities. After the message the view loads all of them, hence the 11 rows and
    // 3 legend entries.
    visualiza(*v, "", 3, 2, "2");
    EXPECT_EQ(caixas, QStringList{TBalanceteVisao::MsgGrupoSemEntidades()});
    EXPECT_EQ(v->qryBalancete.RecordCount(), 11);
    EXPECT_EQ(v->cdsLegenda.RecordCount(), 3);
}

TEST_F(BalanceteVisaoTest, APeriodWithoutRowsAsksForARecomputationAndStartsNoAnalysis) {
    auto v = visao();
    // A marker set by hand: a load that finds nothing must leave it alone, so the field keeps
    // naming the last entity really shown.
    v->UltimaUGVisualizada = "9";
    visualiza(*v, "1", 7, 0);
    EXPECT_EQ(caixas, QStringList{TBalanceteVisao::MsgRecalcular()});
    EXPECT_TRUE(v->qryBalancete.IsEmpty());
    EXPECT_TRUE(analises.empty());
    EXPECT_EQ(v->UltimaUGVisualizada, "9");
}

TEST_F(BalanceteVisaoTest, SameCourtCodeShowsEveryEntityOfTheCode) {
    auto v = visao();
    // Entities 1 and 2 share code 1001, so asking for entity 1 brings both, without consolidated
    // rows and without entity 3. The order is by account: 100 has only entity 1, then 111 and 210
    // have 1 and 2, giving 1, 1, 2, 1, 2. UltimaUGVisualizada is empty, as no single entity was
    // shown.
    v->CALCULA_MESMO_CODAUDESP = true;
    v->CODAUDESP = 1001;
    visualiza(*v, "1", 3, 0, {}, false);
    std::vector<int> ugs;
    for (const Linha& l : linhas(v->qryBalancete))
        ugs.push_back(l.ug);
    EXPECT_EQ(ugs, (std::vector<int>{1, 1, 2, 1, 2}));
    EXPECT_EQ(totais(v->cds_saldos), (Totais{"0.00", "250.50", "250.50", "0.00"}));
    EXPECT_EQ(v->UltimaUGVisualizada, "");
}

// Opening period 0 when the closing file of the year before was loaded as period -1.
class VisaoAberturaTest : public VisaoFixture {
protected:
    // Does nothing, because each case builds its own database with cria, for its own year.
    void SetUp() override {}
    QString saldosDaAbertura(bool comPeriodo0) {
        return saldoSql(-1, 1, k111, "0", "0", "0", "-1.00") +
               (comPeriodo0 ? saldoSql(0, 1, k111, "0", "0", "0", "0.00") : QString());
    }
    QString mesVisto(TBalanceteVisao& v) {
        v.VISUALIZAR("1", 0, 0, true, false, {}, true, {}, false);
        return v.qryBalancete.IsEmpty() ? QStringLiteral("vazio")
                                        : v.qryBalancete.FieldByName("MES").AsString();
    }
};

TEST_F(VisaoAberturaTest, PeriodChoiceByExerciseAndAnswer) {
    struct Caso {
        const char* exercicio;
        bool comPeriodo0;
        int resposta;
        const char* mes;
        int perguntas;
    };
    // With both periods present, 2010 shows 0 and asks nothing, while 2009 asks: yes gives period
    // 0, no gives -1, and cancel leaves the view empty. With only -1 present, 2026 falls back to
    // it without a question.
    const Caso casos[] = {
        {"2010", true, mrOk, "0", 0},  {"2026", false, mrOk, "-1", 0},       {"2009", true, mrYes, "0", 1},
        {"2009", true, mrNo, "-1", 1}, {"2009", true, mrCancel, "vazio", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.exercicio) + " " + std::to_string(c.resposta));
        cria(c.exercicio, saldosDaAbertura(c.comPeriodo0));
        caixas.clear();
        respondeCom(c.resposta);
        TBalanceteVisao v(*conexao, *cadCli, *arquivos);
        EXPECT_EQ(mesVisto(v), c.mes);
        EXPECT_EQ(caixas.size(), c.perguntas);
    }
}

TEST_F(BalanceteVisaoTest, FilterTexts) {
    auto v = visao();
    struct Caso {
        int tipo;
        bool mostraEntidades;
        const char *grupo, *ug, *conta, *natureza, *isf, *sa;
        const char* esperado;
    };
    // The leading blank belongs to the text. ISF is put in upper case, f giving F%, and x as the
    // last argument counts as A. For tipo 1 with group 1 the group's entities are used and ug 7 is
    // ignored; tipo 2 without mostraEntidades keeps only the consolidated UG=0. A group without
    // entities gives no filter.
    const Caso casos[] = {
        {0, false, "", "", "", "", "", "", ""},
        {0, false, "", "", "", "Patrimonial", "", "", " (BALCO LIKE '1%' OR BALCO LIKE '2%')"},
        {0, false, "", "", "", "Vari", "", "", " (BALCO LIKE '3%' OR BALCO LIKE '4%')"},
        {0, false, "", "", "", "Orc", "", "", " (BALCO LIKE '5%' OR BALCO LIKE '6%')"},
        {0, false, "", "", "", "Controle", "", "", " (BALCO LIKE '7%' OR BALCO LIKE '8%')"},
        {0, false, "", "", "", "X", "", "", ""},
        {0, false, "", "5", "11", "", "", "A", " (UG=5) AND ( (Upper(BALCO) like '11%')) AND (TIPO = 'A')"},
        {0, false, "", "", "", "", "f", "S", " ( (Upper(ISF) like 'F%')) AND (TIPO = 'S')"},
        {0, false, "", "", "", "", "", "x", " (TIPO = 'A')"},
        {1, false, "1", "7", "", "", "", "", " ((UG=2 OR UG=3) or UG=0)"},
        {1, false, "2", "", "", "", "", "", ""},
        {2, false, "1", "", "", "", "", "", " (UG=0)"},
        {2, true, "1", "", "", "", "", "", " ((UG=2 OR UG=3) or UG=0)"},
        {2, true, "", "", "", "", "", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        EXPECT_EQ(
            v->retorna_filtro(c.tipo, c.mostraEntidades, c.grupo, c.ug, c.conta, c.natureza, c.isf, c.sa),
            c.esperado);
    }
}

class ContasInexistentesTest : public VisaoFixture {
protected:
    void SetUp() override {
        cria("2026", QStringLiteral("INSERT INTO CONDIA_TCE (UG, DB, BALCO, SEQUENCIA, DISCRI) "
                                    "VALUES (1, -1, '999000000000000', 10, 'PAGTO X');\n"
                                    "INSERT INTO CONDIA_TCE (UG, DB, BALCO, SEQUENCIA, DISCRI) "
                                    "VALUES (3, -1, '998000000000000', 11, 'ESTORNO');\n"
                                    "INSERT INTO CONDIA_TCE (UG, DB, BALCO, SEQUENCIA, DISCRI) "
                                    "VALUES (2, -1, '111000000000000', 12, 'EXISTE');\n"));
    }
};

TEST_F(ContasInexistentesTest, ListsDiaryRowsOfAccountsMissingFromTheChart) {
    const QString linha1 =
        "CONTA N.º 999000000000000 NÃO CADASTRADA NO PLANO DE CONTAS (CONTROLE N.º 10 - UG 1 -PAGTO X";
    const QString linha3 =
        "CONTA N.º 998000000000000 NÃO CADASTRADA NO PLANO DE CONTAS (CONTROLE N.º 11 - UG 3 -ESTORNO";
    struct Caso {
        const char* entidade;
        int tipo;
        bool mesmoCodigo;
        QStringList esperado;
    };
    // With tipo 0 and 1 the search is limited to the entity passed, and an empty one lifts the
    // limit; tipo 2 disregards it. With mesmoCodigo, tipo 1 widens to the entities of code 1001,
    // so entity 2 also finds the row of entity 1. 998 comes before 999 although its SEQUENCIA is
    // higher.
    const Caso casos[] = {
        {"1", 0, false, {linha1}},         {"2", 0, false, {}},
        {"3", 1, false, {linha3}},         {"", 0, false, {linha3, linha1}},
        {"2", 2, false, {linha3, linha1}}, {"2", 1, true, {linha1}},
        {"1", 2, true, {linha3, linha1}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.entidade) + " " + std::to_string(c.tipo));
        TBalanceteVisao v(*conexao, *cadCli, *arquivos);
        v.CALCULA_MESMO_CODAUDESP = c.mesmoCodigo;
        v.CODAUDESP = 1001;
        // The old line must vanish even when nothing is found: the call replaces the memo's
        // content rather than adding to it.
        QStringList memo{"linha antiga"};
        EXPECT_EQ(v.CONTAS_INEXISTENTES_COM_LANCAMENTO(c.entidade, memo, c.tipo), !c.esperado.isEmpty());
        EXPECT_EQ(memo, c.esperado);
    }
}

} // namespace
