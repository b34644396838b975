// CDDR.xml: the funding sources and detail codes the entities of the court code use, one record per
// source, detail, name and entity. The sources come from the revenue and expense allocations and
// commitments of the period, the open bank-account details, the postings up to the period's end and
// (from 2025) the covenants dated before its last day; from April the allocation, bank-account and
// commitment parts keep only sources not used before the period.
// Up to 2024: five parts, the name is always the source's; the posting part takes accounts of
// types (1) and (3) in the first quarter and any typed account later.
// 2025: the covenant part; the name is the detail's description when the detail code is above 0
// (the detail joined on its key), the source's in the covenant part and in the later posting part.
// From 2026: a seventh part (individual amendments of the period); the detail joined on its code
// and database (on its key only in the first quarter's revenue part); every part names by the
// detail code. A detail code that is not a number cannot be compared with 0: from 2025 such a row
// is left out with an error row.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"

#include "core/data/FDQuery.h"

#include <array>

namespace {

const QString kArquivo = QStringLiteral("CDDR.xml");

// Source code filled and a state source other than blank and "0000".
QString valido(const QString& codigo, const QString& fonro) {
    return QStringLiteral(" AND TRIM(%1) <> '' AND TRIM(%2) <> '' AND TRIM(%2) <> '0000' ")
        .arg(codigo, fonro);
}

// "detail code above 0", without converting a code that is not a number.
QString acimaDeZero(const QString& detalhe) {
    return QStringLiteral(
               "(CASE WHEN TRIM(%1) SIMILAR TO '[0-9]+' THEN CAST(TRIM(%1) AS INTEGER) ELSE 0 END) > 0")
        .arg(detalhe);
}

QString nomePeloDetalhe(const QString& detalhe) {
    return QStringLiteral("CASE WHEN %1 THEN FI.DESCRICAO ELSE FC.FONCODIGODESC END")
        .arg(acimaDeZero(detalhe));
}

// One part's columns; "detalhenumerico" says whether the detail code can be read as a number.
QString colunas(const QString& codigo, const QString& nome, const QString& detalhe) {
    return QStringLiteral(
               "SELECT DISTINCT %1 AS codigodestinacaorecursos,\n"
               "  %2 AS nomecodigodestinacaorecursos,\n"
               "  %3 AS codigodetalhamento, ENT.CGC AS cnpj,\n"
               "  CASE WHEN TRIM(COALESCE(%3, '')) = '' OR TRIM(%3) SIMILAR TO '[0-9]+' THEN 'S' ELSE 'N' "
               "END AS detalhenumerico\n")
        .arg(codigo, nome, detalhe);
}

struct Parte {
    QString tabela;  // main table and its alias ("RECDIS RF")
    QString alias;   // "RF"
    QString codigo;  // source code expression
    QString detalhe; // detail code expression
};

// Parts 1 to 4: allocations, bank-account details and commitments.
QString parteAlocacao(const TContextoLayout& c, const Parte& p, const QString& juncoes, const QString& fcDb,
                      const QString& condicao, const QString& anterior) {
    QString nome = QStringLiteral("FC.FONCODIGODESC");
    QString fi;
    if (c.desde(Desde2026)) {
        nome = nomePeloDetalhe(p.detalhe);
        // The first quarter's revenue part still finds the detail by its key.
        if (p.alias == QLatin1String("RF") && c.mes() < 4)
            fi = QStringLiteral(
                "LEFT JOIN FONINDUSO FI ON FI.PK_FONINDUSO = RF.FK_FONINDUSO AND FI.DB = RF.DB\n");
        else
            fi = QStringLiteral("LEFT JOIN FONINDUSO FI ON FI.FONINDUSO = %1 AND FI.DB = %2.DB\n")
                     .arg(p.detalhe, p.detalhe.section(u'.', 0, 0));
    } else if (c.em(Em2025)) {
        nome = nomePeloDetalhe(p.detalhe);
        const QString dono = p.detalhe.section(u'.', 0, 0);
        fi = QStringLiteral("LEFT JOIN FONINDUSO FI ON FI.PK_FONINDUSO = %1.FK_FONINDUSO AND FI.DB = %1.DB\n")
                 .arg(dono);
    }
    QString sql =
        colunas(p.codigo, nome, p.detalhe) + QStringLiteral("FROM ") + p.tabela + QStringLiteral("\n") +
        juncoes +
        QStringLiteral("LEFT JOIN FONCODIGO FC ON FC.FONCODIGO = %1 AND FC.DB = %2\n").arg(p.codigo, fcDb) +
        fi + QStringLiteral("WHERE 1 = 1 ") + condicao + c.porCodAudesp("ENT");
    if (c.mes() >= 4)
        sql += QStringLiteral("\n  AND NOT EXISTS (") + anterior + c.porCodAudesp("E2") + QStringLiteral(")");
    return sql;
}

QString partesAlocacao(const TContextoLayout& c) {
    const QString ent =
        QStringLiteral("JOIN TABEMPRESA ENT ON ENT.EMPRESA = %1.EMPRESA AND ENT.DB = %1.DB\n");
    QStringList partes;
    // Revenue and expense allocations: the same part over RECDIS and DESDIS.
    for (const auto& [tabela, a, b] :
         {std::array<const char*, 3>{"RECDIS", "RF", "R2"}, {"DESDIS", "DF", "D2"}}) {
        const QString t = QString::fromLatin1(tabela), x = QString::fromLatin1(a), y = QString::fromLatin1(b);
        partes << parteAlocacao(
            c, {t + u' ' + x, x, x + QStringLiteral(".FONCODIGO"), x + QStringLiteral(".FONINDUSO")},
            ent.arg(x), x + QStringLiteral(".DB"),
            QStringLiteral(" AND %1.EXTRA = 'N'").arg(x) +
                valido(x + QStringLiteral(".FONCODIGO"), x + QStringLiteral(".FONRO")) +
                QStringLiteral(" AND %1.DT_INSERIR BETWEEN :DTINI AND :DTFIM").arg(x),
            QStringLiteral(
                "SELECT 1 FROM %1 %3 JOIN TABEMPRESA E2 ON E2.EMPRESA = %3.EMPRESA AND E2.DB = %3.DB\n"
                "    WHERE %3.FONCODIGO = %2.FONCODIGO AND %3.FONINDUSO = %2.FONINDUSO")
                    .arg(t, x, y) +
                valido(y + QStringLiteral(".FONCODIGO"), y + QStringLiteral(".FONRO")) +
                QStringLiteral(" AND %1.DT_INSERIR < :DTINI").arg(y));
    }
    partes << parteAlocacao(
        c,
        {QStringLiteral("DESCON_DETALHE DD"), QStringLiteral("DD"), QStringLiteral("DD.FONCODIGO"),
         QStringLiteral("DD.FONINDUSO")},
        QStringLiteral("JOIN DESCON CC ON CC.CONTA = DD.CONTA AND CC.DB = DD.DB\n") +
            ent.arg(QStringLiteral("CC")),
        QStringLiteral("DD.DB"),
        QStringLiteral(" AND DD.DATA_ENCERRA IS NULL") +
            valido(QStringLiteral("DD.FONCODIGO"), QStringLiteral("DD.FONRO")),
        QStringLiteral(
            "SELECT 1 FROM DESCON_DETALHE D2 JOIN DESCON C2 ON C2.CONTA = D2.CONTA AND C2.DB = D2.DB\n"
            "    JOIN TABEMPRESA E2 ON E2.EMPRESA = C2.EMPRESA AND E2.DB = C2.DB\n"
            "    WHERE D2.FONCODIGO = DD.FONCODIGO AND D2.FONINDUSO = DD.FONINDUSO") +
            valido(QStringLiteral("D2.FONCODIGO"), QStringLiteral("D2.FONRO")) +
            QStringLiteral(" AND C2.DTLAN < :DTINI"));
    const QString fonteEmpenho = QStringLiteral("COALESCE(EP.FRC, F.FONCODIGO)");
    partes << parteAlocacao(
        c, {QStringLiteral("DESPES EP"), QStringLiteral("EP"), fonteEmpenho, QStringLiteral("F.FONINDUSO")},
        QStringLiteral("JOIN DESDIS F ON F.FICHA = EP.FICHA AND F.DB = EP.DB\n") +
            ent.arg(QStringLiteral("F")),
        QStringLiteral("EP.DB"),
        valido(fonteEmpenho, QStringLiteral("EP.FONRO")) +
            QStringLiteral(" AND EP.DATAE BETWEEN :DTINI AND :DTFIM"),
        QStringLiteral("SELECT 1 FROM DESPES P2 JOIN DESDIS F2 ON F2.FICHA = P2.FICHA AND F2.DB = P2.DB\n"
                       "    JOIN TABEMPRESA E2 ON E2.EMPRESA = F2.EMPRESA AND E2.DB = F2.DB\n"
                       "    WHERE COALESCE(P2.FRC, F2.FONCODIGO) = ") +
            fonteEmpenho + QStringLiteral(" AND P2.DATAE < :DTINI"));
    return partes.join(QStringLiteral("\nUNION\n"));
}

QString parteLancamentos(const TContextoLayout& c) {
    const QString detalhe = QStringLiteral("CONDIA_TCE.FONINDUSO");
    QString nome = QStringLiteral("FC.FONCODIGODESC");
    QString fi;
    if (c.desde(Desde2026)) {
        nome = nomePeloDetalhe(QStringLiteral("FI.FONINDUSO"));
        fi = QStringLiteral("LEFT JOIN FONINDUSO FI ON FI.FONINDUSO = CONDIA_TCE.FONINDUSO\n");
    } else if (c.em(Em2025) && c.mes() < 4) {
        nome = nomePeloDetalhe(detalhe);
        fi = QStringLiteral("LEFT JOIN FONINDUSO FI ON FI.FONINDUSO = CONDIA_TCE.FONINDUSO\n");
    }
    const QString contas =
        c.ate(Ate2024) && c.mes() < 4
            ? QStringLiteral("(P.ESPECIFIC STARTING WITH '(1)' OR P.ESPECIFIC STARTING WITH '(3)')")
            : QStringLiteral("COALESCE(P.ESPECIFIC, '') <> ''");
    return colunas(QStringLiteral("CONDIA_TCE.FONCODIGO"), nome, detalhe) +
           QStringLiteral("FROM CONDIA_TCE\n"
                          "JOIN FONCODIGO FC ON FC.FONCODIGO = CONDIA_TCE.FONCODIGO\n") +
           fi +
           QStringLiteral("JOIN TABEMPRESA ENT ON ENT.EMPRESA = CONDIA_TCE.UG AND ENT.DB = CONDIA_TCE.DB\n"
                          "WHERE EXISTS (SELECT 1 FROM CONPLA_TCE P WHERE P.BALCO = CONDIA_TCE.BALCO AND ") +
           contas + QStringLiteral(")") +
           valido(QStringLiteral("CONDIA_TCE.FONCODIGO"), QStringLiteral("CONDIA_TCE.FONRO")) +
           QStringLiteral(" AND CONDIA_TCE.DATAE <= :DTFIM") + c.porCodAudesp("ENT");
}

QString parteConvenios(const TContextoLayout& c) {
    const QString detalhe = QStringLiteral("CADCONV_DETALHE.FONINDUSO");
    const bool pelaDescricao = c.desde(Desde2026);
    return colunas(QStringLiteral("CADCONV_DETALHE.FONCODIGO"),
                   pelaDescricao ? nomePeloDetalhe(detalhe) : QStringLiteral("FC.FONCODIGODESC"), detalhe) +
           QStringLiteral("FROM CADCONV_DETALHE\n"
                          "JOIN CADCONV C ON C.PK_CADCONV = CADCONV_DETALHE.FK_CADCONV\n"
                          "JOIN FONCODIGO FC ON FC.FONCODIGO = CADCONV_DETALHE.FONCODIGO\n") +
           (pelaDescricao
                ? QStringLiteral("LEFT JOIN FONINDUSO FI ON FI.FONINDUSO = CADCONV_DETALHE.FONINDUSO\n")
                : QString()) +
           QStringLiteral("JOIN TABEMPRESA ENT ON ENT.EMPRESA = C.EMPRESA AND ENT.DB = C.DB\nWHERE 1 = 1") +
           valido(QStringLiteral("CADCONV_DETALHE.FONCODIGO"), QStringLiteral("CADCONV_DETALHE.FONRO")) +
           QStringLiteral(" AND C.DATA < :DTFIM") + c.porCodAudesp("ENT");
}

// The bank-account detail of an amendment: the one named by its latest revenue collection, else
// (when that names none) the latest detail linked to the amendment itself.
QString parteEmendas(const TContextoLayout& c) {
    const QString detalhe = QStringLiteral("COALESCE(A.FONINDUSO, AA.FONINDUSO)");
    return colunas(QStringLiteral("COALESCE(A.FONCODIGO, AA.FONCODIGO)"), nomePeloDetalhe(detalhe), detalhe) +
           QStringLiteral(
               "FROM EP_EMENDA E\n"
               "JOIN TABEMPRESA ENT ON ENT.EMPRESA = E.EMPRESA AND ENT.DB = E.DB\n"
               "LEFT JOIN RECEIT R ON R.PK_RECEIT =\n"
               "  (SELECT MAX(R2.PK_RECEIT) FROM RECEIT R2 WHERE R2.FK_EP_EMENDA = E.PK_EP_EMENDA)\n"
               "LEFT JOIN DESCON_DETALHE A ON A.PK_DESCON_DETALHE = R.FK_DESCON_DETALHE\n"
               "LEFT JOIN DESCON_DETALHE AA ON COALESCE(R.FK_DESCON_DETALHE, 0) = 0 AND AA.PK_DESCON_DETALHE "
               "=\n"
               "  (SELECT MAX(A2.PK_DESCON_DETALHE) FROM DESCON_DETALHE A2 WHERE A2.FK_EP_EMENDA = "
               "E.PK_EP_EMENDA)\n"
               "JOIN FONCODIGO FC ON FC.FONCODIGO = COALESCE(A.FONCODIGO, AA.FONCODIGO)\n"
               "LEFT JOIN FONINDUSO FI ON FI.FONINDUSO = COALESCE(A.FONINDUSO, AA.FONINDUSO)\n"
               "WHERE E.ANO > 0 AND E.TIPO_EMENDA = 'INDIVIDUAL' AND E.DATA BETWEEN :DTINI AND :DTFIM") +
           c.porCodAudesp("ENT");
}

QString consulta(const TContextoLayout& c) {
    QStringList partes{partesAlocacao(c), parteLancamentos(c)};
    if (c.desde(Em2025))
        partes << parteConvenios(c);
    if (c.desde(Desde2026))
        partes << parteEmendas(c);
    // Ties within an entity broken by source, detail and name, so that files repeat.
    return partes.join(QStringLiteral("\nUNION\n")) + QStringLiteral("\nORDER BY 4, 1, 3, 2");
}

bool detalheNumerico(const TContextoLayout& c, TFDQuery& q) {
    if (c.ate(Ate2024) || q.FieldByName("detalhenumerico").AsString() == QLatin1String("S"))
        return true;
    const QString fonte = q.FieldByName("codigodestinacaorecursos").AsString().trimmed();
    const QString detalhe = q.FieldByName("codigodetalhamento").AsString().trimmed();
    c.erro(3, kArquivo, fonte, QStringLiteral("DETALHAMENTO DA FONTE NÃO NUMÉRICO: ") + detalhe,
           QStringLiteral("Corrigir o detalhamento ") + detalhe + QStringLiteral(" da fonte ") + fonte +
               QStringLiteral(" "));
    return false;
}

} // namespace

const TDefinicaoLayout& LayoutCDDR() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l =
            NovaDefinicao(QStringLiteral("cddr"), QStringLiteral("CDDR.xml"), QStringLiteral("CDDR"));
        l.testaEntidade = true;
        l.consulta = consulta;
        l.aceitaLinha = detalheNumerico;
        l.colunas = {"detalhenumerico"};
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "codigodestinacaorecursos", .formato = TFormato::S, .largura = 3, .apara = true},
            {.nome = "codigodetalhamentodestinacaorecursos",
             .formato = TFormato::N,
             .largura = 4,
             .coluna = "codigodetalhamento"},
            {.nome = "nomecodigodestinacaorecursos", .formato = TFormato::S, .largura = 250, .apara = true},
        };
        return l;
    }();
    return d;
}
