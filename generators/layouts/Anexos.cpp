#include "generators/layouts/Anexos.h"

QString NomeMembroSeguro(const QString& nome) {
    QString r;
    r.reserve(nome.size());
    for (const QChar c : nome) {
        const char16_t u = c.unicode();
        const bool seguro = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                            u == u'_' || u == u'-' || u == u'.';
        r += seguro ? c : QChar(u'_');
    }
    // Two dots in a row could name a parent folder once the name is joined to a path.
    while (r.contains(QLatin1String("..")))
        r.replace(QLatin1String(".."), QLatin1String("_."));
    if (r.isEmpty() || r == QLatin1String("."))
        r = QStringLiteral("_");
    return r;
}
