/*
 * Holds the parameter list, the thread-shared helpers, the commands behind each kind of hit, and
 * the factory and invoker that create and run them. A hit object is both the interface its caller
 * fills in and the command that runs: Send returns the same object under its command type, and the
 * invoker executes it on a detached thread. There TComandoGA fixes the sequence of common
 * parameters, own entries, event parameters and sending, and the subclasses supply only their own
 * parts. THitsEmCurso counts the running threads so that the end of the process can wait for them.
 */
#include "analytics/GoogleAnalyticsComandos.h"

#include <system_error>
#include <thread>

// ---- name/value list ----

void TListaParametros::Define(const QString& nome, const QString& valor) {
    // Only the first entry with the name is touched, and the return right after it means the loop
    // never goes on over a list that removeAt has shifted. With "v=2" in the list, defining "v" as
    // "3" keeps its position, and defining it as empty takes it out.
    for (qsizetype i = 0; i < fEntradas.size(); ++i) {
        if (fEntradas[i].first != nome)
            continue;
        if (valor.isEmpty())
            fEntradas.removeAt(i);
        else
            fEntradas[i].second = valor;
        return;
    }
    if (!valor.isEmpty())
        fEntradas.append({nome, valor});
}

// Does not look for an existing entry, so the same name can appear twice.
void TListaParametros::Adiciona(const QString& nome, const QString& valor) {
    fEntradas.append({nome, valor});
}

// The first match wins. A missing name and an empty value both give an empty text; Contem tells
// them apart.
QString TListaParametros::Valor(const QString& nome) const {
    for (const auto& e : fEntradas)
        if (e.first == nome)
            return e.second;
    return {};
}

bool TListaParametros::Contem(const QString& nome) const {
    for (const auto& e : fEntradas)
        if (e.first == nome)
            return true;
    return false;
}

// The entries ("v", "2") and ("en", "error") give "v=2&en=error"; an empty list gives an empty
// text.
QString TListaParametros::Junta() const {
    QStringList partes;
    for (const auto& e : fEntradas)
        partes << e.first + QLatin1Char('=') + e.second;
    return partes.join(QLatin1Char('&'));
}

// ---- shared state helpers ----

QString TTextoCompartilhado::Le() const {
    // The returned copy is made before the lock is released, so a concurrent Grava cannot change
    // the text halfway through.
    std::lock_guard trava(fMutex);
    return fValor;
}

void TTextoCompartilhado::Grava(const QString& valor) {
    std::lock_guard trava(fMutex);
    fValor = valor;
}

void THitsEmCurso::Inicia() {
    std::lock_guard trava(fMutex);
    ++fEmCurso;
}

void THitsEmCurso::Termina() {
    std::lock_guard trava(fMutex);
    --fEmCurso;
    // Wakes Encerra, which tests the count again and goes on waiting while other hits run.
    fFim.notify_all();
}

int THitsEmCurso::EmCurso() const {
    std::lock_guard trava(fMutex);
    return fEmCurso;
}

bool THitsEmCurso::Encerra(std::chrono::milliseconds espera) {
    // The hits in flight get the whole wait to finish; only those still running after it give up.
    std::unique_lock trava(fMutex);
    // Waiting releases the mutex, without which Termina could not lower the count. The result is
    // false when hits are still running after `espera`; with none running it returns true at once.
    const bool nenhum = fFim.wait_for(trava, espera, [this] { return fEmCurso == 0; });
    // Set even when the count reached zero, so a hit that starts later on the same counter gives
    // up in SendRequest too.
    fEncerrando = true;
    return nenhum;
}

// ---- application info ----

std::shared_ptr<IGoogleAppInfo> TGoogleAppInfo::New() {
    return std::make_shared<TGoogleAppInfo>();
}

void TGoogleAppInfo::PrepareParams(TListaParametros& params) const {
    // "Ramox" and "1.2" give "Ramox 1.2". The blank keeps the value from being empty, so "an" is
    // present even with neither text set.
    params.Define(QStringLiteral("an"), AppName() + QLatin1Char(' ') + AppVersion());
}

// ---- invoker ----

std::shared_ptr<IInvoker> TGoogleAnalyticsInvoker::New(std::shared_ptr<THitsEmCurso> hits) {
    return std::make_shared<TGoogleAnalyticsInvoker>(std::move(hits));
}

// A null counter is replaced by a private one, so Execute can use fHits without testing it.
TGoogleAnalyticsInvoker::TGoogleAnalyticsInvoker(std::shared_ptr<THitsEmCurso> hits)
    : fHits(hits ? std::move(hits) : std::make_shared<THitsEmCurso>()) {}

