/*
 * Configures the connections the generators use and saves pending dataset changes through FDCnx.
 * Constructing TdmFD runs the checks, fills in path and account and connects FDCnx at once;
 * FDCnxPCasp is only prepared here, and FDCnxAnt is opened on request by StatusConexaoPPA. Path
 * and account have to be in place before Open. SetTransacao groups the changes of its datasets
 * into one transaction on FDCnx and leaves the outcome text in the shared vMensagem.
 */
#include "core/dmFD.h"

#include "core/Aplicacao.h"
#include "core/Caminho.h"
#include "core/DM.h"
#include "core/Dialogo.h"
#include "core/data/ClientDataSet.h"
#include "core/data/IniFile.h"
#include "core/frmAppException.h"

#include <stdexcept>

TdmFD* dmFD = nullptr;

namespace {

const QString kSecao = QStringLiteral("VORM");
const QString kTituloErroBase = QStringLiteral("Erro na Base de Dados");
const QString kSucesso = QStringLiteral("REGISTRO SALVO COM SUCESSO.");
const QString kErroGravar = QStringLiteral("ERRO AO GRAVAR: \r\r");

void verificaBiblioteca() {
    if (BibliotecaClienteDisponivel())
        return;
    MostraMensagem(QStringLiteral("Um arquivo DLL necessário para o correto funcionamento do sistema não foi "
                                  "encontrado (dbxfb.dll) !!! \r\rSOLUÇÃO:\rFaça atualização do sistema "
                                  "utilizando o atualizador automático e marque a opção \"Biblioteca para "
                                  "Conexão Nova\" .\r\rO Sistema será finalizado."),
                   QStringLiteral("Informação"), TIconeMensagem::Informacao);
    FinalizaAplicacao(1);
}

// The year becomes part of the database file name: "2024" leads to VORM2024.FDB, and settings
// without the key lead to VORM2012.FDB.
QString anoFD() {
    return TIniFile(ArquivoIni()).ReadString(kSecao, QStringLiteral("ano"), QStringLiteral("2012"));
}

QString semPrefixoFireDAC(QString texto) {
    return texto.remove(QStringLiteral("[FireDAC][Phys][FB]"));
}

} // namespace

// The queries keep the address of a connection member. The class declares each connection before
// its queries, so it is built before them and destroyed after them; reordering the members would
// break that.
TdmFD::TdmFD() : qrAux(&FDCnx), qryAux(&FDCnx), qrAuxAnt(&FDCnxAnt) {
    FDCnx.Name = QStringLiteral("FDCnx");
    FDCnx.AutoStop = false;
    FDCnxAnt.Name = QStringLiteral("FDCnxAnt");
    FDCnxAnt.AutoStop = false;
    FDCnxPCasp.Name = QStringLiteral("FDCnxPCasp");
    FDCnxPCasp.AutoStop = false;
    // The same databases as the main data module's connections: one attachment serves both.
    for (TFDConnection* c : {&FDCnx, &FDCnxAnt, &FDCnxPCasp})
        c->ShareAttachment = true;
    // Published before connecting, so code reached while connecting can already use dmFD. A later
    // instance leaves the pointer alone.
    if (!dmFD)
        dmFD = this;
    try {
        DataModuleCreate();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the pointer is withdrawn here;
        // otherwise dmFD would point at a destroyed object.
        if (dmFD == this)
            dmFD = nullptr;
        throw;
    }
}

TdmFD::~TdmFD() {
    if (dmFD == this)
        dmFD = nullptr;
}

void TdmFD::conta(TFDConnection& c) const {
    const ContaBanco contaBanco = ContaBancoSuite();
    c.UserName = contaBanco.usuario;
    c.Password = contaBanco.senha;
    // The main data module's role too: with the same account and role these connections share
    // the main module's attachments instead of attaching again.
    c.RoleName = QStringLiteral("RoleName");
    c.CharacterSet = QStringLiteral("WIN1252");
}

void TdmFD::DataModuleCreate() {
    FDCnxBeforeConnect();
    FDCnx.Open();
}

