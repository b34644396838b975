/*
 * Ties the shared generator screen to TdmGerador2026; the parent-only constructor passes the stock
 * environment to the other, which applies ComGerador and names the screen.
 */
#include "generators/2026/frmGerador2026.h"

#include "generators/2026/dmGerador2026.h"

TFrmGerador::Ambiente TFrmGerador2026::AmbientePadrao() {
    return ComGerador<TdmGerador2026>(AmbienteComum());
}

TFrmGerador2026::TFrmGerador2026(QWidget* parent) : TFrmGerador2026(AmbientePadrao(), parent) {}

TFrmGerador2026::TFrmGerador2026(Ambiente ambiente, QWidget* parent)
    : TFrmGerador(ComGerador<TdmGerador2026>(std::move(ambiente)), parent) {
    setObjectName(QStringLiteral("FrmGerador2026"));
}
