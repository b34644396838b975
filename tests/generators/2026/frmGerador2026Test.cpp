/*
 * Drives the 2026 generator screen through its own widgets and checks what the user sees, what the
 * run receives and what lands on disk. Each test sets the answers the surroundings will give (the
 * entity search result, the folder picker result, the year), opens the screen with abre(), picks a
 * month and starts a run with gera(). The run then calls the small writers built here, which add
 * each finished layout to escritos, while the messages shown by the screen collect in mensagens.
 * The aoEscrever hook lets a test act in the middle of a layout, to throw, cancel or inspect the
 * screen. The last tests cover the screen inside an MDI child window, painted colours, cell
 * geometry and the printed error report.
 */
#include "generators/2026/frmGerador2026.h"

#include "core/data/IniFile.h"
#include "core/data/MotivoErro.h"
#include "generators/common/Execucao.h"
#include "generators/tela/RelatorioErros.h"
#include "support/LinhasDoLog.h"
#include "support/TelaGeradorFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>

#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

#include <unistd.h>

namespace {

struct Mensagem {
    QString texto, titulo;
};

// The screen over a small engine profile whose writers behave like the real frame (status rows,
// progress, one file each, stop test) without a database.
class TelaGerador2026 : public TelaGeradorFixture<TFrmGerador2026> {
protected:
    TelaGerador2026() : TelaGeradorFixture("2026") {}

    // The base SetUp runs first, and this one adds entity 7 and fills the engine profile. The
    // order of the layout list matters: the runs below expect escritos in this same order.
    void SetUp() override {
        TelaGeradorFixture::SetUp();
        // The fields are code, name, tax number and court code. The empty last one makes this the
        // entity that triggers the warning in EntityLookupAndSearch.
        entidades["7"] = {"7", "FUNDO SEM CODIGO", "99888777000166", ""};

        // The file name is the upper-cased key plus a lower-case extension, so "balancont" gives
        // "BALANCONT.xml". The writer builds the same name for itself, and the two must stay in
        // step.
        for (const char* chave : {"BalanceteVerificacao", "ppa", "balancont", "RolContratos"})
            perfil.layouts.push_back({chave, QString(chave).toUpper() + ".xml", false, escritor(chave)});
        // Index 1 is "ppa", so reordering the list above would mark another layout as annual.
        // January runs therefore write four layouts, and a run in another ordinary month would
        // leave ppa out.
        perfil.layouts[1].anual = true;
        // No layout here has the key "balancorr", so a closing run over this profile writes just
        // "balancont".
        perfil.chavesFechamento = {"balancont", "balancorr"};
    }

    // Keeps each message in the order it was shown, so a test can check both the text and that
    // nothing else was said.
    void mostrou(const QString& texto, const QString& titulo) override {
        mensagens.push_back({texto, titulo});
    }

    // Builds the writer for one layout. The key is captured by value because the function stays in
    // the profile after the SetUp loop has ended, and this gives the writer access to the hook and
    // to escritos.
    TFuncaoEscritor escritor(const QString& chave) {
        return [this, chave](TGeradorBase& g) {
            using B = TProgressoGeracao::Barra;
            // A false answer means the layout is not to be written: the writer leaves before it
            // touches the progress, the hook or the disk.
            if (!g.AtualizaStatusArquivo(chave, chave, TStatusLayout::SendoPreenchido, 0))
                return;
            // This is the one layout here that needs an entity. It logs the error, marks its row
            // and returns without throwing, so the layouts after it still run and the run ends
            // with kComErro instead of stopping.
            if (chave == "ppa" && g.Pedido().cnpj.trimmed().isEmpty()) {
                g.ErroEntidadeVazia();
                g.AtualizaStatusArquivo(chave, chave, TStatusLayout::DadosIncorretos, 0);
                return;
            }
            g.DefineLegenda(chave);
            // The 2 matches the two Parte calls made after the hook.
            g.Progresso(B::Parte, false, 2);
            // The hook runs after the status row exists but before the file is opened. An
            // exception thrown here leaves neither a file nor an entry in escritos, while a cancel
            // clicked here still lets this layout finish.
            if (aoEscrever)
                aoEscrever(chave);
            g.Progresso(B::Parte, true, 0);
            g.Progresso(B::Parte, true, 0);
            // The folder and name are joined without a separator, so pasta must end in "/". QFile
            // creates no folders, so the folder must exist by the time a writer runs.
            QFile f(g.Pedido().pasta + chave.toUpper() + ".xml");
            if (!f.open(QIODevice::WriteOnly))
                throw std::runtime_error("falha ao gravar " + f.fileName().toStdString());
            f.write("<Raiz/>");
            // Reached only once the file has been opened and written, so escritos holds completed
            // layouts, not attempted ones.
            escritos << chave;
            g.Progresso(B::Todos, true, 0);
            g.AtualizaStatusArquivo(chave, chave, TStatusLayout::Gerado, 2);
            // The stop request is looked at last, once the file and its Gerado status are done.
            // That is why a cancelled run still lists the layout in progress as written.
            if (g.Parar())
                throw EGeracaoAbortada{};
        };
    }

    // Keeps the fixture's surroundings and replaces just the printing of errors, so a click on
    // btnLog produces a PDF in the temporary folder that a test can measure.
    TFrmGerador::Ambiente ambiente() override {
        TFrmGerador::Ambiente a = TelaGeradorFixture::ambiente();
        a.imprimeErros = [this](TGeradorBase& g) { ImprimirErros(g, tmp.filePath("erros.pdf")); };
        return a;
    }

    // Index 0 is January and 11 is December; 12 is the closing period, numbered 13. Before a
    // choice the box stands at -1.
    void escolheMes(int indice) { w<QComboBox>("CbMes")->setCurrentIndex(indice); }
    // The status table the grid shows (its model).
    TStatusGeracao& statusDaTela() { return static_cast<TStatusGeracao&>(tela->dmGerador().ModeloStatus()); }
    // Compares the whole text and ignores the title and the position, for tests where other
    // messages may be shown too.
    bool houveMensagem(const QString& texto) const {
        for (const Mensagem& m : mensagens)
            if (m.texto == texto)
                return true;
        return false;
    }
    // A file that cannot be opened and an empty one both give an empty array, so compare the
    // result with real content when existence matters.
    static QByteArray le(const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Replaces any previous content. A failed ASSERT leaves only this helper, not the calling
    // test, which would carry on without the file.
    static void grava(const QString& p, const QByteArray& b) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }

