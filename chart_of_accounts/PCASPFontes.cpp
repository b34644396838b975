/*
 * Builds the funding-source conditions and fills the complement-code lists for the chart of
 * accounts. The filter methods delegate to a FiltrosFonte made for each call from the state and
 * the exercise; the two loaders fetch codes from complementofonte, fill the caller's model and
 * report whether there was something to choose.
 */
#include "chart_of_accounts/ComplementoFonte.h"
#include "chart_of_accounts/FiltroFonte.h"
#include "chart_of_accounts/PCASP.h"

QString TPCASP::FiltroRecursosOrdinarios(const QString& alias) {
    // No year in this condition: the exercise is not converted.
    return FiltrosFonte(FEstado, 0).RecursosOrdinarios(alias);
}

QString TPCASP::FiltroFonteTransferencias(const QString& alias, int opcao, QStandardItemModel* lista) {
    return FiltrosFonte(FEstado, Ano()).Transferencias(alias, opcao, lista);
}

QString TPCASP::FiltroFonteVinculos(const QString& alias, int opcao, QStandardItemModel* lista) {
    return FiltrosFonte(FEstado, Ano()).Vinculos(alias, opcao, lista);
}

QString TPCASP::FiltroFonteRecurso(const QString& alias, const QString& aliasAnterior, int opcao,
                                   QStandardItemModel* lista, const QList<int>* valores) {
    return FiltrosFonte(FEstado, Ano()).Recurso(alias, aliasAnterior, opcao, lista, valores);
}

bool TPCASP::CarregaComplementoFonte(QStandardItemModel* lista, const QString& fonte, const QString& natureza,
                                     const QString& funcao, const QString& conta, int tipoEntidade) {
    // A source of only dots and blanks, such as ". .", counts as empty: the model is left
    // untouched.
    if (QString(fonte).remove(QLatin1Char('.')).trimmed().isEmpty())
        return false;
    const int ano = Ano();
    const QStringList codigos =
        complementofonte::PorFonte(FEstado, ano, fonte, natureza, funcao, conta, tipoEntidade);
    // Runs even with no codes; the last argument is true only for natureza exactly "R".
    complementofonte::Carrega(lista, codigos, ano, natureza == QLatin1String("R"));
    return !codigos.isEmpty();
}

bool TPCASP::CarregaComplementoFonteTipo(QStandardItemModel* lista, const QString& fonte, int tipo) {
    if (QString(fonte).remove(QLatin1Char('.')).trimmed().isEmpty())
        return false;
    const int ano = Ano();
    const QStringList codigos = complementofonte::PorFonteTipo(ano, fonte, tipo);
    complementofonte::Carrega(lista, codigos, ano, false);
    // True only if some code differs from "0000": {"0000"} gives 1 > 1, false; {"0000", "3110"}
    // gives 2 > 1, true.
    return codigos.size() > codigos.count(QStringLiteral("0000"));
}
