#pragma once
#include "generators/layouts/familias/Anexos.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <vector>

class IQelXmlSaxBuilder;
class TContextoLayout;
class TFDQuery;

// The exercises a layout knows: up to 2024, 2025, from 2026 on. A layout or an element says in
// which of them it is written.
enum TFaixa : unsigned { Ate2024 = 1u, Em2025 = 2u, Desde2026 = 4u };
using TFaixas = unsigned;
inline constexpr TFaixas Todas = Ate2024 | Em2025 | Desde2026;
inline constexpr TFaixas Ate2025 = Ate2024 | Em2025;
inline constexpr TFaixas Desde2025 = Em2025 | Desde2026;

// The month number of the year-closing period.
inline constexpr int kMesFechamento = 13;

// Band of an exercise year ("2023" and earlier count as up to 2024).
TFaixa FaixaDoAno(int ano);

// Format codes of the field formatter; an enum so that a misspelt code does not compile.
enum class TFormato { N, S, V, V5, D, C, I, NDIR, T, Livre };
const char* CodigoFormato(TFormato f);

// Where an element's value comes from: a column of the row it is written from, the running record
// number, the chosen entity's tax number as the screen holds it, the member name of the row's
// attached document given by the definition's `documento` (written only when the run's documents
// come from the direct attachments manager), a rule over several columns of the row (`daLinha`),
// a constant text (`constante`), a rule that also sees the record and the run (`regra`), a group
// of elements (`grupo`, or the group `escolheGrupo` picks for the row) or a document attached to the
// record (`documento`).
enum class TOrigem { Coluna, SEQ, Tela, Anexo, Linha, Constante, Regra, Grupo, Documento };

struct TGrupo;
struct TDocumento;
class TRegistroAtual;

// A test of the row an element is written from: its column read as text (trimmed first with
// `apara`) is empty, filled, one of `valores` ("1|3") or none of them; or, where a column test
// cannot say it, a rule. A condition without column and rule is not set.
enum class TTeste { Vazio, Preenchido, Igual, Diferente };
struct TCondicao {
    const char* coluna = nullptr;
    TTeste teste = TTeste::Vazio;
    const char* valores = nullptr;
    bool apara = false;
    bool (*regra)(const TRegistroAtual& r) = nullptr;

    bool ativa() const { return coluna || regra; }
};

// One child element of a record or of a group.
struct TElemento {
    const char* nome;
    TFormato formato = TFormato::S;
    int largura = 0;
    bool apara = false;           // the formatted text is trimmed
    const char* coluna = nullptr; // column of the row; default: the element's name
    TOrigem origem = TOrigem::Coluna;
    TFaixas faixas = Todas;
    // Maps the column's text before it is formatted (a code to the court's code).
    QString (*mapeia)(const QString& valor) = nullptr;
    bool omiteNulo = false; // the element is left out of a record whose column is null
    // The value of an element of origin Linha, read from the row (the definition lists the columns
    // it reads in `colunas`).
    QString (*daLinha)(TFDQuery& linha) = nullptr;
    const char* constante = nullptr;                                  // TOrigem::Constante
    QString (*regra)(const TRegistroAtual& r) = nullptr;              // TOrigem::Regra
    const TGrupo* grupo = nullptr;                                    // TOrigem::Grupo
    const TGrupo* (*escolheGrupo)(const TRegistroAtual& r) = nullptr; // TOrigem::Grupo, by the row
    const TDocumento* documento = nullptr;                            // TOrigem::Documento
    // The element is left out when this holds. Elements of one name may stand in a table as
    // alternatives, each with its own condition.
    TCondicao omiteSe{};
    // When this holds the element holds `troca` as it stands (null: nothing), with nothing read
    // or formatted.
    TCondicao trocaSe{};
    const char* troca = nullptr;
    // Written as it stands when the value, trimmed, is empty ("0000" for a missing year).
    const char* padrao = nullptr;
    // Records read from a second query (TRegistrosDe): the column is read from the main query's
    // row.
    bool principal = false;

    const char* colunaLida() const { return coluna ? coluna : nome; }
};

