/*
 * Runs the contract generators of exercises 2024, 2025 and 2026 on small SQL databases and checks
 * the XML files, PDF archives, status lines and error rows they leave. A test builds an Execucao,
 * which loads a script with its year tokens filled in, may then change the month, the attachment
 * callbacks or some rows, and calls gera; the results are read back from the output folder and the
 * error list. Whatever a test changes has to be set before gera, as the generators work from the
 * state they find at that moment. Registro builds the expected bytes of one record, and two fakes
 * supply covenant documents, one through an attachments manager and one through a document flow.
 */
#include "core/data/ClientDataSet.h"
#include "core/data/FDQuery.h"
#include "generators/2024/dmGerador2024.h"
#include "generators/2025/dmGerador2025.h"
#include "generators/2026/dmGerador2026.h"
#include "generators/common/Execucao.h"
#include "support/Geracao.h"
#include "support/Hostil.h"
#include "support/RegistrosEsperados.h"
#include "support/Zip.h"
#include "tools/banco/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// GoogleTest finds PrintTo by argument-dependent lookup in the namespace of the printed type.
// QString lives in the global namespace, so this overload has to stay outside the unnamed
// namespace below; inside it, failed comparisons would fall back to a generic dump of the string.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
// The line breaks before and after put a multi-line XML on lines of its own in a failure message,
// so the expected and actual files can be compared by eye. The bytes go out unconverted, so
// Latin-1 accents of a generated file may look odd on a UTF-8 console.
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '\n' << b.toStdString() << '\n';
}

namespace {

// Entity 1 (court code 10) and entity 2 (court code 99, out of scope). Contract 15/Y signed on
// 10 March with its bidding (electronic auction), publication, manager, inspector, portal rows and
// PDF; contract 3/Y-1 signed the year before, still open, with a filled portal id; contract 8/Y
// of entity 2. An amendment (10) and an apostille (20) of contract 15/Y in March, a covenant 312
// with an amendment (30). YYYY is the exercise, PPPP the year before.
const char* kFixture = R"SQL(
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (1, 'PREFEITURA', 10, 2, '11.111.111/0001-11', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (2, 'OUTRA', 99, 2, '99999999000199', -1);
INSERT INTO DESFOR (CODIF, CODTIP, INSMF, AUDESP_NUMERO, NOME, DB) VALUES (1, '01', '22.222.222/0001-22', '22222222000122', 'CONSTRUTORA', -1);
INSERT INTO DESFOR (CODIF, CODTIP, INSMF, AUDESP_NUMERO, NOME, DB) VALUES (2, '02', '123.456.789-01', '12345678901', 'MARIA GESTORA', -1);
INSERT INTO DESFOR (CODIF, CODTIP, INSMF, AUDESP_NUMERO, NOME, DB) VALUES (3, '02', '987.654.321-00', '98765432100', 'JOAO FISCAL', -1);
INSERT INTO MODLIC (PK_MODLIC, DESCMODLEI) VALUES (1, 'PREGÃO ELETRÔNICO');
INSERT INTO MODLICANO (PK_MODLICANO, FK_MODLIC) VALUES (1, 1);
INSERT INTO CADLIC (PK_CADLIC, EMPRESA, MASCMOD, ANOMOD, CONTROLE_ATA_RP, CHAMADAPUB, ANO) VALUES (1, 1, '7', 'YYYY', NULL, 'N', YYYY);
INSERT INTO CADLICITACAO (PK_CADLICITACAO, FK_CADLIC, FK_MODLICANO, MODLIC) VALUES (1, 1, 1, 'PE01');
INSERT INTO CADLIC_PNCP (FK_CADLIC, SEQUENCIAL, SITUACAO) VALUES (1, 3, '1');
INSERT INTO CONTRATOS (PK_CONTRATOS, CODIGO, EMPRESA, CODIF, NPROLI, ANO, CONTRATONUM, SACOP, OBJETO_COMPLETO, OBJETI, VALCON, VIGENI, VIGENF, DTASSI, ORDEMCROTIPO, FK_CADLICITACAO, PROCLIC, TIPO_CONTRATO, CATEGPROCPNCP, EXIGARANTIA, VALGARANTIA, POSSUIBENSGARANTIA, VALBENSGARANTIA, DB)
  VALUES (1, '15/YYYY', 1, 1, '123/YYYY', YYYY, 'CT-015', '015', 'REFORMA DA ESCOLA', 'EM EXECUCAO', 1500.5, 'YYYY-03-10', 'YYYY-12-31', 'YYYY-03-10', 4, 1, '7/YYYY', 'P', '08', 'S', 100, 'S', 50.25, -1);
INSERT INTO CONTRATOS (PK_CONTRATOS, CODIGO, EMPRESA, CODIF, NPROLI, ANO, CONTRATONUM, SACOP, OBJETI, VALCON, DTASSI, ID_PNCP, DB)
  VALUES (2, '3/PPPP', 1, 1, NULL, PPPP, 'CT-003', '003', 'SERVICO CONTINUO', 10, 'PPPP-11-05', '99999999000199-2-000001/PPPP', -1);
INSERT INTO CONTRATOS (PK_CONTRATOS, CODIGO, EMPRESA, CODIF, NPROLI, ANO, SACOP, DTASSI, DB)
  VALUES (3, '8/YYYY', 2, 1, '1/YYYY', YYYY, '008', 'YYYY-03-11', -1);
INSERT INTO CONTRATOS_PUBLICACOES (CONTRATO, CODIGO, TIPO, DTPUB, VEICPUB, URL, DB) VALUES ('15/YYYY', 1, 'C', 'YYYY-03-12', '7', 'http://dom/c15', -1);
INSERT INTO CONTRATOS_PUBLICACOES (CONTRATO, CODIGO, TIPO, DTPUB, VEICPUB, URL, FK_CONTRATOSADITAMENTO, DB) VALUES ('15/YYYY', 2, 'A', 'YYYY-03-22', '5', 'http://doe/aditivo', 10, -1);
INSERT INTO CONTRATOS_RESPONSAVEL (NUMERO, CODIGO, CODIF, TIPO, CAD, FK_CONTRATOS, EXONERADO, NATUREZA_CARGO, DESC_NATUREZA_CARGO, CLASS_FISCAL, DESCRICAO_FISCAL, CLASS_GESTOR, DESCRICAO_GESTOR, TIPO_ATO_DESIGNACAO, DESCRICAO_DESIGNACAO, PORT, DATA_DESIGNACAO, DATAPUBL_DESIGNACAO, LOCAL_DESIGNACAO, URL_DESIGNACAO, DB)
  VALUES ('15/YYYY', 1, 2, 'G', 'C', 1, 'N', '2', ' EFETIVO ', '1', 'FISCAL TECNICO', '2', 'GESTOR TITULAR', '1', 'PORTARIA', '12/YYYY', 'YYYY-03-11', 'YYYY-03-12', '1', 'http://dom/p?n=12&ano=YYYY', -1);
INSERT INTO CONTRATOS_RESPONSAVEL (NUMERO, CODIGO, CODIF, TIPO, CAD, FK_CONTRATOS, EXONERADO, NATUREZA_CARGO, DESC_NATUREZA_CARGO, CLASS_FISCAL, DESCRICAO_FISCAL, CLASS_GESTOR, DESCRICAO_GESTOR, TIPO_ATO_DESIGNACAO, DESCRICAO_DESIGNACAO, PORT, DATA_DESIGNACAO, DATAPUBL_DESIGNACAO, LOCAL_DESIGNACAO, URL_DESIGNACAO,
    DATA_EXONERACAO, ATO_EXONERACAO, DESCRICAO_EXONERACAO, ATO_NUMERO_EXONERACAO, DATAPUBL_EXONERACAO, LOCAL_EXONERACAO, URL_EXONERACAO, DB)
  VALUES ('15/YYYY', 2, 3, 'F', 'C', 1, 'S', '2', 'EFETIVO', '1', 'FISCAL TECNICO', '2', 'GESTOR TITULAR', '1', 'PORTARIA', '13/YYYY', 'YYYY-03-11', 'YYYY-03-12', '1', NULL,
    'YYYY-03-28', '2', 'A PEDIDO', '30/YYYY', 'YYYY-03-29', '1', 'http://dom/e?x=1&amp;y=2', -1);
INSERT INTO CONTRATOS_PNCP (FK_CONTRATOS, SEQUENCIAL, SITUACAO, LOCATION) VALUES (1, 41, '1', 'https://pncp.gov.br/pncp-api/v1/orgaos/1/contratos/YYYY/41');
INSERT INTO CONTRATOS_PNCP (FK_CONTRATOS, SEQUENCIAL, SITUACAO, LOCATION) VALUES (1, 42, '1', ' https://pncp.gov.br/pncp-api/v1/orgaos/11111111000111/contratos/YYYY/42 ');
INSERT INTO TRANSP_CONTRATOS (ID_CONTRATO, CODIGO, PROCLIC, DT_REF_TCE, ARQUIVO, EMPRESA, DB) VALUES (5, '15/YYYY', '7/YYYY', 'YYYY-03-01', 'PDF-CONTRATO', 1, -1);
INSERT INTO TRANSP_CONTRATOS (ID_CONTRATO, CODIGO, PROCLIC, DT_REF_TCE, ARQUIVO, EMPRESA, DB) VALUES (6, '15/YYYY', '7/YYYY', 'YYYY-04-01', 'PDF-ABRIL', 1, -1);
INSERT INTO TRANSP_CONTRATOS (ID_CONTRATO, FK_CONTRATOSADITAMENTO, DT_REF_TCE, ARQUIVO, DB) VALUES (2, 10, 'YYYY-03-01', 'PDF-ADITIVO', -1);
INSERT INTO CONTRATOSADITAMENTO (PK_CONTRATOSADITAMENTO, CONTRATO, FK_CONTRATOS, TERMO, DTLAN, DATAENCERRAMENTO, VALOR, TIPOHIST, TIPOALT, TIPO_TCE, DESCRICAO, JUSTIF, FUNDLEGAL, DB)
  VALUES (10, '15/YYYY', 1, 'TA001', 'YYYY-03-20', 'YYYY-12-31', 150, '1 - VALOR', 'Unilateral', 10, 'ACRESCIMO', 'AUMENTO DE AREA', 'ART 124', -1);
INSERT INTO CONTRATOSAPOSTILAMENTO (PK_CONTRATOSAPOSTILAMENTO, CONTRATO, FK_CONTRATOS, TERMO, TIPO_APOSTILA, TIPO_ALT, TIPOHIST, DESCRICAO, VALOR, DTLAN, DB)
  VALUES (20, '15/YYYY', 1, 'AP002', 13, '3 - PRAZO E VALOR', 'Apost. Reajuste', 'REAJUSTE ANUAL', -30, 'YYYY-03-25', -1);
INSERT INTO CADCONV (CONVENIO, EMPRESA, TIPO, CODIF, CODIF_CONC, PROCESSO, ANO, NUMCONV, NUMCONV_PADRAOTCE, ESPECIF, VALOR, DTVENC, DTASSI, DTPUB, NOMEVEICPUB, DB)
  VALUES (312, 1, 1, 1, 1, '55/YYYY', YYYY, 'CV-312', '312/YYYY', 'CONVENIO SAUDE', 2000, 'YYYY-12-31', 'YYYY-03-05', 'YYYY-03-15', 'DIARIO OFICIAL', -1);
INSERT INTO CADCONVADITAMENTO (PK_CADCONVADITAMENTO, CONVENIO, TERMO, DTLAN, DATAENCERRAMENTO, DESCRICAO, TIPOHIST, TIPO_ADITIVO, VALOR, VL_CONTRAPARTIDA, DB)
  VALUES (30, 312, '01', 'YYYY-03-18', 'YYYY-12-31', 'PRORROGA', 'Prazo e Valor', '01', 100, NULL, -1);
)SQL";

// One exercise's module on a database of `script` (YYYY/PPPP filled in), writing into a folder of
// its own, court code 10 chosen, March.
struct Execucao {
    // The generation object is built on the still empty database and the script runs afterwards,
    // so a script must bring its own rows. The literal 3 is the month, March, which a test can
    // change later through mes.
    Execucao(int ano, const QString& script, TUsaAnexosCadObra fonte = TUsaAnexosCadObra::uaNaoUsa)
        : ano(ano), geracao(db, ano, 3) {
        // Works on a copy because replace changes the string in place, while the caller's script
        // stays const.
        QString s = script;
        // The tokens are replaced wherever they stand, inside quoted texts and as bare numbers
        // alike. For 2026, '15/YYYY' becomes '15/2026', a bare YYYY in a numeric column becomes
        // 2026 and '3/PPPP' becomes '3/2025'. Text that a test appends to the fixture goes through
        // the same step, so it may use the tokens too.
        s.replace(QStringLiteral("YYYY"), QString::number(ano))
            .replace(QStringLiteral("PPPP"), QString::number(ano - 1));
        db.exec(s);
        // Both callbacks have to answer true for the file manager case; with another source
        // neither is set and the request keeps its defaults. The manager itself is not created
        // here: the test that uses this source assigns criaGestor on its own.
        if (fonte == TUsaAnexosCadObra::uaFileManager) {
            geracao.pedido.anexos.usaServidorArquivos = [] { return true; };
            geracao.pedido.anexos.permissao = [] { return true; };
        }
    }
    // Moves the run to another month. It has an effect on the results only when called before
    // gera.
    void mes(int m) { geracao.mes(m); }
    // Takes the keys of the files to produce and may take several at once, in which case they
    // share one output folder and one error list.
    void gera(const QStringList& chaves) { geracao.geraOuFalha(chaves); }
    QString caminho(const char* nome) const { return QDir(geracao.pasta()).filePath(QString::fromLatin1(nome)); }
    // Returns the raw bytes of a file in the output folder, so comparisons also cover line ends,
    // tabs and the encoding.
    QByteArray arquivo(const char* nome) const { return geracao.arquivo(QString::fromLatin1(nome)); }
    // Members of an archive, each as "name=content", by name.
    QStringList membros(const char* zip) const {
        QStringList r;
        // The content is read as Latin-1, which maps each byte to one character, so no byte of a
        // member is lost or merged in the comparison.
        for (const auto& [nome, conteudo] : MembrosZip(caminho(zip)))
            r << nome + u'=' + QString::fromLatin1(conteudo);
        return r;
    }
    // The tests meet three shapes of this text: "1|2|AcompanhamentoContratos.xml" for a good run
    // with two records, "0| ERRO | ERRO " when a record check failed and "3| VAZIO | - " when
    // there was nothing to write. The blanks around the words belong to the text and are compared.
    QString status(const char* chave) const { return geracao.status(QString::fromLatin1(chave)); }
    // "SEQ|TIPO|ID|ERRO" of every error row, and the SOLUCAO of a row by its ERRO and ID.
    QStringList erros() {
        QStringList r;
        // Type and id are trimmed before they are joined, but the message is taken as it is.
        // Trailing blanks of a message therefore count, as in "EXISTEM TAGS VAZIAS :ROL DE
        // CONTRATOS  " with its two blanks at the end.
        for (const TLinhaErroGeracao& e : geracao.resultado().erros)
            r << QString::number(e.seq) + u'|' + e.tipo.trimmed() + u'|' + e.id.trimmed() + u'|' + e.erro;
        return r;
    }
    // Returns the hint of the first row that matches. When two rows share id and message, the
    // later one cannot be reached through this method. The id is compared trimmed, the message
    // exactly.
    QString solucao(const QString& id, const QString& erro) {
        for (const TLinhaErroGeracao& e : geracao.resultado().erros)
            if (e.id.trimmed() == id && e.erro == erro)
                return e.solucao;
        // An empty string means that no row matched, so a comparison with a real hint text fails
        // instead of passing unnoticed.
        return {};
    }

