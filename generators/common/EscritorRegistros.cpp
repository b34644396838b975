/*
 * Turns a row of the main query into XML records, driven by the layout's table of elements. Each
 * record is built in two passes: avalia walks the table, its groups and its documents and fills a
 * buffer of nodes and document requests, then emite writes that buffer and fetches the documents.
 * A value that cannot be converted thus refuses the record before any of it reaches the XML.
 * Plans, prepared queries and buffers are kept between records, so a writer serves one record at a
 * time. A second mode runs the queries of groups and documents without writing anything.
 */
#include "generators/common/EscritorRegistros.h"

#include "core/data/ConvertError.h"
#include "core/data/FDQuery.h"
#include "core/data/MotivoErro.h"
#include "core/text/HelperString.h"
#include "core/text/QelXmlSaxBuilder.h"

#include <QStringList>
#include <algorithm>

namespace {

const QChar CR = u'\r';

// Null stays a null QString while "" becomes an empty one; avalia relies on this to tell an
// element with no default from one whose default is empty.
QString textoFixo(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

} // namespace

// A condition with its column found in the query of the row it tests.
struct CondicaoPlanejada {
    const TCondicao* c = nullptr; // null: not set
    int coluna = -1;
    QStringList valores;
};

// An element table as one query reads it: the elements of the run's band with their columns
// looked up once per file.
struct TEscritorRegistros::Plano {
    struct Elemento {
        const TElemento* e = nullptr;
        QString nome;
        int coluna = -1;
        CondicaoPlanejada omite, troca;
        QString constante, trocaPor, padrao;
    };
    std::vector<Elemento> elementos;
};

// One piece of the buffered record.
struct TEscritorRegistros::No {
    enum Tipo : unsigned char { Abre, Folha, Fecha, Documento };
    Tipo tipo = Folha;
    // Not owned: it points to a name kept by a plan, by m_nomes or by the writer, which must stay
    // in place until emite has run.
    const QString* nome = nullptr;
    QString area; // the leaf's text lies in area[ini, ini + tam)
    qsizetype ini = 0, tam = 0;
    size_t pedido = 0;
};

// A document of the record, read in the first pass and fetched when the record is written.
struct TEscritorRegistros::Pedido {
    int arquivo = 0;
    QString membro;
    // By the run's attachment source.
    bool soDireto = false; // kept only by the direct attachments manager
    qint64 id = 0, idFluxo = 0;
    bool assinado = false;
    TRegistroAnexos registro;
    // From a second query.
    bool daConsulta = false;
    bool achou = false;
    bool conteudoNulo = true;
    QByteArray conteudo;
    // The record names the member but the archive does not hold it.
    bool faltou = false;
};

// What the whole evaluation of one record shares, nested groups included: the record's own row,
// and whether a required document was missing.
struct TEscritorRegistros::Avaliacao {
    TFDQuery& registro;
    bool falhou = false;
};

TEscritorRegistros::TEscritorRegistros(const TDefinicaoLayout& def, const TContextoLayout& ctx,
                                       TFDQuery& principal, IQelXmlSaxBuilder& xml, TSaidaRegistros& saida)
    : m_def(def), m_ctx(ctx), m_principal(principal), m_xml(&xml), m_saida(&saida), m_soConsultas(false),
      m_registro(def.registro) {}

// The queries-only mode has no XML and no output, so nothing that reaches emite or resolve may run
// in it.
TEscritorRegistros::TEscritorRegistros(const TDefinicaoLayout& def, const TContextoLayout& ctx,
                                       TFDQuery& principal)
    : m_def(def), m_ctx(ctx), m_principal(principal), m_xml(nullptr), m_saida(nullptr), m_soConsultas(true),
      m_registro(def.registro) {}

// Defined here because the private types that the members hold are complete only in this file.
TEscritorRegistros::~TEscritorRegistros() = default;

namespace {

void planejaCondicao(CondicaoPlanejada& p, const TCondicao& c, TFDQuery& q) {
    if (!c.ativa())
        return;
    p.c = &c;
    if (c.regra)
        return;
    // The column is searched in the query of the tested row, even when the element itself reads
    // the main query.
    p.coluna = q.FieldByName(c.coluna).Index();
    if (c.valores)
        p.valores = QString::fromUtf8(c.valores).split(u'|');
}

// A rule decides alone and ignores column and values. With no row the value counts as empty, so
// Vazio holds and Preenchido fails. Values are compared whole and by case: with "S|N", the text
// "S" matches and "s" does not.
bool vale(const CondicaoPlanejada& p, TFDQuery* linha, const TRegistroAtual& r) {
    const TCondicao& c = *p.c;
    if (c.regra)
        return c.regra(r);
    QString v = linha ? linha->Fields(p.coluna).AsString() : QString();
    if (c.apara)
        v = THelperString::Trim(v);
    switch (c.teste) {
    case TTeste::Vazio:
        return v.isEmpty();
    case TTeste::Preenchido:
        return !v.isEmpty();
    case TTeste::Igual:
        return p.valores.contains(v);
    case TTeste::Diferente:
        return !p.valores.contains(v);
    }
    return false;
}

} // namespace

// The key joins table and query, because the same table read through another query can have its
// columns elsewhere. Elements outside the run's band are dropped before their columns are looked
// up, so a band's SQL may lack them.
const TEscritorRegistros::Plano& TEscritorRegistros::plano(const std::vector<TElemento>& tabela,
                                                           TFDQuery& q) {
    std::unique_ptr<Plano>& p = m_planos[{&tabela, &q}];
    if (p)
        return *p;
    p = std::make_unique<Plano>();
    for (const TElemento& e : tabela) {
        if (!m_ctx.em(e.faixas))
            continue;
        Plano::Elemento pe;
        pe.e = &e;
        pe.nome = QString::fromLatin1(e.nome);
        if (e.origem == TOrigem::Coluna)
            pe.coluna = (e.principal ? m_principal : q).FieldByName(e.colunaLida()).Index();
        planejaCondicao(pe.omite, e.omiteSe, q);
        planejaCondicao(pe.troca, e.trocaSe, q);
        pe.constante = textoFixo(e.constante);
        pe.trocaPor = textoFixo(e.troca);
        pe.padrao = textoFixo(e.padrao);
        p->elementos.push_back(std::move(pe));
    }
    return *p;
}

// Prepares one query for each group or document and hands it back closed, ready for liga and Open.
// The run's parameters are bound once, when it is made; those of the row must be bound before each
// opening. Asking again for the same key closes a result still being read.
TFDQuery& TEscritorRegistros::consultaDoGrupo(const void* chave,
                                              const std::function<QString(const TContextoLayout&)>& sql) {
    std::unique_ptr<TFDQuery>& q = m_consultas[chave];
    if (!q) {
        q = std::make_unique<TFDQuery>(m_ctx.conexao());
        q->setSQL(sql(m_ctx));
        LigaParametros(m_def, m_ctx, *q);
        q->Prepare();
    }
    q->Close();
    return *q;
}

void TEscritorRegistros::liga(TFDQuery& q, const std::vector<TParametro>& parametros, TFDQuery& origem) {
    // A band's SQL may leave a parameter out; its column is then not read either.
    for (const TParametro& p : parametros) {
        TParam* param = q.FindParam(p.nome);
        if (!param)
            continue;
        TField& f = origem.FieldByName(p.coluna);
        // A null must clear the parameter, or the value of the previous row would stay bound.
        if (f.IsNull())
            param->Clear();
        else
            param->setValue(f.AsVariant());
    }
}

TEscritorRegistros::TResultado TEscritorRegistros::escreve(int seq) {
    Q_ASSERT(!m_soConsultas);
    return registros(seq);
}

int TEscritorRegistros::consultas(int seq) {
    Q_ASSERT(m_soConsultas);
    return registros(seq).numeros;
}

// Without a query of its own the main row is the record; otherwise each accepted row of that query
// is one. An empty SQL text means no records for this row. Prepared queries are kept by their
// text, so rows that give the same SQL share one.
TEscritorRegistros::TResultado TEscritorRegistros::registros(int seq) {
    TResultado r;
    const TRegistrosDe& de = m_def.registrosDe;
    if (!de.consulta) {
        if (!registroDaTabela(m_principal, seq, r))
            r.recusado = true;
        return r;
    }
    const QString sql = de.consulta(m_ctx, m_principal);
    if (sql.isEmpty())
        return r;
    std::unique_ptr<TFDQuery>& slot = m_consultasRegistros[sql];
    if (!slot) {
        slot = std::make_unique<TFDQuery>(m_ctx.conexao());
        slot->setSQL(sql);
        LigaParametros(m_def, m_ctx, *slot);
        slot->Prepare();
    }
    TFDQuery& q = *slot;
    q.Close();
    liga(q, de.parametros, m_principal);
    // Runs after the table's parameters, so it can add to them or replace them.
    if (de.liga)
        de.liga(m_ctx, m_principal, q);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        // Numbers go on from what was used so far: if seq is 10 and the first record takes two
        // numbers, the next gets 12. A row not accepted takes no number and is not reported as
        // refused.
        if (de.aceita && !de.aceita(TRegistroAtual(m_ctx, q, q, m_principal, seq + r.numeros)))
            continue;
        if (!registroDaTabela(q, seq + r.numeros, r))
            r.recusado = true;
    }
    q.Close();
    return r;
}

