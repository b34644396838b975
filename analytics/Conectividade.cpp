/*
 * Answers whether the machine has a network connection, from two sources. The route parsers are
 * plain functions over text, so they work on whatever table they are handed, while the
 * reachability state sits in one atomic flag that a Qt signal handler writes and other threads
 * read. That flag keeps its initial false until IniciaEstadoRede has succeeded, so before that
 * only the routing tables can give a yes.
 */
#include "analytics/Conectividade.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkInformation>
#include <QRegularExpression>

#include <atomic>

namespace {

constexpr unsigned kRotaAtiva = 0x0001;     // RTF_UP
constexpr unsigned kRotaRejeitada = 0x0200; // RTF_REJECT: "unreachable" defaults of IPv6

std::atomic<bool>& online() {
    static std::atomic<bool> v{false};
    return v;
}

// A file that cannot be opened gives empty text, in which neither parser finds a route.
QString leArquivo(const char* caminho) {
    QFile f(QString::fromLatin1(caminho));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll());
}

// Flags 0003 on eth0 pass: the up bit is set and the reject bit is not. Flags 0201 fail on the
// reject bit, and "lo" fails whatever its flags.
bool rotaUtil(const QString& iface, unsigned flags) {
    return iface != QLatin1String("lo") && (flags & kRotaAtiva) && !(flags & kRotaRejeitada);
}

} // namespace

bool TemRotaPadraoIPv4(const QString& tabela) {
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ...; the first line names the columns.
    const QStringList linhas = tabela.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QStringList c = linhas[i].split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (c.size() < 8)
            continue;
        bool ok = false;
        const unsigned flags = c[3].toUInt(&ok, 16);
        // A line such as "eth0 00000000 0102A8C0 0003 0 0 100 00000000" matches: destination and
        // mask are both zero, so the route covers every address.
        if (ok && c[1].toUInt(nullptr, 16) == 0 && c[7].toUInt(nullptr, 16) == 0 && c[1].size() == 8 &&
            rotaUtil(c[0], flags))
            return true;
    }
    return false;
}

bool TemRotaPadraoIPv6(const QString& tabela) {
    // dest prefix src prefix next-hop metric refcnt use flags iface; no header line.
    static const QString zeros(32, QLatin1Char('0'));
    for (const QString& linha : tabela.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList c = linha.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (c.size() < 10)
            continue;
        bool ok = false;
        const unsigned flags = c[8].toUInt(&ok, 16);
        if (ok && c[0] == zeros && c[1] == QLatin1String("00") && rotaUtil(c[9], flags))
            return true;
    }
    return false;
}

bool IniciaEstadoRede() {
    if (!QCoreApplication::instance())
        return false;
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return false;
    QNetworkInformation* info = QNetworkInformation::instance();
    const auto atualiza = [](QNetworkInformation::Reachability r) {
        online() = r == QNetworkInformation::Reachability::Online;
    };
    // The signal reports changes only, so the current state has to be stored here first.
    atualiza(info->reachability());
    QObject::connect(info, &QNetworkInformation::reachabilityChanged, info, atualiza);
    return true;
}

bool EstadoRedeOnline() {
    return online().load();
}

bool ConectadoAInternet() {
    return TemRotaPadraoIPv4(leArquivo("/proc/net/route")) ||
           TemRotaPadraoIPv6(leArquivo("/proc/net/ipv6_route")) || EstadoRedeOnline();
}
