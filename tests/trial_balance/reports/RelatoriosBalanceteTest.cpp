/*
 * Prints the trial balance reports from an in-memory view and checks the PDF text they produce,
 * line by line. A small set of account rows is loaded into the dataset the reports read, a
 * replacement preview handler saves each report to one PDF path, and the tests read that path
 * back. Dialogs are answered by a recording handler, so a refusal shows up as a message and an
 * unchanged print count. The handlers, account mask and court-system context are global, which is
 * why set-up and tear-down come in a fixed order. The last test checks a plain lookup by year and
 * needs none of this.
 */
#include "trial_balance/reports/RelatoriosBalancete.h"
#include "core/DMArquivos.h"
#include "core/DMFixture.h"
#include "core/Dialogo.h"
#include "core/report/ImpressaoRelatorio.h"
#include "core/report/LeituraPdf.h"
#include "core/text/GlobaisDM.h"
#include "core/text/SistemaTCE.h"
#include "support/MensagensSimples.h"
#include "support/QtApp.h"
#include "trial_balance/view/DefineAssina.h"

#include <QProcess>

namespace {

// One view row: entity, account, indicator, kind, title and the four amounts as the view holds them.
struct Conta {
    // Entity 0 stands for the consolidated rows, as the annual balance test uses it.
    int ug;
    const char* balco;
    // Part of what tells rows apart: account 111... appears once with F and once with P, so the
    // account code alone does not identify a row.
    const char* isf;
    const char* tipo;
    const char* titulo;
    // Balances are signed, with credit balances negative, and each row keeps sf = si + debit -
    // credi. For the F row of CAIXA that is 1000.00 + 0 - 100.25 = 899.75.
    double si, debit, credi, sf;
};

// Period 2 of entity 1 of the balance fixture (postings: 1000.00 and 250.50 into cash in January,
// 100.25 out of cash into the control account in February), part of the 8... branch left out.
const std::vector<Conta> kPeriodo2 = {
    {1, "100000000000000", "-", "S", "ATIVO", 1250.50, 0, 100.25, 1150.25},
    {1, "110000000000000", "-", "S", "ATIVO CIRCULANTE", 1250.50, 0, 100.25, 1150.25},
    {1, "111000000000000", "F", "A", "CAIXA", 1000.00, 0, 100.25, 899.75},
    {1, "111000000000000", "P", "A", "CAIXA", 250.50, 0, 0, 250.50},
    {1, "200000000000000", "-", "S", "PASSIVO", -1250.50, 0, 0, -1250.50},
    {1, "210000000000000", "-", "A", "OBRIGACOES", -1250.50, 0, 0, -1250.50},
    {1, "800000000000000", "-", "S", "CONTROLES", 0, 100.25, 0, 100.25},
    {1, "821110101010101", "F", "A", "EXECUCAO DA DISPONIBILIDADE", 0, 100.25, 0, 100.25},
};

// Closing and clearing the definitions first lets the same dataset be rebuilt many times in one
// test; without it the fields would be defined twice.
void criaVista(TClientDataSet& v) {
    v.Close();
    v.ClearFieldDefs();
    v.AddFieldDef("MES", TFieldType::ftInteger);
    v.AddFieldDef("UG", TFieldType::ftInteger);
    v.AddFieldDef("BALCO", TFieldType::ftString, 21);
    for (const char* n : {"SALDO_INICIAL", "CREDI", "DEBIT", "SALDO_FINAL"})
        v.AddFieldDef(n, TFieldType::ftFloat);
    v.AddFieldDef("ISF", TFieldType::ftString, 1);
    v.AddFieldDef("GRUPO", TFieldType::ftString, 1);
    v.AddFieldDef("TIPO", TFieldType::ftString, 1);
    v.AddFieldDef("D_C", TFieldType::ftString, 1);
    v.AddFieldDef("TITCO", TFieldType::ftString, 90);
    v.AddFieldDef("ESPECIFIC", TFieldType::ftString, 50);
    v.CreateDataSet();
}

// Replaces whatever the view held. An empty list leaves it open with no rows, which is a different
// state from a closed view and gets a different message from the report.
void enche(TClientDataSet& v, const std::vector<Conta>& contas) {
    criaVista(v);
    for (const Conta& c : contas) {
        v.Append();
        v.FieldByName("MES").setAsInteger(2);
        v.FieldByName("UG").setAsInteger(c.ug);
        v.FieldByName("BALCO").setAsString(c.balco);
        v.FieldByName("SALDO_INICIAL").setAsFloat(c.si);
        v.FieldByName("DEBIT").setAsFloat(c.debit);
        v.FieldByName("CREDI").setAsFloat(c.credi);
        v.FieldByName("SALDO_FINAL").setAsFloat(c.sf);
        v.FieldByName("ISF").setAsString(c.isf);
        v.FieldByName("GRUPO").setAsString("1");
        v.FieldByName("TIPO").setAsString(c.tipo);
        // The mark follows the first digit of the account, not the sign of the balance: 2... gives
        // C, while 1... and 8... give D.
        v.FieldByName("D_C").setAsString(c.balco[0] == '2' ? "C" : "D");
        v.FieldByName("TITCO").setAsString(c.titulo);
        v.Post();
    }
    // Appending leaves the cursor on the last row, so it is moved back to the start.
    v.First();
}

// The client's court system as the main data module would report it.
class Contexto : public IContextoTCE {
public:
    // Public, so that a test can switch state or exercise after SetUp; the change is seen at once
    // because the context is registered by pointer.
    TClienteTCE cliente{"RO", "2026", "S"};
    TClienteTCE Cliente() override { return cliente; }
    bool UtilizaPlanoPadrao() override { return true; }
    QString EstadoCadCli() override { return cliente.EST; }
    QString ExercicioCadCli() override { return cliente.MEXER; }
    TFDConnection* Conexao() override { return nullptr; }
    QString FiltraDB(const QString&, const QString&) override { return {}; }
};

// One database serves the whole suite, while the connection, report module and datasets are new
// for each test. Tests may therefore change the client or the chart of accounts, as SetUp empties
// those tables first.
class RelatoriosBalanceteTest : public DMFixture {
protected:
    static void SetUpTestSuite() { banco = new TempDatabase(); }
    static void TearDownTestSuite() {
        delete banco;
        banco = nullptr;
    }
    void SetUp() override {
        DMFixture::SetUp();
        AppTeste();
        DefineContextoTCE(&contexto);
        vSistemaTCE.clear();
        // Clears what an earlier test left, such as the client switched to PI or the CREDOR
        // account. The two entities differ on purpose: entity 2 has MNOME 'T' and an address of
        // its own, and the signatures test expects its name in the header.
        banco->exec(
            "DELETE FROM XMLFORFILES; DELETE FROM CADCLI; DELETE FROM TABEMPRESA; DELETE FROM CONPLA_TCE;"
            "INSERT INTO CADCLI (EST, MEXER, EMPRESA, CLNT1, ENDERE, CGC) VALUES ('RO', '2026', 1, "
            "'PREFEITURA MUNICIPAL DE VILA NOVA', 'RUA DAS FLORES, 100', '11.111.111/0001-11');"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, MNOME) VALUES (1, 'PREFEITURA', 1, 'N');"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, MNOME, ENDERECO, CGC) VALUES (2, "
            "'CAMARA MUNICIPAL', 2, 'T', 'PRACA CENTRAL, 1', '22.222.222/0001-22');");
        settingsAno("2026");
        conexao.DatabaseName = banco->path();
        conexao.UserName = TempDatabase::user();
        conexao.Password = TempDatabase::password();
        conexao.Open();
        // The mask is global and must be read before the next line replaces it, or TearDown would
        // have nothing to restore.
        antigaMascara = vMascaraConta;
        // Ten groups, five of one digit and five of two, make 15 digits, the length of the account
        // codes in the rows.
        AplicaMascaraConta("!9.9.9.9.9.99.99.99.99.99;0;_");
        arquivos = std::make_unique<TDMArquivos>(conexao);
        rel = std::make_unique<TRelatoriosBalancete>(conexao, *arquivos);
        enche(vista, kPeriodo2);
        // Sums of the four A rows: opening 1000.00 + 250.50 - 1250.50 + 0 = 0, debit 100.25,
        // credit 100.25, closing 899.75 + 250.50 - 1250.50 + 100.25 = 0. They are given by hand,
        // so changing the view does not change them.
        criaSaldos(0, 100.25, 100.25, 0);
        // The report module receives pointers, so a test can refill the view in place and print
        // again without setting them anew.
        rel->qryBalancete = &vista;
        rel->cds_saldos = &saldos;
        // Names the entity the view was last loaded for. Printing another one is refused, so a
        // test that changes the entity has to change this too.
        rel->UltimaUGVisualizada = "1";
        // Every question is recorded and answered No, which lets a test check both that a dialog
        // appeared and what it said.
        DefineRespondeDialogo(SeparaMensagens([this](const TPedidoDialogo& p) {
            pedidos.push_back(p);
            return int(mrNo);
        }));
        // Each print overwrites the same PDF, so the text must be read before the next one. The
        // counter tells a new print from a file left by the previous one.
        DefineMostraPrevia([this](TRelatorio& r) {
            GravaPDF(r, pdf());
            ++impressos;
        });
    }
    // The handlers capture this fixture and the context is one of its members, so all three are
    // unregistered before anything is destroyed.
    void TearDown() override {
        DefineRespondeDialogo({});
        DefineMostraPrevia({});
        DefineContextoTCE(nullptr);
        vSistemaTCE.clear();
        // The report module was built on arquivos, and both on the connection, so they are
        // released in the reverse order of their creation, before the connection closes.
        rel.reset();
        arquivos.reset();
        AplicaMascaraConta(antigaMascara);
        conexao.Close();
        DMFixture::TearDown();
    }
    // Totals of the analytic rows, as the view gives them.
    void criaSaldos(double si, double debit, double credi, double sf) {
        // Rebuilt from scratch, like the view, so that a second call leaves a single totals row.
        saldos.Close();
        saldos.ClearFieldDefs();
        for (const char* n : {"SALDO_INICIAL", "CREDI", "DEBIT", "SALDO_FINAL"})
            saldos.AddFieldDef(n, TFieldType::ftFloat);
        saldos.CreateDataSet();
        saldos.Append();
        saldos.FieldByName("SALDO_INICIAL").setAsFloat(si);
        saldos.FieldByName("DEBIT").setAsFloat(debit);
        saldos.FieldByName("CREDI").setAsFloat(credi);
        saldos.FieldByName("SALDO_FINAL").setAsFloat(sf);
        saldos.Post();
    }
    // Signatures of entities 1 (left and right) and 2 (centre), stored as the signatures dialog does.
    void assinaturas() {
        TClientDataSet a;
        TFDefineAssina::CriaAssinaturas(a);
        // Fills one side (left, centre or right) of the record being edited, so an Append must
        // come before it and a Post after it. Sides not filled keep their flag unset.
        auto lado = [&](const char* l, const QString& nome, const QString& cargo) {
            a.FieldByName(QString("FAZ_") + l).setValue(true);
            a.FieldByName(QString("NOME_") + l).setAsString(nome);
            a.FieldByName(QString("CARGO_") + l).setAsString(cargo);
        };
        // A budget unit of entity 1 signs its own reports, not the entity's.
        a.Append();
        // CODLO is what separates this record from the entity's own. It is stored first, so a
        // search by COD_EMPRESA alone would stop here and print ANTONIO in place of MARIA and
        // JOSE.
        a.FieldByName("COD_EMPRESA").setAsString("1");
        a.FieldByName("CODLO").setAsString("020101");
        lado("CENTRO", "ANTONIO SECRETARIO", "Secretario de Saude");
        a.Post();
        a.Append();
        a.FieldByName("COD_EMPRESA").setAsString("1");
        lado("ESQUERDA", "MARIA DA SILVA", "Prefeita Municipal");
        lado("DIREITA", "JOSE CONTADOR", "Contador CRC 1234");
        a.Post();
        a.Append();
        a.FieldByName("COD_EMPRESA").setAsString("2");
        lado("CENTRO", "PEDRO DE SOUZA", "Presidente da Camara");
        a.Post();
        arquivos->SAVE_XML_DB(a, Caminho("D") + "ASSINATURA_RELATORIO.XML");
    }
    // Kind 0 prints one entity, with its name; the other kinds pass an empty name and false for
    // the panel. The account filter is just handed on: the rows of the view are not reduced here.
    void imprime(const QString& entidade, int tipo = 0, const QString& filtroConta = {}) {
        rel->IMPRIMIR_BALANCETE(entidade, 2, "02 - FEVEREIRO", tipo, "BALANCETE MENSAL", tipo == 0,
                                filtroConta, tipo == 0 ? "PREFEITURA" : "", false, "");
    }
    QString pdf() { return tmp.path() + "/balancete.pdf"; }
    // Reads the file again at each call, so it reflects the latest print.
    QStringList linhas() { return LinhasPdf(TextoPdf(pdf())); }

