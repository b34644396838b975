#include "generators/layouts/familias/Planejamento.h"

#include "core/data/FDQuery.h"
#include "core/text/FormataCampo.h"
#include "core/text/HelperString.h"
#include "core/text/QelXmlSaxBuilder.h"
#include "generators/layouts/familias/Anexos.h"

namespace Planejamento {

QString AparaSemMascara(const QString& v) {
    return THelperString::SemMascara(THelperString::Trim(v));
}

QString SemMascara90(const QString& v) {
    return THelperString::SemMascara(v).left(90);
}

QString TipoPrograma(const char* classif, const char* funcao, const char* subfuncao) {
    const QString f = QString::fromLatin1(funcao);
    QString sql =
        QStringLiteral("CASE WHEN %1 <> 1 THEN '1' WHEN %2 = '12' THEN '2' WHEN %2 = '10' THEN '3'\n"
                       "    WHEN %2 = '08' THEN '4' WHEN %2 = '09' THEN '5'")
            .arg(QString::fromLatin1(classif), f);
    if (subfuncao)
        sql +=
            QStringLiteral(" WHEN %1 = '99' AND %2 = '997' THEN '5'").arg(f, QString::fromLatin1(subfuncao));
    return sql + QStringLiteral(" ELSE '6' END");
}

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
    const int* cod = c.ate(Ate2024) ? codigos2024 : codigos;
    QString sql;
    for (int i = 0; i < 6; ++i)
        sql += QStringLiteral(
                   ",\n  (SELECT CAST(COALESCE(R.VCRRA, 0) AS NUMERIC(14,2)) FROM LDO_META R WHERE R.COD = "
                   "%1 AND R.ANO = :EXERCICIO) AS %2")
                   .arg(cod[i])
                   .arg(QString::fromLatin1(nomes[i]));
    return sql;
}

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
    return DocumentoLei(c, q, autorcam ? QStringLiteral("AUTORCAM") : QStringLiteral("PPA_CADASTRO"),
                        autorcam ? "PK_AUTORCAM" : "CODLEI", palavra, prefixo);
}

TDocumentoAnexo DocumentoLei(const TContextoLayout& c, TFDQuery& q, const QString& tabela, const char* coluna,
                             const char* palavra, const QString& prefixo) {
    TDocumentoAnexo d;
    d.registro = RegistroAnexosLei(c, q, tabela, coluna, QString::fromLatin1(palavra));
    d.id = q.FieldByName("ID_ARQUIVO").AsString().trimmed().toLongLong();
    QString chave = q.FieldByName(coluna).AsString();
    d.membro = prefixo + chave.replace(u'/', u'_') + QStringLiteral(".PDF");
    return d;
}

TElemento ElementoNomeArquivo() {
    return {.nome = "nomearquivo", .formato = TFormato::Livre, .origem = TOrigem::Anexo, .faixas = Desde2025};
}

void ParametrosPlano(const TContextoLayout& c, TFDQuery& q) {
    if (TParam* p = q.FindParam("EXERCICIO"))
        p->setAsString(c.exercicio());
    if (TParam* p = q.FindParam("DATALISTA"))
        p->setAsString(c.dtFim().toString(QStringLiteral("dd.MM.yyyy")));
}

void EscreveElementos(IQelXmlSaxBuilder& x, const TContextoLayout& c, TFDQuery& q,
                      const std::vector<TElemento>& e, size_t de, size_t ate, int seq) {
    for (size_t k = de; k < ate && k < e.size(); ++k) {
        if (!c.em(e[k].faixas))
            continue;
        const QString valor = e[k].origem == TOrigem::SEQ    ? QString::number(seq)
                              : e[k].origem == TOrigem::Tela ? c.cnpj()
                                                             : q.FieldByName(e[k].colunaLida()).AsString();
        x.beginTag(QString::fromLatin1(e[k].nome)).text(TextoElemento(e[k], valor)).endTag();
    }
}

