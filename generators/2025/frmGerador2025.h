#pragma once
#include "generators/tela/frmGerador.h"

// Generator screen of exercise 2025: the generator screen with the 2025 data module, whose profile
// decides the layout boxes (44, without the inspector, exoneration and transfer-source layouts),
// the selection rows (layouts only), the overall bar (layouts selected) and the tab shown first.
class TFrmGerador2025 : public TFrmGerador {
    Q_OBJECT
public:
    // The stock wiring with the 2025 data module on the generators' connection.
    static Ambiente AmbientePadrao();

    explicit TFrmGerador2025(QWidget* parent = nullptr);
    // An environment without `criaGerador` gets the 2025 data module.
    explicit TFrmGerador2025(Ambiente ambiente, QWidget* parent = nullptr);
};
