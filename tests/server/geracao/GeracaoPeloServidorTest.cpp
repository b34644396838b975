// A month's whole generation of the demo municipality run through a Firebird server by
// "host/port:path" writes exactly what the same run writes on the embedded engine.
#include "core/data/FDConnection.h"
#include "core/data/SqlScript.h"
#include "core/text/GlobaisDM.h"
#include "generators/common/Execucao.h"
#include "support/Geracao.h"
#include "support/ServidorFirebird.h"
#include "support/Zip.h"
#include "tools/banco/ScriptsDemo.h"
#include "tools/banco/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace {

struct Resultado {
    std::map<QString, QByteArray> arquivos; // name -> bytes; archives as "member=bytes" lines
    QStringList status;                     // ELEMENTO|STATUS|REGISTRO
};

void preencheDemo(TFDConnection& c) {
    for (const auto& [arquivo, texto] : ScriptsDemo(QStringLiteral("2026")))
        RunSqlScript(c, texto);
}

// March of the town hall with what the screen ticks for that month.
Resultado gera(TFDConnection& c) {
    AplicaMascaraConta(QStringLiteral("!9.9.9.9.9.99.99.99.99.99;0;_"));
    TesteGeracao g(c, TesteGeracao::DoExercicio(2026), 2026, 3);
    g.pedido.cnpj = QStringLiteral("04.092.123/0001-55");
    g.pedido.codAudesp = QStringLiteral("1234");
    g.geraOuFalha(SelecaoPadrao(g.gerador().Perfil(), 3));

    Resultado r;
    r.status = g.statusNaOrdem();
    const QDir dir(g.pasta());
    for (const QString& nome : dir.entryList(QDir::Files, QDir::Name)) {
        // An archive's own bytes carry the time it was written: its members are compared.
        if (nome.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)) {
            QByteArray membros;
            for (const auto& [membro, bytes] : MembrosZip(dir.filePath(nome)))
                membros += membro.toUtf8() + '=' + bytes + '\n';
            r.arquivos[nome] = membros;
            continue;
        }
        QFile arq(dir.filePath(nome));
        if (arq.open(QIODevice::ReadOnly))
            r.arquivos[nome] = arq.readAll();
    }
    return r;
}

} // namespace

TEST(GeracaoPeloServidor, SameFilesAsTheEmbeddedEngine) {
    ServidorFirebird servidor;
    ASSERT_TRUE(servidor.falha().isEmpty()) << servidor.falha().toStdString();
    const QString base =
        servidor.criaBanco(QStringLiteral("ARQ2026/VORM2026.FDB"), {QStringLiteral("accounting")});
    auto remota = servidor.conecta(base);
    preencheDemo(*remota);
    ASSERT_EQ(remota->DatabaseName, servidor.endereco(base));

    TempDatabase local;
    auto embutida = local.connect();
    embutida->Open();
    preencheDemo(*embutida);

    const Resultado pelaRede = gera(*remota);
    const Resultado embutido = gera(*embutida);
    EXPECT_EQ(pelaRede.status, embutido.status);
    // The run wrote files with records, not just empty answers on both sides.
    ASSERT_TRUE(embutido.arquivos.count(QStringLiteral("BALANCONT.xml")));
    EXPECT_GE(embutido.arquivos.size(), 10u);
    EXPECT_GE(embutido.status.filter(QRegularExpression(QStringLiteral("\\|1\\|[1-9]"))).size(), 5);
    ASSERT_EQ(pelaRede.arquivos.size(), embutido.arquivos.size());
    for (const auto& [nome, bytes] : embutido.arquivos) {
        const auto it = pelaRede.arquivos.find(nome);
        ASSERT_NE(it, pelaRede.arquivos.end()) << nome.toStdString();
        EXPECT_EQ(it->second, bytes) << nome.toStdString();
    }
}
