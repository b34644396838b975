/*
 * Checks how errors turn into message boxes in Portuguese. A test hands an exception, an engine
 * code or a reconcile text to the handler, then reads the resulting boxes back from caixas and
 * compares their text and, in places, title and icon. Boxes from one call would mix with those of
 * the next, so caixas is emptied between cases and its size then speaks for one error alone. Tests
 * that need a database create it and set the year first, because the handler then reopens a
 * connection or reads the lock data from it.
 */
#include "DMFixture.h"

#include "core/DM.h"
#include "core/data/ConvertError.h"
#include "core/data/DatabaseError.h"
#include "core/frmAppException.h"

namespace {

class AppExceptionTest : public DMFixture {
protected:
    // Takes the error by reference to its base class, so the handler still sees the real type. The
    // type matters: the lost-connection test sends the same text as an EDatabaseError and as a
    // std::runtime_error and gets different results.
    void trata(const std::exception& e) { TfrmAppException::Instancia().AppException(e); }
};

// In the database table below this is the title of the rows that do not report a structure
// problem; the deadlock box of the reconcile test uses it too.
const QString kAtencao = QStringLiteral("Atenção");

} // namespace

// Every row of the database-message checks, in their order; the first row that applies wins.
TEST_F(AppExceptionTest, MensagensDaCamadaDeDados) {
    // The rows below fill these fields by position. The first three share a type, so reordering
    // them would still compile and compare the wrong things.
    struct Caso {
        QString mensagem, texto, titulo;
        TIconeMensagem icone;
    };
    const auto info = TIconeMensagem::Informacao;
    const QString estrutura = QStringLiteral("ERRO DE ESTRUTURA");
    // Shared by three rows. The names come out of the message itself: "qrCliente: Field 'MEXER'
    // not found" supplies both the field MEXER and the dataset qrCliente.
    const QString campoNaoEncontrado =
        "O Campo \"MEXER\" não foi encontrado na tabela qrCliente!! \rAtualize a estrutura dos "
        "arquivos!!!\rComo: "
        "\"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!\r\rCaso a "
        "atualização não "
        "resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" pelo \"ATUALIZADOR "
        "AUTOMÁTICO\" ou pela "
        "internet no site.";
    // Expected for both messages about '1,2,3', the plain one and the one that also mentions a key
    // violation.
    const QString numeroInvalido = "Número inválido favor redigitá-lo!";
    // The bare text "Key violation" gets row 3 and the warning icon, while "Key violation on row
    // 3" gets row 18, which appends the original. So the combined message near the end is not row
    // 3's, and row 17 takes it before row 18 can. In the range rows PercConsumo is shown as
    // Percentual de Consumo, whereas ValorCusto keeps its own name.
    const std::vector<Caso> casos = {
        // 1: a field the dataset does not have (the upper-cased words in any case)
        {"qrCliente: Field 'MEXER' not found", campoNaoEncontrado, estrutura, info},
        {"qrCliente: Field 'MEXER' Not Found", campoNaoEncontrado, estrutura, info},
        // 2
        {"qrCliente: Field 'VALOR' is not of the expected type",
         "O Tipo do Campo \"VALOR\" foi modificado !!  \rAtualize a estrutura dos arquivos!!!\rEntre no "
         "\"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - \"Correção da "
         "Estrutura\"!!!\r\rCaso a atualização não resolver o problema, atualize a \"Definição das tabelas\" "
         "pela internet no site.",
         estrutura, info},
        // 3
        {"Key violation", "Não foi possível inserir este Registro. Violação de Chave!!", kAtencao,
         TIconeMensagem::Aviso},
        // 4
        {"Master has detail records. Cannot delete or modify.",
         "Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) cadastro(s).\r\rVerifique "
         "e tente novamente...",
         kAtencao, info},
        // 5
        {"'31/02/2026' is not a valid date", "Data inválida, favor redigitá-la.", kAtencao, info},
        // 6
        {"Field 'NOME' must have a value", "O Campo 'NOME' deve ser preenchido!!", kAtencao, info},
        // 7
        {"Record locked by another user",
         "Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\rVerifique, ou tente "
         "mais tarde.",
         kAtencao, info},
        // 8
        {"Record/Key deleted", "Este registro foi excluído por outro usuário!!", kAtencao, info},
        // 9
        {"Field value required. Field: NOME", "O Campo NOME deve ser preenchido!!", kAtencao, info},
        // 10
        {"Cannot perform this operation on a closed dataset",
         "Um Arquivo utilizado por esta janela não está Aberto!!", kAtencao, info},
        // 11
        {"There is no default printer currently selected",
         "ATENÇÃO! Não existe impressora instala ou definida como padrão.", kAtencao, info},
        // 12
        {"Table does not exist. File: CLIENTE.DB", "O Arquivo não existe. -> CLIENTE.DB", kAtencao, info},
        // 13
        {"qrAux: Dataset not in edit or insert mode", "O Arquivo não está em modo edição ou inserção!!",
         kAtencao, info},
        // 14
        {"Cannot focus a disabled or invisible window",
         "Não é possível focar uma janela invisível ou inexistente!!", kAtencao, info},
        // 15
        {"Cannot perform this operation on an empty dataset", "Operação inválida em uma tabela vazia!!",
         kAtencao, info},
        // 16
        {"Circular datalinks are not allowed", "Ocorreu um Circular Datalink!!", kAtencao, info},
        // 17
        {"'1,2,3' is not a valid floating point value", numeroInvalido, kAtencao, info},
        // 18
        {"Key violation on row 3",
         "Violação de chave primária! Código já existe! Verifique! \rKey violation on row 3", kAtencao, info},
        // 19
        {"Invalid input value.  Use escape key to abandon changes",
         "Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o conteúdo "
         "anterior",
         kAtencao, info},
        // 20: the range message
        {"'150' is not a valid value for field 'PercConsumo'. The allowed range is 0 to 100",
         "O Valor Informado de: <'150'%> é Inválido!!  O Valor do Campo  <Percentual de Consumo>  deve estar "
         "entre  "
         "<0>  e  <100%>",
         kAtencao, info},
        // the field name holds "to": the range still splits at its own "to"
        {"'9' is not a valid value for field 'ValorCusto'. The allowed range is 1 to 5",
         "O Valor Informado de: <'9'%> é Inválido!!  O Valor do Campo  <ValorCusto>  deve estar entre  <1>  "
         "e  <5%>",
         kAtencao, info},
        // 21: a lost connection (no main data module here, so nothing to reopen)
        {"unable to complete network request to host \"srv\"",
         "FALHA DE CONEXÃO. TENTE NOVAMENTE!!unable to complete network request to host \"srv\"", kAtencao,
         info},
        // 22: anything else, the common reasons in Portuguese
        {"algo estranho", "algo estranho", kAtencao, info},
        {"arithmetic exception, numeric overflow, or string truncation\n-numeric value is out of range",
         "valor numérico fora da faixa permitida", kAtencao, info},
        // two rows apply: the first wins
        {"Key violation: '1,2,3' is not a valid floating point value", numeroInvalido, kAtencao, info},
        {"Record locked by another user (Key violation)",
         "Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\rVerifique, ou tente "
         "mais tarde.",
         kAtencao, info},
        {"qrCliente: Field 'MEXER' not found; Field value required. Field: MEXER", campoNaoEncontrado,
         estrutura, info},
    };
    for (const Caso& c : casos) {
        // All rows share the same assertions, so a failure would not tell which one broke without
        // the message in the trace.
        SCOPED_TRACE(c.mensagem.toStdString());
        caixas.clear();
        trata(EDatabaseError(c.mensagem));
        // Must be fatal: the lines below index caixas[0], which does not exist when no box was
        // produced. A wrong count therefore ends the test and leaves the later rows unrun.
        ASSERT_EQ(caixas.size(), 1u);
        EXPECT_EQ(caixas[0].texto, c.texto);
        EXPECT_EQ(caixas[0].titulo, c.titulo);
        EXPECT_EQ(caixas[0].icone, c.icone);
    }
    caixas.clear();
    // A database error without text stays silent, unlike unknown text, which row 22 shows
    // unchanged.
    trata(EDatabaseError(QString()));
    EXPECT_TRUE(caixas.empty());
}

