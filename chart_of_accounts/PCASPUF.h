#pragma once
#include <QString>

// States of the federation, in the order the rule tables are indexed by.
enum TPCASPUF {
    UfAC,
    UfAL,
    UfAM,
    UfAP,
    UfBA,
    UfCE,
    UfDF,
    UfES,
    UfGO,
    UfMA,
    UfMG,
    UfMS,
    UfMT,
    UfPA,
    UfPB,
    UfPE,
    UfPI,
    UfPR,
    UfRJ,
    UfRN,
    UfRO,
    UfRR,
    UfRS,
    UfSC,
    UfSE,
    UfSP,
    UfTO,
};

// Ordinal of a state abbreviation in TPCASPUF, ignoring case; -1 when it is not one of the 27.
int IndiceUF(const QString& uf);
