/*
 * Builds SQL conditions on account code prefixes, the account indicator and the account type, and
 * runs one query with them to test an account. The texts are assembled with a marker before each
 * column, and GetContasRPPS and GetContasRPPSSemISF finish them by putting a table name in its
 * place. One shared instance serves the process and works on the TCadCli last given to New, whose
 * year and state decide whether long-term accounts may enter most of the conditions.
 */
#include "trial_balance/view/VormPrevidencia.h"
#include "trial_balance/view/EscapaLike.h"

#include "core/data/CadCli.h"
#include "core/data/FDQuery.h"

#include <QStringList>

namespace {

const QString kMarcador = QStringLiteral("/*TABELA*/");
const QString kCurtoPrazo = QStringLiteral(" (/*TABELA*/BALCO LIKE '114%') ");
const QString kLongoPrazo =
    QStringLiteral(" (/*TABELA*/BALCO LIKE '1213%') OR (/*TABELA*/BALCO LIKE '1223%') ");
// These prefixes lie inside the wider ones above in two cases: 1149 within 114 and 1213199 within
// 1213. That is why GetContasRPPSTipo has to exclude them explicitly.
const QString kPerdasCurtoPrazo = QStringLiteral(" (/*TABELA*/BALCO LIKE '1149%') ");
const QString kPerdasLongoPrazo =
    QStringLiteral(" (/*TABELA*/BALCO LIKE '1213199%') OR (/*TABELA*/BALCO LIKE '1229%') ");

std::shared_ptr<TVormPrevidencia> g_instancia;
// Not owned: the object passed to New must live as long as the instance is used.
TCadCli* g_cadCli = nullptr;

QString comTabela(QString texto, const QString& tabela) {
    return texto.replace(kMarcador, tabela + QLatin1Char('.'));
}

} // namespace

std::shared_ptr<IVormPrevidencia> TVormPrevidencia::New(TCadCli* ACadCli) {
    if (!g_instancia)
        g_instancia = std::make_shared<TVormPrevidencia>();
    // Replaced on every call, even when the instance already exists. A null pointer rules out the
    // long-term accounts and makes ContaRPPSIsValid answer false.
    g_cadCli = ACadCli;
    return g_instancia;
}

// One digit per level up to 5, then two more per level from 7 on: level 5 gives 5, level 6 gives
// 7, level 7 gives 9 and level 12 gives 19. Any other level gives the length 21.
int TVormPrevidencia::TamanhoNivel(int nivel) {
    if (nivel >= 1 && nivel <= 5)
        return nivel;
    if (nivel >= 6 && nivel <= 12)
        return 7 + (nivel - 6) * 2;
    return 21;
}

bool TVormPrevidencia::PermiteLongoPrazo() const {
    if (!g_cadCli)
        return false;
    const int exercicio = g_cadCli->Exercicio().toInt();
    const QString estado = g_cadCli->Estado().trimmed().toUpper();
    return exercicio > 2025 || (exercicio == 2025 && (estado == u"MS" || estado == u"SP"));
}

// Both the wanted accounts and the excluded losses widen together when long-term accounts are
// allowed, so 1213 enters and 1213199 stays out. An account marked 'X' satisfies the financial and
// the permanent variant alike. With AMostraSintetica, rows of type 'S' pass whatever their
// indicator.
QString TVormPrevidencia::GetContasRPPSTipo(bool APermanente, bool ALongoPrazo, bool AMostraSintetica) {
    QString contas = kCurtoPrazo;
    QString perdas = kPerdasCurtoPrazo;
    if (ALongoPrazo && PermiteLongoPrazo()) {
        contas += QStringLiteral(" OR ") + kLongoPrazo;
        perdas += QStringLiteral(" OR ") + kPerdasLongoPrazo;
    }
    return QStringLiteral("(( ") + contas + QStringLiteral(" ) ") +
           QStringLiteral(" AND ((/*TABELA*/IDENTIFICADOR_SUP_FINAN IN ('X','") +
           (APermanente ? QStringLiteral("P") : QStringLiteral("F")) + QStringLiteral("')) ") +
           (AMostraSintetica ? QStringLiteral(" OR (/*TABELA*/TIPO = 'S') ") : QString()) +
           QStringLiteral(")  ) ") + QStringLiteral(" AND NOT (") + perdas + QStringLiteral(") ");
}

QString TVormPrevidencia::GetContasRPPSPerdas(bool ALongoPrazo, bool AMostraSintetica) {
    QString perdas = kPerdasCurtoPrazo;
    if (ALongoPrazo && PermiteLongoPrazo())
        perdas += QStringLiteral(" OR ") + kPerdasLongoPrazo;
    return QStringLiteral("(( ") + perdas + QStringLiteral(" ) ") +
           QStringLiteral(" AND ((/*TABELA*/IDENTIFICADOR_SUP_FINAN IN ('X','P') ") +
           (AMostraSintetica ? QStringLiteral(" OR (/*TABELA*/TIPO = 'S') ") : QString()) +
           QStringLiteral("))  ) ");
}

