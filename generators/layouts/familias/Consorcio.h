#pragma once
#include "generators/layouts/Definicao.h"

#include <QDate>
#include <QString>

class TContextoLayout;

// What the consortium layouts (ENTESCON, BALVERF, BALEXOR, BALEXOD) share.

// A consortium reports itself: with a court code on the screen only the chosen entity (alias's
// EMPRESA), without one every entity of the database.
QString PorConsorcio(const TContextoLayout& c, const char* alias);

// First day of the exercise: the execution and membership rules count from it.
QDate InicioExercicio(const TContextoLayout& c);

// Precondition of the consortium layouts: the chosen entity is compared with integer codes, so a
// code that is not a whole number ends the layout with an error row instead of a database error
// that would end the whole run.
std::function<bool(const TContextoLayout&)> ExigeEntidadeNumerica(const QString& arquivo);
