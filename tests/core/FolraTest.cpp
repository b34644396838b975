#include "core/Folra.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kChave = QStringLiteral("qwerty12345678");

// A stand-in for the signing tool: what it does is chosen by the file "modo" beside it. "eco"
// checks that it got exactly one argument made of hexadecimal digits and prints it with its
// working folder; "erro" fails; "trava" never ends; "grande" prints 5,000 characters and OK.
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
esac
)SH";

// Reverses the scrambling, for checking what the tool received.
QString desembaralha(const QString& hex, const QString& chave) {
    QString s;
    for (int i = 0; i * 2 < hex.size(); ++i)
        s += QChar(ushort(hex.mid(i * 2, 2).toUShort(nullptr, 16) ^ chave.at(i % chave.size()).unicode()));
    return s;
}

// The launcher's settings are read once per process: one folder and one tool for every case.
class FolraTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* v : kVariaveis)
            antigos.push_back(qgetenv(v));
        pasta = new QTemporaryDir();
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
        delete pasta;
        pasta = nullptr;
    }
    void SetUp() override {
        QFile f(pasta->filePath("ferramenta com espaço/Folra.exe"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kFerramenta);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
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

    modo("trava");
    EXPECT_EQ(ExecutarFolra({}), "O programa de assinatura não respondeu em 1 segundos e foi encerrado.");

    QFile::remove(pasta->filePath("ferramenta com espaço/Folra.exe"));
    EXPECT_EQ(ExecutarFolra({}),
              "Programa de assinatura não encontrado: " + pasta->filePath("ferramenta com espaço/Folra.exe"));
}