    static inline TempDatabase* banco = nullptr;
    Contexto contexto;
    TFDConnection conexao;
    QString antigaMascara;
    // Declared after the connection and before the report module, so that destruction in reverse
    // order also respects who uses whom.
    std::unique_ptr<TDMArquivos> arquivos;
    std::unique_ptr<TRelatoriosBalancete> rel;
    TClientDataSet vista, saldos;
    // Grows through the whole test; a test that counts the dialogs of a single step has to clear
    // it first.
    std::vector<TPedidoDialogo> pedidos;
    int impressos = 0;
};

// Each account of the period with its opening, debit, credit and closing values in Brazilian format,
// then the totals; the header names the client, the period and the entity.
TEST_F(RelatoriosBalanceteTest, BalanceteAnaliticoDoPeriodo) {
    assinaturas();
    imprime("1");
    ASSERT_EQ(impressos, 1);
    const QStringList l = linhas();
    // Later checks use positions in this list: 4 is the first account row, 11 the last and 12 the
    // totals. A line inserted before them shifts these indexes.
    const QStringList esperadas = {
        "PREFEITURA MUNICIPAL DE VILA NOVA",
        "BALANCETE MENSAL",
        "02 - FEVEREIRO",
        "PREFEITURA (UG:1)",
        "1.0.0.0.0.00.00.00.00.00 1 ATIVO 1.250,50 0,00 100,25 1.150,25 D 1 -",
        "1.1.0.0.0.00.00.00.00.00 1 ATIVO CIRCULANTE 1.250,50 0,00 100,25 1.150,25 D 1 -",
        "1.1.1.0.0.00.00.00.00.00 1 CAIXA 1.000,00 0,00 100,25 899,75 D 1 F",
        "1.1.1.0.0.00.00.00.00.00 1 CAIXA 250,50 0,00 0,00 250,50 D 1 P",
        "2.0.0.0.0.00.00.00.00.00 1 PASSIVO -1.250,50 0,00 0,00 -1.250,50 C 1 -",
        "2.1.0.0.0.00.00.00.00.00 1 OBRIGACOES -1.250,50 0,00 0,00 -1.250,50 C 1 -",
        "8.0.0.0.0.00.00.00.00.00 1 CONTROLES 0,00 100,25 0,00 100,25 D 1 -",
        "8.2.1.1.1.01.01.01.01.01 1 EXECUCAO DA DISPONIBILIDADE 0,00 100,25 0,00 100,25 D 1 F",
        "TOTAL 0,00 100,25 100,25 0,00",
        "Página 1 de 1",
    };
    // Looks for each text as a whole line, so a wrong amount or a missing column fails even if the
    // title is right; other header lines may be present.
    for (const QString& e : esperadas)
        EXPECT_TRUE(l.contains(e)) << e.toStdString() << "\n" << l.join("\n").toStdString();
    // Rows in the view's order, the totals after the last one.
    EXPECT_LT(l.indexOf(esperadas[4]), l.indexOf(esperadas[11]));
    // indexOf gives -1 for a missing line, which would satisfy the comparison on the left side;
    // the loop above has already required both lines to be there.
    EXPECT_LT(l.indexOf(esperadas[11]), l.indexOf(esperadas[12]));

    // With an account filter the totals of the whole period would mislead: they are left out.
    imprime("1", 0, "111");
    EXPECT_FALSE(linhas().contains(esperadas[12]));

    // A consolidated balance names no entity in the header and lists the entities after the totals.
    TClientDataSet legenda;
    legenda.AddFieldDef("EMPRESA", TFieldType::ftString, 13);
    legenda.AddFieldDef("NOME", TFieldType::ftString, 80);
    legenda.CreateDataSet();
    for (const auto& [e, n] : {std::pair{"01", "PREFEITURA"}, std::pair{"02", "CAMARA MUNICIPAL"}}) {
        legenda.Append();
        legenda.FieldByName("EMPRESA").setAsString(e);
        legenda.FieldByName("NOME").setAsString(n);
        legenda.Post();
    }
    // The module keeps a pointer to this local dataset, so legenda has to outlive the print that
    // follows.
    rel->cdsLegenda = &legenda;
    imprime("", 2);
    const QStringList c = linhas();
    const int total = c.indexOf(esperadas[12]);
    // Stops here if the totals are missing: with -1 the slice below would start at the top of the
    // page and give a misleading message.
    ASSERT_GE(total, 0) << c.join("\n").toStdString();
    EXPECT_EQ(c.mid(total + 1, 3),
              QStringList({"* ENT. (Lista de Entidades)", "01 PREFEITURA", "02 CAMARA MUNICIPAL"}));
    // In the header "(UG:" goes with the entity's name, so its absence anywhere shows that no
    // entity was named.
    EXPECT_FALSE(c.join("\n").contains("(UG:"));
}

