/*
 * Runs consistency rules over one month's trial balance sums and reports the accounts that break
 * them. A TExecucaoAnalise carries what the checks share: the client data, the entity filters, the
 * slots of reusable queries and the flag that tells whether a failure was found. The filters must
 * be built before a rule runs, because each comparison here appends vFiltroUG to its SQL.
 * ExecutaRegra turns the account lists of a rule into SQL text and picks the comparison, which
 * queries the sums, returns silently when they agree, and otherwise records the finding with marca
 * and writes its explanation through linha.
 */
#include "trial_balance/analysis/RegrasAnalise.h"
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
#include "trial_balance/FuncoesBalancete.h"

namespace {

// The text stops inside the IN list. Whoever uses it appends the accounts, the closing
// parenthesis, the month, the entity filter and the GROUP BY on BALCO and TITCO, which the two
// plain columns beside the sums require.
const QString kSelecaoMes = QStringLiteral(
    "SELECT B.BALCO,B.TITCO,SUM(A.SALDO_INICIAL) SALDO_INICIAL,SUM(A.CREDI) CREDITO,SUM(A.DEBIT) "
    "DEBITO,SUM(A.SALDO_FINAL) SALDO_FINAL FROM CONPLA_TCE_MES A  INNER JOIN CONPLA_TCE B ON "
    "A.BALCO=B.BALCO  WHERE B.BALCO IN (");

// Gives zero for a column that is absent or NULL, so a SUM over no rows can be compared and
// formatted like an ordinary amount.
Currency valor(TDataSet& q, const QString& coluna) {
    TField* f = q.FindField(coluna);
    return (!f || f->IsNull()) ? Currency() : f->AsCurrency();
}

// The codes of a padded list text ("'a','b'"), to tell which listed accounts have no row.
QStringList codigosDaLista(const QString& contas) {
    // Repeated codes are kept. VerificaContasNaoZeradas compares the size of this list with rows
    // grouped by account, so a rule must name each account once.
    QStringList r;
    for (QString c : contas.split(QLatin1Char(','))) {
        c = c.trimmed();
        c.remove(QLatin1Char('\''));
        if (!c.isEmpty())
            r << c;
    }
    return r;
}

} // namespace

// The state must match in either letter case, and SP additionally counts only from year 2006 on:
// an SP client with exercicio 2005 gets false here, so rules restricted to SP don't apply to it.
bool TClienteAnalise::sistema(const QString& uf) const {
    if (estado.compare(uf, Qt::CaseInsensitive) != 0)
        return false;
    return uf != QLatin1String("SP") || exercicio >= 2006;
}

// With no row in CADCLI the client fields keep their initial values and the parameters are still
// read. A year text that isn't a number becomes 0, because toInt returns 0 on failure.
TClienteAnalise LeClienteAnalise(TFDConnection& conexao, bool planoPadrao) {
    TClienteAnalise c;
    c.planoPadrao = planoPadrao;
    TFDQuery q(&conexao);
    q.Open(QStringLiteral("SELECT FIRST 1 EST, MEXER, ADP_TIPOBALANC FROM CADCLI"));
    if (!q.IsEmpty()) {
        c.estado = q.FieldByName(u"EST").AsString().trimmed().toUpper();
        c.exercicio = q.FieldByName(u"MEXER").AsString().trimmed().toInt();
        c.tipoBalanc = q.FieldByName(u"ADP_TIPOBALANC").AsString().trimmed();
    }
    q.Close();
    // Both lookups reuse the query that read CADCLI, which is why it is closed before and after
    // each one. The value is copied out before the close, and a parameter that isn't registered
    // yields an empty text.
    auto parametro = [&](const QString& nome) {
        q.setSQL(QStringLiteral("SELECT A.VALOR FROM CONFIG_VORM A WHERE A.MODULO = :MODULO AND "
                                "A.PARAMETRO = :PARAMETRO"));
        q.ParamByName(u"MODULO").setAsString(QStringLiteral("CONTAS"));
        q.ParamByName(u"PARAMETRO").setAsString(nome);
        q.Open();
        const QString v = q.IsEmpty() ? QString() : q.FieldByName(u"VALOR").AsString().trimmed();
        q.Close();
        return v;
    };
    c.pagRetExtra = parametro(QStringLiteral("PAG_RET_EXTRA"));
    c.rppsGP = parametro(QStringLiteral("RPPS_G_P"));
    return c;
}