// A parameter of a second query, bound to the value of a column of the row it belongs to (typed as
// the column; a null stays null) wherever the query's text holds it.
struct TParametro {
    const char* nome;
    const char* coluna;
};

// Elements written together: inside an element of their own (`nome`) or straight into the enclosing
// element (`nome` null); once from the enclosing row, or once per row of a second query.
struct TGrupo {
    const char* nome = nullptr;
    std::vector<TElemento> elementos{};
    // The second query, prepared once per file; its SQL may differ by band. Besides `parametros`,
    // the run's values and the definition's own parameters are bound wherever the text holds them.
    std::function<QString(const TContextoLayout&)> consulta{};
    std::vector<TParametro> parametros{};
    // An element holding the number of rows read, written before the repetitions.
    const char* contagem = nullptr;
    TFormato formatoContagem = TFormato::Livre;
    int larguraContagem = 0;
    // Without a row: one repetition whose elements read nothing (formatted as usual), or none.
    bool umaSemLinhas = false;
    // At most this many rows are written (0: all).
    int maximo = 0;
    // Each repetition takes a running number (SEQ inside it is the record's plus its place); the
    // definition's `contagem` hears how many.
    bool numera = false;
};

// A document attached to a record, written as an element with its member name in one of the
// layout's archives. It comes by the run's attachment source: the direct attachments manager
// (`colunaId`, the manager of `registro`), the document-flow server (`colunaIdFluxo`, for rows
// whose ASSINATURADIGITAL is "S" signed through a service; null: the document is kept only by the
// direct manager and the element is left out with any other source), or none (an empty element).
// With `consulta` it comes instead from the first row of a second query, whose `colunaConteudo`
// holds it, whatever the run's source.
struct TDocumento {
    int arquivo = 0; // index into the definition's archives
    const char* colunaId = "ID_ARQUIVO";
    const char* colunaIdFluxo = "ID_FX_ARQUIVO";
    TRegistroAnexos (*registro)(const TContextoLayout& c, TFDQuery& linha) = nullptr;
    // Member name: prefixo + the text of colunaMembro + sufixo, or the rule `membro`.
    const char* prefixo = "";
    const char* colunaMembro = nullptr;
    const char* sufixo = "";
    QString (*membro)(const TRegistroAtual& r) = nullptr;
    // From a second query (prepared once per file, bound as a group's).
    std::function<QString(const TContextoLayout&)> consulta{};
    std::vector<TParametro> parametros{};
    const char* colunaConteudo = "ARQUIVO";
    // The second query found no row: true when the record's check failed (the layout ends with
    // status "0"; the record stays). The rule records its error rows.
    bool (*semDocumento)(const TRegistroAtual& r) = nullptr;
};

// The record being written, as element rules see it.
class TRegistroAtual {
public:
    TRegistroAtual(const TContextoLayout& c, TFDQuery& linha, TFDQuery& registro, TFDQuery& principal,
                   int seq)
        : contexto(c), linha(linha), registro(registro), principal(principal), seq(seq) {}
    const TContextoLayout& contexto;
    TFDQuery& linha;     // the row the element is written from (a group's row inside a group)
    TFDQuery& registro;  // the record's row
    TFDQuery& principal; // the main query's row (the record's, unless it comes from TRegistrosDe)
    int seq;             // the record's running number
    // A column of `linha` as text.
    QString texto(const char* coluna) const;
};

// A value a record cannot hold: the record is left out, with an error row naming it.
class ERegistroRecusado : public std::runtime_error {
public:
    explicit ERegistroRecusado(const QString& motivo)
        : std::runtime_error(motivo.toStdString()), m_motivo(motivo) {}
    const QString& motivo() const { return m_motivo; }

private:
    QString m_motivo;
};

// How a written record counts: records for the status row and running numbers it takes.
struct TContagem {
    int registros = 1;
    int numeros = 1;
};

