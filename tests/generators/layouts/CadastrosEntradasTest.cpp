// Bad input for CDDR, CREDFOR, CIG, ROLRESP, IDCONSORCIO and FONTESTRANSF: no entity chosen, a
// supplier without any postal code, a detail code that is not a number, tax numbers with letters,
// missing act dates and hostile texts everywhere.
#include "CadastrosSupport.h"

#include "core/data/FDQuery.h"
#include "support/Hostil.h"
#include "support/RegistrosEsperados.h"

#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '\n' << b.toStdString() << '\n';
}

namespace {

const QStringList kCadastros = {QStringLiteral("cddr"),        QStringLiteral("credfor"),
                                QStringLiteral("cig"),         QStringLiteral("rolresp"),
                                QStringLiteral("idconsorcio"), QStringLiteral("fontestransf")};

// One row of each source; the client has no postal code; a detail code with a letter; a person
// without act date, without act number and (for 2024's rule) without start date.
const char* kFixture = R"SQL(
INSERT INTO CADCLI (EST, MEXER, CGC, CLNT1, CID, CEP, EMPRESA, DB) VALUES ('RO', '@A@', '11.111.111/0001-11', 'MUNICIPIO', 'CIDADE', NULL, 1, -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (1, 'PREFEITURA', 10, 2, '11.111.111/0001-11', -1);
INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, DB) VALUES ('500', 'RECURSOS LIVRES', -1);
INSERT INTO FONINDUSO (PK_FONINDUSO, FONINDUSO, DESCRICAO, DB) VALUES (1, '1001', 'DETALHE UM', -1);
INSERT INTO RECDIS (PK_RECDIS, FICHA, EXTRA, DT_INSERIR, FONCODIGO, FONINDUSO, FONRO, FK_FONINDUSO, EMPRESA, DB) VALUES (1, 1, 'N', '@A@-03-10', '500', '1001', '1500', 1, 1, -1);
INSERT INTO RECDIS (PK_RECDIS, FICHA, EXTRA, DT_INSERIR, FONCODIGO, FONINDUSO, FONRO, FK_FONINDUSO, EMPRESA, DB) VALUES (2, 2, 'N', '@A@-03-11', '500', '1A0', '1500', NULL, 1, -1);
INSERT INTO DESFOR (CODIF, CODTIP, AUDESP_NUMERO, NOME, CEP, RESTEMP_BLOQ, DB) VALUES (1, '02', '123.456.789-01', 'SEM CEP UM', NULL, 'N', -1);
INSERT INTO DESFOR (CODIF, CODTIP, AUDESP_NUMERO, NOME, CEP, RESTEMP_BLOQ, DB) VALUES (2, '01', '12.345.678/0001-90', 'SEM CEP DOIS', '', 'N', -1);
INSERT INTO EXTRA (EXTRA, CODIF, EMPRESA, DB) VALUES (1, 1, 1, -1);
INSERT INTO EXTRA (EXTRA, CODIF, EMPRESA, DB) VALUES (2, 2, 1, -1);
INSERT INTO RESPONSAVEIS (PK_RESPONSAVEIS, EMPRESA, CPF, NOME, TIPO_RESP, DATA_INICIO, DATA_FIM, TIPO_ATOMOVIMENTACAO, NRO_ATO, ANO_ATOMOVIMENTACAO, DATA_ATOMOVIMENTACAO, EMAIL, DDDFONE, FONE, CARGO, TIPO_DOCMOVIMENTACAO, DB) VALUES (1, 1, '12345678909', 'SEM ATO', '3', '@A@-03-05', '@A@-12-31', 1, NULL, NULL, NULL, 'a@b.br', '69', '1', 'CONTROLADOR', 1, -1);
INSERT INTO RESPONSAVEIS (PK_RESPONSAVEIS, EMPRESA, CPF, NOME, TIPO_RESP, DATA_INICIO, DATA_FIM, TIPO_ATOMOVIMENTACAO, NRO_ATO, ANO_ATOMOVIMENTACAO, DATA_ATOMOVIMENTACAO, EMAIL, DDDFONE, FONE, CARGO, TIPO_DOCMOVIMENTACAO, DB) VALUES (2, 1, '98765432100', 'SEM INICIO', '4', NULL, '@A@-12-31', 1, '9', @A@, NULL, 'c@d.br', '69', '2', 'PROCURADOR', 2, -1);
INSERT INTO CONTRATOS (PK_CONTRATOS, TIPOCO, CODIF, OBJETI, EMPRESA, DB) VALUES (1, '11', 2, 'CONSORCIO', 1, -1);
INSERT INTO EP_EMENDA (PK_EP_EMENDA, ANO, NUMERO_EMENDA, TIPO_EMENDA, TIPO_TRANSFERENCIA, DATA, VALOR_TOTAL, EMPRESA, DB) VALUES (1, @A@, '1', 'INDIVIDUAL', 'ESPECIAL', '@A@-03-05', 10, 1, -1);
INSERT INTO EP_AUTOR (PK_EP_AUTOR, NOME) VALUES (1, 'AUTOR');
INSERT INTO EP_EMENDA_AUTOR (PK_EP_EMENDA_AUTOR, FK_EP_EMENDA, FK_EP_AUTOR) VALUES (1, 1, 1);
)SQL";

