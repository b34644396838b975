/*
 * Turns one generation request into the court's XML files and attachment archives. GeraArquivos
 * stores the request, builds the selection table, the attachment source and the context, then
 * walks the layout keys the profile gives for the month. An entry goes to its own writer, to
 * ExecutaLayout, or to an error row. ExecutaLayout has escreveRegistros stream the main query into
 * the document, then zips the attachment folders, removes stale output and records the status. The
 * two queries, the attachment manager and the per-layout flags are shared members, so layouts must
 * run one after another.
 */
#include "generators/common/GeradorBase.h"

#include "core/data/ClientDataSet.h"
#include "core/data/FDConnection.h"
#include "core/text/FormataCampo.h"
#include "core/text/QelXmlSaxBuilder.h"
#include "generators/common/EscritorRegistros.h"
#include "generators/common/FalhaGeracao.h"
#include "generators/common/PastasAnexos.h"

#include "trial_balance/DmBalanceteAUDESP.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <stdexcept>

// The profile is kept by reference and the connection by plain pointer, so both must outlive the
// generator. The two queries are bound to that same connection.
TGeradorBase::TGeradorBase(const TPerfilExercicio& perfil, TFDConnection* conexao)
    : m_perfil(perfil), m_conexao(conexao), m_consulta(conexao), m_auxiliar(conexao) {
    m_consulta.Name = QStringLiteral("qryAux");
    m_auxiliar.Name = QStringLiteral("QryAux2");
    mtbGerando.DefineInsereAntesDaAtual(perfil.statusNovoNoTopo);
}

// Defined here because the header only forward-declares TDmBalanceteAUDESP, and the unique_ptr
// that owns it needs the complete type to destroy it.
TGeradorBase::~TGeradorBase() = default;

// Decides once per run where attachments come from and how they are signed. The two values set
// first are the answer when the request carries no sources, so a missing callback means a run
// without attachments.
void TGeradorBase::decideAnexos() {
    const TFontesAnexos& fontes = m_pedido.anexos;
    m_usaAnexos = TUsaAnexosCadObra::uaNaoUsa;
    m_modoAssinatura = TModoTrabalhoAssinaturaDigital::AssinarVorm;
    // The file server wins only with both answers true, and the flow source is then not even
    // asked. A server without permission falls through to the flow.
    if (fontes.usaServidorArquivos && fontes.usaServidorArquivos() && fontes.permissao && fontes.permissao()) {
        m_usaAnexos = TUsaAnexosCadObra::uaFileManager;
        return;
    }
    const std::shared_ptr<IFluxoAnexos> fluxo = fontes.fluxo ? fontes.fluxo() : nullptr;
    if (!fluxo)
        return;
    // This answer alone selects uaTrevant and leaves the signing mode at AssinarVorm; the tests
    // below may still change the mode.
    if (fluxo->HabilitaServidorArquivos())
        m_usaAnexos = TUsaAnexosCadObra::uaTrevant;
    // An integrated flow that does not sign keeps what was decided above. The file API is tried
    // only for a flow that is not integrated.
    if (fluxo->Integrado()) {
        if (fluxo->AssinarDocumentos()) {
            m_modoAssinatura = TModoTrabalhoAssinaturaDigital::AssinarAPITrevant;
            m_usaAnexos = TUsaAnexosCadObra::uaTrevant;
        }
    } else if (fluxo->IntegradoAPIArquivos()) {
        m_modoAssinatura = TModoTrabalhoAssinaturaDigital::AssinarAPIArquivosUsuarioVorm;
        m_usaAnexos = TUsaAnexosCadObra::uaTrevant;
    }
}

// Profile layouts get a row whether chosen or not. A chosen key that the profile does not hold
// gets none, so it is silently ignored.
void TGeradorBase::montaSelecao(const QStringList& escolhidos) {
    mtbGerarArquivos.Limpa();
    for (const TEntradaLayout& e : m_perfil.layouts)
        mtbGerarArquivos.Adiciona(e.chave, escolhidos.contains(e.chave));
    for (const QString& extra : m_perfil.linhasExtrasSelecao)
        mtbGerarArquivos.Adiciona(extra, false);
}

