// The budget-law layouts (LOA, LOAATZ, DADOSLOA, LOAPROG) of the three exercises on one small
// budget, with the law's documents.
#include "GeraExercicio.h"

#include "core/data/FDQuery.h"
#include "generators/common/GeradorBase.h"
#include "generators/layouts/familias/LeiOrcamentaria.h"
#include "support/Hostil.h"
#include "support/RegistrosEsperados.h"
#include "support/Zip.h"
#include "tools/banco/TempDatabase.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

// Court code 10: the town hall (entity 1, type 1) and the pension fund (3, type 5) share one tax
// number; the chamber (2, type 2) has its own. Entity 4 (court code 20) is another court code's.
// Town hall: forecast 1000.50 and a deduction of -100.25 on a code beginning with 9 (its own
// forecast on that code, -50, does not count), fixed expense 2000 + 690 on programme 0010 and 10 on
// 0020. Fund: forecast 99.75, expense 0.69 on 0010. Chamber: forecast 300, expense 2.76 on 0001.
// The law allows 12.5 % for additional credits; its opening year 2030 and validity year 2031 tell
// the exercises' year sources apart. Allocation movements: 0010 150 in January and 25.50 in
// February, 0020 -10 in January, the chamber's 0001 one without amount. Law 20 is the first credit
// law of the budget (25 comes later); law 21 marks the budget law as changed. {Y} is the exercise.
const char* kOrcamento = R"SQL(
INSERT INTO CADCLI (EST, MEXER, EMPRESA, CGC, DB) VALUES ('RO', '{Y}', 1, '11.111.111/0001-11', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (1, 'PREFEITURA', 10, 1, '11.111.111/0001-11', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (2, 'CAMARA', 10, 2, '22.222.222/0001-22', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (3, 'FUNDO', 10, 5, '11.111.111/0001-11', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (4, 'VIZINHO', 20, 2, '44.444.444/0001-44', -1);
INSERT INTO PPA_CADASTRO (PK_PPA_CADASTRO, CODLEI, MODULO, TIPO_LANC, ANOINI) VALUES (1, 1, 'PPA', 'NV', 2022);
INSERT INTO PPA_CADASTRO (PK_PPA_CADASTRO, CODLEI, MODULO, TIPO_LANC, ANOINI) VALUES (2, 2, 'LDO', 'NV', 2023);
INSERT INTO PLA_CICLOPPA (PK_PLA_CICLOPPA, ANO1, ANO2, ANO3, ANO4) VALUES (1, 2028, 2029, 2030, 2031);
INSERT INTO PARAMORC (PK_PARAMORC, LEI, DTPUBLICACAO, DATAABERTURA, DTVIGENCIA, PERCE, DOTACAO, ID_ARQUIVO) VALUES (7, '15/2025', '2025-12-20', '2030-01-01', '2031-01-01', 12.5, 'E', 7);
INSERT INTO TABPROGRAMA (PK_TABPROGRAMA, NOME, TIPO) VALUES (1, 'SAUDE', 'P');
INSERT INTO TABPROGRAMA (PK_TABPROGRAMA, NOME, TIPO) VALUES (2, 'GESTAO', 'O');
INSERT INTO TABPROGRAMA (PK_TABPROGRAMA, NOME, TIPO) VALUES (3, 'LEGISLATIVO', 'P');
INSERT INTO TABPROGRAMA (PK_TABPROGRAMA, NOME, TIPO) VALUES (4, 'OBRAS', NULL);
INSERT INTO RECORC (CODRE, TOTOR, EMPRESA) VALUES ('1112.50.0.1', 1000.50, 1);
INSERT INTO RECORC (CODRE, TOTOR, EMPRESA) VALUES ('9111.25.0.1', -50, 1);
INSERT INTO RECORC (CODRE, TOTOR, EMPRESA) VALUES ('1321.00.1.1', 300, 2);
INSERT INTO RECORC (CODRE, TOTOR, EMPRESA) VALUES ('1112.50.0.1', 99.75, 3);
INSERT INTO RECORC (CODRE, TOTOR, EMPRESA) VALUES ('1112.50.0.1', 5000, 4);
INSERT INTO RECORC_DEDUCOES (CODRE, CODRE_REF, VALOR) VALUES ('1112.50.0.1', '9111.25.0.1', -100.25);
INSERT INTO DESORC (PROGRAMA, FK_TABPROGRAMA, DOTAC, EMPRESA) VALUES ('0010', 1, 2000, 1);
INSERT INTO DESORC (PROGRAMA, FK_TABPROGRAMA, DOTAC, EMPRESA) VALUES ('0010', 1, 690, 1);
INSERT INTO DESORC (PROGRAMA, FK_TABPROGRAMA, DOTAC, EMPRESA) VALUES ('0020', 2, 10, 1);
INSERT INTO DESORC (PROGRAMA, FK_TABPROGRAMA, DOTAC, EMPRESA) VALUES ('0001', 3, 2.76, 2);
INSERT INTO DESORC (PROGRAMA, FK_TABPROGRAMA, DOTAC, EMPRESA) VALUES ('0010', 1, 0.69, 3);
INSERT INTO DESORC (PROGRAMA, FK_TABPROGRAMA, DOTAC, EMPRESA) VALUES ('0040', 4, 100, 4);
INSERT INTO DESDIS (PK_DESDIS, FICHA, PROGRAMA, EMPRESA) VALUES (101, 1, '0010', 1);
INSERT INTO DESDIS (PK_DESDIS, FICHA, PROGRAMA, EMPRESA) VALUES (102, 2, '0020', 1);
INSERT INTO DESDIS (PK_DESDIS, FICHA, PROGRAMA, EMPRESA) VALUES (103, 3, '0001', 2);
INSERT INTO DESDIS (PK_DESDIS, FICHA, PROGRAMA, EMPRESA) VALUES (104, 4, '0040', 4);
INSERT INTO DESALD (NLANC, FK_DESDIS, VALOR, DTLAN) VALUES (1, 101, 150, '{Y}-01-10');
INSERT INTO DESALD (NLANC, FK_DESDIS, VALOR, DTLAN) VALUES (2, 101, 25.50, '{Y}-02-05');
INSERT INTO DESALD (NLANC, FK_DESDIS, VALOR, DTLAN) VALUES (3, 102, -10, '{Y}-01-20');
INSERT INTO DESALD (NLANC, FK_DESDIS, VALOR, DTLAN) VALUES (4, 103, NULL, '{Y}-01-15');
INSERT INTO DESALD (NLANC, FK_DESDIS, VALOR, DTLAN) VALUES (5, 104, 7, '{Y}-01-03');
INSERT INTO AUTORCAM (PK_AUTORCAM, TIPOLEI, LEI, DTLEI, DTPUB, ALT_LEI_EXISTENTE, LEI_ORCAMENTO, TIPOCREDITO, ID_ARQUIVO) VALUES (25, 'LOA', '31/2026', '{Y}-02-01', NULL, 'S', NULL, 1, NULL);
INSERT INTO AUTORCAM (PK_AUTORCAM, TIPOLEI, LEI, DTLEI, DTPUB, ALT_LEI_EXISTENTE, LEI_ORCAMENTO, TIPOCREDITO, ID_ARQUIVO) VALUES (20, 'LOA', '30/2026', '{Y}-01-05', NULL, 'S', 'N', 1, 8);
INSERT INTO AUTORCAM (PK_AUTORCAM, TIPOLEI, LEI, DTLEI, DTPUB, ALT_LEI_EXISTENTE, LEI_ORCAMENTO, TIPOCREDITO) VALUES (21, 'LOA', '15/2025', '2025-12-18', '2025-12-20', 'S', 'S', 1);
)SQL";

const QStringList kChaves = {"loa", "loaatz", "dadosloa", "loaprog"};
const char* E1 = "11111111000111";
const char* E2 = "22222222000122";

std::unique_ptr<TempDatabase> banco(int ano, const QString& extra = {}) {
    auto db = std::make_unique<TempDatabase>();
    db->exec(QString::fromUtf8(kOrcamento).replace(QStringLiteral("{Y}"), QString::number(ano)) + extra);
    return db;
}

// The chamber (type 2) chosen with court code 10, unless the case says otherwise.
ResultadoGeracao gera(TempDatabase& db, int ano, int mes, const QString& empresa = QStringLiteral("2"),
                      const QString& codAudesp = QStringLiteral("10"),
                      std::function<void(TesteGeracao&)> ajuste = {}) {
    EscolhasGeracao e;
    e.ano = ano;
    e.mes = mes;
    e.empresa = empresa;
    e.codAudesp = codAudesp;
    return GeraExercicio(db, e, kChaves, ajuste);
}

// Members of an archive the run wrote.
std::map<QString, QByteArray> membros(const ResultadoGeracao& r, const char* arquivo) {
    QTemporaryDir dir;
    QFile f(dir.filePath(QString::fromLatin1(arquivo)));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(r.arquivos.value(QString::fromLatin1(arquivo)));
    f.close();
    EXPECT_EQ(ZipInvalido(f.fileName()), QString()) << arquivo;
    return MembrosZip(f.fileName());
}

// The tax numbers of a file's records, in order.
QStringList cnpjs(const QByteArray& arquivo) {
    QStringList r;
    static const QRegularExpression re(QStringLiteral("<cnpj>([^<]*)</cnpj>"));
    for (const auto& m : re.globalMatch(QString::fromLatin1(arquivo)))
        r << m.captured(1);
    return r;
}

QStringList ordenados(QStringList l) {
    l.sort();
    return l;
}

QByteArray seq(int n) {
    return QByteArray::number(n).rightJustified(5, '0');
}

// What the four files hold for the chamber of court code 10 in month `mes` of exercise `y`,
// worked out from the fixture.
std::map<QString, QByteArray> esperados(int y, int mes) {
    const bool d2026 = y >= 2026;
    const QByteArray Y = QByteArray::number(y);
    const QByteArray mesAno = FimDoPeriodo(y, mes);
    const char* anoPpa = d2026 ? "2028" : "2022";       // planning cycle / plan law
    const QByteArray anoLdo = d2026 ? Y : "2023";       // client record / guidelines law
    const QByteArray vigencia = d2026 ? Y : "2030";     // exercise / budget opening
    const char* vigenciaProg = d2026 ? "2031" : "2030"; // date of validity / budget opening
    std::map<QString, QByteArray> r;

    // The shared tax number adds the town hall and the fund: revenue 1000.50 - 100.25 + 99.75,
    // expense 2700.69, credit 2700.69 x 12.5 % = 337.58625 (337.59); the chamber's 2.76 x 12.5 % =
    // 0.345, which halves to the even 0.34.
    const auto loa = [&](const char* cnpj, int n, const char* credito, const char* receita,
                         const char* despesa) {
        return registro("LOA", {{"cnpj", cnpj},
                                {"idnumregistro", seq(n).constData()},
                                {"anoinicialppavigente", anoPpa},
                                {"anovigencialdo", anoLdo.constData()},
                                {"anovigencialoa", vigencia.constData()},
                                {"numeroloa", "00152025"},
                                {"anoloa", "2025"},
                                {"datapublicacaoloa", "2025-12-20"},
                                {"valoraberturacreditoadicional", credito},
                                {"receitatotalprevistamunicipio", receita},
                                {"nivelaprovacaodotacaoorcamentarialoa", "3"},
                                {"despesatotalfixadamunicipio", despesa}});
    };
    r["LOA.xml"] =
        documento(mesAno, loa(E1, 1, "337.59", "1000.00", "2700.69") + loa(E2, 2, "0.34", "300.00", "2.76"));

    // Up to 2025 the movements of the period; from 2026 all of them. Programme 0010's movement
    // counts once although the town hall has two fixed-expense lines for it.
    const QByteArray data = Y + "-01-05";
    const auto atz = [&](const char* cnpj, int n, const char* valor) {
        return registro("LOAATZ", {{"cnpj", cnpj},
                                   {"idnumregistro", seq(n).constData()},
                                   {"numeroloa", "00152025"},
                                   {"anoloa", "2025"},
                                   {"numeroleimunicipalaprovouloaalterada", "30/2026"},
                                   {"anoleimunicipalaprovouloaalterada", Y.constData()},
                                   {"datapublicacaoloaalterada", data.constData()},
                                   {"valoratualizadoaberturacreditoadicional", valor}});
    };
    if (d2026)
        r["LOAATZ.xml"] = documento(mesAno, atz(E1, 1, "175.50") + atz(E1, 2, "-10.00") + atz(E2, 3, "0.00"));
    else if (mes == 1)
        r["LOAATZ.xml"] = documento(mesAno, atz(E1, 1, "150.00") + atz(E1, 2, "-10.00") + atz(E2, 3, "0.00"));
    else
        r["LOAATZ.xml"] = documento(mesAno, atz(E1, 1, "25.50"));

    // One record per entity, by tax number and revenue; 2026 leaves the town hall (type 1) out.
    const char* nivel = y <= 2024 ? "4" : "3"; // 2024 follows the law's appropriation detail 'E'
    const auto dados = [&](const char* cnpj, int n, const char* receita, const char* despesa) {
        return registro("DADOSLOA", {{"cnpj", cnpj},
                                     {"idnumregistro", seq(n).constData()},
                                     {"anovigencialoa", vigencia.constData()},
                                     {"numeroloa", "00152025"},
                                     {"anoloa", "2025"},
                                     {"receitatotalprevistaunidadegestora", receita},
                                     {"nivelaprovacaodotacaoorcamentaria", nivel},
                                     {"despesatotalfixadaunidadegestora", despesa}});
    };
    r["DADOSLOA.xml"] =
        d2026 ? documento(mesAno, dados(E1, 1, "99.75", "0.69") + dados(E2, 2, "300.00", "2.76"))
              : documento(mesAno, dados(E1, 1, "99.75", "0.69") + dados(E1, 2, "900.25", "2700.00") +
                                      dados(E2, 3, "300.00", "2.76"));

    const auto prog = [&](const char* cnpj, int n, const char* codigo, const char* nome, const char* carater,
                          const char* valor) {
        return registro("LOAPROG", {{"cnpj", cnpj},
                                    {"idnumregistro", seq(n).constData()},
                                    {"anoinicialppavigente", anoPpa},
                                    {"anovigencialdo", anoLdo.constData()},
                                    {"anovigencialoa", vigenciaProg},
                                    {"numeroloa", "00152025"},
                                    {"codigoprograma", codigo},
                                    {"descricao", nome},
                                    {"caraterprograma", carater},
                                    {"valortotalprograma", valor}});
    };
    r["LOAPROG.xml"] = documento(mesAno, prog(E1, 1, "0010", "SAUDE", "1", "2690.69") +
                                             prog(E1, 2, "0020", "GESTAO", "2", "10.00") +
                                             prog(E2, 3, "0001", "LEGISLATIVO", "1", "2.76"));
    return r;
}

// The same budget through the three exercises and two months: every file byte for byte, the
// counts, no error row, and the (empty) law archives from 2025 on.
TEST(LeiOrcamentaria, EachExerciseAndMonthByteForByte) {
    for (const int y : {2026, 2025, 2024}) {
        auto db = banco(y);
        for (const int mes : {1, 2}) {
            SCOPED_TRACE(QStringLiteral("%1-%2").arg(y).arg(mes).toStdString());
            const ResultadoGeracao r = gera(*db, y, mes);
            for (const auto& [nome, bytes] : esperados(y, mes))
                EXPECT_EQ(r.arquivos.value(nome), bytes) << nome.toStdString();
            const char* atz = y <= 2025 && mes == 2 ? "1" : "3";
            EXPECT_EQ(ordenados(r.status),
                      ordenados({"loa|1|2", QStringLiteral("loaatz|1|%1").arg(atz),
                                 y >= 2026 ? "dadosloa|1|2" : "dadosloa|1|3", "loaprog|1|3"}));
            EXPECT_EQ(r.erros, QStringList());
            QStringList nomes = {"DADOSLOA.xml", "LOA.xml", "LOAATZ.xml", "LOAPROG.xml"};
            if (y >= 2025)
                nomes << "LOAATZDOC.zip"
                      << "LOADOC.zip";
            nomes.sort();
            EXPECT_EQ(r.arquivos.keys(), nomes);
            if (y >= 2025) {
                EXPECT_TRUE(membros(r, "LOADOC.zip").empty());
                EXPECT_TRUE(membros(r, "LOAATZDOC.zip").empty());
            }
        }
    }
}

// Which entities each exercise reports: from 2026 the court code's, whatever the chosen entity's
// type, and DADOSLOA never the types 1, 11 and 9; up to 2025 every entity when the chosen one is
// of type 1. An empty court code reports every entity.
TEST(LeiOrcamentaria, EntityScopePerExercise) {
    const QString E4 = QStringLiteral("44444444000144");
    struct Caso {
        int ano;
        const char* empresa;
        const char* codAudesp;
        QStringList loa;      // tax numbers of LOA's records
        QStringList dadosloa; // and of DADOSLOA's
    };
    const QStringList todas = {E1, E2, E4}, doCodigo = {E1, E2};
    const Caso casos[] = {
        {2026, "1", "10", doCodigo, {E1, E2}},      {2025, "1", "10", todas, {E1, E1, E2, E4}},
        {2024, "1", "10", todas, {E1, E1, E2, E4}}, {2025, "2", "10", doCodigo, {E1, E1, E2}},
        {2026, "1", "", todas, {E1, E2, E4}},       {2024, "2", "", todas, {E1, E1, E2, E4}},
    };
    std::map<int, std::unique_ptr<TempDatabase>> bancos;
    for (const Caso& k : casos) {
        SCOPED_TRACE(QStringLiteral("%1 entity %2 court code '%3'")
                         .arg(k.ano)
                         .arg(QString::fromLatin1(k.empresa), QString::fromLatin1(k.codAudesp))
                         .toStdString());
        std::unique_ptr<TempDatabase>& db = bancos[k.ano];
        if (!db)
            db = banco(k.ano);
        const ResultadoGeracao r =
            gera(*db, k.ano, 1, QString::fromLatin1(k.empresa), QString::fromLatin1(k.codAudesp));
        EXPECT_EQ(cnpjs(r.arquivos.value("LOA.xml")), k.loa);
        EXPECT_EQ(cnpjs(r.arquivos.value("DADOSLOA.xml")), k.dadosloa);
        // The neighbour's law amounts: forecast 5000, expense 100, credit 12.50.
        EXPECT_EQ(r.arquivos.value("LOA.xml").contains("<valoraberturacreditoadicional>12.50<"),
                  k.loa.contains(E4));
    }

    // A court code whose only entity is of type 1: 2026 has no unit for DADOSLOA.
    bancos[2026]->exec(QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = 30 WHERE EMPRESA = 1;\n"));
    const ResultadoGeracao r = gera(*bancos[2026], 2026, 1, QStringLiteral("1"), QStringLiteral("30"));
    EXPECT_FALSE(r.arquivos.contains("DADOSLOA.xml"));
    EXPECT_TRUE(r.status.contains("dadosloa|3|VAZIO"));
    EXPECT_EQ(cnpjs(r.arquivos.value("LOA.xml")), QStringList{E1});
}

// The amount for additional credits is exact: expense x percentage / 100, every digit kept for
// the "V" format to round.
TEST(LeiOrcamentaria, AdditionalCreditIsExact) {
    struct Caso {
        const char* despesa;
        const char* percentual;
        const char* texto;
    };
    for (const Caso& k :
         {Caso{"1000000", "20", "200000"}, Caso{"2,76", "12,5", "0,345"},
          Caso{"2700,69", "12,5", "337,58625"}, Caso{"0,01", "0,01", "0,000001"}, Caso{"-100", "10", "-10"},
          Caso{"1000", "0", "0"}, Caso{"1000", "-5", "0"}, Caso{"1000", "", "0"}, Caso{"", "10", "0"},
          Caso{"9000000000000000,00", "999,99", "89999100000000000"}}) {
        SCOPED_TRACE(std::string(k.despesa) + " x " + k.percentual);
        EXPECT_EQ(LeiOrcamentaria::CreditoAdicional(QString::fromLatin1(k.despesa),
                                                    QString::fromLatin1(k.percentual)),
                  QString::fromLatin1(k.texto));
    }
}

// The law's document and the changing law's, with the direct attachments manager.
TEST(LeiOrcamentaria, LawDocumentsInTheArchives) {
    struct Gestor : IGestorAnexos {
        std::optional<QByteArray> GetArquivo(qint64 id) override {
            return "%PDF-1.4 lei " + QByteArray::number(id);
        }
    };
    for (const int y : {2026, 2025, 2024}) {
        SCOPED_TRACE(y);
        auto db = banco(y);
        QStringList pedidos;
        const auto anexos = [&pedidos](TesteGeracao& g) {
            g.pedido.anexos.usaServidorArquivos = [] { return true; };
            g.pedido.anexos.permissao = [] { return true; };
            g.pedido.anexos.criaGestor = [&pedidos](const TRegistroAnexos& a) {
                pedidos << a.tabela + u'|' + a.pastaRaiz + u'|' + a.chave.join(u',');
                return std::unique_ptr<IGestorAnexos>(std::make_unique<Gestor>());
            };
        };
        const ResultadoGeracao r = gera(*db, y, 1, QStringLiteral("2"), QStringLiteral("10"), anexos);
        if (y <= 2024) { // no law documents up to 2024
            EXPECT_TRUE(pedidos.isEmpty());
            EXPECT_FALSE(r.arquivos.contains("LOADOC.zip"));
            EXPECT_FALSE(r.arquivos.value("LOA.xml").contains("nomearquivo"));
            continue;
        }
        const QString Y = QString::number(y);
        EXPECT_EQ(pedidos, QStringList({"PARAMORC|Base -1 LOA Código 7 " + Y + "|PK_PARAMORC = 7",
                                        "AUTORCAM|Base -1 LOA Código 20 " + Y + "|PK_AUTORCAM = 20"}));
        const QByteArray loa = r.arquivos.value("LOA.xml");
        EXPECT_EQ(loa.count("<despesatotalfixadamunicipio>"), 2);
        EXPECT_EQ(
            loa.count(
                "</despesatotalfixadamunicipio>\r\n\t\t<nomearquivo>LOADOC_7.PDF</nomearquivo>\r\n\t</LOA>"),
            2);
        EXPECT_EQ(
            r.arquivos.value("LOAATZ.xml").count("<nomearquivo>LOATZDOC_20.PDF</nomearquivo>\r\n\t</LOAATZ>"),
            3);
        EXPECT_EQ(membros(r, "LOADOC.zip"),
                  (std::map<QString, QByteArray>{{"LOADOC_7.PDF", "%PDF-1.4 lei 7"}}));
        EXPECT_EQ(membros(r, "LOAATZDOC.zip"),
                  (std::map<QString, QByteArray>{{"LOATZDOC_20.PDF", "%PDF-1.4 lei 8"}}));

        // A law without document: an empty name, nothing fetched, the empty column reported. No law
        // marked as changing the budget law: no LOAATZ file, an empty archive.
        db->exec(QStringLiteral("UPDATE PARAMORC SET ID_ARQUIVO = NULL;\n"
                                "UPDATE AUTORCAM SET LEI_ORCAMENTO = 'N' WHERE PK_AUTORCAM = 21;\n"));
        pedidos.clear();
        const ResultadoGeracao s = gera(*db, y, 1, QStringLiteral("2"), QStringLiteral("10"), anexos);
        EXPECT_TRUE(pedidos.isEmpty());
        EXPECT_EQ(s.arquivos.value("LOA.xml").count("<nomearquivo></nomearquivo>"), 2);
        EXPECT_TRUE(membros(s, "LOADOC.zip").empty());
        EXPECT_FALSE(s.arquivos.contains("LOAATZ.xml"));
        EXPECT_TRUE(s.status.contains("loaatz|3|VAZIO"));
        EXPECT_TRUE(membros(s, "LOAATZDOC.zip").empty());
        EXPECT_EQ(s.erros, QStringList{"loa.xml|0|EXISTEM TAGS VAZIAS :loa  "});
    }
}

// Missing and empty data: null amounts, a budget without its planning cycle or without its law,
// no entity chosen. Each ends with the file and its empty-column row, or an error status.
TEST(LeiOrcamentaria, MissingDataNeverEndsAsSuccessWithoutItsRow) {
    for (const int y : {2026, 2025, 2024}) {
        SCOPED_TRACE(y);
        // Null amounts count as 0; the deduction alone is left of the shared tax number's revenue.
        auto nulos =
            banco(y, QStringLiteral("UPDATE DESORC SET DOTAC = NULL;\nUPDATE RECORC SET TOTOR = NULL;\n"
                                    "UPDATE PARAMORC SET PERCE = NULL;\nUPDATE DESALD SET VALOR = NULL;\n"));
        ResultadoGeracao r = gera(*nulos, y, 1);
        const QByteArray loa = r.arquivos.value("LOA.xml");
        EXPECT_TRUE(loa.contains("<valoraberturacreditoadicional>0.00</valoraberturacreditoadicional>\r\n\t\t"
                                 "<receitatotalprevistamunicipio>-100.25</receitatotalprevistamunicipio>"));
        EXPECT_EQ(loa.count("<despesatotalfixadamunicipio>0.00<"), 2);
        EXPECT_EQ(r.arquivos.value("LOAATZ.xml").count("<valoratualizadoaberturacreditoadicional>0.00<"), 3);
        EXPECT_EQ(r.arquivos.value("LOAPROG.xml").count("<valortotalprograma>0.00<"), 3);
        EXPECT_EQ(r.erros, QStringList({"loa.xml|0|EXISTEM TAGS VAZIAS :loa  ",
                                        "loaprog.xml|0|EXISTEM TAGS VAZIAS :loaprog  "}));
        EXPECT_TRUE(r.status.contains("loa|1|2"));

        // No law parameters and (2026) no planning cycle: zeros where the years, number and date
        // go, and the empty-column row of each layout.
        nulos->exec(QStringLiteral("DELETE FROM PARAMORC;\nDELETE FROM PLA_CICLOPPA;\n"));
        r = gera(*nulos, y, 1);
        const QByteArray vazio = r.arquivos.value("LOA.xml");
        EXPECT_TRUE(vazio.contains("<anoinicialppavigente>" + QByteArray(y >= 2026 ? "0000" : "2022") + "<"));
        EXPECT_TRUE(vazio.contains("<numeroloa>00000000</numeroloa>\r\n\t\t<anoloa>0000</anoloa>\r\n\t\t"
                                   "<datapublicacaoloa>0000-00-00</datapublicacaoloa>\r\n\t\t"
                                   "<valoraberturacreditoadicional>0.00<"));
        EXPECT_EQ(r.erros.size(), 4) << r.erros.join(u'\n').toStdString();
        EXPECT_TRUE(r.erros.contains("loa.xml|0|EXISTEM TAGS VAZIAS :loa  "));

        // No entity chosen: the entity row, four error statuses, no file and no archive.
        r = gera(*nulos, y, 1, QStringLiteral("2"), QStringLiteral("10"),
                 [](TesteGeracao& g) { g.pedido.cnpj = QStringLiteral(" "); });
        EXPECT_EQ(ordenados(r.status),
                  ordenados({"loa|0|ERRO", "loaatz|0|ERRO", "dadosloa|0|ERRO", "loaprog|0|ERRO"}));
        EXPECT_TRUE(r.arquivos.isEmpty());
        EXPECT_EQ(r.erros, QStringList{"LDO.xml||Entidade Contábil VAZIA para gerar "
                                       "PPA/LDO/LOA/CDDR/Fornecedor/Balancete/Responsável"});
    }
}

// Hostile text in every text the layouts write: every file is well-formed and still written.
TEST(LeiOrcamentaria, HostileTextGivesWellFormedFiles) {
    for (const int y : {2026, 2025, 2024}) {
        SCOPED_TRACE(y);
        auto db = banco(y);
        {
            auto c = db->connect();
            c->Open();
            TFDQuery q(c.get());
            for (const char* sql :
                 {"UPDATE TABPROGRAMA SET NOME = :H",
                  "UPDATE PARAMORC SET LEI = SUBSTRING(CAST(:H AS VARCHAR(400)) FROM 1 FOR 8)",
                  "UPDATE AUTORCAM SET LEI = SUBSTRING(CAST(:H AS VARCHAR(400)) FROM 9 FOR 8)",
                  "UPDATE TABEMPRESA SET CGC = SUBSTRING(CAST(:H AS VARCHAR(400)) FROM 1 FOR 18)",
                  "UPDATE DESORC SET PROGRAMA = SUBSTRING(CAST(:H AS VARCHAR(400)) FROM 3 FOR 4)",
                  "UPDATE DESDIS SET PROGRAMA = SUBSTRING(CAST(:H AS VARCHAR(400)) FROM 3 FOR 4)",
                  "UPDATE CADCLI SET MEXER = SUBSTRING(CAST(:H AS VARCHAR(400)) FROM 5 FOR 4)"}) {
                q.setSQL(QString::fromLatin1(sql));
                q.ParamByName("H").setAsString(TextoHostil());
                q.ExecSQL();
            }
            c->Commit();
        }
        const ResultadoGeracao r = gera(*db, y, 1);
        for (const QString& s : r.status)
            EXPECT_TRUE(s.contains(QStringLiteral("|1|"))) << s.toStdString();
        QTemporaryDir dir;
        for (const char* nome : {"LOA.xml", "LOAATZ.xml", "DADOSLOA.xml", "LOAPROG.xml"}) {
            QFile f(dir.filePath(QString::fromLatin1(nome)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(r.arquivos.value(QString::fromLatin1(nome)));
            f.close();
            EXPECT_EQ(XmlMalFormado(f.fileName()), QString()) << nome;
        }
    }
}

} // namespace
