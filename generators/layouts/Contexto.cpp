/*
 * Supplies the pieces shared by the layout definitions and the frame that writes them. A
 * definition builds its SQL from the conditional fragments here, PreparaConsulta sets that text
 * and binds the run's values, and each value read then becomes element text by mapping, formatting
 * and trimming. The context's service calls pass through to callbacks held for the run, and a
 * callback that is not set is skipped. The remaining functions build or adjust element tables.
 */
#include "generators/layouts/Contexto.h"

#include "core/text/HelperString.h"

#include "core/data/FDQuery.h"
#include "core/text/FormataCampo.h"

#include <array>

// The last band is open-ended: 2023 gives Ate2024, 2025 gives Em2025, and 2026 or 2030 both give
// Desde2026.
TFaixa FaixaDoAno(int ano) {
    if (ano >= 2026)
        return Desde2026;
    return ano == 2025 ? Em2025 : Ate2024;
}

const char* CodigoFormato(TFormato f) {
    switch (f) {
    case TFormato::N: return "N";
    case TFormato::S: return "S";
    case TFormato::V: return "V";
    case TFormato::V5: return "V5";
    case TFormato::D: return "D";
    case TFormato::C: return "C";
    case TFormato::I: return "I";
    case TFormato::NDIR: return "NDIR";
    case TFormato::T: return "T";
    case TFormato::Livre: return "";
    }
    return "";
}

// The formatter's rule of each format, read from its code once instead of for every value.
static TipoCampo TipoDoFormato(TFormato f) {
    // Filled on the first call and indexed by the enum's own value. The size is taken from Livre,
    // so Livre must stay the last enumerator, or the formats after it would index past the end.
    static const auto tipos = [] {
        std::array<TipoCampo, size_t(TFormato::Livre) + 1> t{};
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = TipoDoCampo(CodigoFormato(TFormato(i)));
        return t;
    }();
    return tipos[size_t(f)];
}

// The view points into area: it holds only until the caller changes or reuses that string.
QStringView TextoElemento(const TElemento& e, const QString& valor, QString& area) {
    // With a mapping, v refers to area itself, so the formatter receives the same string as its
    // input and its output. Without one, v is the caller's value and nothing is copied.
    const QString& v = e.mapeia ? (area = e.mapeia(valor)) : valor;
    if (e.formato == TFormato::Livre)
        area = v;
    else
        FormataCampo(area, TipoDoFormato(e.formato), v, e.largura);
    const QStringView texto = area;
    return e.apara ? texto.trimmed() : texto;
}

QString TextoElemento(const TElemento& e, const QString& valor) {
    QString area;
    const QStringView texto = TextoElemento(e, valor, area);
    // Equal sizes mean trimming removed nothing, so area is returned with its shared data.
    // Otherwise the view is copied out, because area ends with this call.
    return texto.size() == area.size() ? area : texto.toString();
}

QString TRegistroAtual::texto(const char* coluna) const {
    return linha.FieldByName(coluna).AsString();
}

// The query is left unset: a layout must assign it before PreparaConsulta, which calls it without
// a test.
TDefinicaoLayout NovaDefinicao(const QString& chave, const QString& arquivo, const QString& registro) {
    TDefinicaoLayout l;
    l.chave = l.legenda = chave;
    l.arquivo = arquivo;
    l.registro = registro;
    l.nomeSQL = chave + QStringLiteral(".xml");
    return l;
}

// A code of blanks counts as none. Trimming serves this test only; the parameter is later bound to
// the code as typed.
QString TContextoLayout::porCodAudesp(const char* alias) const {
    if (m_d.codAudesp.trimmed().isEmpty())
        return {};
    return QStringLiteral(" AND %1.CODAUDESP = :CODAUDESP ").arg(QString::fromLatin1(alias));
}

// The type must be exactly "1"; any other text, even an empty one, falls back to the court code's
// condition.
QString TContextoLayout::porTipoEntidade(const char* alias) const {
    return m_d.tipoEntidade == QLatin1String("1") ? QString() : porCodAudesp(alias);
}

QString TContextoLayout::porEntidade(const char* alias) const {
    return QStringLiteral(" AND %1.EMPRESA = :EMPRESA ").arg(QString::fromLatin1(alias));
}

