#include "core/report/Relatorio.h"
#include "core/data/ClientDataSet.h"
#include "core/report/ImpressaoRelatorio.h"
#include "core/report/LayoutRelatorio.h"
#include "core/report/LeituraPdf.h"
#include "support/QtApp.h"

#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(FormataMoedaTest, ComoOsRelatoriosMostram) {
    struct Caso {
        const char* valor;
        const char* esperado;
    } casos[] = {
        {"0", "0,00"},
        {"100", "100,00"},
        {"1250.5", "1.250,50"},
        {"-1250.5", "-1.250,50"},
        {"1234567.891", "1.234.567,89"},
        {"999.995", "1.000,00"}, // half away from zero carries into the thousands
        {"-0.005", "-0,01"},
        {"-0.004", "0,00"}, // rounds to zero: no minus sign
        {"0.0049", "0,00"},
        {"123456789012.34", "123.456.789.012,34"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FormataMoeda(Currency::parse(QString::fromLatin1(c.valor))), QString::fromUtf8(c.esperado))
            << c.valor;
}

// A dataset of n rows: GRUPO (the group key) and LINHA ("Linha 1" ...).
void linhas(TClientDataSet& ds, const std::vector<std::pair<QString, int>>& grupos) {
    ds.AddFieldDef("GRUPO", TFieldType::ftString, 10);
    ds.AddFieldDef("LINHA", TFieldType::ftString, 20);
    ds.CreateDataSet();
    int n = 0;
    for (const auto& [g, q] : grupos)
        for (int i = 0; i < q; ++i) {
            ds.Append();
            ds.FieldByName("GRUPO").setAsString(g);
            ds.FieldByName("LINHA").setAsString(QStringLiteral("Linha %1").arg(++n));
            ds.Post();
        }
}

TElemento texto(const QString& nome, const QString& t, double x = 0, double w = 100) {
    TElemento e;
    e.Nome = nome;
    e.Texto = t;
    e.X = x;
    e.Largura = w;
    e.Altura = 4;
    return e;
}

TElemento campo(const QString& nome, const QString& c) {
    TElemento e = texto(nome, {});
    e.Tipo = TTipoElemento::Campo;
    e.Campo = c;
    return e;
}

// Page A4 portrait, margins 10 mm: header 20 mm, footer 10 mm, detail rows of 5 mm. The rows start at
// 30 mm and must end by 297 - 10 - 10 = 277 mm: 49 rows a page.
void monta(TRelatorio& r, TDataSet& ds) {
    r.Nome = "TESTE";
    r.Dados = &ds;
    r.AdicionaBanda(TTipoBanda::Cabecalho, "Cabecalho", 20).Elementos = {
        texto("Titulo", "RELATORIO DE TESTE")};
    r.AdicionaBanda(TTipoBanda::Detalhe, "Detalhe", 5).Elementos = {campo("ppLinha", "LINHA")};
    r.AdicionaBanda(TTipoBanda::Rodape, "Rodape", 10).Elementos = {
        texto("ppPagina", "Página {pagina} de {paginas}", 100, 80)};
}

class RelatorioPdfTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppTeste();
        arquivo = pasta.filePath("r.pdf");
    }
    QStringList imprime(TRelatorio& r) {
        GravaPDF(r, arquivo);
        return PaginasPdf(arquivo);
    }
    QTemporaryDir pasta;
    QString arquivo;
};