// The records of a row of the main query read from a second query, one per row of it.
struct TRegistrosDe {
    // Its SQL for the row (empty: the row has no record); statements of one text are prepared once
    // per file.
    std::function<QString(const TContextoLayout&, TFDQuery& linha)> consulta{};
    std::vector<TParametro> parametros{};
    // Binds what the columns of the row cannot (and traces the statement when the layout does).
    std::function<void(const TContextoLayout&, TFDQuery& linha, TFDQuery& segunda)> liga{};
    // A row of the second query becomes a record (false: left out).
    std::function<bool(const TRegistroAtual&)> aceita{};
};

// A column the catalogue check looks for in the main query, in the bands that read it.
struct TColuna {
    const char* nome;
    TFaixas faixas = Todas;
    constexpr TColuna(const char* n, TFaixas f = Todas) : nome(n), faixas(f) {}
};
class TColunas : public std::vector<TColuna> {
public:
    TColunas() = default;
    TColunas(std::initializer_list<TColuna> l) : std::vector<TColuna>(l) {}
    TColunas(const std::vector<const char*>& nomes) {
        for (const char* n : nomes)
            push_back(TColuna(n));
    }
};

// The text an element writes for its source value: mapped, formatted, trimmed.
QString TextoElemento(const TElemento& e, const QString& valor);
// The same formatted into `area`, reused from value to value; the answer lies in `area`.
QStringView TextoElemento(const TElemento& e, const QString& valor, QString& area);

// Records written for one row of the main query by a detail writer.
class TSaidaRegistros {
public:
    virtual ~TSaidaRegistros() = default;
    // The document the records go into.
    virtual IQelXmlSaxBuilder& xml() = 0;
    // Running number of the next record ("idnumregistro").
    virtual int seq() const = 0;
    // A second query on the run's connection, kept for the whole layout (prepared once).
    virtual TFDQuery& auxiliar() = 0;
    // Running numbers taken by the records of this row when they differ from the records written
    // (a programme is numbered by its indicators).
    virtual void numeracao(int n) = 0;

    // Attached documents of the record (the layout's archives). Member names are unique within an
    // archive (compared without letter case): a later document of the same name gets "_2", "_3" ...
    // before its extension, and the record names the member it really got.
    // A document of the direct attachments manager: builds the record's manager, fetches the
    // document when its key is above 0 and stores it under its member name. Answers that name (""
    // when the key is 0 or less or the record has no manager); a document that is missing or empty
    // in the store keeps its name but is not delivered (`entregue` false).
    struct TMembro {
        QString nome;
        bool entregue = true;
    };
    virtual TMembro exportaDireto(const TDocumentoAnexo& documento) = 0;
    // A document of the document-flow server; nullopt when nothing came.
    virtual std::optional<QByteArray> baixaFluxo(qint64 id) = 0;
    // Stores bytes obtained elsewhere as a member of archive `arquivo`; answers the name it got.
    virtual QString guardaMembro(int arquivo, const QString& membro, const QByteArray& conteudo) = 0;
    // The name a document that did not come would have had in archive `arquivo`, kept for it.
    virtual QString reservaMembro(int arquivo, const QString& membro) = 0;
    // A check of the record failed: the layout ends with status "0"; the record stays in the file.
    virtual void falhou() = 0;
};

// Writes the records of one row of the main query and answers how many (0 leaves the row out).
using TDetalheLinha = std::function<int(const TContextoLayout&, TFDQuery&, TSaidaRegistros&)>;

// A court layout as data: what the writer frame needs to write its file. Everything a layout may
// differ in between exercises is here, beside what it changes.
struct TDefinicaoLayout {
    QString chave;              // key of the selection and status tables ("balancont")
    QString arquivo;            // file name ("BALANCONT.xml")
    QString registro;           // element of one record ("BALANCONT")
    QString legenda;            // status caption; also names the empty-tag error row
    QString nomeSQL;            // name in the SQL trace
    TFaixas faixas = Todas;     // exercises in which the writer is built
    bool testaEntidade = false; // needs a chosen entity