// The signatures of the entity printed, at the foot of its report, and never those of another.
TEST_F(RelatoriosBalanceteTest, AssinaturasDaEntidade) {
    assinaturas();
    // The second case asks for "0002" while the signatures were stored under "2": entity codes
    // have to match as numbers, without regard to leading zeros.
    struct Caso {
        QString entidade;
        QStringList presentes, ausentes;
    } casos[] = {
        {"1",
         {"MARIA DA SILVA JOSE CONTADOR", "Prefeita Municipal Contador CRC 1234"},
         {"PEDRO DE SOUZA", "ANTONIO SECRETARIO"}},
        {"0002", {"PEDRO DE SOUZA", "Presidente da Camara"}, {"MARIA DA SILVA", "JOSE CONTADOR"}},
    };
    for (const Caso& c : casos) {
        enche(vista, kPeriodo2);
        // The rows still carry entity 1. It is this value, equal to the entity asked for, that
        // lets the report through.
        rel->UltimaUGVisualizada = c.entidade;
        imprime(c.entidade);
        const QStringList l = linhas();
        for (const QString& p : c.presentes) {
            // The signature lines come after the totals, just above the page number.
            EXPECT_GT(l.indexOf(p), l.indexOf("TOTAL 0,00 100,25 100,25 0,00")) << p.toStdString();
            // At the foot of the report come the names, the titles and the page number, three
            // lines in all; the limit of four leaves room for one more.
            EXPECT_GE(l.indexOf(p), l.size() - 4) << p.toStdString();
        }
        for (const QString& a : c.ausentes)
            EXPECT_FALSE(l.join("\n").contains(a)) << a.toStdString();
    }
    // Entity 2 names itself in the header (its own name and address).
    EXPECT_TRUE(linhas().contains("CAMARA MUNICIPAL"));
    // Both entities had signatures stored, so neither print should have asked for them.
    EXPECT_TRUE(pedidos.empty());

    // An entity without signatures: the user is asked; "No" prints without any.
    rel->UltimaUGVisualizada = "3";
    imprime("3");
    // Entity 3 has no signature record, and the handler of SetUp answers No to this one question.
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].titulo, "Definir Assinaturas?");
    const QString t = linhas().join("\n");
    for (const char* n : {"MARIA", "JOSE", "PEDRO"})
        EXPECT_FALSE(t.contains(n)) << n;
}

