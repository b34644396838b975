/*
 * Holds the account mask globals and derives width and levels from one mask.
 */
#include "core/text/GlobaisDM.h"

QString vMascaraConta;
int vTamanhoConta = 0;
int vNiveisConta = 0;
QString vSistemaTCE;

void AplicaMascaraConta(const QString& mascara) {
    int digitos = 0;
    for (QChar c : mascara)
        digitos += (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? 1 : 0;
    vMascaraConta = mascara;
    vTamanhoConta = digitos > 0 ? digitos - 1 : 0; // no mask, no width
    // "9.9.99;0;_" gives three levels and width 4; an empty mask still gives one level.
    vNiveisConta = int(mascara.count(QLatin1Char('.'))) + 1;
}
