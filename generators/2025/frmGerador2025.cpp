#include "generators/2025/frmGerador2025.h"

#include "core/dmFD.h"
#include "generators/2025/dmGerador2025.h"

namespace {

TFrmGerador2026::Ambiente com2025(TFrmGerador2026::Ambiente a) {
    if (!a.criaGerador)
        a.criaGerador = [] { return std::make_unique<TdmGerador2025>(dmFD ? &dmFD->FDCnx : nullptr); };
    return a;
}

} // namespace

TFrmGerador2026::Ambiente TFrmGerador2025::AmbientePadrao() {
    Ambiente a = TFrmGerador2026::AmbientePadrao();
    a.criaGerador = {};
    return com2025(std::move(a));
}

TFrmGerador2025::TFrmGerador2025(QWidget* parent) : TFrmGerador2025(AmbientePadrao(), parent) {}

TFrmGerador2025::TFrmGerador2025(Ambiente ambiente, QWidget* parent)
    : TFrmGerador2026(com2025(std::move(ambiente)), parent) {
    setObjectName(QStringLiteral("FrmGerador2025"));
}
