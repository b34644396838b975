#pragma once
#include "analytics/GAInterfaces.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

// A text that one thread replaces while others read it: readers always get a whole value.
class TTextoCompartilhado {
public:
    QString Le() const;
    void Grava(const QString& valor);

private:
    mutable std::mutex fMutex;
    QString fValor;
};

// The hits whose thread has not ended yet. The end of the program waits a little for them and
// then makes the rest give up, so that it never hangs on a slow or silent collection server.
class THitsEmCurso {
public:
    void Inicia();
    void Termina();
    int EmCurso() const;
    bool Encerrando() const { return fEncerrando.load(); }
    // Waits up to `espera` for the hits' threads, then asks those still running to give up; true
    // when none was left.
    bool Encerra(std::chrono::milliseconds espera);

private:
    mutable std::mutex fMutex;
    std::condition_variable fFim;
    int fEmCurso = 0;
    std::atomic<bool> fEncerrando{false};
};

class TGoogleAppInfo : public IGoogleAppInfo {
public:
    static std::shared_ptr<IGoogleAppInfo> New();

    QString AppName() const override { return fAppName.Le(); }
    IGoogleAppInfo& AppName(const QString& v) override { return grava(fAppName, v); }
    QString AppVersion() const override { return fAppVersion.Le(); }
    IGoogleAppInfo& AppVersion(const QString& v) override { return grava(fAppVersion, v); }
    QString AppID() const override { return fAppID.Le(); }
    IGoogleAppInfo& AppID(const QString& v) override { return grava(fAppID, v); }
    QString AppInstalerID() const override { return fAppInstalerID.Le(); }
    IGoogleAppInfo& AppInstalerID(const QString& v) override { return grava(fAppInstalerID, v); }
    QString AppLicense() const override { return fAppLicense.Le(); }
    IGoogleAppInfo& AppLicense(const QString& v) override { return grava(fAppLicense, v); }
    QString AppEdition() const override { return fAppEdition.Le(); }
    IGoogleAppInfo& AppEdition(const QString& v) override { return grava(fAppEdition, v); }
    void PrepareParams(TListaParametros& params) const override;

private:
    IGoogleAppInfo& grava(TTextoCompartilhado& campo, const QString& v) {
        campo.Grava(v);
        return *this;
    }
    TTextoCompartilhado fAppName, fAppVersion, fAppID, fAppInstalerID, fAppLicense, fAppEdition;
};

// Starts each of its commands on a thread of its own. The hits' threads are counted in `hits`
// (a set of its own when none is given).
class TGoogleAnalyticsInvoker : public IInvoker {
public:
    static std::shared_ptr<IInvoker> New(std::shared_ptr<THitsEmCurso> hits = nullptr);
    explicit TGoogleAnalyticsInvoker(std::shared_ptr<THitsEmCurso> hits);

    IInvoker& Add(std::shared_ptr<ICommand> comando) override;
    IInvoker& Execute() override;

private:
    std::shared_ptr<THitsEmCurso> fHits;
    QList<std::shared_ptr<ICommand>> fList;
};

class TGoogleAnalyticsFactory : public IGoogleAnalyticsFactory {
public:
    static std::shared_ptr<IGoogleAnalyticsFactory> New();

    std::shared_ptr<IGoogleAppInfo> AppInfo() override;
    std::shared_ptr<IGoogleScreenView> ScreeView(std::shared_ptr<IGoogleAnalytics> pai) override;
    std::shared_ptr<IGooglePageView> PageView(std::shared_ptr<IGoogleAnalytics> pai) override;
    std::shared_ptr<IGoogleFirstVisit> FirstVisit(std::shared_ptr<IGoogleAnalytics> pai) override;
    std::shared_ptr<IGoogleEvent> Event(std::shared_ptr<IGoogleAnalytics> pai) override;
    std::shared_ptr<IGoogleException> Exception(std::shared_ptr<IGoogleAnalytics> pai) override;
};
