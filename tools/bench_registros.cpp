// What the record writer costs per record: the same rows of one query written through it (each
// record formatted whole into its buffer of pieces, then copied into the document) against written
// straight (each element formatted and put into the document at once, as a writer without the
// all-or-nothing record would). Both read their values through the same field accessors into the
// same XML writer, in one process, rounds alternating, after one unmeasured round of each (the
// query is read once, and the document stays below the size at which the XML writer sends it to
// its file part by part, in a warm buffer, so that only the two ways of writing differ); the
// documents are saved once at the end and compared byte for byte. Prints the medians
// per record with the fastest and the slowest round; last line: "ratio: <record writer / straight>".
//
//   bench_registros [rows] [rounds]
#include "Mediana.h"
#include "core/data/FDQuery.h"
#include "core/text/QelXmlSaxBuilder.h"
#include "generators/common/EscritorRegistros.h"
#include "tools/banco/TempDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

using F = TFormato;

// Seven elements of the kinds a layout's record holds most: its number, a code, a date, a tax
// number, a text, an amount and a short code.
TDefinicaoLayout definicao() {
    TDefinicaoLayout l = NovaDefinicao(QStringLiteral("registros"), QStringLiteral("REGISTROS.xml"),
                                       QStringLiteral("Empenho"));
    l.consulta = [](const TContextoLayout&) {
        return QStringLiteral("SELECT ID, DT, CNPJ, HIST, VALOR, FONTE FROM REG ORDER BY ID");
    };
    l.elementos = {
        {.nome = "idnumregistro", .formato = F::N, .largura = 6, .origem = TOrigem::SEQ},
        {.nome = "codigo", .formato = F::I, .largura = 16, .coluna = "ID"},
        {.nome = "dataEmpenho", .formato = F::D, .largura = 10, .coluna = "DT"},
        {.nome = "cnpjCredor", .formato = F::N, .largura = 14, .coluna = "CNPJ"},
        {.nome = "historico", .formato = F::S, .largura = 255, .coluna = "HIST"},
        {.nome = "valor", .formato = F::V, .largura = 17, .coluna = "VALOR"},
        {.nome = "fonte", .formato = F::C, .largura = 16, .coluna = "FONTE"},
    };
    return l;
}

// The record writer's view of the run, with nothing but the document.
class Saida final : public TSaidaRegistros {
public:
    explicit Saida(IQelXmlSaxBuilder& xml) : m_xml(xml) {}
    IQelXmlSaxBuilder& xml() override { return m_xml; }
    int seq() const override { return 0; }
    TFDQuery& auxiliar() override { throw std::logic_error("no second query here"); }
    void numeracao(int) override {}
    TMembro exportaDireto(const TDocumentoAnexo&) override { return {}; }
    std::optional<QByteArray> baixaFluxo(qint64) override { return std::nullopt; }
    QString guardaMembro(int, const QString&, const QByteArray&) override { return QString(); }
    QString reservaMembro(int, const QString&) override { return QString(); }
    void falhou() override {}

private:
    IQelXmlSaxBuilder& m_xml;
};

void abreDocumento(IQelXmlSaxBuilder& xml) {
    xml.declaration(QelXmlEncoding::Ansi).indent().beginTag(QStringLiteral("Raiz"));
}

// Every row through the record writer; answers the seconds.
double peloEscritor(const TDefinicaoLayout& def, const TContextoLayout& ctx, TFDQuery& q, const QString& arquivo,
                    bool salva) {
    QElapsedTimer t;
    t.start();
    TQelXmlSaxBuilder xml(arquivo);
    abreDocumento(xml);
    Saida saida(xml);
    TEscritorRegistros escritor(def, ctx, q, xml, saida);
    int seq = 1;
    for (q.First(); !q.Eof(); q.Next())
        seq += escritor.escreve(seq).numeros;
    xml.endTag();
    const double s = t.nsecsElapsed() / 1e9;
    if (salva)
        xml.save();
    return s;
}