// No report is claimed from a view that was not loaded, found no rows, or shows another entity.
TEST_F(RelatoriosBalanceteTest, SemDadosNaoHaRelatorio) {
    // Each case brings the view into one state that must stop the print. The entity last viewed
    // stays "1" throughout, so the third case, which asks for "2" with a full view, is refused for
    // the entity and not for lack of rows.
    struct Caso {
        std::function<void()> prepara;
        QString entidade;
        QString mensagem;
    } casos[] = {
        {[&] { vista.Close(); }, "1", TRelatoriosBalancete::MsgVisualizarAntes()},
        {[&] { enche(vista, {}); }, "1",
         "Clique em recalcular! Pois nada foi encontrado para o mês escolhido!"},
        {[&] { enche(vista, kPeriodo2); }, "2", TRelatoriosBalancete::MsgTrocaEntidade()},
    };
    assinaturas();
    for (const Caso& c : casos) {
        // Cleared for each case, so that a size of 1 below means exactly one message from this
        // print. The print counter is left alone, since it must stay at 0 over all the cases.
        pedidos.clear();
        c.prepara();
        imprime(c.entidade);
        EXPECT_EQ(impressos, 0) << c.mensagem.toStdString();
        EXPECT_FALSE(QFile::exists(pdf()));
        ASSERT_EQ(pedidos.size(), 1u) << c.mensagem.toStdString();
        EXPECT_EQ(pedidos[0].texto, c.mensagem);
    }
    // The first case compares the message with the function that returns it and would accept any
    // wording; here the words themselves are fixed.
    EXPECT_EQ(TRelatoriosBalancete::MsgVisualizarAntes(),
              "Antes de imprimir clique primeiramente no botão visualizar!");
}

