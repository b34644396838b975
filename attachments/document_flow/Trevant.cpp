/*
 * Client for the service's REST interface and builder of the browser links into its web pages. An
 * operation creates its own request with requisicao, opens an anonymous session on it where
 * needed, and reads the JSON answer, mostly through dados. LoginSistema writes the tokens into the
 * shared TTrevantConfig, from which GetFotoUsuario reads the access token again. Failures either
 * raise ETrevant through falha or come back as an empty, zero or false result, depending on the
 * operation. The link methods send nothing: they fill text templates and join them to the
 * configured web address.
 */
#include "attachments/document_flow/Trevant.h"

#include "attachments/http/TrevantRequest.h"

namespace {

// GetQtdFluxosNaoLidos compares this text in full, because its other test, a search for "resolve",
// does not hit the Portuguese "resolvido".
const QString MsgNaoResolvido = QStringLiteral("REST request failed: Error sending data: (12007) O nome ou o "
                                               "endereço do servidor não pôde ser resolvido");

// The address is read from the configuration for each request, so a changed setting applies from
// the next operation on. Operations that open an anonymous session pass false, the others true.
TTrevantRequest requisicao(bool comToken) {
    TTrevantRequest r(comToken);
    r.BaseURL(TTrevantConfig::GetInstance().TrevantApiUrl());
    return r;
}

// Being [[noreturn]], it lets callers use a pointer right after their null check without an else
// branch. The answer's body goes into the error together with msg, so call it before r is used for
// another request.
[[noreturn]] void falha(TTrevantRequest& r, const QString& msg) {
    throw ETrevant(ErroDaResposta(r.RawBytes(), msg));
}

// Opens the anonymous session on `r`. Its "unsecure" goes on with the operation's next query: the
// operations clear the parameters only at their later steps.
void anonimo(TTrevantRequest& r, const QString& msg) {
    r.Resource(QStringLiteral("api/auth/anonymous"));
    if (TTrevantConfig::GetInstance().TrevantApiUrl().startsWith(QStringLiteral("http://")))
        r.AddParam(QStringLiteral("unsecure"), QStringLiteral("S"));
    if (!r.Get())
        falha(r, msg);
}

// The "data" array of an answer, or nothing.
const json* dados(TTrevantRequest& r) {
    const json& v = r.JSONValue();
    if (v.is_object() && v.contains("data") && v["data"].is_array())
        return &v["data"];
    return nullptr;
}

// The service's system and group ids of a system word; nothing when a request fails.
std::optional<std::pair<qint64, qint64>> sistemaEGrupo(TTrevantRequest& r, const QString& sistema) {
    r.Resource(QStringLiteral("api/auth/systems"))
        .AddParam(QStringLiteral("fields"), QStringLiteral("sigla_sis,eq,") + sistema);
    if (!r.Get())
        return std::nullopt;
    qint64 idSis = 0;
    if (const json* d = dados(r)) {
        if (d->empty())
            throw ETrevant(QStringLiteral("Nenhum sistema cadastrado com a sigla ") + sistema);
        idSis = InteiroJson((*d)[0].value("id_sis", json()));
    }
    // The system filter must go before the group query, or both would be sent; the parameters add
    // up until ClearParams.
    r.Resource(QStringLiteral("api/auth/groups"))
        .ClearParams()
        .AddParam(QStringLiteral("fields"), QStringLiteral("id_sis_grp,eq,%1").arg(idSis));
    if (!r.Get())
        return std::nullopt;
    qint64 idGrp = 0;
    if (const json* d = dados(r)) {
        if (d->empty())
            throw ETrevant(QStringLiteral("Nenhum grupo de usuário cadastrado para o sistema ") + sistema);
        idGrp = InteiroJson((*d)[0].value("id_grp", json()));
    }
    return std::make_pair(idSis, idGrp);
}

QString ligaEmbed(QString link, bool embed) {
    if (embed)
        link += QStringLiteral("&embed=true");
    return link;
}

// Link texts such as "admin/inbox" are joined straight to this address, so it has to end with a
// slash.
QString base() {
    return TTrevantConfig::GetInstance().TrevantUrl();
}

// Named marks are used because the templates hold escapes such as %2F, which QString::arg would
// take for place marker 2. Templates with a fixed sys value contain no :SYS, so the default empty
// sistema changes nothing there.
QString comChave(const QString& modelo, const QString& chave, const QString& sistema = QString()) {
    QString t = modelo;
    t.replace(QStringLiteral(":KEY"), chave);
    t.replace(QStringLiteral(":SYS"), sistema);
    return t;
}

} // namespace

