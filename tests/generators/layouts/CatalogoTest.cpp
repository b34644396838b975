#include "VerificaDefinicao.h"

#include "generators/layouts/Catalogo.h"
#include "support/TempDatabase.h"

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
                            *item.definicao, ContextoDeTeste(faixa, mes, codAudesp, QString::fromLatin1(tipo)),
                            *conexao);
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
        return c.desde(Desde2026) ? QStringLiteral("SELECT EMPRESA AS codigo, NOME FROM TABEMPRESA WHERE 1 = 1") +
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

} // namespace