    std::vector<Mensagem> mensagens;
    // Called with the layout key in the middle of each writer; empty means no action. Lambdas set
    // here often capture test locals by reference, so they must not be called after the test body
    // ends.
    std::function<void(const QString&)> aoEscrever;
};

const QString kSucesso = "Arquivos Gerados Com Sucesso!";
const QString kComErro = "Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!";

TEST_F(TelaGerador2026, FirstShowWithoutSettingsChecksEveryLayoutAndUsesTheAutomaticFolder) {
    abre();
    EXPECT_TRUE(w<QCheckBox>("ckPastas")->isChecked());
    EXPECT_EQ(w<QComboBox>("CbMes")->currentIndex(), -1);
    // With no entity the folder uses 999, and with no month the two digits after the year are 00,
    // which gives 999/202600/.
    EXPECT_EQ(w<QLineEdit>("edCaminho")->text(), raiz + "999/202600/");
    EXPECT_EQ(localArquivos, raiz + "999/202600/");
    EXPECT_FALSE(QDir(raiz).exists()); // shown, not made: the folder comes with a run
    EXPECT_FALSE(w<QLabel>("lblSequencia_Condia_TCE")->isVisible());
    EXPECT_FALSE(w<QPushButton>("btnLog")->isEnabled());

    int marcadas = 0;
    for (QCheckBox* c : tela->findChildren<QCheckBox*>()) {
        // A box without the Tag property reads as 0 and falls under the limit, so plain option
        // boxes are left out of the count.
        const int tag = c->property("Tag").toInt();
        if (tag < 10)
            continue;
        if (c->objectName() == "ckconciban") {
            EXPECT_FALSE(c->isChecked());
            EXPECT_FALSE(c->isEnabled());
        } else {
            EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
            EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
            ++marcadas;
        }
    }
    EXPECT_EQ(marcadas, 46 + 5); // layouts but conciban, and the five group boxes
    // This option starts unticked, so it must have a tag below 10: the loop above requires the
    // other boxes to be ticked.
    EXPECT_FALSE(w<QCheckBox>("ckctrPag")->isChecked());
}

TEST_F(TelaGerador2026, DebugMarkerInTheWorkFolderShowsTheSequenceLabel) {
    // An empty file is enough, as its presence alone is what counts. It is written before the
    // screen opens.
    grava(trabalho + "TCE_DEBUG.CONFIG", "");
    abre();
    EXPECT_TRUE(w<QLabel>("lblSequencia_Condia_TCE")->isVisible());
}

TEST_F(TelaGerador2026, ChoosingAMonthSetsThePeriodAndTheAutomaticFolder) {
    // One row gives the year, the typed entity and the month index, then the expected period and
    // folder. The entity part has three digits: "1" becomes 001, "12345" is cut to 123 and an
    // empty box gives 999. The year 2028 is there for its 29 February, and index 12 covers the
    // whole year as month 13.
    struct Caso {
        QString exercicio, entidade;
        int indice;
        QString dtIni, dtFim, mes, pasta;
    };
    const Caso casos[] = {
        {"2028", "", 1, "01.02.2028", "29.02.2028", "02", "999/202802/"},
        {"2026", "", 1, "01.02.2026", "28.02.2026", "02", "999/202602/"},
        {"2026", "1", 2, "01.03.2026", "31.03.2026", "03", "001/202603/"},
        {"2026", "12345", 10, "01.11.2026", "30.11.2026", "11", "123/202611/"},
        {"2026", "", 12, "01.01.2026", "31.12.2026", "13", "999/202613/"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dtFim.toStdString() + " " + c.entidade.toStdString());
        // The year has to be set before abre(), since each case opens a new screen that must start
        // in that year.
        mexer = c.exercicio;
        abre();
        w<QLineEdit>("edEmpresa")->setText(c.entidade);
        escolheMes(c.indice);
        EXPECT_EQ(tela->DtIni(), c.dtIni);
        EXPECT_EQ(tela->DtFim(), c.dtFim);
        EXPECT_EQ(tela->Mes(), c.mes);
        EXPECT_EQ(w<QLineEdit>("edCaminho")->text(), raiz + c.pasta);
        EXPECT_EQ(localArquivos, raiz + c.pasta);
        EXPECT_FALSE(QDir(raiz).exists());
        // Destroys this case's screen so the next one starts with no month or entity carried over.
        tela.reset();
    }
}

TEST_F(TelaGerador2026, WithoutAutomaticFoldersTheChosenFolderStays) {
    abre();
    w<QCheckBox>("ckPastas")->setChecked(false);
    // This is what the folder picker will answer. It has no trailing slash, and the screen must
    // add one because file names are appended directly to the folder.
    pastaEscolhida = tmp.path();
    QTest::mouseClick(w<QPushButton>("btnAbrir"), Qt::LeftButton);
    EXPECT_EQ(w<QLineEdit>("edCaminho")->text(), tmp.path() + "/");
    escolheMes(3);
    EXPECT_EQ(w<QLineEdit>("edCaminho")->text(), tmp.path() + "/");
    EXPECT_EQ(localArquivos, raiz + "999/202604/"); // the module's folder follows the month anyway

    pastaEscolhida = tmp.filePath("nao-existe"); // cancelled or gone: unchanged
    QTest::mouseClick(w<QPushButton>("btnAbrir"), Qt::LeftButton);
    EXPECT_EQ(w<QLineEdit>("edCaminho")->text(), tmp.path() + "/");
}

TEST_F(TelaGerador2026, AnnualLayoutsAreOfferedOnlyInJanuary) {
    abre();
    // Checks the enabled state and the tick separately, because returning to January restores the
    // first but not the second.
    auto anuaisHabilitadas = [this](bool habilitada, bool marcada) {
        for (const QString& k : kAnuais) {
            EXPECT_EQ(caixa(k)->isEnabled(), habilitada) << k.toStdString();
            EXPECT_EQ(caixa(k)->isChecked(), marcada) << k.toStdString();
        }
    };
    escolheMes(0);
    anuaisHabilitadas(true, true);

    // Ticked just before the month changes, so the check below proves that choosing a month clears
    // this option.
    w<QCheckBox>("ckctrPag")->setChecked(true);
    escolheMes(2);
    anuaisHabilitadas(false, false);
    EXPECT_TRUE(caixa("loaatz")->isChecked()); // not annual: untouched
    EXPECT_FALSE(w<QCheckBox>("ckctrPag")->isChecked());

    // Marking everything again does not bring them back outside January.
    w<QCheckBox>("CkTodos")->setChecked(false);
    // Unticked first because setChecked() with the current state emits no signal, and the marking
    // code would then not run.
    w<QCheckBox>("CkTodos")->setChecked(true);
    anuaisHabilitadas(false, false);
    EXPECT_FALSE(caixa("conciban")->isChecked());

    escolheMes(12);
    anuaisHabilitadas(false, false);
    // Back in January the annual boxes can be used again but stay unticked: the ticks lost in
    // March are not remembered.
    escolheMes(0);
    anuaisHabilitadas(true, false);
}

// Unticks one block at a time and looks at boxes inside and outside it. The case of balverf
// matters most, as it stays ticked when the accounting block is cleared.
TEST_F(TelaGerador2026, GroupBoxesMarkTheirBlockOnly) {
    abre();
    w<QCheckBox>("ckTodosContratos")->setChecked(false);
    for (const char* k :
         {"RolContratos", "AcompanhamentoContratos", "SituacaoContrato", "FiscalGestor", "ExoneracaoFiscal"})
        EXPECT_FALSE(caixa(k)->isChecked()) << k;
    EXPECT_TRUE(caixa("RolObras")->isChecked());
    EXPECT_TRUE(caixa("balancont")->isChecked());

    w<QCheckBox>("ckTodosContabil")->setChecked(false);
    EXPECT_FALSE(caixa("balancont")->isChecked());
    EXPECT_FALSE(caixa("fontestransf")->isChecked());
    EXPECT_TRUE(caixa("balverf")->isChecked()); // consortium block
    // Ticking the block again must not tick conciban, which is disabled from the start.
    w<QCheckBox>("ckTodosContabil")->setChecked(true);
    EXPECT_TRUE(caixa("histempenho")->isChecked());
    EXPECT_FALSE(caixa("conciban")->isChecked());
}

TEST_F(TelaGerador2026, SearchMarksMatchingCaptionsIgnoringAccentsAndCase) {
    abre();
    auto* pesquisa = w<QLineEdit>("EdPesquisa");
    auto* contador = w<QLabel>("lblContador");
    const QColor achado(0xD1, 0xCA, 0xA3);
    QTest::keyClicks(pesquisa, "orcamentaria");
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false
    // whenever a parent, such as a tab page, is not showing.
    EXPECT_FALSE(contador->isHidden());
    EXPECT_EQ(contador->text(), "5 Ocorrências");
    EXPECT_EQ(caixa("uor")->palette().color(QPalette::Window), achado);
    EXPECT_EQ(caixa("projextr")->palette().color(QPalette::Window), achado);
    EXPECT_NE(caixa("ppa")->palette().color(QPalette::Window), achado);

    pesquisa->setText("pagamentos"); // only an option's caption has it
    EXPECT_EQ(contador->text(), "0 Ocorrências");

    // Spaces alone count as an empty search: the counter disappears and the highlight is removed,
    // instead of showing zero matches.
    pesquisa->setText("  ");
    EXPECT_TRUE(contador->isHidden());
    EXPECT_NE(caixa("uor")->palette().color(QPalette::Window), achado);
}

TEST_F(TelaGerador2026, EntityLookupAndSearch) {
    abre();
    auto* empresa = w<QLineEdit>("edEmpresa");
    auto* nome = w<QLabel>("lblNome");
    auto* doc = w<QLineEdit>("edDoc");
    auto* cod = w<QLineEdit>("EdCodAudesp");

    // This is what the entity search returns when the button is clicked; an empty optional stands
    // for leaving the search without a choice.
    escolhida = entidades["1"];
    QTest::mouseClick(w<QPushButton>("btnEntidade"), Qt::LeftButton);
    EXPECT_EQ(empresa->text(), "1");
    EXPECT_EQ(nome->text(), "PREFEITURA MUNICIPAL");
    EXPECT_EQ(doc->text(), "11222333000144");
    EXPECT_EQ(cod->text(), "1010");
    EXPECT_EQ(w<QLineEdit>("edCaminho")->text(), raiz + "001/202600/");
    EXPECT_TRUE(mensagens.empty());

    // An entity without a court code: warned, the previous code and tax number stay.
    escolhida = entidades["7"];
    QTest::mouseClick(w<QPushButton>("btnEntidade"), Qt::LeftButton);
    EXPECT_EQ(empresa->text(), "7");
    EXPECT_EQ(cod->text(), "1010");
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].texto,
              "Antes de Gerar os Arquivos Certifique-se que os Relacionamentos da \"Unidade Gestora\"\n"
              "Estão Corretos e de Acordo Com os Códigos do TCE RO!\n\nPara isso Utilize o Menu:\n"
              "   >Relacionamentos\n   >    >Entidades");

    // Leaving the edit looks the code up; an unknown code empties the three values.
    tela->activateWindow();
    empresa->setFocus();
    empresa->setText("42");
    w<QLineEdit>("EdPesquisa")->setFocus();
    // The event is sent by hand so that the lookup runs even if the window never became active, in
    // which case moving the focus would not deliver it.
    QFocusEvent sai(QEvent::FocusOut);
    QApplication::sendEvent(empresa, &sai);
    EXPECT_EQ(nome->text(), "");
    EXPECT_EQ(doc->text(), "");
    EXPECT_EQ(cod->text(), "");

    escolhida.reset(); // search left without choosing
    QTest::mouseClick(w<QPushButton>("btnEntidade"), Qt::LeftButton);
    EXPECT_EQ(empresa->text(), "42");
}

