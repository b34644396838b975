#pragma once
#include "core/data/ClientDataSet.h"
#include "core/ui/Form.h"

#include <QString>

class QCheckBox;
class QFormLayout;
class QComboBox;
class QLineEdit;
class QWidget;
class TCadCli;
class TDMArquivos;
class TFDConnection;

// Signatures printed at the foot of the reports, per entity and, in RR, per budget unit: left,
// centre and right, each with a show flag, name, position, CPF and the role it was taken from.
// They are kept in the signatures dataset of the stored files, saved inside the database as
// "ASSINATURA_RELATORIO.XML".
class TFDefineAssina : public TForm {
    Q_OBJECT
public:
    TFDefineAssina(TFDConnection& conexao, TDMArquivos& arquivos, TCadCli& cadCli, QWidget* parent = nullptr);
    ~TFDefineAssina() override;

    // The entity and unit whose signatures are shown ("0": consolidated; unit "" for the entity).
    QString VarCodEMP;
    QString VarCodUNIDADE;

    // Roles of the role lists, in their order after the empty first item.
    static const QStringList& Cargos();
    // Column stem of TABEMPRESA of a role ("" for none).
    static QString RadicalCargo(const QString& cargo);
    // Entity number of an item of the entity list ("05 - X" -> "5").
    static QString CodigoDoItem(const QString& item);
    // The stored file's fields on `cds` (with CODLO), opened empty.
    static void CriaAssinaturas(TClientDataSet& cds);

    void FormShow();
    void cboEmpChange();
    void cboUnidadeChange();
    void checkUnidadeClick();
    void BtnConfirmaClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Lado {
        QString codigo; // ESQ, CEN, DIR
        QString sufixo; // ESQUERDA, CENTRO, DIREITA
        QCheckBox* mostra;
        QComboBox* cargo;
        QLineEdit* nome;
        QLineEdit* funcao;
        QLineEdit* cpf;
    };
    // Empty side: all three.
    void MostraAssinatura(const QString& lado = {});
    void RedefineAssinatura(const QString& lado, const QString& cargo);
    void CarregaUnidades();
    void CarregaEntidades();
    void carregaGuardadas();
    // Stored before units existed: rewritten with the unit column.
    void converteSemUnidade();
    bool localizaLinha();
    // Shows or hides the unit option or the unit panel with its row of the form: a hidden row leaves
    // no gap, and the window takes the height of what it shows.
    void mostraLinha(QWidget* linha, bool visivel);

    TFDConnection& m_conexao;
    TDMArquivos& m_arquivos;
    TCadCli& m_cadCli;
    QString m_arquivo;
    bool m_mostrado = false;

    QFormLayout* m_topo;
    QComboBox* cboEmp;
    QCheckBox* checkUnidade;
    QWidget* panelUnidade;
    QComboBox* cboUnidade;
    Lado m_lados[3];
};
