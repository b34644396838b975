/*
 * Talks to the document store over HTTP along two paths. Operations on registers, folders and
 * flags build a TTrevantRequest through novaRequisicao and read an id or a success flag from the
 * JSON answer, while uploads and downloads build a THttpPedido through novoClienteHttp. The ids
 * chain together: the one from NovoCadastro goes into a folder's Cadastro, and a folder's id goes
 * into a file's Pasta. TTrevantFiles holds no data, so address and token are read from the shared
 * configuration for each request. Whether a failure raises or comes back as 0 or false differs by
 * operation.
 */
#include "attachments/document_flow/TrevantFiles.h"

#include "attachments/http/HttpCliente.h"
#include "attachments/http/TrevantConfig.h"
#include "attachments/http/TrevantRequest.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QUuid>

#include <atomic>

namespace {

// Milliseconds, shared by the whole process. Each transfer reads it while its request is being
// built, so a change reaches later transfers and not those already prepared. It is atomic because
// the static setter may run on one thread while another starts a transfer.
std::atomic<long> tempoLimite{900000};

QString api() {
    return TTrevantConfig::GetInstance().TrevantApiUrl();
}

// A request with the user's token, or with the deployment's fallback login when there is none.
TTrevantRequest novaRequisicao() {
    // A token made only of blanks counts as no token.
    const bool comToken = !TTrevantConfig::GetInstance().AccessToken().trimmed().isEmpty();
    TTrevantRequest r(comToken);
    if (!comToken) {
        const TConfiguracaoFluxo c = ConfiguracaoFluxo();
        r.BasicAuthentication(c.usuarioArquivos, c.senhaArquivos);
    }
    r.BaseURL(api());
    return r;
}

// The own client of the content transfers: long time-outs and the same authentication.
THttpPedido novoClienteHttp(const QString& recurso, const QByteArray& tipoConteudo) {
    THttpPedido p;
    // Address and resource are joined with nothing between them, and the resources here start
    // without a slash, so the API address must end with one.
    p.url = CodificaUrl(api() + recurso);
    PreparaPedidoArquivos(p, TTrevantConfig::GetInstance().AccessToken(), tempoLimite.load());
    // Uploads pass an empty type: a multipart Content-Type has to name the boundary between the
    // parts, which is not known here.
    if (!tipoConteudo.isEmpty())
        DefineCabecalho(p, "Content-Type", tipoConteudo);
    return p;
}

// Never returns, so callers may treat the lines after it as the success path. An answer that is
// not JSON raises its HTTP status line. An array of objects raises all its messages, one per line:
// [{"error":"A"},{"error":"B"}] becomes "A", a line break, "B", and an element without "error"
// leaves an empty line. A single object raises its "error", or an empty text if it has none.
[[noreturn]] void verificarErro(const THttpResposta& r) {
    if (r.tipoMidia() != "application/json")
        throw ETrevant(QString::fromUtf8(r.linhaStatus));
    const QByteArray t = r.corpo.trimmed();
    if (t.startsWith("[{")) {
        const auto a = StrToJSONArray(t);
        if (!a)
            throw ETrevant(MsgJsonInvalido);
        QStringList erros;
        for (const json& e : *a)
            erros << (e.is_object() && e.contains("error") ? TextoJson(e["error"]) : QString());
        throw ETrevant(erros.join(QStringLiteral("\r\n")));
    }
    const auto o = StrToJSONObject(t);
    if (!o)
        throw ETrevant(MsgJsonInvalido);
    throw ETrevant(o->contains("error") ? TextoJson((*o)["error"]) : QString());
}

// The failure of the operations that raise: the answer's "error", else its text.
[[noreturn]] void falha(TTrevantRequest& r) {
    throw ETrevant(ErroDaResposta(r.RawBytes(), r.Content()));
}

// Reads an id from a successful answer. A missing member raises instead of giving 0, because the
// callers already use 0 for a refused request.
qint64 chave(TTrevantRequest& r, const char* nome) {
    const json& v = r.JSONValue();
    if (!v.is_object() || !v.contains(nome))
        throw ETrevant(QStringLiteral("Resposta sem \"%1\".").arg(QLatin1String(nome)));
    return InteiroJson(v[nome]);
}

} // namespace

