#pragma once
#include "generators/common/FiltroTela.h"

#include <QString>
#include <QStringList>
#include <exception>

class TGeradorBase;
struct TPerfilExercicio;

// What the screen and the headless driver share to set a run up: the period of a month, the text
// of the month box and the default selection of layouts.

// Texts of the month box, in order ("01 - JANEIRO" ... "13 - FECHAMENTO").
const QStringList& TextosMeses();

// The period of month 1..13 of an exercise year: dates "dd.mm.yyyy" (the closing period covers the
// whole year), the two-digit month and the month box's text.
struct TPeriodoMes {
    int mes = 0;
    QString Mes, CbMes, DtIni, DtFim;
};
TPeriodoMes PeriodoDoMes(int ano, int mes);
// Fills the period fields of the filter.
void AplicaPeriodo(TFiltroTela& filtro, const TPeriodoMes& periodo);

// The layouts ticked when the screen opens for that month: every layout of the exercise except the
// boxes that stay disabled and the annual ones outside January.
QStringList SelecaoPadrao(const TPerfilExercicio& perfil, int mes);
// Items of the current-account type list ("cbBalanCorr"): "---TODOS---", then "(n)" for each type
// BALANCORR's type table offers in the exercise's band.
QStringList ItensContaCorrente(const TPerfilExercicio& perfil);
// The type filter of an item of that list: empty for "---TODOS---".
inline QString FiltroContaCorrente(const QString& item) {
    return item == QLatin1String("---TODOS---") ? QString() : item;
}

// Rebuilds the selection table: each layout of the exercise (and the extra rows, unticked) with
// the chosen keys ticked; annual layouts only in January.
void MontaSelecao(TGeradorBase& gerador, const QStringList& escolhidos, int mes);

// How a run ended.
struct TFimGeracao {
    enum class Tipo { Concluida, Cancelada, Falhou } tipo = Tipo::Concluida;
    std::exception_ptr falha;    // what stopped it (its message names the layout, FalhaGeracao.h)
    std::exception_ptr falhaLog; // the error log had rows but could not be saved
};

// One run as the screen and the headless driver make it, after the log was created and the filter
// and selection filled: first the leftovers of killed runs go (temporary attachment folders in the
// work folder, hidden temporary files in the output and log folders; never those of a process
// still running); then GeraArquivos. However it ends (done, cancelled, failed), the rows gathered
// are saved in the error log, with one more naming the failure when it failed. Nothing raises but
// EAplicacaoFinalizada (the log saved first).
TFimGeracao ExecutaGeracao(TGeradorBase& gerador);

// Whether a run of month 1..13 would write anything with the selection table as it stands: one of
// the layouts that month runs is ticked. A run that would not is refused, never ended as a success.
bool AlgumLayoutSelecionado(const TGeradorBase& gerador, int mes);
// Why such a run is refused; `cbMes` is the month box's text.
QString MensagemNenhumLayout(const QString& cbMes);
