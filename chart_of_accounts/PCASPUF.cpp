/*
 * Turns a state abbreviation into its position in a fixed list, whose order must stay that of
 * TPCASPUF.
 */
#include "chart_of_accounts/PCASPUF.h"

#include <QStringList>

int IndiceUF(const QString& uf) {
    static const QStringList siglas = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                                       "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                                       "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
    return int(siglas.indexOf(uf.toUpper()));
}
