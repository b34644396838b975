/*
 * Drives the 2024 screen as a user would, then tests the run engine and the printed error log
 * without it. In the screen cases the real writers are replaced by ones that note their key, so
 * the checks cover the path from boxes and month to filter, run order, progress and messages, not
 * the content of files. Such a case calls abre first, chooses the month, ticks layouts with
 * somente and then calls gera. The lists of written layouts and messages grow from run to run, so
 * a case clears them before a second run when it wants only the new entries. The last two tests
 * point the work folder at a temporary one and call ExecutaGeracao directly.
 */
#include "generators/2024/frmGerador2024.h"

#include "generators/2024/dmGerador2024.h"
#include "generators/2025/dmGerador2025.h"
#include "generators/2026/dmGerador2026.h"
#include "generators/common/Execucao.h"
#include "generators/tela/RelatorioErros.h"
#include "support/TelaGeradorFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// The 2024 screen over the 2024 profile whose writers only note what the run handed them; one
// writer can be made to press "Cancelar" or to log an error.
class TelaGerador2024 : public TelaGeradorFixture<TFrmGerador2024> {
protected:
    TelaGerador2024() : TelaGeradorFixture("2024") {}

    void SetUp() override {
        TelaGeradorFixture::SetUp();
        anotaEscritos(TdmGerador2024::Perfil2024());
    }
    // Keeps the text and drops the second argument. An empty list therefore means that the run
    // told the user nothing.
    void mostrou(const QString& texto, const QString&) override { mensagens << texto; }
    // Runs inside the writer of the layout in progress. The trivial query on Firebird's one-row
    // system table gives the SQL trace an entry for each layout without needing any accounting
    // data.
    void anotando(TGeradorBase& g, const QString& chave) override {
        g.RegistraSQL(chave + ".xml", "SELECT 1 FROM RDB$DATABASE");
        if (chave == erroEm)
            g.AdicionaErro(2, chave.toUpper() + ".xml", "7", "ERRO DE TESTE", "CORRIGIR");
        // The click is handled while this writer is still running, so the layout itself is already
        // noted and the stop can take effect only before the next one.
        if (chave == cancelaEm)
            QTest::mouseClick(w<QPushButton>("BtnCancelar"), Qt::LeftButton);
    }
    // Keeps the base fixture's hooks and replaces only the printing, so that a click on the log
    // button raises a counter instead of producing a report.
    TFrmGerador::Ambiente ambiente() override {
        TFrmGerador::Ambiente a = TelaGeradorFixture::ambiente();
        a.imprimeErros = [this](TGeradorBase&) { ++impressoes; };
        return a;
    }

    void somente(const QStringList& chaves) {
        // Setting a check box to the state it already has emits no signal in Qt. Going through
        // checked first makes the change to unchecked a real one, which clears every layout box
        // whatever the state before.
        w<QCheckBox>("CkTodos")->setChecked(true);
        w<QCheckBox>("CkTodos")->setChecked(false);
        for (const QString& k : chaves)
            caixa(k)->setChecked(true);
    }

    QStringList mensagens;
    // Key of the layout that logs an error and of the one that cancels. They stay in force between
    // runs, so a case clears them before a run that should go through.
    QString erroEm, cancelaEm;
    int impressoes = 0;
};

