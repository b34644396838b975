#pragma once
#include <QPointer>
#include <QWidget>

#include <memory>

// The module's main window, over which the modal boxes darken the screen. The program registers it
// at start; until then the first visible top-level main window (QMainWindow) counts.
void DefineFormPrincipal(QWidget* form);
QWidget* FormPrincipal();

class IBlockUI {
public:
    virtual ~IBlockUI() = default;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

// Darkens a window or control and keeps the user out of it for as long as the object lives: hold it
// in a local reference around the blocking call. Over the main window only the dark layer is shown;
// over any other control its enabled descendants (labels and panels aside) are disabled and marked
// with the "Tag" 999, so that exactly those are enabled again.
class TBlockUI : public IBlockUI {
public:
    static constexpr int kTagBloqueado = 999;

    // Null: the main window (none when there is none yet).
    explicit TBlockUI(QWidget* controle = nullptr);
    ~TBlockUI() override;
    TBlockUI(const TBlockUI&) = delete;
    TBlockUI& operator=(const TBlockUI&) = delete;

    static std::unique_ptr<IBlockUI> New(QWidget* controle = nullptr);

    void Lock() override;
    void Unlock() override;

    // The dark layer while it is shown.
    QWidget* Overlay() const { return m_overlay; }

private:
    class Segue;
    QPointer<QWidget> m_controle;
    bool m_principal = false;
    QPointer<QWidget> m_overlay;
    QPointer<QObject> m_segue;
};

// Dark layers over the main window now shown (a test and the wait window ask).
int OverlaysAtivos();
