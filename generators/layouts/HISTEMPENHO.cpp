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

#include "core/data/FDQuery.h"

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

// The act code, trimmed: "16" (no act), "1" to "9" or any other ("10", "11", "15").
QString ato(const TRegistroAtual& r) {
    return r.texto("atoadministrativo").trimmed();
}

// The bidding process of the contract stands for the initial act's process when there is one:
// for act "1" among the codes "1" to "9", for act "10" among the others.
bool processoDoContrato(const TRegistroAtual& r, const char* codigo) {
    return ato(r) == QLatin1String(codigo) && r.texto("PROCESSO_ADM") != QLatin1String("00000");
}
bool comProcessoDoContrato1(const TRegistroAtual& r) {
    return processoDoContrato(r, "1");
}
bool semProcessoDoContrato1(const TRegistroAtual& r) {
    return !processoDoContrato(r, "1");
}
bool comProcessoDoContrato10(const TRegistroAtual& r) {
    return processoDoContrato(r, "10");
}
bool semProcessoDoContrato10(const TRegistroAtual& r) {
    return !processoDoContrato(r, "10");
}

using F = TFormato;

// The act's own date and value; an act other than "16" leaves out a value of 0 (null counts as 0).
const std::vector<TElemento> kDataValorDoAto = {
    {.nome = "dataassinaturaatoadministrativo",
     .formato = F::D,
     .largura = 10,
     .apara = true,
     .coluna = "dataassinatura",
     .omiteSe = {.coluna = "dataassinatura", .teste = TTeste::Igual, .valores = "0000-00-00"}},
    {.nome = "valortotalatoadministrativo",
     .formato = F::V,
     .largura = 17,
     .omiteSe = {.coluna = "valortotalatoadministrativo", .teste = TTeste::Igual, .valores = "0|"}},
};

