#include "generators/2024/dmGerador2024.h"

namespace {

TPerfilExercicio criaPerfil() {
    // Run order of the exercise; no layout is annual here.
    TPerfilExercicio p = MontaPerfil(
        QStringLiteral("2024"), Ate2024,
        {"BalanceteVerificacao", "ppa", "ppaprog", "ldo", "ldoprog", "loa", "loaatz", "dadosloa", "loaprog",
         "orgao", "uor", "prativoe", "receitap", "despesaf", "ppaatz", "ppaprogatz", "ldoatz", "ldoprogatz",
         "progext", "orgaoext", "uniextra", "projextr", "cddr", "credfor", "cig", "histempenho", "rolresp",
         "balancont", "idconsorcio", "entescon", "balverf", "balexor", "balexod", "balancorr", "RolContratos",
         "AcompanhamentoContratos", "RolObras", "AcompanhamentoObras", "RespTecnico"},
        false);
    p.chavesFechamento = {QStringLiteral("balancont"), QStringLiteral("balancorr")};
    // Screen: only this exercise's boxes, overall bar by layouts selected, opens on the generation
    // tab, no contract or zero-balance options, no current-account type 28; the layout started
    // last stands at the top of the status grid.
    p.telaPeloPerfil = true;
    p.barraGeralPorSelecionados = true;
    p.opcoesContratoSaldoZerado = false;
    p.statusNovoNoTopo = true;
    return p;
}

} // namespace

const TPerfilExercicio& TdmGerador2024::Perfil2024() {
    static const TPerfilExercicio p = criaPerfil();
    return p;
}

TdmGerador2024::TdmGerador2024(TFDConnection* conexao) : TGeradorBase(Perfil2024(), conexao) {}
