/*
 * Assembles expected XML as bytes, with the same line breaks and tabs a test will compare. The
 * record functions each return a block that starts with a line break and ends without one, so
 * blocks can be joined directly and handed to documento, which adds the declaration and the root.
 * No value is escaped: markup characters must be passed already written as entities.
 */
#include "support/RegistrosEsperados.h"

#include <QString>

QByteArray documento(const char* mesAno, const QByteArray& registros) {
    // The text ends right after the closing root tag, with no final line break, and with no
    // records the root holds only MesAnoMovimento.
    return QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\r\n<Raiz>\r\n\t<MesAnoMovimento>") +
           mesAno + "</MesAnoMovimento>" + registros + "\r\n</Raiz>";
}

QByteArray documento(const char* mesAno, const QList<QByteArray>& registros) {
    QByteArray r;
    for (const QByteArray& x : registros)
        r += x;
    return documento(mesAno, r);
}

QByteArray registro(const char* nome, std::initializer_list<std::pair<const char*, const char*>> filhos) {
    QByteArray r = QByteArray("\r\n\t<") + nome + '>';
    // Child texts come in as UTF-8 from the test source and leave as Latin-1, one byte per
    // character: "Ç" goes from two bytes to one.
    for (const auto& [n, v] : filhos)
        r += QByteArray("\r\n\t\t<") + n + '>' + QString::fromUtf8(v).toLatin1() + "</" + n + '>';
    return r + "\r\n\t</" + nome + '>';
}

QByteArray registroBalancont(const char* cnpj, int seq, const char* conta, const char* ind, const char* ini,
                             const char* natIni, const char* deb, const char* cre, const char* fim,
                             const char* natFim, const char* elemento) {
    // The first arg call fills %1 to %9 and the second %10 and %11, the latter in both the opening
    // and the closing tag. The second call scans text already filled in, so the first nine values
    // must hold no place marker such as %1. A `seq` of 7 becomes 00007.
    return QStringLiteral("\r\n\t<%11>"
                          "\r\n\t\t<cnpj>%1</cnpj>"
                          "\r\n\t\t<idnumregistro>%2</idnumregistro>"
                          "\r\n\t\t<codigocontabil>%3</codigocontabil>"
                          "\r\n\t\t<indicadorsuperavitfinanceiro>%4</indicadorsuperavitfinanceiro>"
                          "\r\n\t\t<saldoinicial>%5</saldoinicial>"
                          "\r\n\t\t<naturezasaldoinicial>%6</naturezasaldoinicial>"
                          "\r\n\t\t<movimentodebito>%7</movimentodebito>"
                          "\r\n\t\t<movimentocredito>%8</movimentocredito>"
                          "\r\n\t\t<saldofinal>%9</saldofinal>"
                          "\r\n\t\t<naturezasaldofinal>%10</naturezasaldofinal>"
                          "\r\n\t</%11>")
        .arg(QString::fromLatin1(cnpj), QStringLiteral("%1").arg(seq, 5, 10, QLatin1Char('0')),
             QString::fromLatin1(conta), QString::fromLatin1(ind), QString::fromLatin1(ini),
             QString::fromLatin1(natIni), QString::fromLatin1(deb), QString::fromLatin1(cre),
             QString::fromLatin1(fim))
        .arg(QString::fromLatin1(natFim), QString::fromLatin1(elemento))
        .toLatin1();
}

// Credit comes before debit, both in the parameters and in the record, the reverse of
// registroBalancont.
QByteArray registroBalancete(const char* cnpj, const char* cod, const char* si, const char* c, const char* d,
                             const char* sf, const char* supfin) {
    QByteArray r = QByteArray("\r\n\t<BalanceteVerificacao>\r\n\t\t<cnpj>") + cnpj + "</cnpj>\r\n\t\t<cod>" +
                   cod + "</cod>\r\n\t\t<saldoini>" + si + "</saldoini>\r\n\t\t<credito>" + c +
                   "</credito>\r\n\t\t<debito>" + d + "</debito>\r\n\t\t<saldofim>" + sf + "</saldofim>";
    // Only a null pointer leaves the element out; an empty string still writes an empty <supfin>.
    if (supfin)
        r += QByteArray("\r\n\t\t<supfin>") + supfin + "</supfin>";
    return r + "\r\n\t</BalanceteVerificacao>";
}
