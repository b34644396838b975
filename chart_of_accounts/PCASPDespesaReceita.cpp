/*
 * Turns expenditure and revenue codes into their accounting rules, and checks or widens
 * expenditure codes against the national classification. Rule lookups format the code for the
 * object's own state but search under the revenue or expenditure state, which may be SP. The
 * classification is read once per object by CarregaNMSC, which CatecValida and FiltroCatec call
 * before they compare code segments with its rows.
 */
#include "chart_of_accounts/Catec.h"
#include "chart_of_accounts/PCASP.h"
#include "chart_of_accounts/PCASPUF.h"
#include "core/text/TextHelpers.h"

namespace {

// Rule conditions name the account column by a placeholder; the callers' queries call it BALCO.
QString NaColunaBalco(QString condicao) {
    return condicao.replace(QStringLiteral("/*CONTA*/"), QStringLiteral("BALCO"));
}

// A value of our own data written into a SQL literal.
QString Literal(const QString& valor) {
    // Doubles single quotes so that a quote in the value does not end the literal: a'b becomes
    // a''b.
    QString r = valor;
    return r.replace(QLatin1Char('\''), QStringLiteral("''"));
}

} // namespace

// The result is never null: without a rule it comes back with nothing set, so callers have to look
// at its contents.
std::shared_ptr<IPCASPDespesaResult> TPCASP::RetornaDespesa(const QString& catec) {
    const QString chave = TCatec(catec).ToString(IndiceUF(FEstado), FExercicio);
    TPCASPDados regra = FDataAccess->DadosPCASP(
        QStringLiteral("select * from TABCATEC where CATEC = :CATEC and uf = :UF and ano = :ANO"),
        {{QStringLiteral("CATEC"), chave},
         {QStringLiteral("UF"), F_UF_DESPESA},
         {QStringLiteral("ANO"), FExercicio}});
    // RS keeps sub-elements of its own in the accounting database, found by the code as typed.
    if (FEstado == QLatin1String("RS") && regra.IsEmpty())
        regra = FDataAccess->DadosSistema(QStringLiteral("select * from tabcatec_sub where catecsub = :CATEC "
                                                         "and valido = 'S' and importado = 'N' "),
                                          {{QStringLiteral("CATEC"), catec}});

    auto resultado = std::make_shared<TPCASPDespesaResult>();
    if (regra.IsEmpty())
        return resultado;
    resultado->SetFiltroDebito(NaColunaBalco(regra.Texto(0, QStringLiteral("EMPENHO_DEBITO"))));
    resultado->SetFiltroCredito(NaColunaBalco(regra.Texto(0, QStringLiteral("EMPENHO_CREDITO"))));
    resultado->SetContaDebito(regra.Texto(0, QStringLiteral("CONTA_VARIACAO")));
    resultado->SetContaCredito(regra.Texto(0, QStringLiteral("CONTA_COMPETEN")));
    return resultado;
}

// Works like RetornaDespesa but has no second table to fall back on.
std::shared_ptr<IPCASPReceitaResult> TPCASP::RetornaReceita(const QString& codre) {
    QString chave = TCodre(codre).ToString(IndiceUF(FEstado), FExercicio);
    // The key is compared with codre without dots, so the ones left by the formatting are removed.
    chave.remove(QLatin1Char('.'));
    const TPCASPDados regra = FDataAccess->DadosPCASP(
        QStringLiteral("select * from tabreceita where codre = :CODRE and uf = :UF and ano = :ANO"),
        {{QStringLiteral("CODRE"), chave},
         {QStringLiteral("UF"), F_UF_RECEITA},
         {QStringLiteral("ANO"), FExercicio}});

    auto resultado = std::make_shared<TPCASPReceitaResult>();
    if (regra.IsEmpty())
        return resultado;
    resultado->SetFILTRO_BALCO_PATRIM_V(NaColunaBalco(regra.Texto(0, QStringLiteral("FILTRO_VARIACAO"))));
    resultado->SetFILTRO_BALCO_PATRIM_C(NaColunaBalco(regra.Texto(0, QStringLiteral("FILTRO_COMPETEN"))));
    resultado->SetCONTA_BALCO_PATRIM_V(regra.Texto(0, QStringLiteral("CONTA_VARIACAO")));
    resultado->SetCONTA_BALCO_PATRIM_C(regra.Texto(0, QStringLiteral("CONTA_COMPETEN")));
    return resultado;
}

