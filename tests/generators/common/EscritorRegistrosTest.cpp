#include "generators/common/GeradorBase.h"

#include "generators/common/EscritorRegistros.h"

#include "core/data/ClientDataSet.h"
#include "support/Geracao.h"
#include "support/RegistrosEsperados.h"
#include "support/Zip.h"
#include "tools/banco/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '\n' << b.toStdString() << '\n';
}

namespace {

// Four parent rows (the second with a date that is no date) and the children of the first and the
// third; documents of the first (content) and the third (null content).
const char* kFixture = R"SQL(
CREATE TABLE T_PAI (ID INTEGER, NOME VARCHAR(20), DATA_TXT VARCHAR(10), TIPO VARCHAR(2), ANO VARCHAR(4));
INSERT INTO T_PAI VALUES (1, ' ANA ', '01/03/2026', '1', NULL);
INSERT INTO T_PAI VALUES (2, 'BETO', 'abc', '2', '2025');
INSERT INTO T_PAI VALUES (3, NULL, NULL, '1', ' ');
INSERT INTO T_PAI VALUES (4, 'DI', '02/03/2026', '2', '2024');
CREATE TABLE T_FILHO (PAI INTEGER, N INTEGER, TXT VARCHAR(10));
INSERT INTO T_FILHO VALUES (1, 1, 'a.b-c');
INSERT INTO T_FILHO VALUES (1, 2, 'd');
INSERT INTO T_FILHO VALUES (3, 1, '05/03/2026');
CREATE TABLE T_DOC (PAI INTEGER, ARQUIVO BLOB SUB_TYPE 0);
INSERT INTO T_DOC VALUES (1, 'PDF-UM');
INSERT INTO T_DOC VALUES (3, NULL);
)SQL";

using F = TFormato;

// Children of a parent, numbered with the record and written "from nothing" when there is none.
const TGrupo kFilhos = {
    .nome = "filho",
    .elementos = {{.nome = "txt", .formato = F::Livre, .coluna = "TXT", .mapeia = MapeiaSemMascara},
                  {.nome = "n", .formato = F::Livre, .origem = TOrigem::SEQ}},
    .consulta =
        [](const TContextoLayout&) {
            return QStringLiteral("SELECT N, TXT FROM T_FILHO WHERE PAI = :PAI ORDER BY N");
        },
    .parametros = {{"PAI", "ID"}},
    .contagem = "qtde",
    .umaSemLinhas = true,
    .numera = true,
};

// Elements of the parent's own row, inside an element of their own.
const TGrupo kTipo = {.nome = "agp",
                      .elementos = {{.nome = "tipo", .formato = F::N, .largura = 2, .coluna = "TIPO"}}};

bool semDocumento(const TRegistroAtual& r) {
    r.contexto.erro(3, QStringLiteral("TESTE.xml"), r.texto("ID"), QStringLiteral("SEM DOCUMENTO"),
                    QString());
    return true;
}

const TDocumento kDocumento = {
    .prefixo = "P_",
    .colunaMembro = "ID",
    .sufixo = ".PDF",
    .consulta =
        [](const TContextoLayout&) { return QStringLiteral("SELECT ARQUIVO FROM T_DOC WHERE PAI = :PAI"); },
    .parametros = {{"PAI", "ID"}},
    .semDocumento = semDocumento,
};

// A date read from the children: the whole record goes when one of them is no date.
const TGrupo kDatasDosFilhos = {
    .nome = "f",
    .elementos = {{.nome = "d", .formato = F::D, .largura = 10, .coluna = "TXT"}},
    .consulta =
        [](const TContextoLayout&) {
            return QStringLiteral("SELECT TXT FROM T_FILHO WHERE PAI = :PAI ORDER BY N");
        },
    .parametros = {{"PAI", "ID"}},
};

class EscritorRegistrosTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db = new TempDatabase();
        db->exec(QString::fromUtf8(kFixture));
    }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }

    void SetUp() override {
        conn = db->connect();
        conn->Open();
    }

    // A definition over the parents picked by `onde`.
    static TDefinicaoLayout definicao(const char* chave, const QString& onde) {
        TDefinicaoLayout l = NovaDefinicao(
            QString::fromLatin1(chave), QString::fromLatin1(chave).toUpper() + ".xml", QStringLiteral("REG"));
        l.consulta = [onde](const TContextoLayout&) {
            return QStringLiteral("SELECT ID, NOME, DATA_TXT, TIPO, ANO FROM T_PAI WHERE ") + onde +
                   QStringLiteral(" ORDER BY ID");
        };
        l.colunaChave = "ID";
        return l;
    }

    // Every element kind of the table, and a record numbered by its children.
    static TDefinicaoLayout completa(const QString& onde) {
        TDefinicaoLayout l = definicao("todos", onde);
        l.elementos = {
            {.nome = "seq", .formato = F::N, .largura = 3, .origem = TOrigem::SEQ},
            {.nome = "nome", .formato = F::S, .largura = 3, .coluna = "NOME", .mapeia = MapeiaApara},
            {.nome = "data", .formato = F::D, .largura = 10, .coluna = "DATA_TXT"},
            {.nome = "ano", .formato = F::Livre, .coluna = "ANO", .padrao = "0000"},
            {.nome = "so1",
             .formato = F::Livre,
             .origem = TOrigem::Constante,
             .constante = "um",
             .omiteSe = {.coluna = "TIPO", .teste = TTeste::Diferente, .valores = "1"}},
            {.nome = "troca",
             .formato = F::N,
             .largura = 2,
             .coluna = "TIPO",
             .trocaSe = {.coluna = "TIPO", .teste = TTeste::Igual, .valores = "1|3"},
             .troca = "X"},
            {.nome = "agp", .origem = TOrigem::Grupo, .grupo = &kTipo},
            {.nome = "filhos", .origem = TOrigem::Grupo, .grupo = &kFilhos},
            {.nome = "arquivo", .origem = TOrigem::Documento, .documento = &kDocumento},
        };
        l.arquivos = {{QStringLiteral("TESTE"), QStringLiteral("Docs.zip")}};
        l.contagem = [](const TRegistroAtual&, int repeticoes) {
            return TContagem{1, repeticoes > 0 ? repeticoes : 1};
        };
        return l;
    }

    void gera(std::vector<TDefinicaoLayout>& defs) {
        perfil = TPerfilExercicio{};
        perfil.nome = QStringLiteral("teste");
        for (TDefinicaoLayout& d : defs)
            perfil.layouts.push_back({d.chave, d.arquivo, false, {}, &d});
        geracao = std::make_unique<TesteGeracao>(
            *conn, [this](TFDConnection* c) { return std::make_unique<TGeradorBase>(perfil, c); }, 2026, 3);
        geracao->pedido.entidade.clear();
        geracao->pedido.codAudesp.clear();
        geracao->geraOuFalha(perfil.Chaves());
    }

    QByteArray arquivo(const char* nome) const {
        QFile f(QDir(geracao->pasta()).filePath(QString::fromLatin1(nome)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }
    QStringList status() const { return geracao->statusNaOrdem(); }
    QStringList erros() {
        QStringList r;
        for (const QString& e : geracao->erros())
            r << e.trimmed();
        return r;
    }

    static TempDatabase* db;
    std::unique_ptr<TFDConnection> conn;
    TPerfilExercicio perfil;
    std::unique_ptr<TesteGeracao> geracao;
};
TempDatabase* EscritorRegistrosTest::db = nullptr;

// Worked by hand: parent 1 takes numbers 1 and 2 (two children), parent 3 number 3, parent 4
// number 4 with one child from nothing; " ANA " trimmed, a null name one blank ("S" 3 of nothing);
// a missing or blank year "0000"; TIPO 1 and 3 swapped for "X"; parent 3's document has no content
// (its name, no member), parent 4's none (an empty element and a failed check).
TEST_F(EscritorRegistrosTest, EveryKindOfElementByteForByte) {
    std::vector<TDefinicaoLayout> defs{completa(QStringLiteral("ID <> 2"))};
    gera(defs);
    const QByteArray esperado =
        documento("2026-03-31",
                  QByteArray("\r\n\t<REG>"
                             "\r\n\t\t<seq>001</seq>\r\n\t\t<nome>ANA</nome>\r\n\t\t<data>2026-03-01</data>"
                             "\r\n\t\t<ano>0000</ano>\r\n\t\t<so1>um</so1>\r\n\t\t<troca>X</troca>"
                             "\r\n\t\t<agp>\r\n\t\t\t<tipo>01</tipo>\r\n\t\t</agp>"
                             "\r\n\t\t<qtde>2</qtde>"
                             "\r\n\t\t<filho>\r\n\t\t\t<txt>abc</txt>\r\n\t\t\t<n>1</n>\r\n\t\t</filho>"
                             "\r\n\t\t<filho>\r\n\t\t\t<txt>d</txt>\r\n\t\t\t<n>2</n>\r\n\t\t</filho>"
                             "\r\n\t\t<arquivo>P_1.PDF</arquivo>"
                             "\r\n\t</REG>"
                             "\r\n\t<REG>"
                             "\r\n\t\t<seq>003</seq>\r\n\t\t<nome> </nome>\r\n\t\t<data>0000-00-00</data>"
                             "\r\n\t\t<ano>0000</ano>\r\n\t\t<so1>um</so1>\r\n\t\t<troca>X</troca>"
                             "\r\n\t\t<agp>\r\n\t\t\t<tipo>01</tipo>\r\n\t\t</agp>"
                             "\r\n\t\t<qtde>1</qtde>"
                             "\r\n\t\t<filho>\r\n\t\t\t<txt>05032026</txt>\r\n\t\t\t<n>3</n>\r\n\t\t</filho>"
                             "\r\n\t\t<arquivo>P_3.PDF</arquivo>"
                             "\r\n\t</REG>"
                             "\r\n\t<REG>"
                             "\r\n\t\t<seq>004</seq>\r\n\t\t<nome>DI</nome>\r\n\t\t<data>2026-03-02</data>"
                             "\r\n\t\t<ano>2024</ano>\r\n\t\t<troca>02</troca>"
                             "\r\n\t\t<agp>\r\n\t\t\t<tipo>02</tipo>\r\n\t\t</agp>"
                             "\r\n\t\t<qtde>0</qtde>"
                             "\r\n\t\t<filho>\r\n\t\t\t<txt></txt>\r\n\t\t\t<n>4</n>\r\n\t\t</filho>"
                             "\r\n\t\t<arquivo></arquivo>"
                             "\r\n\t</REG>"));
    EXPECT_EQ(arquivo("TODOS.xml"), esperado);
    EXPECT_EQ(MembrosZip(QDir(geracao->pasta()).filePath("Docs.zip")),
              (std::map<QString, QByteArray>{{QStringLiteral("P_1.PDF"), QByteArray("PDF-UM")}}));
    EXPECT_EQ(status(), QStringList{"todos|0|ERRO"});
    EXPECT_TRUE(erros().contains(QStringLiteral("TESTE.xml|4|SEM DOCUMENTO")));
}

// A value the format refuses, in the record's own elements or in one repetition of a group: the
// record is left out whole with one error row, takes no running number, the layout ends with
// status "0" and the next layout of the run is written.
TEST_F(EscritorRegistrosTest, RefusedValueLeavesOnlyItsRecordOut) {
    std::vector<TDefinicaoLayout> defs{completa(QStringLiteral("1 = 1")),
                                       definicao("datas", QStringLiteral("ID IN (1, 3)"))};
    defs[1].elementos = {{.nome = "id", .formato = F::Livre, .coluna = "ID"},
                         {.nome = "n", .formato = F::Livre, .origem = TOrigem::SEQ},
                         {.nome = "f", .origem = TOrigem::Grupo, .grupo = &kDatasDosFilhos}};
    gera(defs);
    const QByteArray todos = arquivo("TODOS.xml");
    EXPECT_EQ(todos.count("<REG>"), 3);
    EXPECT_FALSE(todos.contains("BETO"));
    EXPECT_TRUE(todos.contains("<seq>003</seq>\r\n\t\t<nome> </nome>"));
    EXPECT_EQ(arquivo("DATAS.xml"),
              documento("2026-03-31",
                        QByteArray("\r\n\t<REG>\r\n\t\t<id>3</id>\r\n\t\t<n>1</n>"
                                   "\r\n\t\t<f>\r\n\t\t\t<d>2026-03-05</d>\r\n\t\t</f>\r\n\t</REG>")));
    EXPECT_EQ(status(), (QStringList{"todos|0|ERRO", "datas|0|ERRO"}));
    const QStringList e = erros();
    EXPECT_TRUE(e.contains(QStringLiteral(
        "TODOS.xml|2|VALOR INVÁLIDO NO REGISTRO 2, ELEMENTO data: 'abc' não é uma data válida")))
        << e.join(u'\n').toStdString();
    EXPECT_TRUE(e.contains(QStringLiteral(
        "DATAS.xml|1|VALOR INVÁLIDO NO REGISTRO 1, ELEMENTO d: 'a.b-c' não é uma data válida")))
        << e.join(u'\n').toStdString();
}

// A row hook that ends the layout: the empty-value check of the scroll that reached the row has
// already reported it, then the hook's row; no file, but the archive.
TEST_F(EscritorRegistrosTest, RowHookEndsTheLayoutWithoutAFile) {
    std::vector<TDefinicaoLayout> defs{definicao("fim", QStringLiteral("ID = 3"))};
    defs[0].elementos = {{.nome = "id", .formato = F::Livre, .coluna = "ID"}};
    defs[0].arquivos = {{QStringLiteral("FIM"), QStringLiteral("Fim.zip")}};
    defs[0].encerraEm = [](const TContextoLayout& c, TFDQuery& q) {
        if (!q.FieldByName("NOME").IsNull())
            return false;
        c.erro(3, QStringLiteral("FIM.xml"), QString(), QStringLiteral("SEM NOME"), QString());
        return true;
    };
    gera(defs);
    EXPECT_EQ(arquivo("FIM.xml"), QByteArray("<no file>"));
    EXPECT_TRUE(QFile::exists(QDir(geracao->pasta()).filePath("Fim.zip")));
    EXPECT_EQ(status(), QStringList{"fim|0|ERRO"});
    EXPECT_EQ(erros(), (QStringList{"fim.xml|0|EXISTEM TAGS VAZIAS :fim", "FIM.xml||SEM NOME"}));
}

// Records from a second query: one per accepted row of it, numbered in turn, reading the main
// row where an element says so.
TEST_F(EscritorRegistrosTest, RecordsFromASecondQuery) {
    std::vector<TDefinicaoLayout> defs{definicao("filhos", QStringLiteral("ID IN (1, 2, 3)"))};
    defs[0].elementos = {{.nome = "pai", .formato = F::Livre, .coluna = "ID", .principal = true},
                         {.nome = "n", .formato = F::N, .largura = 2, .origem = TOrigem::SEQ},
                         {.nome = "txt", .formato = F::Livre, .coluna = "TXT"}};
    defs[0].registrosDe = {
        .consulta =
            [](const TContextoLayout&, TFDQuery&) {
                return QStringLiteral("SELECT N, TXT FROM T_FILHO WHERE PAI = :PAI ORDER BY N");
            },
        .parametros = {{"PAI", "ID"}},
        .aceita = [](const TRegistroAtual& r) { return r.texto("TXT") != QLatin1String("d"); },
    };
    gera(defs);
    EXPECT_EQ(
        arquivo("FILHOS.xml"),
        documento("2026-03-31",
                  QList<QByteArray>{registro("REG", {{"pai", "1"}, {"n", "01"}, {"txt", "a.b-c"}}),
                                    registro("REG", {{"pai", "3"}, {"n", "02"}, {"txt", "05/03/2026"}})}));
    EXPECT_EQ(status(), QStringList{"filhos|1|2"});
}

// What the rules of a walk without a document saw, "<record's ID>/<running number>/<row's TXT>"
// (the row of a repetition without rows has no TXT: "-").
QStringList vistos;
const TGrupo* anota(const TRegistroAtual& r) {
    const TField* txt = r.linha.FindField("TXT");
    vistos << QStringLiteral("%1/%2/%3")
                  .arg(r.registro.FieldByName("ID").AsString())
                  .arg(r.seq)
                  .arg(txt ? txt->AsString() : QStringLiteral("-"));
    return nullptr;
}
QString formatada(const TRegistroAtual&) {
    vistos << QStringLiteral("formatted");
    return QString();
}
const TGrupo kFilhosVistos = {
    .nome = "filho",
    .elementos = {{.nome = "v", .origem = TOrigem::Grupo, .escolheGrupo = anota}},
    .consulta =
        [](const TContextoLayout&) {
            return QStringLiteral("SELECT N, TXT FROM T_FILHO WHERE PAI = :PAI ORDER BY N");
        },
    .parametros = {{"PAI", "ID"}},
    .umaSemLinhas = true,
    .numera = true,
};
const TGrupo kSoTipo1 = {.elementos = {{.nome = "v", .origem = TOrigem::Grupo, .escolheGrupo = anota}}};

// A writer without a document walks a row as writing does: the second queries of the records and
// of the groups run with the row's values, conditions and rules that choose groups decide what
// runs, and the running numbers come out as when writing; nothing is formatted (no refused value,
// no value rule called) and no check of a written record runs (no error row).
TEST_F(EscritorRegistrosTest, WithoutADocumentOnlyTheSecondQueriesRun) {
    QStringList erros;
    TContextoLayout::Dados d;
    d.faixa = Desde2026;
    TContextoLayout::Servicos sv;
    sv.conexao = conn.get();
    sv.erro = [&erros](int, const QString&, const QString& id, const QString& erro, const QString&) {
        erros << id + u'|' + erro;
    };
    const TContextoLayout ctx(d, sv);
    const auto percorre = [&](const TDefinicaoLayout& def) {
        vistos.clear();
        TFDQuery q(conn.get());
        PreparaConsulta(def, ctx, q);
        q.Open();
        TEscritorRegistros w(def, ctx, q);
        int seq = 1;
        for (q.First(); !q.Eof(); q.Next())
            seq += w.consultas(seq);
        return seq - 1;
    };

    // Parent 2's date is no date and parent 4 has no document: writing would refuse the one and
    // fail the other's check. Parent 1 takes two numbers, its children's; 2 and 4 one each from a
    // repetition without rows; 3 one. Only parents of TIPO 1 (1 and 3) reach the second group.
    TDefinicaoLayout grupos = definicao("grupos", QStringLiteral("1 = 1"));
    grupos.elementos = {
        {.nome = "data", .formato = F::D, .largura = 10, .coluna = "DATA_TXT"},
        {.nome = "r", .origem = TOrigem::Regra, .regra = formatada},
        {.nome = "filhos", .origem = TOrigem::Grupo, .grupo = &kFilhosVistos},
        {.nome = "t1",
         .origem = TOrigem::Grupo,
         .grupo = &kSoTipo1,
         .omiteSe = {.coluna = "TIPO", .teste = TTeste::Diferente, .valores = "1"}},
        {.nome = "arquivo", .origem = TOrigem::Documento, .documento = &kDocumento},
    };
    grupos.contagem = [](const TRegistroAtual&, int repeticoes) {
        return TContagem{1, repeticoes > 0 ? repeticoes : 1};
    };
    EXPECT_EQ(percorre(grupos), 5);
    EXPECT_EQ(vistos, (QStringList{"1/1/a.b-c", "1/2/d", "1/1/-", "2/3/-", "3/4/05/03/2026", "3/4/-",
                                   "4/5/-"}));

    // Records from a second query, each walking its own table: the definition's rule leaves parent
    // 1's child "d" out, parent 2 has no child; "a.b-c" is no date but nothing is formatted.
    TDefinicaoLayout registros = definicao("registros", QStringLiteral("ID IN (1, 2, 3)"));
    registros.elementos = {{.nome = "v", .origem = TOrigem::Grupo, .escolheGrupo = anota},
                           {.nome = "txt", .formato = F::D, .largura = 10, .coluna = "TXT"}};
    registros.registrosDe = {
        .consulta =
            [](const TContextoLayout&, TFDQuery&) {
                return QStringLiteral("SELECT PAI AS ID, N, TXT FROM T_FILHO WHERE PAI = :PAI ORDER BY N");
            },
        .parametros = {{"PAI", "ID"}},
        .aceita = [](const TRegistroAtual& r) { return r.texto("TXT") != QLatin1String("d"); },
    };
    EXPECT_EQ(percorre(registros), 2);
    EXPECT_EQ(vistos, (QStringList{"1/1/a.b-c", "3/2/05/03/2026"}));
    EXPECT_EQ(erros, QStringList{});
}

} // namespace
