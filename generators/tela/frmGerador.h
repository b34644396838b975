#pragma once
#include "generators/common/PedidoGeracao.h"
#include "generators/common/SelecaoArquivos.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTableView;
class TFrmAguarde;
class TGeradorBase;
class TFDConnection;
struct TPedidoGeracao;

// An entity of TABEMPRESA as the screen shows it.
struct TEntidadeGerador {
    QString EMPRESA, NOME, CGC, CODAUDESP;
};

// The generator screen every exercise shares: entity, month, output folder and layouts, the
// settings section [RAMOXXML], the run with its progress, status grid and end message, and the
// printed error log. It owns its data module, which the exercise's screen supplies (criaGerador);
// the data module's profile decides what differs between exercises.
//
// Everything runs on the GUI thread; during a run the progress callbacks process pending events,
// which is how "Cancelar" is heard. While a run is going the screen refuses to close and
// EmExecucao() answers true, so the main window must not replace or delete it then.
class TFrmGerador : public QWidget {
    Q_OBJECT
public:
    // What the screen needs from the rest of the module. AmbienteComum() wires the main data
    // module, the settings file and the stock dialogs; the exercise's screen adds its data module;
    // tests replace what they need.
    struct Ambiente {
        std::function<QString()> exercicio;                      // "Mexer" of the client record
        std::function<QString()> raizSaida;                      // output root (VarLocalServidor)
        std::function<void(const QString&)> defineLocalArquivos; // VarLocalArquivos
        std::function<QString()> arquivoIni;                     // suite settings file
        std::function<QString()> pastaTrabalho;                  // work folder (debug marker)
        // Row of TABEMPRESA with that code, nullopt when there is none.
        std::function<std::optional<TEntidadeGerador>(const QString& codigo)> buscaEntidade;
        // Entity search dialog; nullopt when the user left without choosing.
        std::function<std::optional<TEntidadeGerador>(QWidget* pai)> pesquisaEntidade;
        // Folder picker opening at `atual`; empty when cancelled.
        std::function<QString(QWidget* pai, const QString& atual)> escolhePasta;
        std::function<std::unique_ptr<TGeradorBase>()> criaGerador;
        // Where the runs take attached documents from (unset: none) and the balance computation
        // they use (unset: the engine's own).
        TFontesAnexos anexos;
        TCalculaBalancete calculaBalancete;
        // Prints the error log (preview); empty: the data module's own report.
        std::function<void(TGeradorBase&)> imprimeErros;
    };
    static Ambiente AmbienteComum();
    // Fills `criaGerador`, when unset, with the exercise's data module on the generators' connection.
    template <class TDm> static Ambiente ComGerador(Ambiente a) {
        if (!a.criaGerador)
            a.criaGerador = [] { return std::unique_ptr<TGeradorBase>(new TDm(ConexaoGeradores())); };
        return a;
    }
    // The generators' connection of the running module (none before it started).
    static TFDConnection* ConexaoGeradores();

    explicit TFrmGerador(Ambiente ambiente, QWidget* parent = nullptr);
    ~TFrmGerador() override;

    bool EmExecucao() const { return m_emExecucao; }
    TGeradorBase& dmGerador() { return *m_dmGerador; }
    // The list of layouts (key, "S"/"N") the last run was asked for.
    const TSelecaoArquivos& Selecao() const { return m_selecao; }

