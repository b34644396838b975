#pragma once
#include "core/data/FDQuery.h"
#include "core/ui/Form.h"

class QPushButton;
class QTableWidget;
class TFDConnection;

// Budget-unit search. After mrOk the chosen unit is the current row of cdsLocaliza.
class TFrmLocalizaDespesa : public TForm {
    Q_OBJECT
public:
    // Reads the main data module's Conexao unless another connection is given.
    explicit TFrmLocalizaDespesa(QWidget* parent = nullptr, TFDConnection* conexao = nullptr);
    ~TFrmLocalizaDespesa() override;

    TFDQuery cdsLocaliza;
    QTableWidget* grid;
    QPushButton* btnOk;
    QPushButton* BitBtn1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void carrega();
};
