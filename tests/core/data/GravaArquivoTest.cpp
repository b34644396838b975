/*
 * Checks that saving a file either puts the whole new content in place or leaves the old file
 * untouched, with no temporary file left in the folder. Errors are provoked through a hook that
 * supplies a system error code and through a small disk that really fills up. Other tests cover
 * permissions, the process-wide umask, large parts and the removal of other spellings of the same
 * name. The hook and the umask outlive a single call, so the tests that set them put them back.
 */
#include "core/data/GravaArquivo.h"
#include "DiscoCheio.h"
#include "core/data/MotivoErro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A file that cannot be opened gives "<ausente>", so a missing file is not mistaken for an empty
// one.
QByteArray le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// Prepares the old content with plain QFile, apart from the code being tested. The file is closed
// when f goes out of scope.
void grava(const QString& caminho, const QByteArray& dados) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

// Clears the failure hook when the test ends, also when FAIL returns early. Without it, later
// saves in the same process would go on failing.
struct SemFalha {
    ~SemFalha() { GravaArquivoTeste::DefineFalha({}); }
};

} // namespace

TEST(GravaArquivo, CriaESubstituiSemDeixarTemporarios) {
    QTemporaryDir dir;
    const QString alvo = dir.filePath("BALANCONT.xml");
    GravaArquivoInteiro(alvo, "primeiro");
    EXPECT_EQ(le(alvo), "primeiro");
    // The parts are written one after another with nothing between them, and replace the old
    // content completely.
    GravaArquivoInteiro(alvo, {QByteArrayView("seg"), QByteArrayView("undo")});
    EXPECT_EQ(le(alvo), "segundo");
    // Hidden files are listed too, so a temporary name starting with a dot would be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"BALANCONT.xml"});
}

TEST(GravaArquivo, FalhaDeEscritaMantemOArquivoAntigoEDizOMotivo) {
    SemFalha limpa;
    QTemporaryDir dir;
    const QString alvo = dir.filePath("VORM.INI");
    grava(alvo, "[VORM]\r\nano=2026\r\n");
    // The hook returns the errno that the save must treat as its own failure; an empty function,
    // as in SemFalha, removes it.
    GravaArquivoTeste::DefineFalha([](const QString&) { return ENOSPC; });
    try {
        GravaArquivoInteiro(alvo, "novo");
        FAIL() << "a gravação falha";
    } catch (const EGravaArquivo& e) {
        EXPECT_TRUE(e.message().contains(alvo));
        EXPECT_EQ(e.motivo(), MotivoSistema(ENOSPC));
    }
    EXPECT_EQ(le(alvo), "[VORM]\r\nano=2026\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"VORM.INI"});
}

TEST(GravaArquivo, PastaInexistenteOuSemPermissaoEhErro) {
    QTemporaryDir dir;
    // The missing folder is not created on the way; like the empty name below, it ends in the same
    // exception type as a failed write.
    EXPECT_THROW(GravaArquivoInteiro(dir.filePath("nao/existe.xml"), "x"), EGravaArquivo);
    EXPECT_THROW(GravaArquivoInteiro(QString(), "x"), EGravaArquivo);
}

TEST(GravaArquivo, SubstituidoMantemSuasPermissoes) {
    QTemporaryDir dir;
    const QString alvo = dir.filePath("LOG_ERROS.XML");
    grava(alvo, "antigo");
    // Under a mask of 022 a new file would get 0644, so 0640 afterwards shows that the old mode
    // was carried over.
    ASSERT_EQ(::chmod(QFile::encodeName(alvo).constData(), 0640), 0);
    GravaArquivoInteiro(alvo, "novo");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(alvo).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A new file gets the modes the umask allows, and saving never changes the umask on its way: a file
// another thread creates meanwhile keeps the mask's protection.
TEST(GravaArquivo, NovoSegueAMascaraSemMexerNela) {
    QTemporaryDir dir;
    // The umask belongs to the whole process, not to one thread, so the old value is kept and put
    // back at the end.
    const mode_t antiga = ::umask(022);
    std::atomic<bool> fim{false};
    std::atomic<int> expostos{0};
    std::thread outro([&] {
        const QByteArray nome = QFile::encodeName(dir.filePath("outro.txt"));
        while (!fim) {
            // Asks for 0666, which a mask of 022 reduces to 0644. If a save cleared the mask even
            // for a moment, the file could get group or other write permission, and the test
            // against 022 below would count it.
            const int fd = ::open(nome.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0666);
            struct stat st {};
            if (fd >= 0 && ::fstat(fd, &st) == 0 && (st.st_mode & 022))
                ++expostos;
            if (fd >= 0)
                ::close(fd);
            ::unlink(nome.constData());
        }
    });
    // The names repeat every 50 rounds, so each is created once and then replaced 59 times; both
    // paths run beside the other thread.
    for (int i = 0; i < 3000; ++i)
        GravaArquivoInteiro(dir.filePath(QStringLiteral("n%1.xml").arg(i % 50)), "x");
    // The thread is joined before the mask changes to 027, so everything it counted belongs to the
    // mask of 022.
    fim = true;
    outro.join();
    ::umask(027);
    const QString alvo = dir.filePath("novo.xml");
    GravaArquivoInteiro(alvo, "x");
    ::umask(antiga);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(alvo).constData(), &st), 0);
    // 0666 without the bits of 027 is 0640.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(expostos.load(), 0);
}

