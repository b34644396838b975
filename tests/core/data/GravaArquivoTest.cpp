#include "core/data/GravaArquivo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QByteArray le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

void grava(const QString& caminho, const QByteArray& dados) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

struct SemFalha {
    ~SemFalha() { GravaArquivoTeste::DefineFalha({}); }
};

} // namespace

TEST(GravaArquivo, CriaESubstituiSemDeixarTemporarios) {
    QTemporaryDir dir;
    const QString alvo = dir.filePath("BALANCONT.xml");
    GravaArquivoInteiro(alvo, "primeiro");
    EXPECT_EQ(le(alvo), "primeiro");
    GravaArquivoInteiro(alvo, {QByteArrayView("seg"), QByteArrayView("undo")});
    EXPECT_EQ(le(alvo), "segundo");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"BALANCONT.xml"});
}

TEST(GravaArquivo, FalhaDeEscritaMantemOArquivoAntigoEDizOMotivo) {
    SemFalha limpa;
    QTemporaryDir dir;
    const QString alvo = dir.filePath("VORM.INI");
    grava(alvo, "[VORM]\r\nano=2026\r\n");
    GravaArquivoTeste::DefineFalha([](const QString&) { return ENOSPC; });
    try {
        GravaArquivoInteiro(alvo, "novo");
        FAIL() << "a gravação falha";
    } catch (const EGravaArquivo& e) {
        EXPECT_TRUE(e.message().contains(alvo));
        EXPECT_EQ(e.motivo(), QString::fromLocal8Bit(strerror(ENOSPC)));
    }
    EXPECT_EQ(le(alvo), "[VORM]\r\nano=2026\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"VORM.INI"});
}

TEST(GravaArquivo, PastaInexistenteOuSemPermissaoEhErro) {
    QTemporaryDir dir;
    EXPECT_THROW(GravaArquivoInteiro(dir.filePath("nao/existe.xml"), "x"), EGravaArquivo);
    EXPECT_THROW(GravaArquivoInteiro(QString(), "x"), EGravaArquivo);
}

TEST(GravaArquivo, SubstituidoMantemSuasPermissoes) {
    QTemporaryDir dir;
    const QString alvo = dir.filePath("LOG_ERROS.XML");
    grava(alvo, "antigo");
    ASSERT_EQ(::chmod(QFile::encodeName(alvo).constData(), 0640), 0);
    GravaArquivoInteiro(alvo, "novo");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(alvo).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}
