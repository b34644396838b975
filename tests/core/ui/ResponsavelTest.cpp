#include "KitTeste.h"

#include "core/DM.h"
#include "core/DMFixture.h"
#include "core/ui/DateEdit.h"
#include "core/ui/LocalizaDespesa.h"
#include "core/ui/Responsavel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// A row that passes every check; each case then spoils one or more fields.
void preencheValido(TClientDataSet& cds) {
    cds.FieldByName("CPF").setAsString("529.982.247-25");
    cds.FieldByName("NOME").setAsString("MARIA");
    cds.FieldByName("TIPO_RESP").setAsString("2");
    cds.FieldByName("DATA_INICIO").setAsDate(QDate(2026, 1, 1));
    cds.FieldByName("DATA_FIM").setAsDate(QDate(2026, 12, 31));
    cds.FieldByName("FONE").setAsString("32221100");
    cds.FieldByName("EMAIL").setAsString("m@x.br");
    cds.FieldByName("TIPO_ATOMOVIMENTACAO").setAsInteger(1);
    cds.FieldByName("TIPO_DOCMOVIMENTACAO").setAsInteger(1);
    cds.FieldByName("NRO_ATO").setAsString("12/2026");
    cds.FieldByName("DATA_ATOMOVIMENTACAO").setAsDate(QDate(2025, 12, 20));
    cds.FieldByName("ANO_ATOMOVIMENTACAO").setAsInteger(2025);
    cds.FieldByName("FK_TABUNIDADE").setAsInteger(10);
}

} // namespace

TEST(VerificaResponsavel, PrimeiraFalhaNaOrdem) {
    TClientDataSet cds;
    for (const char* t : {"CPF", "NOME", "TIPO_RESP", "FONE", "EMAIL", "NRO_ATO"})
        cds.AddFieldDef(t, TFieldType::ftString, 60);
    for (const char* d : {"DATA_INICIO", "DATA_FIM", "DATA_ATOMOVIMENTACAO"})
        cds.AddFieldDef(d, TFieldType::ftDate);
    for (const char* i : {"TIPO_ATOMOVIMENTACAO", "TIPO_DOCMOVIMENTACAO", "ANO_ATOMOVIMENTACAO"})
        cds.AddFieldDef(i, TFieldType::ftInteger);
    cds.AddFieldDef("FK_TABUNIDADE", TFieldType::ftLargeint);
    cds.CreateDataSet();
    const struct {
        std::vector<const char*> vazios;
        const char* cpf;
        const char* mensagem;
        const char* campo;
    } casos[] = {
        {{}, nullptr, "", ""},
        {{"CPF", "NOME"}, nullptr, "CPF não pode ser vazio!!!", "CPF"},
        {{}, "   .   .   -  ", "CPF não pode ser vazio!!!", "CPF"},
        {{"NOME"}, "529.982.247-24", "CsPF Inválido!!!", "CPF"},
        {{"NOME", "FONE"}, "11111111111", "CsPF Inválido!!!", "CPF"},
        {{"NOME", "FONE"}, nullptr, "Nome não pode ser vazio!!!", "NOME"},
        {{"TIPO_RESP"}, nullptr, "Tipo de Responsável não pode ser vazio!!!", "TIPO_RESP"},
        // an end date without a start date: the start is missing
        {{"DATA_INICIO"}, nullptr, "Data Inicial não pode ser vazio!!!", "DATA_INICIO"},
        // a start date without an end date: the end counts as the earliest date
        {{"DATA_FIM"}, nullptr, "Data Inicial não pode ser maior que Data Final!!!", "DATA_INICIO"},
        {{"FONE", "EMAIL"}, nullptr, "Telefone não pode ser vazio!!!", "FONE"},
        {{"EMAIL"}, nullptr, "Email não pode ser vazio!!!", "EMAIL"},
        {{"TIPO_ATOMOVIMENTACAO"}, nullptr, "Tipo de Nomeação não pode ser vazio!!!", "TIPO_ATOMOVIMENTACAO"},
        {{"TIPO_DOCMOVIMENTACAO"},
         nullptr,
         "Tipo do Docum. Ato não pode ser vazio!!!",
         "TIPO_DOCMOVIMENTACAO"},
        {{"NRO_ATO"}, nullptr, "Nº Ato Nomeação não pode ser vazio!!!", "NRO_ATO"},
        {{"DATA_ATOMOVIMENTACAO"}, nullptr, "Data do Ato não pode ser vazio!!!", "DATA_ATOMOVIMENTACAO"},
        {{"ANO_ATOMOVIMENTACAO"}, nullptr, "Ano do Ato não pode ser vazio!!!", "ANO_ATOMOVIMENTACAO"},
        {{"FK_TABUNIDADE"}, nullptr, "Unidade Orçamentária não pode ser vazio!!!", ""},
    };
    for (const auto& c : casos) {
        cds.EmptyDataSet();
        cds.Append();
        preencheValido(cds);
        for (const char* v : c.vazios)
            cds.FieldByName(v).Clear();
        if (c.cpf)
            cds.FieldByName("CPF").setAsString(c.cpf);
        const TFalhaResponsavel f = VerificaResponsavel(cds);
        EXPECT_EQ(f.mensagem.toStdString(), c.mensagem) << c.mensagem;
        EXPECT_EQ(f.campo.toStdString(), c.campo) << c.mensagem;
        cds.Cancel();
    }
    // The start date later than the end date.
    cds.Append();
    preencheValido(cds);
    cds.FieldByName("DATA_FIM").setAsDate(QDate(2025, 12, 31));
    EXPECT_EQ(VerificaResponsavel(cds).mensagem, "Data Inicial não pode ser maior que Data Final!!!");
}

