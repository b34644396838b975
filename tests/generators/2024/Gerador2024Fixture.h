#pragma once
#include "generators/2024/dmGerador2024.h"
#include "support/GeradorFixture.h"
#include "support/RegistrosEsperados.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '\n' << b.toStdString() << '\n';
}

// A 2024 data module on a fresh database filled by `script`, writing into a temporary folder;
// entity 1 of court code 10 is chosen. Subclasses give the script through a static member.
class Gerador2024Fixture : public GeradorFixture<TdmGerador2024> {
protected:
    void inicia(TempDatabase& db) {
        GeradorFixture::inicia(db, "10", "2024");
        mes("03 - MARÇO", "01.03.2024", "31.03.2024");
    }
};

