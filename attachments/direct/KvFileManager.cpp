/*
 * Binds one owner record to its attachment registration and passes folder and file operations on
 * to a storage provider. The constructor runs in a fixed order: it makes the configuration and the
 * optional events object, settles the provider, builds the link-column helper on the
 * configuration's connection, then resolves the registration and root folder ids. Later calls lean
 * on that state, chiefly the root folder id, which replaces a missing folder id in most folder and
 * file calls. Additions by file object run through the hooks before and after storing, while
 * updates and deletions go straight to the provider.
 */
#include "attachments/direct/KvFileManager.h"

#include "attachments/direct/ErroAnexos.h"
#include "core/data/FDQuery.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// A function-local static is built on first use, so registration works even from another unit's
// static initialiser, whatever order the units start in.
TClasseConfiguracao& classeConfiguracao() {
    static TClasseConfiguracao c;
    return c;
}

TClasseEventos& classeEventos() {
    static TClasseEventos c;
    return c;
}

const QString& mensagemChave() {
    static const QString m = QStringLiteral(
        "Formato da chave de identificação dos anexos inválida. Por favor entre em contato com o suporte.");
    return m;
}

// Table and column names reach SQL as written; only plain identifiers are accepted.
void exigeIdentificador(const QString& nome) {
    // Column and table names cannot be bound as parameters, hence this check before they are
    // joined into SQL text. "NOTA_1" passes; "1NOTA" and "NOTA X" raise.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    if (!re.match(nome).hasMatch())
        throw EArgumentException(mensagemChave());
}

} // namespace

// Has to run before the first manager is built, since the constructor calls the stored factory. A
// later call replaces the factory for managers built afterwards; existing ones keep their objects.
void DefineClasseConfiguracao(TClasseConfiguracao classe) {
    classeConfiguracao() = std::move(classe);
}

void DefineClasseEventos(TClasseEventos classe) {
    classeEventos() = std::move(classe);
}

// ---- services ----

TKvFileManagerServices::TKvFileManagerServices(const QString& nomeTabela, const QString& campoLigacao,
                                               const QStringList& chavePrimaria, TFDConnection* conexao)
    : FNomeTabela(nomeTabela), FCampoLigacao(campoLigacao), m_conexao(conexao) {
    // "NUMERO = 15" splits into "NUMERO " and " 15", trimmed to column NUMERO and value 15. Both
    // lists grow together, so index i always pairs a column with its value. An entry without "="
    // raises.
    for (const QString& par : chavePrimaria) {
        const QStringList partes = par.split(u'=');
        if (partes.size() < 2)
            throw EKvFileManager(mensagemChave());
        FCampos << partes.at(0).trimmed();
        FValores << partes.at(1).trimmed();
    }
    exigeIdentificador(FNomeTabela);
    exigeIdentificador(FCampoLigacao);
    for (const QString& c : FCampos)
        exigeIdentificador(c);
}

// Joins the values in the order the key pairs were given: 10 and 3 give "10|3". This text
// identifies the record in the store, so changing the order or separator would produce a different
// key for the same record.
QString TKvFileManagerServices::GetChaveComposta() const {
    QString r;
    for (const QString& v : FValores)
        r += (r.trimmed().isEmpty() ? QString() : QStringLiteral("|")) + v;
    return r;
}

// Two columns A and B give "A = :K0 AND B = :K1". The numbering must match bind(), which fills K0,
// K1 and so on from the values.
QString TKvFileManagerServices::condicoes() const {
    QStringList c;
    for (int i = 0; i < FCampos.size(); ++i)
        c << FCampos.at(i) + QStringLiteral(" = :K") + QString::number(i);
    return c.join(QStringLiteral(" AND "));
}

// Every key value is bound as text, whatever the column's type, because the pairs arrive as
// strings.
void TKvFileManagerServices::bind(TFDQuery& q) const {
    for (int i = 0; i < FValores.size(); ++i)
        q.ParamByName(QStringLiteral("K") + QString::number(i)).setAsString(FValores.at(i));
}

