// FONTESCONV.xml: the funding sources of the covenants of kinds 1 to 10 dated in the period, one
// record per source, the entity's counterpart shares (and sources without that flag) left out.
// Written in 2025 and from 2026 on, the same in both.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/Convenios.h"

// Defines how covenant funding sources are fetched and written: a query starts from the covenant
// detail rows, and a list of elements maps its columns to the output. The definition is built
// once, on the first call, and shared by later calls, so whatever varies between runs has to come
// through the context given to the query function.
const TDefinicaoLayout& LayoutFONTESCONV() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("fontesconv"), QStringLiteral("FONTESCONV.xml"),
                                           QStringLiteral("FONTESCONV"));
        l.faixas = Desde2025;
        // The arg call fills only the first literal, before the joins and the filter are appended.
        // Juncoes must supply the alias ENT and end in white space, because WHERE follows it
        // directly; Filtro must continue the condition. A null CONTRAPARTIDA makes the <> test
        // unknown, which drops the row. PK_CADCONV in the order keeps apart covenants that share a
        // number.
        l.consulta = [](const TContextoLayout& c) {
            // Reproducible files: the sources of a covenant together, in code order.
            return QStringLiteral("SELECT CV.EMPRESA, ENT.CGC AS cnpj, CD.CONVENIO,\n"
                                  "  %1 AS anoconvenio,\n"
                                  "  %2 AS numeroconvenio,\n"
                                  "  %3 AS numeroprocesso,\n"
                                  "  %4 AS anoprocesso,\n"
                                  "  CD.FONGRUPO AS codigogrupo, CD.FONCODIGO AS codspecfontedestrecursos,\n"
                                  "  CD.FONINDUSO AS codigodetalhamento\n"
                                  "FROM CADCONV_DETALHE CD\n"
                                  "JOIN CADCONV CV ON CV.PK_CADCONV = CD.FK_CADCONV\n")
                       .arg(Convenios::Ano(), Convenios::Numero(), Convenios::NumeroProcesso(),
                            Convenios::AnoProcesso()) +
                   Convenios::Juncoes() +
                   QStringLiteral("WHERE CD.CONTRAPARTIDA <> 'S' AND CV.DATA BETWEEN :DTINI AND :DTFIM") +
                   Convenios::Filtro(c) +
                   QStringLiteral("\nORDER BY CV.EMPRESA, ENT.CGC, CV.CONVENIO, CV.PK_CADCONV, CD.FONGRUPO, "
                                  "CD.FONCODIGO, CD.FONINDUSO");
        };
        // Columns are found by name, not by position, so the year of the process can precede its
        // number here although the query selects them the other way round. Where the element's
        // name differs from the query's alias, coluna gives the link: FONGRUPO is selected as
        // codigogrupo and written as codigogrupofontedestinacaorecursos.
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "anoconvenio", .formato = TFormato::N, .largura = 4},
            {.nome = "numeroconvenio", .formato = TFormato::N, .largura = 20},
            {.nome = "anoprocesso", .formato = TFormato::N, .largura = 4},
            {.nome = "numeroprocesso", .formato = TFormato::S, .largura = 26},
            {.nome = "codigogrupofontedestinacaorecursos",
             .formato = TFormato::S,
             .largura = 1,
             .apara = true,
             .coluna = "codigogrupo"},
            {.nome = "codigoespecificacaofontedestinacaorecursos",
             .formato = TFormato::S,
             .largura = 3,
             .apara = true,
             .coluna = "codspecfontedestrecursos"},
            {.nome = "codigodetalhamentofontedestinacaorecursos",
             .formato = TFormato::N,
             .largura = 4,
             .coluna = "codigodetalhamento"},
        };
        return l;
    }();
    return d;
}