TEST_F(TelaGerador2026, SettingsSectionIsReadAtShowAndWrittenBackOnClose) {
    // The sections around the screen's own hold a comment line, blank lines and CRLF endings. They
    // must come back byte for byte after the screen saves.
    const QByteArray antes = "[VORM]\r\nServidor=srv\r\n; comentario\r\n\r\n";
    const QByteArray depois = "[analytics]\r\nid=3\r\n";
    // CodAudesp=55 disagrees with the entity's 1010 to show which one wins, OUTRA is a key the
    // screen does not use, and PASTAAUTOMATICA is left out to check that automatic folders are the
    // default.
    grava(ini, antes + "[RAMOXXML]\r\nEMPRESA=1\r\nCodAudesp=55\r\nOUTRA=z\r\n" + depois);

    abre();
    EXPECT_EQ(w<QLineEdit>("edEmpresa")->text(), "1");
    EXPECT_EQ(w<QLineEdit>("EdCodAudesp")->text(), "1010"); // the entity's row wins over the file
    EXPECT_EQ(w<QLabel>("lblNome")->text(), "PREFEITURA MUNICIPAL");
    EXPECT_TRUE(w<QCheckBox>("ckPastas")->isChecked());

    w<QCheckBox>("ckPastas")->setChecked(false);
    const QString local = tmp.filePath("minha pasta") + "/";
    w<QLineEdit>("edCaminho")->setText(local);
    EXPECT_TRUE(tela->close());
    // Existing keys keep their place and spelling: CodAudesp changes from 55 to 1010 where it
    // stands, and OUTRA survives. Keys that were not there (CGC, PASTAAUTOMATICA, LOCAL) are added
    // at the end of the section, before the next one begins.
    EXPECT_EQ(le(ini), antes +
                           "[RAMOXXML]\r\nEMPRESA=1\r\nCodAudesp=1010\r\nOUTRA=z\r\nCGC=11222333000144\r\n"
                           "PASTAAUTOMATICA=N\r\nLOCAL=" +
                           local.toUtf8() + "\r\n" + depois);

    // The first screen is destroyed so that the values checked next can only have come from the
    // file.
    tela.reset();
    abre();
    EXPECT_FALSE(w<QCheckBox>("ckPastas")->isChecked());
    EXPECT_EQ(w<QLineEdit>("edCaminho")->text(), local);

    // Back to automatic folders: LOCAL is left as it was.
    w<QCheckBox>("ckPastas")->setChecked(true);
    EXPECT_TRUE(tela->close());
    const TIniFile relido(ini);
    EXPECT_EQ(relido.ReadString("RAMOXXML", "PASTAAUTOMATICA", ""), "S");
    EXPECT_EQ(relido.ReadString("RAMOXXML", "LOCAL", ""), local);
}

TEST_F(TelaGerador2026, SettingsFileIsCreatedWhenMissing) {
    abre();
    EXPECT_TRUE(tela->close());
    // LOCAL is not written while folders are automatic. With no earlier spelling to keep, the
    // court code key is written in capitals.
    EXPECT_EQ(le(ini), "[RAMOXXML]\r\nEMPRESA=\r\nCGC=\r\nCODAUDESP=\r\nPASTAAUTOMATICA=S\r\n");
}

