/*
 * Feeds the 2024 generator records whose codes are not numbers and checks that a bad record costs
 * only itself. One database is filled for the whole suite, and SetUp calls inicia on it before
 * each case. A case then ticks its layouts with seleciona, runs gera and compares three results:
 * the file's text, the layout's status row and the error log. The order matters, since those three
 * have nothing to show until gera has run.
 */
#include "Gerador2024Fixture.h"

namespace {

// Codes that do not convert to numbers: action "AB1" of allocation 1 and the commitment whose
// programme classification is too short (no action code at all); account 111110100 whose
// current-account type reads "(AB)". Each such record is left out with an error row, the others
// are written and the run goes on.
const char* kFixture = R"SQL(
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (1, 'PREFEITURA', 10, 2, '11.111.111/0001-11', -1);
INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2001', 'MANUTENCAO', 2);
INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('AB1', 'CODIGO COM LETRAS', 1);
INSERT INTO DESDIS (FICHA, EXTRA, BALCO, PODER, ORGAO, UNIDADE, PROJATIV, EMPRESA, DB) VALUES (1, 'N', '333900000', '01', '02', '01', 'AB1', 1, -1);
INSERT INTO DESDIS (FICHA, EXTRA, BALCO, PODER, ORGAO, UNIDADE, PROJATIV, EMPRESA, DB) VALUES (2, 'N', '321100000', '01', '02', '01', '2001', 1, -1);
INSERT INTO DESPES (FICHA, VADEM, CODLO_ANT, CFPRO_ANT, DB) VALUES (2, 10, '010201', '12345', -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, TAG, ESPECIFIC, DB) VALUES ('111110100', 'D', 'A', 'F', NULL, '(AB) SEM NUMERO', -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, TAG, ESPECIFIC, DB) VALUES ('111120100', 'D', 'A', 'F', 3, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '2024-03-10', 5, 50, 0, 'F', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111120100', '2024-03-10', 5, 100, 0, 'F', -1);
)SQL";

class EntradasInvalidas2024Test : public Gerador2024Fixture {
protected:
    // Runs once, before the first case. The cases share these rows, so a case that changed them
    // would alter what the next one sees.
    static void SetUpTestSuite() { db = criaBanco(kFixture); }
    static void TearDownTestSuite() { db.reset(); }
    // inicia sets the period to March 2024, which is why the files are dated 2024-03-31 and the
    // postings of 10 March count as movement of the month.
    void SetUp() override { inicia(*db); }
    static std::unique_ptr<TempDatabase> db;
};
// A static member declared in the class still needs this one definition, or the program does not
// link.
std::unique_ptr<TempDatabase> EntradasInvalidas2024Test::db;

// Three action codes reach the writer: 2001, AB1 and a blank one from the commitment of allocation
// 2, whose CFPRO_ANT has only five characters. Only 2001 converts, and it is written with five
// digits as 02001.
TEST_F(EntradasInvalidas2024Test, ActionCodeThatIsNotANumberLeavesItsRecordOut) {
    seleciona({"prativoe"});
    gera();
    EXPECT_EQ(arquivo("PRATIVOE.xml"),
              documento("2024-03-31", registro("PRATIVOE", {{"cnpj", "11111111000111"},
                                                            {"idnumregistro", "00001"},
                                                            {"descricao", "MANUTENCAO"},
                                                            {"tipoacao", "2"},
                                                            {"codigoacao", "02001"}})));
    // A refused record does not spoil the row: it keeps status 1 and counts the one record
    // written.
    EXPECT_EQ(status("prativoe"), "1|1|prativoe.xml");
    const QStringList e = erros();
    EXPECT_TRUE(e.contains(QStringLiteral("PRATIVOE.xml|AB1|CÓDIGO DO PROJETO/ATIVIDADE NÃO NUMÉRICO: AB1")))
        << e.join(u'\n').toStdString();
    // The blank code has nothing to show, so both the key between the bars and the end of the
    // message are empty. The comparison is exact, including the space after the colon.
    EXPECT_TRUE(e.contains(QStringLiteral("PRATIVOE.xml||CÓDIGO DO PROJETO/ATIVIDADE NÃO NUMÉRICO: ")))
        << e.join(u'\n').toStdString();
    // The run as a whole still reports an error although the layout's own status is 1, so the
    // status row alone does not tell that records were left out.
    EXPECT_TRUE(resultado().comErro);
}

TEST_F(EntradasInvalidas2024Test, CurrentAccountTypeThatIsNotANumberLeavesItsAccountOut) {
    seleciona({"balancorr", "prativoe"});
    gera();
    // The refused account sorts first but uses up no number: 111120100 gets 00001. Its single
    // posting falls in March, so the opening is 0.00 and 0 + 100 debit closes at 100.00 D. The 50
    // of the refused account appears nowhere.
    EXPECT_EQ(arquivo("BALANCORR.xml"),
              documento("2024-03-31",
                        registro("BALANCORR", {{"cnpj", "11111111000111"},
                                               {"idnumregistro", "00001"},
                                               {"codigocontabil", "111120100"},
                                               {"indicadorsuperavitfinanceiro", "F"},
                                               {"identificacaotabelacontacorrente", "003"},
                                               // Creditor and source, none stored.
                                               {"tipoidentificacao", "00"},
                                               {"codigocredorfornecedor", "00000000000000"},
                                               {"codigogrupofontedestinacaorecursos", "1"},
                                               {"codigoespecificacaofontesdestinacoesrecursos", "500"},
                                               {"codigodetalhamentofontesdestinacoesrecursos", "0000"},
                                               {"codigocomplementofontesdestinacoesrecursos", "0000"},
                                               {"saldoinicial", "0.00"},
                                               {"naturezasaldoinicial", "D"},
                                               {"movimentodebito", "100.00"},
                                               {"movimentocredito", "0.00"},
                                               {"saldofinal", "100.00"},
                                               {"naturezasaldofinal", "D"}})));
    EXPECT_EQ(status("balancorr"), "1|1|balancorr.xml");
    // TAG is null for this account, so the type comes from the bracketed start of ESPECIFIC, and
    // the log repeats just that part.
    EXPECT_TRUE(
        erros().contains(QStringLiteral("balancorr.xml|111110100|TIPO DE CONTA CORRENTE INVÁLIDO: (AB)")));
    // The run went on past both writers.
    EXPECT_EQ(status("prativoe"), "1|1|prativoe.xml");
}

} // namespace