namespace {

class ResponsavelTela : public DMFixture {
protected:
    void SetUp() override {
        AppTeste();
        DMFixture::SetUp();
    }
    // Accepts the first row of the budget-unit search once it is on screen.
    static void aceitaUnidade() {
        QTimer::singleShot(20, [] {
            if (auto* d = qobject_cast<TFrmLocalizaDespesa*>(QApplication::activeModalWidget()))
                d->btnOk->click();
            else
                aceitaUnidade();
        });
    }
    // Exercise 2026, one entity and one budget unit; the register opened on it and made the active
    // window, so that keys and focus behave as for the user.
    QString abreNoExercicio2026(std::unique_ptr<TDM>& dm, std::unique_ptr<TfrmResponsavel>& tela) {
        const QString base = criaContabil(
            "2026", "INSERT INTO CADCLI (EST, MEXER, EMPRESA) VALUES ('RO', '2026', 1);"
                    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'PREFEITURA', 77);"
                    "INSERT INTO TABUNIDADE (PK_TABUNIDADE, PODER, ORGAO, UNIDADE, NOME, CODLO) "
                    "VALUES (10, '02', '01', '01', 'GABINETE', '0201001');");
        settingsAno("2026");
        dm = std::make_unique<TDM>();
        tela = std::make_unique<TfrmResponsavel>(nullptr, dm.get());
        tela->show();
        tela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(tela.get()));
        return base;
    }
    // Everything but the dates, as the user fills it.
    static void preencheSemDatas(TfrmResponsavel& tela) {
        tela.DBEdit1->setText("52998224725");
        tela.DBEdit2->setText("MARIA");
        tela.DBEdit12->setText("32221100");
        tela.DBEdit14->setText("m@x.br");
        tela.cbTipoResponsavel->setCurrentIndex(2);
        tela.DBEdit5->setText("12/2026");
        tela.DBEdit3->setText("2025");
        tela.RzDBComboBox2->setCurrentIndex(1);
        tela.RzDBComboBox3->setCurrentIndex(1);
        tela.EdEmpresa->setText("1");
        aceitaUnidade();
        tela.btncodlo->click();
    }
    static void digitaData(TEvDBDateEdit* d, const QString& teclas) {
        // A search dialog that was open may have left the register inactive.
        d->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d->window()));
        d->setFocus();
        EXPECT_TRUE(Espera([d] { return d->hasFocus(); }));
        d->selectAll();
        QTest::keyClick(d, Qt::Key_Delete);
        d->setCursorPosition(0);
        QTest::keyClicks(d, teclas);
    }
    QString responsaveis(const QString& base) {
        return valor(
            base,
            "SELECT LIST(CODIGO || '|' || EMPRESA || '|' || CPF || '|' || NOME || '|' || TIPO_RESP || "
            "'|' || FK_TABUNIDADE || '|' || IIF(PK_RESPONSAVEIS > 0, 'chave', '-'), ';') FROM RESPONSAVEIS");
    }
};

} // namespace

