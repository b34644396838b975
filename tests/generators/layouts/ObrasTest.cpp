/*
 * Runs the three public works layouts (RolObras, AcompanhamentoObras, RespTecnico) over temporary
 * databases filled from one SQL script for 2024, 2025 and 2026, and compares the XML files,
 * archives, status rows and error log with hand-built expectations. A test hands an Execucao to
 * geraNoAno, which runs the layouts and copies the outcome into it; the written files stay
 * readable through the same object. Attachment sources (Gestores, Fluxo) enter the run through a
 * Preparo callback that changes the request just before generation. The builders rolObras,
 * acompanhamento and respTecnico compose the expected bytes from the same March data, so a change
 * in the script has to be worked into them too.
 */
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
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads stand in the global
// namespace of the Qt types and not in the anonymous one below. They make a failed comparison show
// readable text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
// The line breaks around the content let a whole expected file and a whole written file start at
// the left margin, so their tab-indented lines can be compared by eye.
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '\n' << b.toStdString() << '\n';
}

namespace {

// Entities 1 and 2 of court code 1001, 3 of 2002. In March:
// - works 7 (entity 1): everything filled, own process "123" (no year: the works' year), linked to
//   contracts 15 (portal id from its latest own accepted publication, bidding process with one)
//   and 16 (portal id stored, with blanks around it);
// - works 8 (entity 2): no contract, no process, most register fields missing, value 0;
// - works 9 of entity 3 (other court code) and works 10 of April: never listed.
// Measurements: works 7 has 1 (February, 100.00) and 2 (March, 200.00), listed once per contract
// with 300.00 accumulated (30.00 of 1000.00); works 8 has 1 (March, 50.00) with nothing accumulated
// (no contract) and a works value of 0. Inspectors: Ana (both councils) on works 7 and 10, Bruno
// (no CPF, no registration, blank ART, null-date ART, no type) on works 8.
QString fixtura(int ano) {
    // The tables are linked by different columns. CONTRATOS_OBRA.CODOBRA and
    // CADOBRAMEDICAO.NUMOBRA hold the works' SEQUENCIAL (100 is works 7), while
    // CADOBRAFISCAL.FK_CADOBRA holds its PK_CADOBRA (1 is works 7). CONTRATOS_OBRA.CONTRATO holds
    // the contract's CODIGO (500), but CONTRATOS_PNCP.FK_CONTRATOS its PK_CONTRATOS (50). Columns
    // left out of an INSERT stay null, which is how works 8 gets its missing fields.
    QString s = QStringLiteral(R"SQL(
INSERT INTO CADCLI (EST, MEXER, EMPRESA, CGC, CID, CIDADE_IBGE, DB) VALUES ('RO', 'YYYY', 1, '11.111.111/0001-11', 'PORTO VELHO', '1100205', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, CGC, DB) VALUES (1, 'PREFEITURA', 1001, '11.111.111/0001-11', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, CGC, DB) VALUES (2, 'CAMARA', 1001, '22.222.222/0001-22', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, CGC, DB) VALUES (3, 'INSTITUTO', 2002, '33.333.333/0001-33', -1);
INSERT INTO CADOBRA (PK_CADOBRA, DB, NUMERO, EMPRESA, SEQUENCIAL, DATA, LOCALIZACAO, DESCRICAO, TIPO, UNIDADE, QUANT, TIPO_TCE, CATEGORIA, SITUACAO, BAIRRO, CEP, LAT_INICIAL, LONG_INICIAL, NPROLI, ANO, VALOR, CEI_NUM, ASSINATURADIGITAL, ID_ARQUIVO, ID_ARQUIVO_TCE, ID_ARQUIVO_TCE_CTT, ID_ARQUIVO_TCE_CTD, ID_FX_ARQUIVO, ID_FX_ARQUIVO_TCE, ID_FX_ARQUIVO_TCE_CTT, ID_FX_ARQUIVO_TCE_CTD)
  VALUES (1, -1, 7, 1, 100, 'YYYY-03-10', 'RUA A, 10', 'PONTE', '1 - PONTE', '2 - METRO', 1234.5, '3', '1 - CONSTRUCAO', '01 - EM ANDAMENTO', 'CENTRO', '76.950-000', -8.76543, -63.905, '123', YYYY, 1000, '123456789012', 'S', 11, 12, 13, NULL, 21, 22, 23, NULL);
INSERT INTO CADOBRA (PK_CADOBRA, DB, NUMERO, EMPRESA, SEQUENCIAL, DATA, DESCRICAO, ANO, VALOR)
  VALUES (2, -1, 8, 2, 200, 'YYYY-03-20', 'ESCOLA', YYYY, 0);
INSERT INTO CADOBRA (PK_CADOBRA, DB, NUMERO, EMPRESA, SEQUENCIAL, DATA, DESCRICAO, ANO, VALOR) VALUES (3, -1, 9, 3, 300, 'YYYY-03-05', 'OUTRA', YYYY, 10);
INSERT INTO CADOBRA (PK_CADOBRA, DB, NUMERO, EMPRESA, SEQUENCIAL, DATA, DESCRICAO, ANO, VALOR) VALUES (4, -1, 10, 1, 400, 'YYYY-04-01', 'ABRIL', YYYY, 10);
INSERT INTO CONTRATOS (PK_CONTRATOS, CODIGO, DB, EMPRESA, ANO, SACOP, NPROLI, ID_PNCP, FK_CADLICITACAO) VALUES (50, 500, -1, 1, YYYY, '15', '77/2023', NULL, 70);
INSERT INTO CONTRATOS (PK_CONTRATOS, CODIGO, DB, EMPRESA, ANO, SACOP, NPROLI, ID_PNCP) VALUES (51, 501, -1, 1, YYYY, '16', NULL, '  99999999000199-2-000001/YYYY ');
INSERT INTO CONTRATOS_OBRA (CODOBRA, CONTRATO, DB) VALUES (100, 500, -1);
INSERT INTO CONTRATOS_OBRA (CODOBRA, CONTRATO, DB) VALUES (100, 501, -1);
INSERT INTO CONTRATOS_OBRA (CODOBRA, CONTRATO, DB) VALUES (400, 500, -1);
INSERT INTO CONTRATOS_PNCP (PK_CONTRATOS_PNCP, FK_CONTRATOS, FK_CONTRATOSADITAMENTO, SEQUENCIAL, SITUACAO, CNPJ_ORGAO, CNPJ_CONTRATO) VALUES (1, 50, NULL, 5, '2', NULL, '44.444.444/0001-44');
INSERT INTO CONTRATOS_PNCP (PK_CONTRATOS_PNCP, FK_CONTRATOS, FK_CONTRATOSADITAMENTO, SEQUENCIAL, SITUACAO, CNPJ_ORGAO, CNPJ_CONTRATO) VALUES (2, 50, NULL, 7, '1', NULL, '11.111.111/0001-11');
INSERT INTO CONTRATOS_PNCP (PK_CONTRATOS_PNCP, FK_CONTRATOS, FK_CONTRATOSADITAMENTO, SEQUENCIAL, SITUACAO, CNPJ_ORGAO, CNPJ_CONTRATO) VALUES (3, 50, 1, 9, '1', '55.555.555/0001-55', NULL);
INSERT INTO CADLICITACAO (PK_CADLICITACAO, FK_CADLIC, DB) VALUES (70, 80, -1);
INSERT INTO CADLIC (PK_CADLIC, EMPRESA, ANO, DB) VALUES (80, 2, 2025, -1);
INSERT INTO CADLIC_PNCP (PK_CADLIC_PNCP, FK_CADLIC, SEQUENCIAL, SITUACAO) VALUES (1, 80, 3, '1');
INSERT INTO CADOBRAMEDICAO (PK_CADOBRAMEDICAO, DB, NUMOBRA, NUMMED, MEDICAO, VALOR, PERCMED, DTMED, ASSINATURADIGITAL, ID_ARQUIVO, ID_ARQUIVO_TCE, ID_FX_ARQUIVO, ID_FX_ARQUIVO_TCE)
  VALUES (1, -1, 100, 30, 1, 100, 10, 'YYYY-02-10', 'S', 40, NULL, 60, NULL);
INSERT INTO CADOBRAMEDICAO (PK_CADOBRAMEDICAO, DB, NUMOBRA, NUMMED, MEDICAO, VALOR, PERCMED, DTMED, ASSINATURADIGITAL, ID_ARQUIVO, ID_ARQUIVO_TCE, ID_FX_ARQUIVO, ID_FX_ARQUIVO_TCE)
  VALUES (2, -1, 100, 31, 2, 200, 20, 'YYYY-03-05', 'S', 41, NULL, 61, 62);
INSERT INTO CADOBRAMEDICAO (PK_CADOBRAMEDICAO, DB, NUMOBRA, NUMMED, MEDICAO, VALOR, PERCMED, DTMED) VALUES (3, -1, 200, 32, 1, 50, 5.5, 'YYYY-03-15');
INSERT INTO CADOBRAMEDICAO (PK_CADOBRAMEDICAO, DB, NUMOBRA, NUMMED, MEDICAO, VALOR, PERCMED, DTMED) VALUES (4, -1, 300, 33, 1, 5, 50, 'YYYY-03-15');
INSERT INTO CADFISCAL (PK_CADFISCAL, CODIGO, NOME, CPF, CREA, CAU, DB) VALUES (1, 5, 'ANA', '123.456.789-01', '1234-D', 'A999', -1);
INSERT INTO CADFISCAL (PK_CADFISCAL, CODIGO, NOME, CPF, CREA, CAU, DB) VALUES (2, 6, 'BRUNO', NULL, '', NULL, -1);
INSERT INTO CADOBRAFISCAL (PK_CADOBRAFISCAL, FK_CADOBRA, FK_CADFISCAL, ART, ART_RRT_DATA, TIPOTCE, DB) VALUES (1, 1, 1, '555', 'YYYY-03-01', '1 - ART', -1);
INSERT INTO CADOBRAFISCAL (PK_CADOBRAFISCAL, FK_CADOBRA, FK_CADFISCAL, ART, ART_RRT_DATA, TIPOTCE, DB) VALUES (2, 2, 2, '  ', '1899-12-30', NULL, -1);
INSERT INTO CADOBRAFISCAL (PK_CADOBRAFISCAL, FK_CADOBRA, FK_CADFISCAL, ART, ART_RRT_DATA, TIPOTCE, DB) VALUES (3, 4, 1, '556', 'YYYY-04-01', '1', -1);
)SQL");
    // Each YYYY in the script becomes the year, including the one inside the stored portal id of
    // contract 16. Years written as digits stay fixed: the bidding process is of 2025 in each
    // database, so its id ends in 2025 even in the 2024 and 2026 runs.
    return s.replace(QStringLiteral("YYYY"), QString::number(ano));
}

const QStringList kChaves = {QStringLiteral("RolObras"), QStringLiteral("AcompanhamentoObras"),
                             QStringLiteral("RespTecnico")};

// One run of the three works layouts on a database, for March (or another month) of `ano`.
struct Execucao {
    // Both folders are deleted with the object, so files must be read while the Execucao is alive.
    // A QTemporaryDir cannot be copied, which is why geraNoAno fills an object passed by
    // reference.
    QTemporaryDir work, out;
    QStringList status;                  // ELEMENTO|STATUS|REGISTRO
    QStringList erros;                   // SEQ|TIPO|ID|ERRO
    std::map<QString, QString> solucoes; // ERRO -> SOLUCAO of its first row

