// Current-account detail of the balance report: for the accounts listed in BALANCETE_DETALHA, the
// diary rows grouped by entity, indicator and current account (creditor, bank account, covenant,
// contract, revenue code, extra-budget item, funding source), with their opening balances,
// movements and closing balances. Which TAG marks which kind, and how a current account is
// described, depend on the state's court system.
#include "trial_balance/DmBalanceteAUDESP.h"
#include "trial_balance/view/BalanceteVisao.h"
#include "trial_balance/view/EscapaLike.h"
#include "trial_balance/view/VormPrevidencia.h"

#include "core/RotinasGerais.h"
#include "core/data/CadCli.h"
#include "core/text/SistemaTCE.h"
#include "core/text/TextHelpers.h"

#include "trial_balance/view/LinhasBalancete.h"

#include <QDate>
#include <QHash>

namespace {

// The part of each current-account kind: its description, join and TAG test.
struct Parte {
    // An SQL expression giving the text shown as CORRENTE. It may name just the tables that juncao
    // brings in besides CONDIA_TCE and CONPLA_TCE, so the two fields have to be changed together.
    QString descricao;
    QString juncao;
    QString tag;          // in the list query
    // Kept apart from tag because the extra-budget kind writes the same test differently in the
    // two places; the other kinds assign one text to both.
    QString tagSomas;     // in the three amount queries
    // When set, the amount queries ignore descricao and build the description in an outer select,
    // so parteDoCredor takes a different route.
    bool receita = false; // described through the revenue table
};

// TAG lists of the court system.
struct Tags {
    // The lists are pasted into SQL as they stand. credor, banco, fonte and convenio go inside IN
    // (...), so they may hold several values, while receita and contrato follow "TAG =" and must
    // stay a single value.
    QString credor = QStringLiteral("3");
    QString banco = QStringLiteral("2");
    QString receita = QStringLiteral("4");
    QString contrato = QStringLiteral("25");
    QString fonte = QStringLiteral("1");
    QString convenio = QStringLiteral("22,23");
    // Pasted right after the revenue TAG value, so a filled text has to start with "or".
    QString receitaExtra;
    // This and prefixoContrato are pasted ahead of the TAG test, so a filled text has to end with
    // "and".
    QString prefixoConvenio;
    QString prefixoContrato;
};

// Builds a fixed-width code after the account: the creditor code is padded with zeros and cut to
// its last six characters, so 123 becomes 000123. Creditor data on the diary row wins over the
// DESFOR register.
const QString C1 = QStringLiteral(
    "CAST(CONDIA_TCE.BALCO||RIGHT('000000'||COALESCE(CONDIA_TCE.CODIF,DESFOR.CODIF),6)||'  '||DESFOR.NOME||' "
    "TP:'||COALESCE(CONDIA_TCE.FORN_TIPO,DESFOR.AUDESP_TIPO)||' "
    "'||COALESCE(CONDIA_TCE.FORN_IDENT,DESFOR.AUDESP_"
    "NUMERO) AS VARCHAR(500))");
// Reads the creditor through the alias X, which exists just in J1; with another creditor join the
// statement would not prepare.
const QString C2 =
    QStringLiteral(" CAST(X.NOME||' COD:'||COALESCE(CONDIA_TCE.CODIF,X.CODIF)||' "
                   "TP:'||COALESCE(CONDIA_TCE.FORN_TIPO,X.AUDESP_"
                   "TIPO)||' '||COALESCE(CONDIA_TCE.FORN_IDENT,X.AUDESP_NUMERO) AS VARCHAR(500)) ");
const QString C3 = QStringLiteral(
    "CAST(DESFOR.NOME||' COD:'||COALESCE(CONDIA_TCE.CODIF,DESFOR.CODIF)||' "
    "TP:'||COALESCE(CONDIA_TCE.FORN_TIPO,"
    "DESFOR.AUDESP_TIPO)||' '||COALESCE(CONDIA_TCE.FORN_IDENT,DESFOR.AUDESP_NUMERO) AS VARCHAR(500))");
// The six characters after the account join entity and bank sequence: UG 1 with SEQUENCIAL 23
// gives 000123. A missing SEQUENCIAL counts as 0.
const QString B1 = QStringLiteral(
    "  CAST(CONDIA_TCE.BALCO||RIGHT('000000'||CAST(CONDIA_TCE.UG AS VARCHAR(3))||CAST(COALESCE(DESCON."
    "SEQUENCIAL,0) AS VARCHAR(4)),6)||'  '||DESCON.NOME_COMPLETO||' BANCO:' || DESCON.BANCO || ' AG:' || "
    "DESCON.AGENCIA ||' CONTA:' || DESCON.CONTAC AS VARCHAR(500)) ");
const QString B2 = QStringLiteral(
    "  CAST('BANCO:' || CONDIA_TCE.BANCO || ' AG:' || CONDIA_TCE.AGENCIA || '-' || "
    "COALESCE(CONDIA_TCE.DVAGENCIA, "
    "'') || ' CONTA:' || CONDIA_TCE.CONTA_XML || '-' || COALESCE(CONDIA_TCE.DVCONTA_XML, '') || ' REDUZ:' || "
    "DESCON.CONTA || '' AS VARCHAR(500)) ");
// Line feeds and carriage returns are taken out of the account name so that the description stays
// on one line; without a name, RECUR stands in its place. The COALESCE calls keep one null column
// from turning the whole concatenation into null.
const QString B3 = QStringLiteral(
    "    CAST('BANCO:' || COALESCE(DESCON.BANCO,'') || ' AG:' || COALESCE(DESCON.AGENCIA,'') || ' CONTA:' || "
    "COALESCE(DESCON.CONTAC,'') || ' (' || COALESCE(REPLACE(REPLACE(DESCON.NOME_COMPLETO,ASCII_CHAR(10),''),"
    "ASCII_CHAR(13),''),DESCON.RECUR) ||')' AS VARCHAR(500)) ");
// The label DATA: is inside the COALESCE, so a null date drops the label together with the value.
const QString V1 = QStringLiteral("CAST('CONVENIO:'||CONDIA_TCE.NUMCONV||' "
                                  "'||coalesce(CONDIA_TCE.ANO_CONV,'')|| coalesce('DATA:'||CONDIA_TCE."
                                  "DATA_XML,'')||' CREDOR/FORNEC:'||coalesce(CONDIA_TCE.FORN_TIPO,'')||' "
                                  "'||coalesce(CONDIA_TCE.FORN_IDENT,'')"
                                  "||' '||coalesce(DESFOR.NOME,'') AS VARCHAR(500))");
// Without NUMCONTRATO, the first four characters of CONTRATO serve as the contract number.
const QString K1 = QStringLiteral(
    "CAST('CONTRATO:'||COALESCE(CONDIA_TCE.NUMCONTRATO, SUBSTRING(CONDIA_TCE.CONTRATO FROM 1 FOR 4))||' '||"
    "CONDIA_TCE.ANO_CONTRATO||' CREDOR/FORNEC:'||CONDIA_TCE.FORN_TIPO||' '||CONDIA_TCE.FORN_IDENT||' "
    "'||DESFOR."
    "NOME AS VARCHAR(500))");
// The six characters after the account join entity and item: EMPRESA 1 with EXTRA 45 gives 000145.
const QString X1 = QStringLiteral("CAST(EXTRA.BALCO_TCE||RIGHT('000000'||CAST(EXTRA.EMPRESA AS "
                                  "VARCHAR(5))||CAST(EXTRA.EXTRA AS VARCHAR(5)) ,6)"
                                  "||'  '||EXTRA.DESCRICAO AS VARCHAR(500))");
const QString X2 = QStringLiteral("CAST(EXTRA.EXTRA||' '||EXTRA.DESCRICAO AS VARCHAR(500))");
const QString F1 = QStringLiteral(
    "CAST('FONTE:' || COALESCE(CONDIA_TCE.FONINDUSO,'') || '.' || COALESCE(CONDIA_TCE.FONGRUPO,'') || '.' || "
    "COALESCE(CONDIA_TCE.FONCODIGO,'') || ' ' || COALESCE(FONGRUPO.FONGRUPODESC,'') AS VARCHAR(500)) ");
const QString F2 = QStringLiteral(
    "CAST('FONTE:' || COALESCE(CONDIA_TCE.FONINDUSO,'') || '.' || COALESCE(CONDIA_TCE.FONGRUPO,'') || '.' || "
    "COALESCE(CONDIA_TCE.FONRO,'') || ' ' || COALESCE(FONGRUPO.FONGRUPODESC,'') AS VARCHAR(500))");
const QString F3 = QStringLiteral(
    "CAST('FONTE:' || COALESCE(CONDIA_TCE.FONINDUSO,'') || '.' || COALESCE(CONDIA_TCE.FONGRUPO,'') || '.' || "
    "COALESCE(CONDIA_TCE.FONCODIGO,'') || '.' || COALESCE(CONDIA_TCE.FONRO,'') || ' ' || "
    "COALESCE(FONGRUPO.FONGRUPODESC,'') AS VARCHAR(500))");
const QString F4 = QStringLiteral(
    "CAST('FONTE:' || COALESCE(CONDIA_TCE.FONRO,'')|| ' ' || COALESCE(FONRO.DESCRICAO,'') AS VARCHAR(500))");
const QString F5 = QStringLiteral(
    "CAST('FONTE:' || COALESCE(CONDIA_TCE.FONGRUPO,'') || '.' || COALESCE(CONDIA_TCE.VINGRUPO,'') || '.' || "
    "COALESCE(CONDIA_TCE.VINCODIGO,'') || ' ' || COALESCE(VINCODIGO.VINCODIGONOME,'') AS VARCHAR(500))");

// The grouping leaves one creditor row per document type and number. Several DESFOR rows sharing a
// document would otherwise repeat the diary row and multiply its amounts.
const QString J1 =
    QStringLiteral(" LEFT JOIN (SELECT AUDESP_TIPO, AUDESP_NUMERO, MIN(NOME) NOME, MIN(CODIF) CODIF FROM "
                   "DESFOR GROUP BY 1,2) X "
                   "ON X.AUDESP_TIPO=CONDIA_TCE.FORN_TIPO AND X.AUDESP_NUMERO=CONDIA_TCE.FORN_IDENT ");
const QString J2 = QStringLiteral("LEFT JOIN DESFOR ON DESFOR.AUDESP_TIPO=CONDIA_TCE.FORN_TIPO AND "
                                  "DESFOR.AUDESP_NUMERO=CONDIA_TCE.FORN_IDENT ");
// The diary's own CONTA decides when it is filled; otherwise the account is rebuilt from the
// number and check digit that came in the XML columns.
const QString J3 = QStringLiteral(
    " LEFT JOIN DESCON on DESCON.CONTA = COALESCE(CONDIA_TCE.CONTA, "
    "CONDIA_TCE.CONTA_XML||CONDIA_TCE.dvconta_xml, "
    "CONDIA_TCE.CONTA_XML||'-'||CONDIA_TCE.dvconta_xml, CONDIA_TCE.CONTA_XML||'.'||CONDIA_TCE.dvconta_xml) ");
const QString J4 = QStringLiteral(" LEFT JOIN FONGRUPO ON FONGRUPO.FONGRUPO=CONDIA_TCE.FONGRUPO ");
// A left join, here as in the other optional registers, keeps a diary row whose bank account is
// not registered, so its amount still counts.
const QString J5 = QStringLiteral(" LEFT JOIN DESCON ON DESCON.CONTA = CONDIA_TCE.CONTA ");
// The grouped subquery takes the name DESFOR, which lets V1 and K1 read it as if it were the table
// while each document still yields at most one row.
const QString J6 = QStringLiteral(
    "LEFT JOIN (SELECT AUDESP_TIPO, AUDESP_NUMERO, MIN(NOME) NOME, MIN(CODIF) CODIF FROM DESFOR GROUP BY "
    "1,2) "
    "DESFOR ON DESFOR.AUDESP_TIPO=CONDIA_TCE.FORN_TIPO AND DESFOR.AUDESP_NUMERO=CONDIA_TCE.FORN_IDENT ");
const QString J7 =
    QStringLiteral("LEFT JOIN EXTRA ON EXTRA.EMPRESA=CONDIA_TCE.UG AND EXTRA.EXTRA=CONDIA_TCE.FICHA_DES ");
const QString J8 = QStringLiteral("LEFT JOIN FONGRUPO ON FONGRUPO.FONGRUPO=CONDIA_TCE.FONGRUPO ");
const QString J9 = QStringLiteral("LEFT JOIN FONRO ON FONRO.FONRO=CONDIA_TCE.FONRO ");
const QString J10 = QStringLiteral("LEFT JOIN VINCODIGO ON VINCODIGO.VINGRUPO=CONDIA_TCE.VINGRUPO AND "
                                   "VINCODIGO.VINCODIGO=CONDIA_TCE.VINCODIGO ");

// The diary's indicator comes first, then the chart's, then "-", the same mark qryBalancete uses
// for a null ISF. The text ends in a comma, so another column has to follow it.
const QString kISF = QStringLiteral("COALESCE(CONDIA_TCE.ISF,CONPLA_TCE.IDENTIFICADOR_SUP_FINAN,'-')ISF, ");
// An inner join, so accounts not listed in BALANCETE_DETALHA drop out. It counts on one row per
// account there, since a second one would double the sums.
const QString kDetalha = QStringLiteral("INNER JOIN BALANCETE_DETALHA B ON B.BALCO=CONPLA_TCE.BALCO ");

// Starts from the defaults and overwrites just what a court system changes; a field not assigned
// in its branch keeps the default. For example, SIGA before 2016 still uses 3 for creditors.
Tags tagsDoTribunal(int exercicio) {
    Tags t;
    if (SistemaSIGA() && exercicio >= 2016) {
        t.credor = QStringLiteral("6");
        t.banco = QStringLiteral("2");
    }
    if (SistemaSIGAP()) {
        t.credor = QStringLiteral("6");
        t.banco = QStringLiteral("5");
        t.receita = QStringLiteral("1");
    }
    if (UsaESFINGE_MS()) {
        t.credor = QStringLiteral("6");
        t.banco = QStringLiteral("5");
        t.receita = QStringLiteral("1");
        t.contrato = QStringLiteral("14");
        t.fonte = QStringLiteral("2");
        // Covenants and contracts share TAG 14 here, so the two tipoAto prefixes below are what
        // keeps a diary row from being listed under both kinds.
        t.convenio = QStringLiteral("14");
        t.receitaExtra = QStringLiteral(" or left(conpla_tce.especific_p,3) = '(1)' ");
        t.prefixoConvenio = QStringLiteral(" condia_tce.tipoAto='06' and ");
        t.prefixoContrato = QStringLiteral(" condia_tce.tipoAto='08' and ");
    }
    if (SistemaECONTAS_AM() && exercicio >= 2016) {
        t.credor = QStringLiteral("6,11");
        t.banco = QStringLiteral("2,3");
        t.contrato = QStringLiteral("13");
    }
    if (SistemaAPLIC()) {
        t.credor = QStringLiteral("03");
        // From 2022 on the bank accounts take a second TAG, so 2021 gives IN (55) and 2022 gives
        // IN (55,80).
        t.banco = exercicio >= 2022 ? QStringLiteral("55,80") : QStringLiteral("55");
        t.receita = QStringLiteral("43");
        t.contrato = QStringLiteral("16");
    }
    return t;
}

// Bank accounts: the description and the join by court system, decided apart.
Parte parteBanco(const Tags& t, int exercicio, TCadCli& cadCli) {
    Parte banco;
    // For this system and year the bank part describes the funding source instead. F1 reads
    // FONGRUPO, so the same flag must also select J4 below.
    const bool sicom2024 = SistemaSICOM_MS() && exercicio == 2024;
    if (SistemaSIGA())
        banco.descricao = B1;
    else if ((SistemaSAGRES_PI() && exercicio == 2016) || SistemaSAGRES_PE() || SistemaSAGRES_RR() ||
             SistemaSAGRES_PB() || SistemaAUDESP())
        banco.descricao = B2;
    else if (sicom2024)
        banco.descricao = F1;
    else
        banco.descricao = B3;
    // SAGRES_PI shows why the two choices are separate: 2016 takes B2 with J5, while 2017 onwards
    // takes B3 with J3.
    if ((SistemaSAGRES_PI() && exercicio >= 2017) || (SistemaSIGFIS() && exercicio >= 2023))
        banco.juncao = J3;
    else if (sicom2024)
        banco.juncao = J4;
    else
        banco.juncao = J5;
    // An extra alternative to the TAG test, built from the account condition supplied by
    // TVormPrevidencia and limited to chart rows of TIPO 'A'. It stays empty outside SIGFIS and
    // before 2022.
    QString rj;
    if (SistemaSIGFIS() && exercicio >= 2022)
        rj = QStringLiteral(" OR (") +
             TVormPrevidencia::New(&cadCli)->GetContasRPPS(TRPPSContas::TRCTodosTipos,
                                                           QStringLiteral("CONPLA_TCE"), true, false) +
             QStringLiteral(" AND CONPLA_TCE.TIPO = 'A')");
    // The outer parentheses hold the optional OR together. Without them it would escape the
    // entity, date and entry-kind conditions joined by AND around it.
    banco.tag = banco.tagSomas =
        QStringLiteral(" (TAG IN (") + t.banco + QStringLiteral(")") + rj + QStringLiteral(")");
    return banco;
}

Parte parteFonte(const Tags& t) {
    Parte fonte;
    // Each branch sets description and join as a pair: F1 to F3 read FONGRUPO, F4 reads FONRO and
    // F5 reads VINCODIGO.
    if (UsaESFINGE_MS()) {
        fonte.descricao = F1;
        fonte.juncao = J8;
    } else if (SistemaSAGRES_PI()) {
        fonte.descricao = F2;
        fonte.juncao = J8;
    } else if (SistemaSAGRES_RR()) {
        fonte.descricao = F3;
        fonte.juncao = J8;
    } else if (SistemaSAGRES_SE()) {
        fonte.descricao = F4;
        fonte.juncao = J9;
    } else {
        fonte.descricao = F5;
        fonte.juncao = J10;
    }
    fonte.tag = fonte.tagSomas = QStringLiteral(" TAG in (") + t.fonte + QStringLiteral(")");
    return fonte;
}

// The seven kinds in the order the detail lists them.
std::vector<Parte> partesDoTribunal(int exercicio, TCadCli& cadCli) {
    // Worked out once for the year and shared by the parts, so the kinds agree on the same court
    // rules.
    const Tags t = tagsDoTribunal(exercicio);
    std::vector<Parte> p(7);

    Parte& credor = p[0];
    // C2 goes with J1 because it reads the alias X; C1 and C3 read DESFOR and go with J2.
    if (SistemaSIGA()) {
        credor.descricao = C1;
        credor.juncao = J2;
    } else if (SistemaSIGFIS()) {
        credor.descricao = C2;
        credor.juncao = J1;
    } else {
        credor.descricao = C3;
        credor.juncao = J2;
    }
    credor.tag = credor.tagSomas = QStringLiteral(" TAG IN (") + t.credor + QStringLiteral(")");

    p[1] = parteBanco(t, exercicio, cadCli);

    Parte& convenio = p[2];
    convenio.descricao = V1;
    convenio.juncao = J6;
    convenio.tag = convenio.tagSomas =
        t.prefixoConvenio + QStringLiteral(" TAG IN (") + t.convenio + QStringLiteral(")");

    Parte& contrato = p[3];
    contrato.descricao = K1;
    contrato.juncao = J6;
    contrato.tag = contrato.tagSomas = t.prefixoContrato + QStringLiteral(" TAG = ") + t.contrato;

    Parte& receita = p[4];
    receita.receita = true;
    // Serves the list query. The amount queries compose the same text, code, space and name, from
    // R.COD; the two must stay identical because CORRENTE is part of the lookup key.
    receita.descricao = QStringLiteral("CAST(CONDIA_TCE.CODRE || ' ' || TAB.NOMRE AS VARCHAR(500))");
    // An inner join, so a diary row whose code is not in TAB is left out of the list and of the
    // amounts alike. parteDoCredor later removes this exact text from the statement.
    receita.juncao = QStringLiteral("INNER JOIN TAB ON TAB.CODRE = CONDIA_TCE.CODRE ");
    // The parentheses enclose the optional "or" of receitaExtra, which would otherwise bypass the
    // conditions that follow.
    receita.tag = receita.tagSomas =
        QStringLiteral(" (TAG = ") + t.receita + t.receitaExtra + QStringLiteral(")");

    Parte& extra = p[5];
    extra.descricao = SistemaSIGA() ? X1 : X2;
    extra.juncao = J7;
    extra.tag = QStringLiteral(" TAG=99");
    extra.tagSomas = QStringLiteral(" TAG IN (99)");

    p[6] = parteFonte(t);
    return p;
}

// Gives the revenue test without parentheses, so it must be the last thing in the WHERE clause
// that receives it.
QString receitaTag(int exercicio) {
    const Tags t = tagsDoTribunal(exercicio);
    return t.receita + t.receitaExtra;
}

// The dates of the detail's period and its filter of entry kinds: the opening up to 1 January, the
// months from their first day (January from the 2nd), each up to its last day.
struct PeriodoCredor {
    // Both dates stay invalid for periods 13 to 15 until periodoDeFechamento fills them.
    QDate inicio, fim;
    QString filtroIE = QStringLiteral(" AND IE<32 ");
};

PeriodoCredor periodoDoMes(int ano, int mes) {
    PeriodoCredor p;
    // The opening balance takes entries dated before inicio. Starting January on the 2nd therefore
    // puts what is dated 1 January into the opening balance and not into the month's movement.
    // March 2023 runs from 1 to 31 March.
    if (mes == 0)
        p.inicio = p.fim = QDate(ano, 1, 1);
    else if (mes == 1)
        p.inicio = QDate(ano, 1, 2);
    else if (mes <= 12)
        p.inicio = QDate(ano, mes, 1);
    if (mes >= 1 && mes <= 12)
        p.fim = QDate(ano, mes, UltimoDiaMes(mes, ano));
    return p;
}

// Periods 13 to 15 run up to the day after the finalisation entry (or the end of the year when the
// year has none and nothing stands in 82114). False, after the period's message, when they cannot.
bool periodoDeFechamento(TFDConnection& conexao, int ano, int mes, const QString& ENTIDADE,
                         PeriodoCredor& p) {
    TFDQuery aux(&conexao);
    aux.Open(QStringLiteral("SELECT FIRST 1 DATAE FROM CONDIA_TCE WHERE IE=34"));
    // An entry without a date counts as no finalisation at all, since the period's end is computed
    // from that date.
    const bool achou = !aux.IsEmpty() && !aux.Fields(0).IsNull();
    const QDate finalizacao = achou ? aux.Fields(0).AsDate() : QDate();
    aux.Close();
    if (!achou) {
        // The outer COALESCE turns the sum of no rows into 0.00, so an empty account reads as zero
        // and the period may go on.
        aux.Open(QStringLiteral("SELECT cast(coalesce(sum(credi-debit),0.00) as numeric(14,2)) as valor FROM "
                                "condia_tce where ie<=32 and balco like '82114%'"));
        const bool zero = aux.Fields(0).AsCurrency() == Currency();
        aux.Close();
        if (!zero) {
            // The detail has no accumulated variant of the message: 15 says what 14 says.
            Mensagem(TDmBalanceteAUDESP::MsgSemEncerramento(mes == 15 ? 14 : mes));
            return false;
        }
    }
    const QDate seguinte(ano + 1, 1, 1);
    // Start and end are the same day, so the opening balance takes what comes before it and the
    // movement covers that day alone. Finalisation on 31 December 2023 gives 1 January 2024. The
    // two periods differ in the entry kinds: below 32 for 13, up to 33 for 14.
    if (mes == 13 || mes == 14) {
        p.inicio = p.fim = achou ? finalizacao.addDays(1) : seguinte;
        p.filtroIE = mes == 13 ? QStringLiteral(" AND IE<32 ") : QStringLiteral(" AND IE<=33  ");
        return true;
    }
    // From here on the period is 15, which covers the year from 2 January so that its movement is
    // accumulated.
    p.inicio = QDate(ano, 1, 2);
    // With no finalisation entry the stored setting is not consulted, and entry kinds up to 34
    // count.
    if (!achou) {
        p.fim = seguinte;
        p.filtroIE = QStringLiteral(" AND (IE<=34) ");
        return true;
    }
    p.fim = finalizacao.addDays(1);
    // The closing entries count as the balance computation was told for this entity.
    QString valor;
    try {
        aux.setSQL(QStringLiteral("select * FROM CONPLA_TCE_MES_CONFIG where UG=:UG AND MES=:MES AND "
                                  "PARAMETRO='MES15' "));
        aux.ParamByName(u"UG").setAsString(ENTIDADE);
        aux.ParamByName(u"MES").setAsString(QString::number(mes));
        aux.Open();
        if (!aux.IsEmpty())
            valor = aux.FieldByName(u"VALOR").AsString().trimmed();
        aux.Close();
    } catch (const std::exception&) {
        // No setting was ever stored: the table is created with the first one.
    }
    // Just the stored text 34 lets the later closing entries in. A missing setting, another value
    // or a failed query stops at kind 32.
    p.filtroIE = valor == u"34" ? QStringLiteral(" AND (IE<=34) ") : QStringLiteral(" AND (IE<=32) ");
    return true;
}

// Which diary rows the detail reads and under which entity it shows them.
struct EntidadesCredor {
    // Placed directly after "where", so a filled text must end in "AND " and an empty one means no
    // entity restriction.
    QString condicao;
    // Placed straight after BALCO, so it starts with a comma, and it must name its column UG
    // because the revenue query reads R.UG.
    QString coluna = QStringLiteral(",UG ");
    bool entidadeUnica = false;
};

// `grupo`: the entity group's filter on CONDIA_TCE.UG (" AND ..."), for the consolidated kind.
EntidadesCredor entidadesDoCredor(int COMBOTIPOITEMINDEX, bool mesmoCodigo, TCadCli& cadCli,
                                  const QString& grupo) {
    EntidadesCredor r;
    // COMBOTIPOITEMINDEX 1 matches no branch: it reads the entities without restriction and shows
    // each row under its own UG.
    if (COMBOTIPOITEMINDEX == 0 && mesmoCodigo) {
        r.condicao =
            QStringLiteral(" EXISTS (SELECT TABEMPRESA.EMPRESA FROM TABEMPRESA WHERE TABEMPRESA.EMPRESA = "
                           "CONDIA_TCE.UG AND TABEMPRESA.CODAUDESP = :CODAUDESP) AND ");
        // Every entity of the court code is shown under the client's main entity.
        r.coluna = QStringLiteral(",") + QString::number(cadCli.Empresa().trimmed().toInt()) +
                   QStringLiteral(" UG ");
    } else if (COMBOTIPOITEMINDEX == 0) {
        r.condicao = QStringLiteral("CONDIA_TCE.UG= :UG AND ");
        r.entidadeUnica = true;
    } else if (COMBOTIPOITEMINDEX == 2) {
        // The constant 0 merges the entities into one total per current account, under the number
        // that the consolidated rows of qryBalancete carry.
        r.coluna = QStringLiteral(",0 UG ");
        // The cut removes the five characters of " AND ": " AND (CONDIA_TCE.UG=1)" becomes
        // "(CONDIA_TCE.UG=1)", and the connector is put back behind it.
        if (!grupo.isEmpty())
            r.condicao = grupo.mid(5) + QStringLiteral(" AND "); // without the leading " AND "
    }
    return r;
}

// The texts of the four detail queries: the current accounts, their opening balances, movements and
// closing balances.
struct TextosCredor {
    // The textos functions fill this by position, so the order of the members is part of their
    // contract.
    QString lista, inicial, movimento, final;
};

// What every part of the detail queries shares.
struct ContextoCredor {
    QString tab;         // the revenue codes cut to the diary's width
    QString condicao;    // the entities
    QString coluna;      // the entity column
    QString filtroIE;    // the entry kinds
    QString filtroConta; // the typed account prefix
};

// One part of one query: the rows of one kind. `somas` empty: the distinct list.
QString parteDoCredor(const ContextoCredor& c, const Parte& p, const QString& somas, const QString& datas,
                      bool detalha) {
    // The shared tail of a statement. The entity condition comes first and the filters after it
    // bring their own leading AND, so the kind's test in the middle needs no connector.
    const QString origem =
        QStringLiteral("from condia_tce INNER JOIN CONPLA_TCE ON CONPLA_TCE.BALCO=CONDIA_TCE.BALCO ") +
        p.juncao + (detalha ? kDetalha : QString()) + QStringLiteral("where ") + c.condicao +
        (somas.isEmpty() ? p.tag : p.tagSomas) + datas + c.filtroIE + c.filtroConta;
    if (somas.isEmpty())
        return QStringLiteral("SELECT DISTINCT CONDIA_TCE.BALCO") + c.coluna + QStringLiteral(",") + kISF +
               p.descricao + QStringLiteral(" AS CORRENTE ") + origem;
    // The grouping goes by position: account, entity, indicator and description. Those four
    // columns must stay first and in this order when a column is added.
    if (!p.receita)
        return QStringLiteral("SELECT CONDIA_TCE.BALCO") + c.coluna + QStringLiteral(",") + kISF +
               p.descricao + QStringLiteral(" AS CORRENTE, ") + somas + origem +
               QStringLiteral(" GROUP BY 1,2,3,4 ");
    // The revenue description needs the code's name, joined after the rows are read.
    QString juncaoSemTab = origem;
    // The join is removed by its text, leaving the inner select on the diary and chart tables; TAB
    // is joined outside instead. The detail join stays inside.
    juncaoSemTab.replace(p.juncao, QString());
    // Outside the inner select just R is visible, so SUM(CONDIA_TCE.DEBIT-CONDIA_TCE.CREDI)
    // becomes SUM(R.DEBIT-R.CREDI). A sum over another diary column would need that column in the
    // inner select too.
    QString somasDeFora = somas;
    somasDeFora.replace(QStringLiteral("CONDIA_TCE."), QStringLiteral("R."));
    return QStringLiteral("SELECT R.BALCO, R.UG, R.ISF, CAST(R.COD || ' ' || TAB.NOMRE AS VARCHAR(500)) AS "
                          "CORRENTE, ") +
           somasDeFora + QStringLiteral("FROM (SELECT CONDIA_TCE.BALCO") + c.coluna + QStringLiteral(",") +
           kISF + QStringLiteral("CONDIA_TCE.CODRE AS COD, CONDIA_TCE.DEBIT, CONDIA_TCE.CREDI ") +
           juncaoSemTab + QStringLiteral(") R INNER JOIN TAB ON TAB.CODRE = R.COD GROUP BY 1,2,3,4 ");
}

QString juntaPartes(const ContextoCredor& c, const std::vector<Parte>& partes, const QString& somas,
                    const QString& datas, bool detalha) {
    // The revenue table expression is put once ahead of the joined parts, because a WITH clause
    // has to open the statement.
    QStringList r;
    for (const Parte& p : partes)
        r << parteDoCredor(c, p, somas, datas, detalha);
    // Amounts are summed: equal rows of two kinds must both count.
    return c.tab + r.join(somas.isEmpty() ? QStringLiteral("UNION ") : QStringLiteral("UNION ALL "));
}

TextosCredor textosComDetalhe(TFDConnection& conexao, TCadCli& cadCli, int ano, const EntidadesCredor& ent,
                              const QString& filtroIE, bool filtraConta) {
    TFDQuery aux(&conexao);
    // Finds the longest revenue code used in the diary, or 8 when there is none, so the chart of
    // revenue codes can be cut to match.
    aux.Open(QStringLiteral("SELECT COALESCE(MAX(CHAR_LENGTH(CODRE)),8) TAM FROM CONDIA_TCE INNER JOIN "
                            "CONPLA_TCE ON CONPLA_TCE.BALCO=CONDIA_TCE.BALCO WHERE TAG = ") +
             receitaTag(ano));
    const int largura = aux.Fields(0).AsInteger();
    aux.Close();
    ContextoCredor c;
    // With a width of 8, the code 1.1.1.2.04.31.00 loses its dots and is cut to 11120431. DISTINCT
    // then merges codes that became equal and share a name.
    c.tab = QStringLiteral("WITH RECURSIVE TAB AS (SELECT DISTINCT SUBSTRING(REPLACE(RECTAB.CODRE,"
                           "'.','') from 1 for ") +
            QString::number(largura) + QStringLiteral(") CODRE, NOMRE FROM RECTAB) ");
    c.condicao = ent.condicao;
    c.coluna = ent.coluna;
    c.filtroIE = filtroIE;
    if (filtraConta)
        c.filtroConta = QStringLiteral(" and CONDIA_TCE.BALCO LIKE :CONTA ESCAPE '\\' ");
    const std::vector<Parte> partes = partesDoTribunal(ano, cadCli);
    // The date limits fit together: entries before INICIO plus those from INICIO to FIM are those
    // up to FIM. Balances are debit minus credit, so an opening of 100 with debits of 30 and
    // credits of 10 closes at 120, and a credit balance is negative.
    return {juntaPartes(c, partes, {}, QStringLiteral(" AND CONDIA_TCE.DATAE<=:FIM "), true),
            juntaPartes(c, partes, QStringLiteral("SUM(CONDIA_TCE.DEBIT-CONDIA_TCE.CREDI)SALDO_INICIAL "),
                        QStringLiteral(" AND CONDIA_TCE.DATAE<:INICIO "), true),
            juntaPartes(c, partes, QStringLiteral("SUM(CONDIA_TCE.CREDI)CREDI,SUM(CONDIA_TCE.DEBIT)DEBIT "),
                        QStringLiteral(" AND CONDIA_TCE.DATAE>=:INICIO AND CONDIA_TCE.DATAE<=:FIM "), true),
            // Closing balances of every account of the kinds; the lookups use only the detailed ones.
            juntaPartes(c, partes, QStringLiteral("SUM(CONDIA_TCE.DEBIT-CONDIA_TCE.CREDI) SALDO_FINAL "),
                        QStringLiteral(" AND CONDIA_TCE.DATAE<=:FIM "), false)};
}

// Without the detail the four queries keep their columns and return no row.
TextosCredor textosSemDetalhe() {
    const QString base =
        QStringLiteral("SELECT CONDIA_TCE.BALCO,UG,") + kISF + C3 + QStringLiteral(" AS CORRENTE");
    const QString origem =
        QStringLiteral(" from condia_tce INNER JOIN CONPLA_TCE ON CONPLA_TCE.BALCO=CONDIA_TCE.BALCO ") + J2;
    // GROUP BY matters even with no row to group: a sum without it would answer one row of nulls
    // instead of an empty result.
    return {base + origem + QStringLiteral("where IE<0"),
            base + QStringLiteral(", SUM(CONDIA_TCE.DEBIT-CONDIA_TCE.CREDI)SALDO_INICIAL ") + origem +
                QStringLiteral("where CONDIA_TCE.IE<0 GROUP BY 1,2,3,4"),
            base + QStringLiteral(", SUM(CONDIA_TCE.CREDI)CREDI,SUM(CONDIA_TCE.DEBIT)DEBIT ") + origem +
                QStringLiteral("where IE<0 GROUP BY 1,2,3,4"),
            base + QStringLiteral(", SUM(CONDIA_TCE.DEBIT-CONDIA_TCE.CREDI) SALDO_FINAL ") + origem +
                QStringLiteral("where IE<0 GROUP BY 1,2,3,4")};
}

// The values the detail queries take as parameters.
struct ValoresCredor {
    QDate inicio, fim;
    int codaudesp = 0;
    // Stays at -1, a number that matches no entity, when the query is not limited to a single one.
    int ug = -1;
    QString conta;
};

// The texts differ in the parameters they contain, so each value is set just where its parameter
// is found. The same routine thus serves the detailed and the empty queries.
void preparaCredor(TFDQuery& q, const QString& texto, const ValoresCredor& v) {
    q.setSQL(texto);
    if (auto* p = q.FindParam(u"INICIO"))
        p->setAsDate(v.inicio);
    if (auto* p = q.FindParam(u"FIM"))
        p->setAsDate(v.fim);
    if (auto* p = q.FindParam(u"CODAUDESP"))
        p->setAsInteger(v.codaudesp);
    if (auto* p = q.FindParam(u"UG"))
        p->setAsInteger(v.ug);
    // The wildcard is added after the escaping so that it keeps its meaning: 3111 typed on the
    // screen searches for 3111%.
    if (auto* p = q.FindParam(u"CONTA"))
        p->setAsString(EscapaLike(v.conta) + u'%');
}

} // namespace

