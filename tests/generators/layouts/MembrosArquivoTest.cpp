#include "GeraExercicio.h"

#include "generators/common/GeradorBase.h"
#include "generators/common/PastasAnexos.h"

#include "support/Zip.h"
#include "tools/banco/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using Membros = std::map<QString, QByteArray>;

// The members of an archive the run wrote.
Membros membros(const ResultadoGeracao& r, const char* zip) {
    QTemporaryDir d;
    const QString caminho = QDir(d.path()).filePath(QString::fromLatin1(zip));
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(r.arquivos.value(QString::fromLatin1(zip)));
    f.close();
    return MembrosZip(caminho);
}

// The text of element `elemento` in each record `registro` of a file, in file order.
QStringList elementos(const QByteArray& arquivo, const char* registro, const char* elemento) {
    QStringList r;
    const QByteArray inicio = QByteArray("<") + registro + '>';
    const QByteArray fim = QByteArray("</") + registro + '>';
    const QByteArray abre = QByteArray("<") + elemento + '>';
    const QByteArray fecha = QByteArray("</") + elemento + '>';
    for (qsizetype i = arquivo.indexOf(inicio); i >= 0; i = arquivo.indexOf(inicio, i + 1)) {
        const QByteArray bloco = arquivo.mid(i, arquivo.indexOf(fim, i) - i);
        const qsizetype e = bloco.indexOf(abre);
        r << (e < 0 ? QStringLiteral("-")
                    : QString::fromLatin1(bloco.mid(e + abre.size(), bloco.indexOf(fecha, e) - e - abre.size())));
    }
    return r;
}

// Names a later document gets in an archive that already holds others, worked out by hand: a
// different document under a name taken (also in other letter case) gets "_2", "_3" ... before its
// extension; the same content under the same name is the same member; a missing document keeps
// its name from every delivered one.
TEST(MembrosArquivo, NamesAreUniqueWithoutRegardToCase) {
    QTemporaryDir work, out;
    qputenv("VORM_WORK_DIR", work.path().toUtf8());
    TPastasAnexos pastas({{QStringLiteral("TESTE"), QStringLiteral("TESTE.zip")}});
    struct Passo {
        const char* membro;
        const char* conteudo; // null: the document did not come
        const char* nome;
    };
    const Passo passos[] = {
        {"CTR_D1_C1_2026.PDF", "A", "CTR_D1_C1_2026.PDF"},
        {"CTR_D1_C1/2026.PDF", "B", "CTR_D1_C1_2026_2.PDF"}, // "/" made safe: the same name
        {"ctr_d1_c1_2026.pdf", "C", "ctr_d1_c1_2026_3.pdf"}, // only the case differs
        {"CTR_D1_C1_2026.PDF", "B", "CTR_D1_C1_2026_2.PDF"}, // B again: its member
        {"LEIA", "D", "LEIA"},
        {"leia", "E", "leia_2"},                             // no extension: the suffix at the end
        {"PPADOC_7.PDF", nullptr, "PPADOC_7.PDF"},            // missing: its name kept
        {"PPADOC_7.PDF", nullptr, "PPADOC_7.PDF"},            // the same missing one
        {"PPADOC_7.PDF", "F", "PPADOC_7_2.PDF"},              // never named like the missing one
        {"CTR_D1_C1_2026_2.PDF", "G", "CTR_D1_C1_2026_2_2.PDF"},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.membro);
        const QString nome = p.conteudo ? pastas.guarda(0, QString::fromLatin1(p.membro), p.conteudo)
                                        : pastas.reserva(0, QString::fromLatin1(p.membro));
        EXPECT_EQ(nome, QString::fromLatin1(p.nome));
    }
    pastas.conclui(out.path());
    EXPECT_EQ(MembrosZip(QDir(out.path()).filePath("TESTE.zip")),
              (Membros{{"CTR_D1_C1_2026.PDF", "A"},
                       {"CTR_D1_C1_2026_2.PDF", "B"},
                       {"ctr_d1_c1_2026_3.pdf", "C"},
                       {"LEIA", "D"},
                       {"leia_2", "E"},
                       {"PPADOC_7_2.PDF", "F"},
                       {"CTR_D1_C1_2026_2_2.PDF", "G"}}));
}

