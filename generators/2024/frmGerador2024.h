#pragma once
#include "generators/tela/frmGerador.h"

// Generator screen of the exercises up to 2024: the generator screen with the 2024 data module,
// whose profile decides the layout boxes (39), the selection rows (layouts only), the overall bar
// (layouts selected), the options offered (folders and earlier months only) and the
// current-account types of BALANCORR.
class TFrmGerador2024 : public TFrmGerador {
    Q_OBJECT
public:
    // The stock wiring with the 2024 data module on the generators' connection.
    static Ambiente AmbientePadrao();

    explicit TFrmGerador2024(QWidget* parent = nullptr);
    // An environment without `criaGerador` gets the 2024 data module.
    explicit TFrmGerador2024(Ambiente ambiente, QWidget* parent = nullptr);
};
