/*
 * Checks how TfrmZylModulo takes login, password, name and code out of a block of encrypted slots,
 * given directly to WMCopyData or through a file to LeArquivo. Bloco encrypts and places the
 * values, completo fills all four slots, and the fixture writes the bytes to a file with a chosen
 * mode. The fixture puts the key in the environment before anything is read, since both sides must
 * use the same one. The file tests also check what is left on disk after an accepted or refused
 * reading.
 */
#include "app/ZylModulo.h"
#include "core/data/EvCriptografa.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* kChave = "Pz4!";

// The block as the suite's main program lays it out: length byte, then the hex characters.
class Bloco {
public:
    // Zero-filled, so a slot that is never written has length 0 and reads as empty.
    explicit Bloco(int tamanho = TfrmZylModulo::kTamanhoBloco) : bytes(tamanho, '\0') {}
    // deslocamento is where the length byte goes; the characters start one byte later. A
    // tamanhoDeclarado of 0 or more replaces the true length, to build blocks that announce more
    // than they hold.
    Bloco& slot(int deslocamento, const QString& valor, int tamanhoDeclarado = -1) {
        const QByteArray hex = TEvCriptografa(kChave).TextToCriptoHex(valor).toLatin1();
        bytes[deslocamento] = char(tamanhoDeclarado >= 0 ? tamanhoDeclarado : hex.size());
        // Stops at the end of the block, so a long value is cut instead of growing it.
        for (int i = 0; i < hex.size() && deslocamento + 1 + i < bytes.size(); ++i)
            bytes[deslocamento + 1 + i] = hex[i];
        return *this;
    }
    QByteArray bytes;
};

class ZylModuloTest : public ::testing::Test {
protected:
    void SetUp() override {
        antiga = qgetenv("VORM_CHAVE_PASSAGEM");
        qputenv("VORM_CHAVE_PASSAGEM", kChave);
        ASSERT_TRUE(tmp.isValid());
    }
    void TearDown() override { qputenv("VORM_CHAVE_PASSAGEM", antiga); }

    // Each call reuses the same file name and truncates it. The explicit chmod sets the exact mode
    // whatever the process's umask is.
    QString arquivo(const QByteArray& conteudo, mode_t modo) {
        const QString nome = tmp.filePath("usuario.bin");
        QFile f(nome);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
        f.close();
        ::chmod(QFile::encodeName(nome).constData(), modo);
        return nome;
    }

    QByteArray antiga;
    QTemporaryDir tmp;
};

// The offsets leave 120 characters after the length byte for login and name and 100 for password
// and code: 0 + 121 = 121, 121 + 101 = 222, 222 + 121 = 343, 343 + 101 = 444.
Bloco completo() {
    return Bloco()
        .slot(0, "joao.silva")
        .slot(121, "s3nh@")
        .slot(222, QString::fromUtf8("JOÃO DA SILVA"))
        .slot(343, "000123");
}

} // namespace

TEST_F(ZylModuloTest, BlocoCompletoDaLoginSenhaNomeECodigo) {
    TfrmZylModulo z;
    z.WMCopyData(completo().bytes);
    EXPECT_EQ(z.Login(), "joao.silva");
    EXPECT_EQ(z.Senha(), "s3nh@");
    EXPECT_EQ(z.Nome(), QString::fromUtf8("JOÃO DA SILVA"));
    EXPECT_EQ(z.Codigo(), "000123");
}

TEST_F(ZylModuloTest, BlocoCurtoOuComTamanhosForaDoSlot) {
    struct Caso {
        const char* nome;
        QByteArray bloco;
        QString login, senha, nome_, codigo;
    };
    const QString sessenta = QString(60, 'a');
    // Cut at 300, the block still holds the whole name, which starts at 222, but not the code at
    // 343. In the 255 case, 60 letters make 120 hex digits and fill the login slot exactly, so
    // reading on would run into the password's length byte at 121.
    const std::vector<Caso> casos = {
        {"vazio", {}, "", "", "", ""},
        {"termina antes do código", completo().bytes.left(300), "joao.silva", "s3nh@",
         QString::fromUtf8("JOÃO DA SILVA"), ""},
        // Values travel reversed, so the 8 hex digits that made it are the name's last 4 letters.
        {"termina no meio do nome", completo().bytes.left(222 + 1 + 8), "joao.silva", "s3nh@", "ILVA", ""},
        {"tamanho 255 no login lê só o slot", Bloco().slot(0, sessenta, 255).slot(121, "s3nh@").bytes,
         sessenta, "s3nh@", "", ""},
        {"maior que 444 bytes", completo().bytes + QByteArray(600, 'F'), "joao.silva", "s3nh@",
         QString::fromUtf8("JOÃO DA SILVA"), "000123"},
    };
    for (const Caso& c : casos) {
        TfrmZylModulo z;
        z.WMCopyData(c.bloco);
        EXPECT_EQ(z.Login(), c.login) << c.nome;
        EXPECT_EQ(z.Senha(), c.senha) << c.nome;
        EXPECT_EQ(z.Nome(), c.nome_) << c.nome;
        EXPECT_EQ(z.Codigo(), c.codigo) << c.nome;
    }

    // A length beyond the last slot stops at the end of the block: 100 hex digits, 50 characters,
    // the filler first (reversed) and the code last.
    TfrmZylModulo z;
    // The code takes 12 of the slot's 100 characters; the other 88 are zero bytes.
    z.WMCopyData(Bloco().slot(343, "000123", 255).bytes);
    EXPECT_EQ(z.Codigo().size(), 50);
    EXPECT_TRUE(z.Codigo().endsWith("000123"));
}