// TRCTodosTipos joins the three single conditions with OR inside its own parentheses, so it can be
// combined with other conditions. A kind outside the enum gets a comparison with '-1'.
QString TVormPrevidencia::GetContasRPPS(TRPPSContas ATipoConta, const QString& ANomeTabela, bool ALongoPrazo,
                                        bool AMostraSintetica) {
    QString texto;
    switch (ATipoConta) {
    case TRPPSContas::TRCFinanceiro:
        texto = GetContasRPPSTipo(false, ALongoPrazo, AMostraSintetica);
        break;
    case TRPPSContas::TRCPermanente:
        texto = GetContasRPPSTipo(true, ALongoPrazo, AMostraSintetica);
        break;
    case TRPPSContas::TRCPerdas:
        texto = GetContasRPPSPerdas(ALongoPrazo, AMostraSintetica);
        break;
    case TRPPSContas::TRCTodosTipos:
        texto = QStringLiteral(" (") + GetContasRPPSTipo(false, ALongoPrazo, AMostraSintetica) +
                QStringLiteral(" OR ") + GetContasRPPSTipo(true, ALongoPrazo, AMostraSintetica) +
                QStringLiteral(" OR ") + GetContasRPPSPerdas(ALongoPrazo, AMostraSintetica) +
                QStringLiteral(" )");
        break;
    default:
        texto = QStringLiteral("/*TABELA*/BALCO LIKE '-1'");
    }
    // A blank name leaves bare columns, the marker itself keeps the text open for a later
    // replacement, and CONPLA_TCE gives CONPLA_TCE.BALCO.
    if (ANomeTabela.trimmed().isEmpty())
        return texto.remove(kMarcador);
    if (ANomeTabela == kMarcador)
        return texto;
    return comTabela(texto, ANomeTabela);
}

// Kinds are first reduced to two flags, so repeated kinds, or the financial and permanent ones
// together, add their prefixes only once. ALongoPrazo is followed as given, without the test of
// year and state. With no exclusion of losses here, '114%' also covers the 1149 accounts.
QString TVormPrevidencia::GetContasRPPSSemISF(std::initializer_list<TRPPSContas> ATipoConta,
                                              const QString& ANomeTabela, bool ALongoPrazo) {
    bool investimentos = false;
    bool perdas = false;
    for (TRPPSContas t : ATipoConta) {
        if (t == TRPPSContas::TRCFinanceiro || t == TRPPSContas::TRCPermanente) {
            investimentos = true;
        } else if (t == TRPPSContas::TRCPerdas) {
            perdas = true;
        } else if (t == TRPPSContas::TRCTodosTipos) {
            investimentos = perdas = true;
            break;
        }
    }
    QString texto;
    if (investimentos) {
        texto = kCurtoPrazo;
        if (ALongoPrazo)
            texto += QStringLiteral(" OR ") + kLongoPrazo;
    }
    if (perdas) {
        texto = texto.isEmpty() ? kPerdasCurtoPrazo : texto + QStringLiteral(" OR ") + kPerdasCurtoPrazo;
        if (ALongoPrazo)
            texto += QStringLiteral(" OR ") + kPerdasLongoPrazo;
    }
    return QStringLiteral(" (") + comTabela(texto, ANomeTabela) + QStringLiteral(") ");
}

bool TVormPrevidencia::ContaRPPSIsValid(std::initializer_list<TRPPSContas> ATipoConta,
                                        const QString& AContaContabil, int ANivel) {
    // A blank account becomes "-1", which starts with none of the prefixes tested and so finds
    // nothing.
    const QString conta = AContaContabil.trimmed().isEmpty() ? QStringLiteral("-1") : AContaContabil;
    QStringList partes;
    // Long-term accounts are always requested, leaving the decision to PermiteLongoPrazo. Type 'S'
    // rows are not, since the query accepts only type 'A'.
    for (TRPPSContas t : ATipoConta)
        partes << GetContasRPPS(t, QStringLiteral("CONPLA_TCE"), true, false);
    if (partes.isEmpty() || !g_cadCli)
        return false;
    TFDQuery q(g_cadCli->GetConnection());
    QString sql = QStringLiteral("SELECT FIRST 1 BALCO FROM CONPLA_TCE WHERE TIPO = 'A' AND ");
    if (ANivel <= 0)
        sql += QStringLiteral("BALCO = :CONTA ");
    else
        sql += QStringLiteral("BALCO LIKE :CONTA ESCAPE '\\' ");
    q.setSQL(sql + g_cadCli->FiltraDB(QStringLiteral("CONPLA_TCE"), QStringLiteral("AND")) +
             QStringLiteral(" AND (") + partes.join(QStringLiteral(" OR ")) + QStringLiteral(") "));
    // The bound value has to suit the operator chosen above. At level 6 the code is cut to 7
    // characters, so 121319900 is searched as 1213199%; at level 0 or below the whole code must be
    // equal.
    q.ParamByName(u"CONTA").setAsString(ANivel <= 0 ? conta
                                                    : EscapaLike(conta.left(TamanhoNivel(ANivel))) + u'%');
    q.Open();
    const bool valida = !q.IsEmpty();
    q.Close();
    return valida;
}
