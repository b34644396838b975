// Time of a layout-like file through FormataCampo and the XML writer, against writing the same
// bytes with a plain buffered write. Last line: "ratio: <value>".
#include "core/text/FormataCampo.h"
#include "core/text/QelXmlSaxBuilder.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRecords = 300000;
constexpr int kRuns = 3;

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

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Best of kRuns; first, when given, receives the time of the first run.
template <typename F> double best(F&& f, double* first = nullptr) {
    double t = 1e9;
    for (int r = 0; r < kRuns; ++r) {
        const auto start = std::chrono::steady_clock::now();
        f();
        const double s = seconds(std::chrono::steady_clock::now() - start);
        if (r == 0 && first)
            *first = s;
        t = std::min(t, s);
    }
    return t;
}

} // namespace

int main() {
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

    QTemporaryDir dir;
    const QString xmlPath = dir.filePath(QStringLiteral("EMPENHO.XML"));
    const QString plainPath = dir.filePath(QStringLiteral("PLANO.XML"));

    double tFirst = 0;
    const double tWriter = best(
        [&] {
            TQelXmlSaxBuilder w(xmlPath);
            w.declaration(QelXmlEncoding::Ansi).indent().beginTag(raiz);
            w.beginTag(mesAno).text(FormataCampo("D", QStringLiteral("31/01/2026"), 10)).endTag();
            for (const Row& row : rows) {
                w.beginTag(registro);
                for (size_t e = 0; e < elements.size(); ++e)
                    w.beginTag(elements[e].name)
                        .text(FormataCampo(elements[e].tipo, row[e], elements[e].tamanho))
                        .endTag();
                w.endTag();
            }
            w.endTag();
            w.save();
        },
        &tFirst);

    // The same bytes, line by line through a buffered stream.
    QFile in(xmlPath);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(xmlPath));
        return 1;
    }
    const QByteArray bytes = in.readAll();
    std::vector<std::pair<qsizetype, qsizetype>> lines;
    for (qsizetype from = 0; from < bytes.size();) {
        qsizetype to = bytes.indexOf("\r\n", from + 1);
        to = to < 0 ? bytes.size() : to;
        lines.emplace_back(from, to - from);
        from = to;
    }
    const double tPlain = best([&] {
        std::FILE* f = std::fopen(qPrintable(plainPath), "wb");
        if (!f)
            return;
        for (const auto& [from, n] : lines)
            std::fwrite(bytes.constData() + from, 1, size_t(n), f);
        std::fclose(f);
    });

    QFile check(plainPath);
    if (!check.open(QIODevice::ReadOnly) || check.readAll() != bytes) {
        std::fprintf(stderr, "plain write did not reproduce the file\n");
        return 1;
    }
    std::printf("records: %d, elements per record: %zu, bytes: %lld\n", kRecords, elements.size(),
                static_cast<long long>(bytes.size()));
    // The first run also pays for fresh memory; later writers reuse the document buffer, as the
    // generators do when they write one file after another.
    std::printf("formatter + writer, first run: %.3f s\n", tFirst);
    std::printf("formatter + writer: %.3f s\n", tWriter);
    std::printf("plain buffered write: %.3f s\n", tPlain);
    std::printf("ratio: %.2f\n", tWriter / tPlain);
    return 0;
}