// Exercise 2026: type 8 is offered; a person is inserted through the screen, checked, given the
// next code and saved with the chosen entity and budget unit; a missing start date is refused.
TEST_F(ResponsavelTela, InsereConfereEGrava) {
    const QString base =
        criaContabil("2026", "INSERT INTO CADCLI (EST, MEXER, EMPRESA) VALUES ('RO', '2026', 1);"
                             "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'PREFEITURA', 77);"
                             "INSERT INTO TABUNIDADE (PK_TABUNIDADE, PODER, ORGAO, UNIDADE, NOME, CODLO) "
                             "VALUES (10, '02', '01', '01', 'GABINETE', '0201001');"
                             "INSERT INTO TABUNIDADE (PK_TABUNIDADE, PODER, ORGAO, UNIDADE, NOME, CODLO) "
                             "VALUES (11, '99', '99', '99', 'EXTRA', '9999999');");
    settingsAno("2026");
    TDM dm;
    RespondeDialogos dialogos;
    TfrmResponsavel tela(nullptr, &dm);
    tela.show();
    EXPECT_EQ(tela.cbTipoResponsavel->itemText(tela.cbTipoResponsavel->count() - 1),
              "08 - Chefe de Poder / Dirigente Máximo");
    EXPECT_FALSE(tela.BtnOk->isEnabled());
    EXPECT_FALSE(tela.DBEdit1->isEnabled());

    tela.BtnIncluir->click();
    EXPECT_TRUE(tela.BtnOk->isEnabled());
    EXPECT_TRUE(tela.DBEdit1->isEnabled());
    EXPECT_FALSE(tela.BtnIncluir->isEnabled());
    QTest::keyClicks(tela.DBEdit1, "529a98224725");
    EXPECT_EQ(tela.DBEdit1->text(), "52998224725"); // only digits can be typed
    tela.DBEdit2->setText("MARIA");
    tela.DBEdit12->setText("32221100");
    tela.DBEdit14->setText("m@x.br");
    tela.cbTipoResponsavel->setCurrentIndex(8);
    tela.EdtFim->setText("31/12/2026");
    tela.DBEdit5->setText("12/2026");
    tela.DBEdit3->setText("2025");
    tela.EvDBDateEdit1->setText("20/12/2025");
    tela.RzDBComboBox2->setCurrentIndex(1);
    tela.RzDBComboBox3->setCurrentIndex(2);
    tela.EdEmpresa->setText("1");
    aceitaUnidade();
    tela.btncodlo->click();
    EXPECT_EQ(tela.EdtPoder->text() + tela.EdtOrgao->text() + tela.EdtUnidade->text(), "020101");

    tela.BtnOk->click();
    ASSERT_EQ(dialogos.pedidos.size(), 1u);
    EXPECT_EQ(dialogos.pedidos[0].texto, "Data Inicial não pode ser vazio!!!");
    EXPECT_EQ(dialogos.pedidos[0].titulo, "OK");
    EXPECT_EQ(responsaveis(base), "");
    EXPECT_TRUE(tela.BtnOk->isEnabled()); // still editing

    tela.EdtInicio->setText("01/01/2026");
    tela.BtnOk->click();
    EXPECT_EQ(dialogos.pedidos.size(), 1u);
    EXPECT_EQ(responsaveis(base), "1|1|52998224725|MARIA|8|10|chave");
    EXPECT_FALSE(tela.BtnOk->isEnabled());
    ASSERT_EQ(tela.DBGrid1->rowCount(), 1);
    EXPECT_EQ(tela.DBGrid1->item(0, 1)->text(), "MARIA");

    // The next person gets the next code.
    tela.BtnIncluir->click();
    tela.DBEdit1->setText("11144477735");
    tela.DBEdit2->setText("JOSE");
    tela.BtnOk->click();
    EXPECT_EQ(dialogos.pedidos.back().texto, "Tipo de Responsável não pode ser vazio!!!");
    tela.BtnCancel->click();
    EXPECT_EQ(dm.cdsResponsavel.RecordCount(), 1);
    tela.close();
}

