/*
 * Runs the PDF signing tool as a child process and reduces its outcome to one text, where "OK"
 * means success. ExecutarFolra dumps the parameters if asked to and calls getFolra, which
 * scrambles them into one argument, chooses the program file, waits under a time limit and answers
 * the output or an error message. The folders are resolved once, when the singleton is created,
 * while the key and the time limit are read at each launch. TPastaPrivadaFolra stands apart:
 * callers use it to hold the files they hand to the tool.
 */
#include "core/Folra.h"

#include "core/data/GravaArquivo.h"
#include "core/data/Interposer.h"
#include "core/data/MotivoErro.h"
#include "core/data/WorkFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

TFolraConfigSingleton::TFolraConfigSingleton() {
    m_pastaTemporaria = QDir(PastaTrabalho()).filePath(QStringLiteral("cache"));
    QDir().mkpath(m_pastaTemporaria);
    const QString caminho = LeVariavelAmbiente(QStringLiteral("VORM_FOLRA"));
    // Without the setting the tool is looked for beside the executable. A setting of
    // "/opt/x/Folra.exe" is split into the folder "/opt/x/" and the program "Folra.exe".
    const QFileInfo fi(caminho.isEmpty() ? QDir(PastaExecutavel()).filePath(QStringLiteral("Folra.exe"))
                                         : caminho);
    m_pastaInstalacao = fi.absolutePath() + QLatin1Char('/');
    m_programa = fi.fileName();
}

TFolraConfigSingleton& TFolraConfigSingleton::GetInstance() {
    // A local static is initialised once, even if several threads arrive here together.
    static TFolraConfigSingleton instancia;
    return instancia;
}

void TFolraConfigSingleton::Create() {
    throw std::logic_error(
        QStringLiteral(
            "Não use o constructor da classe diretamente, recupere a instância ativa com %1.GetInstance")
            .arg(QStringLiteral("TFolraConfigSingleton"))
            .toStdString());
}

QString TclRep::Chave() {
    return LeVariavelAmbiente(QStringLiteral("VORM_CHAVE_FOLRA"));
}