TEST_F(AppExceptionTest, OutrasClassesDeErro) {
    struct Caso {
        // A callable instead of an exception object, so that a row can throw anything, even an int
        // that has no what().
        std::function<void()> lanca;
        QString texto; // empty: no box
    };
    const std::vector<Caso> casos = {
        {[] { throw EConvertError::invalidDate("31/02/2026"); },
         "Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! O "
         "seguinte Erro "
         "Ocorreu:'31/02/2026' não é uma data válida"},
        {[] { throw EConvertError::invalidFloat("1,2,3"); },
         "Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! O "
         "seguinte Erro Ocorreu:'1,2,3' não é um número válido"},
        {[] { throw std::runtime_error("Table unknown\nFOO\nAt line 1"); },
         "A Tabela \"FOO\" não foi encontrada no banco de dados !! \rAtualize a estrutura dos "
         "arquivos!!!\rComo: "
         "\"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!\r\rCaso a "
         "atualização não "
         "resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" pelo atualizador automático "
         "ou pela "
         "internet no site. "},
        {[] { throw std::runtime_error("Column unknown\nX.VALOR\nAt line 1"); },
         "O Campo \"X.VALOR\" não foi encontrado na tabela !! \rAtualize a estrutura dos arquivos!!!\rComo: "
         "\"Módulo "
         "Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!\r\rCaso a atualização não "
         "resolver o "
         "problema, atualize a \"Definição das tabelas\"-\"TABDEF\" através do módulo \"atualizador "
         "automático via "
         "internet\" ou pelo site."},
        // upper-casing would lengthen the text before the word ("ß" gives "SS"): the field is still X
        {[] { throw std::runtime_error("Straße Column unknown\nX"); },
         "O Campo \"X\" não foi encontrado na tabela !! \rAtualize a estrutura dos arquivos!!!\rComo: "
         "\"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!\r\rCaso a "
         "atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" através do "
         "módulo \"atualizador automático via internet\" ou pelo site."},
        {[] { throw std::runtime_error("boom"); }, "O seguinte erro ocorreu...\rErro:boom"},
        {[] { throw std::runtime_error("Read-only file system"); },
         "O seguinte erro ocorreu...\rErro:o disco é somente leitura"},
        {[] { throw 42; }, "O seguinte erro ocorreu...\rErro:"},
        {[] { throw EAplicacaoFinalizada(1); }, ""},
        {[] { throw EDatabaseError("Cannot load vendor library: wrong ARCHITECTURE", 335544375); },
         "DLL de conexão “FBCLIENT.DLL” do Firebird instalado no servidor deve ser de mesma versão e 32 bits "
         "(x86).\r\rCannot load vendor library: wrong ARCHITECTURE"},
    };
    for (const Caso& c : casos) {
        caixas.clear();
        try {
            c.lanca();
        } catch (...) {
            // std::current_exception holds the error only while a handler is active, so the call
            // has to stay inside this catch. The exception pointer also carries types that do not
            // derive from std::exception.
            TfrmAppException::Instancia().AppException(std::current_exception());
        }
        // Only the EAplicacaoFinalizada row has an empty text. It must produce no box, and the
        // continue keeps it away from caixas[0].
        if (c.texto.isEmpty()) {
            EXPECT_TRUE(caixas.empty());
            continue;
        }
        // The streamed text identifies the failing row, as this loop sets no trace. Title and icon
        // are not compared here.
        ASSERT_EQ(caixas.size(), 1u) << c.texto.toStdString();
        EXPECT_EQ(caixas[0].texto, c.texto);
    }
}

