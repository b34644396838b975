#pragma once
#include <QString>

#include <functional>

class TRelatorio;

// Printing, exporting and publishing a report.

// What "print" does without a file: the print preview (TPreviaRelatorio) where a screen exists.
// Tests and headless runs plug in their own handler; empty goes back to the preview.
void DefineMostraPrevia(std::function<void(TRelatorio&)> mostra);

// Writes the report as a PDF file (PDF/A-1b with `pdfA`), whole or not at all (a temporary file
// renamed over the old one). Raises with the system's reason when the file cannot be written.
// Answers the page count.
int GravaPDF(TRelatorio& relatorio, const QString& arquivo, bool pdfA = false);
// Prints the report to the device type ("PDF" or "Screen") without a print dialog; with
// `ASalvaPDF` the PDF is written once more (same file).
void ExportaRelatorio(TRelatorio& relatorio, const QString& dispositivo, const QString& arquivo,
                      bool ASalvaPDF);
// A file name prints to that PDF/A file; an empty one shows the preview. With `congela` the widgets
// showing the report's rows (the data-aware controls of its dataset) stay still while it prints.
// The title and the further text are accepted and not used.
void ImprimeRelatorio(TRelatorio& relatorio, const QString& arquivo, const QString& titulo = {},
                      const QString& texto = {}, bool congela = false);

// Asks whether to publish the report on the transparency portal and, when the client and the user
// may publish, stores its PDF there under the accountability group ("PRESTACAO"). An empty entity
// stands for the client's own.
void SALVA_WEB(const QString& ENTIDADE, const QString& SIGLA, const QString& SUBGRUPO, const QString& TITULO,
               const QString& PERIODO, TRelatorio& relatorio);
