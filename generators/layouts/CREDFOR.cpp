// CREDFOR.xml: the creditors and suppliers identified by a document number (kinds "01" and "02")
// that the entities of the court code dealt with, with their address and telephone filled from
// defaults or the client's own data. A supplier without any postal code is written all the same,
// with an error row, and the layout ends with the error status.
// Up to 2024: the postings of accounts of types (3), (24), (41), (26) and (9) count; kind "02" is
// written "02" and every other "01"; the document is always 14 digits and the name 70 characters;
// no blocking test.
// 2025: types (25), (28) and (32) count too; kind "02" (a person) is written "01", a company "02";
// the document has 14 digits only when it is longer than 11 and not a person's; names of 100
// characters; blocked suppliers and those without the blocking flag are left out.
// From 2026: a supplier without the blocking flag counts as not blocked.
#include "generators/layouts/CREDFOR.h"

#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"

#include "core/data/FDQuery.h"

// Each source of creditors is one SELECT of two columns, and UNION joins them. A creditor with
// both an expense and a contract in the same entity therefore appears once, while one used by two
// entities appears once for each. The text ends after the closing parenthesis and a line break, so
// the caller must append its own SELECT from F, and the query needs the parameters :DTINI and
// :DTFIM.
QString CredoresDoPeriodo(const TContextoLayout& c, bool comLancamentos) {
    // One filter text serves every branch. Each must therefore join TABEMPRESA under the alias ENT
    // and already have a WHERE clause for the filter to extend.
    const QString filtro = c.porCodAudesp("ENT");
    QStringList partes;
    if (comLancamentos) {
        QStringList tipos{QStringLiteral("(3)"), QStringLiteral("(24)")};
        if (c.desde(Em2025))
            tipos << QStringLiteral("(25)") << QStringLiteral("(32)");
        tipos << QStringLiteral("(41)") << QStringLiteral("(26)");
        if (c.desde(Em2025))
            tipos << QStringLiteral("(28)");
        tipos << QStringLiteral("(9)");
        // The closing parenthesis is part of each prefix: '(3)' does not match an account of type
        // '(32)', which has to be listed by itself. The tests are joined by OR inside parentheses
        // in the query, since AND would otherwise bind more tightly to the BALCO comparison.
        QStringList prefixos;
        for (const QString& t : tipos)
            prefixos << QStringLiteral("P.ESPECIFIC STARTING WITH '%1'").arg(t);
        // Postings have no lower date limit, so one from long before :DTINI still brings its
        // creditor in. EXISTS keeps a posting from being repeated when several accounts share its
        // BALCO.
        partes << QStringLiteral(
                      "SELECT DISTINCT CONDIA_TCE.CODIF, ENT.CGC AS cnpjgestora FROM CONDIA_TCE\n"
                      "  JOIN DESFOR ON DESFOR.CODIF = CONDIA_TCE.CODIF\n"
                      "  JOIN TABEMPRESA ENT ON ENT.EMPRESA = CONDIA_TCE.UG\n"
                      "  WHERE EXISTS (SELECT 1 FROM CONPLA_TCE P WHERE P.BALCO = CONDIA_TCE.BALCO AND (") +
                      prefixos.join(QStringLiteral(" OR ")) +
                      QStringLiteral(
                          "))\n  AND CONDIA_TCE.FORN_IDENT IS NOT NULL AND CONDIA_TCE.CODIF IS NOT NULL"
                          " AND CONDIA_TCE.DATAE <= :DTFIM") +
                      filtro;
    }
    // An expense row does not lead to its entity directly: the way goes through DESDIS, matched by
    // key and DB, and then to TABEMPRESA, again with DB.
    partes << QStringLiteral("SELECT DISTINCT DESPES.CODIF, ENT.CGC FROM DESPES\n"
                             "  JOIN DESDIS D ON D.PK_DESDIS = DESPES.FK_DESDIS AND D.DB = DESPES.DB\n"
                             "  JOIN TABEMPRESA ENT ON ENT.EMPRESA = D.EMPRESA AND ENT.DB = D.DB\n"
                             "  WHERE DESPES.DATAE BETWEEN :DTINI AND :DTFIM") +
                  filtro;
    partes << QStringLiteral("SELECT DISTINCT RECEIT.CODIF, ENT.CGC FROM RECEIT\n"
                             "  JOIN RECDIS R ON R.FICHA = RECEIT.FICHA\n"
                             "  JOIN TABEMPRESA ENT ON ENT.EMPRESA = R.EMPRESA\n"
                             "  WHERE RECEIT.DTLAN BETWEEN :DTINI AND :DTFIM AND RECEIT.CODIF IS NOT NULL") +
                  filtro;
    // Both places marked %1 receive the same table name, so this join serves only tables that hold
    // EMPRESA and DB themselves.
    const QString porEntidade =
        QStringLiteral("  JOIN TABEMPRESA ENT ON ENT.EMPRESA = %1.EMPRESA AND ENT.DB = %1.DB\n");
    partes << QStringLiteral("SELECT DISTINCT CONTRATOS.CODIF, ENT.CGC FROM CONTRATOS\n") +
                  porEntidade.arg(QStringLiteral("CONTRATOS")) +
                  QStringLiteral("  WHERE CONTRATOS.VIGENI BETWEEN :DTINI AND :DTFIM") + filtro;
    // A covenant contributes both of its parties, one branch for each column. A null code in
    // either does no harm in CREDFOR, because the later join to DESFOR matches no null.
    for (const char* codigo : {"CODIF", "CODIF_CONC"})
        partes << QStringLiteral("SELECT DISTINCT CADCONV.%1, ENT.CGC FROM CADCONV\n")
                          .arg(QString::fromLatin1(codigo)) +
                      porEntidade.arg(QStringLiteral("CADCONV")) +
                      QStringLiteral("  WHERE CADCONV.DATA BETWEEN :DTINI AND :DTFIM") + filtro;
    // Extra-budget records count whatever their date.
    partes << QStringLiteral("SELECT DISTINCT EXTRA.CODIF, ENT.CGC FROM EXTRA\n") +
                  porEntidade.arg(QStringLiteral("EXTRA")) + QStringLiteral("  WHERE 1 = 1") + filtro;
    // The column names are given here, once for the whole union, so the branches need no common
    // alias.
    return QStringLiteral("WITH F (CODIF, cnpjgestora) AS (\n") + partes.join(QStringLiteral("\nUNION\n")) +
           QStringLiteral(")\n");
}

