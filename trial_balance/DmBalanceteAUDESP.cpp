#include "trial_balance/DmBalanceteAUDESP.h"

#include "core/data/Currency.h"
#include "core/data/DatabaseError.h"
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
#include "core/data/LogDB.h"
#include "trial_balance/FuncoesBalancete.h"

#include <QHash>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

const QString kTabela = QStringLiteral("CONPLA_TCE_MES");

// Keeps the balances table out of the audit log for one step. The exception list lives in the
// database session, not in the transaction: it is emptied however the step ends, or a failed save
// would leave the table unaudited for the rest of the session.
class ForaDoLog {
public:
    explicit ForaDoLog(TFDConnection& conexao) : m_log(TLogDB::GetInstance(&conexao)) {
        m_log->addTabelaIgnoraLog(kTabela);
    }
    ~ForaDoLog() { m_log->addTabelaIgnoraLog(QString()); }
    ForaDoLog(const ForaDoLog&) = delete;
    ForaDoLog& operator=(const ForaDoLog&) = delete;

private:
    std::shared_ptr<ILogDB> m_log;
};

// Indicator as compared when folding: without "-" and blanks.
QString indicadorLimpo(const QString& isf) {
    return QString(isf).remove(QLatin1Char('-')).trimmed();
}

// A text column that tells NULL from "" (COALESCE keeps an empty text).
struct Texto {
    bool tem = false;
    QString valor;
    bool operator==(const Texto& o) const { return tem == o.tem && valor == o.valor; }
    bool operator<(const Texto& o) const {
        return tem != o.tem ? !tem : QString::compare(valor, o.valor) < 0;
    }
};

Texto texto(TField& f) {
    return f.IsNull() ? Texto{} : Texto{true, f.AsString()};
}

struct Conta {
    QString tipo;
    Texto isf;
    std::vector<Texto> n; // N1..N<levels>
};

// The chart by code; the first row of a code counts.
struct PlanoContas {
    QHash<QString, Conta> contas;
    const Conta* conta(const QString& balco) const {
        auto it = contas.constFind(balco);
        return it == contas.cend() ? nullptr : &it.value();
    }
};

PlanoContas lePlano(TFDConnection& conexao, int niveis) {
    QString sql = QStringLiteral("SELECT CT.BALCO, CT.TIPO, CT.IDENTIFICADOR_SUP_FINAN");
    for (int i = 1; i <= niveis; ++i)
        sql += QStringLiteral(", CT.N%1").arg(i);
    TFDQuery q(&conexao);
    q.Open(sql + QStringLiteral(" FROM CONPLA_TCE CT"));
    PlanoContas p;
    p.contas.reserve(q.RecordCount());
    for (q.First(); !q.Eof(); q.Next()) {
        const QString balco = q.Fields(0).AsString();
        if (balco.isEmpty() || p.contas.contains(balco))
            continue;
        Conta c;
        c.tipo = q.Fields(1).AsString();
        c.isf = texto(q.Fields(2));
        c.n.reserve(size_t(niveis));
        for (int i = 0; i < niveis; ++i)
            c.n.push_back(texto(q.Fields(3 + i)));
        p.contas.insert(balco, std::move(c));
    }
    return p;
}

Currency soma(Currency atual, Currency parcela) {
    return (atual + parcela).rounded(2);
}

// Rows written per call: one execution per row costs more than the row itself; a block of this
// many keeps its message and parameter count well within the engine's limits.
constexpr int kLinhasPorBloco = 20;
constexpr int kComunsBloco = 3; // key, period and database, shared by the block's rows
constexpr int kPorLinhaBloco = 7;

QString blocoInsert(int linhas) {
    QString cabecalho = QStringLiteral("EXECUTE BLOCK (PK BIGINT = ?, MES INTEGER = ?, DB INTEGER = ?");
    QString corpo;
    for (int i = 0; i < linhas; ++i) {
        cabecalho += QStringLiteral(", U%1 INTEGER = ?, B%1 VARCHAR(21) = ?, I%1 VARCHAR(1) = ?, "
                                    "S%1 NUMERIC(18,2) = ?, C%1 NUMERIC(18,2) = ?, D%1 NUMERIC(18,2) = ?, "
                                    "F%1 NUMERIC(18,2) = ?")
                         .arg(i);
        corpo +=
            QStringLiteral(" INSERT INTO CONPLA_TCE_MES (PK_CONPLA_TCE_MES, MES, DB, UG, BALCO, ISF, "
                           "SALDO_INICIAL, CREDI, DEBIT, SALDO_FINAL) VALUES (:PK, :MES, :DB, :U%1, :B%1, "
                           ":I%1, :S%1, :C%1, :D%1, :F%1);")
                .arg(i);
    }
    return cabecalho + QStringLiteral(") AS BEGIN") + corpo + QStringLiteral(" END");
}

} // namespace

struct TDmBalanceteAUDESP::LinhaInsert {
    int ug = 0;
    QString balco;
    QString isf;
    Currency saldoInicial, credito, debito, saldoFinal;
};

