// CDDR, CREDFOR, CIG, ROLRESP, IDCONSORCIO and FONTESTRANSF on one small register, the same data
// moved to each exercise's year; the expected files differ only where the exercises differ. Then
// their bad input: no entity chosen, a supplier without any postal code, a detail code that is not a
// number, tax numbers with letters, missing act dates and hostile texts everywhere.
#include "core/data/FDQuery.h"
#include "support/Geracao.h"
#include "support/Hostil.h"
#include "support/RegistrosEsperados.h"
#include "tools/banco/TempDatabase.h"

#include <QByteArray>
#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <memory>

// GoogleTest finds a PrintTo through the namespace of the argument's type, so this one stands at
// global level beside QString and not in the anonymous namespace below. Without it a QString,
// which has iterators, would be printed as a container of single characters, and a failed
// comparison would be hard to read.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
// The line break before the text lets the expected and the actual document each start at the left
// margin, so two XML files printed by a failed EXPECT_EQ can be compared line by line.
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '\n' << b.toStdString() << '\n';
}

namespace {

// One generation of an exercise's data module on a test database (TesteGeracao), for the layout
// tests of the registers (creditors, sources, responsible persons, consortia, transfers).
class ExecucaoCadastros {
public:
    // Runs `chaves` of exercise `ano` for month `mes` (1..12) with entity 1 chosen, its tax number
    // `doc` and court code `codAudesp`.
    ExecucaoCadastros(const TempDatabase& db, int ano, int mes, const QStringList& chaves,
                      const QString& doc = QStringLiteral("11.111.111/0001-11"),
                      const QString& codAudesp = QStringLiteral("10"));

