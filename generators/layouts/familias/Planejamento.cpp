/*
 * Assembles what programme, plan and guidelines layouts have in common: SQL for types and targets,
 * law documents, and the indicators nested in a programme. ComIndicadores ties the last part
 * together by adding the group, the counting rule, the row rule and the columns they read to a
 * definition. For each row ChavesDoPrograma decides whether it is kept, consultaIndicadores
 * fetches its indicators by the row's keys, and ContagemDoPrograma turns their number into the
 * record's count. All three depend on the programme type, where 2 to 5 are the social ones.
 */
#include "generators/layouts/familias/Planejamento.h"

#include "core/data/FDQuery.h"
#include "core/text/HelperString.h"
#include "generators/layouts/familias/Anexos.h"

namespace Planejamento {

QString SemMascara90(const QString& v) {
    // The mask goes before the cut, so its characters do not use up the limit: 95 characters with
    // 5 of mask still come out whole.
    return THelperString::SemMascara(v).left(90);
}

// The first matching branch wins, so a classification other than 1 gives '1' whatever the
// function. With classification 1, function '10' gives '3' and a function not listed gives '6'.
QString TipoPrograma(const char* classif, const char* funcao, const char* subfuncao) {
    const QString f = QString::fromLatin1(funcao);
    QString sql =
        QStringLiteral("CASE WHEN %1 <> 1 THEN '1' WHEN %2 = '12' THEN '2' WHEN %2 = '10' THEN '3'\n"
                       "    WHEN %2 = '08' THEN '4' WHEN %2 = '09' THEN '5'")
            .arg(QString::fromLatin1(classif), f);
    // Without a subfunction this branch is absent and function 99 falls to '6'. It has to be added
    // before the ELSE that closes the CASE.
    if (subfuncao)
        sql +=
            QStringLiteral(" WHEN %1 = '99' AND %2 = '997' THEN '5'").arg(f, QString::fromLatin1(subfuncao));
    return sql + QStringLiteral(" ELSE '6' END");
}

// The order is fixed: MetasFiscais pairs these names with its target codes by position, and
// ElementosMetas pairs them with its elements the same way. The second list must keep the same
// order.
const char* const kNomesMetasLdo[6] = {"valorcorrentereceitatotal",      "valorcorrentedespesatotal",
                                       "valorcorrenteresultadoprimario", "valorcorrenteresultadonominal",
                                       "valordividapublicaconsolidada",  "valordividaconsolidadaliquida"};
const char* const kNomesMetasLdoAtz[6] = {"valorreceitatotal",
                                          "valordespesatotal",
                                          "valorresultadoprimario",
                                          "valorresultadonominal",
                                          "valordividapublicaconsolidada",
                                          "valordividaconsolidadaliquida"};

QString MetasFiscais(const TContextoLayout& c, const char* const nomes[6]) {
    // Revenue, expense, primary and nominal results, consolidated and net debt.
    static const int codigos2024[6] = {1, 3, 9, 15, 13, 14};
    static const int codigos[6] = {1, 8, 19, 25, 23, 24};
    // The same position has a different code by exercise: total expense, the second, is 3 up to
    // 2024 and 8 afterwards.
    const int* cod = c.ate(Ate2024) ? codigos2024 : codigos;
    QString sql;
    // Every piece starts with a comma, so the result must follow at least one column in the
    // SELECT. COALESCE sits inside the sub-select and covers a null value only: a target without a
    // row still comes out null.
    for (int i = 0; i < 6; ++i)
        sql += QStringLiteral(
                   ",\n  (SELECT CAST(COALESCE(R.VCRRA, 0) AS NUMERIC(14,2)) FROM LDO_META R WHERE R.COD = "
                   "%1 AND R.ANO = :EXERCICIO) AS %2")
                   .arg(cod[i])
                   .arg(QString::fromLatin1(nomes[i]));
    return sql;
}

// The element names are the same for every layout; only the columns they read change with `nomes`.
std::vector<TElemento> ElementosMetas(const char* const nomes[6]) {
    static const char* const elementos[6] = {"valorcorrentemetafiscalreceitatotal",
                                             "valorcorrentemetafiscaldespesatotal",
                                             "valorcorrentemetafiscalresultadoprimario",
                                             "valorcorrentemetafiscalresultadonominal",
                                             "valorcorrentemetafiscaldividapublicaconsolidada",
                                             "valorcorrentemetafiscaldividaconsolidadaliquida"};
    std::vector<TElemento> r;
    for (int i = 0; i < 6; ++i)
        r.push_back({.nome = elementos[i], .formato = TFormato::V, .largura = 17, .coluna = nomes[i]});
    return r;
}

TDocumentoAnexo DocumentoLei(const TContextoLayout& c, TFDQuery& q, const char* palavra,
                             const QString& prefixo) {
    const bool autorcam = c.desde(Desde2026);
    // The column named here must be in the row, because the other overload reads the key from it
    // by that name.
    return DocumentoLei(c, q, autorcam ? QStringLiteral("AUTORCAM") : QStringLiteral("PPA_CADASTRO"),
                        autorcam ? "PK_AUTORCAM" : "CODLEI", palavra, prefixo);
}

TDocumentoAnexo DocumentoLei(const TContextoLayout& c, TFDQuery& q, const QString& tabela, const char* coluna,
                             const char* palavra, const QString& prefixo) {
    TDocumentoAnexo d;
    d.registro = RegistroAnexosLei(c, q, tabela, coluna, QString::fromLatin1(palavra));
    // Blank or non-numeric text gives id 0.
    d.id = q.FieldByName("ID_ARQUIVO").AsString().trimmed().toLongLong();
    QString chave = q.FieldByName(coluna).AsString();
    // A "/" in the key would act as a folder separator in the member name, so key "12/2024" ends
    // as "12_2024.PDF" after the prefix.
    d.membro = prefixo + chave.replace(u'/', u'_') + QStringLiteral(".PDF");
    return d;
}

TElemento ElementoNomeArquivo() {
    return {.nome = "nomearquivo", .formato = TFormato::Livre, .origem = TOrigem::Anexo, .faixas = Desde2025};
}

void ParametrosPlano(const TContextoLayout& c, TFDQuery& q) {
    // FindParam answers null for a parameter the query does not hold, so one call serves queries
    // with both, one or neither. The date goes in as text, such as "31.12.2025".
    if (TParam* p = q.FindParam("EXERCICIO"))
        p->setAsString(c.exercicio());
    if (TParam* p = q.FindParam("DATALISTA"))
        p->setAsString(c.dtFim().toString(QStringLiteral("dd.MM.yyyy")));
}

namespace {

// These names and columns are the aliases of consultaIndicadores. Both forms of that query return
// the same four, so a renamed alias has to change in both and here.
const std::vector<TElemento> kElementosIndicador = {
    {.nome = "indicadorprograma", .formato = TFormato::S, .largura = 90, .mapeia = MapeiaApara},
    {.nome = "fonteindicadorprograma", .formato = TFormato::S, .largura = 90, .mapeia = MapeiaApara},
    {.nome = "referenciaatualindicadorprograma",
     .formato = TFormato::V,
     .largura = 17,
     .coluna = "referenciaatual"},
    {.nome = "referenciaesperadaindicadorprograma",
     .formato = TFormato::V,
     .largura = 17,
     .coluna = "referenciaesperada"},
};

// The indicators of the row's programme: from 2026 those of its plan programme and law, before
// that every target of its programme code (up to 2024 only the first). Ordered by their keys so
// that the first is always the same one.
QString consultaIndicadores(const TContextoLayout& c) {
    if (c.desde(Desde2026))
        return QStringLiteral(
            "SELECT PLC.DESCRICAO AS indicadorprograma, PL.INDICER_INI AS referenciaatual,\n"
            "  PL.INDICEF_INI AS referenciaesperada, PLC.FONTE AS fonteindicadorprograma\n"
            "FROM PLA_PPAINDICADOR PL\n"
            "JOIN PLA_PPACADINDICADOR PLC ON PLC.PK_PLA_PPACADINDICADOR = PL.FK_PLA_PPACADINDICADOR\n"
            "WHERE PL.FK_PLA_PPAPROG = :PROGRAMA AND PL.FK_AUTORCAM = :LEI\n"
            "ORDER BY PL.PK_PLA_PPAINDICADOR");
    // The inserted "FIRST 1 " carries its own trailing space, so the SELECT is well formed with or
    // without it.
    return QStringLiteral("SELECT %1M.DESCRICAO AS indicadorprograma, M.INDICER AS referenciaatual,\n"
                          "  M.INDICEF AS referenciaesperada, M.FONTE AS fonteindicadorprograma\n"
                          "FROM PPA_METAS M WHERE M.CODPROG = :CODPROG ORDER BY M.CODMETA")
        .arg(c.ate(Ate2024) ? QStringLiteral("FIRST 1 ") : QString());
}

// Covers both forms of the query: PROGRAMA and LEI belong to the one from 2026, CODPROG to the
// earlier one.
const std::vector<TParametro> kChavesIndicadores = {
    {"PROGRAMA", "FK_PLA_PPAPROG"}, {"LEI", "FK_AUTORCAM"}, {"CODPROG", "CODPROG"}};

} // namespace

const TGrupo kIndicadores = {.nome = "agpindicadorprograma",
                             .elementos = kElementosIndicador,
                             .consulta = consultaIndicadores,
                             .parametros = kChavesIndicadores,
                             .contagem = "qtdeindicadorprograma",
                             .formatoContagem = TFormato::N,
                             .larguraContagem = 1,
                             .numera = true};

const TGrupo kPrimeiroIndicador = {.elementos = kElementosIndicador,
                                   .consulta = consultaIndicadores,
                                   .parametros = kChavesIndicadores,
                                   .umaSemLinhas = true,
                                   .maximo = 1};

// The same four types are tested again in ContagemDoPrograma and ChavesDoPrograma; a change to one
// must reach the others, or indicators would be written without being counted or checked.
const TCondicao kSemIndicadores = {
    .coluna = "tipoprograma", .teste = TTeste::Diferente, .valores = "2|3|4|5", .apara = true};

TContagem ContagemDoPrograma(const TRegistroAtual& r, int indicadores, bool contaPrograma2026,
                             bool numeraPrograma2026) {
    const TContextoLayout& c = r.contexto;
    const QString tipo = THelperString::Trim(r.texto("tipoprograma"));
    const bool social = tipo == u'2' || tipo == u'3' || tipo == u'4' || tipo == u'5';
    if (c.ate(Ate2024) || !social)
        return {};
    // Each indicator takes a running number; 2026's updates number the programme after them too.
    const int numeros = indicadores + (numeraPrograma2026 && c.desde(Desde2026) ? 1 : 0);
    // With 3 indicators, 2025 gives {3, 3}. From 2026 `contaPrograma2026` alone gives {1, 3} and
    // `numeraPrograma2026` alone {4, 4}, the programme taking the fourth number.
    return {contaPrograma2026 && c.desde(Desde2026) ? 1 : numeros, numeros};
}

// True keeps the row. Types that are not social pass at once because their indicators are left
// out, and so do exercises before 2026, which look indicators up by programme code.
bool ChavesDoPrograma(const TContextoLayout& c, TFDQuery& q, const QString& arquivo) {
    const QString tipo = q.FieldByName("tipoprograma").AsString().trimmed();
    const bool social = tipo == u'2' || tipo == u'3' || tipo == u'4' || tipo == u'5';
    if (!social || !c.desde(Desde2026))
        return true;
    // toLongLong reports through these flags whether the text is a whole number; an empty key
    // fails, which is how a row without its plan programme or law is caught.
    bool okP = false, okL = false;
    q.FieldByName("FK_PLA_PPAPROG").AsString().trimmed().toLongLong(&okP);
    q.FieldByName("FK_AUTORCAM").AsString().trimmed().toLongLong(&okL);
    if (okP && okL)
        return true;
    const QString codigo = q.FieldByName("codigoprograma").AsString().trimmed();
    c.erro(3, arquivo, codigo,
           QStringLiteral("Programa sem chave numérica do PPA ou da lei para os indicadores: ") + codigo,
           QStringLiteral("Verificar o programa ") + codigo + QStringLiteral(" e a lei do PPA "));
    return false;
}

// Call it once the definition has its own elements and its `arquivo`: the group is appended after
// the elements present at that moment.
void ComIndicadores(TDefinicaoLayout& l, bool contaPrograma2026, bool numeraPrograma2026) {
    l.elementos.push_back({.nome = "indicadores",
                           .origem = TOrigem::Grupo,
                           .faixas = Desde2025,
                           .grupo = &kIndicadores,
                           .omiteSe = kSemIndicadores});
    // The flags are captured by value because the function is kept in the definition and runs
    // after this call has returned.
    l.contagem = [contaPrograma2026, numeraPrograma2026](const TRegistroAtual& r, int indicadores) {
        return ContagemDoPrograma(r, indicadores, contaPrograma2026, numeraPrograma2026);
    };
    l.colunaChave = "codigoprograma";
    // Copies the file name now, so a later change of `l.arquivo` would not reach the error rows.
    l.aceitaLinha = [arquivo = l.arquivo](const TContextoLayout& c, TFDQuery& q) {
        return ChavesDoPrograma(c, q, arquivo);
    };
    // Read by the indicators' queries and the row rule.
    for (const TColuna& c :
         {TColuna("CODPROG", Ate2025), TColuna("FK_PLA_PPAPROG", Desde2026),
          TColuna("FK_AUTORCAM", Desde2026), TColuna("tipoprograma"), TColuna("codigoprograma", Desde2026)})
        l.colunas.push_back(c);
}

} // namespace Planejamento
