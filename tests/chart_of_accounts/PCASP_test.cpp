/*
 * Checks how TPCASP chooses chart-of-accounts rules from a state, a fiscal year and client data,
 * with a fake data access standing in for the databases. Servico holds the fake and the service
 * built over it; a test first fills the fake, then builds the service, because the constructor
 * already queries the client and the state's rule row. Tests then compare the answers, the logged
 * statements in chamadas, or both. Where canned replies are not enough, a responde hook answers
 * chosen statements. Several tests are tables whose neighbouring years mark the point where a rule
 * changes.
 */
#include "chart_of_accounts/PCASP.h"
#include "chart_of_accounts/PCASPUF.h"
#include "core/data/ConvertError.h"
#include "tests/chart_of_accounts/FakePCASPDataAccess.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

// Shares ownership of the fake with the service, so a test can go on changing replies and reading
// the call log after the service exists.
struct Servico {
    std::shared_ptr<FakePCASPDataAccess> dados = std::make_shared<FakePCASPDataAccess>();
    std::shared_ptr<TPCASP> pcasp;

    // Registers the rule row of a state. It must run before cria, since the constructor reads that
    // row. Returning the object allows chained calls for several states.
    Servico& estado(const QString& uf, const QString& flags) {
        dados->estados.insert(uf, flags);
        return *this;
    }
    // Builds a new service and replaces the one held before, so a reference from an earlier call
    // must not be used after a second one unless something else keeps that service alive. When the
    // constructor throws, the assignment does not happen and pcasp keeps its former value. The
    // default db of -1 means no client number is given.
    TPCASP& cria(const QString& uf, const QString& exercicio, int db = -1) {
        pcasp = std::make_shared<TPCASP>(uf, exercicio, dados, db);
        return *pcasp;
    }
};

std::string nome(const QString& uf, const QString& exercicio) {
    return (uf + " " + exercicio).toStdString();
}

} // namespace

TEST(PCASP, EstadosDasRegrasPorEstadoEExercicio) {
    struct Caso {
        QString uf, exercicio;
        QString flags; // row of ESTADOS_PCASP; empty = no row
        QString receita, despesa, plano;
        bool planoPadrao;
    };
    // The three flags stand for revenue, expense and chart, in that order: S selects the SP rules
    // and N the state's own, so GO with SNS gives SP, GO, SP. Some states override the flags by
    // year: RJ gets SP in 2024 despite NNN, and RJ in 2025 despite SSS. In these rows planoPadrao
    // is true exactly when the chart state is SP.
    const Caso casos[] = {
        {"RJ", "2024", "NNN", "SP", "SP", "SP", true},
        {"RJ", "2025", "SSS", "RJ", "RJ", "RJ", false},
        {"MA", "2019", "NNN", "SP", "SP", "SP", true},
        {"MA", "2020", "SSS", "MA", "MA", "MA", false},
        // PE is early only for the chart
        {"PE", "2013", "NNN", "PE", "PE", "SP", true},
        {"PE", "2013", "SSN", "SP", "SP", "SP", true},
        {"PE", "2014", "SSN", "SP", "SP", "PE", false},
        {"PI", "2013", "NNN", "SP", "SP", "SP", true},
        {"PB", "2014", "NNN", "PB", "PB", "PB", false},
        {"RR", "2013", "NNN", "SP", "SP", "SP", true},
        {"RO", "2024", "NNN", "RO", "RO", "RO", false},
        {"SP", "2024", "SSS", "SP", "SP", "SP", true},
        {"GO", "2024", "SNS", "SP", "GO", "SP", true},
        {"MG", "2024", "NSN", "MG", "SP", "MG", false},
        {"DF", "2024", "", "DF", "DF", "DF", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(nome(c.uf, c.exercicio) + " " + c.flags.toStdString());
        Servico s;
        // Without an inserted row the lookup finds nothing, and the DF case shows the result: the
        // state's own rules for all three.
        if (!c.flags.isEmpty())
            s.estado(c.uf, c.flags);
        TPCASP& p = s.cria(c.uf, c.exercicio);
        EXPECT_EQ(p.GetUF_RECEITA(), c.receita);
        EXPECT_EQ(p.GetUF_DESPESA(), c.despesa);
        EXPECT_EQ(p.GetUF_PLANO(), c.plano);
        EXPECT_EQ(p.GetUtilizaPlanoPadrao(), c.planoPadrao);
    }
}

TEST(PCASP, ConstrucaoLeClienteEFechaAsConexoes) {
    Servico s;
    s.estado("RO", "NNN");
    s.cria("RO", "2024");
    // Construction runs three statements in a fixed order: count the clients, read the client's
    // pcasp flag, then read the state's rules from the PCASP base. ASSERT rather than EXPECT stops
    // the test here when the count differs, so the indexes below stay in range.
    ASSERT_EQ(s.dados->chamadas.size(), 3);
    EXPECT_EQ(s.dados->chamadas[0].base, "SISTEMA");
    EXPECT_EQ(s.dados->chamadas[0].sql, "select count(CGC) from cadcli ");
    EXPECT_EQ(s.dados->chamadas[1].sql, "select pcasp from cadcli ");
    EXPECT_EQ(s.dados->chamadas[2].base, "PCASP");
    EXPECT_EQ(s.dados->chamadas[2].parametros.value("UF").toString(), "RO");
    EXPECT_EQ(s.dados->desconexoes, 1);
}

TEST(PCASP, ComNumeroDoBancoFiltraOClienteENaoContaLinhas) {
    Servico s;
    // Two clients would make the constructor refuse if it had no number. With db 3 the count is
    // skipped and the first statement is already the filtered client read.
    s.dados->clientes = 2;
    s.cria("RO", "2024", 3);
    EXPECT_EQ(s.dados->consultas("count(CGC)"), 0);
    EXPECT_EQ(s.dados->chamadas[0].sql, "select pcasp from cadcli   WHERE DB = 3 ");
}

TEST(PCASP, VariosClientesSemNumeroDoBancoRecusaAConstrucao) {
    Servico s;
    s.dados->clientes = 2;
    try {
        s.cria("RO", "2024");
        // Reached only when the constructor returns normally; without it, a missing exception
        // would let the try block pass unnoticed.
        FAIL() << "expected an exception";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QString::fromUtf8("Necessário informar o DB no construtor da classe “TPCASP” do Projeto!"));
    }
    // The refusal has to come before the client read, because without a number there is no telling
    // which of the two rows applies.
    EXPECT_EQ(s.dados->consultas("pcasp from cadcli"), 0);
}