    QByteArray arquivo(const QString& nome) const { return m_geracao.arquivo(nome); }
    bool existe(const QString& nome) const { return m_geracao.existe(nome); }
    // "STATUS|REGISTRO|ARQUIVO" of a layout's status row, empty when it has none.
    QString status(const QString& chave) const { return m_geracao.status(chave); }
    // "SEQ|TIPO|ID|ERRO|SOLUCAO" of every error row.
    QStringList erros() const;
    // Every XML file the run wrote, with what xmllint says of it when it is not well-formed.
    QStringList malFormados() const;

private:
    // Holds the finished run. The constructor has already generated by the time a test has the
    // object, so the accessors above read the files, status rows and error rows of that one run; a
    // second month or year needs a second object.
    TesteGeracao m_geracao;
};

// Does the whole run: the database, year and month go to m_geracao first, then the request is
// filled in, then the layouts are generated. The database is taken by reference and has to be
// filled before this call.
ExecucaoCadastros::ExecucaoCadastros(const TempDatabase& db, int ano, int mes, const QStringList& chaves,
                                     const QString& doc, const QString& codAudesp)
    : m_geracao(db, ano, mes) {
    // The request must be complete before geraOuFalha starts the run, since a tax number set
    // afterwards would come too late for the files. NoEntityChosen passes three blanks as `doc` to
    // reach the path where no entity is chosen.
    m_geracao.pedido.cnpj = doc;
    m_geracao.pedido.codAudesp = codAudesp;
    // The selection is made from the generator's own profile, the keys and the month. The month is
    // the one m_geracao was built with; if the two differed, the selection and the period of the
    // run would no longer agree.
    m_geracao.geraOuFalha(EscolhidosDoMes(m_geracao.gerador().Perfil(), chaves, mes));
}

QStringList ExecucaoCadastros::erros() const {
    QStringList r;
    // The number is filled in first and the four texts in one single call, so a percent sign
    // followed by a digit inside an error text is not taken for a further place marker. Only type
    // and id are trimmed: the expected rows in the tests below therefore end in a blank where the
    // error or solution text does, and those blanks must not be tidied away.
    for (const TLinhaErroGeracao& e : m_geracao.resultado().erros)
        r << QStringLiteral("%1|%2|%3|%4|%5").arg(e.seq).arg(e.tipo.trimmed(), e.id.trimmed(), e.erro, e.solucao);
    return r;
}

QStringList ExecucaoCadastros::malFormados() const {
    QStringList r;
    const QDir pasta(m_geracao.pasta());
    // Looks only at files directly in the output folder, not in subfolders. An empty result also
    // comes from a folder without XML files, so a test that needs a file to exist has to check
    // that separately.
    for (const QString& nome : pasta.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        // An empty answer from XmlMalFormado means that the file is well-formed; other answers go
        // into the list behind the file name, so a failed test shows which file it was and why.
        const QString erro = XmlMalFormado(pasta.filePath(nome));
        if (!erro.isEmpty())
            r << nome + QStringLiteral(": ") + erro;
    }
    return r;
}

// A test database whose script holds @A@ for the exercise year and @P@ for the year before.
std::unique_ptr<TempDatabase> BancoDoAno(const char* script, int ano) {
    // The caller owns the database. ExecucaoCadastros only receives a reference to it, so the
    // pointer has to be kept in a variable for as long as the run is in use.
    auto db = std::make_unique<TempDatabase>();
    // Decoded as UTF-8 because the scripts contain accented letters, as in the accountant's
    // TIPO_RESP.
    QString s = QString::fromUtf8(script);
    // Plain text replacement, so the markers work inside quoted dates as well as in bare numbers.
    // For 2026, '@A@-03-10' becomes '2026-03-10', '@P@-11-10' becomes '2025-11-10' and the column
    // value @A@ becomes 2026. Both replacements change `s` itself.
    s.replace(QStringLiteral("@A@"), QString::number(ano))
        .replace(QStringLiteral("@P@"), QString::number(ano - 1));
    db->exec(s);
    return db;
}

// Entities 1 and 2 have court code 10, entity 3 has 99 (its rows never appear).
// Sources: revenue records 1 (March), 2 (February), 3 (May, entity 2), 4 (extra-budget), 5 (state
// source 0000), 6 (May, used before), 7 (entity 3); allocation 10 (May) with commitment of March;
// open bank-account detail 1 (account dated January), closed 2; postings on type (3) (900/1001),
// (7) (500/0000, entity 2) and (25) (no source); covenant dated 31 March; amendments 1 (March,
// through the amendment's own account detail 3) and 6 (March, entity 2, through detail 4 of its
// collection), 2 (an earlier year), 3 and 4 (other kinds), 5 (entity 3).
// Creditors: 1 a person (commitment, posting), 2 a company with defaults (collection), 3 a person
// with a 14-digit document (contract of entity 2), 4 blocked (covenant), 5 generic (covenant
// grantor), 6 a company without blocking flag (extra-budget record of entity 2), 7 without kind,
// 8 a consortium (contracts 100, 101, 103), 99 missing from the register (contract 102).
const char* kFixture = R"SQL(
INSERT INTO CADCLI (EST, MEXER, CGC, CLNT1, CID, CEP, EMPRESA, DB) VALUES ('RO', '@A@', '11.111.111/0001-11', 'MUNICIPIO', 'CIDADE DO CLIENTE', '76950-000', 1, -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (1, 'PREFEITURA', 10, 2, '11.111.111/0001-11', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (2, 'CAMARA', 10, 3, '22222222000122', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (3, 'OUTRO', 99, 2, '33333333000133', -1);
INSERT INTO TABUNIDADE (PK_TABUNIDADE, PODER, ORGAO, UNIDADE, NOME) VALUES (1, '02', '01', '01', 'FUNDO');
INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, DB) VALUES ('500', 'RECURSOS LIVRES', -1);
INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, DB) VALUES ('600', 'SAUDE', -1);
INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, DB) VALUES ('700', 'EDUCACAO', -1);
INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, DB) VALUES ('800', 'CONVENIOS', -1);
INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, DB) VALUES ('900', 'EMENDAS', -1);
INSERT INTO FONINDUSO (PK_FONINDUSO, FONINDUSO, DESCRICAO, DB) VALUES (1, '1001', 'DETALHE UM', -1);
INSERT INTO FONINDUSO (PK_FONINDUSO, FONINDUSO, DESCRICAO, DB) VALUES (2, '0000', 'SEM DETALHE', -1);
INSERT INTO FONINDUSO (PK_FONINDUSO, FONINDUSO, DESCRICAO, DB) VALUES (3, '2002', 'DETALHE DOIS', -1);
INSERT INTO RECDIS (PK_RECDIS, FICHA, EXTRA, DT_INSERIR, FONCODIGO, FONINDUSO, FONRO, FK_FONINDUSO, EMPRESA, DB) VALUES (1, 1, 'N', '@A@-03-10', '500', '1001', '1500', 1, 1, -1);
INSERT INTO RECDIS (PK_RECDIS, FICHA, EXTRA, DT_INSERIR, FONCODIGO, FONINDUSO, FONRO, FK_FONINDUSO, EMPRESA, DB) VALUES (2, 2, 'N', '@A@-02-10', '500', '1001', '1500', 1, 1, -1);
INSERT INTO RECDIS (PK_RECDIS, FICHA, EXTRA, DT_INSERIR, FONCODIGO, FONINDUSO, FONRO, FK_FONINDUSO, EMPRESA, DB) VALUES (3, 3, 'N', '@A@-05-05', '600', '0000', '1600', 2, 2, -1);
INSERT INTO RECDIS (PK_RECDIS, FICHA, EXTRA, DT_INSERIR, FONCODIGO, FONINDUSO, FONRO, FK_FONINDUSO, EMPRESA, DB) VALUES (4, 4, 'S', '@A@-03-11', '700', '0000', '1700', 2, 1, -1);
INSERT INTO RECDIS (PK_RECDIS, FICHA, EXTRA, DT_INSERIR, FONCODIGO, FONINDUSO, FONRO, FK_FONINDUSO, EMPRESA, DB) VALUES (5, 5, 'N', '@A@-03-12', '700', '0000', '0000', 2, 1, -1);
INSERT INTO RECDIS (PK_RECDIS, FICHA, EXTRA, DT_INSERIR, FONCODIGO, FONINDUSO, FONRO, FK_FONINDUSO, EMPRESA, DB) VALUES (6, 6, 'N', '@A@-05-07', '500', '1001', '1500', 1, 1, -1);
INSERT INTO RECDIS (PK_RECDIS, FICHA, EXTRA, DT_INSERIR, FONCODIGO, FONINDUSO, FONRO, FK_FONINDUSO, EMPRESA, DB) VALUES (7, 7, 'N', '@A@-03-10', '800', '1001', '1800', 1, 3, -1);
INSERT INTO DESDIS (PK_DESDIS, FICHA, EXTRA, DT_INSERIR, FONCODIGO, FONINDUSO, FONRO, FK_FONINDUSO, EMPRESA, DB) VALUES (10, 10, 'N', '@A@-05-20', '700', '2002', '1700', 3, 1, -1);
INSERT INTO DESPES (FICHA, FK_DESDIS, DATAE, FRC, FONRO, CODIF, DB) VALUES (10, 10, '@A@-03-15', NULL, '1700', 1, -1);
INSERT INTO DESCON (PK_DESCON, CONTA, BANCO, AGENCIA, SALDOINICIAL, DTLAN, EMPRESA, DB) VALUES (1, '1234-5', '001', '0123-4', 1000, '@A@-01-05', 1, -1);
INSERT INTO DESCON (PK_DESCON, CONTA, BANCO, AGENCIA, SALDOINICIAL, DTLAN, EMPRESA, DB) VALUES (2, '55555', '104', '9999', 300, '@A@-01-05', 2, -1);
INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, FK_DESCON, FK_EP_EMENDA, CONTA, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, FK_FONINDUSO, DATA_ENCERRA, DB) VALUES (1, 1, NULL, '1234-5', '1', '600', '0000', '1600', 2, NULL, -1);
INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, FK_DESCON, FK_EP_EMENDA, CONTA, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, FK_FONINDUSO, DATA_ENCERRA, DB) VALUES (2, 1, NULL, '1234-5', '1', '800', '0000', '1800', 2, '@A@-01-31', -1);
INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, FK_DESCON, FK_EP_EMENDA, CONTA, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, FK_FONINDUSO, DATA_ENCERRA, DB) VALUES (3, 1, 1, '1234-5', '1', '900', '2002', '1900', 3, '@A@-12-31', -1);
INSERT INTO DESCON_DETALHE (PK_DESCON_DETALHE, FK_DESCON, FK_EP_EMENDA, CONTA, FONGRUPO, FONCODIGO, FONINDUSO, FONRO, FK_FONINDUSO, DATA_ENCERRA, DB) VALUES (4, 2, 6, '55555', '2', '600', '0000', '1600', 2, '@A@-12-31', -1);
INSERT INTO CONPLA_TCE (BALCO, TIPO, ESPECIFIC, DB) VALUES ('311110100', 'A', '(3) CREDORES', -1);
INSERT INTO CONPLA_TCE (BALCO, TIPO, ESPECIFIC, DB) VALUES ('711110100', 'A', '(7) CONTROLE', -1);
INSERT INTO CONPLA_TCE (BALCO, TIPO, ESPECIFIC, DB) VALUES ('251110100', 'A', '(25) FORNECEDORES', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, FONCODIGO, FONINDUSO, FONRO, CODIF, FORN_IDENT, DB) VALUES (1, '311110100', '@A@-01-20', 5, 10, 0, '900', '1001', '1900', 1, '12345678901', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, FONCODIGO, FONINDUSO, FONRO, CODIF, FORN_IDENT, DB) VALUES (2, '711110100', '@A@-02-01', 5, 10, 0, '500', '0000', '1500', 2, 'X', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, FONCODIGO, FONINDUSO, FONRO, CODIF, FORN_IDENT, DB) VALUES (2, '251110100', '@A@-01-15', 5, 10, 0, NULL, NULL, NULL, 1, '123', -1);
INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, IE, DEBIT, CREDI, FONCODIGO, FONINDUSO, FONRO, CODIF, FORN_IDENT, DB) VALUES (3, '311110100', '@A@-01-20', 5, 10, 0, '700', '2002', '1700', 3, '1', -1);
INSERT INTO CADCONV (PK_CADCONV, DATA, CODIF, CODIF_CONC, EMPRESA, DB) VALUES (1, '@A@-03-31', 4, 5, 1, -1);
INSERT INTO CADCONV_DETALHE (FK_CADCONV, FONCODIGO, FONINDUSO, FONRO) VALUES (1, '800', '0000', '1800');
INSERT INTO EXTRA (EXTRA, CODIF, EMPRESA, DB) VALUES (1, 6, 2, -1);
INSERT INTO EXTRA (EXTRA, CODIF, EMPRESA, DB) VALUES (2, 2, 3, -1);
INSERT INTO RECEIT (PK_RECEIT, FICHA, DTLAN, CODIF) VALUES (20, 1, '@A@-03-20', 2);
INSERT INTO RECEIT (PK_RECEIT, FK_EP_EMENDA, FK_DESCON_DETALHE, CONTA) VALUES (1, 1, NULL, '9876-0');
INSERT INTO RECEIT (PK_RECEIT, FK_EP_EMENDA, FK_DESCON_DETALHE, CONTA) VALUES (7, 6, 4, '55555');
INSERT INTO EP_EMENDA (PK_EP_EMENDA, ANO, NUMERO_EMENDA, TIPO_EMENDA, TIPO_TRANSFERENCIA, DATA, VALOR_TOTAL, EMPRESA, DB) VALUES (1, @A@, '123', 'INDIVIDUAL', 'ESPECIAL', '@A@-03-05', 5000, 1, -1);
INSERT INTO EP_EMENDA (PK_EP_EMENDA, ANO, NUMERO_EMENDA, TIPO_EMENDA, TIPO_TRANSFERENCIA, DATA, VALOR_TOTAL, EMPRESA, DB) VALUES (2, @P@, '77', 'INDIVIDUAL', 'ESPECIAL', '@P@-11-10', 700, 2, -1);
INSERT INTO EP_EMENDA (PK_EP_EMENDA, ANO, NUMERO_EMENDA, TIPO_EMENDA, TIPO_TRANSFERENCIA, DATA, VALOR_TOTAL, EMPRESA, DB) VALUES (3, @A@, '3', 'INDIVIDUAL', 'FINALIDADE DEFINIDA', '@A@-03-06', 10, 1, -1);
INSERT INTO EP_EMENDA (PK_EP_EMENDA, ANO, NUMERO_EMENDA, TIPO_EMENDA, TIPO_TRANSFERENCIA, DATA, VALOR_TOTAL, EMPRESA, DB) VALUES (4, @A@, '4', 'BANCADA', 'ESPECIAL', '@A@-03-06', 10, 1, -1);
INSERT INTO EP_EMENDA (PK_EP_EMENDA, ANO, NUMERO_EMENDA, TIPO_EMENDA, TIPO_TRANSFERENCIA, DATA, VALOR_TOTAL, EMPRESA, DB) VALUES (5, @A@, '5', 'INDIVIDUAL', 'ESPECIAL', '@A@-03-06', 10, 3, -1);
INSERT INTO EP_EMENDA (PK_EP_EMENDA, ANO, NUMERO_EMENDA, TIPO_EMENDA, TIPO_TRANSFERENCIA, DATA, VALOR_TOTAL, EMPRESA, DB) VALUES (6, @A@, '99', 'INDIVIDUAL', 'ESPECIAL', '@A@-03-25', 1234.5, 2, -1);
INSERT INTO EP_AUTOR (PK_EP_AUTOR, NOME) VALUES (1, '  DEPUTADO ALFA  ');
INSERT INTO EP_AUTOR (PK_EP_AUTOR, NOME) VALUES (2, 'DEPUTADO BETA');
INSERT INTO EP_EMENDA_AUTOR (PK_EP_EMENDA_AUTOR, FK_EP_EMENDA, FK_EP_AUTOR) VALUES (10, 1, 2);
INSERT INTO EP_EMENDA_AUTOR (PK_EP_EMENDA_AUTOR, FK_EP_EMENDA, FK_EP_AUTOR) VALUES (5, 1, 1);
INSERT INTO CONTRATOS (PK_CONTRATOS, TIPOCO, CODIF, OBJETI, VIGENI, EMPRESA, DB) VALUES (1, '01', 3, 'OBRA', '@A@-03-01', 2, -1);
INSERT INTO CONTRATOS (PK_CONTRATOS, TIPOCO, CODIF, OBJETI, VIGENI, EMPRESA, DB) VALUES (100, '11', 8, 'GESTAO DA SAUDE', NULL, 1, -1);
INSERT INTO CONTRATOS (PK_CONTRATOS, TIPOCO, CODIF, OBJETI, VIGENI, EMPRESA, DB) VALUES (101, '11', 8, 'OUTRO OBJETO', NULL, 2, -1);
INSERT INTO CONTRATOS (PK_CONTRATOS, TIPOCO, CODIF, OBJETI, VIGENI, EMPRESA, DB) VALUES (102, '11', 99, 'SEM CADASTRO', NULL, 1, -1);
INSERT INTO CONTRATOS (PK_CONTRATOS, TIPOCO, CODIF, OBJETI, VIGENI, EMPRESA, DB) VALUES (103, '11', 8, 'DE OUTRO TRIBUNAL', NULL, 3, -1);
INSERT INTO DESFOR (CODIF, CODTIP, AUDESP_NUMERO, NOME, ENDER, NUMERO, COMPL, CEP, BAIRRO, CEPCI, UF, TELEF, CELULAR, RESTEMP_BLOQ, DB) VALUES (1, '02', '123.456.789-01', 'JOAO DA SILVA', 'RUA A', '10', NULL, '76900-100', 'CENTRO', 'PORTO VELHO', 'RO', '(69) 3333-4444', NULL, 'N', -1);
INSERT INTO DESFOR (CODIF, CODTIP, AUDESP_NUMERO, NOME, ENDER, NUMERO, COMPL, CEP, BAIRRO, CEPCI, UF, TELEF, CELULAR, RESTEMP_BLOQ, DB) VALUES (2, '01', '12.345.678/0001-90', 'EMPRESA XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX', '', NULL, '   ', NULL, NULL, '', NULL, NULL, '(69) 99999-0000', 'N', -1);
INSERT INTO DESFOR (CODIF, CODTIP, AUDESP_NUMERO, NOME, ENDER, NUMERO, COMPL, CEP, BAIRRO, CEPCI, UF, TELEF, CELULAR, RESTEMP_BLOQ, DB) VALUES (3, '02', '12345678901234', 'MARIA DE SOUZA', 'AV B', 'S/N', 'CASA 2', '76900-300', 'NOVO', 'ARIQUEMES', 'RO', '', '', 'N', -1);
INSERT INTO DESFOR (CODIF, CODTIP, AUDESP_NUMERO, NOME, ENDER, NUMERO, COMPL, CEP, BAIRRO, CEPCI, UF, TELEF, CELULAR, RESTEMP_BLOQ, DB) VALUES (4, '02', NULL, 'BLOQUEADO', 'RUA C', '5', 'SALA 1', '76900-400', 'SUL', 'JARU', 'RO', '(69) 1111-2222', '', 'S', -1);
INSERT INTO DESFOR (CODIF, CODTIP, AUDESP_NUMERO, NOME, ENDER, NUMERO, COMPL, CEP, BAIRRO, CEPCI, UF, TELEF, CELULAR, RESTEMP_BLOQ, DB) VALUES (5, '03', NULL, 'ASSOCIACAO X', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'S', -1);
INSERT INTO DESFOR (CODIF, CODTIP, AUDESP_NUMERO, NOME, ENDER, NUMERO, COMPL, CEP, BAIRRO, CEPCI, UF, TELEF, CELULAR, RESTEMP_BLOQ, DB) VALUES (6, '01', NULL, 'FORNECEDOR SEIS', 'RUA D', '6', 'FUNDOS', '76900-600', 'LESTE', 'VILHENA', 'RO', '(69) 6666-6666', '', NULL, -1);
INSERT INTO DESFOR (CODIF, CODTIP, AUDESP_NUMERO, NOME, RESTEMP_BLOQ, DB) VALUES (7, NULL, NULL, 'SEM TIPO', 'N', -1);
INSERT INTO DESFOR (CODIF, CODTIP, INSMF, NOME, RESTEMP_BLOQ, DB) VALUES (8, '01', '12.345.678/0001-95', 'CONSORCIO INTERMUNICIPAL DE SAUDE', 'N', -1);
INSERT INTO RESPONSAVEIS (PK_RESPONSAVEIS, EMPRESA, CPF, NOME, TIPO_RESP, DATA_INICIO, DATA_FIM, TIPO_ATOMOVIMENTACAO, NRO_ATO, ANO_ATOMOVIMENTACAO, DATA_ATOMOVIMENTACAO, EMAIL, DDDFONE, FONE, CARGO, TIPO_DOCMOVIMENTACAO, FK_TABUNIDADE, DB) VALUES (1, 1, '123.456.789-09', 'PREFEITO MUNICIPAL', '1', '@P@-01-01', '@A@-12-31', 1, '15/2020', @P@, '@P@-01-02', 'prefeito@municipio.ro.gov.br', '69', '33334444', 'PREFEITO', 1, 1, -1);
INSERT INTO RESPONSAVEIS (PK_RESPONSAVEIS, EMPRESA, CPF, NOME, TIPO_RESP, DATA_INICIO, DATA_FIM, TIPO_ATOMOVIMENTACAO, NRO_ATO, ANO_ATOMOVIMENTACAO, DATA_ATOMOVIMENTACAO, EMAIL, DDDFONE, FONE, CARGO, TIPO_DOCMOVIMENTACAO, FK_TABUNIDADE, DB) VALUES (2, 2, '98765432100', 'CONTADOR DA CAMARA', '2 - Contabilista Responsável', '@A@-03-10', '@A@-03-20', 2, NULL, NULL, NULL, 'contador@camara.ro.gov.br', '69', NULL, 'CONTADOR', 2, NULL, -1);
INSERT INTO RESPONSAVEIS (PK_RESPONSAVEIS, EMPRESA, CPF, NOME, TIPO_RESP, DATA_INICIO, DATA_FIM, TIPO_ATOMOVIMENTACAO, NRO_ATO, ANO_ATOMOVIMENTACAO, DATA_ATOMOVIMENTACAO, EMAIL, DDDFONE, FONE, CARGO, TIPO_DOCMOVIMENTACAO, FK_TABUNIDADE, DB) VALUES (3, 1, '111.222.333-96', 'EX-SECRETARIO', '5 - Mebro de Diretoria', '@P@-01-01', '@P@-06-30', 1, '7', @P@, '@P@-01-01', 'ex@municipio.ro.gov.br', '69', '32221111', 'SECRETARIO', 1, NULL, -1);
INSERT INTO RESPONSAVEIS (PK_RESPONSAVEIS, EMPRESA, CPF, NOME, TIPO_RESP, DATA_INICIO, DATA_FIM, TIPO_ATOMOVIMENTACAO, NRO_ATO, ANO_ATOMOVIMENTACAO, DATA_ATOMOVIMENTACAO, EMAIL, DDDFONE, FONE, CARGO, TIPO_DOCMOVIMENTACAO, FK_TABUNIDADE, DB) VALUES (5, 1, '55566677788', 'INTERINO', '3', '@A@-01-15', '@A@-01-31', 1, '2', @A@, '@A@-01-14', 'i@municipio.ro.gov.br', '69', '1', 'CONTROLADOR', 1, NULL, -1);
INSERT INTO RESPONSAVEIS (PK_RESPONSAVEIS, EMPRESA, CPF, NOME, TIPO_RESP, DATA_INICIO, DATA_FIM, TIPO_ATOMOVIMENTACAO, NRO_ATO, ANO_ATOMOVIMENTACAO, DATA_ATOMOVIMENTACAO, EMAIL, DDDFONE, FONE, CARGO, TIPO_DOCMOVIMENTACAO, FK_TABUNIDADE, DB) VALUES (4, 3, '22233344405', 'OUTRO', '1', '@A@-01-01', '@A@-12-31', 1, '1', @A@, '@A@-01-01', 'o@x.br', '69', '1', 'X', 1, NULL, -1);
)SQL";

