/*
 * Builds the message, text input, file and folder dialogs and offers the short TDialogs calls that
 * open them. A TDialogs call creates a dialog object through its New and forwards to it. Messages
 * and text questions are passed on to MostraDialogo and PedeTexto, while files and folders are
 * asked for here with a QFileDialog. InstalaKitDialogos registers ApresentaMensagem and
 * ApresentaEntrada, which show TFrmMensagem and TFrmEntrada. Message boxes answer with the result
 * code of the pressed button, and closing one without a button is turned into such a code too.
 */
#include "core/ui/Dialogs.h"

#include "core/ui/BlockUI.h"
#include "core/ui/CheckDialog.h"
#include "core/ui/DialogSelect.h"
#include "core/ui/TecladoKit.h"
#include "core/ui/TextoLongo.h"
#include "core/ui/Toast.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// One standard button: the bit that asks for it, the code the box returns, the object name and the
// caption, whose & marks the shortcut letter.
struct Botao {
    TMsgDlgBtn flag;
    int resultado;
    const char* nome;
    const char* texto;
};

// Order of the buttons on the box, as the suite's message dialog lays them out.
const Botao kBotoes[] = {
    {mbYes, mrYes, "btnSim", "&Sim"},
    {mbNo, mrNo, "btnNao", "&Não"},
    {mbOK, mrOk, "btnOK", "OK"},
    {mbCancel, mrCancel, "btnCancelar", "Cancelar"},
    {mbAbort, mrAbort, "btnAbortar", "&Abortar"},
    {mbRetry, mrRetry, "btnRepetir", "&Repetir"},
    {mbIgnore, mrIgnore, "btnIgnorar", "&Ignorar"},
    {mbAll, mrAll, "btnTodos", "&Todos"},
    {mbNoToAll, mrNoToAll, "btnNaoParaTodos", "N&ão para todos"},
    {mbYesToAll, mrYesToAll, "btnSimParaTodos", "Sim para t&odos"},
    {mbClose, mrClose, "btnFechar", "&Fechar"},
};

// Gives the style's icon for a message type. The box leaves the icon out for mtCustom before
// calling this, so the value after the switch is just a fallback.
QStyle::StandardPixmap iconeDe(TMsgDlgType tipo) {
    switch (tipo) {
    case TMsgDlgType::mtWarning:
        return QStyle::SP_MessageBoxWarning;
    case TMsgDlgType::mtError:
        return QStyle::SP_MessageBoxCritical;
    case TMsgDlgType::mtInformation:
        return QStyle::SP_MessageBoxInformation;
    case TMsgDlgType::mtConfirmation:
        return QStyle::SP_MessageBoxQuestion;
    case TMsgDlgType::mtCustom:
        break;
    }
    return QStyle::SP_CustomBase;
}

// Picks the parent for a new dialog: an open modal dialog first, so that the new one stands above
// it, then the active window, then the main form.
QWidget* paiDialogo() {
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    if (QWidget* w = QApplication::activeWindow())
        return w;
    return FormPrincipal();
}