    int ano;
    // Must stay declared before geracao: members are built in declaration order and destroyed in
    // reverse, and geracao receives this database in its constructor.
    TempDatabase db;
    TesteGeracao geracao;
};

// A record with nested groups, written as the generators write it (Latin-1 texts).
struct Registro {
    // Keeps the pointer and copies nothing, so the name must outlive the record; the callers pass
    // string literals.
    explicit Registro(const char* nome) : nome(nome) {}
    // Appends one element on a line of its own, indented by two tabs. The value comes from this
    // UTF-8 source and is turned into Latin-1, which matters for texts such as "Não Aplicável".
    // Nothing is escaped here: a test writes "&amp;amp;" or "&amp;" exactly as the file should
    // contain it. Returning a reference allows the chained calls, whose order is the order of the
    // elements in the file.
    Registro& e(const char* n, const char* v) {
        b += QByteArray("\r\n\t\t<") + n + '>' + QString::fromUtf8(v).toLatin1() + "</" + n + '>';
        return *this;
    }
    // Adds a group with a single child, one tab deeper. Unlike e, it does not convert the value,
    // so it suits plain ASCII such as a CPF number or an empty string.
    Registro& grupo(const char* g, const char* n, const char* v) {
        b += QByteArray("\r\n\t\t<") + g + ">\r\n\t\t\t<" + n + '>' + v + "</" + n + ">\r\n\t\t</" + g + '>';
        return *this;
    }
    // The implicit conversion lets a finished chain be passed where bytes are expected, either
    // straight to documento or as an item of a QList<QByteArray>. The closing tag is added only
    // here, so the conversion can be repeated and the record can still grow afterwards.
    operator QByteArray() const { return QByteArray("\r\n\t<") + nome + '>' + b + "\r\n\t</" + nome + '>'; }
    const char* nome;
    // Holds the elements added so far, without the enclosing tag of the record.
    QByteArray b;
};

// The CGC of entity 1, stored in the fixture as '11.111.111/0001-11', with its punctuation
// removed. Every expected record of that entity starts with it.
const char* E1 = "11111111000111";

// The same fixture goes through three exercises, so the differences between the expected records
// come from the layouts and not from the data. Contract 3 of the year before and contract 8 of
// entity 2 must appear in none of them.
TEST(RolContratos, EachExerciseByteForByteWithItsArchive) {
    {
        Execucao x(2026, QString::fromUtf8(kFixture));
        x.gera({"RolContratos"});
        // The contract has two portal rows, 41 and 42, and both the id and the address are
        // expected from 42: the id ends in "000042/2026", and the blanks around the stored
        // LOCATION leave no trace in the address. The bidding's sequence 3 gives "000003/2026".
        // NPROLI '123/2026' is split at the slash into a zero-padded number and the year, and
        // 1500.5 is written with two decimals.
        EXPECT_EQ(
            x.arquivo("RolContratos.xml"),
            documento("2026-03-31",
                      Registro("RolContratos")
                          .e("cnpj", E1)
                          .e("idcontratopncp", "11111111000111-2-000042/2026")
                          .e("idcontratacaopncp", "11111111000111-1-000003/2026")
                          .e("tipo", "1")
                          .e("processo", "00000000000000000000000000000000000000000000000123")
                          .e("anoproc", "2026")
                          .e("numinstrumentocontratual", "015")
                          .e("anoinstrumentocontratual", "2026")
                          .e("categoria", "08")
                          .e("tppessoa", "J")
                          .e("contratado", "22222222000122")
                          .e("objeto", "REFORMA DA ESCOLA")
                          .e("valini", "1500.50")
                          .e("vigenciaindeterminada", "N")
                          .e("dataviginicio", "2026-03-10")
                          .e("datavigfim", "2026-12-31")
                          .e("dataassinatura", "2026-03-10")
                          .e("datapub", "2026-03-12")
                          .e("localpub", "1")
                          .e("urlpublicacao", "https://pncp.gov.br/app/contratos/11111111000111/2026/42")
                          .e("recdes", "D")
                          .e("garantia", "S")
                          .e("valorgarantia", "100.00")
                          .e("modalidadegarantia", " ")
                          .e("bensgarantia", "S")
                          .e("valbensgarantia", "50.25")
                          .e("subcontrato", "N")
                          .e("arquivo", "CTR_D-1_C15_2026.PDF")));
        EXPECT_EQ(x.status("RolContratos"), "1|1|RolContratos.xml");
        // TRANSP_CONTRATOS holds two documents for this contract, one dated 1 March and one dated
        // 1 April. The run is for March, so PDF-ABRIL must not get in. The slash of code 15/2026
        // appears as "_" in the member name.
        EXPECT_EQ(x.membros("Contratos.zip"), QStringList{"CTR_D-1_C15_2026.PDF=PDF-CONTRATO"});
        // A notice about empty tags is a row of the error list, with sequence 1 and id 0, but it
        // does not spoil the run: the status checked above is still 1.
        EXPECT_EQ(x.erros(), QStringList{"1|ROL DE CONTRATOS.xml|0|EXISTEM TAGS VAZIAS :ROL DE CONTRATOS  "});
    }
    {
        Execucao x(2025, QString::fromUtf8(kFixture));
        x.gera({"RolContratos"});
        // This layout joins the portal id with a hyphen, "000042-2025", pads process numbers to
        // sixteen digits and writes the vehicle as "DOM", where 2026 writes "1" for the same row.
        // It also counts the manager and the inspector. The inspector was dismissed on 28 March
        // and is still counted for March. The covenant has no record here; among the three
        // exercises only 2024 lists it.
        EXPECT_EQ(x.arquivo("RolContratos.xml"),
                  documento("2025-03-31", Registro("RolContratos")
                                              .e("cnpj", E1)
                                              .e("idcontratopncp", "11111111000111-2-000042-2025")
                                              .e("processo", "0000000000000123")
                                              .e("anoproc", "2025")
                                              .e("contrato", "015")
                                              .e("anocontrato", "2025")
                                              .e("contratado", "22222222000122")
                                              .e("tppessoa", "J")
                                              .e("objeto", "REFORMA DA ESCOLA")
                                              .e("valini", "1500.50")
                                              .e("datavig", "2025-12-31")
                                              .e("datapub", "2025-03-12")
                                              .e("localpub", "DOM")
                                              .e("qtdegestor", "1")
                                              .grupo("agpgestor", "cpfgestor", "12345678901")
                                              .e("qtdefiscal", "1")
                                              .grupo("agpfiscal", "cpffiscal", "98765432100")
                                              .e("tipo", "1")
                                              .e("instconv", "0000000000000007")
                                              .e("anoinstconv", "2025")
                                              .e("tpinstconv", "1")
                                              .e("mod", "5")
                                              .e("arp", "Não Aplicável")
                                              .e("arquivo", "CTR_D-1_C15_2025.PDF")
                                              .e("subcontrato", "N")
                                              .e("obra", "S")));
        EXPECT_EQ(x.status("RolContratos"), "1|1|RolContratos.xml");
        EXPECT_EQ(x.membros("Contratos.zip"), QStringList{"CTR_D-1_C15_2025.PDF=PDF-CONTRATO"});
    }
    {
        // The covenant comes first; it has no manager, so its record fails that check alone.
        Execucao x(2024, QString::fromUtf8(kFixture));
        x.gera({"RolContratos"});
        // Contract and covenant share one record shape, but not all elements. The covenant shows
        // its full number "312/2024", where the contract shows the "015" of SACOP, and its vehicle
        // is the stored name, not a short code. With no manager, qtdegestor is left out
        // altogether, while a missing inspector still gives a count of 0 and a group with an empty
        // cpffiscal.
        EXPECT_EQ(
            x.arquivo("RolContratos.xml"),
            documento("2024-03-31", QList<QByteArray>{Registro("RolContratos")
                                                          .e("cnpj", E1)
                                                          .e("processo", "0000000000000055")
                                                          .e("anoproc", "2024")
                                                          .e("contrato", "312/2024")
                                                          .e("contratado", "22222222000122")
                                                          .e("tppessoa", "J")
                                                          .e("objeto", "CONVENIO SAUDE")
                                                          .e("valini", "2000.00")
                                                          .e("datavig", "2024-12-31")
                                                          .e("datapub", "2024-03-15")
                                                          .e("localpub", "DIARIO OFICIAL")
                                                          .e("qtdefiscal", "0")
                                                          .grupo("agpfiscal", "cpffiscal", "")
                                                          .e("tipo", "2")
                                                          .e("arquivo", "")
                                                          .e("subcontrato", "")
                                                          .e("obra", ""),
                                                      Registro("RolContratos")
                                                          .e("cnpj", E1)
                                                          .e("processo", "0000000000000123")
                                                          .e("anoproc", "2024")
                                                          .e("contrato", "015")
                                                          .e("contratado", "22222222000122")
                                                          .e("tppessoa", "J")
                                                          .e("objeto", "REFORMA DA ESCOLA")
                                                          .e("valini", "1500.50")
                                                          .e("datavig", "2024-12-31")
                                                          .e("datapub", "2024-03-12")
                                                          .e("localpub", "DOM")
                                                          .e("qtdegestor", "1")
                                                          .grupo("agpgestor", "cpfgestor", "12345678901")
                                                          .e("qtdefiscal", "1")
                                                          .grupo("agpfiscal", "cpffiscal", "98765432100")
                                                          .e("tipo", "1")
                                                          .e("instconv", "0000000000000007")
                                                          .e("anoinstconv", "2024")
                                                          .e("tpinstconv", "1")
                                                          .e("mod", "5")
                                                          .e("arp", "Não Aplicável")
                                                          .e("arquivo", "CTR_D-1_C15_2024.PDF")
                                                          .e("subcontrato", "N")
                                                          .e("obra", "S")}));
        // One failed record is enough to turn the status of the whole file to 0, although the
        // comparison above shows that both records were written.
        EXPECT_EQ(x.status("RolContratos"), "0| ERRO | ERRO ");
        // Sequence 2 marks the rows of the record checks, and the id is the covenant's number. The
        // test looks for this row among the others because it does not fix the rest of the list.
        EXPECT_TRUE(x.erros().contains(
            "2|ROLCONTRATOS.xml|312|CPF/CNPJ DO GESTOR RESPONSÁVEL NO CONTRATO ESTÁ VAZIO!"));
        // The archive is built even though the status is an error. The covenant adds no member
        // because this run has no source for its document, which is also why its arquivo element
        // above is empty.
        EXPECT_EQ(x.membros("Contratos.zip"), QStringList{"CTR_D-1_C15_2024.PDF=PDF-CONTRATO"});
    }
}

// The three layouts cover different changes: 2026 writes amendments and apostilles with separate
// fields, 2025 puts both into the same fields, and 2024 takes amendments of covenants and
// contracts but no apostille.
TEST(AcompanhamentoContratos, EachExerciseByteForByteWithItsArchive) {
    {
        // The apostille has no document of its own: the contract's of the month stands in.
        Execucao x(2026, QString::fromUtf8(kFixture));
        x.gera({"AcompanhamentoContratos"});
        // The record comes in by value and the return type is deduced without a reference, so the
        // lambda hands back a copy. The chain that follows works on that temporary, which lives
        // until the list has taken its bytes.
        const auto comum = [](Registro r) {
            return r.e("cnpj", E1)
                .e("idcontratopncp", "11111111000111-2-000042/2026")
                .e("numeroalteracao", "015")
                .e("anoalteracao", "2026");
        };
        // The amendment of 150 fills valacrescimo, and the apostille of -30 fills valsupressao
        // with its sign kept; the other field is written as "0.00", not left empty. The amendment
        // has a publication row dated 22 March, while the apostille has none and shows its own
        // date, 25 March, in datapubalteracao. A missing end date becomes "0000-00-00". The objeto
        // of the amendment is its legal basis, "ART 124".
        EXPECT_EQ(x.arquivo("AcompanhamentoContratos.xml"),
                  documento("2026-03-31", QList<QByteArray>{comum(Registro("AcompanhamentoContratos"))
                                                                .e("sequencial", "001")
                                                                .e("dataassinaturaalteracao", "2026-03-20")
                                                                .e("datapubalteracao", "2026-03-22")
                                                                .e("localpubalteracao", "1")
                                                                .e("urlalteracao", "http://doe/aditivo")
                                                                .e("tipoalteracao", "1")
                                                                .e("classificacaoaditivo", "1")
                                                                .e("classificacaounilateral", "10")
                                                                .e("classificacaobilateral", "")
                                                                .e("descricaobilateral", "")
                                                                .e("modprojeto", "")
                                                                .e("modvalor", "1")
                                                                .e("valacrescimo", "150.00")
                                                                .e("valsupressao", "0.00")
                                                                .e("datavig", "2026-12-31")
                                                                .e("objeto", "ART 124")
                                                                .e("tipoapostilamento", "")
                                                                .e("valapostilamento", "0.00")
                                                                .e("descricaoapostilamento", "")
                                                                .e("arquivo", "D-1C15_2026_ADIT1.PDF"),
                                                            comum(Registro("AcompanhamentoContratos"))
                                                                .e("sequencial", "002")
                                                                .e("dataassinaturaalteracao", "2026-03-25")
                                                                .e("datapubalteracao", "2026-03-25")
                                                                // "S" 1 of no vehicle: one blank.
                                                                .e("localpubalteracao", " ")
                                                                .e("urlalteracao", "")
                                                                .e("tipoalteracao", "2")
                                                                .e("classificacaoaditivo", "")
                                                                .e("classificacaounilateral", "")
                                                                .e("classificacaobilateral", "")
                                                                .e("descricaobilateral", "")
                                                                .e("modprojeto", "")
                                                                .e("modvalor", "2")
                                                                .e("valacrescimo", "0.00")
                                                                .e("valsupressao", "-30.00")
                                                                .e("datavig", "0000-00-00")
                                                                .e("objeto", "")
                                                                .e("tipoapostilamento", "1")
                                                                .e("valapostilamento", "-30.00")
                                                                .e("descricaoapostilamento", "REAJUSTE ANUAL")
                                                                .e("arquivo", "D-1C15_2026_APOST2.PDF")}));
        EXPECT_EQ(x.status("AcompanhamentoContratos"), "1|2|AcompanhamentoContratos.xml");
        // The parentheses around the list are required: the preprocessor does not treat braces as
        // grouping, so the comma between the two strings would split the macro argument. Lists
        // with one string do without them.
        EXPECT_EQ(x.membros("AcompContratos.zip"),
                  (QStringList{"D-1C15_2026_ADIT1.PDF=PDF-ADITIVO", "D-1C15_2026_APOST2.PDF=PDF-CONTRATO"}));
    }
    {
        Execucao x(2025, QString::fromUtf8(kFixture));
        x.gera({"AcompanhamentoContratos"});
        const auto comum = [](Registro r) {
            return r.e("cnpj", E1)
                .e("idcontratopncp", "11111111000111-2-000042-2025")
                .e("contrato", "015")
                .e("anocontrato", "2025");
        };
        // The leading digit of the stored kind gives tipo: '1 - VALOR' becomes 1 and '3 - PRAZO E
        // VALOR' becomes 3. There is a single val field, so the reduction shows up as "-30.00".
        // Here objeto is the description of the change, where 2026 uses the legal basis for the
        // same amendment.
        EXPECT_EQ(x.arquivo("AcompanhamentoContratos.xml"),
                  documento("2025-03-31", QList<QByteArray>{comum(Registro("AcompanhamentoContratos"))
                                                                .e("aditivo", "TA001")
                                                                .e("objeto", "ACRESCIMO")
                                                                .e("tipo", "1")
                                                                .e("val", "150.00")
                                                                .e("datavig", "2025-12-31")
                                                                .e("processo", "0000000000000123")
                                                                .e("anoproc", "2025")
                                                                .e("motivo", "1")
                                                                .e("arquivo", "D-1C15_2025_ADIT1.PDF"),
                                                            comum(Registro("AcompanhamentoContratos"))
                                                                .e("aditivo", "AP002")
                                                                .e("objeto", "REAJUSTE ANUAL")
                                                                .e("tipo", "3")
                                                                .e("val", "-30.00")
                                                                .e("datavig", "0000-00-00")
                                                                .e("processo", "0000000000000123")
                                                                .e("anoproc", "2025")
                                                                .e("motivo", "3")
                                                                .e("arquivo", "D-1C15_2025_ADIT2.PDF")}));
        EXPECT_EQ(x.status("AcompanhamentoContratos"), "1|2|AcompanhamentoContratos.xml");
        // In this layout the apostille's member is called ADIT2, like an amendment, and not APOST2
        // as in 2026. Both kinds are numbered together.
        EXPECT_EQ(x.membros("AcompContratos.zip"),
                  (QStringList{"D-1C15_2025_ADIT1.PDF=PDF-ADITIVO", "D-1C15_2025_ADIT2.PDF=PDF-CONTRATO"}));
    }
    {
        // Covenant amendments first; without an attachment source the covenant's element is empty.
        Execucao x(2024, QString::fromUtf8(kFixture));
        x.gera({"AcompanhamentoContratos"});
        // The number in the contract amendment's file name is its position in the file, counted
        // across covenants and contracts. The covenant amendment takes 1, so TA001 gets ADIT2,
        // although it is the first amendment of its contract. The text 'Prazo e Valor' without a
        // leading digit still gives tipo 3.
        EXPECT_EQ(x.arquivo("AcompanhamentoContratos.xml"),
                  documento("2024-03-31", QList<QByteArray>{Registro("AcompanhamentoContratos")
                                                                .e("cnpj", E1)
                                                                .e("contrato", "312/2024")
                                                                .e("aditivo", "01")
                                                                .e("objeto", "PRORROGA")
                                                                .e("tipo", "3")
                                                                .e("val", "100.00")
                                                                .e("datavig", "2024-12-31")
                                                                .e("processo", "0000000000000055")
                                                                .e("anoproc", "2024")
                                                                .e("motivo", "1")
                                                                .e("arquivo", ""),
                                                            Registro("AcompanhamentoContratos")
                                                                .e("cnpj", E1)
                                                                .e("contrato", "015")
                                                                .e("aditivo", "TA001")
                                                                .e("objeto", "ACRESCIMO")
                                                                .e("tipo", "1")
                                                                .e("val", "150.00")
                                                                .e("datavig", "2024-12-31")
                                                                .e("processo", "0000000000000123")
                                                                .e("anoproc", "2024")
                                                                .e("motivo", "1")
                                                                .e("arquivo", "D-1C15_2024_ADIT2.PDF")}));
        // The empty arquivo of the covenant amendment does not count as a failure here, because no
        // attachment source is set. With the attachments manager set, a missing document turns
        // this status to 0, as a later test shows.
        EXPECT_EQ(x.status("AcompanhamentoContratos"), "1|2|AcompanhamentoContratos.xml");
        EXPECT_EQ(x.membros("AcompContratos.zip"), QStringList{"D-1C15_2024_ADIT2.PDF=PDF-ADITIVO"});
    }
}

// This file is about the state of contracts and not about what was signed in the month, so
// contract 3 of the year before belongs in it, next to contract 15. Contract 8 of entity 2 stays
// out.
TEST(SituacaoContrato, StatusCodesOf2026And2025) {
    {
        // The contract of the year before is still open: code 6; its filled portal id wins.
        Execucao x(2026, QString::fromUtf8(kFixture));
        x.gera({"SituacaoContrato"});
        // Contract 15 has no ID_PNCP, so its id is built from the CNPJ and portal sequence 42.
        // Contract 3 has one, and it is copied as stored, even though it starts with another CNPJ
        // than the cnpj element. The justification is the OBJETI text in both records.
        EXPECT_EQ(
            x.arquivo("SituacaoContrato.xml"),
            documento("2026-03-31",
                      QList<QByteArray>{
                          registro("SituacaoContrato", {{"cnpj", E1},
                                                        {"idcontratopncp", "11111111000111-2-000042/2026"},
                                                        {"codigosituacaoinstrumentocontratacao", "01"},
                                                        {"justificativasituacao", "EM EXECUCAO"}}),
                          registro("SituacaoContrato", {{"cnpj", E1},
                                                        {"idcontratopncp", "99999999000199-2-000001/2025"},
                                                        {"codigosituacaoinstrumentocontratacao", "06"},
                                                        {"justificativasituacao", "SERVICO CONTINUO"}})}));
        EXPECT_EQ(x.status("SituacaoContrato"), "1|2|SituacaoContrato.xml");
        // The archive belongs to RolContratos, which was not asked for, so this run must not
        // create it.
        EXPECT_FALSE(QFile::exists(x.caminho("Contratos.zip")));
    }
    {
        Execucao x(2025, QString::fromUtf8(kFixture));
        x.gera({"SituacaoContrato"});
        // Two forms of the id meet in one file: the built one uses the hyphen of this layout,
        // "000042-2025", while the stored one keeps its slash, "000001/2024". Contract 3 has no
        // process number, and the NULL is written as sixteen zeros with the year "0000".
        EXPECT_EQ(
            x.arquivo("SituacaoContrato.xml"),
            documento("2025-03-31",
                      QList<QByteArray>{
                          registro("SituacaoContrato", {{"cnpj", E1},
                                                        {"idcontratopncp", "11111111000111-2-000042-2025"},
                                                        {"contrato", "015"},
                                                        {"anocontrato", "2025"},
                                                        {"processo", "0000000000000123"},
                                                        {"anoproc", "2025"},
                                                        {"codigosituacaoinstrumentocontratacao", "01"},
                                                        {"justificativasituacao", "EM EXECUCAO"}}),
                          registro("SituacaoContrato", {{"cnpj", E1},
                                                        {"idcontratopncp", "99999999000199-2-000001/2024"},
                                                        {"contrato", "003"},
                                                        {"anocontrato", "2024"},
                                                        {"processo", "0000000000000000"},
                                                        {"anoproc", "0000"},
                                                        {"codigosituacaoinstrumentocontratacao", "06"},
                                                        {"justificativasituacao", "SERVICO CONTINUO"}})}));
        // Every row holds the always-empty covenant column.
        EXPECT_EQ(x.erros(), QStringList{"1|SituacaoContrato.xml|0|EXISTEM TAGS VAZIAS :SituacaoContrato  "});
    }
}

TEST(FiscalGestorExoneracaoFiscal, AgentsOfTheMonthWithTheirAddressesEscaped) {
    Execucao x(2026, QString::fromUtf8(kFixture));
    // Both files come from one run and read the same table of responsible persons: the first lists
    // both agents, the second only the one marked as dismissed.
    x.gera({"FiscalGestor", "ExoneracaoFiscal"});
    // Takes and returns the record by value, for the same reason as comum in the tests above. The
    // parameters are the values that differ between the two agents; the rest is fixed inside.
    const auto agente = [](Registro r, const char* tipo, const char* nome, const char* cpf, const char* cf,
                           const char* cg, const char* numero, const char* url) {
        // Kind 'F' of the fixture is agent type 1 and 'G' is type 2. Both rows store both
        // classifications, but a record shows just the one of its own role and leaves the other
        // empty, whereas both descriptions are always written. The stored ' EFETIVO ' of the
        // manager must arrive without its blanks.
        return r.e("cnpj", E1)
            .e("idcontratopncp", "11111111000111-2-000042/2026")
            .e("tipoagente", tipo)
            .e("identificadoragente", "1")
            .e("nomeagente", nome)
            .e("cpfagente", cpf)
            .e("naturezacargo", "2")
            .e("descricaonatureza", "EFETIVO")
            .e("classificacaofiscal", cf)
            .e("descricaofiscal", "FISCAL TECNICO")
            .e("classificacaogestor", cg)
            .e("descricaogestor", "GESTOR TITULAR")
            .e("designacao", "1")
            .e("descricaodesignacao", "PORTARIA")
            .e("numerodesignacao", numero)
            .e("anodesignacao", "2026")
            .e("datadesignacao", "2026-03-12")
            .e("localdesignacao", "1")
            .e("urldesignacao", url);
    };
    // Highest responsible-person code first.
    EXPECT_EQ(x.arquivo("FiscalGestor.xml"),
              documento("2026-03-31", QList<QByteArray>{agente(Registro("FiscalGestor"), "1", "JOAO FISCAL",
                                                               "98765432100", "1", "", "13/2026", ""),
                                                        agente(Registro("FiscalGestor"), "2", "MARIA GESTORA",
                                                               "12345678901", "", "2", "12/2026",
                                                               "http://dom/p?n=12&amp;ano=2026")}));
    // The dismissal address is already escaped in the database, as "x=1&amp;amp;y=2" would be
    // after one more pass: the generator escapes the stored text as it is, without looking for
    // existing entities. The manager has EXONERADO 'N' and gives no record here.
    EXPECT_EQ(x.arquivo("ExoneracaoFiscal.xml"),
              documento("2026-03-31", Registro("ExoneracaoFiscal")
                                          .e("cnpj", E1)
                                          .e("idcontratopncp", "11111111000111-2-000042/2026")
                                          .e("identificadoragente", "1")
                                          .e("cpfagente", "98765432100")
                                          .e("dataexoneracao", "2026-03-28")
                                          .e("exoneracao", "2")
                                          .e("descricaoexoneracao", "A PEDIDO")
                                          .e("numeroexoneracao", "30/2026")
                                          .e("anoexoneracao", "2026")
                                          .e("datapubliexoneracao", "2026-03-29")
                                          .e("localexoneracao", "1")
                                          .e("urlexoneracao", "http://dom/e?x=1&amp;amp;y=2")));
    // An empty result means that the file parses. The byte comparisons above would also pass if
    // the expected text itself were malformed, and this check rules that out.
    EXPECT_TRUE(XmlMalFormado(x.caminho("FiscalGestor.xml")).isEmpty());
    EXPECT_TRUE(XmlMalFormado(x.caminho("ExoneracaoFiscal.xml")).isEmpty());
    EXPECT_EQ(x.status("FiscalGestor"), "1|2|FiscalGestor.xml");
    EXPECT_EQ(x.status("ExoneracaoFiscal"), "1|1|ExoneracaoFiscal.xml");
}

// Contracts C1..C8 signed in March, each missing exactly one item a record check asks for.
QString contratosComUmaFalta() {
    // Builds the script step by step and leaves the YYYY tokens in it, to be filled by Execucao.
    // Supplier 1 and manager 2 are complete; supplier 5 has no INSMF and serves the contract that
    // must fail for its supplier.
    QString s = QStringLiteral(
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (1, 'PREFEITURA', 10, 2, "
        "'11111111000111', -1);\n"
        "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, DB) VALUES (1, '01', '22222222000122', -1);\n"
        "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, DB) VALUES (2, '02', '12345678901', -1);\n"
        "INSERT INTO DESFOR (CODIF, CODTIP, INSMF, DB) VALUES (5, '01', NULL, -1);\n");
    // Apart from codigo and gestor, the fields are pieces of SQL pasted in as they are. A text
    // therefore brings its own quotes, and a missing value is the bare word NULL.
    struct Caso {
        // Comes without quotes, because the statements below place it inside quotes themselves and
        // also build the detailed number from it, 'NC1' for C1.
        const char* codigo;
        const char* codif;
        const char* nproli;
        const char* sacop;
        const char* vigenf;
        const char* dtpub;
        const char* veiculo;
        // False leaves out the row of the responsible person altogether, instead of inserting one
        // with empty fields.
        bool gestor;
    };
    // In order, the missing items are the publication date, the final date, a known vehicle
    // ('99'), the supplier's document, the SACOP number, the manager and, twice, the process. C7
    // has a process number made only of zeros and C8 has no year after the slash; both count as an
    // empty process. A new case should break one item only, or it will give more than one row.
    const Caso casos[] = {
        {"C1", "1", "'1/YYYY'", "'001'", "'YYYY-12-31'", "NULL", "'7'", true},
        {"C2", "1", "'2/YYYY'", "'002'", "NULL", "'YYYY-03-02'", "'7'", true},
        {"C3", "1", "'3/YYYY'", "'003'", "'YYYY-12-31'", "'YYYY-03-02'", "'99'", true},
        {"C4", "5", "'4/YYYY'", "'004'", "'YYYY-12-31'", "'YYYY-03-02'", "'7'", true},
        {"C5", "1", "'5/YYYY'", "NULL", "'YYYY-12-31'", "'YYYY-03-02'", "'7'", true},
        {"C6", "1", "'6/YYYY'", "'006'", "'YYYY-12-31'", "'YYYY-03-02'", "'7'", false},
        {"C7", "1", "'00000/YYYY'", "'007'", "'YYYY-12-31'", "'YYYY-03-02'", "'7'", true},
        {"C8", "1", "'8/'", "'008'", "'YYYY-12-31'", "'YYYY-03-02'", "'7'", true},
    };
    // Serves as the primary key of the contract and also as the code of its publication and of its
    // responsible person, so it has to be unique across the cases.
    int pk = 0;
    for (const Caso& c : casos) {
        ++pk;
        // The number is filled in first and takes %1, the lowest marker. The call with five
        // strings then fills %2 to %6 in one pass, in the order code, supplier, process, SACOP and
        // final date. The marker %2 occurs twice, so C1 gives both the code 'C1' and the detailed
        // number 'NC1'.
        s += QStringLiteral(
                 "INSERT INTO CONTRATOS (PK_CONTRATOS, CODIGO, EMPRESA, CODIF, NPROLI, ANO, CONTRATONUM, "
                 "SACOP, "
                 "VIGENF, DTASSI, DB) VALUES (%1, '%2', 1, %3, %4, YYYY, 'N%2', %5, %6, 'YYYY-03-10', -1);\n")
                 .arg(pk)
                 .arg(QString::fromLatin1(c.codigo), QString::fromLatin1(c.codif),
                      QString::fromLatin1(c.nproli), QString::fromLatin1(c.sacop),
                      QString::fromLatin1(c.vigenf));
        // Each arg call fills the lowest marker still open, so the calls have to stay in this
        // order: the code for %1, the number for %2, then date and vehicle together for %3 and %4.
        s += QStringLiteral("INSERT INTO CONTRATOS_PUBLICACOES (CONTRATO, CODIGO, TIPO, DTPUB, VEICPUB) "
                            "VALUES ('%1', %2, "
                            "'C', %3, %4);\n")
                 .arg(QString::fromLatin1(c.codigo))
                 .arg(pk)
                 .arg(QString::fromLatin1(c.dtpub), QString::fromLatin1(c.veiculo));
        // The second marker occurs twice, so the same number becomes the code of the person's row
        // and the key that ties it to the contract.
        if (c.gestor)
            s += QStringLiteral(
                     "INSERT INTO CONTRATOS_RESPONSAVEL (NUMERO, CODIGO, CODIF, TIPO, CAD, FK_CONTRATOS, DB) "
                     "VALUES ('%1', %2, 2, 'G', 'C', %2, -1);\n")
                     .arg(QString::fromLatin1(c.codigo))
                     .arg(pk);
    }
    return s;
}

// Eight contracts give exactly eight rows of record checks, one for each, plus the notice about
// empty tags. That shows that a failing check does not stop the others and that no contract fails
// a check it should pass.
TEST(RolContratos, EachRecordCheckFailingAloneGivesItsRowAndStatusZero) {
    Execucao x(2026, contratosComUmaFalta());
    x.gera({"RolContratos"});
    // Shared by C7 and C8: a process made of zeros and a process without a year are reported with
    // the same message.
    const QString processo = QStringLiteral("PROCESSO ADMINISTRATIVO NO CONTRATO ESTÁ VAZIO!");
    QStringList esperado = {
        "1|ROL DE CONTRATOS.xml|0|EXISTEM TAGS VAZIAS :ROL DE CONTRATOS  ",
        "2|ROLCONTRATOS.xml|C1|DATA DE PUBLICAÇÃO DO CONTRATO VAZIA",
        "2|ROLCONTRATOS.xml|C2|DATA DE VIGÊNCIA FINAL DO CONTRATO VAZIA",
        "2|ROLCONTRATOS.xml|C3|VEÍCULO DE PUBLICAÇÃO NO CONTRATO ESTÁ VAZIO!",
        "2|ROLCONTRATOS.xml|C4|CPF/CNPJ DO FORNECEDOR NO CONTRATO ESTÁ VAZIO!",
        "2|ROLCONTRATOS.xml|C5|NÚMERO DO CONTRATO TCE-RO ESTÁ VAZIO!",
        "2|ROLCONTRATOS.xml|C6|CPF/CNPJ DO GESTOR RESPONSÁVEL NO CONTRATO ESTÁ VAZIO!",
        "2|ROLCONTRATOS.xml|C7|" + processo,
        "2|ROLCONTRATOS.xml|C8|" + processo,
    };
    QStringList erros = x.erros();
    // Both lists are sorted before they are compared, so the test demands the same rows,
    // duplicates included, but not the order in which the generator reports them.
    erros.sort();
    esperado.sort();
    EXPECT_EQ(erros, esperado);
    // The file is written with every record all the same.
    EXPECT_EQ(x.status("RolContratos"), "0| ERRO | ERRO ");
    // Counts opening tags, so each of the eight failing contracts still has its record in the
    // file.
    EXPECT_EQ(x.arquivo("RolContratos.xml").count("<RolContratos>"), 8);
    // The first hint has no blank before the detailed number, the others have one.
    EXPECT_EQ(x.solucao("C1", "DATA DE PUBLICAÇÃO DO CONTRATO VAZIA"),
              "CADASTRO DO CONTRATO >> ABA PUBLICAÇÕES. \rCONTRATO CÓD: C1\rNº DETALHADO DO CONTRATO: "
              "NC1\rENTIDADE: 1");
    // Lines within a hint are separated by a carriage return alone. NC2 is the stored CONTRATONUM,
    // and the last line is the number of the entity.
    EXPECT_EQ(x.solucao("C2", "DATA DE VIGÊNCIA FINAL DO CONTRATO VAZIA"),
              "CADASTRO DO CONTRATO. \rCONTRATO CÓD: C2\r Nº DETALHADO DO CONTRATO: NC2\rENTIDADE: 1");
}

// The extra script also moves the contract's own document, row 5, from March to February. With
// that the apostille loses the document it would otherwise borrow from the contract. Amendment 10
// keeps its own document, so exactly one of the three changes is complete.
TEST(AcompanhamentoContratos, MissingPdfAndInvalidKindOfChangeGiveRowsAndStatusZero) {
    // Amendment 11 of contract 15 has no portal document and a kind of change "X".
    const QString extra =
        QStringLiteral("INSERT INTO CONTRATOSADITAMENTO (PK_CONTRATOSADITAMENTO, CONTRATO, FK_CONTRATOS, "
                       "TERMO, DTLAN, VALOR, TIPOHIST, "
                       "DB) VALUES (11, '15/YYYY', 1, 'TA003', 'YYYY-03-21', 1, 'X', -1);\n"
                       "UPDATE TRANSP_CONTRATOS SET DT_REF_TCE = 'YYYY-02-01' WHERE ID_CONTRATO = 5;\n");
    const QString pdf = QStringLiteral("\"ARQUIVO PDF\" NÃO FOI INFORMADO.");
    // This menu path opens the hint and also closes it, which is why the expected texts below use
    // it twice.
    const QString portal =
        QStringLiteral("MÓDULO PRINCIPAL >> 02 - UTILITÁRIOS >> 02.11 - PORTAL DA TRANSPARÊNCIA >> "
                       "02.11.02 PORTAL DA TRANSPARÊNCIA ADMIN >> CONTRATOS ");
    {
        // The extra statements are joined to the fixture before the constructor sees it, so their
        // YYYY tokens are filled in as well.
        Execucao x(2026, QString::fromUtf8(kFixture) + extra);
        x.gera({"AcompanhamentoContratos"});
        EXPECT_EQ(x.status("AcompanhamentoContratos"), "0| ERRO | ERRO ");
        // Amendment 11 and the apostille lack a document; their rows are the same, so one is kept.
        // 2026 checks no kind of change.
        QStringList erros = x.erros().filter(QStringLiteral("ACOMPANHAMENTOCONTRATOS"));
        // Keeps the rows whose type has the name in capitals, the form the record checks use; the
        // filter is case-sensitive. Other rows of the run are not part of this comparison.
        EXPECT_EQ(erros, (QStringList{"3|ACOMPANHAMENTOCONTRATOS.xml|15/2026|" + pdf}));
        EXPECT_EQ(x.solucao("15/2026", pdf),
                  portal +
                      "\r CONTRATO CÓDIGO: 15/2026\r Nº DETALHADO DO CONTRATO: CT-015"
                      "\r ENTIDADE: 1\r " +
                      portal);
        const QByteArray xml = x.arquivo("AcompanhamentoContratos.xml");
        // Amendments 10 and 11 and the apostille are all written, including the two that failed.
        EXPECT_EQ(xml.count("<AcompanhamentoContratos>"), 3);
        // A missing document leaves an empty element in the record; the element is not dropped.
        EXPECT_TRUE(xml.contains("<arquivo></arquivo>"));
        // The two changes without a document add no member at all, not even an empty one.
        EXPECT_EQ(x.membros("AcompContratos.zip"), QStringList{"D-1C15_2026_ADIT1.PDF=PDF-ADITIVO"});
    }
    {
        // The same data under the rules of 2025, which also check the kind of change, so amendment
        // 11 with its 'X' gets a second row, with sequence 4.
        Execucao x(2025, QString::fromUtf8(kFixture) + extra);
        x.gera({"AcompanhamentoContratos"});
        EXPECT_EQ(x.status("AcompanhamentoContratos"), "0| ERRO | ERRO ");
        QStringList erros = x.erros().filter(QStringLiteral("ACOMPANHAMENTOCONTRATOS"));
        erros.sort();
        // Up to 2025 the hint names the term, so the apostille, which lost the contract's document as
        // well, has a row of its own.
        EXPECT_EQ(
            erros,
            (QStringList{"3|ACOMPANHAMENTOCONTRATOS.xml|15/2025|" + pdf,
                         "3|ACOMPANHAMENTOCONTRATOS.xml|15/2025|" + pdf,
                         "4|ACOMPANHAMENTOCONTRATOS.xml|15/2025|TIPO DE HISTÓRICO DO ADITIVO É INVÁLIDO!"}));
        // Two rows match this id and message, and solucao returns the first. The expected term is
        // TA003, so the amendment has to be reported before the apostille.
        EXPECT_EQ(x.solucao("15/2025", pdf), portal +
                                                 "\r CONTRATO CÓDIGO: 15/2025\r TERMO NÚMERO: TA003"
                                                 "\r Nº DETALHADO DO CONTRATO: CT-015\r ENTIDADE: 1\r " +
                                                 portal);
        EXPECT_EQ(x.solucao("15/2025", QStringLiteral("TIPO DE HISTÓRICO DO ADITIVO É INVÁLIDO!")),
                  "INFORME O TIPO DO HISTÓRICO NO CADASTRO DE CONTRATOS, ABA ADITAMENTOS. \r CONTRATO "
                  "CÓDIGO: 15/2025"
                  "\r TERMO NÚMERO: TA003\r Nº DETALHADO DO CONTRATO: CT-015\r ENTIDADE: 1");
    }
}

// The attachments manager of the tests: every document holds "DOC<id>".
struct GestorFake : IGestorAnexos {
    // Answers for any id, for instance "DOC7" for 7, so the content of an archive member shows
    // which id was asked for.
    std::optional<QByteArray> GetArquivo(qint64 id) override {
        return QByteArray("DOC") + QByteArray::number(id);
    }
};

// Covers documents that covenants keep in the attachments manager. The covenant has document 7 and
// its first amendment has document 8, while the added second amendment has none. The contract's
// own documents still come from the portal table.
TEST(Contratos, CovenantDocumentsThroughTheAttachmentsManagerUpTo2024) {
    const QString extra =
        QStringLiteral("UPDATE CADCONV SET ID_ARQUIVO = 7;\n"
                       "INSERT INTO CADCONVADITAMENTO (PK_CADCONVADITAMENTO, CONVENIO, TERMO, DTLAN, "
                       "TIPOHIST, DB) VALUES (31, 312, '02', 'YYYY-03-19', 'VALOR', -1);\n"
                       "UPDATE CADCONVADITAMENTO SET ID_ARQUIVO = 8 WHERE PK_CADCONVADITAMENTO = 30;\n");
    Execucao x(2024, QString::fromUtf8(kFixture) + extra, TUsaAnexosCadObra::uaFileManager);
    QStringList pastas;
    // Records what the generator asks for as "table|root folder|key" and then hands over a new
    // fake. The list is captured by reference, so it has to be alive whenever the callback runs.
    x.geracao.pedido.anexos.criaGestor = [&pastas](const TRegistroAnexos& r) {
        pastas << r.tabela + u'|' + r.pastaRaiz + u'|' + r.chave.join(u',');
        return std::make_unique<GestorFake>();
    };
    x.gera({"RolContratos", "AcompanhamentoContratos"});
    // One entry for each of the two files, both for covenant 312 itself: the amendments are looked
    // up under their covenant, and its two amendments do not cause two requests in the second
    // file.
    EXPECT_EQ(pastas, (QStringList{"CADCONV|Base -1 Convênio Código 312 2024|CONVENIO = 312",
                                   "CADCONV|Base -1 Convênio Código 312 2024|CONVENIO = 312"}));
    EXPECT_EQ(x.membros("Contratos.zip"),
              (QStringList{"CNV_D-1_C312.PDF=DOC7", "CTR_D-1_C15_2024.PDF=PDF-CONTRATO"}));
    // The covenant member's name joins the covenant's number 312 and position 1 into "3121". The
    // amendment without a document still takes position 2, so the contract's amendment becomes
    // ADIT3.
    EXPECT_EQ(x.membros("AcompContratos.zip"),
              (QStringList{"CNV_D-1_C3121.PDF=DOC8", "D-1C15_2024_ADIT3.PDF=PDF-ADITIVO"}));
    // The second covenant amendment has no document in the manager.
    EXPECT_TRUE(x.erros().contains(
        QStringLiteral("3|ACOMPANHAMENTOCONTRATOS.xml|312|\"ARQUIVO PDF\" NÃO FOI INFORMADO.")));
    // With the manager in use, a covenant amendment without a document is a failed check and
    // brings the status to 0. Without any source the same gap leaves the status at 1.
    EXPECT_EQ(x.status("AcompanhamentoContratos"), "0| ERRO | ERRO ");
}

// An empty month is a result of its own, with status 3, and is neither a success with zero records
// nor an error.
TEST(Contratos, AMonthWithoutContractsWritesNoFileButEmptyArchives) {
    for (int ano : {2024, 2025, 2026}) {
        SCOPED_TRACE(ano);
        Execucao x(ano, QString::fromUtf8(kFixture));
        // The contracts, covenant and changes that these two files would list are dated March or
        // earlier, so June has nothing to report. The month has to be changed before gera.
        x.mes(6);
        x.gera({"RolContratos", "AcompanhamentoContratos"});
        EXPECT_EQ(x.status("RolContratos"), "3| VAZIO | - ");
        EXPECT_EQ(x.status("AcompanhamentoContratos"), "3| VAZIO | - ");
        // The absence is checked on disk, because the status text alone would not show a leftover
        // or empty XML file.
        EXPECT_FALSE(QFile::exists(x.caminho("RolContratos.xml")));
        EXPECT_TRUE(QFile::exists(x.caminho("Contratos.zip")));
        EXPECT_TRUE(QFile::exists(x.caminho("AcompContratos.zip")));
        // The archive exists, as checked above, and has no members. Without the check on
        // existence, an archive that was never written might look the same as an empty one.
        EXPECT_EQ(x.membros("Contratos.zip"), QStringList{});
        EXPECT_EQ(x.membros("AcompContratos.zip"), QStringList{});
        // No temporary folder is left behind.
        EXPECT_EQ(QDir(x.geracao.pastaTrabalho()).entryList({QStringLiteral("TCE_RO_PDF_*")}, QDir::Dirs), QStringList{});
    }
}

// The document flow of the tests: document 9 holds "FX9"; anything else never comes.
struct FluxoFake : IFluxoAnexos {
    bool Integrado() override { return false; }
    bool HabilitaServidorArquivos() override { return false; }
    // The only one of the four answers that is true: the flow is reachable through its API for
    // files, while the general integration, the file server and the signing of documents are
    // reported as off.
    bool IntegradoAPIArquivos() override { return true; }
    bool AssinarDocumentos() override { return false; }
    // An empty optional stands for a document that does not arrive, which lets a test tell this
    // case from a document with no content.
    std::optional<QByteArray> DownloadArquivo(qint64 id) override {
        // One branch has to name the optional type, since a string literal and std::nullopt have
        // no common type for the conditional operator.
        return id == 9 ? std::optional<QByteArray>("FX9") : std::nullopt;
    }
};

// With the document flow, a covenant that is not signed or a document that does not arrive leaves
// the arquivo element out of the record. That differs from the plain run, which writes the element
// empty, and from the manager, which reports an error.
TEST(Contratos, CovenantDocumentsFromTheDocumentFlowUpTo2024) {
    // Covenant 312 is signed and has document 9; covenant 313 is not signed; the amendment's
    // document 11 never comes.
    const QString extra =
        QStringLiteral("UPDATE CADCONV SET ASSINATURADIGITAL = 'S', ID_FX_ARQUIVO = 9;\n"
                       "INSERT INTO CADCONV (CONVENIO, EMPRESA, TIPO, CODIF, CODIF_CONC, PROCESSO, ANO, "
                       "NUMCONV_PADRAOTCE, DTASSI, "
                       "ASSINATURADIGITAL, ID_FX_ARQUIVO, DB) VALUES (313, 1, 10, 1, 1, '56/YYYY', YYYY, "
                       "'313/YYYY', 'YYYY-03-06', "
                       "'N', 9, -1);\n"
                       "UPDATE CADCONVADITAMENTO SET ASSINATURADIGITAL = 'S', ID_FX_ARQUIVO = 11;\n");
    // The last argument is left at its default, so the file manager callbacks are not set and the
    // covenant documents can come from the flow alone.
    Execucao x(2024, QString::fromUtf8(kFixture) + extra);
    x.geracao.pedido.anexos.fluxo = [] { return std::make_shared<FluxoFake>(); };
    x.gera({"RolContratos", "AcompanhamentoContratos"});
    // Covenant 313 points to the same document 9 as covenant 312 but is not signed, so it adds no
    // member.
    EXPECT_EQ(x.membros("Contratos.zip"),
              (QStringList{"CNV_D-1_C312.PDF=FX9", "CTR_D-1_C15_2024.PDF=PDF-CONTRATO"}));
    const QByteArray rol = x.arquivo("RolContratos.xml");
    // Covenants 312 and 313 and contract 15 each have a record; having no document does not remove
    // a record from the file.
    EXPECT_EQ(rol.count("<RolContratos>"), 3);
    EXPECT_EQ(rol.count("<arquivo>"), 2); // the unsigned covenant has no element
    const QByteArray acomp = x.arquivo("AcompanhamentoContratos.xml");
    EXPECT_EQ(acomp.count("<AcompanhamentoContratos>"), 2);
    EXPECT_EQ(acomp.count("<arquivo>"), 1); // nothing came for the covenant amendment
    // A document that fails to arrive from the flow produces no row of the record checks, unlike
    // the same gap with the attachments manager.
    EXPECT_EQ(x.erros().filter(QStringLiteral("ACOMPANHAMENTOCONTRATOS")), QStringList{});
}

// Hostile texts in every free text the contract layouts write, a contract code that names parent
// folders, a contract without any date and an amendment of a contract that does not exist.
TEST(Contratos, HostileTextsAndBrokenRowsGiveWellFormedFilesAndSafeMembers) {
    // Each exercise starts from a new database, and the trace adds the year to a failure message
    // so that the failing module can be told apart.
    for (int ano : {2024, 2025, 2026}) {
        SCOPED_TRACE(ano);
        // The two extra rows are broken on purpose: contract 9 has no date at all, and amendment
        // 12 names a contract that has no row. Neither may stop the generation.
        Execucao x(ano, QString::fromUtf8(kFixture) +
                            QStringLiteral(
                                "INSERT INTO CONTRATOS (PK_CONTRATOS, CODIGO, EMPRESA, CODIF, DB) VALUES "
                                "(9, 'SEM DATAS', 1, 1, -1);\n"
                                "INSERT INTO CONTRATOSADITAMENTO (PK_CONTRATOSADITAMENTO, CONTRATO, TERMO, "
                                "DTLAN, DB) VALUES (12, 'NAO EXISTE', 'TA009', 'YYYY-03-02', -1);\n"));
        // Works on the connection of the generation object, so the updates reach the database that
        // the fixture has just filled.
        TFDQuery q(&x.geracao.conexao());
        // The text is bound as parameter T and not pasted into the statement, so quotes and other
        // special characters reach the column unchanged. The statement is set first because the
        // parameter belongs to it. Where T occurs several times, one assignment serves them all.
        const auto executa = [&q](const QString& sql, const QString& texto) {
            q.setSQL(sql);
            q.ParamByName("T").setAsString(texto);
            q.ExecSQL();
        };
        const QString h = TextoHostil();
        // A column name cannot be bound as a parameter, so it is inserted into the statement and
        // only the value goes through T. Filling ID_PNCP matters: a stored id is preferred over
        // the built one, as the status test shows, so the hostile text reaches the id element.
        for (const char* coluna : {"SACOP", "CONTRATONUM", "NPROLI", "ID_PNCP"})
            executa(QStringLiteral("UPDATE CONTRATOS SET %1 = :T WHERE PK_CONTRATOS = 1")
                        .arg(QString::fromLatin1(coluna)),
                    h.left(20));
        // Both description columns get the same text, because OBJETO_COMPLETO and OBJETI feed
        // different files: the contract list and the justification in the status file.
        executa(
            QStringLiteral("UPDATE CONTRATOS SET OBJETO_COMPLETO = :T, OBJETI = :T WHERE PK_CONTRATOS = 1"),
            h);
        executa(QStringLiteral("UPDATE CONTRATOS_PUBLICACOES SET URL = :T"), h);
        executa(QStringLiteral("UPDATE CONTRATOSADITAMENTO SET DESCRICAO = :T, JUSTIF = :T, FUNDLEGAL = :T"),
                h);
        executa(QStringLiteral("UPDATE CONTRATOSAPOSTILAMENTO SET DESCRICAO = :T"), h);
        // Reaches the texts of both agents, those of the designation and those of the dismissal,
        // which end up in FiscalGestor and ExoneracaoFiscal.
        executa(QStringLiteral(
                    "UPDATE CONTRATOS_RESPONSAVEL SET DESC_NATUREZA_CARGO = :T, DESCRICAO_DESIGNACAO = :T, "
                    "URL_DESIGNACAO = :T, URL_EXONERACAO = :T, PORT = :T"),
                h.left(16));
        executa(QStringLiteral("UPDATE DESFOR SET NOME = :T"), h);
        executa(QStringLiteral("UPDATE CADCONV SET ESPECIF = :T, NOMEVEICPUB = :T"), h.left(60));
        // The code names the member: "/" and ".." must not reach a path.
        executa(QStringLiteral("UPDATE CONTRATOS SET CODIGO = :T WHERE PK_CONTRATOS = 1"),
                QStringLiteral("../../x/.."));
        // Other tables refer to the contract by its code and not only by its key. The code is
        // therefore changed in them too, here and in the statements that follow, so that their
        // rows still carry the code of the contract.
        q.setSQL(QStringLiteral("UPDATE CONTRATOS_RESPONSAVEL SET NUMERO = '../../x/..'"));
        q.ExecSQL();
        // The condition spares the portal row that belongs to amendment 10, which has no code and
        // is found through its amendment key.
        q.setSQL(
            QStringLiteral("UPDATE TRANSP_CONTRATOS SET CODIGO = '../../x/..' WHERE CODIGO IS NOT NULL"));
        q.ExecSQL();
        // Limited to amendment 10, so amendment 12 keeps the code of a contract that does not
        // exist.
        q.setSQL(QStringLiteral(
            "UPDATE CONTRATOSADITAMENTO SET CONTRATO = '../../x/..' WHERE PK_CONTRATOSADITAMENTO = 10"));
        q.ExecSQL();
        q.setSQL(QStringLiteral("UPDATE CONTRATOSAPOSTILAMENTO SET CONTRATO = '../../x/..'"));
        q.ExecSQL();
        // Ends the transaction of the updates before the generation starts, so the modules work on
        // stored rows and not on pending changes.
        x.geracao.conexao().Commit();

        const QStringList chaves = {"RolContratos", "AcompanhamentoContratos", "SituacaoContrato",
                                    "FiscalGestor", "ExoneracaoFiscal"};
        x.gera(chaves);
        for (const char* nome : {"RolContratos.xml", "AcompanhamentoContratos.xml", "SituacaoContrato.xml",
                                 "FiscalGestor.xml", "ExoneracaoFiscal.xml"}) {
            // An exercise need not write all five files, so a missing one is skipped here. The two
            // files that must exist in every exercise are demanded separately after the loop.
            if (!QFile::exists(x.caminho(nome)))
                continue;
            // The result is compared with an empty string instead of being tested with isEmpty, so
            // a failure prints the parser's message along with the name of the file.
            EXPECT_EQ(XmlMalFormado(x.caminho(nome)), QString()) << nome;
        }
        EXPECT_TRUE(QFile::exists(x.caminho("RolContratos.xml")));
        EXPECT_TRUE(QFile::exists(x.caminho("AcompanhamentoContratos.xml")));
        for (const char* zip : {"Contratos.zip", "AcompContratos.zip"})
            for (const QString& m : x.membros(zip)) {
                // Takes the part before the first "=", which is the member name in the
                // "name=content" form, so a slash or two dots in the content cannot fail the
                // check.
                const QString nome = m.section(u'=', 0, 0);
                EXPECT_FALSE(nome.contains(u'/') || nome.contains(QLatin1String(".."))) << nome.toStdString();
            }
        // "/" became "_", then every ".." lost its first dot.
        EXPECT_EQ(x.membros("Contratos.zip"), QStringList{"CTR_D-1_C_.__._x___.PDF=PDF-CONTRATO"});
        // The record has to name the member exactly as the archive does. Traced through:
        // "../../x/.." first becomes ".._.._x_..", then the first dot of each pair turns into "_",
        // giving "_.__._x_" for the front part. At the end the two dots meet the one of ".PDF",
        // and that run of three loses two, which leaves "__.PDF".
        EXPECT_TRUE(x.arquivo("RolContratos.xml").contains("<arquivo>CTR_D-1_C_.__._x___.PDF</arquivo>"));
    }
}

} // namespace
