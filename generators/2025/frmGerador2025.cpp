/*
 * Ties the shared generator screen to TdmGerador2025; both constructors end in the two-argument
 * one, where ComGerador runs before the base class is constructed.
 */
#include "generators/2025/frmGerador2025.h"

#include "generators/2025/dmGerador2025.h"

TFrmGerador::Ambiente TFrmGerador2025::AmbientePadrao() {
    return ComGerador<TdmGerador2025>(AmbienteComum());
}

TFrmGerador2025::TFrmGerador2025(QWidget* parent) : TFrmGerador2025(AmbientePadrao(), parent) {}

TFrmGerador2025::TFrmGerador2025(Ambiente ambiente, QWidget* parent)
    : TFrmGerador(ComGerador<TdmGerador2025>(std::move(ambiente)), parent) {
    setObjectName(QStringLiteral("FrmGerador2025"));
}