// An account with current accounts prints them under it, their balances summing to the account's.
TEST_F(RelatoriosBalanceteTest, DetalheDeContaCorrente) {
    assinaturas();
    // The report finds out from the chart of accounts that this account has creditor current
    // accounts, through ESPECIFIC.
    banco->exec(
        "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, ESPECIFIC) VALUES ('111000000000000', 'CAIXA', 'A', "
        "'(3) CREDOR');");
    TClientDataSet credor;
    // Account, entity and indicator tie a detail row to its account row. The entity is text here,
    // while the view holds it as an integer.
    credor.AddFieldDef("BALCO", TFieldType::ftString, 21);
    credor.AddFieldDef("UG", TFieldType::ftString, 4);
    credor.AddFieldDef("ISF", TFieldType::ftString, 1);
    credor.AddFieldDef("CORRENTE", TFieldType::ftString, 60);
    for (const char* n : {"SALDO_INICIAL", "DEBIT", "CREDI", "SALDO_FINAL"})
        credor.AddFieldDef(n, TFieldType::ftFloat);
    credor.CreateDataSet();
    int chamadas = 0;
    rel->cdsCredor = &credor;
    // Plays the part of the loader the report calls before printing. It checks the arguments
    // passed on and fills the dataset that cdsCredor points to.
    rel->CARREGA_SQL_CREDOR = [&](const QString& e, int mes, int tipo, bool, const QString&, const QString&) {
        ++chamadas;
        EXPECT_EQ(e, "1");
        EXPECT_EQ(mes, 2);
        EXPECT_EQ(tipo, 0);
        // Emptied first, since the loader runs again on a later print and the rows would otherwise
        // pile up.
        credor.EmptyDataSet();
        // 600.00 + 400.00 = 1000.00; 60.25 + 40.00 = 100.25; 539.75 + 360.00 = 899.75.
        const std::tuple<const char*, double, double, double, double> linhas[] = {
            {"CREDOR 001 - ALFA", 600, 0, 60.25, 539.75}, {"CREDOR 002 - BETA", 400, 0, 40, 360}};
        for (const auto& [nome, si, d, c, sf] : linhas) {
            credor.Append();
            credor.FieldByName("BALCO").setAsString("111000000000000");
            credor.FieldByName("UG").setAsString("1");
            // With F the details belong to the F row of CAIXA; the P row of the same account must
            // print without them.
            credor.FieldByName("ISF").setAsString("F");
            credor.FieldByName("CORRENTE").setAsString(nome);
            credor.FieldByName("SALDO_INICIAL").setAsFloat(si);
            credor.FieldByName("DEBIT").setAsFloat(d);
            credor.FieldByName("CREDI").setAsFloat(c);
            credor.FieldByName("SALDO_FINAL").setAsFloat(sf);
            credor.Post();
        }
    };
    int resposta = 0;
    bool configurou = false;
    // The answer is the index of the button: 0 prints with the detail, 1 without it, 2 opens the
    // configuration. It is captured by reference, so assigning resposta changes the next print.
    rel->PerguntaDetalhe = [&] { return resposta; };
    rel->ConfiguraDetalhe = [&] { configurou = true; };

    imprime("1");
    QStringList l = linhas();
    // The full line is needed to find the F row, as both CAIXA rows begin with the same code and
    // title.
    const int conta = l.indexOf("1.1.1.0.0.00.00.00.00.00 1 CAIXA 1.000,00 0,00 100,25 899,75 D 1 F");
    ASSERT_GE(conta, 0) << l.join("\n").toStdString();
    // value() returns an empty text past the end of the list, so a missing detail line fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(l.value(conta + 1), "CREDOR 001 - ALFA 600,00 0,00 60,25 539,75");
    EXPECT_EQ(l.value(conta + 2), "CREDOR 002 - BETA 400,00 0,00 40,00 360,00");
    // The P row of the same account has none of its own.
    EXPECT_EQ(l.value(conta + 3), "1.1.1.0.0.00.00.00.00.00 1 CAIXA 250,50 0,00 0,00 250,50 D 1 P");

    resposta = 1; // "&Não"
    imprime("1");
    EXPECT_FALSE(linhas().join("\n").contains("CREDOR 001"));
    EXPECT_EQ(chamadas, 2);

    resposta = 2; // "&Configurar": the dialog, and nothing printed
    // The previous print left its PDF at this path; without removing it the check below could not
    // tell whether something was printed now.
    QFile::remove(pdf());
    imprime("1");
    EXPECT_TRUE(configurou);
    EXPECT_FALSE(QFile::exists(pdf()));
    // Still the two prints of the earlier answers.
    EXPECT_EQ(impressos, 2);
}