void TContextoLayout::erro(int seq, const QString& tipo, const QString& id, const QString& erro,
                           const QString& solucao) const {
    // Calling an empty std::function throws, so this test, like those of the services below, lets
    // a run go without the service.
    if (m_s.erro)
        m_s.erro(seq, tipo, id, erro, solucao);
}

void TContextoLayout::registraSQL(const QString& nome, const QString& sql) const {
    if (m_s.registraSQL)
        m_s.registraSQL(nome, sql);
}

void TContextoLayout::mensagem(const QString& texto) const {
    if (m_s.mensagem)
        m_s.mensagem(texto);
}

void TContextoLayout::falhou() const {
    if (m_s.falhou)
        m_s.falhou();
}

void TContextoLayout::espera(const QString& texto, int posicao, int maximo) const {
    if (m_s.espera)
        m_s.espera(texto, posicao, maximo);
}

TResultadoBalancete TContextoLayout::calculaBalancete(int mes, int tipo, const QString& entidade) const {
    // Without the service the default result has interrompido false, so the caller goes on as
    // after a computation that was not stopped.
    if (!m_s.calculaBalancete)
        return {};
    return m_s.calculaBalancete(mes, tipo, entidade);
}

void PreparaConsulta(const TDefinicaoLayout& def, const TContextoLayout& ctx, TFDQuery& q) {
    // The SQL comes first, because the parameters looked up next are those its text holds.
    q.setSQL(def.consulta(ctx));
    LigaParametros(def, ctx, q);
}

void LigaParametros(const TDefinicaoLayout& def, const TContextoLayout& ctx, TFDQuery& q) {
    // A fragment left out of the SQL leaves no parameter to find, so each value is bound only
    // where the text asks for it.
    if (TParam* p = q.FindParam("CODAUDESP"))
        p->setAsString(ctx.codAudesp());
    if (TParam* p = q.FindParam("DTINI"))
        p->setAsDate(ctx.dtIni());
    if (TParam* p = q.FindParam("DTFIM"))
        p->setAsDate(ctx.dtFim());
    if (TParam* p = q.FindParam("EMPRESA"))
        p->setAsString(ctx.entidade());
    // Called last, so a definition may replace a value bound above.
    if (def.parametros)
        def.parametros(ctx, q);
}

QString MapeiaApara(const QString& valor) {
    return THelperString::Trim(valor);
}

QString MapeiaSemMascara(const QString& valor) {
    return THelperString::SemMascara(valor);
}

QString MapeiaAparaSemMascara(const QString& valor) {
    return THelperString::SemMascara(THelperString::Trim(valor));
}

// MapeiaApara removes leading blanks before the width is applied, so they take no room from the
// text; apara then trims the formatted result.
TElemento TextoAparado(const char* nome, int largura, const char* coluna, TFaixas faixas) {
    return {.nome = nome,
            .formato = TFormato::S,
            .largura = largura,
            .apara = true,
            .coluna = coluna,
            .faixas = faixas,
            .mapeia = MapeiaApara};
}

TElemento Aparado(const char* nome, const char* coluna, TFaixas faixas) {
    return {.nome = nome, .formato = TFormato::Livre, .coluna = coluna, .faixas = faixas, .mapeia = MapeiaApara};
}

TElemento CnpjSemMascara(const char* coluna, TFaixas faixas) {
    return {.nome = "cnpj", .formato = TFormato::Livre, .coluna = coluna, .faixas = faixas, .mapeia = MapeiaSemMascara};
}

std::vector<TElemento> NasFaixas(TFaixas f, std::vector<TElemento> e) {
    // Bands are intersected: Ate2025 (1 + 2) limited to Em2025 (2) leaves 2, while limited to
    // Desde2026 (4) it leaves 0, an element written in no exercise.
    for (TElemento& x : e)
        x.faixas &= f;
    return e;
}

void Acrescenta(std::vector<TElemento>& t, const std::vector<TElemento>& e) {
    // The two vectors must be distinct, since a vector cannot insert a range of its own elements.
    t.insert(t.end(), e.begin(), e.end());
}