TEST_F(TelaGerador2026, RunHandsTheScreenToTheDataModuleAndEndsWithSuccess) {
    escolhida = entidades["1"];
    abre();
    QTest::mouseClick(w<QPushButton>("btnEntidade"), Qt::LeftButton);
    escolheMes(0);
    // Leaves three of the four layouts to run, which is what escritos and the status table must
    // show below.
    caixa("RolContratos")->setChecked(false);
    w<QComboBox>("cbBalanCorr")->setCurrentIndex(3);
    // setText() does not go through a validator, so the spaces get in although typing them is
    // refused. The run must receive the text exactly as it stands in the box.
    w<QLineEdit>("EDTContacontab")->setText(" 1112 ");
    w<QCheckBox>("ckGerarSaldoZerado")->setChecked(true);
    gera();

    const TPedidoGeracao& f = tela->dmGerador().Pedido();
    EXPECT_EQ(f.dtIni.toString("dd.MM.yyyy"), "01.01.2026");
    EXPECT_EQ(f.dtFim.toString("dd.MM.yyyy"), "31.01.2026");
    EXPECT_EQ(f.mes, 1);
    // The month in the request counts from 1 while the list of names counts from 0, hence the
    // minus one.
    EXPECT_EQ(TextosMeses().at(f.mes - 1), "01 - JANEIRO");
    EXPECT_EQ(f.exercicio, 2026);
    EXPECT_EQ(f.pasta, raiz + "001/202601/");
    EXPECT_EQ(f.entidade, "1");
    EXPECT_EQ(f.cnpj, "11222333000144");
    EXPECT_EQ(f.codAudesp, "1010");
    EXPECT_EQ(f.opcoes.tipoContaCorrente, 3);
    EXPECT_EQ(f.opcoes.prefixoConta, " 1112 ");
    EXPECT_TRUE(f.opcoes.saldosZerados);
    EXPECT_FALSE(f.opcoes.somenteContratosPagamento);

    const TSelecaoArquivos& sel = tela->Selecao();
    EXPECT_EQ(sel.RecordCount(), 49);
    for (const char* k : {"TodosConsorcio", "TodosContaCorrente", "histempenho", "fontestransf", "ppa"})
        EXPECT_TRUE(sel.Selecionado(k)) << k;
    EXPECT_NE(sel.Localiza("conciban"), nullptr);
    EXPECT_FALSE(sel.Selecionado("conciban"));
    EXPECT_FALSE(sel.Selecionado("RolContratos"));
    EXPECT_EQ(sel.Localiza("TodosContabil"), nullptr);

    EXPECT_EQ(escritos, QStringList({"BalanceteVerificacao", "ppa", "balancont"}));
    EXPECT_TRUE(QFile::exists(raiz + "001/202601/BALANCONT.xml"));
    ASSERT_EQ(statusDaTela().RecordCount(), 3);
    // STATUS 1 is what Gerado becomes in the table, and REGISTRO is the writer's count of 2 kept
    // as text.
    EXPECT_EQ(int(statusDaTela().Linhas()[2].STATUS), 1);
    EXPECT_EQ(statusDaTela().Linhas()[2].REGISTRO, "2");

    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].texto, kSucesso);
    EXPECT_EQ(mensagens[0].titulo, "Concluído.");
    EXPECT_FALSE(w<QPushButton>("btnLog")->isEnabled());
    EXPECT_TRUE(w<QPushButton>("BtnGerar")->isEnabled());
    EXPECT_EQ(w<QProgressBar>("GTodos")->value(), 0);
    EXPECT_EQ(w<QLabel>("lblStatus")->text(), "");
}

TEST_F(TelaGerador2026, NoEntityEndsWithTheErrorLogNeverWithSuccess) {
    abre();
    // January is needed here: ppa is the layout that complains about the blank tax number, and it
    // runs only in that month.
    escolheMes(0);
    gera();
    EXPECT_FALSE(houveMensagem(kSucesso));
    EXPECT_TRUE(houveMensagem(kComErro));
    EXPECT_TRUE(QFile::exists(trabalho + "LOG_ERROS.XML"));
    EXPECT_TRUE(w<QPushButton>("btnLog")->isEnabled());

    QTest::mouseClick(w<QPushButton>("btnLog"), Qt::LeftButton);
    EXPECT_GT(QFileInfo(tmp.filePath("erros.pdf")).size(), 0);

    // The next run without problems says so and turns printing off.
    mensagens.clear();
    // The same screen is used on purpose, so that the errors of the first run would show if they
    // were carried into the second.
    escolhida = entidades["1"];
    QTest::mouseClick(w<QPushButton>("btnEntidade"), Qt::LeftButton);
    gera();
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].texto, kSucesso);
    EXPECT_FALSE(w<QPushButton>("btnLog")->isEnabled());
}

// A folder typed into the box is held to the folder picker's rule, with its message; one the system
// will not let us write into is refused with the system's reason. No writer runs (so nothing lands in
// "/"), no folder is made, and the focus goes back to the folder box.
TEST_F(TelaGerador2026, ATypedFolderIsCheckedAsThePickerChecksOne) {
    // A plain file, used to form a path that can never be a folder because one of its parents is
    // not one.
    grava(tmp.filePath("arquivo"), "x");
    QDir().mkpath(tmp.filePath("boa"));
    const QString invalido = "Diretório Selecionado Não Existe ou Caminho Inválido!";
    // As root the system answers that no file can be made in /proc; anyone else has no permission.
    // The reason comes in Portuguese.
    const QString motivoProc = MotivoSistema(::geteuid() == 0 ? ENOENT : EACCES);
    // Guards the comparison below: an untranslated system message would match on both sides and
    // pass unnoticed.
    ASSERT_FALSE(motivoProc.contains("No such") || motivoProc.contains("Permission")) << motivoProc.toStdString();
    struct Caso {
        QString pasta, mensagem;
    };
    const Caso casos[] = {
        {"", invalido},
        {"   ", invalido},
        {"/", invalido},
        {"//", invalido},
        {"relativa/", invalido},
        {tmp.filePath("arquivo") + "/sub/", invalido},
        {tmp.filePath("nova") + "/", invalido},
        {"/proc/", "Não foi possível gravar os arquivos na pasta:\n/proc/\n" + motivoProc},
    };
    escolhida = entidades["1"];
    abre();
    tela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
    escolheMes(0);
    QTest::mouseClick(w<QPushButton>("btnEntidade"), Qt::LeftButton);
    w<QCheckBox>("ckPastas")->setChecked(false);
    auto* pasta = w<QLineEdit>("edCaminho");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pasta.toStdString());
        mensagens.clear();
        pasta->clear();
        // Typed key by key to take the same route as a user. The next check makes sure the box
        // accepted the text unchanged before the run is started.
        QTest::keyClicks(pasta, c.pasta);
        ASSERT_EQ(pasta->text(), c.pasta);
        // Moves the focus away first; otherwise the check that it returns to the folder box could
        // pass without the screen doing anything.
        w<QPushButton>("BtnGerar")->setFocus();
        gera();
        ASSERT_EQ(mensagens.size(), 1u);
        EXPECT_EQ(mensagens[0].texto, c.mensagem);
        EXPECT_TRUE(escritos.isEmpty());
        EXPECT_EQ(statusDaTela().RecordCount(), 0);
        EXPECT_TRUE(w<QPushButton>("BtnGerar")->isEnabled());
        EXPECT_EQ(tela->focusWidget(), pasta);
    }
    EXPECT_FALSE(QDir(tmp.filePath("nova")).exists());

    // After all the refusals the same screen must still run normally once the folder is good.
    mensagens.clear();
    pasta->setText(tmp.filePath("boa") + "/");
    gera();
    EXPECT_EQ(escritos.size(), 4);
    EXPECT_TRUE(houveMensagem(kSucesso));
    EXPECT_TRUE(QFile::exists(tmp.filePath("boa/BALANCONT.xml")));
}

