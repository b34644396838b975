/*
 * Holds the main data module, which opens the accounting and rule databases, ties datasets to them
 * and answers questions about the client. Constructing a TDM runs DataModuleCreate: it connects,
 * reads the client row, lets the registered factory build PCASP_OBJ, publishes the court-system
 * context, sets the account mask and creates CadCli. If a step raises, the constructor undoes the
 * work and passes the exception on. ConexaoTag steers how the main connection is opened, and
 * public methods that query it call ConectaConexao first. A database that cannot be opened in the
 * test ends the application with an explanation.
 */
#include "core/DM.h"

#include "core/Aplicacao.h"
#include "core/Caminho.h"
#include "core/RotinasGerais.h"
#include "core/TravaEntidade.h"
#include "core/data/CadCli.h"
#include "core/data/DatabaseError.h"
#include "core/data/IniFile.h"
#include "core/data/MotivoErro.h"
#include "core/frmAppException.h"
#include "core/text/GlobaisDM.h"

#include <QDir>

#include <stdexcept>

QString vNomeUsuario;
QString vLoginUsuario;
QString vChaveUsuario;
QString vSenhaUsuario;
QString vCodigoUsuario;
QString vMensagem;

// Borrowed pointer to the first module constructed; a second one does not replace it, and the
// destructor clears it just for the module it points to.
TDM* DM = nullptr;

namespace {

const QString kSecao = QStringLiteral("VORM");
const QString kTituloErroBase = QStringLiteral("Erro na Base de Dados");

// Shared by all modules, but each takes its own copy in DataModuleCreate, so a later registration
// leaves existing modules alone.
std::shared_ptr<IFabricaPCASP>& fabricaRegistrada() {
    static std::shared_ptr<IFabricaPCASP> f;
    return f;
}

// Either slash counts as an ending, and an empty folder stays empty so that the result remains
// relative and does not become the root.
QString comBarra(const QString& pasta) {
    return pasta.isEmpty() || pasta.endsWith(u'/') || pasta.endsWith(u'\\') ? pasta : pasta + u'/';
}

// The client library must load before any connection; without it the module cannot work at all.
void verificaBiblioteca() {
    if (BibliotecaClienteDisponivel())
        return;
    // The message must come before FinalizaAplicacao, which does not return.
    MostraMensagem(QStringLiteral("Um arquivo DLL necessário para o correto funcionamento do sistema não foi "
                                  "encontrado (dbxfb.dlll) !!! \r\rSOLUÇÃO:\rFaça atualização do sistema "
                                  "utilizando o atualizador automático e marque a opção \"Biblioteca para "
                                  "Conexão Nova\" .\r\rO Sistema será finalizado."),
                   kTituloErroBase, TIconeMensagem::Erro);
    FinalizaAplicacao(1);
}

// Why a database could not be opened: the settings problem or the engine's message, and what the
// engine said of the file (held by another program, read-only).
struct FalhaAbertura {
    // falhou() looks at this text alone, so a failure has to bring a non-empty reason.
    QString motivo;
    DbErrorKind tipo = DbErrorKind::Other;
    bool falhou() const { return !motivo.isEmpty(); }
};

// The user (or whoever supports them) needs the real cause to mend it: the settings problem, the
// engine's message or the system's reason follows the message, and the path looked for when one
// was built from the settings. A database that another program holds is said to be in use, and one
// that cannot be written read-only, not missing.
[[noreturn]] void baseIndisponivel(const QString& arquivo, const QString& caminho, const FalhaAbertura& f) {
    QString texto;
    // The kind just chooses the wording; whatever is neither in use nor read-only falls under the
    // "not found" text, with the real reason added below.
    switch (f.tipo) {
    case DbErrorKind::InUse:
        texto = QStringLiteral("Base de Dados do sistema em uso por outro programa ") + arquivo +
                QStringLiteral("!!! Aguarde o término do outro programa ou feche-o e tente novamente. O "
                               "Sistema será finalizado.");
        break;
    case DbErrorKind::ReadOnly:
        texto = QStringLiteral("Base de Dados do sistema somente para leitura ") + arquivo +
                QStringLiteral("!!! O arquivo não pode ser gravado: libere a gravação no arquivo e na pasta "
                               "dele e tente novamente. O Sistema será finalizado.");
        break;
    default:
        texto = QStringLiteral("Base de Dados do sistema não encontrada ") + arquivo +
                QStringLiteral("!!! O Sistema será finalizado.");
    }
    texto += QStringLiteral("\r\rMotivo: ") + f.motivo;
    if (!caminho.isEmpty())
        texto += QStringLiteral("\r\rCaminho: \"") + caminho + u'"';
    MostraMensagem(texto, kTituloErroBase, TIconeMensagem::Erro);
    FinalizaAplicacao(1);
}

// The test connection is the connection itself: a database that answers stays attached for the
// run instead of being attached once for the test and again for the work. Answers the cause when
// it cannot be opened.
FalhaAbertura abreComoTeste(TFDConnection& c) {
    // Closing first makes Open a real attempt even when the object was already connected. Errors
    // of the engine keep their kind for the message; others stay DbErrorKind::Other.
    try {
        c.Close();
        c.Open();
        return {};
    } catch (const EDatabaseError& e) {
        return {MotivoEmPortugues(e.message()), e.kind()};
    } catch (const std::exception& e) {
        return {MotivoEmPortugues(QString::fromUtf8(e.what()))};
    }
}

} // namespace