namespace {

const std::vector<TElemento>& indicador() {
    static const std::vector<TElemento> e = {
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
    return e;
}

bool comIndicadores(const QString& tipo) {
    const QString t = tipo.trimmed();
    return t == u'2' || t == u'3' || t == u'4' || t == u'5';
}

// The indicators of the row's programme: from 2026 those of its plan programme and law, before
// that every target of its programme code (up to 2024 only the first). Ordered by their keys so
// that the first is always the same one.
void abreIndicadores(const TContextoLayout& c, TFDQuery& q, TFDQuery& ind, qint64 programa, qint64 lei) {
    ind.Close();
    if (c.desde(Desde2026)) {
        ind.setSQL(QStringLiteral(
            "SELECT PLC.DESCRICAO AS indicadorprograma, PL.INDICER_INI AS referenciaatual,\n"
            "  PL.INDICEF_INI AS referenciaesperada, PLC.FONTE AS fonteindicadorprograma\n"
            "FROM PLA_PPAINDICADOR PL\n"
            "JOIN PLA_PPACADINDICADOR PLC ON PLC.PK_PLA_PPACADINDICADOR = PL.FK_PLA_PPACADINDICADOR\n"
            "WHERE PL.FK_PLA_PPAPROG = :PROGRAMA AND PL.FK_AUTORCAM = :LEI\n"
            "ORDER BY PL.PK_PLA_PPAINDICADOR"));
        ind.ParamByName("PROGRAMA").setAsInteger(programa);
        ind.ParamByName("LEI").setAsInteger(lei);
    } else {
        ind.setSQL(QStringLiteral("SELECT %1M.DESCRICAO AS indicadorprograma, M.INDICER AS referenciaatual,\n"
                                  "  M.INDICEF AS referenciaesperada, M.FONTE AS fonteindicadorprograma\n"
                                  "FROM PPA_METAS M WHERE M.CODPROG = :CODPROG ORDER BY M.CODMETA")
                       .arg(c.ate(Ate2024) ? QStringLiteral("FIRST 1 ") : QString()));
        ind.ParamByName("CODPROG").setAsString(q.FieldByName("CODPROG").AsString());
    }
    ind.Open();
}

// The plan programme and law keys of a 2026 row, which the indicators are matched on as numbers.
bool chaves(const TContextoLayout& c, TFDQuery& q, const char* registro, qint64& programa, qint64& lei) {
    const QString p = q.FieldByName("FK_PLA_PPAPROG").AsString().trimmed();
    const QString l = q.FieldByName("FK_AUTORCAM").AsString().trimmed();
    bool okP = false, okL = false;
    programa = p.toLongLong(&okP);
    lei = l.toLongLong(&okL);
    if (okP && okL)
        return true;
    const QString codigo = q.FieldByName("codigoprograma").AsString().trimmed();
    c.erro(3, QString::fromLatin1(registro) + QStringLiteral(".xml"), codigo,
           QStringLiteral("Programa sem chave numérica do PPA ou da lei para os indicadores: ") + codigo,
           QStringLiteral("Verificar o programa ") + codigo + QStringLiteral(" e a lei do PPA "));
    return false;
}

} // namespace

int EscrevePrograma(const TProgramas& p, const std::vector<TElemento>& elementos, const TContextoLayout& c,
                    TFDQuery& q, TSaidaRegistros& saida) {
    IQelXmlSaxBuilder& x = saida.xml();
    TFDQuery& ind = saida.auxiliar();
    if (c.ate(Ate2024)) {
        abreIndicadores(c, q, ind, 0, 0);
        x.beginTag(QString::fromLatin1(p.registro));
        EscreveElementos(x, c, q, elementos, 0, elementos.size() - p.finais, saida.seq());
        // A programme without targets writes the first indicator's elements from nothing.
        if (ind.IsEmpty()) {
            for (const TElemento& e : indicador())
                x.beginTag(QString::fromLatin1(e.nome)).text(TextoElemento(e, QString())).endTag();
        } else {
            EscreveElementos(x, c, ind, indicador(), 0, indicador().size(), saida.seq());
        }
        EscreveElementos(x, c, q, elementos, elementos.size() - p.finais, elementos.size(), saida.seq());
        x.endTag();
        ind.Close();
        return 1;
    }

    const bool social = comIndicadores(q.FieldByName("tipoprograma").AsString());
    qint64 programa = 0, lei = 0;
    if (social && c.desde(Desde2026) && !chaves(c, q, p.registro, programa, lei)) {
        saida.numeracao(0);
        return 0;
    }
    x.beginTag(QString::fromLatin1(p.registro));
    EscreveElementos(x, c, q, elementos, 0, elementos.size(), saida.seq());
    if (!social) {
        x.endTag();
        return 1;
    }
    abreIndicadores(c, q, ind, programa, lei);
    int n = 0;
    for (ind.First(); !ind.Eof(); ind.Next())
        ++n;
    x.beginTag(QStringLiteral("qtdeindicadorprograma"))
        .text(FormataCampo("N", QString::number(n), 1))
        .endTag();
    int k = 0;
    for (ind.First(); !ind.Eof(); ind.Next(), ++k) {
        x.beginTag(QStringLiteral("agpindicadorprograma"));
        EscreveElementos(x, c, ind, indicador(), 0, indicador().size(), saida.seq() + k);
        x.endTag();
    }
    x.endTag();
    ind.Close();
    // Each indicator takes a running number; 2026's updates number the programme after them too.
    const int numeros = n + (p.numeraPrograma2026 && c.desde(Desde2026) ? 1 : 0);
    saida.numeracao(numeros);
    return p.contaPrograma2026 && c.desde(Desde2026) ? 1 : numeros;
}

} // namespace Planejamento
