#pragma once
#include <QPrintPreviewDialog>

#include <functional>

class QAction;
class QPrintPreviewWidget;
class TRelatorio;

// The print preview of a report: pages one under another at 100 %, and "Salvar em Arquivo", which
// writes the report as a PDF/A file (the first choice) or as a spreadsheet, opened once written.
class TPreviaRelatorio : public QPrintPreviewDialog {
public:
    explicit TPreviaRelatorio(TRelatorio& relatorio, QWidget* pai = nullptr);

    QPrintPreviewWidget* Previa() const { return m_previa; }
    QAction* AcaoSalvar() const { return m_salvar; }

    // Opens a file the user exported; empty: the desktop's program for it. Tests plug in their own.
    static void DefineAbreArquivo(std::function<void(const QString&)> abre);
    // Asks where to save, offering the name filters (the first one chosen at first); answers the
    // path, empty when the user gave up. Empty: the file dialog. Tests plug in their own.
    using TEscolheArquivo = std::function<QString(QWidget* pai, const QStringList& filtros)>;
    static void DefineEscolheArquivo(TEscolheArquivo escolhe);

private:
    void salvaEmArquivo();

    TRelatorio& m_relatorio;
    QPrintPreviewWidget* m_previa;
    QAction* m_salvar;
};
