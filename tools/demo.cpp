// Builds the demo municipality in a folder (settings, accounting database, rule database), shows
// what the databases hold, then starts the module's data modules on it without a window.
#include "attachments/direct/KvFileManagerConfiguracao.h"
#include "attachments/direct/ProvedorArquivosDireto.h"
#include "chart_of_accounts/FabricaPCASPDM.h"
#include "chart_of_accounts/IPCASP.h"
#include "chart_of_accounts/dmPCASP.h"
#include "core/DM.h"
#include "core/DmCadastros.h"
#include "core/data/CadCli.h"
#include "core/data/EvCriptografa.h"
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
#include "core/data/IniFile.h"
#include "core/data/SqlScript.h"
#include "core/dmFD.h"
#include "core/text/GlobaisDM.h"
#include "tools/banco/ScriptsDemo.h"
#include "tools/banco/TempDatabase.h"
#include "tools/banco/UsuarioDemo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <unistd.h>

namespace {

// Runs the scripts of a folder of db/ in name order. `ano`, when given, moves the dates of a 2026
// script to that year (one year of postings serves every exercise of the demo).
void runFolder(TFDConnection& conn, const QString& folder, const QString& pattern, const QString& ano = {}) {
    QDir dir(QDir(TempDatabase::dbSourceDir()).filePath(folder));
    for (const QString& f : dir.entryList({pattern}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(f));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(("cannot read " + dir.filePath(f)).toStdString());
        QString script = QString::fromUtf8(file.readAll());
        if (!ano.isEmpty())
            script.replace(QStringLiteral("DATE '2026-"), QStringLiteral("DATE '") + ano + QLatin1Char('-'));
        RunSqlScript(conn, script);
    }
}

// The demo's data of one exercise: its own scripts and those every exercise shares, and the demo's
// accountant when the scrambling keys are set (the window is then started with that user).
void runDemo(TFDConnection& conn, const QString& ano) {
    for (const auto& [arquivo, texto] : ScriptsDemo(ano))
        RunSqlScript(conn, texto);
    if (chaveCriptografia(ChaveCriptografia::Padrao).isEmpty())
        std::printf("VORM_CHAVE_PADRAO not set: the demo user \"%s\" is not registered in %s\n",
                    qPrintable(UsuarioDemo::kLogin), qPrintable(ano));
    else
        UsuarioDemo::Registra(conn);
}

void printTables(TFDConnection& conn) {
    TFDQuery tables(&conn);
    tables.Open(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) AS T FROM RDB$RELATIONS "
                               "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1"));
    for (; !tables.Eof(); tables.Next()) {
        const QString t = tables.FieldByName(QStringLiteral("T")).AsString();
        TFDQuery count(&conn);
        // Table names come from the catalogue, not from outside.
        count.Open(QStringLiteral("SELECT COUNT(*) AS N FROM ") + t);
        std::printf("  %-28s %6d rows\n", qPrintable(t), count.FieldByName(QStringLiteral("N")).AsInteger());
    }
}

// Creates an empty database (an old one is replaced) with the DDL of a db/ folder and leaves
// `conn` open on it.
void createDatabase(TFDConnection& conn, const QString& path, const QString& ddlFolder) {
    QDir().mkpath(QFileInfo(path).path());
    if (QFile::exists(path))
        QFile::remove(path);
    TFDConnection::CreateDatabase(path, QStringLiteral("SYSDBA"), QString());
    conn.DatabaseName = path;
    conn.UserName = QStringLiteral("SYSDBA");
    conn.Open();
    runFolder(conn, ddlFolder, QStringLiteral("*.sql"));
}