// The boxes that hold a number take digits only: letters and signs typed there are refused, so no
// folder or entity is made of them.
TEST_F(TelaGerador2026, NumberBoxesTakeDigitsOnly) {
    abre();
    for (const char* nome : {"edEmpresa", "EdCodAudesp", "EDTContacontab"}) {
        SCOPED_TRACE(nome);
        auto* caixa = w<QLineEdit>(nome);
        caixa->clear();
        QTest::keyClicks(caixa, "abc");
        EXPECT_EQ(caixa->text(), "");
        QTest::keyClicks(caixa, "1a2/.-3 ");
        // From "1a2/.-3 " only 1, 2 and 3 get through. For the entity box this also sets the
        // automatic folder, so 123 appears in the path checked after the loop.
        EXPECT_EQ(caixa->text(), "123");
    }
    // The entity typed "abc" never reached the automatic folder.
    EXPECT_EQ(w<QLineEdit>("edCaminho")->text(), raiz + "123/202600/");
    EXPECT_FALSE(QDir(raiz + "abc").exists());
    EXPECT_FALSE(QDir(raiz + "ABC").exists());
}

// A run that would write nothing (no box ticked, or none of the layouts the month runs) is refused
// with a message, leaves no status row and brings the layout boxes forward.
TEST_F(TelaGerador2026, ARunWithNothingTickedIsRefused) {
    // In the second case two layouts are ticked, but neither is among the closing keys, so the
    // selection is not empty and there is still nothing to run.
    const struct {
        int mes;
        QStringList marcadas;
        QString mensagem;
    } casos[] = {
        {0, {}, "Nenhum layout a gerar para 01 - JANEIRO com a seleção informada."},
        // The closing period runs BALANCONT and BALANCORR only.
        {12, {"ppa", "RolContratos"}, "Nenhum layout a gerar para 13 - FECHAMENTO com a seleção informada."},
    };
    escolhida = entidades["1"];
    abre();
    QTest::mouseClick(w<QPushButton>("btnEntidade"), Qt::LeftButton);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mes);
        mensagens.clear();
        escolheMes(c.mes);
        // Ticking before unticking guarantees a change of state, so the boxes are really cleared
        // even when the previous case left CkTodos off.
        w<QCheckBox>("CkTodos")->setChecked(true);
        w<QCheckBox>("CkTodos")->setChecked(false);
        // setChecked() works on a disabled box too, which is how ppa gets ticked outside January.
        for (const QString& k : c.marcadas)
            caixa(k)->setChecked(true);
        // Starts from the other tab, so that the later check proves the screen switched tabs by
        // itself.
        w<QTabWidget>("pgcGerador")->setCurrentWidget(w<QWidget>("tsGerar"));
        gera();
        ASSERT_EQ(mensagens.size(), 1u);
        EXPECT_EQ(mensagens[0].texto, c.mensagem);
        EXPECT_FALSE(houveMensagem(kSucesso));
        EXPECT_TRUE(escritos.isEmpty());
        EXPECT_EQ(statusDaTela().RecordCount(), 0);
        EXPECT_EQ(w<QTabWidget>("pgcGerador")->currentWidget()->objectName(), "tsSelecionarArquivos");
        EXPECT_EQ(tela->focusWidget(), w<QCheckBox>("CkTodos"));
    }
}

// The status grid is one stop of the tab order: the arrows move inside it, Tab leaves it.
TEST_F(TelaGerador2026, KeyboardCrossesTheStatusGridInOneStop) {
    escolhida = entidades["1"];
    abre();
    tela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
    QTest::mouseClick(w<QPushButton>("btnEntidade"), Qt::LeftButton);
    escolheMes(0);
    gera();
    ASSERT_EQ(statusDaTela().RecordCount(), 4);

    auto* grade = w<QTableView>("GridArquivos");
    auto* gerar = w<QPushButton>("BtnGerar");
    // Each key goes to whichever widget has the focus at that moment, so a run of Tab presses
    // follows the real tab order.
    const auto tecla = [this](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(tela->focusWidget(), k, m);
    };
    grade->setFocus();
    // From row 0, two presses of Down reach row 2 and one of Up returns to row 1. The row must
    // still be 1 after Tab.
    grade->setCurrentIndex(grade->model()->index(0, 1));
    tecla(Qt::Key_Down);
    tecla(Qt::Key_Down);
    EXPECT_EQ(grade->currentIndex().row(), 2);
    tecla(Qt::Key_Up);
    EXPECT_EQ(grade->currentIndex().row(), 1);
    EXPECT_EQ(tela->focusWidget(), grade);

    tecla(Qt::Key_Tab);
    EXPECT_EQ(tela->focusWidget(), gerar);
    EXPECT_EQ(grade->currentIndex().row(), 1); // Tab moved no cell
    tecla(Qt::Key_Backtab);
    EXPECT_EQ(tela->focusWidget(), grade);
    tecla(Qt::Key_Backtab);
    EXPECT_EQ(tela->focusWidget(), w<QLineEdit>("EdCodAudesp"));

    // Space on the focused button runs again.
    gerar->setFocus();
    mensagens.clear();
    escritos.clear();
    tecla(Qt::Key_Space);
    EXPECT_EQ(escritos.size(), 4);
    EXPECT_TRUE(houveMensagem(kSucesso));
}

// During a run the layout being written is always in view, however short the grid; after it the
// grid holds the layouts that ran and no empty row below them, run after run.
TEST_F(TelaGerador2026, TheRunningLayoutStaysInViewAndNoEmptyRowFollows) {
    escolhida = entidades["1"];
    abre();
    tela->resize(1000, 800);
    QTest::mouseClick(w<QPushButton>("btnEntidade"), Qt::LeftButton);
    escolheMes(0);
    auto* grade = w<QTableView>("GridArquivos");
    // Room for the header, two rows and the frame on both sides. With four layouts running, the
    // last two are visible only if the grid scrolls to them.
    grade->setFixedHeight(grade->horizontalHeader()->height() + 2 * grade->verticalHeader()->defaultSectionSize() +
                          2 * grade->frameWidth());
    QStringList foraDeVista;
    aoEscrever = [&](const QString& chave) {
        // Lets pending layout and scrolling take effect before the position is measured.
        QApplication::processEvents();
        const int linha = statusDaTela().Localiza(chave);
        const QRect r = grade->visualRect(grade->model()->index(linha, TStatusGeracao::colELEMENTO));
        // The whole cell must fit, so a row cut by the edge of the grid counts as out of view.
        if (!grade->viewport()->rect().contains(r))
            foraDeVista << chave;
    };
    // The second run starts with the rows and scroll position of the first, which is where
    // leftover rows would show up.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        foraDeVista.clear();
        gera();
        EXPECT_TRUE(foraDeVista.isEmpty()) << foraDeVista.join(',').toStdString();
        QApplication::processEvents();
        EXPECT_EQ(grade->model()->rowCount(), 4);
        EXPECT_EQ(grade->verticalHeader()->count(), 4);
    }
}