// Goes from document to person to that person's internal user, all on one request object that
// carries the anonymous session. Each step that fails or finds nothing raises ETrevant with its
// own message, so a returned person has gone through both lookups. If several entries match, the
// first one is taken.
TTrevantPessoa TTrevant::ConsultarDocumento(const QString& documento) {
    TTrevantRequest r = requisicao(false);
    anonimo(r, QStringLiteral("Erro ao fazer login anonymous [ConsultarDocumento] ") + documento);
    r.Resource(QStringLiteral("api/fluxo/pessoas"))
        .AddParam(QStringLiteral("fields"), QStringLiteral("documento_pes,eq,") + documento);
    if (!r.Get())
        falha(r, QStringLiteral("Erro ao localizar pessoa pelo documento [ConsultarDocumento] ") + documento);
    const json* pessoas = dados(r);
    if (!pessoas)
        falha(r, QStringLiteral("Erro ao extrair pessoas [ConsultarDocumento] ") + documento);
    // This test has to come before [0]: indexing an empty constant json array is undefined
    // behaviour.
    if (pessoas->empty())
        falha(r, QStringLiteral("Nenhuma pessoa localizada com o documento informado [ConsultarDocumento] ") +
                     documento);
    const json& p = (*pessoas)[0];
    // The fields are copied now because p refers to the answer that the user query below replaces.
    TTrevantPessoa pessoa;
    pessoa.Id = InteiroJson(p.value("id_pes", json()));
    pessoa.Tipo = qint16(InteiroJson(p.value("tipo_pes", json())));
    pessoa.Documento = TextoJson(p.value("documento_pes", json()));
    pessoa.Nome = TextoJson(p.value("nome_pes", json()));
    pessoa.Status = qint16(InteiroJson(p.value("status_pes", json())));

    // Conditions are joined by a semicolon: person 15 gives "id_pes_usr,eq,15;tipo_usr,eq,0".
    // ClearParams first removes the document filter of the person query.
    r.Resource(QStringLiteral("api/auth/users"))
        .ClearParams()
        .AddParam(QStringLiteral("fields"), QStringLiteral("id_pes_usr,eq,%1;tipo_usr,eq,0").arg(pessoa.Id));
    if (!r.Get())
        falha(r, QStringLiteral("Erro ao localizar usuário pela pessoa [ConsultarDocumento] ") + documento);
    const json* usuarios = dados(r);
    if (!usuarios)
        falha(r, QStringLiteral("Erro ao extrair usuários [ConsultarDocumento] ") + documento);
    if (usuarios->empty())
        falha(r, QStringLiteral(
                     "Nenhum usuário interno localizado para a pessoa informada [ConsultarDocumento] ") +
                     documento);
    pessoa.IdUsuario = InteiroJson((*usuarios)[0].value("id_usr", json()));
    pessoa.Login = TextoJson((*usuarios)[0].value("login_usr", json()));
    return pessoa;
}

QString TTrevant::GetChaveLogin(const QString& login, const QString& senha) {
    TTrevantRequest r = requisicao(true);
    r.Resource(QStringLiteral("api/auth/login"))
        .AddBody({{"username", Utf8(login)}, {"password", Utf8(senha)}});
    if (!r.Post())
        falha(r, QStringLiteral("Erro ao gerar a chave com usuário e senha."));
    return TextoJson(r.JSONValue().value("bearer", json()));
}

// Works in two steps: the credentials are exchanged for a key, and the key then buys the access
// and refresh tokens for one system. Besides returning them, it replaces the tokens in the shared
// configuration, so the login affects later users of that configuration and not just this object.
TTrevantToken TTrevant::LoginSistema(const QString& login, const QString& senha, const QString& sistema) {
    const QString chave = GetChaveLogin(login, senha);
    TTrevantRequest r = requisicao(true);
    r.Resource(QStringLiteral("api/auth/login"))
        .AddHeader(QStringLiteral("x-system"), sistema)
        .AddHeader(QStringLiteral("Authorization"), chave);
    if (!r.Get())
        falha(r, QStringLiteral("Não foi possível fazer o login pelo componente do Trevant!"));
    const json& v = r.JSONValue();
    TTrevantToken token;
    token.setAccessBruto(TextoJson(v.value("access", json())));
    token.setRefreshBruto(TextoJson(v.value("refresh", json())));
    TTrevantConfig& cfg = TTrevantConfig::GetInstance();
    // The stored form carries the "Bearer " prefix; the returned token object does not get it
    // added here.
    cfg.setAccessToken(QStringLiteral("Bearer ") + token.Access());
    cfg.setRefreshToken(QStringLiteral("Bearer ") + token.Refresh());
    return token;
}