// Formats with a dot between thousands and a comma before the cents. For 1234567.80 centavos is
// 123456780; the loop inserts dots at positions 4 and 1 of "1234567", giving "1.234.567,80". With
// espaco a trailing blank is added.
QString FormataValor(Currency v, bool espaco) {
    const Currency r = R2(v);
    qint64 centavos = r.raw() / 100;
    // The sign is taken off before the split into whole part and cents. For -0.50 the whole part
    // is 0 and would lose the minus, and the remainder would itself be negative; this way the
    // result is "-0,50".
    const bool negativo = centavos < 0;
    if (negativo)
        centavos = -centavos;
    QString inteiro = QString::number(centavos / 100);
    for (int i = int(inteiro.size()) - 3; i > 0; i -= 3)
        inteiro.insert(i, QLatin1Char('.'));
    QString t = (negativo ? QStringLiteral("-") : QString()) + inteiro + QLatin1Char(',') +
                QStringLiteral("%1").arg(centavos % 100, 2, 10, QLatin1Char('0'));
    if (espaco)
        t += QLatin1Char(' ');
    return t;
}

QString Estrelas(int n) {
    return QString(n, QLatin1Char('*'));
}
QString Tracos(int n) {
    return QString(n, QLatin1Char('-'));
}

// Literal entries are joined untouched, so they must already be valid inside an SQL IN list; other
// codes pass through CompletaConta and get quotes. An empty list gives an empty text, which
// ComparaSomasContas takes as "no deduction".
QString ListaContas(const QStringList& contas, bool literal) {
    if (literal)
        return contas.join(QLatin1Char(','));
    QStringList r;
    for (const QString& c : contas)
        r << QLatin1Char('\'') + CompletaConta(c) + QLatin1Char('\'');
    return r.join(QLatin1Char(','));
}

TExecucaoAnalise::TExecucaoAnalise(TFDConnection& c, const TClienteAnalise& cli, const TArgumentosAnalise& a)
    : conexao(c), cliente(cli), args(a), ex(cli.exercicio), m(a.periodo) {
    // Each slot gets its own query on the same connection, so a check can keep one result open
    // while it reads another.
    for (auto& q : m_q)
        q = std::make_unique<TFDQuery>(&conexao);
}

// Defined here, where TFDQuery is a complete type, as unique_ptr needs in order to delete the
// queries.
TExecucaoAnalise::~TExecucaoAnalise() = default;

// Every condition that is set must hold, but within the list of states one match is enough, and an
// empty list accepts any state.
bool TExecucaoAnalise::aplica(const TCondicao& c) const {
    if (!c.estados.isEmpty()) {
        bool algum = false;
        for (const QString& uf : c.estados)
            algum = algum || cliente.sistema(uf);
        if (!algum)
            return false;
    }
    if (c.padrao && !cliente.planoPadrao)
        return false;
    // Both ends of the year and period ranges are included.
    if (ex < c.exMin || ex > c.exMax || m < c.perMin || m > c.perMax)
        return false;
    // tipos is a bit mask indexed by the type: a mask of 5 (bits 0 and 2) accepts types 0 and 2
    // and rejects type 1.
    if (!(c.tipos & (1 << args.tipo)))
        return false;
    // The extra test runs last, so it is called only for an execution that already meets the other
    // conditions.
    return !c.extra || c.extra(*this);
}

