#pragma once
#include <QString>
#include <QStringList>

// Files shared with the Windows side of the suite are named without regard to letter case
// ("VORM.INI", "Vorm.ini"); on Linux we have to look for the spelling that is on disk.
namespace FileCase {

// Path of `name` inside `folder` with the spelling found on disk, ignoring letter case.
// `name` may hold several components separated by "/"; each is matched in turn. An exact
// match wins over a case-insensitive one; among several of those the first in byte order wins,
// so the answer does not depend on directory order. When nothing matches, the answer is
// `folder` joined with `name` as given (the spelling to create the file with).
QString find(const QString& folder, const QString& name);

// The other spellings of a file's name in its folder: entries (files, links, not folders) whose
// name equals that of `path` ignoring letter case but differs from it. Full paths.
QStringList otherSpellings(const QString& path);

} // namespace FileCase
