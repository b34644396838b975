#pragma once
#include "core/Aplicacao.h"
#include "core/Dialogo.h"
#include "generators/common/GeradorBase.h"
#include "generators/tela/frmGerador.h"
#include "support/MensagensSimples.h"
#include "support/QtApp.h"

#include <QCheckBox>
#include <QDir>
#include <QList>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <utility>

// A generator screen of type TTela (the shared screen with an exercise's data module) over a
// fake data module built from `perfil`, so no database is needed. Output goes under `raiz`, the
// settings file and the work folder live in the same temporary folder, and the entity lookup
// answers from `entidades` (entity 1 to start with). Messages shown (message boxes and the dialog
// kit's boxes) go to mostrou().
// Include only where the generators and Qt Test are linked.
template <class TTela> class TelaGeradorFixture : public ::testing::Test {
protected:
    // The layouts only January offers, in the exercises that have that rule.
    static inline const QStringList kAnuais{"ppa",   "ppaprog", "ldo",      "ldoprog",  "loa",     "loaprog",
                                            "orgao", "uor",     "prativoe", "receitap", "despesaf"};

    explicit TelaGeradorFixture(QString exercicio) : mexer(std::move(exercicio)) {}

    void SetUp() override {
        AppTeste();
        ASSERT_TRUE(tmp.isValid());
        raiz = tmp.filePath("saida") + "/";
        trabalho = tmp.filePath("trabalho") + "/";
        QDir().mkpath(trabalho);
        // The run's error log and temporary folders go to the work folder.
        qputenv("VORM_WORK_DIR", trabalho.toUtf8());
        ini = tmp.filePath("VORM.INI");
        CapturaMensagens([this](const QString& t, const QString& ti, TIconeMensagem) { mostrou(t, ti); });
        // The boxes of the dialog kit (a refused run) land in the same place, answered by default.
        DefineRespondeDialogo(SeparaMensagens([this](const TPedidoDialogo& p) {
            mostrou(p.texto, p.titulo);
            return BotaoPadrao(p);
        }));
        entidades["1"] = {"1", "PREFEITURA MUNICIPAL", "11222333000144", "1010"};
    }

    void TearDown() override {
        tela.reset();
        CapturaMensagens(nullptr);
        DefineRespondeDialogo({});
    }

    // Each exercise keeps the messages in the form its checks read.
    virtual void mostrou(const QString& texto, const QString& titulo) = 0;

    // The screen's wiring; printing the error log is left to the exercise.
    virtual TFrmGerador::Ambiente ambiente() {
        TFrmGerador::Ambiente a;
        a.exercicio = [this] { return mexer; };
        a.raizSaida = [this] { return raiz; };
        a.defineLocalArquivos = [this](const QString& p) { localArquivos = p; };
        a.arquivoIni = [this] { return ini; };
        a.pastaTrabalho = [this] { return trabalho; };
        a.buscaEntidade = [this](const QString& c) -> std::optional<TEntidadeGerador> {
            auto it = entidades.find(c);
            return it == entidades.end() ? std::nullopt : std::optional(it->second);
        };
        a.pesquisaEntidade = [this](QWidget*) { return escolhida; };
        a.escolhePasta = [this](QWidget*, const QString& atual) {
            pastaInicial = atual;
            return pastaEscolhida;
        };
        a.criaGerador = [this] { return std::make_unique<TGeradorBase>(perfil, nullptr); };
        return a;
    }

    TTela& abre() {
        tela = std::make_unique<TTela>(ambiente());
        tela->show();
        return *tela;
    }

    // Takes the exercise's profile with writers that only note what the run handed them: the
    // layout written, the screen's request and the overall bar's total. anotando() runs in the
    // middle.
    void anotaEscritos(TPerfilExercicio p) {
        perfil = std::move(p);
        for (TEntradaLayout& e : perfil.layouts)
            e.escritor = [this, chave = e.chave](TGeradorBase& g) {
                if (!g.AtualizaStatusArquivo(chave, chave, TStatusLayout::SendoPreenchido, 0))
                    return;
                escritos << chave;
                filtro = g.Pedido();
                anotando(g, chave);
                g.Progresso(TProgressoGeracao::Barra::Todos, true, 0);
                totalGeral = tela->template findChild<QProgressBar*>("GTodos")->maximum();
                g.AtualizaStatusArquivo(chave, chave, TStatusLayout::Gerado, 1);
                if (g.Parar())
                    throw EGeracaoAbortada{};
            };
    }
    virtual void anotando(TGeradorBase&, const QString&) {}

    template <class T> T* w(const char* nome) {
        T* r = tela->template findChild<T*>(nome);
        EXPECT_NE(r, nullptr) << nome;
        return r;
    }
    QCheckBox* caixa(const QString& chave) {
        return w<QCheckBox>(((chave == "histempenho" ? "ch" : "ck") + chave).toLatin1().constData());
    }
    // Layout boxes (the group select-all boxes and the options left out).
    QList<QCheckBox*> layouts() {
        QList<QCheckBox*> r;
        for (QCheckBox* c : tela->template findChildren<QCheckBox*>())
            if (c->property("Tag").toInt() >= 10 && !c->objectName().startsWith("ckTodos"))
                r << c;
        return r;
    }
    void gera() { QTest::mouseClick(w<QPushButton>("BtnGerar"), Qt::LeftButton); }

    QTemporaryDir tmp;
    QString mexer, raiz, trabalho, ini, localArquivos, pastaEscolhida, pastaInicial;
    std::map<QString, TEntidadeGerador> entidades;
    std::optional<TEntidadeGerador> escolhida;
    TPerfilExercicio perfil;
    QStringList escritos;
    TPedidoGeracao filtro; // the request the run was given
    int totalGeral = -1;
    std::unique_ptr<TTela> tela;
};
