#pragma once
#include "generators/common/PedidoGeracao.h"

#include <QString>
#include <QStringList>

class TGeradorBase;
struct TPerfilExercicio;

// What the screen and the headless driver share to set a run up and the one call that runs it.

// Texts of the month box, in order ("01 - JANEIRO" ... "13 - FECHAMENTO").
const QStringList& TextosMeses();

// The layouts ticked when the screen opens for that month: every layout of the exercise except the
// boxes that stay disabled and the annual ones outside January.
QStringList SelecaoPadrao(const TPerfilExercicio& perfil, int mes);
// The chosen keys a run of month 1..13 takes: annual layouts only in January (or with no month).
QStringList EscolhidosDoMes(const TPerfilExercicio& perfil, const QStringList& escolhidos, int mes);
// Items of the current-account type list ("cbBalanCorr"): "---TODOS---", then "(n)" for each type
// BALANCORR's type table offers in the exercise's band.
QStringList ItensContaCorrente(const TPerfilExercicio& perfil);
// The current-account type of an item of that list: 0 for "---TODOS---".
int TipoContaCorrente(const QString& item);

// One run: the error log is created empty (a log that cannot be written raises here, before
// anything else); the leftovers of killed runs go (temporary attachment folders in the work folder,
// hidden temporary files in the output and log folders; never those of a process still running);
// then the exercise's layouts run as the request asks. However it ends (done, cancelled, failed),
// the rows gathered are saved in the error log, with one more naming the failure when it failed,
// and the result says how it ended. Nothing else raises but EAplicacaoFinalizada (the log saved
// first).
TResultadoGeracao ExecutaGeracao(TGeradorBase& gerador, const TPedidoGeracao& pedido,
                                 const TAcompanhamentoGeracao& acompanhamento = {});

// Whether a run of month 1..13 with those keys chosen would write anything: one of the layouts that
// month runs is chosen. A run that would not is refused, never ended as a success.
bool AlgumLayoutSelecionado(const TPerfilExercicio& perfil, const QStringList& escolhidos, int mes);
// Why such a run is refused; `cbMes` is the month box's text.
QString MensagemNenhumLayout(const QString& cbMes);
