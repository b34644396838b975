#pragma once
#include "core/ui/Form.h"

class QPushButton;
class QTableWidget;
class QToolButton;
class TDmCadastros;

// Entity register: the court code ("Código TCE RO") and the court type ("Especificação") of every
// entity, edited in one grid over the register data module's cdsEntidade and saved with "&OK".
class TFrmEntidades : public TForm {
    Q_OBJECT
public:
    // Works on the program's DmCadastros unless another data module is given.
    explicit TFrmEntidades(QWidget* parent = nullptr, TDmCadastros* dados = nullptr);

    QTableWidget* DBGrid1;
    QPushButton* btnOK;
    QPushButton* btncancelar;
    QToolButton* spHelp;

    static QColor CorLinhaImpar(); // (218, 218, 197)
    static QColor CorLinhaPar();   // (249, 249, 247)
    static QColor CorSelecao();    // (255, 182, 108)

    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;

private:
    void carregaGrade();
    // The first row whose court code is not a whole number the integer column can hold (with the
    // reason), or -1.
    int linhaInvalida(QString& erro);
    // The column of a row whose grid value differs from the dataset's, or -1 when none does.
    int colunaMudada(int linha);
    // Copies the changed rows of the grid into the dataset.
    void copiaGrade();
    // Widths that show every value whole: "Especificação" as wide as its longest value, the window
    // wider when the screen has room for the grid.
    void ajustaColunas();

    TDmCadastros* m_dados;
};