// Tax numbers as the files carry them, digits only. Entity 1 is stored and passed as
// 11.111.111/0001-11, entity 2 is stored without punctuation; both come out as 14 digits.
const char* E1 = "11111111000111";
const char* E2 = "22222222000122";

// Builds the database of a year on first use and keeps it until the program ends, so the tests of
// the good data share one per exercise. A test that changes rows must not use it, as the change
// would reach the other tests; the bad-input tests build their own with BancoDoAno instead. The
// fixture used here is the one above, even though `entradas` has another of the same name.
const TempDatabase& banco(int ano) {
    static std::map<int, std::unique_ptr<TempDatabase>> bancos;
    // The index operator adds an empty pointer for a year not seen yet, and the check below fills
    // it. The reference points into the map, so the assignment stores the new database there and
    // the next call for the same year finds it.
    auto& b = bancos[ano];
    if (!b)
        b = BancoDoAno(kFixture, ano);
    return *b;
}

// Gives the year as bytes, so that `texto(ano) + "-03-31"` joins two texts. With a bare int the
// same expression would be pointer arithmetic on the literal.
QByteArray texto(int n) {
    return QByteArray::number(n);
}

// Builds one expected CDDR record through registro. The element order is part of the expectation,
// because the tests compare whole files byte by byte.
QByteArray cddr(const char* cnpj, int seq, const char* fonte, const char* detalhe, const char* nome) {
    // The record number is filled with zeros to five digits, 1 becoming 00001; a longer number
    // would not be cut. It needs a variable of its own because registro gets a bare pointer to
    // these bytes.
    const QByteArray s = QByteArray::number(seq).rightJustified(5, '0');
    return registro("CDDR", {{"cnpj", cnpj},
                             {"idnumregistro", s.constData()},
                             {"codigodestinacaorecursos", fonte},
                             {"codigodetalhamentodestinacaorecursos", detalhe},
                             {"nomecodigodestinacaorecursos", nome}});
}

