#pragma once
#include "chart_of_accounts/IPCASP.h"
#include "chart_of_accounts/IPCASPDataAccess.h"
#include "chart_of_accounts/PCASPDados.h"

#include <QString>
#include <memory>

class TPCASP : public IPCASP {
public:
    // Reads the client row and the state's rules; ends with both connections closed.
    // A negative `db` means a single-database installation, which must hold one client row.
    TPCASP(const QString& estado, const QString& exercicio, std::shared_ptr<IPCASPDataAccess> dataAccess,
           int db);
    ~TPCASP() override = default;

    int VersaoEvento() override;
    bool VersaoEventoMinima(int versao) override;
    std::shared_ptr<IPCASPDespesaResult> RetornaDespesa(const QString& catec) override;
    std::shared_ptr<IPCASPReceitaResult> RetornaReceita(const QString& codre) override;
    bool UtilizaPCASP() override;
    bool UtilizaSubdesdobro() override;
    bool GetUtilizaPlanoPadrao() override { return FUtilizaPlanoPadrao; }
    QString GetUF_RECEITA() override { return F_UF_RECEITA; }
    QString GetUF_DESPESA() override { return F_UF_DESPESA; }
    QString GetUF_PLANO() override { return F_UF_PLANO; }
    bool UtilizaPlano2018() override;
    int QtdeNiveis() override;
    QString MascaraConta() override;
    QString MascaraFonte() override;
    int TamanhoSubdesdobro(const QString& uf) override;
    QString ContaPar81322(const QString& conta) override;
    QVariant CamposContaCorrente(int tipoCC, const QString& modo) override;
    QVariant SQLComplementoMSC(int tipo, const QString& modo) override;
    QVariant CamposContaCorrenteMSC(int tipoCC, const QString& modo) override;
    QVariant RetornaArqAux(const QString& nomeArq) override;
    bool ExisteMovimento(quint8 mes, const QString& entidade) override;
    bool UtilizaComplementoFonte() override;
    bool CatecValida(const QString& catec, bool analitica) override;
    QString FiltroCatec(const QString& catec, const QString& desdobro) override;
    TPCASPDados TabelaCatec() override;
    bool CatecMaterialConsumo(const QString& catec) override;
    QString FiltroRecursosOrdinarios(const QString& alias) override;
    QString FiltroFonteTransferencias(const QString& alias, int opcao, QStandardItemModel* lista) override;
    QString FiltroFonteVinculos(const QString& alias, int opcao, QStandardItemModel* lista) override;
    QString FiltroFonteRecurso(const QString& alias, const QString& aliasAnterior, int opcao,
                               QStandardItemModel* lista, const QList<int>* valores = nullptr) override;
    bool CarregaComplementoFonte(QStandardItemModel* lista, const QString& fonte, const QString& natureza,
                                 const QString& funcao, const QString& conta, int tipoEntidade) override;
    bool CarregaComplementoFonteTipo(QStandardItemModel* lista, const QString& fonte, int tipo) override;
    void Assign(std::shared_ptr<IPCASP>& obj) override;

    // Funding-source expression of the MG current-account lists; empty for other states.
    const QString& FiltroFonte() const { return FFiltroFonte; }

    // Tax number of the one MG entity that keeps the pre-2018 funding-source expression.
    // Empty (the default) means no entity does.
    static void DefineCNPJFonteAntigaMG(const QString& cnpj);
    static QString CNPJFonteAntigaMG();

private:
    TPCASP() = default; // for Assign: every field empty

    void CarregaPadroesEstado();
    QString FiltraDB(const QString& alias, const QString& clausula) const;
    int Ano() const;
    void CarregaNMSC();

    std::shared_ptr<IPCASPDataAccess> FDataAccess;
    bool FPCASPAtivo = false;
    QString FExercicio;
    int FDB = 0;
    TPCASPDados _CdsNMSC; // national expense classification of the exercise, loaded on first use
    bool _CdsNMSCAberto = false;
    QString FEstado;
    QString FFiltroFonte;
    bool FUtilizaPcasp = false;
    bool FUtilizaPlanoPadrao = false;
    bool FCunsultaUtilizaPcasp = false;
    QString F_UF_RECEITA;
    QString F_UF_DESPESA;
    QString F_UF_PLANO;
};