// Answers false for a refused record, which leaves the counts in r and the document untouched. A
// record with a missing document is different: it is written and counted, and only marked as
// failed.
bool TEscritorRegistros::registroDaTabela(TFDQuery& registro, int seq, TResultado& r) {
    m_usados = 0;
    m_pedidosUsados = 0;
    Avaliacao a{registro};
    int repeticoes = 0;
    try {
        // The record whole, before anything of it reaches the document.
        no(No::Abre, &m_registro);
        repeticoes = avalia(plano(m_def.elementos, registro), a, &registro, seq);
        no(No::Fecha, nullptr);
    } catch (const EConvertError& e) {
        recusa(registro, seq, e.message());
        return false;
    } catch (const ERegistroRecusado& e) {
        recusa(registro, seq, e.motivo());
        return false;
    }
    // Outside the try on purpose of order: once tags are written, a refusal could not take them
    // back.
    if (!m_soConsultas && !emite(registro, seq))
        a.falhou = true;
    const TContagem c =
        m_def.contagem
            ? m_def.contagem(TRegistroAtual(m_ctx, registro, registro, m_principal, seq), repeticoes)
            : TContagem{};
    r.registros += c.registros;
    r.numeros += c.numeros;
    if (a.falhou)
        r.falhou = true;
    return true;
}