// One expected source line without its number, which documentoCddr assigns. The fields are filled
// by position in the tables below, and since they share one type, swapping source and detail would
// still compile.
struct Fonte {
    const char* cnpj;
    const char* fonte;
    const char* detalhe;
    const char* nome;
};

// Turns a list of sources into the complete expected file for the period ending on `mesAno`. The
// order of the list is the order of the records in the file.
QByteArray documentoCddr(const char* mesAno, std::initializer_list<Fonte> linhas) {
    QList<QByteArray> r;
    // The numbering runs through the whole file and does not restart with another entity. In March
    // 2025 entity 1 has records 00001 to 00004 and entity 2's only source is 00005.
    int seq = 0;
    for (const Fonte& f : linhas)
        r << cddr(f.cnpj, ++seq, f.fonte, f.detalhe, f.nome);
    return documento(mesAno, r);
}

// The same sources read in March and in May of each exercise: names by the source up to 2024, by
// the detail from 2025; the posting of a type-(7) account from 2025 (and from April in 2024); the
// covenant from 2025 (dated on March's last day, so only in May); the amendments' sources in 2026;
// from May the sources used before the period are left out of the allocation parts.
TEST(Cadastros, CddrAcrossExercisesAndMonths) {
    // Each row can be traced to the fixture. In March, 500/1001 is revenue record 1, 600/0000
    // bank-account detail 1, 700/2002 the commitment on allocation 10 and 900/1001 the posting of
    // 20 January. In May, 500/1001 is gone although revenue record 6 is dated then, because
    // records 1 and 2 used it before. Details of 0000 take the source's name in every year. The
    // name of 900/1001 cannot be told from the year alone: March 2025 and May 2026 expect DETALHE
    // UM, May 2025 expects EMENDAS.
    struct Caso {
        int ano, mes;
        QByteArray esperado;
    } casos[] = {
        {2024, 3,
         documentoCddr("2024-03-31", {{E1, "500", "1001", "RECURSOS LIVRES"},
                                      {E1, "600", "0000", "SAUDE"},
                                      {E1, "700", "2002", "EDUCACAO"},
                                      {E1, "900", "1001", "EMENDAS"}})},
        {2025, 3,
         documentoCddr("2025-03-31", {{E1, "500", "1001", "DETALHE UM"},
                                      {E1, "600", "0000", "SAUDE"},
                                      {E1, "700", "2002", "DETALHE DOIS"},
                                      {E1, "900", "1001", "DETALHE UM"},
                                      {E2, "500", "0000", "RECURSOS LIVRES"}})},
        {2026, 3,
         documentoCddr("2026-03-31", {{E1, "500", "1001", "DETALHE UM"},
                                      {E1, "600", "0000", "SAUDE"},
                                      {E1, "700", "2002", "DETALHE DOIS"},
                                      {E1, "900", "1001", "DETALHE UM"},
                                      {E1, "900", "2002", "DETALHE DOIS"},
                                      {E2, "500", "0000", "RECURSOS LIVRES"},
                                      {E2, "600", "0000", "SAUDE"}})},
        {2024, 5,
         documentoCddr("2024-05-31", {{E1, "700", "2002", "EDUCACAO"},
                                      {E1, "900", "1001", "EMENDAS"},
                                      {E2, "500", "0000", "RECURSOS LIVRES"},
                                      {E2, "600", "0000", "SAUDE"}})},
        {2025, 5,
         documentoCddr("2025-05-31", {{E1, "700", "2002", "DETALHE DOIS"},
                                      {E1, "800", "0000", "CONVENIOS"},
                                      {E1, "900", "1001", "EMENDAS"},
                                      {E2, "500", "0000", "RECURSOS LIVRES"},
                                      {E2, "600", "0000", "SAUDE"}})},
        {2026, 5,
         documentoCddr("2026-05-31", {{E1, "700", "2002", "DETALHE DOIS"},
                                      {E1, "800", "0000", "CONVENIOS"},
                                      {E1, "900", "1001", "DETALHE UM"},
                                      {E2, "500", "0000", "RECURSOS LIVRES"},
                                      {E2, "600", "0000", "SAUDE"}})},
    };
    // A new run for every case, on the database shared per year, so March and May of one exercise
    // read exactly the same rows and differ only by the month asked for.
    for (const Caso& c : casos) {
        // Names year and month in a failure message; without it the six cases would fail on the
        // same line and could not be told apart.
        SCOPED_TRACE(std::to_string(c.ano) + " mês " + std::to_string(c.mes));
        ExecucaoCadastros r(banco(c.ano), c.ano, c.mes, {QStringLiteral("cddr")});
        // Compares the complete file, so an extra record, a changed order or a different line
        // break fails as well as a wrong value.
        EXPECT_EQ(r.arquivo(QStringLiteral("CDDR.xml")), c.esperado);
        // The record count is taken from the expected document, so the table needs no second
        // number: March 2025 gives 1|5|cddr.xml. The closing tag is not counted, as it has a slash
        // after the bracket. The file is read as CDDR.xml, while the status row names it in small
        // letters.
        EXPECT_EQ(r.status(QStringLiteral("cddr")),
                  QStringLiteral("1|%1|cddr.xml").arg(c.esperado.count("<CDDR>")));
        EXPECT_TRUE(r.erros().isEmpty()) << r.erros().join(u'\n').toStdString();
    }
}

