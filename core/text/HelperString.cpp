/*
 * Small text helpers; ToInteger neither trims nor strips a mask, so " 12" raises EConvertError.
 */
#include "core/text/HelperString.h"

#include "core/text/BrConvert.h"

QString THelperString::SemMascara(QString texto) {
    texto.removeIf([](QChar c) { return c == u'.' || c == u'/' || c == u'-'; });
    return texto;
}

int THelperString::ToInteger(QStringView texto) {
    return BrConvert::StrToInt(texto);
}

QString THelperString::Trim(const QString& texto) {
    qsizetype b = 0, e = texto.size();
    while (b < e && texto[b].unicode() <= 32)
        ++b;
    while (e > b && texto[e - 1].unicode() <= 32)
        --e;
    // With nothing to cut, the returned QString shares the argument's data instead of copying
    // characters.
    if (b == 0 && e == texto.size())
        return texto;
    return texto.sliced(b, e - b);
}
