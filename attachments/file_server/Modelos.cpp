/*
 * Turns files, folders and registers into the JSON the store exchanges, reads files and registers
 * back, and holds the process-wide tokens and addresses behind one mutex. On the way out empty
 * texts are dropped, while numbers and dates are written even when unset; on the way in a missing
 * key reads as empty text or zero. The two directions are not mirror images, as FromJson picks up
 * fewer fields than ToJson writes. Names are cleaned by FormatFileName only through setNome; the
 * JSON reader and the two-argument constructor keep them as given.
 */
#include "attachments/file_server/Modelos.h"

#include "attachments/http/HttpCliente.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

TFileManagerConfig& TFileManagerConfig::GetInstance() {
    static TFileManagerConfig c;
    return c;
}

namespace {

QString comBearer(const QString& v) {
    return v.toLower().startsWith(QStringLiteral("bearer")) ? v : QStringLiteral("bearer ") + v;
}

void texto(json& o, const char* nome, const QString& v) {
    // Empty texts are left out of the wire form.
    if (!v.isEmpty())
        o[nome] = Utf8(v);
}

// Dates always travel; an unset one is the zero date-time of the services' mapper.
void dataHora(json& o, const char* nome, const QDateTime& d) {
    o[nome] = d.isValid() ? Utf8(DataHoraIso(d)) : std::string("1899-12-30T00:00:00.000Z");
}

// The contains test has to come first: operator[] on a const json with a missing key is undefined
// behaviour, not a null.
QString txt(const json& o, const char* nome) {
    return o.contains(nome) ? TextoJson(o[nome]) : QString();
}

qint64 num(const json& o, const char* nome) {
    return o.contains(nome) ? InteiroJson(o[nome]) : 0;
}

} // namespace

QString TFileManagerConfig::AccessToken() const {
    std::lock_guard lock(m_mutex);
    return m_access;
}
void TFileManagerConfig::setAccessToken(const QString& v) {
    // A blank token leaves the stored one in place, so this setter cannot log out; Reinicia is
    // what empties the tokens.
    if (v.trimmed().isEmpty())
        return;
    std::lock_guard lock(m_mutex);
    m_access = comBearer(v);
}
QString TFileManagerConfig::RefreshToken() const {
    std::lock_guard lock(m_mutex);
    return m_refresh;
}
void TFileManagerConfig::setRefreshToken(const QString& v) {
    if (v.trimmed().isEmpty())
        return;
    std::lock_guard lock(m_mutex);
    m_refresh = comBearer(v);
}
QString TFileManagerConfig::FileServerURL() const {
    std::lock_guard lock(m_mutex);
    return m_fileServer;
}
void TFileManagerConfig::setFileServerURL(const QString& v) {
    // Unlike the tokens, an address is stored as given, and an empty one replaces the old.
    std::lock_guard lock(m_mutex);
    m_fileServer = v;
}
QString TFileManagerConfig::AuthServerURL() const {
    std::lock_guard lock(m_mutex);
    return m_authServer;
}
void TFileManagerConfig::setAuthServerURL(const QString& v) {
    std::lock_guard lock(m_mutex);
    m_authServer = v;
}
void TFileManagerConfig::Reinicia() {
    std::lock_guard lock(m_mutex);
    m_access.clear();
    m_refresh.clear();
    m_fileServer.clear();
    m_authServer.clear();
    ShowNovaPasta = ShowSubPastas = true;
}

TGrArquivo::TGrArquivo()
    : Download(QStringLiteral("S")), Alterar(QStringLiteral("S")), Excluir(QStringLiteral("S")),
      Ocerizar(QStringLiteral("N")), Ocerizado(QStringLiteral("N")), Assinar(QStringLiteral("N")),
      ValidarDuplicado(true), Oculto(QStringLiteral("N")), AssinarVertical(QStringLiteral("S")),
      EhPades(QStringLiteral("N")) {}

