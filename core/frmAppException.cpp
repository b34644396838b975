/*
 * Turns errors into Portuguese message boxes and, when the connection is lost, asks the main data
 * module to reconnect. AppException sorts an exception by type and hands its text to a chain of
 * phrase tests in which the first match wins. TrataErroInterBase chooses by numeric code instead,
 * and TrataErroReconcile runs independent tests, so one text may show several boxes before its
 * fallback is considered. The phrases are matched against the untranslated error text, so the
 * order of the tests and the fixed offsets depend on its wording. The support contact is shared
 * state, set through DefineContatoSuporte.
 */
#include "core/frmAppException.h"

#include "core/Aplicacao.h"
#include "core/Caminho.h"
#include "core/DM.h"
#include "core/Dialogo.h"
#include "core/data/ConvertError.h"
#include "core/data/DatabaseError.h"
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
#include "core/data/IniFile.h"
#include "core/data/MotivoErro.h"

#include <QCoreApplication>

#include <map>

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kErro = QStringLiteral("Erro");
const QString kEstrutura = QStringLiteral("ERRO DE ESTRUTURA");
const QString kMascara = QStringLiteral("***********");

// A static inside a function is built on first use, so the contact can be set or read even while
// other globals are still being initialized. The reference lets DefineContatoSuporte replace the
// text in place.
QString& contatoSuporte() {
    static QString contato = QStringLiteral("o suporte técnico");
    return contato;
}

void caixa(const QString& texto, TIconeMensagem icone = TIconeMensagem::Informacao,
           const QString& titulo = kAtencao) {
    MostraMensagem(texto, titulo, icone);
}

// The words are looked for in the original text without regard to case, never in an upper-cased
// copy: upper-casing may lengthen a text ("ß" becomes "SS") and move every position after it.
bool contem(const QString& texto, QLatin1String palavra) {
    return texto.contains(palavra, Qt::CaseInsensitive);
}

// Returns -1 when the word is absent, so callers test for >= 0; a match at the very start is
// position 0.
qsizetype posicao(const QString& texto, QLatin1String palavra) {
    return texto.indexOf(palavra, 0, Qt::CaseInsensitive);
}

// Text between the first pair of single quotes at or after `de`.
QString entreAspasSimples(const QString& msg, qsizetype de) {
    const qsizetype a = msg.indexOf(u'\'', de);
    if (a < 0)
        return {};
    // With no closing quote the rest of the text is returned, so a truncated message still yields
    // a name. With no quote at all the result is empty.
    const qsizetype b = msg.indexOf(u'\'', a + 1);
    return b < 0 ? msg.mid(a + 1) : msg.mid(a + 1, b - a - 1);
}

// The connection's parameters as the user may see them: never the account.
void mostraParametros(const TFDConnection& c) {
    QStringList linhas;
    linhas << QStringLiteral("DriverID=FB") << QStringLiteral("Database=") + c.DatabaseName
           << QStringLiteral("User_Name=") + kMascara << QStringLiteral("Password=") + kMascara
           << QStringLiteral("CharacterSet=") + c.CharacterSet << QStringLiteral("RoleName=") + c.RoleName;
    caixa(linhas.join(QLatin1Char('\r')));
}

// Selects how reconecta behaves: A reconnects without showing the parameters, B and C show them
// first, and C also passes a different number to ReconectaConexao.
enum class Reconexao { A, B, C };

void reconecta(Reconexao tipo) {
    // Errors can arrive before the main data module exists or after it is gone; there is nothing
    // to reconnect then.
    if (!DM)
        return;
    if (tipo != Reconexao::A)
        mostraParametros(DM->Conexao);
    DM->ReconectaConexao(tipo == Reconexao::C ? 33 : 1);
}

