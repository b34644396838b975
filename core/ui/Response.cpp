/*
 * Builds up the outcome of an operation and then shows it to the user. NovaResposta hands out an
 * empty success; each call that adds an entry returns the same object, so calls can be chained,
 * and ends in one of three private helpers that update the kind, the text and the place to focus.
 * LoadResponse fills the same state from a REST reply. TResponseHandler::Handle reads it last: it
 * picks the dialog by kind, then turns the stored control or field name into a widget and focuses
 * it, so the response must be complete before it gets there.
 */
#include "core/ui/Response.h"

#include "core/data/ClientDataSet.h"
#include "core/ui/Dialogs.h"
#include "core/ui/NaThreadPrincipal.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

namespace {

bool temTexto(const QString& s) {
    return !s.trimmed().isEmpty();
}

// The run time's format for the texts the responses use: "%s" and "%d" in order, "%%" a percent.
QString formata(const QString& formato, const QVariantList& args) {
    // "%s" and "%d" are treated alike: each takes the next argument as text, while "%%" takes
    // none. "%s: %d%%" with ("Taxa", 5) gives "Taxa: 5%". An argument past the end of the list
    // becomes empty text, and a "%" that is last or precedes another letter is copied as it
    // stands.
    QString r;
    int a = 0;
    for (int i = 0; i < formato.size(); ++i) {
        if (formato[i] == QLatin1Char('%') && i + 1 < formato.size()) {
            const QChar c = formato[i + 1];
            if (c == QLatin1Char('%')) {
                r += c;
                ++i;
                continue;
            }
            if (c == QLatin1Char('s') || c == QLatin1Char('d')) {
                r += args.value(a++).toString();
                ++i;
                continue;
            }
        }
        r += formato[i];
    }
    return r;
}

class TResponse : public IResponse {
public:
    bool IniciouTransacao() const override { return m_iniciou; }
    QString ComponenteFocus() const override { return m_componente; }
    QString FieldFocus() const override { return m_campo; }
    bool IsNotSuccess() const override { return m_tipo != TResponseType::Success; }
    bool IsSuccess() const override { return m_tipo == TResponseType::Success; }
    QString Mensagem() const override { return m_mensagem; }
    TResponseType Tipo() const override { return m_tipo; }
    bool ShowMessageOnSucess() const override { return m_mostra; }

    // The second argument is an explicit QString() to select the control-name overload. The other
    // conditional methods all come through here, so a condition that does not hold leaves the
    // response untouched.
    IResponse& ErrorIf(bool c, const QString& m) override { return c ? Error(m, QString()) : *this; }
    IResponse& ErrorIfNot(bool c, const QString& m) override { return ErrorIf(!c, m); }
    IResponse& ErrorIfAssigned(const void* o, const QString& m) override { return ErrorIf(o != nullptr, m); }
    IResponse& ErrorIfNotAssigned(const void* o, const QString& m) override {
        return ErrorIf(o == nullptr, m);
    }
    IResponse& ErrorIfEmpty(const QString& t, const QString& m) override { return ErrorIf(!temTexto(t), m); }
    IResponse& ErrorIfNotEmpty(const QString& t, const QString& m) override {
        return ErrorIf(temTexto(t), m);
    }

    IResponse& Error(const QString& m, const QString& c) override {
        return comControle(TResponseType::Error, m, c);
    }
    IResponse& Error(const QString& m, const QWidget* c) override {
        return comControle(TResponseType::Error, m, nome(c));
    }
    IResponse& Error(const QString& m, const TField& f) override {
        return comCampo(TResponseType::Error, m, f);
    }
    IResponse& Error(const QString& m, const TField& f, const QVariantList& a) override {
        return comCampo(TResponseType::Error, formata(m, a), f);
    }
    IResponse& Error() override { return soTipo(TResponseType::Error); }
    IResponse& Warning(const QString& m, const QString& c) override {
        return comControle(TResponseType::Warning, m, c);
    }
    IResponse& Warning(const QString& m, const QWidget* c) override {
        return comControle(TResponseType::Warning, m, nome(c));
    }
    IResponse& Warning(const QString& m, const TField& f) override {
        return comCampo(TResponseType::Warning, m, f);
    }
    IResponse& Warning(const QString& m, const TField& f, const QVariantList& a) override {
        return comCampo(TResponseType::Warning, formata(m, a), f);
    }
    IResponse& Warning() override { return soTipo(TResponseType::Warning); }
    IResponse& Info(const QString& m, const QString& c) override {
        return comControle(TResponseType::Info, m, c);
    }
    IResponse& Info(const QString& m, const QWidget* c) override {
        return comControle(TResponseType::Info, m, nome(c));
    }
    IResponse& Info(const QString& m, const TField& f) override {
        return comCampo(TResponseType::Info, m, f);
    }
    IResponse& Info(const QString& m, const TField& f, const QVariantList& a) override {
        return comCampo(TResponseType::Info, formata(m, a), f);
    }
    IResponse& Info() override { return soTipo(TResponseType::Info); }

