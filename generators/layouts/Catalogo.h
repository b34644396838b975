#pragma once
#include "generators/layouts/Definicao.h"

#include <QString>
#include <vector>

// Blocks of the screen's layout tab.
enum class TGrupoTela { Contabil = 10, Contratos = 11, Obras = 12, Consorcios = 13, ContaCorrente = 14 };

// One court layout, listed once for every exercise.
struct TItemCatalogo {
    QString chave;        // key of the selection and status tables
    QString arquivo;      // file written
    QString legenda;      // text of its box on the screen
    QString caixa;        // object name of its box ("ck" + key; one box keeps the form's "ch")
    TGrupoTela grupo;
    bool anual = false;   // offered only in January (or with no month) where the exercise has that rule
    bool desabilitado = false; // its box stays disabled: never selected
    const TDefinicaoLayout* definicao = nullptr; // null: no writer in any exercise yet

    // The writer of that exercise, or null when it is not built for it.
    const TDefinicaoLayout* definicaoPara(TFaixa f) const {
        return definicao && definicao->construidoEm(f) ? definicao : nullptr;
    }
};

// Every layout, in the order of the screen's boxes.
const std::vector<TItemCatalogo>& Catalogo();
// The layout of a key (exact), or null.
const TItemCatalogo* ItemCatalogo(const QString& chave);
