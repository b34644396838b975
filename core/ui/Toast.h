#pragma once
#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QTimer;

// A borderless notice near the top right corner of the main window: it fades in, stays a few
// seconds (one more for each toast already up when it came), fades out and closes itself; a click
// removes it at once. Toasts stack downwards; the next one takes the place the stack counter gives.
class TFrmTimer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLargura = 400;
    static constexpr int kAltura = 110;
    static constexpr int kPassoMs = 50;
    static constexpr int kAlphaVisivel = 200;

    explicit TFrmTimer(QWidget* parent = nullptr);
    ~TFrmTimer() override;

    QString Mensagem() const;
    virtual void SetMensagem(const QString& texto);
    // Starts the fading; the stack counter's value after this toast took its place.
    void Inicia();
    void HideForm();

    int Alpha() const { return m_alpha; }
    // How long it stays fully shown, in milliseconds.
    int Estadia() const { return m_contagem * 1000 + 500; }
    int Contagem() const { return m_contagem; }
    bool Devolveu() const { return m_hided; }

    // The place the next toast takes (1 = top); 1 when no toast is up.
    static int ContadorPilha();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Fase { Parado, Entrando, Ficando, Saindo };
    void passo();
    void defineAlpha(int alpha);

    QLabel* m_lbl;
    QLabel* m_logo;
    QTimer* m_timer;
    Fase m_fase = Fase::Parado;
    int m_alpha = 0;
    int m_contagem = 0;
    bool m_hided = false;
};

class IDialogTimer {
public:
    virtual ~IDialogTimer() = default;
    // From any thread; the toast is made on the GUI thread.
    virtual void Show(const QString& AContent) = 0;
};

// A black toast.
class TDialogTimerInfo : public IDialogTimer {
public:
    static std::unique_ptr<IDialogTimer> New() { return std::make_unique<TDialogTimerInfo>(); }
    void Show(const QString& AContent) override;
};

// An orange toast.
class TDialogTimerWarning : public IDialogTimer {
public:
    static std::unique_ptr<IDialogTimer> New() { return std::make_unique<TDialogTimerWarning>(); }
    void Show(const QString& AContent) override;
};

// The toasts now up, oldest first.
QList<TFrmTimer*> ToastsAtivos();
