#pragma once
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Definicao.h"

#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class IQelXmlSaxBuilder;
class TFDQuery;

// The one record writer of the generators: writes the records of the main query's current row
// from the definition's element table (nested groups, groups and records repeated from second
// queries, documents attached by the run's source) or through the definition's detail writer.
// A record from the table is formatted whole before anything of it reaches the document, so that
// a value the court's formats refuse leaves the record out: one error row naming the file, the
// record's key and the value, and the layout ends with status "0". One writer serves one file.
class TEscritorRegistros {
public:
    TEscritorRegistros(const TDefinicaoLayout& def, const TContextoLayout& ctx, TFDQuery& principal,
                       IQelXmlSaxBuilder& xml, TSaidaRegistros& saida);
    // A writer without a document, that only runs the second queries of the rows (`consultas`).
    TEscritorRegistros(const TDefinicaoLayout& def, const TContextoLayout& ctx, TFDQuery& principal);
    ~TEscritorRegistros();
    TEscritorRegistros(const TEscritorRegistros&) = delete;
    TEscritorRegistros& operator=(const TEscritorRegistros&) = delete;

    struct TResultado {
        int registros = 0;     // records written
        int numeros = 0;       // running numbers they took
        bool falhou = false;   // a record check failed (the records stay)
        bool recusado = false; // a record was left out for a value its format refuses
    };
    // The records of the current row of the main query from the element table (or the second
    // query of `registrosDe`); `seq` is the next running number.
    TResultado escreve(int seq);
    // What the data layer does for the records of the current row, and nothing else: the second
    // queries `escreve` would run (the records' query of `registrosDe`, then per record row the
    // queries of its groups, nested groups and documents), prepared and bound as for writing, with
    // the definition's conditions and row rules deciding which run; no element is formatted and
    // nothing is written. Only for a writer without a document. Answers the running numbers the
    // records would take.
    int consultas(int seq);

private:
    struct Plano;
    struct No;
    struct Pedido;
    struct Avaliacao;

    const Plano& plano(const std::vector<TElemento>& tabela, TFDQuery& q);
    No& no(int tipo, const QString* nome);
    Pedido& pedido();
    const QString& nomeFixo(const char* nome);
    TFDQuery& consultaDoGrupo(const void* chave, const std::function<QString(const TContextoLayout&)>& sql);
    void liga(TFDQuery& q, const std::vector<TParametro>& parametros, TFDQuery& origem);

    // Formats the elements of a table for the row `linha` into the node buffer; answers the
    // repetitions of numbering groups.
    // (no row: a repetition of a group without rows, whose columns read nothing).
    int avalia(const Plano& p, Avaliacao& a, TFDQuery* linha, int seq);
    void avaliaGrupo(const TGrupo& g, Avaliacao& a, TFDQuery* linha, int seq, int& repeticoes);
    void avaliaDocumento(const TDocumento& d, Avaliacao& a, TFDQuery& linha, int seq);
    // Writes the buffered record into the document, fetching its documents.
    void emite();
    TResultado registros(int seq);
    std::optional<QString> resolve(Pedido& p);
    // A record from the table for the record row `registro`; false when it was refused.
    bool registroDaTabela(TFDQuery& registro, int seq, TResultado& r);
    void recusa(TFDQuery& registro, int seq, const QString& motivo);

    const TDefinicaoLayout& m_def;
    const TContextoLayout& m_ctx;
    TFDQuery& m_principal;
    IQelXmlSaxBuilder* const m_xml;
    TSaidaRegistros* const m_saida;
    const bool m_soConsultas; // no document: the second queries run, nothing is formatted
    const QString m_registro; // the record element's name

    std::map<std::pair<const void*, const TFDQuery*>, std::unique_ptr<Plano>> m_planos;
    std::map<const void*, std::unique_ptr<TFDQuery>> m_consultas;      // groups' and documents'
    std::map<QString, std::unique_ptr<TFDQuery>> m_consultasRegistros; // TRegistrosDe, by SQL text
    std::vector<No> m_nos;
    size_t m_usados = 0;
    std::vector<Pedido> m_pedidos;
    size_t m_pedidosUsados = 0;
    std::map<const char*, QString> m_nomes;     // group and count element names
    const TElemento* m_elementoAtual = nullptr; // for the error row of a refused value
};