// Skips the defaults of the other constructor: the "S"/"N" texts stay empty, so ToJson leaves them
// out, and ValidarDuplicado is false.
TGrArquivo::TGrArquivo(qint64 id, const QString& nome) : Id(id), m_nome(nome) {}

// Keeps Extension and the name in step. With "Relatório Final.pdf" the name becomes
// "relatorio_final.pdf" and Extension ".pdf"; a later setNome("contrato") brings no extension of
// its own, so the old one is kept and the name becomes "contrato.pdf".
void TGrArquivo::setNome(const QString& v) {
    m_nome = TFunctions::FormatFileName(v);
    const qsizetype ponto = v.lastIndexOf(u'.');
    // A dot counts only after the last slash of either kind: in "v1.2/contrato" it belongs to the
    // folder, so there is no extension. With neither dot nor slash both positions are -1 and the
    // result is empty too.
    const qsizetype barra = std::max(v.lastIndexOf(u'/'), v.lastIndexOf(u'\\'));
    const QString ext = ponto > barra ? v.mid(ponto) : QString();
    if (Extension.isEmpty() || (!ext.isEmpty() && ext != Extension))
        Extension = ext;
    if (!m_nome.endsWith(Extension))
        m_nome += Extension;
}

json TGrArquivo::ToJson() const {
    json o = json::object();
    o["cod_arq"] = Id;
    o["cod_pas_arq"] = IdPasta;
    texto(o, "content_type_arq", ContentType);
    texto(o, "nome_arq", m_nome);
    texto(o, "descricao_arq", Descricao);
    o["tamanho_arq"] = Tamanho;
    texto(o, "download_arq", Download);
    texto(o, "alterar_arq", Alterar);
    texto(o, "excluir_arq", Excluir);
    dataHora(o, "dta_inc_arq", DataInclusao);
    o["status_arq"] = Status;
    texto(o, "ocerizar_arq", Ocerizar);
    texto(o, "ocerizado_arq", Ocerizado);
    texto(o, "assinar_arq", Assinar);
    o["validar_duplicado_arq"] = ValidarDuplicado;
    texto(o, "oculto_arq", Oculto);
    o["cod_prc_arq"] = Processo;
    o["ordem_arq"] = Ordem;
    texto(o, "temporario_arq", Temporario);
    dataHora(o, "data_expiracao_arq", DataExpiracao);
    texto(o, "extension", Extension);
    // The content is always null here; UploadFile hands the bytes over separately, by the file's
    // Path.
    o["content"] = nullptr;
    texto(o, "assinar_vertical_arq", AssinarVertical);
    texto(o, "eh_pades_arq", EhPades);
    return o;
}

// Starts from the constructor's defaults, but Download, Alterar and Excluir are overwritten even
// when their key is missing and then end up empty, not "S". Fields not read here, such as
// ValidarDuplicado, keep their default.
TGrArquivo TGrArquivo::FromJson(const json& o) {
    TGrArquivo a;
    a.Id = num(o, "cod_arq");
    a.IdPasta = num(o, "cod_pas_arq");
    a.ContentType = txt(o, "content_type_arq");
    a.m_nome = txt(o, "nome_arq");
    a.Descricao = txt(o, "descricao_arq");
    a.Tamanho = int(num(o, "tamanho_arq"));
    a.Download = txt(o, "download_arq");
    a.Alterar = txt(o, "alterar_arq");
    a.Excluir = txt(o, "excluir_arq");
    a.DataInclusao = LeDataHoraIso(txt(o, "dta_inc_arq"));
    a.Status = int(num(o, "status_arq"));
    a.Extension = txt(o, "extension");
    return a;
}

