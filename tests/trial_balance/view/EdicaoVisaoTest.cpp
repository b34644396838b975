#include "VisaoFixture.h"
#include "core/Aplicacao.h"
#include "core/Dialogo.h"
#include "core/data/FDQuery.h"
#include "core/text/GlobaisDM.h"
#include "core/ui/Dialogs.h"
#include "support/MensagensSimples.h"
#include "tests/core/ui/KitTeste.h"
#include "trial_balance/view/BalanceteVisao.h"
#include "trial_balance/view/MascaraEdicao.h"
#include "trial_balance/view/ModeloBalancete.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>

using namespace visao;

namespace {

const QString kMascaraRO = QStringLiteral("!9.9.9.9.9.99.99.99.99.99;0;_");

TEST(MascaraEdicao, ConverteAMascaraEOValor) {
    struct Caso {
        const char* mascara;
        const char* qt;
        const char* valor;   // stored
        const char* exibido; // laid into the mask
        const char* editado; // a line edit's text
        const char* lido;    // stored from it
    };
    const Caso casos[] = {
        // The account mask of RO: literals not stored, blank "_".
        {"!9.9.9.9.9.99.99.99.99.99;0;_", "0.0.0.0.0.00.00.00.00.00;_", "111000000000000",
         "1.1.1.0.0.00.00.00.00.00", "1.1.2.0.0.__.__.__.__.__", "11200"},
        // A value shorter than the mask leaves the last positions blank.
        {"!9.9.9.9.9.99.99;0;_", "0.0.0.0.0.00.00;_", "82211010", "8.2.2.1.1.01.0 ", "8.2.2.1.1.01.00",
         "822110100"},
        // Literals stored with the value.
        {"99/99/9999;1;_", "00/00/0000;_", "31/12/2026", "31/12/2026", "31/12/2026", "31/12/2026"},
        // A literal that is a position character in Qt's notation, and a required digit.
        {"\\A09;0;*", "\\A90;*", "12", "A12", "A1*", "1"},
        // No mask: the value as it is.
        {"", "", "123", "123", "123", "123"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mascara);
        const TMascaraEdicao m(QString::fromLatin1(c.mascara));
        EXPECT_EQ(m.MascaraQt(), QLatin1String(c.qt));
        EXPECT_EQ(m.Exibe(QString::fromLatin1(c.valor)), QLatin1String(c.exibido));
        EXPECT_EQ(m.Valor(QString::fromLatin1(c.editado)), QLatin1String(c.lido));
    }
}

// Period 5 of entity 1, every row with its indicator, and the same accounts for entity 2:
//   100 (synthetic) 100,00 + D 50,00 - C 20,00 = 130,00; 111 (F) the same; 210 (-) -100,00 - C 30,00.
QString periodo5() {
    return saldoSql(5, 1, k100, "100.00", "50.00", "20.00", "130.00", "-") +
           saldoSql(5, 1, k111, "100.00", "50.00", "20.00", "130.00", "F") +
           saldoSql(5, 1, k210, "-100.00", "0", "30.00", "-130.00", "-") +
           saldoSql(5, 2, k111, "5.00", "0", "0", "5.00", "F") +
           saldoSql(5, 2, k210, "-5.00", "0", "0", "-5.00", "-");
}

class EdicaoVisaoTest : public VisaoFixture {
protected:
    void SetUp() override {
        AppTeste();
        m_mascara = vMascaraConta;
        AplicaMascaraConta(kMascaraRO);
        cria(QStringLiteral("2026"), periodo5());
        respondeCom(mrOk);
        CapturaMensagens([this](const QString& t, const QString&, TIconeMensagem) { mensagens << t; });
        v = std::make_unique<TBalanceteVisao>(*conexao, *cadCli, *arquivos);
    }
    void TearDown() override {
        CapturaMensagens({});
        AplicaMascaraConta(m_mascara);
        VisaoFixture::TearDown();
    }

