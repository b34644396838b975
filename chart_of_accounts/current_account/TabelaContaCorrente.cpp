/*
 * Turns a state's table into the answer for one type, mode and exercise. Resolve finds the band,
 * the type's row and the first matching exception, then returns the split field list for "A",
 * builds the select text for "S", and for "G" takes a grouping text of its own or derives it from
 * that select text. An absent row, a null cell or an unknown mode ends in an invalid QVariant,
 * while a non-integer exercise raises EConvertError wherever it has to be converted.
 */
#include "chart_of_accounts/current_account/TabelaContaCorrente.h"

#include "core/data/ConvertError.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <optional>

namespace contacorrente {

int Ano(const QString& exercicio) {
    bool ok = false;
    const int ano = exercicio.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError::invalidInteger(exercicio);
    return ano;
}

QStringList Campos(const char* lista) {
    QStringList campos;
    for (const QString& campo : QString::fromLatin1(lista).split(QLatin1Char(','), Qt::SkipEmptyParts))
        campos.append(campo.trimmed());
    return campos;
}

// The ISF fallback reads CONPLA_TCE, so a query that uses this text needs that table in its FROM
// clause. With fora holding CA_COMPLETO, the list UG, ISF, CA_COMPLETO gives two items.
QString SelectPadrao(const QStringList& campos, const std::vector<const char*>& fora) {
    QStringList expressoes;
    for (const QString& campo : campos) {
        if (std::any_of(fora.begin(), fora.end(), [&](const char* f) { return campo == QLatin1String(f); }))
            continue;
        if (campo == QLatin1String("ISF"))
            expressoes.append(
                QStringLiteral("COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF"));
        else
            expressoes.append(QStringLiteral("CONDIA_TCE.") + campo);
    }
    return expressoes.join(QStringLiteral(", "));
}

QString SelectDaLista(const char* itens) {
    // Split at the commas outside parentheses and quotes: the expressions hold commas of their own.
    static const QRegularExpression nome(QStringLiteral(R"(^\w+$)"));
    const QString texto = QString::fromUtf8(itens);
    QStringList expressoes;
    int nivel = 0;
    bool aspas = false;
    qsizetype inicio = 0;
    // Running one step past the end feeds in a closing comma, so the last item is stored by the
    // same branch as the others. "UG, COALESCE(A, B) AS X" gives two items, because the comma
    // inside the parentheses is met at nivel 1.
    for (qsizetype i = 0; i <= texto.size(); ++i) {
        const QChar c = i < texto.size() ? texto[i] : QLatin1Char(',');
        if (c == QLatin1Char('\''))
            aspas = !aspas;
        else if (!aspas && c == QLatin1Char('('))
            ++nivel;
        else if (!aspas && c == QLatin1Char(')'))
            --nivel;
        else if (!aspas && nivel == 0 && c == QLatin1Char(',')) {
            const QString item = texto.mid(inicio, i - inicio).trimmed();
            expressoes.append(nome.match(item).hasMatch() ? SelectPadrao({item}) : item);
            inicio = i + 1;
        }
    }
    return expressoes.join(QStringLiteral(", "));
}

QString SemAlias(const QString& select) {
    // Only an alias that ends a column expression: "CAST(x AS INTEGER)" keeps its AS.
    static const QRegularExpression alias(QStringLiteral(R"((\s+|(?<=\)))AS\s+\w+\s*(?=,|$))"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString texto = select;
    texto.replace(alias, QString());
    return texto;
}

namespace {

int Faixa(const Tabela& tabela, const QString& exercicio, int& ano) {
    ano = Ano(exercicio);
    int faixa = 0;
    // A limit belongs to its own band: with limits 2013 and 2017, the year 2013 gives 0, 2014
    // gives 1 and 2018 gives 2.
    while (faixa < int(tabela.limites.size()) && ano > tabela.limites[size_t(faixa)])
        ++faixa;
    return faixa;
}

const char* CamposDaFaixa(const Linha& linha, int faixa) {
    if (linha.campos.size() == 1)
        return linha.campos.front();
    // A null cell ends the walk at once and means no entry, while "=" moves one cell to the left.
    for (int i = std::min(faixa, int(linha.campos.size()) - 1); i >= 0; --i) {
        const char* celula = linha.campos[size_t(i)];
        if (!celula || std::strcmp(celula, mesmo) != 0)
            return celula;
    }
    return nada;
}

// Whether the text of this mode differs between bands for a type whose list does not.
bool TextoMudaComFaixa(const Tabela& tabela, int tipo, const QString& modo) {
    const bool select = modo == QLatin1String("S");
    if (!select && modo != QLatin1String("G"))
        return false;
    // A -1 exception reads the same in each band, so it gives no reason to convert the exercise.
    return std::any_of(tabela.excecoes.begin(), tabela.excecoes.end(), [&](const Excecao& e) {
        return e.tipo == tipo && e.faixa >= 0 && (!select || e.select.tipo != Texto::Padrao);
    });
}

} // namespace

QVariant Resolve(const Tabela& tabela, int tipo, const QString& modo, const QString& exercicio) {
    int ano = 0;
    int faixa = -1;
    const bool comFaixas = !tabela.limites.empty();
    // Tables that convert up front raise on a bad exercise even for a type that has no row.
    if (comFaixas && !tabela.convertePorEntrada)
        faixa = Faixa(tabela, exercicio, ano);

    const Linha* linha = nullptr;
    for (const Linha& l : tabela.linhas) {
        if (l.tipo == tipo) {
            linha = &l;
            break;
        }
    }
    if (!linha)
        return {};
    // If faixa is still -1 after this, the year was not needed: cell 0 is read and only -1
    // exceptions match.
    if (comFaixas && faixa < 0 && (linha->campos.size() > 1 || TextoMudaComFaixa(tabela, tipo, modo)))
        faixa = Faixa(tabela, exercicio, ano);
    const char* lista = CamposDaFaixa(*linha, std::max(faixa, 0));
    if (!lista)
        return {};

    Excecao excecao{tipo, faixa};
    // The first match wins, so a band's own entry has to stand before a -1 entry of the same type.
    for (const Excecao& e : tabela.excecoes) {
        if (e.tipo == tipo && (e.faixa == faixa || e.faixa == -1)) {
            excecao = e;
            break;
        }
    }
    // The comparison with desde needs the year even when no band was worked out; ano would still
    // be 0 and fall below any positive desde.
    if (excecao.desde != 0 && faixa < 0)
        ano = Ano(exercicio);
    if (excecao.desde != 0 && ano < excecao.desde)
        return {};

    const QStringList campos = Campos(lista);
    if (modo == QLatin1String("A"))
        return campos;

    // Stays empty for SemValor, which leaves "S" and any grouping derived from it without a value;
    // a literal or list grouping can still answer.
    std::optional<QString> select;
    switch (excecao.select.tipo) {
    case Texto::Literal:
        select = QString::fromUtf8(excecao.select.valor);
        break;
    case Texto::Lista:
        select = SelectDaLista(excecao.select.valor);
        break;
    case Texto::SemValor:
        break;
    default:
        select = SelectPadrao(campos, tabela.foraDoSelect);
    }
    if (modo == QLatin1String("S"))
        return select ? QVariant(*select) : QVariant();
    if (modo != QLatin1String("G"))
        return {};

    Texto grupo = excecao.grupo;
    if (grupo.tipo == Texto::Padrao) {
        // The clamp reads band -1 as 0 and lets the last relation cover any later bands.
        const Agrupamento usual =
            tabela.agrupamento.empty()
                ? Agrupamento::Nenhum
                : tabela.agrupamento[size_t(std::clamp(faixa, 0, int(tabela.agrupamento.size()) - 1))];
        switch (usual) {
        case Agrupamento::Nenhum:
            grupo = semValor;
            break;
        case Agrupamento::IgualSelect:
            grupo = igualSelect;
            break;
        case Agrupamento::SelectSemAlias:
            grupo = selectSemAlias;
            break;
        }
    }
    switch (grupo.tipo) {
    case Texto::Literal:
        return QString::fromUtf8(grupo.valor);
    case Texto::Lista:
        // a grouping list names its items without aliases
        return SemAlias(SelectDaLista(grupo.valor));
    case Texto::IgualSelect:
        return select ? QVariant(*select) : QVariant();
    case Texto::SelectSemAlias:
        return select ? QVariant(SemAlias(*select)) : QVariant();
    default:
        return {};
    }
}

} // namespace contacorrente
