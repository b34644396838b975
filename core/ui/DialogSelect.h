#pragma once
#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TClientDataSet;
class TField;

// Text shown in a grid cell for a field (the column's own display rule); empty: the field's text.
using TGetDisplayText = std::function<QString(TField& campo)>;

// The search filter over every field of the rows: " (upper(FIELD) like '%TEXT%')" per field,
// joined by " or", the text upper-cased and quoted with inner quotes doubled. Empty for a search
// of blanks only.
QString FiltroPesquisa(const QStringList& campos, const QString& texto);

// A modal search window over the rows of a dataset: one search text matched against every field,
// moving through the rows, optionally ticking several rows; after a confirmation the chosen row is
// the dataset's current row.
class TFrmDialogSelect : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDialogSelect(QWidget* parent = nullptr);
    ~TFrmDialogSelect() override;

    void AddColumn(const QString& campo, const QString& titulo, int largura, TGetDisplayText texto);
    void SetDataSet(TClientDataSet* dataset) { m_dataset = dataset; }
    void SetMultiSelect(bool on) { m_multi = on; }
    void SetMultiSelectField(const QString& campo) { m_campoMulti = campo; }
    void SetColumnAutoWidth(bool on) { m_autoLargura = on; }

    // Raises "DataSet not assigned!" without a dataset.
    int Executa();
    void AplicarFiltro();
    // The filter text of the last search (empty when all rows are shown).
    const QString& FiltroAtual() const { return m_filtro; }

    QLineEdit* edtPesquisa;
    QPushButton* btnAplicarFiltro;
    QTableView* grade;
    QLabel* lblRegistro;
    QLabel* lblVazio;
    QPushButton* btnPrimeiroPesquisa;
    QPushButton* btnPesquisaAnterior;
    QPushButton* btnProximoPesquisa;
    QPushButton* btnUltimoPesquisa;
    QPushButton* btnConfirmarPesquisa;
    QPushButton* btnCancelarPesquisa;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int r) override;

private:
    class Modelo;
    void prepara();
    void vaiPara(int linha);
    void atualizaContador();

    TClientDataSet* m_dataset = nullptr;
    bool m_multi = false;
    QString m_campoMulti;
    bool m_autoLargura = false;
    QString m_filtro;
    Modelo* m_modelo;
    std::function<bool(TClientDataSet&)> m_filtroAnterior;
};

class IDialogSelect {
public:
    virtual ~IDialogSelect() = default;
    virtual IDialogSelect& AddColumn(const QString& AFieldName, const QString& ATitle) = 0;
    virtual IDialogSelect& AddColumn(const QString& AFieldName, const QString& ATitle, int AWidth,
                                     TGetDisplayText AOnGetDisplayText) = 0;
    virtual IDialogSelect& Width(int AValue) = 0;
    virtual IDialogSelect& MultiSelect(bool AValue) = 0;
    virtual IDialogSelect& MultiSelectField(const QString& AFieldName) = 0;
    virtual IDialogSelect& DataSet(TClientDataSet* ADataSet) = 0;
    // True only when the window closed with the confirm button (F2, double click).
    virtual bool Execute(const QString& ACaption, bool AColumnAutoWidth) = 0;
    virtual TFrmDialogSelect& Form() = 0;
};

class TDialogSelect : public IDialogSelect {
public:
    TDialogSelect();
    static std::shared_ptr<IDialogSelect> New() { return std::make_shared<TDialogSelect>(); }

    IDialogSelect& AddColumn(const QString& AFieldName, const QString& ATitle) override;
    IDialogSelect& AddColumn(const QString& AFieldName, const QString& ATitle, int AWidth,
                             TGetDisplayText AOnGetDisplayText) override;
    IDialogSelect& Width(int AValue) override;
    IDialogSelect& MultiSelect(bool AValue) override;
    IDialogSelect& MultiSelectField(const QString& AFieldName) override;
    IDialogSelect& DataSet(TClientDataSet* ADataSet) override;
    bool Execute(const QString& ACaption, bool AColumnAutoWidth) override;
    TFrmDialogSelect& Form() override { return *m_form; }

private:
    std::unique_ptr<TFrmDialogSelect> m_form;
};