    // An absent file and an empty one both give an empty array; existe tells them apart where that
    // matters.
    QByteArray arquivo(const char* nome) const {
        QFile f(QDir(out.path()).filePath(QString::fromLatin1(nome)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool existe(const char* nome) const {
        return QFile::exists(QDir(out.path()).filePath(QString::fromLatin1(nome)));
    }
};

using Preparo = std::function<void(TPedidoGeracao&)>;

// Sets up a run, lets the test adjust the request, generates the layouts and copies the results
// into `e`. Rows are appended to status and erros, and the output folder keeps its files, so each
// run needs a fresh Execucao: a second run into the same one would mix both results.
void geraNoAno(Execucao& e, const TempDatabase& db, int ano, int mes = 3, const char* codAudesp = "1001",
               const Preparo& prepara = {}) {
    TesteGeracao g(db, ano, mes);
    // The run's folders are the ones the test reads.
    qputenv("VORM_WORK_DIR", e.work.path().toUtf8());
    g.pedido.pasta = e.out.path() + u'/';
    g.pedido.codAudesp = QString::fromLatin1(codAudesp);
    // The callback comes after the folder and the court code are set and before generation, so it
    // may replace any part of the request. The default argument is an empty std::function, which
    // tests false and is skipped.
    if (prepara)
        prepara(g.pedido);
    g.geraOuFalha(EscolhidosDoMes(g.gerador().Perfil(), kChaves, mes));
    // In the order the layouts ran: the table of the exercises up to 2024 lists the newest first.
    for (const auto& l : g.resultado().status)
        e.status << QStringLiteral("%1|%2|%3").arg(l.ELEMENTO).arg(int(l.STATUS)).arg(l.REGISTRO);
    // With the 2024 rows turned round, RolObras comes first in each year and one expected list
    // serves the three exercises.
    if (ano <= 2024)
        std::reverse(e.status.begin(), e.status.end());
    // The identifying columns are trimmed, so padding does not matter in the expected rows. The
    // solution text is kept as it came, because the tests compare its inner and trailing blanks,
    // and so is the status text, as in " ERRO ".
    for (const TLinhaErroGeracao& x : g.resultado().erros) {
        e.erros << QString::number(x.seq) + u'|' + x.tipo.trimmed() + u'|' + x.id.trimmed() + u'|' +
                       x.erro.trimmed();
        // emplace leaves an existing key alone, so later rows with the same text do not replace
        // the solution. When measurements 1 and 2 both lack the works spreadsheet, the text kept
        // is that of the row listed first.
        e.solucoes.emplace(x.erro.trimmed(), x.solucao);
    }
}

// The stored documents of the direct attachments manager, by id; records every manager built.
struct Gestores {
    // Filled by the test before the run. The managers read this very map and hold no copy, so it
    // must live and stay in place until generation ends.
    std::map<qint64, QByteArray> docs;
    QStringList criados; // TABELA|root folder|key

    // Builds the callback that switches the file server and the permission on and makes the run
    // use managers over `docs`. The lambdas capture `this`, so the Gestores must outlive the run.
    Preparo diretos() {
        return [this](TPedidoGeracao& p) {
            p.anexos.usaServidorArquivos = [] { return true; };
            p.anexos.permissao = [] { return true; };
            p.anexos.criaGestor = [this](const TRegistroAnexos& r) -> std::unique_ptr<IGestorAnexos> {
                // Noted at each creation, repeats included, hence the removeDuplicates in the
                // tests. Works 7 in 2026 gives "CADOBRA|Base -1 Obra Número 7 2026|NUMERO = 7";
                // several key conditions would be joined by commas.
                criados << r.tabela + u'|' + r.pastaRaiz + u'|' + r.chave.join(u',');
                struct Gestor : IGestorAnexos {
                    const std::map<qint64, QByteArray>* docs;
                    std::optional<QByteArray> GetArquivo(qint64 id) override {
                        // An id without an entry gives nullopt, the answer for a document the
                        // store does not have, as opposed to one stored with empty content.
                        const auto i = docs->find(id);
                        return i == docs->end() ? std::nullopt : std::optional<QByteArray>(i->second);
                    }
                };
                auto g = std::make_unique<Gestor>();
                g->docs = &docs;
                return g;
            };
        };
    }
};

// A document-flow client: integrated through the suite's file API (signing service) or only with
// the file server enabled (documents signed in the suite: none go with the records).
struct Fluxo : IFluxoAnexos {
    // The test turns this off between two runs. The callback returns the same shared object each
    // time, so the second run sees the new value without a new callback.
    bool api = true;
    std::map<qint64, QByteArray> docs; // an empty content counts as nothing downloaded
    bool Integrado() override { return false; }
    // Stays true whatever `api` says, so with `api` off the document flow is still the attachment
    // source and only the delivery of documents changes.
    bool HabilitaServidorArquivos() override { return true; }
    bool IntegradoAPIArquivos() override { return api; }
    bool AssinarDocumentos() override { return false; }
    // Gives two kinds of failure: an id missing from `docs` returns nullopt, an id with empty
    // content returns an empty array. The document-flow test uses both, ids 22 and 62, and expects
    // the same outcome, the element left out.
    std::optional<QByteArray> DownloadArquivo(qint64 id) override {
        const auto i = docs.find(id);
        return i == docs.end() ? std::nullopt : std::optional<QByteArray>(i->second);
    }
};

// "member=bytes" of each member of an archive, or "-" when the archive was not written.
QStringList membros(const Execucao& e, const char* arquivo) {
    // The "-" keeps two outcomes apart that would otherwise look alike: an archive that was not
    // written, and one written without members, which gives an empty list.
    if (!e.existe(arquivo))
        return {QStringLiteral("-")};
    QStringList r;
    for (const auto& [nome, bytes] : MembrosZip(QDir(e.out.path()).filePath(QString::fromLatin1(arquivo))))
        r << nome + u'=' + QString::fromLatin1(bytes);
    return r;
}

using Campos = std::vector<std::pair<const char*, QByteArray>>;

// Builds one record with the layout of the generated files: CRLF line ends, one tab before the
// record, two before each field, fields in the given order. Values go in unescaped, so a caller
// would have to pass markup characters already escaped. The record opens with its own line break
// and ends without one, so records can follow each other directly.
QByteArray registroDe(const char* nome, const Campos& campos) {
    QByteArray r = QByteArray("\r\n\t<") + nome + '>';
    for (const auto& [n, v] : campos)
        r += QByteArray("\r\n\t\t<") + n + '>' + v + "</" + n + '>';
    return r + "\r\n\t</" + nome + '>';
}

// How a contract is identified in each exercise: 2024 by its court number; later by portal id,
// number and year (2025 and 2026 differ only in the id's separator, worked into `pncp`).
void contrato(Campos& c, int ano, const char* sacop, const QByteArray& pncp, const QByteArray& anoContrato,
              const QByteArray& licitacao = {}, bool rol = false) {
    // In 2024 the court number is the only contract field, and the portal id, the year, the
    // bidding id and `rol` are ignored. The callers can therefore pass the same arguments for each
    // exercise.
    if (ano <= 2024) {
        c.push_back({"contrato", sacop});
        return;
    }
    c.push_back({"idcontratopncp", pncp});
    // The order of the pushes is the order in the file. In RolObras of 2026 the bidding process id
    // comes between the contract's id and its type; 2025 has the type but no bidding id, and the
    // two other layouts have neither.
    if (rol && ano >= 2026)
        c.push_back({"idcontratacaopncp", licitacao});
    // The type is "01" even for works 8, which has no contract: its id, number and year are empty,
    // but this field is not.
    if (rol)
        c.push_back({"tipoinstrumentocontratacao", "01"});
    c.push_back({"numinstrumentocontratual", sacop});
    c.push_back({"anoinstrumentocontratual", anoContrato});
}

// For contract 15, whose id is put together from its publication, 2025 gives
// "11111111000111-2-000007-2025" and 2026 "11111111000111-2-000007/2026". Contract 16 does not use
// it: its id is stored ready-made and keeps its "/" in both years.
QByteArray sep(int ano) {
    return ano >= 2026 ? "/" : "-";
}

// The expected RolObras.xml for March. The layout writes one record per contract of a works, so
// works 7 comes twice, differing only in its contract fields, and works 8 once without a contract.
QByteArray rolObras(int ano) {
    const QByteArray y = QByteArray::number(ano);
    const auto obra7 = [&](const char* sacop, const QByteArray& pncp, const QByteArray& lic) {
        Campos c{{"cnpj", "11111111000111"}};
        contrato(c, ano, sacop, pncp, y, lic, true);
        // The values show the conversions. CEP "76.950-000" loses its punctuation, the process
        // "123" is filled with zeros to 16 digits, 1234.5 gets two decimals, and the latitude
        // -8.76543 becomes -8.77. The longitude -63.905 lies halfway and is expected as -63.90,
        // not -63.91. The type "1 - PONTE" gives "01" in 2024 and "1 ", with its blank, from 2025
        // on.
        c.insert(c.end(), {{"bem", "RUA A, 10"},
                           {"desc", "PONTE"},
                           {"tipo", ano <= 2024 ? "01" : "1 "},
                           {"unidmedida", "2"},
                           {"tamanho", "1234.50"},
                           {"setor", "03"},
                           {"tiposerv", "1"},
                           {"qtdeend", "01"},
                           {"endereco", "RUA A, 10"},
                           {"bairro", "CENTRO"},
                           {"municipio", "PORTO VELHO"},
                           {"cep", "76950000"},
                           {"lat", "-8.77"},
                           {"long", "-63.90"},
                           {"linkpub", ""},
                           {"cei", "123456789012"},
                           {"munibge", "1100205"},
                           {"processo", "0000000000000123"},
                           {"anoproc", y},
                           {"planlic", ""},
                           {"planven", ""}});
        // The two project elements exist from 2025 on and close the record; the 2024 file ends
        // with planven.
        if (ano >= 2025)
            c.insert(c.end(), {{"projcontratante", ""}, {"projcontratada", ""}});
        return registroDe("RolObras", c);
    };
    Campos w8{{"cnpj", "22222222000122"}};
    contrato(w8, ano, "", "", "", "", true);
    // What a missing value looks like depends on the field: texts are empty, amounts and
    // coordinates "0.00", codes and the CEP zeros in their full width, the process 16 zeros and
    // its year "0000". The city and its code are filled even here, because they come from the
    // client's row and not from the works.
    w8.insert(w8.end(), {{"bem", ""},
                         {"desc", "ESCOLA"},
                         {"tipo", ano <= 2024 ? "00" : ""},
                         {"unidmedida", "0"},
                         {"tamanho", "0.00"},
                         {"setor", "00"},
                         {"tiposerv", "0"},
                         {"qtdeend", "01"},
                         {"endereco", ""},
                         {"bairro", ""},
                         {"municipio", "PORTO VELHO"},
                         {"cep", "00000000"},
                         {"lat", "0.00"},
                         {"long", "0.00"},
                         {"linkpub", ""},
                         {"cei", ""},
                         {"munibge", "1100205"},
                         {"processo", "0000000000000000"},
                         {"anoproc", "0000"},
                         {"planlic", ""},
                         {"planven", ""}});
    if (ano >= 2025)
        w8.insert(w8.end(), {{"projcontratante", ""}, {"projcontratada", ""}});
    // The document's date is the last day of the month. It is fixed to March, so the three
    // builders only match runs made with the default month.
    const QByteArray mesAno = y + "-03-31";
    // The bidding id of contract 15 comes from the process it is linked to: entity 2, sequence 3,
    // year 2025, hence "22222222000122-1-000003/2025". Its "/" can be fixed because contrato
    // writes this field only from 2026 on. Contract 16 has no process and passes an empty text.
    return documento(mesAno.constData(),
                     {obra7("15", "11111111000111-2-000007" + sep(ano) + y, "22222222000122-1-000003/2025"),
                      obra7("16", "99999999000199-2-000001/" + y, ""), registroDe("RolObras", w8)});
}

QByteArray acompanhamento(int ano) {
    const QByteArray y = QByteArray::number(ano);
    const auto med2 = [&](const char* sacop, const QByteArray& pncp) {
        Campos c{{"cnpj", "11111111000111"}};
        contrato(c, ano, sacop, pncp, y);
        // February's measurement 1 gets no record in March but counts in the totals: 100 + 200 =
        // 300.00, and 300 of the works' 1000 is 30.00 percent. The plain percentage, 20.00, is the
        // one stored with measurement 2.
        c.insert(c.end(), {{"situacao", "01"},
                           {"medicaonum", "2"},
                           {"medicaoval", "200.00"},
                           {"medicaoperc", "20.00"},
                           {"medicaodata", y + "-03-05"},
                           {"medicaovalac", "300.00"},
                           {"medicaopercac", "30.00"},
                           {"processo", "0000000000000123"},
                           {"anoproc", y},
                           {"relfot", ""},
                           {"planobra", ""}});
        return registroDe("AcompanhamentoObras", c);
    };
    Campos m3{{"cnpj", "22222222000122"}};
    contrato(m3, ano, "", "", "");
    // Here the stored percentage 5.5 is written as "5.50", while the status, missing in the works
    // register, stays empty and is not filled with zeros.
    m3.insert(m3.end(), {{"situacao", ""},
                         {"medicaonum", "1"},
                         {"medicaoval", "50.00"},
                         {"medicaoperc", "5.50"},
                         {"medicaodata", y + "-03-15"},
                         {"medicaovalac", "0.00"},
                         {"medicaopercac", "0.00"},
                         {"processo", "0000000000000000"},
                         {"anoproc", "0000"},
                         {"relfot", ""},
                         {"planobra", ""}});
    const QByteArray mesAno = y + "-03-31";
    return documento(mesAno.constData(),
                     {med2("15", "11111111000111-2-000007" + sep(ano) + y),
                      med2("16", "99999999000199-2-000001/" + y), registroDe("AcompanhamentoObras", m3)});
}

QByteArray respTecnico(int ano) {
    const QByteArray y = QByteArray::number(ano);
    const auto ana = [&](const char* sacop, const QByteArray& pncp) {
        Campos c{{"cnpj", "11111111000111"}};
        contrato(c, ano, sacop, pncp, y);
        // Ana has both registrations and the CREA one wins: artregistro is "1234-D" with council
        // "1", and her CAU number does not appear. The type "1 - ART" is cut down to its code.
        c.insert(c.end(), {{"processo", "0000000000000123"},
                           {"anoproc", y},
                           {"arttipo", "1"},
                           {"artnum", "555"},
                           {"artdata", y + "-03-01"},
                           {"artcpf", "12345678901"},
                           {"artregistro", "1234-D"},
                           {"artconselho", "1"}});
        return registroDe("RespTecnico", c);
    };
    Campos bruno{{"cnpj", "22222222000122"}};
    contrato(bruno, ano, "", "", "");
    // Bruno has neither registration, which gives an empty number with council "2". His ART keeps
    // its two blanks, and the stored date 1899-12-30 is written as it is; only a null date becomes
    // 0000-00-00, as the hostile text test shows.
    bruno.insert(bruno.end(), {{"processo", "0000000000000000"},
                               {"anoproc", "0000"},
                               {"arttipo", ""},
                               {"artnum", "  "},
                               {"artdata", "1899-12-30"},
                               {"artcpf", "00000000000"},
                               {"artregistro", ""},
                               {"artconselho", "2"}});
    const QByteArray mesAno = y + "-03-31";
    return documento(mesAno.constData(),
                     {ana("15", "11111111000111-2-000007" + sep(ano) + y),
                      ana("16", "99999999000199-2-000001/" + y), registroDe("RespTecnico", bruno)});
}

// Holds one filled database per exercise, shared by the tests because they only need the script's
// rows as they are. A test that changes rows or tables creates its own TempDatabase, otherwise the
// tests after it would see the change.
class ObrasTest : public ::testing::Test {
protected:
    // GoogleTest calls this once, before the first test of the class. Only these three years get a
    // database: bancos[ano] with another year would insert a null pointer, which the tests
    // dereference.
    static void SetUpTestSuite() {
        for (int ano : {2024, 2025, 2026}) {
            bancos[ano] = new TempDatabase();
            bancos[ano]->exec(fixtura(ano));
        }
    }
    static void TearDownTestSuite() {
        for (auto& [ano, db] : bancos)
            delete db;
        // Emptying the map leaves no pointers to deleted databases behind if the suite is set up
        // again in the same process, as with a repeated run.
        bancos.clear();
    }
    static std::map<int, TempDatabase*> bancos;
};
std::map<int, TempDatabase*> ObrasTest::bancos;

TEST_F(ObrasTest, EachExerciseWritesItsThreeFilesByteForByte) {
    for (int ano : {2024, 2025, 2026}) {
        SCOPED_TRACE(ano);
        Execucao e;
        geraNoAno(e, *bancos[ano], ano);
        EXPECT_EQ(e.arquivo("RolObras.xml"), rolObras(ano));
        EXPECT_EQ(e.arquivo("AcompanhamentoObras.xml"), acompanhamento(ano));
        EXPECT_EQ(e.arquivo("RespTecnico.xml"), respTecnico(ano));
        // Works 8 misses register fields and Bruno his record: both layouts show an error; the
        // measurements are not checked without an attachment source.
        EXPECT_EQ(e.status,
                  QStringList({"RolObras|0| ERRO ", "AcompanhamentoObras|1|3", "RespTecnico|0| ERRO "}));
        // Without an attachment source the archives come empty; the projects' only from 2025 on.
        const QStringList projetos = ano <= 2024 ? QStringList{"-"} : QStringList{};
        // An empty list means the archive exists without members. The 2024 projects archives are
        // expected as "-", not written at all, since that layout has no project elements.
        EXPECT_EQ(membros(e, "PlanLicitacao.zip"), QStringList());
        EXPECT_EQ(membros(e, "PlanVencedora.zip"), QStringList());
        EXPECT_EQ(membros(e, "ProjContratante.zip"), projetos);
        EXPECT_EQ(membros(e, "ProjContratada.zip"), projetos);
        EXPECT_EQ(membros(e, "RelatorioFot.zip"), QStringList());
        EXPECT_EQ(membros(e, "PlanObra.zip"), QStringList());
    }
}

TEST_F(ObrasTest, DirectManagerDeliversEachDocumentInItsArchive) {
    for (int ano : {2024, 2025, 2026}) {
        SCOPED_TRACE(ano);
        Gestores g;
        // Ids 11, 12 and 13 are the documents of works 7, and 41 is the photo report of
        // measurement 2. Its contracted project has a null id, so that element stays empty. Id 40
        // belongs to February's measurement, which is not listed, and needs no entry.
        g.docs = {{11, "LIC-11"}, {12, "VEN-12"}, {13, "CTT-13"}, {41, "FOTO-41"}};
        Execucao e;
        geraNoAno(e, *bancos[ano], ano, 3, "1001", g.diretos());

        const QByteArray rol = e.arquivo("RolObras.xml");
        // The names are built from the works' NUMERO, 7, and not from its primary key, 1. The
        // measurement's document below takes its NUMMED, 31, and not its MEDICAO, 2.
        EXPECT_TRUE(rol.contains("<planlic>PK_7_LIC.xlsx</planlic>\r\n\t\t<planven>PK_7_VEN.xlsx</planven>"));
        EXPECT_EQ(
            rol.contains(
                "<projcontratante>PK_7_CTT.PDF</projcontratante>\r\n\t\t<projcontratada></projcontratada>"),
            ano >= 2025);
        EXPECT_EQ(rol.count("<planlic></planlic>"), 1); // works 8 has no documents
        EXPECT_EQ(membros(e, "PlanLicitacao.zip"), QStringList({"PK_7_LIC.xlsx=LIC-11"}));
        EXPECT_EQ(membros(e, "PlanVencedora.zip"), QStringList({"PK_7_VEN.xlsx=VEN-12"}));
        EXPECT_EQ(membros(e, "ProjContratante.zip"),
                  ano >= 2025 ? QStringList({"PK_7_CTT.PDF=CTT-13"}) : QStringList({"-"}));
        EXPECT_EQ(membros(e, "ProjContratada.zip"), ano >= 2025 ? QStringList() : QStringList({"-"}));

        const QByteArray acomp = e.arquivo("AcompanhamentoObras.xml");
        // Measurement 2 has one record per contract, so the name appears twice in the file, while
        // the archive holds the document once.
        EXPECT_EQ(acomp.count("<relfot>PK_31_FOTO.pdf</relfot>\r\n\t\t<planobra></planobra>"), 2);
        EXPECT_EQ(membros(e, "RelatorioFot.zip"), QStringList({"PK_31_FOTO.pdf=FOTO-41"}));
        EXPECT_EQ(membros(e, "PlanObra.zip"), QStringList());
        // Only works 7 has a number and documents: one manager, its folder named as the store names it.
        const QString pasta = QStringLiteral("CADOBRA|Base -1 Obra Número 7 %1|NUMERO = 7").arg(ano);
        g.criados.removeDuplicates();
        EXPECT_EQ(g.criados, QStringList({pasta}));

        // The spreadsheets are checked now: works 8 misses both, measurement 2 its works spreadsheet
        // (one row for its two records), measurement 1 of works 8 both.
        // (The log keeps its rows in SEQ and ID order.)
        EXPECT_EQ(e.erros.filter(QStringLiteral("PLANILHA")),
                  QStringList({"3|ACOMPANHAMENTOOBRA.xml|1|\"PLANILHA DA OBRA\" NÃO FOI INFORMADA.",
                               "3|ACOMPANHAMENTOOBRA.xml|2|\"PLANILHA DA OBRA\" NÃO FOI INFORMADA.",
                               "3|ROLOBRAS.xml|8|\"PLANILHA DA OBRA LICITAÇÃO\" NÃO FOI INFORMADA.",
                               "3|ROLOBRAS.xml|8|\"PLANILHA DA OBRA VENCEDOR\" NÃO FOI INFORMADA."}));
        EXPECT_EQ(
            e.erros.filter(QStringLiteral("FOTOGRÁFICO")),
            QStringList(
                {"3|ACOMPANHAMENTOOBRA.xml|1|\"RELATÓRIO FOTOGRÁFICO DA MEDIÇÃO\" NÃO FOI INFORMADA."}));
        // AcompanhamentoObras is a success with 3 records when there is no attachment source. Here
        // the same records make it an error, because the missing documents are now checked.
        EXPECT_EQ(e.status,
                  QStringList({"RolObras|0| ERRO ", "AcompanhamentoObras|0| ERRO ", "RespTecnico|0| ERRO "}));
        const QString cr = QStringLiteral("\r");
        EXPECT_EQ(e.solucoes["\"PLANILHA DA OBRA VENCEDOR\" NÃO FOI INFORMADA."],
                  "CADASTRO DE OBRAS. " + cr + " OBRA NÚMERO: 8" + cr + " ENTIDADE: 2" + cr +
                      " MÓDULO CONTAS => CADASTRO DE OBRAS => ABA TCE => BOTÃO \"TCE RO ZI72 - PLANILHAS\" " +
                      cr +
                      " Utilizar FILESERVER OU TREVANT: Habilitará o botão acima para salvar os arquivos. ");
        EXPECT_EQ(e.solucoes["\"RELATÓRIO FOTOGRÁFICO DA MEDIÇÃO\" NÃO FOI INFORMADA."],
                  "CADASTRO DE OBRAS/MEDIÇÕES. " + cr + " MEDIÇÃO NÚMERO: 1" + cr + " OBRA NÚMERO: 8" + cr +
                      " ENTIDADE: 2" + cr +
                      " MÓDULO CONTAS => CADASTRO DE OBRAS => MEDIÇÃO => BOTÃO \"TCE RO ZI72 - PLANILHAS\" " +
                      cr +
                      " Utilizar FILESERVER OU TREVANT: Habilitará o botão acima para salvar os arquivos. ");
    }
}

// A works without a number has no manager: its element stays empty and no document is fetched for
// it, even one whose id the store knows.
TEST_F(ObrasTest, WorksWithoutNumberGetsNoDocument) {
    TempDatabase db;
    // Works 8 gets number 0 and the id 12, which the store does have. If the number were not
    // checked, the document would be delivered under a name beginning with "PK_0_", and the checks
    // below would show it.
    db.exec(fixtura(2026) +
            QStringLiteral("UPDATE CADOBRA SET NUMERO = 0, ID_ARQUIVO = 12 WHERE PK_CADOBRA = 2;\n"));
    Gestores g;
    g.docs = {{11, "LIC-11"}, {12, "VEN-12"}};
    Execucao e;
    geraNoAno(e, db, 2026, 3, "1001", g.diretos());
    const QByteArray rol = e.arquivo("RolObras.xml");
    EXPECT_EQ(rol.count("<planlic></planlic>"), 1);
    EXPECT_FALSE(rol.contains("PK_0_"));
    EXPECT_EQ(membros(e, "PlanLicitacao.zip"), QStringList({"PK_7_LIC.xlsx=LIC-11"}));
    EXPECT_EQ(membros(e, "PlanVencedora.zip"), QStringList({"PK_7_VEN.xlsx=VEN-12"}));
    g.criados.removeDuplicates();
    EXPECT_EQ(g.criados, QStringList({"CADOBRA|Base -1 Obra Número 7 2026|NUMERO = 7"}));
}

TEST_F(ObrasTest, DocumentFlowDocumentsOnlyWhenSignedThroughTheService) {
    for (int ano : {2025, 2026}) {
        SCOPED_TRACE(ano);
        // 22 and 62 bring nothing (a failed download, an empty file): their elements are left out.
        auto fluxo = std::make_shared<Fluxo>();
        // Ids 21 to 23 are documents of works 7, 61 and 62 those of measurement 2. They come from
        // the ID_FX columns, not from the ID_ARQUIVO ones the direct manager uses.
        fluxo->docs = {{21, "FX-21"}, {23, "FX-23"}, {61, "FX-61"}, {62, ""}};
        const Preparo preparo = [fluxo](TPedidoGeracao& p) { p.anexos.fluxo = [fluxo] { return fluxo; }; };
        Execucao e;
        geraNoAno(e, *bancos[ano], ano, 3, "1001", preparo);
        const QByteArray rol = e.arquivo("RolObras.xml");
        // Two cases stand side by side here. projcontratada has no id and is written empty, while
        // planven has id 22, whose download fails, and is left out altogether, so projcontratante
        // follows planlic directly.
        EXPECT_EQ(
            rol.count(
                "<planlic>PK_7_LIC.xlsx</planlic>\r\n\t\t<projcontratante>PK_7_CTT.PDF</projcontratante>"
                "\r\n\t\t<projcontratada></projcontratada>"),
            2);
        EXPECT_FALSE(rol.contains("<planven>"));
        EXPECT_EQ(rol.count("<planlic>"), 2); // works 8 is not signed: no document elements at all
        EXPECT_EQ(membros(e, "PlanLicitacao.zip"), QStringList({"PK_7_LIC.xlsx=FX-21"}));
        EXPECT_EQ(membros(e, "PlanVencedora.zip"), QStringList());
        EXPECT_EQ(membros(e, "ProjContratante.zip"), QStringList({"PK_7_CTT.PDF=FX-23"}));
        const QByteArray acomp = e.arquivo("AcompanhamentoObras.xml");
        // The closing tag right after relfot proves that planobra is left out, since its document,
        // 62, came empty.
        EXPECT_EQ(acomp.count("<relfot>PK_31_FOTO.pdf</relfot>\r\n\t</AcompanhamentoObras>"), 2);
        EXPECT_EQ(acomp.count("<relfot>"), 2);
        EXPECT_EQ(membros(e, "RelatorioFot.zip"), QStringList({"PK_31_FOTO.pdf=FX-61"}));
        // The document-flow ids are the ones checked.
        EXPECT_EQ(e.erros.filter(QStringLiteral("PLANILHA DA OBRA ")).size(), 2);
        // Measurement 2 is not reported although document 62 came empty: its ids are filled in,
        // and that is what the check looks at.
        EXPECT_EQ(e.erros.filter(QStringLiteral("ACOMPANHAMENTOOBRA")).size(), 2); // measurement 1 of works 8

        // Signed in the suite: the source is still the document-flow server, but no document goes.
        fluxo->api = false;
        // A separate object keeps the first run's files and log rows out of these checks.
        Execucao sem;
        geraNoAno(sem, *bancos[ano], ano, 3, "1001", preparo);
        EXPECT_FALSE(sem.arquivo("RolObras.xml").contains("<planlic>"));
        EXPECT_FALSE(sem.arquivo("AcompanhamentoObras.xml").contains("<relfot>"));
        EXPECT_EQ(membros(sem, "PlanLicitacao.zip"), QStringList());
        // The blank at the end of the filter matters: it matches the bidding and winner
        // spreadsheets of works 8, but not the measurements' "PLANILHA DA OBRA", where a quote
        // mark follows the last word.
        EXPECT_EQ(sem.erros.filter(QStringLiteral("PLANILHA DA OBRA ")).size(), 2);
    }
}

TEST_F(ObrasTest, RecordChecksWithoutAttachmentSource) {
    Execucao e;
    geraNoAno(e, *bancos[2026], 2026);
    // The third column is the works' number, 8, for fields of the works and of its inspector link,
    // but the inspector's code, 6, for the two fields kept in the inspector's own register.
    const QStringList esperados = {
        "3|ROLOBRAS.xml|8|LOCALIZAÇÃO DA OBRA VAZIA",
        "3|ROLOBRAS.xml|8|TIPO DA OBRA VAZIA",
        "3|ROLOBRAS.xml|8|UNIDADE DE MEDIDA DA OBRA VAZIA",
        "3|ROLOBRAS.xml|8|QUANTIDADE DE MEDIDA DA OBRA VAZIA",
        "3|ROLOBRAS.xml|8|BAIRRO DA OBRA VAZIA",
        "3|ROLOBRAS.xml|8|CEP DA OBRA VAZIA",
        "3|ROLOBRAS.xml|8|LATITUDE INICIAL DA OBRA VAZIA",
        "3|ROLOBRAS.xml|8|LONGITUDE INICIAL DA OBRA VAZIA",
        "3|ROLOBRAS.xml|8|NÚMERO CEI (CADASTRO ESPECÍFICO DO INSS) DA OBRA VAZIA",
        "3|RESPTECNICO.xml|8|Número da ART não foi informado.",
        "3|RESPTECNICO.xml|8|Data de Registro da ART não foi informado.",
        "3|RESPTECNICO.xml|8|Campo TIPO não foi informado.",
        "3|RESPTECNICO.xml|6|Campo CPF do Fiscal não foi informado.",
        "3|RESPTECNICO.xml|6|Campo CREA ou CAU do Fiscal não foi informado.",
    };
    for (const QString& x : esperados)
        EXPECT_EQ(e.erros.count(x), 1) << x.toStdString();
    // Null columns in each file's rows: one empty-tag row per file, nothing else.
    for (const char* legenda : {"ROL DE OBRAS", "ACOMPANHAMENTO DE OBRAS", "RESPONSÁVEL TÉCNICO"})
        EXPECT_EQ(e.erros.count(
                      QStringLiteral("1|%1.xml|0|EXISTEM TAGS VAZIAS :%1").arg(QString::fromUtf8(legenda))),
                  1)
            << legenda;
    // The loops above only prove that each expected row is there once. The total, 14 record rows
    // plus 3 empty-tag rows, proves that nothing else was logged.
    EXPECT_EQ(e.erros.size(), esperados.size() + 3);

    const QString cr = QStringLiteral("\r");
    EXPECT_EQ(e.solucoes["LOCALIZAÇÃO DA OBRA VAZIA"],
              "CADASTRO DE OBRAS. " + cr + " OBRA NÚMERO: 8" + cr + " ENTIDADE: 2");
    // The blanks around the carriage returns are part of the text and differ between messages:
    // this one has none before "OBRA NÚMERO", the one above has one.
    EXPECT_EQ(e.solucoes["TIPO DA OBRA VAZIA"],
              "CADASTRO DE OBRAS. " + cr + "OBRA NÚMERO: 8" + cr + " ENTIDADE: 2");
    EXPECT_EQ(e.solucoes["UNIDADE DE MEDIDA DA OBRA VAZIA"],
              "CADASTRO DE OBRAS >> ABA ESPECIFICAÇÕES. " + cr + "OBRA NÚMERO: 8" + cr + " ENTIDADE: 2");
    EXPECT_EQ(e.solucoes["Campo TIPO não foi informado."],
              "CADASTRO DE OBRAS/FISCAIS DA OBRA . " + cr + " OBRA NÚMERO: 8" + cr + " CÓDIGO DO FISCAL: 6" +
                  cr + " NOME DO FISCAL: BRUNO" + cr + " ENTIDADE: 2" + cr +
                  " MÓDULO CONTAS => CADASTRO DE OBRAS => BOTÃO FISCAIS.");
    EXPECT_EQ(
        e.solucoes["Campo CPF do Fiscal não foi informado."],
        "CADASTRO DE FISCAIS DE OBRA . " + cr + " CÓDIGO DO FISCAL: 6" + cr + " NOME DO FISCAL: BRUNO" + cr +
            " ENTIDADE: 2" + cr +
            " MÓDULO CONTAS => MENU CADASTROS AUXILIARES => SUBMENU CADASTRO DE OBRAS => SUBMENU CADASTRO DE "
            "FISCAIS DE OBRA.");
}

TEST_F(ObrasTest, ScopeAndEmptyMonths) {
    struct Caso {
        const char* nome;
        int mes;
        const char* codAudesp;
        QStringList status;
    } casos[] = {
        // Works 9 (court code 2002) alone: one works, its measurement, no inspector.
        {"outro codigo",
         3,
         "2002",
         {"RolObras|0| ERRO ", "AcompanhamentoObras|1|1", "RespTecnico|3| VAZIO "}},
        // Blank court code: every entity (works 7 twice, 8, 9).
        {"sem codigo", 3, "  ", {"RolObras|0| ERRO ", "AcompanhamentoObras|1|4", "RespTecnico|0| ERRO "}},
        // April: works 10 and Ana on it, no measurement.
        {"abril", 4, "1001", {"RolObras|0| ERRO ", "AcompanhamentoObras|3| VAZIO ", "RespTecnico|1|1"}},
        {"sem obras",
         6,
         "1001",
         {"RolObras|3| VAZIO ", "AcompanhamentoObras|3| VAZIO ", "RespTecnico|3| VAZIO "}},
    };
    // In the expected rows 1 is a success followed by the record count, 0 an error and 3 an empty
    // layout. With a blank court code the 4 measurement records are measurement 2 of works 7 under
    // two contracts and one each for works 8 and 9.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Execucao e;
        geraNoAno(e, *bancos[2025], 2025, c.mes, c.codAudesp);
        EXPECT_EQ(e.status, c.status);
        // A month without works writes no XML file, but its archives are still created, without
        // members: membros gives an empty list for them and not "-".
        if (c.mes == 6) {
            EXPECT_FALSE(e.existe("RolObras.xml"));
            EXPECT_FALSE(e.existe("AcompanhamentoObras.xml"));
            EXPECT_FALSE(e.existe("RespTecnico.xml"));
            for (const char* zip : {"PlanLicitacao.zip", "PlanVencedora.zip", "ProjContratante.zip",
                                    "ProjContratada.zip", "RelatorioFot.zip", "PlanObra.zip"})
                EXPECT_EQ(membros(e, zip), QStringList()) << zip;
        }
    }
}

// The suite's database holds the works inspectors with the columns the Parts name and no key of
// ours: the inspectors' file is written all the same, in the same order.
TEST_F(ObrasTest, InspectorsWithoutAKeyColumnOfOurs) {
    TempDatabase db;
    db.exec(fixtura(2026));
    // The table is rebuilt without PK_CADOBRAFISCAL by way of a second one that holds the rows
    // while the original is dropped. The closing SELECT * relies on both tables declaring the same
    // columns in the same order.
    db.exec(QStringLiteral(
        "CREATE TABLE CADOBRAFISCAL2 (FK_CADOBRA INTEGER, FK_CADFISCAL INTEGER, ART VARCHAR(30),\n"
        "  ART_RRT_DATA DATE, TIPOTCE VARCHAR(10), DB INTEGER);\n"
        "INSERT INTO CADOBRAFISCAL2 SELECT FK_CADOBRA, FK_CADFISCAL, ART, ART_RRT_DATA, TIPOTCE, DB FROM "
        "CADOBRAFISCAL;\n"
        "DROP TABLE CADOBRAFISCAL;\n"
        "CREATE TABLE CADOBRAFISCAL (FK_CADOBRA INTEGER, FK_CADFISCAL INTEGER, ART VARCHAR(30),\n"
        "  ART_RRT_DATA DATE, TIPOTCE VARCHAR(10), DB INTEGER);\n"
        "INSERT INTO CADOBRAFISCAL SELECT * FROM CADOBRAFISCAL2;\n"));
    Execucao e;
    geraNoAno(e, db, 2026);
    EXPECT_EQ(e.status,
              QStringList({"RolObras|0| ERRO ", "AcompanhamentoObras|1|3", "RespTecnico|0| ERRO "}));
    // The expected bytes are those of the table with its key, so neither the content nor the order
    // of the records may depend on that column.
    EXPECT_EQ(e.arquivo("RespTecnico.xml"), respTecnico(2026));
}

// Hostile texts in every free-text column, a works numbered 0 and null dates everywhere: every
// file is well-formed, nothing stops the run.
TEST_F(ObrasTest, HostileTextAndMissingValuesNeverBreakTheFiles) {
    for (int ano : {2024, 2025, 2026}) {
        SCOPED_TRACE(ano);
        TempDatabase db;
        db.exec(fixtura(ano));
        {
            // The inner block ends the query and the connection before generation starts, and the
            // Commit makes the changes visible to the run, which reads the database through other
            // connections.
            auto c = db.connect();
            c->Open();
            TFDQuery q(c.get());
            const QString h = TextoHostil();
            // Each text column as long as it takes (their sizes cut the text where it would not fit).
            const struct {
                const char* coluna;
                int tamanho;
            } colunas[] = {{"LOCALIZACAO", 250}, {"DESCRICAO", 1000}, {"TIPO", 30},   {"UNIDADE", 20},
                           {"CATEGORIA", 30},    {"SITUACAO", 30},    {"BAIRRO", 60}, {"CEP", 10},
                           {"NPROLI", 20},       {"CEI_NUM", 20},     {"TIPO_TCE", 2}};
            for (const auto& k : colunas) {
                // A column name cannot be a bound parameter, so it is put into the text from the
                // fixed list above. The hostile value is bound, so its own characters cannot break
                // the statement.
                q.setSQL(QStringLiteral("UPDATE CADOBRA SET %1 = :H").arg(QString::fromLatin1(k.coluna)));
                q.ParamByName("H").setAsString(h.left(k.tamanho));
                q.ExecSQL();
            }
            q.setSQL(QStringLiteral("UPDATE CONTRATOS SET SACOP = :H, ID_PNCP = :H"));
            q.ParamByName("H").setAsString(h.left(20));
            q.ExecSQL();
            q.setSQL(QStringLiteral("UPDATE CADFISCAL SET NOME = :H, CREA = :C, CPF = :C"));
            q.ParamByName("H").setAsString(h.left(80));
            q.ParamByName("C").setAsString(h.left(14));
            q.ExecSQL();
            q.setSQL(QStringLiteral("UPDATE CADOBRAFISCAL SET ART = :H, TIPOTCE = :C, ART_RRT_DATA = NULL"));
            q.ParamByName("H").setAsString(h.left(30));
            q.ParamByName("C").setAsString(h.left(10));
            q.ExecSQL();
            q.setSQL(QStringLiteral(
                "UPDATE CADOBRAMEDICAO SET PERCMED = NULL, VALOR = NULL WHERE PK_CADOBRAMEDICAO = 3"));
            q.ExecSQL();
            // Number 0 does not detach works 8 from its measurement, which is linked by SEQUENCIAL
            // 200. That is why AcompanhamentoObras still counts 3 records below.
            q.setSQL(QStringLiteral("UPDATE CADOBRA SET NUMERO = 0, VALOR = NULL WHERE PK_CADOBRA = 2"));
            q.ExecSQL();
            c->Commit();
        }
        Execucao e;
        geraNoAno(e, db, ano);
        for (const char* nome : {"RolObras.xml", "AcompanhamentoObras.xml", "RespTecnico.xml"}) {
            // Stops the test when a file is missing, since checking its form would then say
            // nothing. XmlMalFormado returns the parse error as text, and an empty text means the
            // file is well-formed.
            ASSERT_TRUE(e.existe(nome)) << nome;
            const QString erro = XmlMalFormado(QDir(e.out.path()).filePath(QString::fromLatin1(nome)));
            EXPECT_TRUE(erro.isEmpty()) << nome << ": " << erro.toStdString();
        }
        EXPECT_EQ(e.status,
                  QStringList({"RolObras|0| ERRO ", "AcompanhamentoObras|1|3", "RespTecnico|0| ERRO "}));
        // A null measurement date is written as no date.
        EXPECT_TRUE(e.arquivo("RespTecnico.xml").contains("<artdata>0000-00-00</artdata>"));
    }
}

} // namespace