namespace {

// Length alone does not decide: 14 characters with kind "02" are long, 14 with kind "01" are
// short, and exactly 11 are short whatever the kind. Spaces around the values do not count.
bool codigoLongo(const TRegistroAtual& r) {
    return r.texto("codigocredorfornecedor").trimmed().size() > 11 &&
           r.texto("tipoidentificacao").trimmed() != QLatin1String("01");
}
// Being the exact negation of codigoLongo, this makes one, and only one, of the two alternatives
// drop out for any row.
bool codigoCurto(const TRegistroAtual& r) {
    return !codigoLongo(r);
}

} // namespace

// Each alternative carries the rule that omits it: the 14-digit one goes when the code is short,
// the 11-digit one when it is long. Both have the same name, so a change to one rule without the
// other could write the element twice or not at all.
std::vector<TElemento> CodigoCredorFornecedor(TFaixas faixas) {
    return {{.nome = "codigocredorfornecedor",
             .formato = TFormato::N,
             .largura = 14,
             .faixas = faixas,
             .omiteSe = {.regra = codigoCurto}},
            {.nome = "codigocredorfornecedor",
             .formato = TFormato::N,
             .largura = 11,
             .faixas = faixas,
             .omiteSe = {.regra = codigoLongo}}};
}

namespace {

// The query writes this text for an empty or null telephone and telefone() compares against it, so
// both must go on using the same constant.
const QString kSemTelefone = QStringLiteral("(00) 0000-0000");

// One row comes out for each pair of entity and creditor in F whose DESFOR record is of kind '01'
// or '02'. The final order groups the creditors of an entity together.
QString consulta(const TContextoLayout& c) {
    const QString cadcli = QStringLiteral("(SELECT FIRST 1 CADCLI.%1 FROM CADCLI)");
    // Empty and null need separate handling. An empty column meets the IIF test and takes the
    // client's value; a null one makes the test unknown, falls to the COALESCE and takes it there.
    // The result is null only when the client's value is null too.
    const auto ouCliente = [&cadcli](const char* coluna, const char* cliente) {
        const QString col = QStringLiteral("D.") + QString::fromLatin1(coluna);
        const QString cli = cadcli.arg(QString::fromLatin1(cliente));
        return QStringLiteral("IIF(%1 = '', %2, COALESCE(%1, %2))").arg(col, cli);
    };
    // In 2025 the plain comparison also drops suppliers with a null flag, since null = 'N' is not
    // true. From 2026 COALESCE turns that null into 'N' and keeps them. Up to 2024 the text stays
    // empty.
    QString bloqueio;
    if (c.desde(Desde2026))
        bloqueio = QStringLiteral(" AND COALESCE(D.RESTEMP_BLOQ, 'N') = 'N'");
    else if (c.em(Em2025))
        bloqueio = QStringLiteral(" AND D.RESTEMP_BLOQ = 'N'");
    // codigoLongo depends on the 2025 numbering, where "01" is the person. CREDFOR uses that rule
    // only in the bands from 2025 on, so the older numbering never reaches it.
    const QString tipo = c.ate(Ate2024) ? QStringLiteral("CASE WHEN D.CODTIP = '02' THEN '02' ELSE '01' END")
                                        : QStringLiteral("CASE WHEN D.CODTIP = '02' THEN '01' ELSE '02' END");
    // The WITH text has to come first. The SELECT stops at its WHERE clause, leaving room for the
    // blocking condition before the ORDER BY.
    return CredoresDoPeriodo(c, true) +
           QStringLiteral("SELECT %1 AS tipoidentificacao,\n"
                          "  COALESCE(D.AUDESP_NUMERO, D.CODIF) AS codigocredorfornecedor,\n"
                          "  D.NOME AS nomecredorfornecedor,\n"
                          "  IIF(D.ENDER = '', 'NESTA', COALESCE(D.ENDER, 'NESTA')) AS logradouro,\n"
                          "  COALESCE(D.NUMERO, 0) AS numero, COALESCE(D.COMPL, '') AS complemento,\n"
                          "  %2 AS cep,\n"
                          "  IIF(D.BAIRRO = '', 'CENTRO', COALESCE(D.BAIRRO, 'CENTRO')) AS bairro,\n"
                          "  %3 AS municipio, %4 AS uf,\n"
                          "  IIF(D.TELEF = '', '%5', COALESCE(D.TELEF, '%5')) AS dddtelefone,\n"
                          "  D.CELULAR, F.cnpjgestora\n"
                          "FROM F JOIN DESFOR D ON D.CODIF = F.CODIF\n"
                          "WHERE D.CODTIP IN ('01', '02')")
               .arg(tipo, ouCliente("CEP", "CEP"), ouCliente("CEPCI", "CID"), ouCliente("UF", "EST"),
                    kSemTelefone) +
           bloqueio + QStringLiteral("\nORDER BY F.cnpjgestora, D.CODIF");
}

// No telephone: the mobile number, else twelve zeros.
QString telefone(TFDQuery& q) {
    const QString fone = q.FieldByName("dddtelefone").AsString();
    if (fone != kSemTelefone)
        return fone;
    // The mobile number is tried only when the query put in the default. It is trimmed, so one
    // made of spaces counts as missing.
    const QString celular = q.FieldByName("CELULAR").AsString().trimmed();
    return celular.isEmpty() ? QStringLiteral("000000000000") : celular;
}

// The query has already turned a null complement into an empty text, so this one test covers both
// cases.
QString complemento(const QString& v) {
    return v.isEmpty() ? QStringLiteral("NÃO INFORMADO") : v;
}

// "12345-678" becomes "12345678", which fits the eight characters of the element. The copy is
// needed because remove() changes the string it is called on.
QString semHifen(const QString& v) {
    return QString(v).remove(u'-');
}

// Neither the supplier nor the client has a postal code.
bool temCep(const TContextoLayout& c, TFDQuery& q) {
    // The column already holds the client's code when the supplier's is empty or null, so null
    // here means that both sources failed.
    if (!q.FieldByName("cep").IsNull())
        return true;
    c.erro(3, QStringLiteral("CREDFOR.xml"), QString(), QStringLiteral("CEP Fornecedor não pode ser vazia"),
           QStringLiteral("Informar  o CEP do Fornecedor ") +
               q.FieldByName("nomecredorfornecedor").AsString());
    return false;
}

} // namespace

