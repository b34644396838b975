// The headless driver on a database of exercise 2024: the 2024 data module runs.
#include "support/GerarToolFixture.h"

#include <gtest/gtest.h>

namespace {

// One account of current-account type 1 with an opening entry and a closing entry of kind 33.
const char* kDados = R"SQL(
INSERT INTO CADCLI (EST, MEXER, EMPRESA, PCASP, CLNT1) VALUES ('RO', '2024', 1, 'S', 'MUNICIPIO TESTE');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (1, 'PREFEITURA', 10, 2, '11.111.111/0001-11', -1);
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, TAG, DB) VALUES ('111110100', 'D', 'A', 'F', 1, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '2024-01-02', 1, 1000, 0, NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, ISF, DB) VALUES (1, '111110100', '2024-12-31', 33, 0, 400, NULL, -1);
)SQL";

// prepara runs before each case, so unlike a suite-wide database this one is set up again for
// every test added here.
class Gerar2024ToolTest : public GerarToolFixture {
protected:
    void SetUp() override { prepara("2024", kDados); }
};

// Builds one field as the generator lays it out: line break, two tabs, then the tag. The files are
// compared byte for byte, so a different line ending or indent fails the test. The value goes in
// unchanged and must already be valid XML text.
QByteArray elemento(const char* nome, const char* valor) {
    return QByteArray("\r\n\t\t<") + nome + '>' + valor + "</" + nome + '>';
}

// Period 13 is the closing period. It takes the year's postings by kind and not by month, so the
// entry of 2 January counts as opening and the kind-33 entry of 31 December as movement.
TEST_F(Gerar2024ToolTest, ClosingPeriodWritesBothBalanceFilesOfThe2024Module) {
    const Saida s = gerar(base("13"));
    // Checked before the exit code, which means nothing if the program never finished. Both checks
    // are ASSERTs because the files are not worth reading after a failed run.
    ASSERT_TRUE(s.terminou);
    const QString out = s.out;
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_TRUE(out.contains("Arquivos Gerados Com Sucesso!")) << out.toStdString();

    // Opening: everything below kind 33 (1000 D); movement: the kind-33 credit of 400.
    const QByteArray inicio =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\r\n<Raiz>\r\n\t<MesAnoMovimento>"
        "2024-12-31</MesAnoMovimento>";
    // 1000 debit less 400 credit leaves 600, still on the debit side, hence the closing nature D.
    // The postings have no ISF, so the indicator F is the one stored with the account in
    // CONPLA_TCE.
    EXPECT_EQ(arquivo("BALANCONT.xml"),
              inicio + "\r\n\t<BALANCONT>" + elemento("cnpj", "11111111000111") +
                  elemento("idnumregistro", "00001") + elemento("codigocontabil", "111110100") +
                  elemento("indicadorsuperavitfinanceiro", "F") + elemento("saldoinicial", "1000.00") +
                  elemento("naturezasaldoinicial", "D") + elemento("movimentodebito", "0.00") +
                  elemento("movimentocredito", "400.00") + elemento("saldofinal", "600.00") +
                  elemento("naturezasaldofinal", "D") + "\r\n\t</BALANCONT>\r\n</Raiz>");
    // The balances must equal those of BALANCONT, as the account has a single current-account
    // group. TAG 1 is written with three digits, and the missing source codes become zeros at
    // their full widths of 1, 3, 4 and 4 digits.
    EXPECT_EQ(arquivo("BALANCORR.xml"),
              inicio + "\r\n\t<BALANCORR>" + elemento("cnpj", "11111111000111") +
                  elemento("idnumregistro", "00001") + elemento("codigocontabil", "111110100") +
                  elemento("indicadorsuperavitfinanceiro", "F") +
                  elemento("identificacaotabelacontacorrente", "001") +
                  // Type 1's funding source, none on the postings.
                  elemento("codigogrupofontedestinacaorecursos", "0") +
                  elemento("codigoespecificacaofontesdestinacoesrecursos", "000") +
                  elemento("codigodetalhamentofontesdestinacoesrecursos", "0000") +
                  elemento("codigocomplementofontesdestinacoesrecursos", "0000") +
                  elemento("saldoinicial", "1000.00") + elemento("naturezasaldoinicial", "D") +
                  elemento("movimentodebito", "0.00") + elemento("movimentocredito", "400.00") +
                  elemento("saldofinal", "600.00") + elemento("naturezasaldofinal", "D") +
                  "\r\n\t</BALANCORR>\r\n</Raiz>");
    // Compares the whole folder listing, sorted by name, so an extra file from another layout
    // fails the test as surely as a missing one.
    EXPECT_EQ(QDir(saidaPasta).entryList(QDir::Files, QDir::Name),
              (QStringList{"BALANCONT.xml", "BALANCORR.xml"}));
}

} // namespace
