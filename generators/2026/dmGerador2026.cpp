/*
 * Builds the 2026 profile once and starts the generator engine with it.
 */
#include "generators/2026/dmGerador2026.h"

namespace {

TPerfilExercicio criaPerfil() {
    // Run order of the exercise.
    TPerfilExercicio p = MontaPerfil(
        QStringLiteral("2026"), Desde2026,
        {"BalanceteVerificacao", "ppa", "ppaprog", "ldo", "ldoprog", "loa", "loaatz", "dadosloa", "loaprog",
         "orgao", "uor", "prativoe", "receitap", "despesaf", "ppaatz", "ppaprogatz", "ldoatz", "ldoprogatz",
         "progext", "orgaoext", "uniextra", "projextr", "cddr", "credfor", "cig", "histempenho", "rolresp",
         "balancont", "idconsorcio", "convenio", "aditiconv", "fontesconv", "conciban", "entescon", "balverf",
         "balexor", "balexod", "balancorr", "RolContratos", "AcompanhamentoContratos", "SituacaoContrato",
         "FiscalGestor", "ExoneracaoFiscal", "RolObras", "AcompanhamentoObras", "RespTecnico", "fontestransf"},
        true);
    // These keys must match entries of the run order above.
    p.chavesFechamento = {QStringLiteral("balancont"), QStringLiteral("balancorr")};
    // Names two selection rows in addition to the layouts.
    p.linhasExtrasSelecao = {QStringLiteral("TodosConsorcio"), QStringLiteral("TodosContaCorrente")};
    return p;
}

} // namespace

// Perfil2026 is static, so it can be called here before the base object exists.
TdmGerador2026::TdmGerador2026(TFDConnection* conexao) : TGeradorBase(Perfil2026(), conexao) {}

const TPerfilExercicio& TdmGerador2026::Perfil2026() {
    // Built on the first call and kept until the program ends, so the returned reference outlives
    // the modules using it.
    static const TPerfilExercicio p = criaPerfil();
    return p;
}