const TDefinicaoLayout& LayoutCREDFOR() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("credfor"), QStringLiteral("CREDFOR.xml"),
                                           QStringLiteral("CREDFOR"));
        l.testaEntidade = true;
        l.consulta = consulta;
        l.valida = temCep;
        // The first two columns feed the code rules and the last two feed telefone(). CELULAR is
        // not an element itself, yet it must stay in the query.
        l.colunas = {"codigocredorfornecedor", "tipoidentificacao", "dddtelefone", "CELULAR"};
        // Up to 2024 the code is this single 14-digit element. The pair appended next starts in
        // 2025, so the bands do not overlap and a row gets one code.
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14, .coluna = "cnpjgestora"},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "tipoidentificacao", .formato = TFormato::S, .largura = 2, .apara = true},
            {.nome = "codigocredorfornecedor", .formato = TFormato::N, .largura = 14, .faixas = Ate2024},
        };
        Acrescenta(l.elementos, CodigoCredorFornecedor(Desde2025));
        // The name is listed twice in the same way, 70 characters up to 2024 and 100 from 2025.
        // The address elements have no band and serve every year.
        Acrescenta(
            l.elementos,
            {
                {.nome = "nomecredorfornecedor",
                 .formato = TFormato::S,
                 .largura = 70,
                 .apara = true,
                 .faixas = Ate2024},
                {.nome = "nomecredorfornecedor",
                 .formato = TFormato::S,
                 .largura = 100,
                 .apara = true,
                 .faixas = Desde2025},
                {.nome = "logradouro", .formato = TFormato::S, .largura = 40, .apara = true},
                {.nome = "numero", .formato = TFormato::S, .largura = 10, .apara = true},
                {.nome = "complemento",
                 .formato = TFormato::S,
                 .largura = 40,
                 .apara = true,
                 .mapeia = complemento},
                {.nome = "cep", .formato = TFormato::S, .largura = 8, .apara = true, .mapeia = semHifen},
                {.nome = "bairro", .formato = TFormato::S, .largura = 40, .apara = true},
                {.nome = "municipio", .formato = TFormato::S, .largura = 40, .apara = true},
                {.nome = "uf", .formato = TFormato::S, .largura = 2, .apara = true},
                {.nome = "dddtelefone",
                 .formato = TFormato::S,
                 .largura = 20,
                 .apara = true,
                 .origem = TOrigem::Linha,
                 .daLinha = telefone},
            });
        return l;
    }();
    return d;
}