// The annual balance splits balances into debit and credit columns and totals the analytic rows.
TEST_F(RelatoriosBalanceteTest, BalanceteAnualPE) {
    assinaturas();
    // The view holds rows of month 2 while the period asked for is 15, so the report prints the
    // rows it is given and does not select them by MES.
    rel->IMPRIMIR_BALANCETE_PE_ANX7("1", 15, "Acumulado do Ano", 0, "", true, "", "PREFEITURA", false, "");
    ASSERT_EQ(impressos, 1);
    const QStringList l = linhas();
    // Analytic: debit balances 1000.00 + 250.50 + 100.25 (closing 899.75 + 250.50 + 100.25), credit -1250.50.
    const QStringList esperadas = {
        "BALANCETE DE VERIFICAÇÃO ANUAL DE FINAL DE EXERCÍCIO",
        "PREFEITURA",
        "1.1.1.0.0.00.00.00.00.00 CAIXA 1.000,00 0,00 0,00 100,25 899,75 0,00",
        "2.1.0.0.0.00.00.00.00.00 OBRIGACOES 0,00 -1.250,50 0,00 0,00 0,00 -1.250,50",
        "TOTAL 1.250,50 -1.250,50 100,25 100,25 1.250,50 -1.250,50",
        "MARIA DA SILVA JOSE CONTADOR",
    };
    // Credit balances keep their minus sign in these columns, unlike in annex 35. The opening
    // debit total is 1000.00 + 250.50 = 1250.50; adding the S rows ATIVO and ATIVO CIRCULANTE
    // would count the same money three times.
    for (const QString& e : esperadas)
        EXPECT_TRUE(l.contains(e)) << e.toStdString() << "\n" << l.join("\n").toStdString();

    // Without the entity panel only the consolidated rows (entity 0) print; a view without them
    // prints nothing.
    rel->IMPRIMIR_BALANCETE_PE_ANX7("", 15, "Acumulado do Ano", 2, "", false, "", "", false, "");
    // The view has rows, but none of entity 0, so the count stays at 1 and the user gets the
    // message about missing lines.
    EXPECT_EQ(impressos, 1);
    ASSERT_FALSE(pedidos.empty());
    EXPECT_EQ(pedidos.back().texto, TRelatoriosBalancete::MsgSemLinhas());
    std::vector<Conta> contas = kPeriodo2;
    // The opening of 1507.00 differs from anything entity 1 adds up to, so a total that mixed in
    // its rows would show. The closing is 1507.00 - 100.25 = 1406.75.
    contas.push_back({0, "111000000000000", "F", "A", "CAIXA CONSOLIDADO", 1507, 0, 100.25, 1406.75});
    enche(vista, contas);
    rel->IMPRIMIR_BALANCETE_PE_ANX7("", 15, "Acumulado do Ano", 2, "", false, "", "", false, "");
    EXPECT_EQ(impressos, 2);
    const QString t = linhas().join("\n");
    EXPECT_TRUE(
        t.contains("1.1.1.0.0.00.00.00.00.00 CAIXA CONSOLIDADO 1.507,00 0,00 0,00 100,25 1.406,75 0,00"));
    // OBRIGACOES exists for entity 1 alone, so finding it would mean that rows of single entities
    // were printed too.
    EXPECT_FALSE(t.contains("OBRIGACOES"));
    EXPECT_TRUE(t.contains("TOTAL 1.507,00 0,00 0,00 100,25 1.406,75 0,00"));
}

// Annex 35 lines: accounts with any amount, numbered from 1 in account order, balances split by sign
// with credit balances positive; another entity's lines stay.
TEST_F(RelatoriosBalanceteTest, Anexo35) {
    std::vector<Conta> contas = kPeriodo2;
    // Both rows go to the end of the view. The zero account would fall between CAIXA and PASSIVO
    // in account order, which is what makes a wrongly used number visible.
    contas.push_back({1, "112000000000000", "-", "A", "BANCOS ZERADOS", 0, 0, 0, 0});
    contas.push_back({2, "111000000000000", "F", "A", "CAIXA", 7, 0, 0, 7});
    enche(vista, contas);
    // Entity 2 is generated first, so that generating entity 1 afterwards has the chance to wipe
    // its lines; the count below shows that it does not.
    rel->GeraAnexo35BG("2");
    rel->GeraAnexo35BG("1");
    TClientDataSet bg;
    arquivos->LOAD_XML_DB(bg, "/outra/BG_XML_35.XML");
    ASSERT_EQ(bg.RecordCount(), 9); // 8 of entity 1 (the zero account left out) + 1 of entity 2
    // FindKey searches by the fields of this index, so they must be set first and in the order of
    // the keys passed: entity, then line number.
    bg.setIndexFieldNames("ENTIDADE;LINHA_NUMERO");
    struct Linha {
        int entidade, numero;
        const char* codigo;
        const char* descricao;
        const char* sad;
        const char* sac;
        const char* md;
        const char* mc;
        const char* sfd;
        const char* sfc;
    } esperadas[] = {
        {1, 1, "1.0.0.0.0.00.00.00.00.00", "ATIVO", "1250.5", "0", "0", "100.25", "1150.25", "0"},
        {1, 3, "1.1.1.0.0.00.00.00.00.00", "CAIXA", "1000", "0", "0", "100.25", "899.75", "0"},
        {1, 4, "1.1.1.0.0.00.00.00.00.00", "CAIXA", "250.5", "0", "0", "0", "250.5", "0"},
        {1, 6, "2.1.0.0.0.00.00.00.00.00", "OBRIGACOES", "0", "1250.5", "0", "0", "0", "1250.5"},
        {1, 8, "8.2.1.1.1.01.01.01.01.01", "EXECUCAO DA DISPONIBILIDADE", "0", "0", "100.25", "0", "100.25",
         "0"},
        {2, 1, "1.1.1.0.0.00.00.00.00.00", "CAIXA", "7", "0", "0", "0", "7", "0"},
    };
    for (const Linha& e : esperadas) {
        // Also moves the cursor to the line, and the checks below read from there; without a match
        // they would compare another line.
        ASSERT_TRUE(bg.FindKey({e.entidade, e.numero})) << e.entidade << "/" << e.numero;
        EXPECT_EQ(bg.FieldByName("LINHA_CODIGO").AsString(), e.codigo);
        EXPECT_EQ(bg.FieldByName("LINHA_DESCRICAO").AsString(), e.descricao);
        EXPECT_EQ(bg.FieldByName("ANEXO_NUMERO").AsInteger(), 35);
        EXPECT_EQ(bg.FieldByName("ANEXO_DESCRICAO").AsString(), "Anexo 35 - BG");
        const char* campos[] = {"LINHA_SALDO_ANTERIOR_DEVEDOR", "LINHA_SALDO_ANTERIOR_CREDOR",
                                "LINHA_MOVIMENTO_DEVEDOR",      "LINHA_MOVIMENTO_CREDOR",
                                "LINHA_SALDO_FINAL_DEVEDOR",    "LINHA_SALDO_FINAL_CREDOR"};
        const char* valores[] = {e.sad, e.sac, e.md, e.mc, e.sfd, e.sfc};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(bg.FieldByName(campos[i]).AsCurrency(), Currency::parse(QString(valores[i])))
                << e.numero << " " << campos[i];
    }
    EXPECT_FALSE(bg.FindKey({1, 9}));

    // Printing the annex for entity 1 shows its lines.
    rel->_Empresa = "1";
    rel->ImpANX35();
    ASSERT_EQ(impressos, 1);
    const QStringList l = linhas();
    EXPECT_TRUE(l.contains("6 2.1.0.0.0.00.00.00.00.00 OBRIGACOES 0,00 1.250,50 0,00 0,00 0,00 1.250,50"))
        << l.join("\n").toStdString();
}