// Must be called before the module is constructed, because DataModuleCreate picks the factory up
// once. Without one the rule database is not opened and PCASP_OBJ stays null.
void TDM::DefineFabricaPCASP(std::shared_ptr<IFabricaPCASP> fabrica) {
    fabricaRegistrada() = std::move(fabrica);
}

TDM::TDM()
    : sqlCliente(&Conexao), sqlCliente2(&Conexao), qrAtualiza(&Conexao), qrAux(&Conexao), CdsAux(&Conexao),
      CdsPCasp(&ConexaoPCASP), SqlAuxiliar(&Conexao), SqlTravaEntidade(&Conexao), SQLConfig_Vorm(&Conexao),
      SqlUG(&Conexao), sqlResponsavel(&Conexao), Crip(chaveCriptografia(ChaveCriptografia::Padrao)) {
    Conexao.Name = QStringLiteral("Conexao");
    ConexaoPCASP.Name = QStringLiteral("ConexaoPCASP");
    Conexao.ShareAttachment = true;
    ConexaoPCASP.ShareAttachment = true;
    // qrCliente and cdsCliente read the same table through separate queries, so one can be closed
    // and reopened while the other is in use.
    sqlCliente.setSQL(QStringLiteral("SELECT * FROM CADCLI"));
    qrCliente.Name = QStringLiteral("qrCliente");
    qrCliente.setProvider(&sqlCliente);
    sqlCliente2.setSQL(QStringLiteral("select * from CADCLI"));
    cdsCliente.Name = QStringLiteral("cdsCliente");
    cdsCliente.setProvider(&sqlCliente2);
    CdsAuxiliar.Name = QStringLiteral("CdsAuxiliar");
    CdsAuxiliar.setProvider(&SqlAuxiliar);
    SqlTravaEntidade.setSQL(
        QStringLiteral("SELECT EMPRESA, NOME, TRAVA, TRAVADIARIO, TIPO, INCORPORADO FROM TABEMPRESA"));
    CdsTravaEntidade.Name = QStringLiteral("CdsTravaEntidade");
    CdsTravaEntidade.setProvider(&SqlTravaEntidade);
    CdsTravaEntidade.UpdateTableName = QStringLiteral("TABEMPRESA");
    // Captures nothing, so the handler does not depend on this module's lifetime.
    CdsTravaEntidade.OnReconcileError = [](TClientDataSet&, const QString& erro) {
        TrataErroReconcile(erro);
    };
    SQLConfig_Vorm.setSQL(QStringLiteral("SELECT * FROM CONFIG_VORM"));
    SqlUG.setSQL(
        QStringLiteral("SELECT EMPRESA, TIPO, GERA_AUDESP, CODAUDESP FROM TABEMPRESA ORDER BY EMPRESA"));
    CDSUG.Name = QStringLiteral("CDSUG");
    CDSUG.setProvider(&SqlUG);
    // The value -1 for EMPRESA selects the rows of every company. The left join keeps people who
    // have no matching unit.
    sqlResponsavel.setSQL(QStringLiteral(
        "SELECT RESPONSAVEIS.*, TABUNIDADE.PODER, TABUNIDADE.ORGAO, TABUNIDADE.UNIDADE FROM RESPONSAVEIS "
        "LEFT JOIN TABUNIDADE ON PK_TABUNIDADE = RESPONSAVEIS.FK_TABUNIDADE "
        "WHERE RESPONSAVEIS.EMPRESA = :EMPRESA OR :EMPRESA = -1"));
    cdsResponsavel.Name = QStringLiteral("cdsResponsavel");
    cdsResponsavel.setProvider(&sqlResponsavel);
    // The select joins two tables, so the one that receives the changes is named here.
    cdsResponsavel.UpdateTableName = QStringLiteral("RESPONSAVEIS");

    // Set before DataModuleCreate so that code reached from there can already use the global
    // pointer.
    if (!DM)
        DM = this;
    try {
        DataModuleCreate();
    } catch (...) {
        // C++ does not run the destructor of an object whose constructor throws, so the cleanup is
        // done by hand before passing the exception on. This also covers EAplicacaoFinalizada.
        DataModuleDestroy();
        if (DM == this)
            DM = nullptr;
        throw;
    }
}

