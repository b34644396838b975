/*
 * Cuts a script into statements at the current terminator and runs them in order on one
 * connection. The splitter gathers text in a buffer and flushes it at each terminator and once
 * more at the end, so the last statement needs none. Quoted text and block comments are copied
 * whole; line comments are dropped.
 */
#include "core/data/SqlScript.h"

#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"

#include <QRegularExpression>

QStringList SplitSqlScript(const QString& script) {
    QStringList out;
    QString term = QStringLiteral(";");
    QString cur;
    const qsizetype n = script.size();
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Ends the current statement. Blank ones vanish, and SET TERM changes the terminator instead
    // of being output: "SET TERM ^ ;" ends at ";" and makes "^" current, until "SET TERM ; ^"
    // restores it.
    auto flush = [&]() {
        const QString s = cur.trimmed();
        cur.clear();
        if (s.isEmpty())
            return;
        const auto m = setTerm.match(s);
        if (m.hasMatch()) {
            term = m.captured(1);
            return;
        }
        out.append(s);
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = script[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < n && !(script[j] == c && (j + 1 >= n || script[j + 1] != c))) {
                // The loop condition has ruled out a closing quote, so this is the first of a
                // doubled pair; both are stepped over.
                if (script[j] == c)
                    ++j;
                ++j;
            }
            cur += QStringView(script).mid(i, std::min(j + 1, n) - i);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
            qsizetype j = script.indexOf(QLatin1Char('\n'), i);
            // Stops at the line break, not after it, so the words on either side stay separated.
            i = j < 0 ? n : j;
        } else if (c == QLatin1Char('/') && i + 1 < n && script[i + 1] == QLatin1Char('*')) {
            qsizetype j = script.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype end = j < 0 ? n : j + 2;
            cur += QStringView(script).mid(i, end - i);
            i = end;
        } else if (QStringView(script).mid(i).startsWith(term)) {
            i += term.size();
            flush();
        } else {
            cur += c;
            ++i;
        }
    }
    flush();
    return out;
}

void RunSqlScript(TFDConnection& connection, const QString& script) {
    TFDQuery q(&connection);
    q.setParamCheck(false);
    for (const QString& stmt : SplitSqlScript(script)) {
        // Goes through the connection's own Commit rather than being executed as SQL text.
        if (stmt.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0) {
            connection.Commit();
            continue;
        }
        q.ExecSQL(stmt);
    }
}
