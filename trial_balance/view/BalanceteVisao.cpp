/*
 * Composes and loads the data of the trial-balance view and writes its edits back. VISUALIZAR
 * settles the period, builds the balance, totals and legend queries for one entity or a
 * consolidation, and has carregaVisao copy the balances through TLinhasBalancete into
 * qryBalancete. m_qry keeps the last query with its parameters, and m_carregada tells Reabre
 * whether it can be run again. Edited rows are recomputed before posting, posted through Posta and
 * sent to the database by GravaAlteracoes. Two methods stand apart: one lists entries whose
 * account is not in the chart, the other builds a filter text from the screen's choices.
 */
#include "trial_balance/view/BalanceteVisao.h"
#include "trial_balance/view/LinhasBalancete.h"

#include "trial_balance/FuncoesBalancete.h"

#include "core/DMArquivos.h"
#include "core/Dialogo.h"
#include "core/RotinasGerais.h"
#include "core/data/CadCli.h"
#include "core/data/DatabaseError.h"
#include "core/frmAppException.h"
#include "core/text/TextHelpers.h"

namespace {

// The inner join drops balances whose account is not in the chart, from the view and from the
// totals alike.
const QString kJuncao =
    QStringLiteral(" FROM CONPLA_TCE_MES CTM INNER JOIN CONPLA_TCE CT ON CT.BALCO = CTM.BALCO ");

// The order matters: the consolidated query repeats these fifteen columns in its second half and
// groups and sorts by their positions. Position 3 is the account, 4 to 7 are the amounts and 8 is
// the indicator.
const QString kColunasVisao = QStringLiteral(
    "SELECT CTM.MES, CTM.UG, CTM.BALCO, CTM.SALDO_INICIAL, CTM.CREDI, CTM.DEBIT, CTM.SALDO_FINAL, "
    "COALESCE(CTM.ISF, '-') AS ISF, CTM.PK_CONPLA_TCE_MES, CTM.DB, CT.GRUPO, CT.TIPO, CT.D_C, "
    "CT.TITCO, CT.ESPECIFIC");

// The constant first column gives "GROUP BY 1" something to group on, which puts the totals in a
// single row.
const QString kColunasSaldos =
    QStringLiteral("SELECT 1, SUM(CTM.SALDO_INICIAL) AS SALDO_INICIAL, SUM(CTM.CREDI) AS CREDI, "
                   "SUM(CTM.DEBIT) AS DEBIT, SUM(CTM.SALDO_FINAL) AS SALDO_FINAL");

// True when the entity of the balance row has the given CODAUDESP in TABEMPRESA. It expects the
// alias CTM, and its outer spaces let it follow WHERE or AND directly.
const QString kMesmoCodigo = QStringLiteral(
    " EXISTS (SELECT 1 FROM TABEMPRESA TE WHERE TE.EMPRESA = CTM.UG AND TE.CODAUDESP = :CODAUDESP) ");

// The computed columns of the row being posted, from its balances as they now stand.
void recalculaLinha(TClientDataSet& ds) {
    const TLinhasBalancete::Calculadas c = TLinhasBalancete::Calcula(
        ds.FieldByName(u"TIPO").AsString(), ds.FieldByName(u"ESPECIFIC").AsString(),
        ds.FieldByName(u"SALDO_INICIAL").AsCurrency(), ds.FieldByName(u"SALDO_FINAL").AsCurrency());
    ds.FieldByName(u"CC").setValue(c.CC);
    ds.FieldByName(u"SALDO_INICIAL_D").setAsCurrency(c.SALDO_INICIAL_D);
    ds.FieldByName(u"SALDO_INICIAL_C").setAsCurrency(c.SALDO_INICIAL_C);
    ds.FieldByName(u"SALDO_FINAL_D").setAsCurrency(c.SALDO_FINAL_D);
    ds.FieldByName(u"SALDO_FINAL_C").setAsCurrency(c.SALDO_FINAL_C);
    // Built after the debit and credit columns above are set, since it reads them back. An
    // analytical row with DEBIT 100.00 gets 100.00 in DEBITO_SOMA and any other row gets null, so
    // a sum over these columns counts analytical accounts alone.
    const std::pair<const char*, QVariant> somas[] = {
        {"SALDO_INICIAL_D_SOMA", ds.FieldByName(u"SALDO_INICIAL_D").AsVariant()},
        {"SALDO_INICIAL_C_SOMA", ds.FieldByName(u"SALDO_INICIAL_C").AsVariant()},
        {"DEBITO_SOMA", ds.FieldByName(u"DEBIT").AsVariant()},
        {"CREDITO_SOMA", ds.FieldByName(u"CREDI").AsVariant()},
        {"SALDO_FINAL_C_SOMA", ds.FieldByName(u"SALDO_FINAL_C").AsVariant()},
        {"SALDO_FINAL_D_SOMA", ds.FieldByName(u"SALDO_FINAL_D").AsVariant()}};
    for (const auto& [campo, valor] : somas)
        ds.FieldByName(campo).setValue(c.analitica ? valor : QVariant());
}

} // namespace

