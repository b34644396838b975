#include "core/data/IniFile.h"

#include "core/data/FileCase.h"
#include "core/data/GravaArquivo.h"
#include "core/data/Win1252.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <stdexcept>

namespace {

struct Line {
    QByteArray text;   // without its line ending
    QByteArray ending; // "\r\n", "\n" or empty for a last line without one
};

struct Parsed {
    QList<Line> lines;
    bool present = false;
};

Parsed load(const QString& path) {
    Parsed p;
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return p;
    const QByteArray data = f.readAll();
    p.present = true;
    qsizetype start = 0;
    while (start < data.size()) {
        const qsizetype lf = data.indexOf('\n', start);
        Line line;
        if (lf < 0) {
            line.text = data.mid(start);
            start = data.size();
        } else {
            qsizetype end = lf;
            if (end > start && data[end - 1] == '\r')
                --end;
            line.text = data.mid(start, end - start);
            line.ending = data.mid(end, lf + 1 - end);
            start = lf + 1;
        }
        p.lines.append(line);
    }
    return p;
}

enum class Kind { Other, Section, Key };

struct Entry {
    Kind kind = Kind::Other;
    QString name;      // section or key name, trimmed
    qsizetype eq = -1; // byte offset of "=" in a key line
};

Entry classify(const Line& line) {
    Entry e;
    const QString text = Win1252::decode(line.text);
    const QString t = text.trimmed();
    if (t.startsWith(u'[')) {
        e.kind = Kind::Section;
        const qsizetype close = t.indexOf(u']');
        e.name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
        return e;
    }
    if (t.startsWith(u';'))
        return e;
    // Windows-1252 is one byte per character, so the character index is the byte offset.
    const qsizetype eq = text.indexOf(u'=');
    if (eq < 0)
        return e;
    const QString key = text.left(eq).trimmed();
    if (key.isEmpty())
        return e;
    e.kind = Kind::Key;
    e.name = key;
    e.eq = eq;
    return e;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a section and a key sit among the lines: header index (-1 when missing), index of the
// key line (-1 when missing) and index of the section's last key line (the header when none).
struct Location {
    qsizetype header = -1;
    qsizetype key = -1;
    qsizetype lastKey = -1;
};

Location locate(const Parsed& p, const QString& section, const QString& key) {
    Location loc;
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    for (qsizetype i = 0; i < p.lines.size(); ++i) {
        const Entry e = classify(p.lines[i]);
        if (loc.header < 0) {
            if (e.kind == Kind::Section && sameName(e.name, s))
                loc.header = loc.lastKey = i;
            continue;
        }
        if (e.kind == Kind::Section)
            break;
        if (e.kind == Kind::Key) {
            loc.lastKey = i;
            if (loc.key < 0 && !k.isEmpty() && sameName(e.name, k))
                loc.key = i;
        }
    }
    return loc;
}

QString valueOf(const Line& line, qsizetype eq) {
    QString v = Win1252::decode(line.text.mid(eq + 1)).trimmed();
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

bool hasLineBreak(const QString& s) {
    return s.contains(u'\r') || s.contains(u'\n') || s.contains(QChar(0));
}

void checkWritable(const QString& section, const QString& key, const QString& value) {
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    if (s.isEmpty() || hasLineBreak(s) || s.contains(u']'))
        throw std::invalid_argument("Nome de seção inválido no arquivo de configuração: " +
                                    section.toStdString());
    if (k.isEmpty() || hasLineBreak(k) || k.contains(u'=') || k.startsWith(u'[') || k.startsWith(u';'))
        throw std::invalid_argument("Nome de chave inválido no arquivo de configuração: " +
                                    key.toStdString());
    if (hasLineBreak(value))
        throw std::invalid_argument("Valor com quebra de linha não pode ser gravado na chave " +
                                    key.toStdString());
}

} // namespace

TIniFile::TIniFile(QString fileName) : fFileName(std::move(fileName)) {}

QString TIniFile::ResolvedFileName() const {
    const QFileInfo fi(fFileName);
    const QString folder =
        fFileName.contains(u'/') ? fFileName.left(fFileName.lastIndexOf(u'/') + 1) : QString();
    return FileCase::find(folder, fi.fileName());
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
    const Parsed p = load(ResolvedFileName());
    const Location loc = locate(p, section, key);
    if (loc.key < 0)
        return def;
    return valueOf(p.lines[loc.key], classify(p.lines[loc.key]).eq);
}

bool TIniFile::SectionExists(const QString& section) const {
    return locate(load(ResolvedFileName()), section, {}).header >= 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
    return locate(load(ResolvedFileName()), section, key).key >= 0;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    checkWritable(section, key, value);
    const QString path = ResolvedFileName();
    if (QFileInfo::exists(path) && !QFileInfo(path).isReadable())
        // Writing blind would throw away the lines of the other modules.
        throw std::runtime_error("Não foi possível ler o arquivo de configuração: " + path.toStdString());
    Parsed p = load(path);

    QByteArray newline = "\r\n";
    for (const Line& l : p.lines)
        if (!l.ending.isEmpty()) {
            newline = l.ending;
            break;
        }
    const QByteArray keyLine = Win1252::encode(key.trimmed()) + '=' + Win1252::encode(value);
    auto endLine = [&](qsizetype i) {
        if (p.lines[i].ending.isEmpty())
            p.lines[i].ending = newline;
    };

    const Location loc = locate(p, section, key);
    if (loc.key >= 0) {
        Line& line = p.lines[loc.key];
        line.text = line.text.left(classify(line).eq + 1) + Win1252::encode(value);
    } else if (loc.header >= 0) {
        endLine(loc.lastKey);
        p.lines.insert(loc.lastKey + 1, Line{keyLine, newline});
    } else {
        if (!p.lines.isEmpty())
            endLine(p.lines.size() - 1);
        p.lines.append(Line{'[' + Win1252::encode(section.trimmed()) + ']', newline});
        p.lines.append(Line{keyLine, newline});
    }

    QByteArray out;
    for (const Line& l : p.lines)
        out += l.text + l.ending;
    // Whole or not at all: the file is shared with the suite's other modules, and writing it in
    // place on a full disk would leave them an empty or cut file.
    GravaArquivoInteiro(path, out);
}