    IResponse& LoadResponse(const TRespostaRest& r, TDataSet* ds) override;

    void SetShowMessageOnSucess(bool v) override { m_mostra = v; }
    void AddMensagem(const QString& m) override {
        // Lines are joined with a break only when there is earlier text, so the first message does
        // not start with a blank line.
        m_mensagem = temTexto(m_mensagem) ? m_mensagem + QStringLiteral("\r\n") + m : m;
    }
    void SetFieldFocus(const QString& campo) override {
        // The first field wins, as with the control name below, although the kind follows the
        // latest entry: the user is led to the first thing to correct.
        if (m_campo.isEmpty())
            m_campo = campo;
    }
    void SetComponenteFocus(const QString& c) override {
        if (!temTexto(m_componente))
            m_componente = c;
    }
    void SetIniciouTransacao(bool v) override { m_iniciou = v; }

private:
    // A null widget gives an empty name, which leaves the focus free for a later entry to claim.
    static QString nome(const QWidget* c) { return c ? c->objectName() : QString(); }

    IResponse& soTipo(TResponseType t) {
        m_tipo = t;
        return *this;
    }
    IResponse& comControle(TResponseType t, const QString& m, const QString& c) {
        // Set before the text is tested, so a blank message still turns the response into a
        // failure; Handle then shows no dialog.
        m_tipo = t;
        if (temTexto(m)) {
            AddMensagem(m);
            SetComponenteFocus(c);
        }
        return *this;
    }
    IResponse& comCampo(TResponseType t, const QString& m, const TField& f) {
        if (temTexto(m)) {
            m_tipo = t;
            AddMensagem(m);
            SetFieldFocus(f.FieldName());
        }
        return *this;
    }
    // One entry of a reply row: the column's text, naming the row's "field" when it has one.
    void entradaDaLinha(TDataSet& ds, TResponseType t, const char* coluna, const char* faltando) {
        TField* valor = ds.FindField(QLatin1String(coluna));
        // A missing column is reported as an Error whatever kind was asked for, and once for every
        // row read.
        if (!valor) {
            comControle(TResponseType::Error, QString::fromLatin1(faltando), QString());
            return;
        }
        TField* campo = ds.FindField(QLatin1String("field"));
        // The row's "field" value must name a column of this same dataset. On this path a blank
        // text changes nothing; without a field name the kind is set even when the column is
        // blank.
        if (campo && temTexto(campo->AsString()))
            comCampo(t, valor->AsString(), ds.FieldByName(campo->AsString()));
        else
            comControle(t, valor->AsString(), QString());
    }