// Contracts of March 2026 whose keys give one member name: "1/2026" and "1_2026" ("/" becomes
// "_"), "X/2026" and "x/2026" (case only). Contract "9/2026" has a portal row without its PDF.
const char* kContratos = R"SQL(
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (1, 'PREFEITURA', 10, 2, '11.111.111/0001-11', -1);
INSERT INTO DESFOR (CODIF, CODTIP, INSMF, AUDESP_NUMERO, NOME, DB) VALUES (1, '01', '22.222.222/0001-22', '22222222000122', 'CONSTRUTORA', -1);
INSERT INTO CONTRATOS (PK_CONTRATOS, CODIGO, EMPRESA, CODIF, ANO, SACOP, DTASSI, DB) VALUES (1, '1/2026', 1, 1, 2026, '001', '2026-03-10', -1);
INSERT INTO CONTRATOS (PK_CONTRATOS, CODIGO, EMPRESA, CODIF, ANO, SACOP, DTASSI, DB) VALUES (2, '1_2026', 1, 1, 2026, '002', '2026-03-11', -1);
INSERT INTO CONTRATOS (PK_CONTRATOS, CODIGO, EMPRESA, CODIF, ANO, SACOP, DTASSI, DB) VALUES (3, 'X/2026', 1, 1, 2026, '003', '2026-03-12', -1);
INSERT INTO CONTRATOS (PK_CONTRATOS, CODIGO, EMPRESA, CODIF, ANO, SACOP, DTASSI, DB) VALUES (4, 'x/2026', 1, 1, 2026, '004', '2026-03-13', -1);
INSERT INTO CONTRATOS (PK_CONTRATOS, CODIGO, EMPRESA, CODIF, ANO, SACOP, DTASSI, DB) VALUES (5, '9/2026', 1, 1, 2026, '009', '2026-03-14', -1);
INSERT INTO TRANSP_CONTRATOS (ID_CONTRATO, CODIGO, DT_REF_TCE, ARQUIVO, EMPRESA, DB) VALUES (1, '1/2026', '2026-03-01', 'PDF-BARRA', 1, -1);
INSERT INTO TRANSP_CONTRATOS (ID_CONTRATO, CODIGO, DT_REF_TCE, ARQUIVO, EMPRESA, DB) VALUES (2, '1_2026', '2026-03-01', 'PDF-SUBLINHADO', 1, -1);
INSERT INTO TRANSP_CONTRATOS (ID_CONTRATO, CODIGO, DT_REF_TCE, ARQUIVO, EMPRESA, DB) VALUES (3, 'X/2026', '2026-03-01', 'PDF-MAIUSCULA', 1, -1);
INSERT INTO TRANSP_CONTRATOS (ID_CONTRATO, CODIGO, DT_REF_TCE, ARQUIVO, EMPRESA, DB) VALUES (4, 'x/2026', '2026-03-01', 'PDF-MINUSCULA', 1, -1);
INSERT INTO TRANSP_CONTRATOS (ID_CONTRATO, CODIGO, DT_REF_TCE, ARQUIVO, EMPRESA, DB) VALUES (5, '9/2026', '2026-03-01', NULL, 1, -1);
)SQL";

TEST(MembrosArquivo, ContractsWhoseKeysGiveOneNameEachGetTheirOwnMember) {
    TempDatabase db;
    db.exec(QString::fromLatin1(kContratos));
    const ResultadoGeracao r = GeraExercicio(db, {.ano = 2026, .mes = 3, .codAudesp = "10"}, {"RolContratos"});
    const QByteArray& f = r.arquivos.value("RolContratos.xml");
    // Records in key order: "1/2026", "1_2026", "9/2026", "X/2026", "x/2026".
    EXPECT_EQ(elementos(f, "RolContratos", "numinstrumentocontratual"),
              (QStringList{"001", "002", "009", "003", "004"}));
    EXPECT_EQ(elementos(f, "RolContratos", "arquivo"),
              (QStringList{"CTR_D-1_C1_2026.PDF", "CTR_D-1_C1_2026_2.PDF", "CTR_D-1_C9_2026.PDF",
                           "CTR_D-1_CX_2026.PDF", "CTR_D-1_Cx_2026_2.PDF"}));
    EXPECT_EQ(membros(r, "Contratos.zip"), (Membros{{"CTR_D-1_C1_2026.PDF", "PDF-BARRA"},
                                                    {"CTR_D-1_C1_2026_2.PDF", "PDF-SUBLINHADO"},
                                                    {"CTR_D-1_CX_2026.PDF", "PDF-MAIUSCULA"},
                                                    {"CTR_D-1_Cx_2026_2.PDF", "PDF-MINUSCULA"}}));
    // The contract whose PDF is missing keeps its element; the log says what the archive lacks.
    EXPECT_TRUE(r.erros.contains(QStringLiteral(
        "RolContratos.xml|9/2026|DOCUMENTO NÃO ENCONTRADO OU VAZIO NO REGISTRO 9/2026: CTR_D-1_C9_2026.PDF")))
        << r.erros.join(u'\n').toStdString();
    EXPECT_EQ(r.status, QStringList{"RolContratos|0|ERRO"});
}