// The rule database: RO follows its own rules, SP the standard ones.
// A one-page PDF showing `linhas`, with its cross-reference table worked out from the offsets.
QByteArray pdfDemo(const QStringList& linhas) {
    QByteArray texto = "BT /F1 12 Tf 72 760 Td 16 TL";
    for (const QString& l : linhas)
        texto += " (" + l.toLatin1() + ") '";
    texto += " ET";
    const QList<QByteArray> objetos = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 "
        "R >> >> >>",
        "<< /Length " + QByteArray::number(texto.size()) + " >>\nstream\n" + texto + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> posicoes;
    for (int i = 0; i < objetos.size(); ++i) {
        posicoes << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objetos[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objetos.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype p : posicoes)
        pdf += QByteArray::number(p).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objetos.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// The exercise's attachments database, made by the module itself, with document 1 (the budget law
// PK_AUTORCAM 1) and document 2 (the works NUMERO 1), each in its record's folder. The suite
// parameter makes the exercise's runs take attachments from it.
void createAttachmentsDatabase(const QString& root, const QString& ano, const QString& cfg) {
    TFDConnection conn;
    conn.DatabaseName = QDir(root).filePath(QStringLiteral("ARQ%1/VORM%1.FDB").arg(ano));
    conn.UserName = QStringLiteral("SYSDBA");
    conn.Open();
    TFDQuery q(&conn);
    q.ExecSQL(QStringLiteral(
        "UPDATE CONFIG_VORM SET VALOR = 'S' WHERE MODULO = 'ANEXOS' AND PARAMETRO = 'USA_FILESERVER'"));
    auto config =
        std::make_shared<TKvFileManagerConfiguracao>(&conn, QDir(cfg).filePath(QStringLiteral("VORM.INI")));
    const QString arquivo = config->GetArquivoBanco();
    if (QFile::exists(arquivo))
        TFDConnection::DropDatabase(arquivo, UsuarioBancoAnexos(), SenhaBancoAnexos());
    TProvedorArquivosDireto provedor(config);
    provedor.TestarConexaoBancoAnexos();
    struct Documento {
        QString tabela, pasta, nome;
        QStringList linhas;
        QString chave; // the owner record, whose link column names the registration
    };
    const QList<Documento> documentos = {
        {QStringLiteral("AUTORCAM"),
         QStringLiteral("Base -1 PPA Código 1 %1").arg(ano),
         QStringLiteral("lei_ppa_1.pdf"),
         {QStringLiteral("Lei do Plano Plurianual - demonstracao"), QStringLiteral("Exercicio ") + ano},
         QStringLiteral("PK_AUTORCAM = 1")},
        {QStringLiteral("CADOBRA"),
         QStringLiteral("Base -1 Obra Número 1 %1").arg(ano),
         QStringLiteral("obra_1.pdf"),
         {QStringLiteral("Obra numero 1 - projeto basico - demonstracao"),
          QStringLiteral("Exercicio ") + ano},
         QStringLiteral("NUMERO = 1")},
    };
    std::printf("Demo attachments database of %s: %s\n", qPrintable(ano), qPrintable(arquivo));
    for (const Documento& d : documentos) {
        TKvFileManagerArquivo a;
        const qint64 cadastro = provedor.GravarCadastro(d.tabela, QStringLiteral("1"), d.pasta);
        // The record names its registration, as the attachments window leaves it, so opening the
        // window on it shows this document instead of registering the record again.
        q.ExecSQL(QStringLiteral("UPDATE %1 SET ID_ANEXOS = :ID WHERE %2").arg(d.tabela, d.chave),
                  {cadastro});
        a.PastaId = provedor.GetPastaRaizId(cadastro);
        a.Nome = a.Descricao = d.nome;
        a.ContentType = QStringLiteral("application/pdf");
        a.Conteudo = pdfDemo(d.linhas);
        a.Tamanho = qint32(a.Conteudo.size());
        a.LoginInclusao = QStringLiteral("DEMO");
        provedor.GravarArquivo(a, nullptr);
        std::printf("  document %lld  %-14s %5d bytes  in \"%s\" (%s 1)\n", qlonglong(a.Id),
                    qPrintable(d.nome), int(a.Tamanho), qPrintable(d.pasta), qPrintable(d.tabela));
    }
}

void createRuleDatabase(const QString& root) {
    const QString path = QDir(root).filePath(QStringLiteral("TABDEF/TCE_PCASP.FDB"));
    TFDConnection conn;
    createDatabase(conn, path, QStringLiteral("pcasp"));
    RunSqlScript(conn,
                 QStringLiteral("INSERT INTO ESTADOS_PCASP VALUES ('RO', 'N', 'N', 'N', '2015');"
                                "INSERT INTO ESTADOS_PCASP VALUES ('SP', 'S', 'S', 'S', '2014');"
                                "INSERT INTO VERSAO (NROVERSAO, NROVERSAOEVENTO) VALUES (2623, NULL);"));
    std::printf("Demo rule database: %s\n", qPrintable(path));
    printTables(conn);
}

// "VORM.INI" in the local mode: the databases under the demo folder, output under ds/.
QString writeSettings(const QString& root, const QString& ano = QStringLiteral("2026"),
                      const QString& pasta = QStringLiteral("cfg")) {
    const QString cfg = QDir(root).filePath(pasta);
    QDir().mkpath(cfg);
    const QString ini = QDir(cfg).filePath(QStringLiteral("VORM.INI"));
    QFile::remove(ini);
    TIniFile file(ini);
    file.WriteString(QStringLiteral("VORM"), QStringLiteral("ano"), ano);
    file.WriteString(QStringLiteral("VORM"), QStringLiteral("Caminho_Base_Dados"), root + u'/');
    file.WriteString(QStringLiteral("VORM"), QStringLiteral("Diretorio_Servidor"),
                     root + QStringLiteral("/ds/"));
    // Each exercise keeps its attachments beside its accounting database.
    file.WriteString(QStringLiteral("VORM"), QStringLiteral("Caminho_Base_Dados_Anexos"),
                     QStringLiteral("%1/ARQ%2/").arg(root, ano));
    QDir().mkpath(root + QStringLiteral("/ds"));
    std::printf("Demo settings: %s\n", qPrintable(ini));
    return cfg;
}

// The start of the program without its window: chart-of-accounts data module, main data module
// (connections, client record, chart-of-accounts service, account mask), generators' connection.
void startSpine(const QString& cfg) {
    qputenv("VORM_CONFIG_DIR", cfg.toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("VORM_DB_USER"))
        qputenv("VORM_DB_USER", "SYSDBA"); // the embedded demo databases' owner
    TFabricaPCASPDM::Instala();
    TdmPCASP chart;
    dmPCASP = &chart;
    TDM dm;
    TdmFD fd;
    std::printf("Started on the demo:\n");
    std::printf("  Conexao      %s  %s\n", dm.Conexao.Connected() ? "open  " : "closed",
                qPrintable(dm.Conexao.DatabaseName));
    std::printf("  FDCnx        %s  %s\n", fd.FDCnx.Connected() ? "open  " : "closed",
                qPrintable(fd.FDCnx.DatabaseName));
    std::printf("  ConexaoPCASP %s  %s\n", dm.ConexaoPCASP.Connected() ? "open  " : "closed",
                qPrintable(dm.ConexaoPCASP.DatabaseName));
    std::printf("  exercise %s, output folder %s\n", qPrintable(dm.mExercicio),
                qPrintable(dm.VarLocalServidor));
    std::printf("  client record: state %s, exercise %s, city %s\n", qPrintable(dm.CadCli->Estado()),
                qPrintable(dm.CadCli->Exercicio()), qPrintable(dm.CadCli->CIDADE()));
    if (dm.PCASP_OBJ)
        std::printf("  chart service: plan of %s, %d levels, standard chart %s, account mask %s\n",
                    qPrintable(dm.PCASP_OBJ->GetUF_PLANO()), dm.PCASP_OBJ->QtdeNiveis(),
                    dm.PCASP_OBJ->GetUtilizaPlanoPadrao() ? "yes" : "no",
                    qPrintable(dm.PCASP_OBJ->MascaraConta()));
    std::printf("  court system %s, account edit mask \"%s\" (%d digits, %d levels)\n",
                qPrintable(vSistemaTCE), qPrintable(vMascaraConta), vTamanhoConta, vNiveisConta);
    std::printf("  entities of the client's court code: %s\n", qPrintable(dm.UG_MESMO_COD_AUDESP()));
    std::printf("  parameter ANEXOS/USA_FILESERVER = %s\n",
                qPrintable(dm.RETORNA_PARAMETRO(QStringLiteral("ANEXOS"), QStringLiteral("USA_FILESERVER"))));
    std::printf("  generators' schema check: %s\n", fd.TABDEF_OK(false) ? "ok" : "too old");
    dmPCASP = nullptr;
}

// An earlier exercise of the same municipality, with its own settings folder (cfg2025, cfg2024):
// the court chart of the 2026 demo and that year's client, postings and budget.
void createEarlierExercise(const QString& root, const QString& ano) {
    const QString dbPath = QDir(root).filePath(QStringLiteral("ARQ%1/VORM%1.FDB").arg(ano));
    TFDConnection conn;
    createDatabase(conn, dbPath, QStringLiteral("accounting"));
    runFolder(conn, QStringLiteral("demo"), QStringLiteral("2026_200_*.sql"));
    runFolder(conn, QStringLiteral("demo"), QStringLiteral("2026_210_*.sql"), ano);
    runDemo(conn, ano);
    std::printf("Demo accounting database of %s: %s\n", qPrintable(ano), qPrintable(dbPath));
    conn.Close();
    createAttachmentsDatabase(root, ano, writeSettings(root, ano, QStringLiteral("cfg") + ano));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // "demo --usuario": the demo user's hand-over block on standard output, for
    // "vorm_tce --usuario=-".
    if (argc == 2 && QByteArray(argv[1]) == "--usuario") {
        try {
            const QByteArray bloco = UsuarioDemo::Bloco();
            return ::write(STDOUT_FILENO, bloco.constData(), size_t(bloco.size())) == bloco.size() ? 0 : 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "demo: %s\n", e.what());
            return 1;
        }
    }
    const QString root =
        QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("demo-out")).absolutePath();
    try {
        const QString dbPath = QDir(root).filePath(QStringLiteral("ARQ2026/VORM2026.FDB"));
        TFDConnection conn;
        createDatabase(conn, dbPath, QStringLiteral("accounting"));
        runDemo(conn, QStringLiteral("2026"));
        std::printf("Demo accounting database: %s\n", qPrintable(dbPath));
        printTables(conn);
        TFDQuery q(&conn);
        q.Open(QStringLiteral("SELECT EST, MEXER, CLNT1 FROM CADCLI"));
        std::printf("Client: %s (%s), exercise %s\n",
                    qPrintable(q.FieldByName(QStringLiteral("CLNT1")).AsString()),
                    qPrintable(q.FieldByName(QStringLiteral("EST")).AsString()),
                    qPrintable(q.FieldByName(QStringLiteral("MEXER")).AsString()));
        q.Open(QStringLiteral("SELECT EMPRESA, NOME, CODAUDESP, TIPO_TCE FROM TABEMPRESA ORDER BY EMPRESA"));
        // The court's entity type as the entity register shows it.
        for (; !q.Eof(); q.Next())
            std::printf(
                "  entity %s  court code %s  %s  (%s)\n",
                qPrintable(q.FieldByName(QStringLiteral("EMPRESA")).AsString()),
                qPrintable(q.FieldByName(QStringLiteral("CODAUDESP")).AsString()),
                qPrintable(q.FieldByName(QStringLiteral("NOME")).AsString()),
                qPrintable(TextoTipoEntidadeTCE(q.FieldByName(QStringLiteral("TIPO_TCE")).AsInteger())));
        q.Close();
        conn.Close();

        createRuleDatabase(root);
        createEarlierExercise(root, QStringLiteral("2025"));
        createEarlierExercise(root, QStringLiteral("2024"));
        const QString cfg = writeSettings(root);
        createAttachmentsDatabase(root, QStringLiteral("2026"), cfg);
        startSpine(cfg);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "demo: %s\n", e.what());
        return 1;
    }
    return 0;
}