void TDmBalanceteAUDESP::gravaLinhas(TFDConnection& conexao, int mes, int db,
                                     const std::vector<LinhaInsert>& linhas) {
    TFDQuery q(&conexao);
    q.setParamCheck(false); // the block's own ":NAME" are its variables
    int noBloco = 0;
    for (size_t inicio = 0; inicio < linhas.size(); inicio += size_t(noBloco)) {
        const int restantes = int(linhas.size() - inicio);
        if (std::min(restantes, kLinhasPorBloco) != noBloco) {
            noBloco = std::min(restantes, kLinhasPorBloco);
            q.setSQL(blocoInsert(noBloco));
            q.setParamCount(kComunsBloco + noBloco * kPorLinhaBloco);
            q.Prepare(); // one statement for every full block
        }
        TParams& par = q.Params();
        par.Items(0).setAsInteger(-1); // the database assigns the key
        par.Items(1).setAsInteger(mes);
        par.Items(2).setAsInteger(db);
        for (int i = 0; i < noBloco; ++i) {
            const LinhaInsert& l = linhas[inicio + size_t(i)];
            const int k = kComunsBloco + i * kPorLinhaBloco;
            par.Items(k).setAsInteger(l.ug);
            par.Items(k + 1).setAsString(l.balco);
            par.Items(k + 2).setAsString(l.isf);
            par.Items(k + 3).setAsCurrency(l.saldoInicial);
            par.Items(k + 4).setAsCurrency(l.credito);
            par.Items(k + 5).setAsCurrency(l.debito);
            par.Items(k + 6).setAsCurrency(l.saldoFinal);
        }
        q.ExecSQL();
    }
}

