#include "core/data/Sobras.h"

#include "core/data/GravaArquivo.h"

#include "support/ProcessosDeTeste.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

void cria(const QString& caminho) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    f.write("x");
}

// The machine's name keeps only what cannot be mistaken for the mark's separators.
TEST(Sobras, TheMarkNamesThisMachineAndProcess) {
    const QRegularExpression forma(QStringLiteral("^vorm-[A-Za-z0-9_]{1,24}-%1$").arg(qint64(::getpid())));
    EXPECT_TRUE(forma.match(MarcaProcesso()).hasMatch()) << MarcaProcesso().toStdString();
    const QString host = QSysInfo::machineHostName();
    if (!host.isEmpty() && host.size() <= 24 && QRegularExpression("^[A-Za-z0-9]+$").match(host).hasMatch()) {
        EXPECT_EQ(ProcessosDeTeste::maquina(), host);
    }
}

TEST(Sobras, OnlyAProcessOfThisMachineThatEndedLeftItsFilesBehind) {
    ProcessosDeTeste p;
    ASSERT_TRUE(p.ok());
    struct Caso {
        const char* nome;
        QString maquina;
        qint64 pid;
        bool abandonada;
    };
    const Caso casos[] = {
        {"processo que terminou", ProcessosDeTeste::maquina(), p.morto, true},
        {"processo vivo", ProcessosDeTeste::maquina(), p.vivo.processId(), false},
        {"este processo", ProcessosDeTeste::maquina(), ::getpid(), false},
        {"processo de outro usuário (init)", ProcessosDeTeste::maquina(), 1, false},
        {"outra máquina", ProcessosDeTeste::maquina() + QStringLiteral("x"), p.morto, false},
        {"pid inválido", ProcessosDeTeste::maquina(), 0, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(MarcaAbandonada(c.maquina, c.pid), c.abandonada) << c.nome;
}

// What a whole-file write of a killed process leaves is removed; a write going on, files of another
// machine, older unmarked names and every other file stay.
TEST(Sobras, RemovesOnlyTheTemporaryFilesOfProcessesThatEnded) {
    ProcessosDeTeste p;
    QTemporaryDir pasta;
    ASSERT_TRUE(p.ok());
    const QString m = ProcessosDeTeste::maquina();
    const QString morto = p.marcaMorta(), vivo = p.marcaViva();
    const QStringList removidos{
        "." + QStringLiteral("PPA.xml.") + morto + ".a1B2c3",
        ".PPADOC.zip." + morto + ".Zz9yY8",
        ".PPADOC.zip." + morto + ".Zz9yY8.q1w2e3", // libzip's own file beside it
    };
    const QStringList mantidos{
        "PPA.xml",
        ".PPA.xml." + vivo + ".a1B2c3",
        ".PPA.xml." + MarcaProcesso() + ".a1B2c3",
        ".PPA.xml.vorm-" + m + "x-" + QString::number(p.morto) + ".a1B2c3",
        ".PPA.xml.a1B2c3",                       // written before files were marked
        ".PPA.xml." + morto + ".curto",          // not a temporary name
        "PPA.xml." + morto + ".a1B2c3",          // not hidden
        ".PPA.xml." + morto + ".a1B2c3.txt",
    };
    for (const QString& n : removidos + mantidos)
        cria(QDir(pasta.path()).filePath(n));
    // A folder of that name is no file of a write.
    ASSERT_TRUE(QDir(pasta.path()).mkdir(".B.xml." + morto + ".a1B2c3"));

    EXPECT_EQ(RemoveTemporariosAbandonados(pasta.path()), removidos.size());
    QStringList esperado = mantidos;
    esperado << ".B.xml." + morto + ".a1B2c3";
    esperado.sort();
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              esperado);
    EXPECT_EQ(RemoveTemporariosAbandonados(pasta.path() + "/nao-existe"), 0);
}

// A whole-file write names its temporary file with the mark: what a kill leaves is recognisable.
TEST(Sobras, WholeFileWritesUseMarkedTemporaryFiles) {
    QTemporaryDir pasta;
    const QString alvo = QDir(pasta.path()).filePath("LOG_ERROS.XML");
    QStringList vistos;
    GravaArquivoTeste::DefineFalha([&](const QString&) {
        vistos = QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden);
        return 0;
    });
    GravaArquivoInteiro(alvo, "x");
    GravaArquivoTeste::DefineFalha({});
    ASSERT_EQ(vistos.size(), 1);
    EXPECT_TRUE(vistos[0].startsWith(".LOG_ERROS.XML." + MarcaProcesso() + ".")) << vistos[0].toStdString();
    EXPECT_EQ(vistos[0].size(), QString(".LOG_ERROS.XML." + MarcaProcesso() + ".XXXXXX").size());
}

} // namespace
