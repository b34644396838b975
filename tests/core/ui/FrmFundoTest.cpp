#include "UiTeste.h"

#include "core/ui/FrmFundo.h"

#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Closes itself with `resultado` as soon as it is shown; before that it can open another one
// over a backdrop of its own.
class TDialogoTeste : public TForm {
    Q_OBJECT
public:
    explicit TDialogoTeste(int resultado, int aninhar = 0) : m_resultado(resultado), m_aninhar(aninhar) {
        campo = new QLineEdit(this);
    }
    QLineEdit* campo;
    // Results of the nested calls, innermost first; the backdrops in use when the last one asks.
    std::vector<int>* resultados = nullptr;
    std::vector<QString>* fundosNoFim = nullptr;

protected:
    void showEvent(QShowEvent* e) override {
        TForm::showEvent(e);
        QTimer::singleShot(0, this, [this] {
            if (m_aninhar == 1 && fundosNoFim)
                for (int n = 1; n <= TFrmFundo::kMaxFundos; ++n)
                    if (TFrmFundo* f = TFrmFundo::Instancia(n))
                        fundosNoFim->push_back(f->NomeClasse());
            if (m_aninhar > 0) {
                TDialogoTeste filho(mrOk, m_aninhar - 1);
                filho.resultados = resultados;
                filho.fundosNoFim = fundosNoFim;
                const int r = ShowModalComFundo(filho);
                resultados->push_back(r);
            }
            campo->setText("preenchido");
            done(m_resultado);
        });
    }

private:
    int m_resultado;
    int m_aninhar;
};

} // namespace

TEST(FrmFundo, DevolveOResultadoDoDialogoQueContinuaLegivel) {
    AppTeste();
    struct Caso {
        int fechaCom;
        int esperado;
    };
    // A dialog closed without a result (Escape, window button) ends its backdrop as cancelled.
    for (const Caso c :
         {Caso{mrOk, mrOk}, Caso{mrCancel, mrCancel}, Caso{mrYes, mrYes}, Caso{mrNone, mrCancel}}) {
        TDialogoTeste d(c.fechaCom);
        EXPECT_EQ(ShowModalComFundo(d), c.esperado) << c.fechaCom;
        EXPECT_EQ(d.campo->text(), "preenchido");
        EXPECT_EQ(TFrmFundo::Instancia(1), nullptr); // free again
    }
}

TEST(FrmFundo, SextoFundoAninhadoDevolveZeroSemMostrar) {
    AppTeste();
    std::vector<QString> vistas;
    DefinePageView([&](const QString& p, const QString&) { vistas.push_back(p); });
    std::vector<int> resultados;
    std::vector<QString> fundos;
    // Five dialogs, one per backdrop; the fifth asks for a sixth backdrop.
    TDialogoTeste primeiro(mrOk, 5);
    primeiro.resultados = &resultados;
    primeiro.fundosNoFim = &fundos;
    EXPECT_EQ(ShowModalComFundo(primeiro), mrOk);
    DefinePageView({});

    EXPECT_EQ(resultados, (std::vector<int>{0, mrOk, mrOk, mrOk, mrOk}));
    // The sixth dialog was never shown; the innermost shown one saw every backdrop in use, in order.
    EXPECT_EQ(fundos,
              (std::vector<QString>{"TFrmFundo", "TFrmFundo2", "TFrmFundo3", "TFrmFundo4", "TFrmFundo5"}));
    EXPECT_EQ(vistas, std::vector<QString>(5, "TDialogoTeste")); // backdrops are never reported
    for (int n = 1; n <= TFrmFundo::kMaxFundos; ++n)
        EXPECT_EQ(TFrmFundo::Instancia(n), nullptr);
}

#include "FrmFundoTest.moc"