// The order of the preparation matters: montaSelecao and decideAnexos read the request just
// stored, and montaContexto copies the attachment choice, so it has to follow decideAnexos.
void TGeradorBase::GeraArquivos(const TPedidoGeracao& pedido, const TAcompanhamentoGeracao& acompanhamento) {
    m_pedido = pedido;
    m_acompanhamento = acompanhamento;
    m_comErro = false;
    m_temTagVazia = false;
    m_legenda.clear();
    montaSelecao(pedido.layouts);
    // A run never inherits the stop flag or the attachment source of an earlier one.
    setParar(false);
    decideAnexos();
    mtbGerando.Limpa();

    // Checked before any layout runs, because escreveRegistros adds a "/" to a folder that lacks
    // one: an empty path would become the root folder.
    if (m_pedido.pasta.trimmed().isEmpty())
        throw std::runtime_error("Pasta de destino dos arquivos não informada.");
    montaContexto();

    for (const QString& chave : m_perfil.ChavesDoMes(m_contexto->mes())) {
        // A stop seen here ends the run without an exception. A layout that reaches concluiLayout
        // with the flag set raises EGeracaoAbortada instead.
        if (Parar())
            break;
        if (const TEntradaLayout* e = m_perfil.Localiza(chave)) {
            // The error that stops the run says in which layout it stopped.
            try {
                executaEntrada(*e);
            } catch (...) {
                // The catch takes everything, so EGeracaoAbortada from concluiLayout passes
                // through here as well.
                RelancaNomeandoLayout(e->chave, e->arquivo);
            }
        }
    }
}