// Returns an empty key when the request fails, which the link methods with a keyless form read as
// "no key". GetChaveLogin raises in that case.
QString TTrevant::GerarChaveLogin() {
    TTrevantRequest r = requisicao(true);
    r.Resource(QStringLiteral("api/auth/login/keys/new"));
    if (!r.Get())
        return QString();
    return TextoJson(r.JSONValue().value("bearer", json()));
}

// A failed anonymous login raises, but a failed or empty company query gives an empty string. The
// first company listed supplies the number.
QString TTrevant::GetCNPJPrefeitura() {
    TTrevantRequest r = requisicao(false);
    anonimo(r, QStringLiteral("Erro ao fazer login anonymous [GetCNPJPrefeitura]."));
    r.Resource(QStringLiteral("api/fluxo/empresas"));
    if (!r.Get())
        return QString();
    const json* d = dados(r);
    if (!d || d->empty())
        return QString();
    return TextoJson((*d)[0].value("documento_pes", json()));
}

bool TTrevant::IsUsuarioAutorizado(const QString& sistema, qint64 usuario) {
    TTrevantRequest r = requisicao(false);
    anonimo(r, QStringLiteral("Erro ao fazer login anonymous [IsUsuarioAutorizado]."));
    r.Resource(QStringLiteral("api/auth/users/%1/authorized-systems").arg(usuario))
        .AddParam(QStringLiteral("fields"), QStringLiteral("sigla_sis,eq,") + sistema);
    if (!r.Get())
        return false;
    const json& v = r.JSONValue();
    const json* d = dados(r);
    // The list may come wrapped in "data" or as a bare array; in both forms one entry is enough to
    // mean authorized. A failed query also answers false.
    return d ? !d->empty() : (v.is_array() && !v.empty());
}

// Adds the user to the first group of the system. The ids are looked up first because the service
// is addressed by group id, not by the system word.
bool TTrevant::AutorizarUsuario(const QString& sistema, qint64 usuario) {
    TTrevantRequest r = requisicao(false);
    anonimo(r, QStringLiteral("Erro ao fazer login anonymous [AutorizarUsuario]."));
    const auto ids = sistemaEGrupo(r, sistema);
    if (!ids)
        return false;
    json grupo = {{"id_grp_gru", std::to_string(ids->second)}, {"object_state", "INSERTED"}};
    // ClearParams drops the group filter left by sistemaEGrupo, so that it does not travel with
    // the update. The body names only the new membership, marked INSERTED.
    r.Resource(QStringLiteral("api/auth/users"))
        .ResourceSuffix(QString::number(usuario))
        .ClearParams()
        .AddBody({{"grupos", json::array({grupo})}});
    return r.Put();
}

// A membership is deleted by its own id, not by the group's, so the user's record is read first to
// find it. With group 7 and entries {id_gru 31, id_grp_gru 4} and {id_gru 52, id_grp_gru 7}, the
// deletion names 52. A user who is not in the group gives false.
bool TTrevant::RemoverAutorizacaoUsuario(const QString& sistema, qint64 usuario) {
    TTrevantRequest r = requisicao(true);
    const auto ids = sistemaEGrupo(r, sistema);
    if (!ids)
        return false;
    r.Resource(QStringLiteral("api/auth/users")).ResourceSuffix(QString::number(usuario)).ClearParams();
    if (!r.Get())
        return false;
    const json& v = r.JSONValue();
    if (!v.is_object() || !v.contains("grupos") || !v["grupos"].is_array())
        return false;
    // An optional keeps "not found" apart from any numeric id, and the value is copied before the
    // update replaces the answer that v refers to.
    std::optional<qint64> idGru;
    for (const json& g : v["grupos"])
        if (g.is_object() && InteiroJson(g.value("id_grp_gru", json()), -1) == ids->second) {
            idGru = InteiroJson(g.value("id_gru", json()));
            break;
        }
    if (!idGru)
        return false;
    json grupo = {{"id_gru", std::to_string(*idGru)}, {"object_state", "DELETED"}};
    r.Resource(QStringLiteral("api/auth/users"))
        .ResourceSuffix(QString::number(usuario))
        .AddBody({{"grupos", json::array({grupo})}});
    return r.Put();
}

