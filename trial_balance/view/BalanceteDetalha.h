#pragma once
#include "core/data/ClientDataSet.h"
#include "core/data/FDQuery.h"
#include "core/ui/Form.h"

#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;
class QTableWidget;
class TCadCli;
class TFDConnection;

// Chooses the accounts whose current-account detail the trial-balance report prints: the accounts
// of the court system's current-account tags on the left, those listed in BALANCETE_DETALHA on the
// right. Each move writes BALANCETE_DETALHA at once.
class TFrmBalanceteDetalha : public TForm {
    Q_OBJECT
public:
    TFrmBalanceteDetalha(TFDConnection& conexao, TCadCli& cadCli, QWidget* parent = nullptr);

    TClientDataSet cdsdetalha;    // right: detailed accounts
    TClientDataSet CDSNAODETALHA; // left: available accounts

    // Tag list of the client's court system, "(2,3,...)".
    static QString TagsDoTribunal();

    void FormShow();
    // ">" and "<": the current row of the list.
    void SpeedButton4Click();
    void SpeedButton3Click();
    // ">>" and "<<": every row from the current one to the end of the list as filtered, after a
    // confirmation.
    void SpeedButton1Click();
    void SpeedButton2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Lista {
        TClientDataSet* dados;
        QTableWidget* grade;
        QComboBox* grupo;
        QLineEdit* conta;
        QLineEdit* nome;
        std::function<bool(TClientDataSet&)> filtro;
    };
    void filtra(Lista& l, std::function<bool(TClientDataSet&)> filtro);
    void preenche(Lista& l);
    void atualiza();
    // Runs `sql` with the account of each row of the list, from the current one (or only it).
    void move(Lista& l, const QString& sql, bool ateOFim);
    void ordena(Lista& l, int coluna);

    TFDConnection& m_conexao;
    TCadCli& m_cadCli;
    TFDQuery SQLDETALHA;
    TFDQuery SQLNAODETALHA;
    bool m_mostrado = false;
    Lista m_esquerda{};
    Lista m_direita{};
};