TEST_F(TelaGerador2024, OpensOnTheGeneratorTabWithTheExerciseLayoutsAndOptions) {
    abre();
    EXPECT_EQ(w<QTabWidget>("pgcGerador")->currentWidget()->objectName(), "tsGerar");
    QStringList nomes;
    for (QCheckBox* c : layouts()) {
        // The object name is "ck" plus the layout key, so "ckorgao" gives "orgao".
        nomes << c->objectName().mid(2);
        EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
    }
    // Both lists are sorted because the boxes are not expected in run order; only the set of keys
    // has to agree.
    nomes.sort();
    QStringList esperado = TdmGerador2024::Perfil2024().Chaves();
    esperado.sort();
    EXPECT_EQ(nomes, esperado);
    for (const char* ausente : {"ckconciban", "ckconvenio", "ckSituacaoContrato", "ckfontestransf"})
        EXPECT_EQ(tela->findChild<QCheckBox*>(ausente), nullptr) << ausente;
    // isHidden tells whether the box itself was hidden, so the answer does not depend on which tab
    // is in front. These two boxes exist but are not offered, and their options stay false in the
    // filter.
    EXPECT_TRUE(w<QCheckBox>("ckctrPag")->isHidden());
    EXPECT_TRUE(w<QCheckBox>("ckGerarSaldoZerado")->isHidden());
    EXPECT_FALSE(w<QCheckBox>("ckMesAntProj")->isHidden());
    EXPECT_FALSE(w<QCheckBox>("ckMesAntProj")->isChecked());
    EXPECT_TRUE(w<QCheckBox>("ckPastas")->isChecked());

    QComboBox* tipos = w<QComboBox>("cbBalanCorr");
    QStringList itens;
    for (int i = 0; i < tipos->count(); ++i)
        itens << tipos->itemText(i);
    // The numbers have gaps, so a position is not a type: "(9)" stands at index 9 but index 10
    // holds "(11)". Code that needs the type must read it from the text.
    EXPECT_EQ(itens, (QStringList{"---TODOS---", "(1)",  "(2)",  "(3)",  "(4)",  "(5)",  "(6)",  "(7)",
                                  "(8)",         "(9)",  "(11)", "(12)", "(13)", "(14)", "(15)", "(17)",
                                  "(18)",        "(19)", "(20)", "(24)", "(26)", "(27)", "(29)", "(30)",
                                  "(32)",        "(36)", "(38)", "(39)", "(40)", "(41)", "(42)", "(43)"}));
    // No entity: the automatic folder uses 999 and 00 until a month is chosen.
    EXPECT_EQ(w<QLineEdit>("edCaminho")->text(), raiz + "999/202400/");
}

TEST_F(TelaGerador2024, NoAnnualRuleSelectionTableAndOverallBar) {
    abre();
    const struct {
        // Index in the month box, counted from zero: 1 is February, 2 is March and 12 is the
        // closing period 13.
        int mes;
        QStringList chaves;
        QStringList esperados;
        const char* dtFim;
        const char* pasta;
    } casos[] = {
        {2, TdmGerador2024::Perfil2024().Chaves(), TdmGerador2024::Perfil2024().Chaves(), "31.03.2024", "999/202403/"},
        {1,
         {"orgao", "balancont", "RespTecnico"},
         {"orgao", "balancont", "RespTecnico"},
         "29.02.2024",
         "999/202402/"},
        {12, TdmGerador2024::Perfil2024().Chaves(), {"balancont", "balancorr"}, "31.12.2024", "999/202413/"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mes);
        w<QComboBox>("CbMes")->setCurrentIndex(c.mes);
        somente(c.chaves);
        for (const char* k : {"ppa", "orgao", "despesaf"})
            EXPECT_TRUE(caixa(k)->isEnabled()); // no box depends on the month here
        // Without this the layouts of the previous case would stay in front of the new ones.
        escritos.clear();
        gera();
        const TSelecaoArquivos& sel = tela->Selecao();
        // The selection table has a row for each of the 39 layouts, ticked or not: the February
        // case ticks three and still finds 39.
        EXPECT_EQ(sel.RecordCount(), 39);
        // The order is checked too. In the closing case all layouts are ticked, yet only the two
        // balance files are written.
        EXPECT_EQ(escritos, c.esperados);
        // In the closing period fewer layouts run than are ticked, so the number ticked is
        // compared with the overall bar's total in the ordinary months only.
        if (c.mes != 12) {
            EXPECT_EQ(totalGeral, c.chaves.size()); // layouts selected
        }
        EXPECT_EQ(filtro.dtFim.toString("dd.MM.yyyy"), c.dtFim);
        EXPECT_EQ(filtro.exercicio, 2024);
        // The folder name joins year and period, so March ends in 202403 and the closing period in
        // 202413, apart from December's.
        EXPECT_EQ(filtro.pasta, raiz + c.pasta);
        EXPECT_FALSE(filtro.opcoes.somenteContratosPagamento);
        EXPECT_FALSE(filtro.opcoes.saldosZerados);
    }
    // filtro still holds the last case, the closing period. It starts on 1 January and not 1
    // December, and its number is 13 although the index in the box was 12.
    EXPECT_EQ(filtro.dtIni.toString("dd.MM.yyyy"), "01.01.2024");
    EXPECT_EQ(filtro.mes, 13);
}

