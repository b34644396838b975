#include "GeraExercicio.h"

#include "generators/2024/dmGerador2024.h"
#include "support/ContabilSql.h"
#include "support/GeradorFixture.h"
#include "support/RegistrosEsperados.h"
#include "tools/banco/ScriptsDemo.h"
#include "tools/banco/TempDatabase.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A value the court's format refuses, in one record of a layout of each family, on the demo
// municipality's January 2026 (court code 1234): the suite's database keeps as text a column this
// module reads as a date or an amount. One error row names the file, the record and the value;
// that record alone is left out; the layout ends with status "0"; the next layout of the run is
// written.
struct Caso {
    const char* familia;
    const char* sql; // makes the column text: valid values for the other rows, "abc" for one
    const char* chave;
    const char* arquivo;
    const char* registro;
    int restantes; // records written without the refused one
    const char* erro;
    const char* outra; // a later layout of the run
    const char* arquivoOutra;
};

const Caso kCasos[] = {
    {"registers (covenants)",
     "ALTER TABLE CADCONV ALTER COLUMN DTVENC TYPE VARCHAR(20);\n"
     "UPDATE CADCONV SET DTVENC = '31/12/2026';\n"
     "UPDATE CADCONV SET DTVENC = 'abc' WHERE CONVENIO = 4402;\n",
     "convenio", "CONVENIO.xml", "<CONVENIO>", 1,
     "CONVENIO.xml|4402|VALOR INVÁLIDO NO REGISTRO 4402, ELEMENTO dataterminoconvenio: 'abc' não é uma data "
     "válida",
     "SituacaoContrato", "SituacaoContrato.xml"},
    {"contracts",
     "ALTER TABLE CONTRATOS ALTER COLUMN VIGENI TYPE VARCHAR(20);\n"
     "UPDATE CONTRATOS SET VIGENI = '01/06/2025';\n"
     "UPDATE CONTRATOS SET VIGENI = 'abc' WHERE PK_CONTRATOS = 501;\n",
     "RolContratos", "RolContratos.xml", "<RolContratos>", 0,
     "RolContratos.xml|1/2026|VALOR INVÁLIDO NO REGISTRO 1/2026, ELEMENTO dataviginicio: 'abc' não é uma "
     "data válida",
     "SituacaoContrato", "SituacaoContrato.xml"},
    {"works",
     "ALTER TABLE CADOBRA ALTER COLUMN LAT_INICIAL TYPE VARCHAR(30);\n"
     "UPDATE CADOBRA SET LAT_INICIAL = '-11,5';\n"
     "UPDATE CADOBRA SET LAT_INICIAL = 'abc' WHERE PK_CADOBRA = 2;\n",
     "RolObras", "RolObras.xml", "<RolObras>", 1,
     "RolObras.xml|2|VALOR INVÁLIDO NO REGISTRO 2, ELEMENTO lat: 'abc' não é um número válido", "RespTecnico",
     "RespTecnico.xml"},
    // The value lies in the second indicator of the third programme: the programme goes whole.
    {"planning",
     "ALTER TABLE PLA_PPAINDICADOR ALTER COLUMN INDICER_INI TYPE VARCHAR(30);\n"
     "UPDATE PLA_PPAINDICADOR SET INDICER_INI = '1,5';\n"
     "UPDATE PLA_PPAINDICADOR SET INDICER_INI = 'abc' WHERE PK_PLA_PPAINDICADOR = 2;\n",
     "ppaprog", "PPAPROG.xml", "<PPAPROG>", 2,
     "PPAPROG.xml|0010|VALOR INVÁLIDO NO REGISTRO 0010, ELEMENTO referenciaatualindicadorprograma: 'abc' não "
     "é um número válido",
     "orgao", "ORGAO.xml"},
};

