#pragma once

class TGeradorBase;

// Budget structure files of the exercises up to 2024, on the engine's writer frame:
// ORGAO.xml, UOR.xml and PRATIVOE.xml (entities of the chosen court code), RECEITAP.xml and
// DESPESAF.xml (the court code's entities, or every entity when the chosen one is of type 1).
void GeraORGAO(TGeradorBase& g);
void GeraUOR(TGeradorBase& g);
void GeraPRATIVOE(TGeradorBase& g);
void GeraRECEITAP(TGeradorBase& g);
void GeraDESPESAF(TGeradorBase& g);
