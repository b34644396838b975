#pragma once
#include "support/Geracao.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <ostream>

class TempDatabase;
class TesteGeracao;

// One run of the exercise's generator on a test database (TesteGeracao), as the screen would start
// it, with the given layouts ticked whatever the month (the writers do not look at the annual
// rule); what stopped the run is raised.
struct EscolhasGeracao {
    int ano = 2026;
    int mes = 1;
    QString codAudesp = QStringLiteral("10");
    QString empresa = QStringLiteral("1");
    bool mesesAnteriores = false;
};

struct ResultadoGeracao {
    QMap<QString, QByteArray> arquivos; // every file written, by name
    QStringList status;                 // "key|STATUS|REGISTRO" of each status row, in run order
    QStringList erros;                  // "TIPO|ID|ERRO" of each error row
};

ResultadoGeracao GeraExercicio(TempDatabase& db, const EscolhasGeracao& e, const QStringList& chaves);
// The same with last settings of the request before the run (the attachments source, what is
// followed).
ResultadoGeracao GeraExercicio(TempDatabase& db, const EscolhasGeracao& e, const QStringList& chaves,
                               const std::function<void(TesteGeracao&)>& ajuste);

// "yyyy-mm-dd" of the period's last day, as "MesAnoMovimento" holds it.
QByteArray FimDoPeriodo(int ano, int mes);

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '\n' << b.toStdString() << '\n';
}