TEST(ValorRecusado, OneErrorRowTheRecordLeftOutStatusZeroAndTheRunGoesOn) {
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.familia);
        TempDatabase db;
        for (const auto& [arquivo, texto] : ScriptsDemo(QStringLiteral("2026")))
            db.exec(texto);
        db.exec(QString::fromUtf8(c.sql));
        EscolhasGeracao e;
        e.codAudesp = QStringLiteral("1234");
        const ResultadoGeracao r =
            GeraExercicio(db, e, {QString::fromLatin1(c.chave), QString::fromLatin1(c.outra)});
        const QStringList recusas = r.erros.filter(QStringLiteral("VALOR INVÁLIDO"));
        EXPECT_EQ(recusas, QStringList{QString::fromUtf8(c.erro)});
        const QByteArray xml = r.arquivos.value(QString::fromLatin1(c.arquivo));
        EXPECT_TRUE(xml.endsWith("</Raiz>")) << xml.toStdString();
        EXPECT_EQ(xml.count(c.registro), c.restantes);
        EXPECT_FALSE(xml.contains("abc"));
        EXPECT_TRUE(r.status.contains(QString::fromLatin1(c.chave) + QStringLiteral("|0|ERRO")))
            << r.status.join(u'\n').toStdString();
        EXPECT_EQ(r.status
                      .filter(QRegularExpression(
                          QStringLiteral("^%1\\|1\\|\\d+$").arg(QString::fromLatin1(c.outra))))
                      .size(),
                  1)
            << r.status.join(u'\n').toStdString();
        EXPECT_TRUE(r.arquivos.contains(QString::fromLatin1(c.arquivoOutra)));
    }
}

// The same on small databases of its own for the balance, commitment and reconciliation layouts,
// one case per way a record is built there: records of a detail query (BALANCORR), groups picked by
// the row (HISTEMPENHO), a group repeated from a second query (CONCIBAN). The suite's column holds
// text where the module's schema has a date or an amount; the first record is refused, the second is
// written as the first of the file; BALANCONT, the other layout of the run, is written.
// A March posting of entity 1 on a class-1 account without a current-account type: the other layout
// of the run, BALANCONT, has a record for it in every case.
const char* kVizinho = R"SQL(
INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, ESPECIFIC, DB) VALUES ('111000000', 'D', 'A', 'F', NULL, -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, DB) VALUES (1, '111000000', '@A@-03-02', 5, 1, 0, -1);
)SQL";

struct CasoPequeno {
    const char* nome;
    int ano;
    const char* chave;
    const char* arquivo;
    const char* registro; // record element
    // The column made text in the suite's database, then its rows: the first record refused, the
    // second written as the first of the file.
    const char* alteracao;
    const char* dados;
    const char* escrito; // a piece of the written record
    const char* erro;    // "TIPO|ID|ERRO" of the refused record
};