TEST_F(TelaGerador2024, SearchMarksMatchingCaptions) {
    abre();
    w<QTabWidget>("pgcGerador")->setCurrentIndex(1);
    // Typed in lower case and without the accent, yet it has to match "Orgão": the search ignores
    // both.
    w<QLineEdit>("EdPesquisa")->setText("orgao");
    QLabel* contador = w<QLabel>("lblContador");
    // isVisibleTo asks whether the label would show if the window did, so the check does not need
    // the window itself on the desktop.
    EXPECT_TRUE(contador->isVisibleTo(tela.get()));
    EXPECT_EQ(contador->text(), "2 Ocorrências"); // "Orgão" and "Orgão Extra Orçamentária"
    // Blanks alone count as no search, and the counter goes away instead of showing zero.
    w<QLineEdit>("EdPesquisa")->setText("  ");
    EXPECT_FALSE(contador->isVisibleTo(tela.get()));
}

TEST_F(TelaGerador2024, CancelStopsAfterTheRunningLayoutAndTheNextRunWorks) {
    abre();
    w<QComboBox>("CbMes")->setCurrentIndex(2);
    somente({"orgao", "uor", "prativoe"});
    cancelaEm = "uor";
    gera();
    // "uor" is listed because its writer had started when the click came; "prativoe" never starts.
    EXPECT_EQ(escritos, (QStringList{"orgao", "uor"}));
    EXPECT_TRUE(mensagens.isEmpty()); // the stop is silent
    // After a cancelled run the screen must be ready for another: the button works again and the
    // overall bar is back at zero.
    EXPECT_TRUE(w<QPushButton>("BtnGerar")->isEnabled());
    EXPECT_EQ(w<QProgressBar>("GTodos")->value(), 0);

    cancelaEm.clear();
    escritos.clear();
    gera();
    EXPECT_EQ(escritos, (QStringList{"orgao", "uor", "prativoe"}));
    // The list was not cleared between the runs, so this one message also proves that the
    // cancelled run added none.
    EXPECT_EQ(mensagens, QStringList{"Arquivos Gerados Com Sucesso!"});
    // The SQL trace of the run: six lines per query.
    EXPECT_TRUE(
        w<QPlainTextEdit>("MemoSql")->toPlainText().contains("--############ (prativoe.xml) ############"));
}

TEST_F(TelaGerador2024, ErrorLogIsSavedOfferedForPrintingAndClearedByACleanRun) {
    abre();
    w<QComboBox>("CbMes")->setCurrentIndex(2);
    somente({"orgao", "uor"});
    erroEm = "uor";
    gera();
    EXPECT_EQ(mensagens, QStringList{"Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"});
    QPushButton* log = w<QPushButton>("btnLog");
    EXPECT_TRUE(log->isEnabled());
    // A separate log object reads the folder again, which proves that the run saved its errors to
    // disk and did not just keep them in memory.
    TErrosGeracao lido;
    lido.Pasta = trabalho;
    lido.Carrega();
    ASSERT_EQ(lido.RecordCount(), 1);
    // Trimmed because the field may come back padded with blanks; the name logged for "uor" is
    // "UOR.xml".
    EXPECT_EQ(lido.Dados().FieldByName("TIPO").AsString().trimmed(), "UOR.xml");
    QTest::mouseClick(log, Qt::LeftButton);
    EXPECT_EQ(impressoes, 1);

    erroEm.clear();
    // Otherwise the message of the failed run would still stand in front of the new one.
    mensagens.clear();
    gera();
    EXPECT_EQ(mensagens, QStringList{"Arquivos Gerados Com Sucesso!"});
    // A clean run leaves nothing to view, so the button that the failed run enabled is switched
    // off again.
    EXPECT_FALSE(log->isEnabled());
}