// In PI the report names its resolution and entity, and is also exported as annex 16 under the
// portal folder.
TEST_F(RelatoriosBalanceteTest, PiauiAnexo16) {
    // The state and the exercise are changed both in the context and in CADCLI, so that the two
    // sources of the client's data agree.
    contexto.cliente = {"PI", "2025", "S"};
    banco->exec("UPDATE CADCLI SET MEXER = '2025', EST = 'PI'");
    assinaturas();
    imprime("1");
    ASSERT_EQ(impressos, 1);
    const QStringList l = linhas();
    for (const char* e :
         {"Anexos - Resolução nº 1.605/2007", "DEMONSTRATIVO ANALÍTICO", "BALANCETE MENSAL - PREFEITURA"})
        EXPECT_TRUE(l.contains(QString::fromUtf8(e))) << e << "\n" << l.join("\n").toStdString();
    // The name ends with the period in two digits, 02 for the month printed.
    const QString anexo = QDir(Caminho("AP")).filePath("PORTAL/PI/Zuvar_ANX16_02.PDF");
    ASSERT_TRUE(QFile::exists(anexo)) << anexo.toStdString();
    // This is a second file, written apart from the preview handler, as the print count of 1
    // shows. The totals line proves that it holds the same balance.
    EXPECT_TRUE(LinhasPdf(TextoPdf(anexo)).contains("TOTAL 0,00 100,25 100,25 0,00"));

    // Elsewhere neither the resolution nor the analytic label is shown.
    contexto.cliente = {"RO", "2025", "S"};
    // Cleared together with the change of client, so that nothing kept from the PI print decides
    // the next one.
    vSistemaTCE.clear();
    imprime("1");
    const QString t = linhas().join("\n");
    EXPECT_FALSE(t.contains("Anexos - Resolução"));
    EXPECT_FALSE(t.contains("DEMONSTRATIVO ANALÍTICO"));
}

// Account codes of 13 digits or more take the compact detail line: entity before the title, smaller
// code, no current-account mark; the title is indented more for analytic rows; rows are shaded in turn.
TEST_F(RelatoriosBalanceteTest, LinhaCompactaParaContasLongas) {
    // The first mask has 15 digits and takes the compact line, the second has 7 and takes the
    // normal one. Analytic titles start further right in both: 31.75 to 33.02 in the compact line,
    // 29.21 to 31.75 in the normal one.
    struct Caso {
        const char* mascara;
        int linha; // 1 ATIVO (synthetic), 2 ATIVO CIRCULANTE (synthetic), 3 CAIXA (analytic)
        double titulo, entidade, tamanhoConta;
        bool negrito, marca, sombra;
    } casos[] = {
        {"!9.9.9.9.9.99.99.99.99.99;0;_", 1, 31.75, 27.94, 6, true, false, true},
        {"!9.9.9.9.9.99.99.99.99.99;0;_", 3, 33.02, 27.94, 6, false, false, true},
        {"!9.9.9.99.99;0;_", 2, 29.21, 182, 6.5, true, true, false},
        {"!9.9.9.99.99;0;_", 3, 31.75, 182, 6.5, false, true, true},
    };
    for (const Caso& c : casos) {
        AplicaMascaraConta(c.mascara);
        // Record numbers count from 1. Shading goes by this number and not by the calls made: rows
        // 1 and 3 are shaded and row 2 is not, although the cases skip about.
        vista.setRecNo(c.linha);
        TBanda* det = rel->RELATORIO.Banda("Detalhe");
        // Runs the band's own handler on the current row without printing, so the layout it sets
        // can be read directly from the elements.
        det->AntesDeImprimir(*det);
        TRelatorio& r = rel->RELATORIO;
        EXPECT_EQ(r.Elemento("pptit")->X, c.titulo) << c.mascara << " " << c.linha;
        // Bold marks the synthetic rows under either mask.
        EXPECT_EQ(r.Elemento("pptit")->Negrito, c.negrito) << c.linha;
        EXPECT_EQ(r.Elemento("pptit")->Tamanho, 6);
        EXPECT_EQ(r.Elemento("PPENT")->X, c.entidade) << c.linha;
        EXPECT_EQ(r.Elemento("ppbalco")->Tamanho, c.tamanhoConta) << c.linha;
        // The current-account mark gives up its place in the compact line, even on an analytic
        // account such as CAIXA.
        EXPECT_EQ(r.Elemento("ppcc")->Visivel, c.marca) << c.linha;
        EXPECT_EQ(r.Elemento("ppShape1")->Visivel, c.sombra) << c.linha;
    }
}