TBalanceteVisao::TBalanceteVisao(TFDConnection& conexao, TCadCli& cadCli, TDMArquivos& arquivos)
    : SqlCredor(&conexao), SQLCredorSaldoInicial(&conexao), SQLCREDORMOV(&conexao), sqlCredorSaldo(&conexao),
      m_conexao(conexao), m_cadCli(cadCli), m_arquivos(arquivos), m_qry(&conexao), m_saldos(&conexao),
      m_legenda(&conexao) {
    qryBalancete.Name = QStringLiteral("qryBalancete");
    cds_saldos.Name = QStringLiteral("cds_saldos");
    cdsLegenda.Name = QStringLiteral("cdsLegenda");
    cdsCredor.Name = QStringLiteral("cdsCredor");
    cdsCredorSaldoInicial.Name = QStringLiteral("cdsCredorSaldoInicial");
    CDSCREDORMOV.Name = QStringLiteral("CDSCREDORMOV");
    CdsCredorSaldo.Name = QStringLiteral("CdsCredorSaldo");
    // qryBalancete gets no provider here, because carregaVisao fills it from memory; these
    // datasets read through their own queries.
    cds_saldos.setProvider(&m_saldos);
    cdsLegenda.setProvider(&m_legenda);
    cdsCredorSaldoInicial.setProvider(&SQLCredorSaldoInicial);
    CDSCREDORMOV.setProvider(&SQLCREDORMOV);
    CdsCredorSaldo.setProvider(&sqlCredorSaldo);
    // A balance row is found by its period, entity, account and indicator; the chart's columns, the
    // key the database assigns and the database number are not the row's to write.
    for (TClientDataSet* ds :
         {&qryBalancete, &cds_saldos, &cdsCredor, &cdsCredorSaldoInicial, &CDSCREDORMOV, &CdsCredorSaldo}) {
        ds->UpdateKeyFields = {QStringLiteral("BALCO"), QStringLiteral("UG"), QStringLiteral("MES"),
                               QStringLiteral("ISF")};
        ds->UpdateIgnoredFields = {QStringLiteral("TITCO"),     QStringLiteral("GRUPO"),
                                   QStringLiteral("TIPO"),      QStringLiteral("D_C"),
                                   QStringLiteral("ESPECIFIC"), QStringLiteral("PK_CONPLA_TCE_MES"),
                                   QStringLiteral("DB")};
        ds->OnReconcileError = [](TClientDataSet&, const QString& erro) { TrataErroReconcile(erro); };
    }
    qryBalancete.UpdateTableName = QStringLiteral("CONPLA_TCE_MES");
    // The view shows an empty indicator as "-": the row is found the way the view read it, so a row
    // stored with no indicator is found too.
    qryBalancete.UpdateKeyExpressions = {{QStringLiteral("ISF"), QStringLiteral("COALESCE(ISF, '-')")}};
    // The database assigns the real key. The -1 merely fills the field, which is among the ignored
    // ones and so is not sent.
    qryBalancete.OnNewRecord = [](TClientDataSet& ds) {
        ds.FieldByName(u"PK_CONPLA_TCE_MES").setAsInteger(-1);
    };
    // Runs at each Post, so the computed columns follow the balances the user has just changed.
    qryBalancete.BeforePost = recalculaLinha;
}