// The returned reference belongs to the slot. Opening the same slot again replaces its rows, so
// read or copy what is needed first, or use another slot for the second query.
TFDQuery& TExecucaoAnalise::abre(const QString& sql, int slot) const {
    TFDQuery& q = *m_q[slot];
    q.Close();
    // Account lists and filters are built by the program from codes and entity numbers; the
    // ":" of a text never names a parameter here.
    q.setParamCheck(false);
    q.setSQL(sql);
    // The observer receives the text before the query is opened, so it also learns of a query that
    // then fails.
    if (aoConsultar)
        aoConsultar(sql);
    q.Open();
    return q;
}

// Reads only the first row, which suits aggregate queries, and leaves the slot open. No row, a
// missing column and NULL all give zero.
Currency TExecucaoAnalise::soma(const QString& sql, const QString& coluna, int slot) const {
    TFDQuery& q = abre(sql, slot);
    return q.IsEmpty() ? Currency() : valor(q, coluna);
}

// A finding of class ALERTA is still handed to achado but doesn't make the execution inconsistent.
// The flag is only ever raised here, so one failure outlasts later rules that pass.
void TExecucaoAnalise::marca(const QString& numero, const QString& classe, const QString& mensagem) {
    if (classe != QLatin1String("ALERTA"))
        vInconsistente = true;
    if (achado)
        achado(TAchado{numero, classe, mensagem});
}

// Entity "3" on A.UG gives " AND A.UG=3". For an SP client with tipoBalanc G whose entity 3 has
// CODAUDESP 15, it becomes an IN over the entities sharing code 15. The lookup reopens the default
// slot, so rows held there are lost. The leading AND lets the result follow an existing condition.
QString TExecucaoAnalise::EMPRESA_MESMO_COD_AUDESP(const QString& campo, const QString& empresa) const {
    const int numero = empresa.trimmed().toInt();
    QString r = QStringLiteral(" AND ") + campo + QLatin1Char('=') + QString::number(numero);
    if (cliente.sistema(QStringLiteral("SP")) && cliente.tipoBalanc == QLatin1String("G")) {
        TFDQuery& q = abre(QStringLiteral("SELECT A.CODAUDESP FROM TABEMPRESA A WHERE A.EMPRESA = ") +
                           QString::number(numero));
        if (!q.IsEmpty() && !q.FieldByName(u"CODAUDESP").IsNull())
            r = QStringLiteral(" AND ") + campo +
                QStringLiteral(" IN (SELECT Z.EMPRESA FROM TABEMPRESA Z WHERE Z.CODAUDESP=") +
                QString::number(q.FieldByName(u"CODAUDESP").AsLargeInt()) + QLatin1Char(')');
        q.Close();
    }
    return r;
}

void TExecucaoAnalise::montaFiltros() {
    // A type other than 0 covers more than one chosen entity, so ENTIDADE is ignored: SP leaves
    // out number 0, type 1 elsewhere filters nothing, and the remaining types keep only UG 0.
    if (args.tipo != 0) {
        if (sistema("SP")) {
            vFiltroUG = QStringLiteral(" AND A.UG <> 0 ");
            vFiltroEmpresa = QStringLiteral(" AND A.EMPRESA <> 0 ");
            vFiltroUGDiario = QStringLiteral(" AND A.UG <> 0 ");
        } else if (args.tipo == 1) {
            vFiltroUG = QStringLiteral("  ");
            vFiltroEmpresa = QStringLiteral("  ");
            vFiltroUGDiario = QStringLiteral(" ");
        } else {
            vFiltroUG = QStringLiteral(" AND A.UG= 0");
            vFiltroEmpresa = QStringLiteral("  ");
            vFiltroUGDiario = QStringLiteral(" ");
        }
        return;
    }
    vFiltroUG = EMPRESA_MESMO_COD_AUDESP(QStringLiteral("A.UG"), args.ENTIDADE);
    vFiltroEmpresa = EMPRESA_MESMO_COD_AUDESP(QStringLiteral("A.EMPRESA"), args.ENTIDADE);
    vFiltroUGDiario = vFiltroUG;
}

