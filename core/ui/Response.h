#pragma once
#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <memory>

class QWidget;
class TDataSet;
class TField;

enum class TResponseType { Success, Error, Warning, Info };

// The reply of a REST call as the response reads it.
struct TRespostaRest {
    int status = 0;
    QString contentType;
    QByteArray corpo;
};

// The outcome of an operation the user must see: a kind, message lines and the control or data
// field to correct. Filled on any thread, shown by a TResponseHandler on the GUI thread. The kind
// is that of the last entry added; the first control name and the first field given are kept.
class IResponse {
public:
    virtual ~IResponse() = default;

    virtual bool IniciouTransacao() const = 0;
    virtual QString ComponenteFocus() const = 0;
    // Name of the field to correct (empty: none).
    virtual QString FieldFocus() const = 0;
    virtual bool IsNotSuccess() const = 0;
    virtual bool IsSuccess() const = 0;
    virtual QString Mensagem() const = 0;
    virtual TResponseType Tipo() const = 0;
    virtual bool ShowMessageOnSucess() const = 0;

    virtual IResponse& ErrorIf(bool ACondition, const QString& AMensagem) = 0;
    virtual IResponse& ErrorIfNot(bool ACondition, const QString& AMensagem) = 0;
    virtual IResponse& ErrorIfAssigned(const void* AObject, const QString& AMensagem) = 0;
    virtual IResponse& ErrorIfNotAssigned(const void* AObject, const QString& AMensagem) = 0;
    virtual IResponse& ErrorIfEmpty(const QString& AText, const QString& AMensagem) = 0;
    virtual IResponse& ErrorIfNotEmpty(const QString& AText, const QString& AMensagem) = 0;

    // Per kind: with a control name (the kind changes even for an empty message), with a control,
    // with a field (an empty message changes nothing), with a field and "%s"/"%d" arguments, and
    // the kind alone.
    virtual IResponse& Error(const QString& AMensagem, const QString& AComponente) = 0;
    virtual IResponse& Error(const QString& AMensagem, const QWidget* AComponent) = 0;
    virtual IResponse& Error(const QString& AMensagem, const TField& AField) = 0;
    virtual IResponse& Error(const QString& AMensagem, const TField& AField, const QVariantList& AArgs) = 0;
    virtual IResponse& Error() = 0;
    virtual IResponse& Warning(const QString& AMensagem, const QString& AComponente) = 0;
    virtual IResponse& Warning(const QString& AMensagem, const QWidget* AComponent) = 0;
    virtual IResponse& Warning(const QString& AMensagem, const TField& AField) = 0;
    virtual IResponse& Warning(const QString& AMensagem, const TField& AField, const QVariantList& AArgs) = 0;
    virtual IResponse& Warning() = 0;
    virtual IResponse& Info(const QString& AMensagem, const QString& AComponente) = 0;
    virtual IResponse& Info(const QString& AMensagem, const QWidget* AComponent) = 0;
    virtual IResponse& Info(const QString& AMensagem, const TField& AField) = 0;
    virtual IResponse& Info(const QString& AMensagem, const TField& AField, const QVariantList& AArgs) = 0;
    virtual IResponse& Info() = 0;

    // Fills the response from a failed reply: from the rows of `ADataSet` (columns "field",
    // "error", "warning", "info"; the rows are consumed) or from its JSON body.
    virtual IResponse& LoadResponse(const TRespostaRest& ARestResponse, TDataSet* ADataSet = nullptr) = 0;
    virtual void SetShowMessageOnSucess(bool AValue) = 0;
    virtual void AddMensagem(const QString& AMensagem) = 0;
    virtual void SetFieldFocus(const QString& AFieldName) = 0;
    virtual void SetComponenteFocus(const QString& AComponente) = 0;
    virtual void SetIniciouTransacao(bool AValue) = 0;
};

std::shared_ptr<IResponse> NovaResposta();

// Shows a response to the user with the dialog kit and puts the focus on the control to correct
// (bringing its tab page forward). Data-aware controls are found by their "DataField" property.
class IResponseHandler {
public:
    virtual ~IResponseHandler() = default;
    // True for a success.
    virtual bool Handle(const IResponse& AResponse) = 0;
};

class TResponseHandler : public IResponseHandler {
public:
    explicit TResponseHandler(QWidget* AOwner) : m_owner(AOwner) {}
    static std::unique_ptr<IResponseHandler> New(QWidget* AOwner) {
        return std::make_unique<TResponseHandler>(AOwner);
    }
    bool Handle(const IResponse& AResponse) override;

private:
    QWidget* m_owner;
};

// The control of `dono` (depth first) whose "DataField" names the field, any letter case; or null.
QWidget* ControleDoCampo(QWidget* dono, const QString& campo);
// Moves the focus to the control named `nome` inside `dono`, making its tab pages current.
void FocaControle(QWidget* dono, const QString& nome);
