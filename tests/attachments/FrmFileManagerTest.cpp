/*
 * Drives the real file manager window offscreen against a temporary attachments database, clicking
 * its controls and then checking both the labels it shows and what the provider finds in the
 * tables. The fixture fills the database first, then replaces the message and input boxes with
 * functions that record the text and return the members resposta and entrada, and only then opens
 * the window. A test steers the next dialog by setting those two members before the click. Opening
 * a folder goes through the event loop, so tests wait on the navigation history or on a frame
 * before they read the lists.
 */
#include "AnexosFixture.h"

#include "attachments/direct/FrmFileManager.h"
#include "attachments/direct/KvFrameBase.h"
#include "core/Dialogo.h"
#include "core/ui/Traducoes.h"
#include "support/MensagensSimples.h"
#include "support/QtApp.h"

#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {

// Keeps the order of the frames, so a comparison with a list of names also checks the order shown.
QStringList nomes(const QList<TKvFramePasta*>& frames) {
    QStringList r;
    for (auto* f : frames)
        r << f->lblNomePasta->text();
    return r;
}

QStringList nomes(const QList<TKvFrameArquivo*>& frames) {
    QStringList r;
    for (auto* f : frames)
        r << f->lblNomeArquivo->text();
    return r;
}

} // namespace

// The window offscreen on a real attachments database: what the user sees and what lands in the
// tables. Message and input boxes are answered by the test and recorded.
class JanelaAnexos : public AnexosBanco {
protected:
    // The order matters: the application object must exist before a widget does, the base class
    // supplies the provider and its database, and the rows must be in place before the window
    // reads the root folder.
    void SetUp() override {
        AppTeste();
        AnexosBanco::SetUp();
        // Returns the id of the root folder and fills cadastro with the id of the registration
        // that owns it; the window needs both.
        raizId = raiz(QStringLiteral("1"), &cadastro);
        sub = subpasta(cadastro, raizId, QStringLiteral("Sub"));
        travada = subpasta(cadastro, raizId, QStringLiteral("Travada"));
        // Takes both rights away directly in the table, which gives the tests a folder that the
        // store itself refuses to rename or delete.
        sqlAnexos(
            QStringLiteral("UPDATE GR_PASTAS SET ALTERAR_PAS = 'N', EXCLUIR_PAS = 'N' WHERE COD_PAS = ") +
            QString::number(travada));
        grava(sub, QStringLiteral("ata.pdf"), "%PDF-ata");
        // The last argument withholds the right to delete, so this file must appear without its
        // delete image.
        grava(raizId, QStringLiteral("fixo.xlsx"), "planilha", QStringLiteral("N"));
        // Each message is kept as "title|text". The answer is read from the member when the box
        // would appear, so a test can change it between two clicks.
        DefineRespondeDialogo(SeparaMensagens([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + u'|' + p.texto;
            return resposta;
        }));
        // While entrada holds no value the function returns an empty optional instead of a text.
        DefineRespondeEntrada([this](const QString&, const QString&,
                                     const QString&) -> std::optional<QString> { return entrada; });
        form = std::make_unique<TFrmFileManager>();
        form->Inicializa(QStringLiteral("Raiz"), raizId, cadastro, QStringLiteral("ANA"), provedor);
        form->show();
        QTRY_COMPARE(form->Navegacao().Historico.Count(), 1); // the timer opens the root
    }
    // The window goes first, while the dialog functions and the provider still exist. The
    // functions are then cleared because they capture this fixture, which is about to be
    // destroyed.
    void TearDown() override {
        form.reset();
        DefineRespondeDialogo({});
        DefineRespondeEntrada({});
        AnexosBanco::TearDown();
    }

    // Searches the frames listed at this moment and gives nullptr when none has the name. Call it
    // again after a rename or a change of folder instead of keeping the pointer.
    TKvFramePasta* framePasta(const QString& nome) {
        for (auto* f : form->FramesPastas())
            if (f->lblNomePasta->text() == nome)
                return f;
        return nullptr;
    }

    qint64 cadastro = 0, raizId = 0, sub = 0, travada = 0;
    QStringList dialogos;
    int resposta = mrYes;
    std::optional<QString> entrada;
    std::unique_ptr<TFrmFileManager> form;
};