// The message box: icon and text on top, buttons below. Each button closes the dialog with its own
// result code, which exec returns and Executa hands on.
class TFrmMensagem : public QDialog {
public:
    TFrmMensagem(const TPedidoDialogo& p, QWidget* pai) : QDialog(pai) {
        setObjectName(QStringLiteral("TFrmMensagem"));
        setWindowTitle(p.titulo);
        auto* corpo = new QHBoxLayout;
        if (p.comIcone && p.tipo != TMsgDlgType::mtCustom) {
            auto* icone = new QLabel;
            icone->setObjectName(QStringLiteral("imgIcone"));
            icone->setPixmap(style()->standardIcon(iconeDe(p.tipo)).pixmap(32, 32));
            icone->setAlignment(Qt::AlignTop);
            // The pixmap does not tell which type it stands for, so the type is also kept as a
            // property that can be read from the label.
            icone->setProperty("tipo", int(p.tipo));
            corpo->addWidget(icone, 0, Qt::AlignTop);
        }
        // This must stay the last widget added to corpo: the focus policy below is set on the item
        // at count() - 1, which holds with or without an icon.
        corpo->addWidget(AreaTexto(pai, p.texto, 480), 1);
        auto* botoes = new QHBoxLayout;
        botoes->addStretch();
        const int padrao = BotaoPadrao(p);
        // The request's own buttons replace the standard ones; p.botoes then adds no button but
        // still decides the answer for Escape below.
        if (!p.botoesProprios.empty()) {
            adicionaProprios(botoes, p.botoesProprios, padrao);
        } else {
            // The order comes from kBotoes and not from the request: with mbYes and mbNo set,
            // "Sim" stands before "Não" however the bits were combined.
            for (const Botao& b : kBotoes) {
                if (!(p.botoes & b.flag))
                    continue;
                adiciona(botoes, b, padrao);
            }
        }
        // A box never opens without a button. Index 2 is the OK row of kBotoes, so moving rows in
        // that table changes this fallback. Passing mrOk makes the button match and become the
        // default.
        if (m_botoes.empty())
            adiciona(botoes, kBotoes[2], mrOk);
        // The text takes no stop of its own: the focus starts on the default button and Tab goes
        // from button to button.
        corpo->itemAt(corpo->count() - 1)->widget()->setFocusPolicy(Qt::NoFocus);
        // Escape or the close box answer Cancel, else No, as the suite's boxes did.
        m_escape = (p.botoes & mbCancel) ? mrCancel : (p.botoes & mbNo) ? mrNo : mrCancel;
        // Adding the inner layouts to the dialog's own layout is what makes their widgets children
        // of the dialog.
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(corpo);
        layout->addLayout(botoes);
        // The dialog keeps to the size its contents ask for and cannot be resized by the user.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        // Only now are the buttons the dialog's: the default one can take the focus.
        for (QPushButton* b : m_botoes)
            if (b->isDefault())
                b->setFocus();
    }

    // exec gives QDialog::Rejected after Escape or the close box, and the caller gets m_escape
    // instead. A box with Yes and No thus answers mrNo, and one with OK alone answers mrCancel.
    int Executa() {
        const int r = exec();
        return r == QDialog::Rejected ? m_escape : r;
    }

private:
    // The captions hold accented letters, so they are read as UTF-8; the object names are plain
    // ASCII.
    void adiciona(QHBoxLayout* layout, const Botao& b, int padrao) {
        QPushButton* btn = novoBotao(QString::fromUtf8(b.texto), b.resultado, padrao);
        btn->setObjectName(QString::fromLatin1(b.nome));
        layout->addWidget(btn);
    }

    // Shared by the standard and the request's own buttons. The button is recorded in m_botoes,
    // which the constructor uses for the OK fallback and for the focus.
    QPushButton* novoBotao(const QString& texto, int resultado, int padrao) {
        auto* btn = new QPushButton(texto);
        // In a QDialog push buttons are automatic defaults and take over that role when focused;
        // with this off, the default stays on the button whose result equals padrao.
        btn->setAutoDefault(false);
        if (resultado == padrao)
            btn->setDefault(true);
        // The result is captured by value, since the parameter is gone by the time of the click.
        connect(btn, &QPushButton::clicked, this, [this, resultado] { done(resultado); });
        m_botoes.push_back(btn);
        return btn;
    }