// Overwrites ContentType, so a caller that wants another type must assign it after this call.
void TTrevantFilesArquivo::setArquivo(const QString& caminho) {
    m_arquivo = caminho;
    ContentType = TipoMidiaArquivo(caminho);
}

json TTrevantFilesArquivo::ToJson() const {
    return {{"download_arq", Utf8(Download)},        {"alterar_arq", Utf8(Alterar)},
            {"excluir_arq", Utf8(Excluir)},          {"status_arq", Status},
            {"content_type_arq", Utf8(ContentType)}, {"cod_pas_arq", Pasta},
            {"descricao_arq", Utf8(Descricao)},      {"ocerizar_arq", Utf8(Ocerizar)},
            {"assinar_arq", Utf8(Assinar)},          {"id_arq", Id}};
}

TTrevantFilesPasta::TTrevantFilesPasta() {
    // The clock is read once, so that date and time belong to the same moment even around
    // midnight.
    const QDateTime agora = QDateTime::currentDateTime();
    Descricao = agora.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ") +
                agora.toString(QStringLiteral("HH:mm:ss"));
}

json TTrevantFilesPasta::ToJson() const {
    return {{"descr_pas", Utf8(Descricao)}, {"cod_cad_pas", Cadastro},      {"raiz_pas", Utf8(Raiz)},
            {"alterar_pas", Utf8(Alterar)}, {"excluir_pas", Utf8(Excluir)}, {"abrir_pas", Utf8(Abrir)},
            {"criar_pas", Utf8(Criar)},     {"upload_pas", Utf8(Upload)}};
}

json TTrevantFilesCadastro::ToJson() const {
    return {{"tabela_cad", Utf8(Tabela)}, {"sistema_cad", Utf8(Sistema)}, {"origem_cad", Utf8(Origem)}};
}

void TTrevantFiles::DefineTempoLimite(long ms) {
    tempoLimite = ms;
}
long TTrevantFiles::TempoLimite() {
    return tempoLimite;
}

// Sends the content and its JSON description as two parts, and works in two modes. With `sucesso`,
// the flag tells whether the status was 200 or 204, the body is ignored and the result is 0.
// Without it, an error status raises and the answer must be an object with "cod_arq", which is
// returned.
qint64 TTrevantFiles::enviaMultipart(const QByteArray& verbo, const QString& recurso,
                                     const TTrevantFilesArquivo& a, bool* sucesso) {
    THttpPedido p = novoClienteHttp(recurso, QByteArray());
    p.metodo = verbo;
    THttpParte arquivo;
    arquivo.nome = "file";
    arquivo.caminho = a.Arquivo();
    arquivo.nomeArquivo = QFileInfo(a.Arquivo()).fileName().toUtf8();
    THttpParte dados;
    dados.nome = "json";
    dados.dados = QByteArray::fromStdString(a.ToJson().dump());
    dados.tipoConteudo = "application/json; charset=utf-8";
    dados.cabecalhos << "Content-Transfer-Encoding: 8bit";
    p.partes.push_back(arquivo);
    p.partes.push_back(dados);
    const THttpResposta r = ExecutaHttp(p);
    if (sucesso) {
        *sucesso = r.status == 200 || r.status == 204;
        return 0;
    }
    if (r.status != 200 && r.status != 201 && r.status != 204)
        verificarErro(r);
    const auto o = StrToJSONObject(r.corpo);
    if (!o)
        throw ETrevant(MsgJsonInvalido);
    if (!o->contains("cod_arq"))
        throw ETrevant(QStringLiteral("Resposta sem \"cod_arq\"."));
    return InteiroJson((*o)["cod_arq"]);
}

// An error status gives false and the service's message is dropped. An EHttpFalha is not
// translated here, unlike in NovoArquivo.
bool TTrevantFiles::AtualizarArquivo(const TTrevantFilesArquivo& arquivo) {
    bool ok = false;
    enviaMultipart("PATCH", QStringLiteral("api/files/arquivos/%1").arg(arquivo.Id), arquivo, &ok);
    return ok;
}

qint64 TTrevantFiles::NovoArquivo(const TTrevantFilesArquivo& arquivo) {
    try {
        return enviaMultipart("POST", QStringLiteral("api/files/arquivos"), arquivo, nullptr);
    } catch (const EHttpFalha&) {
        throw ETrevant(QStringLiteral("Não foi possível fazer requisições para o servidor de arquivo. "
                                      "Verifique a URL base da API externa."));
    }
}