TEST_F(JanelaAnexos, NavegaParaSubpastaEVolta) {
    EXPECT_EQ(form->lblPastaAtualListagem->text(), "Raiz\\");
    EXPECT_EQ(nomes(form->FramesPastas()), (QStringList{"Sub", "Travada"}));
    EXPECT_EQ(nomes(form->FramesArquivos()), QStringList{"fixo.xlsx"});
    EXPECT_FALSE(form->imgVoltarPasta->isEnabled());
    // No delete image on a file that may not be deleted, nor on the locked folder.
    EXPECT_TRUE(form->FramesArquivos().at(0)->imgExcluir->isHidden());
    EXPECT_TRUE(framePasta("Travada")->imgExcluir->isHidden());
    EXPECT_TRUE(framePasta("Travada")->imgEdit->isHidden());
    EXPECT_FALSE(framePasta("Sub")->imgEdit->isHidden());

    // The history grows from 1 to 2 only when the folder has really been opened, which happens
    // after the click has returned; reading the lists without the wait could still show the root.
    QTest::mouseClick(framePasta("Sub"), Qt::LeftButton);
    QTRY_COMPARE(form->Navegacao().Historico.Count(), 2);
    EXPECT_EQ(form->lblPastaAtualListagem->text(), "Raiz\\Sub\\");
    EXPECT_TRUE(form->FramesPastas().isEmpty());
    EXPECT_EQ(nomes(form->FramesArquivos()), QStringList{"ata.pdf"});
    EXPECT_TRUE(form->imgVoltarPasta->isEnabled());

    form->imgVoltarPasta->click();
    EXPECT_EQ(form->lblPastaAtualListagem->text(), "Raiz\\");
    EXPECT_EQ(nomes(form->FramesPastas()), (QStringList{"Sub", "Travada"}));
    // Called directly because the button is disabled at the root, and click() on a disabled button
    // does nothing. The handler must still refuse by itself and leave the root in the history.
    form->imgVoltarPastaClick(); // already at the root
    EXPECT_EQ(dialogos, QStringList{"Atenção|Você já está na última pasta."});
    EXPECT_EQ(form->Navegacao().Historico.Count(), 1);
}

TEST_F(JanelaAnexos, NovaPastaRenomeiaEExclusaoRecusada) {
    entrada = QStringLiteral("Contratos");
    form->btnNovaPasta->click();
    // "Contratos" comes last though it would be first by name, so the list is not in alphabetical
    // order.
    EXPECT_EQ(nomes(form->FramesPastas()), (QStringList{"Sub", "Travada", "Contratos"}));
    EXPECT_EQ(provedor->GetSubPastaId(QStringLiteral("Contratos"), raizId) > 0, true);

    // A name made of blanks counts as empty and is refused before a folder is made.
    entrada = QStringLiteral("  ");
    form->btnNovaPasta->click();
    EXPECT_EQ(dialogos.takeLast(), "Erro!|Nome da pasta não pode ser vazio!");

    entrada = QStringLiteral("Atas");
    framePasta("Sub")->imgEdit->click();
    QTRY_VERIFY(framePasta("Atas") != nullptr);
    // The renamed folder keeps its id, and the lookup finds "Atas" by "atas".
    EXPECT_EQ(provedor->GetSubPastaId(QStringLiteral("atas"), raizId), sub);

    // The locked folder: renaming and deleting are refused by the store, the list stays.
    entrada = QStringLiteral("Outra");
    // The image is hidden for this folder, but click() works on a hidden button, so the request
    // reaches the store and its own refusal is what gets tested.
    framePasta("Travada")->imgEdit->click();
    EXPECT_EQ(dialogos.takeLast(), "Erro|Erro ao tentar alterar a pasta. O seguinte erro ocorreu:\n\n"
                                   "Essa pasta não pode ser alterada!");
    framePasta("Travada")->imgExcluir->click();
    // Deleting asks for confirmation and then fails, which leaves two messages. They are taken
    // newest first: the error here, the confirmation next.
    EXPECT_EQ(dialogos.takeLast(), "Erro|Erro ao tentar excluir a pasta. O seguinte erro ocorreu:\n\n"
                                   "Essa pasta não pode ser excluída!");
    EXPECT_TRUE(dialogos.takeLast().startsWith("Confirmação|Todos os arquivos e subpastas"));
    EXPECT_NE(framePasta("Travada"), nullptr);

    resposta = mrNo; // the user changes their mind
    framePasta("Atas")->imgExcluir->click();
    EXPECT_EQ(provedor->GetSubPastaId(QStringLiteral("Atas"), raizId), sub);
    resposta = mrYes;
    framePasta("Atas")->imgExcluir->click();
    QTRY_VERIFY(framePasta("Atas") == nullptr);
    // An id of 0 means that no folder of that name was found.
    EXPECT_EQ(provedor->GetSubPastaId(QStringLiteral("Atas"), raizId), 0);
}