// Returns 0 for "no registration": no such row, a blank link or text that is not a whole number.
// CarregarCadastro relies on that 0 to decide whether to register.
qint64 TKvFileManagerServices::GetCadastroId() {
    TFDQuery q(m_conexao);
    q.setSQL(QStringLiteral("SELECT ") + FCampoLigacao + QStringLiteral(" AS LIGACAO FROM ") + FNomeTabela +
             QStringLiteral(" WHERE ") + condicoes());
    bind(q);
    q.Open();
    if (q.IsEmpty())
        return 0;
    bool ok = false;
    const qint64 id = q.FieldByName(u"LIGACAO").AsString().trimmed().toLongLong(&ok);
    return ok ? id : 0;
}

// An id of zero or less is ignored, so an existing link is never overwritten with a "no
// registration" value.
void TKvFileManagerServices::GravarCadastroId(qint64 cadastroId) {
    if (cadastroId <= 0)
        return;
    TFDQuery q(m_conexao);
    q.setSQL(QStringLiteral("UPDATE ") + FNomeTabela + QStringLiteral(" SET ") + FCampoLigacao +
             QStringLiteral(" = :LIGACAO WHERE ") + condicoes());
    q.ParamByName(u"LIGACAO").setAsInteger(cadastroId);
    bind(q);
    q.ExecSQL();
}

// ---- the facade ----

TKvFileManager::TKvFileManager(const QString& nomeTabela, const QString& nomeCampoLigacao,
                               const QString& nomePastaRaiz, const QStringList& chavePrimaria,
                               TKvFileManagerConexao tipoConexao, bool criaCadastroSeNaoExistir,
                               TProvedorAnexos provedor)
    : FNomeTabela(nomeTabela.toUpper()), FNomeCampoLigacao(nomeCampoLigacao), FNomePastaRaiz(nomePastaRaiz),
      FChavePrimaria(chavePrimaria), FTipoConexao(tipoConexao) {
    if (!classeConfiguracao())
        throw EArgumentNilException(QStringLiteral("Classe de configuração não foi definida."));
    // The first pair of parentheses fetches the stored factory, the second calls it, so this
    // manager gets what the factory returns. An empty result raises here, before anything uses the
    // configuration.
    FConfiguracao = classeConfiguracao()();
    if (!FConfiguracao)
        throw EKvFileManager(QStringLiteral("Classe de configuração não foi inicializada"));
    // Events are optional: with no factory registered FEventos stays empty and the hook methods
    // below do nothing.
    if (classeEventos())
        FEventos = classeEventos()();
    // A provider handed in is taken as it is, without another connection test. It counts only for
    // the direct kind; for the other kind FProvedorArquivos stays empty.
    if (FTipoConexao == TKvFileManagerConexao::Direta && provedor) {
        FProvedorArquivos = std::move(provedor);
    } else if (FTipoConexao == TKvFileManagerConexao::Direta) {
        // The connection test sits inside the try so that a failure to build or to connect reaches
        // the caller as one exception type, with the cause's text appended. The member is assigned
        // only after the test succeeds.
        try {
            auto provedor = std::make_shared<TProvedorArquivosDireto>(FConfiguracao);
            provedor->TestarConexaoBancoAnexos();
            FProvedorArquivos = std::move(provedor);
        } catch (const std::exception& e) {
            throw EFileNotFoundException(
                QStringLiteral(
                    "Banco de dados de anexos não foi configurado. Por favor entre em contato com sua "
                    "representação ou suporte.\n\nO seguinte erro ocorreu: \n") +
                MensagemErro(e));
        }
    }
    // Must exist before CarregarCadastro, which reads and writes the link column through it.
    FKvFileManagerServices = std::make_unique<TKvFileManagerServices>(
        FNomeTabela, FNomeCampoLigacao, FChavePrimaria, FConfiguracao->GetConexao());
    CarregarCadastro(criaCadastroSeNaoExistir);
}

TKvFileManager::~TKvFileManager() = default;

