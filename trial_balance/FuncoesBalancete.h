#pragma once
#include <QString>
#include <QStringList>

// Account-code layout of the client's court system (set by the main data module at start) and the
// annex titles of the balance reports.

QString MascaraConta();
int TamanhoConta();
int NiveisConta();
// The code right-padded with "0" up to TamanhoConta(); longer codes come back unchanged.
QString CompletaConta(const QString& conta);
// Statement of a report frame; none applies to this module's court system, so always "".
QString SQLQuadro(const QStringList& argumentos = {});

enum class TTextoAnexoTC { CodigoAnexo = 0, TituloResolucao = 1, AnexoAlternativo = 2 };
// Annex code, resolution title or alternative annex required for that exercise. Where the exercise
// has no such text (or the kind is unknown) `atual` comes back as it was.
QString TextoAnexoTC(int exercicio, int tipo, const QString& atual = QString());