// Replaces the filters whatever args.tipo says: they end up empty unless the entity panel is
// visible and an entity is filled in. vFiltroUGDiario isn't touched and keeps its earlier value.
void TExecucaoAnalise::refazFiltrosPainel(const QString& campoEmpresa) {
    vFiltroUG.clear();
    vFiltroEmpresa.clear();
    if (args.panelEntidadeVisible && !args.ENTIDADE.trimmed().isEmpty()) {
        vFiltroUG = EMPRESA_MESMO_COD_AUDESP(QStringLiteral("A.UG"), args.ENTIDADE);
        vFiltroEmpresa = EMPRESA_MESMO_COD_AUDESP(campoEmpresa, args.ENTIDADE);
    }
}

// Compares each account with the first row by rounded magnitude, so 100.00 and -100.00 agree.
// Accounts without a row take no part, and a single row passes. ExecutaRegra passes the rule's
// description as solucao, the closing line.
void VerificaSaldosIguais(TExecucaoAnalise& e, const QString& contas, const QString& titulo,
                          const QString& solucao, const QString& numero, const QString& classe) {
    TFDQuery& q = e.abre(kSelecaoMes + contas + QStringLiteral(") AND A.MES=") + QString::number(e.m) +
                         e.vFiltroUG + QStringLiteral(" GROUP BY B.BALCO,B.TITCO "));
    if (q.IsEmpty())
        return;
    q.First();
    const Currency referencia = ValorAbsoluto(R2(valor(q, QStringLiteral("SALDO_FINAL"))));
    bool falhou = false;
    for (; !q.Eof(); q.Next())
        falhou = falhou || ValorAbsoluto(R2(valor(q, QStringLiteral("SALDO_FINAL")))) != referencia;
    if (!falhou)
        return;
    const QString mensagem = QStringLiteral("-> SOMATÓRIA DOS SALDOS FINAIS DAS CONTAS ") + contas +
                             QStringLiteral(" DEVEM SER IDÊNTICOS");
    e.marca(numero, classe, mensagem);
    e.linha(QStringLiteral("************ VALIDAÇÃO: ") + titulo + QStringLiteral(" **************"));
    e.linha(mensagem);
    // The comparison left the query at its end, so it is rewound to print the balances.
    for (q.First(); !q.Eof(); q.Next())
        e.linha(q.FieldByName(u"BALCO").AsString() + QStringLiteral("  =>SALDO FINAL= ") +
                FormataValor(ValorAbsoluto(valor(q, QStringLiteral("SALDO_FINAL")))) + QLatin1Char(' ') +
                q.FieldByName(u"TITCO").AsString());
    e.linha(solucao);
    e.linha(QStringLiteral(" "));
}

namespace {

// Block shared by the two zero checks: every row of the account query with its column.
void blocoZeradas(TExecucaoAnalise& e, TFDQuery& q, const QString& contas, const QString& titulo,
                  const QString& coluna, const QString& descricao, const QString& numero,
                  const QString& classe) {
    // Expects q still open on the rows of contas, since it rewinds and prints them without
    // querying again. Accounts that meet the rule are printed too, all as absolute values.
    const QString mensagem = QStringLiteral("->") + descricao + QStringLiteral(" CONTAS=") + contas;
    e.marca(numero, classe, mensagem);
    e.linha(titulo);
    e.linha(mensagem);
    for (q.First(); !q.Eof(); q.Next())
        e.linha(q.FieldByName(u"BALCO").AsString() + QStringLiteral("  =>") + coluna + QStringLiteral("= ") +
                FormataValor(ValorAbsoluto(valor(q, coluna))) + QLatin1Char(' ') +
                q.FieldByName(u"TITCO").AsString());
    e.linha(QStringLiteral(" "));
}

// Yields one row per account that has movement records in the month. The filter can be appended
// directly because it is either blank or starts with AND.
QString consultaContas(const TExecucaoAnalise& e, const QString& contas) {
    return kSelecaoMes + contas + QStringLiteral(") AND A.MES=") + QString::number(e.m) + e.vFiltroUG +
           QStringLiteral(" GROUP BY B.BALCO,B.TITCO ");
}

} // namespace

