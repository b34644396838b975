#include "generators/2024/frmGerador2024.h"

#include "core/dmFD.h"
#include "generators/2024/dmGerador2024.h"

namespace {

TFrmGerador2026::Ambiente com2024(TFrmGerador2026::Ambiente a) {
    if (!a.criaGerador)
        a.criaGerador = [] { return std::make_unique<TdmGerador2024>(dmFD ? &dmFD->FDCnx : nullptr); };
    return a;
}

} // namespace

TFrmGerador2026::Ambiente TFrmGerador2024::AmbientePadrao() {
    Ambiente a = TFrmGerador2026::AmbientePadrao();
    a.criaGerador = {};
    return com2024(std::move(a));
}

TFrmGerador2024::TFrmGerador2024(QWidget* parent) : TFrmGerador2024(AmbientePadrao(), parent) {}

TFrmGerador2024::TFrmGerador2024(Ambiente ambiente, QWidget* parent)
    : TFrmGerador2026(com2024(std::move(ambiente)), parent) {
    setObjectName(QStringLiteral("FrmGerador2024"));
}
