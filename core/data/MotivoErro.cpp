#include "core/data/MotivoErro.h"

#include <QRegularExpression>

#include <cerrno>
#include <cstring>

namespace {

// A reason of the system: its numbers and the texts the C library (and Qt, which takes them from
// it) gives them.
struct RazaoSistema {
    const char* portugues;
    int erros[2];
    const char* frases[2];
};

const RazaoSistema kRazoesSistema[] = {
    {"não há espaço livre no disco", {ENOSPC, EDQUOT}, {"No space left on device", "Disk quota exceeded"}},
    {"o disco é somente leitura", {EROFS, 0}, {"Read-only file system", nullptr}},
    {"permissão negada", {EACCES, EPERM}, {"Permission denied", "Operation not permitted"}},
    {"arquivo ou pasta não encontrado", {ENOENT, 0}, {"No such file or directory", nullptr}},
    {"arquivo em uso por outro programa", {EBUSY, ETXTBSY}, {"Device or resource busy", "Text file busy"}},
    {"valor fora da faixa permitida",
     {ERANGE, EOVERFLOW},
     {"Numerical result out of range", "Value too large for defined data type"}},
};

// Whole messages of the database engine and of the conversions, recognised from their start (the
// start of the text, or after the ": " of a text that leads to them); "%1" and "%2" take the file,
// field or value the message named. The message runs to the end of the text.
struct RazaoMensagem {
    const char* padrao;
    const char* portugues;
};

const RazaoMensagem kRazoesMensagem[] = {
    // An embedded engine finds the file locked by another program (or a server on this machine).
    {R"re(I/O error during "lock" operation for file "([^"]*)")re",
     "banco de dados em uso por outro programa: \"%1\""},
    {R"re(no permission for read-write access to database (.+)$)re",
     "o banco de dados \"%1\" é somente leitura (sem permissão de gravação)"},
    {R"re(attempted update on read-only database)re", "o banco de dados é somente leitura"},
    {R"re(no permission for (\S+) access to \S+ (\S+))re", "permissão negada no banco de dados (%1 em %2)"},
    {R"re((?:arithmetic exception, numeric overflow, or string truncation\s*-\s*)?(?:numeric value is out of range|Integer overflow\b))re",
     "valor numérico fora da faixa permitida"},
    {R"re(validation error for column (?:"[^"]*"\.)?"([^"]*)", value "\*\*\* null \*\*\*")re",
     "campo obrigatório não preenchido: %1"},
    {R"re(Field value required\. Field: (.+)$)re", "campo obrigatório não preenchido: %1"},
    {R"re(Field '([^']*)' must have a value$)re", "campo obrigatório não preenchido: %1"},
    {R"re('(.*)' is not a valid (?:floating point|integer) value$)re", "'%1' não é um número válido"},
    {R"re('(.*)' is not a valid date(?: and time)?$)re", "'%1' não é uma data válida"},
    {R"re(conversion error from string "(.*)")re", "\"%1\" não é um número nem uma data válida"},
};

// The Portuguese of a system reason given as its whole text; empty when it is not a common one.
QString razaoDaFrase(const QString& texto) {
    for (const RazaoSistema& r : kRazoesSistema)
        for (const char* frase : r.frases)
            if (frase && texto.compare(QLatin1String(frase), Qt::CaseInsensitive) == 0)
                return QString::fromUtf8(r.portugues);
    return {};
}

QString preenche(const char* portugues, const QRegularExpressionMatch& m) {
    const QString t = QString::fromUtf8(portugues);
    switch (m.lastCapturedIndex()) {
    case 0:
        return t;
    case 1:
        return t.arg(m.captured(1).trimmed());
    default:
        return t.arg(m.captured(1).trimmed(), m.captured(2).trimmed());
    }
}

} // namespace

QString MotivoEmPortugues(const QString& motivo) {
    const QString texto = motivo.trimmed();
    const auto opcoes =
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;
    // Built on each call: this runs only when something failed, from any thread.
    const auto inicio = [&](const QString& padrao) {
        return QRegularExpression(QStringLiteral("(?:^|(?<=: ))(?:") + padrao + QLatin1Char(')'), opcoes);
    };
    for (const RazaoMensagem& r : kRazoesMensagem) {
        const QRegularExpressionMatch m = inicio(QString::fromUtf8(r.padrao)).match(texto);
        if (m.hasMatch())
            return texto.left(m.capturedStart()) + preenche(r.portugues, m);
    }
    // Any other failure of the engine on a file: its system reason, last line of the message.
    const QRegularExpressionMatch m =
        inicio(QStringLiteral(R"re(I/O error during "[^"]*" operation for file "([^"]*)".*\n-([^\n]*)$)re"))
            .match(texto);
    if (m.hasMatch())
        if (const QString razao = razaoDaFrase(m.captured(2).trimmed()); !razao.isEmpty())
            return texto.left(m.capturedStart()) + razao + QStringLiteral(": \"") + m.captured(1) +
                   QLatin1Char('"');

    QString saida = motivo;
    for (const RazaoSistema& r : kRazoesSistema)
        for (const char* frase : r.frases)
            if (frase)
                saida.replace(QLatin1String(frase), QString::fromUtf8(r.portugues), Qt::CaseInsensitive);
    return saida;
}

QString MotivoSistema(int erro) {
    for (const RazaoSistema& r : kRazoesSistema)
        for (const int e : r.erros)
            if (e != 0 && e == erro)
                return QString::fromUtf8(r.portugues);
    char buf[256] = {};
    // The GNU form: answers the text, in `buf` or a static string.
    return QString::fromLocal8Bit(strerror_r(erro, buf, sizeof buf));
}
