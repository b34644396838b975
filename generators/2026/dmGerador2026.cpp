#include "generators/2026/dmGerador2026.h"

#include "generators/common/EscritorBALANCETEVERIFICACAO.h"
#include "generators/common/EscritorBALANCONT.h"

namespace {

TPerfilExercicio criaPerfil() {
    struct Linha {
        const char* chave;
        const char* arquivo;
        bool anual;
    };
    // Run order of the exercise.
    static const Linha linhas[] = {
        {"BalanceteVerificacao", "BALANCETEVERIFICACAO.xml", false},
        {"ppa", "PPA.xml", true},
        {"ppaprog", "PPAPROG.xml", true},
        {"ldo", "LDO.xml", true},
        {"ldoprog", "LDOPROG.xml", true},
        {"loa", "LOA.xml", true},
        {"loaatz", "LOAATZ.xml", false},
        {"dadosloa", "DADOSLOA.xml", false},
        {"loaprog", "LOAPROG.xml", true},
        {"orgao", "ORGAO.xml", true},
        {"uor", "UOR.xml", true},
        {"prativoe", "PRATIVOE.xml", true},
        {"receitap", "RECEITAP.xml", true},
        {"despesaf", "DESPESAF.xml", true},
        {"ppaatz", "PPAATZ.xml", false},
        {"ppaprogatz", "PPAPROGATZ.xml", false},
        {"ldoatz", "LDOATZ.xml", false},
        {"ldoprogatz", "LDOPROGATZ.xml", false},
        {"progext", "PROGEXT.xml", false},
        {"orgaoext", "ORGAOEXT.xml", false},
        {"uniextra", "UNIEXTRA.xml", false},
        {"projextr", "PROJEXTR.xml", false},
        {"cddr", "CDDR.xml", false},
        {"credfor", "CREDFOR.xml", false},
        {"cig", "CIG.xml", false},
        {"histempenho", "HISTEMPENHO.xml", false},
        {"rolresp", "ROLRESP.xml", false},
        {"balancont", "BALANCONT.xml", false},
        {"idconsorcio", "IDCONSORCIO.xml", false},
        {"convenio", "CONVENIO.xml", false},
        {"aditiconv", "ADITICONV.xml", false},
        {"fontesconv", "FONTESCONV.xml", false},
        {"conciban", "CONCIBAN.xml", false},
        {"entescon", "ENTESCON.xml", false},
        {"balverf", "BALVERF.xml", false},
        {"balexor", "BALEXOR.xml", false},
        {"balexod", "BALEXOD.xml", false},
        {"balancorr", "BALANCORR.xml", false},
        {"RolContratos", "RolContratos.xml", false},
        {"AcompanhamentoContratos", "AcompanhamentoContratos.xml", false},
        {"SituacaoContrato", "SituacaoContrato.xml", false},
        {"FiscalGestor", "FiscalGestor.xml", false},
        {"ExoneracaoFiscal", "ExoneracaoFiscal.xml", false},
        {"RolObras", "RolObras.xml", false},
        {"AcompanhamentoObras", "AcompanhamentoObras.xml", false},
        {"RespTecnico", "RespTecnico.xml", false},
        {"fontestransf", "FONTESTRANSF.xml", false},
    };
    TPerfilExercicio p;
    p.nome = QStringLiteral("2026");
    for (const Linha& l : linhas)
        p.layouts.push_back({QString::fromLatin1(l.chave), QString::fromLatin1(l.arquivo), l.anual, {}});
    p.chavesFechamento = {QStringLiteral("balancont"), QStringLiteral("balancorr")};
    p.linhasExtrasSelecao = {QStringLiteral("TodosConsorcio"), QStringLiteral("TodosContaCorrente")};
    // Writers built so far; the others are reported as not generated.
    for (TEntradaLayout& e : p.layouts) {
        if (e.chave == QLatin1String("balancont"))
            e.escritor = GeraBALANCONT;
        else if (e.chave == QLatin1String("BalanceteVerificacao"))
            e.escritor = [](TGeradorBase& g) { GeraBALANCETEVERIFICACAO(g); };
    }
    return p;
}

TPerfilExercicio& perfil() {
    static TPerfilExercicio p = criaPerfil();
    return p;
}

} // namespace

TdmGerador2026::TdmGerador2026(TFDConnection* conexao) : TGeradorBase(perfil(), conexao) {}

const TPerfilExercicio& TdmGerador2026::Perfil2026() {
    return perfil();
}

bool TdmGerador2026::RegistraEscritor(const QString& chave, TFuncaoEscritor escritor) {
    for (TEntradaLayout& e : perfil().layouts)
        if (e.chave == chave) {
            e.escritor = std::move(escritor);
            return true;
        }
    return false;
}

QStringList TdmGerador2026::ChavesSelecao() {
    QStringList r;
    for (const TEntradaLayout& e : perfil().layouts)
        r << e.chave;
    r << perfil().linhasExtrasSelecao;
    return r;
}