    // The request's own buttons: those with a position stand on a bar of their own where it says,
    // the others follow in the layout.
    void adicionaProprios(QHBoxLayout* layout, const std::vector<TBotaoDialogo>& proprios, int padrao) {
        QWidget* barra = nullptr;
        // direita is the rightmost edge reached, margem the left offset of the first positioned
        // button, altura the tallest button.
        int direita = 0, margem = 0, altura = 0;
        for (const TBotaoDialogo& b : proprios) {
            QPushButton* btn = novoBotao(b.legenda, b.resultado, padrao);
            if (b.cursorMao)
                btn->setCursor(Qt::PointingHandCursor);
            // A negative left or a width of 0 or less means no position: the button goes into the
            // layout after the stretch, in the order given.
            if (b.esquerda < 0 || b.largura <= 0) {
                layout->addWidget(btn);
                continue;
            }
            // The bar is created with the first positioned button and put at index 0, before the
            // stretch, so that it stands at the left edge.
            if (!barra) {
                barra = new QWidget;
                barra->setObjectName(QStringLiteral("pnlBotoes"));
                layout->insertWidget(0, barra);
                // The first positioned button's left offset is repeated on the right: buttons of
                // width 80 at 10 and 100 reach 180, and the bar becomes 190 wide.
                margem = b.esquerda;
            }
            // Positions are relative to the bar, so the button must be its child before the
            // geometry is set.
            btn->setParent(barra);
            altura = std::max(altura, btn->sizeHint().height());
            btn->setGeometry(b.esquerda, 0, b.largura, btn->sizeHint().height());
            direita = std::max(direita, b.esquerda + b.largura);
        }
        if (barra)
            barra->setFixedSize(direita + margem, altura);
    }

    // The dialog's widget tree owns these buttons; the vector just points to them.
    std::vector<QPushButton*> m_botoes;
    int m_escape = mrCancel;
};

// Asks for one line of text. Texto is meant to be read after exec has returned Accepted, while the
// dialog still exists.
class TFrmEntrada : public QDialog {
public:
    TFrmEntrada(const QString& titulo, const QString& prompt, const QString& padrao, QWidget* pai)
        : QDialog(pai) {
        setObjectName(QStringLiteral("TFrmEntrada"));
        setWindowTitle(titulo);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(AreaTexto(pai, prompt, 480));
        m_edit = new QLineEdit(padrao);
        m_edit->setObjectName(QStringLiteral("edtTexto"));
        layout->addWidget(m_edit);
        auto* botoes = new QDialogButtonBox;
        auto* ok = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
        ok->setObjectName(QStringLiteral("btnOK"));
        ok->setDefault(true);
        auto* cancelar = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
        cancelar->setObjectName(QStringLiteral("btnCancelar"));
        // The box reports by role, so OK and "Cancelar" reach accept and reject without
        // connections of their own.
        connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(botoes);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        m_edit->setFocus();
        // The suggested text starts selected, so typing replaces it at once.
        m_edit->selectAll();
    }
    QString Texto() const { return m_edit->text(); }

private:
    QLineEdit* m_edit;
};

// Fills in a request with the application's title; the fields not named here keep the defaults of
// TPedidoDialogo.
TPedidoDialogo pedido(const QString& texto, TMsgDlgType tipo, TMsgDlgButtons botoes) {
    TPedidoDialogo p;
    p.texto = texto;
    p.titulo = TituloAplicacao();
    p.tipo = tipo;
    p.botoes = botoes;
    return p;
}

// Shared by opening and saving. The result is the chosen path, or an empty string after a cancel.
QString executaArquivos(QFileDialog::AcceptMode modo, const TFilesTypes& tipos, const QString& titulo) {
    QFileDialog dlg(nullptr, titulo);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(modo);
    // Opening asks for a file that exists; saving also accepts a name that does not exist yet.
    dlg.setFileMode(modo == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // With no types given the list is empty and the dialog keeps its own default filter.
    const QStringList filtros = FiltrosQt(FiltroArquivos(tipos));
    if (!filtros.isEmpty())
        dlg.setNameFilters(filtros);
    if (dlg.exec() != QDialog::Accepted)
        return {};
    return dlg.selectedFiles().value(0);
}

} // namespace

