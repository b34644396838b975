#include "VerificaDefinicao.h"

#include "generators/layouts/Catalogo.h"
#include "generators/layouts/Layouts.h"
#include "tools/banco/TempDatabase.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

class CatalogoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db = new TempDatabase(); }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
    void SetUp() override {
        conexao = db->connect();
        conexao->Open();
    }
    static TempDatabase* db;
    std::unique_ptr<TFDConnection> conexao;
};
TempDatabase* CatalogoTest::db = nullptr;

// Every definition, in every band it is built for, for January, a later month and the closing
// period, with and without a court code and with an entity of type 1: the query opens on the
// module's schema and returns every column its elements read.
TEST_F(CatalogoTest, EveryDefinitionOpensOnTheSchemaInEveryBand) {
    int verificadas = 0;
    for (const TItemCatalogo& item : Catalogo()) {
        if (!item.definicao)
            continue;
        for (TFaixa faixa : {Ate2024, Em2025, Desde2026}) {
            if (!item.definicao->construidoEm(faixa))
                continue;
            for (int mes : {1, 7, 13})
                for (bool codAudesp : {true, false})
                    for (const char* tipo : {"", "1"}) {
                        const QStringList p = VerificaDefinicao(
                            *item.definicao,
                            ContextoDeTeste(faixa, mes, codAudesp, QString::fromLatin1(tipo)), *conexao);
                        EXPECT_TRUE(p.isEmpty()) << p.join(u'\n').toStdString();
                        ++verificadas;
                    }
        }
    }
    EXPECT_GT(verificadas, 0);
}

TEST(Catalogo, KeysAndFilesAreUniqueAndDefinitionsMatchTheirEntry) {
    QSet<QString> chaves, arquivos, caixas;
    for (const TItemCatalogo& item : Catalogo()) {
        EXPECT_FALSE(chaves.contains(item.chave)) << item.chave.toStdString();
        EXPECT_FALSE(arquivos.contains(item.arquivo.toUpper())) << item.arquivo.toStdString();
        EXPECT_FALSE(caixas.contains(item.caixa)) << item.caixa.toStdString();
        chaves.insert(item.chave);
        arquivos.insert(item.arquivo.toUpper());
        caixas.insert(item.caixa);
        if (item.definicao) {
            EXPECT_EQ(item.definicao->chave, item.chave);
            EXPECT_EQ(item.definicao->arquivo, item.arquivo);
            EXPECT_FALSE(item.definicao->registro.isEmpty()) << item.chave.toStdString();
            EXPECT_TRUE(item.definicao->consulta) << item.chave.toStdString();
        }
    }
    EXPECT_EQ(Catalogo().size(), 47u);
    EXPECT_EQ(ItemCatalogo(QStringLiteral("balancont"))->arquivo, "BALANCONT.xml");
    EXPECT_EQ(ItemCatalogo(QStringLiteral("naoexiste")), nullptr);
}

// The check itself: a misspelt column, a column only one band's branch lacks, an element written
// twice and SQL the engine refuses are each reported.
TEST_F(CatalogoTest, TheCheckFindsBrokenDefinitions) {
    TDefinicaoLayout d;
    d.chave = QStringLiteral("teste");
    d.consulta = [](const TContextoLayout& c) {
        return c.desde(Desde2026)
                   ? QStringLiteral("SELECT EMPRESA AS codigo, NOME FROM TABEMPRESA WHERE 1 = 1") +
                         c.porCodAudesp("TABEMPRESA")
                   : QStringLiteral("SELECT EMPRESA AS codigo FROM TABEMPRESA");
    };
    d.elementos = {{.nome = "codigo", .formato = TFormato::N, .largura = 5},
                   {.nome = "nome", .formato = TFormato::S, .largura = 60, .coluna = "NOME"}};
    EXPECT_TRUE(VerificaDefinicao(d, ContextoDeTeste(Desde2026, 1, true), *conexao).isEmpty());
    // The 2025 branch lacks NOME.
    const QStringList faltaColuna = VerificaDefinicao(d, ContextoDeTeste(Em2025, 1, true), *conexao);
    ASSERT_EQ(faltaColuna.size(), 1);
    EXPECT_TRUE(faltaColuna[0].contains(QStringLiteral("NOME")));
    // Only 2026 writes the name: then the 2025 branch needs no such column.
    d.elementos[1].faixas = Desde2026;
    EXPECT_TRUE(VerificaDefinicao(d, ContextoDeTeste(Em2025, 1, true), *conexao).isEmpty());

    d.elementos.push_back({.nome = "codigo", .formato = TFormato::N, .largura = 5, .faixas = Desde2026});
    EXPECT_EQ(VerificaDefinicao(d, ContextoDeTeste(Desde2026, 7, false), *conexao).size(), 1);
    EXPECT_TRUE(VerificaDefinicao(d, ContextoDeTeste(Em2025, 7, false), *conexao).isEmpty());

    d.consulta = [](const TContextoLayout&) { return QStringLiteral("SELECT EMPRESSA FROM TABEMPRESA"); };
    EXPECT_EQ(VerificaDefinicao(d, ContextoDeTeste(Em2025, 7, false), *conexao).size(), 1);
}