TDM::~TDM() {
    DataModuleDestroy();
    if (DM == this)
        DM = nullptr;
}

// The account is requested at each connection, so a source registered later is honoured the next
// time.
void TDM::contaDoModulo(TFDConnection& c) {
    const ContaBanco conta = ContaBancoSuite();
    c.UserName = conta.usuario;
    c.Password = conta.senha;
    c.RoleName = QStringLiteral("RoleName");
    c.CharacterSet = QStringLiteral("WIN1252");
}

// Prepares the main connection: library, year, working folder, path, then the test. It must run
// before Conexao.Open(), which is what ConectaConexao arranges.
void TDM::ConexaoBeforeConnect() {
    verificaBiblioteca();
    const TIniFile ini(ArquivoIni());
    const QString ano = ini.ReadString(kSecao, QStringLiteral("ano"), QStringLiteral("2007"));
    const QString ds =
        ini.ReadString(kSecao, QStringLiteral("Diretorio_Servidor"), DiretorioServidorPadrao());

    mExercicio = ano;
    // Diretorio_Servidor "/srv/VORM_8" gives "/srv/VORM_8/TCE_RO/".
    VarLocalServidor = comBarra(ds) + QStringLiteral("TCE_RO/");
    VarLocalArquivos = VarLocalServidor;
    if (!QDir(VarLocalServidor).exists())
        QDir().mkdir(VarLocalServidor); // one level; a failure shows later, where the folder is used

    // The year is part of the file name as well as of its folder: 2024 leads to VORM2024.FDB
    // inside ARQ2024.
    const QString arquivo = QStringLiteral("VORM") + ano + QStringLiteral(".FDB");
    // A reconnection (tag 33) skips the test connection, never the settings: without a database
    // folder the path would come from the current folder.
    FalhaAbertura falha{ConfiguracaoBancoAusente(QStringLiteral("B"))};
    QString caminho;
    if (!falha.falhou()) {
        // The path is kept aside so that an error message shows exactly what was tried.
        Conexao.DatabaseName = caminho = CaminhoBanco(QStringLiteral("B"), arquivo);
        contaDoModulo(Conexao);
        // With tag 33 the opening is left to ConectaConexao, where a failure is raised to the
        // caller and does not end the application.
        if (ConexaoTag != 33)
            falha = abreComoTeste(Conexao);
    }
    if (falha.falhou()) {
        // Cleared before the call below because that call does not return; otherwise a later
        // attempt would still carry the old tag.
        ConexaoTag = 0;
        baseIndisponivel(arquivo, caminho, falha);
    }
}