TEST_F(TelaGerador2026, AWriterFailureReachesTheExceptionHandlerAndTheScreenRecovers) {
    escolhida = entidades["1"];
    abre();
    escolheMes(0);
    QTest::mouseClick(w<QPushButton>("btnEntidade"), Qt::LeftButton);
    aoEscrever = [](const QString& chave) {
        if (chave == "ppa")
            throw std::runtime_error("tabela inexistente");
    };
    // The exception must not escape from here. The screen shows a message of its own, neither of
    // the two closing texts, and the layouts after ppa do not run.
    gera();
    EXPECT_FALSE(houveMensagem(kSucesso));
    EXPECT_FALSE(houveMensagem(kComErro));
    EXPECT_FALSE(mensagens.empty());
    EXPECT_EQ(escritos, QStringList({"BalanceteVerificacao"}));
    EXPECT_FALSE(tela->EmExecucao());
    EXPECT_TRUE(w<QPushButton>("BtnGerar")->isEnabled());
    EXPECT_TRUE(w<QComboBox>("CbMes")->isEnabled());
}

// A run that stops on an error keeps in the log what it found before, with one row naming the layout
// where it stopped; the message names that layout too, and the log can be printed. A cancelled run
// keeps its rows as well.
TEST_F(TelaGerador2026, AFailedOrCancelledRunKeepsItsErrorLog) {
    escolhida = entidades["1"];
    abre();
    escolheMes(0);
    QTest::mouseClick(w<QPushButton>("btnEntidade"), Qt::LeftButton);
    const auto linhas = [this] { return LinhasDoLog(trabalho); };
    // Logs one error during the first layout, giving both runs below a row that was there before
    // they stopped.
    const auto registraConta = [this](const QString& chave) {
        if (chave == "BalanceteVerificacao")
            tela->dmGerador().AdicionaErro(3, "BALANCETEVERIFICACAO.xml", "7", "CONTA SEM NATUREZA", "Informar");
    };
    aoEscrever = [&](const QString& chave) {
        registraConta(chave);
        if (chave == "balancont")
            throw std::runtime_error("Integer overflow");
    };
    gera();
    EXPECT_EQ(escritos, QStringList({"BalanceteVerificacao", "ppa"}));
    ASSERT_EQ(mensagens.size(), 1u);
    // Only the end of the text is compared. The original "Integer overflow" must appear in
    // Portuguese, with both the file name and the layout key.
    EXPECT_TRUE(mensagens[0].texto.endsWith(
        "Falha ao gerar o arquivo BALANCONT.xml (balancont): valor numérico fora da faixa permitida"))
        << mensagens[0].texto.toStdString();
    // The row found earlier comes first, then the one for the failure, whose middle field is
    // empty.
    EXPECT_EQ(linhas(), (QStringList{"BALANCETEVERIFICACAO.xml|7|CONTA SEM NATUREZA",
                                     QString::fromUtf8("BALANCONT.xml||FALHA NA GERAÇÃO: valor numérico fora "
                                                       "da faixa permitida")}));
    EXPECT_TRUE(w<QPushButton>("btnLog")->isEnabled());
    EXPECT_TRUE(w<QPushButton>("BtnGerar")->isEnabled());

    mensagens.clear();
    escritos.clear();
    aoEscrever = [&](const QString& chave) {
        registraConta(chave);
        if (chave == "ppa")
            QTest::mouseClick(w<QPushButton>("BtnCancelar"), Qt::LeftButton);
    };
    gera();
    EXPECT_EQ(escritos, QStringList({"BalanceteVerificacao", "ppa"}));
    EXPECT_TRUE(mensagens.empty());
    // A cancel adds no failure row. A single row also shows that the log started afresh, without
    // the two rows of the failed run.
    EXPECT_EQ(linhas(), QStringList{"BALANCETEVERIFICACAO.xml|7|CONTA SEM NATUREZA"});
    EXPECT_TRUE(w<QPushButton>("btnLog")->isEnabled());
}

TEST_F(TelaGerador2026, DuringARunTheScreenCannotStartAnotherNorClose) {
    escolhida = entidades["1"];
    abre();
    escolheMes(0);
    QTest::mouseClick(w<QPushButton>("btnEntidade"), Qt::LeftButton);
    // Counts how often the hook reached its checks. If ppa never ran, they would be skipped
    // silently and the test would pass for nothing.
    int verificados = 0;
    aoEscrever = [&](const QString& chave) {
        if (chave != "ppa")
            return;
        ++verificados;
        EXPECT_TRUE(tela->EmExecucao());
        EXPECT_FALSE(w<QPushButton>("BtnGerar")->isEnabled());
        EXPECT_FALSE(w<QComboBox>("CbMes")->isEnabled());
        EXPECT_TRUE(w<QPushButton>("BtnCancelar")->isEnabled());
        gera(); // a click on the disabled button starts nothing
        // close() returns false when the screen refuses it, and the refusal shows the message
        // asking the user to wait, which is checked after the run.
        EXPECT_FALSE(tela->close());
        EXPECT_TRUE(tela->isVisible());
    };
    gera();
    EXPECT_EQ(verificados, 1);
    // Each layout appears once, so the click made during the run did not start a second one inside
    // the first.
    EXPECT_EQ(escritos, QStringList({"BalanceteVerificacao", "ppa", "balancont", "RolContratos"}));
    EXPECT_TRUE(houveMensagem("Aguarde o término da geração dos arquivos ou clique em Cancelar."));
    EXPECT_TRUE(houveMensagem(kSucesso));
    EXPECT_FALSE(tela->EmExecucao());
    EXPECT_TRUE(tela->close());
}

TEST_F(TelaGerador2026, CancelStopsAfterTheLayoutInProgressAndTheNextRunWorks) {
    escolhida = entidades["1"];
    abre();
    escolheMes(0);
    QTest::mouseClick(w<QPushButton>("btnEntidade"), Qt::LeftButton);
    // The click only leaves a request. The ppa writer goes on to save its file, and then finds
    // Parar() true and aborts, so balancont never gets a status row.
    aoEscrever = [this](const QString& chave) {
        if (chave == "ppa")
            QTest::mouseClick(w<QPushButton>("BtnCancelar"), Qt::LeftButton);
    };
    gera();
    EXPECT_EQ(escritos, QStringList({"BalanceteVerificacao", "ppa"}));
    EXPECT_TRUE(mensagens.empty()); // stopped quietly
    const auto& linhas = statusDaTela().Linhas();
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(int(linhas[1].STATUS), 1);
    EXPECT_TRUE(w<QPushButton>("BtnGerar")->isEnabled());

    // The hook would cancel again, so it is removed. The run that follows shows that the earlier
    // request is not remembered.
    aoEscrever = nullptr;
    escritos.clear();
    gera();
    EXPECT_EQ(escritos.size(), 4);
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].texto, kSucesso);
}

