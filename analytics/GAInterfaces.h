#pragma once
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

// Ordered name/value list of a hit (URL parameters, or event parameters).
class TListaParametros {
public:
    // Replaces the value of `nome` in place; an empty value removes the entry, or adds nothing.
    // So a parameter whose value is empty is never sent.
    void Define(const QString& nome, const QString& valor);
    // Appends the pair, also with an empty value (an event's own list keeps those).
    void Adiciona(const QString& nome, const QString& valor);

    QString Valor(const QString& nome) const;
    bool Contem(const QString& nome) const;
    qsizetype Tamanho() const { return fEntradas.size(); }
    const QList<QPair<QString, QString>>& Entradas() const { return fEntradas; }
    // "name=value" entries joined by "&", in list order, nothing encoded.
    QString Junta() const;

private:
    QList<QPair<QString, QString>> fEntradas;
};

class IGoogleAppInfo {
public:
    virtual ~IGoogleAppInfo() = default;
    virtual QString AppName() const = 0;
    virtual IGoogleAppInfo& AppName(const QString& valor) = 0;
    virtual QString AppVersion() const = 0;
    virtual IGoogleAppInfo& AppVersion(const QString& valor) = 0;
    virtual QString AppID() const = 0;
    virtual IGoogleAppInfo& AppID(const QString& valor) = 0;
    virtual QString AppInstalerID() const = 0;
    virtual IGoogleAppInfo& AppInstalerID(const QString& valor) = 0;
    virtual QString AppLicense() const = 0;
    virtual IGoogleAppInfo& AppLicense(const QString& valor) = 0;
    virtual QString AppEdition() const = 0;
    virtual IGoogleAppInfo& AppEdition(const QString& valor) = 0;
    // "an" = name, a blank and version; the other texts are not sent.
    virtual void PrepareParams(TListaParametros& params) const = 0;
};

// The analytics client. Setters and hit operations answer the client itself so that calls chain.
class IGoogleAnalytics {
public:
    virtual ~IGoogleAnalytics() = default;
    virtual QString GooglePropertyID() const = 0;
    virtual IGoogleAnalytics& GooglePropertyID(const QString& valor) = 0;
    virtual QString ClienteID() const = 0;
    virtual IGoogleAnalytics& ClienteID(const QString& valor) = 0;
    virtual QString UserID() const = 0;
    virtual IGoogleAnalytics& UserID(const QString& valor) = 0;
    virtual QString SystemPlatform() const = 0;
    virtual QString ScreenResolution() const = 0;
    virtual QString URL() const = 0;
    virtual IGoogleAnalytics& URL(const QString& valor) = 0;
    virtual std::shared_ptr<IGoogleAppInfo> AppInfo() const = 0;

    // Hits: each returns as soon as its thread is started and reports no outcome. A blank
    // measurement id raises an error and sends nothing.
    virtual IGoogleAnalytics& Event(const QString& acao, const TListaParametros* params = nullptr) = 0;
    virtual IGoogleAnalytics& Exception(const QString& descricao, bool fatal) = 0;
    virtual IGoogleAnalytics& ScreenView(const QString& tela) = 0;
    virtual IGoogleAnalytics& PageView(const QString& pagina, const QString& titulo) = 0;
    virtual IGoogleAnalytics& FirstVisit(const QString& pagina, const QString& titulo) = 0;
    virtual IGoogleAnalytics& FormOpen(const QString& nomeForm) = 0;
    virtual IGoogleAnalytics& StartSession(const QString& pagina, const QString& titulo) = 0;
    virtual IGoogleAnalytics& EndSession() = 0;

    // Run on the hit's own thread: the common parameters, then the sending.
    virtual void PrepareParams(TListaParametros& params) = 0;
    virtual void SendRequest(const TListaParametros& params, const TListaParametros* corpo) = 0;
};

class ICommand {
public:
    virtual ~ICommand() = default;
    virtual ICommand& Execute() = 0;
};

class IInvoker {
public:
    virtual ~IInvoker() = default;
    virtual IInvoker& Add(std::shared_ptr<ICommand> comando) = 0;
    // Starts each command on a thread of its own and returns at once.
    virtual IInvoker& Execute() = 0;
};

// Page view and first visit carry the same fields.
class IGoogleDocumento {
public:
    virtual ~IGoogleDocumento() = default;
    virtual QString DocumentHostName() const = 0;
    virtual IGoogleDocumento& DocumentHostName(const QString& valor) = 0;
    virtual QString Page() const = 0;
    virtual IGoogleDocumento& Page(const QString& valor) = 0;
    virtual QString Title() const = 0;
    virtual IGoogleDocumento& Title(const QString& valor) = 0;
    // The command, ready for an invoker; sends nothing by itself.
    virtual std::shared_ptr<ICommand> Send() = 0;
};
class IGooglePageView : public IGoogleDocumento {};
class IGoogleFirstVisit : public IGoogleDocumento {};

class IGoogleScreenView {
public:
    virtual ~IGoogleScreenView() = default;
    virtual QString ScreenName() const = 0;
    virtual IGoogleScreenView& ScreenName(const QString& valor) = 0;
    virtual std::shared_ptr<ICommand> Send() = 0;
};

class IGoogleEvent {
public:
    virtual ~IGoogleEvent() = default;
    virtual QString Action() const = 0;
    virtual IGoogleEvent& Action(const QString& valor) = 0;
    virtual const TListaParametros& EventParams() const = 0;
    // The event keeps its own copy: the caller may drop its list at once.
    virtual IGoogleEvent& EventParams(const TListaParametros& valor) = 0;
    virtual IGoogleEvent& EventParam(const QString& nome, const QString& valor) = 0;
    virtual std::shared_ptr<ICommand> Send() = 0;
};

class IGoogleException {
public:
    virtual ~IGoogleException() = default;
    virtual QString Description() const = 0;
    virtual IGoogleException& Description(const QString& valor) = 0;
    virtual bool isFatal() const = 0;
    virtual IGoogleException& isFatal(bool valor) = 0;
    virtual std::shared_ptr<ICommand> Send() = 0;
};

class IGoogleAnalyticsFactory {
public:
    virtual ~IGoogleAnalyticsFactory() = default;
    virtual std::shared_ptr<IGoogleAppInfo> AppInfo() = 0;
    virtual std::shared_ptr<IGoogleScreenView> ScreeView(std::shared_ptr<IGoogleAnalytics> pai) = 0;
    virtual std::shared_ptr<IGooglePageView> PageView(std::shared_ptr<IGoogleAnalytics> pai) = 0;
    virtual std::shared_ptr<IGoogleFirstVisit> FirstVisit(std::shared_ptr<IGoogleAnalytics> pai) = 0;
    virtual std::shared_ptr<IGoogleEvent> Event(std::shared_ptr<IGoogleAnalytics> pai) = 0;
    virtual std::shared_ptr<IGoogleException> Exception(std::shared_ptr<IGoogleAnalytics> pai) = 0;
};