// A separate flag marks the load as done, so a year with no rows is not queried again. If the
// query throws, the flag stays false and the next call retries.
void TPCASP::CarregaNMSC() {
    if (_CdsNMSCAberto)
        return;
    _CdsNMSC = FDataAccess->DadosPCASP(
        QStringLiteral(
            "select categoria c, grupo g, modalidade m, elemento e, desdobro d, tipo from tabcatec "
            "where uf = 'ZZ' and ano = :ANO"),
        {{QStringLiteral("ANO"), FExercicio}});
    _CdsNMSCAberto = true;
}

namespace {

// A row of the national classification with these leading segments (C, G, M, E, D) and, when
// given, this kind.
bool ExisteNMSC(const TPCASPDados& nmsc, const QStringList& segmentos, const QString& tipo = {}) {
    // Same order as the segments, since both are walked with one index.
    static const char* const campos[] = {"C", "G", "M", "E", "D"};
    for (int linha = 0; linha < nmsc.RecordCount(); ++linha) {
        // An empty kind accepts any row, and fewer segments than columns compare only the leading
        // ones.
        bool igual = tipo.isEmpty() || nmsc.Texto(linha, QStringLiteral("TIPO")) == tipo;
        for (int i = 0; igual && i < segmentos.size(); ++i)
            igual = nmsc.Texto(linha, QLatin1String(campos[i])) == segmentos.at(i);
        if (igual)
            return true;
    }
    return false;
}

// Category, group, modality, element and breakdown of a code, by position in its digits.
QStringList SegmentosPorPosicao(const QString& catec) {
    // "3.3.90.30.01" gives 3, 3, 90, 30 and 01. A short code gives empty segments at the end, and
    // these match only rows whose columns are empty or NULL.
    QString codigo = catec;
    codigo.remove(QLatin1Char('.'));
    return {codigo.mid(0, 1), codigo.mid(1, 1), codigo.mid(2, 2), codigo.mid(4, 2), codigo.mid(6, 2)};
}

} // namespace

// All five segments must match. An analytic request accepts kind A only; otherwise S or A will do.
bool TPCASP::CatecValida(const QString& catec, bool analitica) {
    CarregaNMSC();
    if (_CdsNMSC.IsEmpty())
        return false;
    const QStringList segmentos = SegmentosPorPosicao(catec);
    if (analitica)
        return ExisteNMSC(_CdsNMSC, segmentos, QStringLiteral("A"));
    return ExisteNMSC(_CdsNMSC, segmentos, QStringLiteral("S")) ||
           ExisteNMSC(_CdsNMSC, segmentos, QStringLiteral("A"));
}