IInvoker& TGoogleAnalyticsInvoker::Add(std::shared_ptr<ICommand> comando) {
    fList.append(std::move(comando));
    return *this;
}

// The list is not emptied, so a second call would run the same commands again.
IInvoker& TGoogleAnalyticsInvoker::Execute() {
    for (const auto& comando : fList) {
        // Counted before the thread exists: if the thread counted itself, Encerra could see zero
        // while a hit was just starting.
        fHits->Inicia();
        try {
            // The thread keeps its command and the count alive; nobody joins it.
            std::thread([comando, hits = fHits] {
                try {
                    comando->Execute();
                } catch (...) {
                    // a hit that fails is dropped without a word
                }
                // Stands after the inner try, so the count also drops for a hit that failed;
                // otherwise Encerra would wait its full time for nothing.
                hits->Termina();
            }).detach();
        } catch (const std::system_error&) {
            // The thread could not be created, so its own Termina will not run and the count is
            // undone here. The hit is lost and the loop goes on with the next command.
            fHits->Termina();
        }
    }
    return *this;
}

// ---- commands ----

namespace {

// What every command does on its thread: the common parameters, its own entries, the sending.
class TComandoGA : public ICommand, public std::enable_shared_from_this<TComandoGA> {
public:
    explicit TComandoGA(const std::shared_ptr<IGoogleAnalytics>& pai) : fParent(pai) {}

    ICommand& Execute() override {
        // The client may already be gone at the end of the program: then there is nothing to send.
        const auto pai = fParent.lock();
        // From here on `pai` is a strong reference, so the client cannot be destroyed before this
        // hit has finished with it.
        if (!pai)
            return *this;
        TListaParametros params;
        // Common parameters come first, so a command's own entry follows them in the address and
        // would replace a common one of the same name.
        pai->PrepareParams(params);
        Entradas(params);
        TListaParametros corpo;
        // The null pointer tells SendRequest that the hit has no event parameters, as with page
        // views and first visits.
        const bool temCorpo = Corpo(*pai, corpo);
        pai->SendRequest(params, temCorpo ? &corpo : nullptr);
        return *this;
    }

protected:
    virtual void Entradas(TListaParametros& params) const = 0;
    // The event parameters of the hit; false when it has none.
    virtual bool Corpo(IGoogleAnalytics&, TListaParametros&) const { return false; }
    // Shares ownership of this same object, so the caller may drop its interface pointer while the
    // thread keeps the command alive. It needs an object made through a shared_ptr, as the factory
    // does. Fields must be set before the command is executed, since the thread reads them without
    // a lock.
    std::shared_ptr<ICommand> comando() { return shared_from_this(); }

private:
    // Weak, so that a hit waiting to run does not keep the client alive after Libera.
    std::weak_ptr<IGoogleAnalytics> fParent;
};

// Page view and first visit differ only in the event name. The host name stays with the command.
template <class Interface> class TGoogleAnalyticsDocumento : public TComandoGA, public Interface {
public:
    TGoogleAnalyticsDocumento(const std::shared_ptr<IGoogleAnalytics>& pai, const char* evento)
        : TComandoGA(pai), fEvento(evento) {}

    QString DocumentHostName() const override { return fHostName; }
    IGoogleDocumento& DocumentHostName(const QString& v) override { return grava(fHostName, v); }
    QString Page() const override { return fPage; }
    IGoogleDocumento& Page(const QString& v) override { return grava(fPage, v); }
    QString Title() const override { return fTitle; }
    IGoogleDocumento& Title(const QString& v) override { return grava(fTitle, v); }
    std::shared_ptr<ICommand> Send() override { return comando(); }

protected:
    void Entradas(TListaParametros& params) const override {
        params.Define(QStringLiteral("en"), QLatin1String(fEvento));
        // Define skips empty values, so a missing page or title leaves its parameter out
        // altogether.
        params.Define(QStringLiteral("dl"), fPage);
        params.Define(QStringLiteral("dt"), fTitle);
    }

private:
    IGoogleDocumento& grava(QString& campo, const QString& v) {
        campo = v;
        return *this;
    }
    // Only the pointer is kept, so the text must outlive the command; the factory passes string
    // literals.
    const char* fEvento;
    QString fHostName, fPage, fTitle;
};

class TGoogleAnalyticsScreenView : public TComandoGA, public IGoogleScreenView {
public:
    using TComandoGA::TComandoGA;
    QString ScreenName() const override { return fScreenName; }
    IGoogleScreenView& ScreenName(const QString& v) override {
        fScreenName = v;
        return *this;
    }
    std::shared_ptr<ICommand> Send() override { return comando(); }

protected:
    void Entradas(TListaParametros& params) const override {
        params.Define(QStringLiteral("en"), QStringLiteral("screen_view"));
    }
    bool Corpo(IGoogleAnalytics& pai, TListaParametros& corpo) const override {
        // The application name is read from the client when the hit runs, not when the screen view
        // was requested.
        corpo.Adiciona(QStringLiteral("app_name"), pai.AppInfo()->AppName());
        corpo.Adiciona(QStringLiteral("screen_name"), fScreenName);
        return true;
    }

private:
    QString fScreenName;
};

class TGoogleAnalyticsEvent : public TComandoGA, public IGoogleEvent {
public:
    using TComandoGA::TComandoGA;
    QString Action() const override { return fAction; }
    IGoogleEvent& Action(const QString& v) override {
        fAction = v;
        return *this;
    }
    const TListaParametros& EventParams() const override { return fParams; }
    // Replaces the whole list, whereas EventParam appends to it: calling this one last discards
    // the pairs added before.
    IGoogleEvent& EventParams(const TListaParametros& v) override {
        fParams = v;
        return *this;
    }
    IGoogleEvent& EventParam(const QString& nome, const QString& valor) override {
        fParams.Adiciona(nome, valor);
        return *this;
    }
    std::shared_ptr<ICommand> Send() override { return comando(); }

protected:
    // An empty action leaves the hit without "en".
    void Entradas(TListaParametros& params) const override { params.Define(QStringLiteral("en"), fAction); }
    // Answers true even for an empty list; SendRequest then simply finds nothing to add.
    bool Corpo(IGoogleAnalytics&, TListaParametros& corpo) const override {
        corpo = fParams;
        return true;
    }

private:
    QString fAction;
    TListaParametros fParams;
};

class TGoogleAnalyticsException : public TComandoGA, public IGoogleException {
public:
    using TComandoGA::TComandoGA;
    QString Description() const override { return fDescription; }
    IGoogleException& Description(const QString& v) override {
        fDescription = v;
        return *this;
    }
    bool isFatal() const override { return fisFatal; }
    IGoogleException& isFatal(bool v) override {
        fisFatal = v;
        return *this;
    }
    std::shared_ptr<ICommand> Send() override { return comando(); }

protected:
    void Entradas(TListaParametros& params) const override {
        params.Define(QStringLiteral("en"), QStringLiteral("error"));
    }
    bool Corpo(IGoogleAnalytics&, TListaParametros& corpo) const override {
        corpo.Adiciona(QStringLiteral("description"), fDescription);
        // The flag travels as text, "-1" for fatal and "0" for not fatal. Neither is empty, so it
        // is sent in both cases.
        corpo.Adiciona(QStringLiteral("fatal"), fisFatal ? QStringLiteral("-1") : QStringLiteral("0"));
        return true;
    }

private:
    QString fDescription;
    bool fisFatal = false;
};

} // namespace