// Expected data of one creditor, without entity, record number and state. The struct holds bare
// pointers, so names built at run time have to stay in a variable until the record is made.
struct Credor {
    const char *tipo, *codigo, *nome, *logradouro, *numero, *complemento, *cep, *bairro, *municipio,
        *telefone;
};

// Builds one expected CREDFOR record. The state is fixed to RO: the suppliers listed either have
// it themselves or, like supplier 2, have none while the client's own state is RO.
QByteArray credfor(const char* cnpj, int seq, const Credor& c) {
    const QByteArray s = QByteArray::number(seq).rightJustified(5, '0');
    return registro("CREDFOR", {{"cnpj", cnpj},
                                {"idnumregistro", s.constData()},
                                {"tipoidentificacao", c.tipo},
                                {"codigocredorfornecedor", c.codigo},
                                {"nomecredorfornecedor", c.nome},
                                {"logradouro", c.logradouro},
                                {"numero", c.numero},
                                {"complemento", c.complemento},
                                {"cep", c.cep},
                                {"bairro", c.bairro},
                                {"municipio", c.municipio},
                                {"uf", "RO"},
                                {"dddtelefone", c.telefone}});
}

// The creditors of March: up to 2024 the kinds are written the other way round, the document always
// with 14 digits, names cut at 70, the type-(25) posting does not count and the blocked supplier is
// listed; 2025 leaves out a supplier without blocking flag, 2026 lists it.
TEST(Cadastros, CredforAndCigAcrossExercises) {
    // 8 characters plus 72 make a name of 80, the length written in full from 2025; the cut
    // version keeps the first 70, that is 62 of the X. Both are variables because c2 stores a
    // pointer into them.
    const QByteArray nome80 = "EMPRESA " + QByteArray(72, 'X');
    const QByteArray nome70 = nome80.left(70);
    const char* joao = "JOAO DA SILVA";
    // Supplier 1. Kind and code are parameters because they change with the exercise: 02 with
    // 00012345678901 in 2024, 01 with the plain 11 digits later. Its complement is NULL in the
    // fixture and comes out as NÃO INFORMADO, unlike the blank one of supplier 2.
    const auto c1 = [&](const char* tipo, const char* codigo) {
        return Credor{tipo,       codigo,   joao,          "RUA A",         "10", "NÃO INFORMADO",
                      "76900100", "CENTRO", "PORTO VELHO", "(69) 3333-4444"};
    };
    // Supplier 2 shows the defaults: an empty street gives NESTA, a missing number 0, a missing
    // district CENTRO, and the postal code and city come from the client's row. Its complement
    // holds only blanks and is written empty. With no landline number, the mobile number is used.
    const auto c2 = [&](const char* tipo, const QByteArray& nome) {
        return Credor{tipo,       "12345678000190", nome.constData(),    "NESTA",          "0", "",
                      "76950000", "CENTRO",         "CIDADE DO CLIENTE", "(69) 99999-0000"};
    };
    // Supplier 3 is a person whose document has 14 digits. In 2024 it is written whole,
    // 12345678901234; from 2025 a person's document is cut to its first 11, 12345678901. Both
    // telephone fields are empty texts, which gives the row of zeros.
    const auto c3 = [](const char* tipo, const char* codigo) {
        return Credor{tipo,     codigo,     "MARIA DE SOUZA", "AV B",      "S/N",
                      "CASA 2", "76900300", "NOVO",           "ARIQUEMES", "000000000000"};
    };
    // Supplier 4 is blocked and appears in the 2024 list only. It has no document, so its register
    // number 4 is used, filled with zeros to 14 digits.
    const Credor c4{"02",     "00000000000004", "BLOQUEADO", "RUA C", "5",
                    "SALA 1", "76900400",       "SUL",       "JARU",  "(69) 1111-2222"};
    // Supplier 6 has no document either and is known by its register number: 14 digits in 2024,
    // but 11 in 2026 although it is a company. It also has no blocking flag, the reason why the
    // 2025 list lacks it.
    const auto c6 = [](const char* tipo, const char* codigo) {
        return Credor{tipo,     codigo,     "FORNECEDOR SEIS", "RUA D",   "6",
                      "FUNDOS", "76900600", "LESTE",           "VILHENA", "(69) 6666-6666"};
    };
    // Supplier 1 stands twice from 2025, once for each entity: entity 2 gets it through the
    // posting on the type-(25) account, which names creditor 1. Record numbers run on across the
    // entities here too. Suppliers 5, 7 and 8 are in none of the three lists.
    struct Caso {
        int ano;
        QByteArray credfor;
    } casos[] = {
        {2024, documento("2024-03-31",
                         {credfor(E1, 1, c1("02", "00012345678901")), credfor(E1, 2, c2("01", nome70)),
                          credfor(E1, 3, c4), credfor(E2, 4, c3("02", "12345678901234")),
                          credfor(E2, 5, c6("01", "00000000000006"))})},
        {2025, documento("2025-03-31",
                         {credfor(E1, 1, c1("01", "12345678901")), credfor(E1, 2, c2("02", nome80)),
                          credfor(E2, 3, c1("01", "12345678901")), credfor(E2, 4, c3("01", "12345678901"))})},
        {2026, documento("2026-03-31",
                         {credfor(E1, 1, c1("01", "12345678901")), credfor(E1, 2, c2("02", nome80)),
                          credfor(E2, 3, c1("01", "12345678901")), credfor(E2, 4, c3("01", "12345678901")),
                          credfor(E2, 5, c6("02", "00000000006"))})},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ano);
        // Both layouts are built in one run, so the error list checked at the end belongs to the
        // two together and also shows that CIG adds nothing to it.
        ExecucaoCadastros r(banco(c.ano), c.ano, 3, {QStringLiteral("credfor"), QStringLiteral("cig")});
        EXPECT_EQ(r.arquivo(QStringLiteral("CREDFOR.xml")), c.credfor);
        EXPECT_EQ(r.status(QStringLiteral("credfor")),
                  QStringLiteral("1|%1|credfor.xml").arg(c.credfor.count("<CREDFOR>")));
        // The generic registration of the covenant's grantor, blocked or not; no kind at all: nowhere.
        const QByteArray mes = texto(c.ano) + "-03-31";
        // Supplier 5 is reached as CODIF_CONC of the covenant dated 31 March, so the last day of
        // the month counts for this layout. Its kind is 03 in the register and 04 in the file.
        // Without a document its register number 5 is written with 14 digits, in every exercise.
        EXPECT_EQ(r.arquivo(QStringLiteral("CIG.xml")),
                  documento(mes.constData(), registro("CIG", {{"cnpj", E1},
                                                              {"idnumregistro", "00001"},
                                                              {"tipoidentificacao", "04"},
                                                              {"codigoidentificacao", "00000000000005"},
                                                              {"nome", "ASSOCIACAO X"}})));
        EXPECT_EQ(r.status(QStringLiteral("cig")), "1|1|cig.xml");
        // A supplier without mobile number: one empty-tag row for CREDFOR, none for CIG.
        EXPECT_EQ(r.erros(),
                  QStringList{QStringLiteral("1|credfor.xml|0|EXISTEM TAGS VAZIAS :credfor  |VERIFICAR / "
                                             "PREENCHER A INFORMAÇÃO DO LANÇAMENTO ")});
    }
}

// Expected data of one responsible person. For `nome` and `unidade` a null pointer and an empty
// text mean different things: null leaves the element out of the record, an empty text writes it
// without content. The other fields need a text.
struct Pessoa {
    const char *cnpj, *tipo, *cpf, *fone, *email, *cargo, *inicio, *fim, *tipoAto, *tipoDoc, *numero, *ano,
        *publicacao, *nome, *unidade;
};

