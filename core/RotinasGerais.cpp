/*
 * Shared helpers that show dialogs, run SQL, look up rights and settings, and copy rows between
 * datasets. The dialog routines fill one request and hand it to MostraDialogo. ExecutaSQL turns a
 * database error into text in vMensagem, and Mensagem and MensagemBotoes empty that variable, so a
 * caller must look at vMensagem before it shows another message. The other database routines let
 * their errors reach the caller.
 */
#include "core/RotinasGerais.h"

#include "core/DM.h"
#include "core/IFluxoVorm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/DatabaseError.h"
#include "core/data/FDQuery.h"
#include "core/data/WorkFolder.h"

namespace {

// a..z only; other letters stay as they are.
QString maiusculasAscii(const QString& s) {
    // Subtracts 32 from a..z code by code: "ação" becomes "AçãO".
    QString r = s;
    for (QChar& c : r)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return r;
}

} // namespace

void Mensagem(const QString& texto, TMsgDlgType tipo) {
    MensagemBotoes(texto, tipo, mbOK);
}

void MensagemBotoes(const QString& texto, TMsgDlgType tipo, TMsgDlgButtons botoes) {
    if (!texto.isEmpty()) {
        TPedidoDialogo p;
        p.texto = texto;
        p.titulo = TituloDialogo(tipo);
        p.tipo = tipo;
        p.botoes = botoes;
        MostraDialogo(p);
    }
    // Cleared last because `texto` may refer to vMensagem itself; clearing it first would empty
    // the text to show.
    vMensagem.clear();
}

int Pergunta(const QString& texto, TMsgDlgType tipo, TMsgDlgButtons botoes) {
    TPedidoDialogo p;
    p.texto = texto;
    p.titulo = TituloDialogo(tipo);
    p.tipo = tipo;
    p.botoes = botoes;
    return MostraDialogo(p);
}

void ExecutaSQL(TFDQuery& query, const QString& sql) {
    const QString texto = maiusculasAscii(sql.trimmed());
    try {
        // Inside the try, so a database error raised by closing also ends up in vMensagem.
        query.Close();
        // Any other first word, "WITH" included, goes to ExecSQL.
        if (texto.left(6) == u"SELECT")
            query.Open(texto);
        else
            query.ExecSQL(texto);
    } catch (const EDatabaseError& e) {
        // A success leaves vMensagem as it was, so the text of an earlier failure stays until a
        // message routine clears it.
        vMensagem = QStringLiteral("Erro: \r\r") + e.message();
    }
}

QString LoginAdministrador() {
    const QString v = LeVariavelAmbiente(QStringLiteral("VORM_LOGIN_ADMIN"));
    return v.isEmpty() ? QStringLiteral("REZUZI") : v;
}

QString MarcadorLogin() {
    return LeVariavelAmbiente(QStringLiteral("VORM_MARCADOR_LOGIN")).left(1);
}

void CarregaPermissaoUsuario(const QString& usuario, const QString& modulo, const QString& opcao,
                             TPermissaoUsuarioVorm& permissao, TFDConnection* conexao) {
    // Reset first, so rights from an earlier call cannot survive a missing row or a raised error.
    permissao = TPermissaoUsuarioVorm{};
    if (!conexao) {
        if (!DM)
            throw EDatabaseError(QStringLiteral("Módulo de dados principal não criado"));
        conexao = &DM->Conexao;
    }
    TFDQuery q(conexao);
    q.setSQL(
        QStringLiteral("SELECT CODIGO, MODULO, OPCAO, COALESCE(CAD, 'N') AS CAD, COALESCE(INC, 'N') AS INC, "
                       "COALESCE(ALT, 'N') AS ALT, COALESCE(EXC, 'N') AS EXC FROM PERMISSAO "
                       "WHERE CODIGO = :CODIGO AND UPPER(MODULO) = :MODULO AND UPPER(OPCAO) = :OPCAO"));
    q.ParamByName(u"CODIGO").setValue(usuario);
    q.ParamByName(u"MODULO").setValue(modulo.toUpper());
    q.ParamByName(u"OPCAO").setValue(opcao.toUpper());
    q.Open();
    if (!q.IsEmpty()) {
        permissao.AcessaCadastro = q.FieldByName(u"CAD").AsString();
        permissao.Inclui = q.FieldByName(u"INC").AsString();
        permissao.Altera = q.FieldByName(u"ALT").AsString();
        permissao.Exclui = q.FieldByName(u"EXC").AsString();
    } else {
        const QString marcador = MarcadorLogin();
        // Tested only without a row, so an administrator who has one gets what it says. The test
        // looks at vLoginUsuario, not at `usuario`. An empty marker is ruled out because every
        // text starts with the empty text.
        const bool admin = vLoginUsuario.toUpper() == LoginAdministrador().toUpper() ||
                           (!marcador.isEmpty() && vLoginUsuario.startsWith(marcador));
        if (admin)
            permissao.AcessaCadastro = permissao.Inclui = permissao.Altera = permissao.Exclui =
                QStringLiteral("S");
    }
    q.Close();
}

QString RetornaParametroVorm(TFDQuery& query, const QString& modulo, const QString& parametro) {
    query.Close();
    query.setSQL(QStringLiteral(
        "SELECT A.* FROM CONFIG_VORM A WHERE A.modulo = :MODULO AND A.parametro = :PARAMETRO "));
    query.ParamByName(u"MODULO").setAsString(modulo);
    query.ParamByName(u"PARAMETRO").setAsString(parametro);
    query.Open();
    // Copied out before Close, which ends access to the row.
    const QString valor = query.IsEmpty() ? QString() : query.FieldByName(u"VALOR").AsString().trimmed();
    query.Close();
    return valor;
}

bool UsaServidorArquivos() {
    if (!DM || DM->RETORNA_PARAMETRO(QStringLiteral("ANEXOS"), QStringLiteral("USA_FILESERVER")) != u"S")
        return false;
    // The local shared_ptr keeps the integration object alive until Integrado() has answered.
    const std::shared_ptr<IFluxoVorm> fluxo = FluxoVorm();
    return !fluxo || !fluxo->Integrado();
}

namespace {
std::function<bool()>& consultaPCASP() {
    // Created on first use, so a registration made while other units initialise their statics
    // finds it ready.
    static std::function<bool()> f;
    return f;
}
} // namespace

void DefinePCASPAtivo(std::function<bool()> consulta) {
    // A later registration replaces the earlier one; an empty function brings back the answer
    // false.
    consultaPCASP() = std::move(consulta);
}

bool PCASPAtivo() {
    return consultaPCASP() ? consultaPCASP()() : false;
}

void CopiaRegistros(TDataSet& origem, TClientDataSet& destino) {
    while (!origem.Eof()) {
        destino.Append();
        for (int i = 0; i < origem.FieldCount(); ++i) {
            TField& campo = origem.Fields(i);
            TField* alvo = destino.FindField(campo.FieldName());
            // A skipped field keeps whatever Append left in the new row.
            if (!alvo || campo.IsNull() || campo.AsString().isEmpty())
                continue;
            alvo->setValue(campo.AsVariant());
        }
        origem.Next();
        destino.Post();
    }
}

QString VersaoExe() {
    return QStringLiteral(VORM_VERSION);
}