std::vector<TElemento> operator+(std::vector<TElemento> a, const std::vector<TElemento>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<TElemento> kAto = {
    {.nome = "natoadministrativo", .formato = F::S, .largura = 16, .apara = true},
    {.nome = "anoatoadministrativo", .formato = F::N, .largura = 4},
    {.nome = "anoprocesso", .formato = F::N, .largura = 4},
    {.nome = "numprocesso", .formato = F::N, .largura = 26},
};

// The initial act's number and year from the columns `numero` and `ano`, in the bands `faixas`.
std::vector<TElemento> atoInicial(const char* numero, const char* ano, TFaixas faixas = Todas) {
    return {{.nome = "natoadministrativoinicial",
             .formato = F::S,
             .largura = 16,
             .apara = true,
             .coluna = numero,
             .faixas = faixas},
            {.nome = "anoatoadministrativoinicial",
             .formato = F::N,
             .largura = 4,
             .coluna = ano,
             .faixas = faixas}};
}

// From 2025 the initial act's process: the contract's bidding process where `doContrato` holds
// (`outro` is its negation), else the act's own, its number in the format `numero`.
std::vector<TElemento> processoInicial(bool (*doContrato)(const TRegistroAtual&),
                                       bool (*outro)(const TRegistroAtual&), TFormato numero) {
    return {{.nome = "anoprocessoatoinicial",
             .formato = F::N,
             .largura = 4,
             .coluna = "ANO_PROCESSO_ADM",
             .faixas = Desde2025,
             .omiteSe = {.regra = outro}},
            {.nome = "anoprocessoatoinicial",
             .formato = F::N,
             .largura = 4,
             .coluna = "anoprocesso",
             .faixas = Desde2025,
             .omiteSe = {.regra = doContrato}},
            {.nome = "numprocessoatoinicial",
             .formato = F::S,
             .largura = 26,
             .apara = true,
             .coluna = "PROCESSO_ADM",
             .faixas = Desde2025,
             .omiteSe = {.regra = outro}},
            {.nome = "numprocessoatoinicial",
             .formato = numero,
             .largura = 26,
             .apara = true,
             .coluna = "numprocesso",
             .faixas = Desde2025,
             .omiteSe = {.regra = doContrato}}};
}

// The act group by the act code. "16": the commitment stands for the act and the initial act.
const TGrupo kSemAto = {
    .elementos =
        std::vector<TElemento>{
            {.nome = "natoadministrativo",
             .formato = F::S,
             .largura = 16,
             .apara = true,
             .coluna = "numeroempenho"},
            {.nome = "anoatoadministrativo", .formato = F::N, .largura = 4, .coluna = "anoempenho"},
            {.nome = "anoprocesso", .formato = F::N, .largura = 4},
            {.nome = "numprocesso", .formato = F::N, .largura = 26},
            {.nome = "dataassinaturaatoadministrativo",
             .formato = F::D,
             .largura = 10,
             .apara = true,
             .coluna = "DATAE"},
            {.nome = "valortotalatoadministrativo", .formato = F::V, .largura = 17, .coluna = "VADEM"},
        } +
        atoInicial("numeroempenho", "anoempenho") +
        std::vector<TElemento>{
            {.nome = "anoprocessoatoinicial",
             .formato = F::N,
             .largura = 4,
             .coluna = "anoprocesso",
             .faixas = Desde2025},
            {.nome = "numprocessoatoinicial",
             .formato = F::N,
             .largura = 26,
             .coluna = "numprocesso",
             .faixas = Desde2025},
        }};

// Codes "1" to "9": the act is its own initial act (up to 2024 the initial act's columns).
const TGrupo kAtoDeUmANove = {.elementos =
                                  kAto + kDataValorDoAto +
                                  atoInicial("natoadministrativoINI", "anoatoadministrativoINI", Ate2024) +
                                  atoInicial("natoadministrativo", "anoatoadministrativo", Desde2025) +
                                  processoInicial(comProcessoDoContrato1, semProcessoDoContrato1, F::N)};

// Any other code ("10", "11", "15"): the initial act's own columns.
const TGrupo kOutroAto = {
    .elementos = kAto + kDataValorDoAto + atoInicial("natoadministrativoINI", "anoatoadministrativoINI") +
                 processoInicial(comProcessoDoContrato10, semProcessoDoContrato10, F::S)};

const TGrupo* grupoDoAto(const TRegistroAtual& r) {
    const QString a = ato(r);
    if (a == QLatin1String("16"))
        return &kSemAto;
    if (a.size() == 1 && a.at(0) >= u'1' && a.at(0) <= u'9')
        return &kAtoDeUmANove;
    return &kOutroAto;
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
        // "N" drops the tax number's mask itself; up to 2024 the act code is a number.
        l.elementos = {
            {.nome = "cnpj", .formato = F::N, .largura = 14},
            {.nome = "idnumregistro", .formato = F::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "anoempenho", .formato = F::N, .largura = 4},
            {.nome = "numeroempenho", .formato = F::S, .largura = 8, .apara = true},
            {.nome = "despesaurgenteimprevisivel", .formato = F::N, .largura = 1},
            {.nome = "despesaobrigatoriacaratercontinuado",
             .formato = F::N,
             .largura = 1,
             .coluna = "despesaobrigatoria"},
            {.nome = "atoadministrativogeradordespesa",
             .formato = F::N,
             .largura = 2,
             .coluna = "atoadministrativo",
             .faixas = Ate2024,
             .mapeia = MapeiaApara},
            {.nome = "atoadministrativogeradordespesa",
             .formato = F::S,
             .largura = 2,
             .coluna = "atoadministrativo",
             .faixas = Desde2025,
             .mapeia = MapeiaApara},
            {.nome = "idcontratopncp",
             .formato = F::S,
             .largura = 28,
             .apara = true,
             .coluna = "CONTRATO_PNCP",
             .faixas = Desde2025,
             .mapeia = MapeiaApara},
            {.nome = "ato", .origem = TOrigem::Grupo, .escolheGrupo = grupoDoAto},
            {.nome = "historico", .formato = F::S, .largura = 8000, .apara = true, .coluna = "PRODU"},
        };
        l.colunaChave = "numeroempenho";
        // What the act group's rules read, and the columns of its elements.
        l.colunas = {"atoadministrativo",
                     "natoadministrativo",
                     "natoadministrativoINI",
                     "anoatoadministrativo",
                     "anoatoadministrativoINI",
                     "anoprocesso",
                     "numprocesso",
                     "dataassinatura",
                     "valortotalatoadministrativo",
                     "DATAE",
                     "VADEM",
                     {"PROCESSO_ADM", Desde2025},
                     {"ANO_PROCESSO_ADM", Desde2025}};
        return l;
    }();
    return d;
}
