#pragma once
#include "trial_balance/analysis/EscritorMemo.h"

#include <QPointer>

class QObject;
class QPlainTextEdit;

// Writes to the memo of the analysis screen. Calls from another thread wait until the main thread
// has changed the memo, so the lines keep the order in which they were written. Without a memo
// (never set, or already destroyed) both calls do nothing.
class TEscritorMemoTela : public IEscritorMemo {
public:
    void setMemo(QPlainTextEdit* memo);
    QPlainTextEdit* memo() const;

    void WriteMemo(const QString& pText) override;
    void ClearMemo() override;

private:
    // The change runs on the memo's thread; `muda` is skipped when the memo went away meanwhile.
    void naThreadDoMemo(void (*muda)(QPlainTextEdit&, const QString&), const QString& texto);

    QPointer<QObject> m_memo;
};
