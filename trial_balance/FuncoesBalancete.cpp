/*
 * Answers questions about the account-code layout straight from global variables on each call, so
 * the layout must be set before anything here is used, padding included. The annex texts come from
 * a fixed table searched by exercise.
 */
#include "trial_balance/FuncoesBalancete.h"

#include "core/text/GlobaisDM.h"

#include <climits>

QString MascaraConta() {
    return vMascaraConta;
}
int TamanhoConta() {
    return vTamanhoConta;
}
int NiveisConta() {
    return vNiveisConta;
}

QString CompletaConta(const QString& conta) {
    // Also keeps the pad count below from going negative. With a length of 9, "1138" gets five
    // zeros and becomes "113800000".
    if (conta.size() >= TamanhoConta())
        return conta;
    return conta + QString(TamanhoConta() - conta.size(), QLatin1Char('0'));
}

QString SQLQuadro(const QStringList& argumentos) {
    Q_UNUSED(argumentos);
    return QString();
}

QString TextoAnexoTC(int exercicio, int tipo, const QString& atual) {
    struct Textos {
        int ate; // last exercise the row covers
        const char* anexo;
        const char* resolucao;
        const char* alternativo; // nullptr: none
    };
    // Rows must stay in ascending order of `ate`, because the first one that reaches the exercise
    // wins. 2022 skips four rows and stops at TC-190; anything up to 2018 takes the first row.
    static const Textos tabela[] = {
        {2018, "ANEXO TC-47", "Resolução TC Nº 47, de 19 de dezembro de 2018", nullptr},
        {2019, "ANEXO TC-66", "Resolução TC Nº 66, de 04 de dezembro de 2019", nullptr},
        {2020, "ANEXO TC-112", "Resolução TC Nº 112, de 09 de dezembro de 2020", nullptr},
        {2021, "ANEXO TC-147", "Resolução TC Nº 147, de 1º de dezembro de 2021", nullptr},
        {2022, "ANEXO TC-190", "Resolução TC Nº 190, de 14º de dezembro de 2022", nullptr},
        {2023, "ANEXO TC-217", "Resolução TC Nº 217, de 06 de dezembro de 2023", "ANEXO VI"},
        {2024, "ANEXO TC-269", "Resolução TC Nº 269, de 11 de dezembro de 2024", "ANEXO XV"},
        {INT_MAX, "ANEXO TC-300", "Resolução TC Nº 300, de 19 de Novembro de 2025", "ANEXO VI"},
    };
    for (const Textos& t : tabela) {
        if (exercicio > t.ate)
            continue;
        switch (tipo) {
        case 0:
            return QString::fromUtf8(t.anexo);
        case 1:
            return QString::fromUtf8(t.resolucao);
        case 2:
            return t.alternativo ? QString::fromUtf8(t.alternativo) : atual;
        default:
            return atual;
        }
    }
    return atual;
}
