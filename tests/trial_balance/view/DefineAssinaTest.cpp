/*
 * Drives the signature dialog through its widgets, as a user would, and checks both what it shows
 * and what it stores. Each fixture test runs on a temporary configuration directory and a database
 * built by the fixture, with message boxes collected in caixas and answered by respondeCom. A
 * typical test opens the dialog with abre, picks list items with escolhe, compares the panels with
 * lado, and then reads the stored rows back with guardadas.
 */
#include "trial_balance/view/DefineAssina.h"
#include "VisaoFixture.h"

#include "core/data/FDQuery.h"
#include "support/QtApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace visao;

namespace {

// Key of the stored row in XMLFORFILES; guarda writes under it and guardadas reads it back, so
// both must use the same name.
const QString kArquivo = QStringLiteral("ASSINATURA_RELATORIO.XML");

class DefineAssinaTest : public VisaoFixture {
protected:
    // The old variable is saved before anything can fail: a failed ASSERT here skips the test
    // body, but TearDown still runs and needs the value to restore.
    void SetUp() override {
        AppTeste();
        antigoCfg = qgetenv("VORM_CONFIG_DIR");
        qputenv("VORM_CONFIG_DIR", pasta.path().toUtf8());
        QFile ini(pasta.path() + "/VORM.INI");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // Both paths lie below the temporary directory, so the settings point at nothing outside
        // it.
        ini.write(("[VORM]\r\nano=2026\r\nCaminho_Base_Dados=" + pasta.path() +
                   "/bases/\r\nDiretorio_Servidor=" + pasta.path() + "/ds/\r\n")
                      .toUtf8());
        // Closing flushes the text to disk, so that a later reader opening the file by its path
        // finds it whole.
        ini.close();
        cria(QStringLiteral("2026"),
             QStringLiteral(
                 "UPDATE TABEMPRESA SET NOME_CONT = 'MARIA CONTADORA', CARGO_CONTADOR = 'CONTADORA CRC 1', "
                 "CPF_CONT = '111.222.333-44', NOME_AUTORID = 'JOAO PREFEITO', "
                 "CARGO_AUTORID = 'PREFEITO', CPF_AUTORID = '999.888.777-66' WHERE EMPRESA = 1;\n"));
        respondeCom(mrOk);
    }
    // The base class cleans up first, while the variable still names the temporary directory.
    void TearDown() override {
        VisaoFixture::TearDown();
        qputenv("VORM_CONFIG_DIR", antigoCfg);
    }

    // The dialog is shown without a modal loop, so the test keeps control. Showing it also matters
    // for the visibility checks: isVisible() is false for children of a window that was never
    // shown.
    std::unique_ptr<TFDefineAssina> abre() {
        auto d = std::make_unique<TFDefineAssina>(*conexao, *arquivos, *cadCli);
        d->show();
        return d;
    }
    // ASSERT macros need a void function, so a wrong name is only recorded as a failure here and
    // null goes back to the caller.
    template <typename T> static T* filho(QWidget& w, const QString& nome) {
        T* c = w.findChild<T*>(nome);
        EXPECT_NE(c, nullptr) << nome.toStdString();
        return c;
    }
    static void escolhe(QWidget& w, const QString& combo, const QString& texto) {
        auto* c = filho<QComboBox>(w, combo);
        const int i = c->findText(texto);
        // The text must match a list item exactly. A failed ASSERT leaves this helper only; the
        // calling test carries on.
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
        // Qt emits activated for user choices, not for setCurrentIndex, so the signal is sent by
        // hand.
        emit c->activated(i);
    }
    // The three edits and the show flag of a side, as the user sees them.
    static QString lado(QWidget& w, const QString& codigo) {
        // The side code is ESQ, CEN or DIR. A ticked side with three empty edits reads "X|||"; an
        // unticked one with just a name reads "-|FULANO||".
        return QStringList{filho<QCheckBox>(w, "check" + codigo)->isChecked() ? "X" : "-",
                           filho<QLineEdit>(w, "edNome" + codigo)->text(),
                           filho<QLineEdit>(w, "edCargo" + codigo)->text(),
                           filho<QLineEdit>(w, "edCPF" + codigo)->text()}
            .join('|');
    }
    // Stored rows: entity/unit then the right side's name and role index.
    QStringList guardadas() {
        // A separate data module loads the file from the database, so edits still pending in an
        // open dialog do not show up here.
        TDMArquivos outro(*conexao);
        TClientDataSet cds;
        outro.LOAD_XML_DB(cds, kArquivo);
        QStringList r;
        // The marker tells a file that did not load from one that loaded without rows, which gives
        // an empty list.
        if (!cds.Active())
            return {"sem arquivo"};
        for (cds.First(); !cds.Eof(); cds.Next())
            r << cds.FieldByName("COD_EMPRESA").AsString() + "/" + cds.FieldByName("CODLO").AsString() + " " +
                     cds.FieldByName("NOME_DIREITA").AsString() + " " +
                     cds.FieldByName("TIPO_DIREITA").AsString();
        return r;
    }
    // Inserts the bytes as they are, which lets a test store damaged or older content. Call it
    // before abre, because a first opening stores an empty file itself.
    void guarda(const QByteArray& conteudo) {
        TFDQuery q(conexao.get());
        q.ExecSQL("INSERT INTO XMLFORFILES (NOMEARQUIVO, ARQUIVO) VALUES (:N, :A)", {kArquivo, conteudo});
    }

