#include "core/Folra.h"
#include "core/data/Interposer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString kChave = QStringLiteral("qwerty12345678");

// A stand-in for the signing tool: what it does is chosen by the file "modo" beside it. "eco"
// checks that it got exactly one argument made of hexadecimal digits and prints it with its
// working folder; "erro" fails; "trava" never ends; "grande" prints 5,000 characters and OK;
// "quem" prints the name it was started under; "lento" answers OK after half a second; "okerro"
// answers OK and ends with an error code.
const char* const kFerramenta = R"SH(#!/bin/sh
modo=$(cat "$(dirname "$0")/modo")
case "$modo" in
eco)
  [ "$#" -eq 1 ] || { echo "argumentos: $#"; exit 3; }
  case "$1" in *[!0-9A-F]*) echo "argumento com outro caractere"; exit 4;; esac
  echo "ARG=$1"
  echo "PWD=$(pwd)"
  ;;
erro) echo "certificado recusado"; exit 2 ;;
trava) sleep 30 ;;
grande) i=0; while [ $i -lt 100 ]; do printf '%s' "0123456789012345678901234567890123456789012345678-"; i=$((i+1)); done; echo; echo OK ;;
quem) basename "$0" ;;
lento) sleep 0.5; echo OK ;;
okerro) echo " ok "; exit 1 ;;
esac
exit 0
)SH";

// The fixed version block a build writes into a program: signature, block version 1.0, then the
// file version as two little-endian words (major and minor, build and revision).
QByteArray blocoVersao(quint16 a, quint16 b, quint16 c, quint16 d) {
    QByteArray bloco("\xBD\x04\xEF\xFE\x00\x00\x01\x00", 8);
    for (const quint16 v : {b, a, d, c})
        bloco.append(char(v & 0xFF)).append(char(v >> 8));
    return bloco + QByteArray(36, '\0');
}

// Reverses the scrambling, for checking what the tool received.
QString desembaralha(const QString& hex, const QString& chave) {
    QString s;
    for (int i = 0; i * 2 < hex.size(); ++i)
        s += QChar(ushort(hex.mid(i * 2, 2).toUShort(nullptr, 16) ^ chave.at(i % chave.size()).unicode()));
    return s;
}

// The launcher's settings are read once per process: one folder for every case and every run of
// the suite (removed when the process ends), its tool written afresh for each case.
class FolraTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* v : kVariaveis)
            antigos.push_back(qgetenv(v));
        // The launcher keeps what it found first: every repetition of the suite uses that folder.
        static QTemporaryDir fixa;
        pasta = &fixa;
        qputenv("VORM_WORK_DIR", pasta->filePath("trabalho").toUtf8());
        QDir().mkpath(pasta->filePath("trabalho"));
        QDir().mkpath(pasta->filePath("ferramenta com espaço"));
        qputenv("VORM_FOLRA", pasta->filePath("ferramenta com espaço/Folra.exe").toUtf8());
        qputenv("VORM_CHAVE_FOLRA", kChave.toUtf8());
        qputenv("VORM_FOLRA_TEMPO", "1");
    }
    static void TearDownTestSuite() {
        for (size_t i = 0; i < std::size(kVariaveis); ++i)
            if (antigos[i].isNull())
                qunsetenv(kVariaveis[i]);
            else
                qputenv(kVariaveis[i], antigos[i]);
        antigos.clear();
    }
    void SetUp() override {
        // Each case starts from the tool alone: no versioned copy, no parameters written down by
        // an earlier case (or by this one in an earlier repetition).
        QDir(pasta->filePath("ferramenta com espaço")).removeRecursively();
        QDir().mkpath(pasta->filePath("ferramenta com espaço"));
        QDir cache(pasta->filePath("trabalho/cache"));
        for (const QString& f : cache.entryList(QDir::Files | QDir::Hidden))
            cache.remove(f);
        escreveFerramenta("Folra.exe");
    }
    // The tool (or a copy of it under another name), after the script the bytes given, where a
    // build would put its version block.
    static void escreveFerramenta(const QString& nome, const QByteArray& depois = {}) {
        QFile f(pasta->filePath("ferramenta com espaço/" + nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(kFerramenta);
        f.write(depois);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    static QString ferramenta(const QString& nome) {
        return pasta->filePath("ferramenta com espaço/" + nome);
    }
    static void modo(const char* m) {
        QFile f(pasta->filePath("ferramenta com espaço/modo"));
        f.open(QIODevice::WriteOnly);
        f.write(m);
    }
    static inline QTemporaryDir* pasta = nullptr;
    static constexpr const char* kVariaveis[] = {"VORM_WORK_DIR", "VORM_FOLRA", "VORM_CHAVE_FOLRA",
                                                 "VORM_FOLRA_TEMPO"};
    static inline std::vector<QByteArray> antigos;
};

} // namespace

TEST(Folra, Embaralha) {
    EXPECT_EQ(TclRep::Embaralha("AB", "ab"), "2020");                // 0x41^0x61, 0x42^0x62
    EXPECT_EQ(TclRep::Embaralha("[1]", "k"), "305A36");              // the key repeats: 5B^6B, 31^6B, 5D^6B
    EXPECT_EQ(TclRep::Embaralha("a", "a"), "00");                    // at least two digits
    EXPECT_EQ(TclRep::Embaralha(QString(QChar(0x100)), "a"), "161"); // a unit above 255 keeps its digits
    const QString cinquenta(50, QLatin1Char('x'));
    const QString h = TclRep::Embaralha(cinquenta, kChave);
    EXPECT_EQ(h.size(), 100);
    EXPECT_FALSE(h.contains(' ') || h.contains('"'));
    EXPECT_EQ(desembaralha(h, kChave), cinquenta);
}

TEST(Folra, ConstrutorPublicoRecusado) {
    try {
        TFolraConfigSingleton::Create();
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Não use o constructor da classe diretamente, recupere a instância ativa com "
                               "TFolraConfigSingleton.GetInstance");
    }
}

