/*
 * Passes text from any thread to a memo widget, which Qt allows to be touched only from its own
 * thread. WriteMemo and ClearMemo each hand a small function to naThreadDoMemo, which runs it on
 * the right thread.
 */
#include "trial_balance/view/EscritorMemoTela.h"

#include <QMetaObject>
#include <QPlainTextEdit>
#include <QThread>

void TEscritorMemoTela::setMemo(QPlainTextEdit* memo) {
    m_memo = memo;
}

QPlainTextEdit* TEscritorMemoTela::memo() const {
    return qobject_cast<QPlainTextEdit*>(m_memo.data());
}

void TEscritorMemoTela::naThreadDoMemo(void (*muda)(QPlainTextEdit&, const QString&), const QString& texto) {
    QPointer<QObject> alvo = m_memo;
    if (alvo.isNull())
        return;
    auto tarefa = [alvo, muda, texto] {
        // Checked again here: the screen may have closed while the call waited for its turn.
        if (auto* m = qobject_cast<QPlainTextEdit*>(alvo.data()))
            muda(*m, texto);
    };
    // On the memo's own thread the task runs directly: a blocking queued call to the current
    // thread would wait for itself and deadlock.
    if (QThread::currentThread() == alvo->thread())
        tarefa();
    else
        QMetaObject::invokeMethod(alvo.data(), tarefa, Qt::BlockingQueuedConnection);
}

void TEscritorMemoTela::WriteMemo(const QString& pText) {
    naThreadDoMemo([](QPlainTextEdit& m, const QString& t) { m.appendPlainText(t); }, pText);
}

void TEscritorMemoTela::ClearMemo() {
    naThreadDoMemo([](QPlainTextEdit& m, const QString&) { m.clear(); }, QString());
}
