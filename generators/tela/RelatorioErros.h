#pragma once
#include <QColor>
#include <QString>

#include <memory>

class QPageLayout;
class QPagedPaintDevice;
class QPrinter;
class QPrintPreviewDialog;
class QWidget;
class TErrosGeracao;
class TFDConnection;
class TGeradorBase;

// The printed error log "RELATORIO DE ERROS TCE-RO": one block per layout file, its errors and
// solutions below, the client's header on every page. It lives on the screen side so that the
// generation engine and the headless driver need no printing or widgets.
namespace RelatorioErros {

// Header of every page, from the client record.
struct Cabecalho {
    QString CLNT1, ENDERE, CGC, Mexer;
};

// How each file's group opens: a framed line with "ARQUIVO: " and "ID: " with the key of the
// group's first row (from 2025), or a green band with "ARQUIVO: " alone, the key kept hidden (the
// report of the exercises up to 2024).
enum class Grupo { Moldura, FaixaVerde };
// The green of that band.
QColor CorFaixaGrupo();

// The client record's name, address and tax number on `conexao` (empty when not connected or
// without a row) and the exercise `mexer`.
Cabecalho LeCabecalho(TFDConnection* conexao, const QString& mexer);

// The report's page: 210 x 279.4 mm, portrait, margins 5.08 mm left and right, 2.54 mm top and
// bottom.
QPageLayout Pagina();

// Draws the report of `log`, already loaded (TErrosGeracao::Carrega), on `dev`, whose page layout
// is already set.
void Desenha(TErrosGeracao& log, const Cabecalho& cab, QPagedPaintDevice& dev, Grupo grupo = Grupo::Moldura);

// The print path: puts the report's page on `printer` (whatever page a print dialog chose) and
// draws. The preview prints through here.
void ImprimeEm(QPrinter& printer, TErrosGeracao& log, const Cabecalho& cab, Grupo grupo = Grupo::Moldura);

// The preview over `printer`, opening at 100 %; shown by the caller.
std::unique_ptr<QPrintPreviewDialog> CriaPreview(QPrinter& printer, TErrosGeracao& log, const Cabecalho& cab,
                                                 QWidget* pai = nullptr, Grupo grupo = Grupo::Moldura);

// Loads the log file of `log` (raises when it is missing or malformed) and shows the report: to
// a PDF file when `pdf` is not empty, else in a modal print preview.
void Imprime(TErrosGeracao& log, const Cabecalho& cab, const QString& pdf = {}, QWidget* pai = nullptr,
             Grupo grupo = Grupo::Moldura);

} // namespace RelatorioErros

// The error log of the last run of `gerador`, with the header read on its connection and the
// groups of its exercise.
void ImprimirErros(TGeradorBase& gerador, const QString& pdf = {}, QWidget* pai = nullptr);
