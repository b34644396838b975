#include "app/Programa.h"

#include "analytics/SessaoGoogleAnalytics.h"
#include "app/Principal.h"
#include "app/ProgramaSinais.h"
#include "app/TelasModulo.h"
#include "app/ZylModulo.h"
#include "attachments/document_flow/FluxoVorm.h"
#include "chart_of_accounts/FabricaPCASPDM.h"
#include "chart_of_accounts/IPCASP.h"
#include "chart_of_accounts/dmPCASP.h"
#include "core/Aplicacao.h"
#include "core/DM.h"
#include "core/Dialogo.h"
#include "core/DmCadastros.h"
#include "core/RotinasGerais.h"
#include "core/data/Interposer.h"
#include "core/data/WorkFolder.h"
#include "core/dmFD.h"
#include "core/frmAppException.h"
#include "core/ui/Dialogs.h"
#include "core/ui/Traducoes.h"
#include "generators/anexos/GestorAnexosDireto.h"
#include "trial_balance/DmBalanceteAUDESP.h"

#include <QApplication>
#include <QThreadPool>

#include <memory>

namespace {

// Errors that reach the event loop go to the application's exception handler, as they did in
// every form of the suite.
class TAplicacao : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receptor, QEvent* evento) override {
        try {
            return QApplication::notify(receptor, evento);
        } catch (const EAplicacaoFinalizada&) {
            return false;
        } catch (...) {
            try {
                TfrmAppException::Instancia().AppException(std::current_exception());
            } catch (...) {
                // a failed reconnection was already shown; the loop goes on
            }
            return false;
        }
    }
};

} // namespace

QString ArquivoUsuario(const QStringList& argumentos) {
    const QString prefixo = QStringLiteral("--usuario=");
    for (const QString& a : argumentos)
        if (a.startsWith(prefixo))
            return a.mid(prefixo.size());
    return {};
}

int ExecutaPrograma(int argc, char** argv) {
    TAplicacao app(argc, argv);
    app.setApplicationName(QStringLiteral("VORM - Prestação de Contas TCE-RO"));
    app.setApplicationVersion(VersaoExe());
    CarregaTraducoes(app);
    InstalaKitDialogos();
    Interposer::Init(app.arguments(), LeVariavelAmbiente(QStringLiteral("VORM_CHAVE_DESENVOLVEDOR")));
    // Page views are reported from here on (the module's only hit); hits still running when the
    // program ends get up to 500 ms, then give up.
    TSessaoGoogleAnalytics analytics;

    int codigoFinal = 0;
    DefineFinalizaAplicacao([&codigoFinal](int codigo) {
        codigoFinal = codigo;
        QCoreApplication::exit(codigo);
    });
    TfrmAppException::Registra();
    TFabricaPCASPDM::Instala();
    RegistraTelasModulo();
    RegistraClassesAnexos();
    RegistraFluxoVorm();
    DefinePCASPAtivo([] { return DM && DM->PCASP_OBJ && DM->PCASP_OBJ->UtilizaPlano2018(); });

    // The user comes first: the suite hands it over before the module's windows exist.
    TfrmZylModulo usuario;
    if (const QString arquivo = ArquivoUsuario(app.arguments()); !arquivo.isEmpty()) {
        QString erro;
        if (!usuario.LeArquivo(arquivo, &erro))
            Mensagem(erro, TMsgDlgType::mtWarning);
    }

    // Before the client library attaches, so that it finds a handler and leaves the signals to it.
    TSinaisTermino sinais;
    sinais.Instala();

    int codigo = 0;
    try {
        auto pcasp = std::make_unique<TdmPCASP>();
        dmPCASP = pcasp.get();
        auto dm = std::make_unique<TDM>();
        auto fd = std::make_unique<TdmFD>();
        // The connections are attached: whatever handler the library set is replaced by ours.
        sinais.Instala();
        auto principal = std::make_unique<TFrmPrincipal>(usuario);
        auto cadastros = std::make_unique<TDmCadastros>(dm->Conexao);
        DmCadastros = cadastros.get();
        // Created after the main window, as the suite always did.
        auto balancete = std::make_unique<TDmBalanceteAUDESP>(dm->Conexao);
        // The computation's stops and questions reach the user through the suite's dialogs.
        balancete->OnMensagem = [](const QString& texto) {
            MensagemBotoes(texto, TMsgDlgType::mtInformation, mbOK);
        };
        balancete->OnPergunta = [](const QString& texto) {
            return Pergunta(texto, TMsgDlgType::mtConfirmation, mbYesNo) == mrYes;
        };
        DmBalanceteAUDESP = balancete.get();
        QObject::connect(principal.get(), &TFrmPrincipal::Terminar, &app, &QCoreApplication::quit);
        QObject::connect(&sinais, &TSinaisTermino::Recebido, principal.get(), &TFrmPrincipal::Encerra);
        principal->showMaximized();
        codigo = app.exec();
        principal.reset();
        cadastros.reset();
        DmBalanceteAUDESP = nullptr;
        balancete.reset();
        // The start-up task may still be building the document-flow client.
        QThreadPool::globalInstance()->waitForDone();
        fd.reset();
        dm.reset();
        dmPCASP = nullptr;
    } catch (const EAplicacaoFinalizada& e) {
        DmBalanceteAUDESP = nullptr;
        dmPCASP = nullptr;
        return e.codigo();
    } catch (...) {
        DmBalanceteAUDESP = nullptr;
        dmPCASP = nullptr;
        TfrmAppException::Instancia().AppException(std::current_exception());
        return codigoFinal != 0 ? codigoFinal : 1;
    }
    // A run stopped by a signal ends the program as the signal would.
    return TSinaisTermino::CodigoSaida(codigo);
}
