#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class QStandardItemModel;

// Options of the funding-source filter of education, health and amendments (captions in
// DescricaoFonteRecurso); the last two act on a check list.
enum TFonteRecursoPCASP {
    frInfantilCreche,
    frInfantilPreEscola,
    frFundamental,
    frEnsinoVinculado,
    frFundebProfCreche,
    frFundebProfPreEscola,
    frFundebProfFundamental,
    frFundebOutrosCreche,
    frFundebOutrosPreEscola,
    frFundebOutrosFundamental,
    frCovid19,
    frSaudeProprios,
    frSaudeVinculado,
    frNaoVinculado,
    frEmendaIndividual,
    frEmendaBancada,
    frMontaLista,   // the condition of the ticked entries
    frPreencheLista // fill the check list with the captions
};

QString DescricaoFonteRecurso(int opcao);

// SQL conditions that select rows by the group of resources that pays for them, on the caller's
// table alias. An alias must be a plain SQL name; anything else raises std::invalid_argument.
class FiltrosFonte {
public:
    FiltrosFonte(const QString& estado, int exercicio) : m_uf(estado), m_ano(exercicio) {}

    QString RecursosOrdinarios(const QString& alias) const;
    // 0 COVID-19, 1 and 2 federal amendments; 3 builds from the ticked entries, 4 fills the list.
    QString Transferencias(const QString& alias, int opcao, QStandardItemModel* lista) const;
    // 0 to 7 education, COVID-19, health and unearmarked; 8 builds, 9 fills.
    QString Vinculos(const QString& alias, int opcao, QStandardItemModel* lista) const;
    // Options of TFonteRecursoPCASP; a list of option values may stand for the ticked entries.
    QString Recurso(const QString& alias, const QString& aliasAnterior, int opcao, QStandardItemModel* lista,
                    const QList<int>* valores = nullptr) const;

private:
    QString m_uf;
    int m_ano;
};
