// FiscalGestor.xml: the contract managers and inspectors appointed in the month (in January those
// of the contracts signed in it), with their act of appointment. Scope: the court code's
// entities. Built from 2026.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/Contratos.h"

using namespace Contratos;

// Creates, on first use, the single definition that later calls share. Its query function runs
// with the context of each export, and its elements then pick their values from the resulting rows
// by column name. The agent's type steers part of the output, since it decides which of the two
// classification elements keeps its own value.
const TDefinicaoLayout& LayoutFiscalGestor() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("FiscalGestor"), QStringLiteral("FiscalGestor.xml"),
                                           QStringLiteral("FiscalGestor"));
        l.faixas = Desde2026;
        // The flag false selects the appointments; the removals layout calls the same builder with
        // true.
        l.consulta = [](const TContextoLayout& c) { return ConsultaAgentes(c, false); };
        using F = TFormato;
        // The two trocaSe tests work on tipoagente from opposite sides. With type 1 the test on
        // classificacaofiscal fails and its value stands, while classificacaogestor is replaced;
        // with type 2 it is the reverse, and any other type replaces both. The two description
        // elements have no such test here, so their content depends on what the query returns.
        l.elementos = {
            CnpjSemMascara("cnpj"),
            TextoAparado("idcontratopncp", 28, "CONTRATO_PNCP"),
            {.nome = "tipoagente", .formato = F::N, .largura = 1},
            {.nome = "identificadoragente", .formato = F::N, .largura = 1},
            TextoAparado("nomeagente", 200),
            {.nome = "cnpjagente", .formato = F::N, .largura = 14, .omiteSe = kAgenteNaoPessoaJuridica},
            {.nome = "cpfagente", .formato = F::N, .largura = 11, .omiteSe = kAgentePessoaJuridica},
            {.nome = "naturezacargo", .formato = F::N, .largura = 1},
            TextoAparado("descricaonatureza", 250),
            // Each kind of agent has only its own classification: an inspector (1), a manager (2).
            {.nome = "classificacaofiscal",
             .formato = F::S,
             .largura = 1,
             .trocaSe = {.coluna = "tipoagente", .teste = TTeste::Diferente, .valores = "1"}},
            TextoAparado("descricaofiscal", 250),
            {.nome = "classificacaogestor",
             .formato = F::N,
             .largura = 1,
             .trocaSe = {.coluna = "tipoagente", .teste = TTeste::Diferente, .valores = "2"}},
            TextoAparado("descricaogestor", 250),
            {.nome = "designacao", .formato = F::N, .largura = 1},
            TextoAparado("descricaodesignacao", 250),
            {.nome = "numerodesignacao", .formato = F::S, .largura = 16},
            {.nome = "anodesignacao", .formato = F::N, .largura = 4},
            {.nome = "datadesignacao", .formato = F::D, .largura = 10},
            {.nome = "localdesignacao", .formato = F::N, .largura = 1},
            {.nome = "urldesignacao", .formato = F::Livre, .mapeia = ComAmp},
        };
        return l;
    }();
    return d;
}
