/*
 * Runs the rule table of the analysis on a worker thread and turns the outcome into a report, a
 * list of findings and a run state. INCONSISTENCIAS, directly or through Inicia, joins the
 * previous thread, publishes "C" and starts tarefa, which opens its own connection, wires a
 * TExecucaoAnalise to this object and executes the rules in table order. The rules answer through
 * callbacks: findings and error rows are stored under m_lock, while memo lines, messages and state
 * changes are queued to m_gui by noGui. The run closes by publishing "E" or "OK" and only then
 * clears m_executando, which admits the next run.
 */
#include "trial_balance/analysis/AnaliseBalancete.h"
#include "core/data/DatabaseError.h"
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"

#include <QMetaObject>

namespace {

QString textoErro(const std::exception& ex) {
    // The pointer form of dynamic_cast yields null for other exception types, so those fall
    // through to what(), read as UTF-8.
    if (auto* db = dynamic_cast<const EDatabaseError*>(&ex))
        return db->message();
    return QString::fromUtf8(ex.what());
}

// In January the opening checks depend on whether the entity opens the year in the diary.
void perguntaServicoPlano(const TClienteAnalise& cliente, TArgumentosAnalise& args) {
    if (args.periodo != 1)
        return;
    // Without the callback the reason is kept in args, so the rules can tell "could not ask" from
    // "no opening".
    if (!cliente.ExisteMovimento) {
        args.motivoSemAbertura = QStringLiteral("serviço do plano de contas não disponível");
        return;
    }
    try {
        args.aberturaAtiva = cliente.ExisteMovimento(0, args.ENTIDADE);
    } catch (const std::exception& ex) {
        // The failure becomes a reason instead of leaving the function: m_executando is already
        // true here and no thread exists yet to clear it.
        args.motivoSemAbertura = textoErro(ex);
    }
}

} // namespace

TAparenciaInconsistencias AparenciaInconsistencias(const QString& estado) {
    if (estado == QLatin1String("C"))
        return {QStringLiteral("Verificando inconsistências..."), 0x000000, 0};
    if (estado == QLatin1String("E"))
        return {QStringLiteral("Foram encontradas inconsistências"), 0xE74B3B, 2};
    if (estado == QLatin1String("OK"))
        return {QStringLiteral("Balancete sem inconsistências"), 0x2DCC70, 1};
    // An unknown or empty state gets the defaults: no text, colour 0 and icon -1.
    return {};
}

TAnaliseBalancete::TAnaliseBalancete(const TFDConnection& modelo, TClienteAnalise cliente,
                                     IEscritorMemo* saida)
    : m_dados{modelo.DatabaseName, modelo.UserName, modelo.Password, modelo.CharacterSet, modelo.RoleName},
      m_cliente(std::move(cliente)), m_saida(saida), m_gui(std::make_unique<QObject>()) {}

TAnaliseBalancete::~TAnaliseBalancete() {
    // The flag goes up before the join, so the wait lasts no longer than the rule in progress. The
    // join must finish before the members are destroyed, because tarefa uses them to its last
    // statement.
    m_parar = true;
    if (m_thread.joinable())
        m_thread.join();
}

bool TAnaliseBalancete::INCONSISTENCIAS(const QString& ENTIDADE, bool panelEntidadeVisible,
                                        int RzMesITEMINDEX, int COMBOTIPOITEMINDEX, bool AnaliseOrigemExtra) {
    if (m_executando.load())
        return false;
    // A finished thread stays joinable until joined, and assigning over a joinable std::thread
    // terminates the program.
    if (m_thread.joinable())
        m_thread.join();
    m_parar = false;
    m_executando = true;
    defineEstado(QStringLiteral("C"));
    TArgumentosAnalise args;
    args.ENTIDADE = ENTIDADE;
    args.panelEntidadeVisible = panelEntidadeVisible;
    args.periodo = RzMesITEMINDEX;
    args.tipo = COMBOTIPOITEMINDEX;
    args.origemExtra = AnaliseOrigemExtra;
    // Asked on the caller's thread before the worker exists; the answer travels inside args, which
    // the lambda copies because this local is gone when the function returns.
    perguntaServicoPlano(m_cliente, args);
    m_thread = std::thread([this, args] { tarefa(args); });
    return true;
}