// The tool gets one argument, the parameters as a one-element JSON array scrambled in hexadecimal,
// and runs in its own folder (blanks in the path included); its output comes back as printed.
TEST_F(FolraTest, PassaParametrosERetornaSaida) {
    modo("eco");
    const QJsonObject p{{"ArqOrigem", "/tmp/a.pdf"}, {"Tipo", "PDF"}, {"SenhaPFX", "s3nh@"}};
    const QString saida = ExecutarFolra(p);
    const QStringList linhas = saida.trimmed().split('\n');
    ASSERT_EQ(linhas.size(), 2) << saida.toStdString();
    ASSERT_TRUE(linhas[0].startsWith("ARG=")) << saida.toStdString();
    EXPECT_EQ(desembaralha(linhas[0].mid(4), kChave).toStdString(),
              R"([{"ArqOrigem":"/tmp/a.pdf","SenhaPFX":"s3nh@","Tipo":"PDF"}])");
    EXPECT_EQ(linhas[1], "PWD=" + pasta->filePath("ferramenta com espaço"));
    EXPECT_FALSE(QFile::exists(pasta->filePath("trabalho/cache/folra-params.json")));

    // With "debug.enabled" the parameters are also written down, without the password.
    QFile(pasta->filePath("trabalho/cache/debug.enabled")).open(QIODevice::WriteOnly);
    ExecutarFolra(p);
    QFile dump(pasta->filePath("trabalho/cache/folra-params.json"));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const QJsonObject lido = QJsonDocument::fromJson(dump.readAll()).object();
    EXPECT_EQ(lido.value("SenhaPFX").toString(), "*****");
    EXPECT_EQ(lido.value("ArqOrigem").toString(), "/tmp/a.pdf");
    QFile::remove(pasta->filePath("trabalho/cache/debug.enabled"));
}

// A tool that fails, hangs or is missing: a message instead of "OK", and the module goes on.
TEST_F(FolraTest, FalhasDaFerramenta) {
    modo("grande");
    const QString grande = ExecutarFolra({});
    EXPECT_EQ(grande.size(), 5000 + 1 + 3);
    EXPECT_TRUE(grande.trimmed().endsWith("OK"));

    modo("erro");
    EXPECT_EQ(ExecutarFolra({}),
              "O programa de assinatura terminou com erro (código 2): certificado recusado");

    // The answer is the contract: "OK" is success whatever the exit code.
    modo("okerro");
    EXPECT_EQ(ExecutarFolra({}).trimmed().toUpper(), "OK");

    modo("trava");
    EXPECT_EQ(ExecutarFolra({}), "O programa de assinatura não respondeu em 1 segundos e foi encerrado.");

    QFile::remove(pasta->filePath("ferramenta com espaço/Folra.exe"));
    EXPECT_EQ(ExecutarFolra({}),
              "Programa de assinatura não encontrado: " + pasta->filePath("ferramenta com espaço/Folra.exe"));
}

