#pragma once
#include "core/data/Interrupcao.h"
#include "core/data/FDQuery.h"
#include "generators/common/ErrosGeracao.h"
#include "generators/common/PedidoGeracao.h"
#include "generators/common/PerfilExercicio.h"
#include "generators/common/SelecaoArquivos.h"
#include "generators/common/StatusGeracao.h"
#include "generators/layouts/Contexto.h"
#include "generators/layouts/familias/Anexos.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QAbstractItemModel;
class QWidget;
class TFDConnection;
class IQelXmlSaxBuilder;
class TDmBalanceteAUDESP;

// TABEMPRESA.TIPO of the entity whose code is `entidade` ("" when the code is no number or no such
// entity exists): the run's context keeps it, and layouts read the court code's entities by it.
QString TipoDaEntidade(TFDConnection& conexao, const QString& entidade);

// The generation engine shared by every exercise: selection and status tables, error log, SQL
// trace, progress, stop flag, attachment source and the writer frame. An exercise's data module
// gives its profile (layouts in run order, closing-month layouts). A run is started only through
// ExecutaGeracao (Execucao.h) with a request; what the engine keeps between runs is the status
// table the screen's grid shows, the error log it prints and what an exercise keeps itself.
class TPastasAnexos;

class TGeradorBase {
public:
    // `conexao` is the generators' connection (FDCnx); it stays owned by the caller.
    TGeradorBase(const TPerfilExercicio& perfil, TFDConnection* conexao);
    virtual ~TGeradorBase();
    TGeradorBase(const TGeradorBase&) = delete;
    TGeradorBase& operator=(const TGeradorBase&) = delete;

    const TPerfilExercicio& Perfil() const { return m_perfil; }
    TFDConnection* Conexao() const { return m_conexao; }

    // The status table as a read-only model for a grid; it changes while a run goes on.
    QAbstractItemModel& ModeloStatus() { return mtbGerando; }

    // Stop flag ("Cancelar"); reset at the start of every run.
    // Also once the program was asked to stop (SIGINT, SIGTERM).
    bool Parar() const { return m_parar.load(std::memory_order_relaxed) || Interrupcao::Pedida(); }
    void setParar(bool v) { m_parar.store(v, std::memory_order_relaxed); }

    TUsaAnexosCadObra UsaAnexos() const { return m_usaAnexos; }
    TModoTrabalhoAssinaturaDigital ModoAssinaturaFluxo() const { return m_modoAssinatura; }

    // ---- writer side ----
    // The request of the run going on (or of the last one).
    const TPedidoGeracao& Pedido() const { return m_pedido; }
    // Caption of the layout being written, shown with the bars.
    void DefineLegenda(const QString& legenda) { m_legenda = legenda; }
    // A step of a bar: one more, or a new total (the part bar restarts at zero).
    void Progresso(TProgressoGeracao::Barra barra, bool passo, int total);
    // Selection test and status row of a layout. With the stop flag set a layout no longer starts
    // (SendoPreenchido answers false), but the final status of the running one is still recorded.
    bool AtualizaStatusArquivo(const QString& elemento, const QString& arquivo, TStatusLayout status,
                               int registros);
    void RegistraSQL(const QString& arquivo, const QString& sql);
    void AdicionaErro(int seq, const QString& tipo, const QString& id, const QString& erro,
                      const QString& solucao);
    bool ErroEntidadeVazia();

    // The writer frame: runs one layout definition with the run's context.
    void ExecutaLayout(const TDefinicaoLayout& layout);

    // The context of the run going on (valid during a run).
    const TContextoLayout& Contexto() const { return *m_contexto; }

protected:
    // A layout of the profile without a writer: its row shows error, and the log says why.
    void NaoDisponivel(const TEntradaLayout& entrada);

private:
    friend TResultadoGeracao ExecutaGeracao(TGeradorBase&, const TPedidoGeracao&,
                                            const TAcompanhamentoGeracao&);
    friend void ImprimirErros(TGeradorBase& gerador, const QString& pdf, QWidget* pai);

    // One generation. Raises what a writer raises, its message naming the layout (FalhaGeracao.h),
    // and EGeracaoAbortada when the stop flag ends it.
    void GeraArquivos(const TPedidoGeracao& pedido, const TAcompanhamentoGeracao& acompanhamento);
    // The selection table of a request: the profile's layouts, the chosen ones ticked, and the
    // screen's extra rows unticked.
    void montaSelecao(const QStringList& escolhidos);

    class Saida;
    void decideAnexos();
    void montaContexto();
    void mensagem(const QString& texto);
    TResultadoBalancete calculaPeloModulo(int mes, int tipo, const QString& entidade);
    void executaEntrada(const TEntradaLayout& entrada);
    // The end of a layout that ran: a step of the overall bar, its status row, the stop test.
    void concluiLayout(const QString& chave, TStatusLayout status, int registros);
    void verificaTagVazia(TFDQuery& q);
    // The records of the main query; answers the status (Gerado, SemInformacao, or
    // DadosIncorretos after a failed check); `gravou` tells whether the file was written.
    TStatusLayout escreveRegistros(const TDefinicaoLayout& layout, TPastasAnexos& pastas, int& registros,
                                   bool& gravou);
    // A layout that wrote no file (or no archive) this run removes its own of an earlier run from the
    // output folder, so that none is delivered as this month's; nothing else. One that cannot be
    // removed gets an error row and the status DadosIncorretos.
    void removeAnteriores(const TDefinicaoLayout& layout, const QStringList& nomes, TStatusLayout& status);

    // The direct attachments manager of the record being exported, kept while the next record is
    // the same one.
    struct GestorAtual {
        TRegistroAnexos registro;
        std::unique_ptr<IGestorAnexos> gestor;
    };
    IGestorAnexos* gestorDoRegistro(const TRegistroAnexos& registro);

    const TPerfilExercicio& m_perfil;
    TFDConnection* m_conexao;
    std::atomic<bool> m_parar{false};
    bool m_falhaLayout = false; // the running layout left something out before its query

    TSelecaoArquivos mtbGerarArquivos;
    TStatusGeracao mtbGerando;
    TErrosGeracao cdsXMLErros;

    // The run going on (or the last one).
    TPedidoGeracao m_pedido;
    TAcompanhamentoGeracao m_acompanhamento;
    QString m_legenda;          // caption of the layout being written
    bool m_comErro = false;     // an error row was added in this run
    bool m_temTagVazia = false; // the main query of the current writer has an empty column

    TUsaAnexosCadObra m_usaAnexos = TUsaAnexosCadObra::uaNaoUsa;
    TModoTrabalhoAssinaturaDigital m_modoAssinatura = TModoTrabalhoAssinaturaDigital::AssinarVorm;
    std::unique_ptr<TContextoLayout> m_contexto;
    std::unique_ptr<TDmBalanceteAUDESP> m_balancete; // own computation when the request has none
    TFDQuery m_consulta;  // main query of the layout running
    TFDQuery m_auxiliar;  // second query of a detail writer
    GestorAtual m_gestor;
};

// The balance computation of a trial-balance module, as a request carries it.
TCalculaBalancete CalculoDoModulo(TDmBalanceteAUDESP& modulo);