// Works like the main connection but has no tag to skip the test. A successful test leaves
// ConexaoPCASP open, which is why DataModuleCreate does not open it again.
void TDM::ConexaoPCASPBeforeConnect() {
    verificaBiblioteca();
    const TIniFile ini(ArquivoIni());
    mExercicio = ini.ReadString(kSecao, QStringLiteral("ano"), QStringLiteral("2007"));
    const QString arquivo = QStringLiteral("TCE_PCASP.FDB");
    FalhaAbertura falha{ConfiguracaoBancoAusente(QStringLiteral("TB"))};
    QString caminho;
    if (!falha.falhou()) {
        ConexaoPCASP.DatabaseName = caminho = CaminhoBanco(QStringLiteral("TB"), arquivo);
        contaDoModulo(ConexaoPCASP);
        falha = abreComoTeste(ConexaoPCASP);
    }
    if (falha.falhou())
        baseIndisponivel(arquivo, caminho, falha);
}

// Returns at once when connected, so methods can call it before each use. After a successful test
// the connection is already open; the final Open() matters for tag 33, when no test was made.
void TDM::ConectaConexao() {
    if (Conexao.Connected())
        return;
    ConexaoBeforeConnect();
    Conexao.Open();
}

// The connection has to be closed first, or ConectaConexao would return without doing anything.
// Tag 1 is in force during the close; tagAoAbrir applies to the opening and stays set afterwards
// when it succeeds.
void TDM::ReconectaConexao(int tagAoAbrir) {
    ConexaoTag = 1;
    Conexao.Close();
    ConexaoTag = tagAoAbrir;
    ConectaConexao();
}

// A missing column reads as an empty text, so callers cannot tell it from a blank field.
QString TDM::leTexto(TClientDataSet& ds, const char* campo) {
    TField* f = ds.FindField(QLatin1String(campo));
    return f ? f->AsString() : QString();
}

// The order of the steps is binding: the client row feeds the factory, and the context must be
// published before the mask is chosen.
void TDM::DataModuleCreate() {
    // Stored first, so that DataModuleDestroy can release through the same factory even if a later
    // step fails.
    m_fabrica = fabricaRegistrada();

    ConectaConexao();
    qrCliente.Open();
    // One client per database in this module; with several rows every reader would get the first
    // client's values.
    if (qrCliente.RecordCount() > 1)
        throw std::runtime_error(
            QStringLiteral("Necessário informar o DB no construtor da classe “TCadCli” do Projeto!")
                .toStdString());
    // Copied out before qrCliente is closed below.
    const QString exercicio = leTexto(qrCliente, "MEXER");
    const QString estado = leTexto(qrCliente, "EST");

    // The rule database is opened before the factory receives the module, so PCASP_OBJ is built
    // with both connections ready.
    if (m_fabrica) {
        ConexaoPCASPBeforeConnect();
        PCASP_OBJ = m_fabrica->Cria(*this, estado, exercicio);
    }
    qrCliente.Close();

    // From here on the mask code can ask for state and year. CadCli does not exist yet, so
    // Contexto::Cliente reopens qrCliente to answer.
    DefineContextoTCE(&m_contexto);
    QString mascara;
    DefineMascaraConta(mascara);
    AplicaMascaraConta(mascara);

    SIGAP = true;
    CadCli = std::make_unique<TCadCli>(&Conexao, -1);
}

// Also runs on a half-built module, so each step tolerates what was not created. Libera may be
// called without a preceding Cria, which a factory has to accept. PCASP_OBJ is dropped last so
// that the service still exists while the factory lets go of it.
void TDM::DataModuleDestroy() {
    CadCli.reset();
    if (ContextoTCE() == &m_contexto)
        DefineContextoTCE(nullptr);
    if (m_fabrica)
        m_fabrica->Libera(*this);
    PCASP_OBJ.reset();
}

QString TDM::RETORNA_PARAMETRO(const QString& MODULO, const QString& PARAMETRO) {
    ConectaConexao();
    return RetornaParametroVorm(SQLConfig_Vorm, MODULO, PARAMETRO);
}

void TDM::TiraTravaEntidade(const QString& Tipo, const QString& E) {
    ConectaConexao();
    TravaEntidade::Tira(CdsTravaEntidade, Tipo, E, -1);
}

