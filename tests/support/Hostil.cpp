/*
 * Supplies awkward text, a way to store it through query parameters and an XML check on a file
 * made from it.
 */
#include "support/Hostil.h"

#include "core/data/FDQuery.h"

#include <QProcess>

QString TextoHostil() {
    QString s = QStringLiteral("FUNDO &amp; <SAUDE> & CIA \"Q\" 'A' > Ω€ ");
    // Covers 0x00 to 0x1F, NUL included: QString counts its length, so the text goes on after it.
    for (char16_t c = 0; c < 0x20; ++c)
        s += QChar(c);
    return s + QStringLiteral(" FIM");
}

QString XmlMalFormado(const QString& arquivo) {
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), arquivo});
    if (!p.waitForFinished(30000))
        return QStringLiteral("xmllint não terminou");
    return p.exitCode() == 0 ? QString() : QString::fromLocal8Bit(p.readAllStandardError());
}

void ExecutaComTextos(TFDQuery& q, const QString& sql, const QStringList& textos) {
    q.setSQL(sql);
    // Binding by parameter keeps quotes and control characters out of the SQL text; textos[0]
    // fills :T0.
    for (int i = 0; i < textos.size(); ++i)
        q.ParamByName(QStringLiteral("T%1").arg(i).toLatin1()).setAsString(textos[i]);
    q.ExecSQL();
}
