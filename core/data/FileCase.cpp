#include "core/data/FileCase.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

QString join(const QString& folder, const QString& name) {
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

// Entry of `dir` equal to `component` ignoring case; empty when there is none.
QString matchEntry(const QString& dir, const QString& component) {
    const QDir d(dir.isEmpty() ? QStringLiteral(".") : dir);
    if (d.exists(component))
        return component;
    QStringList entries =
        d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    entries.sort(Qt::CaseSensitive);
    for (const QString& e : entries)
        if (e.compare(component, Qt::CaseInsensitive) == 0)
            return e;
    return {};
}

} // namespace

QStringList FileCase::otherSpellings(const QString& path) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    const QDir dir = info.absoluteDir();
    QStringList r;
    // Name filters compare without letter case; the exact name is checked below.
    for (const QString& e : dir.entryList({name}, QDir::Files | QDir::Hidden | QDir::System))
        if (e != name && e.compare(name, Qt::CaseInsensitive) == 0)
            r << dir.filePath(e);
    return r;
}

QString FileCase::find(const QString& folder, const QString& name) {
    const QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
    // An absolute name with no folder starts from the root.
    QString path = (folder.isEmpty() && name.startsWith(u'/')) ? QStringLiteral("/") : folder;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const QString found = (part == u"." || part == u"..") ? QString() : matchEntry(path, part);
        if (found.isEmpty()) {
            // Nothing on disk from here on: keep the caller's spelling for the rest.
            for (qsizetype j = i; j < parts.size(); ++j)
                path = join(path, parts[j]);
            return path;
        }
        path = join(path, found);
    }
    return parts.isEmpty() ? join(folder, name) : path;
}