// Splits the range message into value, field and limits. "150 is not a valid value for field
// 'PercPerda'. The allowed range is 0 to 100" gives v "150", n "PercPerda", l "0" and h "100". The
// caller has already found the first phrase, so f is never -1 here. Without the range phrase both
// limits stay empty.
QString mensagemFaixa(const QString& msg) {
    static const QString frase = QStringLiteral("is not a valid value for field");
    static const QString faixa = QStringLiteral("The allowed range is");
    const qsizetype f = msg.indexOf(frase);
    const QString v = msg.left(f).trimmed();
    QString n = entreAspasSimples(msg, f + frase.size()).trimmed();
    QString l, h;
    const qsizetype r = msg.indexOf(faixa);
    if (r >= 0) {
        // The "to" of the range, not one inside the value or the field name before it.
        const qsizetype ate = msg.indexOf(QLatin1String("to"), r + faixa.size());
        if (ate >= 0) {
            l = msg.mid(r + faixa.size(), ate - r - faixa.size()).trimmed();
            h = msg.mid(ate + 2).trimmed();
        } else {
            l = msg.mid(r + faixa.size()).trimmed();
        }
    }
    // Two field names are replaced by readable captions; any other name is shown as it stands in
    // the message.
    if (n == u"PercConsumo")
        n = QStringLiteral("Percentual de Consumo");
    else if (n == u"PercPerda")
        n = QStringLiteral("Percentual da Perda");
    return QStringLiteral("O Valor Informado de: <") + v +
           QStringLiteral("%> é Inválido!!  O Valor do Campo  <") + n +
           QStringLiteral(">  deve estar entre  <") + l + QStringLiteral(">  e  <") + h +
           QStringLiteral("%>");
}