const CasoPequeno kCasosPequenos[] = {
    {"detail rows of an account (type 15, due date)", 2026, "balancorr", "BALANCORR.xml", "BALANCORR",
     "ALTER TABLE CONDIA_TCE DROP VENCIMENTO;\nALTER TABLE CONDIA_TCE ADD VENCIMENTO VARCHAR(10);",
     "INSERT INTO CONPLA_TCE (BALCO, D_C, TIPO, IDENTIFICADOR_SUP_FINAN, ESPECIFIC, DB) VALUES "
     "('115000000', 'D', 'A', 'F', '(15)', -1);\n"
     "INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, NDOC, ANO_DOC, NUMLIQ, DATA_XML, "
     "VENCIMENTO, DB) VALUES (1, '115000000', '@A@-03-10', 5, 10, 0, '1', @A@, '1', '@A@-03-05', 'abc', "
     "-1);\n"
     "INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, NDOC, ANO_DOC, NUMLIQ, DATA_XML, "
     "VENCIMENTO, DB) VALUES (1, '115000000', '@A@-03-11', 5, 7, 0, '2', @A@, '2', '@A@-03-06', '20/03/@A@', "
     "-1);\n",
     "<idnumregistro>00001</idnumregistro>\r\n\t\t<codigocontabil>115000000</codigocontabil>"
     "\r\n\t\t<indicadorsuperavitfinanceiro>F</indicadorsuperavitfinanceiro>"
     "\r\n\t\t<identificacaotabelacontacorrente>015</identificacaotabelacontacorrente>"
     "\r\n\t\t<numempenho>00000002</numempenho>",
     "BALANCORR.xml|115000000|VALOR INVÁLIDO NO REGISTRO 115000000, ELEMENTO datavencimento: 'abc' não é uma "
     "data válida"},
    {"commitments of covenants (the act's value)", 2026, "histempenho", "HISTEMPENHO.xml", "HISTEMPENHO",
     "ALTER TABLE CADCONV DROP VALOR;\nALTER TABLE CADCONV ADD VALOR VARCHAR(15);",
     "INSERT INTO DESDIS (PK_DESDIS, FICHA, CREDITO, PROJATIV, EMPRESA, DB) VALUES (1, 1, 'OR', '1001', 1, "
     "-1);\n"
     "INSERT INTO CADCONV (PK_CADCONV, CONVENIO, NUMCONV, DATA, DTASSI, VALOR, PROCESSO, TOTAL_ADITAMENTOS, "
     "DB) "
     "VALUES (1, 7, '7/@A@', '@A@-02-01', '@A@-02-02', 'abc', '1/@A@', 0, -1);\n"
     "INSERT INTO CADCONV (PK_CADCONV, CONVENIO, NUMCONV, DATA, DTASSI, VALOR, PROCESSO, TOTAL_ADITAMENTOS, "
     "DB) "
     "VALUES (2, 8, '8/@A@', '@A@-02-01', '@A@-02-02', '50,00', '2/@A@', 0, -1);\n"
     "INSERT INTO DESPES (PK_DESPES, FK_DESDIS, NEMPG, VADEM, DATAE, TPEM, CONVENIO, FK_CADCONV, PRODU, DB) "
     "VALUES (1, 1, '7', 70, '@A@-03-05', 'OR', '7', 1, 'PRIMEIRO', -1);\n"
     "INSERT INTO DESPES (PK_DESPES, FK_DESDIS, NEMPG, VADEM, DATAE, TPEM, CONVENIO, FK_CADCONV, PRODU, DB) "
     "VALUES (2, 1, '8', 80, '@A@-03-06', 'OR', '8', 2, 'SEGUNDO', -1);\n",
     "<idnumregistro>00001</idnumregistro>\r\n\t\t<anoempenho>@A@</anoempenho>"
     "\r\n\t\t<numeroempenho>8</numeroempenho>",
     "HISTEMPENHO.xml|7|VALOR INVÁLIDO NO REGISTRO 7, ELEMENTO valortotalatoadministrativo: 'abc' não é um "
     "número válido"},
    {"reconciliation items with their sources (bank balance)", 2025, "conciban", "CONCIBAN.xml", "CONCIBAN",
     "ALTER TABLE CONCILIACAO_RO DROP VALOR;\nALTER TABLE CONCILIACAO_RO ADD VALOR VARCHAR(18);",
     "INSERT INTO CONCILIACAO_RO (ID_CONCILIACAO, EMPRESA, EMPRESA_TCE, EMPRESA_CNPJ, CONTA, TIPO_OPER, "
     "DATA_OPER, VALOR, SALDO, DESCRICAO, REG_ORIGEM) VALUES (5, 1, 1001, '11111111000111', '123-4', '1', "
     "'@A@-03-05', 'abc', 5, 'PRIMEIRO', 1);\n"
     "INSERT INTO CONCILIACAO_RO (ID_CONCILIACAO, EMPRESA, EMPRESA_TCE, EMPRESA_CNPJ, CONTA, TIPO_OPER, "
     "DATA_OPER, VALOR, SALDO, DESCRICAO, REG_ORIGEM) VALUES (6, 1, 1001, '11111111000111', '123-4', '1', "
     "'@A@-03-06', '10,00', 5, 'SEGUNDO', 2);\n"
     "INSERT INTO DESCON_DETALHE (CONTA, CONTAD, BALCO_TCE, FONGRUPO, FONCODIGO, FONINDUSO, FONRO) VALUES "
     "('123-4', 1, '111110601', '1', '500', '0000', '1500');\n",
     "<idnumregistro>00001</idnumregistro>\r\n\t\t<mescompetencia>03</mescompetencia>",
     "CONCIBAN.xml|5|VALOR INVÁLIDO NO REGISTRO 5, ELEMENTO saldobancario: 'abc' não é um número válido"},
};

QString comAno(const char* sql, int ano) {
    return QString::fromUtf8(sql).replace(QStringLiteral("@A@"), QString::number(ano));
}