void TdmFD::FDCnxBeforeConnect() {
    verificaBiblioteca();
    // No test connection: an unreachable database raises the engine's own error on connecting. A
    // settings file that does not say where the databases are is refused, not read as the
    // current folder.
    if (const QString motivo = ConfiguracaoBancoAusente(QStringLiteral("B")); !motivo.isEmpty())
        throw std::runtime_error(("Não foi possível localizar a base de dados: " + motivo).toStdString());
    FDCnx.DatabaseName =
        CaminhoBanco(QStringLiteral("B"), QStringLiteral("VORM") + anoFD() + QStringLiteral(".FDB"));
    conta(FDCnx);
}

// Leaves FDCnxPCasp prepared but closed; opening it is up to the caller.
void TdmFD::FDCnxPCaspBeforeConnect() {
    verificaBiblioteca();
    const QString arquivo = QStringLiteral("TCE_PCASP.FDB");
    if (!TestaConexao(arquivo, QStringLiteral("TD"))) {
        MostraMensagem(QStringLiteral("Base de Dados do PCASP (") + arquivo +
                           QStringLiteral(") não encontrada na pasta TABDEF!!! O Sistema será finalizado."),
                       kTituloErroBase, TIconeMensagem::Erro);
        FinalizaAplicacao(1);
    }
    FDCnxPCasp.DatabaseName = CaminhoBanco(QStringLiteral("TB"), arquivo);
    conta(FDCnxPCasp);
}

bool TdmFD::TABDEF_OK(bool MSG) {
    const int minimo = 0;
    qrAux.Close();
    qrAux.Open(QStringLiteral("SELECT NROSCRIPT FROM VERSAO"));
    // An empty VERSAO counts as script 0, which meets a minimum of 0 because the test below is a
    // strict "less than".
    const int script = qrAux.IsEmpty() ? 0 : qrAux.FieldByName(u"NROSCRIPT").AsInteger();
    qrAux.Close();
    if (script < minimo) {
        if (MSG)
            MostraMensagem(
                QStringLiteral("Para utilizar esta versão do PPA! É necessário ATUALIZAR O TABDEF no "
                               "mínimo para o script ") +
                    QString::number(minimo) + QStringLiteral(" !\rO script atual do seu banco de dados é ") +
                    QString::number(script) + QStringLiteral(".\rO módulo será finalizado!"),
                QStringLiteral("Informação"), TIconeMensagem::Informacao);
        return false;
    }
    return true;
}

bool TdmFD::SetTransacao(TClientDataSet& qry) {
    return SetTransacao(std::map<int, TClientDataSet*>{{0, &qry}});
}

bool TdmFD::SetTransacao(const std::map<int, TClientDataSet*>& vListaQuery) {
    try {
        // A transaction already running on FDCnx is joined, not nested: earlier uncommitted work
        // is then committed or rolled back together with these datasets.
        if (!FDCnx.InTransaction())
            FDCnx.StartTransaction();
        int erros = 0;
        // Looks the keys up by number, so they must run from 0 without gaps: three datasets need
        // keys 0, 1 and 2. A null pointer is skipped, and an empty map counts as success.
        for (int i = 0; i < int(vListaQuery.size()); ++i) {
            const auto it = vListaQuery.find(i);
            if (it != vListaQuery.end() && it->second)
                erros += it->second->ApplyUpdates(0, &FDCnx);
        }
        if (erros == 0) {
            if (FDCnx.InTransaction()) {
                vMensagem = kSucesso;
                FDCnx.Commit();
            }
            return true;
        }
        if (FDCnx.InTransaction()) {
            // Reads the text vMensagem holds at this point and puts the heading in front, so
            // nothing may overwrite it between ApplyUpdates and here.
            vMensagem = kErroGravar + semPrefixoFireDAC(vMensagem);
            FDCnx.Rollback();
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        if (FDCnx.InTransaction()) {
            try {
                FDCnx.Rollback();
            } catch (const std::exception&) {
                // the error being reported is the one that matters
            }
        }
        vMensagem = kErroGravar + MensagemDaExcecao(e);
        return false;
    }
}

bool TdmFD::StatusConexaoPPA(const QString& Base, const QString& Tipo, const QString& Caminho) {
    if (!TestaConexao(Base, Tipo))
        return false;
    // Closed first, because the new path and account apply to a new connection. A failing Open
    // raises to the caller; false only means that the test connection failed.
    FDCnxAnt.Close();
    FDCnxAnt.DatabaseName = Caminho;
    conta(FDCnxAnt);
    FDCnxAnt.Open();
    return true;
}
