/*
 * Builds an exercise's ordered layout list from the catalogue and finds entries in it by exact
 * key, scanning in run order.
 */
#include "generators/common/PerfilExercicio.h"

#include <stdexcept>

const TEntradaLayout* TPerfilExercicio::Localiza(const QString& chave) const {
    for (const TEntradaLayout& e : layouts)
        if (e.chave == chave)
            return &e;
    return nullptr;
}

QStringList TPerfilExercicio::Chaves() const {
    QStringList r;
    for (const TEntradaLayout& e : layouts)
        r << e.chave;
    return r;
}

TPerfilExercicio MontaPerfil(const QString& nome, TFaixa faixa, const QStringList& ordem, bool regraAnual) {
    TPerfilExercicio p;
    p.nome = nome;
    p.faixa = faixa;
    for (const QString& chave : ordem) {
        const TItemCatalogo* item = ItemCatalogo(chave);
        // An unknown key stops the whole profile, so no layout is dropped silently.
        if (!item)
            throw std::logic_error("layout fora do catálogo: " + chave.toStdString());
        p.layouts.push_back({item->chave, item->arquivo, regraAnual && item->anual, {}, item->definicaoPara(faixa)});
    }
    return p;
}