// Each listed account decides on its own: the rules name one or two accounts and say that the
// column of each of them must be zero.
void VerificaContasZeradas(TExecucaoAnalise& e, const QString& contas, const QString& titulo,
                           const QString& coluna, const QString& descricao, const QString& numero,
                           const QString& classe) {
    // Accounts without a row count as zero, so an empty result passes. Amounts are rounded before
    // the test, and a debit in one account can't cancel a credit in another because rows aren't
    // added together.
    TFDQuery& q = e.abre(consultaContas(e, contas));
    bool falhou = false;
    for (q.First(); !q.Eof(); q.Next())
        if (R2(valor(q, coluna)) != Currency())
            falhou = true;
    if (falhou)
        blocoZeradas(e, q, contas, titulo, coluna, descricao, numero, classe);
}

// Fails when some listed account has the column at zero (or no row in the period) while the
// selected entities have budget records.
void VerificaContasNaoZeradas(TExecucaoAnalise& e, const QString& contas, const QString& titulo,
                              const QString& coluna, const QString& descricao, const QString& numero,
                              const QString& classe) {
    TFDQuery& q = e.abre(consultaContas(e, contas));
    int naoZeradas = 0;
    for (q.First(); !q.Eof(); q.Next())
        if (valor(q, coluna) != Currency())
            ++naoZeradas;
    // Listed accounts without a row count as failures: with two accounts listed and only one
    // returned, naoZeradas is at most 1, below 2, and the check goes on to the budget test.
    if (naoZeradas >= codigosDaLista(contas).size())
        return;
    // Turns the account filter into one for DESORC: in " AND A.UG=3" the 8 characters "AND A.UG"
    // become "EMPRESA", leaving " EMPRESA=3" to follow WHERE. A blank filter must add no WHERE, or
    // the SQL would be incomplete.
    QString filtro = e.vFiltroUG;
    QString sql = QStringLiteral("SELECT COUNT(FICHA) AS ORCAMENTO FROM DESORC");
    if (!filtro.trimmed().isEmpty()) {
        const int i = filtro.indexOf(QLatin1String("AND A.UG"));
        if (i >= 0)
            filtro.replace(i, 8, QStringLiteral("EMPRESA"));
        sql += QStringLiteral(" WHERE ") + filtro;
    }
    // Slot 1 keeps the account rows open in q, which blocoZeradas still has to print. Without
    // budget records the zero balances are accepted.
    if (e.soma(sql, QStringLiteral("ORCAMENTO"), 1) <= Currency())
        return;
    blocoZeradas(e, q, contas, titulo, coluna, descricao, numero, classe);
}