// ---- factory ----

std::shared_ptr<IGoogleAnalyticsFactory> TGoogleAnalyticsFactory::New() {
    return std::make_shared<TGoogleAnalyticsFactory>();
}

std::shared_ptr<IGoogleAppInfo> TGoogleAnalyticsFactory::AppInfo() {
    return TGoogleAppInfo::New();
}

// The strong reference `pai` lasts only for the call; the command built here keeps a weak one. The
// same holds for the other commands below.
std::shared_ptr<IGoogleScreenView> TGoogleAnalyticsFactory::ScreeView(std::shared_ptr<IGoogleAnalytics> pai) {
    return std::make_shared<TGoogleAnalyticsScreenView>(pai);
}

// Shares its implementation with FirstVisit; the template argument gives each its own interface
// type, and the literal is what goes out as "en".
std::shared_ptr<IGooglePageView> TGoogleAnalyticsFactory::PageView(std::shared_ptr<IGoogleAnalytics> pai) {
    return std::make_shared<TGoogleAnalyticsDocumento<IGooglePageView>>(pai, "page_view");
}

std::shared_ptr<IGoogleFirstVisit>
TGoogleAnalyticsFactory::FirstVisit(std::shared_ptr<IGoogleAnalytics> pai) {
    return std::make_shared<TGoogleAnalyticsDocumento<IGoogleFirstVisit>>(pai, "first_visit");
}

std::shared_ptr<IGoogleEvent> TGoogleAnalyticsFactory::Event(std::shared_ptr<IGoogleAnalytics> pai) {
    return std::make_shared<TGoogleAnalyticsEvent>(pai);
}

std::shared_ptr<IGoogleException> TGoogleAnalyticsFactory::Exception(std::shared_ptr<IGoogleAnalytics> pai) {
    return std::make_shared<TGoogleAnalyticsException>(pai);
}
