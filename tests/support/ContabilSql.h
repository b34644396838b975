#pragma once
#include <QString>

// Statements that fill the accounting tables of a test database.

// Chart row of a 15-digit code at `nivel`: N1..N10 are its ancestors, the code itself from its level
// down. D_C is written only when `dc` is given; a null `isf` is NULL.
QString contaSql(const QString& balco, int nivel, const char* tipo, const char* isf,
                 const char* dc = nullptr);

// One posting of entity `ug` (ISF left to its default).
QString lancamentoSql(int ug, const char* data, int ie, const char* balco, const char* debito,
                      const char* credito);

// The client of RO, exercise 2026, and three entities: 1 and 2 of court code 1001, 3 of 2002.
QString clienteRoComTresEntidadesSql();
