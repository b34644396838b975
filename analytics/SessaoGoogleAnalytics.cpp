#include "analytics/SessaoGoogleAnalytics.h"

#include "analytics/Conectividade.h"
#include "analytics/GoogleAnalytics.h"
#include "core/data/ConvertError.h"
#include "core/data/DatabaseError.h"
#include "core/frmAppException.h"
#include "core/ui/Form.h"

#include <QRegularExpression>

namespace {

bool configurado() {
    const auto& endereco = FontesGoogleAnalytics().Endereco;
    return endereco && !endereco().trimmed().isEmpty();
}

QString semDadosDoUsuario(QString texto) {
    texto = texto.section(QLatin1Char('\n'), 0, 0).trimmed();
    static const QRegularExpression aspas(QStringLiteral("'[^']*'?|\"[^\"]*\"?|“[^”]*”?"));
    static const QRegularExpression caminho(QStringLiteral("(?<!\\S)(?:[A-Za-z]:)?[\\\\/~]\\S*"));
    static const QRegularExpression numero(QStringLiteral("\\d(?:[\\d.,/-]*\\d)?"));
    texto.replace(aspas, QStringLiteral("_"));
    texto.replace(caminho, QStringLiteral("_"));
    // Short numbers (a line, a column, a count) say something of the error; longer ones may be
    // documents, accounts or dates.
    QString saida;
    qsizetype de = 0;
    for (auto it = numero.globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        saida += texto.mid(de, m.capturedStart() - de);
        const QString n = m.captured();
        saida += n.count(QRegularExpression(QStringLiteral("\\d"))) >= 4 ? QStringLiteral("#") : n;
        de = m.capturedEnd();
    }
    return saida + texto.mid(de);
}

} // namespace

QString DescricaoExcecao(const std::exception* e) {
    QString tipo = QStringLiteral("Exception");
    QString mensagem;
    if (const auto* db = dynamic_cast<const EDatabaseError*>(e)) {
        tipo = QStringLiteral("EDatabaseError");
        if (db->fromEngine())
            tipo += QLatin1Char(' ') + QString::number(db->errorCode());
        mensagem = db->message();
    } else if (const auto* cv = dynamic_cast<const EConvertError*>(e)) {
        tipo = QStringLiteral("EConvertError");
        mensagem = cv->message();
    } else if (e) {
        mensagem = QString::fromUtf8(e->what());
    }
    mensagem = semDadosDoUsuario(mensagem);
    return (mensagem.isEmpty() ? tipo : tipo + QStringLiteral(": ") + mensagem).left(100);
}

TSessaoGoogleAnalytics::TSessaoGoogleAnalytics() {
    IniciaEstadoRede();
    DefinePageView([](const QString& pagina, const QString& titulo) {
        if (configurado())
            GoogleAnalyticsInstance()->PageView(pagina, titulo);
    });
    // The handler reports, shows its box and the program goes on: never a fatal error.
    DefineRelatoExcecao([](const std::exception* e) {
        if (configurado())
            GoogleAnalyticsInstance()->Exception(DescricaoExcecao(e), false);
    });
}

TSessaoGoogleAnalytics::~TSessaoGoogleAnalytics() {
    DefinePageView({});
    DefineRelatoExcecao({});
    TGoogleAnalytics::Libera();
}