QString TclRep::Embaralha(const QString& texto, const QString& chave) {
    // An empty key would also make the modulo below divide by zero.
    if (chave.isEmpty())
        return {};
    QString saida;
    saida.reserve(texto.size() * 2);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // 'A' (0x41) with key unit 'C' (0x43) gives 0x02, written "02". The padding sets a minimum
        // only: a result above 0xFF takes three or four digits.
        const ushort v = texto.at(i).unicode() ^ chave.at(i % chave.size()).unicode();
        saida += QString::number(v, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
    return saida;
}

namespace {

// The module started with the developer switch as its first argument. The hand-over of the user
// travels in its own option here, so the first positional argument is the one the data layer
// reads for developer mode.
bool iniciadoComChaveDesenvolvedor() {
    return Interposer::SegundoArgumentoEhChave();
}

quint32 le32(const char* p) {
    // Read as unsigned bytes, since a negative char would spread its sign over the higher bits.
    // The bytes 03 00 01 00 give 0x00010003.
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

// Keeps the window responsive while the tool runs: events are served between short waits (only
// on the thread that owns them; a background caller just waits).
bool esperaTerminar(QProcess& p, int limiteMs) {
    // Serving events lets user actions run inside this wait, so code that leads here can be
    // entered again before it returns.
    const bool servirEventos =
        QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    QElapsedTimer relogio;
    relogio.start();
    while (p.state() != QProcess::NotRunning) {
        // The limit is tested between waits of up to 100 ms, so it can be passed by one wait plus
        // the events served after it.
        if (relogio.elapsed() > limiteMs)
            return false;
        if (!p.waitForFinished(100) && servirEventos)
            QCoreApplication::processEvents();
    }
    return true;
}

} // namespace

std::optional<std::array<quint32, 4>> TclRep::VersaoArquivo(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray dados = f.readAll();
    // The fixed version block: its signature, the block's own version 1.0, then the file version
    // as two 32-bit little-endian words, the most significant first.
    static const QByteArray assinatura("\xBD\x04\xEF\xFE\x00\x00\x01\x00", 8);
    const qsizetype i = dados.indexOf(assinatura);
    // Sixteen bytes are needed, eight of signature and two words of four; a block cut off by the
    // end of the file counts as no version.
    if (i < 0 || i + 16 > dados.size())
        return std::nullopt;
    const quint32 ms = le32(dados.constData() + i + 8);
    const quint32 ls = le32(dados.constData() + i + 12);
    // Each word holds two 16-bit numbers, the high half first: 0x00010000 and 0x0003000C give 1,
    // 0, 3, 12.
    return std::array<quint32, 4>{ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF};
}

QString TclRep::NomeVersionado(const std::array<quint32, 4>& versao) {
    QString nome = QStringLiteral("Folra");
    // The remainder keeps each part at two digits: 103 is written "03", the same as 3.
    for (const quint32 n : versao)
        nome += QStringLiteral("%1").arg(n % 100, 2, 10, QLatin1Char('0'));
    return nome + QStringLiteral(".exe");
}

QString TclRep::ProgramaExecutado(const QString& pasta, const QString& programa) {
    const QString original = QDir(pasta).filePath(programa);
    if (iniciadoComChaveDesenvolvedor())
        return original;
    const std::optional<std::array<quint32, 4>> versao = VersaoArquivo(original);
    if (!versao)
        return original;
    const QString copia = QDir(pasta).filePath(NomeVersionado(*versao));
    // A copy made by an earlier launch is reused, so the copying is done once for each version
    // name.
    if (QFileInfo::exists(copia))
        return copia;
    // Copied under a name of its own and then renamed, so that nobody runs a half-copied program;
    // a copy another process made meanwhile is kept.
    const QString parcial = copia + QStringLiteral(".%1.parcial").arg(QCoreApplication::applicationPid());
    // QFile::copy does not overwrite, so a leftover from an interrupted run with the same process
    // id would make it fail.
    QFile::remove(parcial);
    if (!QFile::copy(original, parcial))
        return original;
    // Set before the rename, because other processes may run the copy as soon as it has its final
    // name.
    QFile::setPermissions(parcial, QFile::permissions(original));
    // QFile::rename refuses an existing target; when another process got there first, only the
    // partial file is removed.
    if (!QFile::rename(parcial, copia))
        QFile::remove(parcial);
    // The disk is asked, not the result of the rename, so a copy made by another process is used
    // as well.
    return QFileInfo::exists(copia) ? copia : original;
}

void TclRep::getFolra(const QString& pasta, const QJsonObject& parametros, QString& resposta, bool) {
    resposta.clear();
    const QString chave = Chave();
    // Embaralha answers an empty text for an empty key, so the launch stops here instead of
    // starting the tool without parameters.
    if (chave.isEmpty()) {
        resposta = QStringLiteral("Chave do programa de assinatura não configurada (VORM_CHAVE_FOLRA).");
        return;
    }
    // The tool receives a JSON array whose single element is the parameter object.
    const QByteArray json = QJsonDocument(QJsonArray{parametros}).toJson(QJsonDocument::Compact);
    const QString argumento = Embaralha(QString::fromUtf8(json), chave);

    QString limpa = pasta;
    // Quotes around a configured path would otherwise be taken as part of the folder's name.
    limpa.remove(QLatin1Char('"'));
    const QString nome = TFolraConfigSingleton::GetInstance().NomePrograma().trimmed();
    if (!QFileInfo(QDir(limpa).filePath(nome)).isFile()) {
        resposta = QStringLiteral("Programa de assinatura não encontrado: ") + QDir(limpa).filePath(nome);
        return;
    }
    const QString programa = ProgramaExecutado(limpa, nome);
    bool ok = false;
    const int segundos = LeVariavelAmbiente(QStringLiteral("VORM_FOLRA_TEMPO")).toInt(&ok);
    // "45" gives 45000 ms; a missing, non-numeric, zero or negative setting gives the default.
    const int limite = ok && segundos > 0 ? segundos * 1000 : 300 * 1000;

    QProcess p;
    p.setWorkingDirectory(limpa);
    // Error output joins the normal output, so a warning printed beside "OK" makes the answer
    // differ from "OK".
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setInputChannelMode(QProcess::ForwardedInputChannel);
    p.start(programa, {argumento});
    if (!p.waitForStarted(10000)) {
        resposta = QStringLiteral("Não foi possível executar o programa de assinatura %1: %2")
                       .arg(programa, p.errorString());
        return;
    }
    QByteArray saida;
    if (!esperaTerminar(p, limite)) {
        p.kill();
        // Gives the killed process time to end before p is destroyed.
        p.waitForFinished(5000);
        resposta = QStringLiteral("O programa de assinatura não respondeu em %1 segundos e foi encerrado.")
                       .arg(limite / 1000);
        return;
    }
    // QProcess collects the output during the waits, so a tool that prints a lot does not block on
    // a full pipe.
    saida = p.readAll();
    resposta = QString::fromLocal8Bit(saida);
    // The tool's answer is its contract: a trimmed "OK" is success whatever its exit code.
    if (p.exitStatus() == QProcess::NormalExit && resposta.trimmed().toUpper() == u"OK")
        return;
    // With exit code 0 and no "OK", the tool's own text is left as the answer, and callers see its
    // complaint unchanged.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        resposta = QStringLiteral("O programa de assinatura terminou com erro (código %1): %2")
                       .arg(p.exitCode())
                       .arg(resposta.trimmed());
}

TPastaPrivadaFolra::TPastaPrivadaFolra() {
    const QString base = TFolraConfigSingleton::GetInstance().PastaTemporaria();
    QDir().mkpath(base);
    // mkdtemp makes the folder with mode 0700 itself: no moment in which others may enter it.
    QByteArray modelo = QFile::encodeName(QDir(base).filePath(QStringLiteral("assinatura.XXXXXX")));
    // mkdtemp writes the final name over the X's in this buffer, which is why the path is read
    // back from it afterwards.
    if (!::mkdtemp(modelo.data())) {
        // Copied at once, since building the message may change errno.
        const int erro = errno;
        throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta temporária da assinatura em "
                                                "\"%1\": %2")
                                     .arg(base, MotivoSistema(erro))
                                     .toStdString());
    }
    m_caminho = QFile::decodeName(modelo);
}