TEST_F(ZylModuloTest, ArquivoPrivadoDoUsuarioEhLidoEApagado) {
    const QString nome = arquivo(completo().bytes, 0600);
    TfrmZylModulo z;
    QString erro;
    ASSERT_TRUE(z.LeArquivo(nome, &erro)) << erro.toStdString();
    EXPECT_EQ(z.Login(), "joao.silva");
    EXPECT_EQ(z.Codigo(), "000123");
    EXPECT_FALSE(QFile::exists(nome));
}

TEST_F(ZylModuloTest, ArquivoQueOutrosPodemLerEhRecusadoEApagado) {
    // 0620 gives the group only write access and is refused as well. The file is written anew for
    // each mode because the refusal before it deleted it.
    for (const mode_t modo : {mode_t(0644), mode_t(0640), mode_t(0604), mode_t(0620)}) {
        const QString nome = arquivo(completo().bytes, modo);
        TfrmZylModulo z;
        QString erro;
        EXPECT_FALSE(z.LeArquivo(nome, &erro)) << std::oct << modo;
        EXPECT_TRUE(erro.contains("outros")) << erro.toStdString();
        EXPECT_TRUE(z.Login().isEmpty());
        EXPECT_FALSE(QFile::exists(nome));
    }
}

// A second name would keep the block on disk after ours is gone: refused, and our name deleted as
// for a file others can read.
TEST_F(ZylModuloTest, ArquivoComOutroNomeEhRecusadoEApagado) {
    const QString nome = arquivo(completo().bytes, 0600);
    const QString outro = tmp.filePath("outro-nome.bin");
    // A hard link: both names lead to the same file, whose mode and owner remain acceptable, so
    // only the number of names can cause the refusal.
    ASSERT_EQ(::link(QFile::encodeName(nome).constData(), QFile::encodeName(outro).constData()), 0);
    TfrmZylModulo z;
    QString erro;
    EXPECT_FALSE(z.LeArquivo(nome, &erro));
    EXPECT_TRUE(erro.contains("mais de um nome")) << erro.toStdString();
    EXPECT_TRUE(z.Login().isEmpty());
    EXPECT_TRUE(z.Codigo().isEmpty());
    EXPECT_FALSE(QFile::exists(nome));

    // With its twin gone the remaining name is an ordinary private file again.
    ASSERT_TRUE(z.LeArquivo(outro, &erro)) << erro.toStdString();
    EXPECT_EQ(z.Login(), "joao.silva");
    EXPECT_FALSE(QFile::exists(outro));
}

TEST_F(ZylModuloTest, ArquivoDeOutroDonoLigacaoOuInexistenteEhRecusado) {
    TfrmZylModulo z;
    EXPECT_FALSE(z.LeArquivo(tmp.filePath("nao-existe")));

    const QString alvo = arquivo(completo().bytes, 0600);
    const QString ligacao = tmp.filePath("ligacao");
    ASSERT_TRUE(QFile::link(alvo, ligacao));
    EXPECT_FALSE(z.LeArquivo(ligacao));
    EXPECT_TRUE(QFile::exists(alvo)); // what the link points to is not touched
    EXPECT_TRUE(z.Login().isEmpty());

    // The checks above run for any user; only the change of owner below needs root.
    if (::getuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    const QString alheio = arquivo(completo().bytes, 0600);
    // The owner changes after writing, so mode and content are those of an accepted file and only
    // the owner differs.
    ASSERT_EQ(::chown(QFile::encodeName(alheio).constData(), 65534, 65534), 0);
    QString erro;
    EXPECT_FALSE(z.LeArquivo(alheio, &erro));
    EXPECT_TRUE(erro.contains("outro usuário")) << erro.toStdString();
    EXPECT_TRUE(z.Login().isEmpty());
    EXPECT_TRUE(QFile::exists(alheio)); // not ours to delete
}