// Text of a PDF in the order it was drawn, blanks and line ends folded to one blank (a caption
// set over two lines in its column reads as one text), ligatures as their letters.
QString TextoCorrido(const QString& arquivo) {
    // Needs pdftotext on the path. If it cannot be started the text comes back empty, and the
    // caller's search for captions fails.
    QProcess p;
    p.start("pdftotext", {"-raw", "-enc", "UTF-8", arquivo, "-"});
    p.waitForFinished(60000);
    QString t = QString::fromUtf8(p.readAllStandardOutput());
    // Fonts may join letters such as f and i in a single character; split again, they match
    // captions written letter by letter.
    for (const auto& [ligadura, letras] :
         {std::pair{u"\uFB00", u"ff"}, std::pair{u"\uFB01", u"fi"}, std::pair{u"\uFB02", u"fl"},
          std::pair{u"\uFB03", u"ffi"}, std::pair{u"\uFB04", u"ffl"}})
        t.replace(QString::fromUtf16(ligadura), QString::fromUtf16(letras));
    return t.simplified();
}

// Every caption and label the three reports print is there whole, none cut with "…".
TEST_F(RelatoriosBalanceteTest, TodosOsTextosSaemInteiros) {
    // PI is chosen because its balance prints the most labels: the resolution and the analytic
    // caption appear besides the common ones.
    contexto.cliente = {"PI", "2026", "S"};
    banco->exec("UPDATE CADCLI SET EST = 'PI'");
    assinaturas();
    TClientDataSet legenda;
    legenda.AddFieldDef("EMPRESA", TFieldType::ftString, 13);
    legenda.AddFieldDef("NOME", TFieldType::ftString, 80);
    legenda.CreateDataSet();
    legenda.Append();
    legenda.FieldByName("EMPRESA").setAsString("01");
    legenda.FieldByName("NOME").setAsString("PREFEITURA");
    legenda.Post();
    rel->cdsLegenda = &legenda;
    struct Caso {
        // Used for the trace alone, to tell which report a failure belongs to.
        const char* relatorio;
        std::function<void()> imprime;
        QStringList textos;
    } casos[] = {
        {"RELATORIO",
         [&] { imprime("", 1); },
         {"DEMONSTRATIVO ANALÍTICO", "Anexos - Resolução nº 1.605/2007", "BALANCETE MENSAL", "C O N T A",
          "T I T U L O S", "SALDO ANTERIOR", "DÉBITO", "CRÉDITO", "SALDO ATUAL", "D_C", "GR/ISF", "E N T.",
          "* ENT. (Lista de Entidades)", "01 PREFEITURA", "02 - FEVEREIRO"}},
        {"RELPEANX7",
         [&] {
             // The Pernambuco layout is printed for a PI client, so calling it does not depend on
             // the client's state.
             rel->IMPRIMIR_BALANCETE_PE_ANX7("1", 15, "Acumulado do Ano", 0, "", true, "", "PREFEITURA",
                                             false, "");
         },
         {"TRIBUNAL DE CONTAS", "ESTADO DE PERNAMBUCO",
          "BALANCETE DE VERIFICAÇÃO ANUAL DE FINAL DE EXERCÍCIO", "ANEXO TC-300",
          "Resolução TC Nº 300, de 19 de Novembro de 2025", "ANEXO VI", "PREFEITURA",
          "Conta Contábil (Classes 1 a 8)", "Descrição", "Saldo inicial do exercício",
          "Movimentação do exercício", "Saldo final do exercício", "Devedor", "Credor", "Débito", "Crédito",
          "TOTAL"}},
        {"relANX35",
         [&] {
             // No annex lines are generated in this test: the titles and column headings have to
             // print without them.
             rel->_Empresa = "1";
             rel->ImpANX35();
         },
         {"ANEXO 35 - Balancete de Verificação do Razão Analítico com Saldos Acumulados no Exercício",
          "LC nº 101/2000 Art. 50, I e TCE/MS, Resolução nº 54, de 14/12/2016.", "Nr.", "Código", "Descrição",
          "Saldo Anterior", "Movimentação", "Saldo Atual", "Devedor", "Credor"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.relatorio);
        // All three reports share one path, so the old file is removed to make its existence prove
        // that this one was printed.
        QFile::remove(pdf());
        c.imprime();
        ASSERT_TRUE(QFile::exists(pdf()));
        const QString texto = TextoCorrido(pdf());
        // A text too wide for its element ends in this character, so a single one anywhere means a
        // cut caption, even one missing from the list.
        EXPECT_FALSE(texto.contains(QChar(0x2026))) << texto.toStdString();
        for (const QString& t : c.textos)
            EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
    }
}

// One year stands for each text of the lookup. 2008, before the first listed change, and 2025,
// after the last, both give the resolution of 2007, which is thus the answer for years outside the
// special ranges.
TEST(ResolucaoPITest, PorExercicio) {
    const std::pair<int, const char*> casos[] = {
        {2009, "Anexos - Resolução nº 1.804/2008"},        {2012, "Anexos - Resolução nº 905/2009"},
        {2015, "Anexos - Resolução nº 09/2014"},           {2018, "Anexos - Instrução Normativa nº 09/2017"},
        {2024, "Anexos - Instrução Normativa nº 05/2023"}, {2025, "Anexos - Resolução nº 1.605/2007"},
        {2008, "Anexos - Resolução nº 1.605/2007"},
    };
    for (const auto& [ano, texto] : casos)
        EXPECT_EQ(TRelatoriosBalancete::ResolucaoPI(ano), QString::fromUtf8(texto)) << ano;
}

} // namespace
