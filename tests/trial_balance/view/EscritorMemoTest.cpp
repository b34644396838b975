/*
 * Checks that lines written to a memo from a second thread reach the widget in order, with each
 * change made on the widget's own thread. A helper runs the writer's calls on that second thread
 * while the main one serves events, and the test then compares the memo's text. A further test
 * covers a writer that has no memo yet and one whose memo was destroyed.
 */
#include "trial_balance/view/EscritorMemoTela.h"

#include "support/QtApp.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// Runs `trabalho` on another thread while this one keeps serving the event loop, as the screen
// does while the analysis runs.
void emOutraThread(const std::function<void()>& trabalho) {
    std::atomic<bool> fim{false};
    std::thread t([&] {
        trabalho();
        fim = true;
    });
    // Joining at once would stop the event loop, and changes handed to this thread could not run
    // while the worker is busy.
    while (!fim)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    t.join();
}

TEST(EscritorMemo, LinesFromAnotherThreadArriveInOrderOnTheMainThread) {
    AppTeste();
    QPlainTextEdit memo;
    memo.setPlainText("antiga");
    TEscritorMemoTela escritor;
    escritor.setMemo(&memo);
    std::atomic<bool> foraDaThreadPrincipal{true};
    QObject::connect(memo.document(), &QTextDocument::contentsChanged, &memo, [&] {
        if (QThread::currentThread() != memo.thread())
            foraDaThreadPrincipal = false;
    });
    emOutraThread([&] {
        escritor.ClearMemo();
        for (int i = 1; i <= 50; ++i)
            escritor.WriteMemo(QString::number(i));
        escritor.WriteMemo("");
        escritor.WriteMemo("fim");
    });
    QStringList esperado;
    for (int i = 1; i <= 50; ++i)
        esperado << QString::number(i);
    // The empty string counts as a line, so the text ends with 50, a blank line and fim.
    esperado << ""
             << "fim";
    EXPECT_EQ(memo.toPlainText(), esperado.join('\n'));
    EXPECT_TRUE(foraDaThreadPrincipal);

    // On the main thread itself the change is immediate.
    escritor.ClearMemo();
    escritor.WriteMemo("x");
    EXPECT_EQ(memo.toPlainText(), "x");
}

TEST(EscritorMemo, WithoutAMemoNothingHappens) {
    AppTeste();
    TEscritorMemoTela escritor;
    emOutraThread([&] {
        escritor.WriteMemo("perdida");
        escritor.ClearMemo();
    });
    auto memo = std::make_unique<QPlainTextEdit>();
    escritor.setMemo(memo.get());
    // Nobody tells the writer of this, so it has to notice by itself that the widget is gone.
    memo.reset();
    EXPECT_EQ(escritor.memo(), nullptr);
    emOutraThread([&] { escritor.WriteMemo("perdida"); });
}

} // namespace
