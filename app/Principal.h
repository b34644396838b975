#pragma once
#include "core/data/EvCriptografa.h"

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>

class QLabel;
class QMdiArea;
class QPushButton;
class QStackedWidget;
class QToolBox;
class QToolButton;
class TfrmZylModulo;

// The module's main window: banner with the exit button, navigation ("Gerar Arquivos",
// "Entidades", "Responsáveis"), the area where the generator screen runs as a maximised child,
// and the status bar with the clock and the user's name.
//
// Creating it takes the logged-in user over (see CarregaUsuario) and starts the task that builds
// the document-flow client (core/IFluxoVorm.h). The main data module DM must exist.
class TFrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmPrincipal(const TfrmZylModulo& usuario, QWidget* parent = nullptr);
    ~TFrmPrincipal() override;

    QWidget* Panel2;
    QLabel* Image1;
    QToolButton* SbSair;
    QToolBox* RzGroupBar2;
    // Flat buttons: reached with Tab, pressed with Space, focus drawn as a white frame.
    QPushButton* PnGerar;
    QPushButton* PnEntidades;
    QToolButton* SBResponsavel;
    QStackedWidget* Centro;
    QWidget* PCenter;
    QMdiArea* AreaFilhos;
    QLabel* RzUser;
    QLabel* Relogio;
    // Holds the user code while the user's row of SENHA is read; the permission text ends here.
    TEvCriptografa Crip;

    // The generator screen's child window while one is open.
    QMdiSubWindow* Filho() const { return m_filho; }

    void PnGerarClick();
    void PnEntidadesClick();
    void SBResponsavelClick();
    void SbSairClick();
    // Ends the module as "Sair" does, without asking (the system asked for it): open dialogs are
    // closed, a run going is stopped, the generator screen closes keeping its settings, then
    // Terminar is emitted.
    void Encerra();

    // Caption: with the marker file in the work folder, its date and the version; else empty.
    static QString TituloJanela();
    static QString ArquivoMarcador();
    static QString VersaoArquivo();

    static QColor CorPainel();
    static QColor CorPainelDestacado();

signals:
    // The user confirmed leaving; the program body ends the application.
    void Terminar();

protected:
    // Closing the window closes the open screen first, so that it keeps its settings.
    void closeEvent(QCloseEvent* evento) override;

private:
    void CarregaUsuario(const TfrmZylModulo& usuario);
    void IniciaFluxo();
    bool FechaFilho(); // false when the open screen refused to close

    QPointer<QMdiSubWindow> m_filho;
};
