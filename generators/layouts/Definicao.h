#pragma once
#include "generators/layouts/Anexos.h"

#include <QByteArray>
#include <QString>
#include <functional>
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

// Where an element's value comes from: a column of the main query, the running record number, the
// chosen entity's tax number as the screen holds it, the member name of the row's attached document
// (written only when the run's documents come from the direct attachments manager), or a rule over
// several columns of the row (`daLinha`).
enum class TOrigem { Coluna, SEQ, Tela, Anexo, Linha };

// One child element of a record.
struct TElemento {
    const char* nome;
    TFormato formato = TFormato::S;
    int largura = 0;
    bool apara = false;           // the formatted text is trimmed
    const char* coluna = nullptr; // column of the main query; default: the element's name
    TOrigem origem = TOrigem::Coluna;
    TFaixas faixas = Todas;
    // Maps the column's text before it is formatted (a code to the court's code).
    QString (*mapeia)(const QString& valor) = nullptr;
    bool omiteNulo = false; // the element is left out of a record whose column is null
    // The value of an element of origin Linha, read from the row (the definition lists the columns
    // it reads in `colunas`).
    QString (*daLinha)(TFDQuery& linha) = nullptr;

    const char* colunaLida() const { return coluna ? coluna : nome; }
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

    // Attached documents of the record (the layout's archives).
    // A document of the direct attachments manager: builds the record's manager, fetches the
    // document when its key is above 0 and stores it under its safe member name. Answers that
    // name ("" when the key is 0 or less or the record has no manager); a document without content
    // gets its name but no file.
    virtual QString exportaDireto(const TDocumentoAnexo& documento) = 0;
    // A document of the document-flow server; nullopt when nothing came.
    virtual std::optional<QByteArray> baixaFluxo(qint64 id) = 0;
    // Stores bytes obtained elsewhere as a member of archive `arquivo`; answers the safe name.
    virtual QString guardaMembro(int arquivo, const QString& membro, const QByteArray& conteudo) = 0;
    // A check of the record failed: the layout ends with status "0"; the record stays in the file.
    virtual void falhou() = 0;
};

// Writes the records of one row of the main query and answers how many (0 leaves the row out).
using TDetalheLinha = std::function<int(const TContextoLayout&, TFDQuery&, TSaidaRegistros&)>;

// A court layout as data: what the writer frame needs to write its file. Everything a layout may
// differ in between exercises is here, beside what it changes.
struct TDefinicaoLayout {
    QString chave;    // key of the selection and status tables ("balancont")
    QString arquivo;  // file name ("BALANCONT.xml")
    QString registro; // element of one record ("BALANCONT")
    QString legenda;  // status caption; also names the empty-tag error row
    QString nomeSQL;  // name in the SQL trace
    TFaixas faixas = Todas;     // exercises in which the writer is built
    bool testaEntidade = false; // needs a chosen entity

    // SQL of the main query. :CODAUDESP, :DTINI, :DTFIM and :EMPRESA are bound by the frame
    // wherever the text holds them.
    std::function<QString(const TContextoLayout&)> consulta;
    // Parameters beyond those four.
    std::function<void(const TContextoLayout&, TFDQuery&)> parametros;
    std::vector<TElemento> elementos;
    // Columns a detail writer reads from the main query (the element table names its own).
    std::vector<const char*> colunas;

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

// A definition named by its key, file and record element; its caption is the key and its SQL trace
// name the key with ".xml", unless the layout sets others.
TDefinicaoLayout NovaDefinicao(const QString& chave, const QString& arquivo, const QString& registro);
