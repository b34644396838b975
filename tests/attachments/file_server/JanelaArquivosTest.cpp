// The file window's pieces that need no store: the picture of each row, the description box and
// the index written into a record.
#include "attachments/direct/DMIconesExtensaoArquivos.h"
#include "attachments/file_server/FileManager.h"
#include "attachments/file_server/FrmFileControl.h"
#include "core/data/FDQuery.h"
#include "core/ui/KitTeste.h"
#include "tools/banco/TempDatabase.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each file row and each upload line shows the picture of its extension's index in the collection
// of 24 (the index worked out from the table of extensions).
TEST(JanelaArquivos, FiguraDaLinhaPelaExtensao) {
    AppTeste();
    const TDMIconesExtensaoArquivos colecao;
    QTemporaryDir dir;
    const struct {
        const char* nome;
        int indice;
    } casos[] = {{"Planilha.XLSX", 21}, {"foto.jpeg", 20}, {"a.jpef", 8},
                 {"contrato.pdf", 13},  {"Atas.RAR", 23},  {"sem_extensao", 20}};
    for (const auto& c : casos) {
        const QImage esperada = colecao.Icone(c.indice, 20).toImage();
        TGrArquivo a;
        a.setNome(QString::fromLatin1(c.nome));
        a.Descricao = QString::fromLatin1(c.nome);
        TFrameArquivo linha(nullptr);
        linha.SetFile(std::make_unique<TGrArquivo>(a));
        EXPECT_EQ(linha.imgFileKind->pixmap().toImage(), esperada) << c.nome;

        const QString caminho = dir.filePath(QString::fromLatin1(c.nome));
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        TFrameFileUpload envio(nullptr);
        envio.LoadFileData(caminho, QStringLiteral("1"), TFilePermissions::All(), TViewMode::LARGE);
        EXPECT_EQ(envio.imgFile->pixmap().toImage(), esperada) << c.nome;
    }
    // Kinds differ in what the user sees.
    EXPECT_NE(colecao.Icone(21, 20).toImage(), colecao.Icone(13, 20).toImage());
    EXPECT_NE(colecao.Icone(20, 20).toImage(), colecao.Icone(8, 20).toImage());
}

// The description box answers true only for "Salvar" with a text that is not blank, and hands
// back the text as typed in every case.
TEST(JanelaArquivos, CaixaDeDescricaoDevolveOTextoDigitado) {
    JanelaPrincipal principal;
    const struct {
        const char* digitado;
        const char* botao;
        bool confirmado;
    } casos[] = {{"  Ata de posse ", "btnSalvar", true},
                 {"  Ata de posse ", "btnCancelar", false},
                 {"   ", "btnSalvar", false},
                 {"", "btnCancelar", false}};
    for (const auto& c : casos) {
        QString titulo, padrao, rotulo;
        int camadas = -1;
        QuandoModal([&](QWidget* w) {
            titulo = w->windowTitle();
            auto* edit = w->findChild<QLineEdit*>(QStringLiteral("edtDescricao"));
            ASSERT_NE(edit, nullptr);
            padrao = edit->text();
            for (QLabel* l : w->findChildren<QLabel*>())
                rotulo += l->text();
            camadas = OverlaysAtivos();
            edit->setText(QString::fromUtf8(c.digitado));
            Clica(w, c.botao);
        });
        QString descricao = QStringLiteral("antes");
        EXPECT_EQ(TDialogsInput::Show(QStringLiteral("Informações do Arquivo"), descricao,
                                      QStringLiteral("Lei 12")),
                  c.confirmado)
            << c.botao << " '" << c.digitado << "'";
        EXPECT_EQ(descricao, QString::fromUtf8(c.digitado)) << c.botao;
        EXPECT_EQ(titulo, "Informações do Arquivo");
        EXPECT_EQ(padrao, "Lei 12");
        EXPECT_EQ(rotulo, "Descrição");
        EXPECT_EQ(camadas, 1);
    }
    EXPECT_EQ(OverlaysAtivos(), 0);

    // Enter in the edit moves on to "Salvar"; Enter there saves.
    QString focoDepois;
    QuandoModal([&focoDepois](QWidget* w) {
        QTest::keyClick(w->findChild<QLineEdit*>(QStringLiteral("edtDescricao")), Qt::Key_Return);
        if (QWidget* foco = w->focusWidget()) {
            focoDepois = foco->objectName();
            QTest::keyClick(foco, Qt::Key_Return);
        }
    });
    QString descricao;
    EXPECT_TRUE(
        TDialogsInput::Show(QStringLiteral("Informações da Pasta"), descricao, QStringLiteral("Atas")));
    EXPECT_EQ(descricao, "Atas");
    EXPECT_EQ(focoDepois, "btnSalvar");
}

// A register's index goes into the record's field: applied to the database when the record is
// at rest, only set while the caller edits it, nothing for a blank index.
TEST(JanelaArquivos, IndiceGravadoNoCampoDoRegistro) {
    TempDatabase db(QStringList{});
    db.exec(QStringLiteral(
        "CREATE TABLE LEI (PK_LEI INTEGER NOT NULL PRIMARY KEY, DB INTEGER, ID_ANEXOS VARCHAR(20));"
        "INSERT INTO LEI VALUES (1, -1, NULL);"));
    auto conn = db.connect();
    TFDQuery q(conn.get());
    q.setSQL(QStringLiteral("SELECT PK_LEI, DB, ID_ANEXOS FROM LEI WHERE DB = :DB"));
    TClientDataSet cds;
    cds.setProvider(&q);
    cds.Open();
    const auto gravado = [&conn] {
        TFDQuery l(conn.get());
        l.Open(QStringLiteral("SELECT ID_ANEXOS FROM LEI"));
        return l.FieldByName(u"ID_ANEXOS").AsString();
    };
    TField& campo = cds.FieldByName(u"ID_ANEXOS");

    EXPECT_TRUE(TFileManagerUtils::Save(QStringLiteral("  "), campo)->IsSuccess());
    EXPECT_TRUE(campo.IsNull());
    EXPECT_EQ(cds.ChangeCount(), 0);

    EXPECT_TRUE(TFileManagerUtils::Save(QStringLiteral("42"), campo)->IsSuccess());
    EXPECT_EQ(cds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(cds.ChangeCount(), 0);
    EXPECT_EQ(gravado(), "42");

    cds.Edit();
    TFileManagerUtils::Save(QStringLiteral("43"), campo);
    EXPECT_EQ(cds.State(), TDataSetState::dsEdit);
    EXPECT_EQ(campo.AsString(), "43");
    EXPECT_EQ(gravado(), "42");
    cds.Cancel();
}

} // namespace