// Turns the entity text into a number: " 12 " gives 12 and "007" gives 7, while an empty or
// non-numeric text gives -1.
int TBalanceteVisao::numeroEntidade(const QString& entidade) {
    bool ok = false;
    const int n = entidade.trimmed().toInt(&ok);
    return ok ? n : -1;
}

QString TBalanceteVisao::MsgGrupoSemEntidades() {
    return QStringLiteral(
        "Nenhuma Empresa foi Encontrada Nesse Grupo! Entre no módulo contas, cadastros auxiliares, Grupo de "
        "Entidades e Crie um Grupo com as entidades que desejar. Por exemplo: Um grupo com o nome "
        "Administração "
        "Direta, e insira nesse grupo somente as entidades pertencentes a Administração Direta!");
}

QString TBalanceteVisao::MsgRecalcular() {
    return QStringLiteral("Clique em recalcular! Pois nada foi encontrado para o mês escolhido!");
}

QString TBalanceteVisao::MsgErroGravacao(const QString& erro) {
    return QStringLiteral("Atenção: O seguinte erro ocorreu: \r\r") + erro +
           QStringLiteral("\r\rOperação Cancelada !!!");
}

// Field names match in any letter case, and a field not handled here gets an empty format. The
// account mask is the one read by the last carregaVisao, so ask for it after a load.
TBalanceteVisao::TFormatoCampo TBalanceteVisao::FormatoCampo(const QString& campo) const {
    static const QStringList valores = {QStringLiteral("SALDO_INICIAL"), QStringLiteral("CREDI"),
                                        QStringLiteral("DEBIT"), QStringLiteral("SALDO_FINAL")};
    if (valores.contains(campo, Qt::CaseInsensitive))
        return {QStringLiteral("#,##0.00"), QStringLiteral("#,##0.00"), QString()};
    if (campo.compare(QLatin1String("BALCO"), Qt::CaseInsensitive) == 0)
        return {QString(), QString(), m_mascaraBALCO};
    return {};
}

// Returns false when the post is refused; by then the edit has been cancelled and the user told,
// so the caller must not go on as if the row were stored.
bool TBalanceteVisao::Posta(TClientDataSet& ds) {
    try {
        ds.Post();
        return true;
    } catch (const std::exception& e) {
        // A database error carries its text as a QString; other exceptions give bytes, read here
        // as UTF-8.
        const auto* db = dynamic_cast<const EDatabaseError*>(&e);
        const QString erro = db ? db->message() : QString::fromUtf8(e.what());
        // Cancelled before the message: while it is open, a grid painting the rows reads them as
        // stored, not the refused values in the edit buffer.
        ds.Cancel();
        Mensagem(MsgErroGravacao(erro));
        return false;
    }
}

int TBalanceteVisao::GravaAlteracoes() {
    // By the client-dataset convention -1 sets no limit on errors: a refused row goes to
    // OnReconcileError and the remaining ones are still tried. The result is the number of errors.
    return qryBalancete.ApplyUpdates(-1, &m_conexao);
}

// Returns text ready to append to a WHERE clause. It is empty when the group panel is hidden or
// blank, and also, after a message, when the group has no entities; the caller's query then has no
// group restriction.
QString TBalanceteVisao::filtroGrupo(bool PAINELGRUPOVISIBLE, const QString& EDGRUPOTEXT,
                                     const QString& coluna) {
    if (!PAINELGRUPOVISIBLE || EDGRUPOTEXT.trimmed().isEmpty())
        return {};
    QString descricao, filtro;
    m_arquivos.FiltroGrupoEmpresas(coluna, EDGRUPOTEXT, descricao, filtro);
    if (filtro.isEmpty()) {
        Mensagem(MsgGrupoSemEntidades());
        return {};
    }
    return QStringLiteral(" AND ") + filtro;
}