TEST(ValorRecusado, BalanceCommitmentAndReconciliationLayoutsOnDatabasesOfTheirOwn) {
    for (const CasoPequeno& c : kCasosPequenos) {
        SCOPED_TRACE(c.nome);
        TempDatabase db;
        db.exec(QString::fromLatin1(c.alteracao));
        db.exec(clienteRoComTresEntidadesSql() + comAno(kVizinho, c.ano) + comAno(c.dados, c.ano));
        const ResultadoGeracao r =
            GeraExercicio(db, {.ano = c.ano, .mes = 3, .codAudesp = QStringLiteral("1001")},
                          {QString::fromLatin1(c.chave), QStringLiteral("balancont")});

        const QByteArray xml = r.arquivos.value(QString::fromLatin1(c.arquivo));
        const QByteArray abre = QByteArray("<") + c.registro + '>';
        EXPECT_EQ(xml.count(abre), 1) << xml.toStdString();
        EXPECT_TRUE(xml.contains(comAno(c.escrito, c.ano).toUtf8())) << xml.toStdString();
        EXPECT_FALSE(xml.contains("abc"));
        EXPECT_TRUE(r.status.contains(QString::fromLatin1(c.chave) + QStringLiteral("|0|ERRO")))
            << r.status.join(u' ').toStdString();
        QStringList recusas;
        for (const QString& e : r.erros)
            if (e.contains(QStringLiteral("VALOR INVÁLIDO")))
                recusas << e;
        EXPECT_EQ(recusas, QStringList{QString::fromUtf8(c.erro)});

        // The other layout of the run.
        EXPECT_TRUE(r.status.filter(QStringLiteral("balancont|1|")).size() == 1)
            << r.status.join(u' ').toStdString();
        EXPECT_TRUE(r.arquivos.value(QStringLiteral("BALANCONT.xml")).contains("<codigocontabil>111000000"));
    }
}

} // namespace

// ---- Up to 2024: codes that do not convert to numbers (an action code, a current-account type).

namespace {
namespace ate2024 {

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

class EntradasInvalidas2024Test : public GeradorFixture<TdmGerador2024> {
protected:
    static void SetUpTestSuite() { db = criaBanco(kFixture); }
    static void TearDownTestSuite() { db.reset(); }
    void SetUp() override { iniciaMarco(*db, "2024"); }
    static std::unique_ptr<TempDatabase> db;
};
std::unique_ptr<TempDatabase> EntradasInvalidas2024Test::db;

TEST_F(EntradasInvalidas2024Test, ActionCodeThatIsNotANumberLeavesItsRecordOut) {
    seleciona({"prativoe"});
    gera();
    EXPECT_EQ(arquivo("PRATIVOE.xml"),
              documento("2024-03-31", registro("PRATIVOE", {{"cnpj", "11111111000111"},
                                                            {"idnumregistro", "00001"},
                                                            {"descricao", "MANUTENCAO"},
                                                            {"tipoacao", "2"},
                                                            {"codigoacao", "02001"}})));
    EXPECT_EQ(status("prativoe"), "1|1|prativoe.xml");
    const QStringList e = erros();
    EXPECT_TRUE(e.contains(QStringLiteral("PRATIVOE.xml|AB1|CÓDIGO DO PROJETO/ATIVIDADE NÃO NUMÉRICO: AB1")))
        << e.join(u'\n').toStdString();
    EXPECT_TRUE(e.contains(QStringLiteral("PRATIVOE.xml||CÓDIGO DO PROJETO/ATIVIDADE NÃO NUMÉRICO: ")))
        << e.join(u'\n').toStdString();
    EXPECT_TRUE(resultado().comErro);
}

TEST_F(EntradasInvalidas2024Test, CurrentAccountTypeThatIsNotANumberLeavesItsAccountOut) {
    seleciona({"balancorr", "prativoe"});
    gera();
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
    EXPECT_TRUE(
        erros().contains(QStringLiteral("balancorr.xml|111110100|TIPO DE CONTA CORRENTE INVÁLIDO: (AB)")));
    // The run went on past both writers.
    EXPECT_EQ(status("prativoe"), "1|1|prativoe.xml");
}

} // namespace ate2024
} // namespace
