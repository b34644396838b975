// Time of a layout-like file through FormataCampo and the XML writer, saved to its file, against the
// least the machine must do for the same file: write its final bytes with one write call and flush
// them to the disk (every file of the module is saved durably, so the save must too). Each run is
// the first in a fresh process, as a generation pays it (fresh memory, nothing reused). The tool
// starts itself once per run, prints every run and the medians; last line: "ratio: <value>".
#include "core/text/FormataCampo.h"
#include "core/text/QelXmlSaxBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRecords = 300000;
constexpr int kRuns = 9;

const char kWriterFile[] = "EMPENHO.XML";
const char kPlainFile[] = "PLANO.XML";

struct Element {
    QString name;
    const char* tipo;
    int tamanho;
};

// The values as the data layer hands them over: field text with Brazilian dates and decimals.
using Row = std::array<QString, 7>;

std::vector<Row> makeRows() {
    const QString historicos[] = {QString::fromUtf8("Aquisição de material de expediente"),
                                  QStringLiteral("Lopes & Filhos & Cia"),
                                  QString::fromUtf8("Serviços de manutenção - contrato 12/2026"),
                                  QStringLiteral("Pagamento de pessoal")};
    std::vector<Row> rows;
    rows.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        rows.push_back({QString::number(i + 1), QStringLiteral("%1.%2").arg(i % 97).arg(i % 13),
                        QStringLiteral("%1/%2/2026")
                            .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                            .arg(1 + i % 12, 2, 10, QLatin1Char('0')),
                        QStringLiteral("12.345.678/0001-%1").arg(i % 100, 2, 10, QLatin1Char('0')),
                        historicos[i % 4], QStringLiteral("%1,%2").arg(i * 7 % 1000000).arg(i % 100),
                        QStringLiteral("FONTE %1").arg(i % 9)});
    }
    return rows;
}

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One generation's file: the rows (already read, as from the database) formatted and written.
int runWriter(const QString& path) {
    const std::array<Element, 7> elements = {{{QStringLiteral("idnumregistro"), "N", 6},
                                              {QStringLiteral("codigo"), "I", 16},
                                              {QStringLiteral("dataEmpenho"), "D", 10},
                                              {QStringLiteral("cnpjCredor"), "N", 14},
                                              {QStringLiteral("historico"), "S", 255},
                                              {QStringLiteral("valor"), "V", 17},
                                              {QStringLiteral("fonte"), "C", 16}}};
    const QString raiz = QStringLiteral("Raiz"), mesAno = QStringLiteral("MesAnoMovimento"),
                  registro = QStringLiteral("Empenho");
    const std::vector<Row> rows = makeRows();

    double built = 0;
    const auto start = Clock::now();
    {
        // Each value formatted into the same string, with the element's type read once, as the
        // generators do.
        QString texto;
        std::array<TipoCampo, 7> tipos;
        for (size_t e = 0; e < elements.size(); ++e)
            tipos[e] = TipoDoCampo(elements[e].tipo);
        TQelXmlSaxBuilder w(path);
        w.declaration(QelXmlEncoding::Ansi).indent().beginTag(raiz);
        w.beginTag(mesAno).text(FormataCampo("D", QStringLiteral("31/01/2026"), 10)).endTag();
        for (const Row& row : rows) {
            w.beginTag(registro);
            for (size_t e = 0; e < elements.size(); ++e)
                w.beginTag(elements[e].name)
                    .text(FormataCampo(texto, tipos[e], row[e], elements[e].tamanho))
                    .endTag();
            w.endTag();
        }
        w.endTag();
        built = since(start);
        w.save();
    }
    // The writer's part before the save, for the reader of the figures.
    std::printf("%.6f %.6f\n", since(start), built);
    return 0;
}

// The same bytes, already in memory, written to a new file with one write call. Prints that time and
// the time of a following fsync.
int runPlain(const QString& from, const QString& to) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(from));
        return 1;
    }
    const QByteArray bytes = in.readAll();
    const QByteArray target = QFile::encodeName(to);

    const auto start = Clock::now();
    const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const ssize_t written = fd < 0 ? -1 : ::write(fd, bytes.constData(), size_t(bytes.size()));
    const double escrita = since(start);
    // The flush is part of the measure: the writer's save flushes too. Its share is printed apart.
    const auto flushStart = Clock::now();
    const bool flushed = fd >= 0 && ::fsync(fd) == 0;
    const double flush = since(flushStart);
    const double t = escrita + flush;
    const bool closed = fd >= 0 && ::close(fd) == 0;
    if (written != bytes.size() || !flushed || !closed) {
        std::fprintf(stderr, "cannot write %s: %s\n", target.constData(), std::strerror(errno));
        return 1;
    }
    std::printf("%.6f %.6f\n", t, flush);
    return 0;
}

// Runs this tool again in a fresh process and returns the seconds it printed (< 0 on failure); the
// second figure, when printed, goes to detail.
double runChild(const QStringList& args, double* detail = nullptr) {
    QFile::remove(args.last());
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    const QList<QByteArray> figures = p.readAllStandardOutput().simplified().split(' ');
    bool ok = false;
    const double t = figures[0].toDouble(&ok);
    if (detail && figures.size() > 1)
        *detail = figures[1].toDouble();
    return ok ? t : -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--writer"))
        return runWriter(args[2]);
    if (args.size() == 4 && args[1] == QLatin1String("--plain"))
        return runPlain(args[2], args[3]);

    QTemporaryDir dir;
    const QString xmlPath = dir.filePath(QLatin1String(kWriterFile));
    const QString plainPath = dir.filePath(QLatin1String(kPlainFile));
    std::vector<double> writer, plain;
    for (int r = 1; r <= kRuns; ++r) {
        double built = 0;
        const double tw = runChild({QStringLiteral("--writer"), xmlPath}, &built);
        double flush = 0;
        const double tp = tw < 0 ? -1 : runChild({QStringLiteral("--plain"), xmlPath, plainPath}, &flush);
        if (tw < 0 || tp < 0) {
            std::fprintf(stderr, "run %d failed\n", r);
            return 1;
        }
        std::printf("run %d: formatter + writer + save %.3f s (save %.3f s), one durable write %.3f s "
                    "(of which fsync %.3f s)\n",
                    r, tw, tw - built, tp, flush);
        std::fflush(stdout);
        writer.push_back(tw);
        plain.push_back(tp);
    }

    QFile a(xmlPath), b(plainPath);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll()) {
        std::fprintf(stderr, "the single write did not reproduce the file\n");
        return 1;
    }
    std::printf("records: %d, elements per record: 7, bytes: %lld\n", kRecords,
                static_cast<long long>(a.size()));
    const double mw = median(writer), mp = median(plain);
    std::printf("median: formatter + writer + save %.3f s, one durable write %.3f s\n", mw, mp);
    std::printf("ratio: %.2f\n", mw / mp);
    return 0;
}
