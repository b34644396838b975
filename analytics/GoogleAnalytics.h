#pragma once
#include "analytics/GAInterfaces.h"
#include "analytics/GoogleAnalyticsComandos.h"

#include <QString>

#include <atomic>
#include <functional>

// What the client takes from outside: its settings and the few facts of the module it reports.
// Each source has a default that reads the module; tests replace them.
struct TFontesGoogleAnalytics {
    // Measurement id ("G-" and ten upper-case letters and digits). Default: VORM_ANALYTICS_ID.
    std::function<QString()> MeasurementId;
    // Base address of the collection service, e.g. "https://host". Default: VORM_ANALYTICS_URL.
    // Unset: no hit is ever sent.
    std::function<QString()> Endereco;
    // Login of the logged-in user. Default: vLoginUsuario.
    std::function<QString()> Login;
    // City and state of the client record. Default: the main data module's client record.
    std::function<QString()> Cidade;
    std::function<QString()> Estado;
    // Whether a hit may leave the machine. Default: ConectadoAInternet (Conectividade.h).
    std::function<bool()> Conectado;
};
TFontesGoogleAnalytics& FontesGoogleAnalytics();

// The analytics client: one per process. Hits go out as one HTTP GET each, on a thread of their own.
class TGoogleAnalytics : public IGoogleAnalytics, public std::enable_shared_from_this<TGoogleAnalytics> {
public:
    // Sets id and user id of the process-wide client and returns it, creating it on first use
    // (reads and completes the [analytics] section of the suite settings file).
    static std::shared_ptr<IGoogleAnalytics> New(const QString& googlePropertyID, const QString& userID);
    // End of the process: waits up to 500 ms for the hits still running, makes the rest give up and
    // forgets the client (the next New creates another).
    static void Libera();

    QString GooglePropertyID() const override { return fPropertyID.Le(); }
    IGoogleAnalytics& GooglePropertyID(const QString& v) override;
    QString ClienteID() const override { return fClienteID.Le(); }
    IGoogleAnalytics& ClienteID(const QString& v) override;
    QString UserID() const override { return fUserID.Le(); }
    IGoogleAnalytics& UserID(const QString& v) override;
    QString SystemPlatform() const override { return fSistema; }
    QString ScreenResolution() const override { return fResolucao; }
    QString URL() const override { return fURL.Le(); }
    IGoogleAnalytics& URL(const QString& v) override;
    std::shared_ptr<IGoogleAppInfo> AppInfo() const override { return fAppInfo; }

    IGoogleAnalytics& Event(const QString& acao, const TListaParametros* params = nullptr) override;
    IGoogleAnalytics& Exception(const QString& descricao, bool fatal) override;
    IGoogleAnalytics& ScreenView(const QString& tela) override;
    IGoogleAnalytics& PageView(const QString& pagina, const QString& titulo) override;
    IGoogleAnalytics& FirstVisit(const QString& pagina, const QString& titulo) override;
    IGoogleAnalytics& FormOpen(const QString& nomeForm) override;
    IGoogleAnalytics& StartSession(const QString& pagina, const QString& titulo) override;
    IGoogleAnalytics& EndSession() override;

    void PrepareParams(TListaParametros& params) override;
    void SendRequest(const TListaParametros& params, const TListaParametros* corpo) override;

    // Seconds of the last hit operation (0 before the first and after EndSession).
    qint64 UltimoHit() const { return fUltimoHit.load(); }
    bool PrimeiraVisita() const { return fPrimeiraVisita.load(); }
    // Hits whose thread is still running.
    int HitsEmCurso() const { return fHits->EmCurso(); }

    TGoogleAnalytics(const QString& googlePropertyID, const QString& userID);

private:
    void verificaPropertyID() const;
    IGoogleAnalytics& dispara(std::shared_ptr<ICommand> comando);

    TTextoCompartilhado fPropertyID, fClienteID, fUserID, fURL;
    QString fSistema, fVersaoSistema, fResolucao, fProfundidade, fCidade, fEstado, fPais;
    std::shared_ptr<IGoogleAppInfo> fAppInfo;
    qint64 fInicioSessao = 0;
    std::atomic<qint64> fContador{0};
    std::atomic<qint64> fUltimoHit{0};
    std::atomic<bool> fPrimeiraVisita{true};
    std::shared_ptr<THitsEmCurso> fHits = std::make_shared<THitsEmCurso>();
    std::function<bool()> fConectado;
};

// The process-wide client, created on first use with the measurement id of the settings; on every
// call the application name "Ramox", the executable's version and the logged-in user's login are
// set again.
std::shared_ptr<IGoogleAnalytics> GoogleAnalyticsInstance();

// Local wall-clock time in whole seconds since 1970, taken as if it were UTC.
qint64 SegundosLocais();

// The whole address encoded once: in the query every character below 33 or above 127 and each of
// * < > # % { } | \ ^ [ ] ` " becomes "%" and two upper-case hex digits per UTF-8 byte, except a
// "%" already followed by two hex digits; everything else, "?", "&" and "=" among them, stays.
QByteArray CodificaEndereco(const QString& endereco);
