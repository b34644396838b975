/*
 * Two fixed element tables, one for a bank account and one for its funding source. Each is built
 * on the first call and handed out by const reference to the same vector, which lives until the
 * program ends, so callers may keep the reference.
 */
#include "generators/layouts/familias/ContaBancaria.h"

const std::vector<TElemento>& ElementosContaBancaria() {
    static const std::vector<TElemento> e = {
        {.nome = "codigobanco", .formato = TFormato::S, .largura = 3},
        {.nome = "codigoagencia", .formato = TFormato::S, .largura = 10},
        {.nome = "digitoverificadoragencia", .formato = TFormato::S, .largura = 1},
        {.nome = "numerocontabancaria", .formato = TFormato::S, .largura = 15},
        {.nome = "digitoverificadorcontabancaria", .formato = TFormato::S, .largura = 1},
    };
    return e;
}

const std::vector<TElemento>& ElementosFonteContaBancaria() {
    // The query's column names differ from the element names here, so each entry gives its coluna;
    // a query that feeds these elements must use exactly those aliases.
    static const std::vector<TElemento> e = {
        {.nome = "codigogrupofontedestinacaorecursos",
         .formato = TFormato::S,
         .largura = 1,
         .apara = true,
         .coluna = "codgrupofontedestrecursos"},
        {.nome = "codigoespecificacaofontesdestinacoesrecursos",
         .formato = TFormato::S,
         .largura = 3,
         .apara = true,
         .coluna = "codiespecificacaosrecursos"},
        {.nome = "codigodetalhamentofontesdestinacoesrecursos",
         .formato = TFormato::N,
         .largura = 4,
         .coluna = "coddetalhamefontesrecursos"},
        {.nome = "codigocomplementofontesdestinacoesrecursos",
         .formato = TFormato::N,
         .largura = 4,
         .coluna = "codigocompldestinacoesrec"},
    };
    return e;
}
