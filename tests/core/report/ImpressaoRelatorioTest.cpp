#include "core/report/ImpressaoRelatorio.h"
#include "core/Dialogo.h"
#include "core/data/ClientDataSet.h"
#include "core/data/GravaArquivo.h"
#include "core/report/LeituraPdf.h"
#include "core/report/PlanilhaRelatorio.h"
#include "core/report/PreviaRelatorio.h"
#include "core/report/Relatorio.h"
#include "support/MensagensSimples.h"
#include "support/QtApp.h"
#include "support/Zip.h"

#include <QAction>
#include <QApplication>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cerrno>
#include <map>

namespace {

TElemento elemento(const QString& nome, TTipoElemento tipo, double x, const QString& texto = {},
                   const QString& campo = {}) {
    TElemento e;
    e.Nome = nome;
    e.Tipo = tipo;
    e.X = x;
    e.Largura = 80;
    e.Texto = texto;
    e.Campo = campo;
    return e;
}

// Rows NOME (text) and VALOR (amount). Page A4 portrait, margins 10 mm: a bold title with a rule
// under it at the top (band of 20 mm), one 5 mm detail line per row with the name at 0 mm and the
// amount at 100 mm, the page number at 100 mm in the 10 mm footer.
struct Fixture {
    bool app = (AppTeste(), true);
    TClientDataSet ds;
    TRelatorio r;
    QTemporaryDir pasta;

    explicit Fixture(std::initializer_list<std::pair<const char*, const char*>> linhas) {
        ds.AddFieldDef("NOME", TFieldType::ftString, 40);
        ds.AddFieldDef("VALOR", TFieldType::ftBCD, 2);
        ds.CreateDataSet();
        for (const auto& [nome, valor] : linhas) {
            ds.Append();
            ds.FieldByName("NOME").setAsString(QString::fromUtf8(nome));
            ds.FieldByName("VALOR").setAsCurrency(Currency::parse(QString::fromLatin1(valor)));
            ds.Post();
        }
        r.Nome = "TESTE";
        r.Dados = &ds;
        TElemento titulo = elemento("Titulo", TTipoElemento::Texto, 0, "RELATORIO DE TESTE");
        titulo.Negrito = true;
        r.AdicionaBanda(TTipoBanda::Cabecalho, "Cabecalho", 20).Elementos = {
            titulo, elemento("Traco", TTipoElemento::Linha, 0),
            elemento("Caixa", TTipoElemento::Retangulo, 100)};
        TElemento valor = elemento("Valor", TTipoElemento::Campo, 100, {}, "VALOR");
        valor.Formato = TFormatoCampo::Moeda;
        r.AdicionaBanda(TTipoBanda::Detalhe, "Detalhe", 5).Elementos = {
            elemento("Nome", TTipoElemento::Campo, 0, {}, "NOME"), valor};
        r.AdicionaBanda(TTipoBanda::Rodape, "Rodape", 10).Elementos = {
            elemento("Pagina", TTipoElemento::Texto, 100, "Página {pagina} de {paginas}")};
    }
    QString arquivo(const QString& nome) const { return pasta.filePath(nome); }
};

bool ehPdfA(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) && f.readAll().contains("pdfaid:part=\"1\"");
}

struct CelulaLida {
    QString texto;
    bool numero = false;
    bool estilo = false;
};

// The cells of the first sheet by reference ("A1"), as the spreadsheet holds them.
std::map<QString, CelulaLida> celulas(const QByteArray& folha) {
    std::map<QString, CelulaLida> lidas;
    QXmlStreamReader xml(folha);
    QString ref;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"c") {
            ref = xml.attributes().value("r").toString();
            lidas[ref].numero = xml.attributes().value("t").isEmpty();
            lidas[ref].estilo = xml.attributes().hasAttribute("s");
        } else if (xml.isStartElement() && (xml.name() == u"t" || xml.name() == u"v")) {
            lidas[ref].texto += xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return lidas;
}

} // namespace