QString TipoDaEntidade(TFDConnection& conexao, const QString& entidade) {
    bool numero = false;
    // A code such as "12A", or one beyond the range of int, ends here with "" and the database is
    // not queried.
    const int empresa = entidade.toInt(&numero);
    if (!numero)
        return QString();
    TFDQuery q(&conexao);
    q.setSQL(QStringLiteral("SELECT TIPO FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
    q.ParamByName("EMPRESA").setAsInteger(empresa);
    q.Open();
    return q.IsEmpty() ? QString() : q.FieldByName("TIPO").AsString();
}

// Copies the request into plain data and wraps the generator's own methods as services. The
// lambdas capture this, so they are valid only while the generator lives.
void TGeradorBase::montaContexto() {
    TContextoLayout::Dados d;
    d.faixa = m_perfil.faixa;
    // Without a month nothing can be recomputed, and no file may pass for a month's.
    if (m_pedido.mes < 1 || m_pedido.mes > kMesFechamento)
        throw std::runtime_error(
            QStringLiteral("Mês de referência inválido: \"%1\".").arg(m_pedido.mes, 2, 10, QLatin1Char('0')).toStdString());
    d.mes = m_pedido.mes;
    d.dtIni = m_pedido.dtIni;
    d.dtFim = m_pedido.dtFim;
    // A year of zero or less becomes an empty text, not "0", so that it reads as not given.
    d.exercicio = m_pedido.exercicio > 0 ? QString::number(m_pedido.exercicio) : QString();
    d.entidade = m_pedido.entidade.trimmed();
    d.cnpj = m_pedido.cnpj;
    d.codAudesp = m_pedido.codAudesp;
    // The entity code must already be in the data at this point. Without a connection the type
    // keeps its initial value.
    if (m_conexao)
        d.tipoEntidade = TipoDaEntidade(*m_conexao, d.entidade);
    const TOpcoesGeracao& o = m_pedido.opcoes;
    d.mesesAnterioresProjetos = o.mesesAnterioresProjetos;
    d.somenteContratosPagamento = o.somenteContratosPagamento;
    d.saldosZerados = o.saldosZerados;
    // A type of 3 is handed on as "(3)"; zero or less gives an empty text.
    d.tipoContaCorrente = o.tipoContaCorrente > 0 ? QStringLiteral("(%1)").arg(o.tipoContaCorrente) : QString();
    // A blank prefix counts as none, but one with content keeps its spaces, unlike the entity
    // code, which is trimmed.
    d.prefixoConta = o.prefixoConta.trimmed().isEmpty() ? QString() : o.prefixoConta;
    d.anexos = m_usaAnexos;
    d.modoAssinatura = m_modoAssinatura;

    TContextoLayout::Servicos s;
    s.conexao = m_conexao;
    s.erro = [this](int seq, const QString& tipo, const QString& id, const QString& erro, const QString& solucao) {
        AdicionaErro(seq, tipo, id, erro, solucao);
    };
    s.registraSQL = [this](const QString& nome, const QString& sql) { RegistraSQL(nome, sql); };
    s.mensagem = [this](const QString& texto) { mensagem(texto); };
    // Only raises a flag: ExecutaLayout clears it before the precondition and reads it after the
    // records, so a call from either of them turns the final status into DadosIncorretos.
    s.falhou = [this] { m_falhaLayout = true; };
    s.espera = [this](const QString& texto, int posicao, int maximo) {
        if (m_acompanhamento.espera)
            m_acompanhamento.espera(texto, posicao, maximo);
    };
    // A computation supplied by the request takes precedence. The fallback creates the generator's
    // own module only when a layout first asks for a balance.
    if (m_pedido.calculaBalancete)
        s.calculaBalancete = m_pedido.calculaBalancete;
    else
        s.calculaBalancete = [this](int m, int t, const QString& e) { return calculaPeloModulo(m, t, e); };
    // Replaces the context of the previous run, so a reference obtained from Contexto() must not
    // be kept from one run to the next.
    m_contexto = std::make_unique<TContextoLayout>(std::move(d), std::move(s));
}

void TGeradorBase::mensagem(const QString& texto) {
    if (m_acompanhamento.mensagem)
        m_acompanhamento.mensagem(texto);
}

void TGeradorBase::Progresso(TProgressoGeracao::Barra barra, bool passo, int total) {
    if (m_acompanhamento.progresso)
        m_acompanhamento.progresso({barra, passo, total, m_legenda});
}

// The module is created on the first call and kept for later ones, including later runs. It is
// built on the connection, so this path requires one that is not null.
TResultadoBalancete TGeradorBase::calculaPeloModulo(int mes, int tipo, const QString& entidade) {
    if (!m_balancete) {
        m_balancete = std::make_unique<TDmBalanceteAUDESP>(*m_conexao);
        // Its stops (a chart that needs updating) must still be seen, through the run.
        m_balancete->OnMensagem = [this](const QString& texto) { mensagem(texto); };
    }
    return CalculoDoModulo(*m_balancete)(mes, tipo, entidade);
}

// The returned function refers to the module without owning it, so the module must outlive each
// copy of the function.
TCalculaBalancete CalculoDoModulo(TDmBalanceteAUDESP& modulo) {
    return [&modulo](int mes, int tipo, const QString& entidade) {
        TResultadoBalancete r;
        const bool ok = modulo.CALCULA_BALANCETE(mes, tipo, entidade);
        // Either sign is enough: a call that answers true while Interrompido() is set still counts
        // as interrupted.
        r.interrompido = !ok || modulo.Interrompido();
        r.motivo = modulo.MotivoInterrupcao();
        r.lancamentosSemData = modulo.LancamentosSemData();
        return r;
    };
}

// A writer takes precedence when an entry has both. It receives the whole generator and has to
// record its own status, which ExecutaLayout does for a definition.
void TGeradorBase::executaEntrada(const TEntradaLayout& entrada) {
    if (entrada.escritor)
        entrada.escritor(*this);
    else if (entrada.definicao)
        ExecutaLayout(*entrada.definicao);
    else
        NaoDisponivel(entrada);
}

void TGeradorBase::NaoDisponivel(const TEntradaLayout& entrada) {
    // Follows the same start and end as a real layout, so one that is not selected is passed over
    // without an error row.
    if (!AtualizaStatusArquivo(entrada.chave, entrada.chave, TStatusLayout::SendoPreenchido, 0))
        return;
    AdicionaErro(3, entrada.arquivo, QString(),
                 QStringLiteral("ARQUIVO NÃO DISPONÍVEL NESTA VERSÃO: ") + entrada.arquivo,
                 QStringLiteral("Desmarcar o arquivo ") + entrada.arquivo +
                     QStringLiteral(" ou atualizar o sistema "));
    concluiLayout(entrada.chave, TStatusLayout::DadosIncorretos, 0);
}

// The status is recorded before the stop test, so that the row of the layout just finished shows
// its result even when the exception then ends the run.
void TGeradorBase::concluiLayout(const QString& chave, TStatusLayout status, int registros) {
    Progresso(TProgressoGeracao::Barra::Todos, true, 0);
    AtualizaStatusArquivo(chave, chave, status, registros);
    if (Parar())
        throw EGeracaoAbortada{};
}

// `arquivo` is the key looked up in the selection and `elemento` the row in the status table.
// False tells the caller not to go on; final statuses pass the stop test.
bool TGeradorBase::AtualizaStatusArquivo(const QString& elemento, const QString& arquivo,
                                         TStatusLayout status, int registros) {
    const TSelecaoArquivos::Linha* sel = mtbGerarArquivos.Localiza(arquivo);
    // After "Cancelar" no layout starts; the one running still records what it wrote.
    if (Parar() && status == TStatusLayout::SendoPreenchido)
        return false;
    // A key the screen did not list counts as not selected.
    if (!sel || sel->Gerar != QLatin1String("S"))
        return false;
    if (status == TStatusLayout::SendoPreenchido) {
        mtbGerando.Adiciona(elemento);
        return true;
    }
    const int linha = mtbGerando.Localiza(elemento);
    // Having no status row to change is no refusal, so the answer stays true.
    if (linha < 0)
        return true;
    // Gerado with 12 records shows "12" and the key with ".xml". Gerado with 0 records matches
    // neither of the first two branches and is stored as DadosIncorretos with " ERRO ".
    if (status == TStatusLayout::SemInformacao)
        mtbGerando.Altera(linha, status, QStringLiteral(" VAZIO "), QStringLiteral(" - "));
    else if (status == TStatusLayout::Gerado && registros > 0)
        mtbGerando.Altera(linha, status, QString::number(registros), arquivo + QStringLiteral(".xml"));
    else
        mtbGerando.Altera(linha, TStatusLayout::DadosIncorretos, QStringLiteral(" ERRO "), QStringLiteral(" ERRO "));
    return true;
}

void TGeradorBase::RegistraSQL(const QString& arquivo, const QString& sql) {
    const auto& linha = m_acompanhamento.sql;
    if (!linha)
        return;
    linha(QStringLiteral(" "));
    linha(QStringLiteral("--############ (") + arquivo + QStringLiteral(") ############"));
    linha(QStringLiteral(" "));
    linha(sql);
    linha(QStringLiteral(" "));
    linha(QStringLiteral(" "));
}

void TGeradorBase::AdicionaErro(int seq, const QString& tipo, const QString& id, const QString& erro,
                                const QString& solucao) {
    cdsXMLErros.AdicionaErro(seq, tipo, id, erro, solucao);
    m_comErro = true;
}

bool TGeradorBase::ErroEntidadeVazia() {
    AdicionaErro(3, QStringLiteral("LDO.xml"), QString(),
                 QStringLiteral(
                     "Entidade Contábil VAZIA para gerar PPA/LDO/LOA/CDDR/Fornecedor/Balancete/Responsável"),
                 QStringLiteral("Informar aba >> Gerador de Arquivos >>  Entidade Contábil "));
    // The constant false lets a caller report the error and give up in one return statement.
    return false;
}

// Looks for the first empty column and then stays set, so later rows are no longer scanned.
// escreveRegistros clears the flag before it opens the next query.
void TGeradorBase::verificaTagVazia(TFDQuery& q) {
    if (m_temTagVazia)
        return;
    const int n = q.FieldCount();
    for (int c = 0; c < n; ++c) {
        // Null counts as empty for any type, whereas blanks count only in text columns: "  " in a
        // string is empty, 0 in a number is not.
        if (q.currentIsNull(c)) {
            m_temTagVazia = true;
            return;
        }
        switch (q.FieldDefs()[c].DataType) {
        case TFieldType::ftString:
        case TFieldType::ftFixedChar:
        case TFieldType::ftMemo:
            if (q.Fields(c).AsString().trimmed().isEmpty()) {
                m_temTagVazia = true;
                return;
            }
            break;
        default:
            break; // a value that is not null is never empty as text
        }
    }
}

// Records of one row: the document, the second query, the attachments of the row.
class TGeradorBase::Saida : public TSaidaRegistros {
public:
    // One object serves all rows of a document. It holds references to locals of escreveRegistros
    // and must not outlive that call.
    Saida(TGeradorBase& g, IQelXmlSaxBuilder& x, TPastasAnexos& pastas, int seq)
        : m_g(g), m_x(x), m_pastas(pastas), m_seq(seq) {}
    IQelXmlSaxBuilder& xml() override { return m_x; }
    int seq() const override { return m_seq; }
    TFDQuery& auxiliar() override { return m_g.m_auxiliar; }

    // Has three outcomes: nothing for a row without document id or manager, a reserved name marked
    // false when the content is missing, and a stored member marked true.
    TMembro exportaDireto(const TDocumentoAnexo& d) override {
        if (d.id <= 0)
            return {};
        IGestorAnexos* gestor = m_g.gestorDoRegistro(d.registro);
        if (!gestor)
            return {};
        // An empty document is no document: the court would get a file it cannot open.
        const std::optional<QByteArray> conteudo = gestor->GetArquivo(d.id);
        // The name is taken although no file is written. A later document with content and the
        // same name, say "DOC.PDF", then becomes "DOC_2.PDF" and cannot pass for the missing one.
        if (!conteudo || conteudo->isEmpty())
            return {m_pastas.reserva(d.arquivo, d.membro), false};
        return {m_pastas.guarda(d.arquivo, d.membro, *conteudo), true};
    }
    // No source, no flow, a failed download and an empty file all give the same answer, nullopt,
    // so the caller has a single case to handle.
    std::optional<QByteArray> baixaFluxo(qint64 id) override {
        const auto& fonte = m_g.m_pedido.anexos.fluxo;
        const std::shared_ptr<IFluxoAnexos> fluxo = fonte ? fonte() : nullptr;
        if (!fluxo)
            return std::nullopt;
        std::optional<QByteArray> r = fluxo->DownloadArquivo(id);
        if (r && r->isEmpty())
            return std::nullopt;
        return r;
    }
    QString guardaMembro(int arquivo, const QString& membro, const QByteArray& conteudo) override {
        return m_pastas.guarda(arquivo, membro, conteudo);
    }
    QString reservaMembro(int arquivo, const QString& membro) override {
        return m_pastas.reserva(arquivo, membro);
    }
    void falhou() override { m_falhou = true; }
    bool falhouAlguma() const { return m_falhou; }
    // Must be called before each row. The -1 means the writer gave no count; without the reset a
    // row would advance by the count of the row before it.
    void proximo(int seq) {
        m_seq = seq;
        m_numeracao = -1;
    }
    void numeracao(int n) override { m_numeracao = n; }
    // Running numbers the row took: its records unless the writer said otherwise.
    int numeros(int registros) const { return m_numeracao < 0 ? registros : m_numeracao; }

private:
    TGeradorBase& m_g;
    IQelXmlSaxBuilder& m_x;
    TPastasAnexos& m_pastas;
    int m_seq;
    // Not reset by proximo: one failed row marks the whole layout.
    bool m_falhou = false;
    int m_numeracao = -1;
};

// The pointer stays owned by the cache and is valid until a call for another record, or the end of
// the layout, replaces it.
IGestorAnexos* TGeradorBase::gestorDoRegistro(const TRegistroAnexos& r) {
    // A record that does not qualify has no manager: no other record's documents may reach it.
    if (r.tabela.isEmpty()) {
        m_gestor = {};
        return nullptr;
    }
    if (m_gestor.gestor && m_gestor.registro.tabela == r.tabela && m_gestor.registro.campo == r.campo &&
        m_gestor.registro.pastaRaiz == r.pastaRaiz && m_gestor.registro.chave == r.chave)
        return m_gestor.gestor.get();
    // Emptied before the new manager is created, so a failure below cannot leave the old manager
    // in use.
    m_gestor = {};
    const TCriaGestorAnexos& cria = m_pedido.anexos.criaGestor;
    if (!cria)
        return nullptr;
    try {
        m_gestor.gestor = cria(r);
    } catch (const std::exception& e) {
        // The user hears the store's own words; the error still ends the run.
        mensagem(QString::fromStdString(e.what()));
        throw;
    }
    // Stored only after the creation succeeded. If the factory gave null, the next call finds no
    // manager to reuse and tries again.
    m_gestor.registro = r;
    return m_gestor.gestor.get();
}

// Frames one definition from start test to final status. A layout not selected, or one met after a
// stop, leaves before any folder or query is touched.
void TGeradorBase::ExecutaLayout(const TDefinicaoLayout& layout) {
    if (!AtualizaStatusArquivo(layout.chave, layout.chave, TStatusLayout::SendoPreenchido, 0))
        return;
    std::vector<TArquivoAnexos> arquivos;
    // Archives whose ranges do not cover this run are dropped here, so they get neither a folder
    // nor a zip, and no stale one is searched for.
    for (const TArquivoAnexos& a : layout.arquivos)
        if (m_contexto->em(a.faixas))
            arquivos.push_back(a);
    if (layout.testaEntidade && m_pedido.cnpj.trimmed().isEmpty()) {
        ErroEntidadeVazia();
        // Neither its file nor its archives are made: last run's must not stay as this month's.
        QStringList nomes{layout.arquivo};
        for (const TArquivoAnexos& a : arquivos)
            nomes << NomeArquivoCompactado(a.nome);
        TStatusLayout status = TStatusLayout::DadosIncorretos;
        removeAnteriores(layout, nomes, status);
        AtualizaStatusArquivo(layout.chave, layout.chave, status, 0);
        return;
    }
    // The archives are made from here on, also when the layout writes nothing. After an error the
    // folders go without an archive, so that no archive of a failed layout looks complete, and
    // whatever an earlier run left stays untouched (the run reports the failure).
    TPastasAnexos pastas(arquivos);
    // Also cleared at the start because an exception in an earlier layout skips the release below,
    // and that manager came from the earlier run's request.
    m_gestor = {};
    DefineLegenda(layout.legenda);
    TStatusLayout status = TStatusLayout::DadosIncorretos;
    int registros = 0;
    // Has to precede the precondition, which receives the context and may already report a failure
    // through it.
    m_falhaLayout = false;
    bool gravou = false;
    const bool aceito = !layout.precondicao || layout.precondicao(*m_contexto);
    if (aceito)
        status = escreveRegistros(layout, pastas, registros, gravou);
    // What was left out before the query is missing from the file (or from "no data"): never a
    // success.
    if (m_falhaLayout)
        status = TStatusLayout::DadosIncorretos;
    // Comes before the status is recorded: when an archive cannot be written this throws, and the
    // layout is never shown as generated.
    pastas.conclui(m_pedido.pasta);
    m_gestor = {};
    // No rows, a refused precondition, a stopped computation, a row that ended the layout.
    if (!gravou)
        removeAnteriores(layout, {layout.arquivo}, status);
    // A layout that refused to run may leave its row as it was ("being generated").
    if (!aceito && layout.recusaMantemStatus)
        return;
    concluiLayout(layout.chave, status, registros);
}

void TGeradorBase::removeAnteriores(const TDefinicaoLayout& layout, const QStringList& nomes, TStatusLayout& status) {
    QDir pasta(m_pedido.pasta);
    // On the court's side names are compared without letter case: every spelling is the same file.
    for (const QString& nome : nomes) {
        // entryList treats the name as a wildcard pattern and ignores letter case here, so
        // "LDO.xml" also finds "ldo.XML". The comparison below drops matches that are not the same
        // name.
        for (const QString& achado : pasta.entryList({nome}, QDir::Files | QDir::Hidden | QDir::System)) {
            if (achado.compare(nome, Qt::CaseInsensitive) != 0)
                continue;
            QFile f(pasta.filePath(achado));
            if (f.remove())
                continue;
            AdicionaErro(3, layout.arquivo, QString(),
                         QStringLiteral("NÃO FOI POSSÍVEL APAGAR O ARQUIVO ANTERIOR ") + achado + QStringLiteral(": ") +
                             f.errorString(),
                         QStringLiteral("APAGAR O ARQUIVO ") + pasta.filePath(achado) +
                             QStringLiteral(" ANTES DE ENTREGAR OS ARQUIVOS: ELE NÃO FOI GERADO NESTA EXECUÇÃO."));
            status = TStatusLayout::DadosIncorretos;
        }
    }
}

// Walks the main query once and writes its rows. `registros` counts records for the grid, while
// `seq` is the running number for the next row; the two advance separately.
TStatusLayout TGeradorBase::escreveRegistros(const TDefinicaoLayout& layout, TPastasAnexos& pastas,
                                             int& registros, bool& gravou) {
    const TContextoLayout& ctx = *m_contexto;
    TStatusLayout status = TStatusLayout::Gerado;
    int seq = 1;
    QString pasta = m_pedido.pasta;
    if (!pasta.endsWith(u'/'))
        pasta += u'/';
    const QString arquivo = pasta + layout.arquivo;

    TFDQuery& q = m_consulta;
    // The query is shared between layouts and may still be open if an earlier one ended in an
    // exception.
    q.Close();
    PreparaConsulta(layout, ctx, q);
    // Traced before the query is opened, so a statement that then fails is already in the trace.
    RegistraSQL(layout.nomeSQL, q.SQL());
    m_temTagVazia = false;
    q.Open();
    q.First();
    // Must be the full number of rows, as the loop recognises the last row by comparing its
    // counter with it.
    const int total = q.RecordCount();
    if (total > 0) {
        std::shared_ptr<IQelXmlSaxBuilder> xml = TQelXmlSaxBuilder::Create(arquivo);
        xml->declaration(QelXmlEncoding::Ansi);
        xml->indent();
        xml->beginTag(QStringLiteral("Raiz"));
        const QString fim = m_pedido.dtFim.toString(QStringLiteral("dd/MM/yyyy"));
        xml->beginTag(QStringLiteral("MesAnoMovimento")).text(FormataCampo("D", fim, 10)).endTag();
        Progresso(TProgressoGeracao::Barra::Parte, false, total);
        Saida saida(*this, *xml, pastas, seq);
        // A detail created for the context takes precedence over the fixed one. It is made once,
        // before the first row, so it can carry state from row to row.
        const TDetalheLinha detalhe = layout.criaDetalhe ? layout.criaDetalhe(ctx) : layout.detalhe;
        TEscritorRegistros escritor(layout, ctx, q, *xml, saida);
        bool falhou = false;
        bool encerrado = false;
        int linha = 0;
        while (!q.Eof()) {
            ++linha;
            verificaTagVazia(q);
            // Reported at the last row to give one warning per layout: a blank in row 2 of 5 is
            // reported at row 5. The scan precedes aceitaLinha, so blanks in rejected rows count
            // too.
            if (linha == total && m_temTagVazia)
                AdicionaErro(1, m_legenda + QStringLiteral(".xml"), QStringLiteral("0"),
                             QStringLiteral("EXISTEM TAGS VAZIAS :") + m_legenda + QStringLiteral("  "),
                             QStringLiteral("VERIFICAR / PREENCHER A INFORMAÇÃO DO LANÇAMENTO "));
            // A row that ends the layout leaves no file behind, whatever came before it.
            if (layout.encerraEm && layout.encerraEm(ctx, q)) {
                encerrado = true;
                break;
            }
            int escritos = 0;
            int numeros = 0;
            saida.proximo(seq);
            // A rejected row leaves both counts at 0, so the next accepted row gets the same
            // number and the sequence has no gap.
            if (!layout.aceitaLinha || layout.aceitaLinha(ctx, q)) {
                if (detalhe) {
                    escritos = detalhe(ctx, q, saida);
                    numeros = saida.numeros(escritos);
                } else {
                    const TEscritorRegistros::TResultado r = escritor.escreve(seq);
                    escritos = r.registros;
                    numeros = r.numeros;
                    // A refused record counts as a failure too, and a later good row does not
                    // clear it.
                    falhou = falhou || r.falhou || r.recusado;
                }
                // Runs after the row was written and only if it gave records. A failed check does
                // not take them out of the file; it only makes the final status DadosIncorretos.
                if (escritos > 0 && layout.valida && !layout.valida(ctx, q))
                    saida.falhou();
            }
            registros += escritos;
            // A row with 2 records and numeracao(1) adds 2 to the total but moves the sequence
            // from 5 to 6.
            seq += numeros;
            for (int k = 0; k < escritos; ++k)
                Progresso(TProgressoGeracao::Barra::Parte, true, 0);
            q.Next();
        }
        // The document is dropped without save and the records counted so far are taken back.
        // Since `gravou` stays false, ExecutaLayout then removes the file of an earlier run.
        if (encerrado) {
            status = TStatusLayout::DadosIncorretos;
            registros = 0;
        } else {
            xml->endTag();
            xml->save();
            // Set even when a row failed: the new file stays in the folder while its status row
            // shows the error.
            gravou = true;
            if (falhou || saida.falhouAlguma())
                status = TStatusLayout::DadosIncorretos;
        }
    } else {
        // The callback may still report a failure through the context, in which case ExecutaLayout
        // replaces this status.
        status = TStatusLayout::SemInformacao;
        if (layout.semRegistros)
            layout.semRegistros(ctx);
    }
    // Both queries are released here because the next layout uses the same two objects.
    q.Close();
    m_auxiliar.Close();
    return status;
}
