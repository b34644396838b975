/*
 * Shows the view's balance dataset in a grid and writes typed cells back to it one at a time. The
 * dataset has a single current record, and reading or testing a row moves it, so row access goes
 * through posiciona first. An edit runs from the delegate's editor to setData, which converts the
 * text, fills the field and posts through the view object. The model then signals either a changed
 * row or, when a field of the sort order was edited, a moved one. The delegate departs from the
 * standard editors just for fields with an edit mask.
 */
#include "trial_balance/view/ModeloBalancete.h"

#include "trial_balance/analysis/RegrasAnalise.h"
#include "trial_balance/view/BalanceteVisao.h"
#include "trial_balance/view/MascaraEdicao.h"
#include "trial_balance/view/SlotProtegido.h"

#include "core/data/ConvertError.h"

#include <QLineEdit>

namespace {

// The columns the balance table keeps, the only ones a grid edits.
const QStringList kEditaveis = {QStringLiteral("MES"),         QStringLiteral("UG"),
                                QStringLiteral("BALCO"),       QStringLiteral("SALDO_INICIAL"),
                                QStringLiteral("CREDI"),       QStringLiteral("DEBIT"),
                                QStringLiteral("SALDO_FINAL"), QStringLiteral("ISF")};
// The view's order: a row whose value here changes moves.
const QStringList kIndice = {QStringLiteral("BALCO"), QStringLiteral("UG"), QStringLiteral("ISF")};

// An amount typed in the edit format: "." groups thousands, "," separates the cents.
Currency valorDigitado(const QString& texto) {
    // "1.234,50" and "1234,50" both reach Currency::parse as "1234,50".
    QString t = texto.trimmed();
    t.remove(QLatin1Char('.'));
    try {
        return Currency::parse(t);
    } catch (const std::invalid_argument&) {
        // The error quotes the text as it was typed, before the dots were taken out.
        throw EConvertError::invalidFloat(texto);
    }
}

} // namespace

// Only a reference is kept, so visao must outlive the model.
TModeloBalancete::TModeloBalancete(TBalanceteVisao& visao, QObject* pai)
    : QAbstractTableModel(pai), m_visao(visao) {}

TClientDataSet& TModeloBalancete::dados() const {
    return m_visao.qryBalancete;
}

// The dataset is reloaded outside the model, which emits nothing by itself. The reset makes
// attached grids drop their indexes and ask again for the row and column counts.
void TModeloBalancete::Recarrega() {
    beginResetModel();
    endResetModel();
}

// Rows count from 0 and RecNo from 1, so row 0 is record 1. A closed dataset or a row out of range
// gives false and leaves the current record where it was.
bool TModeloBalancete::posiciona(int linha) const {
    TClientDataSet& ds = dados();
    if (!ds.Active() || linha < 0 || linha >= ds.RecordCount())
        return false;
    // A grid asks for many cells and roles of the same row, so the record is moved only when it is
    // not already the current one.
    if (ds.RecNo() != linha + 1)
        ds.setRecNo(linha + 1);
    return true;
}

int TModeloBalancete::rowCount(const QModelIndex& pai) const {
    return pai.isValid() || !dados().Active() ? 0 : dados().RecordCount();
}

int TModeloBalancete::columnCount(const QModelIndex& pai) const {
    return pai.isValid() || !dados().Active() ? 0 : dados().FieldCount();
}

QString TModeloBalancete::Campo(int coluna) const {
    return coluna >= 0 && coluna < dados().FieldCount() ? dados().FieldDefs().at(coluna).Name : QString();
}

QVariant TModeloBalancete::data(const QModelIndex& indice, int papel) const {
    if (!indice.isValid() || !posiciona(indice.row()))
        return {};
    const QString campo = Campo(indice.column());
    const TBalanceteVisao::TFormatoCampo formato = m_visao.FormatoCampo(campo);
    if (papel == Qt::TextAlignmentRole && !formato.DisplayFormat.isEmpty())
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (papel != Qt::DisplayRole && papel != Qt::EditRole)
        return {};
    TField& f = dados().Fields(indice.column());
    if (f.IsNull())
        return QString();
    // The format serves only to tell that the field is an amount; the text itself comes from
    // FormataValor in both roles.
    const QString& mascaraValor = papel == Qt::DisplayRole ? formato.DisplayFormat : formato.EditFormat;
    if (!mascaraValor.isEmpty())
        return FormataValor(f.AsCurrency());
    // The mask is for display alone. In the edit role the code goes out as stored, and the
    // delegate masks it for its editor.
    if (papel == Qt::DisplayRole && !formato.EditMask.isEmpty())
        return TMascaraEdicao(formato.EditMask).Exibe(f.AsString());
    return f.AsString();
}

QVariant TModeloBalancete::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole)
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    return Campo(secao);
}

