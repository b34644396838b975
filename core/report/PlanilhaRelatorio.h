#pragma once
#include <QString>

class TRelatorio;

// The report's texts as a spreadsheet (.xlsx): one row per printed line, one column per place where
// texts start, amounts as numbers shown with two decimals, bold kept; lines and boxes are left out.
// The document names "VORM 8.0" as the program that wrote it and the suite's maker as its author.
// Written whole or not at all; raises EGravaArquivo with the reason when it cannot be written.
void ExportaPlanilha(TRelatorio& relatorio, const QString& arquivo);