// A column misspelt where one exercise alone reads it, in layouts once written by hand: an element
// of one band's block, a condition, a parameter of a band's document query, an element of a group
// read from its own query; the check reports it in that band and in no other.
TEST_F(CatalogoTest, ColumnMisspeltInOneBandIsReportedInThatBandOnly) {
    // Copies of the groups and documents a case changes, kept while the definitions point to them.
    static std::vector<std::unique_ptr<TGrupo>> grupos;
    static std::vector<std::unique_ptr<TDocumento>> documentos;
    const auto elemento = [](TDefinicaoLayout& d, const char* nome, TFaixas faixas) -> TElemento& {
        for (TElemento& e : d.elementos)
            if (QByteArray(e.nome) == nome && (e.faixas & faixas))
                return e;
        throw std::logic_error(nome);
    };
    struct Caso {
        const char* nome;
        const TDefinicaoLayout& (*layout)();
        std::function<void(TDefinicaoLayout&)> erra;
        const char* coluna;
        TFaixas faixas; // where it is read
    } casos[] = {
        {"2026 element", LayoutAcompanhamentoContratos,
         [&](TDefinicaoLayout& d) {
             elemento(d, "localpubalteracao", Desde2026).coluna = "LOCALPUBALTERACA";
         },
         "LOCALPUBALTERACA", Desde2026},
        {"2024 condition", LayoutAcompanhamentoContratos,
         [&](TDefinicaoLayout& d) { elemento(d, "motivo", Ate2024).omiteSe.coluna = "TIPOHST"; }, "TIPOHST",
         Ate2024},
        {"2025 element", LayoutRolContratos,
         [&](TDefinicaoLayout& d) { elemento(d, "idcontratopncp", Em2025).coluna = "CONTRATO_PNC"; },
         "CONTRATO_PNC", Em2025},
        {"2026 document parameter", LayoutAcompanhamentoContratos,
         [&](TDefinicaoLayout& d) {
             for (TElemento& e : d.elementos)
                 if (e.origem == TOrigem::Documento && e.faixas == Desde2026) {
                     auto doc = std::make_unique<TDocumento>(*e.documento);
                     doc->parametros = {
                         {"CHAVE1", "CHAVE1"}, {"CONTRATO", "CONTRATO"}, {"PROCLIC", "PROCLC"}};
                     e.documento = doc.get();
                     documentos.push_back(std::move(doc));
                 }
         },
         "PROCLC", Desde2026},
        {"2024 group from its query", LayoutPPAPROG,
         [&](TDefinicaoLayout& d) {
             TElemento& e = elemento(d, "indicador", Ate2024);
             auto g = std::make_unique<TGrupo>(*e.grupo);
             g->elementos[2].coluna = "referenciatual";
             e.grupo = g.get();
             grupos.push_back(std::move(g));
         },
         "referenciatual", Ate2024},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TDefinicaoLayout d = c.layout();
        for (TFaixa faixa : {Ate2024, Em2025, Desde2026}) {
            if (!d.construidoEm(faixa))
                continue;
            EXPECT_TRUE(VerificaDefinicao(d, ContextoDeTeste(faixa, 3, true), *conexao).isEmpty());
        }
        c.erra(d);
        for (TFaixa faixa : {Ate2024, Em2025, Desde2026}) {
            if (!d.construidoEm(faixa))
                continue;
            const QStringList p = VerificaDefinicao(d, ContextoDeTeste(faixa, 3, true), *conexao);
            const bool lido = (c.faixas & faixa) != 0;
            EXPECT_EQ(p.size(), lido ? 1 : 0) << faixa << ": " << p.join(u'\n').toStdString();
            if (lido && !p.isEmpty()) {
                EXPECT_TRUE(p[0].contains(QString::fromLatin1(c.coluna))) << p[0].toStdString();
            }
        }
    }
}

} // namespace
