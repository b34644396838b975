#pragma once
#include "generators/layouts/Definicao.h"

#include <QDate>
#include <QString>
#include <functional>

class TFDConnection;

// What a balance computation of one entity and period answers the layout that asked for it.
struct TResultadoBalancete {
    // A computation stopped with its message: nothing of this period may be written as new.
    bool interrompido = false;
    QString motivo;
    // Diary rows left out because they have no date.
    int lancamentosSemData = 0;

    TResultadoBalancete() = default;
    // A computation that answers only whether it ran.
    TResultadoBalancete(bool ok) : interrompido(!ok) {}
};
using TCalculaBalancete =
    std::function<TResultadoBalancete(int MES, int TIPO, const QString& ENTIDADE)>;

// Where the attached documents of a run come from.
enum class TUsaAnexosCadObra { uaNaoUsa, uaFileManager, uaTrevant };
// How documents are signed when they come from the document-flow server.
enum class TModoTrabalhoAssinaturaDigital { AssinarVorm, AssinarAPIArquivosUsuarioVorm, AssinarAPITrevant };

// The one view a layout has of its run: the choices of the screen, the exercise band and what a
// writer may ask of the run (a second query, an error row, the balance computation). Built by the
// engine at the start of each run; layouts cannot change it.
class TContextoLayout {
public:
    struct Dados {
        TFaixa faixa = Desde2026;
        int mes = 0;          // 1..12, kMesFechamento for the closing period
        QDate dtIni, dtFim;   // the period
        QString exercicio;    // "2026"
        QString entidade;     // code of the chosen entity ("" when none)
        QString cnpj;         // its tax number
        QString codAudesp;    // its court code, as typed
        QString tipoEntidade; // TABEMPRESA.TIPO of the chosen entity, looked up once per run
        bool mesesAnterioresProjetos = false; // "Analisar Meses Anteriores (PROJEXTR)"
        bool somenteContratosPagamento = false;
        bool saldosZerados = false;           // "Gerar Saldos Zerado"
        QString tipoContaCorrente;            // "(n)" or "" for every type
        QString prefixoConta;                 // account-code prefix or ""
        TUsaAnexosCadObra anexos = TUsaAnexosCadObra::uaNaoUsa;
        TModoTrabalhoAssinaturaDigital modoAssinatura = TModoTrabalhoAssinaturaDigital::AssinarVorm;
    };
    struct Servicos {
        TFDConnection* conexao = nullptr;
        std::function<void(int seq, const QString& tipo, const QString& id, const QString& erro,
                           const QString& solucao)>
            erro;
        std::function<void(const QString& nome, const QString& sql)> registraSQL;
        TCalculaBalancete calculaBalancete;
        // The run's message to the user (the screen shows it; a run without screen prints it).
        std::function<void(const QString& texto)> mensagem;
        // A step before the layout's query left something out of what its file reports: the layout
        // ends with status "0" (its file, if any, is still written).
        std::function<void()> falhou;
        // The wait window of a long step of a layout (a work table rebuilt row by row): its text and
        // its bar at `posicao` of `maximo`; an empty text closes it.
        std::function<void(const QString& texto, int posicao, int maximo)> espera;
    };

    TContextoLayout(Dados dados, Servicos servicos) : m_d(std::move(dados)), m_s(std::move(servicos)) {}

    TFaixa faixa() const { return m_d.faixa; }
    bool em(TFaixas faixas) const { return (faixas & m_d.faixa) != 0; }
    bool desde(TFaixa f) const { return m_d.faixa >= f; }
    bool ate(TFaixa f) const { return m_d.faixa <= f; }

    int mes() const { return m_d.mes; }
    bool janeiro() const { return m_d.mes == 1; }
    bool fechamento() const { return m_d.mes == kMesFechamento; }
    const QDate& dtIni() const { return m_d.dtIni; }
    const QDate& dtFim() const { return m_d.dtFim; }
    const QString& exercicio() const { return m_d.exercicio; }
    const QString& entidade() const { return m_d.entidade; }
    const QString& cnpj() const { return m_d.cnpj; }
    const QString& codAudesp() const { return m_d.codAudesp; }
    const QString& tipoEntidade() const { return m_d.tipoEntidade; }
    const Dados& dados() const { return m_d; }
    bool anexosDiretos() const { return m_d.anexos == TUsaAnexosCadObra::uaFileManager; }

    // " AND alias.CODAUDESP = :CODAUDESP " or "" when no court code was chosen.
    QString porCodAudesp(const char* alias) const;
    // The court code's entities, unless the chosen entity is of type 1, which reports every entity
    // of the database.
    QString porTipoEntidade(const char* alias) const;
    // " AND alias.EMPRESA = :EMPRESA ": the chosen entity only.
    QString porEntidade(const char* alias) const;

    // A second query on the generators' connection.
    TFDConnection* conexao() const { return m_s.conexao; }
    void erro(int seq, const QString& tipo, const QString& id, const QString& erro,
              const QString& solucao) const;
    void registraSQL(const QString& nome, const QString& sql) const;
    // A message for the user, through the run: writers never show dialogs themselves.
    void mensagem(const QString& texto) const;
    // Something the layout's file should hold was left out before its query: status "0".
    void falhou() const;
    // Progress of a long step, through the run (the screen shows the wait window).
    void espera(const QString& texto, int posicao = 0, int maximo = 0) const;
    TResultadoBalancete calculaBalancete(int mes, int tipo, const QString& entidade) const;

private:
    Dados m_d;
    Servicos m_s;
};

// Sets a definition's main query for the context: its SQL, the run's values wherever the text asks
// for them (:CODAUDESP, :DTINI, :DTFIM, :EMPRESA) and the definition's own parameters.
void PreparaConsulta(const TDefinicaoLayout& def, const TContextoLayout& ctx, TFDQuery& q);
// The same binding for a query whose SQL is set: the run's values and the definition's parameters.
void LigaParametros(const TDefinicaoLayout& def, const TContextoLayout& ctx, TFDQuery& q);