Qt::ItemFlags TModeloBalancete::flags(const QModelIndex& indice) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(indice);
    // The column is tested before the row because consolidada moves the dataset's current record,
    // which a column that is never editable does not need.
    if (indice.isValid() && kEditaveis.contains(Campo(indice.column())) && !consolidada(indice.row()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool TModeloBalancete::consolidada(int linha) const {
    // The consolidated row of an account (entity 0 of the joint view) is a sum of the entities' rows,
    // with no stored row of its own to be written to.
    return posiciona(linha) && dados().FieldByName(u"PK_CONPLA_TCE_MES").IsNull();
}

bool TModeloBalancete::setData(const QModelIndex& indice, const QVariant& valor, int papel) {
    // flags() does not settle whether the record can be reached: consolidada is also false for a
    // row that posiciona refuses. Hence the separate test, which also leaves the dataset on the
    // row about to be edited.
    if (papel != Qt::EditRole || !indice.isValid() || !(flags(indice) & Qt::ItemIsEditable) ||
        !posiciona(indice.row()))
        return false;
    const QString campo = Campo(indice.column());
    TClientDataSet& ds = dados();
    bool aceito = false;
    // A text the field cannot take is the application's error, as anywhere else a value is typed.
    SlotProtegido([&] {
        ds.Edit();
        try {
            TField& f = ds.FieldByName(campo);
            const QString texto = valor.toString();
            if (texto.trimmed().isEmpty())
                f.Clear();
            else if (!m_visao.FormatoCampo(campo).EditFormat.isEmpty())
                f.setAsCurrency(valorDigitado(texto));
            else
                f.setValue(texto);
        } catch (...) {
            // Cancel takes the dataset out of edit mode before the error travels on to
            // SlotProtegido. As aceito is then still false, setData ends without posting.
            ds.Cancel();
            throw;
        }
        aceito = true;
    });
    if (!aceito)
        return false;
    if (!kIndice.contains(campo)) {
        if (!m_visao.Posta(ds))
            return false;
        // The whole row is announced, not just the edited cell.
        emit dataChanged(index(indice.row(), 0), index(indice.row(), columnCount() - 1));
        return true;
    }
    // A field of the view's order: the row may move, and what the grid holds on to moves with it.
    emit layoutAboutToBeChanged();
    // The post sits between the two layout signals because it is what may reorder the rows.
    // layoutChanged follows a refused post too, since each layoutAboutToBeChanged needs its
    // counterpart.
    const bool postada = m_visao.Posta(ds);
    if (postada)
        moveLinha(indice.row(), ds.RecNo() - 1);
    emit layoutChanged();
    return postada;
}

// Needs to run between the two layout signals, after the post. The moved row takes its new place
// and the rows in between shift by one to close the gap: from 2 to 5, row 2 becomes 5 and rows 3,
// 4, 5 become 2, 3, 4; from 5 to 2, row 5 becomes 2 and rows 2, 3, 4 become 3, 4, 5.
void TModeloBalancete::moveLinha(int de, int para) {
    if (de == para)
        return;
    const QModelIndexList antes = persistentIndexList();
    QModelIndexList depois;
    for (const QModelIndex& i : antes) {
        int linha = i.row();
        if (linha == de)
            linha = para;
        else if (de < para && linha > de && linha <= para)
            --linha;
        else if (para < de && linha >= para && linha < de)
            ++linha;
        depois << index(linha, i.column());
    }
    // Old and new indexes are paired by position, so depois must hold one entry for each entry of
    // antes, in the same order.
    changePersistentIndexList(antes, depois);
}

TDelegadoBalancete::TDelegadoBalancete(TBalanceteVisao& visao, QObject* pai)
    : QStyledItemDelegate(pai), m_visao(visao) {}

// An index of another model, such as a proxy placed over this one, yields no mask.
QString TDelegadoBalancete::mascara(const QModelIndex& indice) const {
    const auto* modelo = qobject_cast<const TModeloBalancete*>(indice.model());
    return modelo ? m_visao.FormatoCampo(modelo->Campo(indice.column())).EditMask : QString();
}

QWidget* TDelegadoBalancete::createEditor(QWidget* pai, const QStyleOptionViewItem& opcao,
                                          const QModelIndex& indice) const {
    const TMascaraEdicao m(mascara(indice));
    if (m.Vazia())
        return QStyledItemDelegate::createEditor(pai, opcao, indice);
    auto* editor = new QLineEdit(pai);
    editor->setInputMask(m.MascaraQt());
    return editor;
}

void TDelegadoBalancete::setEditorData(QWidget* editor, const QModelIndex& indice) const {
    const TMascaraEdicao m(mascara(indice));
    auto* linha = qobject_cast<QLineEdit*>(editor);
    if (m.Vazia() || !linha) {
        QStyledItemDelegate::setEditorData(editor, indice);
        return;
    }
    // The edit role supplies the stored code, so the mask is applied here exactly once.
    linha->setText(m.Exibe(indice.data(Qt::EditRole).toString()));
}

void TDelegadoBalancete::setModelData(QWidget* editor, QAbstractItemModel* modelo,
                                      const QModelIndex& indice) const {
    const TMascaraEdicao m(mascara(indice));
    auto* linha = qobject_cast<QLineEdit*>(editor);
    if (m.Vazia() || !linha) {
        QStyledItemDelegate::setModelData(editor, modelo, indice);
        return;
    }
    // The mask is undone before the text reaches setData, which stores what it receives.
    modelo->setData(indice, m.Valor(linha->displayText()), Qt::EditRole);
}
