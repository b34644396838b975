#pragma once
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

// Checks a Brazilian individual taxpayer number (CPF). The register calls IsValid when a person is
// confirmed; an associated edit box is also checked each time the user leaves it.
class TEvCheckCPF : public QObject {
    Q_OBJECT
public:
    explicit TEvCheckCPF(QObject* parent = nullptr);

    // True for eleven digits whose two check digits follow the CPF rule, with or without the mask
    // (blanks, ".", "-", "/", "_"), and for a text without any digit (an empty box or the bare mask).
    // False for any other character, for a count other than eleven and for eleven equal digits.
    static bool IsValid(const QString& texto);

    const QString& CPF() const { return m_cpf; }
    void setCPF(const QString& cpf);
    bool Valid() const { return m_valid; }
    // Assigning only recomputes from CPF.
    void setValid(bool) { m_valid = IsValid(m_cpf); }

    QLineEdit* Associate() const { return m_associate; }
    // Leaving the box with an invalid number raises OnError (without a handler: a beep), selects its
    // text and keeps the focus there.
    void setAssociate(QLineEdit* edit);
    std::function<void(TEvCheckCPF&)> OnError;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_cpf;
    bool m_valid = true;
    QPointer<QLineEdit> m_associate;
};