QByteArray TTrevantFiles::baixa(const QString& recurso) {
    // No method is set, so the download relies on the default of THttpPedido.
    THttpPedido p = novoClienteHttp(recurso, "application/octed-stream");
    const THttpResposta r = ExecutaHttp(p);
    if (r.status != 200)
        verificarErro(r);
    // A web page in place of the document (a proxy's or the service's login page) is no document.
    if (r.tipoMidia() == "text/html")
        throw ETrevant(QStringLiteral("O serviço respondeu uma página em vez do documento."));
    return r.corpo;
}

QByteArray TTrevantFiles::DownloadArquivo(qint64 id) {
    return baixa(QStringLiteral("api/files/arquivos/%1/download").arg(id));
}

QByteArray TTrevantFiles::DownloadArquivoPAdES(qint64 id) {
    return baixa(QStringLiteral("api/files/arquivos/%1/download/pades").arg(id));
}

bool TTrevantFiles::AtualizarCadastro(const TTrevantFilesCadastro& cadastro) {
    TTrevantRequest r = novaRequisicao();
    // The id travels in the address because ToJson leaves it out, so cadastro.Id must be set
    // beforehand.
    r.Resource(QStringLiteral("api/files/cadastros")).ResourceSuffix(QString::number(cadastro.Id));
    r.AddBody(cadastro.ToJson());
    return r.Put();
}

qint64 TTrevantFiles::NovoCadastro(const TTrevantFilesCadastro& cadastro) {
    TTrevantRequest r = novaRequisicao();
    r.Resource(QStringLiteral("api/files/cadastros")).AddBody(cadastro.ToJson());
    return r.Post() ? chave(r, "cod_cad") : 0;
}

bool TTrevantFiles::RelacionarPastas(const QString& pai, const QString& filha) {
    TTrevantRequest r = novaRequisicao();
    r.Resource(QStringLiteral("api/files/relacionamentopastas"))
        .AddBody({{"pai_pas_rep", Utf8(pai)}, {"filho_pas_rep", Utf8(filha)}});
    return r.Post();
}

qint64 TTrevantFiles::NovaPasta(const TTrevantFilesPasta& pasta) {
    // Two requests go out: the root folder of pasta.Cadastro is looked up first, and the new
    // folder is then posted below it.
    return NovaSubPasta(pasta, GetPastaRaizId(pasta.Cadastro));
}

qint64 TTrevantFiles::NovaSubPasta(const TTrevantFilesPasta& pasta, qint64 pai) {
    TTrevantRequest r = novaRequisicao();
    r.Resource(QStringLiteral("api/files/pastas/%1").arg(pai)).AddBody(pasta.ToJson());
    return r.Post() ? chave(r, "cod_pas") : 0;
}

// Blank fields drop out of the filter and the rest must all be given as equalities. Origem "7" and
// Tabela "T" with the default Sistema give "origem_cad,eq,7;tabela_cad,eq,T;sistema_cad,eq,NUQ".
// Sistema has a default, so it filters unless the caller empties it. No match or a failed request
// gives 0.
qint64 TTrevantFiles::GetCadastroId(const TTrevantFilesCadastro& cadastro) {
    QStringList termos;
    if (!cadastro.Origem.trimmed().isEmpty())
        termos << QStringLiteral("origem_cad,eq,") + cadastro.Origem;
    if (!cadastro.Tabela.trimmed().isEmpty())
        termos << QStringLiteral("tabela_cad,eq,") + cadastro.Tabela;
    if (!cadastro.Sistema.trimmed().isEmpty())
        termos << QStringLiteral("sistema_cad,eq,") + cadastro.Sistema;
    TTrevantRequest r = novaRequisicao();
    r.Resource(QStringLiteral("api/files/cadastros"));
    if (!termos.isEmpty())
        r.AddParam(QStringLiteral("fields"), termos.join(u';'));
    if (!r.Get())
        return 0;
    const json& v = r.JSONValue();
    if (!v.is_array() || v.empty())
        return 0;
    // An ambiguous match raises, since picking one could attach folders to the wrong register.
    if (v.size() > 1)
        throw ETrevant(QStringLiteral("A consulta retornou mais de 1 cadastro!"));
    return InteiroJson(v[0].value("cod_cad", json()));
}

