/*
 * Stores a finished report's PDF in the transparency portal's table when both the client and the
 * user are allowed to publish. SALVA_WEB_TCE leads the way: it checks with PodeSalvarWeb, asks the
 * user, takes MEXER and EMPRESA from the report header row and calls SalvaRelatorioWeb, which
 * updates the matching row or adds one. FiltroDBCliente supplies the client condition that the
 * queries append to their SQL.
 */
#include "core/PublicaWeb.h"

#include "core/DM.h"
#include "core/Dialogo.h"
#include "core/DmCadastros.h"
#include "core/RotinasGerais.h"
#include "core/data/CadCli.h"
#include "core/data/ClientDataSet.h"
#include "core/data/DatabaseError.h"
#include "core/data/EvCriptografa.h"
#include "core/data/FDQuery.h"
#include "core/data/Interposer.h"

#include <QFile>
#include <QRegularExpression>

// `palavra` joins the condition to the caller's SQL: "AND" after an existing WHERE, "WHERE" when
// there is none.
QString FiltroDBCliente(const QString& alias, const QString& palavra) {
    if (!DM || !DM->CadCli)
        return {};
    return DM->CadCli->FiltraDB(alias, palavra);
}

bool UsuarioPodePublicar(TFDQuery& consulta) {
    TEvCriptografa crip(chaveCriptografia(ChaveCriptografia::Padrao));
    // One object works in both directions: the plain user key goes in and its encrypted form is
    // used for the lookup, then the stored PERMISSAO goes in and its plain text is read.
    crip.SetText(vChaveUsuario);
    consulta.Close();
    consulta.setSQL(QStringLiteral("SELECT CODIGO, PERMISSAO FROM SENHA WHERE CODIGO=:CODIGO ") +
                    FiltroDBCliente(QString(), QStringLiteral("AND")));
    consulta.ParamByName("CODIGO").setAsString(crip.CriptoBin());
    consulta.Open();
    const QString permissao = consulta.IsEmpty() ? QString() : consulta.FieldByName("PERMISSAO").AsString();
    consulta.Close();
    crip.SetCriptoBin(permissao);
    // The right to publish is the 20th character, at index 19. The length is tested first because
    // at() must stay in range; a shorter text means no.
    return crip.Text().size() >= 20 && crip.Text().at(19) == QLatin1Char('S');
}

namespace {

// The suite's main program writes the blanks of that argument as "%20".
bool segundoArgumentoEhChave() {
    const QString chave = Interposer::ChaveDesenvolvedor();
    // An empty switch is ruled out first, or an empty argument would equal it.
    return !chave.isEmpty() &&
           Interposer::SegundoArgumento().replace(QStringLiteral("%20"), QStringLiteral(" ")) == chave;
}

} // namespace

bool PodeSalvarWeb(TFDConnection& conexao) {
    // The developer switch skips both the client's and the user's check.
    if (segundoArgumentoEhChave())
        return true;
    try {
        TFDQuery q(&conexao);
        q.Open(QStringLiteral("SELECT TRANSP_WEB FROM CADCLI ") +
               FiltroDBCliente(QString(), QStringLiteral("WHERE")));
        const bool publica = !q.IsEmpty() && q.FieldByName("TRANSP_WEB").AsString().trimmed() == u"S";
        q.Close();
        // The closed query is reused for the user's check, which does not run when the client does
        // not publish.
        return publica && UsuarioPodePublicar(q);
    } catch (const std::exception&) {
        // A database error counts as a refusal, without a message.
        return false;
    }
}

