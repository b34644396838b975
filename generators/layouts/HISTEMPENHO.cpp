// HISTEMPENHO.xml: one record per commitment of the period (kinds "AN" and "EX" left out) with the
// administrative act that generated the expense and the act it started from. The query classifies
// each commitment; the writer picks the act elements by the act code.
// Exercise differences:
// - up to 2024: no price-registration minutes ("15"), no act year or date of a bidding without a
//   contract, act code as "N" 2, no portal identifier and no process of the initial act, a process
//   number without "/" gives the commitment number;
// - 2025 and 2026: live minutes give "15"; the portal identifier, with "-" before the contract's year
//   in 2025 and "/" in 2026; 2026 also needs the commitment not to be an annulment of another
//   (`PKEMPA` null) for live minutes; a process number without "/" stands as it is.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/Contratos.h"

#include "core/data/ConvertError.h"
#include "core/data/Currency.h"
#include "core/data/FDQuery.h"
#include "core/text/FormataCampo.h"
#include "core/text/HelperString.h"
#include "core/text/QelXmlSaxBuilder.h"

#include <utility>
#include <vector>

namespace {

// Terms of the classification, on the joined row.
constexpr const char* kSemAditivo = "E.CONTRATO_ADIT_ID IS NULL";
constexpr const char* kAditivo = "E.CONTRATO_ADIT_ID IS NOT NULL";
constexpr const char* kAta = "CADLIC.CONTROLE_ATA_RP IS NOT NULL";
constexpr const char* kContrato = "E.CONTRATO IS NOT NULL";
constexpr const char* kSemContrato = "COALESCE(E.CONTRATO, '') = ''";
constexpr const char* kConvenio = "E.CONVENIO IS NOT NULL";
constexpr const char* kSemConvenio = "E.CONVENIO IS NULL";

QString ano(const char* coluna) {
    return QStringLiteral("CAST(EXTRACT(YEAR FROM %1) AS VARCHAR(4))").arg(QLatin1String(coluna));
}

// A CASE of (condition, value) rows; the first that holds gives the value.
QString caso(const std::vector<std::pair<QString, QString>>& linhas, const QString& senao) {
    QString s = QStringLiteral("CASE");
    for (const auto& [condicao, valor] : linhas)
        s += QStringLiteral("\n    WHEN ") + condicao + QStringLiteral(" THEN ") + valor;
    return s + QStringLiteral("\n    ELSE ") + senao + QStringLiteral(" END");
}

QString e(std::initializer_list<const char*> termos) {
    QStringList r;
    for (const char* t : termos)
        r << QString::fromLatin1(t);
    return r.join(QStringLiteral(" AND "));
}

// The part of `coluna` before its first "/"; a text without "/" stands whole and an empty part is
// null, so that the next source is taken.
QString antesDaBarra(const char* coluna, bool semBarraInteiro) {
    const QString c = QString::fromLatin1(coluna);
    return QStringLiteral("NULLIF(CASE WHEN POSITION('/' IN %1) > 0 THEN SUBSTRING(%1 FROM 1 FOR "
                          "POSITION('/' IN %1) - 1) "
                          "ELSE %2 END, '')")
        .arg(c, semBarraInteiro ? c : QStringLiteral("NULL"));
}

// The four characters after the first "/" of `coluna` when there are four.
QString condicaoAnoAposBarra(const char* coluna) {
    return QStringLiteral("POSITION('/' IN %1) > 0 AND CHAR_LENGTH(%1) >= POSITION('/' IN %1) + 4")
        .arg(QLatin1String(coluna));
}
QString anoAposBarra(const char* coluna) {
    return QStringLiteral("SUBSTRING(%1 FROM POSITION('/' IN %1) + 1 FOR 4)").arg(QLatin1String(coluna));
}

QString consulta(const TContextoLayout& c) {
    const bool desde2025 = c.desde(Em2025);
    // Minutes whose term runs past the bidding's closing (or the commitment's date): dates as dates.
    QString viva =
        QStringLiteral("REG.DTPRAZO IS NOT NULL AND REG.DTPRAZO > COALESCE(CAST(CADLIC.DTENC AS DATE), "
                       "CAST(E.DATAE AS DATE))");
    if (c.desde(Desde2026))
        viva += QStringLiteral(" AND E.PKEMPA IS NULL");
    const QString ataViva = e({kSemAditivo, kAta}) + QStringLiteral(" AND ") + viva;
    const QString mexer = QStringLiteral("CAST(:MEXER AS VARCHAR(4))");

    std::vector<std::pair<QString, QString>> ato;
    if (desde2025)
        ato.push_back({ataViva, QStringLiteral("'15'")});
    ato.insert(ato.end(),
               {{e({kSemAditivo, kAta, kContrato}), QStringLiteral("'1'")},
                {e({kSemAditivo, kAta}), QStringLiteral("'9'")},
                {e({kContrato, kAditivo}), QStringLiteral("'10'")},
                {e({kAditivo}), QStringLiteral("'10'")},
                {e({kSemContrato, kSemConvenio}), QStringLiteral("'16'")},
                {e({kSemContrato, kConvenio}) + QStringLiteral(" AND COALESCE(CV.TOTAL_ADITAMENTOS, 0) > 0"),
                 QStringLiteral("'11'")},
                {e({kSemContrato, kConvenio}), QStringLiteral("'2'")}});

    const QString contratoNum = QStringLiteral("COALESCE(CT.SACOP, E.CONTRATO)");
    const QString convenioNum = QStringLiteral("COALESCE(CV.NUMCONV, E.CONVENIO)");
    const QString numero = caso(
        {{e({kSemAditivo, kAta, kContrato}), contratoNum},
         {e({kSemAditivo, kAta}), QStringLiteral("CADLIC.PROCLIC")},
         {e({kSemAditivo, kContrato, kConvenio}), convenioNum},
         {e({kContrato, kAditivo}), QStringLiteral("COALESCE(CTA.TERMO, CT.SACOP, E.CONTRATO, E.NEMPG)")},
         {e({kAditivo}), QStringLiteral("CTA.TERMO")},
         {e({kSemContrato, kSemConvenio}), QStringLiteral("E.NEMPG")},
         {e({kSemContrato}), convenioNum},
         {e({kConvenio}), convenioNum}},
        contratoNum);
    const QString numeroIni =
        caso({{e({kAta, kContrato}), contratoNum},
              {e({kAta}), QStringLiteral("CADLIC.PROCLIC")},
              {e({kContrato, kConvenio}), convenioNum},
              {e({kContrato, kAditivo}), QStringLiteral("COALESCE(CT.SACOP, E.CONTRATO, E.NEMPG)")},
              {e({kAditivo}), QStringLiteral("CTA.TERMO")},
              {e({kSemContrato, kSemConvenio}), QStringLiteral("E.NEMPG")},
              {e({kSemContrato}), convenioNum}},
             contratoNum);

    const QString anoLicitacao =
        QStringLiteral("COALESCE(CAST(CADLIC.ANO AS VARCHAR(4)), %1)").arg(ano("CADLIC.DATAE"));
    const QString anoAssinatura = QStringLiteral("COALESCE(%1, %2)").arg(ano("CT.DTASSI"), ano("E.DATAE"));
    std::vector<std::pair<QString, QString>> anoAto{{e({kSemAditivo, kAta, kContrato}), anoAssinatura}};
    if (desde2025)
        anoAto.push_back({e({kSemAditivo, kAta}), anoLicitacao});
    anoAto.insert(
        anoAto.end(),
        {{e({kContrato, kConvenio}), ano("CV.DATA")},
         {e({kContrato, kAditivo}),
          QStringLiteral("COALESCE(%1, %2, %3)").arg(ano("CTA.DTLAN"), ano("CT.DTASSI"), ano("E.DATAE"))},
         {e({kAditivo}), ano("CTA.DTLAN")},
         {e({kSemContrato, kSemConvenio}), mexer},
         {e({kSemContrato}), ano("CV.DATA")}});

    std::vector<std::pair<QString, QString>> anoIni;
    if (desde2025)
        anoIni.push_back({ataViva, anoLicitacao});
    anoIni.insert(anoIni.end(), {{e({kAta, kContrato}), anoAssinatura},
                                 {e({kContrato, kConvenio}), ano("CV.DATA")},
                                 {e({kContrato, kAditivo}), anoAssinatura},
                                 {e({kAditivo}), ano("CTA.DTLAN")},
                                 {e({kSemContrato, kSemConvenio}), mexer},
                                 {e({kSemContrato}), ano("CV.DATA")}});

    std::vector<std::pair<QString, QString>> data;
    if (desde2025)
        data.push_back({ataViva, QStringLiteral("CAST(COALESCE(REG.DTDOCUM, REG.DTAINSERE) AS DATE)")});
    data.push_back({e({kSemAditivo, kAta, kContrato}), QStringLiteral("COALESCE(CT.DTASSI, E.DATAE)")});
    if (desde2025)
        data.push_back(
            {e({kSemAditivo, kAta}), QStringLiteral("COALESCE(CAST(CADLIC.DTENC AS DATE), E.DATAE)")});
    data.insert(data.end(),
                {{e({kSemAditivo, kContrato, kConvenio}), QStringLiteral("CV.DTASSI")},
                 {e({kContrato, kAditivo}), QStringLiteral("COALESCE(CTA.DTLAN, CT.DTASSI, E.DATAE)")},
                 {e({kAditivo}), QStringLiteral("CTA.DTLAN")},
                 {e({kSemContrato, kSemConvenio}), QStringLiteral("E.DATAE")},
                 {e({kSemContrato}), QStringLiteral("CV.DTASSI")}});

    const QString valor =
        caso({{e({kSemAditivo, kAta, kContrato}), QStringLiteral("COALESCE(CT.VALCON, E.VADEM)")},
              {e({kSemAditivo, kAta}), QStringLiteral("CADLIC.VALOR1")},
              {e({kContrato, kAditivo}), QStringLiteral("COALESCE(CTA.VALOR, CT.VALCON, E.VADEM)")},
              {e({kConvenio, kSemAditivo}), QStringLiteral("COALESCE(CV.VALOR, E.VADEM)")},
              {e({kContrato}), QStringLiteral("COALESCE(CT.VALCON, E.VADEM)")},
              {e({kConvenio}), QStringLiteral("COALESCE(CV.VALOR, E.VADEM)")}},
             QStringLiteral("COALESCE(CTA.VALOR, E.VADEM)"));

    const QString anoProcesso = caso({{condicaoAnoAposBarra("CV.PROCESSO"), anoAposBarra("CV.PROCESSO")},
                                      {condicaoAnoAposBarra("E.PROC"), anoAposBarra("E.PROC")}},
                                     ano("E.DATAE"));
    const QString numProcesso =
        caso({{QStringLiteral("CV.PROCESSO IS NOT NULL AND POSITION('/' IN CV.PROCESSO) = 0"),
               QStringLiteral("NULLIF(CV.PROCESSO, %1)").arg(ano("E.DATAE"))}},
             QStringLiteral("COALESCE(%1, %2, E.NEMPG)")
                 .arg(antesDaBarra("CV.PROCESSO", false), antesDaBarra("E.PROC", desde2025)));

    QString s = QStringLiteral(
        "SELECT ENT.CGC AS cnpj, EXTRACT(YEAR FROM E.DATAE) AS anoempenho, E.NEMPG AS numeroempenho,\n"
        "  IIF(D.CREDITO = 'EX', 2, 1) AS despesaurgenteimprevisivel,\n"
        "  (CASE WHEN TPA.TIPO = 2 THEN '2' ELSE '1' END) AS despesaobrigatoria,\n");
    s += QStringLiteral("  ") + caso(ato, QStringLiteral("'1'")) + QStringLiteral(" AS atoadministrativo,\n");
    s += QStringLiteral("  ") + numero + QStringLiteral(" AS natoadministrativo,\n");
    s += QStringLiteral("  ") + numeroIni + QStringLiteral(" AS natoadministrativoINI,\n");
    s +=
        QStringLiteral("  ") + caso(anoAto, ano("CT.DTASSI")) + QStringLiteral(" AS anoatoadministrativo,\n");
    s += QStringLiteral("  ") + caso(anoIni, ano("CT.DTASSI")) +
         QStringLiteral(" AS anoatoadministrativoINI,\n");
    s += QStringLiteral("  COALESCE(") + caso(data, QStringLiteral("CT.DTASSI")) +
         QStringLiteral(", E.DATAE) AS dataassinatura,\n");
    s += QStringLiteral("  ") + valor + QStringLiteral(" AS valortotalatoadministrativo,\n");
    s += QStringLiteral("  E.PRODU, E.DATAE, E.VADEM,\n");
    s += QStringLiteral("  ") + anoProcesso + QStringLiteral(" AS anoprocesso,\n");
    s += QStringLiteral("  ") + numProcesso + QStringLiteral(" AS numprocesso");
    if (desde2025) {
        // The portal identifier: the contract's own, else its latest publication (of the contract or
        // of the commitment's amendment) when that one is current.
        s += QStringLiteral(",\n  ") +
             Contratos::IdPncpContrato(c, "CT", "ENT.CGC", "CTA.PK_CONTRATOSADITAMENTO") +
             QStringLiteral(" AS CONTRATO_PNCP,\n  ") +
             Contratos::ColunasProcesso(QStringLiteral("CT.NPROLI"), "CT.ANO");
    }
    s += QStringLiteral("\nFROM DESPES E\n"
                        "JOIN DESDIS D ON D.PK_DESDIS = E.FK_DESDIS AND D.DB = E.DB\n"
                        "LEFT JOIN CONTRATOS CT ON CT.PK_CONTRATOS = E.FK_CONTRATOS AND CT.DB = E.DB\n"
                        "LEFT JOIN CADCONV CV ON CV.PK_CADCONV = E.FK_CADCONV AND CV.DB = E.DB\n"
                        "JOIN TABEMPRESA ENT ON ENT.EMPRESA = D.EMPRESA AND ENT.DB = D.DB\n"
                        "LEFT JOIN CONTRATOSADITAMENTO CTA ON CTA.CODIGO = E.CONTRATO_ADIT_ID\n"
                        "LEFT JOIN TABPROJATIV TPA ON TPA.PROJATIV = D.PROJATIV\n"
                        "LEFT JOIN CADLICITACAO ON CADLICITACAO.PK_CADLICITACAO = E.FK_CADLICITACAO\n"
                        "LEFT JOIN CADLIC ON CADLIC.PK_CADLIC = CADLICITACAO.FK_CADLIC\n");
    if (desde2025)
        s += QStringLiteral("LEFT JOIN REGPRECODOC REG ON REG.FK_CADLIC = CADLIC.PK_CADLIC\n"
                            "  AND COALESCE(REG.CODATUALIZACAO, 0) > 0 AND REG.ULTIMA = 'S'\n");
    s += QStringLiteral("WHERE E.TPEM NOT IN ('AN', 'EX') AND E.DATAE BETWEEN :DTINI AND :DTFIM") +
         c.porCodAudesp("ENT");
    // Reproducible files: the commitments in date and number order.
    s += QStringLiteral("\nORDER BY E.DATAE, E.NEMPG, E.PK_DESPES");
    return s;
}

// The texts of one record, formatted before anything is written so that a value that cannot be
// formatted leaves the record out whole.
class Registro {
public:
    explicit Registro(TFDQuery& q) : m_q(q) {}
    QString col(const char* c) const { return m_q.FieldByName(QString::fromLatin1(c)).AsString(); }
    // The column as a number is 0 (null counts as 0).
    bool zero(const char* c) const { return m_q.FieldByName(QString::fromLatin1(c)).AsBCD().unscaled == 0; }
    void add(const char* nome, const QString& texto) { m_el.push_back({nome, texto}); }
    void add(const char* nome, const char* formato, const char* coluna, int largura, bool apara = false) {
        QString t = FormataCampo(formato, col(coluna), largura);
        add(nome, apara ? t.trimmed() : t);
    }
    void escreve(IQelXmlSaxBuilder& x) const {
        x.beginTag(QStringLiteral("HISTEMPENHO"));
        for (const auto& [nome, texto] : m_el)
            x.beginTag(QString::fromLatin1(nome)).text(texto).endTag();
        x.endTag();
    }

private:
    TFDQuery& m_q;
    std::vector<std::pair<const char*, QString>> m_el;
};

// Act codes "1" to "9" (group B), "16" (group C), any other (group A).
enum class Grupo { A, B, C };
Grupo grupoDoAto(const QString& ato) {
    if (ato == QLatin1String("16"))
        return Grupo::C;
    if (ato.size() == 1 && ato.at(0) >= u'1' && ato.at(0) <= u'9')
        return Grupo::B;
    return Grupo::A;
}

void monta(const TContextoLayout& c, Registro& r, int seq) {
    const bool desde2025 = c.desde(Em2025);
    const QString ato = r.col("atoadministrativo").trimmed();
    const Grupo g = grupoDoAto(ato);
    // Up to 2024 an act other than "16" takes the act columns for the initial act as well.
    const Grupo gIni = !desde2025 && g == Grupo::B ? Grupo::A : g;

    r.add("cnpj", FormataCampo("N", THelperString::SemMascara(r.col("cnpj")), 14));
    r.add("idnumregistro", FormataCampo("N", QString::number(seq), 5));
    r.add("anoempenho", "N", "anoempenho", 4);
    r.add("numeroempenho", "S", "numeroempenho", 8, true);
    r.add("despesaurgenteimprevisivel", "N", "despesaurgenteimprevisivel", 1);
    r.add("despesaobrigatoriacaratercontinuado", "N", "despesaobrigatoria", 1);
    r.add("atoadministrativogeradordespesa", FormataCampo(desde2025 ? "S" : "N", ato, 2));
    if (desde2025)
        r.add("idcontratopncp", FormataCampo("S", r.col("CONTRATO_PNCP").trimmed(), 28).trimmed());

    const bool c16 = g == Grupo::C;
    r.add("natoadministrativo", "S", c16 ? "numeroempenho" : "natoadministrativo", 16, true);
    r.add("anoatoadministrativo", "N", c16 ? "anoempenho" : "anoatoadministrativo", 4);
    r.add("anoprocesso", "N", "anoprocesso", 4);
    r.add("numprocesso", "N", "numprocesso", 26);
    if (c16)
        r.add("dataassinaturaatoadministrativo", "D", "DATAE", 10, true);
    else if (r.col("dataassinatura") != QLatin1String("0000-00-00"))
        r.add("dataassinaturaatoadministrativo", "D", "dataassinatura", 10, true);
    if (c16)
        r.add("valortotalatoadministrativo", "V", "VADEM", 17);
    else if (!r.zero("valortotalatoadministrativo"))
        r.add("valortotalatoadministrativo", "V", "valortotalatoadministrativo", 17);

    const char* nIni = gIni == Grupo::A   ? "natoadministrativoINI"
                       : gIni == Grupo::B ? "natoadministrativo"
                                          : "numeroempenho";
    const char* aIni = gIni == Grupo::A   ? "anoatoadministrativoINI"
                       : gIni == Grupo::B ? "anoatoadministrativo"
                                          : "anoempenho";
    r.add("natoadministrativoinicial", "S", nIni, 16, true);
    r.add("anoatoadministrativoinicial", "N", aIni, 4);
    if (desde2025) {
        // The bidding process of the contract stands for the initial act's process when there is one.
        const bool doContrato =
            ((g == Grupo::A && ato == QLatin1String("10")) || (g == Grupo::B && ato == QLatin1String("1"))) &&
            r.col("PROCESSO_ADM") != QLatin1String("00000");
        if (doContrato) {
            r.add("anoprocessoatoinicial", "N", "ANO_PROCESSO_ADM", 4);
            r.add("numprocessoatoinicial", "S", "PROCESSO_ADM", 26, true);
        } else {
            r.add("anoprocessoatoinicial", "N", "anoprocesso", 4);
            if (g == Grupo::A)
                r.add("numprocessoatoinicial", "S", "numprocesso", 26, true);
            else
                r.add("numprocessoatoinicial", "N", "numprocesso", 26, g == Grupo::B);
        }
    }
    r.add("historico", "S", "PRODU", 8000, true);
}

int registros(const TContextoLayout& c, TFDQuery& q, TSaidaRegistros& saida) {
    Registro r(q);
    try {
        monta(c, r, saida.seq());
    } catch (const EConvertError& erro) {
        // A value the court's format cannot hold: the commitment is left out and named.
        c.erro(
            3, QStringLiteral("HISTEMPENHO.xml"), r.col("numeroempenho").trimmed(),
            QStringLiteral("EMPENHO %1 NÃO GERADO: %2").arg(r.col("numeroempenho").trimmed(), erro.message()),
            QStringLiteral(
                "VERIFICAR O EMPENHO E OS CADASTROS LIGADOS A ELE (CONTRATO, CONVÊNIO, LICITAÇÃO)"));
        return 0;
    }
    r.escreve(saida.xml());
    return 1;
}

} // namespace

const TDefinicaoLayout& LayoutHISTEMPENHO() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("histempenho"), QStringLiteral("HISTEMPENHO.xml"),
                                           QStringLiteral("HISTEMPENHO"));
        l.consulta = consulta;
        l.parametros = [](const TContextoLayout& c, TFDQuery& q) {
            if (TParam* p = q.FindParam("MEXER"))
                p->setAsString(c.exercicio());
        };
        l.detalhe = registros;
        l.colunas = {"cnpj", "atoadministrativo", "PRODU"};
        return l;
    }();
    return d;
}
