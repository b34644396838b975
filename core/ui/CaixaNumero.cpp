#include "core/ui/CaixaNumero.h"

#include <QLineEdit>
#include <QToolTip>
#include <QValidator>

namespace {

class ValidaNumero : public QValidator {
public:
    ValidaNumero(int digitos, qint64 maximo, QObject* pai) : QValidator(pai), m_digitos(digitos), m_maximo(maximo) {}
    State validate(QString& texto, int&) const override {
        if (texto.size() > m_digitos)
            return Invalid;
        for (QChar c : texto)
            if (c < u'0' || c > u'9')
                return Invalid;
        if (m_maximo >= 0 && !texto.isEmpty() && texto.toLongLong() > m_maximo)
            return Invalid;
        return Acceptable;
    }

private:
    int m_digitos;
    qint64 m_maximo;
};

} // namespace

QString MensagemLimiteNumero(const QString& nome, int digitos, qint64 maximo) {
    if (maximo >= 0)
        return nome + QStringLiteral(": apenas números, de 0 a ") + QString::number(maximo) + QLatin1Char('.');
    return nome + QStringLiteral(": apenas números, até ") + QString::number(digitos) + QStringLiteral(" dígitos.");
}

void LimitaNumero(QLineEdit* caixa, const QString& nome, int digitos, qint64 maximo) {
    caixa->setValidator(new ValidaNumero(digitos, maximo, caixa));
    const QString aviso = MensagemLimiteNumero(nome, digitos, maximo);
    caixa->setToolTip(aviso);
    QObject::connect(caixa, &QLineEdit::inputRejected, caixa, [caixa, aviso] {
        QToolTip::showText(caixa->mapToGlobal(QPoint(0, caixa->height())), aviso, caixa);
    });
}