// Finds the registration and root folder ids. Without `cria` nothing is written and nothing is
// raised for a missing registration: both ids can stay 0 and the manager is still built.
void TKvFileManager::CarregarCadastro(bool cria) {
    if (!FProvedorArquivos)
        return; // no storage for the three-tier kind in this module
    // Stores the registration first and then writes its id to the owner row, because the id is
    // known only once the provider returns it.
    const auto registra = [&] {
        FCadastroId = FProvedorArquivos->GravarCadastro(
            FNomeTabela, FKvFileManagerServices->GetChaveComposta(), FNomePastaRaiz);
        FKvFileManagerServices->GravarCadastroId(FCadastroId);
    };
    FCadastroId = FKvFileManagerServices->GetCadastroId();
    if (FCadastroId == 0 && cria)
        registra();
    // No registration has key 0: nothing to ask the store then.
    FPastaRaizId = FCadastroId > 0 ? FProvedorArquivos->GetPastaRaizId(FCadastroId) : 0;
    // Covers a link whose registration has no root folder. With link 57 and a root id of 0, the
    // record is registered again, the owner row receives the returned id and the root is asked for
    // once more. Only if that also gives 0 does the check below raise.
    if (FPastaRaizId == 0 && cria) {
        registra();
        FPastaRaizId = FProvedorArquivos->GetPastaRaizId(FCadastroId);
    }
    if (FPastaRaizId == 0 && cria)
        throw EKvFileManager(QStringLiteral("Não foi possível localizar a pasta raiz."));
}

// Year 0 means the configuration's current one.
qint64 TKvFileManager::GetUltimoArquivoSincronizacao(int exercicio) {
    return FProvedorArquivos->GetUltimoArquivoSincronizacao(exercicio != 0 ? exercicio
                                                                           : FConfiguracao->GetExercicio());
}

// An id of zero or less means this record's own registration. The provider is asked anew; the
// stored root id is neither used nor changed.
qint64 TKvFileManager::GetPastaRaizId(qint64 cadastroId) {
    return FProvedorArquivos->GetPastaRaizId(cadastroId > 0 ? cadastroId : FCadastroId);
}

// pasta() turns an id of zero or less into the record's root folder, so callers can pass 0 for the
// top level.
void TKvFileManager::GetPastas(TListaPastas* pastas, qint64 pastaPaiId) {
    FProvedorArquivos->GetPastas(pastas, pasta(pastaPaiId));
}

// The parent id goes through unchanged here: 0 is not replaced by the root folder.
qint64 TKvFileManager::GetSubPastaId(const QString& nomeSubPasta, qint64 pastaPaiId) {
    return FProvedorArquivos->GetSubPastaId(nomeSubPasta, pastaPaiId);
}

qint64 TKvFileManager::AddPasta(const QString& nomePasta, qint64 pastaPaiId) {
    TKvFileManagerPasta p;
    p.Descricao = nomePasta;
    return FProvedorArquivos->GravarPasta(FCadastroId, p, pasta(pastaPaiId));
}

qint64 TKvFileManager::GetArquivoId(const QString& nomeArquivo, qint64 pastaId) {
    return FProvedorArquivos->GetArquivoId(pasta(pastaId), nomeArquivo);
}

void TKvFileManager::GetArquivo(TDataSet& dataSet, qint64 arquivoId) {
    FProvedorArquivos->GetArquivo(dataSet, arquivoId);
}

void TKvFileManager::GetArquivo(TKvFileManagerArquivo* arquivo, qint64 arquivoId) {
    FProvedorArquivos->GetArquivo(arquivo, arquivoId);
}

void TKvFileManager::GetArquivos(TListaArquivos* arquivos, qint64 pastaId) {
    FProvedorArquivos->GetArquivos(arquivos, pasta(pastaId));
}

int TKvFileManager::GetTotalArquivos(qint64 pastaId) {
    return FProvedorArquivos->GetTotalArquivos(qint32(pasta(pastaId)));
}

// Fills only what the caller left blank, so an imported file can keep its own login and inclusion
// date.
void TKvFileManager::PreencherInclusao(TKvFileManagerArquivo& arquivo) {
    if (arquivo.LoginInclusao.trimmed().isEmpty())
        arquivo.LoginInclusao = FConfiguracao->GetUsuario();
    if (!arquivo.DataInclusao.isValid())
        arquivo.DataInclusao = QDateTime::currentDateTime();
}

// The date is always set to now, unlike the login, which is filled only when blank.
void TKvFileManager::PreencherAlteracao(TKvFileManagerArquivo& arquivo) {
    if (arquivo.LoginAlteracao.trimmed().isEmpty())
        arquivo.LoginAlteracao = FConfiguracao->GetUsuario();
    arquivo.DataAlteracao = QDateTime::currentDateTime();
}

