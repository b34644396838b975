#pragma once
#include "core/data/DatabaseError.h"

#include <QString>
#include <exception>
#include <stdexcept>

// A failure that stopped a run inside a layout's writer: the error says which layout, so that the
// user and the error log know where the run stopped and which files were not written.

// The layout in which a run stopped.
struct TLayoutDaFalha {
    QString chave;   // layout key ("balancont")
    QString arquivo; // file of the layout ("BALANCONT.xml")
    QString causa;   // the writer's own error message
};

// A database error (a query the engine refused, an overflow of a sum) keeps its kind, so that the
// exception handler still recognises it (and reconnects after a lost connection).
class EFalhaLayoutBanco : public EDatabaseError, public TLayoutDaFalha {
public:
    EFalhaLayoutBanco(const TLayoutDaFalha& layout, const EDatabaseError& e);
};

// Any other error of a writer (a file or archive that could not be written, a conversion).
class EFalhaLayout : public std::runtime_error, public TLayoutDaFalha {
public:
    explicit EFalhaLayout(const TLayoutDaFalha& layout);
    QString message() const { return QString::fromUtf8(what()); }
};

// Raises again the exception being handled, its message now naming the layout ("Falha ao gerar o
// arquivo BALANCONT.xml (balancont): " + the writer's message). The stop of "Cancelar" and the end
// of the application pass unchanged. Call only inside a catch block.
[[noreturn]] void RelancaNomeandoLayout(const QString& chave, const QString& arquivo);

// The layout an error names; nullptr when it stopped the run outside any layout.
const TLayoutDaFalha* LayoutDaFalha(const std::exception& e);
