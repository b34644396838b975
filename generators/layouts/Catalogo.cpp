/*
 * Holds the list of the layouts that the screen offers, each with its key, output file, caption,
 * box name, group and definition. A static table of plain C strings and function pointers is
 * turned into Qt items by monta(), which runs once, on the first use of Catalogo(). ItemCatalogo()
 * searches that same list by key and returns a pointer into it. Since the conversion calls every
 * definition function in the table, the first use also obtains all the layout definitions.
 */
#include "generators/layouts/Catalogo.h"

#include "generators/layouts/Layouts.h"

namespace {

// The rows are filled by position, so the order of these fields must match the table. The last two
// have defaults and are left out of ordinary rows.
struct Linha {
    const char* chave;
    const char* arquivo;
    const char* legenda;
    TGrupoTela grupo;
    bool anual;
    // A pointer to the function is stored, not its result, so the table can be set up without
    // building any layout. The call comes later, in monta().
    const TDefinicaoLayout& (*definicao)();
    // The box's object name when it is not "ck" + the key (the key is still read from its third
    // letter), and a box the screen keeps disabled.
    const char* caixa = nullptr;
    // Being the last positional field, it can be given only together with `caixa`; that is why the
    // conciban row passes nullptr before true.
    bool desabilitado = false;
};

// A short name that keeps the many rows of this group on one line.
constexpr auto C = TGrupoTela::Contabil;

std::vector<TItemCatalogo> monta() {
    // The items keep the order of these rows. A new layout needs a row with a key of its own,
    // since a search by key stops at the first match.
    static const Linha linhas[] = {
        {"BalanceteVerificacao", "BALANCETEVERIFICACAO.xml",
         "BalanceteVerificacao || Balancete de Verificação", C, false, LayoutBALANCETEVERIFICACAO},
        {"ppa", "PPA.xml", "PPA", C, true, LayoutPPA},
        {"ppaprog", "PPAPROG.xml", "PPA Prog", C, true, LayoutPPAPROG},
        {"ldo", "LDO.xml", "LDO", C, true, LayoutLDO},
        {"ldoprog", "LDOPROG.xml", "LDO Prog", C, true, LayoutLDOPROG},
        {"loa", "LOA.xml", "LOA", C, true, LayoutLOA},
        {"loaatz", "LOAATZ.xml", "LOA Atualizado", C, false, LayoutLOAATZ},
        {"dadosloa", "DADOSLOA.xml", "Dados LOA", C, false, LayoutDADOSLOA},
        {"loaprog", "LOAPROG.xml", "LOA Prog", C, true, LayoutLOAPROG},
        {"orgao", "ORGAO.xml", "Orgão", C, true, LayoutORGAO},
        {"uor", "UOR.xml", "Unidade Orçamentária", C, true, LayoutUOR},
        {"prativoe", "PRATIVOE.xml", "Prativo E", C, true, LayoutPRATIVOE},
        {"receitap", "RECEITAP.xml", "Receita Prevista", C, true, LayoutRECEITAP},
        {"despesaf", "DESPESAF.xml", "Despesa Fixada", C, true, LayoutDESPESAF},
        {"ppaatz", "PPAATZ.xml", "PPA Atualizado", C, false, LayoutPPAATZ},
        {"ppaprogatz", "PPAPROGATZ.xml", "PPA Programas Atualizado", C, false, LayoutPPAPROGATZ},
        {"ldoatz", "LDOATZ.xml", "LDO Atualizado", C, false, LayoutLDOATZ},
        {"ldoprogatz", "LDOPROGATZ.xml", "LDO Programas Atualizado", C, false, LayoutLDOPROGATZ},
        {"progext", "PROGEXT.xml", "Programas Extra Orçamentária", C, false, LayoutPROGEXT},
        {"orgaoext", "ORGAOEXT.xml", "Orgão Extra Orçamentária", C, false, LayoutORGAOEXT},
        {"uniextra", "UNIEXTRA.xml", "Unidade Extra Orçamentária", C, false, LayoutUNIEXTRA},
        {"projextr", "PROJEXTR.xml", "Projetos Extra Orçamentária", C, false, LayoutPROJEXTR},
        {"cddr", "CDDR.xml", "Detalhamento Recursos", C, false, LayoutCDDR},
        {"credfor", "CREDFOR.xml", "Fornecedor", C, false, LayoutCREDFOR},
        {"cig", "CIG.xml", "Inscrições Genéricas", C, false, LayoutCIG},
        // The form named the history box "chhistempenho".
        {"histempenho", "HISTEMPENHO.xml", "Histórico de Empenhos", C, false, LayoutHISTEMPENHO,
         "chhistempenho"},
        {"rolresp", "ROLRESP.xml", "Credor/Fornecedor (Responsável)", C, false, LayoutROLRESP},
        {"balancont", "BALANCONT.xml", "Balancete Isolado", C, false, LayoutBALANCONT},
        {"idconsorcio", "IDCONSORCIO.xml", "Identificação dos Consórcio", C, false, LayoutIDCONSORCIO},
        {"convenio", "CONVENIO.xml", "Convênios", C, false, LayoutCONVENIO},
        {"aditiconv", "ADITICONV.xml", "Aditivos de Convênios", C, false, LayoutADITICONV},
        {"fontesconv", "FONTESCONV.xml", "Fontes dos Convênios", C, false, LayoutFONTESCONV},
        // The screen keeps the bank-reconciliation box disabled.
        {"conciban", "CONCIBAN.xml", " Conciliações Bancárias", C, false, LayoutCONCIBAN, nullptr, true},
        {"entescon", "ENTESCON.xml", "Entes Consorciados", TGrupoTela::Consorcios, false, LayoutENTESCON},
        {"balverf", "BALVERF.xml", "Balancete Verificação", TGrupoTela::Consorcios, false, LayoutBALVERF},
        {"balexor", "BALEXOR.xml", "Balancete Receita", TGrupoTela::Consorcios, false, LayoutBALEXOR},
        {"balexod", "BALEXOD.xml", "Balancete Despesa", TGrupoTela::Consorcios, false, LayoutBALEXOD},
        {"balancorr", "BALANCORR.xml", "Balancete Isolado Contas Corrente", TGrupoTela::ContaCorrente, false,
         LayoutBALANCORR},
        {"RolContratos", "RolContratos.xml", "RolContratos || Rol de Contratos", TGrupoTela::Contratos, false,
         LayoutRolContratos},
        {"AcompanhamentoContratos", "AcompanhamentoContratos.xml",
         "AcompanhamentoContratos || Acompanhamento Contratual", TGrupoTela::Contratos, false,
         LayoutAcompanhamentoContratos},
        {"SituacaoContrato", "SituacaoContrato.xml", "Situação Contrato", TGrupoTela::Contratos, false,
         LayoutSituacaoContrato},
        {"FiscalGestor", "FiscalGestor.xml", "Fiscal Gestor", TGrupoTela::Contratos, false,
         LayoutFiscalGestor},
        {"ExoneracaoFiscal", "ExoneracaoFiscal.xml", "Exoneração Fiscal Gestor", TGrupoTela::Contratos, false,
         LayoutExoneracaoFiscal},
        {"RolObras", "RolObras.xml", "Obras || Rol de Obras", TGrupoTela::Obras, false, LayoutRolObras},
        {"AcompanhamentoObras", "AcompanhamentoObras.xml", "AcompanhamentoObras || Acompanhamento de Obras",
         TGrupoTela::Obras, false, LayoutAcompanhamentoObras},
        {"RespTecnico", "RespTecnico.xml", "RespTecnico || Responsável Técnico", TGrupoTela::Obras, false,
         LayoutRespTecnico},
        {"fontestransf", "FONTESTRANSF.xml", "Fontes dos Transferências", C, false, LayoutFONTESTRANSF},
    };
    std::vector<TItemCatalogo> r;
    for (const Linha& l : linhas) {
        TItemCatalogo i;
        i.chave = QString::fromLatin1(l.chave);
        i.arquivo = QString::fromLatin1(l.arquivo);
        // The captions contain accented letters and are read as UTF-8; reading them as Latin-1
        // would break each accent into two characters. Keys, file names and box names are plain
        // ASCII, for which Latin-1 is enough.
        i.legenda = QString::fromUtf8(l.legenda);
        // The key "ppa" gives the box "ckppa". The exception "chhistempenho" also has a two-letter
        // prefix, so reading from the third letter still yields "histempenho". Any other explicit
        // name must keep that shape.
        i.caixa = l.caixa ? QString::fromLatin1(l.caixa) : QStringLiteral("ck") + i.chave;
        i.grupo = l.grupo;
        i.anual = l.anual;
        i.desabilitado = l.desabilitado;
        // Only the address is kept, so a definition function must return an object that outlives
        // the catalogue, as LayoutCONVENIO and LayoutCREDFOR do with their static ones. A row
        // without a function would give a null definition.
        i.definicao = l.definicao ? &l.definicao() : nullptr;
        r.push_back(std::move(i));
    }
    return r;
}

} // namespace

// The list is built on the first call, and C++ guarantees that this happens once even with several
// threads. It is constant afterwards, so pointers and references to its items stay valid until the
// program ends.
const std::vector<TItemCatalogo>& Catalogo() {
    static const std::vector<TItemCatalogo> c = monta();
    return c;
}

// The comparison is exact and case-sensitive: "RolContratos" is found, "rolcontratos" is not. An
// unknown key gives nullptr, which the caller must test for. The item belongs to the catalogue and
// must not be deleted.
const TItemCatalogo* ItemCatalogo(const QString& chave) {
    for (const TItemCatalogo& i : Catalogo())
        if (i.chave == chave)
            return &i;
    return nullptr;
}
