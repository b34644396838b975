#pragma once
#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class IBlockUI;

// A small dark waiting window: title, optional subtitle, an activity indicator and an optional
// progress bar at its foot.
class TFrmWait : public QDialog {
    Q_OBJECT
public:
    explicit TFrmWait(QWidget* parent = nullptr);
    ~TFrmWait() override;

    void ShowSubTitle();
    void HideSubTitle();
    void ShowBlockUI();
    void SetBlockControl(QWidget* controle);
    QWidget* BlockControl() const { return m_blockControl; }
    // Centres the window in its block control.
    void Centraliza();

    QLabel* lblTitle;
    QLabel* lblSubTitle;
    QWidget* ActivityIndicator;
    QProgressBar* pbWait;
    std::function<void()> DoOnDestroy;

signals:
    // After every change the wait object made to the window (always on the GUI thread).
    void Alterado();

public slots:
    // Only the wait object closes the window; Escape does not, unless the program is closing.
    void reject() override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QPointer<QWidget> m_blockControl;
    std::unique_ptr<IBlockUI> m_blockUI;
};

// The progress bar of a wait window; every change runs on the GUI thread and waits for it.
class IProgressBar {
public:
    virtual ~IProgressBar() = default;
    virtual int Max() const = 0;
    virtual int Position() const = 0;
    virtual IProgressBar& SetMax(int AValue) = 0;
    // Shows a hidden bar first, then advances it.
    virtual IProgressBar& Step(int AValue) = 0;
    virtual IProgressBar& SetPosition(int AValue) = 0;
    virtual IProgressBar& Show() = 0;
    virtual IProgressBar& Hide() = 0;
};

// Runs a piece of work on a pool thread while the user sees the waiting window (modal, or inside
// a block control over a dark layer, or none). When the work ends, on the GUI thread, the window
// goes, the closing procedure runs and the object frees itself: do not use it after Start when the
// work may have ended. An error of the work is shown to the user before that. The setters may be
// called from the work's thread.
class TWait {
public:
    static TWait& Create(const QString& ATitle);

    TWait& SetTitle(const QString& ATitle);
    TWait& SetSubTitle(const QString& ASubTitle);
    TWait& HideSubTitle();
    TWait& SetAlphaBlendValue(int AValue);
    TWait& SetWidth(int AWidth);
    TWait& SetBlockControl(QWidget* AWinControl);
    TWait& SetMainProcess(std::function<void()> AMainProcedure);
    TWait& SetFinallyProcess(std::function<void()> AFinnalyProcedure);
    TWait& SetShowScreen(bool AValue);
    IProgressBar& ProgressBar();
    QString Content() const;
    // Modal window: returns after the work has ended. Otherwise returns at once.
    void Start(std::function<void()> AProcess = {});

    // Runs on the GUI thread and waits for it.
    static void Synchronize(const std::function<void()>& AProcess);
    // The program is closing: long work should end.
    static bool Cancelado();

    // The window while it exists (tests and the block control read it).
    TFrmWait* Form() const { return m_form; }

private:
    explicit TWait(const QString& ATitle);
    ~TWait();
    void corpo(const std::function<void()>& processo);
    void passosFinais();
    void mostraJanela();

    QPointer<TFrmWait> m_form;
    std::unique_ptr<IProgressBar> m_progressBar;
    std::function<void()> m_main;
    std::function<void()> m_finally;
    bool m_showScreen = true;
    QString m_title;
    QString m_subTitle;
};