// The engine's lost connection reopens at once; the layer's own report first shows the connection's
// parameters, never the account.
TEST_F(AppExceptionTest, ConexaoPerdidaEhReaberta) {
    // Database and year are in place before dm is constructed, so that it has something to connect
    // to. As long as dm lives, the handler has a connection it can reopen.
    criaContabil("2026", "INSERT INTO CADCLI (EST, MEXER, EMPRESA) VALUES ('RO', '2026', 1);");
    settingsAno("2026");
    TDM dm;
    const QString perdida = QStringLiteral("Unable to complete network request to host \"srv\"");
    // The original message follows the fixed sentence directly, with no space or line break
    // between them.
    const QString falha = QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!") + perdida;

    // Closed by hand, so the Connected() check after the error can hold only if the handler opened
    // it again.
    dm.Conexao.Close();
    // The code makes the difference here: with it the error gives one box, while the same text
    // without a code gives two in the loop below.
    trata(EDatabaseError(perdida, 335544721));
    EXPECT_TRUE(dm.Conexao.Connected());
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].texto, falha);

    // Both routes reopen the connection and show two boxes; ConexaoTag tells them apart, with 1
    // for the data layer's error and 33 for the runtime_error.
    for (bool camadaDeDados : {true, false}) {
        caixas.clear();
        dm.Conexao.Close();
        if (camadaDeDados)
            trata(EDatabaseError(perdida));
        else
            trata(std::runtime_error(perdida.toStdString()));
        EXPECT_TRUE(dm.Conexao.Connected());
        EXPECT_EQ(dm.ConexaoTag, camadaDeDados ? 1 : 33);
        ASSERT_EQ(caixas.size(), 2u);
        EXPECT_EQ(caixas[0].texto, falha);
        // User and password appear as asterisks, while the database path is shown in full.
        EXPECT_TRUE(caixas[1].texto.contains("User_Name=***********\rPassword=***********"));
        EXPECT_TRUE(caixas[1].texto.contains("Database=" + dm.Conexao.DatabaseName));
        // Searches both boxes, since the first one quotes the error message and could reveal the
        // account just as well as the parameter list.
        for (const Caixa& c : caixas) {
            EXPECT_FALSE(c.texto.contains(kSenha));
            EXPECT_FALSE(c.texto.contains(TempDatabase::user()));
        }
    }
}

