#pragma once
#include <QString>
#include <initializer_list>
#include <memory>

class TCadCli;

// Kinds of accounts of the court chart that hold the investments of a municipal pension regime.
enum class TRPPSContas { TRCFinanceiro, TRCPermanente, TRCPerdas, TRCTodosTipos };

// SQL conditions that select the pension-regime investment accounts. The conditions carry the
// marker "/*TABELA*/" in front of each column until a table name replaces it.
class IVormPrevidencia {
public:
    virtual ~IVormPrevidencia() = default;
    virtual QString GetContasRPPSTipo(bool APermanente, bool ALongoPrazo, bool AMostraSintetica) = 0;
    virtual QString GetContasRPPSPerdas(bool ALongoPrazo, bool AMostraSintetica) = 0;
    // Whether the account (or, with ANivel > 0, its prefix of that level) is an analytic account of
    // the kinds in the chart. Database errors reach the caller.
    virtual bool ContaRPPSIsValid(std::initializer_list<TRPPSContas> ATipoConta,
                                  const QString& AContaContabil, int ANivel) = 0;
    virtual QString GetContasRPPS(TRPPSContas ATipoConta, const QString& ANomeTabela, bool ALongoPrazo,
                                  bool AMostraSintetica) = 0;
    // The account test alone, without the indicator test; the long-term accounts follow ALongoPrazo.
    virtual QString GetContasRPPSSemISF(std::initializer_list<TRPPSContas> ATipoConta,
                                        const QString& ANomeTabela, bool ALongoPrazo) = 0;
};

class TVormPrevidencia : public IVormPrevidencia {
public:
    // The one instance of the process. Every call remembers `ACadCli` (exercise, state, connection
    // and database filter) for all holders of the instance.
    static std::shared_ptr<IVormPrevidencia> New(TCadCli* ACadCli);

    QString GetContasRPPSTipo(bool APermanente, bool ALongoPrazo, bool AMostraSintetica) override;
    QString GetContasRPPSPerdas(bool ALongoPrazo, bool AMostraSintetica) override;
    bool ContaRPPSIsValid(std::initializer_list<TRPPSContas> ATipoConta, const QString& AContaContabil,
                          int ANivel) override;
    QString GetContasRPPS(TRPPSContas ATipoConta, const QString& ANomeTabela, bool ALongoPrazo,
                          bool AMostraSintetica) override;
    QString GetContasRPPSSemISF(std::initializer_list<TRPPSContas> ATipoConta, const QString& ANomeTabela,
                                bool ALongoPrazo) override;

    // Length of an account code at a level of the chart.
    static int TamanhoNivel(int nivel);

private:
    // The long-term accounts exist from 2026, and in 2025 already in MS and SP.
    bool PermiteLongoPrazo() const;
};