TEST_F(JanelaAnexos, ArquivoSoltoNaPaginaDeAdicaoESalvoNaPastaAtual) {
    QTemporaryDir desktop;
    const QString caminho = QDir(desktop.path()).filePath(QStringLiteral("parecer.pdf"));
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is given because the content holds a zero byte, at which a plain string would
        // end: 8 characters, the zero and 7 more make 16, the size shown on the frame further
        // down.
        f.write(QByteArray("%PDF-1.4\0parecer", 16));
    }
    // Makes a new drop event on each call, with the data declared before the event that points to
    // it. The cast is needed because event() is public in QObject but protected in QWidget.
    const auto solta = [&] {
        QMimeData dados;
        dados.setUrls({QUrl::fromLocalFile(caminho)});
        QDropEvent ev(QPointF(10, 10), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
        // Straight to the window, as the desktop's drop reaches it (no drag session offscreen).
        static_cast<QObject*>(form.get())->event(&ev);
    };
    solta(); // on the list page: ignored
    EXPECT_TRUE(form->FramesNovosArquivos().isEmpty());

    QTest::mouseClick(framePasta("Sub"), Qt::LeftButton);
    QTRY_COMPARE(form->Navegacao().Historico.Count(), 2);
    form->btnCarregarArquivos->click();
    EXPECT_EQ(form->pgcFileManager->currentWidget(), form->tbsAdicionaArquivos);
    EXPECT_EQ(form->lblPastaAtualAdicionaArquivos->text(), "Raiz\\Sub\\");
    form->btnSalvar->click();
    EXPECT_EQ(dialogos.takeLast(), "Atenção|Carregue os arquivos primeiros.");

    solta();
    ASSERT_EQ(form->FramesNovosArquivos().size(), 1);
    EXPECT_EQ(form->FramesNovosArquivos().at(0)->lblNomeArquivo->text(), "parecer.pdf");
    EXPECT_EQ(form->FramesNovosArquivos().at(0)->lblTamanhoArquivo->text(), "16 Bytes");
    form->btnSalvar->click();
    // A complete save shows no message and returns to the list page, which already includes the
    // new file.
    EXPECT_TRUE(dialogos.isEmpty());
    EXPECT_EQ(form->pgcFileManager->currentWidget(), form->tbsListagem);
    EXPECT_EQ(nomes(form->FramesArquivos()), (QStringList{"ata.pdf", "parecer.pdf"}));
    TKvFileManagerArquivo salvo;
    provedor->GetArquivo(&salvo, provedor->GetArquivoId(sub, QStringLiteral("parecer.pdf")));
    // Compares all 16 bytes, so content cut at the zero byte would be noticed.
    EXPECT_EQ(salvo.Conteudo, QByteArray("%PDF-1.4\0parecer", 16));
    EXPECT_EQ(salvo.LoginInclusao, "ANA");
    EXPECT_EQ(salvo.PastaId, sub);

    // The same file again fails on its frame, which stays with the store's reason.
    form->btnCarregarArquivos->click();
    solta();
    form->btnSalvar->click();
    EXPECT_EQ(dialogos.takeLast(), "Atenção|Alguns arquivos não foram salvos.");
    // The window stays on the page for adding files as long as a frame has failed, so the user can
    // read the reason there.
    ASSERT_EQ(form->FramesNovosArquivos().size(), 1);
    EXPECT_EQ(form->FramesNovosArquivos().at(0)->lblErro->text(),
              "Erro ao tentar gravar o arquivo: Já existe um arquivo com o nome \"parecer.pdf\" salvo na "
              "mesma pasta.");
    EXPECT_FALSE(form->FramesNovosArquivos().at(0)->lblErro->isHidden());
}

TEST_F(JanelaAnexos, ArquivoAbertoPorCopiaTemporariaApagadaAoFechar) {
    QStringList abertos;
    // Records the path instead of starting the desktop's program for the file.
    DefineAbreArquivo([&](const QString& c) { abertos << c; });
    TKvFrameArquivo* frame = form->FramesArquivos().at(0);
    QTest::mouseClick(frame, Qt::LeftButton);
    QTest::mouseClick(frame, Qt::LeftButton);
    ASSERT_EQ(abertos.size(), 2);
    QFile copia(abertos.at(0));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), "planilha");
    // Windows does not delete a file that is still open, so the copy is closed before the window
    // is destroyed and removes it.
    copia.close();
    form.reset();
    EXPECT_FALSE(QFile::exists(abertos.at(0)));
    // The earlier function refers to the local list abertos, which ends with this test, so one
    // that does nothing takes its place.
    DefineAbreArquivo([](const QString&) {});
}