TEST_F(TelaGerador2026, ClosingMonthRunWritesOnlyTheClosingLayouts) {
    escolhida = entidades["1"];
    abre();
    QTest::mouseClick(w<QPushButton>("btnEntidade"), Qt::LeftButton);
    escolheMes(12);
    gera();
    EXPECT_EQ(escritos, QStringList({"balancont"}));
    // The closing period ends on the last day of the year, while its folder carries the number 13.
    EXPECT_EQ(tela->dmGerador().Pedido().dtFim.toString("dd.MM.yyyy"), "31.12.2026");
    EXPECT_TRUE(QFile::exists(raiz + "001/202613/BALANCONT.xml"));
    EXPECT_TRUE(houveMensagem(kSucesso));
}

} // namespace

namespace {

// The screen as the main window holds it: the widget of a child window of an MDI area.
class TelaGerador2026NaJanela : public TelaGerador2026 {
protected:
    // Adding the screen to the MDI area made the child window its parent, so deleting the area
    // deletes the screen as well. The unique_ptr has to let go first or the screen would be
    // deleted twice.
    void TearDown() override {
        // The child window owns the screen now.
        (void)tela.release();
        area.reset();
        TelaGerador2026::TearDown();
    }
    // Builds the screen itself instead of calling abre(), because it has to be placed in the area
    // before it is first shown. Until TearDown both tela and the child window hold it, so a test
    // must not reset tela.
    QMdiSubWindow* abreNaArea() {
        area = std::make_unique<QMdiArea>();
        area->resize(1000, 800);
        area->show();
        tela = std::make_unique<TFrmGerador2026>(ambiente());
        QMdiSubWindow* filho = area->addSubWindow(tela.get());
        filho->showMaximized();
        QApplication::processEvents();
        return filho;
    }
    std::unique_ptr<QMdiArea> area;
};

// Compares two colours allowing a difference of 8 per channel and ignoring alpha. The form colour
// and the search highlight stay apart: their reds are 0xEC and 0xD1, that is 236 and 209, a
// difference of 27.
bool perto(QRgb a, QRgb b) {
    return qAbs(qRed(a) - qRed(b)) <= 8 && qAbs(qGreen(a) - qGreen(b)) <= 8 && qAbs(qBlue(a) - qBlue(b)) <= 8;
}

} // namespace

TEST_F(TelaGerador2026NaJanela, MaximisingRestoringOrHidingTheChildWindowKeepsTheUsersChoices) {
    escolhida = entidades["1"];
    QMdiSubWindow* filho = abreNaArea();
    escolheMes(2);
    QTest::mouseClick(w<QPushButton>("btnEntidade"), Qt::LeftButton);
    // The user goes on to the court code (leaving the entity box looks the entity up) and types it.
    w<QLineEdit>("EdCodAudesp")->setFocus();
    // The lookup has to happen before the code is typed, since it fills the box with 1010. The
    // typed 2020 then reveals any later lookup that overwrites it.
    QFocusEvent sai(QEvent::FocusOut);
    QApplication::sendEvent(w<QLineEdit>("edEmpresa"), &sai);
    w<QLineEdit>("EdCodAudesp")->setText("2020");
    // Opening the screen ticks the layouts, so one unticked box is enough to show whether a later
    // show event repeats that setup.
    caixa("balancont")->setChecked(false);
    const QString pasta = raiz + "001/202603/";
    ASSERT_EQ(w<QLineEdit>("edCaminho")->text(), pasta);

    // The steps act on the same window one after another, so each starts from the state the
    // previous one left.
    const std::vector<std::pair<const char*, std::function<void()>>> passos = {
        {"restaura", [&] { filho->showNormal(); }},
        {"maximiza", [&] { filho->showMaximized(); }},
        {"minimiza e volta",
         [&] {
             filho->showMinimized();
             // Lets the minimising be handled before the window is maximised again, so the two
             // changes do not merge into one.
             QApplication::processEvents();
             filho->showMaximized();
         }},
        {"esconde e mostra",
         [&] {
             tela->hide();
             tela->show();
         }},
    };
    for (const auto& [nome, passo] : passos) {
        SCOPED_TRACE(nome);
        passo();
        QApplication::processEvents();
        EXPECT_FALSE(caixa("balancont")->isChecked());
        EXPECT_TRUE(caixa("RolContratos")->isChecked());
        EXPECT_FALSE(caixa("ppa")->isChecked()); // annual, not offered in March
        EXPECT_EQ(w<QLineEdit>("edEmpresa")->text(), "1");
        EXPECT_EQ(w<QLineEdit>("EdCodAudesp")->text(), "2020");
        EXPECT_EQ(w<QLabel>("lblNome")->text(), "PREFEITURA MUNICIPAL");
        EXPECT_EQ(w<QComboBox>("CbMes")->currentIndex(), 2);
        EXPECT_EQ(w<QLineEdit>("edCaminho")->text(), pasta);
    }
}

TEST_F(TelaGerador2026, SearchHighlightAndFormColourArePainted) {
    abre();
    tela->resize(1000, 800);
    w<QTabWidget>("pgcGerador")->setCurrentWidget(w<QWidget>("tsSelecionarArquivos"));
    const QRgb form = qRgb(0xEC, 0xE9, 0xD8), achado = qRgb(0xD1, 0xCA, 0xA3);
    // Right of the caption, where only the box's background is painted.
    const auto fundo = [](QCheckBox* c) {
        const QImage img = c->grab().toImage();
        return img.pixel(img.width() - 2, img.height() / 2);
    };
    QApplication::processEvents();
    EXPECT_TRUE(perto(fundo(caixa("uor")), form));

    w<QLineEdit>("EdPesquisa")->setText("unidade orc");
    QApplication::processEvents();
    EXPECT_TRUE(perto(fundo(caixa("uor")), achado));
    EXPECT_TRUE(perto(fundo(caixa("ppa")), form));

    w<QLineEdit>("EdPesquisa")->clear();
    QApplication::processEvents();
    EXPECT_TRUE(perto(fundo(caixa("uor")), form));
}