    QTemporaryDir pasta;
    QByteArray antigoCfg;
};

// The number before the dash is the code, without leading zeros: "05 - INSTITUTO" gives "5", while
// a plain "0" stays "0".
TEST(DefineAssinaItens, EntityNumberOfAListItem) {
    const std::pair<const char*, const char*> casos[] = {
        {"12 - FUNDO", "12"}, {"7 - CAMARA", "7"}, {"05 - INSTITUTO", "5"}, {"0 - CONSOLIDADO", "0"}};
    for (const auto& [item, codigo] : casos)
        EXPECT_EQ(TFDefineAssina::CodigoDoItem(item), codigo) << item;
}

TEST_F(DefineAssinaTest, FirstUseStoresAnEmptyFileAndShowsEmptyTickedPanels) {
    auto d = abre();
    // An empty list rather than "sem arquivo" proves that opening the dialog was enough to create
    // the file.
    EXPECT_EQ(guardadas(), QStringList());
    auto* emp = filho<QComboBox>(*d, "cboEmp");
    QStringList itens;
    for (int i = 0; i < emp->count(); ++i)
        itens << emp->itemText(i);
    EXPECT_EQ(itens, QStringList({"0 - CONSOLIDADO", "1 - PREFEITURA", "2 - CAMARA", "3 - INSTITUTO"}));
    EXPECT_EQ(d->VarCodEMP, "0");
    for (const char* l : {"ESQ", "CEN", "DIR"})
        EXPECT_EQ(lado(*d, l), "X|||") << l;
    // Only the court of RR keeps signatures per unit.
    escolhe(*d, "cboEmp", "1 - PREFEITURA");
    EXPECT_FALSE(filho<QCheckBox>(*d, "checkUnidade")->isVisible());
    EXPECT_TRUE(caixas.isEmpty());
}

TEST_F(DefineAssinaTest, ARoleFillsTheSideFromTheEntityAndConfirmStoresIt) {
    auto d = abre();
    escolhe(*d, "cboEmp", "1 - PREFEITURA");
    EXPECT_EQ(d->VarCodEMP, "1");
    escolhe(*d, "ComboTipoDIR", "CONTADOR");
    EXPECT_EQ(lado(*d, "DIR"), "X|MARIA CONTADORA|CONTADORA CRC 1|111.222.333-44");
    escolhe(*d, "ComboTipoESQ", "AUTORIDADE");
    EXPECT_EQ(lado(*d, "ESQ"), "X|JOAO PREFEITO|PREFEITO|999.888.777-66");
    EXPECT_EQ(lado(*d, "CEN"), "X|||");
    // Nothing is stored before "Confirmar".
    EXPECT_EQ(guardadas(), QStringList());
    filho<QCheckBox>(*d, "checkCEN")->setChecked(false);
    filho<QPushButton>(*d, "BtnConfirma")->click();
    EXPECT_EQ(caixas, QStringList{"Salvo com Sucesso!"});
    // Nothing follows the slash because the signature belongs to the entity as a whole; 2 is the
    // stored index of the role CONTADOR.
    EXPECT_EQ(guardadas(), QStringList{"1/ MARIA CONTADORA 2"});

    // Another opening shows them for that entity only.
    d.reset();
    auto outro = abre();
    EXPECT_EQ(lado(*outro, "DIR"), "X|||");
    escolhe(*outro, "cboEmp", "1 - PREFEITURA");
    EXPECT_EQ(lado(*outro, "DIR"), "X|MARIA CONTADORA|CONTADORA CRC 1|111.222.333-44");
    // The cleared tick of the centre was stored too, although that side has no name.
    EXPECT_EQ(lado(*outro, "CEN"), "-|||");
    EXPECT_EQ(filho<QComboBox>(*outro, "ComboTipoDIR")->currentText(), "CONTADOR");
    escolhe(*outro, "cboEmp", "2 - CAMARA");
    EXPECT_EQ(lado(*outro, "DIR"), "X|||");
    // The empty role goes back to what is stored; an entity without a register row too.
    escolhe(*outro, "cboEmp", "1 - PREFEITURA");
    // This text is never confirmed, so choosing the blank role must replace it with the stored
    // name.
    filho<QLineEdit>(*outro, "edNomeDIR")->setText("OUTRO");
    escolhe(*outro, "ComboTipoDIR", "");
    EXPECT_EQ(lado(*outro, "DIR"), "X|MARIA CONTADORA|CONTADORA CRC 1|111.222.333-44");
}

TEST_F(DefineAssinaTest, ACorruptFileIsDeletedOnlyWhenTheUserAgrees) {
    // The XML breaks off inside a tag, so it cannot be parsed.
    guarda("<DATAPACKET Version=\"2.0\"><METADATA><FIE");
    respondeCom(mrNo);
    {
        auto d = abre();
        ASSERT_EQ(caixas.size(), 1);
        EXPECT_TRUE(caixas[0].startsWith("Ocorreu um problema ao tentar carregar as assinaturas!\rErro:"));
        EXPECT_TRUE(caixas[0].endsWith(
            "\rDeseja que o sistema apague as assinaturas atuais para corrigir o problema?"));
    }
    // After the answer No the damaged row is still there, and reading it fails again.
    EXPECT_THROW(guardadas(), std::exception);

    caixas.clear();
    respondeCom(mrYes);
    auto d = abre();
    // The question comes first, then the notice that the signatures were deleted; an empty file
    // takes the place of the damaged one.
    ASSERT_EQ(caixas.size(), 2);
    EXPECT_EQ(
        caixas[1],
        "As assinaturas foram apagadas para tentar corrigir o problema! Informe novamente as assinaturas!");
    EXPECT_EQ(guardadas(), QStringList());
    EXPECT_EQ(lado(*d, "ESQ"), "X|||");
}

TEST_F(DefineAssinaTest, AFileFromBeforeUnitsIsConvertedOnFirstOpening) {
    TClientDataSet antigo;
    TDMArquivos::CriaAssinaturas(antigo);
    antigo.Append();
    antigo.FieldByName("COD_EMPRESA").setAsString("0");
    antigo.FieldByName("FAZ_DIREITA").setValue(false);
    antigo.FieldByName("NOME_DIREITA").setAsString("FULANO");
    antigo.FieldByName("TIPO_DIREITA").setAsInteger(3);
    antigo.Post();
    // The conversion can only be tried on a dataset without CODLO. If CriaAssinaturas already
    // defines that field, the test is skipped.
    if (antigo.FindField("CODLO"))
        GTEST_SKIP() << "the stored signatures already carry units";
    guarda(antigo.SaveToXml());

    auto d = abre();
    EXPECT_TRUE(caixas.isEmpty());
    // The converted row gains an empty unit and keeps its entity, name and role index.
    EXPECT_EQ(guardadas(), QStringList{"0/ FULANO 3"});
    // Nothing shown until an entity is chosen.
    EXPECT_EQ(lado(*d, "DIR"), "X|||");
    escolhe(*d, "cboEmp", "0 - CONSOLIDADO");
    EXPECT_EQ(lado(*d, "DIR"), "-|FULANO||");
}

TEST_F(DefineAssinaTest, InRREachUnitHasItsOwnSignatures) {
    // Units 1 and 2 are tied to entity 1 in reverse order of their codes, yet the list below must
    // come out in code order.
    cria(QStringLiteral("2026"),
         QStringLiteral(
             "UPDATE CADCLI SET EST = 'RR';\n"
             "INSERT INTO TABUNIDADE (PK_TABUNIDADE, CODLO, NOME) VALUES (1, '020100', 'GABINETE');\n"
             "INSERT INTO TABUNIDADE (PK_TABUNIDADE, CODLO, NOME) VALUES (2, '020200', 'SAUDE');\n"
             "INSERT INTO DESDIS (PK_DESDIS, EXTRA, FK_TABUNIDADE, EMPRESA) VALUES (1, 'N', 2, 1);\n"
             "INSERT INTO DESDIS (PK_DESDIS, EXTRA, FK_TABUNIDADE, EMPRESA) VALUES (2, 'N', 1, 1);\n"
             "INSERT INTO DESDIS (PK_DESDIS, EXTRA, FK_TABUNIDADE, EMPRESA) VALUES (3, 'S', 1, 2);\n"));
    auto d = abre();
    escolhe(*d, "cboEmp", "1 - PREFEITURA");
    auto* unidade = filho<QCheckBox>(*d, "checkUnidade");
    EXPECT_TRUE(unidade->isVisible());
    EXPECT_FALSE(filho<QWidget>(*d, "panelUnidade")->isVisible());
    unidade->click();
    EXPECT_TRUE(filho<QWidget>(*d, "panelUnidade")->isVisible());
    auto* lista = filho<QComboBox>(*d, "cboUnidade");
    QStringList itens;
    for (int i = 0; i < lista->count(); ++i)
        itens << lista->itemText(i);
    EXPECT_EQ(itens, QStringList({" ASSUME ASSINATURA DA ENTIDADE", "020100 - GABINETE", "020200 - SAUDE"}));
    escolhe(*d, "cboUnidade", "020200 - SAUDE");
    EXPECT_EQ(d->VarCodUNIDADE, "020200");
    filho<QLineEdit>(*d, "edNomeDIR")->setText("SECRETARIO SAUDE");
    filho<QPushButton>(*d, "BtnConfirma")->click();
    escolhe(*d, "cboUnidade", "020100 - GABINETE");
    // The name stored for 020200 must not appear under another unit of the same entity.
    EXPECT_EQ(lado(*d, "DIR"), "X|||");
    // The unit code is now part of the row, and the role index is 0 because no role was chosen.
    EXPECT_EQ(guardadas(), QStringList{"1/020200 SECRETARIO SAUDE 0"});
}

// Blank room between the entity list and the signature panels: none beyond the layout's spacing
// while the unit option and panel are hidden.
int folgaSobAsAssinaturas(TFDefineAssina& d) {
    QGroupBox* primeiro = nullptr;
    for (QGroupBox* g : d.findChildren<QGroupBox*>())
        if (g->title() == QLatin1String("Assinatura da Esquerda"))
            primeiro = g;
    auto* emp = d.findChild<QComboBox*>(QStringLiteral("cboEmp"));
    // The -1 for a missing widget fails the tests' check that the gap is at least 0.
    if (!primeiro || !emp)
        return -1;
    // The bottom edge of the list is mapped to dialog coordinates. The box's geometry is relative
    // to its parent, so the subtraction holds only while that parent is the dialog itself.
    return primeiro->geometry().top() - emp->mapTo(&d, QPoint(0, emp->height())).y();
}

TEST_F(DefineAssinaTest, TheHiddenUnitPanelLeavesNoGap) {
    struct Caso {
        const char* estado;
        bool marcaUnidade;
    } casos[] = {{"RO", false}, {"RR", false}, {"RR", true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estado + std::string(c.marcaUnidade ? " com unidade" : ""));
        cria(QStringLiteral("2026"),
             QStringLiteral("UPDATE CADCLI SET EST = '%1';\n").arg(QLatin1String(c.estado)));
        auto d = abre();
        // Positions and heights are measured below, so the window must be on screen and laid out
        // first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        // A layout can report a spacing of -1 when it has no single value; that counts as 0.
        const int espaco = std::max(d->layout()->spacing(), 0);
        EXPECT_LE(folgaSobAsAssinaturas(*d), espaco);
        EXPECT_GE(folgaSobAsAssinaturas(*d), 0);
        escolhe(*d, "cboEmp", "1 - PREFEITURA");
        auto* unidade = filho<QCheckBox>(*d, "checkUnidade");
        auto* painel = filho<QWidget>(*d, "panelUnidade");
        EXPECT_EQ(unidade->isVisible(), c.estado == std::string("RR"));
        if (c.marcaUnidade) {
            unidade->click();
            ASSERT_TRUE(painel->isVisible());
            // The panel stands between the list and the panels, whole.
            EXPECT_GE(folgaSobAsAssinaturas(*d), painel->height());
            // Hiding the panel again lets the checks below prove that its room is given back.
            unidade->click();
            ASSERT_FALSE(painel->isVisible());
        }
        // The unit option, when shown, takes its own height and nothing more.
        const int esperado = unidade->isVisible() ? unidade->height() + 2 * espaco : espaco;
        EXPECT_LE(folgaSobAsAssinaturas(*d), esperado);
        // The dialog must also return to its preferred height instead of staying stretched after
        // the panel closes.
        EXPECT_EQ(d->height(), d->sizeHint().height());
    }
}

} // namespace
