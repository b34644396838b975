#pragma once
#include <QString>

// Where the consistency analysis writes its report: the memo of the screen that shows the trial
// balance. Both calls come from the analysis thread, so an implementation must be safe to call
// from any thread and hand the text to the GUI thread itself (lines keep their order).
class ISaidaAnalise {
public:
    virtual ~ISaidaAnalise() = default;
    // One line; an empty text adds an empty line.
    virtual void WriteMemo(const QString& linha) = 0;
    virtual void ClearMemo() = 0;
};