namespace {
// Turns a hook's abort flag into an exception, which stops the caller before it stores anything. A
// blank message is replaced by the general one.
void abortaSe(bool abortar, const QString& msg) {
    if (!abortar)
        return;
    throw EKvFileManager(
        msg.trimmed().isEmpty()
            ? QStringLiteral("Não foi possível adicionar o(s) anexo(s), operação cancelada. Por favor entre "
                             "em contato com sua representação ou suporte.")
            : msg);
}
} // namespace

// The hook receives the file by reference before it is stored, so its changes to the object are
// part of what gets saved.
void TKvFileManager::BeforeAddArquivo(TKvFileManagerArquivo& arquivo) {
    if (!FEventos)
        return;
    bool abortar = false;
    QString msg;
    FEventos->OnBeforeAddArquivo(*this, arquivo, abortar, msg);
    abortaSe(abortar, msg);
}

void TKvFileManager::AfterAddArquivo(TKvFileManagerArquivo& arquivo) {
    if (FEventos)
        FEventos->OnAfterAddArquivo(*this, arquivo);
}

void TKvFileManager::BeforeAddArquivos() {
    if (!FEventos)
        return;
    bool abortar = false;
    QString msg;
    FEventos->OnBeforeAddArquivos(*this, abortar, msg);
    abortaSe(abortar, msg);
}

// A missing path and a directory are both refused. Quotes in the path are doubled for the message
// only; the file is loaded from the original path.
qint64 TKvFileManager::AddArquivo(const QString& caminhoArquivo, bool permiteExclusao, qint64 pastaId) {
    if (!QFileInfo(caminhoArquivo).isFile()) {
        QString citado = caminhoArquivo;
        citado.replace(u'\'', QStringLiteral("''"));
        throw EArgumentException(QStringLiteral("O arquivo \"'%1'\" não pode ser encontrado.").arg(citado));
    }
    TKvFileManagerArquivo arquivo;
    arquivo.LoadFromFile(caminhoArquivo);
    arquivo.Exclui = permiteExclusao ? QStringLiteral("S") : QStringLiteral("N");
    arquivo.PastaId = pasta(pastaId);
    return AddArquivo(arquivo);
}

// The defaults come first so the hook sees a complete object. The id is read from the object after
// storing, and the closing hook runs only if storing did not raise. PastaId is used as set by the
// caller, without the root fallback.
qint64 TKvFileManager::AddArquivo(TKvFileManagerArquivo& arquivo) {
    PreencherInclusao(arquivo);
    BeforeAddArquivo(arquivo);
    FProvedorArquivos->GravarArquivo(arquivo, nullptr);
    AfterAddArquivo(arquivo);
    return arquivo.Id;
}

// The stored record is read first and the new file loaded over it, so the update works on the
// existing entry rather than a blank one.
void TKvFileManager::AtualizarArquivo(const QString& caminhoArquivo, qint64 arquivoId) {
    TKvFileManagerArquivo arquivo;
    FProvedorArquivos->GetArquivo(&arquivo, arquivoId);
    arquivo.LoadFromFile(caminhoArquivo);
    AtualizarArquivo(arquivo);
}

void TKvFileManager::AtualizarArquivo(TKvFileManagerArquivo& arquivo) {
    PreencherAlteracao(arquivo);
    FProvedorArquivos->AtualizarArquivo(arquivo, nullptr);
}

void TKvFileManager::ExcluirArquivo(qint64 arquivoId) {
    FProvedorArquivos->ExcluirArquivo(arquivoId);
}

QString TKvFileManager::GetArquivoNome(qint64 arquivoId) {
    return FProvedorArquivos->GetArquivoNome(arquivoId);
}

// Passes no provider, so each manager made here opens and tests its own storage. To share one
// across many records, use the constructor directly.
std::unique_ptr<TKvFileManager> CriarKvFileManager(const QString& tabela, const QString& campoLigacao,
                                                   const QString& pastaRaiz, bool criaCadastro,
                                                   const QStringList& chave) {
    return std::make_unique<TKvFileManager>(tabela, campoLigacao, pastaRaiz, chave,
                                            TKvFileManagerConexao::Direta, criaCadastro);
}
