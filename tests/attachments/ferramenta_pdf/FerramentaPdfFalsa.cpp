// Stands in for the suite's PDF signing tool in tests. It takes its one argument as the tool does
// (a one-element JSON array, each UTF-16 unit xor-ed with the key of VORM_CHAVE_FOLRA, in
// hexadecimal), writes what it received into its working folder ("recebido.json", the
// certificate's bytes in "pfx-recebido", the permissions of the certificate, the document and the
// certificate's folder in "modos") and then, by FERRAMENTA_PDF_MODO:
//   "assina" (default): writes the document followed by "%ASSINADO" where it was asked to and
//                       answers " ok" (any letter case and blanks are accepted by the module);
//   "recusa": answers "Senha do certificado incorreta." and writes nothing;
//   "mudo":   answers nothing and writes nothing.
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstdio>

namespace {

QString desembaralha(const QByteArray& hex, const QString& chave) {
    QString s;
    for (qsizetype i = 0; i * 2 + 1 < hex.size(); ++i) {
        const ushort v = hex.mid(i * 2, 2).toUShort(nullptr, 16);
        s += QChar(ushort(v ^ chave.at(i % chave.size()).unicode()));
    }
    return s;
}

bool grava(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString modo(const QString& caminho) {
    const QFile::Permissions p = QFileInfo(caminho).permissions();
    int m = 0;
    const std::pair<QFile::Permission, int> bits[] = {
        {QFile::ReadOwner, 0400}, {QFile::WriteOwner, 0200}, {QFile::ExeOwner, 0100},
        {QFile::ReadGroup, 040},  {QFile::WriteGroup, 020},  {QFile::ExeGroup, 010},
        {QFile::ReadOther, 04},   {QFile::WriteOther, 02},   {QFile::ExeOther, 01}};
    for (const auto& [bit, valor] : bits)
        if (p & bit)
            m |= valor;
    return QString::number(m, 8);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("argumentos: %d\n", argc - 1);
        return 3;
    }
    const QString chave = qEnvironmentVariable("VORM_CHAVE_FOLRA");
    const QString texto = desembaralha(QByteArray(argv[1]), chave);
    grava(QStringLiteral("recebido.json"), texto.toUtf8());
    const QJsonObject p = QJsonDocument::fromJson(texto.toUtf8()).array().at(0).toObject();
    const QString origem = p.value(QStringLiteral("ArqOrigem")).toString();
    const QString pfx = p.value(QStringLiteral("ArqPFX")).toString();
    grava(QStringLiteral("pfx-recebido"), le(pfx));
    grava(QStringLiteral("modos"),
          (modo(pfx) + u' ' + modo(origem) + u' ' + modo(QFileInfo(pfx).absolutePath())).toUtf8());
    const QString m = qEnvironmentVariable("FERRAMENTA_PDF_MODO", QStringLiteral("assina"));
    if (m == u"recusa") {
        std::printf("Senha do certificado incorreta.\n");
        return 0;
    }
    if (m == u"mudo")
        return 0;
    if (!grava(p.value(QStringLiteral("ArqDestino")).toString(), le(origem) + "%ASSINADO"))
        return 5;
    std::printf(" ok \r\n");
    return 0;
}