// Builds the part of the record that every exercise has, then adds the person's name and the
// budget unit where the exercise has them. The optional elements come last, name before unit.
QByteArray rolresp(int seq, const Pessoa& p) {
    const QByteArray s = QByteArray::number(seq).rightJustified(5, '0');
    QByteArray r = registro("ROLRESP", {{"cnpj", p.cnpj},
                                        {"idnumregistro", s.constData()},
                                        {"tiporesponsavel", p.tipo},
                                        {"cpfresponsavel", p.cpf},
                                        {"telefoneresponsavel", p.fone},
                                        {"emailresponsavel", p.email},
                                        {"cargofuncaoresponsavel", p.cargo},
                                        {"datainicio", p.inicio},
                                        {"datafim", p.fim},
                                        {"tipoatomovimentacao", p.tipoAto},
                                        {"tipodocumentoatomovimentacao", p.tipoDoc},
                                        {"numeroatomovimentacao", p.numero},
                                        {"anoatomovimentacao", p.ano},
                                        {"datapublicacaoatomovimentacao", p.publicacao}});
    // Takes off the closing tag that registro has written, 13 bytes with its line break and tab,
    // so that the optional elements end up inside the record; the last line puts it back. This
    // relies on registro closing a record with exactly these bytes.
    r.chop(QByteArray("\r\n\t</ROLRESP>").size());
    if (p.nome)
        r += QByteArray("\r\n\t\t<nomeresponsavel>") + p.nome + "</nomeresponsavel>";
    // Tests the pointer and not the content: an empty text still gives an empty element, which is
    // what 2026 expects for persons without a budget unit.
    if (p.unidade)
        r += QByteArray("\r\n\t\t<codigounidadeorcamentaria>") + p.unidade + "</codigounidadeorcamentaria>";
    return r + "\r\n\t</ROLRESP>";
}

// March: up to 2024 the chosen entity's persons whose term starts in the period or ends after its
// start, with their own dates and no name; from 2025 the court code's persons whose end month is not
// before March (an end in June of the year before counts), their terms clipped to the period; from
// 2026 the budget unit closes the record.
TEST(Cadastros, RolrespAcrossExercises) {
    for (int ano : {2024, 2025, 2026}) {
        SCOPED_TRACE(ano);
        // Year and year before, the same pair that BancoDoAno puts in place of @A@ and @P@, so the
        // expected dates move along with the fixture.
        const QByteArray a = texto(ano), p = texto(ano - 1);
        // Every date gets a named variable because Pessoa keeps only pointers. Taking constData()
        // of a joined text directly would leave the struct pointing at memory already released.
        const QByteArray ini = a + "-03-01", fim = a + "-03-31", inicioPref = p + "-01-01",
                         fimPref = a + "-12-31", atoPref = p + "-01-02", fimEx = p + "-06-30",
                         iniCont = a + "-03-10", fimCont = a + "-03-20";
        // The two switches build on each other: 2024 has neither names nor clipped terms, 2025 has
        // both, and 2026 has them and the budget unit.
        const bool desde2025 = ano >= 2025, desde2026 = ano >= 2026;
        // Budget unit 1 of the fixture has power 02, body 01 and unit 01, which are written
        // together as 020101. Of the persons expected here only the mayor is linked to a unit.
        const char* unidadePref = desde2026 ? "020101" : nullptr;
        const char* semUnidade = desde2026 ? "" : nullptr;
        // The mayor's term runs from 1 January of the year before to 31 December. For March 2025
        // it is clipped to 2025-03-01 and 2025-03-31, while 2024 writes the stored dates. The act
        // date is 2 January of the year before and is not clipped. Area code 69 and number are
        // joined to 6933334444.
        const Pessoa prefeito{E1,
                              "01",
                              "12345678909",
                              "6933334444",
                              "prefeito@municipio.ro.gov.br",
                              "PREFEITO",
                              desde2025 ? ini.constData() : inicioPref.constData(),
                              desde2025 ? fim.constData() : fimPref.constData(),
                              "1",
                              "1",
                              "15/2020",
                              p.constData(),
                              atoPref.constData(),
                              desde2025 ? "PREFEITO MUNICIPAL" : nullptr,
                              unidadePref};
        // Used from 2025 on only, so the name is given without a condition. Only the start of the
        // term is moved to the period: in the 2025 file the record runs from 2025-03-01 to
        // 2024-06-30. It is listed because month 6 is not before month 3, whatever the year.
        const Pessoa exSecretario{E1,
                                  "05",
                                  "11122233396",
                                  "6932221111",
                                  "ex@municipio.ro.gov.br",
                                  "SECRETARIO",
                                  ini.constData(),
                                  fimEx.constData(),
                                  "1",
                                  "1",
                                  "7",
                                  p.constData(),
                                  inicioPref.constData(),
                                  "EX-SECRETARIO",
                                  semUnidade};
        // Belongs to entity 2, which is why 2024, limited to the chosen entity, does not list it.
        // The term of 10 to 20 March lies inside the period and stays as it is. The missing act
        // number becomes 0, the missing act year 0000, and the missing act date takes the start of
        // the term. Without a telephone number the area code is not written either.
        const Pessoa contador{E2,
                              "02",
                              "98765432100",
                              "",
                              "contador@camara.ro.gov.br",
                              "CONTADOR",
                              iniCont.constData(),
                              fimCont.constData(),
                              "2",
                              "2",
                              "0",
                              "0000",
                              iniCont.constData(),
                              "CONTADOR DA CAMARA",
                              semUnidade};
        // The order of the persons counts, since the whole file is compared: entity 1's two come
        // first, then entity 2's. Person 4 belongs to the entity with court code 99 and is in no
        // list.
        const QByteArray esperado =
            desde2025 ? documento(fim.constData(),
                                  {rolresp(1, exSecretario), rolresp(2, prefeito), rolresp(3, contador)})
                      : documento(fim.constData(), rolresp(1, prefeito));
        ExecucaoCadastros r(banco(ano), ano, 3, {QStringLiteral("rolresp")});
        EXPECT_EQ(r.arquivo(QStringLiteral("ROLRESP.xml")), esperado);
        EXPECT_EQ(r.status(QStringLiteral("rolresp")), desde2025 ? "1|3|rolresp.xml" : "1|1|rolresp.xml");

        // January: from 2025 only the term begun in January (person 5); up to 2024 also the mayor,
        // whose term ends after January's first day.
        ExecucaoCadastros janeiro(banco(ano), ano, 1, {QStringLiteral("rolresp")});
        // In 2024 the mayor and person 5 make two records. The former secretary is not among them,
        // as his term ended in June of the year before and so not after 1 January.
        EXPECT_EQ(janeiro.status(QStringLiteral("rolresp")),
                  desde2025 ? "1|1|rolresp.xml" : "1|2|rolresp.xml");
        const QByteArray rol = janeiro.arquivo(QStringLiteral("ROLRESP.xml"));
        EXPECT_TRUE(rol.contains("<cpfresponsavel>55566677788</cpfresponsavel>"));
        // The term of 15 to 31 January lies inside the month, so the start is the stored date in
        // each exercise and clipping changes nothing.
        EXPECT_TRUE(rol.contains("<datainicio>" + a + "-01-15</datainicio>"));
        // Checks both directions with one line: the mayor must be in the 2024 file and must be
        // missing from the later ones.
        EXPECT_EQ(rol.contains("<cpfresponsavel>12345678909</cpfresponsavel>"), !desde2025);
    }
}

