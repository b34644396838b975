#pragma once
#include "generators/layouts/Catalogo.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TGeradorBase;

// Runs one layout in place of its definition (tests drive the screen with such stand-ins).
using TFuncaoEscritor = std::function<void(TGeradorBase&)>;

// One layout of an exercise, in run order, as the catalogue gives it for the exercise's band.
struct TEntradaLayout {
    QString chave;            // key of the selection and status tables ("balancont")
    QString arquivo;          // file written ("BALANCONT.xml")
    bool anual = false;       // offered only in January (or with no month)
    TFuncaoEscritor escritor; // a stand-in; empty: the definition runs
    const TDefinicaoLayout* definicao = nullptr; // null and no stand-in: not built in this version
};

// What differs between exercises: their band, their run order, the closing-period keys and the
// switches that hold for the whole exercise. Layouts and their differences live in the catalogue.
struct TPerfilExercicio {
    QString nome;                        // "2026"
    TFaixa faixa = Desde2026;
    std::vector<TEntradaLayout> layouts; // run order
    QStringList chavesFechamento;        // run in "13 - FECHAMENTO", in this order
    QStringList linhasExtrasSelecao;     // extra selection rows of the screen ("TodosConsorcio"...)
    // Screen: boxes only for this profile's layouts and selection rows only for them and
    // linhasExtrasSelecao (else the full set of boxes and the select-all rows of consortia and
    // current accounts); the overall bar counts the layouts selected (else every selection row);
    // the screen opens on the layout tab (else on the generation tab).
    bool telaPeloPerfil = false;
    bool barraGeralPorSelecionados = false;
    bool abreNaSelecao = false;
    // Screen: layouts whose box comes first in its block, before the others in the catalogue's order.
    QStringList primeirosNoBloco;
    // Screen: the options "Somente Contratos" and "Gerar Saldos Zerado" (exercises up to 2024 have
    // neither).
    bool opcoesContratoSaldoZerado = true;
    // Status table: the row of the layout started last stands at the top (up to 2024), else at the
    // bottom.
    bool statusNovoNoTopo = false;

    const TEntradaLayout* Localiza(const QString& chave) const;
    // Keys of the run order.
    QStringList Chaves() const;
    // Keys a run of month 1..13 goes through, in order: the closing period runs its own keys.
    QStringList ChavesDoMes(int mes) const { return mes == kMesFechamento ? chavesFechamento : Chaves(); }
};

// A profile from its run order: each key's file, annual flag (only where the exercise has the
// annual rule) and definition for the band come from the catalogue. Unknown keys raise.
TPerfilExercicio MontaPerfil(const QString& nome, TFaixa faixa, const QStringList& ordem, bool regraAnual);
