#include "core/data/IniFile.h"

#include "core/data/FileCase.h"
#include "core/data/GravaArquivo.h"
#include "core/data/Win1252.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMutex>

#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <time.h>

namespace {

struct Line {
    QByteArray text;   // without its line ending
    QByteArray ending; // "\r\n", "\n" or empty for a last line without one
};

// A file saved as UTF-8 by an editor starts with a byte-order mark; its text is UTF-8 and it stays
// so when a line is written. Any other file is Windows-1252.
const QByteArray kBom("\xEF\xBB\xBF");

// The encoding of a file's text.
struct Encoding {
    bool utf8 = false;

    QString decode(const QByteArray& b) const { return utf8 ? QString::fromUtf8(b) : Win1252::decode(b); }
    QByteArray encode(const QString& s) const { return utf8 ? s.toUtf8() : Win1252::encode(s); }
    // Takes a leading byte-order mark off a file's bytes: the text is then UTF-8.
    void takeMark(QByteArray& bytes) {
        utf8 = bytes.startsWith(kBom);
        if (utf8)
            bytes.remove(0, kBom.size());
    }
};

// A whole file as lines, for a write.
struct Parsed : Encoding {
    QList<Line> lines;
};

std::atomic<int> g_leituras{0};

// The line of `data` starting at `begin`, without its ending; `next` is where the following one
// starts.
Line lineAt(const QByteArray& data, qsizetype begin, qsizetype& next) {
    const qsizetype lf = data.indexOf('\n', begin);
    next = lf < 0 ? data.size() : lf + 1;
    qsizetype end = lf < 0 ? data.size() : lf;
    if (lf >= 0 && end > begin && data[end - 1] == '\r')
        --end;
    return Line{data.mid(begin, end - begin), data.mid(end, next - end)};
}

Parsed parse(const QByteArray& bytes) {
    Parsed p;
    QByteArray data = bytes;
    p.takeMark(data);
    for (qsizetype begin = 0, next = 0; begin < data.size(); begin = next)
        p.lines.append(lineAt(data, begin, next));
    return p;
}

QByteArray readAll(const QString& path);

Parsed load(const QString& path) {
    const QByteArray data = readAll(path);
    return data.isNull() ? Parsed{} : parse(data);
}

enum class Kind { Other, Section, Key };

struct Entry {
    Kind kind = Kind::Other;
    QString name;      // section or key name, trimmed
    qsizetype eq = -1; // byte offset of "=" in a key line
};

Entry classify(const Encoding& p, const Line& line) {
    Entry e;
    const QString t = p.decode(line.text).trimmed();
    if (t.startsWith(u'[')) {
        e.kind = Kind::Section;
        const qsizetype close = t.indexOf(u']');
        e.name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
        return e;
    }
    if (t.startsWith(u';'))
        return e;
    // "=" is one byte in both encodings and never part of another character.
    const qsizetype eq = line.text.indexOf('=');
    if (eq < 0)
        return e;
    const QString key = p.decode(line.text.left(eq)).trimmed();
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
        const Entry e = classify(p, p.lines[i]);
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

QString valueOf(const Encoding& p, const Line& line, qsizetype eq) {
    QString v = p.decode(line.text.mid(eq + 1)).trimmed();
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

// ---- what the readers see: the values of a file, read once and again only when it changed

// Could this line be a section header? Only when nothing but blanks, or bytes that may be part of a
// blank of the file's encoding, stand before a "[". Every other line is left undecoded until its
// section is read, so a large file of other modules costs one pass over its bytes.
bool maybeHeader(const QByteArray& data, qsizetype begin, qsizetype end) {
    for (qsizetype i = begin; i < end; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (c == '[')
            return true;
        if (c > 0x20 && c < 0x80)
            return false;
    }
    return false;
}

// One content of a file: where the first section of each name lies, and the keys of each section
// read so far (the first key of each name); names folded to compare without regard to case.
class Values {
public:
    Values() = default;
    explicit Values(const QByteArray& bytes) {
        m_data = bytes;
        m_text.takeMark(m_data);
        QString current;
        for (qsizetype begin = 0, next = 0; begin < m_data.size(); begin = next) {
            const Line line = lineAt(m_data, begin, next);
            if (!maybeHeader(m_data, begin, begin + line.text.size()))
                continue;
            const Entry e = classify(m_text, line);
            if (e.kind != Kind::Section)
                continue;
            if (!current.isEmpty())
                m_sections[current].end = begin;
            current = e.name.toCaseFolded();
            if (m_sections.contains(current))
                current.clear(); // only the first section of a name counts
            else
                m_sections.insert(current, {next, m_data.size()});
        }
    }

    bool hasSection(const QString& section) const { return m_sections.contains(section.trimmed().toCaseFolded()); }

    std::optional<QString> value(const QString& section, const QString& key) const {
        const QString s = section.trimmed().toCaseFolded();
        const auto range = m_sections.constFind(s);
        if (range == m_sections.constEnd())
            return std::nullopt;
        QMutexLocker lock(&m_mutex);
        auto keys = m_keys.find(s);
        if (keys == m_keys.end())
            keys = m_keys.insert(s, keysOf(*range));
        const auto k = keys->constFind(key.trimmed().toCaseFolded());
        return k == keys->constEnd() ? std::nullopt : std::optional<QString>(*k);
    }

private:
    struct Range {
        qsizetype begin = 0, end = 0; // bytes of the section's lines after its header
    };

    QHash<QString, QString> keysOf(const Range& r) const {
        QHash<QString, QString> keys;
        for (qsizetype begin = r.begin, next = 0; begin < r.end; begin = next) {
            const Line line = lineAt(m_data, begin, next);
            const Entry e = classify(m_text, line);
            if (e.kind != Kind::Key)
                continue;
            const QString name = e.name.toCaseFolded();
            if (!keys.contains(name))
                keys.insert(name, valueOf(m_text, line, e.eq));
        }
        return keys;
    }

    QByteArray m_data; // without the byte-order mark
    Encoding m_text;
    QHash<QString, Range> m_sections;
    mutable QMutex m_mutex;
    mutable QHash<QString, QHash<QString, QString>> m_keys;
};

QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return {};
    g_leituras.fetch_add(1, std::memory_order_relaxed);
    return f.readAll();
}

// What identifies one content of a file on disk. A file replaced by a rename has another inode; one
// rewritten in place has another size or modification time, unless the rewrite falls within the
// time stamp's granularity of the read: such a content is read again until it is older than that.
struct Signature {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    qint64 mtime = 0, ctime = 0; // nanoseconds
    bool operator==(const Signature&) const = default;
};

constexpr qint64 kGranularidade = 2'000'000'000; // ns; FAT and SMB keep two seconds

qint64 ns(const timespec& t) { return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

Signature signature(const QString& path) {
    Signature s;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return s;
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = ns(st.st_mtim);
    s.ctime = ns(st.st_ctim);
    return s;
}

qint64 agora() {
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return ns(t);
}

// Tells whether a file was written since it was set up: what the signature cannot tell for a
// content younger than the time stamps' granularity (a rewrite in place of the same size). It sees
// the writes of this machine only, so it is not used on a network file system, where another
// machine may write.
class Vigia {
public:
    // nullptr when the file cannot be watched.
    static std::shared_ptr<Vigia> cria(const QString& path) {
        struct statfs fs {};
        if (::statfs(QFile::encodeName(path).constData(), &fs) != 0 || deRede(fs.f_type))
            return nullptr;
        const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd < 0)
            return nullptr;
        auto v = std::shared_ptr<Vigia>(new Vigia(fd));
        if (::inotify_add_watch(fd, QFile::encodeName(path).constData(),
                                IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF) < 0)
            return nullptr;
        return v;
    }
    ~Vigia() { ::close(m_fd); }
    Vigia(const Vigia&) = delete;
    Vigia& operator=(const Vigia&) = delete;

    bool mudou() {
        char buf[4096];
        while (!m_mudou && ::read(m_fd, buf, sizeof buf) > 0)
            m_mudou = true;
        return m_mudou;
    }

private:
    explicit Vigia(int fd) : m_fd(fd) {}
    static bool deRede(unsigned long tipo) {
        // NFS, SMB, CIFS, SMB2, FUSE (sshfs and the like), AFS, Ceph
        for (unsigned long t : {0x6969ul, 0x517Bul, 0xFF534D42ul, 0xFE534D42ul, 0x65735546ul, 0x5346414Ful,
                                0x00C36400ul})
            if (tipo == t)
                return true;
        return false;
    }
    int m_fd;
    bool m_mudou = false;
};

struct Cached {
    Signature sig;
    bool settled = false; // older than the granularity when read: the signature tells changes
    std::shared_ptr<const Values> values;
    // A young content: watched since before it was read, until it settles.
    std::shared_ptr<Vigia> vigia;
};

QMutex g_cacheMutex;
QHash<QString, Cached> g_cache;

bool assentado(const Signature& s, qint64 lidoEm) {
    return !s.exists || (s.mtime < lidoEm - kGranularidade && s.ctime < lidoEm - kGranularidade);
}

std::shared_ptr<const Values> values(const QString& path) {
    const Signature before = signature(path);
    {
        QMutexLocker lock(&g_cacheMutex);
        const auto it = g_cache.find(path);
        if (it != g_cache.end() && it->sig == before) {
            if (it->settled)
                return it->values;
            // Young, and not written since it was read: the copy holds. Once older than the
            // granularity the signature tells every later change, and the watch goes.
            if (it->vigia && !it->vigia->mudou()) {
                if (assentado(before, agora())) {
                    it->settled = true;
                    it->vigia.reset();
                }
                return it->values;
            }
        }
    }
    const qint64 lidoEm = agora();
    // Set up before the reading, so that no write after it goes unseen.
    std::shared_ptr<Vigia> vigia = before.exists && !assentado(before, lidoEm) ? Vigia::cria(path) : nullptr;
    auto v = before.exists ? std::make_shared<const Values>(readAll(path)) : std::make_shared<const Values>();
    // Kept only when the file did not change while it was read.
    if (signature(path) == before) {
        const bool settled = assentado(before, lidoEm);
        QMutexLocker lock(&g_cacheMutex);
        g_cache.insert(path, Cached{before, settled, v, settled ? nullptr : std::move(vigia)});
    }
    return v;
}

void forget(const QString& path) {
    QMutexLocker lock(&g_cacheMutex);
    g_cache.remove(path);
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
    return values(ResolvedFileName())->value(section, key).value_or(def);
}

bool TIniFile::SectionExists(const QString& section) const {
    return values(ResolvedFileName())->hasSection(section);
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
    return values(ResolvedFileName())->value(section, key).has_value();
}

int TIniFile::LeiturasDoDisco() {
    return g_leituras.load(std::memory_order_relaxed);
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
    const QByteArray keyLine = p.encode(key.trimmed()) + '=' + p.encode(value);
    auto endLine = [&](qsizetype i) {
        if (p.lines[i].ending.isEmpty())
            p.lines[i].ending = newline;
    };

    const Location loc = locate(p, section, key);
    if (loc.key >= 0) {
        Line& line = p.lines[loc.key];
        line.text = line.text.left(classify(p, line).eq + 1) + p.encode(value);
    } else if (loc.header >= 0) {
        endLine(loc.lastKey);
        p.lines.insert(loc.lastKey + 1, Line{keyLine, newline});
    } else {
        if (!p.lines.isEmpty())
            endLine(p.lines.size() - 1);
        p.lines.append(Line{'[' + p.encode(section.trimmed()) + ']', newline});
        p.lines.append(Line{keyLine, newline});
    }

    QByteArray out = p.utf8 ? kBom : QByteArray();
    for (const Line& l : p.lines)
        out += l.text + l.ending;
    // Whole or not at all: the file is shared with the suite's other modules, and writing it in
    // place on a full disk would leave them an empty or cut file.
    forget(path);
    GravaArquivoInteiro(path, out);
}
