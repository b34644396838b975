#pragma once
#include "core/Dialogo.h"

#include <QFileDialog>
#include <QString>

#include <memory>
#include <vector>

class IDialogSelect;

// File kinds offered by the open and save dialogs, each with its filter text (label and pattern
// pairs separated by "|").
enum class TFileTypes { ALL, TEXT, IMAGE_ALL, DATA_BASE, EXECUTABLE, DLL, XML, TXT_ZIP, EXCEL, CSV };
using TFilesTypes = std::vector<TFileTypes>;
// Options of the folder picker, handed to the file dialog as they are.
using TSelectDirFileDlgOpts = QFileDialog::Options;

// Filter text of one kind; `texto` is left as it is for a value that is no kind.
void FileTypeFilter(TFileTypes tipo, QString& texto);
// The kinds' filter texts in list order, each followed by "|" (an empty list: "").
QString FiltroArquivos(const TFilesTypes& tipos);
// The same filter as the file dialog's name filters: "label (pattern pattern ...)" per pair.
QStringList FiltrosQt(const QString& filtro);

class IDialogModal {
public:
    virtual ~IDialogModal() = default;
    virtual void Show(const QString& AContent, bool InException) = 0;
};

class IDialogModalConfirm {
public:
    virtual ~IDialogModalConfirm() = default;
    virtual bool Execute(const QString& AContent) = 0;
};

class IDialogInputBox {
public:
    virtual ~IDialogInputBox() = default;
    virtual QString Execute(const QString& ADescription, const QString& ADefault) = 0;
};

class IDialogInputQuery {
public:
    virtual ~IDialogInputQuery() = default;
    virtual bool Execute(const QString& ADescription, QString& ANewString) = 0;
};

class IDialogFiles {
public:
    virtual ~IDialogFiles() = default;
    virtual QString Execute(const TFilesTypes& AFilesTypes, const QString& ATitle) = 0;
};

class IDialogDirectory {
public:
    virtual ~IDialogDirectory() = default;
    virtual QString Execute(const QString& ADescription, const QString& AInitialDirectory,
                            TSelectDirFileDlgOpts AOptions) = 0;
};

// Message boxes with one OK button, the application's title and the icon of their kind. They go
// through the module's one dialog seam (core/Dialogo.h), so tests answer them like any other box.
class TDialogModal : public IDialogModal {
public:
    void Show(const QString& AContent, bool InException) override;

protected:
    explicit TDialogModal(TMsgDlgType tipo) : m_tipo(tipo) {}

private:
    TMsgDlgType m_tipo;
};

class TDialogModalError : public TDialogModal {
public:
    TDialogModalError() : TDialogModal(TMsgDlgType::mtError) {}
    static std::unique_ptr<IDialogModal> New() { return std::make_unique<TDialogModalError>(); }
};

class TDialogModalInfo : public TDialogModal {
public:
    TDialogModalInfo() : TDialogModal(TMsgDlgType::mtInformation) {}
    static std::unique_ptr<IDialogModal> New() { return std::make_unique<TDialogModalInfo>(); }
};

class TDialogModalWarning : public TDialogModal {
public:
    TDialogModalWarning() : TDialogModal(TMsgDlgType::mtWarning) {}
    static std::unique_ptr<IDialogModal> New() { return std::make_unique<TDialogModalWarning>(); }
};

class TDialogModalConfirm : public IDialogModalConfirm {
public:
    static std::unique_ptr<IDialogModalConfirm> New() { return std::make_unique<TDialogModalConfirm>(); }
    bool Execute(const QString& AContent) override;
};

class TDialogInputBox : public IDialogInputBox {
public:
    static std::unique_ptr<IDialogInputBox> New() { return std::make_unique<TDialogInputBox>(); }
    QString Execute(const QString& ADescription, const QString& ADefault) override;
};

class TDialogInputQuery : public IDialogInputQuery {
public:
    static std::unique_ptr<IDialogInputQuery> New() { return std::make_unique<TDialogInputQuery>(); }
    bool Execute(const QString& ADescription, QString& ANewString) override;
};

class TDialogFileOpen : public IDialogFiles {
public:
    static std::unique_ptr<IDialogFiles> New() { return std::make_unique<TDialogFileOpen>(); }
    QString Execute(const TFilesTypes& AFilesTypes, const QString& ATitle) override;
};

class TDialogFileSave : public IDialogFiles {
public:
    static std::unique_ptr<IDialogFiles> New() { return std::make_unique<TDialogFileSave>(); }
    QString Execute(const TFilesTypes& AFilesTypes, const QString& ATitle) override;
};

class TDialogSelectDirectory : public IDialogDirectory {
public:
    static std::unique_ptr<IDialogDirectory> New() { return std::make_unique<TDialogSelectDirectory>(); }
    QString Execute(const QString& ADescription, const QString& AInitialDirectory,
                    TSelectDirFileDlgOpts AOptions) override;
};

// One call per dialog; the dialog object lives only for the call.
class TDialogs {
public:
    TDialogs() = delete;

    static bool Confirm(const QString& AContent);
    static bool ConfirmCheck(const QString& AContent);
    static bool InputQuery(const QString& ADescription, QString& ANewString);
    static QString InputBox(const QString& ADescription, const QString& ADefault);
    static QString OpenFile(TFileTypes AFileType, const QString& ATitle);
    static QString OpenFile(const TFilesTypes& AFilesTypes, const QString& ATitle);
    static QString SaveFile(const TFilesTypes& AFilesTypes, const QString& ATitle);
    static QString SelectDirectory(const QString& ADescription, const QString& AInitialDirectory,
                                   TSelectDirFileDlgOpts AOptions = {});
    static std::shared_ptr<IDialogSelect> Select();
    static void TimerInfo(const QString& AContent);
    static void TimerWarning(const QString& AContent);
    static void Info(const QString& AContent, bool InException = false);
    static void Error(const QString& AContent, bool InException = false);
    static void Warning(const QString& AContent, bool InException = false);
};

// The application's title, the caption of the kit's boxes.
QString TituloAplicacao();

// The real boxes behind the dialog seam: a message box (title, text, icon of the type, the buttons
// of the set in Portuguese, default button) and an input box, both over the dark layer of the main
// window. The program plugs them in at start.
int ApresentaMensagem(const TPedidoDialogo& pedido);
std::optional<QString> ApresentaEntrada(const QString& titulo, const QString& prompt, const QString& padrao);
void InstalaKitDialogos();
