#pragma once
#include "generators/layouts/Contexto.h"

#include <QString>
#include <functional>
#include <optional>

// Progress callback: with pInc the bar steps by one; else with pAddTotal pTotal is added to the
// bar's total; else the total becomes pTotal and the bar restarts. The engine never sets pAddTotal.
using TProgresso = std::function<void(bool pAddTotal, bool pInc, int pTotal)>;
// Status text for the screen (kept, never called by the engine).
using TEventLabel = std::function<void(const QString& Value)>;
// One line of the SQL trace.
using TEventMemo = std::function<void(const QString& Value)>;

// The screen's values, filled before each run and read by every writer.
struct TFiltroTela {
    QString DtIni;            // "dd.mm.yyyy"; 01.01 of the year for the closing month
    QString DtFim;            // "dd.mm.yyyy"; last day of the period
    QString Mes;              // "01".."12", "13" for the closing month
    QString Mexer;            // exercise year
    QString LblStatusCaption; // caption of the layout being written
    QString EdCaminho;        // output folder, ending with "/"
    QString CbMes;            // month box text, e.g. "13 - FECHAMENTO"
    QString EdDoc;            // tax number of the chosen entity
    QString EdCodAudesp;      // court code of the chosen entity
    QString EdEmpresa;        // code of the chosen entity
    QString especific;        // current-account type filter "(n)", empty for all
    QString contacontab;      // account-code prefix filter, empty for all
    bool ComErro = false;     // an error row was added in this run
    bool TemTagVazia = false; // the main query of the current writer has an empty column
    bool ckMesAntProj = false;
    bool ckCtrPag = false;
    bool ckGerarSaldoZerado = false;
};

// Text of the month box for the year-closing period.
inline const QString& MesFechamento() {
    static const QString s = QStringLiteral("13 - FECHAMENTO");
    return s;
}

// The month of a month text: exactly two digits, 01 to 12, or 13 for the closing period.
std::optional<int> NumeroMes(const QString& mes);

// Raised when the stop flag ends a run: no message, no log saved.
struct EGeracaoAbortada {};