// The date boxes complete what is typed as they are left or when "&Confirmar" is pressed with the
// box still focused: 31/02 becomes the last day of February and is saved, not taken for empty. The
// calendar button picks a date.
TEST_F(ResponsavelTela, DatasCompletadasECalendario) {
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TfrmResponsavel> tela;
    const QString base = abreNoExercicio2026(dm, tela);
    RespondeDialogos dialogos;
    tela->BtnIncluir->click();
    preencheSemDatas(*tela);
    for (TEvDBDateEdit* d : {tela->EdtInicio, tela->EdtFim, tela->EvDBDateEdit1}) {
        EXPECT_TRUE(d->ShowButton()) << d->objectName().toStdString();
        EXPECT_TRUE(d->isEnabled()) << d->objectName().toStdString();
        EXPECT_FALSE(d->isReadOnly()) << d->objectName().toStdString();
    }
    digitaData(tela->EdtInicio, "31022026");
    digitaData(tela->EdtFim, "5.3.27"); // leaving EdtInicio completes it
    EXPECT_EQ(tela->EdtInicio->text(), "28/02/2026");

    // The act date from the calendar.
    tela->EvDBDateEdit1->setFocus();
    QTest::mouseClick(tela->EvDBDateEdit1->findChild<QToolButton*>("btnCalendario"), Qt::LeftButton);
    TFrmDBDateEdCal* calendario = tela->EvDBDateEdit1->Calendario();
    ASSERT_NE(calendario, nullptr);
    ASSERT_TRUE(Espera([calendario] { return calendario->isVisible(); }));
    calendario->SetActiveDate(QDate(2025, 12, 20));
    QTest::keyClick(calendario, Qt::Key_Return);
    EXPECT_FALSE(calendario->isVisible());
    EXPECT_EQ(tela->EvDBDateEdit1->text(), "20/12/2025");

    // "&Confirmar" while EdtFim still has the focus and holds what was typed.
    EXPECT_TRUE(Espera([&] { return tela->EvDBDateEdit1->hasFocus(); }));
    digitaData(tela->EdtFim, "31042027");
    EXPECT_EQ(tela->EdtFim->text(), "31/04/2027");
    tela->BtnOk->click();
    EXPECT_TRUE(dialogos.pedidos.empty()) << dialogos.pedidos[0].texto.toStdString();
    EXPECT_EQ(
        valor(base, "SELECT DATA_INICIO || ' ' || DATA_FIM || ' ' || DATA_ATOMOVIMENTACAO FROM RESPONSAVEIS"),
        "2026-02-28 2027-04-30 2025-12-20");
    ASSERT_EQ(tela->DBGrid1->rowCount(), 1);
    EXPECT_EQ(tela->DBGrid1->item(0, 3)->text(), "28/02/2026");
    EXPECT_EQ(tela->DBGrid1->item(0, 4)->text(), "30/04/2027");
}

// While a person is being edited Esc does nothing (its button is off), from any box, and neither
// does closing the window (title bar, Alt+F4); once the edit is cancelled Esc closes the register.
TEST_F(ResponsavelTela, EscNaoDescartaAEdicao) {
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TfrmResponsavel> tela;
    abreNoExercicio2026(dm, tela);
    tela->BtnIncluir->click();
    EXPECT_FALSE(tela->BtnSair->isEnabled());
    ASSERT_TRUE(Espera([&] { return tela->DBEdit1->hasFocus(); }));
    QTest::keyClicks(tela->DBEdit1, "529982");
    for (QWidget* w :
         std::initializer_list<QWidget*>{tela->DBEdit1, tela->EdtInicio, tela->cbTipoResponsavel}) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_TRUE(tela->isVisible()) << w->objectName().toStdString();
    }
    EXPECT_FALSE(tela->close());
    EXPECT_TRUE(tela->isVisible());
    EXPECT_EQ(dm->cdsResponsavel.State(), TDataSetState::dsInsert);
    EXPECT_EQ(tela->DBEdit1->text(), "529982");

    tela->BtnCancel->click();
    EXPECT_TRUE(tela->BtnSair->isEnabled());
    QTest::keyClick(tela->DBGrid1, Qt::Key_Escape);
    EXPECT_FALSE(tela->isVisible());
}

