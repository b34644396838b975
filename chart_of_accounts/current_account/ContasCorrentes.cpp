#include "chart_of_accounts/current_account/ContasCorrentes.h"

#include <QStringList>

namespace contacorrente {

namespace {

QVariant Padrao(const QString& modo) {
    if (modo == QLatin1String("A"))
        return QStringList{QStringLiteral("UG"), QStringLiteral("BALCO"), QStringLiteral("ISF")};
    if (modo == QLatin1String("S"))
        return QStringLiteral("CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, "
                              "CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF ");
    if (modo == QLatin1String("G"))
        // one key text rather than a column list
        return QStringLiteral(
            "CONDIA_TCE.UG||CONDIA_TCE.BALCO||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)");
    return {};
}

struct Estado {
    const char* uf;
    const Tabela& (*tabela)();
};

// The states with a table of their own; every state on the standard chart arrives as "SP".
const Estado estados[] = {
    // clang-format off
    {"AC", TabelaAC},
    {"PB", TabelaPB},
    {"PR", TabelaPR},
    {"PE", TabelaPE},
    {"RO", TabelaRO},
    {"SE", TabelaSE},
    {"SP", TabelaSPGO},
    {"GO", TabelaSPGO},
    {"AM", TabelaAM},
    {"BA", TabelaBA},
    {"PA", TabelaPA},
    {"PI", TabelaPI},
    // clang-format on
};

struct Construtor {
    const char* uf;
    QVariant (*campos)(int tipo, const QString& modo, const QString& exercicio);
};

const Construtor construtores[] = {
    {"MS", CamposContaCorrenteMS},
    {"RR", CamposContaCorrenteRR},
    {"MT", [](int tipo, const QString& modo, const QString& exercicio) {
         return CamposContaCorrenteMT(exercicio, tipo, modo);
     }},
};

} // namespace

QVariant CamposContaCorrente(const QString& ufPlano, const QString& exercicio, int tipo, const QString& modo,
                             const QString& filtroFonteMG) {
    // MG's court-layout texts compute their source column with the caller's expression.
    if (ufPlano == QLatin1String("MG"))
        return CamposContaCorrenteMG(exercicio, filtroFonteMG, tipo, modo);
    for (const Construtor& construtor : construtores) {
        if (ufPlano == QLatin1String(construtor.uf))
            return construtor.campos(tipo, modo, exercicio);
    }
    for (const Estado& estado : estados) {
        if (ufPlano == QLatin1String(estado.uf))
            return Resolve(estado.tabela(), tipo, modo, exercicio);
    }
    return Padrao(modo);
}

} // namespace contacorrente