// `portal` must be the dataset fed by `consultaPortal`: the SQL and parameters are set on the
// query, but the rows are read and written through the dataset.
bool SalvaRelatorioWeb(const QString& exercicio, const QString& entidade, const QString& grupo,
                       const QString& item, TClientDataSet& portal, TFDQuery& consultaPortal,
                       const QString& arquivo, const QString& periodo, const QString& titulo,
                       const QString& codigoRel, const QString& subgrupo) {
    try {
        QFile f(arquivo);
        // A file that cannot be opened ends the call with true and no message, so true does not
        // prove that a row was written.
        if (!f.open(QIODevice::ReadOnly))
            return true;
        const QByteArray pdf = f.readAll();
        f.close();
        portal.Close();
        TFDQuery* consulta = &consultaPortal;
        const QString filtro = FiltroDBCliente(QString(), QStringLiteral("AND"));
        // A row stored without a period matches too; it is then updated and takes the given
        // period.
        consulta->setSQL(
            QStringLiteral("SELECT * FROM TAB_TRANSP_WEB WHERE EXERCICIO=:EXERCICIO AND ENTIDADE=:ENTIDADE "
                           "AND GRUPO=:GRUPO AND SUBGRUPO=:SUBGRUPO AND CODIGOREL=:CODIGOREL "
                           "AND (PERIODO=:PERIODO OR PERIODO IS NULL) ") +
            filtro);
        consulta->ParamByName("EXERCICIO").setAsString(exercicio);
        consulta->ParamByName("ENTIDADE").setAsString(entidade);
        consulta->ParamByName("GRUPO").setAsString(grupo);
        consulta->ParamByName("SUBGRUPO").setAsString(subgrupo);
        consulta->ParamByName("CODIGOREL").setAsString(codigoRel);
        consulta->ParamByName("PERIODO").setAsString(periodo);
        portal.Open();
        if (!portal.IsEmpty()) {
            portal.Edit();
        } else {
            portal.Append();
            portal.FieldByName("CODIGO").setAsInteger(0);
            // PK_TAB_TRANSP_WEB and DB are optional: each is filled only if the table has the
            // column.
            if (TField* pk = portal.FindField("PK_TAB_TRANSP_WEB"))
                pk->setAsInteger(-1);
            if (TField* db = portal.FindField("DB")) {
                // The client's number is read from the filter's text: "= 12" gives 12, and a
                // filter without a number after "=" gives -1. This depends on FiltraDB writing the
                // number as a literal.
                static const QRegularExpression numero(QStringLiteral("=\\s*(-?\\d+)"));
                const QRegularExpressionMatch m = numero.match(filtro);
                db->setAsInteger(m.hasMatch() ? m.captured(1).toInt() : -1);
            }
        }
        portal.FieldByName("EXERCICIO").setAsString(exercicio);
        portal.FieldByName("GRUPO").setAsString(grupo);
        portal.FieldByName("SUBGRUPO").setAsString(subgrupo);
        portal.FieldByName("RELATORIO").setAsString(titulo);
        portal.FieldByName("CODIGOREL").setAsString(codigoRel);
        // Empty item, period and entity are not written, so an updated row keeps the values it
        // had.
        if (!item.isEmpty())
            portal.FieldByName("ITEM").setAsString(item);
        if (!periodo.isEmpty())
            portal.FieldByName("PERIODO").setAsString(periodo);
        if (!entidade.isEmpty())
            portal.FieldByName("ENTIDADE").setAsString(entidade);
        portal.FieldByName("PDF").setValue(pdf);
        portal.Post();
        // With -1 any number of refusals is tolerated, so one shows only in the returned count;
        // raising here sends it to the same message as other failures.
        if (portal.ApplyUpdates(-1) > 0)
            throw EDatabaseError(QStringLiteral("o portal recusou a gravação do relatório"));
        return true;
    } catch (const std::exception& e) {
        const auto* db = dynamic_cast<const EDatabaseError*>(&e);
        Mensagem(QStringLiteral("O seguinte erro ocorreu:") +
                     (db ? db->message() : QString::fromStdString(e.what())),
                 TMsgDlgType::mtError);
        return false;
    }
}

void SALVA_WEB_TCE(const QString& RREO_RGF, const QString& SIGLA, const QString& TITULO,
                   const QString& PERIODO, const QString& ARQUIVO) {
    if (!DM || !DmCadastros || !PodeSalvarWeb(DM->Conexao))
        return;
    TPedidoDialogo pedido;
    pedido.texto = QStringLiteral(
        "Deseja publicar ou republicar esse relatório no Portal da Transparência também no menu "
        "Prestação de Contas?");
    pedido.titulo = QStringLiteral("PUBLICAR WEB ?");
    pedido.tipo = TMsgDlgType::mtConfirmation;
    pedido.botoes = mbYesNo;
    // No is the default button, and any answer other than Yes ends the call.
    pedido.padrao = mrNo;
    if (MostraDialogo(pedido) != mrYes)
        return;
    TClientDataSet& cab = DmCadastros->cdsCabRel;
    // The dataset stays open afterwards, so later calls reuse the loaded header row.
    if (!cab.Active())
        cab.Open();
    // SIGLA goes in as the report code and RREO_RGF as the subgroup; the empty item leaves ITEM
    // unwritten. The result can be dropped because a failure has already shown its message.
    SalvaRelatorioWeb(cab.FieldByName("MEXER").AsString(), cab.FieldByName("EMPRESA").AsString(),
                      QStringLiteral("PRESTACAO"), QString(), DmCadastros->DSTABWEB,
                      DmCadastros->SQL_TAB_TRANSP_WEB, ARQUIVO, PERIODO, TITULO, SIGLA, RREO_RGF);
}
