/*
 * Turns SQL with named markers into positional form and holds the values under their names.
 * ParseSqlParams scans the text once and copies quoted text and comments through whole, so a colon
 * inside them never counts as a marker. The list of unique names it yields has the shape that
 * rebuild takes to renew the parameters. Names are compared without regard to case.
 */
#include "core/data/Params.h"

#include "core/data/DatabaseError.h"

static bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
static bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

ParsedSql ParseSqlParams(const QString& sql) {
    ParsedSql out;
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted text; a doubled quote stays inside.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unclosed quote leaves j at n; the limit then takes the rest of the text as
            // quoted.
            const qsizetype end = std::min(j + 1, n);
            out.sql += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            out.sql += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out.sql += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && isIdentStart(sql[i + 1]) &&
                   (i == 0 || !isIdentChar(sql[i - 1]))) {
            // Here the colon has an identifier start after it and no identifier character before
            // it; "1:N" is therefore copied as plain text.
            qsizetype j = i + 1;
            while (j < n && isIdentChar(sql[j]))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            const QString upper = name.toUpper();
            // One entry for each "?", repeats included: ":Id + :ID" gives "? + ?", markerNames
            // "ID", "ID" and uniqueNames just "Id".
            out.markerNames.append(upper);
            bool seen = false;
            for (const QString& u : out.uniqueNames)
                if (u.toUpper() == upper) {
                    seen = true;
                    break;
                }
            if (!seen)
                out.uniqueNames.append(name);
            out.sql += QLatin1Char('?');
            i = j;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

TParam* TParams::FindParam(QAnyStringView name) {
    for (auto& p : m_items)
        if (QAnyStringView::compare(p->Name(), name, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

TParam& TParams::ParamByName(QAnyStringView name) {
    TParam* p = FindParam(name);
    if (!p)
        throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name.toString()));
    return *p;
}

// The new list is built aside because FindParam still reads the old values from m_items. The final
// move destroys the old parameters, so pointers and references obtained earlier become invalid.
void TParams::rebuild(const QStringList& names) {
    std::vector<std::unique_ptr<TParam>> next;
    for (const QString& n : names) {
        auto p = std::make_unique<TParam>(n);
        if (TParam* old = FindParam(n))
            p->setValue(old->Value());
        next.push_back(std::move(p));
    }
    m_items = std::move(next);
}