// 100 rows at 49 a page: 49, 49 and 2 rows, every page numbered against the total drawn last.
TEST_F(RelatorioPdfTest, PaginaXDeY) {
    TClientDataSet ds;
    linhas(ds, {{"A", 100}});
    TRelatorio r;
    monta(r, ds);
    EXPECT_EQ(r.ContaPaginas(), 3);
    const QStringList p = imprime(r);
    ASSERT_EQ(p.size(), 3);
    struct Caso {
        int pagina;
        const char* primeira;
        const char* ultima;
    } casos[] = {{0, "Linha 1", "Linha 49"}, {1, "Linha 50", "Linha 98"}, {2, "Linha 99", "Linha 100"}};
    for (const Caso& c : casos) {
        const QStringList l = LinhasPdf(p[c.pagina]);
        ASSERT_GE(l.size(), 3) << c.pagina;
        EXPECT_EQ(l[0], "RELATORIO DE TESTE");
        EXPECT_EQ(l[1], c.primeira);
        EXPECT_EQ(l[l.size() - 2], c.ultima);
        EXPECT_EQ(l.last(), QStringLiteral("Página %1 de 3").arg(c.pagina + 1));
    }
}

// A group that does not fit in what is left of the page starts on the next one; a group longer than
// a page breaks where the page ends.
TEST_F(RelatorioPdfTest, GrupoMantidoJunto) {
    TClientDataSet ds;
    // A: header + 40 rows + footer = 210 mm, from 30 to 240. B: 12 bands = 60 mm, would end at 300.
    // C: 60 rows, more than a page, follows B on page 2 and breaks onto page 3.
    linhas(ds, {{"A", 40}, {"B", 10}, {"C", 60}});
    TRelatorio r;
    monta(r, ds);
    TGrupo g;
    g.Nome = "Grupo";
    g.Chave = [&ds] { return ds.FieldByName("GRUPO").AsString(); };
    g.Cabecalho.Nome = "CabGrupo";
    g.Cabecalho.Tipo = TTipoBanda::CabecalhoGrupo;
    g.Cabecalho.Elementos = {texto("ppGrupo", {})};
    g.Cabecalho.Elementos[0].Calculo = [&ds] { return "Grupo " + ds.FieldByName("GRUPO").AsString(); };
    g.Rodape.Nome = "RodGrupo";
    g.Rodape.Tipo = TTipoBanda::RodapeGrupo;
    g.Rodape.Elementos = {texto("ppFimGrupo", {})};
    g.Rodape.Elementos[0].Calculo = [&ds] { return "Fim " + ds.FieldByName("GRUPO").AsString(); };
    r.Grupos.push_back(g);
    const QStringList p = imprime(r);
    ASSERT_EQ(p.size(), 3);
    const QStringList p1 = LinhasPdf(p[0]), p2 = LinhasPdf(p[1]), p3 = LinhasPdf(p[2]);
    EXPECT_EQ(p1[1], "Grupo A");
    EXPECT_EQ(p1[p1.size() - 2], "Fim A");
    EXPECT_FALSE(p[0].contains("Grupo B"));
    // Page 2: B (12 bands) from 30 to 90, then C's header (90-95) and 36 rows, the last ending at 275.
    EXPECT_EQ(p2[1], "Grupo B");
    EXPECT_EQ(p2[12], "Fim B");
    EXPECT_EQ(p2[13], "Grupo C");
    EXPECT_EQ(p2[p2.size() - 2], "Linha 86");
    EXPECT_EQ(p3[1], "Linha 87");
    EXPECT_EQ(p3[p3.size() - 2], "Fim C");
}

