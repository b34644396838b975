#include "generators/common/GeradorBase.h"

#include "core/data/ClientDataSet.h"
#include "core/RotinasGerais.h"
#include "generators/common/FalhaGeracao.h"
#include "generators/common/PastasAnexos.h"
#include "core/data/FDConnection.h"
#include "core/text/FormataCampo.h"
#include "core/text/QelXmlSaxBuilder.h"
#include "generators/common/EscritorRegistros.h"
#include "generators/common/PastasAnexos.h"

#include "trial_balance/DmBalanceteAUDESP.h"

#include <QDate>
#include <QDir>
#include <stdexcept>

TGeradorBase::TGeradorBase(const TPerfilExercicio& perfil, TFDConnection* conexao)
    : m_perfil(perfil), m_conexao(conexao), m_consulta(conexao), m_auxiliar(conexao) {
    m_consulta.Name = QStringLiteral("qryAux");
    m_auxiliar.Name = QStringLiteral("QryAux2");
}

TGeradorBase::~TGeradorBase() = default;

void TGeradorBase::decideAnexos() {
    m_usaAnexos = TUsaAnexosCadObra::uaNaoUsa;
    m_modoAssinatura = TModoTrabalhoAssinaturaDigital::AssinarVorm;
    if (UsaServidorArquivos && UsaServidorArquivos() && PermissaoAnexos && PermissaoAnexos()) {
        m_usaAnexos = TUsaAnexosCadObra::uaFileManager;
        return;
    }
    const std::shared_ptr<IFluxoAnexos> fluxo = FluxoVorm ? FluxoVorm() : nullptr;
    if (!fluxo)
        return;
    if (fluxo->HabilitaServidorArquivos())
        m_usaAnexos = TUsaAnexosCadObra::uaTrevant;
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

namespace {

QDate data(const QString& ddmmyyyy) {
    return QDate::fromString(ddmmyyyy.trimmed(), QStringLiteral("dd.MM.yyyy"));
}

} // namespace

void TGeradorBase::GeraArquivos() {
    // A run never inherits the stop flag or the attachment source of an earlier one.
    setParar(false);
    decideAnexos();
    mtbGerando.Limpa();

    if (FiltroTela.EdCaminho.trimmed().isEmpty())
        throw std::runtime_error("Pasta de destino dos arquivos não informada.");
    montaContexto();

    for (const QString& chave : m_perfil.ChavesDoMes(m_contexto->mes())) {
        if (Parar())
            break;
        if (const TEntradaLayout* e = m_perfil.Localiza(chave)) {
            // The error that stops the run says in which layout it stopped.
            try {
                executaEntrada(*e);
            } catch (...) {
                RelancaNomeandoLayout(e->chave, e->arquivo);
            }
        }
    }
}

QString TipoDaEntidade(TFDConnection& conexao, const QString& entidade) {
    bool numero = false;
    const int empresa = entidade.toInt(&numero);
    if (!numero)
        return QString();
    TFDQuery q(&conexao);
    q.setSQL(QStringLiteral("SELECT TIPO FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
    q.ParamByName("EMPRESA").setAsInteger(empresa);
    q.Open();
    return q.IsEmpty() ? QString() : q.FieldByName("TIPO").AsString();
}

void TGeradorBase::montaContexto() {
    TContextoLayout::Dados d;
    d.faixa = m_perfil.faixa;
    const std::optional<int> mes = NumeroMes(FiltroTela.Mes);
    // Without a month nothing can be recomputed, and no file may pass for a month's.
    if (!mes)
        throw std::runtime_error(
            QStringLiteral("Mês de referência inválido: \"%1\".").arg(FiltroTela.Mes).toStdString());
    d.mes = *mes;
    d.dtIni = data(FiltroTela.DtIni);
    d.dtFim = data(FiltroTela.DtFim);
    d.exercicio = FiltroTela.Mexer;
    d.entidade = FiltroTela.EdEmpresa.trimmed();
    d.cnpj = FiltroTela.EdDoc;
    d.codAudesp = FiltroTela.EdCodAudesp;
    if (m_conexao)
        d.tipoEntidade = TipoDaEntidade(*m_conexao, d.entidade);
    d.mesesAnterioresProjetos = FiltroTela.ckMesAntProj;
    d.somenteContratosPagamento = FiltroTela.ckCtrPag;
    d.saldosZerados = FiltroTela.ckGerarSaldoZerado;
    d.tipoContaCorrente = FiltroTela.especific;
    d.prefixoConta = FiltroTela.contacontab;
    d.anexos = m_usaAnexos;
    d.modoAssinatura = m_modoAssinatura;

    TContextoLayout::Servicos s;
    s.conexao = m_conexao;
    s.erro = [this](int seq, const QString& tipo, const QString& id, const QString& erro, const QString& solucao) {
        AdicionaErro(seq, tipo, id, erro, solucao);
    };
    s.registraSQL = [this](const QString& nome, const QString& sql) { RegistraSQL(nome, sql); };
    s.mensagem = [this](const QString& texto) {
        if (OnMensagem)
            OnMensagem(texto);
    };
    if (CalculaBalancete)
        s.calculaBalancete = CalculaBalancete;
    else
        s.calculaBalancete = [this](int m, int t, const QString& e) { return calculaPeloModulo(m, t, e); };
    m_contexto = std::make_unique<TContextoLayout>(std::move(d), std::move(s));
}

TResultadoBalancete TGeradorBase::calculaPeloModulo(int mes, int tipo, const QString& entidade) {
    TDmBalanceteAUDESP* modulo = DmBalanceteAUDESP;
    if (!modulo) {
        if (!m_balancete) {
            m_balancete = std::make_unique<TDmBalanceteAUDESP>(*m_conexao);
            // Its stops (a chart that needs updating) must still be seen, through the run.
            m_balancete->OnMensagem = [this](const QString& texto) {
                if (OnMensagem)
                    OnMensagem(texto);
            };
        }
        modulo = m_balancete.get();
    }
    TResultadoBalancete r;
    const bool ok = modulo->CALCULA_BALANCETE(mes, tipo, entidade);
    r.interrompido = !ok || modulo->Interrompido();
    r.motivo = modulo->MotivoInterrupcao();
    r.lancamentosSemData = modulo->LancamentosSemData();
    return r;
}

void TGeradorBase::executaEntrada(const TEntradaLayout& entrada) {
    if (entrada.escritor)
        entrada.escritor(*this);
    else if (entrada.definicao)
        ExecutaLayout(*entrada.definicao);
    else
        NaoDisponivel(entrada);
}

void TGeradorBase::NaoDisponivel(const TEntradaLayout& entrada) {
    if (!AtualizaStatusArquivo(entrada.chave, entrada.chave, QStringLiteral("2"), 0))
        return;
    AdicionaErro(3, entrada.arquivo, QString(),
                 QStringLiteral("ARQUIVO NÃO DISPONÍVEL NESTA VERSÃO: ") + entrada.arquivo,
                 QStringLiteral("Desmarcar o arquivo ") + entrada.arquivo +
                     QStringLiteral(" ou atualizar o sistema "));
    concluiLayout(entrada.chave, QStringLiteral("0"), 0);
}

void TGeradorBase::concluiLayout(const QString& chave, const QString& status, int registros) {
    if (OnProgresso2)
        OnProgresso2(false, true, 0);
    AtualizaStatusArquivo(chave, chave, status, registros);
    if (Parar())
        throw EGeracaoAbortada{};
}

bool TGeradorBase::AtualizaStatusArquivo(const QString& elemento, const QString& arquivo,
                                         const QString& status, int registros) {
    const TSelecaoArquivos::Linha* sel = mtbGerarArquivos.Localiza(arquivo);
    // After "Cancelar" no layout starts; the one running still records what it wrote.
    if (Parar() && status == QLatin1String("2"))
        return false;
    // A key the screen did not list counts as not selected.
    if (!sel || sel->Gerar != QLatin1String("S"))
        return false;
    if (status == QLatin1String("2")) {
        mtbGerando.Adiciona(elemento);
        return true;
    }
    const int linha = mtbGerando.Localiza(elemento);
    if (linha < 0)
        return true;
    if (status == QLatin1String("3"))
        mtbGerando.Altera(linha, 3, QStringLiteral(" VAZIO "), QStringLiteral(" - "));
    else if (status == QLatin1String("1") && registros > 0)
        mtbGerando.Altera(linha, 1, QString::number(registros), arquivo + QStringLiteral(".xml"));
    else
        mtbGerando.Altera(linha, 0, QStringLiteral(" ERRO "), QStringLiteral(" ERRO "));
    return true;
}

void TGeradorBase::RegistraSQL(const QString& arquivo, const QString& sql) {
    if (!EventMemo)
        return;
    EventMemo(QStringLiteral(" "));
    EventMemo(QStringLiteral("--############ (") + arquivo + QStringLiteral(") ############"));
    EventMemo(QStringLiteral(" "));
    EventMemo(sql);
    EventMemo(QStringLiteral(" "));
    EventMemo(QStringLiteral(" "));
}

void TGeradorBase::AdicionaErro(int seq, const QString& tipo, const QString& id, const QString& erro,
                                const QString& solucao) {
    cdsXMLErros.AdicionaErro(seq, tipo, id, erro, solucao);
    FiltroTela.ComErro = true;
}

bool TGeradorBase::ErroEntidadeVazia() {
    AdicionaErro(3, QStringLiteral("LDO.xml"), QString(),
                 QStringLiteral(
                     "Entidade Contábil VAZIA para gerar PPA/LDO/LOA/CDDR/Fornecedor/Balancete/Responsável"),
                 QStringLiteral("Informar aba >> Gerador de Arquivos >>  Entidade Contábil "));
    return false;
}

void TGeradorBase::verificaTagVazia(TFDQuery& q) {
    if (FiltroTela.TemTagVazia)
        return;
    const int n = q.FieldCount();
    for (int c = 0; c < n; ++c) {
        if (q.currentIsNull(c)) {
            FiltroTela.TemTagVazia = true;
            return;
        }
        switch (q.FieldDefs()[c].DataType) {
        case TFieldType::ftString:
        case TFieldType::ftFixedChar:
        case TFieldType::ftMemo:
            if (q.Fields(c).AsString().trimmed().isEmpty()) {
                FiltroTela.TemTagVazia = true;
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
    Saida(TGeradorBase& g, IQelXmlSaxBuilder& x, TPastasAnexos& pastas, int seq)
        : m_g(g), m_x(x), m_pastas(pastas), m_seq(seq) {}
    IQelXmlSaxBuilder& xml() override { return m_x; }
    int seq() const override { return m_seq; }
    TFDQuery& auxiliar() override { return m_g.m_auxiliar; }

    QString exportaDireto(const TDocumentoAnexo& d) override {
        if (d.id <= 0)
            return QString();
        IGestorAnexos* gestor = m_g.gestorDoRegistro(d.registro);
        if (!gestor)
            return QString();
        const QString nome = NomeMembroSeguro(d.membro);
        if (const std::optional<QByteArray> conteudo = gestor->GetArquivo(d.id))
            m_pastas.guarda(d.arquivo, nome, *conteudo);
        return nome;
    }
    std::optional<QByteArray> baixaFluxo(qint64 id) override {
        const std::shared_ptr<IFluxoAnexos> fluxo = m_g.FluxoVorm ? m_g.FluxoVorm() : nullptr;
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
    void falhou() override { m_falhou = true; }
    bool falhouAlguma() const { return m_falhou; }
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
    bool m_falhou = false;
    int m_numeracao = -1;
};

IGestorAnexos* TGeradorBase::gestorDoRegistro(const TRegistroAnexos& r) {
    // A record that does not qualify has no manager: no other record's documents may reach it.
    if (r.tabela.isEmpty()) {
        m_gestor = {};
        return nullptr;
    }
    if (m_gestor.gestor && m_gestor.registro.tabela == r.tabela && m_gestor.registro.campo == r.campo &&
        m_gestor.registro.pastaRaiz == r.pastaRaiz && m_gestor.registro.chave == r.chave)
        return m_gestor.gestor.get();
    m_gestor = {};
    if (!CriaGestorAnexos)
        return nullptr;
    try {
        m_gestor.gestor = CriaGestorAnexos(r);
    } catch (const std::exception& e) {
        // The user hears the store's own words; the error still ends the run.
        if (OnMensagem)
            OnMensagem(QString::fromStdString(e.what()));
        throw;
    }
    m_gestor.registro = r;
    return m_gestor.gestor.get();
}

void TGeradorBase::ExecutaLayout(const TDefinicaoLayout& layout) {
    if (!AtualizaStatusArquivo(layout.chave, layout.chave, QStringLiteral("2"), 0))
        return;
    if (layout.testaEntidade && FiltroTela.EdDoc.trimmed().isEmpty()) {
        ErroEntidadeVazia();
        AtualizaStatusArquivo(layout.chave, layout.chave, QStringLiteral("0"), 0);
        return;
    }
    // The archives are made from here on, also when the layout writes nothing. After an error the
    // folders go without an archive, so that no archive of a failed layout looks complete.
    std::vector<TArquivoAnexos> arquivos;
    for (const TArquivoAnexos& a : layout.arquivos)
        if (m_contexto->em(a.faixas))
            arquivos.push_back(a);
    TPastasAnexos pastas(arquivos);
    m_gestor = {};
    FiltroTela.LblStatusCaption = layout.legenda;
    QString status = QStringLiteral("0");
    int registros = 0;
    const bool aceito = !layout.precondicao || layout.precondicao(*m_contexto);
    if (aceito)
        status = escreveRegistros(layout, pastas, registros);
    pastas.conclui(FiltroTela.EdCaminho);
    m_gestor = {};
    // A layout that refused to run may leave its row as it was ("being generated").
    if (!aceito && layout.recusaMantemStatus)
        return;
    concluiLayout(layout.chave, status, registros);
}

QString TGeradorBase::escreveRegistros(const TDefinicaoLayout& layout, TPastasAnexos& pastas, int& registros) {
    const TContextoLayout& ctx = *m_contexto;
    QString status = QStringLiteral("1");
    int seq = 1;
    QString pasta = FiltroTela.EdCaminho;
    if (!pasta.endsWith(u'/'))
        pasta += u'/';
    const QString arquivo = pasta + layout.arquivo;

    TFDQuery& q = m_consulta;
    q.Close();
    PreparaConsulta(layout, ctx, q);
    RegistraSQL(layout.nomeSQL, q.SQL());
    FiltroTela.TemTagVazia = false;
    q.Open();
    q.First();
    const int total = q.RecordCount();
    if (total > 0) {
        std::shared_ptr<IQelXmlSaxBuilder> xml = TQelXmlSaxBuilder::Create(arquivo);
        xml->declaration(QelXmlEncoding::Ansi);
        xml->indent();
        xml->beginTag(QStringLiteral("Raiz"));
        QString fim = FiltroTela.DtFim;
        fim.replace(u'.', u'/');
        xml->beginTag(QStringLiteral("MesAnoMovimento")).text(FormataCampo("D", fim, 10)).endTag();
        if (OnProgresso1)
            OnProgresso1(false, false, total);
        Saida saida(*this, *xml, pastas, seq);
        const TDetalheLinha detalhe = layout.criaDetalhe ? layout.criaDetalhe(ctx) : layout.detalhe;
        TEscritorRegistros escritor(layout, ctx, q, *xml, saida);
        bool falhou = false;
        bool encerrado = false;
        int linha = 0;
        while (!q.Eof()) {
            ++linha;
            verificaTagVazia(q);
            if (linha == total && FiltroTela.TemTagVazia)
                AdicionaErro(1, FiltroTela.LblStatusCaption + QStringLiteral(".xml"), QStringLiteral("0"),
                             QStringLiteral("EXISTEM TAGS VAZIAS :") + FiltroTela.LblStatusCaption +
                                 QStringLiteral("  "),
                             QStringLiteral("VERIFICAR / PREENCHER A INFORMAÇÃO DO LANÇAMENTO "));
            // A row that ends the layout leaves no file behind, whatever came before it.
            if (layout.encerraEm && layout.encerraEm(ctx, q)) {
                encerrado = true;
                break;
            }
            int escritos = 0;
            int numeros = 0;
            saida.proximo(seq);
            if (!layout.aceitaLinha || layout.aceitaLinha(ctx, q)) {
                if (detalhe) {
                    escritos = detalhe(ctx, q, saida);
                    numeros = saida.numeros(escritos);
                } else {
                    const TEscritorRegistros::TResultado r = escritor.escreve(seq);
                    escritos = r.registros;
                    numeros = r.numeros;
                    falhou = falhou || r.falhou || r.recusado;
                }
                if (escritos > 0 && layout.valida && !layout.valida(ctx, q))
                    saida.falhou();
            }
            registros += escritos;
            seq += numeros;
            for (int k = 0; k < escritos; ++k)
                if (OnProgresso1)
                    OnProgresso1(false, true, 0);
            q.Next();
        }
        if (encerrado) {
            status = QStringLiteral("0");
            registros = 0;
        } else {
            xml->endTag();
            xml->save();
            if (falhou || saida.falhouAlguma())
                status = QStringLiteral("0");
        }
    } else {
        status = QStringLiteral("3");
        if (layout.semRegistros)
            layout.semRegistros(ctx);
    }
    q.Close();
    m_auxiliar.Close();
    return status;
}
