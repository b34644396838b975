/*
 * Builds the query and the list of XML elements for five budget structure files and passes each to
 * the engine as one layout description. The five public functions all end in executa, which wraps
 * the query builder, the elements and two optional hooks into a TEscritorLayout. For a row, the
 * optional acceptance test comes first, then each column is read, adjusted, formatted and written
 * in list order. The revenue and expense queries first get their scope from escopoPorTipo, which
 * uses the engine's QryAux2. In every builder the SQL text is set before its parameters are bound.
 */
#include "generators/2024/EstruturaOrcamentaria2024.h"

#include "core/text/FormataCampo.h"
#include "core/text/QelXmlSaxBuilder.h"
#include "generators/common/GeradorBase.h"

#include <initializer_list>
#include <vector>

namespace {

// One child element: its name, the query column, the format and whether the text is trimmed.
struct Elemento {
    // Name of the XML element, and the key by which an ajusta hook recognises the element.
    const char* nome;
    // Looked up by name in the result, so the order of the SELECT list does not affect the order
    // of the XML elements.
    const char* coluna; // nullptr: the running number SEQ
    const char* tipo;
    int tamanho;
    // Set on every "S" element of the lists below and left false on the "N", "D" and "V" ones.
    bool apara = false;
};

// The court-code condition with a leading " AND ", or nothing when no court code was chosen.
QString filtro(const TGeradorBase& g, const char* alias) {
    // The alias must be the one the calling query gives TABEMPRESA: ENT in ORGAO, B in UOR and
    // PRATIVOE, E in RECEITAP and DESPESAF. The leading AND means the query must already have a
    // WHERE with a condition, which is why some of them start with "1 = 1".
    const QString c = g.CondicaoCodAudesp(QString::fromLatin1(alias));
    return c.isEmpty() ? QString() : QStringLiteral(" AND ") + c + u' ';
}

// The frame with the layout key as caption, trace label and status key.
void executa(TGeradorBase& g, const char* chave, const char* elementoLinha,
             std::function<void(TGeradorBase&, TFDQuery&)> montaSQL, std::vector<Elemento> elementos,
             std::function<QString(const Elemento&, const QString&)> ajusta = {},
             std::function<bool(TGeradorBase&, TFDQuery&)> aceita = {}) {
    TEscritorLayout l;
    l.chave = QString::fromLatin1(chave);
    // With the key "orgao" the file is "ORGAO.xml", while the SQL name on the next line keeps the
    // lower case, "orgao.xml".
    l.arquivo = l.chave.toUpper() + QStringLiteral(".xml");
    l.nomeSQL = l.chave + QStringLiteral(".xml");
    l.legenda = l.chave;
    l.montaSQL = std::move(montaSQL);
    const QString linha = QString::fromLatin1(elementoLinha);
    // The closure owns its copies of the row name, the list and the hooks, so it does not depend
    // on executa's parameters. The Elemento pointers stay valid because the lists are made of
    // string literals.
    l.escreveLinha = [linha, elementos = std::move(elementos), ajusta, aceita](TGeradorBase& ger,
                                                                               TFDQuery& q) {
        // Tested before the row's tag is opened, so a refused row leaves nothing in the document.
        // It returns 0, a written row 1.
        if (aceita && !aceita(ger, q))
            return 0;
        IQelXmlSaxBuilder& x = *ger.XmlDocNovo;
        x.beginTag(linha);
        for (const Elemento& e : elementos) {
            QString valor = e.coluna ? q.FieldByName(e.coluna).AsString() : QString::number(ger.SEQ);
            // The hook gets the raw column text, before FormataCampo applies type and size.
            if (ajusta)
                valor = ajusta(e, valor);
            QString texto = FormataCampo(e.tipo, valor, e.tamanho);
            // Trimming comes after the formatting, so blanks at either end of the formatted text
            // do not reach the file.
            if (e.apara)
                texto = texto.trimmed();
            x.beginTag(QString::fromLatin1(e.nome)).text(texto).endTag();
        }
        x.endTag();
        return 1;
    };
    g.ExecutaEscritor(l);
}

// Scope of the revenue and expense files: the court code's entities, unless the chosen entity is
// of type 1, which reports every entity of the database.
QString escopoPorTipo(TGeradorBase& g) {
    // Without a court code there is nothing to restrict, and the entity lookup is skipped.
    if (g.FiltroTela.EdCodAudesp.trimmed().isEmpty())
        return {};
    QString tipo;
    bool numero = false;
    // A blank or non-numeric entity leaves numero false and tipo empty, so the court-code
    // condition still applies.
    const int empresa = g.FiltroTela.EdEmpresa.trimmed().toInt(&numero);
    if (numero) {
        // Reuses the engine's auxiliary query: a result a caller still had open in QryAux2 is lost
        // here.
        g.QryAux2.Close();
        g.QryAux2.setSQL(QStringLiteral("SELECT TIPO FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
        g.QryAux2.ParamByName("EMPRESA").setAsInteger(empresa);
        g.QryAux2.Open();
        if (!g.QryAux2.IsEmpty())
            tipo = g.QryAux2.FieldByName("TIPO").AsString();
    }
    // An entity not found in TABEMPRESA is treated like one of another type. An empty result can
    // therefore mean either no court code or an entity of type 1, and callers must test it before
    // binding.
    return tipo == QLatin1String("1") ? QString() : filtro(g, "E");
}

// Bound in GeraORGAO to leave out the TABPODER entries with exactly this name. A row whose name is
// null also fails the "<>" test and is dropped.
const QString kExtraOrcamentario = QStringLiteral("EXTRA-ORÇAMENTARIO");
// Written between quotes into the PRATIVOE query and compared again when each row is accepted, so
// both sides must use this constant and it must not contain an apostrophe.
const QString kAcaoValida = QStringLiteral("NUMERICO");

} // namespace

// The superior organ is written from the same column as the organ itself, so both elements carry
// the same code.
void GeraORGAO(TGeradorBase& g) {
    executa(
        g, "orgao", "ORGAO",
        [](TGeradorBase& ger, TFDQuery& q) {
            // One condition serves both halves of the union because both call TABEMPRESA ENT.
            const QString f = filtro(ger, "ENT");
            // The first half builds the code from DESDIS: power 02 and organ 05 give "020500". The
            // second takes the first four characters of CODLO_ANT, so "020501" also gives
            // "020500", but only for extra entries under 3211 with VADEM above zero. UNION then
            // merges rows equal in all three columns. In the second half the join on TABPODER
            // needs a matching TABORGAO row, so codes without one drop out.
            q.setSQL(
                QStringLiteral("SELECT DISTINCT ENT.CGC AS cnpj, A.PODER || A.ORGAO || '00' AS codigoorgao,\n"
                               "  T.NOME AS descricao\n"
                               "FROM DESDIS A\n"
                               "JOIN TABORGAO T ON T.PODER = A.PODER AND T.ORGAO = A.ORGAO AND T.DB = A.DB\n"
                               "JOIN TABEMPRESA ENT ON ENT.DB = A.DB AND ENT.EMPRESA = A.EMPRESA\n"
                               "JOIN TABPODER TP ON TP.PODER = T.PODER AND TP.NOME <> :EXTRAORC\n"
                               "WHERE 1 = 1 ") +
                f +
                QStringLiteral("\nUNION\n"
                               "SELECT DISTINCT ENT.CGC, CAST(SUBSTRING(A.CODLO_ANT FROM 1 FOR 4) AS "
                               "VARCHAR(4)) || '00',\n"
                               "  B.NOME\n"
                               "FROM DESPES A\n"
                               "JOIN DESDIS D ON D.FICHA = A.FICHA\n"
                               "LEFT JOIN TABORGAO B ON B.PODER = SUBSTRING(A.CODLO_ANT FROM 1 FOR 2)\n"
                               "  AND B.ORGAO = SUBSTRING(A.CODLO_ANT FROM 3 FOR 2) AND B.DB = A.DB\n"
                               "JOIN TABEMPRESA ENT ON ENT.EMPRESA = D.EMPRESA AND ENT.DB = D.DB\n"
                               "JOIN TABPODER TP ON TP.PODER = B.PODER AND TP.NOME <> :EXTRAORC\n"
                               "WHERE (D.EXTRA = 'S' AND D.BALCO LIKE '3211%') ") +
                f + QStringLiteral(" AND A.VADEM > 0\nORDER BY 1, 2, 3"));
            // The name occurs in both halves of the union and is bound once for both.
            q.ParamByName("EXTRAORC").setAsString(kExtraOrcamentario);
            // No test is needed here: the court-code condition is in the SQL whenever
            // CondicaoCodAudesp supplies one. RECEITAP and DESPESAF can leave it out even with a
            // court code chosen.
            ger.BindCodAudesp(q);
        },
        {{"cnpj", "cnpj", "N", 14},
         {"idnumregistro", nullptr, "N", 5},
         {"codigoorgao", "codigoorgao", "S", 6, true},
         {"descricao", "descricao", "S", 60, true},
         {"codigoorgaosuperior", "codigoorgao", "S", 6, true}});
}

void GeraUOR(TGeradorBase& g) {
    executa(
        g, "uor", "UOR",
        [](TGeradorBase& ger, TFDQuery& q) {
            const QString f = filtro(ger, "B");
            // Power 02, organ 05 and unit 01 give the unit "020501" and its organ "020500"; the
            // second half cuts the same parts out of CODLO_ANT. The creation date is the first one
            // present of DTCRIACAO, DT_INSERIR and DT_ALTERAR. A unit of the second half without a
            // TABUNIDADE row is kept, with null name and date. ORDER BY counts columns of the
            // SELECT, so 3 is the CNPJ; inserting a column means renumbering it.
            q.setSQL(
                QStringLiteral(
                    "SELECT DISTINCT A.PODER || A.ORGAO || '00' AS orgao,\n"
                    "  A.PODER || A.ORGAO || A.UNIDADE AS codigounidadeorcamentaria, B.CGC AS CNPJ,\n"
                    "  C.NOME AS descricao, COALESCE(C.DTCRIACAO, C.DT_INSERIR, C.DT_ALTERAR) AS "
                    "datacriacao\n"
                    "FROM DESDIS A\n"
                    "JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA\n"
                    "JOIN TABUNIDADE C ON C.PODER = A.PODER AND C.ORGAO = A.ORGAO AND C.UNIDADE = A.UNIDADE\n"
                    "WHERE A.EXTRA = 'N' ") +
                f +
                QStringLiteral(
                    "\nUNION\n"
                    "SELECT DISTINCT CAST(SUBSTRING(D.CODLO_ANT FROM 1 FOR 4) AS VARCHAR(4)) || '00',\n"
                    "  SUBSTRING(D.CODLO_ANT FROM 1 FOR 4) || SUBSTRING(D.CODLO_ANT FROM 5 FOR 2), B.CGC,\n"
                    "  C.NOME, COALESCE(C.DTCRIACAO, C.DT_INSERIR, C.DT_ALTERAR)\n"
                    "FROM DESPES D\n"
                    "JOIN DESDIS A ON A.FICHA = D.FICHA\n"
                    "JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA\n"
                    "LEFT JOIN TABUNIDADE C ON C.PODER = SUBSTRING(D.CODLO_ANT FROM 1 FOR 2)\n"
                    "  AND C.ORGAO = SUBSTRING(D.CODLO_ANT FROM 3 FOR 2)\n"
                    "  AND C.UNIDADE = SUBSTRING(D.CODLO_ANT FROM 5 FOR 2)\n"
                    "WHERE A.BALCO LIKE '3211%' AND D.VADEM > 0 ") +
                f + QStringLiteral("\nORDER BY 3, 2, 1, 4"));
            ger.BindCodAudesp(q);
        },
        {{"cnpj", "CNPJ", "N", 14},
         {"idnumregistro", nullptr, "N", 5},
         {"orgao", "orgao", "S", 6, true},
         {"codigounidadeorcamentaria", "codigounidadeorcamentaria", "S", 6, true},
         {"descricao", "descricao", "S", 60, true},
         {"datacriacao", "datacriacao", "D", 10}});
}

void GeraPRATIVOE(TGeradorBase& g) {
    // An action code that is not a number must not fail the whole query: "acaoinvalida" carries
    // such a code (otherwise a marker longer than any code), and its record is left out with an
    // error row.
    const auto acao = [](const char* expr) {
        // Yields two columns. " 12 " gives 12 and the marker; "A1" gives null and "A1"; a null
        // code gives null and the marker, so its record is accepted without a number. An empty
        // code is not numeric and is refused. The two-argument arg fills both placeholders in one
        // pass, repeating the expression wherever %1 stands.
        return QStringLiteral("CASE WHEN TRIM(%1) SIMILAR TO '[0-9]+' THEN CAST(TRIM(%1) AS INTEGER) END AS "
                              "codigoacao,\n"
                              "  CASE WHEN %1 IS NULL OR TRIM(%1) SIMILAR TO '[0-9]+' THEN '%2' ELSE %1 END "
                              "AS acaoinvalida")
            .arg(QString::fromLatin1(expr), kAcaoValida);
    };
    // A type of 5 becomes 3, while 1 and 2 stay. Null fails the "> 2" test, falls to the COALESCE
    // and becomes 2.
    const QString tipo = QStringLiteral("CASE WHEN C.TIPO > 2 THEN 3 ELSE COALESCE(C.TIPO, 2) END");
    executa(
        g, "prativoe", "PRATIVOE",
        [acao, tipo](TGeradorBase& ger, TFDQuery& q) {
            const QString f = filtro(ger, "B");
            // As acao expands to two columns, the result is CNPJ, codigoacao, acaoinvalida,
            // descricao, tipoacao, and "ORDER BY 1, 2, 4, 5, 3" sorts by the invalid code last.
            // The second half reads the action from characters 13 to 16 of CFPRO_ANT. Only that
            // half replaces a missing name with the NAODEFINIDO text; in the first it stays null.
            q.setSQL(QStringLiteral("SELECT DISTINCT B.CGC AS CNPJ, %1, C.NOME AS descricao,\n"
                                    "  %2 AS tipoacao\n"
                                    "FROM DESDIS A\n"
                                    "JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA\n"
                                    "LEFT JOIN TABPROJATIV C ON C.PROJATIV = A.PROJATIV\n"
                                    "WHERE A.EXTRA = 'N' ")
                         .arg(acao("A.PROJATIV"), tipo) +
                     f +
                     QStringLiteral(
                         "\nUNION\n"
                         "SELECT DISTINCT B.CGC, %1, COALESCE(C.NOME, :NAODEFINIDO), %2\n"
                         "FROM DESPES DES\n"
                         "JOIN DESDIS A ON A.FICHA = DES.FICHA\n"
                         "JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA\n"
                         "LEFT JOIN TABPROJATIV C ON C.PROJATIV = SUBSTRING(DES.CFPRO_ANT FROM 13 FOR 4)\n"
                         "WHERE A.BALCO LIKE '3211%' ")
                         .arg(acao("SUBSTRING(DES.CFPRO_ANT FROM 13 FOR 4)"), tipo) +
                     f + QStringLiteral("\nORDER BY 1, 2, 4, 5, 3"));
            q.ParamByName("NAODEFINIDO").setAsString(QStringLiteral("NÃO DEFINIDO"));
            ger.BindCodAudesp(q);
        },
        {{"cnpj", "CNPJ", "N", 14},
         {"idnumregistro", nullptr, "N", 5},
         {"descricao", "descricao", "S", 90, true},
         {"tipoacao", "tipoacao", "N", 1},
         {"codigoacao", "codigoacao", "N", 5}},
        {},
        [](TGeradorBase& ger, TFDQuery& q) {
            // Holds the marker for a usable or null code, otherwise the offending code itself,
            // which goes into the error text.
            const QString codigo = q.FieldByName("acaoinvalida").AsString();
            if (codigo == kAcaoValida)
                return true;
            ger.AdicionaErro(3, QStringLiteral("PRATIVOE.xml"), codigo,
                             QStringLiteral("CÓDIGO DO PROJETO/ATIVIDADE NÃO NUMÉRICO: ") + codigo,
                             QStringLiteral("Corrigir o código do projeto/atividade ") + codigo +
                                 QStringLiteral(" (") + q.FieldByName("descricao").AsString() +
                                 QStringLiteral(") "));
            return false;
        });
}

void GeraRECEITAP(TGeradorBase& g) {
    // Splits a code by fixed positions, skipping 5, 8 and 10: "1112.50.1.1" gives 1, 1, 1, 2,
    // "50", 1 and 1. The source group is the first character of FONTE_STN, or FONGRUPO when that
    // is empty or null. It is read from R, so every query using this must call RECORC R.
    const auto partes = [](const char* c) {
        return QStringLiteral(
                   "SUBSTRING(%1 FROM 1 FOR 1) AS categoriaeconomica, SUBSTRING(%1 FROM 2 FOR 1) AS origem,\n"
                   "  SUBSTRING(%1 FROM 3 FOR 1) AS especie, SUBSTRING(%1 FROM 4 FOR 1) AS detalhamento1,\n"
                   "  SUBSTRING(%1 FROM 6 FOR 2) AS detalhamento2, SUBSTRING(%1 FROM 9 FOR 1) AS "
                   "detalhamento3,\n"
                   "  SUBSTRING(%1 FROM 11 FOR 1) AS tipo,\n"
                   "  COALESCE(NULLIF(SUBSTRING(R.FONTE_STN FROM 1 FOR 1), ''), R.FONGRUPO) AS "
                   "codigogrupofonte")
            .arg(QString::fromLatin1(c));
    };
    executa(
        g, "receitap", "RECEITAP",
        [partes](TGeradorBase& ger, TFDQuery& q) {
            // Worked out once, as it may run a query of its own, and used in both halves, which
            // therefore both call TABEMPRESA E.
            const QString escopo = escopoPorTipo(ger);
            // The first half sums the forecast of codes not starting with 9 and marks it 'N'. The
            // second sums the deductions whose CODRE_REF starts with 9, split by their own CODRE,
            // marks them 'S' and turns the sign: 100 and 50 give -150. The eight columns from
            // partes, the CNPJ and the mark make the ten grouping columns. Sorting by column 10
            // first puts 'N' rows ahead of 'S' rows.
            q.setSQL(
                QStringLiteral("SELECT E.CGC AS cnpj, %1,\n"
                               "  'N' AS contaredutora, SUM(R.TOTOR) AS valorprevistoanual\n"
                               "FROM RECORC R\n"
                               "JOIN TABEMPRESA E ON E.EMPRESA = R.EMPRESA AND E.DB = R.DB\n"
                               "WHERE R.CODRE NOT LIKE '9%' ")
                    .arg(partes("R.CODRE")) +
                escopo +
                QStringLiteral("  GROUP BY 1,2,3,4,5,6,7,8,9,10\n"
                               "UNION\n"
                               "SELECT E.CGC, %1,\n"
                               "  'S', SUM(D.VALOR) * -1\n"
                               "FROM RECORC_DEDUCOES D\n"
                               "JOIN RECORC R ON R.CODRE = D.CODRE_REF AND R.DB = D.DB\n"
                               "JOIN TABEMPRESA E ON E.EMPRESA = R.EMPRESA AND E.DB = R.DB\n"
                               "WHERE D.CODRE_REF LIKE '9%' ")
                    .arg(partes("D.CODRE")) +
                escopo +
                QStringLiteral("  GROUP BY 1,2,3,4,5,6,7,8,9,10\nORDER BY 10, 1, 2, 3, 4, 5, 6, 7, 8, 9"));
            // For an entity of type 1 the condition is left out although a court code is chosen,
            // so the SQL then has no such parameter to bind.
            if (!escopo.isEmpty())
                ger.BindCodAudesp(q);
        },
        {{"cnpj", "cnpj", "N", 14},
         {"idnumregistro", nullptr, "N", 5},
         {"categoriaeconomica", "categoriaeconomica", "S", 1, true},
         {"origem", "origem", "S", 1, true},
         {"especie", "especie", "S", 1, true},
         {"detalhamento1", "detalhamento1", "S", 1, true},
         {"detalhamento2", "detalhamento2", "S", 2, true},
         {"detalhamento3", "detalhamento3", "S", 1, true},
         {"tipo", "tipo", "S", 1, true},
         {"codigogrupofontedestinacaorecursos", "codigogrupofonte", "S", 1, true},
         {"contaredutora", "contaredutora", "S", 1, true},
         {"valorprevistoanual", "valorprevistoanual", "V", 17}},
        [](const Elemento& e, const QString& v) {
            // Compares the text, since equal literals need not share an address. "S" becomes "1"
            // and anything else "2".
            if (qstrcmp(e.nome, "contaredutora") == 0)
                return v == QLatin1String("S") ? QStringLiteral("1") : QStringLiteral("2");
            return v;
        });
}

void GeraDESPESAF(TGeradorBase& g) {
    executa(
        g, "despesaf", "DESPESAF",
        [](TGeradorBase& ger, TFDQuery& q) {
            const QString escopo = escopoPorTipo(ger);
            // CATEC_STN decides the category when filled, otherwise CATEC. Under the five listed
            // prefixes the element becomes '00' before grouping, so two rows that differ only in
            // element, with 100 and 50, become one of 150. Columns 1 to 12 are the grouping key
            // and the sum is the thirteenth, so a new column must also enter GROUP BY. "1=1" lets
            // the scope start with AND.
            q.setSQL(
                QStringLiteral(
                    "SELECT E.CGC AS cnpj, D.PODER || D.ORGAO || '00' AS codigoorgao,\n"
                    "  D.PODER || D.ORGAO || D.UNIDADE AS codigounidadeorcamentaria, D.FUNCAO AS funcao,\n"
                    "  D.SUBFUNCAO AS subfuncao, D.PROGRAMA AS programa, D.PROJATIV AS codigoacao,\n"
                    "  D.CATEGORIA AS categoriaeconomicadespesa, D.GRUPO AS gruponaturezadespesa,\n"
                    "  D.MODALIDADE AS modalidadeaplicacao,\n"
                    "  CASE WHEN COALESCE(NULLIF(D.CATEC_STN, ''), D.CATEC) STARTING WITH '3.1.7.1'\n"
                    "         OR COALESCE(NULLIF(D.CATEC_STN, ''), D.CATEC) STARTING WITH '3.2.7.1'\n"
                    "         OR COALESCE(NULLIF(D.CATEC_STN, ''), D.CATEC) STARTING WITH '3.2.9.1'\n"
                    "         OR COALESCE(NULLIF(D.CATEC_STN, ''), D.CATEC) STARTING WITH '3.3.7.1'\n"
                    "         OR COALESCE(NULLIF(D.CATEC_STN, ''), D.CATEC) STARTING WITH '4.6.7.1'\n"
                    "       THEN '00' ELSE D.ELEMENTO END AS elementodespesa,\n"
                    "  COALESCE(NULLIF(SUBSTRING(D.FONTE_STN FROM 1 FOR 1), ''), D.FONGRUPO)\n"
                    "    AS codigogrupofontedestinacao,\n"
                    "  SUM(D.DOTAC) AS valorfixadoanual\n"
                    "FROM DESORC D\n"
                    "JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA AND E.DB = D.DB\n"
                    "WHERE 1=1 ") +
                escopo +
                QStringLiteral("  GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12\n"
                               "ORDER BY 1,2,3,4,5,6,7,8,9,10,11,12"));
            // As in RECEITAP, an empty scope means the SQL has no court-code parameter.
            if (!escopo.isEmpty())
                ger.BindCodAudesp(q);
        },
        {{"cnpj", "cnpj", "N", 14},
         {"idnumregistro", nullptr, "N", 5},
         {"codigoorgao", "codigoorgao", "S", 6, true},
         {"codigounidadeorcamentaria", "codigounidadeorcamentaria", "S", 6, true},
         {"funcao", "funcao", "S", 2, true},
         {"subfuncao", "subfuncao", "S", 3, true},
         {"programa", "programa", "S", 4, true},
         {"codigoacao", "codigoacao", "S", 5, true},
         {"categoriaeconomicadespesa", "categoriaeconomicadespesa", "N", 1},
         {"gruponaturezadespesa", "gruponaturezadespesa", "N", 1},
         {"modalidadeaplicacao", "modalidadeaplicacao", "N", 2},
         {"elementodespesa", "elementodespesa", "N", 2},
         {"codigogrupofontedestinacaorecursos", "codigogrupofontedestinacao", "N", 1},
         {"valorfixadoanual", "valorfixadoanual", "V", 17}});
}
