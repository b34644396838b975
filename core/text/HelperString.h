#pragma once
#include <QString>
#include <QStringView>

// Helpers the callers apply to texts read from fields and screens.
struct THelperString {
    // Without ".", "/" and "-" (tax numbers and codes written with masks).
    static QString SemMascara(QString texto);
    // The whole text as a 32-bit integer; EConvertError otherwise (blanks included).
    static int ToInteger(QStringView texto);
    // Without leading and trailing characters up to code 32.
    static QString Trim(const QString& texto);
};