void TBalanceteVisao::VISUALIZAR(const QString& ENTIDADE, int RzMesITEMINDEX, int COMBOTIPOITEMINDEX,
                                 bool /*TabSheet1TabVisible*/, bool PAINELGRUPOVISIBLE,
                                 const QString& EDGRUPOTEXT, bool panelEntidadeVisible,
                                 const QStringList& /*memo1*/, bool AnaliseOrigemExtra) {
    const int exercicio = m_cadCli.Exercicio().toInt();
    const int entidade = numeroEntidade(ENTIDADE);
    qryBalancete.Close();
    cds_saldos.Close();
    // Cleared first, so that if the user cancels the question below the view stays closed and
    // Reabre does nothing.
    m_carregada = false;
    m_qry.setSQL(kColunasVisao + kJuncao);
    m_saldos.setSQL(kColunasSaldos + kJuncao);

    int mes = RzMesITEMINDEX;
    QString visao = kColunasVisao + kJuncao;
    QString saldos = kColunasSaldos + kJuncao;
    QString extra;
    // Index 0 shows one entity, or the entities sharing its CODAUDESP; other indexes consolidate.
    const bool umaEntidade = COMBOTIPOITEMINDEX == 0;
    if (umaEntidade) {
        TFDQuery meses(&m_conexao);
        if (CALCULA_MESMO_CODAUDESP) {
            meses.setSQL(QStringLiteral("SELECT DISTINCT CTM.MES FROM CONPLA_TCE_MES CTM WHERE") +
                         kMesmoCodigo);
            meses.ParamByName("CODAUDESP").setAsInteger(CODAUDESP);
        } else {
            meses.setSQL(QStringLiteral("SELECT DISTINCT MES FROM CONPLA_TCE_MES WHERE UG = :UG"));
            meses.ParamByName("UG").setAsInteger(entidade);
        }
        meses.Open();
        // Period 0 is the opening and -1 the loaded XML with the closing. Both are looked up among
        // the periods stored for this entity or code.
        const bool temXml = meses.Locate(QStringLiteral("MES"), -1);
        const bool temAbertura = meses.Locate(QStringLiteral("MES"), 0);
        meses.Close();
        // If period 0 is asked for and only -1 is stored, -1 is shown. If both are stored,
        // exercise 2009 asks the user, while 2010 stays on 0 without asking.
        if (mes == 0 && temXml) {
            if (!temAbertura) {
                mes = -1;
            } else if (exercicio <= 2009) {
                // Before 2010 the opening could also come from the closing file of the year before.
                TPedidoDialogo p;
                p.titulo = QStringLiteral("BALANCETE");
                p.texto = QStringLiteral(
                    "Visualizar a <Abertura atual> ou <XML carregado contendo o encerramento> ");
                p.tipo = TMsgDlgType::mtInformation;
                p.botoes = mbYes | mbNo | mbCancel;
                p.botoesProprios = {{QStringLiteral("&Abertura"), mrYes, 14, 80, true},
                                    {QStringLiteral("&XML"), mrNo, 102, 80, true},
                                    {QStringLiteral("&Cancelar"), mrCancel, 187, 80, true}};
                const int r = MostraDialogo(p);
                if (r == mrYes)
                    mes = 0;
                else if (r == mrNo)
                    mes = -1;
                else
                    return;
            }
        }
        if (CALCULA_MESMO_CODAUDESP) {
            // The entities sharing the code keep their own rows, told apart by UG; the totals
            // below add them together.
            visao += QStringLiteral("WHERE CTM.MES = :MES AND") + kMesmoCodigo;
            saldos += QStringLiteral("WHERE CT.TIPO = 'A' AND CTM.MES = :MES AND") + kMesmoCodigo;
        } else {
            visao += QStringLiteral("WHERE CTM.MES = :MES AND CTM.UG = :UG");
            // The view lists synthetic and analytical accounts, but the totals take analytical
            // ones alone. With the GROUP BY, a period without balances gives no totals row rather
            // than a row of nulls.
            saldos += QStringLiteral("WHERE CT.TIPO = 'A' AND CTM.MES = :MES AND CTM.UG = :UG GROUP BY 1");
        }
    } else {
        extra = filtroGrupo(PAINELGRUPOVISIBLE, EDGRUPOTEXT, QStringLiteral("CTM.UG"));
        // The first half lists the rows of the separate entities, the second adds them up under UG
        // 0. An account with 100.00 in entity 1 and 50.00 in entity 2 gives three rows, the one
        // for UG 0 holding 150.00. Stored rows of UG 0 are left out of both halves, or they would
        // enter the sum again. Grouping by the indicator as well keeps a separate sum for each
        // ISF.
        visao += QStringLiteral("WHERE CTM.UG <> 0 AND CTM.MES = :MES") + extra +
                 QStringLiteral(" UNION ALL "
                                "SELECT CTM.MES, 0 AS UG, CTM.BALCO, SUM(CTM.SALDO_INICIAL), SUM(CTM.CREDI), "
                                "SUM(CTM.DEBIT), SUM(CTM.SALDO_FINAL), COALESCE(CTM.ISF, '-') AS ISF, "
                                "NULL AS PK_CONPLA_TCE_MES, NULL AS DB, CT.GRUPO, CT.TIPO, CT.D_C, CT.TITCO, "
                                "CT.ESPECIFIC") +
                 kJuncao + QStringLiteral("WHERE CTM.UG <> 0 AND CTM.MES = :MES") + extra +
                 QStringLiteral(" GROUP BY 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15 ORDER BY 3, 2");
        // Adds the stored rows, not those of the view, so the UG 0 sums do not double the totals.
        saldos += QStringLiteral("WHERE CTM.MES = :MES AND CT.TIPO = 'A' AND CTM.UG <> 0") + extra +
                  QStringLiteral(" GROUP BY 1");
    }

    // Names the entities behind a consolidated view. The number is padded to two digits: 5 becomes
    // "05" and 12 stays "12". For a single entity the condition asks for a null EMPRESA, so
    // numbered entities do not appear.
    QString legenda =
        QStringLiteral("select right('00' || E.EMPRESA, 2) as EMPRESA, E.NOME from TABEMPRESA E ");
    if (umaEntidade) {
        legenda += QStringLiteral("where E.EMPRESA is null");
    } else {
        // The group filter was written for the alias CTM, while the subquery calls the balance
        // table A.
        QString extraA = extra;
        extraA.replace(QStringLiteral("CTM."), QStringLiteral("A."));
        legenda += QStringLiteral("where exists(select 1 from CONPLA_TCE_MES A "
                                  "inner join CONPLA_TCE CT on CT.BALCO = A.BALCO where A.MES = :MES "
                                  "and A.UG = E.EMPRESA and A.UG <> 0 ") +
                   extraA + QStringLiteral(") order by E.EMPRESA");
    }

    // The queries carry different parameters, so each is bound only if the text has it. Call this
    // after setSQL, since the parameters come from the current text.
    auto liga = [&](TFDQuery& q) {
        if (auto* p = q.FindParam(u"MES"))
            p->setAsInteger(mes);
        if (auto* p = q.FindParam(u"UG"))
            p->setAsInteger(entidade);
        if (auto* p = q.FindParam(u"CODAUDESP"))
            p->setAsInteger(CODAUDESP);
    };
    cdsLegenda.Close();
    m_legenda.setSQL(legenda);
    liga(m_legenda);
    cdsLegenda.Open();

    // m_qry is a member because Reabre runs this same text with these same parameters later.
    m_qry.setSQL(visao);
    liga(m_qry);
    m_saldos.setSQL(saldos);
    liga(m_saldos);
    m_carregada = true;
    carregaVisao(m_qry);
    cds_saldos.Open();
    qryBalancete.First();

    // An empty period ends here: the last entity viewed is not updated and the analysis does not
    // start. m_carregada stays true, so Reabre may still run the query.
    if (qryBalancete.IsEmpty()) {
        Mensagem(MsgRecalcular());
        return;
    }
    if (panelEntidadeVisible)
        UltimaUGVisualizada = ENTIDADE.trimmed();
    // Left unset, no analysis runs. It receives the period index as chosen on the screen, not the
    // -1 that may have replaced it above.
    if (INCONSISTENCIAS)
        INCONSISTENCIAS(
            {ENTIDADE, panelEntidadeVisible, RzMesITEMINDEX, COMBOTIPOITEMINDEX, AnaliseOrigemExtra}, m_memo);
}

