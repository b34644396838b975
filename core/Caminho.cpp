/*
 * Turns short path codes such as "B" or "DA3" into folders and database paths built from section
 * [VORM], and tests whether a database can be opened. A request goes through resolve, which reads
 * the settings afresh into a Config and hands the upper-cased code to caminhoLocal when no server
 * is named, otherwise to caminhoServidor. Some codes also create their folder, so asking for a
 * path can write to disk. MotivoFalhaConexao checks the settings first, then builds the path and
 * opens a short-lived connection. The exception-handler installer and the account source are
 * functions registered from outside.
 */
#include "core/Caminho.h"

#include "core/data/ConvertError.h"
#include "core/data/DatabaseError.h"
#include "core/data/FDConnection.h"
#include "core/data/FileCase.h"
#include "core/data/IniFile.h"
#include "core/data/MotivoErro.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <stdexcept>

namespace {

// A static inside a function is built on first use, so registering works even while other globals
// are still being initialised.
std::function<void()>& instalador() {
    static std::function<void()> f;
    return f;
}

std::function<ContaBanco()>& fonteConta() {
    static std::function<ContaBanco()> f;
    return f;
}

// Joins a folder on this computer with the rest of a path; an empty folder stays relative.
QString local(const QString& folder, const QString& rest) {
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder + rest;
    // "/srv" and "RTM/" give "/srv/RTM/"; the slash is added here so that settings may be written
    // with or without it.
    return folder + u'/' + rest;
}

QString withSlash(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

// The part of a path up to and including its first "VORM_8" (any letter case, kept as written:
// on this file system "vorm_8" and "VORM_8" are different folders), or all of it.
QString ateVorm8(const QString& path) {
    // The 6 is the length of "VORM_8": "/home/x/vorm_8/dados/" becomes "/home/x/vorm_8", without a
    // final slash, so callers add their own separator.
    const qsizetype i = path.indexOf(QLatin1String("VORM_8"), 0, Qt::CaseInsensitive);
    return i < 0 ? path : path.left(i + 6);
}

// Creates missing parent folders too, and returns its argument so that it can wrap a path
// expression in a return.
QString criaPasta(const QString& folder) {
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        throw std::runtime_error(("Não é possível criar o diretório: " + folder).toStdString());
    return folder;
}

// Judges by the name alone, without looking at the disk. Backslashes are turned into slashes first
// because the path may be a Windows server's, which QFileInfo would not split elsewhere:
// "C:\BASES\FOTOS.FDB" yields ".FDB".
bool ehArquivoFdb(const QString& path) {
    const QString name = QFileInfo(QString(path).replace(u'\\', u'/')).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 && name.mid(dot).trimmed().toUpper() == u".FDB";
}

// Snapshot of the settings for one path request. The reading order matters: st defaults to s and
// cbdt to the cut cbd, so those must be read before them.
struct Config {
    QString ano, s, st, sf, cbd, cbf, cbdt, ds, dst, dsf, sep;

    Config() {
        const TIniFile ini(ArquivoIni());
        const QString sec = QStringLiteral("VORM");
        auto read = [&](const char* key, const QString& def = {}) {
            return ini.ReadString(sec, QLatin1String(key), def);
        };
        ano = read("Ano");
        s = read("Servidor");
        st = read("ServidorTABDEF", s);
        sf = read("ServidorFOTOS");
        cbd = read("Caminho_Base_Dados");
        cbf = read("Caminho_Base_Fotos");
        cbdt = read("Caminho_Base_Dados_TABDEF", ateVorm8(cbd));
        ds = read("Diretorio_Servidor");
        dst = read("Diretorio_Servidor_TABDEF");
        // Tested after trimming, so a key that holds nothing but blanks also falls back to the
        // main server folder.
        if (dst.trimmed().isEmpty())
            dst = ds;
        dsf = read("Diretorio_Servidor_FOTOS");
        if (dsf.trimmed().isEmpty())
            dsf = ds;
        // Any value other than "LINUX", in whatever letter case, means backslashes.
        sep =
            read("SO_Servidor", QStringLiteral("WINDOWS")).trimmed().compare(u"LINUX", Qt::CaseInsensitive) ==
                    0
                ? QStringLiteral("/")
                : QStringLiteral("\\");
    }

    // Needs a numeric year: with Ano "2024" and offset -1 the result is "ARQ2023". Raises
    // EConvertError otherwise.
    QString arq(int offset) const {
        bool ok = false;
        const int year = ano.trimmed().toInt(&ok);
        if (!ok)
            throw EConvertError::invalidInteger(ano);
        return QStringLiteral("ARQ") + QString::number(year + offset);
    }
    // Uses the text of Ano unchecked, so the codes of the current year do not raise over a bad
    // year.
    QString arq() const { return QStringLiteral("ARQ") + ano; }
    // Database folder of a year as the server sees it.
    QString banco(const QString& arqFolder) const { return s + u':' + cbd + arqFolder + sep; }
};

// A two-letter code followed by an optional count ("DA", "DA3"): the count, or 0 without one;
// -1 when the code is not of that form.
int contagem(const QString& code, QLatin1String prefix) {
    // The result 0 stands for "no count", and callers then apply their own default step. "DA3"
    // gives 3, "DA" gives 0, "DAX" gives -1. The prefix must have two letters because mid(2) skips
    // exactly that many, and the six-digit limit keeps toInt within range.
    if (!code.startsWith(prefix))
        return -1;
    const QString digits = code.mid(2);
    if (digits.isEmpty())
        return 0;
    static const QRegularExpression onlyDigits(QStringLiteral("^[0-9]{1,6}$"));
    return onlyDigits.match(digits).hasMatch() ? digits.toInt() : -1;
}

// Year offset of "B2A" .. "B5A" (characters after the third ignored), 0 when not of that form.
int anosAtras(const QString& code, int maxBack) {
    // "B3A" gives 3; "BA" gives 0 and is left for contagem.
    for (int k = 2; k <= maxBack; ++k)
        if (code.startsWith(QStringLiteral("B%1A").arg(k)))
            return k;
    return 0;
}

// Expects an upper-case code. Folders reached from this computer start at ds, dsf or dst and use
// "/"; paths meant for the database server start at cbd, cbf or cbdt and use sep. Exact codes are
// tried before the forms that carry a count.
QString caminhoServidor(const Config& c, const QString& code) {
    const QString& sep = c.sep;
    if (code == u"D")
        return local(c.ds, c.arq() + u'/');
    if (code == u"DF")
        return local(c.dsf, QStringLiteral("FOTOS/"));
    // With server "srv", base "C:\VORM_8\" and year 2024 this is "srv:C:\VORM_8\ARQ2024\". Nothing
    // is inserted after the base folder, so Caminho_Base_Dados must end with its separator.
    if (code == u"B")
        return c.banco(c.arq());
    // Caminho_Base_Fotos may name the database file itself, which is then used as it stands;
    // otherwise the folder and file name are appended, again with no separator in between.
    if (code == u"BF")
        return c.sf + u':' + c.cbf + (ehArquivoFdb(c.cbf) ? QString() : "FOTOS" + sep + "VORMFOTOS.FDB");
    if (code == u"TD")
        return criaPasta(local(ateVorm8(c.dst), QStringLiteral("TABDEF/")));
    // The cut made by ateVorm8 drops the final separator while a configured folder may have one,
    // hence the check.
    if (code == u"TB") {
        const QString base = c.st + u':' + c.cbdt;
        return (base.endsWith(sep) ? base : base + sep) + "TABDEF" + sep;
    }
    // The BK codes leave out the server name, unlike "B", and give just the path on the server.
    if (code == u"BK")
        return c.cbd + c.arq() + sep;
    if (code == u"BKF")
        return c.cbf + (ehArquivoFdb(c.cbf) ? QString() : "FOTOS" + sep + "VORMFOTOS.FDB");
    if (code == u"BKA")
        return c.cbd + c.arq(-1) + sep;
    if (code == u"BKT")
        return c.cbd + c.arq() + sep + "TEMP" + sep;
    if (code == u"BKAD")
        return criaPasta(local(c.ds, c.arq() + QStringLiteral("/BCK/")));
    // The folder is made through ds, the way this computer reaches it, but answered from cbd, the
    // way the server sees it. Both settings must therefore lead to the same place. "TPB" works
    // alike.
    if (code == u"BKAB") {
        criaPasta(local(c.ds, c.arq() + QStringLiteral("/BCK/")));
        return c.cbd + c.arq() + sep + "BCK" + sep;
    }
    if (code == u"AP")
        return c.ds;
    if (code == u"TPD")
        return criaPasta(local(c.ds, c.arq() + QStringLiteral("/TEMP/")));
    if (code == u"TPB") {
        criaPasta(local(c.ds, c.arq() + QStringLiteral("/TEMP/")));
        return c.cbd + c.arq() + sep + "TEMP" + sep;
    }
    if (code == u"DE")
        return criaPasta(local(c.ds, c.arq() + QStringLiteral("/EXPORTA/")));
    if (code == u"DI")
        return criaPasta(local(c.ds, c.arq() + QStringLiteral("/IMPORTA/")));
    if (code == u"RTM")
        return criaPasta(local(c.ds, QStringLiteral("RTM/")));
    if (code == u"EXE")
        return withSlash(ateVorm8(c.ds));
    // With Ano "2024", "B3A" leads to the folder ARQ2021.
    if (const int k = anosAtras(code, 5))
        return c.banco(c.arq(-k));
    // With Ano "2024", "DA" gives ARQ2023 and "DA3" gives ARQ2021. The test is n >= 0 because 0 is
    // a match without a count.
    if (const int n = contagem(code, QLatin1String("DA")); n >= 0)
        return local(c.ds, c.arq(n ? -n : -1) + u'/');
    // With a count "DS" and "BS" go back like "DA"; without one they go a year forward.
    if (const int n = contagem(code, QLatin1String("DS")); n >= 0)
        return local(c.ds, c.arq(n ? -n : 1) + u'/');
    if (const int n = contagem(code, QLatin1String("BA")); n >= 0)
        return c.banco(c.arq(n ? -n : -1));
    // This one counts forward: from 2024, "BP" gives ARQ2025 and "BP2" gives ARQ2026.
    if (const int n = contagem(code, QLatin1String("BP")); n >= 0)
        return c.banco(c.arq(n ? n : 1));
    if (const int n = contagem(code, QLatin1String("BS")); n >= 0)
        return c.banco(c.arq(n ? -n : 1));
    // An unknown code yields an empty path, and CaminhoBanco then returns the bare file name.
    return {};
}

// Local mode: the databases are on this computer, under Caminho_Base_Dados.
QString caminhoLocal(const Config& c, const QString& code) {
    // Built before the code is known, which is harmless for codes that need no year since arq()
    // does not raise.
    const QString year = c.arq() + u'/';
    if (code == u"B" || code == u"D" || code == u"BK")
        return local(c.cbd, year);
    if (code == u"AP")
        return c.cbd;
    if (code == u"BKAD" || code == u"BKAB")
        return criaPasta(local(c.cbd, year + QStringLiteral("BCK/")));
    if (code == u"TPB" || code == u"TPD")
        return criaPasta(local(c.cbd, year + QStringLiteral("TEMP/")));
    if (code == u"DE")
        return criaPasta(local(c.cbd, year + QStringLiteral("EXPORTA/")));
    if (code == u"DI")
        return criaPasta(local(c.cbd, year + QStringLiteral("IMPORTA/")));
    if (code == u"RTM")
        return criaPasta(local(c.cbd, QStringLiteral("RTM/")));
    if (code == u"EXE")
        return withSlash(ateVorm8(c.cbd));
    if (const int k = anosAtras(code, 4))
        return local(c.cbd, c.arq(-k) + u'/');
    // Both prefixes give the same folder here, because the database and its files share one tree
    // in local mode.
    for (const char* prefix : {"BA", "DA"})
        if (const int n = contagem(code, QLatin1String(prefix)); n >= 0)
            return local(c.cbd, c.arq(n ? -n : -1) + u'/');
    // Every other code, the rule database's among them, answers the rule-database folder.
    return local(ateVorm8(c.cbd), QStringLiteral("TABDEF/"));
}

// Carries the mode along with the path, so that CaminhoBanco knows whether the path can be looked
// up on this disk.
struct Resolvido {
    QString caminho;
    bool local = false;
};

// Reading the settings on each call lets a changed file take effect without a restart. An empty
// Servidor is what selects local mode.
Resolvido resolve(const QString& ACodigo) {
    const Config c;
    const QString code = ACodigo.toUpper();
    if (c.s.isEmpty())
        return {caminhoLocal(c, code), true};
    return {caminhoServidor(c, code), false};
}

} // namespace

// The executable name is compared with the lower-cased variable. When the variable is empty the
// handler is installed for whichever program is running.
QString CaminhoIni(const QString& AArquivo, bool AForcaCopia) {
    const QString serverExe = LeVariavelAmbiente(QStringLiteral("VORM_SERVER_EXE")).trimmed().toLower();
    if (serverExe.isEmpty() || NomeExecutavel() != serverExe)
        InstalaAppException();
    return LocalizaPastaIni(AArquivo, AForcaCopia);
}

// Goes through CaminhoIni, so building a Config also triggers the installation of the exception
// handler.
QString ArquivoIni() {
    return FileCase::find(CaminhoIni(QStringLiteral("VORM.INI")), QStringLiteral("VORM.INI"));
}

QString Caminho(const QString& ACodigo) {
    return resolve(ACodigo).caminho;
}

// A server path belongs to another machine's file system, so the search by letter case is limited
// to local mode.
QString CaminhoBanco(const QString& ACodigo, const QString& AArquivo) {
    const Resolvido r = resolve(ACodigo);
    const QString path = r.caminho + AArquivo;
    return r.local ? FileCase::find({}, path) : path;
}

void DefineContaBanco(std::function<ContaBanco()> fonte) {
    fonteConta() = std::move(fonte);
}

// The registered source is asked again on each call; nothing is cached here.
ContaBanco ContaBancoSuite() {
    if (fonteConta())
        return fonteConta()();
    return {LeVariavelAmbiente(QStringLiteral("VORM_DB_USER")),
            LeVariavelAmbiente(QStringLiteral("VORM_DB_PASSWORD"))};
}

bool TestaConexao(const QString& AArquivo, const QString& ACodigo) {
    return MotivoFalhaConexao(AArquivo, ACodigo).isEmpty();
}

// An empty answer means the settings are usable, so whatever is raised on the way must come back
// as text and not be swallowed. The checks run from the file itself to its contents, and the first
// problem found is the one reported.
QString ConfiguracaoBancoAusente(const QString& ACodigo) {
    try {
        const QString arquivo = ArquivoIni();
        const QFileInfo info(arquivo);
        if (!info.exists())
            return QStringLiteral("o arquivo de configuração %1 não foi encontrado.").arg(arquivo);
        QFile f(arquivo);
        // Tested before opening, so that a folder bearing the file's name gets its own
        // explanation.
        if (!info.isFile())
            return QStringLiteral("o arquivo de configuração %1 não pode ser lido: não é um arquivo comum.")
                .arg(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("o arquivo de configuração %1 não pode ser lido: %2.")
                .arg(arquivo, MotivoEmPortugues(f.errorString()));
        f.close();
        const Config c;
        const QString codigo = ACodigo.toUpper();
        // In local mode the rule database lies under Caminho_Base_Dados as well, so that is the
        // key to check and to name in the message.
        const bool regrasNoServidor = !c.s.isEmpty() && codigo.startsWith(u"TB");
        const QString pasta = regrasNoServidor ? c.cbdt : c.cbd;
        if (pasta.trimmed().isEmpty())
            return QStringLiteral(
                       "a pasta das bases de dados não está definida: preencha a chave %1 da seção "
                       "[VORM] do arquivo de configuração %2.")
                .arg(regrasNoServidor ? QStringLiteral("Caminho_Base_Dados_TABDEF")
                                      : QStringLiteral("Caminho_Base_Dados"),
                     arquivo);
        // The exercise names the accounting database's folder and file; a text that is no year
        // would send the engine after a file that cannot exist.
        const bool regras = codigo.startsWith(u"TB") || codigo.startsWith(u"TD");
        // The year is reported just when the key exists: Config reads an absent key as an empty
        // text, which is why the file is asked again with ValueExists. "20x4" is refused, "2024"
        // passes.
        bool ano = false;
        c.ano.trimmed().toInt(&ano);
        if (!regras && TIniFile(arquivo).ValueExists(QStringLiteral("VORM"), QStringLiteral("Ano")) && !ano)
            return QStringLiteral("a chave ano da seção [VORM] do arquivo de configuração %1 não traz um "
                                  "exercício válido: \"%2\".")
                .arg(arquivo, c.ano);
        return {};
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

QString MotivoFalhaConexao(const QString& AArquivo, const QString& ACodigo) {
    try {
        QString code = ACodigo.toUpper();
        // Turns the code of a folder into that of its database: "D" becomes "B", "DA" becomes
        // "BA", "TD" becomes "TB".
        if (const qsizetype d = code.indexOf(u'D'); d >= 0)
            code[d] = u'B';
        if (QString motivo = ConfiguracaoBancoAusente(code); !motivo.isEmpty())
            return motivo;
        const ContaBanco conta = ContaBancoSuite();
        TFDConnection cnx;
        // Resolving the path may raise too, for instance when a year cannot be computed, so it
        // sits inside the try block.
        cnx.DatabaseName = CaminhoBanco(code, AArquivo);
        cnx.UserName = conta.usuario;
        cnx.Password = conta.senha;
        cnx.RoleName = QStringLiteral("RoleName");
        cnx.Open();
        cnx.Close();
        return {};
    } catch (const EDatabaseError& e) {
        return MotivoEmPortugues(e.message());
    } catch (const std::exception& e) {
        return MotivoEmPortugues(QString::fromUtf8(e.what()));
    } catch (...) {
        // Catching everything else keeps the promise that callers get a text and no exception.
        return QStringLiteral("erro desconhecido ao abrir a base de dados.");
    }
}

QString DiretorioServidorPadrao() {
    return QDir::homePath() + QStringLiteral("/VORM_8/");
}

void DefineInstaladorExcecoes(std::function<void()> f) {
    instalador() = std::move(f);
}

// Does nothing until an installer has been registered, so early settings lookups still work.
void InstalaAppException() {
    if (instalador())
        instalador()();
}
