/*
 * Declares the accessors through which the rest of the program reaches the layout definitions,
 * with the definition type coming from Definicao.h. An accessor such as LayoutPPA builds its
 * object in a function-local static at the first call and hands out a const reference, so callers
 * share one instance and need not free it.
 */
#pragma once
#include "generators/layouts/Definicao.h"

// The definitions written so far, one per file of this folder.
const TDefinicaoLayout& LayoutBALANCETEVERIFICACAO();
const TDefinicaoLayout& LayoutORGAO();
const TDefinicaoLayout& LayoutUOR();
const TDefinicaoLayout& LayoutPRATIVOE();
const TDefinicaoLayout& LayoutRECEITAP();
const TDefinicaoLayout& LayoutDESPESAF();
const TDefinicaoLayout& LayoutPROGEXT();
// Not interchangeable with LayoutORGAO: this one writes the organ code alone with "00" as its
// superior, while LayoutORGAO writes power, organ and "00" joined and repeats that code as the
// superior.
const TDefinicaoLayout& LayoutORGAOEXT();
const TDefinicaoLayout& LayoutUNIEXTRA();
const TDefinicaoLayout& LayoutPROJEXTR();
const TDefinicaoLayout& LayoutBALANCONT();
const TDefinicaoLayout& LayoutBALANCORR();
const TDefinicaoLayout& LayoutHISTEMPENHO();
const TDefinicaoLayout& LayoutCDDR();
const TDefinicaoLayout& LayoutCREDFOR();
const TDefinicaoLayout& LayoutCIG();
const TDefinicaoLayout& LayoutROLRESP();
const TDefinicaoLayout& LayoutIDCONSORCIO();
const TDefinicaoLayout& LayoutFONTESTRANSF();
const TDefinicaoLayout& LayoutPPA();
const TDefinicaoLayout& LayoutPPAPROG();
const TDefinicaoLayout& LayoutLDO();
const TDefinicaoLayout& LayoutLDOPROG();
const TDefinicaoLayout& LayoutPPAATZ();
const TDefinicaoLayout& LayoutPPAPROGATZ();
const TDefinicaoLayout& LayoutLDOATZ();
const TDefinicaoLayout& LayoutLDOPROGATZ();
const TDefinicaoLayout& LayoutRolObras();
const TDefinicaoLayout& LayoutAcompanhamentoObras();
const TDefinicaoLayout& LayoutRespTecnico();
const TDefinicaoLayout& LayoutRolContratos();
const TDefinicaoLayout& LayoutAcompanhamentoContratos();
const TDefinicaoLayout& LayoutSituacaoContrato();
const TDefinicaoLayout& LayoutFiscalGestor();
const TDefinicaoLayout& LayoutExoneracaoFiscal();
const TDefinicaoLayout& LayoutENTESCON();
const TDefinicaoLayout& LayoutBALVERF();
const TDefinicaoLayout& LayoutBALEXOR();
const TDefinicaoLayout& LayoutBALEXOD();
const TDefinicaoLayout& LayoutCONCIBAN();
