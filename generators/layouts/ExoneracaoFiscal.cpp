// ExoneracaoFiscal.xml: the contract managers and inspectors removed in the month (in January
// those of the contracts signed in it), with their act of removal. Scope: the court code's
// entities. Built from 2026.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/Contratos.h"

using namespace Contratos;

// Builds the layout definition on the first call and returns that same object on later ones. The
// definition joins a query, composed from the context of each run, with the elements written from
// its rows, so the two must agree on column names. The query builder is shared with the
// appointments layout and is switched here to the removals.
const TDefinicaoLayout& LayoutExoneracaoFiscal() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l =
            NovaDefinicao(QStringLiteral("ExoneracaoFiscal"), QStringLiteral("ExoneracaoFiscal.xml"),
                          QStringLiteral("ExoneracaoFiscal"));
        l.faixas = Desde2026;
        // The flag true selects the removals; the appointments layout passes false, so a change in
        // ConsultaAgentes reaches both files.
        l.consulta = [](const TContextoLayout& c) { return ConsultaAgentes(c, true); };
        using F = TFormato;
        // The designated initialisers must keep the field order of the element type.
        l.elementos = {
            CnpjSemMascara("cnpj"),
            TextoAparado("idcontratopncp", 28, "CONTRATO_PNCP"),
            {.nome = "identificadoragente", .formato = F::N, .largura = 1},
            {.nome = "cnpjagente", .formato = F::N, .largura = 14, .omiteSe = kAgenteNaoPessoaJuridica},
            {.nome = "cpfagente", .formato = F::N, .largura = 11, .omiteSe = kAgentePessoaJuridica},
            {.nome = "dataexoneracao", .formato = F::D, .largura = 10},
            {.nome = "exoneracao", .formato = F::N, .largura = 1},
            TextoAparado("descricaoexoneracao", 250),
            {.nome = "numeroexoneracao", .formato = F::S, .largura = 16},
            {.nome = "anoexoneracao", .formato = F::N, .largura = 4},
            {.nome = "datapubliexoneracao", .formato = F::D, .largura = 10},
            {.nome = "localexoneracao", .formato = F::N, .largura = 1},
            {.nome = "urlexoneracao", .formato = F::Livre, .mapeia = ComAmp},
        };
        return l;
    }();
    return d;
}