void TBalanceteVisao::CARREGA_SQL_CREDOR(const QString& ENTIDADE, int RzMesITEMINDEX, int COMBOTIPOITEMINDEX,
                                         bool PAINELGRUPOVISIBLE, const QString& EDGRUPOTEXT,
                                         const QString& EDFILTRACONTATEXT) {
    const int ano = m_cadCli.Exercicio().toInt();
    const int mes = RzMesITEMINDEX;
    PeriodoCredor periodo = periodoDoMes(ano, mes);
    // Closed before the checks below, so it is closed even when the period is refused; Reabre
    // opens it again.
    qryBalancete.Close();
    // Asked for just in the consolidated kind, because filtroGrupo can show a message when the
    // group has no entities.
    const QString grupo = COMBOTIPOITEMINDEX == 2
                              ? filtroGrupo(PAINELGRUPOVISIBLE, EDGRUPOTEXT, QStringLiteral("CONDIA_TCE.UG"))
                              : QString();
    const EntidadesCredor entidades =
        entidadesDoCredor(COMBOTIPOITEMINDEX, CALCULA_MESMO_CODAUDESP, m_cadCli, grupo);
    // A refused period leaves here, before the detail datasets are closed or their queries change,
    // so they keep what the previous call loaded.
    if (mes >= 13 && mes <= 15 && !periodoDeFechamento(m_conexao, ano, mes, ENTIDADE, periodo))
        return;

    for (TClientDataSet* cds : {&cdsCredor, &cdsCredorSaldoInicial, &CDSCREDORMOV, &CdsCredorSaldo})
        cds->Close();
    // The filter set at the end of an earlier call is removed, or it would still hide the rows
    // loaded now.
    cdsCredor.setFilter(QString());
    cdsCredor.setFiltered(false);

    const TextosCredor textos = FILTRAR_DETALHE
                                    ? textosComDetalhe(m_conexao, m_cadCli, ano, entidades, periodo.filtroIE,
                                                       !EDFILTRACONTATEXT.isEmpty())
                                    : textosSemDetalhe();
    // The typed entity is converted just when the condition has :UG; text that is not an integer
    // gives -1 and finds no row.
    const ValoresCredor valores{periodo.inicio, periodo.fim, CODAUDESP,
                                entidades.entidadeUnica ? numeroEntidade(ENTIDADE) : -1, EDFILTRACONTATEXT};
    preparaCredor(SqlCredor, textos.lista, valores);
    preparaCredor(SQLCredorSaldoInicial, textos.inicial, valores);
    preparaCredor(SQLCREDORMOV, textos.movimento, valores);
    preparaCredor(sqlCredorSaldo, textos.final, valores);

    // These three must be open before abreCredor, which copies their amounts; a closed one would
    // leave its column null.
    CdsCredorSaldo.Open();
    cdsCredorSaldoInicial.Open();
    CDSCREDORMOV.Open();
    abreCredor();
    if (FILTRAR_DETALHE) {
        // The detail starts narrowed to account 0 of entity 0 instead of showing the whole list.
        // The rows remain loaded, and another filter brings them into view.
        cdsCredor.setFilter(QStringLiteral("BALCO = '0' AND UG= '0'"));
        cdsCredor.setFiltered(true);
    }
}

