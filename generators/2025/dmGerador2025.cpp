#include "generators/2025/dmGerador2025.h"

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
        {"RolObras", "RolObras.xml", false},
        {"AcompanhamentoObras", "AcompanhamentoObras.xml", false},
        {"RespTecnico", "RespTecnico.xml", false},
    };
    TPerfilExercicio p;
    p.nome = QStringLiteral("2025");
    for (const Linha& l : linhas)
        p.layouts.push_back({QString::fromLatin1(l.chave), QString::fromLatin1(l.arquivo), l.anual, {}});
    p.chavesFechamento = {QStringLiteral("balancont"), QStringLiteral("balancorr")};
    // The screen lists the layouts only, counts the selected ones on the overall bar and opens on
    // the layout tab.
    p.telaPeloPerfil = true;
    p.barraGeralPorSelecionados = true;
    p.abreNaSelecao = true;
    for (TEntradaLayout& e : p.layouts) {
        if (e.chave == QLatin1String("balancont"))
            e.escritor = GeraBALANCONT;
        else if (e.chave == QLatin1String("BalanceteVerificacao"))
            e.escritor = [](TGeradorBase& g) {
                const auto* dm = dynamic_cast<const TdmGerador2025*>(&g);
                GeraBALANCETEVERIFICACAO(g, dm ? dm->CalculaBalancete : TCalculaBalancete{});
            };
    }
    return p;
}

const TPerfilExercicio& perfil() {
    static const TPerfilExercicio p = criaPerfil();
    return p;
}

std::optional<TAnexoLei> anexo(const QString& tabela, const QString& campoChave, int db, qint64 chave,
                               const QString& palavra, const QString& exercicio) {
    TAnexoLei a;
    a.tabela = tabela;
    a.campoLink = QStringLiteral("ID_ANEXOS");
    a.pasta = QStringLiteral("Base %1 %2 Código %3 %4")
                  .arg(QString::number(db), palavra, QString::number(chave), exercicio);
    a.chaves = {campoChave + QStringLiteral(" = ") + QString::number(chave)};
    return a;
}

} // namespace

TdmGerador2025::TdmGerador2025(TFDConnection* conexao) : TGeradorBase(perfil(), conexao) {}

const TPerfilExercicio& TdmGerador2025::Perfil2025() {
    return perfil();
}

QStringList TdmGerador2025::ChavesSelecao() {
    QStringList r;
    for (const TEntradaLayout& e : perfil().layouts)
        r << e.chave;
    return r;
}

std::optional<TAnexoLei> TdmGerador2025::AnexoPPA(int db, const QString& codlei, const QString& palavra,
                                                  const QString& exercicio) {
    bool ok = false;
    // The key is read as a number: a text that is not one never reaches the manager's filter.
    const qint64 chave = codlei.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return anexo(QStringLiteral("PPA_CADASTRO"), QStringLiteral("CODLEI"), db, chave, palavra, exercicio);
}

std::optional<TAnexoLei> TdmGerador2025::AnexoLOA(int db, qint64 pkParamorc, const QString& exercicio) {
    return anexo(QStringLiteral("PARAMORC"), QStringLiteral("PK_PARAMORC"), db, pkParamorc,
                 QStringLiteral("LOA"), exercicio);
}

std::optional<TAnexoLei> TdmGerador2025::AnexoLOAAtz(int db, qint64 pkAutorcam, const QString& exercicio) {
    return anexo(QStringLiteral("AUTORCAM"), QStringLiteral("PK_AUTORCAM"), db, pkAutorcam,
                 QStringLiteral("LOA"), exercicio);
}
