/*
 * Carries the accounts and balance conditions found for a budget code from the code that looks
 * them up to the code that posts them. Each kind of result is an abstract interface with one class
 * that stores the texts, so callers can depend on the interface alone. The producer fills the
 * object through the setters, in whatever order suits it, and the consumer reads it through the
 * getters.
 */
#pragma once
#include <QString>

// Postings of an expense code: the commitment's debit and credit conditions (on the column BALCO)
// and the variation and accrual accounts. Empty texts when the code has no rule.
class IPCASPDespesaResult {
public:
    // Virtual so that deleting a result through an interface pointer also destroys the strings of
    // the implementing class.
    virtual ~IPCASPDespesaResult() = default;
    virtual QString GetContaDebito() const = 0;
    virtual QString GetFiltroDebito() const = 0;
    virtual QString GetContaCredito() const = 0;
    virtual QString GetFiltroCredito() const = 0;
    // The setters are independent of each other: setting an account leaves its condition as it
    // was, so a reused object needs all four set again.
    virtual void SetContaDebito(const QString& valor) = 0;
    virtual void SetContaCredito(const QString& valor) = 0;
    virtual void SetFiltroDebito(const QString& valor) = 0;
    virtual void SetFiltroCredito(const QString& valor) = 0;
};

class TPCASPDespesaResult : public IPCASPDespesaResult {
public:
    QString GetContaDebito() const override { return FContaDebito; }
    QString GetFiltroDebito() const override { return FFiltroDebito; }
    QString GetContaCredito() const override { return FContaCredito; }
    QString GetFiltroCredito() const override { return FFiltroCredito; }
    void SetContaDebito(const QString& valor) override { FContaDebito = valor; }
    void SetContaCredito(const QString& valor) override { FContaCredito = valor; }
    void SetFiltroDebito(const QString& valor) override { FFiltroDebito = valor; }
    void SetFiltroCredito(const QString& valor) override { FFiltroCredito = valor; }

private:
    // Default-constructed strings are empty, which is how a side that was not set reads as having
    // no rule.
    QString FFiltroCredito, FFiltroDebito, FContaCredito, FContaDebito;
};

// Postings of a revenue code: variation ("V", patrimonial) and accrual ("C") side, each an account
// and a condition on BALCO.
class IPCASPReceitaResult {
public:
    // Needed for the same reason as in the expense interface: the strings belong to the derived
    // class.
    virtual ~IPCASPReceitaResult() = default;
    virtual QString GetCONTA_BALCO_PATRIM_V() const = 0;
    virtual QString GetCONTA_BALCO_PATRIM_C() const = 0;
    virtual QString GetFILTRO_BALCO_PATRIM_V() const = 0;
    virtual QString GetFILTRO_BALCO_PATRIM_C() const = 0;
    virtual void SetCONTA_BALCO_PATRIM_V(const QString& valor) = 0;
    virtual void SetCONTA_BALCO_PATRIM_C(const QString& valor) = 0;
    virtual void SetFILTRO_BALCO_PATRIM_V(const QString& valor) = 0;
    virtual void SetFILTRO_BALCO_PATRIM_C(const QString& valor) = 0;
};

class TPCASPReceitaResult : public IPCASPReceitaResult {
public:
    QString GetCONTA_BALCO_PATRIM_V() const override { return FCONTA_BALCO_PATRIM_V; }
    QString GetCONTA_BALCO_PATRIM_C() const override { return FCONTA_BALCO_PATRIM_C; }
    QString GetFILTRO_BALCO_PATRIM_V() const override { return FFILTRO_BALCO_PATRIM_V; }
    QString GetFILTRO_BALCO_PATRIM_C() const override { return FFILTRO_BALCO_PATRIM_C; }
    void SetCONTA_BALCO_PATRIM_V(const QString& valor) override { FCONTA_BALCO_PATRIM_V = valor; }
    void SetCONTA_BALCO_PATRIM_C(const QString& valor) override { FCONTA_BALCO_PATRIM_C = valor; }
    void SetFILTRO_BALCO_PATRIM_V(const QString& valor) override { FFILTRO_BALCO_PATRIM_V = valor; }
    void SetFILTRO_BALCO_PATRIM_C(const QString& valor) override { FFILTRO_BALCO_PATRIM_C = valor; }

private:
    // Empty until set, as in the expense result.
    QString FCONTA_BALCO_PATRIM_V, FFILTRO_BALCO_PATRIM_V, FCONTA_BALCO_PATRIM_C, FFILTRO_BALCO_PATRIM_C;
};
