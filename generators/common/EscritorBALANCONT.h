#pragma once

class TGeradorBase;

// BALANCONT.xml: balances of every account of the entities of the court code (layout key
// "balancont"); in "13 - FECHAMENTO" the year's closing entries are the movement.
void GeraBALANCONT(TGeradorBase& g);
