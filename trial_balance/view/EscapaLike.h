#pragma once
#include <QString>

// A typed code used as a LIKE prefix: its wildcards match themselves (used with ESCAPE '\').
inline QString EscapaLike(const QString& texto) {
    QString r;
    for (QChar c : texto) {
        if (c == u'%' || c == u'_' || c == u'\\')
            r += u'\\';
        r += c;
    }
    return r;
}