// The first matching phrase wins, so narrow tests must stay above broad ones: the exact "Key
// violation" gets its own warning, while a longer text containing it falls to the later test,
// which appends the message. The parameter tipo matters only for a lost connection. An empty
// message shows no box.
void verificaMensagemBanco(const QString& msg, Reconexao tipo) {
    const bool temField = msg.contains(QLatin1String("Field"));
    if (temField && contem(msg, QLatin1String("NOT FOUND"))) {
        // The table name is what precedes "Field" minus two separator characters. In "CONTAS:
        // Field 'VALOR' not found" p is 8, so left(6) gives CONTAS and the quoted part gives
        // VALOR. The qMax matters when the text begins with "Field": a negative length would make
        // left() return the whole message.
        const qsizetype p = msg.indexOf(QLatin1String("Field"));
        const QString tabela = msg.left(qMax<qsizetype>(0, p - 2));
        const QString campo = entreAspasSimples(msg, p + 5);
        caixa(QStringLiteral("O Campo \"") + campo + QStringLiteral("\" não foi encontrado na tabela ") +
                  tabela +
                  QStringLiteral(
                      "!! \rAtualize a estrutura dos arquivos!!!\rComo: \"Módulo Principal\"- Menu "
                      "\"Utilitarios\"-\"Atualização da Base de Dados\" !!!\r\rCaso a atualização não "
                      "resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" pelo "
                      "\"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site."),
              TIconeMensagem::Informacao, kEstrutura);
    } else if (temField && contem(msg, QLatin1String("IS NOT OF THE EXPECTED TYPE"))) {
        // The search for quotes starts after the word "Field", so a quoted name earlier in the
        // message is not taken for the field.
        const QString campo = entreAspasSimples(msg, msg.indexOf(QLatin1String("Field")) + 5);
        caixa(QStringLiteral("O Tipo do Campo \"") + campo +
                  QStringLiteral(
                      "\" foi modificado !!  \rAtualize a estrutura dos arquivos!!!\rEntre no \"Módulo "
                      "Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - \"Correção da "
                      "Estrutura\"!!!\r\rCaso a atualização não resolver o problema, atualize a "
                      "\"Definição das tabelas\" pela internet no site."),
              TIconeMensagem::Informacao, kEstrutura);
    } else if (msg == u"Key violation") {
        caixa(QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!"),
              TIconeMensagem::Aviso);
    } else if (msg == u"Master has detail records. Cannot delete or modify.") {
        caixa(QStringLiteral("Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) "
                             "cadastro(s).\r\rVerifique e tente novamente..."));
    } else if (msg.contains(QLatin1String("a valid date"))) {
        caixa(QStringLiteral("Data inválida, favor redigitá-la."));
    } else if (const qsizetype m = msg.indexOf(QLatin1String("must have a value")); m >= 0) {
        // From the 7th character (after "Field ") up to two characters before the phrase.
        caixa(QStringLiteral("O Campo ") + msg.mid(6, qMax<qsizetype>(0, m - 7)) +
              QStringLiteral(" deve ser preenchido!!"));
    } else if (msg.contains(QLatin1String("Record locked by another user"))) {
        caixa(QStringLiteral(
            "Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\rVerifique, "
            "ou tente mais tarde."));
    } else if (msg == u"Record/Key deleted") {
        caixa(QStringLiteral("Este registro foi excluído por outro usuário!!"));
    } else if (msg.contains(QLatin1String("Field value required"))) {
        // "Field: " is 7 characters long, so the name starts at f + 7 and runs to the end of the
        // message. Without the label the box names no field instead of cutting at a wrong
        // position.
        const qsizetype f = msg.indexOf(QLatin1String("Field: "));
        caixa(QStringLiteral("O Campo ") + (f >= 0 ? msg.mid(f + 7) : QString()) +
              QStringLiteral(" deve ser preenchido!!"));
    } else if (msg == u"Cannot perform this operation on a closed dataset") {
        caixa(QStringLiteral("Um Arquivo utilizado por esta janela não está Aberto!!"));
    } else if (msg.contains(QLatin1String("There is no default printer currently selected"))) {
        caixa(QStringLiteral("ATENÇÃO! Não existe impressora instala ou definida como padrão."));
    } else if (msg.contains(QLatin1String("Table does not exist"))) {
        // Same scheme with the 6 characters of "File: ".
        const qsizetype f = msg.indexOf(QLatin1String("File: "));
        caixa(QStringLiteral("O Arquivo não existe. -> ") + (f >= 0 ? msg.mid(f + 6) : QString()));
    } else if (msg.contains(QLatin1String("Dataset not in edit or insert mode"))) {
        caixa(QStringLiteral("O Arquivo não está em modo edição ou inserção!!"));
    } else if (msg.contains(QLatin1String("Cannot focus a disable"))) {
        caixa(QStringLiteral("Não é possível focar uma janela invisível ou inexistente!!"));
    } else if (msg.contains(QLatin1String("empty dataset"))) {
        caixa(QStringLiteral("Operação inválida em uma tabela vazia!!"));
    } else if (msg.contains(QLatin1String("Circular datalinks are not"))) {
        caixa(QStringLiteral("Ocorreu um Circular Datalink!!"));
    } else if (msg.contains(QLatin1String("is not a valid floating point"))) {
        caixa(QStringLiteral("Número inválido favor redigitá-lo!"));
    } else if (msg.contains(QLatin1String("Key violation"))) {
        // Reached only when the text holds more than the bare phrase, since the exact match was
        // handled above; the added detail is therefore shown.
        caixa(QStringLiteral("Violação de chave primária! Código já existe! Verifique! \r") + msg);
    } else if (msg.contains(QLatin1String("Invalid input value."))) {
        caixa(QStringLiteral(
            "Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o "
            "conteúdo anterior"));
    } else if (msg.contains(QLatin1String("is not a valid value for field"))) {
        caixa(mensagemFaixa(msg));
    } else if (contem(msg, QLatin1String("UNABLE TO COMPLETE"))) {
        // The box comes before the reconnection, so the user reads the cause first, and with type
        // B the parameters follow it.
        caixa(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!") + msg);
        reconecta(tipo);
    } else if (!msg.isEmpty()) {
        // Unrecognized texts go through the translation instead of being dropped.
        caixa(MotivoEmPortugues(msg));
    }
}

// Used for exceptions that are neither database nor conversion errors. Unlike
// verificaMensagemBanco it always shows a box, even for an empty text.
void verificacoesGerais(const QString& msg) {
    if (contem(msg, QLatin1String("TABLE UNKNOWN"))) {
        QString tabela = msg.mid(14);
        if (const qsizetype lf = tabela.indexOf(u'\n'); lf >= 0)
            tabela.truncate(lf);
        caixa(QStringLiteral("A Tabela \"") + tabela +
                  QStringLiteral(
                      "\" não foi encontrada no banco de dados !! \rAtualize a estrutura dos "
                      "arquivos!!!\rComo: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da "
                      "Base de Dados\" !!!\r\rCaso a atualização não resolver o problema, atualize a "
                      "\"Definição das tabelas\"-\"TABDEF\" pelo atualizador automático ou pela internet "
                      "no site. "),
              TIconeMensagem::Informacao, kEstrutura);
    } else if (contem(msg, QLatin1String("COLUMN UNKNOWN"))) {
        QString campo = msg.mid(posicao(msg, QLatin1String("UNKNOWN")) + 8, 20000);
        if (const qsizetype lf = campo.indexOf(u'\n'); lf >= 0)
            campo.truncate(lf);
        caixa(QStringLiteral("O Campo \"") + campo +
                  QStringLiteral(
                      "\" não foi encontrado na tabela !! \rAtualize a estrutura dos arquivos!!!\rComo: "
                      "\"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" "
                      "!!!\r\rCaso a atualização não resolver o problema, atualize a \"Definição das "
                      "tabelas\"-\"TABDEF\" através do módulo \"atualizador automático via internet\" ou "
                      "pelo site."),
              TIconeMensagem::Informacao, kEstrutura);
    } else if (contem(msg, QLatin1String("UNABLE TO COMPLETE"))) {
        caixa(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!") + msg);
        // Type C shows the connection's parameters before reconnecting.
        reconecta(Reconexao::C);
    } else {
        caixa(QStringLiteral("O seguinte erro ocorreu...\rErro:") + msg);
    }
}

// Own connection to the accounting database of the exercise, as the test connection makes it.
std::unique_ptr<TFDConnection> conexaoPropria() {
    // Opens a connection separate from the main module's, so the lookups below do not run inside
    // the transaction that has just failed. A year of "2024" gives VORM2024.FDB. Open may raise,
    // so both callers wrap this in a try block; the unique_ptr releases the connection even when a
    // later query throws.
    const QString ano =
        TIniFile(ArquivoIni()).ReadString(QStringLiteral("VORM"), QStringLiteral("Ano"), QString());
    const ContaBanco conta = ContaBancoSuite();
    auto c = std::make_unique<TFDConnection>();
    c->DatabaseName =
        CaminhoBanco(QStringLiteral("B"), QStringLiteral("VORM") + ano + QStringLiteral(".FDB"));
    c->UserName = conta.usuario;
    c->Password = conta.senha;
    c->RoleName = QStringLiteral("RoleName");
    c->Open();
    return c;
}

// Returns an empty text both for a missing row and for a blank value, so a caller comparing with
// "N" or "ME" treats the two alike. The name is bound as a parameter, so quotes in it cannot alter
// the statement.
QString parametroContas(TFDConnection& c, const QString& parametro) {
    TFDQuery q(&c);
    q.setSQL(QStringLiteral(
        "SELECT A.* FROM CONFIG_VORM A WHERE A.modulo = 'CONTAS' AND A.parametro = :PARAMETRO "));
    q.ParamByName(u"PARAMETRO").setAsString(parametro);
    q.Open();
    const QString valor = q.IsEmpty() ? QString() : q.FieldByName(u"VALOR").AsString().trimmed();
    q.Close();
    return valor;
}

void caixaReconcile(const QString& texto, const QString& titulo) {
    // Lets pending events, such as repaints, run before the box blocks. Without an application
    // object there is no event queue to process. Slots may run here, so callers should not count
    // on the state being unchanged afterwards.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    // The title also decides the icon: kErro gives the error icon, any other title the warning
    // one.
    caixa(texto, titulo == kErro ? TIconeMensagem::Erro : TIconeMensagem::Aviso, titulo);
}

} // namespace

// The two database and conversion types carry their text as a QString, so they are tried before
// the generic what(). That one is read as UTF-8, which matches exceptions built with
// toStdString(), as TdmFD does for missing settings.
QString MensagemDaExcecao(const std::exception& e) {
    if (const auto* db = dynamic_cast<const EDatabaseError*>(&e))
        return MotivoEmPortugues(db->message());
    if (const auto* cv = dynamic_cast<const EConvertError*>(&e))
        return MotivoEmPortugues(cv->message());
    return MotivoEmPortugues(QString::fromUtf8(e.what()));
}

TfrmAppException& TfrmAppException::Instancia() {
    // Built on the first call and shared from then on; the language guarantees a single
    // construction even when threads race for it.
    static TfrmAppException instancia;
    return instancia;
}

void TfrmAppException::Registra() {
    // Hands over a callback instead of building the instance now. Unless something calls
    // Instancia() earlier, the handler comes into existence when that callback runs.
    DefineInstaladorExcecoes([] { Instancia(); });
}

void TfrmAppException::DefineContatoSuporte(const QString& contato) {
    // Affects boxes shown from now on. The text is appended to a sentence ending in "contate ", so
    // it should read as the object of that verb, as the default does.
    contatoSuporte() = contato;
}

QString TfrmAppException::ContatoSuporte() {
    return contatoSuporte();
}

// Entry for an exception captured elsewhere. A null pointer means there was no error and is
// ignored. Rethrowing is the only way to learn the type of the object inside; what does not derive
// from std::exception has no text, so the general box appears with an empty one.
void TfrmAppException::AppException(std::exception_ptr E) {
    if (!E)
        return;
    try {
        std::rethrow_exception(E);
    } catch (const std::exception& e) {
        AppException(e);
    } catch (...) {
        verificacoesGerais(QString());
    }
}

void TfrmAppException::AppException(const std::exception& E) {
    // This type signals that the application is ending, not a failure to report, so it passes
    // without a box. It is tested first because the general branch at the end would otherwise show
    // it.
    if (dynamic_cast<const EAplicacaoFinalizada*>(&E))
        return;
    if (const auto* db = dynamic_cast<const EDatabaseError*>(&E)) {
        const QString msg = db->message();
        // Both sources go through the same phrase tests. The difference shows only on a lost
        // connection: for an engine error the reconnection happens without displaying the
        // parameters, for the others they are shown first.
        if (db->fromEngine()) {
            // A lower-cased copy is enough here, since it is only searched and no position from it
            // is applied to msg. Both phrases are required: a library that fails to load for
            // another reason continues to the usual tests.
            const QString minusculo = msg.toLower();
            if (minusculo.contains(QLatin1String("cannot load vendor library")) &&
                minusculo.contains(QLatin1String("architecture"))) {
                caixa(QStringLiteral(
                          "DLL de conexão “FBCLIENT.DLL” do Firebird instalado no servidor deve ser de "
                          "mesma versão e 32 bits (x86).\r\r") +
                          msg,
                      TIconeMensagem::Erro);
                return;
            }
            verificaMensagemBanco(msg, Reconexao::A);
        } else {
            verificaMensagemBanco(msg, Reconexao::B);
        }
        return;
    }
    // Conversion errors come from typed input, so the advice about dates and numbers precedes the
    // translated reason.
    if (const auto* cv = dynamic_cast<const EConvertError*>(&E)) {
        caixa(
            QStringLiteral("Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa "
                           "permitida! O seguinte Erro Ocorreu:") +
            MotivoEmPortugues(cv->message()));
        return;
    }
    verificacoesGerais(MensagemDaExcecao(E));
}

// Shows the box belonging to an engine error code, completed with the contact or the original
// message where the fixed text calls for it.
void TrataErroInterBase(long codigo, const QString& mensagem) {
    static const std::map<long, QString> textos = {
        {335544321, QStringLiteral("Expressão numérica inválida ou string truncada. Contate Suporte")},
        {335544324, QStringLiteral("Endereço inválido para o Banco de dados. Conexão não está Ativa")},
        {335544346, QStringLiteral("Tabelas de Sistema Corrompidas")},
        {335544363, QStringLiteral("Operação inválida. Transação inválida ou Nula. Reinicie o Computador ")},
        {335544375,
         QStringLiteral(
             "O Serviço do Interbase está desligado.\rCausas prováveis:\r(*) O Interbase Server não foi "
             "instalado\r(*) O Interbase Server foi desinstalado do Servidor\r(*) O Serviço do "
             "Interbase Server não está sendo ativado na inicalização do Windows\rdigite "
             "CTRL+ALT+DEL Verifique se o serviço INTERBASE SERVER está ativo")},
        {335544402, QStringLiteral("Internal ERROR. ")},
        {335544415, QStringLiteral("Internal ERROR. ")},
        {335544404,
         QStringLiteral(
             "Foi detecado corrupção no Banco de Dados.\r Anote o módulo que está operando e contate ")},
        {335544451,
         QStringLiteral(
             "A atualização atual conflita com outro processo na rede\rO Registro pode estar sendo "
             "atualizado por outro Usuário")},
        {335544466,
         QStringLiteral(
             "Este registro não pode ser excluído porque\rExistem outros que dependem dele e que não "
             "foram excluídos")},
        {335544472,
         QStringLiteral("Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administrador")},
        {335544517, QStringLiteral("Exceção encontrata no banco de dados. ")},
        {335544531, QStringLiteral("Voce não pode entrar com um Registro NULO.")},
        {335544665, QStringLiteral("Chave Primária já existente. Regitro não pode ser duplicado")},
        {335544676, QStringLiteral("Falta de Memória no Servidor Interbase")},
        {335544706, QStringLiteral("O Nome do Servidor não foi Encontrado ")},
        {335544721, QStringLiteral("O servidor de rede selecionado no SetupServer não foi encontrado ")},
        {335544722, QStringLiteral("Erro na Conexão de Rede Local ")},
        {335544726, QStringLiteral("Erro Lendo dados da Conexão. Contate o Adminstrador da Rede")},
        {335544741,
         QStringLiteral(
             "Base de Dados está fora do ar. Favor entrar\rem contato com o responsável pela rede na "
             "\rlocalidade selecionada ou tente mais tarde.")},
        {335544751,
         QStringLiteral("O Protocolo de Rede informado na Conexão com o servidor Interbase é Inválido")},
        {335544753, QStringLiteral("Usuário Já Existente no Interbase")},
        {335544754, QStringLiteral("Erro Adicionando Usuário")},
        {335544755, QStringLiteral("Erro Modificando dados do Usuário")},
        {335544756, QStringLiteral("Erro deletando Usuário do Servidor Interbase")},
    };
    // Codes whose box ends with the error's own text.
    static const QList<long> comMensagem = {335544324, 335544402, 335544415, 335544472,
                                            335544517, 335544706, 335544721, 335544722};
    // A code without an entry shows nothing and returns nothing, so the caller cannot tell from
    // here whether the user was informed.
    const auto it = textos.find(codigo);
    if (it == textos.end())
        return;
    QString texto = it->second;
    // This entry ends in "contate " and takes the support contact; the listed codes take the
    // error's own text. So 335544706 shows the server sentence followed by mensagem, while
    // 335544665 shows its fixed sentence alone.
    if (codigo == 335544404)
        texto += contatoSuporte();
    else if (comMensagem.contains(codigo))
        texto += mensagem;
    caixa(texto);
}

QString TrechoAteAspas(qsizetype inicio, const QString& texto) {
    // Clamps the start into the text: -1 becomes 0, and a start past the end gives just the
    // leading line feed.
    const qsizetype de = qBound<qsizetype>(0, inicio, texto.size());
    const qsizetype aspas = texto.indexOf(u'"', de);
    // The +1 keeps the closing quote. For a text with "FK_ITEM" in double quotes and inicio at the
    // F, the result is a line feed followed by FK_ITEM and its closing quote. Without a quote the
    // rest of the text is taken.
    return QLatin1Char('\n') + (aspas < 0 ? texto.mid(de) : texto.mid(de, aspas - de + 1));
}

// Runs each test in turn instead of stopping at the first match, so a text naming both an FK_ and
// a PK_ constraint shows two boxes. The flag reportado only decides whether the generic box at the
// end is needed. Every return gives true, so the result does not tell whether a specific cause was
// recognized.
bool TrataErroReconcile(const QString& erro) {
    // Shown as the upper-cased text by two of the boxes; never used for positions.
    const QString U = erro.toUpper();
    bool reportado = false;

    // All four fragments are needed to single out this one constraint. A text with only some of
    // them is left to the unique-index and key tests further down.
    if (contem(erro, QLatin1String("UNQ1_DESCON_DETALHE")) &&
        contem(erro, QLatin1String("_RECEIT_DESCON_DETALHE")) && contem(erro, QLatin1String("_DESCSUB")) &&
        contem(erro, QLatin1String("_SUBORD"))) {
        try {
            auto c = conexaoPropria();
            const QString receita = parametroContas(*c, QStringLiteral("RECEITA_DETALHE"));
            const QString desconto = parametroContas(*c, QStringLiteral("CTA_PAG_DESCO"));
            // The explanation applies only under these settings: RECEITA_DETALHE as N or ME, or
            // CTA_PAG_DESCO as N. With others, including missing ones, no box appears here and the
            // later tests describe the error.
            if (receita == u"N" || receita == u"ME" || desconto == u"N") {
                caixaReconcile(
                    QStringLiteral(
                        "Violação de Chave Única de Detalhamento ao inserir descontos de pagamento!\r\r"
                        "Conforme parametrizado, o sistema está controlando o saldo financeiro do desconto "
                        "pelo Detalhamento da Ficha de Receita. \r\rVerifique se existe Detalhamento da "
                        "Conta Corrente igual o Detalhamento da Ficha de Receita. \r\rOBS: Esta "
                        "verificação ocorre independente do Detalhamento da Conta Corrente possuir data de "
                        "encerramento. \r\rDescrição do problema: \r") +
                        erro,
                    kAtencao);
                reportado = true;
            }
            c->Close();
        } catch (...) {
            // A failed lookup must not hide the original error, so its own exception is dropped
            // and the remaining tests still run.
            reportado = false;
        }
    }
    if (contem(erro, QLatin1String("DEADLOCK"))) {
        caixaReconcile(
            QStringLiteral(
                "Ocorreram Problemas com conflito de transação! \r\rTente novamente! Se persistir o "
                "problema entre em contato com seu representante ou suporte técnico, informando o "
                "problema abaixo.\r\rDescrição do problema: \r") +
                erro,
            kAtencao);
        reportado = true;
    }
    // The excerpt starts at the matched name itself, so the user sees the constraint and not the
    // whole statement. The position comes from the original text, which is also the one that gets
    // cut.
    if (const qsizetype p = posicao(erro, QLatin1String("VALOR_MENOR_ANULADO")); p >= 0) {
        caixaReconcile(
            QStringLiteral(
                "Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo "
                "devido já existir uma anulação! \rA Operação será cancelada.\r\r Checagem:") +
                TrechoAteAspas(p, erro),
            kErro);
        reportado = true;
    }
    // Matches the prefix anywhere in the text, so it relies on foreign keys being named with FK_.
    if (const qsizetype p = posicao(erro, QLatin1String("FK_")); p >= 0) {
        caixaReconcile(
            QStringLiteral(
                "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando "
                "alterar ou excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:") +
                TrechoAteAspas(p, erro),
            kErro);
        reportado = true;
    }
    if (contem(erro, QLatin1String("UNIQUE INDEX")) || contem(erro, QLatin1String("PK_"))) {
        caixaReconcile(
            QStringLiteral(
                "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será "
                "cancelada.\r") +
                U,
            kErro);
        reportado = true;
    }
    // The box does not name the field, and the error text is not appended either.
    if (contem(erro, QLatin1String("MUST HAVE A VALUE"))) {
        caixaReconcile(
            QStringLiteral("Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor"),
            kErro);
        reportado = true;
    }
    if (contem(erro, QLatin1String("COLUMN UNKNOWN"))) {
        caixaReconcile(
            QStringLiteral("Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar "
                           "Atualização do TABDEF...\r\rPode ser Necessário Atualizar o Banco do Exercicio "
                           "Anterior\r\rErro Campo Não Encontrado:") +
                U,
            kErro);
        reportado = true;
    }
    // These phrases contain accented letters, so contem() is not used: QLatin1String reads each
    // byte as one character, and in UTF-8 source a letter such as "Ç" takes two bytes and would
    // not match.
    if (erro.contains(QStringLiteral("OPERAÇÃO NÃO PERMITIDA, BANCO DE DADOS BLOQUEADO!"),
                      Qt::CaseInsensitive) ||
        erro.contains(QStringLiteral("FALHA CATASTRÓFICA"), Qt::CaseInsensitive)) {
        try {
            auto c = conexaoPropria();
            TFDQuery q(c.get());
            q.Open(QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"));
            // Only the value S counts as locked. IsEmpty() is tested before each field is read, so
            // an empty CADCLI means not locked, with blank name and message.
            const bool bloqueado = !q.IsEmpty() && q.FieldByName(u"BLOQBANCO").AsString() == u"S";
            const QString nome = q.IsEmpty() ? QString() : q.FieldByName(u"BLOQNOME").AsString();
            const QString mensagem = q.IsEmpty() ? QString() : q.FieldByName(u"BLOQMSG").AsString();
            // The three values are already copied into locals, so query and connection can be
            // closed before the box, and nothing stays open while the user reads it.
            q.Close();
            c->Close();
            // When CADCLI shows no lock, for instance because it has been lifted meanwhile, the
            // error text is shown as it came. Either way the error counts as reported.
            if (!bloqueado)
                caixaReconcile(erro, kErro);
            else
                caixaReconcile(
                    QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para "
                                   "manutenção!\r\rA Operação será cancelada.\r\rUsuário responsável pelo "
                                   "bloqueio: ") +
                        nome + QStringLiteral("\rMensagem do usuário: ") + mensagem +
                        QStringLiteral("\r\rErro:") + erro,
                    kErro);
            reportado = true;
        } catch (...) {
            // Clearing the flag makes the generic box below appear, so the error is still shown
            // when the lock details cannot be read.
            reportado = false;
        }
    }
    // Only this fallback translates the text; the specific boxes quote it untranslated, where they
    // quote it at all.
    if (!reportado)
        caixaReconcile(QStringLiteral("Ocorreram Problemas...\r") + MotivoEmPortugues(erro), kErro);
    return true;
}