bool TAnaliseBalancete::Inicia(const TParametrosInconsistencias& p, IEscritorMemo& memo) {
    // Checked here as well as in INCONSISTENCIAS, because replacing m_saida during a run would
    // send the rest of that report to the new memo.
    if (m_executando.load())
        return false;
    m_saida = &memo;
    return INCONSISTENCIAS(p.ENTIDADE, p.panelEntidadeVisible, p.RzMesITEMINDEX, p.COMBOTIPOITEMINDEX,
                           p.AnaliseOrigemExtra);
}

void TAnaliseBalancete::Aguarda() {
    if (m_thread.joinable())
        m_thread.join();
}

QString TAnaliseBalancete::LInconsistencias() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_estado;
}

std::vector<TAchado> TAnaliseBalancete::Achados() const {
    std::lock_guard<std::mutex> g(m_lock);
    return m_achados;
}

void TAnaliseBalancete::noGui(std::function<void()> f) {
    // Queued even when the caller is already on the GUI thread, so the function runs once control
    // is back in the event loop, in the order posted.
    QMetaObject::invokeMethod(m_gui.get(), std::move(f), Qt::QueuedConnection);
}

void TAnaliseBalancete::defineEstado(const QString& estado) {
    {
        std::lock_guard<std::mutex> g(m_lock);
        // Stored at once, so LInconsistencias is current even before the event loop delivers the
        // callbacks. These get their own copy of the state and report "C" correctly even if the
        // run has since moved on.
        m_estado = estado;
    }
    noGui([this, estado] {
        if (AtualizaInconsistencias)
            AtualizaInconsistencias(estado);
        if (estado == QLatin1String("E") && OnMensagem)
            OnMensagem(QStringLiteral("Foram encontradas inconsistencias, favor verificar."));
        if (_BloquearFunc)
            _BloquearFunc(estado != QLatin1String("C"));
    });
}

void TAnaliseBalancete::insereErro(const QString& nerro, const QString& lerro, const QString& erro,
                                   const QString& tipo) {
    std::lock_guard<std::mutex> g(m_lock);
    // The structure is created with the first error only; afterwards the dataset stays active and
    // rows are appended.
    if (!m_cdsErros.Active()) {
        m_cdsErros.ClearFieldDefs();
        m_cdsErros.AddFieldDef(QStringLiteral("ORDEM"), TFieldType::ftInteger);
        m_cdsErros.AddFieldDef(QStringLiteral("NERRO"), TFieldType::ftString, 700);
        m_cdsErros.AddFieldDef(QStringLiteral("LERRO"), TFieldType::ftString, 700);
        m_cdsErros.AddFieldDef(QStringLiteral("ERRO"), TFieldType::ftString, 1024);
        m_cdsErros.AddFieldDef(QStringLiteral("TIPO"), TFieldType::ftString, 50);
        m_cdsErros.CreateDataSet();
    }
    m_cdsErros.Append();
    ++m_ordemErro;
    m_cdsErros.FieldByName(u"ORDEM").setAsInteger(m_ordemErro);
    m_cdsErros.FieldByName(u"NERRO").setAsString(nerro);
    m_cdsErros.FieldByName(u"LERRO").setAsString(lerro);
    m_cdsErros.FieldByName(u"ERRO").setAsString(erro);
    m_cdsErros.FieldByName(u"TIPO").setAsString(tipo);
    m_cdsErros.Post();
}

void TAnaliseBalancete::registra(TAchado achado) {
    std::lock_guard<std::mutex> g(m_lock);
    m_achados.push_back(std::move(achado));
}