TEST(Folra, NomeDaCopiaPelaVersao) {
    const struct {
        std::array<quint32, 4> versao;
        const char* nome;
    } casos[] = {{{1, 0, 3, 12}, "Folra01000312.exe"},
                 {{2, 5, 0, 7}, "Folra02050007.exe"},
                 {{100, 0, 3, 112}, "Folra00000312.exe"}}; // a number of 100 or more: its last two digits
    for (const auto& c : casos)
        EXPECT_EQ(TclRep::NomeVersionado(c.versao), c.nome);

    QTemporaryDir dir;
    const auto grava = [&dir](const QByteArray& bytes) {
        QFile f(dir.filePath("p"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        f.close();
        return TclRep::VersaoArquivo(dir.filePath("p"));
    };
    const auto lida = grava("cabecalho" + blocoVersao(2, 5, 0, 7) + "resto");
    ASSERT_TRUE(lida.has_value());
    EXPECT_EQ(*lida, (std::array<quint32, 4>{2, 5, 0, 7}));
    EXPECT_FALSE(grava("#!/bin/sh\necho OK\n").has_value());
    // The signature alone is not a version block: the block's own version must follow it.
    QByteArray outra = blocoVersao(1, 0, 3, 12);
    outra[6] = 2;
    EXPECT_FALSE(grava(outra).has_value());
    EXPECT_FALSE(TclRep::VersaoArquivo(dir.filePath("nao-existe")).has_value());
}

// The tool runs from a copy named after its version, made once and never overwritten, so the
// installer can replace the tool meanwhile; with the developer switch as the module's first
// argument the tool itself runs.
TEST_F(FolraTest, CopiaVersionadaEChaveDeDesenvolvedor) {
    modo("quem");
    escreveFerramenta("Folra.exe", blocoVersao(1, 0, 3, 12));
    EXPECT_EQ(ExecutarFolra({}).trimmed(), "Folra01000312.exe");
    ASSERT_TRUE(QFileInfo(ferramenta("Folra01000312.exe")).isExecutable());
    EXPECT_EQ(
        QDir(pasta->filePath("ferramenta com espaço")).entryList({"*.parcial"}, QDir::Files | QDir::Hidden),
        QStringList());

    // A copy already there is the one that runs, even when the tool was replaced by another of
    // the same version.
    escreveFerramenta("Folra01000312.exe");
    QFile copia(ferramenta("Folra01000312.exe"));
    ASSERT_TRUE(copia.open(QIODevice::ReadWrite));
    QByteArray texto = copia.readAll();
    texto.replace("quem) basename", "quem) echo ANTIGA; basename");
    copia.seek(0);
    copia.write(texto);
    copia.close();
    EXPECT_EQ(ExecutarFolra({}).trimmed(), "ANTIGA\nFolra01000312.exe");

    // A new version gets its own copy.
    escreveFerramenta("Folra.exe", blocoVersao(2, 5, 0, 7));
    EXPECT_EQ(ExecutarFolra({}).trimmed(), "Folra02050007.exe");

    Interposer::Init({"vorm_tce", "chave-dev"}, "chave-dev");
    const QString comChave = ExecutarFolra({}).trimmed();
    Interposer::Init({}, QString());
    EXPECT_EQ(comChave, "Folra.exe");

    // A tool without a version runs itself.
    escreveFerramenta("Folra.exe");
    QFile::remove(ferramenta("Folra02050007.exe"));
    EXPECT_EQ(ExecutarFolra({}).trimmed(), "Folra.exe");
    EXPECT_FALSE(QFile::exists(ferramenta("Folra02050007.exe")));
}

// While the tool works, the module's own events are still served (its windows stay responsive).
TEST_F(FolraTest, EventosAtendidosDuranteAEspera) {
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char nome[] = "teste";
        static char* argv[] = {nome, nullptr};
        new QCoreApplication(argc, argv); // one per process, never destroyed
    }
    modo("lento");
    bool atendido = false;
    QTimer::singleShot(50, [&atendido] { atendido = true; });
    EXPECT_EQ(ExecutarFolra({}).trimmed(), "OK");
    EXPECT_TRUE(atendido);
}
