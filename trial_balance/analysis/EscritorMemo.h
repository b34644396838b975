#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>

// Where the consistency analysis writes its findings: the memo of the screen that hosts the trial
// balance view. Both calls may come from any thread; an implementation that reaches a widget hands
// the work to the main thread and waits for it, so lines keep their order.
class IEscritorMemo {
public:
    virtual ~IEscritorMemo() = default;
    // Adds one line (an empty text adds an empty line).
    virtual void WriteMemo(const QString& pText) = 0;
    // Removes every line.
    virtual void ClearMemo() = 0;
};

// A memo without a screen: keeps the lines in memory (a run without a window, a measurement).
class TEscritorMemoLinhas : public IEscritorMemo {
public:
    void WriteMemo(const QString& pText) override {
        std::lock_guard<std::mutex> g(m_trava);
        m_linhas << pText;
    }
    void ClearMemo() override {
        std::lock_guard<std::mutex> g(m_trava);
        m_linhas.clear();
    }
    // The lines written so far.
    QStringList Linhas() const {
        std::lock_guard<std::mutex> g(m_trava);
        return m_linhas;
    }

private:
    mutable std::mutex m_trava;
    QStringList m_linhas;
};

// What the view hands over when it starts the consistency analysis of the period it just loaded.
struct TParametrosInconsistencias {
    QString ENTIDADE;
    bool panelEntidadeVisible = false;
    int RzMesITEMINDEX = 0;
    int COMBOTIPOITEMINDEX = 0;
    bool AnaliseOrigemExtra = false;
};

// Starts the analysis and returns at once (the analysis runs on its own thread). The writer stays
// valid for the life of the view that calls it.
using TIniciaInconsistencias = std::function<void(const TParametrosInconsistencias&, IEscritorMemo& memo)>;