    bool m_iniciou = false;
    QString m_componente;
    QString m_campo;
    QString m_mensagem;
    // A response to which nothing was added therefore counts as a success.
    TResponseType m_tipo = TResponseType::Success;
    bool m_mostra = true;
};

IResponse& TResponse::LoadResponse(const TRespostaRest& r, TDataSet* ds) {
    // Only these four statuses count as success; any other, 206 included, goes on to be read as a
    // failure.
    if (r.status == 200 || r.status == 201 || r.status == 202 || r.status == 204)
        return *this;
    // An active dataset takes precedence over the body: this branch always returns, even when
    // there were no rows, and the JSON is not looked at.
    if (ds && ds->Active()) {
        // A dataset of another class leaves this null, so the loop is skipped and the response
        // stays as it was.
        auto* cds = dynamic_cast<TClientDataSet*>(ds);
        while (cds && !cds->IsEmpty()) {
            // Rows are taken from the end, so messages come out in reverse row order and the field
            // kept for focus is that of the last row naming one. The Delete below is what brings
            // the loop to its end.
            cds->Last();
            // A 404 adds no entry, yet its rows are still removed.
            if (r.status != 404) {
                entradaDaLinha(*cds, TResponseType::Error, "error",
                               "An error happened, but the error field is not declared in the dataset!");
                entradaDaLinha(*cds, TResponseType::Warning, "warning",
                               "An warning happened, but the warning field is not declared in the dataset!");
                entradaDaLinha(*cds, TResponseType::Info, "info",
                               "An info happened, but the info field is not declared in the dataset!");
            }
            cds->Delete();
        }
        return *this;
    }
    // Tested with contains, so a type with a suffix such as "application/json; charset=utf-8"
    // passes. Any other body is shown as plain text.
    if (!r.contentType.contains(QLatin1String("application/json"))) {
        Error(QStringLiteral("Erro ao realizar a requisição!\r\n") + QString::fromUtf8(r.corpo), QString());
        return *this;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(r.corpo);
    const std::pair<const char*, TResponseType> chaves[] = {
        {"error", TResponseType::Error}, {"warning", TResponseType::Warning}, {"info", TResponseType::Info}};
    // The kind is the outer loop, so texts are grouped by kind, not by item:
    // [{"info":"A"},{"error":"B"}] gives "B" then "A", and the kind ends as Info.
    for (const auto& [chave, tipo] : chaves) {
        // A single object is handled as a list of one. A body that does not parse is neither
        // object nor array, so the list stays empty and nothing is added.
        QJsonArray itens;
        if (doc.isObject())
            itens.append(doc.object());
        else if (doc.isArray())
            itens = doc.array();
        for (const QJsonValue& item : itens) {
            const QJsonValue v = item.toObject().value(QLatin1String(chave));
            if (v.isUndefined())
                continue;
            // Numbers and booleans are converted to text. A null value is not undefined, so it
            // gets here with empty text and only sets the kind.
            comControle(tipo, v.isString() ? v.toString() : v.toVariant().toString(), QString());
        }
    }
    return *this;
}

// Editors the user can type into; any other control counts as read-only.
bool editavel(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return !e->isReadOnly();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return !e->isReadOnly();
    if (auto* e = qobject_cast<const QTextEdit*>(w))
        return !e->isReadOnly();
    if (auto* e = qobject_cast<const QAbstractSpinBox*>(w))
        return !e->isReadOnly();
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QCheckBox*>(w);
}

// Only direct children of `dono` qualify, so an editor inside a panel or tab page is passed over.
// The chain is a ring, hence the stop on coming back to `dono`.
void focaPrimeiroEditavel(QWidget* dono) {
    // The focus chain is the tab order.
    for (QWidget* w = dono->nextInFocusChain(); w && w != dono; w = w->nextInFocusChain())
        if (w->parentWidget() == dono && editavel(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
}

} // namespace

std::shared_ptr<IResponse> NovaResposta() {
    return std::make_shared<TResponse>();
}

QWidget* ControleDoCampo(QWidget* dono, const QString& campo) {
    const QString procurado = campo.toLower();
    for (QObject* o : dono->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w)
            continue;
        const QVariant df = w->property("DataField");
        // Controls with no field name are ruled out first, so searching for an empty name finds
        // nothing.
        if (df.isValid() && !df.toString().isEmpty() && df.toString().toLower() == procurado)
            return w;
        if (QWidget* achado = ControleDoCampo(w, campo))
            return achado;
    }
    return nullptr;
}

void FocaControle(QWidget* dono, const QString& nome) {
    if (!temTexto(nome))
        return;
    QWidget* alvo = dono->findChild<QWidget*>(nome);
    if (!alvo)
        return;
    QList<QWidget*> pais;
    // Collects the path from the target up to, but not including, `dono`; prepending leaves the
    // outermost first.
    for (QWidget* p = alvo; p && p != dono; p = p->parentWidget())
        pais.prepend(p);
    // Outermost first: every page on the way becomes the current one of its pages control.
    for (QWidget* p : pais)
        if (auto* pilha = qobject_cast<QStackedWidget*>(p->parentWidget())) {
            // A QTabWidget holds its pages in an inner QStackedWidget. The switch goes through the
            // tab widget when there is one, which keeps the tab bar in step with the page.
            if (auto* abas = qobject_cast<QTabWidget*>(pilha->parentWidget()))
                abas->setCurrentWidget(p);
            else
                pilha->setCurrentWidget(p);
        }
    // Checked after the pages have been switched: a disabled target is brought into view but does
    // not take the focus.
    if (alvo->isEnabled() && alvo->focusPolicy() != Qt::NoFocus)
        alvo->setFocus(Qt::OtherFocusReason);
}

bool TResponseHandler::Handle(const IResponse& r) {
    if (r.IsSuccess()) {
        if (temTexto(r.Mensagem()) && r.ShowMessageOnSucess())
            TDialogs::TimerInfo(r.Mensagem());
        // Runs on every success with an owner, whether or not a message was shown.
        if (m_owner)
            focaPrimeiroEditavel(m_owner);
        return true;
    }
    if (temTexto(r.Mensagem())) {
        const QString m = r.Mensagem();
        switch (r.Tipo()) {
        case TResponseType::Error:
            NaThreadPrincipal([&] { TDialogs::Error(m, false); });
            break;
        case TResponseType::Warning:
            NaThreadPrincipal([&] { TDialogs::Warning(m, false); });
            break;
        default:
            NaThreadPrincipal([&] { TDialogs::Info(m, false); });
            break;
        }
    }
    if (!m_owner)
        return false;
    // A control name takes priority; the field is consulted only without one. The widget found is
    // passed on by its objectName, so a data control with no objectName gets no focus.
    QString nome = r.ComponenteFocus();
    if (!temTexto(nome) && !r.FieldFocus().isEmpty())
        if (QWidget* w = ControleDoCampo(m_owner, r.FieldFocus()))
            nome = w->objectName();
    FocaControle(m_owner, nome);
    return false;
}