// Writes label and pattern pairs separated by bars, with no bar at the end. The types with several
// pairs begin with one that covers all their patterns.
void FileTypeFilter(TFileTypes tipo, QString& texto) {
    switch (tipo) {
    case TFileTypes::ALL:
        texto = QStringLiteral("Any file|*.*");
        return;
    case TFileTypes::TEXT:
        texto = QStringLiteral("Text file|*.txt");
        return;
    case TFileTypes::IMAGE_ALL:
        texto = QStringLiteral("All (*.jpg;*.jpeg;*.bmp;*.png;*.gif)|*.jpg;*.jpeg;*.bmp;*.png;*.gif|"
                               "JPEG Image File (*.jpeg)|*.jpeg|JPG Image File (*.jpg)|*.jpg|"
                               "Bitmap (*.bmp)|*.bmp|PNG Image File (*.png)|*.png|GIF (*.gif)|*.gif");
        return;
    case TFileTypes::DATA_BASE:
        texto = QStringLiteral("Firebird|*.fdb");
        return;
    case TFileTypes::EXECUTABLE:
        texto = QStringLiteral("Executable|*.exe");
        return;
    case TFileTypes::DLL:
        texto = QStringLiteral("DLL|*.dll");
        return;
    case TFileTypes::XML:
        texto = QStringLiteral("XML|*.xml");
        return;
    case TFileTypes::TXT_ZIP:
        texto = QStringLiteral("All (*.txt;*.zip)|*.txt;*.zip|Text file|*.txt|ZIP (*.zip)|*.zip");
        return;
    case TFileTypes::EXCEL:
        texto = QStringLiteral("Excel|*.xls;*.xlsx");
        return;
    case TFileTypes::CSV:
        texto = QStringLiteral("CSV|*.csv");
        return;
    }
}

// Joins the types with a bar after each one, so TEXT and CSV give "Text file|*.txt|CSV|*.csv|".
// FiltrosQt copes with the bar at the end.
QString FiltroArquivos(const TFilesTypes& tipos) {
    QString filtro;
    for (const TFileTypes t : tipos) {
        QString texto;
        FileTypeFilter(t, texto);
        filtro += texto + QLatin1Char('|');
    }
    return filtro;
}

QStringList FiltrosQt(const QString& filtro) {
    const QStringList partes = filtro.split(QLatin1Char('|'));
    QStringList r;
    // Parts are taken in pairs, and i + 1 must exist: the bar at the end leaves an empty third
    // part in that example, and 2 + 1 < 3 fails, so it is dropped.
    for (int i = 0; i + 1 < partes.size(); i += 2) {
        QString padroes = partes[i + 1];
        // Qt separates patterns with blanks. The label is left as it is, so "All (*.txt;*.zip)"
        // keeps its own brackets before the added ones.
        padroes.replace(QLatin1Char(';'), QLatin1Char(' '));
        r << QStringLiteral("%1 (%2)").arg(partes[i], padroes.simplified());
    }
    return r;
}

QString TituloAplicacao() {
    return QGuiApplication::applicationDisplayName();
}

// The second argument has no effect here; the type comes from m_tipo and the box has an OK button
// alone.
void TDialogModal::Show(const QString& AContent, bool) {
    MostraDialogo(pedido(AContent, m_tipo, mbOK));
}

// Any answer but mrYes counts as no, so a box closed with Escape does not confirm.
bool TDialogModalConfirm::Execute(const QString& AContent) {
    return MostraDialogo(pedido(AContent, TMsgDlgType::mtConfirmation, mbYesNo)) == mrYes;
}

// A cancel gives back the default, so the caller cannot tell it from an unchanged text;
// TDialogInputQuery reports the difference.
QString TDialogInputBox::Execute(const QString& ADescription, const QString& ADefault) {
    return PedeTexto(TituloAplicacao(), ADescription, ADefault).value_or(ADefault);
}

// ANewString is both the suggested text and the result. After a cancel it keeps its value and
// false is returned; an empty text that was confirmed returns true.
bool TDialogInputQuery::Execute(const QString& ADescription, QString& ANewString) {
    const std::optional<QString> r = PedeTexto(TituloAplicacao(), ADescription, ANewString);
    if (r)
        ANewString = *r;
    return r.has_value();
}

QString TDialogFileOpen::Execute(const TFilesTypes& AFilesTypes, const QString& ATitle) {
    return executaArquivos(QFileDialog::AcceptOpen, AFilesTypes, ATitle);
}

QString TDialogFileSave::Execute(const TFilesTypes& AFilesTypes, const QString& ATitle) {
    return executaArquivos(QFileDialog::AcceptSave, AFilesTypes, ATitle);
}