namespace {

// Transactions of one period's rewrite, at most: each start over follows a computation that ended.
constexpr int kTentativas = 8;

const QString kTrava = QStringLiteral("CONPLA_TCE_MES_TRAVA");

bool existeTabela(TFDConnection& conexao, const QString& nome) {
    TFDQuery q(&conexao);
    q.setSQL(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NOME"));
    q.ParamByName("NOME").setAsString(nome);
    q.Open();
    return q.Fields(0).AsLargeInt() > 0;
}

// The lock rows live in a table of their own: one row per entity and period ever computed. A
// database from before them gets the table on first use; two first uses at once both try, and the
// second only finds it made.
void criaTrava(TFDConnection& conexao) {
    if (existeTabela(conexao, kTrava))
        return;
    try {
        TransactionGuard t(conexao);
        TFDQuery q(&conexao);
        q.ExecSQL(
            QStringLiteral("CREATE TABLE CONPLA_TCE_MES_TRAVA (UG INTEGER NOT NULL, MES INTEGER NOT NULL, "
                           "INICIO TIMESTAMP, CONSTRAINT PK_CONPLA_TCE_MES_TRAVA PRIMARY KEY (UG, MES))"));
        t.Commit();
    } catch (const EDatabaseError&) {
        if (!existeTabela(conexao, kTrava))
            throw;
    }
}

// Takes the lock rows of the period, one per entity in ascending order: two computations over
// overlapping entities then meet at their first common entity and never wait on each other in a
// circle. Raises the engine's error when another transaction holds or just took one of them.
void trava(TFDConnection& conexao, int mes, const std::set<int>& entidades) {
    TFDQuery q(&conexao);
    q.setSQL(QStringLiteral("UPDATE OR INSERT INTO CONPLA_TCE_MES_TRAVA (UG, MES, INICIO) "
                            "VALUES (:UG, :MES, CURRENT_TIMESTAMP) MATCHING (UG, MES)"));
    for (int ug : entidades) {
        q.ParamByName("UG").setAsInteger(ug);
        q.ParamByName("MES").setAsInteger(mes);
        q.ExecSQL();
    }
}

} // namespace

TDmBalanceteAUDESP* DmBalanceteAUDESP = nullptr;

// Ranges of one period: postings dated before `abertura` (with `filtroAbertura`) make the opening
// balance, those from `inicio` to `fim` (with `filtroMovimento`) the movement.
struct TDmBalanceteAUDESP::Periodo {
    QDate abertura, inicio, fim;
    QString filtroAbertura = QStringLiteral(" AND CT.IE < 32 ");
    QString filtroMovimento = QStringLiteral(" AND CT.IE < 32 ");
    bool semEncerramento = false; // closing periods: no closing entry, the routine stops
};

struct TDmBalanceteAUDESP::Plano {
    PlanoContas contas;
};

TDmBalanceteAUDESP::TDmBalanceteAUDESP(TFDConnection& conexao, int db) : m_conexao(conexao), m_db(db) {}

QString TDmBalanceteAUDESP::MsgAtualizarPlano() {
    return QStringLiteral(
        "É necessário atualizar o plano de contas! Entre no módulo de prestação de contas Audesp, "
        "no menu plano de contas, opção atualizar plano, e efetue a atualização! ");
}

QString TDmBalanceteAUDESP::MsgSemEncerramento(int mes) {
    switch (mes) {
    case 13:
        return QStringLiteral(
            "Não foi encontrado nenhum lançamento de encerramento! Portanto não será possível "
            "calcular o balancete!");
    case 14:
        return QStringLiteral(
            "Não foi encontrado nenhum lançamento de finalização! Portanto não será possível "
            "calcular o balancete!");
    default:
        return QStringLiteral(
            "Não foi encontrado nenhum lançamento de finalização! Portanto não será possível "
            "calcular o balancete acumulado! Finalize o diário na data que deseja tirar o "
            "relatório acumulado até a data informada!");
    }
}

QString TDmBalanceteAUDESP::PerguntaEncerramento() {
    return QStringLiteral("Considerar os lançamentos de encerramento no relatório?");
}

void TDmBalanceteAUDESP::mensagem(const QString& texto) {
    UltimaMensagem = texto;
    if (OnMensagem)
        OnMensagem(texto);
}

bool TDmBalanceteAUDESP::pergunta(const QString& texto) {
    return OnPergunta ? OnPergunta(texto) : false;
}

void TDmBalanceteAUDESP::progresso(const QString& texto, int posicao, int maximo) {
    if (OnProgresso)
        OnProgresso(texto, posicao, maximo);
}

QString TDmBalanceteAUDESP::MsgOcupado(int mes, const QString& entidade, int segundos) {
    return QStringLiteral("O balancete do período %1 %2 está sendo calculado em outra estação ou processo "
                          "e não foi liberado após %3 segundo(s) de espera. Aguarde o término desse "
                          "cálculo e tente novamente.")
        .arg(mes)
        .arg(entidade.isEmpty() ? QStringLiteral("de todas as entidades")
                                : QStringLiteral("da entidade %1").arg(entidade))
        .arg(segundos);
}

void TDmBalanceteAUDESP::interrompe(const QString& motivo) {
    m_interrompido = true;
    m_motivo = motivo;
}

bool TDmBalanceteAUDESP::CALCULA_BALANCETE(int MES, int TIPO, const QString& ENTIDADE) {
    m_interrompido = false;
    m_motivo.clear();
    m_semData = 0;
    if (MES < kMesMinimo || MES > kMesMaximo || TIPO < TipoEntidade || TIPO > TipoConsolidado) {
        interrompe(QStringLiteral("Período ou tipo de cálculo do balancete inválido."));
        return true;
    }
    int entidade = 0;
    if (TIPO == TipoEntidade) {
        bool ok = false;
        entidade = ENTIDADE.trimmed().toInt(&ok);
        if (!ok)
            throw std::invalid_argument(
                QStringLiteral("Entidade inválida: \"%1\"").arg(ENTIDADE).toStdString());
    }

    progresso(QStringLiteral("Iniciando cálculos"));
    // The server-side log would record every row of the rewrite.
    TLogDB::GetInstance(&m_conexao)->logDesligado();
    TLogDB::GetInstance(&m_conexao)->logDesligado();
    if (_BloquearFunc)
        _BloquearFunc(false);

    bool resultado = true;
    auto religa = [this] {
        TLogDB::GetInstance(&m_conexao)->logLigado();
        TLogDB::GetInstance(&m_conexao)->logLigado();
        progresso(QString());
    };
    try {
        calcula(MES, TIPO, ENTIDADE, entidade, resultado);
    } catch (...) {
        if (m_conexao.InTransaction()) {
            try {
                m_conexao.Rollback();
            } catch (...) {
            }
        }
        try {
            religa();
        } catch (...) {
        }
        throw;
    }
    religa();
    return resultado;
}

void TDmBalanceteAUDESP::calcula(int MES, int TIPO, const QString& ENTIDADE, int entidade, bool& resultado) {
    if (Tag == 88)
        VERIFICA_MESMO_CODIGO_AUDESP(ENTIDADE, TIPO);
    resultado = true;

    const QString filtroDB = m_db >= 0 ? QStringLiteral(" AND %2.DB = %1 ").arg(m_db) : QString();
    auto filtro = [&](const QString& alias) {
        return QString(filtroDB).replace(QStringLiteral("%2"), alias);
    };
    TFDQuery q(&m_conexao);

    q.Open(QStringLiteral("SELECT FIRST 1 CADCLI.MEXER FROM CADCLI WHERE 1 = 1 ") +
           filtro(QStringLiteral("CADCLI")));
    bool anoOk = false;
    const int ano = q.Eof() ? 0 : q.Fields(0).AsString().trimmed().toInt(&anoOk);
    q.Close();
    if (!anoOk || ano < 1900)
        throw std::runtime_error("Exercício do cadastro do cliente inválido.");

    // The chart check, and what tells whether the chart kept from an earlier call is still the
    // database's: its row count and the newest transaction that wrote a row (any insert or update
    // raises it, any delete lowers the count).
    q.Open(QStringLiteral("SELECT SUM(IIF(CT.N1 IS NULL %1, 1, 0)) AS QUANTOS, COUNT(*) AS CONTAS, "
                          "MAX(CT.RDB$RECORD_VERSION) AS VERSAO FROM CONPLA_TCE CT")
               .arg(filtro(QStringLiteral("CT"))));
    const qint64 semN1 = q.FieldByName("QUANTOS").AsLargeInt();
    const qint64 contasPlano = q.FieldByName("CONTAS").AsLargeInt();
    const qint64 versaoPlano = q.FieldByName("VERSAO").AsLargeInt();
    q.Close();
    if (semN1 >= 1) {
        interrompe(MsgAtualizarPlano());
        mensagem(MsgAtualizarPlano());
        return;
    }

    Periodo p;
    if (MES <= 12) {
        p.inicio = MES == 0 ? QDate(ano, 1, 1) : MES == 1 ? QDate(ano, 1, 2) : QDate(ano, MES, 1);
        p.fim = MES == 0 ? QDate(ano, 1, 1) : QDate(ano, MES, 1).addMonths(1).addDays(-1);
    } else {
        p.inicio = QDate(ano, 1, 1);
        p.fim = QDate(ano, 12, 31);
    }
    p.abertura = p.inicio;

    if (TIPO == TipoConsolidado && !entidades_balancete_sem_calcular(MES, p.fim)) {
        resultado = false;
        interrompe(QStringLiteral("Cálculo do balancete consolidado não confirmado."));
        return;
    }

    // Entity condition of the diary (":UG" / ":CODAUDESP") and of the delete.
    QString condicaoDiario;
    QString exclusao = QStringLiteral("DELETE FROM CONPLA_TCE_MES CTM WHERE CTM.MES = :MES ");
    const bool mesmoCodigo = TIPO == TipoEntidade && CALCULA_MESMO_CODAUDESP;
    if (mesmoCodigo) {
        exclusao += QStringLiteral("AND EXISTS (SELECT 1 FROM TABEMPRESA TE WHERE TE.EMPRESA = CTM.UG "
                                   "AND TE.CODAUDESP = :CODAUDESP) ");
        condicaoDiario = QStringLiteral(" EXISTS (SELECT 1 FROM TABEMPRESA TE WHERE TE.EMPRESA = CT.UG "
                                        "AND TE.CODAUDESP = :CODAUDESP) AND ");
    } else if (TIPO == TipoEntidade) {
        exclusao += QStringLiteral("AND CTM.UG = :UG ");
        condicaoDiario = QStringLiteral(" CT.UG = :UG AND ");
    } else if (TIPO == TipoTodas) {
        exclusao += QStringLiteral("AND CTM.UG <> 0 ");
    } else {
        exclusao += QStringLiteral("AND CTM.UG = 0 ");
    }
    exclusao += filtro(QStringLiteral("CTM"));
    auto ligaParametros = [&](TFDQuery& query) {
        if (TParam* par = query.FindParam("UG"))
            par->setAsInteger(entidade);
        if (TParam* par = query.FindParam("CODAUDESP"))
            par->setAsInteger(CODAUDESP);
    };

    // Closing periods: the finalisation date D, or 31 December when the year has no finalisation
    // entry and its 82114 accounts are balanced.
    if (MES >= 13) {
        const QString daEntidade = TIPO == TipoEntidade ? QStringLiteral(" AND CT.UG = :UG ") : QString();
        q.setSQL(QStringLiteral("SELECT FIRST 1 CT.DATAE FROM CONDIA_TCE CT WHERE CT.IE = 34 ") + daEntidade +
                 filtro(QStringLiteral("CT")) + QStringLiteral(" ORDER BY CT.DATAE DESC "));
        ligaParametros(q);
        q.Open();
        QDate d = q.Eof() ? QDate() : q.Fields(0).AsDate();
        q.Close();
        if (!d.isValid()) {
            q.setSQL(
                QStringLiteral("SELECT CAST(COALESCE(SUM(COALESCE(CT.CREDI, 0) - COALESCE(CT.DEBIT, 0)), 0) "
                               "AS NUMERIC(14,2)) AS VALOR FROM CONDIA_TCE CT "
                               "WHERE CT.IE <= 32 AND CT.BALCO LIKE '82114%' ") +
                daEntidade + filtro(QStringLiteral("CT")));
            ligaParametros(q);
            q.Open();
            const Currency valor = q.FieldByName("VALOR").AsCurrency();
            q.Close();
            p.semEncerramento = valor != Currency();
            d = QDate(ano, 12, 31);
        }
        if (MES == 13) {
            p.abertura = d.addDays(1);
            p.inicio = p.fim = d;
            p.filtroMovimento = QStringLiteral(" AND CT.IE >= 32 AND CT.IE <= 33 ");
        } else if (MES == 14) {
            p.abertura = d.addDays(1);
            p.filtroAbertura = QStringLiteral(" AND CT.IE <= 33 ");
            p.inicio = p.fim = d;
            p.filtroMovimento = QStringLiteral(" AND CT.IE = 34 ");
        } else {
            p.abertura = p.inicio = QDate(ano, 1, 2);
            p.filtroAbertura = QStringLiteral(" AND CT.IE <= 33 ");
            p.fim = d;
        }
        if (MES == 15 && !p.semEncerramento) {
            const bool com = pergunta(PerguntaEncerramento());
            p.filtroMovimento =
                com ? QStringLiteral(" AND CT.IE <= 34 ") : QStringLiteral(" AND CT.IE <= 32 ");
            GravaConfigMes(ENTIDADE, QStringLiteral("15"), QStringLiteral("MES15"),
                           com ? QStringLiteral("34") : QStringLiteral("32"));
        }
    }

    std::vector<LinhaInsert> inserir;
    if (!p.semEncerramento)
        inserir = linhasDoPeriodo(TIPO, p, condicaoDiario, ligaParametros, contasPlano, versaoPlano);

    gravaPeriodo(MES, TIPO, mesmoCodigo, entidade, exclusao, ligaParametros, inserir);
    if (p.semEncerramento) {
        interrompe(MsgSemEncerramento(MES));
        mensagem(MsgSemEncerramento(MES));
        return;
    }
    if (_BloquearFunc)
        _BloquearFunc(true);
}

// One entity's sums for one account and indicator, with the account's code and indicator at each
// level of the mask.
struct TDmBalanceteAUDESP::LinhaSaldo {
    int ug = 0;
    std::vector<QString> codigo; // per level; empty: no row at that level
    std::vector<Texto> isf;
    Currency saldoInicial, credito, debito, saldo;

