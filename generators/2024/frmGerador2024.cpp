/*
 * Ties the shared generator screen to TdmGerador2024; the default constructor delegates to the
 * other, which completes the environment before the base screen is built.
 */
#include "generators/2024/frmGerador2024.h"

#include "generators/2024/dmGerador2024.h"

TFrmGerador::Ambiente TFrmGerador2024::AmbientePadrao() {
    return ComGerador<TdmGerador2024>(AmbienteComum());
}

TFrmGerador2024::TFrmGerador2024(QWidget* parent) : TFrmGerador2024(AmbientePadrao(), parent) {}

TFrmGerador2024::TFrmGerador2024(Ambiente ambiente, QWidget* parent)
    : TFrmGerador(ComGerador<TdmGerador2024>(std::move(ambiente)), parent) {
    setObjectName(QStringLiteral("FrmGerador2024"));
}
