#pragma once
#include "core/data/FDQuery.h"
#include "generators/common/ErrosGeracao.h"
#include "generators/common/FiltroTela.h"
#include "generators/common/PerfilExercicio.h"
#include "generators/common/SelecaoArquivos.h"
#include "generators/common/StatusGeracao.h"
#include "generators/layouts/familias/Anexos.h"
#include "generators/layouts/Contexto.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class TFDConnection;
class IQelXmlSaxBuilder;
class TDmBalanceteAUDESP;

// TABEMPRESA.TIPO of the entity whose code is `entidade` ("" when the code is no number or no such
// entity exists): the run's context keeps it, and layouts read the court code's entities by it.
QString TipoDaEntidade(TFDConnection& conexao, const QString& entidade);

// Document-flow integration as the run sees it; absent = no integration.
class IFluxoAnexos {
public:
    virtual ~IFluxoAnexos() = default;
    virtual bool Integrado() = 0;
    virtual bool HabilitaServidorArquivos() = 0;
    virtual bool IntegradoAPIArquivos() = 0;
    virtual bool AssinarDocumentos() = 0;
    // A stored document; nullopt when the download failed or the file is empty.
    virtual std::optional<QByteArray> DownloadArquivo(qint64 id) {
        (void)id;
        return std::nullopt;
    }
};

// The generation engine shared by every exercise: selection and status tables, error log, SQL
// trace, callbacks, stop flag, attachment source and the writer frame. An exercise's data module
// gives its profile (layouts in run order, closing-month layouts).
//
// Usage by a screen: CriaCDSErros(); set the callbacks; FiltroTela.ComErro = false; fill
// FiltroTela and mtbGerarArquivos; then ExecutaGeracao (Execucao.h), which runs GeraArquivos and
// saves the error log however the run ends.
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

    // ---- screen side ----
    TFiltroTela FiltroTela;
    TSelecaoArquivos mtbGerarArquivos;
    TStatusGeracao mtbGerando;
    TErrosGeracao cdsXMLErros;

    TProgresso OnProgresso1; // part bar: total = rows, then one step per record
    TProgresso OnProgresso2; // overall bar: one step per layout that ran
    TEventLabel EventLabel;  // kept, never called
    TEventMemo EventMemo;    // SQL trace
    // Messages of the run for the user (a failing attachments store, a stopped balance
    // computation): the screen shows them, a run without screen prints them; unset, none is shown.
    // The engine and the writers show no dialog themselves.
    TEventMemo OnMensagem;

    // Stop flag ("Cancelar"); reset at the start of every run.
    bool Parar() const { return m_parar.load(std::memory_order_relaxed); }
    void setParar(bool v) { m_parar.store(v, std::memory_order_relaxed); }

    // Attachment-source inputs; unset means "no": the source stays uaNaoUsa.
    std::function<bool()> UsaServidorArquivos;                // the suite's file-server parameter
    std::function<bool()> PermissaoAnexos;                    // the user's "ANEXOSKV" right
    std::function<std::shared_ptr<IFluxoAnexos>()> FluxoVorm; // may answer nullptr
    // The direct attachments manager of a record (used with the source uaFileManager).
    TCriaGestorAnexos CriaGestorAnexos;

    TUsaAnexosCadObra UsaAnexos() const { return m_usaAnexos; }
    TModoTrabalhoAssinaturaDigital ModoAssinaturaFluxo() const { return m_modoAssinatura; }

    // One generation. Raises what a writer raises, its message naming the layout (FalhaGeracao.h),
    // and EGeracaoAbortada when the stop flag ends it.
    void GeraArquivos();

    void CriaCDSErros() { cdsXMLErros.CriaCDSErros(); }
    // Writes the log file "LOG_ERROS.XML".
    void SalvaErros() { cdsXMLErros.Salva(); }

    // ---- writer side ----
    // Selection test and status row of a layout. With the stop flag set a layout no longer starts
    // ("2" answers false), but the final status of the running one is still recorded.
    bool AtualizaStatusArquivo(const QString& elemento, const QString& arquivo, const QString& status,
                               int registros);
    void RegistraSQL(const QString& arquivo, const QString& sql);
    void AdicionaErro(int seq, const QString& tipo, const QString& id, const QString& erro,
                      const QString& solucao);
    bool ErroEntidadeVazia();

    // The writer frame: runs one layout definition with the run's context.
    void ExecutaLayout(const TDefinicaoLayout& layout);

    // Balance computation the layouts ask for (period, mode, entity); empty: the program's
    // trial-balance module, or one on the generators' connection.
    TCalculaBalancete CalculaBalancete;

    // The context of the run going on (valid during GeraArquivos).
    const TContextoLayout& Contexto() const { return *m_contexto; }

protected:
    // A layout of the profile without a writer: its row shows error, and the log says why.
    void NaoDisponivel(const TEntradaLayout& entrada);

private:
    class Saida;
    void decideAnexos();
    void montaContexto();
    TResultadoBalancete calculaPeloModulo(int mes, int tipo, const QString& entidade);
    void executaEntrada(const TEntradaLayout& entrada);
    // The end of a layout that ran: a step of the overall bar, its status row, the stop test.
    void concluiLayout(const QString& chave, const QString& status, int registros);
    void verificaTagVazia(TFDQuery& q);
    // The records of the main query; answers the status ("1", "3", or "0" after a failed check).
    QString escreveRegistros(const TDefinicaoLayout& layout, TPastasAnexos& pastas, int& registros);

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
    TUsaAnexosCadObra m_usaAnexos = TUsaAnexosCadObra::uaNaoUsa;
    TModoTrabalhoAssinaturaDigital m_modoAssinatura = TModoTrabalhoAssinaturaDigital::AssinarVorm;
    std::unique_ptr<TContextoLayout> m_contexto;
    std::unique_ptr<TDmBalanceteAUDESP> m_balancete; // own computation when the program has none
    TFDQuery m_consulta;  // main query of the layout running
    TFDQuery m_auxiliar;  // second query of a detail writer
    GestorAtual m_gestor;
};
