#include "generators/2024/dmGerador2024.h"

#include "generators/2024/Balancorr2024.h"
#include "generators/2024/EstruturaOrcamentaria2024.h"
#include "generators/common/EscritorBALANCETEVERIFICACAO.h"
#include "generators/common/EscritorBALANCONT.h"

namespace {

TPerfilExercicio criaPerfil() {
    // Run order of the exercise; files are the key in upper case, except the contract and works
    // layouts, which keep the key's case.
    static const char* const chaves[] = {
        "BalanceteVerificacao",
        "ppa",
        "ppaprog",
        "ldo",
        "ldoprog",
        "loa",
        "loaatz",
        "dadosloa",
        "loaprog",
        "orgao",
        "uor",
        "prativoe",
        "receitap",
        "despesaf",
        "ppaatz",
        "ppaprogatz",
        "ldoatz",
        "ldoprogatz",
        "progext",
        "orgaoext",
        "uniextra",
        "projextr",
        "cddr",
        "credfor",
        "cig",
        "histempenho",
        "rolresp",
        "balancont",
        "idconsorcio",
        "entescon",
        "balverf",
        "balexor",
        "balexod",
        "balancorr",
        "RolContratos",
        "AcompanhamentoContratos",
        "RolObras",
        "AcompanhamentoObras",
        "RespTecnico",
    };
    TPerfilExercicio p;
    p.nome = QStringLiteral("2024");
    for (const char* c : chaves) {
        const QString chave = QString::fromLatin1(c);
        const bool mantemCaixa = chave.at(0).isUpper() && chave != QLatin1String("BalanceteVerificacao");
        p.layouts.push_back(
            {chave, (mantemCaixa ? chave : chave.toUpper()) + QStringLiteral(".xml"), false, {}});
    }
    p.chavesFechamento = {QStringLiteral("balancont"), QStringLiteral("balancorr")};
    p.balancontOmiteZerados = false;
    // Screen: only this exercise's boxes, no annual rule, overall bar by layouts selected, opens on
    // the generation tab, no contract or zero-balance options, no current-account type 28.
    p.telaPeloPerfil = true;
    p.barraGeralPorSelecionados = true;
    p.opcoesContratoSaldoZerado = false;
    p.tiposContaCorrente = {1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 13, 14, 15, 17, 18,
                            19, 20, 24, 26, 27, 29, 30, 32, 36, 38, 39, 40, 41, 42, 43};

    const std::pair<const char*, TFuncaoEscritor> escritores[] = {
        {"BalanceteVerificacao", [](TGeradorBase& g) { GeraBALANCETEVERIFICACAO(g); }},
        {"orgao", GeraORGAO},
        {"uor", GeraUOR},
        {"prativoe", GeraPRATIVOE},
        {"receitap", GeraRECEITAP},
        {"despesaf", GeraDESPESAF},
        {"balancont", GeraBALANCONT},
        {"balancorr", GeraBALANCORR2024},
    };
    for (const auto& [chave, escritor] : escritores)
        for (TEntradaLayout& e : p.layouts)
            if (e.chave == QLatin1String(chave))
                e.escritor = escritor;
    return p;
}

} // namespace

const TPerfilExercicio& TdmGerador2024::Perfil2024() {
    static const TPerfilExercicio p = criaPerfil();
    return p;
}

TdmGerador2024::TdmGerador2024(TFDConnection* conexao) : TGeradorBase(Perfil2024(), conexao) {}

QStringList TdmGerador2024::ChavesSelecao() {
    QStringList r;
    for (const TEntradaLayout& e : Perfil2024().layouts)
        r << e.chave;
    return r;
}
