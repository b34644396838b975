#include "UiTeste.h"

#include "core/ui/OpenDiretorio.h"

#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

const QString kInvalido = QString::fromUtf8("Diretório Selecionado Não Existe ou Caminho Inválido!");
const QString kExiste = QString::fromUtf8("Diretório Já Existe!");
const QString kNomeInvalido = QString::fromUtf8("Nome de Pasta Inválido!");

class OpenDiretorioTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppTeste();
        ASSERT_TRUE(tmp.isValid());
        base = QDir(tmp.path()).canonicalPath();
        ASSERT_TRUE(QDir().mkpath(base + "/Dados"));
        dlg = std::make_unique<TfrmOpenDiretorio>();
        f = dlg.get();
        f->show();
    }
    QStringList textos() const {
        QStringList r;
        for (const auto& p : dialogos.pedidos)
            r << p.texto;
        return r;
    }

    QTemporaryDir tmp;
    QString base;
    RespondeDialogos dialogos;
    // Built after the application object exists.
    std::unique_ptr<TfrmOpenDiretorio> dlg;
    TfrmOpenDiretorio* f = nullptr;
};

} // namespace

TEST_F(OpenDiretorioTest, SelecionarDevolveAPastaComBarra) {
    f->SelecionaPasta(base + "/Dados");
    EXPECT_EQ(f->StatusTexto(), base + "/Dados/");
    QTest::mouseClick(f->BitOk, Qt::LeftButton);
    EXPECT_EQ(f->result(), mrOk);
    EXPECT_EQ(f->DiretorioSelecionado, base + "/Dados/");
    EXPECT_TRUE(dialogos.pedidos.empty());

    f->SelecionaPasta("/");
    EXPECT_EQ(f->StatusTexto(), "/"); // the root keeps its single separator
}

TEST_F(OpenDiretorioTest, SelecionarSemPastaValidaAvisaEContinuaAberto) {
    QTest::mouseClick(f->BitOk, Qt::LeftButton); // nothing selected
    f->SelecionaPasta(base + "/Sumiu");
    QTest::mouseClick(f->BitOk, Qt::LeftButton);
    EXPECT_EQ(textos(), (QStringList{kInvalido, kInvalido}));
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->DiretorioSelecionado.isEmpty());
}

TEST_F(OpenDiretorioTest, NovaPasta) {
    f->SelecionaPasta(base);
    dialogos.entradas = {QString("Dados"),    QString(""),         QString(),
                         QString("Ano/2026"), QString("..\\Fora"), QString("Saida")};
    for (int i = 0; i < 6; ++i)
        QTest::mouseClick(f->BitNovaPasta, Qt::LeftButton);
    EXPECT_EQ(dialogos.prompts, std::vector<QString>(6, "Digite o Nome:"));
    // An existing name, and an empty one (the selected folder itself), are refused; so is a name
    // that would reach another folder. Cancelling the box says nothing.
    EXPECT_EQ(textos(), (QStringList{kExiste, kExiste, kNomeInvalido, kNomeInvalido}));
    EXPECT_FALSE(QDir(base + "/Nova Pasta").exists()); // cancelled: nothing made
    EXPECT_FALSE(QDir(base + "/Ano").exists());
    EXPECT_TRUE(QDir(base + "/Saida").exists());
    EXPECT_EQ(QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), (QStringList{"Dados", "Saida"}));
}

TEST_F(OpenDiretorioTest, ARaizNaoEhPastaDeSaida) {
    f->SelecionaPasta("/");
    QTest::mouseClick(f->BitOk, Qt::LeftButton);
    EXPECT_EQ(textos(), QStringList{kInvalido});
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->DiretorioSelecionado.isEmpty());
}

TEST_F(OpenDiretorioTest, AbreNaPastaDaCaixaOuNaMaisProximaQueExiste) {
    struct Caso {
        QString pedida, aberta;
    };
    const Caso casos[] = {
        {base + "/Dados/", base + "/Dados"},
        {base + "/Dados/Sumiu/202601/", base + "/Dados"}, // not made yet: its nearest parent
        {"", QDir::homePath()},
        {"/", QDir::homePath()}, // the root is no output folder
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pedida.toStdString());
        f->AbreEm(c.pedida);
        EXPECT_EQ(f->StatusTexto(), c.aberta + "/");
        const QModelIndex atual = f->RzShellTree1->currentIndex();
        auto* modelo = qobject_cast<QFileSystemModel*>(f->RzShellTree1->model());
        ASSERT_NE(modelo, nullptr);
        EXPECT_EQ(modelo->filePath(atual), c.aberta);
        // The tree is unfolded down to it, not left collapsed at the root.
        for (QModelIndex p = atual.parent(); p.isValid(); p = p.parent())
            EXPECT_TRUE(f->RzShellTree1->isExpanded(p)) << modelo->filePath(p).toStdString();
    }
}

TEST_F(OpenDiretorioTest, DeletarPastaSoRemovePastaVazia) {
    ASSERT_TRUE(QDir().mkpath(base + "/Cheia/dentro"));
    f->SelecionaPasta(base + "/Cheia");
    QTest::mouseClick(f->BitDeletePasta, Qt::LeftButton);
    EXPECT_TRUE(QDir(base + "/Cheia").exists()); // silently kept
    f->SelecionaPasta(base + "/Dados");
    QTest::mouseClick(f->BitDeletePasta, Qt::LeftButton);
    EXPECT_FALSE(QDir(base + "/Dados").exists());
    EXPECT_TRUE(dialogos.pedidos.empty());
    QTest::mouseClick(f->BitDeletePasta, Qt::LeftButton); // the status still names the removed one
    EXPECT_EQ(textos(), QStringList{kInvalido});
}

TEST_F(OpenDiretorioTest, SairEsvaziaAEscolha) {
    f->DiretorioSelecionado = "/algum/";
    QTest::mouseClick(f->BitCancelar, Qt::LeftButton);
    EXPECT_TRUE(f->DiretorioSelecionado.isEmpty());
    EXPECT_EQ(f->result(), mrCancel);
}

// The picker opens on the folder tree, so Return takes the folder selected there ("Selecionar"),
// not a new folder; Tab goes from top to bottom.
TEST_F(OpenDiretorioTest, AbreNaArvoreEReturnTomaAPastaSelecionada) {
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_EQ(QApplication::focusWidget(), f->RzShellTree1);
    std::vector<QWidget*> ordem;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ordem.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(ordem, (std::vector<QWidget*>{f->BitOk, f->BitCancelar, f->BitNovaPasta, f->BitDeletePasta,
                                            f->RzShellTree1}));
    f->SelecionaPasta(base + "/Dados");
    QTest::keyClick(f->RzShellTree1, Qt::Key_Return);
    EXPECT_EQ(f->result(), mrOk);
    EXPECT_EQ(f->DiretorioSelecionado, base + "/Dados/");
    EXPECT_TRUE(dialogos.prompts.empty()); // no name was asked for a new folder
    EXPECT_EQ(QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Dados"});
}
