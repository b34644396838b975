#include "core/Folra.h"

#include "core/data/GravaArquivo.h"
#include "core/data/WorkFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <stdexcept>

TFolraConfigSingleton::TFolraConfigSingleton() {
    m_pastaTemporaria = QDir(PastaTrabalho()).filePath(QStringLiteral("cache"));
    QDir().mkpath(m_pastaTemporaria);
    const QString caminho = LeVariavelAmbiente(QStringLiteral("VORM_FOLRA"));
    const QFileInfo fi(caminho.isEmpty() ? QDir(PastaExecutavel()).filePath(QStringLiteral("Folra.exe"))
                                         : caminho);
    m_pastaInstalacao = fi.absolutePath() + QLatin1Char('/');
    m_programa = fi.fileName();
}

TFolraConfigSingleton& TFolraConfigSingleton::GetInstance() {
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
    if (chave.isEmpty())
        return {};
    QString saida;
    saida.reserve(texto.size() * 2);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const ushort v = texto.at(i).unicode() ^ chave.at(i % chave.size()).unicode();
        saida += QString::number(v, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
    return saida;
}

void TclRep::getFolra(const QString& pasta, const QJsonObject& parametros, QString& resposta, bool) {
    resposta.clear();
    const QString chave = Chave();
    if (chave.isEmpty()) {
        resposta = QStringLiteral("Chave do programa de assinatura não configurada (VORM_CHAVE_FOLRA).");
        return;
    }
    const QByteArray json = QJsonDocument(QJsonArray{parametros}).toJson(QJsonDocument::Compact);
    const QString argumento = Embaralha(QString::fromUtf8(json), chave);

    QString limpa = pasta;
    limpa.remove(QLatin1Char('"'));
    const QString programa =
        QDir(limpa).filePath(TFolraConfigSingleton::GetInstance().NomePrograma().trimmed());
    if (!QFileInfo(programa).isFile()) {
        resposta = QStringLiteral("Programa de assinatura não encontrado: ") + programa;
        return;
    }
    bool ok = false;
    const int segundos = LeVariavelAmbiente(QStringLiteral("VORM_FOLRA_TEMPO")).toInt(&ok);
    const int limite = ok && segundos > 0 ? segundos * 1000 : 300 * 1000;

    QProcess p;
    p.setWorkingDirectory(limpa);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setInputChannelMode(QProcess::ForwardedInputChannel);
    p.start(programa, {argumento});
    if (!p.waitForStarted(10000)) {
        resposta = QStringLiteral("Não foi possível executar o programa de assinatura %1: %2")
                       .arg(programa, p.errorString());
        return;
    }
    QByteArray saida;
    if (!p.waitForFinished(limite)) {
        p.kill();
        p.waitForFinished(5000);
        resposta = QStringLiteral("O programa de assinatura não respondeu em %1 segundos e foi encerrado.")
                       .arg(limite / 1000);
        return;
    }
    saida = p.readAll();
    resposta = QString::fromLocal8Bit(saida);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        resposta = QStringLiteral("O programa de assinatura terminou com erro (código %1): %2")
                       .arg(p.exitCode())
                       .arg(resposta.trimmed());
}

QString ExecutarFolra(const QJsonObject& parametros) {
    const TFolraConfigSingleton& cfg = TFolraConfigSingleton::GetInstance();
    if (QFileInfo::exists(QDir(cfg.PastaTemporaria()).filePath(QStringLiteral("debug.enabled")))) {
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
