/*
 * The dialog base does its work at show time: it reports the class name through a replaceable hook
 * and then limits the first matching code edit. The hook lives in one function-local static shared
 * by every form, and a form shown before a hook is set reports nothing.
 */
#include "core/ui/Form.h"

#include "core/ui/TecladoKit.h"

#include <QMetaProperty>

#include <array>

namespace {

TPageView& pageView() {
    static TPageView f;
    return f;
}

// Backdrops, the wait form and the entity search only dim or wait; reporting them would be noise.
constexpr std::array<const char*, 8> kExcluidos = {"TFrmFundo",           "TFrmFundo2", "TFrmFundo3",
                                                   "TFrmFundo4",          "TFrmFundo5", "TFrmAguarde",
                                                   "TFrmPesquisaEmpresa", "TForm1"};

// Names of the funding-link code edit across the suite's forms, in order of preference.
const QStringList& nomesEditVinculo() {
    static const QStringList nomes = {QStringLiteral("EDITVINCCOD"), QStringLiteral("EDTVC"),
                                      QStringLiteral("EDVINCOD"), QStringLiteral("EDVINCODIGO"),
                                      QStringLiteral("EDTVINCODIGO")};
    return nomes;
}

} // namespace

TForm::TForm(QWidget* parent) : QDialog(parent) {
    InstalaTecladoKit();
}

void DefinePageView(TPageView f) {
    pageView() = std::move(f);
}

bool ExcluidoDoPageView(const QString& nomeClasse) {
    for (const char* n : kExcluidos)
        if (nomeClasse == QLatin1String(n))
            return true;
    return false;
}

// The name comes from the meta-object, so a subclass that lacks Q_OBJECT is reported, and matched
// against the exclusions, under its nearest base that has it.
QString TForm::NomeClasse() const {
    return QString::fromLatin1(metaObject()->className());
}

bool TForm::DefinePropriedade(QObject* componente, const char* propriedade, const QVariant& valor) {
    if (!componente)
        return false;
    const QMetaObject* mo = componente->metaObject();
    // Only properties declared in the class or its bases are found; a dynamic property gives -1
    // and is refused.
    const int i = mo->indexOfProperty(propriedade);
    if (i < 0 || !mo->property(i).isWritable())
        return false;
    return mo->property(i).write(componente, valor);
}

QObject* TForm::PrimeiroComponente(const QStringList& nomes) const {
    // The search covers nested children too. Names form the outer loop, so an earlier name wins
    // even when a later name's component comes first among the children.
    const QList<QObject*> filhos = findChildren<QObject*>();
    for (const QString& nome : nomes)
        for (QObject* o : filhos)
            if (o->objectName().compare(nome, Qt::CaseInsensitive) == 0)
                return o;
    return nullptr;
}

void TForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QString classe = NomeClasse();
    if (pageView() && !ExcluidoDoPageView(classe)) {
        try {
            pageView()(classe, classe);
        } catch (...) {
            // analytics never stops a form from showing
        }
    }
    // A form without such an edit passes null here, which DefinePropriedade refuses quietly.
    DefinePropriedade(PrimeiroComponente(nomesEditVinculo()), "maxLength", 4);
}

void CaptionForm(QWidget* form) {
    if (form)
        form->setWindowTitle(QStringLiteral(VORM_VERSION));
}