    // The row of one entity and account in the view; -1 when absent.
    int linha(int ug, const QString& balco) {
        auto& q = v->qryBalancete;
        int i = 0;
        for (q.First(); !q.Eof(); q.Next(), ++i)
            if (q.FieldByName("UG").AsInteger() == ug && q.FieldByName("BALCO").AsString() == balco)
                return i;
        return -1;
    }
    // What the table holds for one entity and account of period 5: "final indicator", or "" when
    // no row; "?" when more than one.
    QString gravado(int ug, const QString& balco) {
        TFDQuery q(conexao.get());
        q.setSQL(QStringLiteral("SELECT SALDO_FINAL, ISF, DB FROM CONPLA_TCE_MES WHERE MES = 5 AND UG = :UG "
                                "AND BALCO = :BALCO"));
        q.ParamByName(u"UG").setAsInteger(ug);
        q.ParamByName(u"BALCO").setAsString(balco);
        q.Open();
        if (q.IsEmpty())
            return {};
        if (q.RecordCount() > 1)
            return QStringLiteral("?");
        return q.FieldByName(u"SALDO_FINAL").AsCurrency().toDecimal().rescaled(2).toPlain() + u' ' +
               q.FieldByName(u"ISF").AsString() + u' ' + q.FieldByName(u"DB").AsString();
    }

