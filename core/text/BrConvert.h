#pragma once
#include <QDate>
#include <QString>
#include <QStringView>

// Text-to-value conversions with the Brazilian regional rules written out (day/month/year,
// "/" as date separator), independent of the process locale. Failures raise EConvertError.
namespace BrConvert {

// A whole number in the 32-bit range: optional sign and decimal digits, nothing else (no blanks).
int StrToInt(QStringView text);
bool TryStrToInt(QStringView text, int& value);

// A short date "dd/mm/yyyy" as the regional date reading accepts it: blanks around the parts,
// one to four digits per part, a two-digit year within the 50-year window around today, the
// current year when the year is left out.
QDate StrToDate(QStringView text);
bool TryStrToDate(QStringView text, QDate& value);
// The same reading, answering the valid date's parts without building a QDate.
bool TryStrToDate(QStringView text, int& year, int& month, int& day);

} // namespace BrConvert
