#pragma once
#include "chart_of_accounts/PCASPDados.h"
#include "chart_of_accounts/PCASPResultados.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class QStandardItemModel;

// The chart-of-accounts service for one state and exercise: which state's rule tables apply,
// how account codes are levelled and masked, and questions on the rule database and the
// accounting database. Shared by reference (std::shared_ptr).
class IPCASP {
public:
    virtual ~IPCASP() = default;

    // Version of the posting-event tables of the rule database.
    virtual int VersaoEvento() = 0;
    // VersaoEvento() >= versao; false when the version cannot be read.
    virtual bool VersaoEventoMinima(int versao) = 0;
    // Postings of an expense code as the user writes it ("3.3.90.30.01", "3390300101"); a code
    // without a rule gives empty texts.
    virtual std::shared_ptr<IPCASPDespesaResult> RetornaDespesa(const QString& catec) = 0;
    // Postings of a revenue code; a code without a rule gives empty texts.
    virtual std::shared_ptr<IPCASPReceitaResult> RetornaReceita(const QString& codre) = 0;
    virtual bool UtilizaPCASP() = 0;
    virtual bool UtilizaSubdesdobro() = 0;
    virtual bool GetUtilizaPlanoPadrao() = 0;
    virtual QString GetUF_RECEITA() = 0;
    virtual QString GetUF_DESPESA() = 0;
    virtual QString GetUF_PLANO() = 0;
    virtual bool UtilizaPlano2018() = 0;
    virtual int QtdeNiveis() = 0;
    virtual QString MascaraConta() = 0;
    virtual QString MascaraFonte() = 0;
    virtual int TamanhoSubdesdobro(const QString& uf) = 0;
    virtual QString ContaPar81322(const QString& conta) = 0;
    // Columns of CONDIA_TCE that identify a current account of type `tipoCC` of the state whose
    // chart applies: a QStringList in mode "A", the select text in "S", the grouping text in "G",
    // an invalid QVariant where there is none.
    virtual QVariant CamposContaCorrente(int tipoCC, const QString& modo) = 0;
    // SQL pieces that add the national balance matrix's information complements of type `tipo`
    // (0 to 9) to a query over the detail rows A: select ("S"), joins ("L") or grouping ("G")
    // text, for exercises up to 2021 and in a general form for the others.
    virtual QVariant SQLComplementoMSC(int tipo, const QString& modo) = 0;
    // The same for exercises after 2021, and in mode "A" the field list of the type.
    virtual QVariant CamposContaCorrenteMSC(int tipoCC, const QString& modo) = 0;
    // The stored file of that name, or a null value when there is none.
    virtual QVariant RetornaArqAux(const QString& nomeArq) = 0;
    // Movement of month `mes` (0 = opening, 13 and 14 = closing periods), optionally of one entity.
    virtual bool ExisteMovimento(quint8 mes, const QString& entidade) = 0;
    virtual bool UtilizaComplementoFonte() = 0;
    // Whether the national expense classification of the exercise knows the code (an analytic row,
    // or with `analitica` false also a synthetic one).
    virtual bool CatecValida(const QString& catec, bool analitica) = 0;
    // Condition on TABCATEC.CATEC selecting the codes under the longest prefix of `catec` that the
    // national classification knows.
    virtual QString FiltroCatec(const QString& catec, const QString& desdobro) = 0;
    // The national classification of the exercise: CATEC, DESCRICAO, TIPO.
    virtual TPCASPDados TabelaCatec() = 0;
    virtual bool CatecMaterialConsumo(const QString& catec) = 0;
    // Condition of the unearmarked resources of the client's state on the columns of `alias`.
    virtual QString FiltroRecursosOrdinarios(const QString& alias) = 0;
    // Funding-source group conditions on the caller's table alias; an option past the groups fills
    // the check list `lista` with the captions or builds the condition of its ticked entries.
    virtual QString FiltroFonteTransferencias(const QString& alias, int opcao, QStandardItemModel* lista) = 0;
    virtual QString FiltroFonteVinculos(const QString& alias, int opcao, QStandardItemModel* lista) = 0;
    virtual QString FiltroFonteRecurso(const QString& alias, const QString& aliasAnterior, int opcao,
                                       QStandardItemModel* lista, const QList<int>* valores = nullptr) = 0;
    // Loads the source complements that fit into `lista` (text shown, stored value in Qt::UserRole);
    // true when a row was added. A blank source leaves the list as it was.
    virtual bool CarregaComplementoFonte(QStandardItemModel* lista, const QString& fonte,
                                         const QString& natureza, const QString& funcao, const QString& conta,
                                         int tipoEntidade) = 0;
    // The same by source and entity type alone; true when a row other than "0000" was added.
    virtual bool CarregaComplementoFonteTipo(QStandardItemModel* lista, const QString& fonte, int tipo) = 0;
    // Copies this service into `obj`, creating it when empty; the copy shares the data access and
    // answers the same without touching the rule database.
    virtual void Assign(std::shared_ptr<IPCASP>& obj) = 0;
};