TEST_F(AppExceptionTest, CodigosDaBibliotecaAntiga) {
    // Has to be set before the loop: the row for 335544404 expects this text right after
    // "contate".
    TfrmAppException::DefineContatoSuporte("o suporte (0800 000 000)");
    struct Caso {
        long codigo;
        QString texto;
    };
    // The second argument reaches only two of the boxes, joined straight onto the fixed text as in
    // "Administradormsg"; the others leave it out. A code that is not handled, here 1, shows
    // nothing.
    const std::vector<Caso> casos = {
        {335544665, "Chave Primária já existente. Regitro não pode ser duplicado"},
        {335544472, "Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administradormsg"},
        {335544404, "Foi detecado corrupção no Banco de Dados.\r Anote o módulo que está operando e contate "
                    "o suporte (0800 000 000)"},
        {335544402, "Internal ERROR. msg"},
        {1, ""},
    };
    for (const Caso& c : casos) {
        caixas.clear();
        TrataErroInterBase(c.codigo, "msg");
        if (c.texto.isEmpty()) {
            EXPECT_TRUE(caixas.empty());
            continue;
        }
        ASSERT_EQ(caixas.size(), 1u);
        EXPECT_EQ(caixas[0].texto, c.texto);
    }
}

TEST_F(AppExceptionTest, TrechoAteAspas) {
    // The result is a line break plus the text from the given index up to and including the next
    // quote. From 0 that is abc and its quote; from 4, the letter d, no quote follows and the rest
    // of the text is taken.
    EXPECT_EQ(TrechoAteAspas(0, "abc\"def\""), "\nabc\"");
    EXPECT_EQ(TrechoAteAspas(4, "abc\"def"), "\ndef");
    // A start beyond the end leaves just the line break.
    EXPECT_EQ(TrechoAteAspas(99, "abc"), "\n");
}