// The signatures stand at the foot of the last page only, below the summary; captions and
// visibilities are set by name, a region by its name hides all its elements.
TEST_F(RelatorioPdfTest, AssinaturasNoPeDaUltimaPagina) {
    TClientDataSet ds;
    linhas(ds, {{"A", 60}});
    TRelatorio r;
    monta(r, ds);
    r.AdicionaBanda(TTipoBanda::Sumario, "Sumario", 5).Elementos = {texto("ppTotal", "TOTAL")};
    TBanda& a = r.AdicionaBanda(TTipoBanda::Assinaturas, "Assinaturas", 12);
    a.Elementos = {texto("ppNomeEsq", "MARIA PREFEITA", 0, 60), texto("ppCargoEsq", "Prefeita", 0, 60),
                   texto("ppNomeDir", "JOAO CONTADOR", 120, 60)};
    a.Elementos[1].Y = 5;
    for (int i : {0, 1})
        a.Elementos[i].Regiao = "ppRegionESQ";
    r.DefineTexto("ppNomeDir", "JOSE CONTADOR");
    EXPECT_THROW(r.DefineTexto("naoExiste", "x"), std::invalid_argument);
    EXPECT_THROW(r.DefineVisivel("naoExiste", false), std::invalid_argument);

    QStringList p = imprime(r);
    ASSERT_EQ(p.size(), 2);
    EXPECT_FALSE(p[0].contains("MARIA PREFEITA"));
    QStringList l = LinhasPdf(p[1]);
    // Rows 50-60, TOTAL, then (at the foot) the signatures, then the page footer.
    EXPECT_EQ(l[1], "Linha 50");
    EXPECT_EQ(l[12], "TOTAL");
    EXPECT_EQ(l[13], "MARIA PREFEITA JOSE CONTADOR");
    EXPECT_EQ(l[14], "Prefeita");
    EXPECT_EQ(l[15], "Página 2 de 2");

    r.DefineVisivel("ppRegionESQ", false);
    EXPECT_FALSE(r.Visivel("ppRegionESQ"));
    p = imprime(r);
    EXPECT_FALSE(p[1].contains("MARIA PREFEITA"));
    EXPECT_TRUE(p[1].contains("JOSE CONTADOR"));

    // Summary and signatures that no longer fit under the last row open a page of their own.
    TClientDataSet cheio;
    linhas(cheio, {{"A", 49}});
    r.Dados = &cheio;
    p = imprime(r);
    ASSERT_EQ(p.size(), 2);
    EXPECT_TRUE(p[0].contains("Linha 49"));
    EXPECT_TRUE(p[1].contains("TOTAL"));
}

// Resident memory while 10,000 rows (205 pages, over 600 KB of PDF) are written stays within
// 256 KB of what the first ten pages took: pages go to the file as they are finished, so a
// layer that kept them (even compressed) until the end would grow by the size of the file.
long rssKb() {
    QFile f("/proc/self/statm");
    f.open(QIODevice::ReadOnly);
    const QList<QByteArray> campos = f.readAll().split(' ');
    return campos.size() > 1 ? campos[1].toLong() * 4 : 0;
}

TEST_F(RelatorioPdfTest, MemoriaNaoCresceComAsPaginas) {
    TClientDataSet ds;
    linhas(ds, {{"A", 10000}});
    TRelatorio r;
    monta(r, ds);
    for (int i = 0; i < 4; ++i)
        r.Bandas[1].Elementos.push_back(texto(QStringLiteral("ppTexto%1").arg(i),
                                              QStringLiteral("Título %1 com texto que pesa na página").arg(i),
                                              30 + 40 * i, 40));
    long aPagina10 = 0, maximo = 0;
    r.AoTerminarPagina = [&](int p) {
        if (p == 10)
            aPagina10 = rssKb();
        maximo = std::max(maximo, rssKb());
    };
    EXPECT_EQ(GravaPDF(r, arquivo), 205); // ceil(10000 / 49)
    ASSERT_GT(aPagina10, 0);
    EXPECT_GT(QFile(arquivo).size(), 600 * 1024);
    EXPECT_LT(maximo - aPagina10, 256) << "KB grown after page 10";
}

