#pragma once
#include "generators/tela/frmGerador.h"

// Generator screen of the exercises from 2026: the generator screen with the 2026 data module.
class TFrmGerador2026 : public TFrmGerador {
    Q_OBJECT
public:
    // The stock wiring with the 2026 data module on the generators' connection.
    static Ambiente AmbientePadrao();

    explicit TFrmGerador2026(QWidget* parent = nullptr);
    // An environment without `criaGerador` gets the 2026 data module.
    explicit TFrmGerador2026(Ambiente ambiente, QWidget* parent = nullptr);
};
