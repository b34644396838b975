/*
 * Keeps one "S" or "N" flag per layout key, in order of insertion; a key given again changes its
 * flag in place.
 */
#include "generators/common/SelecaoArquivos.h"

void TSelecaoArquivos::Adiciona(const QString& arquivo, bool gerar) {
    // Cut before the search, so that a long key given twice meets its own row.
    const QString chave = arquivo.left(50);
    const QString flag = gerar ? QStringLiteral("S") : QStringLiteral("N");
    for (Linha& l : m_linhas)
        if (l.Arquivo == chave) {
            l.Gerar = flag;
            return;
        }
    m_linhas.push_back({chave, flag});
}

const TSelecaoArquivos::Linha* TSelecaoArquivos::Localiza(const QString& arquivo) const {
    for (const Linha& l : m_linhas)
        if (l.Arquivo == arquivo)
            return &l;
    return nullptr;
}

bool TSelecaoArquivos::Selecionado(const QString& arquivo) const {
    const Linha* l = Localiza(arquivo);
    return l && l->Gerar == QLatin1String("S");
}