// The plan law of 2026 (key 10, document 7) of entity 1, court code 1001.
const char* kPlano = R"SQL(
INSERT INTO CADCLI (EST, MEXER, EMPRESA, CGC, DB) VALUES ('RO', '2026', 1, '11.111.111/0001-11', -1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP, TIPO, CGC, DB) VALUES (1, 'PREFEITURA', 1001, 2, '11.111.111/0001-11', -1);
INSERT INTO AUTORCAM (PK_AUTORCAM, TIPOLEI, LEI, DTLEI, DTPUB, DTAPROV, ID_ARQUIVO) VALUES (10, 'PPA', '123/2025', '2025-06-10', '2025-06-15', '2026-01-20', 7);
INSERT INTO PLA_CICLOPPA (PK_PLA_CICLOPPA, ANO1, ANO2, ANO3, ANO4) VALUES (1, 2026, 2027, 2028, 2029);
INSERT INTO PLA_PPA_LISTA_ACOES_DADOS VALUES ('I', NULL, 10, 1, -1, 'S', 'S', '0010', 'SAUDE - BASICA', '10', '301', 1, 1, 100, 1000, 'N', 100, 200, 300, 400, NULL, NULL, NULL, NULL);
)SQL";

// A law whose document the attachments store lacks, or holds empty, is still named in its record
// as the layout writes it; the archive lacks it, the log names the record and the document, and the
// layout does not claim success. The stored document is delivered with status 1.
TEST(MembrosArquivo, LawDocumentMissingOrEmptyIsNamedReportedAndNeverASuccess) {
    struct Gestor : IGestorAnexos {
        std::optional<QByteArray> conteudo;
        std::optional<QByteArray> GetArquivo(qint64) override { return conteudo; }
    };
    struct Caso {
        const char* nome;
        std::optional<QByteArray> conteudo;
        const char* status;
        Membros membros;
        bool erro;
    };
    const Caso casos[] = {
        {"stored", QByteArray("%PDF-1.4 lei"), "ppa|1|1", {{"PPADOC_10.PDF", "%PDF-1.4 lei"}}, false},
        {"missing", std::nullopt, "ppa|0|ERRO", {}, true},
        {"empty", QByteArray(), "ppa|0|ERRO", {}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TempDatabase db;
        db.exec(QString::fromLatin1(kPlano));
        const ResultadoGeracao r =
            GeraExercicio(db, {.ano = 2026, .codAudesp = "1001"}, {"ppa"}, [&c](TesteGeracao& g) {
                g.pedido.anexos.usaServidorArquivos = [] { return true; };
                g.pedido.anexos.permissao = [] { return true; };
                g.pedido.anexos.criaGestor = [&c](const TRegistroAnexos&) {
                    auto gestor = std::make_unique<Gestor>();
                    gestor->conteudo = c.conteudo;
                    return std::unique_ptr<IGestorAnexos>(std::move(gestor));
                };
            });
        EXPECT_EQ(elementos(r.arquivos.value("PPA.xml"), "PPA", "nomearquivo"), QStringList{"PPADOC_10.PDF"});
        EXPECT_EQ(membros(r, "PPADOC.zip"), c.membros);
        EXPECT_EQ(r.status, QStringList{c.status});
        EXPECT_EQ(r.erros.contains(
                      QStringLiteral("PPA.xml|1|DOCUMENTO NÃO ENCONTRADO OU VAZIO NO REGISTRO 1: PPADOC_10.PDF")),
                  c.erro)
            << r.erros.join(u'\n').toStdString();
    }
}

} // namespace
