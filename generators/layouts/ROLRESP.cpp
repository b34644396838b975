// ROLRESP.xml: the persons responsible for the entities (responsible-person register) whose term
// touches the period, with the act that appointed or removed them.
// Up to 2024: the chosen entity's persons (every entity when no entity code is given), those whose
// term starts in the period or ends on or after its first day, with their own term dates; the name
// is read but not written.
// 2025: the court code's entities; in January the terms that start in January, later the terms
// started by the period's end whose end month is not before the period's month (the end year is not
// compared); the term is clipped to the period and the name written last.
// From 2026: the code of the person's budget unit closes the record.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"

#include "core/data/FDQuery.h"
#include "core/text/HelperString.h"

namespace {

QString consulta(const TContextoLayout& c) {
    const bool ate2024 = c.ate(Ate2024);
    QString sql = QStringLiteral("SELECT R.CPF AS cpfresponsavel, R.NOME, R.TIPO_RESP AS tiporesponsavel,\n");
    if (ate2024)
        sql += QStringLiteral("  R.DATA_INICIO AS datainicio, R.DATA_FIM AS datafim,\n");
    else
        sql += QStringLiteral(
            "  CASE WHEN R.DATA_INICIO > :DTINI THEN R.DATA_INICIO ELSE CAST(:DTINI AS DATE) END AS "
            "datainicio,\n"
            "  CASE WHEN R.DATA_FIM < :DTFIM THEN R.DATA_FIM ELSE CAST(:DTFIM AS DATE) END AS datafim,\n");
    sql += QStringLiteral(
        "  R.TIPO_ATOMOVIMENTACAO AS tipoatomovimentacao, COALESCE(R.NRO_ATO, 0) AS numeroatomovimentacao,\n"
        "  R.ANO_ATOMOVIMENTACAO AS anoatomovimentacao,\n"
        "  COALESCE(R.DATA_ATOMOVIMENTACAO, R.DATA_INICIO) AS datapublicacaoatomovimentacao,\n"
        "  R.EMAIL AS emailresponsavel, R.DDDFONE || R.FONE AS telefoneresponsavel,\n"
        "  R.CARGO AS cargofuncaoresponsavel, R.TIPO_DOCMOVIMENTACAO AS tipodocumentoatomovimentacao,\n"
        "  ENT.CGC AS cnpjgestora");
    if (c.desde(Desde2026))
        sql += QStringLiteral(",\n  T.PODER || T.ORGAO || T.UNIDADE AS codigounidadeorcamentaria");
    sql += QStringLiteral(
        "\nFROM RESPONSAVEIS R\nJOIN TABEMPRESA ENT ON ENT.EMPRESA = R.EMPRESA AND ENT.DB = R.DB\n");
    if (c.desde(Desde2026))
        sql += QStringLiteral("LEFT JOIN TABUNIDADE T ON T.PK_TABUNIDADE = R.FK_TABUNIDADE\n");
    if (ate2024) {
        sql += QStringLiteral("WHERE (R.DATA_INICIO BETWEEN :DTINI AND :DTFIM OR R.DATA_FIM >= :DTINI)");
        bool numero = false;
        c.entidade().toLongLong(&numero);
        // An entity code that is not a number names no entity (and must not reach an INTEGER
        // comparison, which would end the run).
        if (numero)
            sql += c.porEntidade("R");
        else if (!c.entidade().isEmpty())
            sql += QStringLiteral(" AND 1 = 0");
    } else {
        // The month of the term's end alone, whatever its year.
        sql += c.janeiro() ? QStringLiteral("WHERE (R.DATA_INICIO BETWEEN :DTINI AND :DTFIM")
                           : QStringLiteral("WHERE (R.DATA_INICIO <= :DTFIM");
        sql += QStringLiteral(" AND EXTRACT(MONTH FROM R.DATA_FIM) >= :MES)") + c.porCodAudesp("ENT");
    }
    return sql + QStringLiteral("\nORDER BY ENT.CGC, R.CPF, R.PK_RESPONSAVEIS");
}

// "5 - Mebro de Diretoria" is type 5.
QString tipoResponsavel(const QString& v) {
    return THelperString::Trim(v).left(2);
}

} // namespace

const TDefinicaoLayout& LayoutROLRESP() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("rolresp"), QStringLiteral("ROLRESP.xml"),
                                           QStringLiteral("ROLRESP"));
        l.testaEntidade = true;
        l.consulta = consulta;
        l.parametros = [](const TContextoLayout& c, TFDQuery& q) {
            if (TParam* p = q.FindParam("MES"))
                p->setAsInteger(c.mes());
        };
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14, .coluna = "cnpjgestora"},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "tiporesponsavel", .formato = TFormato::N, .largura = 2, .mapeia = tipoResponsavel},
            {.nome = "cpfresponsavel", .formato = TFormato::N, .largura = 11},
            {.nome = "telefoneresponsavel", .formato = TFormato::T, .largura = 11, .apara = true},
            {.nome = "emailresponsavel", .formato = TFormato::T, .largura = 50, .apara = true},
            {.nome = "cargofuncaoresponsavel", .formato = TFormato::T, .largura = 200, .apara = true},
            {.nome = "datainicio", .formato = TFormato::D, .largura = 10},
            {.nome = "datafim", .formato = TFormato::D, .largura = 10},
            {.nome = "tipoatomovimentacao", .formato = TFormato::N, .largura = 1},
            {.nome = "tipodocumentoatomovimentacao", .formato = TFormato::N, .largura = 1},
            {.nome = "numeroatomovimentacao", .formato = TFormato::T, .largura = 15, .apara = true},
            {.nome = "anoatomovimentacao", .formato = TFormato::N, .largura = 4},
            {.nome = "datapublicacaoatomovimentacao", .formato = TFormato::D, .largura = 10},
            {.nome = "nomeresponsavel",
             .formato = TFormato::T,
             .largura = 200,
             .coluna = "NOME",
             .faixas = Desde2025},
            {.nome = "codigounidadeorcamentaria",
             .formato = TFormato::S,
             .largura = 6,
             .apara = true,
             .faixas = Desde2026},
        };
        return l;
    }();
    return d;
}