    void acumula(bool daAbertura, const Currency& deb, const Currency& cred) {
        if (daAbertura) {
            saldoInicial += deb - cred;
        } else {
            debito += deb;
            credito += cred;
        }
        saldo += deb - cred;
    }

    // Level i is the code of the account's ancestor at that level (or the account's N<i> when that
    // ancestor has no chart row), empty when it repeats the level above; its indicator is "-" for
    // synthetic accounts, else the posting's, the ancestor's or the account's, the first one
    // present. An account outside the chart has no level at all.
    void resolveNiveis(const Conta* conta, const PlanoContas& plano, const Texto& isfDiario, int niveis) {
        codigo.resize(size_t(niveis));
        isf.resize(size_t(niveis));
        if (!conta)
            return;
        QString anterior; // code of the level above, before blanking
        for (size_t i = 0; i < size_t(niveis); ++i) {
            const Conta* anc = plano.conta(conta->n[i].valor);
            const QString nivel = anc ? anc->n[i].valor : conta->n[i].valor;
            codigo[i] = i > 0 && nivel == anterior ? QString() : nivel;
            anterior = nivel;
            const QString& tipo = anc ? anc->tipo : conta->tipo;
            if (tipo == QLatin1String("S"))
                isf[i] = Texto{true, QStringLiteral("-")};
            else if (isfDiario.tem)
                isf[i] = isfDiario;
            else if (anc && anc->isf.tem)
                isf[i] = anc->isf;
            else
                isf[i] = conta->isf;
        }
    }
};

// The database sums the diary per entity, account and indicator in one pass; the chart (a few
// thousand rows) is resolved here, level by level, and every ancestor gets the sums of the rows
// below it.
std::vector<TDmBalanceteAUDESP::LinhaInsert>
TDmBalanceteAUDESP::linhasDoPeriodo(int TIPO, const Periodo& p, const QString& condicaoDiario,
                                    const std::function<void(TFDQuery&)>& ligaParametros, qint64 contasPlano,
                                    qint64 versaoPlano) {
    const int niveis = NiveisConta();
    if (niveis < 1 || niveis > 12)
        throw std::runtime_error("Máscara de contas sem níveis.");
    m_semData = lancamentosSemData(TIPO, p, condicaoDiario, ligaParametros);

    progresso(QStringLiteral("Buscando saldo"));
    const std::shared_ptr<const Plano> plano = planoAtual(niveis, contasPlano, versaoPlano);
    // The two parts never overlap (by date or by entry kind) and every row lies up to the end of
    // the period. Each part is summed on its own, over its own date range of the index, with no
    // part column to evaluate and sort by per posting; a key present in both gives two rows, added
    // up as they are read.
    TFDQuery saldos(&m_conexao);
    saldos.setSQL(
        QStringLiteral(
            "SELECT CT.UG, CT.BALCO, CT.ISF, 1 AS ABERTURA, SUM(CT.DEBIT) AS DEBIT, SUM(CT.CREDI) AS CREDI"
            " FROM CONDIA_TCE CT WHERE %3 CT.DATAE < :ABERTURA %1"
            " GROUP BY CT.UG, CT.BALCO, CT.ISF"
            " UNION ALL"
            " SELECT CT.UG, CT.BALCO, CT.ISF, 0, SUM(CT.DEBIT), SUM(CT.CREDI)"
            " FROM CONDIA_TCE CT WHERE %3 CT.DATAE BETWEEN :INICIO AND :FIM %2"
            " GROUP BY CT.UG, CT.BALCO, CT.ISF")
            .arg(p.filtroAbertura, p.filtroMovimento, condicaoDiario));
    // Nothing after the end of the period counts; one bound keeps the index range tight.
    saldos.ParamByName("ABERTURA").setAsDate(std::min(p.abertura, p.fim.addDays(1)));
    saldos.ParamByName("INICIO").setAsDate(p.inicio);
    saldos.ParamByName("FIM").setAsDate(p.fim);
    ligaParametros(saldos);
    saldos.Open();
    std::vector<LinhaSaldo> linhas = leSaldos(saldos, TIPO, *plano, niveis);
    saldos.Close();
    agrupa(linhas);
    return somaPorNivel(TIPO, linhas, niveis);
}

// Postings without a date fall in neither range of the period; they stay out, counted so that the
// caller can say how many.
int TDmBalanceteAUDESP::lancamentosSemData(int TIPO, const Periodo& p, const QString& condicaoDiario,
                                           const std::function<void(TFDQuery&)>& ligaParametros) {
    TFDQuery q(&m_conexao);
    q.setSQL(QStringLiteral("SELECT COUNT(*) FROM CONDIA_TCE CT WHERE %1 CT.DATAE IS NULL "
                            "AND ((1 = 1 %2) OR (1 = 1 %3)) %4")
                 .arg(condicaoDiario, p.filtroAbertura, p.filtroMovimento,
                      TIPO == TipoTodas ? QStringLiteral("AND CT.UG IS NOT NULL") : QString()));
    ligaParametros(q);
    q.Open();
    return q.Fields(0).AsInteger();
}

// One line per entity, account and indicator of the open sums query, levels resolved. The opening
// and movement rows of a key share every level: they are resolved once and their amounts added
// (exact sums, so the order does not matter).
std::vector<TDmBalanceteAUDESP::LinhaSaldo> TDmBalanceteAUDESP::leSaldos(TFDQuery& saldos, int TIPO,
                                                                         const Plano& guardado, int niveis) {
    const PlanoContas& plano = guardado.contas;
    std::vector<LinhaSaldo> linhas;
    linhas.reserve(size_t(saldos.RecordCount()));
    QHash<QString, size_t> jaLidas;
    jaLidas.reserve(saldos.RecordCount());
    for (saldos.First(); !saldos.Eof(); saldos.Next()) {
        // A posting without an entity belongs to no entity's rows; under 0 it would land among the
        // consolidated rows, which this mode neither deletes nor owns.
        if (TIPO == TipoTodas && saldos.Fields(0).IsNull())
            continue;
        const Currency debito = saldos.Fields(4).AsCurrency(); // NULL sums read as 0
        const Currency credito = saldos.Fields(5).AsCurrency();
        const bool daAbertura = saldos.Fields(3).AsInteger() == 1;
        const int ug = TIPO == TipoConsolidado ? 0 : saldos.Fields(0).AsInteger();
        const QString balco = saldos.Fields(1).AsString();
        const Texto isfDiario = texto(saldos.Fields(2));
        const QString chave = QString::number(ug) + QChar(0x1F) + balco + QChar(0x1F) +
                              (isfDiario.tem ? QLatin1Char('T') + isfDiario.valor : QStringLiteral("N"));
        if (auto it = jaLidas.constFind(chave); it != jaLidas.cend()) {
            linhas[it.value()].acumula(daAbertura, debito, credito);
            continue;
        }
        jaLidas.insert(chave, linhas.size());
        LinhaSaldo& l = linhas.emplace_back();
        l.ug = ug;
        l.resolveNiveis(plano.conta(balco), plano, isfDiario, niveis);
        l.acumula(daAbertura, debito, credito);
    }
    return linhas;
}

// Lines of equal entity and equal code and indicator at every level become one, ordered by entity
// (all 0 in the consolidated mode), the codes, then the indicators, so that equal indicators of an
// account stay together.
void TDmBalanceteAUDESP::agrupa(std::vector<LinhaSaldo>& linhas) {
    std::sort(linhas.begin(), linhas.end(), [](const LinhaSaldo& a, const LinhaSaldo& b) {
        if (a.ug != b.ug)
            return a.ug < b.ug;
        for (size_t i = 0; i < a.codigo.size(); ++i)
            if (const int c = QString::compare(a.codigo[i], b.codigo[i]); c != 0)
                return c < 0;
        for (size_t i = 0; i < a.isf.size(); ++i)
            if (!(a.isf[i] == b.isf[i]))
                return a.isf[i] < b.isf[i];
        return false;
    });
    std::vector<LinhaSaldo> agrupadas;
    agrupadas.reserve(linhas.size());
    for (LinhaSaldo& l : linhas) {
        if (!agrupadas.empty() && agrupadas.back().ug == l.ug && agrupadas.back().codigo == l.codigo &&
            agrupadas.back().isf == l.isf) {
            LinhaSaldo& a = agrupadas.back();
            a.saldoInicial += l.saldoInicial;
            a.credito += l.credito;
            a.debito += l.debito;
            a.saldo += l.saldo;
        } else {
            agrupadas.push_back(std::move(l));
        }
    }
    linhas.swap(agrupadas);
}

// Every ancestor of every level gets one row per entity (one consolidated row in mode 2) and run of
// equal indicators, summing the lines below it.
std::vector<TDmBalanceteAUDESP::LinhaInsert>
TDmBalanceteAUDESP::somaPorNivel(int TIPO, const std::vector<LinhaSaldo>& linhas, int niveis) {
    const int total = int(linhas.size()) * niveis;
    const int passo = std::max(1, int(std::lround(total / 100.0)));
    progresso(QStringLiteral("Calculando saldo"), 0, total);
    std::vector<LinhaInsert> inserir;
    int feitos = 0;
    for (int i = 0; i < niveis; ++i) {
        int ugAtual = 0;
        QString codigoAtual, isfAtual;
        bool temAtual = false;
        for (const LinhaSaldo& l : linhas) {
            if (++feitos % passo == 0)
                progresso(QStringLiteral("Calculando saldo: %1%").arg(feitos * 100 / std::max(1, total)),
                          feitos, total);
            const QString& codigo = l.codigo[size_t(i)];
            if (codigo.isEmpty())
                continue;
            const QString& isf = l.isf[size_t(i)].valor;
            const int ug = TIPO == TipoConsolidado ? 0 : l.ug;
            const bool continua = temAtual && ug == ugAtual && codigo == codigoAtual &&
                                  indicadorLimpo(isf) == indicadorLimpo(isfAtual);
            if (!continua) {
                temAtual = true;
                ugAtual = ug;
                codigoAtual = codigo;
                isfAtual = isf.trimmed().isEmpty() ? QStringLiteral("-") : isf;
                inserir.push_back(LinhaInsert{ugAtual, codigoAtual, isfAtual, {}, {}, {}, {}});
            }
            LinhaInsert& r = inserir.back();
            r.saldoInicial = soma(r.saldoInicial, l.saldoInicial);
            r.credito = soma(r.credito, l.credito);
            r.debito = soma(r.debito, l.debito);
            r.saldoFinal = soma(r.saldoFinal, l.saldo);
        }
    }
    return inserir;
}

std::shared_ptr<const TDmBalanceteAUDESP::Plano> TDmBalanceteAUDESP::planoAtual(int niveis, qint64 contas,
                                                                                qint64 versao) {
    const QString chave =
        QStringLiteral("%1|%2|%3|%4").arg(m_conexao.DatabaseName).arg(niveis).arg(contas).arg(versao);
    if (!m_plano || chave != m_planoChave) {
        m_plano = std::make_shared<const Plano>(Plano{lePlano(m_conexao, niveis)});
        m_planoChave = chave;
    }
    return m_plano;
}

// Deletes the period's rows and inserts the new ones in one transaction that first locks every
// entity whose rows it deletes. A transaction that waited on a computation that then committed
// cannot go on (the rows it meant to replace are gone); it starts over, now after that one.
void TDmBalanceteAUDESP::gravaPeriodo(int MES, int TIPO, bool mesmoCodigo, int entidade,
                                      const QString& exclusao,
                                      const std::function<void(TFDQuery&)>& ligaParametros,
                                      const std::vector<LinhaInsert>& inserir) {
    using Relogio = std::chrono::steady_clock;
    const int espera = std::max(0, EsperaTravaSegundos);
    const Relogio::time_point limite = Relogio::now() + std::chrono::seconds(espera);
    const QString nomeEntidade = TIPO == TipoTodas ? QString() : QString::number(entidade);
    auto ocupado = [&] { return EBalanceteOcupado(MsgOcupado(MES, nomeEntidade, espera).toStdString()); };

    // Work the caller left pending is committed first, as the rewrite always did; a start over
    // must not roll it back.
    if (m_conexao.InTransaction())
        m_conexao.Commit();
    // The lock table is looked for once per module; it is never dropped.
    if (!m_travaPronta) {
        criaTrava(m_conexao);
        m_travaPronta = true;
    }

    for (int tentativa = 1;; ++tentativa) {
        bool naTrava = true;
        try {
            TransactionGuard transacao(m_conexao);
            const std::set<int> entidades =
                entidadesDaExclusao(MES, TIPO, mesmoCodigo, entidade, ligaParametros, inserir);
            {
                StatementDeadline prazo(m_conexao,
                                        std::max(limite, Relogio::now() + std::chrono::seconds(1)));
                try {
                    trava(m_conexao, MES, entidades);
                } catch (const EDatabaseError& e) {
                    if (prazo.Finish() && e.kind() == DbErrorKind::Cancelled)
                        throw ocupado();
                    throw;
                }
            }
            naTrava = false;
            substituiLinhas(MES, exclusao, ligaParametros, inserir);
            transacao.Commit();
            return;
        } catch (const EDatabaseError& e) {
            // Two first computations of a period insert the same lock row: the second learns of
            // the first when that one commits.
            const bool outraPrimeiro =
                e.kind() == DbErrorKind::Conflict || (naTrava && e.kind() == DbErrorKind::DuplicateKey);
            if (!outraPrimeiro)
                throw;
            if (tentativa >= kTentativas)
                throw ocupado();
        }
    }
}

// The entities whose rows the period's delete removes.
std::set<int> TDmBalanceteAUDESP::entidadesDaExclusao(int MES, int TIPO, bool mesmoCodigo, int entidade,
                                                      const std::function<void(TFDQuery&)>& ligaParametros,
                                                      const std::vector<LinhaInsert>& inserir) {
    if (TIPO == TipoConsolidado)
        return {0};
    if (TIPO == TipoEntidade && !mesmoCodigo)
        return {entidade};
    std::set<int> entidades;
    TFDQuery q(&m_conexao);
    q.setSQL(mesmoCodigo ? QStringLiteral("SELECT TE.EMPRESA FROM TABEMPRESA TE "
                                          "WHERE TE.CODAUDESP = :CODAUDESP")
                         : QStringLiteral("SELECT EMPRESA FROM TABEMPRESA UNION "
                                          "SELECT UG FROM CONPLA_TCE_MES WHERE MES = :MES"));
    if (TParam* par = q.FindParam("MES"))
        par->setAsInteger(MES);
    ligaParametros(q);
    for (q.Open(); !q.Eof(); q.Next())
        if (!q.Fields(0).IsNull())
            entidades.insert(q.Fields(0).AsInteger());
    q.Close();
    for (const LinhaInsert& l : inserir)
        entidades.insert(l.ug);
    if (TIPO == TipoTodas)
        entidades.erase(0);
    return entidades;
}

// The period's delete and inserts, in the caller's transaction, kept out of the audit log.
void TDmBalanceteAUDESP::substituiLinhas(int MES, const QString& exclusao,
                                         const std::function<void(TFDQuery&)>& ligaParametros,
                                         const std::vector<LinhaInsert>& inserir) {
    progresso(QStringLiteral("Salvando..."));
    {
        const ForaDoLog fora(m_conexao);
        TFDQuery q(&m_conexao);
        q.setSQL(exclusao);
        q.ParamByName("MES").setAsInteger(MES);
        ligaParametros(q);
        q.ExecSQL();
    }
    const ForaDoLog fora(m_conexao);
    if (!inserir.empty())
        gravaLinhas(m_conexao, MES, m_db, inserir);
}

void TDmBalanceteAUDESP::GravaConfigMes(const QString& UG, const QString& MES, const QString& PARAMETRO,
                                        const QString& VALOR) {
    const bool proprio = !m_conexao.InTransaction();
    try {
        if (proprio)
            m_conexao.StartTransaction();
        TFDQuery q(&m_conexao);
        q.Open(QStringLiteral("SELECT COUNT(*) QTD FROM RDB$RELATIONS WHERE RDB$FLAGS=1 and "
                              "UPPER(RDB$RELATION_NAME)='CONPLA_TCE_MES_CONFIG' "));
        const bool existe = q.FieldByName("QTD").AsLargeInt() > 0;
        q.Close();
        if (!existe)
            q.ExecSQL(
                QStringLiteral("CREATE TABLE CONPLA_TCE_MES_CONFIG ( UG        INTEGER,  MES       INTEGER,  "
                               "PARAMETRO VARCHAR(80),  VALOR     VARCHAR(100) )"));
        m_conexao.Commit();
    } catch (...) {
        if (m_conexao.InTransaction()) {
            try {
                m_conexao.Rollback();
            } catch (...) {
            }
        }
    }

    TFDQuery q(&m_conexao);
    q.setSQL(QStringLiteral("SELECT COUNT(*) QTD FROM CONPLA_TCE_MES_CONFIG WHERE UG = :UG AND MES = :MES "
                            "AND PARAMETRO = :PARAMETRO"));
    q.ParamByName("UG").setAsString(UG.trimmed());
    q.ParamByName("MES").setAsString(MES.trimmed());
    q.ParamByName("PARAMETRO").setAsString(PARAMETRO);
    q.Open();
    const bool existe = q.FieldByName("QTD").AsLargeInt() > 0;
    q.Close();
    q.setSQL(existe ? QStringLiteral(
                          "UPDATE CONPLA_TCE_MES_CONFIG SET VALOR = :VALOR WHERE UG = :UG AND MES = :MES "
                          "AND PARAMETRO = :PARAMETRO")
                    : QStringLiteral("INSERT INTO CONPLA_TCE_MES_CONFIG (UG, MES, PARAMETRO, VALOR) "
                                     "VALUES (:UG, :MES, :PARAMETRO, :VALOR)"));
    q.ParamByName("UG").setAsString(UG.trimmed());
    q.ParamByName("MES").setAsString(MES.trimmed());
    q.ParamByName("PARAMETRO").setAsString(PARAMETRO);
    q.ParamByName("VALOR").setAsString(VALOR);
    q.ExecSQL();
    if (m_conexao.InTransaction())
        m_conexao.Commit();
}

void TDmBalanceteAUDESP::VERIFICA_MESMO_CODIGO_AUDESP(const QString& ENTIDADE, int COMBOTIPOITEMINDEX) {
    TFDQuery q(&m_conexao);
    q.Open(QStringLiteral("SELECT FIRST 1 CADCLI.EST, CADCLI.EMPRESA, CADCLI.ADP_TIPOBALANC FROM CADCLI"));
    const QString estado = q.Eof() ? QString() : q.FieldByName("EST").AsString().trimmed();
    const QString principal = q.Eof() ? QString() : q.FieldByName("EMPRESA").AsString().trimmed();
    const QString tipoBalanc = q.Eof() ? QString() : q.FieldByName("ADP_TIPOBALANC").AsString().trimmed();
    q.Close();
    if (estado != QLatin1String("SP") || COMBOTIPOITEMINDEX != 0 || tipoBalanc != QLatin1String("G")) {
        CALCULA_MESMO_CODAUDESP = false;
        return;
    }
    auto codigoDe = [&](const QString& sql, const QString& empresa) {
        q.setSQL(sql);
        if (TParam* par = q.FindParam("EMPRESA"))
            par->setAsString(empresa);
        q.Open();
        const int c = q.Eof() ? 0 : q.FieldByName("CODAUDESP").AsInteger();
        q.Close();
        return c;
    };
    const QString entidade = ENTIDADE.trimmed();
    const int c =
        codigoDe(QStringLiteral("SELECT A.CODAUDESP FROM TABEMPRESA A WHERE A.EMPRESA = :EMPRESA"), entidade);
    CODAUDESP = c;
    int c2 = 0;
    if (entidade != principal) {
        c2 = codigoDe(QStringLiteral("SELECT A.CODAUDESP FROM TABEMPRESA A WHERE A.EMPRESA = "
                                     "(SELECT FIRST 1 CADCLI.EMPRESA FROM CADCLI)"),
                      QString());
    } else {
        q.setSQL(QStringLiteral("SELECT FIRST 1 A.EMPRESA FROM TABEMPRESA A WHERE A.EMPRESA <> :EMPRESA "
                                "AND A.CODAUDESP = :CODAUDESP"));
        q.ParamByName("EMPRESA").setAsString(entidade);
        q.ParamByName("CODAUDESP").setAsInteger(c);
        q.Open();
        c2 = q.Eof() ? 0 : c;
        q.Close();
    }
    CALCULA_MESMO_CODAUDESP = c == c2;
}

bool TDmBalanceteAUDESP::entidades_balancete_sem_calcular(int MES, const QDate& fim) {
    QString lista;
    try {
        TFDQuery q(&m_conexao);
        q.setSQL(QStringLiteral(
            "SELECT EMPRESA, NOME FROM TABEMPRESA WHERE EMPRESA NOT IN "
            "(SELECT DISTINCT UG FROM CONPLA_TCE_MES WHERE MES = :MES AND UG IS NOT NULL) "
            "AND (TABEMPRESA.DATA_EXT IS NULL OR TABEMPRESA.DATA_EXT >= :FIM) ORDER BY EMPRESA"));
        q.ParamByName("MES").setAsInteger(MES);
        q.ParamByName("FIM").setAsDate(fim);
        q.Open();
        for (; !q.Eof(); q.Next())
            lista += QStringLiteral("\r%1-%2").arg(q.FieldByName("EMPRESA").AsString(),
                                                   q.FieldByName("NOME").AsString());
        q.Close();
    } catch (const std::exception&) {
        return true;
    }
    if (lista.isEmpty())
        return true;
    return pergunta(QStringLiteral("As seguintes entidades não tiveram seus balancetes do mês %1 calculados "
                                   "individualmente para poder apurar o balancete consolidado corretamente!")
                        .arg(MES) +
                    lista + QStringLiteral("\r Deseja continuar mesmo assim?"));
}