// Compares the total of list A, less deducaoA, with the total of list B, less deducaoB. The
// parameters put B before A for both deductions and columns; all are QString, so the compiler
// won't catch a swap.
void ComparaSomasContas(TExecucaoAnalise& e, const QString& listaA, const QString& listaB,
                        const QString& deducaoB, const QString& deducaoA, const QString& titulo,
                        const QString& colunaB, const QString& colunaA, const QString& numero,
                        const QString& classe) {
    // Without a GROUP BY the query returns one row even when nothing matches; its sums are then
    // NULL and valor reads them as zero.
    auto consulta = [&](const QString& lista) {
        return QStringLiteral(
                   "SELECT SUM(A.SALDO_INICIAL) SALDO_INICIAL,SUM(A.CREDI) CREDITO,SUM(A.DEBIT) "
                   "DEBITO,SUM(A.SALDO_FINAL) SALDO_FINAL,CAST(SUM(A.CREDI)-SUM(A.DEBIT) AS "
                   "NUMERIC(14,2)) SALDO_FINAL2  FROM CONPLA_TCE_MES A  INNER JOIN CONPLA_TCE B ON "
                   "A.BALCO=B.BALCO  WHERE B.BALCO IN (") +
               lista + QStringLiteral(") AND A.MES=") + QString::number(e.m) + e.vFiltroUG;
    };
    const bool temOposta =
        colunaA != QLatin1String("SALDO_FINAL") && colunaA != QLatin1String("SALDO_INICIAL");
    // The opposite of CREDITO is DEBITO, and any other column gets CREDITO. It serves the
    // explanatory notes only and has no part in the verdict.
    const QString oposta =
        colunaA != QLatin1String("CREDITO") ? QStringLiteral("CREDITO") : QStringLiteral("DEBITO");
    TFDQuery& qa = e.abre(consulta(listaA));
    // Both amounts are copied now because opening the deduction query below reuses the slot behind
    // qa.
    Currency a = valor(qa, colunaA);
    Currency valorOposta = temOposta ? valor(qa, oposta) : Currency();
    if (!deducaoA.trimmed().isEmpty()) {
        TFDQuery& qd = e.abre(consulta(deducaoA));
        a -= valor(qd, colunaA);
        valorOposta = temOposta ? valor(qd, oposta) : Currency();
    }
    Currency b = e.soma(consulta(listaB), colunaB);
    if (!deducaoB.trimmed().isEmpty())
        b -= e.soma(consulta(deducaoB), colunaB);
    // Signs are ignored after the deductions: 150.00 less 50.00 on side A agrees with -100.00 on
    // side B.
    if (ValorAbsoluto(R2(a)) == ValorAbsoluto(R2(b)))
        return;

    // The title, not the rule number, selects the special wording here and the notes further down,
    // so editing a title can change the text printed. The year then chooses the account named:
    // 895510000 before 2023, 899510000 from 2023 on.
    const bool retencao = titulo.contains(QLatin1String("47.4.52"));
    const QString mensagem =
        retencao ? (e.ex < 2023
                        ? QStringLiteral(
                              "O saldo final dos Códigos Contábeis 2188_01xx e 895510000 devem ser iguais.")
                        : QStringLiteral(
                              "O saldo final dos Códigos Contábeis 2188_01xx e 899510000 devem ser iguais."))
                 : QStringLiteral("-> MOVIMENTO DE ") + colunaA + QStringLiteral(" DAS SEGUINTES CONTAS ") +
                       listaA + QStringLiteral(" DEVEM SER IGUAIS AO ") + colunaB +
                       QStringLiteral(" DAS SEGUINTES CONTAS ") + listaB;
    e.marca(numero, classe, mensagem);
    e.linha(titulo);
    e.linha(mensagem);
    auto lado = [&](const QString& lista, const QString& deducao, const QString& coluna, Currency v) {
        e.linha(QStringLiteral("->") + lista +
                (deducao.trimmed().isEmpty() ? QString() : QStringLiteral(" MENOS O SALDO DE ") + deducao) +
                QStringLiteral(" => ") + coluna + QLatin1Char('=') + FormataValor(ValorAbsoluto(v)));
    };
    lado(listaA, deducaoA, colunaA, a);
    lado(listaB, deducaoB, colunaB, b);
    // The difference is between magnitudes, in line with the test above: 100.00 against -80.00
    // shows 20,00, not 180,00.
    e.linha(QStringLiteral("->DIFERENÇA = ") +
            FormataValor(ValorAbsoluto(ValorAbsoluto(a) - ValorAbsoluto(b))));
    const QString totalOposta =
        QStringLiteral("Total de ") + oposta + QLatin1Char('=') + FormataValor(ValorAbsoluto(valorOposta)) +
        QStringLiteral(" imprima um razão da conta ") + listaA + QStringLiteral(" e comprove a situação.");
    // The titles are tested by substring and the first match wins; a title that matches none gets
    // no note.
    if (retencao)
        e.linha(e.ex < 2023
                    ? QStringLiteral("OBS: Verifique se a movimentação contábil das contas 2188_01xx se são "
                                     "correspondentes a movimentação da 8955xx.")
                    : QStringLiteral("OBS: Verifique se a movimentação contábil das contas 2188_01xx se são "
                                     "correspondentes a movimentação da 8995xx."));
    else if (titulo.contains(QLatin1String("47.4.9")) || titulo.contains(QLatin1String("47.4.11")))
        e.linha(QStringLiteral(
                    "OBS: O fato de não passar nessa validação pode ser explicado pela existência de "
                    "anulação de liquidação no periodo ou uma simples transferência entre contas correntes "
                    "que compõem as contas contábeis! Fatos geradores que alteram o saldo final e são "
                    "lançados a ") +
                oposta + QStringLiteral(" ao invés de ") + colunaA +
                QStringLiteral("! E essa validação não leva em consideração os valores lançados a ") +
                oposta + QStringLiteral(" e que também interferem no saldo final. ") + totalOposta);
    else if (titulo.contains(QLatin1String("47.4.8")) || titulo.contains(QLatin1String("47.4.10")))
        e.linha(
            QStringLiteral(
                "OBS: O fato de não passar nessa validação pode ser explicado pela existência de  "
                "transferências entre contas correntes dentro da mesma conta contábil ou lançamentos a ") +
            oposta +
            QStringLiteral(
                " para transferências entre contas contábeis ! Fatos geradores que movimentam a conta a ") +
            oposta + QStringLiteral(" ao invés de ") + colunaA +
            QStringLiteral("! O que pode justificar essa validação que não leva em consideração os valores "
                           "lançados a ") +
            oposta + QStringLiteral(" mas deveria ser subtraídos do movimento de ") + colunaA +
            QStringLiteral(" para comparar com o saldo final.") + totalOposta);
    e.linha(QStringLiteral(" "));
}