const QString kEntidadeVazia =
    QStringLiteral("3|LDO.xml||Entidade Contábil VAZIA para gerar "
                   "PPA/LDO/LOA/CDDR/Fornecedor/Balancete/Responsável|Informar aba >> "
                   "Gerador de Arquivos >>  Entidade Contábil ");

// Without the entity's tax number the four layouts that need it write nothing and end in error
// with one shared error row; the consortia and transfers need none (fourteen zeros instead).
TEST(CadastrosEntradas, NoEntityChosen) {
    for (int ano : {2024, 2025, 2026}) {
        SCOPED_TRACE(ano);
        auto db = BancoDoAno(kFixture, ano);
        ExecucaoCadastros r(*db, ano, 3, kCadastros, QStringLiteral("   "));
        for (const char* chave : {"cddr", "credfor", "cig", "rolresp"})
            EXPECT_EQ(r.status(QString::fromLatin1(chave)), "0| ERRO | ERRO ") << chave;
        for (const char* arquivo : {"CDDR.xml", "CREDFOR.xml", "CIG.xml", "ROLRESP.xml"})
            EXPECT_FALSE(r.existe(QString::fromLatin1(arquivo))) << arquivo;
        EXPECT_EQ(r.erros().count(kEntidadeVazia), 1);
        EXPECT_EQ(r.status(QStringLiteral("idconsorcio")), "1|1|idconsorcio.xml");
        EXPECT_TRUE(r.arquivo(QStringLiteral("IDCONSORCIO.xml")).contains("<cnpj>00000000000000</cnpj>"));
        if (ano >= 2026) {
            EXPECT_EQ(r.status(QStringLiteral("fontestransf")), "1|1|fontestransf.xml");
        }
    }
}

// Suppliers without a postal code of their own and a client without one: both written with an
// empty code, one error row naming each, and the layout ends in error.
TEST(CadastrosEntradas, SupplierWithoutPostalCode) {
    for (int ano : {2024, 2025, 2026}) {
        SCOPED_TRACE(ano);
        auto db = BancoDoAno(kFixture, ano);
        ExecucaoCadastros r(*db, ano, 3, {QStringLiteral("credfor")});
        const QByteArray credfor = r.arquivo(QStringLiteral("CREDFOR.xml"));
        EXPECT_EQ(credfor.count("<CREDFOR>"), 2);
        EXPECT_EQ(credfor.count("<cep></cep>"), 2);
        EXPECT_EQ(r.status(QStringLiteral("credfor")), "0| ERRO | ERRO ");
        const QStringList erros = r.erros();
        EXPECT_TRUE(erros.contains(QStringLiteral(
            "3|CREDFOR.xml||CEP Fornecedor não pode ser vazia|Informar  o CEP do Fornecedor SEM CEP UM")));
        EXPECT_TRUE(erros.contains(QStringLiteral(
            "3|CREDFOR.xml||CEP Fornecedor não pode ser vazia|Informar  o CEP do Fornecedor SEM CEP DOIS")));
    }
}

// A detail code with a letter cannot be compared with 0 where the name depends on it (from 2025):
// the row is left out with an error row and the others are written; up to 2024 the name is the
// source's and the code is written as the formatter gives it.
TEST(CadastrosEntradas, DetailCodeThatIsNotANumber) {
    struct Caso {
        int ano;
        const char* status;
        bool escrito;
    } casos[] = {{2024, "1|2|cddr.xml", true}, {2025, "1|1|cddr.xml", false}, {2026, "1|1|cddr.xml", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ano);
        auto db = BancoDoAno(kFixture, c.ano);
        ExecucaoCadastros r(*db, c.ano, 3, {QStringLiteral("cddr")});
        EXPECT_EQ(r.status(QStringLiteral("cddr")), QString::fromLatin1(c.status));
        const QByteArray cddr = r.arquivo(QStringLiteral("CDDR.xml"));
        EXPECT_EQ(cddr.contains("<codigodetalhamentodestinacaorecursos>01A0<"), c.escrito);
        EXPECT_TRUE(cddr.contains("<codigodetalhamentodestinacaorecursos>1001<"));
        const QString erro = QStringLiteral("3|CDDR.xml|500|DETALHAMENTO DA FONTE NÃO NUMÉRICO: 1A0|Corrigir "
                                            "o detalhamento 1A0 da fonte 500 ");
        EXPECT_EQ(r.erros().contains(erro), !c.escrito);
    }
}

