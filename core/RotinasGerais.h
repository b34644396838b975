#pragma once
#include "core/Dialogo.h"

#include <QString>
#include <QVariant>

#include <functional>

class TClientDataSet;
class TDataSet;
class TFDConnection;
class TFDQuery;

// General routines every screen and data module calls: message boxes that also clear vMensagem
// (core/DM.h), a SQL runner that never raises, the user's rights on one option of the suite, the
// file-server switch and the browse/edit switch of register forms.

// Shows the text with an OK button when it is not empty; always empties vMensagem.
void Mensagem(const QString& texto, TMsgDlgType tipo = TMsgDlgType::mtInformation);
// The same with the given buttons; the button pressed is not returned.
void MensagemBotoes(const QString& texto, TMsgDlgType tipo, TMsgDlgButtons botoes);
// Asks (also with an empty text) and answers the modal result of the button pressed; leaves
// vMensagem alone.
int Pergunta(const QString& texto, TMsgDlgType tipo, TMsgDlgButtons botoes);

// Runs `sql` trimmed and with a..z in upper case (literals included): opens the query when it
// starts with "SELECT", executes it otherwise. Never raises: a database error leaves
// "Erro: " + CR CR + its message in vMensagem. The text runs as given, so callers pass values as
// parameters of the query, never pasted into it.
void ExecutaSQL(TFDQuery& query, const QString& sql);

// A user's rights on one option, each "S" or "N".
struct TPermissaoUsuarioVorm {
    QString AcessaCadastro = QStringLiteral("N");
    QString Inclui = QStringLiteral("N");
    QString Altera = QStringLiteral("N");
    QString Exclui = QStringLiteral("N");
};

// The suite's administrator login: setting VORM_LOGIN_ADMIN, default "REZUZI".
QString LoginAdministrador();
// Logins starting with this character count as administrators when they have no rights row:
// setting VORM_MARCADOR_LOGIN (its first character); unset or empty: no marker.
QString MarcadorLogin();

// Fills `permissao` from PERMISSAO (user code, module and option; module and option compared in
// upper case; a null column counts as "N"). With no row, an administrator login (vLoginUsuario,
// any letter case, or starting with the marker) gets "S" everywhere, anyone else "N". Runs on
// `conexao`, by default the main data module's Conexao. Database errors reach the caller.
void CarregaPermissaoUsuario(const QString& usuario, const QString& modulo, const QString& opcao,
                             TPermissaoUsuarioVorm& permissao, TFDConnection* conexao = nullptr);

// Trimmed VALOR of a suite parameter of CONFIG_VORM (module and parameter), read with `query`,
// whose SQL is replaced; "" when there is no row. Database errors reach the caller.
QString RetornaParametroVorm(TFDQuery& query, const QString& modulo, const QString& parametro);

// True when the suite parameter ANEXOS/USA_FILESERVER is "S" and the document-flow integration is
// not active (no client published yet, or it is not integrated).
bool UsaServidorArquivos();

// Whether the chart-of-accounts service uses the 2018 chart. The service lives above the core; the
// program registers how to ask it. False while nothing is registered.
bool PCASPAtivo();
void DefinePCASPAtivo(std::function<bool()> consulta);

// Appends every row of `origem` from its current row on to `destino`, copying the fields of equal
// name (any letter case) whose value is not null and not empty text; posts each row.
void CopiaRegistros(TDataSet& origem, TClientDataSet& destino);

inline QVariant IIF(bool condicao, const QVariant& seVerdade, const QVariant& seFalso) {
    return condicao ? seVerdade : seFalso;
}

// Version of the executable in four parts ("8.26.1.0").
QString VersaoExe();
