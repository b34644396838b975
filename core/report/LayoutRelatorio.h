#pragma once
#include "core/data/FDQuery.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QTreeWidget;
class TRelatorio;
class TFDConnection;

// Stored report layouts.
//
// A stored layout is our own JSON description of the changes a user made to a built-in report;
// anything it does not name keeps the built-in value:
//   {"orientacao": "retrato" | "paisagem",
//    "bandas":    {"<band>":    {"altura": mm, "visivel": bool}},
//    "elementos": {"<element>": {"texto": "...", "visivel": bool, "x": mm, "y": mm, "largura": mm,
//                                "altura": mm, "fonte": "...", "tamanho": points, "negrito": bool}}}
// Band and element names are those of the built-in report ("Tit2", "ppRegionESQ" ...).

// Applies a layout description: all of it or, when it is malformed or names something the report
// does not have, nothing (raises std::runtime_error with the reason).
void AplicaLayout(TRelatorio& relatorio, const QByteArray& descricao);

// The report-layout store over table RB_RELATORIOS of the accounting database.
class TdmRelatorios {
public:
    explicit TdmRelatorios(TFDConnection& conexao);
    // Offered variants of one report: PASTA 0, FORMULARIO = :FORM, COMPONENTE = :REPORT, PADRAO 'S'.
    TFDQuery cdsFR_RELATORIO;
    // Script number of the database ("SELECT NROSCRIPT FROM VERSAO").
    TFDQuery qrVersao;
    // A stored layout was applied by the last CarregaLayoutRelatorio.
    bool Carregado = false;
    // Value of a suite parameter ("" when none), read on the store's connection.
    QString Parametro(const QString& modulo, const QString& parametro);

private:
    TFDConnection& m_conexao;
};

// The chooser "Gerênciador de Relatórios": one line per stored variant (name, date and time of the
// last change); it cannot be closed without a chosen line.
class TFRelatorioImp : public QDialog {
    Q_OBJECT
public:
    explicit TFRelatorioImp(QWidget* parent = nullptr);
    QTreeWidget* lvRelatorios;
    // Name of the chosen line; empty when none.
    QString Escolhido() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;
    void showEvent(QShowEvent* e) override;

private:
    bool podeFechar();
    QLabel* m_titulo;
};

// Picks the variant when there are several (the chooser, or the handler below in tests): answers the
// chosen name; empty keeps the first in name order.
void DefineEscolheLayout(std::function<QString(const QStringList& nomes)> escolhe);

// Message shown when a stored layout cannot be read; the report then prints with its built-in layout.
QString MsgLayoutInvalido(const QString& nome, const QString& motivo);

// Loads the stored variant of the report (asking which one when there are several), or resets the
// report to its built-in layout when there is none or the stored one cannot be read, then stamps the
// page footers with the program, the date and time and the user when the suite parameter
// "IMP_USER_DT_RPE" of the module is "S". A null store counts as one without variants.
void CarregaLayoutRelatorio(TdmRelatorios* store, const QString& nomeDono, TRelatorio& relatorio);

// Version of the running program, "major.minor.release.build".
QString VersaoArquivoExe();