// A missing act date takes the start of the term; without start date (only 2024 lists such a
// person) the dates are written as zeros with an empty-tag row. A missing act number is 0.
TEST(CadastrosEntradas, ResponsiblePersonWithoutDates) {
    for (int ano : {2024, 2025, 2026}) {
        SCOPED_TRACE(ano);
        auto db = BancoDoAno(kFixture, ano);
        ExecucaoCadastros r(*db, ano, 3, {QStringLiteral("rolresp")});
        const QByteArray rolresp = r.arquivo(QStringLiteral("ROLRESP.xml"));
        const QByteArray a = QByteArray::number(ano);
        EXPECT_TRUE(rolresp.contains("<datapublicacaoatomovimentacao>" + a + "-03-05<"));
        EXPECT_TRUE(rolresp.contains("<numeroatomovimentacao>0<"));
        EXPECT_EQ(rolresp.contains("<datainicio>0000-00-00<"), ano == 2024);
        EXPECT_EQ(rolresp.contains("<datapublicacaoatomovimentacao>0000-00-00<"), ano == 2024);
        EXPECT_EQ(r.status(QStringLiteral("rolresp")), ano == 2024 ? "1|2|rolresp.xml" : "1|1|rolresp.xml");
        EXPECT_EQ(r.erros().size(), 1) << r.erros().join(u'\n').toStdString();
    }
}

// Hostile texts in names, addresses, descriptions, e-mails and tax numbers with letters: every file
// is well-formed, every layout ends, the tax numbers keep what the formatter keeps.
TEST(CadastrosEntradas, HostileTextsAndTaxNumbersWithLetters) {
    for (int ano : {2024, 2025, 2026}) {
        SCOPED_TRACE(ano);
        auto db = BancoDoAno(kFixture, ano);
        {
            auto c = db->connect();
            c->Open();
            TFDQuery q(c.get());
            const auto executa = [&q](const char* sql, const QStringList& textos) {
                q.setSQL(QString::fromLatin1(sql));
                for (int i = 0; i < textos.size(); ++i)
                    q.ParamByName(QStringLiteral("T%1").arg(i).toLatin1()).setAsString(textos[i]);
                q.ExecSQL();
            };
            const QString h = TextoHostil();
            executa("UPDATE DESFOR SET NOME = :T0, ENDER = :T2, NUMERO = :T1, COMPL = :T2, CEP = :T3, "
                    "BAIRRO = :T2, CEPCI = :T2, UF = :T4, TELEF = :T5, CELULAR = :T5, AUDESP_NUMERO = :T6, "
                    "INSMF = :T6",
                    {h, QStringLiteral("<&>"), h.left(40), QStringLiteral("7&<>-\"1"),
                     QStringLiteral("<&"), h.left(20), QStringLiteral("12.ABC.678/0001-9Z")});
            executa("UPDATE CADCLI SET CEP = :T0, CID = :T0", {h.left(10)});
            executa("UPDATE FONCODIGO SET FONCODIGODESC = :T0", {h});
            executa("UPDATE FONINDUSO SET DESCRICAO = :T0", {h});
            executa("UPDATE RESPONSAVEIS SET NOME = :T0, EMAIL = :T1, CARGO = :T1, CPF = :T2, FONE = :T3, "
                    "NRO_ATO = :T3, TIPO_RESP = :T4",
                    {h.left(60), h.left(50), QStringLiteral("123.4S6.789-0X"), QStringLiteral("<&\">"),
                     QStringLiteral("<&>")});
            executa("UPDATE CONTRATOS SET OBJETI = :T0", {h});
            executa("UPDATE EP_AUTOR SET NOME = :T0", {h});
            executa("UPDATE EP_EMENDA SET NUMERO_EMENDA = :T0", {QStringLiteral("12A<&>")});
            c->Commit();
        }
        ExecucaoCadastros r(*db, ano, 3, kCadastros);
        EXPECT_TRUE(r.malFormados().isEmpty()) << r.malFormados().join(u'\n').toStdString();
        for (const QString& chave : kCadastros) {
            const QString s = r.status(chave);
            EXPECT_FALSE(s.startsWith(QLatin1String("2|"))) << chave.toStdString() << " " << s.toStdString();
        }
        // "N" keeps letters: a document with letters is written as the formatter leaves it.
        EXPECT_TRUE(r.arquivo(QStringLiteral("IDCONSORCIO.xml"))
                        .contains("<codigocnpjconsorcio>12ABC67800019Z</codigocnpjconsorcio>"));
        EXPECT_TRUE(r.arquivo(QStringLiteral("ROLRESP.xml"))
                        .contains("<cpfresponsavel>01234S67890</cpfresponsavel>"));
    }
}

} // namespace
