#pragma once
// What the covenant layouts (CONVENIO, ADITICONV, FONTESCONV) share: the joins of a covenant to its
// entity, partner and grantor, the kinds and entities reported, and the rules that number a
// covenant and its process the same way in the three files.
#include <QString>

class TContextoLayout;

namespace Convenios {

// Joins of CADCONV CV: the entity (ENT), the partner (A) and the grantor (DESFOR_CONC).
QString Juncoes();
// " AND " the kinds reported (1 to 10) and the court code on ENT.
QString Filtro(const TContextoLayout& c);

// The number: the last twelve characters of the court's pattern, else the covenant's own number.
QString Numero();
// The year: the stated year, else that of the signature, else that of the covenant date.
QString Ano();
// The process number: the part before the first "/" (an empty part stays empty); a process without
// "/" stands whole unless it is only the year of the covenant date; no process: the covenant number.
QString NumeroProcesso();
// The process year: the four characters after the first "/" when there are four, else the year of
// the covenant date.
QString AnoProcesso();

} // namespace Convenios