// Tab, Enter and Down go through the boxes as the form reads, row by row and left to right (the
// drop-down boxes in their places); Up goes back.
TEST_F(ResponsavelTela, TabulacaoNaOrdemDoFormulario) {
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TfrmResponsavel> tela;
    abreNoExercicio2026(dm, tela);
    tela->BtnIncluir->click();
    ASSERT_TRUE(Espera([&] { return tela->DBEdit1->hasFocus(); }));
    const QStringList esperada = {
        "DBEdit2",   "EdtDDD",        "DBEdit12",      "DBEdit14",  "cbTipoResponsavel",
        "EdtInicio", "EdtFim",        "DBEdit5",       "DBEdit3",   "EvDBDateEdit1",
        "DBEdit7",   "RzDBComboBox2", "RzDBComboBox3", "EdEmpresa", "btnEntidade",
        "btncodlo",  "BtnOk",         "BtnCancel",     "DBEdit1"};
    QStringList percorrida;
    for (int i = 0; i < esperada.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        percorrida << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    EXPECT_EQ(percorrida, esperada);

    tela->EdtDDD->setFocus();
    QTest::keyClick(tela->EdtDDD, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), tela->DBEdit12);
    QTest::keyClick(tela->DBEdit12, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), tela->DBEdit14);
    QTest::keyClick(tela->DBEdit14, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), tela->DBEdit12);

    // In the drop-down boxes too: Down and Up move on and back and leave the choice as it was;
    // Alt+Down still opens the list.
    const struct {
        QComboBox* caixa;
        QWidget* seguinte;
        QWidget* anterior;
    } combos[] = {
        {tela->cbTipoResponsavel, tela->EdtInicio, tela->DBEdit14},
        {tela->RzDBComboBox2, tela->RzDBComboBox3, tela->DBEdit7},
        {tela->RzDBComboBox3, tela->EdEmpresa, tela->RzDBComboBox2},
    };
    for (const auto& c : combos) {
        const std::string nome = c.caixa->objectName().toStdString();
        c.caixa->setCurrentIndex(1);
        c.caixa->setFocus();
        QTest::keyClick(c.caixa, Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), c.seguinte) << nome;
        c.caixa->setFocus();
        QTest::keyClick(c.caixa, Qt::Key_Up);
        EXPECT_EQ(QApplication::focusWidget(), c.anterior) << nome;
        EXPECT_EQ(c.caixa->currentIndex(), 1) << nome;
    }
    tela->RzDBComboBox2->setFocus();
    QTest::keyClick(tela->RzDBComboBox2, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(Espera([&] { return tela->RzDBComboBox2->view()->isVisible(); }));
    tela->RzDBComboBox2->hidePopup();
    tela->BtnCancel->click();
}

// Each box takes what its column holds and no more (the columns of RESPONSAVEIS): a person whose
// name or area code was typed too long is saved with what fits, not refused by the database.
TEST_F(ResponsavelTela, CaixasLimitadasAsColunas) {
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TfrmResponsavel> tela;
    const QString base = abreNoExercicio2026(dm, tela);
    RespondeDialogos dialogos;
    tela->BtnIncluir->click();
    preencheSemDatas(*tela);
    const struct {
        QLineEdit* caixa;
        int tamanho;
    } caixas[] = {
        {tela->DBEdit1, 14},  {tela->DBEdit2, 60}, {tela->EdtDDD, 2},   {tela->DBEdit12, 11},
        {tela->DBEdit14, 50}, {tela->DBEdit5, 15}, {tela->DBEdit7, 50},
    };
    for (const auto& c : caixas) {
        c.caixa->clear();
        c.caixa->setFocus();
        QTest::keyClicks(c.caixa, QString(c.tamanho + 5, u'7'));
        EXPECT_EQ(c.caixa->text().size(), c.tamanho) << c.caixa->objectName().toStdString();
    }
    tela->DBEdit1->setText("52998224725");
    tela->EdtInicio->setText("01/01/2026");
    tela->EdtFim->setText("31/12/2026");
    tela->EvDBDateEdit1->setText("20/12/2025");
    tela->BtnOk->click();
    EXPECT_TRUE(dialogos.pedidos.empty()) << dialogos.pedidos[0].texto.toStdString();
    EXPECT_EQ(valor(base, "SELECT CHAR_LENGTH(NOME) || '|' || DDDFONE FROM RESPONSAVEIS"), QString("60|77"));
}

