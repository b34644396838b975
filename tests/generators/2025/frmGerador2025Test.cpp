/*
 * Drives the 2025 generator screen as a user would, by setting the month, boxes and paths, and
 * compares what the run received with what the screen shows. abre() opens the screen and gera()
 * starts the run; the replaced writers fill escritos and the messages land in mensagens. Inside a
 * test the widgets keep their values from step to step, so the order of the clicks is part of each
 * case.
 */
#include "generators/2025/frmGerador2025.h"

#include "core/data/IniFile.h"
#include "generators/2025/dmGerador2025.h"
#include "support/TelaGeradorFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include <functional>

namespace {

// The 2025 screen over the 2025 profile whose writers only note what the run handed them.
class TelaGerador2025 : public TelaGeradorFixture<TFrmGerador2025> {
protected:
    TelaGerador2025() : TelaGeradorFixture("2025") {}

    void SetUp() override {
        TelaGeradorFixture::SetUp();
        // Has to be in place before gera(), since escritos is filled by the writers installed
        // here.
        anotaEscritos(TdmGerador2025::Perfil2025());
    }
    void mostrou(const QString& texto, const QString&) override { mensagens << texto; }

    // Asks the selection about each key of the profile, so the result counts ticked layouts, not
    // rows: March keeps 44 rows but gives 32.
    int selecionadas() {
        int n = 0;
        for (const QString& k : TdmGerador2025::Perfil2025().Chaves())
            n += tela->Selecao().Selecionado(k) ? 1 : 0;
        return n;
    }

