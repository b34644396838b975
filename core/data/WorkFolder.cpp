#include "core/data/WorkFolder.h"

#include "core/data/FileCase.h"
#include "core/data/GravaArquivo.h"
#include "core/data/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>
#include <sys/stat.h>

namespace {

QString withSlash(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

QString overrideFolder(const char* variable) {
    const QString value = qEnvironmentVariable(variable);
    if (value.trimmed().isEmpty())
        return {};
    QDir().mkpath(value);
    return withSlash(value);
}

QString executableOrUserData() {
    const QString exe = PastaExecutavel();
    if (!exe.isEmpty() && QFileInfo(exe).isWritable())
        return exe;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty() || !QDir().mkpath(data))
        return exe;
    return withSlash(data);
}

bool isYes(const TIniFile& ini, const QString& key) {
    return ini.ReadString(QStringLiteral("VORM"), key, QStringLiteral("N")).trimmed() == u"S";
}

// Permission bits of a file; nullopt when it cannot be read.
std::optional<mode_t> permissions(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return st.st_mode & 07777;
}

// Copies `source` over `target` in one step, so a failed copy leaves the old one in place. The copy
// gets the source's permissions: the settings file holds passwords, and a private file must not
// become readable by others through its copy.
bool copyFile(const QString& source, const QString& target) {
    QFile in(source);
    const std::optional<mode_t> mode = permissions(source);
    if (!mode || !in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    try {
        GravaArquivoInteiro(target, data, *mode);
        return true;
    } catch (const EGravaArquivo&) {
        return false;
    }
}

// A copy made earlier may be readable by more people than the file it was copied from (copies
// used to get the usual permissions): take away what the source does not allow.
void narrowCopy(const QString& source, const QString& copy) {
    const std::optional<mode_t> s = permissions(source), c = permissions(copy);
    if (s && c && (*c & ~*s & 0777))
        ::chmod(QFile::encodeName(copy).constData(), *c & *s);
}

} // namespace

QString PastaExecutavel() {
    if (QCoreApplication::instance())
        return withSlash(QCoreApplication::applicationDirPath());
    // Before the application object exists (tools, unit tests) Qt cannot tell; ask the kernel.
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return exe.isEmpty() ? QString() : withSlash(QFileInfo(exe).absolutePath());
}

QString PastaTrabalho() {
    const QString forced = overrideFolder("VORM_WORK_DIR");
    return forced.isEmpty() ? executableOrUserData() : forced;
}

QString PastaConfiguracao() {
    const QString forced = overrideFolder("VORM_CONFIG_DIR");
    return forced.isEmpty() ? executableOrUserData() : forced;
}

QString LocalizaPastaIni(const QString& arquivo, bool forcaCopia) {
    const QString base = PastaConfiguracao();
    const TIniFile ini(FileCase::find(base, QStringLiteral("VORM.INI")));
    if (!isYes(ini, QStringLiteral("TERMINAL_SERVICES")))
        return base;
    const bool cityLayout = isYes(ini, QStringLiteral("TERMINAL_SERVICES_INSTALL_CORVELLA_CIDADE_VORM_EXES"));

    const QString appData = LeVariavelAmbiente(QStringLiteral("APPDATA"));
    if (appData.trimmed().isEmpty())
        return base;
    QString folder = withSlash(appData) + QStringLiteral("Corvella/");

    const QString domain = LeVariavelAmbiente(QStringLiteral("VORM_TS_DOMAIN")).trimmed().toUpper();
    const bool domainUser =
        !domain.isEmpty() && LeVariavelAmbiente(QStringLiteral("USERDOMAIN")).trimmed().toUpper() == domain;
    if (domainUser || cityLayout) {
        // An install in .../<city>/VORM_8/ keeps one copy per city: the part third from the end
        // of "<...>/<city>/VORM_8/" split at "/" (the last part is the empty one after the slash).
        QString exeFolder = base;
        const QStringList parts = exeFolder.replace(u' ', u'_').trimmed().split(u'/');
        if (parts.size() > 2) {
            const QString city = parts[parts.size() - 3].trimmed();
            if (!city.isEmpty())
                folder += city + u'/';
        }
    }
    folder += QStringLiteral("VORM_8/");

    const QString userFile = FileCase::find(folder, arquivo);
    const QString source = FileCase::find(base, arquivo);
    if (!QFileInfo::exists(userFile) || forcaCopia) {
        if (!QDir().mkpath(folder) || !copyFile(source, userFile))
            return base;
    } else {
        narrowCopy(source, userFile);
    }
    return QFileInfo::exists(userFile) ? folder : base;
}

QString NomeExecutavel() {
    QString path;
    if (QCoreApplication::instance())
        path = QCoreApplication::applicationFilePath();
    else
        path = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(path).completeBaseName().toLower().trimmed();
}

QString LeVariavelAmbiente(const QString& nome) {
    return qEnvironmentVariable(nome.toUtf8().constData());
}