// With the freeze flag the widgets showing the rows hear nothing while the report walks them, and
// once afterwards; without it they follow every row. An empty dataset is not frozen, and a print
// that fails still lets the widgets follow the cursor again.
TEST(ImpressaoRelatorio, CongelaOsControlesDoConjuntoDeDados) {
    Fixture f({{"A", "1"}, {"B", "2"}, {"C", "3"}});
    int avisos = 0;
    f.ds.LigaControle([&avisos](TDataSet&) { ++avisos; });
    int avisosImprimindo = -1;
    bool congeladoImprimindo = false;
    DefineMostraPrevia([&](TRelatorio& r) {
        const int antes = avisos;
        congeladoImprimindo = f.ds.ControlsDisabled();
        GravaPDF(r, f.arquivo("previa.pdf"));
        avisosImprimindo = avisos - antes;
    });
    struct Caso {
        bool congela;
        bool ouvemImprimindo;
        int depois;
    } casos[] = {{true, false, 1}, {false, true, 0}};
    for (const Caso& c : casos) {
        avisos = 0;
        ImprimeRelatorio(f.r, {}, {}, {}, c.congela);
        EXPECT_EQ(congeladoImprimindo, c.congela);
        EXPECT_EQ(avisosImprimindo > 0, c.ouvemImprimindo) << c.congela;
        EXPECT_EQ(avisos - avisosImprimindo, c.depois) << c.congela;
        EXPECT_FALSE(f.ds.ControlsDisabled());
    }

    // Printing to a file that cannot be written.
    avisos = 0;
    EXPECT_ANY_THROW(ImprimeRelatorio(f.r, f.arquivo("nao/existe/r.pdf"), {}, {}, true));
    EXPECT_FALSE(f.ds.ControlsDisabled());
    EXPECT_EQ(avisos, 1);

    // Nothing to print: nothing to freeze, and a blank report (its bands without rows).
    f.ds.EmptyDataSet();
    ImprimeRelatorio(f.r, {}, {}, {}, true);
    EXPECT_FALSE(congeladoImprimindo);
    EXPECT_EQ(LinhasPdf(TextoPdf(f.arquivo("previa.pdf"))),
              (QStringList{"RELATORIO DE TESTE", "Página 1 de 1"}));
    DefineMostraPrevia({});
}

// A report printed to a file is PDF/A; a plain export is not asked to be.
TEST(ImpressaoRelatorio, ArquivoDaImpressaoEmPdfA) {
    Fixture f({{"A", "1"}});
    ImprimeRelatorio(f.r, "  " + f.arquivo("impresso.pdf") + " ");
    EXPECT_TRUE(ehPdfA(f.arquivo("impresso.pdf")));
    EXPECT_TRUE(LinhasPdf(TextoPdf(f.arquivo("impresso.pdf"))).contains("A 1,00"));
    ExportaRelatorio(f.r, "PDF", f.arquivo("exportado.pdf"), false);
    EXPECT_FALSE(ehPdfA(f.arquivo("exportado.pdf")));
}

