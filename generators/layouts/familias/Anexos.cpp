/*
 * Decides whether the current row has attachments to fetch and describes where they belong: table,
 * root folder name and key condition. Each public builder checks its own qualifying columns, then
 * hands over to registro; a row that fails gets a default record, whose empty tabela means nothing
 * to fetch. NomeMembroSeguro is independent of these and cleans file names.
 */
#include "generators/layouts/familias/Anexos.h"

#include "core/data/FDQuery.h"
#include "generators/layouts/Contexto.h"

namespace {

QString texto(TFDQuery& q, const char* coluna) { return q.FieldByName(QString::fromLatin1(coluna)).AsString().trimmed(); }

// Empty text, text that is not a whole number and values beyond 64 bits all give 0, which the
// callers testing for a positive key treat as no key.
qint64 inteiro(TFDQuery& q, const char* coluna) {
    bool ok = false;
    const qint64 v = texto(q, coluna).toLongLong(&ok);
    return ok ? v : 0;
}

TRegistroAnexos registro(const TContextoLayout& ctx, TFDQuery& q, const QString& tabela, const QString& nome,
                         qint64 chave, const QString& condicao) {
    TRegistroAnexos r;
    r.tabela = tabela;
    // DB 2, works 7 and exercise 2025 give "Base 2 Obra Número 7 2025". The name is inserted
    // before the later numbers, so it must not contain a % marker.
    r.pastaRaiz = QStringLiteral("Base %1 %2 %3 %4").arg(inteiro(q, "DB")).arg(nome).arg(chave).arg(ctx.exercicio());
    r.chave = {condicao};
    return r;
}

} // namespace

TRegistroAnexos RegistroAnexosLei(const TContextoLayout& ctx, TFDQuery& q, const QString& tabela,
                                  const char* colunaChave, const QString& palavra) {
    // The test is on the text, so a key of 0 still qualifies here, unlike in the works builder.
    const QString chave = texto(q, colunaChave);
    if (chave.isEmpty())
        return {};
    return registro(ctx, q, tabela, palavra + QStringLiteral(" Código"), inteiro(q, colunaChave),
                    QString::fromLatin1(colunaChave) + QStringLiteral(" = ") + chave);
}

TRegistroAnexos RegistroAnexosObra(const TContextoLayout& ctx, TFDQuery& q) {
    const qint64 numero = inteiro(q, "NUMERO");
    if (numero <= 0)
        return {};
    return registro(ctx, q, QStringLiteral("CADOBRA"), QStringLiteral("Obra Número"), numero,
                    QStringLiteral("NUMERO = ") + texto(q, "NUMERO"));
}

TRegistroAnexos RegistroAnexosConvenio(const TContextoLayout& ctx, TFDQuery& q) {
    // TABELA must be exactly "CNV"; a contract row marked "CTR" yields no record.
    if (texto(q, "CHAVE_REGISTRO").isEmpty() || texto(q, "TABELA") != QLatin1String("CNV"))
        return {};
    return registro(ctx, q, QStringLiteral("CADCONV"), QStringLiteral("Convênio Código"), inteiro(q, "CONVENIO"),
                    QStringLiteral("CONVENIO = ") + texto(q, "CONVENIO"));
}

TRegistroAnexos RegistroAnexosConvenioAditivo(const TContextoLayout& ctx, TFDQuery& q) {
    const qint64 chave2 = inteiro(q, "CHAVE2");
    if (chave2 <= 0 || texto(q, "TABELA") != QLatin1String("CNV"))
        return {};
    return registro(ctx, q, QStringLiteral("CADCONV"), QStringLiteral("Convênio Código"), chave2,
                    QStringLiteral("CONVENIO = ") + texto(q, "CHAVE2"));
}

QString NomeMembroSeguro(const QString& nome) {
    QString r;
    r.reserve(nome.size());
    for (const QChar c : nome) {
        const char16_t u = c.unicode();
        const bool seguro = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                            u == u'_' || u == u'-' || u == u'.';
        // Replacement is character by character and only ASCII passes, so "nº 5.pdf" becomes
        // "n__5.pdf".
        r += seguro ? c : QChar(u'_');
    }
    // Two dots in a row could name a parent folder once the name is joined to a path.
    while (r.contains(QLatin1String("..")))
        r.replace(QLatin1String(".."), QLatin1String("_."));
    if (r.isEmpty() || r == QLatin1String("."))
        r = QStringLiteral("_");
    return r;
}