// Back to browsing (after a save or a cancel by its Alt key, the focus in a date box), the
// disabled date boxes show their dates without a selection.
TEST_F(ResponsavelTela, DatasDesabilitadasSemSelecao) {
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TfrmResponsavel> tela;
    abreNoExercicio2026(dm, tela);
    RespondeDialogos dialogos;
    for (Qt::Key tecla : {Qt::Key_C, Qt::Key_R}) {
        tela->BtnIncluir->click();
        preencheSemDatas(*tela);
        tela->EdtInicio->setText("01/01/2026");
        tela->EdtFim->setText("31/12/2026");
        tela->EvDBDateEdit1->setText("20/12/2025");
        digitaData(tela->EdtInicio, "01012026");
        QTest::keyClick(QApplication::focusWidget(), tecla, Qt::AltModifier);
        // The shortcut presses the button a moment later, as a click seen on screen.
        ASSERT_TRUE(Espera([&] { return !tela->BtnOk->isEnabled(); })) << tecla;
        QApplication::processEvents();
        EXPECT_TRUE(dialogos.pedidos.empty()) << dialogos.pedidos[0].texto.toStdString();
        for (TEvDBDateEdit* d : {tela->EdtInicio, tela->EdtFim, tela->EvDBDateEdit1}) {
            EXPECT_FALSE(d->isEnabled()) << d->objectName().toStdString();
            EXPECT_FALSE(d->hasSelectedText()) << d->objectName().toStdString() << " " << int(tecla);
        }
    }
}

// What the register shows is not cut: each column of the list is as wide as its values (a
// formatted CPF), and the e-mail box shows a usual address whole.
TEST_F(ResponsavelTela, ListaECaixasMostramOsValoresInteiros) {
    const QString email = "contabilidade@santaluziadooeste.ro.gov.br";
    criaContabil("2026",
                 "INSERT INTO CADCLI (EST, MEXER, EMPRESA) VALUES ('RO', '2026', 1);"
                 "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'PREFEITURA', 77);"
                 "INSERT INTO RESPONSAVEIS (PK_RESPONSAVEIS, CODIGO, EMPRESA, CPF, NOME, TIPO_RESP, EMAIL, "
                 "DATA_INICIO, DATA_FIM) VALUES (1, 1, 1, '390.533.447-05', 'CLAUDIA REGINA LIMA', '2', '" +
                     email + "', '2026-01-01', '2026-12-31');");
    settingsAno("2026");
    TDM dm;
    RespondeDialogos dialogos;
    TfrmResponsavel tela(nullptr, &dm);
    tela.show();
    QApplication::processEvents();
    ASSERT_EQ(tela.DBGrid1->rowCount(), 1);
    for (int c = 0; c < tela.DBGrid1->columnCount(); ++c) {
        const QString valor = tela.DBGrid1->item(0, c)->text();
        // The text and the cell's margins on both sides.
        EXPECT_GE(tela.DBGrid1->columnWidth(c), tela.DBGrid1->fontMetrics().horizontalAdvance(valor) + 6)
            << valor.toStdString();
    }
    EXPECT_EQ(tela.DBGrid1->item(0, 0)->text(), "390.533.447-05");

    QLineEdit* caixa = tela.DBEdit14;
    ASSERT_EQ(caixa->text(), email);
    // Whole: going from the first to the last character scrolls nothing.
    const auto cursor = [caixa] { return caixa->inputMethodQuery(Qt::ImCursorRectangle).toRect(); };
    caixa->setCursorPosition(0);
    const int inicio = cursor().left();
    caixa->setCursorPosition(email.size());
    EXPECT_EQ(cursor().left() - inicio, caixa->fontMetrics().horizontalAdvance(email));
    EXPECT_LE(cursor().right(), caixa->contentsRect().right());
    tela.close();
}
