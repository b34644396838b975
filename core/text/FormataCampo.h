#pragma once
#include "core/data/ConvertError.h"

#include <QString>
#include <QStringView>

// Formats one value for the court's layout files. The type code is matched exactly
// (case-sensitive): "I", "N", "D", "C", "NDIR", "S", "V", "V5"; any other code returns the value
// unchanged. A "D" value that is not a dd/mm/yyyy date and a "V" value that is not a number raise
// EConvertError. Pure and thread-safe; called for nearly every element written, so it avoids
// allocating more than the result.
QString FormataCampo(QStringView tipo, const QString& valor, int tamanho);

// For literal type codes, without building a QString for the code.
QString FormataCampo(const char* tipo, const QString& valor, int tamanho);

// The same into `destino` (which may be `valor`), reusing its memory: a caller that formats value
// after value into one string allocates only while that string grows. Returns `destino`.
const QString& FormataCampo(QString& destino, const char* tipo, const QString& valor, int tamanho);

// A type code read once, for a caller that formats many values of the same kinds: Outro for any
// code without a rule.
enum class TipoCampo : unsigned char { I, N, D, C, NDIR, S, V, V5, Outro };
TipoCampo TipoDoCampo(const char* tipo);
const QString& FormataCampo(QString& destino, TipoCampo tipo, const QString& valor, int tamanho);
