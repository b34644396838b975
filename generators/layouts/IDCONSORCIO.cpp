// IDCONSORCIO.xml: the public consortia the entities of the court code take part in, found as the
// contracted parties of their consortium contracts (kind "11", whatever their dates), one record per
// party, with the purpose of one of its contracts looked up for each record. The tax number of every
// record is the chosen entity's. The same in every exercise.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"

namespace {

QString contratosDeConsorcio(const TContextoLayout& c) {
    return QStringLiteral("FROM CONTRATOS C\n"
                          "LEFT JOIN DESFOR F ON F.CODIF = C.CODIF\n"
                          "JOIN TABEMPRESA T ON T.DB = C.DB AND T.EMPRESA = C.EMPRESA\n"
                          "WHERE C.TIPOCO = '11'") +
           c.porCodAudesp("T");
}

// The purpose: the first consortium contract of the party (lowest key, so files repeat); a party
// without one still has the element.
const TGrupo kFinalidade = {
    .elementos = {{.nome = "finalidadeconsorcio", .formato = TFormato::S, .largura = 500, .apara = true}},
    .consulta =
        [](const TContextoLayout& c) {
            return QStringLiteral("SELECT FIRST 1 C.OBJETI AS finalidadeconsorcio\n") +
                   contratosDeConsorcio(c) + QStringLiteral(" AND C.CODIF = :CODIF\nORDER BY C.PK_CONTRATOS");
        },
    .parametros = {{"CODIF", "CODIF"}},
    .umaSemLinhas = true,
};

} // namespace

const TDefinicaoLayout& LayoutIDCONSORCIO() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("idconsorcio"), QStringLiteral("IDCONSORCIO.xml"),
                                           QStringLiteral("IDCONSORCIO"));
        l.consulta = [](const TContextoLayout& c) {
            return QStringLiteral(
                       "SELECT F.INSMF AS codigocnpjconsorcio, F.NOME AS nomeconsorcio, C.CODIF\n") +
                   contratosDeConsorcio(c) +
                   QStringLiteral("\nGROUP BY F.INSMF, F.NOME, C.CODIF\nORDER BY 1, 2, 3");
        };
        using F = TFormato;
        // The tax number of every record is the chosen entity's, from the screen.
        l.elementos = {
            {.nome = "cnpj", .formato = F::N, .largura = 14, .origem = TOrigem::Tela},
            {.nome = "idnumregistro", .formato = F::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "codigocnpjconsorcio", .formato = F::N, .largura = 14},
            {.nome = "nomeconsorcio", .formato = F::S, .largura = 100, .apara = true},
            {.nome = "finalidadeconsorcio", .origem = TOrigem::Grupo, .grupo = &kFinalidade},
        };
        l.colunaChave = "codigocnpjconsorcio";
        // The party binds the purpose's query.
        l.colunas = {"CODIF"};
        return l;
    }();
    return d;
}