// Doesn't consult aplica, so whether the rule fits the client, year and period has to be settled
// before the call.
void ExecutaRegra(TExecucaoAnalise& e, const TRegra& r) {
    const QString a = ListaContas(r.contasA, r.literal);
    // The substitute title contains the rule number, for example "47.4.8 (ALERTA)", so the title
    // tests in ComparaSomasContas still find it.
    const QString titulo =
        r.titulo.isEmpty() ? r.numero + QStringLiteral(" (") + r.classe + QLatin1Char(')') : r.titulo;
    switch (r.comparacao) {
    case TComparacao::SaldosIguais:
        VerificaSaldosIguais(e, a, titulo, r.descricao, r.numero, r.classe);
        break;
    case TComparacao::ContasZeradas:
        VerificaContasZeradas(e, a, titulo, r.colunaA, r.descricao, r.numero, r.classe);
        break;
    case TComparacao::ContasNaoZeradas:
        VerificaContasNaoZeradas(e, a, titulo, r.colunaA, r.descricao, r.numero, r.classe);
        break;
    case TComparacao::ComparaSomas:
        ComparaSomasContas(e, a, ListaContas(r.contasB, r.literal), ListaContas(r.deducaoB, r.literal),
                           ListaContas(r.deducaoA, r.literal), titulo, r.colunaB, r.colunaA, r.numero,
                           r.classe);
        break;
    case TComparacao::Propria:
        // A rule with its own routine must do its own marking and writing, as nothing is recorded
        // for it here; one without a routine does nothing.
        if (r.rotina)
            r.rotina(e, r);
        break;
    }
}
