#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TGeradorBase;

// A layout writer: runs one layout through the engine's writer frame.
using TFuncaoEscritor = std::function<void(TGeradorBase&)>;

// One layout of an exercise, in run order.
struct TEntradaLayout {
    QString chave;            // layout key of the selection and status tables ("balancont")
    QString arquivo;          // file written ("BALANCONT.xml")
    bool anual = false;       // offered only in January (or with no month)
    TFuncaoEscritor escritor; // empty: not built in this version (reported, never as success)
};

// What differs between exercises is data, not a copy of the engine.
struct TPerfilExercicio {
    QString nome;                        // "2026"
    std::vector<TEntradaLayout> layouts; // run order
    QStringList chavesFechamento;        // run in "13 - FECHAMENTO", in this order
    QStringList linhasExtrasSelecao;     // extra selection rows of the screen ("TodosConsorcio"...)
    // BALANCONT leaves out rows without any amount (outside classes 1 and 2) unless the screen asks
    // for them; exercises up to 2024 write every row.
    bool balancontOmiteZerados = true;
    // Screen: boxes only for this profile's layouts and selection rows only for them and
    // linhasExtrasSelecao (else the full set of boxes and the select-all rows of consortia and
    // current accounts); the overall bar counts the layouts selected (else every selection row);
    // the screen opens on the layout tab (else on the generation tab).
    bool telaPeloPerfil = false;
    bool barraGeralPorSelecionados = false;
    bool abreNaSelecao = false;
    // Screen: the options "Somente Contratos" and "Gerar Saldos Zerado" (exercises up to 2024 have
    // neither), and the current-account types offered for BALANCORR (empty: the full list).
    bool opcoesContratoSaldoZerado = true;
    QList<int> tiposContaCorrente;

    const TEntradaLayout* Localiza(const QString& chave) const;
};