// The blocks of the layout tab share their columns: a block with two boxes lines them up under the
// first two columns of the others.
TEST_F(TelaGerador2024, LayoutBlocksShareTheirColumns) {
    abre();
    // Wide enough for the three columns (a narrower screen takes fewer).
    tela->resize(1200, 800);
    w<QTabWidget>("pgcGerador")->setCurrentWidget(w<QWidget>("tsSelecionarArquivos"));
    // Qt moves the boxes only when it handles the events of the resize and the tab change. Read
    // earlier, the positions could still be those of the old size.
    QApplication::processEvents();
    // The boxes sit in different blocks, and x() alone is relative to the parent. Mapping to the
    // window gives positions that can be compared.
    const auto x = [this](const QString& chave) { return caixa(chave)->mapTo(tela.get(), QPoint(0, 0)).x(); };
    const struct {
        const char* caixa;
        const char* mesmaColuna;
    } pares[] = {
        {"RolContratos", "BalanceteVerificacao"}, {"AcompanhamentoContratos", "ppa"},
        {"RolObras", "BalanceteVerificacao"},     {"AcompanhamentoObras", "ppa"},
        {"RespTecnico", "ppaprog"},               {"entescon", "BalanceteVerificacao"},
        {"balexor", "ppaprog"},                   {"balancorr", "BalanceteVerificacao"},
    };
    for (const auto& p : pares)
        EXPECT_EQ(x(p.caixa), x(p.mesmaColuna)) << p.caixa;
    // The pairs above would also agree if all boxes stood in one column, so these two lines make
    // sure that the three columns are distinct and in order.
    EXPECT_LT(x("BalanceteVerificacao"), x("ppa"));
    EXPECT_LT(x("ppa"), x("ppaprog"));
}

// The status row of the layout that starts goes above the row started before it, so the newest
// stands on top; the engine of the later exercises appends.
TEST(StatusGeracao2024, TheLayoutStartedLastStandsOnTop) {
    QTemporaryDir tmp;
    qputenv("VORM_WORK_DIR", tmp.path().toUtf8());
    EXPECT_TRUE(TdmGerador2024::Perfil2024().statusNovoNoTopo);
    EXPECT_FALSE(TdmGerador2025::Perfil2025().statusNovoNoTopo);
    EXPECT_FALSE(TdmGerador2026::Perfil2026().statusNovoNoTopo);
    // The 2024 run order with writers that make the frame's calls: the start, then the end of each
    // layout; "ppa" is not selected.
    TPerfilExercicio noTopo = TdmGerador2024::Perfil2024();
    // Each writer holds its own copy of the key, so it does not depend on the loop variable after
    // the loop ends.
    for (TEntradaLayout& e : noTopo.layouts)
        e.escritor = [k = e.chave](TGeradorBase& g) {
            // The start call answers whether the layout is taking part, and only then is the end
            // reported. "orgao" ends with 5 records as "orgao|1|5|orgao.xml", while "uor" ends
            // without data as "uor|3| VAZIO | - ".
            if (g.AtualizaStatusArquivo(k, k, TStatusLayout::SendoPreenchido, 0))
                g.AtualizaStatusArquivo(k, k, k == "uor" ? TStatusLayout::SemInformacao : TStatusLayout::Gerado,
                                        k == "uor" ? 0 : 5);
        };
    // Copied after the writers were replaced, so the two profiles differ in the flag alone and a
    // different order can come only from it.
    TPerfilExercicio anexa = noTopo;
    anexa.statusNovoNoTopo = false;
    const struct {
        const TPerfilExercicio* perfil;
        QStringList esperado;
    } casos[] = {
        {&noTopo, {"prativoe|1|5|prativoe.xml", "uor|3| VAZIO | - ", "orgao|1|5|orgao.xml"}},
        {&anexa, {"orgao|1|5|orgao.xml", "uor|3| VAZIO | - ", "prativoe|1|5|prativoe.xml"}},
    };
    for (const auto& c : casos) {
        // No connection is needed, since these writers run no query.
        TGeradorBase g(*c.perfil, nullptr);
        TPedidoGeracao p = PedidoDoMes(2024, 3);
        p.pasta = tmp.path() + u'/';
        // The layouts start in this order. Placing each new row on top turns it into prativoe,
        // uor, orgao; appending keeps it.
        p.layouts = {"orgao", "uor", "prativoe"};
        QStringList linhas;
        for (const auto& l : ExecutaGeracao(g, p).status)
            linhas << QStringLiteral("%1|%2|%3|%4").arg(l.ELEMENTO).arg(int(l.STATUS)).arg(l.REGISTRO, l.ARQUIVO);
        EXPECT_EQ(linhas, c.esperado);
    }
}