bool TTrevant::AlterarSenhaUsuario(const QString& senha, qint64 usuario) {
    TTrevantRequest r = requisicao(true);
    r.Resource(QStringLiteral("api/auth/users"))
        .ResourceSuffix(QString::number(usuario))
        .AddBody({{"senha_usr", Utf8(senha)}});
    // Success means exactly status 204; another status gives false even if Put() itself reports
    // success.
    return r.Put() && r.StatusCode() == 204;
}

// Zero means either nothing unread or no answer: a refused request and an unresolved server name
// both end as 0. Other connection failures are passed on to the caller.
int TTrevant::GetQtdFluxosNaoLidos() {
    try {
        TTrevantRequest r = requisicao(true);
        r.Resource(QStringLiteral("api/fluxo/inbox/unread"));
        if (!r.Get())
            return 0;
        return int(InteiroJson(r.JSONValue().value("count", json())));
    } catch (const EHttpFalha& e) {
        if (QString::fromUtf8(e.what()) == MsgNaoResolvido ||
            QString::fromUtf8(e.what()).contains(u"resolve"))
            return 0;
        throw;
    }
}

bool TTrevant::PermiteEncaminhar(const QString& fluxo) {
    try {
        TTrevantRequest r = requisicao(true);
        r.Resource(QStringLiteral("api/fluxo/inbox/0/fluxos/%1/permissoes").arg(fluxo));
        if (!r.Get())
            return false;
        const json& v = r.JSONValue();
        // The is_object() test comes first because value() raises on anything that is not an
        // object. A missing member counts as not permitted.
        return v.is_object() && v.value("permite_encaminhar", false) == true;
    } catch (const EHttpFalha& e) {
        if (QString::fromUtf8(e.what()).contains(u"resolve"))
            return false;
        throw;
    }
}

// The photo's id is taken from the access token itself, without asking the service for it. Raises
// ETrevant if the token cannot be read or lacks "id_photo"; returns false if the download fails or
// is empty. destino must already be open for writing and allow seeking, as it is rewound for the
// reader.
bool TTrevant::GetFotoUsuario(QIODevice& destino) {
    // A stored token "Bearer aaa.bbb.ccc" splits into three parts, and the payload is partes[1],
    // "bbb". The prefix stays in part 0 and does no harm. The payload uses the URL variant of
    // Base64, hence the decoding option.
    const QStringList partes = TTrevantConfig::GetInstance().AccessToken().split(u'.');
    if (partes.size() < 2)
        throw ETrevant(QStringLiteral("Token de acesso inválido."));
    const auto carga =
        StrToJSONObject(QByteArray::fromBase64(partes[1].toLatin1(), QByteArray::Base64UrlEncoding));
    if (!carga || !carga->contains("id_photo"))
        throw ETrevant(QStringLiteral("Token de acesso sem \"id_photo\"."));
    TTrevantRequest r = requisicao(true);
    r.Resource(QStringLiteral("api/files/arquivos/%1/download").arg(TextoJson((*carga)["id_photo"])));
    if (!r.Get() || r.RawBytes().isEmpty())
        return false;
    destino.write(r.RawBytes());
    destino.seek(0);
    return true;
}

std::optional<json> TTrevant::GetFluxo(qint64 id) {
    TTrevantRequest r = requisicao(true);
    r.Resource(QStringLiteral("api/fluxo/fluxos")).ResourceSuffix(QString::number(id));
    if (!r.Get())
        return std::nullopt;
    // The optional receives its own json value, so the result outlives the request object.
    return r.JSONValue();
}