    const QString& Mexer() const { return m_mexer; }
    const QString& Mes() const { return m_mes; }
    const QString& DtIni() const { return m_dtIni; }
    const QString& DtFim() const { return m_dtFim; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool focusNextPrevChild(bool next) override;

private:
    void montaTela();
    QWidget* montaAbaGerar();
    QWidget* montaAbaSelecionar();
    // Ctrl+Tab and its kin: the page `passo` away, the focus on its first control.
    void trocaPagina(int passo);
    QWidget* primeiroControle(QWidget* pagina) const;
    QCheckBox* novaCaixa(const QString& nome, const QString& legenda, int tag, bool anual, QWidget* pai);
    // The layout blocks in as many columns (three at most) as the panel shows whole, so that no
    // box needs a sideways scroll on a small display.
    void ajustaColunas();
    void dispoeLayouts(int colunas);

    void FormShow();
    void CbMesChange();
    void ckPastasClick();
    void edEmpresaChange();
    void edEmpresaExit();
    void btnEntidadeClick();
    void btnAbrirClick();
    void CkTodosClick(bool marcado);
    void grupoClick(int tag, bool marcado);
    void EdPesquisaChange();
    void BtnGerarClick();
    void BtnCancelarClick();
    void btnLogClick();

    void CalculaPeriodo();
    // The run the screen asks for, from its boxes and the layouts ticked (MontaListaArquivos).
    TPedidoGeracao MontaPedido() const;
    // A step of a bar: one more, or a new total; the label names the layout being written.
    void progresso(QProgressBar* barra, bool passo, int total, const QString& legenda);
    void DefinePastaAutomatica();
    // The automatic output folder of the entity, exercise and month on screen.
    QString PastaAutomatica() const;
    // Makes the automatic folder shown, when it is the one the run writes into.
    void CriaPastaAutomatica();
    // The first number box whose text its column cannot hold (from the settings file), or null.
    QLineEdit* NumeroForaDoLimite() const;
    void LeConfiguracao();
    void GravaConfiguracao();
    void MarcaGrupo(int tag, bool marcado);
    void MarcaTodos(bool marcado);
    void MontaListaArquivos();
    void EventoMemo(const QString& valor);
    // The wait window of a long step of the run (CONCIBAN's work table): shown with its text and
    // bar, gone when the text is empty.
    void Espera(const QString& texto, int posicao, int maximo);
    void HabilitaArquivosAnuais();
    // A month is chosen, every number fits its column, a layout of that month is ticked and the
    // output folder (the automatic one made now) can take the files; otherwise says why, with the
    // focus on what to correct, and no run starts. The list of layouts is built (MontaListaArquivos)
    // for the ticked-layout test and the run.
    bool PodeGerar();
    void emExecucao(bool sim);
    // A run stopped by an error: the layout it was writing shows as failed, not as still running.
    void MarcaInterrompidos();
    // Runs a handler; what it raises goes to the application's exception handler, as an event
    // handler's exception would.
    void protegido(const std::function<void()>& f);

    Ambiente m_amb;
    std::unique_ptr<TGeradorBase> m_dmGerador;
    QString m_mexer, m_mes, m_dtIni, m_dtFim;
    // The list of layouts as last built, and the keys ticked in it.
    TSelecaoArquivos m_selecao;
    QStringList m_escolhidos;
    int m_ultimoDia = 0;
    bool m_emExecucao = false;
    QPointer<TFrmAguarde> m_aguarde; // a child of the screen while shown
    // FormShow ran for this opening.
    bool m_aberta = false;

    QTabWidget* m_abas = nullptr;
    QWidget* tsGerar = nullptr;
    QWidget* tsSelecionarArquivos = nullptr;
    QWidget* tsSQL = nullptr;
    QComboBox* CbMes = nullptr;
    QLineEdit* edCaminho = nullptr;
    QPushButton* btnAbrir = nullptr;
    QCheckBox* ckPastas = nullptr;
    QLineEdit* edEmpresa = nullptr;
    QPushButton* btnEntidade = nullptr;
    QLabel* lblNome = nullptr;
    QLineEdit* edDoc = nullptr;
    QLineEdit* EdCodAudesp = nullptr;
    QLabel* lblStatus = nullptr;
    QProgressBar* GParte = nullptr;
    QProgressBar* GTodos = nullptr;
    QTableView* GridArquivos = nullptr;
    QLabel* lblSequencia_Condia_TCE = nullptr;
    QPushButton* BtnGerar = nullptr;
    QPushButton* BtnCancelar = nullptr;
    QPushButton* btnLog = nullptr;
    QLineEdit* EdPesquisa = nullptr;
    QLabel* lblContador = nullptr;
    QCheckBox* CkTodos = nullptr;
    QCheckBox* ckMesAntProj = nullptr;
    QCheckBox* ckctrPag = nullptr;
    QCheckBox* ckGerarSaldoZerado = nullptr;
    QComboBox* cbBalanCorr = nullptr;
    QLineEdit* EDTContacontab = nullptr;
    QPlainTextEdit* MemoSql = nullptr;
    QCheckBox* ckconciban = nullptr;
    // Group and layout boxes in the form's order (the boxes the marking loops walk).
    std::vector<QCheckBox*> m_caixas;
    // One block of the layouts page: its heading, its boxes, and the rows under them (a widget
    // across the grid, or a caption and its box).
    struct BlocoLayouts {
        QLayout* cabecalho = nullptr;
        std::vector<QWidget*> caixas;
        std::vector<std::pair<QWidget*, QWidget*>> linhas;
    };
    std::vector<BlocoLayouts> m_blocos;
    QScrollArea* m_areaLayouts = nullptr;
    QGridLayout* m_gradeLayouts = nullptr;
    int m_colunas = 0;
    std::vector<QCheckBox*> m_anuais;
    // Inputs locked while a run is going.
    std::vector<QWidget*> m_entradas;
};
