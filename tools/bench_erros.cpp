// The error log of a run: adding 100,000 distinct rows (the duplicate check on every add) and
// saving "LOG_ERROS.XML", against writing the same rows straight into a data packet file (the text
// built once, written once and flushed to disk). Median of nine runs, with the fastest and the
// slowest; last line: "ratio: <log / packet>".
#include "Mediana.h"
#include "generators/common/ErrosGeracao.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kLinhas = 100000;
constexpr int kRepeticoes = 9;

struct Linha {
    int seq;
    QString tipo, id, erro, solucao;
};

std::vector<Linha> linhas() {
    std::vector<Linha> r;
    r.reserve(kLinhas);
    for (int k = 0; k < kLinhas; ++k)
        r.push_back({1 + k % 3, QStringLiteral("LAYOUT%1.xml").arg(k % 40), QString::number(k),
                     QStringLiteral("VALOR INVÁLIDO NO REGISTRO %1").arg(k),
                     QStringLiteral("Corrigir o lançamento %1 ").arg(k)});
    return r;
}

void escapa(QString& out, const QString& s) {
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == u'"')
            out += QLatin1String("&quot;");
        else if (u == u'&')
            out += QLatin1String("&amp;");
        else if (u == u'<')
            out += QLatin1String("&lt;");
        else if (u >= 0x20 && u < 0x7F)
            out += c;
        else
            out += QStringLiteral("&#%1;").arg(int(u));
    }
}

// The least work for the same file: the packet's text built in one pass and written once.
double pacoteDireto(const std::vector<Linha>& ls, const QString& arquivo) {
    QElapsedTimer t;
    t.start();
    QString out;
    out.reserve(int(ls.size()) * 160);
    out += QLatin1String("<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                         "<FIELD attrname=\"SEQ\" fieldtype=\"i4\"/><FIELD attrname=\"STATUS\" fieldtype=\"string\" "
                         "WIDTH=\"1\"/><FIELD attrname=\"TIPO\" fieldtype=\"string\" WIDTH=\"60\"/><FIELD "
                         "attrname=\"ID\" fieldtype=\"string\" WIDTH=\"60\"/><FIELD attrname=\"ERRO\" "
                         "fieldtype=\"string\" WIDTH=\"256\"/><FIELD attrname=\"SOLUCAO\" fieldtype=\"bin.hex\" "
                         "SUBTYPE=\"Text\" WIDTH=\"1\"/></FIELDS><PARAMS/></METADATA><ROWDATA>");
    for (const Linha& l : ls) {
        out += QLatin1String("<ROW SEQ=\"") + QString::number(l.seq) + QLatin1String("\" STATUS=\"E\" TIPO=\"");
        escapa(out, l.tipo);
        out += QLatin1String("\" ID=\"");
        escapa(out, l.id);
        out += QLatin1String("\" ERRO=\"");
        escapa(out, l.erro);
        out += QLatin1String("\" SOLUCAO=\"");
        escapa(out, l.solucao);
        out += QLatin1String("\"/>");
    }
    out += QLatin1String("</ROWDATA></DATAPACKET>");
    // Written once and flushed to disk, as every file of the module is.
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(out.toLatin1()) < 0 || !f.flush() || ::fsync(f.handle()) != 0)
        std::fprintf(stderr, "falha ao gravar %s\n", qPrintable(arquivo));
    f.close();
    return double(t.nsecsElapsed()) / 1e9;
}

double log(const std::vector<Linha>& ls, const QString& pasta) {
    QElapsedTimer t;
    t.start();
    TErrosGeracao erros;
    erros.Pasta = pasta;
    erros.CriaCDSErros();
    for (const Linha& l : ls)
        erros.AdicionaErro(l.seq, l.tipo, l.id, l.erro, l.solucao);
    const double adicao = double(t.nsecsElapsed()) / 1e9;
    erros.Salva();
    std::printf("  add %.3f s, save %.3f s\n", adicao, double(t.nsecsElapsed()) / 1e9 - adicao);
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main() {
    QTemporaryDir dir;
    const std::vector<Linha> ls = linhas();
    std::vector<double> tLog, tPacote;
    for (int r = 0; r < kRepeticoes; ++r) {
        // The two take turns in going first, so neither always meets fresh memory.
        if (r % 2) {
            tPacote.push_back(pacoteDireto(ls, dir.filePath(QStringLiteral("direto.xml"))));
            tLog.push_back(log(ls, dir.path()));
        } else {
            tLog.push_back(log(ls, dir.path()));
            tPacote.push_back(pacoteDireto(ls, dir.filePath(QStringLiteral("direto.xml"))));
        }
        std::printf("run %d: log %.3f s, packet %.3f s\n", r + 1, tLog.back(), tPacote.back());
    }
    const double a = Mediana(tLog), b = Mediana(tPacote);
    std::printf("rows: %d\nlog (add + save), median: %s\npacket written directly, median: %s\n", kLinhas,
                MedianaEDispersao(tLog, 3, "s").c_str(), MedianaEDispersao(tPacote, 3, "s").c_str());
    std::printf("ratio: %.2f\n", a / b);
    return 0;
}