// A null filtros means no filter. Paging is by record, not by page number: limite 20 with inicio
// 40 asks for the third block of twenty.
std::optional<json> TTrevant::GetMeusFluxos(const std::vector<TFilter>* filtros, int limite, int inicio) {
    TTrevantRequest r = requisicao(true);
    r.Resource(QStringLiteral("api/fluxo/me/fluxos"))
        .AddParam(QStringLiteral("limit"), QString::number(limite))
        .AddParam(QStringLiteral("all-my-folders"), QStringLiteral("S"))
        .AddParam(QStringLiteral("offset"), QString::number(inicio));
    if (filtros) {
        const auto params = ParametrosFiltros(*filtros);
        for (auto it = params.begin(); it != params.end(); ++it)
            r.AddParam(it.key(), it.value());
    }
    if (!r.Get())
        return std::nullopt;
    return r.JSONValue();
}

qint64 TTrevant::NovoFluxo(const json& fluxo) {
    TTrevantRequest r = requisicao(true);
    r.Resource(QStringLiteral("api/fluxo/fluxos")).AddBody(fluxo);
    // 0 stands for a request that failed, so callers must test for it before using the id.
    if (!r.Post())
        return 0;
    return InteiroJson(r.JSONValue().value("id_fxo", json()));
}

bool TTrevant::NovoTramite(const json* tramite) {
    if (!tramite)
        throw ETrevant(QStringLiteral("Trâmite não instanciado"));
    // The process id is the value of whichever member the object yields first; its name is not
    // looked at, so the id must hold that place. An empty object or another kind of value gives 0
    // and is rejected below.
    const qint64 fluxo =
        tramite->is_object() && !tramite->empty() ? InteiroJson(tramite->begin().value()) : 0;
    if (fluxo < 1)
        throw ETrevant(QStringLiteral("Identificador de processo inválido"));
    TTrevantRequest r = requisicao(true);
    r.Resource(QStringLiteral("api/fluxo/inbox/fluxos/%1/tramites").arg(fluxo)).AddBody(*tramite);
    return r.Post();
}

// ---- links ----

QString TTrevant::LinkCaixaEntrada(bool embed, const QString& chave) {
    const QString t =
        chave.isEmpty()
            ? QStringLiteral("admin/inbox")
            : comChave(QStringLiteral("credentials/login?key=:KEY&sys=NUQ&continueTo=%2Fadmin%2Finbox"),
                       chave);
    return ligaEmbed(base() + t, embed);
}

// Both templates end in a question mark, plain or as %3F, so the folder can follow directly: pasta
// 12 without a key gives "admin/inbox/send?folderId=12". The callback needs both the flag and a
// configured address.
QString TTrevant::LinkNovoFluxo(bool embed, const QString& chave, bool callback, const QString& pasta) {
    QString t =
        base() + (chave.isEmpty() ? QStringLiteral("admin/inbox/send?")
                                  : comChave(QStringLiteral("credentials/login?key=:KEY&sys=NUQ&continueTo="
                                                            "%2Fadmin%2Finbox%2Fsend%3F"),
                                             chave));
    if (!pasta.isEmpty())
        t += QStringLiteral("folderId=") + pasta;
    t = ligaEmbed(t, embed);
    const QString retorno = TTrevantConfig::GetInstance().CallbackUrl();
    if (callback && !retorno.isEmpty())
        t += QStringLiteral("&callback=") + retorno;
    return t;
}

QString TTrevant::LinkAbrirFluxo(const QString& fluxo, bool embed, const QString& chave) {
    QString t = chave.isEmpty()
                    ? QStringLiteral("admin/inbox?openFlux=:id_fluxo")
                    : comChave(QStringLiteral("credentials/login?key=:KEY&sys=NUQ&continueTo=%2Fadmin%2Finbox"
                                              "%3FopenFlux%3D:id_fluxo"),
                               chave);
    // Both forms share this mark, so one replacement serves them: process 45 gives "openFlux=45",
    // or "%3FopenFlux%3D45" inside continueTo.
    t.replace(QStringLiteral(":id_fluxo"), fluxo);
    return ligaEmbed(base() + t, embed);
}

