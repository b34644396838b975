#pragma once
#include <QDate>
#include <QString>

class TClientDataSet;

// The two posting locks of an entity (TABEMPRESA.TRAVA, postings, and TRAVADIARIO, daily
// postings), handled through a client dataset over
// "SELECT EMPRESA, NOME, TRAVA, TRAVADIARIO, TIPO, INCORPORADO FROM TABEMPRESA". Both data modules
// that hold such a dataset (the main one and the entity register's) go through these routines.
namespace TravaEntidade {

// "TDO": TRAVADIARIO, "TRA": TRAVA; empty for any other kind.
QString Campo(const QString& Tipo);

// A lock date as the callers give it: the regional short date, optionally followed by a time of
// day (ignored: the locks are dates). Raises EConvertError for a text that is no date.
QDate Data(const QString& texto);

// Lifts one lock of the entity and applies the change at once with `maxErros` (the caller's apply
// policy, as ApplyUpdates takes it). An unknown kind or entity, or a lock already absent, writes
// nothing. A code that is not a number raises EConvertError.
void Tira(TClientDataSet& travas, const QString& Tipo, const QString& empresa, int maxErros);

// Moves the lock forward to DT: an empty DT, or a lock already later than DT, writes nothing.
void Poe(TClientDataSet& travas, const QString& Tipo, const QString& empresa, const QString& DT,
         int maxErros);

// Both locks of an entity as they stood (null dates: absent).
struct Travas {
    QDate trava;
    QDate travaDiario;
};

// Reads both locks of the entity from the database and lifts them (no error tolerated); answers
// what they were. An unknown entity answers no locks and writes nothing.
Travas Levanta(TClientDataSet& travas, const QString& empresa);
// Puts back what Levanta answered: a lock that was present gets its date again, an absent one
// stays as it is. No error tolerated.
void Restaura(TClientDataSet& travas, const QString& empresa, const Travas& antes);

} // namespace TravaEntidade