TEST(PCASP, FalhaAoLerOEstadoDesconectaEPropagaOErro) {
    Servico s;
    // The hook sees each statement first. Returning nullopt declines it, so here only the
    // ESTADOS_PCASP read is made to fail and the client reads before it go through.
    s.dados->responde = [](const FakePCASPDataAccess::Chamada& c) -> std::optional<TPCASPDados> {
        if (c.sql.contains("ESTADOS_PCASP"))
            throw std::runtime_error("Table unknown ESTADOS_PCASP");
        return std::nullopt;
    };
    EXPECT_THROW(s.cria("RO", "2024"), std::runtime_error);
    // The disconnect has to happen on the error path too, and once only.
    EXPECT_EQ(s.dados->desconexoes, 1);
}

TEST(PCASP, ExercicioInvalidoFalhaNoTesteDeAno) {
    Servico s;
    s.estado("RJ", "NNN");
    // RJ's rules change with the year, so the constructor has to convert the text and "20x4" fails
    // there.
    EXPECT_THROW(s.cria("RJ", "20x4"), EConvertError);
    // A state whose rules need no year builds; its year questions fail.
    TPCASP& p = s.cria("SC", "20x4");
    EXPECT_THROW(p.UtilizaPlano2018(), EConvertError);
}

TEST(PCASP, FiltroFonteDeMG) {
    struct Caso {
        QString exercicio, cgc;
        QString esperado;
    };
    const QString antigo = " CONDIA_TCE.fongrupo || CONDIA_TCE.foncodigo ";
    const QString novo = " CONDIA_TCE.fonINDUSO||CONDIA_TCE.fonGRUPO||CONDIA_TCE.foncodigo ";
    const QString geral = "SUBSTRING(LPAD(nullif(CONDIA_TCE.foncodigo, ''), 2, '0') from 2 for 1) || "
                          "SUBSTRING(LPAD(nullif(CONDIA_TCE.vingrupo, ''), 3, '0') from 2 for 2)";
    // This setting is static and so shared by all TPCASP objects in the process. It must be set
    // before the services below are asked, and it is cleared at the end so later tests do not
    // inherit it.
    TPCASP::DefineCNPJFonteAntigaMG("99.888.777/0001-66");
    // The configured entity gets the old filter in 2017 and the general one in 2018, while another
    // entity has the general one in both 2017 and 2022. From 2023 the new filter applies whichever
    // entity is asked, so the year is decisive there and the CNPJ is not.
    const Caso casos[] = {
        {"2017", "99.888.777/0001-66", antigo}, {"2018", "99.888.777/0001-66", geral},
        {"2017", "11.222.333/0001-44", geral},  {"2022", "11.222.333/0001-44", geral},
        {"2023", "11.222.333/0001-44", novo},   {"2023", "99.888.777/0001-66", novo},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(nome(c.cgc, c.exercicio));
        Servico s;
        s.dados->cgc = c.cgc;
        EXPECT_EQ(s.cria("MG", c.exercicio).FiltroFonte(), c.esperado);
    }
    TPCASP::DefineCNPJFonteAntigaMG(QString());
    Servico s;
    s.dados->cgc = "";
    EXPECT_EQ(s.cria("MG", "2017").FiltroFonte(), geral); // no entity configured, none matches
    EXPECT_EQ(s.cria("SP", "2017").FiltroFonte(), "");
}