void TBalanceteVisao::carregaVisao(TFDQuery& consulta) {
    // The report wants the detail datasets ready before the balances are read.
    if (FILTRAR_DETALHE && !cdsCredor.Active() && !SqlCredor.SQL().isEmpty())
        abreCredor();
    consulta.Open();
    // Wraps the open query and adds the computed columns as the rows are copied, so the query must
    // stay open until LoadFromDataSet ends.
    TLinhasBalancete linhas(consulta);
    qryBalancete.LoadFromDataSet(linhas);
    consulta.Close();
    // Sorts the loaded rows by account, then entity, so the UG 0 sum of an account comes before
    // the entities with positive numbers.
    qryBalancete.setIndexFieldNames(QStringLiteral("BALCO;UG;ISF"));
    m_mascaraBALCO = MascaraConta();
}

// Does nothing if the view is open or VISUALIZAR has not prepared a query. It reloads the balances
// alone: the totals and the legend are not reopened and the analysis is not started.
void TBalanceteVisao::Reabre() {
    if (qryBalancete.Active() || !m_carregada)
        return;
    carregaVisao(m_qry);
    qryBalancete.First();
}

// Fills memo1, cleared first, with one line for each entry whose account is missing from the
// chart, and returns whether there was one.
bool TBalanceteVisao::CONTAS_INEXISTENTES_COM_LANCAMENTO(const QString& ENTIDADE, QStringList& memo1,
                                                         int COMBOTIPOITEMINDEX) {
    memo1.clear();
    QString sql =
        QStringLiteral("SELECT CONDIA_TCE.BALCO, CONDIA_TCE.SEQUENCIA, CONDIA_TCE.UG, CONDIA_TCE.DISCRI "
                       "FROM CONDIA_TCE WHERE NOT EXISTS (SELECT 1 FROM CONPLA_TCE "
                       "WHERE CONPLA_TCE.BALCO = CONDIA_TCE.BALCO) ");
    // Index 2 covers all entities, and so does a blank entity with index 0 or 1. With index 0 and
    // entity "3" the search is limited to UG 3, or to the entities with the current CODAUDESP when
    // that mode is on.
    const bool todas = COMBOTIPOITEMINDEX == 2 ||
                       ((COMBOTIPOITEMINDEX == 0 || COMBOTIPOITEMINDEX == 1) && ENTIDADE.trimmed().isEmpty());
    TFDQuery q(&m_conexao);
    if (todas) {
        // every row
    } else if (CALCULA_MESMO_CODAUDESP && (COMBOTIPOITEMINDEX == 0 || COMBOTIPOITEMINDEX == 1)) {
        sql += QStringLiteral("AND EXISTS (SELECT 1 FROM TABEMPRESA TE WHERE TE.EMPRESA = CONDIA_TCE.UG "
                              "AND TE.CODAUDESP = :CODAUDESP) ");
    } else {
        sql += QStringLiteral("AND CONDIA_TCE.UG = :UG ");
    }
    q.setSQL(sql + QStringLiteral("ORDER BY CONDIA_TCE.DB, CONDIA_TCE.BALCO "));
    if (auto* p = q.FindParam(u"CODAUDESP"))
        p->setAsInteger(CODAUDESP);
    if (auto* p = q.FindParam(u"UG"))
        p->setAsInteger(numeroEntidade(ENTIDADE));
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        memo1 << QStringLiteral("CONTA N.º ") + q.FieldByName(u"BALCO").AsString() +
                     QStringLiteral(" NÃO CADASTRADA NO PLANO DE CONTAS (CONTROLE N.º ") +
                     q.FieldByName(u"SEQUENCIA").AsString() + QStringLiteral(" - UG ") +
                     q.FieldByName(u"UG").AsString() + QStringLiteral(" -") +
                     q.FieldByName(u"DISCRI").AsString();
    // Read before Close, while the result is still there.
    const bool achou = !q.IsEmpty();
    q.Close();
    return achou;
}

