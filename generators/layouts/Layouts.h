#pragma once
#include "generators/layouts/Definicao.h"

// The definitions written so far, one per file of this folder.
const TDefinicaoLayout& LayoutBALANCETEVERIFICACAO();
const TDefinicaoLayout& LayoutORGAO();
const TDefinicaoLayout& LayoutUOR();
const TDefinicaoLayout& LayoutPRATIVOE();
const TDefinicaoLayout& LayoutRECEITAP();
const TDefinicaoLayout& LayoutDESPESAF();
const TDefinicaoLayout& LayoutBALANCONT();
const TDefinicaoLayout& LayoutBALANCORR();
const TDefinicaoLayout& LayoutPPA();
const TDefinicaoLayout& LayoutPPAPROG();
const TDefinicaoLayout& LayoutLDO();
const TDefinicaoLayout& LayoutLDOPROG();
const TDefinicaoLayout& LayoutPPAATZ();
const TDefinicaoLayout& LayoutPPAPROGATZ();
const TDefinicaoLayout& LayoutLDOATZ();
const TDefinicaoLayout& LayoutLDOPROGATZ();