TEST(PCASP, NiveisEMascaraDaConta) {
    struct Caso {
        QString uf, exercicio, flags;
        int niveis;
        QString mascara;
    };
    // Levels and mask have to agree: the leading 0000 group counts as four levels and each later
    // group as one. MS 2018 has four later groups, so 4 + 4 = 8; MS 2021 has six, so 10. The third
    // and fourth groups shrink from two digits to one with the 2018 chart, which TO adopts a year
    // later, hence its two rows with the same 11 levels and different masks. Raw strings keep the
    // backslashes as part of the expected text.
    const Caso casos[] = {
        {"MS", "2018", "SSS", 8, R"(0000\.00\.0\.0\.00;1;_)"},
        {"MS", "2020", "SSS", 9, R"(0000\.00\.0\.0\.00\.00;1;_)"},
        {"MS", "2021", "SSS", 10, R"(0000\.00\.0\.0\.00\.00\.00;1;_)"},
        {"TO", "2018", "NNN", 11, R"(0000\.00\.00\.00\.00\.00\.00\.00;1;_)"},
        {"TO", "2019", "NNN", 11, R"(0000\.00\.0\.0\.00\.00\.00\.00;1;_)"},
        {"RO", "2017", "NNN", 10, R"(0000\.00\.00\.00\.00\.00\.00;1;_)"},
        {"RO", "2024", "NNN", 11, R"(0000\.00\.0\.0\.00\.00\.00\.00;1;_)"},
        {"PR", "2017", "NNN", 9, R"(0000\.00\.00\.00\.00\.00;1;_)"},
        {"AC", "2017", "NNN", 8, R"(0000\.00\.00\.00\.00;1;_)"},
        {"SC", "2017", "SSS", 7, R"(0000\.00\.00\.00;1;_)"},
        {"SC", "2019", "NSS", 8, R"(0000\.00\.0\.0\.00;1;_)"},
        {"BA", "2019", "NNN", 10, R"(0000\.00\.0\.0\.00\.00\.00;1;_)"},
        {"CE", "2018", "NNN", 9, R"(0000\.00\.0\.0\.00\.00;1;_)"},
        {"RJ", "2025", "NNN", 9, R"(0000\.00\.0\.0\.00\.00;1;_)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(nome(c.uf, c.exercicio));
        Servico s;
        s.estado(c.uf, c.flags);
        TPCASP& p = s.cria(c.uf, c.exercicio);
        EXPECT_EQ(p.QtdeNiveis(), c.niveis);
        EXPECT_EQ(p.MascaraConta(), c.mascara);
    }
}

TEST(PCASP, RegrasPorExercicio) {
    struct Caso {
        QString uf, exercicio;
        bool plano2018;
        QString mascaraFonte;
        bool complementoFonte;
    };
    // The source mask has its longer form only from 2019 to 2021; 2018 and 2022 are the rows on
    // either side. TO 2018 still answers false for the 2018 chart where SP already answers true.
    // The complement begins for SP in 2022, yet DF in that same year has none, so the year alone
    // does not decide it.
    const Caso casos[] = {
        {"SP", "2017", false, "9.999;1;", false},     {"SP", "2018", true, "9.999;1;", false},
        {"TO", "2018", false, "9.999;1;", false},     {"SP", "2019", true, "9.999.9999;1;", false},
        {"SP", "2021", true, "9.999.9999;1;", false}, {"SP", "2022", true, "9.999;1;", true},
        {"DF", "2022", true, "9.999;1;", false},      {"RO", "2023", true, "9.999;1;", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(nome(c.uf, c.exercicio));
        Servico s;
        // Both rows are registered in each case, so only the state passed to cria decides which
        // one is read. DF is left without a row.
        s.estado("SP", "SSS").estado("RO", "NNN");
        TPCASP& p = s.cria(c.uf, c.exercicio);
        EXPECT_EQ(p.UtilizaPlano2018(), c.plano2018);
        EXPECT_EQ(p.MascaraFonte(), c.mascaraFonte);
        EXPECT_EQ(p.UtilizaComplementoFonte(), c.complementoFonte);
    }
}

TEST(PCASP, UtilizaPCASPComparaOExercicioInicialComoTextoEGuardaAResposta) {
    struct Caso {
        QString uf, exercicio, pcasp;
        std::optional<QString> inicial; // nullopt = no row
        bool esperado;
        int consultas;
    };
    // With an initial year of "2015", "2014" sorts before it and gives false, while "2015" gives
    // true. An empty initial year or a missing row sets no limit. PA with S is answered without
    // reading the initial year; with N the year is read and 2014 falls short of 2015.
    const Caso casos[] = {
        {"RO", "2014", "S", QString("2015"), false, 1}, {"RO", "2015", "S", QString("2015"), true, 1},
        {"RO", "2015", "S", QString(""), true, 1},      {"RO", "2015", "S", std::nullopt, true, 1},
        {"PA", "2014", "S", QString("2015"), true, 0},  {"PA", "2014", "N", QString("2015"), false, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(nome(c.uf, c.exercicio) + " " + c.pcasp.toStdString());
        Servico s;
        s.dados->pcasp = c.pcasp;
        s.dados->responde = [&](const FakePCASPDataAccess::Chamada& ch) -> std::optional<TPCASPDados> {
            if (!ch.sql.contains("exerc_inicial"))
                return std::nullopt;
            EXPECT_EQ(ch.parametros.value("UF").toString(), c.uf);
            TPCASPDados d({"EXERC_INICIAL"});
            if (c.inicial)
                d.AdicionaLinha({*c.inicial});
            return d;
        };
        TPCASP& p = s.cria(c.uf, c.exercicio);
        EXPECT_EQ(p.UtilizaPCASP(), c.esperado);
        // The second call must give the same answer without another read, which the query count
        // below confirms.
        EXPECT_EQ(p.UtilizaPCASP(), c.esperado);
        EXPECT_EQ(s.dados->consultas("exerc_inicial"), c.consultas);
    }
}

TEST(PCASP, UtilizaSubdesdobroSoNosEstadosDoSubelemento) {
    // The explicit std::pair on the first entry fixes the element type; the bare braces after it
    // are converted to that type.
    for (const auto& [uf, esperado] : {std::pair{"RO", true}, {"PA", true}, {"SP", false}, {"MG", false}}) {
        Servico s;
        EXPECT_EQ(s.cria(uf, "2024").UtilizaSubdesdobro(), esperado) << uf;
    }
}

TEST(PCASP, TamanhoSubdesdobroEIndiceUF) {
    Servico s;
    // The size depends on the argument and not on the service's own state, so one SP service can
    // answer for the whole list. Lower case is accepted, and an unknown or empty state falls back
    // to 2.
    TPCASP& p = s.cria("SP", "2024");
    const std::pair<QString, int> casos[] = {{"AL", 8}, {"to", 8}, {"RO", 6}, {"RS", 6}, {"MT", 4}, {"pa", 4},
                                             {"PR", 4}, {"SP", 2}, {"AC", 2}, {"XX", 2}, {"", 2}};
    for (const auto& [uf, tamanho] : casos)
        EXPECT_EQ(p.TamanhoSubdesdobro(uf), tamanho) << uf.toStdString();

    EXPECT_EQ(IndiceUF("AC"), UfAC);
    EXPECT_EQ(IndiceUF("ro"), UfRO);
    EXPECT_EQ(IndiceUF("TO"), 26);
    EXPECT_EQ(IndiceUF("Sp"), UfSP);
    EXPECT_EQ(IndiceUF("XX"), -1);
    // The whole text has to match: a known state followed by another letter is rejected with -1,
    // just like an unknown one.
    EXPECT_EQ(IndiceUF("SPX"), -1);
}

TEST(PCASP, VersaoDosEventos) {
    Servico s;
    int versao = 5;
    bool falha = false;
    // Captures by reference, so switching falha on further down changes the replies of the service
    // that is already built.
    s.dados->responde = [&](const FakePCASPDataAccess::Chamada& c) -> std::optional<TPCASPDados> {
        if (!c.sql.contains("FROM VERSAO"))
            return std::nullopt;
        if (falha)
            throw std::runtime_error("Table unknown VERSAO");
        return TPCASPDados({"VERSAO"}, {{versao}});
    };
    TPCASP& p = s.cria("SP", "2024");
    EXPECT_EQ(p.VersaoEvento(), 5);
    EXPECT_TRUE(p.VersaoEventoMinima(5));
    EXPECT_TRUE(p.VersaoEventoMinima(4));
    EXPECT_FALSE(p.VersaoEventoMinima(6));
    falha = true;
    // The minimum check turns a failed read into false, even for a minimum of 0, while
    // VersaoEvento lets the exception through. That VersaoEvento throws after having answered 5
    // also shows that the version is read again on each call.
    EXPECT_FALSE(p.VersaoEventoMinima(0));
    EXPECT_THROW(p.VersaoEvento(), std::runtime_error);
}

TEST(PCASP, ContaPar81322) {
    Servico s;
    s.estado("ES", "SSS");
    s.dados->responde = [](const FakePCASPDataAccess::Chamada& c) -> std::optional<TPCASPDados> {
        if (!c.sql.contains("from GRUPO"))
            return std::nullopt;
        // The service is for ES in 2024, yet the accounts must be asked for with year 2023 and
        // state SP.
        EXPECT_EQ(c.parametros.value("ANO").toString(), "2023");
        EXPECT_EQ(c.parametros.value("UF").toString(), "SP");
        return TPCASPDados({"GRUPO", "CONTA", "D_C"},
                           {{"1", "211110101", "D"}, {"2", "211110102", "C"}, {"3", "218910101", "D"}});
    };
    TPCASP& es = s.cria("ES", "2024");
    // The answer is the account in the next row: 211110101 is followed by 211110102.
    EXPECT_EQ(es.ContaPar81322("211110101"), "211110102");
    // Having a following row is not enough: this C account is followed by 218910101 and still gets
    // an empty answer.
    EXPECT_EQ(es.ContaPar81322("211110102"), "");
    EXPECT_EQ(es.ContaPar81322("218910101"), "218910101"); // last row answers for itself
    EXPECT_EQ(es.ContaPar81322("999"), "");
}

TEST(PCASP, RetornaArqAux) {
    Servico s;
    s.dados->responde = [](const FakePCASPDataAccess::Chamada& c) -> std::optional<TPCASPDados> {
        if (!c.sql.contains("arq_aux"))
            return std::nullopt;
        TPCASPDados d({"CODIGO", "DADOS"});
        // The stored name is upper case while the test asks in lower case, so the service has to
        // convert the name before it queries.
        if (c.parametros.value("NOMEARQ").toString() == "MODELO.XML")
            d.AdicionaLinha({1, QByteArray("<x/>")});
        return d;
    };
    TPCASP& p = s.cria("SP", "2024");
    EXPECT_EQ(p.RetornaArqAux("modelo.xml").toByteArray(), QByteArray("<x/>"));
    const QVariant nada = p.RetornaArqAux("outro.xml");
    // A missing file gives a QVariant that has a type but holds null. Callers must test isNull,
    // since isValid is true here as well.
    EXPECT_TRUE(nada.isValid());
    EXPECT_TRUE(nada.isNull());
}

TEST(PCASP, ExisteMovimento) {
    Servico s;
    QString respondeCom; // first query containing this text returns a row
    s.dados->responde = [&](const FakePCASPDataAccess::Chamada& c) -> std::optional<TPCASPDados> {
        if (!c.sql.startsWith("select first 1"))
            return std::nullopt;
        TPCASPDados d({"X"});
        // The isEmpty test is needed because contains is true for an empty text; without it,
        // clearing respondeCom would make each of these queries return a row.
        if (!respondeCom.isEmpty() && c.sql.contains(respondeCom))
            d.AdicionaLinha({1});
        return d;
    };
    TPCASP& p = s.cria("SP", "2024");
    const int antes = s.dados->chamadas.size();

    // Month 13, and month 14 without a company, are answered false without touching the database.
    EXPECT_FALSE(p.ExisteMovimento(13, "1"));
    EXPECT_FALSE(p.ExisteMovimento(14, ""));
    EXPECT_EQ(s.dados->chamadas.size(), antes);

    respondeCom = "viewliq";
    EXPECT_TRUE(p.ExisteMovimento(5, " 3 "));
    // The search stops at the first query that returns a row, so the two queries before
    // liquidation come up empty and nothing runs after it.
    ASSERT_EQ(s.dados->chamadas.size(), antes + 3); // cash, commitment, liquidation
    // Refers to an entry inside the call log. Another query may grow the list and move its
    // entries, so this is read before the next ExisteMovimento.
    const auto& caixa = s.dados->chamadas[antes];
    EXPECT_TRUE(caixa.sql.contains("ordcai"));
    EXPECT_TRUE(caixa.sql.contains("and c.empresa = :EMPRESA "));
    EXPECT_EQ(caixa.parametros.value("INICIO").toDate(), QDate(2024, 1, 1));
    const auto& liquidacao = s.dados->chamadas[antes + 2];
    EXPECT_TRUE(liquidacao.sql.endsWith("and b.empresa = :EMPRESA "));
    // The company was passed as " 3 " and has to reach the query trimmed.
    EXPECT_EQ(liquidacao.parametros.value("EMPRESA").toString(), "3");
    EXPECT_EQ(liquidacao.parametros.value("MES").toInt(), 5);

    respondeCom.clear();
    // With nothing found, month 12 runs all five of its queries and returns false. A blank company
    // must drop both the condition and the parameter.
    EXPECT_FALSE(p.ExisteMovimento(12, ""));
    for (int i = antes + 3; i < s.dados->chamadas.size(); ++i) {
        EXPECT_FALSE(s.dados->chamadas[i].sql.contains(":EMPRESA"));
        EXPECT_FALSE(s.dados->chamadas[i].parametros.contains("EMPRESA"));
    }
    EXPECT_EQ(s.dados->chamadas.size(), antes + 3 + 5);

    respondeCom = "tabempresa";
    // Month 0 is the opening balance: it is answered from tabempresa, with 1 January as its start
    // date.
    EXPECT_TRUE(p.ExisteMovimento(0, "7"));
    const auto& abertura = s.dados->chamadas.last();
    EXPECT_TRUE(abertura.sql.contains("and a.empresa = :EMPRESA "));
    EXPECT_EQ(abertura.parametros.value("INICIO").toDate(), QDate(2024, 1, 1));
}

TEST(PCASP, AssignCopiaAsRespostasSemConsultarOBanco) {
    Servico s;
    s.estado("MA", "SSS");
    s.dados->pcasp = "S";
    TPCASP& p = s.cria("MA", "2020");
    const int consultas = s.dados->chamadas.size();

    std::shared_ptr<IPCASP> copia;
    // Given a null pointer, Assign creates the target itself; given an existing service, as below,
    // it overwrites that one's answers.
    p.Assign(copia);
    ASSERT_NE(copia, nullptr);
    EXPECT_EQ(s.dados->chamadas.size(), consultas);
    EXPECT_EQ(copia->GetUF_RECEITA(), "MA");
    EXPECT_EQ(copia->GetUF_PLANO(), "MA");
    EXPECT_FALSE(copia->GetUtilizaPlanoPadrao());
    EXPECT_EQ(copia->QtdeNiveis(), p.QtdeNiveis());
    // The copy has to carry the year as well: 2020 lies within 2019 to 2021, where the longer mask
    // applies.
    EXPECT_EQ(copia->MascaraFonte(), "9.999.9999;1;");

    // Copied into an existing service, the copy's own answers are replaced.
    Servico outro;
    outro.estado("RO", "NNN");
    std::shared_ptr<IPCASP> existente = std::make_shared<TPCASP>("RO", "2017", outro.dados, -1);
    p.Assign(existente);
    EXPECT_EQ(existente->GetUF_DESPESA(), "MA");
    EXPECT_EQ(existente->QtdeNiveis(), p.QtdeNiveis());
}

TEST(PCASP, AssignGuardaARespostaDeUtilizaPCASP) {
    Servico s;
    s.cria("RO", "2024");
    // Asked before Assign so that there is a stored answer to copy. The log size is taken after
    // the copy, so a query made by the copy itself would show.
    s.pcasp->UtilizaPCASP();
    std::shared_ptr<IPCASP> copia;
    s.pcasp->Assign(copia);
    const int consultas = s.dados->chamadas.size();
    copia->UtilizaPCASP();
    EXPECT_EQ(s.dados->chamadas.size(), consultas);
}
