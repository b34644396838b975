#pragma once
#include <QDialog>
#include <QStringList>
#include <QVariant>

#include <functional>

// Base of the module's own dialogs. Each showing is reported to usage analytics (by class name,
// unless the class is on the exclusion list), and the funding-link code edit that many forms
// carry is capped at 4 characters.
class TForm : public QDialog {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);

    // Sets a writable property of `componente` when it has one of that name; false otherwise.
    static bool DefinePropriedade(QObject* componente, const char* propriedade, const QVariant& valor);
    // The first child found for the first of the names (compared without regard to case), or none.
    QObject* PrimeiroComponente(const QStringList& nomes) const;

    // Class name reported to analytics (the C++ class name).
    virtual QString NomeClasse() const;

protected:
    void showEvent(QShowEvent* event) override;
};

// Puts the program's version in the title bar of a form.
void CaptionForm(QWidget* form);

// Page-view hook of usage analytics: page and title. Nothing is sent until analytics plugs in.
using TPageView = std::function<void(const QString& pagina, const QString& titulo)>;
void DefinePageView(TPageView pageView);

// Forms never reported to analytics.
bool ExcluidoDoPageView(const QString& nomeClasse);
