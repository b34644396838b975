#include "generators/2025/dmGerador2025.h"

#include "generators/layouts/Layouts.h"

namespace {

TPerfilExercicio criaPerfil() {
    // Run order of the exercise.
    TPerfilExercicio p = MontaPerfil(
        QStringLiteral("2025"), Em2025,
        {"BalanceteVerificacao", "ppa", "ppaprog", "ldo", "ldoprog", "loa", "loaatz", "dadosloa", "loaprog",
         "orgao", "uor", "prativoe", "receitap", "despesaf", "ppaatz", "ppaprogatz", "ldoatz", "ldoprogatz",
         "progext", "orgaoext", "uniextra", "projextr", "cddr", "credfor", "cig", "histempenho", "rolresp",
         "balancont", "idconsorcio", "convenio", "aditiconv", "fontesconv", "conciban", "entescon", "balverf",
         "balexor", "balexod", "balancorr", "RolContratos", "AcompanhamentoContratos", "SituacaoContrato",
         "RolObras", "AcompanhamentoObras", "RespTecnico"},
        true);
    p.chavesFechamento = {QStringLiteral("balancont"), QStringLiteral("balancorr")};
    // The screen lists the layouts only, counts the selected ones on the overall bar and opens on
    // the layout tab.
    p.telaPeloPerfil = true;
    p.barraGeralPorSelecionados = true;
    p.abreNaSelecao = true;
    // The contract block opens with the contract situation.
    p.primeirosNoBloco = {QStringLiteral("SituacaoContrato")};
    return p;
}

const TPerfilExercicio& perfil() {
    static const TPerfilExercicio p = criaPerfil();
    return p;
}

} // namespace

gerador2025::TModuloConciban::TModuloConciban()
    : conciban(LayoutCONCIBAN(instantaneo)), perfilDoModulo(perfil()) {
    for (TEntradaLayout& e : perfilDoModulo.layouts)
        if (e.chave == conciban.chave)
            e.definicao = &conciban;
}

TdmGerador2025::TdmGerador2025(TFDConnection* conexao) : TGeradorBase(perfilDoModulo, conexao) {}

const TPerfilExercicio& TdmGerador2025::Perfil2025() {
    return perfil();
}
