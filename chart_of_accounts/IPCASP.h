#pragma once
#include <QString>
#include <QVariant>
#include <memory>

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
    // The stored file of that name, or a null value when there is none.
    virtual QVariant RetornaArqAux(const QString& nomeArq) = 0;
    // Movement of month `mes` (0 = opening, 13 and 14 = closing periods), optionally of one entity.
    virtual bool ExisteMovimento(quint8 mes, const QString& entidade) = 0;
    virtual bool UtilizaComplementoFonte() = 0;
    // Copies this service into `obj`, creating it when empty; the copy shares the data access and
    // answers the same without touching the rule database.
    virtual void Assign(std::shared_ptr<IPCASP>& obj) = 0;
};