// The record's own column comes first, then the main query's; the number serves when the layout
// names no column or neither query has it.
QString TEscritorRegistros::chaveDo(TFDQuery& registro, int seq) {
    QString chave = QString::number(seq);
    if (m_def.colunaChave) {
        TField* f = registro.FindField(m_def.colunaChave);
        if (!f)
            f = m_principal.FindField(m_def.colunaChave);
        if (f)
            chave = THelperString::Trim(f->AsString());
    }
    return chave;
}

// The query that supplies the records lies in m_consultasRegistros and is left open here, so the
// loop in registros can go on to the next row.
void TEscritorRegistros::recusa(TFDQuery& registro, int seq, const QString& motivo) {
    // Whatever the record opened stays closed for the next one.
    for (auto& [chave, q] : m_consultas)
        q->Close();
    const QString chave = chaveDo(registro, seq);
    const QString elemento = m_elementoAtual ? QString::fromLatin1(m_elementoAtual->nome) : QString();
    m_ctx.erro(3, m_def.arquivo, chave,
               QStringLiteral("VALOR INVÁLIDO NO REGISTRO %1, ELEMENTO %2: %3")
                   .arg(chave, elemento, MotivoEmPortugues(motivo)),
               QStringLiteral("CORRIGIR O VALOR NO CADASTRO DE ORIGEM. ") + CR +
                   QStringLiteral(" O REGISTRO NÃO FOI GERADO."));
}