TEST_F(JanelaAnexos, PastaMostraSuaFiguraEOSeletorDeArquivosFalaPortugues) {
    // A picture, not a character that a font may lack.
    TKvFramePasta* pasta = framePasta("Sub");
    ASSERT_NE(pasta, nullptr);
    EXPECT_FALSE(pasta->Image1->pixmap().isNull());
    EXPECT_TRUE(pasta->Image1->text().isEmpty());

    // The button texts can be checked only where Qt's own Brazilian catalogue is installed.
    // Without the file, && skips the loading and the text checks below are left out.
    const bool traduzido =
        QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_pt_BR.qm") &&
        CarregaTraducoes(*QCoreApplication::instance());
    QTemporaryDir origem;
    QStringList caminhos;
    for (const QString& nome : {QStringLiteral("a.pdf"), QStringLiteral("b.txt")}) {
        QFile f(QDir(origem.path()).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        caminhos << f.fileName();
    }
    form->btnCarregarArquivos->click();
    QString aceitar, cancelar;
    // Starts as true so that the test fails if the timer function never reaches the dialog.
    bool nativo = true;
    // Scheduled before the click because the file dialog is modal and btnProcurar's click does not
    // return until it closes. The timer fires inside the dialog's own event loop, and the captured
    // locals are still alive then.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        nativo = d->testOption(QFileDialog::DontUseNativeDialog) == false;
        auto* botoes = d->findChild<QDialogButtonBox*>();
        ASSERT_NE(botoes, nullptr);
        aceitar = botoes->button(QDialogButtonBox::Open)->text();
        cancelar = botoes->button(QDialogButtonBox::Cancel)->text();
        d->setDirectory(origem.path());
        // Several names go into the dialog's file name box as quoted names separated by blanks.
        d->selectFile("\"a.pdf\" \"b.txt\"");
        // accept() is protected in QFileDialog and public in QDialog, hence the cast.
        static_cast<QDialog*>(d)->accept();
    });
    form->btnProcurar->click();
    EXPECT_FALSE(nativo);
    if (traduzido) {
        // Drops the & that marks the shortcut letter, which can differ between translations.
        EXPECT_EQ(aceitar.remove(u'&'), "Abrir");
        EXPECT_EQ(cancelar, "Cancelar");
    }
    QStringList novos;
    for (auto* f : form->FramesNovosArquivos())
        novos << f->lblNomeArquivo->text();
    novos.sort();
    EXPECT_EQ(novos, (QStringList{"a.pdf", "b.txt"}));
}

TEST_F(JanelaAnexos, NomesAcentuadosVoltamIguaisDoBanco) {
    const QString pasta = QStringLiteral("Pasta Ação Çé");
    const QString arquivo = QStringLiteral("relatório técnico ção.pdf");
    entrada = pasta;
    form->btnNovaPasta->click();
    const qint64 id = provedor->GetSubPastaId(pasta, raizId);
    ASSERT_GT(id, 0);
    // Written straight to the database after the first window has listed the root, so a second
    // window is needed to prove that both names come from the tables.
    grava(id, arquivo, "%PDF-acentos");

    // A new window reads both back from the database.
    form = std::make_unique<TFrmFileManager>();
    form->Inicializa(QStringLiteral("Raiz"), raizId, cadastro, QStringLiteral("ANA"), provedor);
    form->show();
    QTRY_COMPARE(form->Navegacao().Historico.Count(), 1);
    // On failure the names actually listed are printed, which shows how the accents were garbled.
    ASSERT_NE(framePasta(pasta), nullptr) << nomes(form->FramesPastas()).join(u'|').toStdString();
    QTest::mouseClick(framePasta(pasta), Qt::LeftButton);
    QTRY_COMPARE(form->Navegacao().Historico.Count(), 2);
    EXPECT_EQ(form->lblPastaAtualListagem->text(), "Raiz\\" + pasta + "\\");
    EXPECT_EQ(nomes(form->FramesArquivos()), QStringList{arquivo});
    TKvFileManagerArquivo lido;
    provedor->GetArquivo(&lido, provedor->GetArquivoId(id, arquivo));
    EXPECT_EQ(lido.Nome, arquivo);
    EXPECT_EQ(lido.Conteudo, QByteArray("%PDF-acentos"));
}