json TGrPasta::ToJson() const {
    json o = json::object();
    o["cod_pas"] = Id;
    texto(o, "descr_pas", Descricao);
    o["cod_cad_pas"] = IdCadastro;
    texto(o, "raiz_pas", Raiz);
    texto(o, "alterar_pas", Alterar);
    texto(o, "excluir_pas", Excluir);
    texto(o, "abrir_pas", Abrir);
    texto(o, "criar_pas", Criar);
    texto(o, "upload_pas", Upload);
    o["file_size_pas"] = MaxFileSize;
    dataHora(o, "dta_inc_pas", DataInclusao);
    texto(o, "oculto_pas", Oculto);
    return o;
}

json TGrCadastro::ToJson() const {
    json o = json::object();
    o["cod_cad"] = Id;
    texto(o, "tabela_cad", Tabela);
    texto(o, "sistema_cad", Sistema);
    texto(o, "origem_cad", Origem);
    texto(o, "descr_pas", DescricaoPasta);
    o["mainFolder"] = MainFolder.ToJson();
    // Without fathers the key is left out altogether; no empty array is sent.
    if (!FatherRegisters.isEmpty()) {
        json a = json::array();
        for (const QString& f : FatherRegisters)
            a.push_back(Utf8(f));
        o["fatherRegisters"] = a;
    }
    return o;
}

// The answer is flat: cod_pas and descr_pas sit beside the register's own fields and go into
// MainFolder, whereas ToJson nests the folder under "mainFolder". DescricaoPasta and
// FatherRegisters stay empty.
TGrCadastro TGrCadastro::FromJson(const json& o) {
    TGrCadastro c;
    c.Id = num(o, "cod_cad");
    c.Tabela = txt(o, "tabela_cad");
    c.Sistema = txt(o, "sistema_cad");
    c.Origem = txt(o, "origem_cad");
    c.MainFolder.Id = num(o, "cod_pas");
    c.MainFolder.Descricao = txt(o, "descr_pas");
    return c;
}

QString TFunctions::FormatFileSize(qint64 tamanho) {
    static const char* const unidades[] = {"Bytes", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
    int e = 0;
    long double limite = 1024.0L;
    // The comparison is strict, so exactly 1024 stays "1024 Bytes". For 1536 the loop runs once,
    // the divisor is 1024 and the result "1,5 KB". The bound of 8 keeps the index inside the nine
    // units.
    while (e < 8 && (long double)tamanho > limite) {
        ++e;
        limite *= 1024.0L;
    }
    const long double divisor = limite / 1024.0L;
    const double valor = double((long double)tamanho / divisor);
    // "###0.##": no grouping, at most two decimals, no trailing zeros, decimal comma.
    QString t = QString::number(valor, 'f', 2);
    // Requiring a point protects whole numbers: "10.00" shrinks to "10." and then "10", where the
    // loop stops before it can take the last zero.
    while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.')))
        t.chop(1);
    t.replace(u'.', u',');
    return t + u' ' + QLatin1String(unidades[e]);
}

// Decomposition splits an accented letter into its base and a mark, and the mark is then dropped:
// "Ação 10%.pdf" gives "acao_10_.pdf". A character with no ASCII base, such as "ø", becomes "?".
QString TFunctions::FormatFileName(const QString& nome) {
    const QString decomposto = nome.toLower().normalized(QString::NormalizationForm_KD);
    QString r;
    for (const QChar c : decomposto) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        QChar a = c.unicode() < 128 ? c : QChar(u'?');
        if (QStringLiteral(" \\/:,%+-").contains(a))
            a = u'_';
        r += a;
    }
    return r;
}

QString TFunctions::GetFileMIMEType(const QString& caminho) {
    return TipoMidiaArquivo(caminho);
}

// A file that does not exist gives 0, the same as an empty one.
qint64 TFunctions::GetFileSize(const QString& caminho) {
    return QFileInfo(caminho).size();
}

// The closing slash is part of the contract: CompressFile appends a file name directly to it.
QString TFunctions::GetTempDirectory() {
    return QDir::tempPath() + u'/';
}