// Returns a condition on TABCATEC.CATEC for the longest part of the code that the classification
// knows. An empty classification returns an empty string, so the caller gets no condition.
QString TPCASP::FiltroCatec(const QString& catec, const QString& desdobro) {
    CarregaNMSC();
    if (_CdsNMSC.IsEmpty())
        return {};
    QStringList segmentos = SegmentosPorPosicao(catec);
    segmentos.removeLast(); // the breakdown does not narrow the prefix
    QString codigo = catec;
    codigo.remove(QLatin1Char('.'));
    const QString completo = desdobro.trimmed().isEmpty() ? codigo : segmentos.join(QString()) + desdobro;

    if (FEstado == QLatin1String("GO")) {
        // GO files these pay and benefit elements under the personnel group.
        const QString cgme = segmentos.join(QString());
        // Only the group digit changes: 339094 is searched as 319094, and 319034 as 339034.
        if (cgme == QLatin1String("339094") || cgme == QLatin1String("339001") ||
            cgme == QLatin1String("339003"))
            segmentos[1] = QStringLiteral("1");
        else if (cgme == QLatin1String("319034"))
            segmentos[1] = QStringLiteral("3");
    }

    QString resultado;
    for (int n = 4; n >= 1 && resultado.isEmpty(); --n) {
        const QStringList prefixo = segmentos.mid(0, n);
        if (ExisteNMSC(_CdsNMSC, prefixo))
            resultado = QStringLiteral(" TABCATEC.CATEC LIKE '") + Literal(prefixo.join(QString())) +
                        QStringLiteral("%' ");
    }
    if (resultado.isEmpty()) {
        // An unknown code of category 7 falls back to the all-nines row when the classification
        // has one; otherwise the filter looks for codes that start with -1.
        if (segmentos.at(0) == QLatin1String("7") &&
            ExisteNMSC(_CdsNMSC, {QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("99"),
                                  QStringLiteral("99"), QStringLiteral("99")}))
            resultado = QStringLiteral(" TABCATEC.CATEC LIKE '99999999%' ");
        else
            resultado = QStringLiteral(" TABCATEC.CATEC LIKE '-1%' ");
    }

    // From 2021 some codes also bring in elements 98. The lists are tested against the expenditure
    // state, so a state on the standard table is treated as SP.
    if (Ano() >= 2021) {
        const QString& uf = F_UF_DESPESA;
        const auto comeca = [&](const char* p) { return completo.startsWith(QLatin1String(p)); };
        bool reserva = false;
        if (uf == QLatin1String("AC") || uf == QLatin1String("AM") || uf == QLatin1String("CE") ||
            uf == QLatin1String("PB") || uf == QLatin1String("RN") || uf == QLatin1String("RS") ||
            uf == QLatin1String("RO"))
            reserva = comeca("33200101") || comeca("33200301");
        else if (uf == QLatin1String("AL"))
            reserva = comeca("332001") || comeca("332003");
        else if (uf == QLatin1String("RR"))
            reserva = comeca("33200101");
        // The outer parentheses keep the OR together when the caller joins this filter to other
        // conditions with AND.
        if (reserva)
            resultado =
                QStringLiteral(" ((") + resultado +
                QStringLiteral(") OR (TABCATEC.CATEC LIKE '339098%') OR (TABCATEC.CATEC LIKE '339198%')) ");
        else if (uf == QLatin1String("SP") && comeca("33909398"))
            resultado =
                QStringLiteral(" ((") + resultado + QStringLiteral(") OR (TABCATEC.CATEC LIKE '339098%')) ");
    }
    return resultado;
}

// Queries on each call and does not use the cached rows, which lack the code and description
// columns.
TPCASPDados TPCASP::TabelaCatec() {
    return FDataAccess->DadosPCASP(
        QStringLiteral("select CATEC,DESCRICAO,TIPO FROM TABCATEC WHERE UF = 'ZZ' AND ANO = :ANO"),
        {{QStringLiteral("ANO"), FExercicio}});
}

bool TPCASP::CatecMaterialConsumo(const QString& catec) {
    const QString codigo = SomenteNumeros(catec);
    const QString modalidade = codigo.mid(2, 2);
    const QString elemento = codigo.mid(4, 2);
    // Element 32 counts only for MT from 2020, and there modality 50 is accepted, unlike for
    // element 30. With modality 71 the code falls through to the last test, which rejects it.
    if (elemento == QLatin1String("32") && modalidade != QLatin1String("71"))
        return FEstado == QLatin1String("MT") && Ano() >= 2020;
    return elemento == QLatin1String("30") && modalidade != QLatin1String("71") &&
           modalidade != QLatin1String("50");
}