namespace {

// Takes the first folder of the list and ignores the others, unlike GetCadastroId. The object
// check matters because value() raises on any other JSON type.
qint64 primeiraPasta(TTrevantRequest& r) {
    if (!r.Get())
        return 0;
    const json& v = r.JSONValue();
    if (!v.is_array() || v.empty() || !v[0].is_object())
        return 0;
    return InteiroJson(v[0].value("cod_pas", json()));
}

} // namespace

qint64 TTrevantFiles::GetPastaRaizId(qint64 cadastro) {
    TTrevantRequest r = novaRequisicao();
    r.Resource(QStringLiteral("api/files/cadastros/%1/pastas").arg(cadastro))
        .AddParam(QStringLiteral("fields"), QStringLiteral("raiz_pas,eq,S"));
    // An ETrevant becomes 0, so the caller cannot tell a missing folder from a failed lookup.
    try {
        return primeiraPasta(r);
    } catch (const ETrevant&) {
        return 0;
    }
}

// Searches all folders of the register, not just the root. If several share the description, the
// service's order decides which id is returned.
qint64 TTrevantFiles::GetPastaId(const QString& descricao, qint64 cadastro) {
    TTrevantRequest r = novaRequisicao();
    r.Resource(QStringLiteral("api/files/cadastros/%1/pastas").arg(cadastro))
        .AddParam(QStringLiteral("fields"), QStringLiteral("descr_pas,eq,") + descricao);
    try {
        return primeiraPasta(r);
    } catch (const ETrevant&) {
        return 0;
    }
}

// `certificado` holds the raw bytes; they are encoded as Base64 here, so the caller must not
// encode them first.
void TTrevantFiles::AssinarArquivo(const QByteArray& certificado, const QString& senha, qint64 id) {
    TTrevantRequest r = novaRequisicao();
    r.Resource(QStringLiteral("api/files/arquivos/%1/assinar").arg(id))
        .AddBody({{"senha", Utf8(senha)}, {"certificado", certificado.toBase64().toStdString()}});
    if (!r.Post())
        throw ETrevant(r.Content());
}

namespace {

// Sends just the members to change, whereas AtualizarArquivo sends the complete description
// together with the content.
void altera(qint64 id, const json& corpo) {
    TTrevantRequest r = novaRequisicao();
    r.Resource(QStringLiteral("api/files/arquivos")).ResourceSuffix(QString::number(id)).AddBody(corpo);
    if (!r.Patch())
        falha(r);
}

void exclui(const QString& recurso) {
    TTrevantRequest r = novaRequisicao();
    r.Resource(recurso);
    if (!r.Delete())
        falha(r);
}

} // namespace

void TTrevantFiles::MarcarParaAssinar(qint64 id) {
    altera(id, {{"assinar_arq", "S"}});
}
void TTrevantFiles::OcultarArquivo(qint64 id) {
    altera(id, {{"oculto_arq", "S"}});
}
void TTrevantFiles::MoverArquivo(qint64 id, qint64 pasta) {
    // This is the member that ToJson fills from Pasta, so a move changes the folder id and
    // transfers no content.
    altera(id, {{"cod_pas_arq", pasta}});
}
void TTrevantFiles::ExcluirArquivo(qint64 id) {
    exclui(QStringLiteral("api/files/arquivos/%1").arg(id));
}
void TTrevantFiles::ExcluirPasta(qint64 id) {
    exclui(QStringLiteral("api/files/pastas/%1").arg(id));
}
void TTrevantFiles::ExcluirCadastro(qint64 id) {
    exclui(QStringLiteral("api/files/cadastros/%1").arg(id));
}
void TTrevantFiles::ExcluirRelacionamentoPastas(qint64 pai, qint64 filha) {
    // The parent comes first in the address: parent 3 and child 8 end in "/3/8".
    exclui(QStringLiteral("api/files/relacionamentopastas/pastas/%1/%2").arg(pai).arg(filha));
}

QString GetNewGUID() {
    // Id128 writes the 128 bits without braces or hyphens, four bits per digit.
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

QString GetAuthenticityCode() {
    const QString g = GetNewGUID();
    QString r;
    // Indexes 1, 3, ... 31 give 16 characters. The start at 1 matters: in a random UUID the digits
    // at indexes 12 and 16 carry the fixed version and variant bits, and odd indexes skip both.
    for (int i = 1; i < g.size(); i += 2)
        r += g.at(i);
    return r;
}
