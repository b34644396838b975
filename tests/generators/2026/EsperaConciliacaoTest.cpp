#include "generators/2026/dmGerador2026.h"
#include "generators/2026/frmGerador2026.h"

#include "core/ui/FrmAguarde.h"
#include "support/TelaGeradorFixture.h"
#include "tools/banco/TempDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include <memory>
#include <vector>

namespace {

// Entity 1 of the screen (court code 1010) with one movement account (class 2) and three pending
// movements of January 2026.
const char* kBanco = R"SQL(
INSERT INTO CADCLI (EST, MEXER, EMPRESA, CGC, DB) VALUES ('RO', '2026', 1, '11.222.333/0001-44', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (1, 'PREFEITURA MUNICIPAL', 1010, 2, '11.222.333/0001-44', -1);
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, DB) VALUES ('111110601010101', 'BANCOS', 'A', -1);
INSERT INTO DESCON (PK_DESCON, CONTA, BANCO, AGENCIA, BALCO, BALCO_TCE, CLASSPI, TIPOAPLICMG, FK_CADFUNDO, EMPRESA, DB) VALUES (1, '12345-6', '001', '1234-5', '111110601', '111110601010101', '2', NULL, NULL, 1, -1);
INSERT INTO CONCILIA_TCE_MOV VALUES (10, 1, 'CREDITOS', 'TESOURARIA', '2026-01-10', NULL, 'JANEIRO A', '12345-6', 10, 0, 100);
INSERT INTO CONCILIA_TCE_MOV VALUES (11, 2, 'DEBITOS', 'TESOURARIA', '2026-01-20', NULL, 'JANEIRO B', '12345-6', 20, 0, 200);
INSERT INTO CONCILIA_TCE_MOV VALUES (12, 2, 'DEBITOS', 'TESOURARIA', '2026-01-31', NULL, 'JANEIRO C', '12345-6', 30, 0, 300);
)SQL";

// What the user sees of the wait window each time it is drawn.
struct Visto {
    QString texto;
    int posicao, maximo;
    bool visivel;
    bool operator==(const Visto&) const = default;
};

// Follows every wait window the run shows, from the moment it appears.
class Observador : public QObject {
public:
    std::vector<Visto> vistos;
    QList<QPointer<TFrmAguarde>> janelas;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show)
            if (auto* f = qobject_cast<TFrmAguarde*>(o); f && !janelas.contains(f)) {
                janelas << f;
                connect(f, &TFrmAguarde::Mostrado, this, [this, f] {
                    vistos.push_back({f->label_detalhe->text(), f->progresso->value(), f->progresso->maximum(),
                                      f->isVisible()});
                });
            }
        return false;
    }
};

// The 2026 screen over the real data module on a database with bank movements to rebuild.
class EsperaConciliacao : public TelaGeradorFixture<TFrmGerador2026> {
protected:
    EsperaConciliacao() : TelaGeradorFixture("2026") {}

    void SetUp() override {
        TelaGeradorFixture::SetUp();
        db.exec(QString::fromUtf8(kBanco));
        conn = db.connect();
        conn->Open();
    }
    void TearDown() override {
        TelaGeradorFixture::TearDown();
        conn.reset();
    }
    void mostrou(const QString&, const QString&) override {}

    TFrmGerador::Ambiente ambiente() override {
        TFrmGerador::Ambiente a = TelaGeradorFixture::ambiente();
        a.criaGerador = [this] { return std::unique_ptr<TGeradorBase>(std::make_unique<TdmGerador2026>(conn.get())); };
        return a;
    }

    TempDatabase db;
    std::unique_ptr<TFDConnection> conn;
};

// While CONCIBAN rebuilds its work table the screen shows "Gerando Sequência TCE" with a bar that
// moves one step per movement; the window is gone once the run ends.
TEST_F(EsperaConciliacao, WaitWindowFollowsTheRebuildRowByRowAndGoes) {
    escolhida = entidades["1"];
    abre();
    QTest::mouseClick(w<QPushButton>("btnEntidade"), Qt::LeftButton);
    w<QComboBox>("CbMes")->setCurrentIndex(0);
    for (QCheckBox* c : layouts())
        c->setChecked(false);
    // The screen keeps the box disabled; a run that has it ticked rebuilds the table.
    caixa("conciban")->setChecked(true);

    Observador obs;
    qApp->installEventFilter(&obs);
    gera();
    qApp->removeEventFilter(&obs);

    const QString texto = QStringLiteral("Gerando Sequência TCE");
    // Shown before the movements are read (no bar yet), then one step per movement of three.
    EXPECT_EQ(obs.vistos, (std::vector<Visto>{{texto, 0, 1, true},
                                              {texto, 0, 3, true},
                                              {texto, 1, 3, true},
                                              {texto, 2, 3, true},
                                              {texto, 3, 3, true}}));
    ASSERT_EQ(obs.janelas.size(), 1);
    EXPECT_TRUE(obs.janelas[0].isNull());
    EXPECT_TRUE(tela->findChildren<TFrmAguarde*>().isEmpty());
    const auto& st = static_cast<const TStatusGeracao&>(tela->dmGerador().ModeloStatus());
    ASSERT_EQ(st.RecordCount(), 1);
    EXPECT_EQ(st.Linhas()[0].ELEMENTO, "conciban");
    EXPECT_EQ(st.Linhas()[0].STATUS, TStatusLayout::Gerado);
    EXPECT_EQ(st.Linhas()[0].REGISTRO, "3");
}

} // namespace
