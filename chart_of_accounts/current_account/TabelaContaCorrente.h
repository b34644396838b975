#pragma once
#include <QString>
#include <QVariant>
#include <vector>

// The current-account columns of one state, kept as data: for each type number a field list per
// exercise band, and the select and grouping texts of the entries that depart from the standard
// ones. `Resolve` answers a (type, exercise, mode) question from such a table.
namespace contacorrente {

// How a state forms its grouping text from the select text, band by band.
enum class Agrupamento {
    Nenhum,         // no grouping text: mode "G" gives no value
    IgualSelect,    // the grouping text is the select text
    SelectSemAlias, // the select text without its trailing aliases
};

// A select or grouping text of one entry.
struct Texto {
    enum Tipo { Padrao, SemValor, IgualSelect, SelectSemAlias, Literal, Lista };
    Tipo tipo = Padrao;
    const char* valor = nullptr;
};
inline constexpr Texto padrao{};
inline constexpr Texto semValor{Texto::SemValor};
inline constexpr Texto igualSelect{Texto::IgualSelect};
inline constexpr Texto selectSemAlias{Texto::SelectSemAlias};
constexpr Texto literal(const char* texto) {
    return Texto{Texto::Literal, texto};
}
// A list of select items: a plain column name N reads CONDIA_TCE.N (ISF with its chart
// fallback), any other item is an expression taken as written.
constexpr Texto lista(const char* itens) {
    return Texto{Texto::Lista, itens};
}

// In a cell of `Linha::campos`: the same list as the band on the left.
inline constexpr const char* mesmo = "=";
// In a cell of `Linha::campos`: no entry in that band.
inline constexpr const char* nada = nullptr;

// One type number: its field list in each band, names separated by commas; a single cell holds
// for every band.
struct Linha {
    int tipo;
    std::vector<const char*> campos;
};

// An entry whose texts depart from the state's usual ones, or that exists only from a later
// exercise than its band begins.
struct Excecao {
    int tipo;
    int faixa; // -1: every band
    Texto select = padrao;
    Texto grupo = padrao;
    int desde = 0;
};

struct Tabela {
    // Last exercise of every band but the last one, ascending; empty for a single band, in which
    // case the exercise is never converted.
    std::vector<int> limites;
    // The usual grouping relation of each band.
    std::vector<Agrupamento> agrupamento;
    std::vector<Linha> linhas;
    std::vector<Excecao> excecoes = {};
    // Columns the standard select text leaves out.
    std::vector<const char*> foraDoSelect = {};
    // The exercise is converted only for a type whose list changes between bands (otherwise at
    // the start of every call, before the type is looked at).
    bool convertePorEntrada = false;
};

// The answer of a table: a QStringList for mode "A", a text for "S" and "G", or an invalid
// QVariant when the table has no entry for that type, band and mode. Raises the conversion error
// when the table has bands and the exercise is not an integer.
QVariant Resolve(const Tabela& tabela, int tipo, const QString& modo, const QString& exercicio);

// The exercise as an integer, raising the conversion error of the run time.
int Ano(const QString& exercicio);

// Standard select text of a field list: CONDIA_TCE.N for each name, the surplus indicator taken
// from the chart account when the row has none.
QString SelectPadrao(const QStringList& campos, const std::vector<const char*>& fora = {});
// The text of a `lista` entry: its items joined by commas.
QString SelectDaLista(const char* itens);
// A select text without its trailing aliases ("x AS Y" becomes "x").
QString SemAlias(const QString& select);
// "UG, BALCO" -> {"UG", "BALCO"}; "A, , " -> {"A", "", ""}
QStringList Campos(const char* lista);

} // namespace contacorrente
