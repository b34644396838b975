#pragma once
#include "core/data/FDQuery.h"
#include "core/ui/Form.h"

class QCheckBox;
class QPushButton;
class QTableWidget;
class TFDConnection;

// Entity search. Callers show it with ShowModalComFundo; after mrOk the chosen entity is the
// current row of cdsLocEmpresa (EMPRESA, NOME, CODAUDESP, CGC, TIPO, CPF_CONT, CPF_GESTOR).
// "Mostrar Todas Entidades" lists every entity, otherwise those of types 1, 2 and 8; the choice is
// kept in "ZuvarPARAM.ini" (folder of path code "D"), section "Osmil", key "MOSTRA_EMP".
class TFrmPesquisaEmpresa : public TForm {
    Q_OBJECT
public:
    // Reads the main data module's Conexao unless another connection is given.
    explicit TFrmPesquisaEmpresa(QWidget* parent = nullptr, TFDConnection* conexao = nullptr);
    ~TFrmPesquisaEmpresa() override;

    TFDQuery cdsLocEmpresa;

    QTableWidget* gridpesquisa;
    QCheckBox* RzCheckBox1;
    QPushButton* btnOk;
    QPushButton* BitBtn1;

    // Path of the settings file that keeps the check box.
    static QString ArquivoParametros();

    // Row colours: odd record numbers, even ones, the selected row.
    static QColor CorLinhaImpar();
    static QColor CorLinhaPar();
    static QColor CorSelecao();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CarregaLista();
    void LinhaSelecionada();
};