// The printed error log of the exercises up to 2024 heads each file with a green band and keeps the
// record key hidden; the later exercises frame the line and show the key.
TEST(RelatorioErros2024, GroupBandIsGreenAndTheKeyHidden) {
    AppTeste();
    QTemporaryDir tmp;
    qputenv("VORM_WORK_DIR", tmp.path().toUtf8());
    // A run whose one writer finds two problems, in the exercises up to 2024 and from 2026.
    const auto comErros = [](TFaixa faixa) {
        // Only the range of exercises and one layout are set, so the two printed logs can differ
        // only through that range.
        TPerfilExercicio p;
        p.faixa = faixa;
        // The single writer logs errors under two file names, which gives the report two groups to
        // head. The second error has no key, so "ID: 7" can come only from the first.
        p.layouts.push_back({QStringLiteral("uor"), QStringLiteral("UOR.xml"), false, [](TGeradorBase& g) {
                                 g.AdicionaErro(2, "UOR.xml", "7", "UNIDADE SEM NOME", "CADASTRO DE UNIDADES");
                                 g.AdicionaErro(3, "CREDFOR.xml", "", "CEP Fornecedor não pode ser vazia",
                                                "Informar  o CEP");
                             }});
        return p;
    };
    const TPerfilExercicio perfil2024 = comErros(Ate2024), perfil2026 = comErros(Desde2026);
    TGeradorBase dm2024(perfil2024, nullptr);
    TGeradorBase dm2026(perfil2026, nullptr);
    const struct {
        TGeradorBase* gerador;
        bool verde;
    } casos[] = {{&dm2024, true}, {&dm2026, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.verde);
        TGeradorBase& g = *c.gerador;
        // Both generators get the same request for March 2024, so the look of the report follows
        // the profile's range and not the exercise requested.
        TPedidoGeracao p = PedidoDoMes(2024, 3);
        p.pasta = tmp.path() + u'/';
        p.layouts = {"uor"};
        // Without logged errors there would be no groups to print, and the checks below would say
        // nothing about the layout.
        ASSERT_TRUE(ExecutaGeracao(g, p).comErro);
        const QString pdf = tmp.filePath(c.verde ? "verde.pdf" : "moldura.pdf");
        ImprimirErros(g, pdf);

        QProcess texto;
        // The final "-" sends the text to standard output, where the test reads it.
        texto.start("pdftotext", {"-layout", pdf, "-"});
        // Also false when the program could not be started, so a machine without the tool fails
        // here and not in the text checks.
        ASSERT_TRUE(texto.waitForFinished(30000));
        const QString lido = QString::fromUtf8(texto.readAllStandardOutput());
        EXPECT_TRUE(lido.contains("ARQUIVO: CREDFOR.xml"));
        EXPECT_TRUE(lido.contains("ARQUIVO: UOR.xml"));
        // One comparison covers both cases: the green report must not contain the label, the
        // framed one must.
        EXPECT_EQ(lido.contains("ID:"), !c.verde);
        EXPECT_EQ(lido.contains("ID: 7"), !c.verde);

        QProcess imagem;
        // Draws page one alone at 40 dots per inch, enough to tell a band from a line. With
        // -singlefile the name gets no page number, so the image is pagina.png, and the second
        // case overwrites that of the first.
        imagem.start("pdftoppm", {"-r", "40", "-f", "1", "-l", "1", "-png", "-singlefile", pdf,
                                  tmp.filePath("pagina")});
        ASSERT_TRUE(imagem.waitForFinished(30000));
        const QImage pagina(tmp.filePath("pagina.png"));
        // A null image has no pixels and would give a count of zero, which the framed case would
        // take for success.
        ASSERT_FALSE(pagina.isNull());
        int verdes = 0;
        for (int y = 0; y < pagina.height(); ++y)
            for (int px = 0; px < pagina.width(); ++px)
                verdes += pagina.pixel(px, y) == qRgb(192, 220, 192) ? 1 : 0;
        // Two bands of a page's width: hundreds of pixels; none at all for framed lines.
        if (c.verde)
            EXPECT_GT(verdes, 2 * pagina.width());
        else
            EXPECT_EQ(verdes, 0);
    }
}

} // namespace

