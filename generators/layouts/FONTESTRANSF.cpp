// FONTESTRANSF.xml (from 2026): the individual parliamentary amendments received as special
// transfers, with their year, number, first author, the bank account they came through (the one of
// the amendment's latest revenue collection, else the latest account detail linked to the
// amendment), that account's funding source and the amount. January also lists the amendments of
// earlier years, with the account's opening balance as their amount.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/ContaBancaria.h"

#include "core/data/FDQuery.h"

namespace {

// The text before the "-" of a "number-check digit" text; the whole text when it has none.
QString antesDoHifen(const QString& x) {
    return QStringLiteral(
               "CASE WHEN POSITION('-' IN %1) > 0 THEN SUBSTRING(%1 FROM 1 FOR POSITION('-' IN %1) - 1) "
               "ELSE %1 END")
        .arg(x);
}

// The character after the "-" (the first character when there is none).
QString digito(const QString& x) {
    return QStringLiteral("SUBSTRING(%1 FROM POSITION('-' IN %1) + 1 FOR 1)").arg(x);
}

QString consulta(const TContextoLayout& c) {
    const QString agencia = QStringLiteral("COALESCE(B.AGENCIA, BB.AGENCIA)");
    const QString valor =
        c.janeiro() ? QStringLiteral("COALESCE(COALESCE(B.SALDOINICIAL, BB.SALDOINICIAL), E.VALOR_TOTAL)")
                    : QStringLiteral("COALESCE(E.VALOR_TOTAL, 0)");
    const QString periodo =
        c.janeiro()
            ? QStringLiteral("(E.DATA BETWEEN :DTINI AND :DTFIM OR EXTRACT(YEAR FROM E.DATA) < :EXERCICIO)")
            : QStringLiteral("E.DATA BETWEEN :DTINI AND :DTFIM");
    return QStringLiteral(
               "SELECT ENT.CGC AS cnpj, E.ANO AS anoemenda, E.NUMERO_EMENDA AS numeroemenda,\n"
               "  (SELECT FIRST 1 TRIM(AU.NOME) FROM EP_EMENDA_AUTOR EA\n"
               "     JOIN EP_AUTOR AU ON AU.PK_EP_AUTOR = EA.FK_EP_AUTOR\n"
               "     WHERE EA.FK_EP_EMENDA = E.PK_EP_EMENDA ORDER BY EA.PK_EP_EMENDA_AUTOR) AS autoremenda,\n"
               "  COALESCE(B.BANCO, BB.BANCO) AS codigobanco,\n"
               "  %1 AS codigoagencia,\n"
               "  %2 AS digitoverificadoragencia,\n"
               "  COALESCE(%3, %4) AS numerocontabancaria,\n"
               "  COALESCE(%5, %6) AS digitoverificadorcontabancaria,\n"
               "  COALESCE(A.FONGRUPO, AA.FONGRUPO) AS codgrupofontedestrecursos,\n"
               "  COALESCE(A.FONCODIGO, AA.FONCODIGO) AS codiespecificacaosrecursos,\n"
               "  COALESCE(A.FONINDUSO, AA.FONINDUSO) AS coddetalhamefontesrecursos,\n"
               "  COALESCE(A.FONRO, AA.FONRO) AS codigocompldestinacoesrec,\n"
               "  %7 AS valoremenda\n")
               .arg(antesDoHifen(agencia), digito(agencia), antesDoHifen(QStringLiteral("R.CONTA")),
                    antesDoHifen(QStringLiteral("BB.CONTA")), digito(QStringLiteral("R.CONTA")),
                    digito(QStringLiteral("BB.CONTA")), valor) +
           QStringLiteral(
               "FROM EP_EMENDA E\n"
               "JOIN TABEMPRESA ENT ON ENT.EMPRESA = E.EMPRESA\n"
               "LEFT JOIN RECEIT R ON R.PK_RECEIT =\n"
               "  (SELECT MAX(R2.PK_RECEIT) FROM RECEIT R2 WHERE R2.FK_EP_EMENDA = E.PK_EP_EMENDA)\n"
               "LEFT JOIN DESCON_DETALHE A ON A.PK_DESCON_DETALHE = R.FK_DESCON_DETALHE\n"
               "LEFT JOIN DESCON B ON B.PK_DESCON = A.FK_DESCON\n"
               "LEFT JOIN DESCON_DETALHE AA ON COALESCE(R.FK_DESCON_DETALHE, 0) = 0 AND AA.PK_DESCON_DETALHE "
               "=\n"
               "  (SELECT MAX(A2.PK_DESCON_DETALHE) FROM DESCON_DETALHE A2 WHERE A2.FK_EP_EMENDA = "
               "E.PK_EP_EMENDA)\n"
               "LEFT JOIN DESCON BB ON BB.PK_DESCON = AA.FK_DESCON\n"
               "WHERE E.ANO >= 0 AND E.TIPO_EMENDA = 'INDIVIDUAL' AND E.TIPO_TRANSFERENCIA = 'ESPECIAL'\n"
               "  AND ") +
           periodo + c.porCodAudesp("ENT") + QStringLiteral("\nORDER BY E.PK_EP_EMENDA");
}

} // namespace

const TDefinicaoLayout& LayoutFONTESTRANSF() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("fontestransf"), QStringLiteral("FONTESTRANSF.xml"),
                                           QStringLiteral("FONTESTRANSF"));
        l.faixas = Desde2026;
        l.consulta = consulta;
        l.parametros = [](const TContextoLayout& c, TFDQuery& q) {
            if (TParam* p = q.FindParam("EXERCICIO"))
                p->setAsInteger(c.exercicio().toInt());
        };
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "anoemenda", .formato = TFormato::N, .largura = 4},
            {.nome = "numeroemenda", .formato = TFormato::N, .largura = 20},
            {.nome = "autoremenda", .formato = TFormato::S, .largura = 1000},
        };
        // The account the amendment came through and its funding source.
        Acrescenta(l.elementos, ElementosContaBancaria());
        Acrescenta(l.elementos, ElementosFonteContaBancaria());
        l.elementos.push_back({.nome = "valoremenda", .formato = TFormato::V, .largura = 17});
        return l;
    }();
    return d;
}