TEST_F(AppExceptionTest, ReconcileMostraUmaCaixaPorCondicao) {
    // Mentions both FK_EMPENHO and PK_EMPENHO and leads to two boxes. The shorter text further
    // down, without PK_EMPENHO, leads to one.
    const QString fk = "violation of FOREIGN KEY constraint \"FK_EMPENHO\" on table \"PK_EMPENHO\"";
    EXPECT_TRUE(TrataErroReconcile(fk));
    ASSERT_EQ(caixas.size(), 2u);
    EXPECT_TRUE(caixas[0].texto.endsWith("Erro de chave estrangeira:\nFK_EMPENHO\""));
    EXPECT_EQ(caixas[0].titulo, "Erro");
    EXPECT_EQ(caixas[0].icone, TIconeMensagem::Erro);
    // This box repeats the whole message in upper case, whereas the first one quotes only an
    // excerpt.
    EXPECT_TRUE(caixas[1].texto.endsWith("A Operação será cancelada.\r" + fk.toUpper()));

    caixas.clear();
    // The message keeps its lower case here, and the icon is a warning instead of an error.
    EXPECT_TRUE(TrataErroReconcile("deadlock update conflicts"));
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].titulo, kAtencao);
    EXPECT_EQ(caixas[0].icone, TIconeMensagem::Aviso);
    EXPECT_TRUE(caixas[0].texto.endsWith("Descrição do problema: \rdeadlock update conflicts"));

    caixas.clear();
    // Text that matches no condition is still shown and still returns true.
    EXPECT_TRUE(TrataErroReconcile("qualquer"));
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].texto, "Ocorreram Problemas...\rqualquer");

    // The words are found in the original text, whatever its case and whatever upper-casing would
    // do to the text before them.
    caixas.clear();
    // Upper-casing turns "ß" into "SS" and shifts what follows by one. A position found in the
    // upper-cased text would then cut the excerpt to "alor_menor_anulado".
    EXPECT_TRUE(TrataErroReconcile("Straße: check valor_menor_anulado \"x\" falhou"));
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_TRUE(caixas[0].texto.endsWith("Checagem:\nvalor_menor_anulado \""))
        << caixas[0].texto.toStdString();
    caixas.clear();
    EXPECT_TRUE(TrataErroReconcile("Straße: violation of FOREIGN KEY constraint \"fk_empenho\" on table"));
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_TRUE(caixas[0].texto.endsWith("Erro de chave estrangeira:\nfk_empenho\""))
        << caixas[0].texto.toStdString();

    // Nothing recognised: a common reason in Portuguese.
    caixas.clear();
    // Of the quoted pair "RESPONSAVEIS"."NOME" the box names only the column, NOME.
    EXPECT_TRUE(
        TrataErroReconcile("validation error for column \"RESPONSAVEIS\".\"NOME\", value \"*** null ***\""));
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].texto, "Ocorreram Problemas...\rcampo obrigatório não preenchido: NOME");
}

TEST_F(AppExceptionTest, ReconcileDeBancoBloqueado) {
    // The box must quote BLOQNOME and BLOQMSG from this row, so the handler has to read them from
    // the database; the error text does not contain them.
    criaContabil("2026", "INSERT INTO CADCLI (EST, MEXER, BLOQBANCO, BLOQNOME, BLOQMSG) "
                         "VALUES ('RO', '2026', 'S', 'ANA', 'backup');");
    settingsAno("2026");
    const QString erro = "Operação não permitida, banco de dados bloqueado!";
    EXPECT_TRUE(TrataErroReconcile(erro));
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_TRUE(caixas[0].texto.endsWith("bloqueio: ANA\rMensagem do usuário: backup\r\rErro:" + erro));

    // the database cannot be read: not reported by that step, so the general box
    caixas.clear();
    // This test creates no database for 2030, so changing the year is enough to make the read fail
    // for the same error text.
    settingsAno("2030");
    EXPECT_TRUE(TrataErroReconcile(erro));
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].texto, "Ocorreram Problemas...\r" + erro);
}
