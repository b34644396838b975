#pragma once
#include <QString>

struct THelperInteger {
    // Decimal text of the integer.
    static QString ToString(long long valor) { return QString::number(valor); }
};
