#include "generators/common/PerfilExercicio.h"

const TEntradaLayout* TPerfilExercicio::Localiza(const QString& chave) const {
    for (const TEntradaLayout& e : layouts)
        if (e.chave == chave)
            return &e;
    return nullptr;
}
