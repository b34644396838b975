#pragma once
#include <QString>

// Settings file in the form the suite's Windows modules read and write through the profile API.
// The file is shared with those modules, so this class never rewrites what it does not own:
// - section and key names compare without regard to case;
// - a value is the text after the first "=", blanks around it removed and one pair of enclosing
//   double or single quotes dropped, as the profile API does; a key present with nothing after
//   "=" reads as "";
// - the first section of a name and the first key of a name in it are the ones that count;
// - writing replaces that one line (keeping what stands before its "=" and its line ending),
//   adds a missing key after the last key of its section and a missing section at the end of
//   the file; every other byte of the file stays as it was;
// - text is Windows-1252 on disk, or UTF-8 in a file that starts with a UTF-8 byte-order mark (as
//   editors save it); a write keeps the file's encoding and mark.
// A file is read once and kept in memory (for every object of this class, on any thread) until it
// changes on disk: each call compares the file's identity, size and times with those of the copy
// read, so a change made by another module is seen on the next call. A file changed within the
// time stamps' granularity of its reading (where a rewrite of the same size would not show) is
// watched for writes until that has passed, and read again only when written; on a network file
// system, whose other machines no watch sees, it is read again on each call until then. The file
// name is looked up ignoring letter case on every call.
class TIniFile {
public:
    explicit TIniFile(QString fileName);

    // Path as given to the constructor.
    const QString& FileName() const { return fFileName; }
    // Path of the file on disk (spelling found ignoring case), or the given one when missing.
    QString ResolvedFileName() const;

    // The value, or `def` when the file, the section or the key is missing or the file cannot
    // be read.
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;

    // Creates the file when missing. Raises std::invalid_argument for a name or value that would
    // break the file's line structure (line breaks, "=" or "[" at the start of a key, "]" in a
    // section), and EGravaArquivo (with the system's reason) when the file cannot be written; the
    // old file then stays as it was.
    void WriteString(const QString& section, const QString& key, const QString& value);

    // How many times a settings file was read from disk in this process (for tests).
    static int LeiturasDoDisco();

private:
    QString fFileName;
};