// The spreadsheet holds the printed texts in rows and columns as the page shows them (lines and
// boxes left out), amounts as numbers, the title bold, and names our program and the maker.
TEST(ImpressaoRelatorio, PlanilhaComOsTextosDoRelatorio) {
    Fixture f({{"Água & <esgoto>", "1250.5"}, {"B", "-3"}});
    const QString arquivo = f.arquivo("r.xlsx");
    ExportaPlanilha(f.r, arquivo);
    const std::map<QString, QByteArray> membros = MembrosZip(arquivo);
    ASSERT_TRUE(membros.count("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(membros.at("docProps/app.xml").contains("<Application>VORM 8.0</Application>"));
    EXPECT_TRUE(membros.at("docProps/core.xml").contains("<dc:creator>VORM Sistemas</dc:creator>"));
    EXPECT_TRUE(membros.at("docProps/core.xml").contains("<dc:title>TESTE</dc:title>"));
    EXPECT_TRUE(membros.at("xl/styles.xml").contains("formatCode=\"#,##0.00\""));

    // Title at 10 mm from the top, rows at 30 and 35 mm, the footer at 277 mm: four rows. Texts
    // start at 10 mm and at 110 mm: two columns.
    const std::map<QString, CelulaLida> c = celulas(membros.at("xl/worksheets/sheet1.xml"));
    const struct {
        const char* ref;
        const char* texto;
        bool numero;
    } esperadas[] = {
        {"A1", "RELATORIO DE TESTE", false},
        {"A2", "Água & <esgoto>", false},
        {"B2", "1250.5", true},
        {"A3", "B", false},
        {"B3", "-3", true},
        {"B4", "Página 1 de 1", false},
    };
    EXPECT_EQ(c.size(), std::size(esperadas));
    for (const auto& e : esperadas) {
        ASSERT_TRUE(c.count(e.ref)) << e.ref;
        EXPECT_EQ(c.at(e.ref).texto, QString::fromUtf8(e.texto)) << e.ref;
        EXPECT_EQ(c.at(e.ref).numero, e.numero) << e.ref;
    }
    EXPECT_TRUE(c.at("A1").estilo);
    EXPECT_FALSE(c.at("A2").estilo);
}

// The preview shows the pages one under another at 100 %; "Salvar em Arquivo" offers PDF first and
// writes PDF/A, or a spreadsheet that is then opened; a file that cannot be written is reported.
TEST(ImpressaoRelatorio, PreviaContinuaESalvaEmArquivo) {
    Fixture f({{"A", "1"}});
    TPreviaRelatorio previa(f.r);
    previa.show();
    EXPECT_EQ(previa.Previa()->viewMode(), QPrintPreviewWidget::SinglePageView);
    EXPECT_EQ(previa.Previa()->zoomMode(), QPrintPreviewWidget::CustomZoom);
    EXPECT_DOUBLE_EQ(previa.Previa()->zoomFactor(), 1.0);
    ASSERT_NE(previa.findChild<QToolBar*>(), nullptr);
    EXPECT_TRUE(previa.findChild<QToolBar*>()->actions().contains(previa.AcaoSalvar()));

    QStringList abertos;
    TPreviaRelatorio::DefineAbreArquivo([&abertos](const QString& a) { abertos << a; });
    std::vector<TPedidoDialogo> pedidos;
    DefineRespondeDialogo(SeparaMensagens([&pedidos](const TPedidoDialogo& p) {
        pedidos.push_back(p);
        return int(mrOk);
    }));
    QStringList filtros;
    auto salvaComo = [&](const QString& nome) {
        TPreviaRelatorio::DefineEscolheArquivo([&filtros, nome](QWidget*, const QStringList& oferecidos) {
            filtros = oferecidos;
            return nome;
        });
        previa.AcaoSalvar()->trigger();
    };
    salvaComo(f.arquivo("saida"));
    EXPECT_EQ(filtros, (QStringList{"Arquivo PDF (*.pdf)", "Planilha do Excel (*.xlsx)"}));
    EXPECT_TRUE(ehPdfA(f.arquivo("saida.pdf")));
    EXPECT_TRUE(abertos.isEmpty());

    salvaComo(f.arquivo("saida.xlsx"));
    EXPECT_TRUE(MembrosZip(f.arquivo("saida.xlsx")).count("xl/worksheets/sheet1.xml"));
    EXPECT_EQ(abertos, QStringList{f.arquivo("saida.xlsx")});

    // A full disk.
    GravaArquivoTeste::DefineFalha([](const QString&) { return ENOSPC; });
    salvaComo(f.arquivo("cheio.xlsx"));
    GravaArquivoTeste::DefineFalha({});
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].tipo, TMsgDlgType::mtError);
    EXPECT_TRUE(pedidos[0].texto.contains("cheio.xlsx")) << pedidos[0].texto.toStdString();
    EXPECT_FALSE(QFile::exists(f.arquivo("cheio.xlsx")));
    EXPECT_EQ(abertos.size(), 1);
    // Given up in the dialog: nothing is written.
    salvaComo({});
    EXPECT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(abertos.size(), 1);
    DefineRespondeDialogo({});
    TPreviaRelatorio::DefineAbreArquivo({});
    TPreviaRelatorio::DefineEscolheArquivo({});
}