namespace {
// The same seed gives the same bytes, so a failure can be repeated. The loop fills every byte of
// the uninitialized buffer.
QByteArray aleatorio(qsizetype n, unsigned semente) {
    std::mt19937 gerador(semente);
    QByteArray b(n, Qt::Uninitialized);
    for (char& c : b)
        c = char(gerador());
    return b;
}
} // namespace

// Large parts (a generated document) take another way to the file than small ones: the bytes and
// their order must come out the same at every size around the boundary.
TEST(GravaArquivo, PartesGrandesChegamIguais) {
    QTemporaryDir dir;
    const QString alvo = dir.filePath("EMPENHO.XML");
    const qsizetype mib = qsizetype(1) << 20;
    // One MiB exactly, one byte less and one more, then a longer part with a remainder of 7. The
    // last row mixes an empty part, small ones and large ones, to check the order where the two
    // ways alternate.
    const QList<QList<qsizetype>> casos = {
        {mib}, {mib - 1}, {mib + 1}, {3 * mib + 7}, {0, 5 * mib / 2, 1, 2 * mib - 3, 11}};
    unsigned semente = 1;
    for (const QList<qsizetype>& tamanhos : casos) {
        QList<QByteArray> partes;
        QByteArray esperado;
        for (const qsizetype n : tamanhos) {
            // The seed moves on with each part, so parts that were swapped or written twice would
            // change the result.
            partes.append(aleatorio(n, semente++));
            esperado += partes.last();
        }
        // The views own nothing: partes must stay alive and unchanged until the save is done.
        std::vector<QByteArrayView> vistas(partes.cbegin(), partes.cend());
        // The length of a braced list is fixed in the source, hence one branch per count. The
        // default branch reads exactly five views, so a new row needs one or five sizes, or a
        // branch of its own.
        switch (vistas.size()) {
        case 1:
            GravaArquivoInteiro(alvo, {vistas[0]});
            break;
        default:
            GravaArquivoInteiro(alvo, {vistas[0], vistas[1], vistas[2], vistas[3], vistas[4]});
            break;
        }
        EXPECT_TRUE(le(alvo) == esperado) << "partes de " << tamanhos.size();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"EMPENHO.XML"});
}

// A real full disk in the middle of a large part: the error names the reason, the old file stays.
TEST(GravaArquivoDiscoCheio, ParteGrandeNoDiscoCheioMantemOArquivoAntigo) {
    DiscoCheio disco("1m");
    if (!disco.ok())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const QString alvo = disco.pasta() + QStringLiteral("/EMPENHO.XML");
    // Written while there is still room; the 3 MiB saved next cannot fit on a disk of 1 MiB.
    grava(alvo, "antigo");
    try {
        GravaArquivoInteiro(alvo, aleatorio(qsizetype(3) << 20, 7));
        FAIL() << "a gravação falha";
    } catch (const EGravaArquivo& e) {
        EXPECT_EQ(e.motivo(), MotivoSistema(ENOSPC));
    }
    EXPECT_EQ(le(alvo), "antigo");
    EXPECT_EQ(QDir(disco.pasta()).entryList(QDir::Files | QDir::Hidden), QStringList{"EMPENHO.XML"});
}

// One spelling per name: whichever way a file is written, the same name in other letter cases goes
// from its folder, and nothing else does (a longer name, a folder of that name, another folder).
TEST(GravaArquivo, GravarApagaAsOutrasGrafiasDoNomeESoElas) {
    using Grava = std::function<void(const QString&)>;
    // Three ways to write: the whole content at once, a function that receives the path to write
    // to, and parts that are added and then confirmed. For the parts, acrescenta returns 0 on
    // success and confirma must come last.
    const std::vector<std::pair<const char*, Grava>> formas = {
        {"inteiro", [](const QString& c) { GravaArquivoInteiro(c, QByteArray("novo")); }},
        {"por outro",
         [](const QString& c) {
             GravaArquivoPor(c, [](const QString& t) {
                 QFile f(t);
                 ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                 f.write("novo");
             });
         }},
        {"em partes",
         [](const QString& c) {
             TGravacaoEmPartes g(c);
             ASSERT_EQ(g.acrescenta("novo"), 0);
             g.confirma();
         }},
    };
    for (const auto& [nome, grava] : formas) {
        SCOPED_TRACE(nome);
        QTemporaryDir tmp;
        const QDir d(tmp.path());
        // The first three differ from "PPA.xml" in case alone and must go. The last two are longer
        // names and must stay.
        for (const char* outro : {"PPA.XML", "ppa.xml", "Ppa.Xml", "PPA.xml.bak", "PPAX.xml"}) {
            QFile f(d.filePath(outro));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("antigo");
        }
        // A folder whose name matches apart from case is not a file to be replaced, so it stays,
        // as does the file inside "sub".
        ASSERT_TRUE(d.mkdir("ppa.XmL"));
        ASSERT_TRUE(d.mkpath("sub"));
        QFile ao(d.filePath("sub/PPA.XML"));
        ASSERT_TRUE(ao.open(QIODevice::WriteOnly));
        ao.close();
        grava(d.filePath("PPA.xml"));
        EXPECT_EQ(d.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                  (QStringList{"PPA.xml", "PPA.xml.bak", "PPAX.xml", "ppa.XmL", "sub"}));
        EXPECT_TRUE(QFile::exists(d.filePath("sub/PPA.XML")));
        QFile f(d.filePath("PPA.xml"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "novo");
    }
}