// Every row written straight: each element formatted and put into the document at once.
double direto(const TDefinicaoLayout& def, TFDQuery& q, const QString& arquivo, bool salva) {
    QElapsedTimer t;
    t.start();
    TQelXmlSaxBuilder xml(arquivo);
    abreDocumento(xml);
    struct Elemento {
        const TElemento* e;
        QString nome;
        TField* campo;
    };
    std::vector<Elemento> elementos;
    for (const TElemento& e : def.elementos)
        elementos.push_back(
            {&e, QString::fromLatin1(e.nome), e.origem == TOrigem::Coluna ? &q.FieldByName(e.coluna) : nullptr});
    const QString registro = def.registro;
    QString area;
    int seq = 1;
    for (q.First(); !q.Eof(); q.Next(), ++seq) {
        xml.beginTag(registro);
        for (const Elemento& e : elementos) {
            const QString valor = e.campo ? e.campo->AsString() : QString::number(seq);
            xml.beginTag(e.nome).text(TextoElemento(*e.e, valor, area)).endTag();
        }
        xml.endTag();
    }
    xml.endTag();
    const double s = t.nsecsElapsed() / 1e9;
    if (salva)
        xml.save();
    return s;
}

QByteArray le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int linhas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 12000;
    const int rodadas = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    try {
        TempDatabase db(QStringList{}, QStringLiteral("REGISTROS.FDB"));
        db.exec(QStringLiteral("CREATE TABLE REG (ID INTEGER NOT NULL PRIMARY KEY, DT DATE, CNPJ VARCHAR(18), "
                               "HIST VARCHAR(120), VALOR NUMERIC(15,2), FONTE VARCHAR(16));"));
        db.exec(QStringLiteral(
                    "SET TERM ^ ;"
                    "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                    "INSERT INTO REG VALUES (:I, DATEADD(MOD(:I, 365) DAY TO DATE '2026-01-01'), "
                    "'12.345.678/0001-' || LPAD(MOD(:I, 100), 2, '0'), "
                    "CASE MOD(:I, 4) WHEN 0 THEN 'Aquisição de material de expediente' "
                    "WHEN 1 THEN 'Lopes & Filhos & Cia' WHEN 2 THEN 'Serviços de manutenção - contrato 12/2026' "
                    "ELSE 'Pagamento de pessoal' END, :I * 7.31, 'FONTE ' || MOD(:I, 9)); I = I + 1; END END^"
                    "SET TERM ; ^")
                    .arg(linhas));
        const auto conexao = db.connect();
        TContextoLayout::Dados d;
        d.faixa = Desde2026;
        TContextoLayout::Servicos s;
        s.conexao = conexao.get();
        const TContextoLayout ctx(d, s);
        const TDefinicaoLayout def = definicao();
        TFDQuery q(conexao.get());
        PreparaConsulta(def, ctx, q);
        q.Open();

        QTemporaryDir pasta;
        const QString a = QDir(pasta.path()).filePath(QStringLiteral("ESCRITOR.xml"));
        const QString b = QDir(pasta.path()).filePath(QStringLiteral("DIRETO.xml"));
        std::vector<double> escritor, reto;
        for (int r = -1; r < rodadas; ++r) {
            const bool ultima = r == rodadas - 1;
            // Each round the other side first.
            double te = 0, td = 0;
            if (r % 2 == 0) {
                te = peloEscritor(def, ctx, q, a, ultima);
                td = direto(def, q, b, ultima);
            } else {
                td = direto(def, q, b, ultima);
                te = peloEscritor(def, ctx, q, a, ultima);
            }
            if (r < 0)
                continue;
            std::printf("round %d: record writer %.1f ms, straight %.1f ms\n", r + 1, te * 1e3, td * 1e3);
            std::fflush(stdout);
            escritor.push_back(te);
            reto.push_back(td);
        }
        const QByteArray doc = le(a);
        if (doc.isEmpty() || doc != le(b))
            throw std::runtime_error("the two ways wrote different documents");
        const double me = Mediana(escritor), md = Mediana(reto);
        std::printf("records: %d, elements per record: %zu, bytes: %lld\n", linhas, def.elementos.size(),
                    static_cast<long long>(doc.size()));
        const auto porRegistro = [linhas](std::vector<double> v) {
            for (double& x : v)
                x = x / linhas * 1e9;
            return v;
        };
        std::printf("median per record: record writer %s, straight %s, difference %+.0f ns\n",
                    MedianaEDispersao(porRegistro(escritor), 0, "ns").c_str(),
                    MedianaEDispersao(porRegistro(reto), 0, "ns").c_str(), (me - md) / linhas * 1e9);
        std::printf("ratio: %.3f\n", me / md);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_registros: %s\n", e.what());
        return 1;
    }
    return 0;
}