namespace {

QString envio(const QString& tipo, const QString& fluxo, const QString& pasta, const QString& chave,
              bool embed) {
    QString t =
        chave.isEmpty()
            ? QStringLiteral("admin/inbox/send/:id_fluxo?type=%1&folderId=:id_folder").arg(tipo)
            : comChave(QStringLiteral("credentials/login?key=:KEY&sys=NUQ&continueTo=%2Fadmin%2Finbox%2Fsend/"
                                      "%2F:id_fluxo%3Ftype=") +
                           tipo + QStringLiteral("%26folderId=:id_folder"),
                       chave);
    t.replace(QStringLiteral(":id_fluxo"), fluxo);
    t.replace(QStringLiteral(":id_folder"), pasta);
    return ligaEmbed(base() + t, embed);
}

// This has no keyless form: an empty chave still leads to the login page, with "key=" left blank.
// destino is the last path part, so "usuarios" ends as "%2Fadmin%2Fusuarios".
QString painelSistema(const QString& destino, const QString& sistema, const QString& chave, bool embed) {
    return ligaEmbed(
        base() +
            comChave(QStringLiteral("credentials/login?key=:KEY&sys=:SYS&continueTo=%2Fadmin%2F") + destino,
                     chave, sistema),
        embed);
}

} // namespace

QString TTrevant::LinkEnvioFluxoTipo1(const QString& fluxo, const QString& pasta, const QString& chave,
                                      bool embed) {
    return envio(QStringLiteral("1"), fluxo, pasta, chave, embed);
}
QString TTrevant::LinkEnvioFluxoTipo0(const QString& fluxo, const QString& pasta, const QString& chave,
                                      bool embed) {
    return envio(QStringLiteral("0"), fluxo, pasta, chave, embed);
}

QString TTrevant::LinkPainel(int item, const QString& sistema, bool embed, const QString& chave) {
    QString t =
        chave.isEmpty()
            ? QStringLiteral("admin/dashboard")
            : comChave(QStringLiteral("credentials/login?key=:KEY&sys=:SYS&continueTo=%2Fadmin%2Fdashboard"),
                       chave, sistema);
    // An item of 0 or less opens the dashboard itself. With a key, item 3 ends the destination in
    // "%2Fdashboard%2F3".
    if (item > 0)
        t += QStringLiteral("%2F") + QString::number(item);
    return ligaEmbed(base() + t, embed);
}

QString TTrevant::LinkPainelGestor(const QString& sistema, const QString& chave, bool embed) {
    return painelSistema(QStringLiteral("dashboard-manager"), sistema, chave, embed);
}
QString TTrevant::LinkGruposUsuario(const QString& sistema, const QString& chave, bool embed) {
    return painelSistema(QStringLiteral("grupos-usuario"), sistema, chave, embed);
}
QString TTrevant::LinkUsuarios(const QString& sistema, const QString& chave, bool embed) {
    return painelSistema(QStringLiteral("usuarios"), sistema, chave, embed);
}
QString TTrevant::LinkGraficos(const QString& sistema, const QString& chave, bool embed) {
    return painelSistema(QStringLiteral("graficos"), sistema, chave, embed);
}
QString TTrevant::LinkEmail(const QString& sistema, const QString& chave, bool embed) {
    return painelSistema(QStringLiteral("email"), sistema, chave, embed);
}

QString TTrevant::LinkSolicitarAcessoFormulario(const QString& login, const QString& senha,
                                                const QString& documento) {
    // Base64 with a line break every 76 characters, as the web form expects.
    const auto b64 = [](const QString& s) {
        const QByteArray b = s.toUtf8().toBase64();
        QByteArray r;
        // A login of 60 bytes makes 80 Base64 characters, sent as 76, a line break and 4. Breaks
        // go only between pieces, so a short text has none at its end.
        for (qsizetype i = 0; i < b.size(); i += 76) {
            if (i > 0)
                r += "\r\n";
            r += b.mid(i, 76);
        }
        return QString::fromLatin1(r);
    };
    QString t = QStringLiteral("credentials/solicitar-acesso-form?internal=S&user=:USER&password=:PASSWORD");
    // The login can go in first without disturbing the next replacement: Base64 has no colon, so
    // it can never contain ":PASSWORD".
    t.replace(QStringLiteral(":USER"), b64(login));
    t.replace(QStringLiteral(":PASSWORD"), b64(senha));
    // An empty documento leaves the parameter out altogether; TIntegraFluxo relies on this when no
    // tax number is to be sent.
    if (!documento.isEmpty())
        t += QStringLiteral("&document=") + documento;
    return base() + t;
}

QString TTrevant::LinkRecuperarSenha() {
    return base() + QStringLiteral("credentials/recover");
}
QString TTrevant::LinkSolicitarAcesso() {
    return base() + QStringLiteral("credentials/solicitar-acesso?internal=S");
}