// The consortia: one record per party of the consortium contracts of the court code, whatever their
// dates, the chosen entity's tax number in every record, the purpose of the party's first contract;
// a party missing from the register still gives a record. The same in every exercise.
TEST(Cadastros, IdconsorcioAcrossExercises) {
    for (int ano : {2024, 2025, 2026}) {
        SCOPED_TRACE(ano);
        const QByteArray mes = texto(ano) + "-03-31";
        // Contracts 100 and 101 have the same party, 8, and give one record with the purpose of
        // contract 100. Party 99 of contract 102 is not in the register and appears with fourteen
        // zeros and no name. Contract 103 belongs to the entity with court code 99 and is left
        // out. Entity 1's number also stands where a contract is entity 2's. The two records are
        // joined into one text here, which documento accepts as well as a list.
        const QByteArray esperado =
            documento(mes.constData(),
                      registro("IDCONSORCIO", {{"cnpj", E1},
                                               {"idnumregistro", "00001"},
                                               {"codigocnpjconsorcio", "00000000000000"},
                                               {"nomeconsorcio", ""},
                                               {"finalidadeconsorcio", "SEM CADASTRO"}}) +
                          registro("IDCONSORCIO", {{"cnpj", E1},
                                                   {"idnumregistro", "00002"},
                                                   {"codigocnpjconsorcio", "12345678000195"},
                                                   {"nomeconsorcio", "CONSORCIO INTERMUNICIPAL DE SAUDE"},
                                                   {"finalidadeconsorcio", "GESTAO DA SAUDE"}}));
        ExecucaoCadastros r(banco(ano), ano, 3, {QStringLiteral("idconsorcio")});
        EXPECT_EQ(r.arquivo(QStringLiteral("IDCONSORCIO.xml")), esperado);
        EXPECT_EQ(r.status(QStringLiteral("idconsorcio")), "1|2|idconsorcio.xml");
        EXPECT_EQ(r.erros().size(), 1); // the party without tax number: empty tags
    }
}

// Builds one expected FONTESTRANSF record. Thirteen parameters are texts of one type, so a call
// with two of them swapped still compiles; the order follows the elements of the record. Codes and
// check digits are passed as they should appear, without any filling here.
QByteArray transferencia(const char* cnpj, int seq, const char* ano, const char* numero, const char* autor,
                         const char* banco, const char* agencia, const char* dvAgencia, const char* conta,
                         const char* dvConta, const char* grupo, const char* fonte, const char* detalhe,
                         const char* complemento, const char* valor) {
    const QByteArray s = QByteArray::number(seq).rightJustified(5, '0');
    return registro("FONTESTRANSF", {{"cnpj", cnpj},
                                     {"idnumregistro", s.constData()},
                                     {"anoemenda", ano},
                                     {"numeroemenda", numero},
                                     {"autoremenda", autor},
                                     {"codigobanco", banco},
                                     {"codigoagencia", agencia},
                                     {"digitoverificadoragencia", dvAgencia},
                                     {"numerocontabancaria", conta},
                                     {"digitoverificadorcontabancaria", dvConta},
                                     {"codigogrupofontedestinacaorecursos", grupo},
                                     {"codigoespecificacaofontesdestinacoesrecursos", fonte},
                                     {"codigodetalhamentofontesdestinacoesrecursos", detalhe},
                                     {"codigocomplementofontesdestinacoesrecursos", complemento},
                                     {"valoremenda", valor}});
}

// Amendment 1 came through a collection without account detail: bank, agency and sources of its own
// latest detail, the account number of the collection; amendment 6 through the detail of its
// collection, whose account and agency have no check digit. January lists the amendment of the year
// before with the amendment's total (no account). Not built before 2026.
TEST(Cadastros, FontestransfMarchJanuaryAndEarlierExercises) {
    {
        // Amendment 1 has two authors; the link with the lower key, 5, wins over 10, and the
        // blanks around the name are removed. Account 9876-0 is split at the dash into number and
        // check digit, agency 0123-4 likewise. Amendment 6 has no dash in either: the number is
        // written whole and its last digit repeated as check digit, 9999 with 9 and 55555 with 5.
        // A missing author is one blank. Amendments 3, 4 and 5 are left out by kind or entity.
        ExecucaoCadastros r(banco(2026), 2026, 3, {QStringLiteral("fontestransf")});
        EXPECT_EQ(r.arquivo(QStringLiteral("FONTESTRANSF.xml")),
                  documento("2026-03-31",
                            {transferencia(E1, 1, "2026", "00000000000000000123", "DEPUTADO ALFA", "001",
                                           "0123", "4", "9876", "0", "1", "900", "2002", "1900", "5000.00"),
                             transferencia(E2, 2, "2026", "00000000000000000099", " ", "104", "9999", "9",
                                           "55555", "5", "2", "600", "0000", "1600", "1234.50")}));
        EXPECT_EQ(r.status(QStringLiteral("fontestransf")), "1|2|fontestransf.xml");
    }
    {
        // January 2026 lists amendment 2, dated 10 November 2025. Author, bank, agency, account
        // and both check digits are one blank each, group and source are empty, detail and
        // complement are 0000. The value is the amendment's own 700, as it has no collection.
        ExecucaoCadastros r(banco(2026), 2026, 1, {QStringLiteral("fontestransf")});
        EXPECT_EQ(r.arquivo(QStringLiteral("FONTESTRANSF.xml")),
                  documento("2026-01-31", transferencia(E2, 1, "2025", "00000000000000000077", " ", " ", " ",
                                                        " ", " ", " ", "", "", "0000", "0000", "700.00")));
    }
    // In 2024 and 2025 the layout leaves neither a file nor a status row, so the key passes
    // without a trace even though the fixture has the same amendments.
    for (int ano : {2024, 2025}) {
        ExecucaoCadastros r(banco(ano), ano, 3, {QStringLiteral("fontestransf")});
        EXPECT_FALSE(r.existe(QStringLiteral("FONTESTRANSF.xml")));
        EXPECT_EQ(r.status(QStringLiteral("fontestransf")), QString());
    }
}

// ---- Bad input