void TDM::PoeTravaEntidade(const QString& Tipo, const QString& E, const QString& DT) {
    ConectaConexao();
    TravaEntidade::Poe(CdsTravaEntidade, Tipo, E, DT, -1);
}

// Returns a parenthesised list for an SQL IN condition. Say the client is company 1 with code 100,
// company 2 has GERA_AUDESP "S" and code 100, and company 3 has TIPO "1", no "S" and code 100: the
// result is "(1,2)".
QString TDM::UG_MESMO_COD_AUDESP() {
    ConectaConexao();
    if (!cdsCliente.Active())
        cdsCliente.Open();
    const QString empresa = leTexto(cdsCliente, "EMPRESA");

    // Reopened on each call so that changes made to TABEMPRESA in the meantime are seen.
    CDSUG.Close();
    CDSUG.Open();
    QString codigo;
    if (!empresa.isEmpty() && CDSUG.Locate(QStringLiteral("EMPRESA"), empresa.toLongLong()))
        codigo = leTexto(CDSUG, "CODAUDESP");

    QStringList lista;
    for (CDSUG.First(); !CDSUG.Eof(); CDSUG.Next()) {
        const QString ug = leTexto(CDSUG, "EMPRESA");
        const bool gera = leTexto(CDSUG, "GERA_AUDESP") == u"S";
        // A company of TIPO "1" counts if it is the client's own or has the "S" flag; other types
        // need the flag, even the client's own.
        const bool conta = leTexto(CDSUG, "TIPO") == u"1" ? (ug == empresa || gera) : gera;
        if (conta && leTexto(CDSUG, "CODAUDESP") == codigo)
            lista << ug;
    }
    CDSUG.Close();
    // With no match the client's own company stands in, which avoids an empty list.
    if (lista.isEmpty())
        lista << empresa;
    return QLatin1Char('(') + lista.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Counts separators plus one: "9.9.99" has 3 levels, and an empty mask counts as 1.
int TDM::ContaNiveis(const QString& mascara) {
    return int(mascara.count(QLatin1Char('.'))) + 1;
}

// With vTamanhoConta 9, "3339" becomes "333900000"; a text already long enough comes back uncut.
QString TDM::CompletaContaZeros(const QString& texto) const {
    QString t = texto;
    while (t.size() < vTamanhoConta)
        t += QLatin1Char('0');
    return t;
}

// More than a question: for state RR it also sets vSistemaTCE to "SAGRES". In other cases, or
// before CadCli exists, that variable keeps its value.
bool TDM::SistemaSAGRES_RR_DM() {
    if (!CadCli || CadCli->Estado() != u"RR")
        return false;
    vSistemaTCE = QStringLiteral("SAGRES");
    return true;
}

// ---- court-system context ----

TClienteTCE TDM::Contexto::Cliente() {
    // Leaves qrCliente open, so later calls do not have to open it again.
    m_dm.ConectaConexao();
    if (!m_dm.qrCliente.Active())
        m_dm.qrCliente.Open();
    return {leTexto(m_dm.qrCliente, "EST"), leTexto(m_dm.qrCliente, "MEXER"),
            leTexto(m_dm.qrCliente, "PCASP")};
}

bool TDM::Contexto::UtilizaPlanoPadrao() {
    // The tests run left to right, so PCASP_OBJ is dereferenced after it is known to exist;
    // without a factory the answer is false.
    return m_dm.m_fabrica && m_dm.PCASP_OBJ && m_dm.m_fabrica->UtilizaPlanoPadrao(*m_dm.PCASP_OBJ);
}

// The mask is chosen before the client-record object exists; until then the client row answers.
QString TDM::Contexto::EstadoCadCli() {
    return m_dm.CadCli ? m_dm.CadCli->Estado() : Cliente().EST;
}

QString TDM::Contexto::ExercicioCadCli() {
    return m_dm.CadCli ? m_dm.CadCli->Exercicio() : Cliente().MEXER;
}

// Before CadCli exists the filter is empty, so it adds no condition to a query.
QString TDM::Contexto::FiltraDB(const QString& alias, const QString& clausula) {
    return m_dm.CadCli ? m_dm.CadCli->FiltraDB(alias, clausula) : QString();
}