// Each element passes the same steps: omission, replacement, value by origin, default, format. A
// replacement or default is written as it stands, without TextoElemento. The result is the count
// of repetitions of numbered groups.
int TEscritorRegistros::avalia(const Plano& p, Avaliacao& a, TFDQuery* linha, int seq) {
    int repeticoes = 0;
    TFDQuery& daRegra = linha ? *linha : a.registro;
    for (const Plano::Elemento& pe : p.elementos) {
        const TElemento& e = *pe.e;
        // Set before anything that can throw, so that recusa names the right element.
        m_elementoAtual = &e;
        // Only groups and documents may run a query.
        if (m_soConsultas && e.origem != TOrigem::Grupo && e.origem != TOrigem::Documento)
            continue;
        const TRegistroAtual ra(m_ctx, daRegra, a.registro, m_principal, seq);
        if (pe.omite.c && vale(pe.omite, linha, ra))
            continue;
        const auto folha = [this, &pe]() -> No& { return no(No::Folha, &pe.nome); };
        if (pe.troca.c && vale(pe.troca, linha, ra)) {
            No& n = folha();
            n.area = pe.trocaPor;
            n.ini = 0;
            n.tam = n.area.size();
            continue;
        }
        QString valor;
        switch (e.origem) {
        case TOrigem::Grupo:
            // A choice of no group writes nothing. A group adds its own nodes, so no leaf follows.
            if (const TGrupo* g = e.grupo ? e.grupo : e.escolheGrupo ? e.escolheGrupo(ra) : nullptr)
                avaliaGrupo(*g, a, linha, seq, repeticoes);
            continue;
        case TOrigem::Documento: {
            // The call takes exactly one request, so the last one used belongs to the leaf added
            // next.
            avaliaDocumento(*e.documento, a, daRegra, seq);
            No& n = folha();
            n.tipo = No::Documento;
            n.pedido = m_pedidosUsados - 1;
            continue;
        }
        case TOrigem::Anexo: {
            // A document the definition names for the row, kept only by the direct manager.
            if (!m_ctx.anexosDiretos() || !m_def.documento)
                continue;
            const TDocumentoAnexo d = m_def.documento(m_ctx, daRegra);
            Pedido& pd = pedido();
            pd.arquivo = d.arquivo;
            pd.membro = d.membro;
            pd.soDireto = true;
            pd.id = d.id;
            pd.registro = d.registro;
            No& n = folha();
            n.tipo = No::Documento;
            n.pedido = m_pedidosUsados - 1;
            continue;
        }
        case TOrigem::Coluna: {
            // In a repetition without a row the value stays empty and goes on to the default and
            // the format.
            if (!linha)
                break;
            TField& f = (e.principal ? m_principal : *linha).Fields(pe.coluna);
            if (e.omiteNulo && f.IsNull())
                continue;
            valor = f.AsString();
            break;
        }
        case TOrigem::SEQ:
            valor = QString::number(seq);
            break;
        case TOrigem::Tela:
            valor = m_ctx.cnpj();
            break;
        case TOrigem::Linha:
            if (linha)
                valor = e.daLinha(*linha);
            break;
        case TOrigem::Constante:
            valor = pe.constante;
            break;
        case TOrigem::Regra:
            valor = e.regra(ra);
            break;
        }
        No& n = folha();
        // Blanks count as empty: with a default of "0", the value "  " is written as "0".
        if (!pe.padrao.isNull() && THelperString::Trim(valor).isEmpty()) {
            n.area = pe.padrao;
            n.ini = 0;
            n.tam = n.area.size();
            continue;
        }
        // The view must lie inside n.area. It is kept as an offset and a length, which emite
        // applies to the stored text later.
        const QStringView t = TextoElemento(e, valor, n.area);
        n.ini = t.isEmpty() ? 0 : t.data() - n.area.constData();
        n.tam = t.size();
    }
    return repeticoes;
}

// Slots of earlier records are used again, and only type and name are set here: the caller of a
// leaf must set text, offset and length, or the request, else old ones remain. Take the reference
// as good until the next call, since growth may move the nodes.
TEscritorRegistros::No& TEscritorRegistros::no(int tipo, const QString* nome) {
    No& n = m_usados < m_nos.size() ? m_nos[m_usados] : m_nos.emplace_back();
    ++m_usados;
    n.tipo = No::Tipo(tipo);
    n.nome = nome;
    return n;
}

const QString& TEscritorRegistros::nomeFixo(const char* nome) {
    QString& n = m_nomes[nome];
    if (n.isNull())
        n = QString::fromLatin1(nome);
    return n;
}