    std::unique_ptr<TBalanceteVisao> v;
    QStringList mensagens;
    QString m_mascara;
};

// Before 2010, with both the opening and the loaded closing file stored, the view asks which to
// show, with three buttons of its own laid out by hand.
TEST_F(EdicaoVisaoTest, TheOpeningQuestionShowsItsOwnButtons) {
    v.reset();
    cria(QStringLiteral("2009"), saldoSql(-1, 1, k111, "0", "0", "0", "-1.00", "-") +
                                     saldoSql(0, 1, k111, "0", "0", "0", "0.00", "-"));
    DefineRespondeDialogo({});
    InstalaKitDialogos();
    struct Botao {
        QString texto;
        int x, largura;
        bool mao;
        bool operator==(const Botao&) const = default;
    };
    struct Caso {
        const char* clica; // null: Escape
        const char* mes;
    };
    const Caso casos[] = {{"&Abertura", "0"}, {"&XML", "-1"}, {nullptr, "vazio"}, {"&Cancelar", "vazio"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clica ? c.clica : "Escape");
        QString titulo, texto;
        std::vector<Botao> botoes;
        QuandoModal([&](QWidget* w) {
            titulo = w->windowTitle();
            if (auto* l = w->findChild<QLabel*>(QStringLiteral("lblTexto")))
                texto = l->text().remove(QChar(0x200B));
            QPushButton* alvo = nullptr;
            for (QPushButton* b : w->findChildren<QPushButton*>()) {
                botoes.push_back(
                    {b->text(), b->x(), b->width(), b->cursor().shape() == Qt::PointingHandCursor});
                if (c.clica && b->text() == QLatin1String(c.clica))
                    alvo = b;
            }
            if (alvo)
                alvo->click();
            else
                QTest::keyClick(w, Qt::Key_Escape);
        });
        TBalanceteVisao visao(*conexao, *cadCli, *arquivos);
        visao.VISUALIZAR("1", 0, 0, true, false, {}, true, {}, false);
        EXPECT_EQ(titulo, QStringLiteral("BALANCETE"));
        EXPECT_EQ(texto, QStringLiteral(
                             "Visualizar a <Abertura atual> ou <XML carregado contendo o encerramento> "));
        EXPECT_EQ(botoes, (std::vector<Botao>{
                              {QStringLiteral("&Abertura"), 14, 80, true},
                              {QStringLiteral("&XML"), 102, 80, true},
                              {QStringLiteral("&Cancelar"), 187, 80, true},
                          }));
        EXPECT_EQ(visao.qryBalancete.IsEmpty() ? QStringLiteral("vazio")
                                               : visao.qryBalancete.FieldByName("MES").AsString(),
                  QLatin1String(c.mes));
    }
    DefineApresentaDialogo({});
}

// The grid shows the amounts in "#,##0.00" and the account code under the account mask, and edits
// the code in a line edit under that mask.
TEST_F(EdicaoVisaoTest, TheGridShowsTheFormatsAndEditsTheCodeUnderTheMask) {
    v->VISUALIZAR("1", 5, 0, true, false, {}, true, {}, false);
    TModeloBalancete modelo(*v);
    const int balco = v->qryBalancete.FieldIndex(u"BALCO");
    const int si = v->qryBalancete.FieldIndex(u"SALDO_INICIAL");
    const int sf = v->qryBalancete.FieldIndex(u"SALDO_FINAL");
    const int ug = v->qryBalancete.FieldIndex(u"UG");
    const int l210 = linha(1, k210);
    ASSERT_GE(l210, 0);
    EXPECT_EQ(modelo.data(modelo.index(l210, balco)).toString(), QStringLiteral("2.1.0.0.0.00.00.00.00.00"));
    EXPECT_EQ(modelo.data(modelo.index(l210, balco), Qt::EditRole).toString(), k210);
    EXPECT_EQ(modelo.data(modelo.index(l210, si)).toString(), QStringLiteral("-100,00"));
    EXPECT_EQ(modelo.data(modelo.index(l210, sf), Qt::EditRole).toString(), QStringLiteral("-130,00"));
    EXPECT_EQ(modelo.data(modelo.index(l210, ug)).toString(), QStringLiteral("1"));
    EXPECT_EQ(modelo.headerData(sf, Qt::Horizontal).toString(), QStringLiteral("SALDO_FINAL"));
    EXPECT_FALSE(modelo.flags(modelo.index(l210, v->qryBalancete.FieldIndex(u"TITCO"))) & Qt::ItemIsEditable);
    EXPECT_TRUE(modelo.flags(modelo.index(l210, sf)) & Qt::ItemIsEditable);

    QTableView grade;
    grade.setModel(&modelo);
    TDelegadoBalancete delegado(*v);
    grade.setItemDelegate(&delegado);
    grade.resize(900, 300);
    grade.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grade));
    // An amount typed with its thousands, as the edit format writes it.
    ASSERT_TRUE(modelo.setData(modelo.index(linha(1, k111), sf), QStringLiteral("-1.350,75")));
    EXPECT_EQ(grade.model()->index(linha(1, k111), sf).data().toString(), QStringLiteral("-1.350,75"));

    const QModelIndex codigo = modelo.index(linha(1, k210), balco);
    grade.setCurrentIndex(codigo);
    grade.edit(codigo);
    auto* editor = grade.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->inputMask(), QStringLiteral("0.0.0.0.0.00.00.00.00.00;_"));
    EXPECT_EQ(editor->displayText(), QStringLiteral("2.1.0.0.0.00.00.00.00.00"));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("211000000000000"));
    EXPECT_EQ(editor->displayText(), QStringLiteral("2.1.1.0.0.00.00.00.00.00"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The code is stored without the mask's literals; the row moved in the view's order.
    EXPECT_TRUE(Espera([&] { return linha(1, QStringLiteral("211000000000000")) >= 0; }));
    EXPECT_EQ(linha(1, k210), -1);
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_TRUE(caixas.isEmpty());
}

// Edits reach CONPLA_TCE_MES, each row found by its period, entity, account and indicator.
TEST_F(EdicaoVisaoTest, EditsAreWrittenBackByTheirKeyFields) {
    v->VISUALIZAR("1", 5, 0, true, false, {}, true, {}, false);
    TModeloBalancete modelo(*v);
    const int sf = v->qryBalancete.FieldIndex(u"SALDO_FINAL");
    ASSERT_TRUE(modelo.setData(modelo.index(linha(1, k111), sf), QStringLiteral("2.000,50")));
    ASSERT_TRUE(modelo.setData(modelo.index(linha(1, k210), sf), QStringLiteral("-2000,50")));
    // The computed columns follow the edit.
    auto& q = v->qryBalancete;
    ASSERT_TRUE(q.Locate("BALCO;UG", QVariantList{k210, 1}));
    EXPECT_EQ(q.FieldByName("SALDO_FINAL_C").AsCurrency(), Currency::parse(u"-2000.50"));
    EXPECT_EQ(q.FieldByName("SALDO_FINAL_C_SOMA").AsCurrency(), Currency::parse(u"-2000.50"));
    EXPECT_EQ(q.FieldByName("SALDO_FINAL_D").AsCurrency(), Currency());

    // Meanwhile a recomputation replaced entity 1's account 210 (another key, the same row).
    db->exec(
        QStringLiteral("DELETE FROM CONPLA_TCE_MES WHERE MES = 5 AND UG = 1 AND BALCO = '%1';\n").arg(k210) +
        saldoSql(5, 1, k210, "-100.00", "0", "30.00", "-130.00", "-"));
    EXPECT_EQ(v->GravaAlteracoes(), 0);
    EXPECT_EQ(gravado(1, k111), QStringLiteral("2000.50 F -1"));
    EXPECT_EQ(gravado(1, k210), QStringLiteral("-2000.50 - -1"));
    // Entity 2's rows of the same accounts are not touched.
    EXPECT_EQ(gravado(2, k111), QStringLiteral("5.00 F -1"));
    EXPECT_EQ(gravado(2, k210), QStringLiteral("-5.00 - -1"));
    EXPECT_EQ(q.ChangeCount(), 0);
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(EdicaoVisaoTest, ANewRowIsInsertedWithTheKeyTheDatabaseGives) {
    v->VISUALIZAR("1", 5, 0, true, false, {}, true, {}, false);
    auto& q = v->qryBalancete;
    q.Append();
    EXPECT_EQ(q.FieldByName("PK_CONPLA_TCE_MES").AsInteger(), -1);
    q.FieldByName("MES").setAsInteger(5);
    q.FieldByName("UG").setAsInteger(3);
    q.FieldByName("BALCO").setAsString(k111);
    q.FieldByName("ISF").setAsString(QStringLiteral("P"));
    q.FieldByName("SALDO_FINAL").setAsCurrency(Currency::parse(u"42.10"));
    ASSERT_TRUE(v->Posta(q));
    EXPECT_EQ(v->GravaAlteracoes(), 0);
    EXPECT_EQ(gravado(3, k111), QStringLiteral("42.10 P -1"));
    TFDQuery k(conexao.get());
    k.Open(QStringLiteral("SELECT PK_CONPLA_TCE_MES FROM CONPLA_TCE_MES WHERE MES = 5 AND UG = 3"));
    EXPECT_GT(k.Fields(0).AsLargeInt(), 0);
}

// A row the database no longer holds goes to the reconcile handler's message and stays to be
// written again; the other rows are written.
TEST_F(EdicaoVisaoTest, ARowTheTableLostGoesToTheReconcileMessage) {
    v->VISUALIZAR("1", 5, 0, true, false, {}, true, {}, false);
    TModeloBalancete modelo(*v);
    const int sf = v->qryBalancete.FieldIndex(u"SALDO_FINAL");
    ASSERT_TRUE(modelo.setData(modelo.index(linha(1, k111), sf), QStringLiteral("1,00")));
    ASSERT_TRUE(modelo.setData(modelo.index(linha(1, k210), sf), QStringLiteral("-1,00")));
    db->exec(
        QStringLiteral("DELETE FROM CONPLA_TCE_MES WHERE MES = 5 AND UG = 1 AND BALCO = '%1';\n").arg(k111));
    EXPECT_EQ(v->GravaAlteracoes(), 1);
    EXPECT_EQ(mensagens, QStringList{QStringLiteral(
                             "Ocorreram Problemas...\rRecord not found or changed by another user")});
    EXPECT_EQ(gravado(1, k210), QStringLiteral("-1.00 - -1"));
    EXPECT_EQ(gravado(1, k111), QString());
    EXPECT_EQ(v->qryBalancete.ChangeCount(), 1);
}

// An edit the row cannot take is refused with the view's message (a post) or the application's
// (a text that is no amount), and the row keeps what it had.
TEST_F(EdicaoVisaoTest, RefusedEditsLeaveTheRowAsItWas) {
    // Every entity: the consolidated row of an account is a sum with no stored row of its own, so
    // the grid does not edit it at all; the entities' rows are edited as ever.
    v->VISUALIZAR("", 5, 1, true, false, {}, true, {}, false);
    TModeloBalancete modelo(*v);
    const int sf = v->qryBalancete.FieldIndex(u"SALDO_FINAL");
    const int consolidada = linha(0, k111);
    ASSERT_GE(consolidada, 0);
    for (int c = 0; c < modelo.columnCount(); ++c)
        EXPECT_FALSE(modelo.flags(modelo.index(consolidada, c)) & Qt::ItemIsEditable)
            << modelo.Campo(c).toStdString();
    EXPECT_TRUE(modelo.flags(modelo.index(linha(2, k111), sf)) & Qt::ItemIsEditable);
    EXPECT_FALSE(modelo.setData(modelo.index(consolidada, sf), QStringLiteral("9,99")));
    EXPECT_TRUE(caixas.isEmpty());
    EXPECT_EQ(modelo.data(modelo.index(consolidada, sf)).toString(), QStringLiteral("135,00"));
    QTableView grade;
    grade.setModel(&modelo);
    grade.show();
    const QModelIndex soma = modelo.index(consolidada, sf);
    grade.setCurrentIndex(soma);
    grade.edit(soma);
    EXPECT_EQ(grade.findChild<QLineEdit*>(), nullptr);

    const int l111 = linha(1, k111);
    EXPECT_FALSE(modelo.setData(modelo.index(l111, sf), QStringLiteral("1,2,3")));
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains(QStringLiteral("'1,2,3' não é um número válido")))
        << mensagens[0].toStdString();
    EXPECT_EQ(modelo.data(modelo.index(l111, sf)).toString(), QStringLiteral("130,00"));
    EXPECT_EQ(v->qryBalancete.ChangeCount(), 0);
}

// An amount edited on a row stored without an indicator (shown "-") is written to that row, which
// keeps its empty indicator.
TEST_F(EdicaoVisaoTest, ARowStoredWithoutIndicatorIsWritten) {
    // Period 3 of the fixture: entity 1's accounts 111 and 210 have no indicator.
    v->VISUALIZAR("1", 3, 0, true, false, {}, true, {}, false);
    TModeloBalancete modelo(*v);
    const int sf = v->qryBalancete.FieldIndex(u"SALDO_FINAL");
    const int isf = v->qryBalancete.FieldIndex(u"ISF");
    const int l111 = linha(1, k111);
    ASSERT_GE(l111, 0);
    EXPECT_EQ(modelo.data(modelo.index(l111, isf)).toString(), QStringLiteral("-"));
    ASSERT_TRUE(modelo.setData(modelo.index(l111, sf), QStringLiteral("1.200,00")));
    ASSERT_TRUE(modelo.setData(modelo.index(linha(1, k210), sf), QStringLiteral("-1.200,00")));
    EXPECT_EQ(v->GravaAlteracoes(), 0);
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(v->qryBalancete.ChangeCount(), 0);
    TFDQuery q(conexao.get());
    q.Open(QStringLiteral("SELECT BALCO, SALDO_FINAL, ISF FROM CONPLA_TCE_MES WHERE MES = 3 AND UG = 1 "
                          "AND BALCO <> '%1' ORDER BY BALCO")
               .arg(k100));
    QStringList gravadas;
    for (; !q.Eof(); q.Next())
        gravadas << q.FieldByName(u"BALCO").AsString() + u' ' +
                        q.FieldByName(u"SALDO_FINAL").AsCurrency().toDecimal().rescaled(2).toPlain() +
                        (q.FieldByName(u"ISF").IsNull() ? QStringLiteral(" NULL") : QStringLiteral(" ?"));
    EXPECT_EQ(gravadas,
              (QStringList{k111 + QStringLiteral(" 1200.00 NULL"), k210 + QStringLiteral(" -1200.00 NULL")}));
    // Loaded again, the view shows what was written.
    v->VISUALIZAR("1", 3, 0, true, false, {}, true, {}, false);
    EXPECT_EQ(modelo.data(modelo.index(linha(1, k111), sf)).toString(), QStringLiteral("1.200,00"));
}

// While the message of a refused post is open, the grid shows every row as stored; after it, too.
TEST_F(EdicaoVisaoTest, TheGridShowsTheStoredRowsWhileAPostIsRefused) {
    v->VISUALIZAR("1", 5, 0, true, false, {}, true, {}, false);
    TModeloBalancete modelo(*v);
    QTableView grade;
    grade.setModel(&modelo);
    grade.show();
    const int sf = v->qryBalancete.FieldIndex(u"SALDO_FINAL");
    auto coluna = [&] {
        QStringList c;
        for (int i = 0; i < modelo.rowCount(); ++i)
            c << grade.model()->index(i, sf).data().toString();
        return c;
    };
    const QStringList antes = coluna();
    ASSERT_EQ(antes, (QStringList{"130,00", "130,00", "-130,00"}));
    QStringList durante;
    DefineRespondeDialogo(SeparaMensagens([&](const TPedidoDialogo& p) {
        caixas << p.texto;
        durante = coluna();
        return int(mrOk);
    }));
    // A row that cannot be posted: its key was lost.
    auto& q = v->qryBalancete;
    q.setRecNo(linha(1, k111) + 1);
    q.Edit();
    q.FieldByName(u"SALDO_FINAL").setAsCurrency(Currency::parse(u"999.99"));
    q.FieldByName(u"PK_CONPLA_TCE_MES").Clear();
    EXPECT_FALSE(v->Posta(q));
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas[0].contains(QStringLiteral("PK_CONPLA_TCE_MES")));
    EXPECT_EQ(durante, antes);
    EXPECT_EQ(coluna(), antes);
    EXPECT_EQ(q.ChangeCount(), 0);
}

} // namespace