TPastaPrivadaFolra::~TPastaPrivadaFolra() {
    // The class cannot be copied, so each folder has one owner that removes it.
    QDir(m_caminho).removeRecursively();
}

QString TPastaPrivadaFolra::Grava(const QString& nome, const QByteArray& bytes) const {
    const QString caminho = QDir(m_caminho).filePath(nome);
    GravaArquivoInteiro(caminho, bytes, 0600);
    return caminho;
}

QString ExecutarFolra(const QJsonObject& parametros) {
    const TFolraConfigSingleton& cfg = TFolraConfigSingleton::GetInstance();
    if (QFileInfo::exists(QDir(cfg.PastaTemporaria()).filePath(QStringLiteral("debug.enabled")))) {
        // Only this copy is masked; the tool still needs the real password. The contains test
        // avoids showing a field the caller did not send.
        QJsonObject copia = parametros;
        if (copia.contains(QStringLiteral("SenhaPFX")))
            copia.insert(QStringLiteral("SenhaPFX"), QStringLiteral("*****"));
        try {
            GravaArquivoInteiro(QDir(cfg.PastaTemporaria()).filePath(QStringLiteral("folra-params.json")),
                                QJsonDocument(copia).toJson());
        } catch (...) {
            // The dump only helps debugging; the launch does not depend on it.
        }
    }
    QString resposta;
    TclRep::getFolra(cfg.PastaInstalacao(), parametros, resposta, true);
    return resposta;
}