// Joins the chosen conditions with AND, or returns an empty text when there are none. TIPO 2
// without entities and natureza "P" gives " (UG=0) AND (BALCO LIKE '1%' OR BALCO LIKE '2%')".
// Column names carry no alias because the filter addresses the loaded view.
QString TBalanceteVisao::retorna_filtro(int TIPO, bool MOSTRAENTIDADES, const QString& GRUPOUG,
                                        const QString& UG, const QString& conta, const QString& natureza,
                                        const QString& isf, const QString& SinteticaAnalitica) {
    QStringList condicoes;
    // Keeps the consolidated rows, stored in the view as UG 0, next to those of the group's
    // entities.
    auto grupo = [&] {
        if (GRUPOUG.trimmed().isEmpty())
            return;
        QString descricao, filtro;
        m_arquivos.FiltroGrupoEmpresas(QStringLiteral("UG"), GRUPOUG, descricao, filtro);
        // A group without entities would leave "( or UG=0)", which no filter accepts.
        if (!filtro.isEmpty())
            condicoes << QStringLiteral("(") + filtro + QStringLiteral(" or UG=0)");
    };
    // A text that is not a number becomes UG=-1 through numeroEntidade, while an empty one adds no
    // condition.
    if (TIPO == 0) {
        if (!UG.isEmpty())
            condicoes << QStringLiteral("(UG=") + QString::number(numeroEntidade(UG)) + QStringLiteral(")");
    } else if (TIPO == 1) {
        grupo();
    } else if (TIPO == 2) {
        if (!MOSTRAENTIDADES)
            condicoes << QStringLiteral("(UG=0)");
        else
            grupo();
    }
    if (!conta.isEmpty())
        condicoes << MontaFiltroLike(QStringLiteral("BALCO"), conta);
    // Only the first letter counts, and it must be upper case: "O" selects accounts starting with
    // 5 or 6. A letter outside P, V, O and C adds no condition.
    if (!natureza.isEmpty()) {
        const QChar n = natureza.at(0);
        if (n == u'P')
            condicoes << QStringLiteral("(BALCO LIKE '1%' OR BALCO LIKE '2%')");
        else if (n == u'V')
            condicoes << QStringLiteral("(BALCO LIKE '3%' OR BALCO LIKE '4%')");
        else if (n == u'O')
            condicoes << QStringLiteral("(BALCO LIKE '5%' OR BALCO LIKE '6%')");
        else if (n == u'C')
            condicoes << QStringLiteral("(BALCO LIKE '7%' OR BALCO LIKE '8%')");
    }
    if (!isf.isEmpty())
        condicoes << MontaFiltroLike(QStringLiteral("ISF"), isf);
    // Exactly "S" selects synthetic accounts; any other non-empty text selects analytical ones.
    if (!SinteticaAnalitica.isEmpty())
        condicoes << (SinteticaAnalitica == u"S" ? QStringLiteral("(TIPO = 'S')")
                                                 : QStringLiteral("(TIPO = 'A')"));
    if (condicoes.isEmpty())
        return {};
    return QStringLiteral(" ") + condicoes.join(QStringLiteral(" AND "));
}
