#include "generators/2025/dmGerador2025.h"

#include "generators/layouts/CONCIBAN.h"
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
    // The bank reconciliation also fills the module's snapshot tables.
    for (TEntradaLayout& e : p.layouts)
        if (e.chave == QLatin1String("conciban"))
            e.escritor = [](TGeradorBase& g) {
                if (auto* dm = dynamic_cast<TdmGerador2025*>(&g))
                    dm->GeraCONCIBAN();
                else
                    g.ExecutaLayout(LayoutCONCIBAN());
            };
    // The screen lists the layouts only, counts the selected ones on the overall bar and opens on
    // the layout tab.
    p.telaPeloPerfil = true;
    p.barraGeralPorSelecionados = true;
    p.abreNaSelecao = true;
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

void TdmGerador2025::GeraCONCIBAN() {
    TDefinicaoLayout d = LayoutCONCIBAN();
    // Taken once the layout is known to run; an entity that is not a number has no accounts.
    d.precondicao = [this](const TContextoLayout& c) {
        bool ok = false;
        const int empresa = c.entidade().trimmed().toInt(&ok);
        if (ok)
            MontaInstantaneoConciban(*c.conexao(), empresa, c.dtFim(), CdsConciban, CdsConcibanFR);
        return true;
    };
    ExecutaLayout(d);
}

const TPerfilExercicio& TdmGerador2025::Perfil2025() {
    return perfil();
}

QStringList TdmGerador2025::ChavesSelecao() {
    return perfil().Chaves();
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