// A group without a query reads the current row and may have no tag of its own; its nested
// repetitions are passed up to the caller.
void TEscritorRegistros::avaliaGrupo(const TGrupo& g, Avaliacao& a, TFDQuery* linha, int seq,
                                     int& repeticoes) {
    if (!g.consulta) {
        if (g.nome)
            no(No::Abre, &nomeFixo(g.nome));
        repeticoes += avalia(plano(g.elementos, linha ? *linha : a.registro), a, linha, seq);
        if (g.nome)
            no(No::Fecha, nullptr);
        return;
    }
    TFDQuery& q = consultaDoGrupo(&g, g.consulta);
    liga(q, g.parametros, linha ? *linha : a.registro);
    q.Open();
    // The cap applies before the count is written: 12 rows with a maximum of 10 give a count of 10
    // and ten repetitions.
    int linhas = q.RecordCount();
    if (g.maximo > 0)
        linhas = std::min(linhas, g.maximo);
    if (g.contagem && !m_soConsultas) {
        const TElemento contagem{
            .nome = g.contagem, .formato = g.formatoContagem, .largura = g.larguraContagem};
        No& n = no(No::Folha, &nomeFixo(g.contagem));
        const QStringView t = TextoElemento(contagem, QString::number(linhas), n.area);
        n.ini = t.isEmpty() ? 0 : t.data() - n.area.constData();
        n.tam = t.size();
    }
    const Plano& p = plano(g.elementos, q);
    const auto repeticao = [&](TFDQuery* deLinha, int numero) {
        if (g.nome)
            no(No::Abre, &nomeFixo(g.nome));
        avalia(p, a, deLinha, numero);
        if (g.nome)
            no(No::Fecha, nullptr);
    };
    // The count element still says 0 here, although one repetition is written, with its column
    // values empty.
    if (linhas == 0 && g.umaSemLinhas)
        repeticao(nullptr, seq);
    q.First();
    // In a numbered group seq steps with the rows: from 7, three rows get 7, 8 and 9, and 3 is
    // added to the repetitions.
    for (int k = 0; k < linhas && !q.Eof(); ++k, q.Next())
        repeticao(&q, g.numera ? seq + k : seq);
    q.Close();
    if (g.numera)
        repeticoes += linhas;
}

TEscritorRegistros::Pedido& TEscritorRegistros::pedido() {
    Pedido& p = m_pedidosUsados < m_pedidos.size() ? m_pedidos[m_pedidosUsados] : m_pedidos.emplace_back();
    ++m_pedidosUsados;
    // Reset whole, so nothing of an earlier record's document is taken for this one's.
    p = Pedido{};
    return p;
}

// Notes what resolve will need, without touching the archive. A document with its own query is
// read and copied now, because the query is closed before the record is written; this part also
// runs in the queries-only mode, where the member name is not needed.
void TEscritorRegistros::avaliaDocumento(const TDocumento& d, Avaliacao& a, TFDQuery& linha, int seq) {
    Pedido& p = pedido();
    p.arquivo = d.arquivo;
    const TRegistroAtual ra(m_ctx, linha, a.registro, m_principal, seq);
    if (!m_soConsultas)
        p.membro = d.membro ? d.membro(ra)
                            : QString::fromUtf8(d.prefixo) + linha.FieldByName(d.colunaMembro).AsString() +
                                  QString::fromUtf8(d.sufixo);
    if (d.consulta) {
        TFDQuery& q = consultaDoGrupo(&d, d.consulta);
        liga(q, d.parametros, linha);
        q.Open();
        p.daConsulta = true;
        p.achou = !q.IsEmpty();
        if (p.achou) {
            q.First();
            TField& f = q.FieldByName(d.colunaConteudo);
            p.conteudoNulo = f.IsNull();
            if (!p.conteudoNulo)
                p.conteudo = f.AsVariant().toByteArray();
        }
        q.Close();
        if (!p.achou && !m_soConsultas && d.semDocumento && d.semDocumento(ra))
            a.falhou = true;
        return;
    }
    if (m_soConsultas)
        return;
    // What the run's source needs of the row.
    switch (m_ctx.dados().anexos) {
    // With no attachment source, resolve leaves out a document that has no flow column and writes
    // an empty element for one that has it.
    case TUsaAnexosCadObra::uaNaoUsa:
        p.soDireto = !d.colunaIdFluxo;
        return;
    case TUsaAnexosCadObra::uaFileManager:
        p.id = linha.FieldByName(d.colunaId).AsLargeInt();
        if (p.id > 0 && d.registro)
            p.registro = d.registro(m_ctx, linha);
        return;
    case TUsaAnexosCadObra::uaTrevant:
        if (!d.colunaIdFluxo) {
            p.soDireto = true;
            return;
        }
        p.idFluxo = linha.FieldByName(d.colunaIdFluxo).AsLargeInt();
        p.assinado = linha.FieldByName("ASSINATURADIGITAL").AsString() == QLatin1String("S");
        return;
    }
}