void TBalanceteVisao::abreCredor() {
    // The amounts of each current account, found by its four key columns.
    auto chave = [](TDataSet& ds) {
        // The separator character keeps neighbouring values apart: account 11 with entity 2 and
        // account 1 with entity 12 would otherwise give the same key.
        return ds.FieldByName(u"BALCO").AsString() + QChar(1) + ds.FieldByName(u"UG").AsString() + QChar(1) +
               ds.FieldByName(u"ISF").AsString() + QChar(1) + ds.FieldByName(u"CORRENTE").AsString();
    };
    struct Busca {
        TClientDataSet& ds;
        const char* campo;
        QHash<QString, QVariant> valores;
    };
    // The order here is the order of the columns added to cdsCredor. CDSCREDORMOV appears twice
    // because each entry collects one column, so it is read through once for each.
    Busca buscas[] = {{cdsCredorSaldoInicial, "SALDO_INICIAL", {}},
                      {CdsCredorSaldo, "SALDO_FINAL", {}},
                      {CDSCREDORMOV, "CREDI", {}},
                      {CDSCREDORMOV, "DEBIT", {}}};
    QList<TFieldDef> defs;
    for (Busca& b : buscas) {
        const TFieldDef def{QString::fromLatin1(b.campo), TFieldType::ftCurrency, 0, false, 0};
        // Amounts are converted to the currency type declared for the new column, so the values
        // and the field definition agree.
        if (b.ds.Active())
            for (b.ds.First(); !b.ds.Eof(); b.ds.Next())
                b.valores.insert(chave(b.ds), ConvertToFieldType(b.ds.FieldByName(b.campo).AsVariant(), def));
        defs << def;
    }
    SqlCredor.Open();
    // Taken after opening, when the query knows its columns; the four amount columns go behind
    // them, in the same order as the values added to each row below.
    QList<TFieldDef> todas = SqlCredor.FieldDefs();
    todas << defs;
    std::vector<QList<QVariant>> linhas;
    linhas.reserve(size_t(SqlCredor.RecordCount()));
    for (SqlCredor.First(); !SqlCredor.Eof(); SqlCredor.Next()) {
        QList<QVariant> v;
        for (int i = 0; i < SqlCredor.FieldCount(); ++i)
            v << SqlCredor.Fields(i).AsVariant();
        const QString k = chave(SqlCredor);
        // A key that was not found yields an empty QVariant, which stands for null: no movement
        // reads differently from a movement of zero.
        for (const Busca& b : buscas)
            v << b.valores.value(k);
        linhas.push_back(std::move(v));
    }
    SqlCredor.Close();
    // The rows are moved into the in-memory dataset, so linhas must not be used after this point.
    TLinhasMemoria memoria(todas, std::move(linhas));
    cdsCredor.LoadFromDataSet(memoria);
    cdsCredor.setIndexFieldNames(QStringLiteral("BALCO;UG;ISF;CORRENTE"));
}