// A file name prints to that PDF; no file name (or blanks) goes to the preview; a file that cannot be
// written raises and no PDF is claimed.
TEST_F(RelatorioPdfTest, ImprimirExportarOuPrevia) {
    TClientDataSet ds;
    linhas(ds, {{"A", 3}});
    TRelatorio r;
    monta(r, ds);
    int previas = 0;
    DefineMostraPrevia([&](TRelatorio& rel) {
        EXPECT_EQ(&rel, &r);
        ++previas;
    });
    struct Caso {
        std::function<void()> chamada;
        int previas;
        bool arquivo;
    } casos[] = {
        {[&] { ImprimeRelatorio(r, arquivo, "titulo", "texto", true); }, 0, true},
        {[&] { ImprimeRelatorio(r, "   "); }, 1, false},
        {[&] { ExportaRelatorio(r, "PDF", arquivo, false); }, 0, true},
        {[&] { ExportaRelatorio(r, "Screen", arquivo, false); }, 1, false},
        {[&] { ExportaRelatorio(r, "Screen", arquivo, true); }, 1, true},
    };
    for (const Caso& c : casos) {
        previas = 0;
        QFile::remove(arquivo);
        c.chamada();
        EXPECT_EQ(previas, c.previas);
        ASSERT_EQ(QFile::exists(arquivo), c.arquivo);
        if (c.arquivo) {
            EXPECT_TRUE(LinhasPdf(TextoPdf(arquivo)).contains("Linha 3"));
        }
    }
    DefineMostraPrevia({});

    QFile bloqueio(pasta.filePath("nao_e_pasta"));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    EXPECT_THROW(GravaPDF(r, pasta.filePath("nao_e_pasta/r.pdf")), std::runtime_error);
}

// Without a handler, printing without a file opens the print preview with the report's pages.
TEST_F(RelatorioPdfTest, PreviaMostraAsPaginas) {
    TClientDataSet ds;
    linhas(ds, {{"A", 100}});
    TRelatorio r;
    monta(r, ds);
    int paginas = -1, tentativas = 0;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        auto* w = d ? d->findChild<QPrintPreviewWidget*>() : nullptr;
        if (w && (w->pageCount() > 0 || ++tentativas > 50)) {
            paginas = w->pageCount();
            d->reject();
        }
    });
    relogio.start(20);
    ImprimeRelatorio(r, QString());
    EXPECT_EQ(paginas, 3);
}

// A stored layout changes what it names; a bad one changes nothing and says why.
TEST(LayoutTest, AplicaTudoOuNada) {
    TClientDataSet ds;
    linhas(ds, {{"A", 1}});
    TRelatorio r;
    monta(r, ds);
    AplicaLayout(r, R"({"orientacao": "paisagem", "bandas": {"Detalhe": {"altura": 7}},
                        "elementos": {"Titulo": {"texto": "OUTRO", "negrito": true, "x": 15},
                                      "ppPagina": {"visivel": false}}})");
    EXPECT_EQ(r.Orientacao, QPageLayout::Landscape);
    EXPECT_EQ(r.Banda("Detalhe")->Altura, 7);
    EXPECT_EQ(r.Elemento("Titulo")->Texto, "OUTRO");
    EXPECT_TRUE(r.Elemento("Titulo")->Negrito);
    EXPECT_EQ(r.Elemento("Titulo")->X, 15);
    EXPECT_FALSE(r.Elemento("ppPagina")->Visivel);

    const char* ruins[] = {
        R"({"elementos": {"Titulo": {"texto": "X"}, "naoExiste": {"visivel": false}}})",
        R"({"elementos": {"Titulo": {"texto": "X", "cor": 3}}})",
        R"({"elementos": {"Titulo": {"texto": "X", "x": -5}}})",
        R"({"bandas": {"Detalhe": {"altura": "alta"}}, "elementos": {"Titulo": {"texto": "X"}}})",
        R"({"orientacao": "deitada", "elementos": {"Titulo": {"texto": "X"}}})",
        R"({"elementos": {"Titulo": {"texto": "X"})",
        "PK\x03\x04binario",
    };
    for (const char* d : ruins) {
        EXPECT_THROW(AplicaLayout(r, d), std::runtime_error) << d;
        EXPECT_EQ(r.Elemento("Titulo")->Texto, "OUTRO") << d;
    }
}

} // namespace
