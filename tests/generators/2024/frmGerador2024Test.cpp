#include "generators/2024/frmGerador2024.h"

#include "Gerador2024Fixture.h"
#include "generators/2024/dmGerador2024.h"
#include "support/TelaGeradorFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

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
    void mostrou(const QString& texto, const QString&) override { mensagens << texto; }
    void anotando(TGeradorBase& g, const QString& chave) override {
        g.RegistraSQL(chave + ".xml", "SELECT 1 FROM RDB$DATABASE");
        if (chave == erroEm)
            g.AdicionaErro(2, chave.toUpper() + ".xml", "7", "ERRO DE TESTE", "CORRIGIR");
        if (chave == cancelaEm)
            QTest::mouseClick(w<QPushButton>("BtnCancelar"), Qt::LeftButton);
    }
    TFrmGerador::Ambiente ambiente() override {
        TFrmGerador::Ambiente a = TelaGeradorFixture::ambiente();
        a.imprimeErros = [this](TGeradorBase&) { ++impressoes; };
        return a;
    }

    void somente(const QStringList& chaves) {
        w<QCheckBox>("CkTodos")->setChecked(true);
        w<QCheckBox>("CkTodos")->setChecked(false);
        for (const QString& k : chaves)
            caixa(k)->setChecked(true);
    }

    QStringList mensagens;
    QString erroEm, cancelaEm;
    int impressoes = 0;
};

TEST_F(TelaGerador2024, OpensOnTheGeneratorTabWithTheExerciseLayoutsAndOptions) {
    abre();
    EXPECT_EQ(w<QTabWidget>("pgcGerador")->currentWidget()->objectName(), "tsGerar");
    QStringList nomes;
    for (QCheckBox* c : layouts()) {
        nomes << c->objectName().mid(2);
        EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();
    }
    nomes.sort();
    QStringList esperado = TdmGerador2024::ChavesSelecao();
    esperado.sort();
    EXPECT_EQ(nomes, esperado);
    for (const char* ausente : {"ckconciban", "ckconvenio", "ckSituacaoContrato", "ckfontestransf"})
        EXPECT_EQ(tela->findChild<QCheckBox*>(ausente), nullptr) << ausente;
    EXPECT_TRUE(w<QCheckBox>("ckctrPag")->isHidden());
    EXPECT_TRUE(w<QCheckBox>("ckGerarSaldoZerado")->isHidden());
    EXPECT_FALSE(w<QCheckBox>("ckMesAntProj")->isHidden());
    EXPECT_FALSE(w<QCheckBox>("ckMesAntProj")->isChecked());
    EXPECT_TRUE(w<QCheckBox>("ckPastas")->isChecked());

    QComboBox* tipos = w<QComboBox>("cbBalanCorr");
    QStringList itens;
    for (int i = 0; i < tipos->count(); ++i)
        itens << tipos->itemText(i);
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
        int mes;
        QStringList chaves;
        QStringList esperados;
        const char* dtFim;
        const char* pasta;
    } casos[] = {
        {2, TdmGerador2024::ChavesSelecao(), TdmGerador2024::ChavesSelecao(), "31.03.2024", "999/202403/"},
        {1,
         {"orgao", "balancont", "RespTecnico"},
         {"orgao", "balancont", "RespTecnico"},
         "29.02.2024",
         "999/202402/"},
        {12, TdmGerador2024::ChavesSelecao(), {"balancont", "balancorr"}, "31.12.2024", "999/202413/"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mes);
        w<QComboBox>("CbMes")->setCurrentIndex(c.mes);
        somente(c.chaves);
        for (const char* k : {"ppa", "orgao", "despesaf"})
            EXPECT_TRUE(caixa(k)->isEnabled()); // no box depends on the month here
        escritos.clear();
        gera();
        const TSelecaoArquivos& sel = tela->dmGerador().mtbGerarArquivos;
        EXPECT_EQ(sel.RecordCount(), 39);
        EXPECT_EQ(escritos, c.esperados);
        if (c.mes != 12) {
            EXPECT_EQ(totalGeral, c.chaves.size()); // layouts selected
        }
        EXPECT_EQ(filtro.DtFim, c.dtFim);
        EXPECT_EQ(filtro.Mexer, "2024");
        EXPECT_EQ(filtro.EdCaminho, raiz + c.pasta);
        EXPECT_FALSE(filtro.ckCtrPag);
        EXPECT_FALSE(filtro.ckGerarSaldoZerado);
    }
    EXPECT_EQ(filtro.DtIni, "01.01.2024");
    EXPECT_EQ(filtro.Mes, "13");
}

TEST_F(TelaGerador2024, SearchMarksMatchingCaptions) {
    abre();
    w<QTabWidget>("pgcGerador")->setCurrentIndex(1);
    w<QLineEdit>("EdPesquisa")->setText("orgao");
    QLabel* contador = w<QLabel>("lblContador");
    EXPECT_TRUE(contador->isVisibleTo(tela.get()));
    EXPECT_EQ(contador->text(), "2 Ocorrências"); // "Orgão" and "Orgão Extra Orçamentária"
    w<QLineEdit>("EdPesquisa")->setText("  ");
    EXPECT_FALSE(contador->isVisibleTo(tela.get()));
}

TEST_F(TelaGerador2024, CancelStopsAfterTheRunningLayoutAndTheNextRunWorks) {
    abre();
    w<QComboBox>("CbMes")->setCurrentIndex(2);
    somente({"orgao", "uor", "prativoe"});
    cancelaEm = "uor";
    gera();
    EXPECT_EQ(escritos, (QStringList{"orgao", "uor"}));
    EXPECT_TRUE(mensagens.isEmpty()); // the stop is silent
    EXPECT_TRUE(w<QPushButton>("BtnGerar")->isEnabled());
    EXPECT_EQ(w<QProgressBar>("GTodos")->value(), 0);

    cancelaEm.clear();
    escritos.clear();
    gera();
    EXPECT_EQ(escritos, (QStringList{"orgao", "uor", "prativoe"}));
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
    TErrosGeracao lido;
    lido.Pasta = trabalho;
    lido.Carrega();
    ASSERT_EQ(lido.RecordCount(), 1);
    EXPECT_EQ(lido.Dados().FieldByName("TIPO").AsString().trimmed(), "UOR.xml");
    QTest::mouseClick(log, Qt::LeftButton);
    EXPECT_EQ(impressoes, 1);

    erroEm.clear();
    mensagens.clear();
    gera();
    EXPECT_EQ(mensagens, QStringList{"Arquivos Gerados Com Sucesso!"});
    EXPECT_FALSE(log->isEnabled());
}

} // namespace