QString TDialogSelectDirectory::Execute(const QString& ADescription, const QString& AInitialDirectory,
                                        TSelectDirFileDlgOpts AOptions) {
    QString inicio = AInitialDirectory;
    // A blank start folder is replaced by the folder of the program.
    if (inicio.trimmed().isEmpty())
        inicio = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    QFileDialog dlg(nullptr, ADescription, inicio);
    // setOptions replaces the whole set, so the non-native flag is joined to the caller's options
    // in the same call.
    dlg.setOptions(AOptions | QFileDialog::DontUseNativeDialog);
    dlg.setFileMode(QFileDialog::Directory);
    if (dlg.exec() != QDialog::Accepted)
        return {};
    return dlg.selectedFiles().value(0);
}

bool TDialogs::Confirm(const QString& AContent) {
    return TDialogModalConfirm::New()->Execute(AContent);
}

bool TDialogs::ConfirmCheck(const QString& AContent) {
    return TDialogCheckConfirm::New()->Execute(AContent);
}

bool TDialogs::InputQuery(const QString& ADescription, QString& ANewString) {
    return TDialogInputQuery::New()->Execute(ADescription, ANewString);
}

QString TDialogs::InputBox(const QString& ADescription, const QString& ADefault) {
    return TDialogInputBox::New()->Execute(ADescription, ADefault);
}

// A single type is wrapped in a set and takes the same path as several.
QString TDialogs::OpenFile(TFileTypes AFileType, const QString& ATitle) {
    return OpenFile(TFilesTypes{AFileType}, ATitle);
}

QString TDialogs::OpenFile(const TFilesTypes& AFilesTypes, const QString& ATitle) {
    return TDialogFileOpen::New()->Execute(AFilesTypes, ATitle);
}

QString TDialogs::SaveFile(const TFilesTypes& AFilesTypes, const QString& ATitle) {
    return TDialogFileSave::New()->Execute(AFilesTypes, ATitle);
}

QString TDialogs::SelectDirectory(const QString& ADescription, const QString& AInitialDirectory,
                                  TSelectDirFileDlgOpts AOptions) {
    return TDialogSelectDirectory::New()->Execute(ADescription, AInitialDirectory, AOptions);
}

// Returns the selector not yet opened: the caller chains columns and dataset on it and then calls
// Execute.
std::shared_ptr<IDialogSelect> TDialogs::Select() {
    return TDialogSelect::New();
}

void TDialogs::TimerInfo(const QString& AContent) {
    TDialogTimerInfo::New()->Show(AContent);
}

void TDialogs::TimerWarning(const QString& AContent) {
    TDialogTimerWarning::New()->Show(AContent);
}

void TDialogs::Info(const QString& AContent, bool InException) {
    TDialogModalInfo::New()->Show(AContent, InException);
}

void TDialogs::Error(const QString& AContent, bool InException) {
    TDialogModalError::New()->Show(AContent, InException);
}

void TDialogs::Warning(const QString& AContent, bool InException) {
    TDialogModalWarning::New()->Show(AContent, InException);
}

// Shows the box and waits for the answer. The box is declared after bloqueio and so is destroyed
// before it, which keeps bloqueio alive for as long as the box exists.
int ApresentaMensagem(const TPedidoDialogo& pedido) {
    TBlockUI bloqueio;
    TFrmMensagem box(pedido, paiDialogo());
    return box.Executa();
}

// An empty optional means cancelled, which keeps a cancel apart from a confirmed empty text.
std::optional<QString> ApresentaEntrada(const QString& titulo, const QString& prompt, const QString& padrao) {
    TBlockUI bloqueio;
    TFrmEntrada box(titulo, prompt, padrao, paiDialogo());
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.Texto();
}

// Registers the two presenters above, so it belongs in the start-up, before the first message or
// text question.
void InstalaKitDialogos() {
    InstalaTecladoKit();
    DefineApresentaDialogo(ApresentaMensagem);
    DefineApresentaEntrada(ApresentaEntrada);
}
