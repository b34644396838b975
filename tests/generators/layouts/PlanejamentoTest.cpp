// The plan and guidelines layouts (PPA, PPAPROG, LDO, LDOPROG and their updates) of the three
// exercises on one small plan, held both in the planning module of 2026 and in the older one.
#include "core/data/ClientDataSet.h"
#include "core/data/FDQuery.h"
#include "generators/2024/dmGerador2024.h"
#include "generators/2025/dmGerador2025.h"
#include "generators/2026/dmGerador2026.h"
#include "generators/common/Execucao.h"
#include "generators/common/GeradorBase.h"
#include "support/Geracao.h"
#include "support/Hostil.h"
#include "support/RegistrosEsperados.h"
#include "support/Zip.h"
#include "tools/banco/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Entity 1 (type 2, court code 1001) runs programmes 0010 (function 10: type 3, two indicators) and
// 0020 (classification 2: type 1); entity 2 (type 1, court code 2002) runs 0040, outside the
// guidelines; entity 3 (court code 3003) runs nothing. The plan law is approved in January of the
// exercise; the update keeps 0010 with new final values (its inclusion valid on 15 January) and
// deletes 0020. The guidelines law has targets 1, 3 and 8 for the exercise. {Y} is the exercise.
const char* kPlano = R"SQL(
INSERT INTO CADCLI (EST, MEXER, EMPRESA, CGC, DB) VALUES ('RO', '{Y}', 1, '11.111.111/0001-11', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (1, 'PREFEITURA', 1001, 2, '11.111.111/0001-11', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (2, 'FUNDO', 2002, 1, '22.222.222/0001-22', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (3, 'CAMARA', 3003, 2, '33.333.333/0001-33', -1);
INSERT INTO TABPROGRAMA (PK_TABPROGRAMA, NOME, TIPO, CLASSIF, OBJETIVO, PUBLICO, JUSTIF) VALUES (1, 'SAUDE - BASICA', 'P', 1, 'OBJETIVO SAUDE', 'POPULACAO', 'DOENCAS');
INSERT INTO TABPROGRAMA (PK_TABPROGRAMA, NOME, TIPO, CLASSIF, OBJETIVO, PUBLICO, JUSTIF) VALUES (2, 'GESTAO', 'O', 2, 'OBJETIVO GESTAO', 'SERVIDORES', 'CUSTOS');
INSERT INTO TABPROGRAMA (PK_TABPROGRAMA, NOME, TIPO, CLASSIF, OBJETIVO, PUBLICO, JUSTIF) VALUES (3, 'OBRAS', 'P', 1, 'OBJ OBRAS', 'MORADORES', 'VIAS');
INSERT INTO TABPROJATIV (PK_TABPROJATIV, PROJATIV, NOME, TIPO) VALUES (1, '2001', 'ACAO', 2);
INSERT INTO LDO_META (COD, ANO, VCRRA) VALUES (1, '{Y}', 1000.5);
INSERT INTO LDO_META (COD, ANO, VCRRA) VALUES (3, '{Y}', 300);
INSERT INTO LDO_META (COD, ANO, VCRRA) VALUES (8, '{Y}', 900);
INSERT INTO LDO_META (COD, ANO, VCRRA) VALUES (19, '1999', 5);
INSERT INTO AUTORCAM (PK_AUTORCAM, TIPOLEI, LEI, DTLEI, DTPUB, DTAPROV, ID_ARQUIVO) VALUES (10, 'PPA', '123/2025', '2025-06-10', '2025-06-15', '{Y}-01-20', 7);
INSERT INTO AUTORCAM (PK_AUTORCAM, TIPOLEI, LEI, DTLEI, DTPUB, LEIVIGMETALDO, TIPOPUB, PROJETO) VALUES (20, 'LDO', '45/2025', '2025-07-01', '2025-07-05', 'S', 2, 'P1');
INSERT INTO PLA_CICLOPPA (PK_PLA_CICLOPPA, ANO1, ANO2, ANO3, ANO4) VALUES (1, 2026, 2027, 2028, 2029);
INSERT INTO PLA_PPA_LISTA_ACOES_DADOS VALUES ('I', NULL, 10, 1, -1, 'S', 'S', '0010', 'SAUDE - BASICA', '10', '301', 1, 1, 100, 1000, 'N', 100, 200, 300, 400, NULL, NULL, NULL, NULL);
INSERT INTO PLA_PPA_LISTA_ACOES_DADOS VALUES ('I', NULL, 10, 1, -1, 'S', 'S', '0020', 'GESTAO', '04', '122', 2, 1, 200, 2000, 'N', 10, 20, 30, 40, NULL, NULL, NULL, NULL);
INSERT INTO PLA_PPA_LISTA_ACOES_DADOS VALUES ('I', NULL, 10, 2, -1, 'S', 'N', '0040', 'OBRAS', '15', '451', 3, 1, 400, 4000, 'N', 1, 1, 1, 1, NULL, NULL, NULL, NULL);
INSERT INTO PLA_PPA_LISTA_ACOES_DADOS VALUES ('A', NULL, 10, 1, -1, 'S', 'S', '0010', 'SAUDE - BASICA', '10', '301', 1, 1, 100, 1000, 'N', 100, 200, 300, 400, 110, 210, 310, 410);
INSERT INTO PLA_PPA_LISTA_ACOES_DADOS VALUES ('A', NULL, 10, 1, -1, 'S', 'S', '0020', 'GESTAO', '04', '122', 2, 1, 200, 2000, 'S', 10, 20, 30, 40, 10, 20, 30, 40);
INSERT INTO PLA_PPACADINDICADOR VALUES (1, 'TAXA DE COBERTURA', 'IBGE');
INSERT INTO PLA_PPACADINDICADOR VALUES (2, 'LEITOS', 'SUS');
INSERT INTO PLA_PPAINDICADOR VALUES (1, 100, 10, 1, 1.5, 2.25);
INSERT INTO PLA_PPAINDICADOR VALUES (2, 100, 10, 2, 10, 20);
INSERT INTO PLA_PPA_LEI_ALT VALUES (1, '{Y}-01-15');
INSERT INTO PLA_PPAMOV VALUES (1, 1);
INSERT INTO PLA_PPAACOESMOV VALUES (1000, 1, 'I');
INSERT INTO PPA_CADASTRO (PK_PPA_CADASTRO, CODLEI, MODULO, TIPO_LANC, ANOINI, ANOFIM, LEI, DTLEI, DTPUBL, ID_ARQUIVO) VALUES (1, 1, 'PPA', 'NV', 2026, 2029, '123/2025', '2025-06-10', '2025-06-15', 5);
INSERT INTO PPA_CADASTRO (PK_PPA_CADASTRO, CODLEI, MODULO, TIPO_LANC, ANOINI, LEI, DTLEI, DTPUBL, VIGINI) VALUES (2, 2, 'LDO', 'NV', {Y}, '45/2025', '2025-07-01', '2025-07-05', '{Y}-01-01');
INSERT INTO PPA_CADASTRO (PK_PPA_CADASTRO, CODLEI, MODULO, TIPO_LANC, LEI, DTLEI, DTPUBL, DTAPROV, DTINIALT, ID_ARQUIVO) VALUES (3, 3, 'ALT', 'AL', '123/2025', '2025-06-10', '2025-06-15', '{Y}-01-20', '{Y}-02-01', 6);
INSERT INTO PPA_PROGRAMA VALUES (11, 1, 1, 'P10', '0010', 1, 'DOENCAS', 'NV', 'S', -1);
INSERT INTO PPA_PROGRAMA VALUES (12, 1, 1, 'P20', '0020', 2, 'CUSTOS', 'IN', 'S', -1);
INSERT INTO PPA_PROGRAMA VALUES (14, 1, 1, 'P40', '0040', 3, 'VIAS', 'NV', 'N', -1);
INSERT INTO PPA_ACOES VALUES (11, 1, 1, 1, '2001', 'P10', '10', 100, 200, 300, 400, 'NV', -1);
INSERT INTO PPA_ACOES VALUES (12, 1, 1, 1, '2002', 'P20', '04', 10, 20, 30, 40, 'NV', -1);
INSERT INTO PPA_ACOES VALUES (14, 1, 1, 2, '2004', 'P40', '15', 1, 1, 1, 1, 'NV', -1);
INSERT INTO PPA_ACOES VALUES (NULL, 3, 3, 1, '2009', 'P10', '10', 0, 0, 0, 0, 'IN', -1);
INSERT INTO PPA_METAS VALUES ('P10', 2, 'LEITOS', 10, 20, 'SUS');
INSERT INTO PPA_METAS VALUES ('P10', 1, 'TAXA DE COBERTURA', 1.5, 2.25, 'IBGE');
INSERT INTO PPA_LISTA_ACOES_DADOS VALUES ('I', NULL, '2001', 'P10', '0010', 'S', 'S', 100, 200, 300, 400);
INSERT INTO PPA_LISTA_ACOES_DADOS VALUES ('I', NULL, '2002', 'P20', '0020', 'S', 'S', 10, 20, 30, 40);
INSERT INTO PPA_LISTA_ACOES_DADOS VALUES ('I', NULL, '2004', 'P40', '0040', 'S', 'N', 1, 1, 1, 1);
INSERT INTO PPA_LISTA_ACOES_DADOS VALUES ('A', NULL, '2001', 'P10', '0010', 'S', 'S', 110, 210, 310, 410);
INSERT INTO PPA_LISTA_ACOES_DADOS VALUES ('A', NULL, '2002', 'P20', '0020', 'S', 'S', 10, 20, 30, 40);
)SQL";

// The default choice of gera. The annual four come first and their updates after them, and
// esperadosJaneiro has one expected file for each of the eight.
const QStringList kChaves = {"ppa",    "ppaprog",    "ldo",    "ldoprog",
                             "ppaatz", "ppaprogatz", "ldoatz", "ldoprogatz"};

// A fresh database per call, owned by the caller. It must outlive the runs made on it, since gera
// takes it by reference.
std::unique_ptr<TempDatabase> banco(int ano, const QString& extra = {}) {
    auto db = std::make_unique<TempDatabase>();
    // The year is put into the plan before extra is appended, so a {Y} inside extra would reach
    // the database as it stands. extra runs after the inserts, which lets its UPDATE statements
    // find their rows.
    db->exec(QString::fromUtf8(kPlano).replace(QStringLiteral("{Y}"), QString::number(ano)) + extra);
    return db;
}

// What a run leaves behind, copied out of the test module so that it can still be compared after
// gera has returned.
struct Resultado {
    // The members of an archive are here too, under archive/member, for example
    // PPADOC.zip/PPADOC_10.PDF, next to the archive itself. A count of entries therefore includes
    // them.
    QMap<QString, QByteArray> arquivos; // every file written, by name
    QStringList erros;                  // TIPO|ID|ERRO
    // In these tests 1|2 is a layout written with a count of 2, 3|VAZIO one with nothing to write,
    // and 0|ERRO one stopped by an error.
    QMap<QString, QString> status;      // key -> STATUS|REGISTRO
};

// Set-up of the module before the run (the attachments source of a test).
using Ajuste = std::function<void(TesteGeracao&)>;

// Runs the chosen layouts for one entity and month, then gathers files, errors and status. The
// well-formedness check is built in, so a test that looks at one value still covers the XML files
// of its run.
Resultado gera(const TempDatabase& db, int ano, int mes, const QStringList& chaves = kChaves,
               const char* empresa = "1", const Ajuste& ajuste = {}) {
    TesteGeracao g(db, ano, mes);
    g.pedido.entidade = QString::fromLatin1(empresa);
    // The court code has to agree with the CODAUDESP of the entity's row in TABEMPRESA. An entity
    // other than 2 or 3 gets the code of entity 1.
    g.pedido.codAudesp = g.pedido.entidade == u'2'   ? QStringLiteral("2002")
                         : g.pedido.entidade == u'3' ? QStringLiteral("3003")
                                                     : QStringLiteral("1001");
    // Called after the entity is set and before the run, so a test can override what was set above
    // and its attachment hooks are in place when the layouts start.
    if (ajuste)
        ajuste(g);
    // The keys pass through the month filter of the profile first. Asking for ppa in February of
    // 2026 therefore leaves it out of the run, and no PPA.xml appears.
    g.geraOuFalha(EscolhidosDoMes(g.gerador().Perfil(), chaves, mes));

    Resultado r;
    const QDir out(g.pasta());
    for (const QString& nome : out.entryList(QDir::Files)) {
        QFile a(out.filePath(nome));
        EXPECT_TRUE(a.open(QIODevice::ReadOnly));
        r.arquivos[nome] = a.readAll();
        // The archive's own bytes were stored above, so an archive without members still leaves
        // its entry, and a test can tell an empty archive from a missing one.
        if (nome.endsWith(QLatin1String(".zip")))
            for (const auto& [membro, bytes] : MembrosZip(a.fileName()))
                r.arquivos[nome + u'/' + membro] = bytes;
        if (nome.endsWith(QLatin1String(".xml"))) {
            // XmlMalFormado gives an empty text when the file parses, so a failure prints its
            // message next to the file name.
            EXPECT_EQ(XmlMalFormado(a.fileName()), QString()) << nome.toStdString();
        }
    }
    r.erros = g.erros();
    // Keyed by layout, so a second status line for the same key would replace the first. The
    // record text is trimmed so that padding does not enter the comparisons.
    for (const auto& l : g.resultado().status)
        r.status[l.ELEMENTO] = QStringLiteral("%1|%2").arg(int(l.STATUS)).arg(l.REGISTRO.trimmed());
    return r;
}

using Folhas = std::initializer_list<std::pair<const char*, const char*>>;

// Leaves at the given depth, as the writer indents them.
QByteArray folhas(int nivel, Folhas f) {
    // Each leaf brings its line break in front and leaves none behind, so pieces can be joined
    // with + in whatever order a layout needs. The values go in unescaped and come out as Latin-1,
    // to match the bytes of the files.
    QByteArray r;
    const QByteArray tab(nivel, '\t');
    for (const auto& [n, v] : f)
        r += "\r\n" + tab + '<' + n + '>' + QString::fromUtf8(v).toLatin1() + "</" + n + '>';
    return r;
}

// The body must already be indented one level deeper than nivel; the group adds only its two tags
// and the line break before each. With level 1 it gives one record below the root.
QByteArray grupo(const char* nome, int nivel, const QByteArray& corpo) {
    const QByteArray tab(nivel, '\t');
    return "\r\n" + tab + '<' + nome + '>' + corpo + "\r\n" + tab + "</" + nome + '>';
}

// The two indicators of programme 0010, in their key order.
QByteArray indicadores(int nivel) {
    // PPA_METAS in the plan inserts LEITOS (key 2) before TAXA DE COBERTURA (key 1), so a writer
    // taking that table in insertion order would not match this. The stored 1.5 and 10 must come
    // out with two decimals, as 1.50 and 10.00.
    return grupo("agpindicadorprograma", nivel,
                 folhas(nivel + 1, {{"indicadorprograma", "TAXA DE COBERTURA"},
                                    {"fonteindicadorprograma", "IBGE"},
                                    {"referenciaatualindicadorprograma", "1.50"},
                                    {"referenciaesperadaindicadorprograma", "2.25"}})) +
           grupo("agpindicadorprograma", nivel,
                 folhas(nivel + 1, {{"indicadorprograma", "LEITOS"},
                                    {"fonteindicadorprograma", "SUS"},
                                    {"referenciaatualindicadorprograma", "10.00"},
                                    {"referenciaesperadaindicadorprograma", "20.00"}}));
}

// The digits of entity 1's CGC, 11.111.111/0001-11, without its punctuation.
const char* E1 = "11111111000111";

// Inside banco and gera a parameter of the same name hides this function.
QByteArray ano(int a) {
    return QByteArray::number(a);
}

// What each layout writes for entity 1 in January of exercise `y`, worked out from the fixture.
QMap<QString, QByteArray> esperadosJaneiro(int y) {
    // Several leaves below hold Y.constData(), a pointer into this array, so Y must stay alive and
    // unchanged until the last file is built.
    const QByteArray Y = ano(y);
    // The last day of the month; the same value goes to documento for the eight files.
    const QByteArray mesAno = Y + "-01-31";
    QMap<QString, QByteArray> r;
    // The total is the initial values of entity 1's two programmes: 100 + 200 + 300 + 400 = 1000
    // for 0010 and 10 + 20 + 30 + 40 = 100 for 0020. The cycle years 2026 and 2029 are fixed in
    // the plan, so they stay the same when y is 2024 or 2025.
    r["PPA.xml"] = documento(mesAno, registro("PPA", {{"cnpj", E1},
                                                      {"idnumregistro", "00001"},
                                                      {"anoinicialppavigente", "2026"},
                                                      {"anofinalppa", "2029"},
                                                      {"numeroleimunicipalaprovouppa", "123/2025"},
                                                      {"anoleimunicipalaprovouppa", "2025"},
                                                      {"datapublicacaoleippa", "2025-06-15"},
                                                      {"valortotalppa", "1100.00"}}));

    // Programme 0010 (type 3) and 0020 (type 1): up to 2024 the first indicator inside the record,
    // from 2025 all of them after it, numbering the next programme.
    const Folhas p10 = {{"cnpj", E1},
                        {"idnumregistro", "00001"},
                        {"anoinicialppavigente", "2026"},
                        {"codigoprograma", "0010"},
                        {"descricaoprograma", "SAUDE - BASICA"},
                        {"objetivoprograma", "OBJETIVO SAUDE"},
                        {"diretrizprograma", "POPULACAO"},
                        {"situacaoproblemaprograma", "DOENCAS"},
                        {"tipoprograma", "3"}};
    // 0010 takes 00001. From 2025 its two indicators move the counter on by two, so 0020 gets 1 +
    // 2 = 00003; up to 2024 indicators take no number and it gets 00002.
    const Folhas p20 = {{"cnpj", E1},
                        {"idnumregistro", y <= 2024 ? "00002" : "00003"},
                        {"anoinicialppavigente", "2026"},
                        {"codigoprograma", "0020"},
                        {"descricaoprograma", "GESTAO"},
                        {"objetivoprograma", "OBJETIVO GESTAO"},
                        {"diretrizprograma", "SERVIDORES"},
                        {"situacaoproblemaprograma", "CUSTOS"},
                        {"tipoprograma", "1"}};
    // The indicator with the lowest key, at record level, for the exercises whose record has room
    // for one.
    const QByteArray primeiro = folhas(2, {{"indicadorprograma", "TAXA DE COBERTURA"},
                                           {"fonteindicadorprograma", "IBGE"},
                                           {"referenciaatualindicadorprograma", "1.50"},
                                           {"referenciaesperadaindicadorprograma", "2.25"}});
    // 0020 has no indicator. The 2024 record still carries the four leaves, with a single space
    // for the texts and 0.00 for the values.
    const QByteArray nenhum = folhas(2, {{"indicadorprograma", " "},
                                         {"fonteindicadorprograma", " "},
                                         {"referenciaatualindicadorprograma", "0.00"},
                                         {"referenciaesperadaindicadorprograma", "0.00"}});
    // Order matters in both shapes. Up to 2024 the indicator leaves stand before the total; from
    // 2025 the total comes first, then the quantity, then one group per indicator. Without
    // indicators the 2025 shape drops the quantity leaf altogether instead of writing 0.
    if (y <= 2024)
        r["PPAPROG.xml"] = documento(
            mesAno,
            grupo("PPAPROG", 1, folhas(2, p10) + primeiro + folhas(2, {{"valortotalprograma", "1000.00"}})) +
                grupo("PPAPROG", 1, folhas(2, p20) + nenhum + folhas(2, {{"valortotalprograma", "100.00"}})));
    else
        r["PPAPROG.xml"] = documento(
            mesAno, grupo("PPAPROG", 1,
                          folhas(2, p10) +
                              folhas(2, {{"valortotalprograma", "1000.00"}, {"qtdeindicadorprograma", "2"}}) +
                              indicadores(2)) +
                        grupo("PPAPROG", 1, folhas(2, p20) + folhas(2, {{"valortotalprograma", "100.00"}})));

    // receita and despesa are named variables because metas takes pointers into them; folhas
    // copies the text, so metas no longer depends on them once built.
    const QByteArray receita = "1000.50";
    const QByteArray despesa = y <= 2024 ? "300.00" : "900.00"; // target 3 up to 2024, 8 later
    // The plan has no rows of year y for the other four targets, and a missing target is written
    // as 0.00, not left out. The LDO_META row of 1999 must leave no trace here. LDO and LDOATZ
    // share this block.
    const QByteArray metas = folhas(2, {{"valorcorrentemetafiscalreceitatotal", receita.constData()},
                                        {"valorcorrentemetafiscaldespesatotal", despesa.constData()},
                                        {"valorcorrentemetafiscalresultadoprimario", "0.00"},
                                        {"valorcorrentemetafiscalresultadonominal", "0.00"},
                                        {"valorcorrentemetafiscaldividapublicaconsolidada", "0.00"},
                                        {"valorcorrentemetafiscaldividaconsolidadaliquida", "0.00"}});
    // The law 45/2025 appears here as 00452025, without the slash and filled with zeros to eight
    // digits, whereas LDOATZ below keeps it as 45/2025.
    r["LDO.xml"] = documento(mesAno, grupo("LDO", 1,
                                           folhas(2, {{"cnpj", E1},
                                                      {"idnumregistro", "00001"},
                                                      {"anoinicialppavigente", "2026"},
                                                      {"anovigencialdo", Y.constData()},
                                                      {"numeroleimunicipalldo", "00452025"},
                                                      {"anoleimunicipalldo", "2025"},
                                                      {"datapublicacaoleildo", "2025-07-05"},
                                                      {"ldoestabeleceuprogramasprioritarios", "1"}}) +
                                               metas));

    // 2026: the first year's initial value; 2025: both lists' fourth year added (0010 changed);
    // 2024: the third year the same way.
    const char* v10 = y >= 2026 ? "100.00" : y == 2025 ? "810.00" : "610.00";
    // 0020 has the same values in both lists, and they count once: 40 in 2025 and not 80, 30 in
    // 2024 and not 60.
    const char* v20 = y >= 2026 ? "10.00" : y == 2025 ? "40.00" : "30.00";
    // The hyphen of SAUDE - BASICA is dropped here and its two spaces stay, so the double space is
    // expected; LDOPROGATZ keeps the hyphen. Records are numbered 1 and 2 in the three exercises,
    // as this layout has no indicators.
    r["LDOPROG.xml"] = documento(mesAno, registro("LDOPROG", {{"cnpj", E1},
                                                              {"idnumregistro", "00001"},
                                                              {"anoinicialppavigente", "2026"},
                                                              {"anoldovigente", Y.constData()},
                                                              {"codigoprograma", "0010"},
                                                              {"descricaoprograma", "SAUDE  BASICA"},
                                                              {"caraterprograma", "1"},
                                                              {"valortotalprograma", v10}}) +
                                             registro("LDOPROG", {{"cnpj", E1},
                                                                  {"idnumregistro", "00002"},
                                                                  {"anoinicialppavigente", "2026"},
                                                                  {"anoldovigente", Y.constData()},
                                                                  {"codigoprograma", "0020"},
                                                                  {"descricaoprograma", "GESTAO"},
                                                                  {"caraterprograma", "2"},
                                                                  {"valortotalprograma", v20}}));

    // The record is the same for the three exercises apart from the year, because both registers
    // hold the same law, dates and approval. The tag is anoinicioppavigente here, while the other
    // layouts use anoinicialppavigente, and the comparison is byte for byte.
    r["PPAATZ.xml"] =
        documento(mesAno, registro("PPAATZ", {{"cnpj", E1},
                                              {"idnumregistro", "00001"},
                                              {"anoinicioppavigente", "2026"},
                                              {"numeroleimunicipalaprovouppaalterado", "123/2025"},
                                              {"anoleimunicipalaprovouppaalterado", "2025"},
                                              {"datapublicacaoleippaalterado", "2025-06-15"},
                                              {"anoexerciciovigenciappaalterado", Y.constData()},
                                              {"houvealteracoesprogramasgoverno", "1"}}));

    // 2026 sums the initial values and marks the deleted 0020 as kind 3; up to 2025 the final
    // values, kind 1 for 0010 and 2 for the included 0020. 2026 numbers the programme after its
    // indicators.
    const Folhas a10 = {{"cnpj", E1},
                        {"idnumregistro", "00001"},
                        {"anoinicialppavigente", "2026"},
                        {"numeroleimunicipalaprovouppaalterado", "123/2025"},
                        {"codigoprograma", "0010"},
                        {"descricaoprograma", "SAUDE - BASICA"},
                        {"objetivoprograma", "OBJETIVO SAUDE"},
                        {"diretrizprograma", "POPULACAO"},
                        {"situacaoproblemaprograma", "DOENCAS"},
                        {"tipoprograma", "3"}};
    // 0010 has 00001 in each case. In 2026 the two indicators and the programme's own step give 1
    // + 2 + 1 = 00004; in 2025 the indicators alone give 1 + 2 = 00003; in 2024 it is simply the
    // second record.
    const Folhas a20 = {{"cnpj", E1},
                        {"idnumregistro", y >= 2026   ? "00004"
                                          : y == 2025 ? "00003"
                                                      : "00002"},
                        {"anoinicialppavigente", "2026"},
                        {"numeroleimunicipalaprovouppaalterado", "123/2025"},
                        {"codigoprograma", "0020"},
                        {"descricaoprograma", "GESTAO"},
                        {"objetivoprograma", "OBJETIVO GESTAO"},
                        {"diretrizprograma", "SERVIDORES"},
                        {"situacaoproblemaprograma", "CUSTOS"},
                        {"tipoprograma", "1"}};
    // 2026 gives 100 + 200 + 300 + 400 = 1000, the initial values; the others give 110 + 210 + 310
    // + 410 = 1040, the final ones.
    const QByteArray fim10 = folhas(
        2, {{"valortotalatualizadoprograma", y >= 2026 ? "1000.00" : "1040.00"}, {"tipoatualizacao", "1"}});
    // 0020 has equal initial and final values, so its total is 100 either way and only the kind
    // tells the exercises apart.
    const QByteArray fim20 =
        folhas(2, {{"valortotalatualizadoprograma", "100.00"}, {"tipoatualizacao", y >= 2026 ? "3" : "2"}});
    // The quantity leaf follows the kind here, where in PPAPROG it follows the total. As there,
    // 0020 has no quantity leaf from 2025 on and carries the blank indicator up to 2024.
    if (y <= 2024)
        r["PPAPROGATZ.xml"] = documento(mesAno, grupo("PPAPROGATZ", 1, folhas(2, a10) + primeiro + fim10) +
                                                    grupo("PPAPROGATZ", 1, folhas(2, a20) + nenhum + fim20));
    else
        r["PPAPROGATZ.xml"] =
            documento(mesAno, grupo("PPAPROGATZ", 1,
                                    folhas(2, a10) + fim10 + folhas(2, {{"qtdeindicadorprograma", "2"}}) +
                                        indicadores(2)) +
                                  grupo("PPAPROGATZ", 1, folhas(2, a20) + fim20));

    // The law and its dates come out the same from both registers. The targets are the block built
    // for LDO, so a change of target 3 or 8 has to show in both files.
    r["LDOATZ.xml"] =
        documento(mesAno, grupo("LDOATZ", 1,
                                folhas(2, {{"cnpj", E1},
                                           {"idnumregistro", "00001"},
                                           {"anoinicialppavigente", "2026"},
                                           {"anoldovigente", Y.constData()},
                                           {"numeroleimunicipalaprovouldoalterada", "45/2025"},
                                           {"anoleimunicipalaprovouldoalterada", "2025"},
                                           {"datapublicacaoleildoalterada", "2025-07-05"},
                                           {"anoexerciciovigencialdoalterada", Y.constData()},
                                           {"houvealteracoesprogramasprioritariosgoverno", "2"}}) +
                                    metas));

    // 2026: the first year's final value, 0010 included by a law valid in the period (kind 2),
    // 0020 deleted (3); up to 2025 kind 3 for both (their law is the plan itself), the fourth year
    // (2025) or the third (2024).
    const char* u10 = y >= 2026 ? "110.00" : y == 2025 ? "410.00" : "310.00";
    // The final value of 0020 equals its initial one, so these match v20; 0010 is the programme
    // that shows which list was read.
    const char* u20 = y >= 2026 ? "10.00" : y == 2025 ? "40.00" : "30.00";
    // Numbered 1 and 2 throughout: unlike PPAPROGATZ, this layout writes no indicators that could
    // move the counter.
    r["LDOPROGATZ.xml"] =
        documento(mesAno, registro("LDOPROGATZ", {{"cnpj", E1},
                                                  {"idnumregistro", "00001"},
                                                  {"anoinicialppavigente", "2026"},
                                                  {"anoldovigente", Y.constData()},
                                                  {"numeroleimunicipalaprovouldoalterada", "123/2025"},
                                                  {"codigoprograma", "0010"},
                                                  {"descricaoprograma", "SAUDE - BASICA"},
                                                  {"caraterprograma", "1"},
                                                  {"valortotalprograma", u10},
                                                  {"tipoatualizacao", y >= 2026 ? "2" : "3"}}) +
                              registro("LDOPROGATZ", {{"cnpj", E1},
                                                      {"idnumregistro", "00002"},
                                                      {"anoinicialppavigente", "2026"},
                                                      {"anoldovigente", Y.constData()},
                                                      {"numeroleimunicipalaprovouldoalterada", "123/2025"},
                                                      {"codigoprograma", "0020"},
                                                      {"descricaoprograma", "GESTAO"},
                                                      {"caraterprograma", "2"},
                                                      {"valortotalprograma", u20},
                                                      {"tipoatualizacao", "3"}}));
    return r;
}

// The same plan through the three exercises: every file byte for byte, and the counts each
// exercise reports (2026's plan programmes count once, 2025 counts indicators, 2024 records).
TEST(Planejamento, JanuaryOfEachExerciseByteForByte) {
    // The expected status texts, which differ between the exercises even where the files carry the
    // same numbers.
    struct Caso {
        int ano;
        const char* ppaprog;
        const char* ppaprogatz;
    };
    // The count is not the last record number in general. For ppaprog in 2026 the last number is
    // 00003 but the count is 2; in 2025 both are 3. For ppaprogatz the count matches the last
    // number in the three exercises: 4, 3 and 2.
    for (const Caso& k : {Caso{2026, "1|2", "1|4"}, Caso{2025, "1|3", "1|3"}, Caso{2024, "1|2", "1|2"}}) {
        SCOPED_TRACE(k.ano);
        // One database per exercise, because the year is written into its rows.
        auto db = banco(k.ano);
        const Resultado r = gera(*db, k.ano, 1);
        const QMap<QString, QByteArray> esperado = esperadosJaneiro(k.ano);
        // value() gives an empty array for a file that was not written, so a missing file fails
        // here as well. An extra file would go unnoticed in this loop.
        for (auto it = esperado.begin(); it != esperado.end(); ++it)
            EXPECT_EQ(r.arquivos.value(it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(r.status.value("ppaprog"), QString::fromLatin1(k.ppaprog));
        EXPECT_EQ(r.status.value("ppaprogatz"), QString::fromLatin1(k.ppaprogatz));
        EXPECT_EQ(r.status.value("ppa"), QStringLiteral("1|1"));
        EXPECT_EQ(r.status.value("ldoprogatz"), QStringLiteral("1|2"));
    }
}

// Scope, missing plan, missing publication date and the annual rule, per exercise.
TEST(Planejamento, ScopeErrorsAndMonths) {
    // The three runs share one database per exercise; they differ in entity, month and chosen
    // layouts.
    for (const int y : {2026, 2025, 2024}) {
        SCOPED_TRACE(y);
        auto db = banco(y);
        const QByteArray mesAno = ano(y) + "-01-31";

        // A chosen entity of type 1 reports every entity's actions, whatever its court code.
        Resultado r = gera(*db, y, 1, {"ppa"}, "2");
        // 1000 + 100 for entity 1's programmes plus 1 + 1 + 1 + 1 = 4 for 0040 of entity 2 gives
        // 1104.00.
        EXPECT_TRUE(r.arquivos.value("PPA.xml").contains("<valortotalppa>1104.00</valortotalppa>"));

        // An entity without actions: no plan files; 2026 tells why.
        r = gera(*db, y, 1, {"ppa", "ppaprog", "ldo"}, "3");
        EXPECT_FALSE(r.arquivos.contains("PPA.xml"));
        EXPECT_FALSE(r.arquivos.contains("PPAPROG.xml"));
        EXPECT_TRUE(r.arquivos.contains("LDO.xml")); // the guidelines are the whole municipality's
        EXPECT_EQ(r.status.value("ppa"), QStringLiteral("3|VAZIO"));
        // Full error rows in the form TIPO|ID|ERRO, with the ID empty. The texts are compared
        // letter for letter with what the module reports.
        const QStringList semPlano = {QStringLiteral("PPA.xml||PPA Não cadastrado"),
                                      QStringLiteral("PPAPROG.xml||Prorgama do PPA Não cadastrado")};
        // Checked in both directions: the row must be there in 2026 and must be absent in the
        // earlier exercises, which leave the file out without a reason.
        for (const QString& e : semPlano)
            EXPECT_EQ(r.erros.contains(e), y >= 2026) << e.toStdString();

        // February: the annual layouts are not offered from 2025 on; the updates keep to the period.
        r = gera(*db, y, 2);
        // Up to 2024 no layout is flagged as annual, so the February choice keeps the plan and
        // guidelines files.
        EXPECT_EQ(r.arquivos.contains("PPA.xml"), y <= 2024);
        EXPECT_EQ(r.arquivos.contains("LDOPROG.xml"), y <= 2024);
        // The approval date in the plan is 20 January of the exercise, outside the February
        // period, in both registers.
        EXPECT_FALSE(r.arquivos.contains("PPAATZ.xml")); // approved in January
        EXPECT_EQ(r.status.value("ppaatz"), QStringLiteral("3|VAZIO"));
        EXPECT_EQ(r.arquivos.contains("LDOATZ.xml"), y >= 2026); // up to 2025: validity in January
        if (y >= 2026) {                                         // no inclusion valid in February: kind 3
            // The two leaves are matched together so that the kind is surely that of 0010: 110.00
            // is its first final year, while 0020 has 10.00. The value is the same as in January;
            // the kind changes from 2 to 3 because the inclusion is valid on 15 January.
            EXPECT_TRUE(r.arquivos.value("LDOPROGATZ.xml")
                            .contains("<valortotalprograma>110.00</valortotalprograma>"
                                      "\r\n\t\t<tipoatualizacao>3</tipoatualizacao>"));
        }
    }
}

TEST(Planejamento, LawWithoutPublicationDateEndsTheGuidelinesFile) {
    for (const int y : {2026, 2025, 2024}) {
        SCOPED_TRACE(y);
        // Both registers lose the date, AUTORCAM for 2026 and PPA_CADASTRO for the older
        // exercises, so one script serves the three.
        auto db =
            banco(y, QStringLiteral("UPDATE AUTORCAM SET DTPUB = NULL WHERE PK_AUTORCAM = 20;\n"
                                    "UPDATE PPA_CADASTRO SET DTPUBL = NULL WHERE PK_PPA_CADASTRO = 2;\n"));
        const Resultado r = gera(*db, y, 1, {"ldo", "ldoatz"});
        EXPECT_FALSE(r.arquivos.contains("LDO.xml"));
        // An error, not an empty layout: the status is 0|ERRO where a layout without rows would
        // give 3|VAZIO.
        EXPECT_EQ(r.status.value("ldo"), QStringLiteral("0|ERRO"));
        // The empty-value check of the scroll that reached the row reports it, then the row's own rule.
        const qsizetype vazias = r.erros.indexOf(QStringLiteral("ldo.xml|0|EXISTEM TAGS VAZIAS :ldo  "));
        const qsizetype data = r.erros.indexOf(QStringLiteral("LDO.xml||Data publicação LDO não pode ser vazia"));
        // indexOf gives -1 for a missing row. With vazias at 0 or more, the next check proves both
        // that the second row exists and that it comes after the first.
        EXPECT_GE(vazias, 0) << r.erros.join(u'\n').toStdString();
        EXPECT_GT(data, vazias);
        // The archive is still delivered where the exercise has one; the update has no such check.
        EXPECT_EQ(r.arquivos.contains("LDODOC.zip"), y >= 2025);
        // The update writes the missing date as zeros and keeps its record.
        EXPECT_TRUE(r.arquivos.value("LDOATZ.xml").contains("<datapublicacaoleildoalterada>0000-00-00<"));
    }
}

// The plan law's PDF with the direct attachments manager, and nothing of it with no source.
TEST(Planejamento, LawDocumentsInTheArchives) {
    // Stands in for the attachments store. It knows id 7, the plan law in AUTORCAM, and id 5, the
    // plan law in PPA_CADASTRO; id 6 is left out on purpose of the older change law, so that case
    // gets no bytes.
    struct Gestor : IGestorAnexos {
        std::optional<QByteArray> GetArquivo(qint64 id) override {
            return id == 7 || id == 5 ? std::optional<QByteArray>("%PDF-1.4 lei " + QByteArray::number(id))
                                      : std::nullopt;
        }
    };
    struct Caso {
        int ano;
        const char* membro; // PPA's member: key of the law register of the exercise
        // Table, root folder and key conditions joined by bars, in the form the criaGestor hook
        // below records them.
        const char* pasta;  // its folder in the attachments store
        const char* ppaatz; // PPAATZ's member
    };
    // The number in a member's name is the key of the law's row. In 2026 plan and change are the
    // same row, 10; in 2025 they are rows 1 and 3 of PPA_CADASTRO.
    for (const Caso& k : {Caso{2026, "PPADOC_10.PDF", "AUTORCAM|Base -1 PPA Código 10 2026|PK_AUTORCAM = 10",
                               "PPAATZDOC_10.PDF"},
                          Caso{2025, "PPADOC_1.PDF", "PPA_CADASTRO|Base -1 PPA Código 1 2025|CODLEI = 1",
                               "PPAATZDOC_3.PDF"}}) {
        SCOPED_TRACE(k.ano);
        auto db = banco(k.ano);
        // Filled by the hook during the run through a reference, so it is declared before gera is
        // called and outlives it.
        QStringList pedidos;
        const Resultado r = gera(*db, k.ano, 1, kChaves, "1", [&pedidos](TesteGeracao& g) {
            // Together with the permission below, this switches the attachment source on. The run
            // without these hooks at the end of the loop shows what happens otherwise.
            g.pedido.anexos.usaServidorArquivos = [] { return true; };
            g.pedido.anexos.permissao = [] { return true; };
            // Notes what was asked for, then hands over a new store. The caller owns it, which is
            // harmless for the test because Gestor keeps no state.
            g.pedido.anexos.criaGestor = [&pedidos](const TRegistroAnexos& a) {
                pedidos << a.tabela + u'|' + a.pastaRaiz + u'|' + a.chave.join(u',');
                return std::unique_ptr<IGestorAnexos>(std::make_unique<Gestor>());
            };
        });
        const QByteArray ppa = r.arquivos.value("PPA.xml");
        // endsWith fixes the place of the name as well as its text: it is the last leaf of the
        // record, after the total, and nothing follows the closing root tag.
        EXPECT_TRUE(ppa.endsWith("<valortotalppa>1100.00</valortotalppa>\r\n\t\t<nomearquivo>" +
                                 QByteArray(k.membro) + "</nomearquivo>\r\n\t</PPA>\r\n</Raiz>"))
            << ppa.toStdString();
        // The id inside the bytes shows which register the law came from: 7 from AUTORCAM in 2026,
        // 5 from PPA_CADASTRO in 2025.
        EXPECT_EQ(r.arquivos.value(QStringLiteral("PPADOC.zip/") + QString::fromLatin1(k.membro)),
                  QByteArray(k.ano >= 2026 ? "%PDF-1.4 lei 7" : "%PDF-1.4 lei 5"));
        // Looks for one request among those recorded, since the other layouts of the run may ask
        // for folders of their own.
        EXPECT_TRUE(pedidos.contains(QString::fromUtf8(k.pasta))) << pedidos.join(u'\n').toStdString();
        // The change law's document: 2026's change is the plan law itself (id 7, stored); the
        // older register's change law has id 6, which the store lacks: named, but no member.
        EXPECT_TRUE(r.arquivos.value("PPAATZ.xml")
                        .contains("<nomearquivo>" + QByteArray(k.ppaatz) + "</nomearquivo>"));
        // The record names the document in both exercises, but the member exists only where the
        // store had the bytes. A name in the XML is thus no proof of a member in the archive.
        EXPECT_EQ(r.arquivos.contains(QStringLiteral("PPAATZDOC.zip/") + QString::fromLatin1(k.ppaatz)),
                  k.ano >= 2026);
        // The guidelines law has no document: an empty name and an empty archive.
        EXPECT_TRUE(r.arquivos.value("LDO.xml").contains("<nomearquivo></nomearquivo>"));
        // Both guidelines rows have no ID_ARQUIVO, yet their archives are still delivered.
        EXPECT_TRUE(r.arquivos.contains("LDODOC.zip"));
        EXPECT_TRUE(r.arquivos.contains("LDOATZDOC.zip"));

        // No attachment source: the archives are there, without members, and no record names one.
        const Resultado sem = gera(*db, k.ano, 1, {"ppa"});
        EXPECT_TRUE(sem.arquivos.contains("PPADOC.zip"));
        // PPA.xml and PPADOC.zip. gera lists archive members as entries too, so a single member
        // would make this 3.
        EXPECT_EQ(sem.arquivos.size(), 2);
        EXPECT_FALSE(sem.arquivos.value("PPA.xml").contains("nomearquivo"));
    }
    // 2024 delivers no law documents.
    auto db = banco(2024);
    // keys() comes sorted from the map, which is why the LDO files stand first. Listing the keys
    // in full also proves that no archive was written.
    EXPECT_EQ(gera(*db, 2024, 1, {"ppa", "ldo", "ppaatz", "ldoatz"}).arquivos.keys(),
              QStringList({"LDO.xml", "LDOATZ.xml", "PPA.xml", "PPAATZ.xml"}));
}

// A programme whose plan key is not a number cannot be matched to its indicators: an error row and
// the programme left out, the others written.
TEST(Planejamento, ProgrammeWithoutNumericKeyIsLeftOut) {
    // Clears the plan key in the initial and the change row of 0010, as both carry that programme
    // code. 0020 keeps its key and must be unaffected.
    auto db = banco(
        2026, QStringLiteral("UPDATE PLA_PPA_LISTA_ACOES_DADOS SET FK_PLA_PPAPROG = NULL WHERE PROGRAMA = "
                             "'0010';\n"));
    const Resultado r = gera(*db, 2026, 1, {"ppaprog"});
    // The row carries the programme code both as ID and inside the text, so the user can find the
    // programme.
    EXPECT_TRUE(r.erros.contains(QStringLiteral(
        "PPAPROG.xml|0010|Programa sem chave numérica do PPA ou da lei para os indicadores: 0010")))
        << r.erros.join(u'\n').toStdString();
    const QByteArray f = r.arquivos.value("PPAPROG.xml");
    EXPECT_FALSE(f.contains("<codigoprograma>0010<"));
    // The programme left out takes no number: 0020 is written as 00001, where the full run gives
    // it 00003.
    EXPECT_TRUE(f.contains("<idnumregistro>00001</idnumregistro>\r\n\t\t<anoinicialppavigente>2026"
                           "</anoinicialppavigente>\r\n\t\t<codigoprograma>0020<"));
    // The layout still ends with status 1 and counts the one programme written; the error row does
    // not turn it into 0|ERRO.
    EXPECT_EQ(r.status.value("ppaprog"), QStringLiteral("1|1"));
}

// Hostile text in every text the layouts write: every file is well-formed (checked by gera) and
// every layout still writes its records.
TEST(Planejamento, HostileTextGivesWellFormedFiles) {
    for (const int y : {2026, 2025, 2024}) {
        SCOPED_TRACE(y);
        auto db = banco(y);
        // A connection of the test's own, separate from the one the module uses. The query borrows
        // it by raw pointer, so c has to outlive q, which the order of declaration ensures.
        auto c = db->connect();
        c->Open();
        TFDQuery q(c.get());
        const QString h = TextoHostil();
        // Texts with a short column are cut to 4, 8, 12 or 100 characters, and the CAST gives the
        // bare parameter a type and length to cut from. The programme codes take the same four
        // characters in the tables changed here, so they still agree with each other, but 0010,
        // 0020 and 0040 no longer differ by code.
        for (const char* sql :
             {"UPDATE TABPROGRAMA SET NOME = :H, OBJETIVO = :H, PUBLICO = :H, JUSTIF = :H",
              "UPDATE PLA_PPA_LISTA_ACOES_DADOS SET NOMEPROGRAMA = :H, PROGRAMA = SUBSTRING(CAST(:H AS "
              "VARCHAR(400)) FROM 1 FOR 4)",
              "UPDATE PLA_PPACADINDICADOR SET DESCRICAO = SUBSTRING(CAST(:H AS VARCHAR(400)) FROM 1 FOR "
              "100), FONTE = SUBSTRING(CAST(:H AS VARCHAR(400)) FROM 1 FOR 100)",
              "UPDATE AUTORCAM SET LEI = SUBSTRING(CAST(:H AS VARCHAR(400)) FROM 1 FOR 8)",
              "UPDATE PPA_CADASTRO SET LEI = SUBSTRING(CAST(:H AS VARCHAR(400)) FROM 1 FOR 12)",
              "UPDATE PPA_PROGRAMA SET JUSTIF = :H, PROGRAMA = SUBSTRING(CAST(:H AS VARCHAR(400)) FROM 1 FOR "
              "4)",
              "UPDATE PPA_LISTA_ACOES_DADOS SET PROGRAMA = SUBSTRING(CAST(:H AS VARCHAR(400)) FROM 1 FOR 4)",
              "UPDATE PPA_METAS SET DESCRICAO = :H, FONTE = :H"}) {
            q.setSQL(QString::fromLatin1(sql));
            // Guards against a statement without the parameter; the eight here all use :H.
            if (TParam* p = q.FindParam("H"))
                p->setAsString(h);
            q.ExecSQL();
        }
        // gera is given the database and not this connection, so the changes have to be committed
        // before the run can see them.
        c->Commit();
        const Resultado r = gera(*db, y, 1);
        // Status 1 is enough here, since the texts differ from the plan and no expected bytes
        // exist for them. The well-formedness of the files was already checked while gera read
        // them.
        for (const QString& k : kChaves)
            EXPECT_TRUE(r.status.value(k).startsWith(u'1'))
                << k.toStdString() << " " << r.status.value(k).toStdString();
    }
}

} // namespace