TEST_F(TelaGerador2026, StatusGridShowsWholeElementsAndCentresTheStatusDot) {
    abre();
    tela->resize(1000, 800);
    // The rows are put straight into the model, without a run, as only the drawing is under test.
    TStatusGeracao& status = statusDaTela();
    for (const char* e : {"AcompanhamentoContratos", "AcompanhamentoObras", "ppa"}) {
        status.Adiciona(e);
        status.Altera(status.Localiza(e), TStatusLayout::Gerado, "12", QString(e) + ".xml");
    }
    QApplication::processEvents();
    auto* grade = w<QTableView>("GridArquivos");
    const QFontMetrics fm(grade->font());
    // Room for the longest element and its cell margins.
    EXPECT_GE(grade->columnWidth(TStatusGeracao::colELEMENTO),
              fm.horizontalAdvance("AcompanhamentoContratos") + 6);

    // A row taller than usual makes a dot stuck to the top or bottom clearly differ from a centred
    // one.
    grade->setRowHeight(0, 30);
    QApplication::processEvents();
    const QRect celula = grade->visualRect(grade->model()->index(0, TStatusGeracao::colSTATUS));
    // The viewport is grabbed, not the whole grid, because visualRect() gives viewport coordinates
    // and the header would shift them.
    const QImage img = grade->viewport()->grab().toImage();
    // The starting values lie outside any cell, so the first green pixel replaces both. If base is
    // still -1 afterwards, no dot was found.
    int topo = INT_MAX, base = -1;
    for (int y = celula.top(); y <= celula.bottom(); ++y)
        for (int x = celula.left(); x <= celula.right(); ++x)
            if (perto(img.pixel(x, y), qRgb(0x27, 0xAE, 0x60))) {
                topo = qMin(topo, y);
                base = qMax(base, y);
            }
    ASSERT_GE(base, 0) << "no status dot painted";
    // Compares the middle of the dot with the middle of the cell. A dot from 10 to 18 in a cell
    // from 0 to 28 gives 14 for both, and one pixel is allowed for rounding.
    EXPECT_LE(qAbs((topo + base) / 2.0 - (celula.top() + celula.bottom()) / 2.0), 1.0);
}

TEST_F(TelaGerador2026, ARunWithoutAMonthIsRefusedBeforeItStarts) {
    escolhida = entidades["1"];
    abre();
    QTest::mouseClick(w<QPushButton>("btnEntidade"), Qt::LeftButton);
    // From the layout tab: the month box is brought forward and takes the focus.
    w<QTabWidget>("pgcGerador")->setCurrentWidget(w<QWidget>("tsSelecionarArquivos"));
    w<QCheckBox>("CkTodos")->setFocus();
    gera();
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_EQ(mensagens[0].texto, "Selecione o Mês de Referência!");
    EXPECT_EQ(w<QTabWidget>("pgcGerador")->currentWidget()->objectName(), "tsGerar");
    EXPECT_EQ(tela->focusWidget(), w<QComboBox>("CbMes"));
    EXPECT_TRUE(escritos.isEmpty());
    EXPECT_EQ(statusDaTela().RecordCount(), 0); // no row left "Sendo Preenchido"
    EXPECT_TRUE(w<QPushButton>("BtnGerar")->isEnabled());

    mensagens.clear();
    escolheMes(0);
    gera();
    EXPECT_EQ(escritos.size(), 4);
    EXPECT_TRUE(houveMensagem(kSucesso));
}

TEST_F(TelaGerador2026, TheEntityRowStaysStillWhateverTheNameAndClearsTheNameWithTheCode) {
    // A short name and a very long one, to show that the width of the name does not push its
    // neighbours.
    entidades["2"] = {"2", "CAMARA", "2", "2"};
    entidades["3"] = {"3", "INSTITUTO DE PREVIDENCIA DOS SERVIDORES PUBLICOS DO MUNICIPIO", "3", "3"};
    abre();
    tela->resize(1000, 800);
    const std::vector<QWidget*> fixos = {w<QLineEdit>("edEmpresa"), w<QPushButton>("btnEntidade"),
                                         w<QLabel>("lblCodAudesp"), w<QLineEdit>("EdCodAudesp")};
    // Takes the position relative to the screen together with the size, after pending layout has
    // settled, so a widget that moves or stretches is noticed.
    const auto posicoes = [&] {
        QApplication::processEvents();
        std::vector<QRect> r;
        for (QWidget* f : fixos)
            r.push_back(QRect(f->mapTo(tela.get(), QPoint(0, 0)), f->size()));
        return r;
    };
    // Measured while the name is still empty and used as the reference for the three entities.
    const std::vector<QRect> vazio = posicoes();
    for (const char* codigo : {"1", "2", "3"}) {
        SCOPED_TRACE(codigo);
        escolhida = entidades[codigo];
        QTest::mouseClick(w<QPushButton>("btnEntidade"), Qt::LeftButton);
        ASSERT_FALSE(w<QLabel>("lblNome")->text().isEmpty());
        EXPECT_EQ(posicoes(), vazio);
    }

    w<QLineEdit>("edEmpresa")->clear();
    // The name goes as soon as the code is cleared, before the box is left. The court code is
    // checked after the focus event.
    EXPECT_EQ(w<QLabel>("lblNome")->text(), "");
    QFocusEvent sai(QEvent::FocusOut);
    QApplication::sendEvent(w<QLineEdit>("edEmpresa"), &sai);
    EXPECT_EQ(w<QLabel>("lblNome")->text(), "");
    EXPECT_EQ(w<QLineEdit>("EdCodAudesp")->text(), "");
}

TEST_F(TelaGerador2026, PrintedErrorReportKeepsItsPageThroughThePrinterAndPreviewsAtFullSize) {
    TErrosGeracao log;
    log.Pasta = trabalho;
    log.CriaCDSErros();
    log.AdicionaErro(1, "BALANCONT.xml", "0", "EXISTEM TAGS VAZIAS", "VERIFICAR");
    // The rows are saved and loaded again, so the report prints what comes back from the file.
    log.Salva();
    log.Carrega();
    const RelatorioErros::Cabecalho cab{"MUNICIPIO TESTE", "RUA A", "11222333000144", "2026"};

    // What the print dialog leaves on the printer: its default page.
    const QString pdf = tmp.filePath("impresso.pdf");
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(pdf);
    // Letter is 612 x 792 points and the report page 595.28 x 792, so the width is what proves
    // that the report set its own page.
    impressora.setPageSize(QPageSize(QPageSize::Letter));
    RelatorioErros::ImprimeEm(impressora, log, cab);

    QProcess info;
    // pdfinfo and pdftotext must be installed: if either cannot start, waitForFinished() returns
    // false and the test fails there.
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString saida = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpressionMatch m =
        QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(saida);
    ASSERT_TRUE(m.hasMatch()) << saida.toStdString();
    // 210 x 279.4 mm.
    EXPECT_NEAR(m.captured(1).toDouble(), 595.28, 0.5);
    EXPECT_NEAR(m.captured(2).toDouble(), 792.0, 0.5);
    QProcess texto;
    // The dash sends the text to standard output, where the test reads it.
    texto.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(texto.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(texto.readAllStandardOutput()).contains("RELATORIO DE ERROS TCE-RO"));

    // Declared before the preview so that it is destroyed after it; the dialog uses this printer
    // while it lives.
    QPrinter tela100(QPrinter::HighResolution);
    const std::unique_ptr<QPrintPreviewDialog> preview = RelatorioErros::CriaPreview(tela100, log, cab);
    preview->show();
    QApplication::processEvents();
    auto* folha = preview->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(folha, nullptr);
    // A custom zoom of 1.0 means actual size, as opposed to the modes that fit the page to the
    // window.
    EXPECT_EQ(folha->zoomMode(), QPrintPreviewWidget::CustomZoom);
    EXPECT_DOUBLE_EQ(folha->zoomFactor(), 1.0);
    EXPECT_EQ(tela100.pageLayout().pageSize().size(QPageSize::Millimeter), QSizeF(210, 279.4));
    preview->close();
}

