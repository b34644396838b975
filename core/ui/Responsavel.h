#pragma once
#include "core/ui/Form.h"

#include <QHash>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class TClientDataSet;
class TDataSet;
class TDM;
class TEvCheckCPF;
class TEvDBDateEdit;

// First check a person's row fails before it can be saved: the message and the field whose box
// gets the focus (empty when none does). An empty message: every check passed.
struct TFalhaResponsavel {
    QString mensagem;
    QString campo;
};
// The register's checks on the current row of `ds`, in the order the user is told.
TFalhaResponsavel VerificaResponsavel(TDataSet& ds);

// Responsible-person register over the main data module's cdsResponsavel.
class TfrmResponsavel : public TForm {
    Q_OBJECT
public:
    explicit TfrmResponsavel(QWidget* parent = nullptr, TDM* dm = nullptr);
    ~TfrmResponsavel() override;

    // The entity typed in the generator screen of the exercises before 2025, when one is open;
    // that entity wins over the client's. Registered by the layer that owns that screen.
    static void DefineEntidadeTelaGerador(std::function<QString()> consulta);

    QPushButton *BtnIncluir, *BtnAlterar, *BtnExcluir, *BtnOk, *BtnCancel, *BtnSair;
    QToolButton *btnEntidade, *btncodlo;
    QLineEdit *DBEdit1, *DBEdit2, *EdtDDD, *DBEdit12, *DBEdit14, *DBEdit5, *DBEdit3, *DBEdit7, *EdEmpresa,
        *EdtPoder, *EdtOrgao, *EdtUnidade;
    // Start, end and act dates: completed when partial, checked before they reach the row.
    TEvDBDateEdit *EdtInicio, *EdtFim, *EvDBDateEdit1;
    QComboBox *cbTipoResponsavel, *RzDBComboBox2, *RzDBComboBox3;
    QTableWidget* DBGrid1;
    TEvCheckCPF* vcpf;

    void BtnIncluirClick();
    void BtnAlterarClick();
    void BtnExcluirClick();
    void BtnOkClick();
    void BtnCancelClick();
    void btnEntidadeClick();
    void btncodloClick();
    void EdEmpresaExit();

    // Refused while a person is being edited (Esc, the title bar, Alt+F4): the edit is ended by
    // "&Confirmar" or "Cancela&r" only.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void done(int r) override;

private:
    int exercicio() const;
    QString entidadePadrao() const;
    void abreDados();
    // Each text box takes no more characters than its column holds.
    void limitaCaixas();
    void carregaGrade();
    void mostraRegistro();
    void copiaParaRegistro();
    void modoEdicao(bool editando);
    // Tab and Enter follow the form as it reads: row by row, left to right.
    void ordemDeTabulacao();
    void avisa(const QString& texto);
    QWidget* caixaDoCampo(const QString& campo) const;

    TDM* m_dm;
    TClientDataSet& m_cds;
    QHash<QString, QWidget*> m_caixas;
};
