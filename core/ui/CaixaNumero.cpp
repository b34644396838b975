/*
 * Limits a line edit to decimal digits within a length and an optional ceiling, and explains a
 * refused key in a small label under the box. The validator decides on each edit; LimitaNumero
 * installs it, builds the message once for both tool tip and label, and links box, label and timer
 * by signals. A rejected key places and shows the label; the timer or the next accepted key hides
 * it.
 */
#include "core/ui/CaixaNumero.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QValidator>
#include <QVariant>

namespace {

class ValidaNumero : public QValidator {
public:
    ValidaNumero(int digitos, qint64 maximo, QObject* pai)
        : QValidator(pai), m_digitos(digitos), m_maximo(maximo) {}
    // There is no Intermediate answer: a text either fits or the key is refused on the spot. An
    // empty text is Acceptable, so the box can be cleared.
    State validate(QString& texto, int&) const override {
        if (texto.size() > m_digitos)
            return Invalid;
        for (QChar c : texto)
            if (c < u'0' || c > u'9')
                return Invalid;
        // A negative maximo switches this test off. With 10 digits and a ceiling of 2147483647,
        // "2147483648" passes the length test and is refused here.
        if (m_maximo >= 0 && !texto.isEmpty() && texto.toLongLong() > m_maximo)
            return Invalid;
        return Acceptable;
    }

private:
    int m_digitos;
    qint64 m_maximo;
};

} // namespace

QValidator* NovoValidadorNumero(int digitos, qint64 maximo, QObject* pai) {
    return new ValidaNumero(digitos, maximo, pai);
}

QString MensagemLimiteNumero(const QString& nome, int digitos, qint64 maximo) {
    if (maximo >= 0)
        return nome + QStringLiteral(": apenas números, de 0 a ") + QString::number(maximo) +
               QLatin1Char('.');
    return nome + QStringLiteral(": apenas números, até ") + QString::number(digitos) +
           QStringLiteral(" dígitos.");
}

void LimitaNumero(QLineEdit* caixa, const QString& nome, int digitos, qint64 maximo) {
    caixa->setValidator(NovoValidadorNumero(digitos, maximo, caixa));
    const QString aviso = MensagemLimiteNumero(nome, digitos, maximo);
    caixa->setToolTip(aviso);
    // A tool tip would vanish as the refused key is let go: the notice stays a few seconds below
    // the box, until the box takes a key again.
    auto* l = new QLabel(aviso);
    l->setObjectName(QStringLiteral("avisoCaixa"));
    l->setProperty("caixa", QVariant::fromValue<QObject*>(caixa));
    l->setStyleSheet(QStringLiteral("QLabel { background-color: #FFFFE1; color: black; "
                                    "border: 1px solid #767676; padding: 2px; }"));
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->hide();
    auto* tempo = new QTimer(l);
    tempo->setSingleShot(true);
    QObject::connect(tempo, &QTimer::timeout, l, &QWidget::hide);
    QObject::connect(caixa, &QLineEdit::textEdited, l, &QWidget::hide);
    // The label belongs to the window once shown, not to the box, so the box's end has to remove
    // it.
    QObject::connect(caixa, &QObject::destroyed, l, &QObject::deleteLater);
    QObject::connect(caixa, &QLineEdit::inputRejected, l, [caixa, l, tempo] {
        // Over the window, under the box, so no neighbour covers it.
        QWidget* janela = caixa->window();
        // Done at the first refusal because the box may not be in its final window when
        // LimitaNumero runs. setParent hides the label, so show() has to come after it.
        if (l->parentWidget() != janela)
            l->setParent(janela);
        l->adjustSize();
        l->move(caixa->mapTo(janela, QPoint(0, caixa->height() + 2)));
        l->show();
        l->raise();
        // Starting a running timer restarts it: the four seconds count from the last refused key.
        tempo->start(4000);
    });
}
