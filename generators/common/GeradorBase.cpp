#include "generators/common/GeradorBase.h"

#include "core/data/ClientDataSet.h"
#include "core/data/FDConnection.h"
#include "core/text/FormataCampo.h"
#include "core/text/QelXmlSaxBuilder.h"

#include <QDir>
#include <stdexcept>

TGeradorBase::TGeradorBase(const TPerfilExercicio& perfil, TFDConnection* conexao)
    : qryAux(conexao), QryAux2(conexao), m_perfil(perfil), m_conexao(conexao) {
    qryAux.Name = QStringLiteral("qryAux");
    QryAux2.Name = QStringLiteral("QryAux2");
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

void TGeradorBase::GeraArquivos() {
    // A run never inherits the stop flag or the attachment source of an earlier one.
    FiltroEmpresa.clear();
    setParar(false);
    decideAnexos();
    mtbGerando.Limpa();

    if (FiltroTela.EdCaminho.trimmed().isEmpty())
        throw std::runtime_error("Pasta de destino dos arquivos não informada.");

    if (FiltroTela.CbMes.trimmed() == MesFechamento()) {
        for (const QString& chave : m_perfil.chavesFechamento) {
            if (Parar())
                break;
            if (const TEntradaLayout* e = m_perfil.Localiza(chave))
                executaEntrada(*e);
        }
        return;
    }
    for (const TEntradaLayout& e : m_perfil.layouts) {
        if (Parar())
            break;
        executaEntrada(e);
    }
}

void TGeradorBase::executaEntrada(const TEntradaLayout& entrada) {
    if (entrada.escritor)
        entrada.escritor(*this);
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
    if (OnProgresso2)
        OnProgresso2(false, true, 0);
    AtualizaStatusArquivo(entrada.chave, entrada.chave, QStringLiteral("0"), 0);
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

bool TGeradorBase::ErroDataPublicacaoLDO() {
    AdicionaErro(3, QStringLiteral("LDO.xml"), QString(),
                 QStringLiteral("Data publicação LDO não pode ser vazia"),
                 QStringLiteral("Informar a Data de publicação da LDO em PPA e LDO --> programamas LDO"));
    return false;
}

bool TGeradorBase::ErroCEPFornecedor(const QString& fornecedor) {
    AdicionaErro(3, QStringLiteral("CREDFOR.xml"), QString(),
                 QStringLiteral("CEP Fornecedor não pode ser vazia"),
                 QStringLiteral("Informar  o CEP do Fornecedor ") + fornecedor);
    return false;
}

void TGeradorBase::IniciaXML(const QString& arquivo) {
    XmlDocNovo = TQelXmlSaxBuilder::Create(arquivo);
    XmlDocNovo->declaration(QelXmlEncoding::Ansi);
    XmlDocNovo->indent();
    XmlDocNovo->beginTag(QStringLiteral("Raiz"));
    QString fim = FiltroTela.DtFim;
    fim.replace(u'.', u'/');
    XmlDocNovo->beginTag(QStringLiteral("MesAnoMovimento")).text(FormataCampo("D", fim, 10)).endTag();
}

QString TGeradorBase::CondicaoCodAudesp(const QString& alias) const {
    if (FiltroTela.EdCodAudesp.trimmed().isEmpty())
        return {};
    return alias + QStringLiteral(".CODAUDESP = :CODAUDESP");
}

void TGeradorBase::BindCodAudesp(TFDQuery& q) const {
    if (!FiltroTela.EdCodAudesp.trimmed().isEmpty())
        q.ParamByName("CODAUDESP").setAsString(FiltroTela.EdCodAudesp);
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

void TGeradorBase::ExecutaEscritor(const TEscritorLayout& layout) {
    SEQ = 1;
    if (!AtualizaStatusArquivo(layout.chave, layout.chave, QStringLiteral("2"), 0))
        return;
    if (layout.testaEntidade && FiltroTela.EdDoc.trimmed().isEmpty()) {
        ErroEntidadeVazia();
        AtualizaStatusArquivo(layout.chave, layout.chave, QStringLiteral("0"), 0);
        return;
    }
    FiltroTela.LblStatusCaption = layout.legenda;
    QString status = QStringLiteral("1");
    int registros = 0;
    QString pasta = FiltroTela.EdCaminho;
    if (!pasta.endsWith(u'/'))
        pasta += u'/';
    const QString arquivo = pasta + layout.arquivo;

    qryAux.Close();
    layout.montaSQL(*this, qryAux);
    RegistraSQL(layout.nomeSQL, qryAux.SQL());
    FiltroTela.TemTagVazia = false;
    qryAux.Open();
    qryAux.First();
    const int total = qryAux.RecordCount();
    if (total > 0) {
        IniciaXML(arquivo);
        if (OnProgresso1)
            OnProgresso1(false, false, total);
        int linha = 0;
        while (!qryAux.Eof()) {
            ++linha;
            verificaTagVazia(qryAux);
            if (linha == total && FiltroTela.TemTagVazia)
                AdicionaErro(1, FiltroTela.LblStatusCaption + QStringLiteral(".xml"), QStringLiteral("0"),
                             QStringLiteral("EXISTEM TAGS VAZIAS :") + FiltroTela.LblStatusCaption +
                                 QStringLiteral("  "),
                             QStringLiteral("VERIFICAR / PREENCHER A INFORMAÇÃO DO LANÇAMENTO "));
            const int escritos = layout.escreveLinha(*this, qryAux);
            for (int k = 0; k < escritos; ++k) {
                ++registros;
                ++SEQ;
                if (OnProgresso1)
                    OnProgresso1(false, true, 0);
            }
            qryAux.Next();
        }
        XmlDocNovo->endTag();
        XmlDocNovo->save();
    } else {
        status = QStringLiteral("3");
    }
    qryAux.Close();
    if (OnProgresso2)
        OnProgresso2(false, true, 0);
    AtualizaStatusArquivo(layout.chave, layout.chave, status, registros);
    if (Parar())
        throw EGeracaoAbortada{};
}