void TAnaliseBalancete::tarefa(TArgumentosAnalise args) {
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_achados.clear();
    }
    auto escreve = [this](const QString& t) {
        noGui([this, t] {
            if (m_saida)
                m_saida->WriteMemo(t);
        });
    };
    // Posted ahead of every line of this run, so the memo is emptied before the first one arrives.
    noGui([this] {
        if (m_saida)
            m_saida->ClearMemo();
    });
    bool naoExecutou = false;
    bool inconsistente = false;
    // A check that could not run counts against the result: it leaves a finding of type ERRO and a
    // memo line, and makes the final state "E" even if no rule found a difference.
    auto naoPode = [&](const QString& oque, const QString& motivo) {
        naoExecutou = true;
        const QString t = QStringLiteral("NÃO FOI POSSÍVEL EXECUTAR ") + oque + QStringLiteral(": ") + motivo;
        registra({QString(), QStringLiteral("ERRO"), t});
        escreve(t);
    };

    TFDConnection conexao;
    conexao.DatabaseName = m_dados.banco;
    conexao.UserName = m_dados.usuario;
    conexao.Password = m_dados.senha;
    conexao.CharacterSet = m_dados.charset;
    conexao.RoleName = m_dados.papel;
    bool informeEntidade = false;
    // An exception leaving a thread function would terminate the program, so a failed Open or
    // setup ends in naoPode instead.
    try {
        conexao.Open();
        TExecucaoAnalise e(conexao, m_cliente, args);
        e.escreve = escreve;
        e.aoConsultar = AoConsultar;
        e.mensagem = [this](const QString& t) {
            noGui([this, t] {
                if (OnMensagem)
                    OnMensagem(t);
            });
        };
        e.achado = [this](const TAchado& a) { registra(a); };
        e.insereErro = [this](const QString& n, const QString& l, const QString& t, const QString& c) {
            insereErro(n, l, t, c);
        };

        // Commitment numbers carry a letter suffix in some databases; the diary's number is then cut.
        const char* controle = e.ex < 2018 ? "8912%" : "8962%";
        // The probe looks for a letter A to E in the seventh position. If one row has it,
        // "000123A" is compared as "000123" by every rule using vCampoNDOC; if none has, the whole
        // number is used.
        e.vCampoNDOC =
            e.abre(QStringLiteral("SELECT DISTINCT A.NDOC FROM CONDIA_TCE A WHERE A.IE = 1 AND "
                                  "SUBSTRING(NDOC FROM 7 FOR 1) IN "
                                  "('A', 'B', 'C', 'D', 'E') AND (A.BALCO LIKE '53%' OR A.BALCO LIKE '") +
                   QLatin1String(controle) + QStringLiteral("')"))
                    .IsEmpty()
                ? QStringLiteral(" A.NDOC ")
                : QStringLiteral(" SUBSTRING(A.NDOC FROM 1 FOR 6) ");

        if (args.tipo == 0 && args.ENTIDADE.trimmed().isEmpty())
            informeEntidade = true;
        else {
            e.montaFiltros();
            // True only in period 12, for GO from 2023 and for RO from 2024; it changes the
            // accounts consultaControle sums.
            e.vInscricaoRestosMes12 =
                args.periodo == 12 && ((e.sistema("GO") && e.ex > 2022) || (e.sistema("RO") && e.ex > 2023));
            // A period that was never computed has nothing to check: say so instead of passing it.
            if (e.abre(QStringLiteral("SELECT FIRST 1 A.BALCO FROM CONPLA_TCE_MES A WHERE A.MES=") +
                       QString::number(e.m) + e.vFiltroUG)
                    .IsEmpty())
                naoPode(
                    QStringLiteral("A ANÁLISE"),
                    QStringLiteral("Clique em recalcular! Pois nada foi encontrado para o mês escolhido!"));
            else
                for (const TRegra& r : TabelaRegras()) {
                    if (m_parar.load())
                        break;
                    // The try sits inside the loop, so a rule that fails is reported and the next
                    // one still runs.
                    try {
                        if (e.aplica(r.condicao))
                            ExecutaRegra(e, r);
                    } catch (const std::exception& ex) {
                        naoPode(r.numero.isEmpty() ? QStringLiteral("UMA VALIDAÇÃO DO GRUPO %1").arg(r.grupo)
                                                   : QStringLiteral("A VALIDAÇÃO ") + r.numero,
                                textoErro(ex));
                    }
                }
        }
        inconsistente = e.vInconsistente;
        m_erroSaldoRestos = e.ERRO_SALDO_RESTOS;
    } catch (const std::exception& ex) {
        naoPode(QStringLiteral("A ANÁLISE"), textoErro(ex));
    }
    if (informeEntidade)
        noGui([this] {
            if (OnMensagem)
                OnMensagem(QStringLiteral("Informe a Entidade!"));
        });
    // Queued after the memo lines, so the message box follows the full report. It also precedes
    // the clearing of m_executando; otherwise a new run could publish "C" and have it overwritten
    // by this result.
    defineEstado(inconsistente || naoExecutou ? QStringLiteral("E") : QStringLiteral("OK"));
    m_executando = false;
}