namespace entradas {
// The six layouts under test, for the runs that build them together. NoEntityChosen depends on
// that: only a common run can show that four layouts share one error row.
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

// One row as erros() formats it: number 3, type LDO.xml and an empty id, whichever of the four
// layouts met the problem. The double blank after the second arrow and the blank at the end are
// part of the text and have to stay, because the row is looked up by exact comparison.
const QString kEntidadeVazia =
    QStringLiteral("3|LDO.xml||Entidade Contábil VAZIA para gerar "
                   "PPA/LDO/LOA/CDDR/Fornecedor/Balancete/Responsável|Informar aba >> "
                   "Gerador de Arquivos >>  Entidade Contábil ");

// Without the entity's tax number the four layouts that need it write nothing and end in error
// with one shared error row; the consortia and transfers need none (fourteen zeros instead).
TEST(CadastrosEntradas, NoEntityChosen) {
    // A text of blanks counts as no tax number. Each year gets a fresh database from the small
    // fixture of this namespace, which hides the outer one.
    for (int ano : {2024, 2025, 2026}) {
        SCOPED_TRACE(ano);
        auto db = BancoDoAno(kFixture, ano);
        ExecucaoCadastros r(*db, ano, 3, kCadastros, QStringLiteral("   "));
        for (const char* chave : {"cddr", "credfor", "cig", "rolresp"})
            EXPECT_EQ(r.status(QString::fromLatin1(chave)), "0| ERRO | ERRO ") << chave;
        for (const char* arquivo : {"CDDR.xml", "CREDFOR.xml", "CIG.xml", "ROLRESP.xml"})
            EXPECT_FALSE(r.existe(QString::fromLatin1(arquivo))) << arquivo;
        // Counts equal rows and expects exactly one, although four layouts stop for the same
        // reason. Other error rows may stand beside it.
        EXPECT_EQ(r.erros().count(kEntidadeVazia), 1);
        // The consortium layout ends normally with one record and writes zeros for the entity.
        EXPECT_EQ(r.status(QStringLiteral("idconsorcio")), "1|1|idconsorcio.xml");
        EXPECT_TRUE(r.arquivo(QStringLiteral("IDCONSORCIO.xml")).contains("<cnpj>00000000000000</cnpj>"));
        // Transfers are not built before 2026, so there would be no status row to compare in the
        // earlier years.
        if (ano >= 2026) {
            EXPECT_EQ(r.status(QStringLiteral("fontestransf")), "1|1|fontestransf.xml");
        }
    }
}

// Suppliers without a postal code of their own and a client without one: both written with an
// empty code, one error row naming each, and the layout ends in error.
TEST(CadastrosEntradas, SupplierWithoutPostalCode) {
    // Supplier 1 has a NULL postal code and supplier 2 an empty text; both have to be treated
    // alike. The client's code, which would otherwise stand in as it does for supplier 2 of the
    // large fixture, is missing as well.
    for (int ano : {2024, 2025, 2026}) {
        SCOPED_TRACE(ano);
        auto db = BancoDoAno(kFixture, ano);
        ExecucaoCadastros r(*db, ano, 3, {QStringLiteral("credfor")});
        const QByteArray credfor = r.arquivo(QStringLiteral("CREDFOR.xml"));
        // The file exists with both suppliers although the layout ends in error. That differs from
        // the run without an entity, where the same status comes with no file at all, so the
        // status row alone does not tell whether something was written.
        EXPECT_EQ(credfor.count("<CREDFOR>"), 2);
        EXPECT_EQ(credfor.count("<cep></cep>"), 2);
        EXPECT_EQ(r.status(QStringLiteral("credfor")), "0| ERRO | ERRO ");
        const QStringList erros = r.erros();
        // The supplier is known only by its name at the end of the row, so one row is expected for
        // each. The two blanks after the first word of the solution belong to the text.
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
    // The fixture has two revenue records of source 500, one with detail 1001 and one with 1A0. In
    // 2024 both are written, hence 1|2; from 2025 only the first, hence 1|1. The status stays at 1
    // in both cases, so a row left out does not turn the layout into an error.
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
        // The code is filled to four places, 1A0 becoming 01A0. The bracket after the value closes
        // the comparison, so a longer code starting the same way would not match.
        EXPECT_EQ(cddr.contains("<codigodetalhamentodestinacaorecursos>01A0<"), c.escrito);
        EXPECT_TRUE(cddr.contains("<codigodetalhamentodestinacaorecursos>1001<"));
        // The error row quotes the code as stored, 1A0 and not 01A0, and has the source 500 as its
        // id.
        const QString erro = QStringLiteral("3|CDDR.xml|500|DETALHAMENTO DA FONTE NÃO NUMÉRICO: 1A0|Corrigir "
                                            "o detalhamento 1A0 da fonte 500 ");
        // Row written and error reported exclude each other: exactly one of the two has to be true
        // in each exercise.
        EXPECT_EQ(r.erros().contains(erro), !c.escrito);
    }
}

// A missing act date takes the start of the term; without start date (only 2024 lists such a
// person) the dates are written as zeros with an empty-tag row. A missing act number is 0.
TEST(CadastrosEntradas, ResponsiblePersonWithoutDates) {
    // Person 1 starts on 5 March and has neither act date nor act number; person 2 has an act
    // number but no start and no act date. Both terms end on 31 December, which is enough for the
    // 2024 list and explains its two records against one later.
    for (int ano : {2024, 2025, 2026}) {
        SCOPED_TRACE(ano);
        auto db = BancoDoAno(kFixture, ano);
        ExecucaoCadastros r(*db, ano, 3, {QStringLiteral("rolresp")});
        const QByteArray rolresp = r.arquivo(QStringLiteral("ROLRESP.xml"));
        const QByteArray a = QByteArray::number(ano);
        // Person 1's missing act date is filled from the start of the term, 5 March. That start
        // lies inside the period, so clipping from 2025 on does not change the date.
        EXPECT_TRUE(rolresp.contains("<datapublicacaoatomovimentacao>" + a + "-03-05<"));
        EXPECT_TRUE(rolresp.contains("<numeroatomovimentacao>0<"));
        EXPECT_EQ(rolresp.contains("<datainicio>0000-00-00<"), ano == 2024);
        // Person 2 has no start that could replace the missing act date, so zeros appear there
        // too. They may appear in 2024 only, as the later files do not have this person.
        EXPECT_EQ(rolresp.contains("<datapublicacaoatomovimentacao>0000-00-00<"), ano == 2024);
        EXPECT_EQ(r.status(QStringLiteral("rolresp")), ano == 2024 ? "1|2|rolresp.xml" : "1|1|rolresp.xml");
        // Each exercise expects exactly one error row, whether one or two persons are listed.
        EXPECT_EQ(r.erros().size(), 1) << r.erros().join(u'\n').toStdString();
    }
}

// Hostile texts in names, addresses, descriptions, e-mails and tax numbers with letters: every file
// is well-formed, every layout ends, the tax numbers keep what the formatter keeps.
TEST(CadastrosEntradas, HostileTextsAndTaxNumbersWithLetters) {
    for (int ano : {2024, 2025, 2026}) {
        SCOPED_TRACE(ano);
        // This test overwrites whole tables, so it works on a database of its own for each year.
        auto db = BancoDoAno(kFixture, ano);
        {
            // The block ends before the generation starts, which closes query and connection
            // first. The query is declared after the connection and therefore destroyed before it,
            // as it uses the connection by pointer.
            auto c = db->connect();
            c->Open();
            TFDQuery q(c.get());
            // Runs one statement with its texts bound by position: the first entry of the list is
            // :T0, the second :T1 and so on. Bound values reach the columns as they are, quotes
            // and brackets included, and cannot end the SQL text. The statement has to be set
            // before the parameters are looked up by name.
            const auto executa = [&q](const char* sql, const QStringList& textos) {
                q.setSQL(QString::fromLatin1(sql));
                for (int i = 0; i < textos.size(); ++i)
                    q.ParamByName(QStringLiteral("T%1").arg(i).toLatin1()).setAsString(textos[i]);
                q.ExecSQL();
            };
            const QString h = TextoHostil();
            // There is no WHERE, here or in the statements below, so every row of the table is
            // changed. A parameter may stand several times: :T2 fills street, complement, district
            // and city, :T6 both document columns. The seven entries of the list must keep the
            // order of the numbers.
            executa("UPDATE DESFOR SET NOME = :T0, ENDER = :T2, NUMERO = :T1, COMPL = :T2, CEP = :T3, "
                    "BAIRRO = :T2, CEPCI = :T2, UF = :T4, TELEF = :T5, CELULAR = :T5, AUDESP_NUMERO = :T6, "
                    "INSMF = :T6",
                    {h, QStringLiteral("<&>"), h.left(40), QStringLiteral("7&<>-\"1"),
                     QStringLiteral("<&"), h.left(20), QStringLiteral("12.ABC.678/0001-9Z")});
            executa("UPDATE CADCLI SET CEP = :T0, CID = :T0", {h.left(10)});
            executa("UPDATE FONCODIGO SET FONCODIGODESC = :T0", {h});
            executa("UPDATE FONINDUSO SET DESCRICAO = :T0", {h});
            // The document mixes punctuation, an S in the middle and an X at the end; what remains
            // of it is checked after the run. The kind of responsible person, normally a digit, is
            // replaced by markup characters.
            executa("UPDATE RESPONSAVEIS SET NOME = :T0, EMAIL = :T1, CARGO = :T1, CPF = :T2, FONE = :T3, "
                    "NRO_ATO = :T3, TIPO_RESP = :T4",
                    {h.left(60), h.left(50), QStringLiteral("123.4S6.789-0X"), QStringLiteral("<&\">"),
                     QStringLiteral("<&>")});
            executa("UPDATE CONTRATOS SET OBJETI = :T0", {h});
            executa("UPDATE EP_AUTOR SET NOME = :T0", {h});
            executa("UPDATE EP_EMENDA SET NUMERO_EMENDA = :T0", {QStringLiteral("12A<&>")});
            // Without the commit the changes would be lost to the generation below, which would
            // then read the plain fixture and prove nothing about hostile texts.
            c->Commit();
        }
        ExecucaoCadastros r(*db, ano, 3, kCadastros);
        EXPECT_TRUE(r.malFormados().isEmpty()) << r.malFormados().join(u'\n').toStdString();
        // Refuses only state 2. An end in error, 0, is accepted as well as 1, since broken input
        // may well stop a layout. In 2024 and 2025 the transfers have no status row; their empty
        // text passes this check too.
        for (const QString& chave : kCadastros) {
            const QString s = r.status(chave);
            EXPECT_FALSE(s.startsWith(QLatin1String("2|"))) << chave.toStdString() << " " << s.toStdString();
        }
        // "N" keeps letters: a document with letters is written as the formatter leaves it.
        EXPECT_TRUE(r.arquivo(QStringLiteral("IDCONSORCIO.xml"))
                        .contains("<codigocnpjconsorcio>12ABC67800019Z</codigocnpjconsorcio>"));
        // From 123.4S6.789-0X the punctuation and the final X are gone while the S stays, which
        // leaves the ten characters 1234S67890; one zero in front brings them to eleven.
        EXPECT_TRUE(r.arquivo(QStringLiteral("ROLRESP.xml"))
                        .contains("<cpfresponsavel>01234S67890</cpfresponsavel>"));
    }
}

} // namespace entradas

} // namespace
