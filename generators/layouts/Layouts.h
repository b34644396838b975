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
const TDefinicaoLayout& LayoutENTESCON();
const TDefinicaoLayout& LayoutBALVERF();
const TDefinicaoLayout& LayoutBALEXOR();
const TDefinicaoLayout& LayoutBALEXOD();