    // SQL of the main query. :CODAUDESP, :DTINI, :DTFIM and :EMPRESA are bound by the frame
    // wherever the text holds them.
    std::function<QString(const TContextoLayout&)> consulta;
    // Parameters beyond those four, bound on every query of the layout that holds them (the main
    // query, its groups' and documents' queries).
    std::function<void(const TContextoLayout&, TFDQuery&)> parametros;
    std::vector<TElemento> elementos;
    // Columns that rules and hooks read from the main query, by band (the element table, its
    // conditions, documents and parameters name their own).
    TColunas colunas;
    // The record's key in the error row of a value the layout's formats refuse (default: its
    // running number).
    const char* colunaChave = nullptr;
    // Records from a second query per row of the main query, in place of one record per row.
    TRegistrosDe registrosDe;
    // How a record written from the table counts (default: one record, one running number);
    // `repeticoes` is the number of repetitions of its numbering groups.
    std::function<TContagem(const TRegistroAtual&, int repeticoes)> contagem;

    // Hooks for what the table cannot say.
    // Runs before the query (a date that must be there, a computation to refresh); false ends the
    // layout with an error status and no file. The hook records its error rows.
    std::function<bool(const TContextoLayout&)> precondicao;
    // A refused precondition leaves the status row as being filled, with no step of the overall bar
    // and no stop test: the layout never started (BALANCORR's own entity test).
    bool recusaMantemStatus = false;
    // The query gave no row (the layout's own error row, when it has one).
    std::function<void(const TContextoLayout&)> semRegistros;
    // Decides on a row before it is written; false leaves it out (with an error row of its own).
    std::function<bool(const TContextoLayout&, TFDQuery&)> aceitaLinha;
    // Decides on a row before anything of it is written; true ends the layout there with status
    // "0" and no file (its archives are still made). The hook records its error rows.
    std::function<bool(const TContextoLayout&, TFDQuery&)> encerraEm;
    // Writes the records of one row itself and answers how many (0 leaves the row out).
    TDetalheLinha detalhe;
    // In place of `detalhe`: builds the row writer once per run of the layout, for a writer that
    // keeps something across the rows of one file (statements prepared once per run).
    std::function<TDetalheLinha(const TContextoLayout&)> criaDetalhe;
    // Checks of a written record; false ends the layout with status "0" while the file is still
    // written. The hook records its error rows.
    std::function<bool(const TContextoLayout&, TFDQuery&)> valida;

    // Archives delivered beside the file, made whenever the layout gets past its entity test (also
    // empty), and the document of a row for its TOrigem::Anexo element.
    std::vector<TArquivoAnexos> arquivos;
    std::function<TDocumentoAnexo(const TContextoLayout&, TFDQuery&)> documento;

    bool construidoEm(TFaixa f) const { return (faixas & f) != 0; }
};

// Value mappings the element tables share.
QString MapeiaApara(const QString& valor);      // blanks and control characters at both ends removed
QString MapeiaSemMascara(const QString& valor); // without ".", "/" and "-" (tax numbers, codes)
QString MapeiaAparaSemMascara(const QString& valor); // both, trimmed first

// Rows the element tables share.
// A text trimmed, formatted "S" to the width and trimmed again.
TElemento TextoAparado(const char* nome, int largura, const char* coluna = nullptr, TFaixas faixas = Todas);
// A column trimmed and written as it stands.
TElemento Aparado(const char* nome, const char* coluna = nullptr, TFaixas faixas = Todas);
// The entity's tax number without ".", "/" and "-".
TElemento CnpjSemMascara(const char* coluna = "CGC", TFaixas faixas = Todas);

// The elements of `e` written only in the bands `f` (an element keeps its own narrower bands), for
// a layout whose exercises order their elements differently: one block per exercise.
std::vector<TElemento> NasFaixas(TFaixas f, std::vector<TElemento> e);
// Appends `e` to the table `t`.
void Acrescenta(std::vector<TElemento>& t, const std::vector<TElemento>& e);

// A definition named by its key, file and record element; its caption is the key and its SQL trace
// name the key with ".xml", unless the layout sets others.
TDefinicaoLayout NovaDefinicao(const QString& chave, const QString& arquivo, const QString& registro);