// No value means that the element is left out, an empty text that it is written empty, and a name
// that it is written with that name. Storing and downloading happen here, so it must run once for
// each request, and only for a record already accepted.
std::optional<QString> TEscritorRegistros::resolve(Pedido& p) {
    if (p.daConsulta) {
        if (!p.achou)
            return QString();
        // A null or empty document keeps its name in the record, but the archive cannot hold it.
        if (p.conteudoNulo || p.conteudo.isEmpty()) {
            p.faltou = true;
            return m_saida->reservaMembro(p.arquivo, p.membro);
        }
        return m_saida->guardaMembro(p.arquivo, p.membro, p.conteudo);
    }
    // The one place that decides by the run's attachment source.
    switch (m_ctx.dados().anexos) {
    case TUsaAnexosCadObra::uaNaoUsa:
        if (p.soDireto)
            return std::nullopt;
        return QString();
    case TUsaAnexosCadObra::uaFileManager: {
        // The name goes into the record even when the document was not delivered; faltou then
        // makes emite log it.
        const TSaidaRegistros::TMembro m = m_saida->exportaDireto({p.arquivo, p.registro, p.id, p.membro});
        p.faltou = !m.entregue;
        return m.nome;
    }
    case TUsaAnexosCadObra::uaTrevant: {
        // The document-flow server delivers only documents signed through a service.
        if (p.soDireto || !p.assinado ||
            m_ctx.dados().modoAssinatura == TModoTrabalhoAssinaturaDigital::AssinarVorm)
            return std::nullopt;
        // A signed document without a flow id gives an empty element, while a download that brings
        // nothing leaves the element out.
        if (p.idFluxo <= 0)
            return QString();
        const std::optional<QByteArray> conteudo = m_saida->baixaFluxo(p.idFluxo);
        if (!conteudo)
            return std::nullopt;
        return m_saida->guardaMembro(p.arquivo, p.membro, *conteudo);
    }
    }
    return std::nullopt;
}

// Writes the nodes in the order in which avalia added them, so each opened tag must have its
// closing node in the buffer. Answers false when a named document is missing from the archive, but
// still writes the rest of the record.
bool TEscritorRegistros::emite(TFDQuery& registro, int seq) {
    bool completo = true;
    for (size_t i = 0; i < m_usados; ++i) {
        No& n = m_nos[i];
        switch (n.tipo) {
        case No::Abre:
            m_xml->beginTag(*n.nome);
            break;
        case No::Fecha:
            m_xml->endTag();
            break;
        case No::Folha:
            m_xml->beginTag(*n.nome).text(QStringView(n.area).sliced(n.ini, n.tam)).endTag();
            break;
        case No::Documento: {
            Pedido& p = m_pedidos[n.pedido];
            if (const std::optional<QString> membro = resolve(p)) {
                m_xml->beginTag(*n.nome).text(*membro).endTag();
                if (p.faltou) {
                    documentoAusente(registro, seq, *membro);
                    completo = false;
                }
            }
            break;
        }
        }
    }
    return completo;
}

// Unlike recusa, this reports a record that stays in the file.
void TEscritorRegistros::documentoAusente(TFDQuery& registro, int seq, const QString& membro) {
    // The element stays as the layout writes it; the log says what the archive lacks.
    const QString chave = chaveDo(registro, seq);
    m_ctx.erro(3, m_def.arquivo, chave,
               QStringLiteral("DOCUMENTO NÃO ENCONTRADO OU VAZIO NO REGISTRO %1: %2").arg(chave, membro),
               QStringLiteral("ANEXAR O DOCUMENTO NO CADASTRO DE ORIGEM. ") + CR +
                   QStringLiteral(" O REGISTRO FOI GERADO, MAS O ARQUIVO COMPACTADO NÃO CONTÉM ") + membro +
                   u'.');
}