    QStringList mensagens;
};

TEST_F(TelaGerador2025, OpensOnTheLayoutTabWithTheFortyFourLayouts) {
    abre();
    EXPECT_EQ(w<QTabWidget>("pgcGerador")->currentWidget()->objectName(), "tsSelecionarArquivos");
    QStringList nomes;
    // The boxes are named ck plus the layout key, so dropping two characters turns ckconciban into
    // conciban, comparable with Chaves().
    for (QCheckBox* c : layouts())
        nomes << c->objectName().mid(2);
    // Both lists are sorted because the set of keys matters here, not their order.
    nomes.sort();
    QStringList esperado = TdmGerador2025::Perfil2025().Chaves();
    esperado.sort();
    EXPECT_EQ(nomes, esperado);
    for (const char* so2026 : {"ckFiscalGestor", "ckExoneracaoFiscal", "ckfontestransf"})
        EXPECT_EQ(tela->findChild<QCheckBox*>(so2026), nullptr) << so2026;
    // No month yet: everything ticked but the bank reconciliation, which stays off.
    for (QCheckBox* c : layouts())
        EXPECT_EQ(c->isChecked(), c->objectName() != "ckconciban") << c->objectName().toStdString();
    EXPECT_FALSE(caixa("conciban")->isEnabled());
    EXPECT_FALSE(w<QCheckBox>("ckctrPag")->isChecked());
}

TEST_F(TelaGerador2025, AnnualRuleSelectionTableAndOverallBar) {
    // mes is the index in CbMes, counted from 0, so 2 is March and 12 follows December.
    const struct {
        int mes;
        int selecionadas;
        bool anuaisAtivas;
    } casos[] = {
        {2, 32, false},  // March: 44 less the 11 annual layouts and the reconciliation
        {0, 43, true},   // January: all but the reconciliation
        {12, 32, false}, // year closing behaves as a month after January
    };
    abre();
    for (const auto& c : casos) {
        w<QComboBox>("CbMes")->setCurrentIndex(c.mes);
        // Unticked first so that the ticking is a real change: setChecked(true) on a box already
        // ticked emits no toggled signal.
        w<QCheckBox>("CkTodos")->setChecked(false);
        w<QCheckBox>("CkTodos")->setChecked(true);
        for (const QString& k : kAnuais) {
            EXPECT_EQ(caixa(k)->isEnabled(), c.anuaisAtivas) << k.toStdString();
            EXPECT_EQ(caixa(k)->isChecked(), c.anuaisAtivas) << k.toStdString();
        }
        EXPECT_FALSE(caixa("conciban")->isChecked());
        // Without this the notes of the former round would count again, giving 75 (32 + 43)
        // instead of 43 in January.
        escritos.clear();
        gera();
        const TSelecaoArquivos& sel = tela->Selecao();
        EXPECT_EQ(sel.RecordCount(), 44) << c.mes;
        EXPECT_EQ(sel.Localiza("TodosConsorcio"), nullptr);
        EXPECT_EQ(selecionadas(), c.selecionadas) << c.mes;
        EXPECT_FALSE(sel.Selecionado("conciban"));
        // The closing runs just its two layouts although 32 are selected, so the selection and the
        // written list differ here.
        if (c.mes == 12) {
            EXPECT_EQ(escritos, QStringList({"balancont", "balancorr"}));
        } else {
            EXPECT_EQ(escritos.size(), c.selecionadas);
            EXPECT_EQ(totalGeral, c.selecionadas) << c.mes; // layouts selected, not rows
        }
    }
    // January again: the annual boxes come back enabled but unticked.
    w<QComboBox>("CbMes")->setCurrentIndex(2);
    // Returning to January unlocks the annual boxes without ticking them; in the loop above it was
    // CkTodos that ticked them.
    w<QComboBox>("CbMes")->setCurrentIndex(0);
    EXPECT_TRUE(caixa("ppa")->isEnabled());
    EXPECT_FALSE(caixa("ppa")->isChecked());
}

TEST_F(TelaGerador2025, OptionsReachTheRunAndContractsOnlyIsClearedByMonthAndSelectAll) {
    abre();
    QCheckBox* ctrPag = w<QCheckBox>("ckctrPag");
    const std::function<void()> limpam[] = {
        [&] { w<QComboBox>("CbMes")->setCurrentIndex(3); },
        [&] { w<QCheckBox>("CkTodos")->click(); },
        [&] { w<QCheckBox>("ckTodosContabil")->click(); },
    };
    // The box is ticked anew in each round because the action before has cleared it; otherwise the
    // later actions would pass without having done anything.
    for (const auto& acao : limpam) {
        ctrPag->setChecked(true);
        acao();
        EXPECT_FALSE(ctrPag->isChecked());
    }
    // Select-all comes first because using it clears ckctrPag, which must still be ticked when the
    // run starts.
    w<QCheckBox>("CkTodos")->setChecked(true);
    ctrPag->setChecked(true);
    w<QCheckBox>("ckGerarSaldoZerado")->setChecked(true);
    gera();
    EXPECT_TRUE(filtro.opcoes.somenteContratosPagamento);
    EXPECT_TRUE(filtro.opcoes.saldosZerados);
    EXPECT_EQ(filtro.exercicio, 2025);
    // The first action left CbMes at index 3, April, hence this end date and the 202504 folder.
    EXPECT_EQ(filtro.dtFim.toString("dd.MM.yyyy"), "30.04.2025");
    EXPECT_EQ(filtro.pasta, raiz + "999/202504/");
    EXPECT_TRUE(mensagens.contains("Arquivos Gerados Com Sucesso!"));
}

TEST_F(TelaGerador2025, SettingsSectionIsReadAtShowAndWrittenOnClose) {
    {
        // The inner block ends this TIniFile before the screen opens the same file.
        TIniFile f(ini);
        f.WriteString("RAMOXXML", "EMPRESA", "1");
        f.WriteString("RAMOXXML", "PASTAAUTOMATICA", "N");
        f.WriteString("RAMOXXML", "LOCAL", tmp.filePath("escolhida") + "/");
    }
    abre();
    EXPECT_EQ(w<QLineEdit>("EdCodAudesp")->text(), "1010");
    EXPECT_FALSE(w<QCheckBox>("ckPastas")->isChecked());
    EXPECT_EQ(w<QLineEdit>("edCaminho")->text(), tmp.filePath("escolhida") + "/");
    w<QLineEdit>("edEmpresa")->setText("7");
    EXPECT_TRUE(tela->close());
    // Read after close(), which is when the edited 7 is stored. The default x for CODAUDESP would
    // expose a missing key.
    const TIniFile lido(ini);
    EXPECT_EQ(lido.ReadString("RAMOXXML", "EMPRESA", ""), "7");
    EXPECT_EQ(lido.ReadString("RAMOXXML", "PASTAAUTOMATICA", ""), "N");
    EXPECT_EQ(lido.ReadString("RAMOXXML", "CODAUDESP", "x"), "1010");
}

TEST_F(TelaGerador2025, WithoutAFolderNothingRuns) {
    abre();
    // With a month chosen, the empty path is what stops the run; mensagens must hold that one text
    // and no success message.
    w<QComboBox>("CbMes")->setCurrentIndex(0);
    w<QCheckBox>("ckPastas")->setChecked(false);
    w<QLineEdit>("edCaminho")->clear();
    gera();
    EXPECT_TRUE(escritos.isEmpty());
    EXPECT_EQ(mensagens, QStringList{"Diretório Selecionado Não Existe ou Caminho Inválido!"});
}

// "Somente Contratos" stands in the contracts block, under its layouts; the current-account filters
// stand in the current-account block.
TEST_F(TelaGerador2025, OptionsStandInTheBlockTheyBelongTo) {
    abre();
    // Wide enough for the three columns, so that the whole panel shows.
    tela->resize(1200, 800);
    // Lets the pending resize and layout events run, so that the coordinates read below are
    // settled.
    QApplication::processEvents();
    // Mapped to the window because y() of a widget counts from its own parent, and positions under
    // different parents can't be compared.
    const auto y = [this](const char* nome) { return w<QWidget>(nome)->mapTo(tela.get(), QPoint(0, 0)).y(); };
    EXPECT_TRUE(w<QCheckBox>("ckctrPag")->isVisible());
    EXPECT_GT(y("ckctrPag"), y("ckSituacaoContrato"));
    EXPECT_LT(y("ckctrPag"), y("ckTodosObras"));
    EXPECT_EQ(w<QWidget>("ckctrPag")->mapTo(tela.get(), QPoint(0, 0)).x(),
              caixa("SituacaoContrato")->mapTo(tela.get(), QPoint(0, 0)).x()); // first of its block
    for (const char* filtro : {"cbBalanCorr", "EDTContacontab"}) {
        EXPECT_GT(y(filtro), y("ckbalancorr")) << filtro;
        EXPECT_LT(y(filtro), y("CkTodos")) << filtro;
    }
}

} // namespace

