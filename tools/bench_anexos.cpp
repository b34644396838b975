// Exporting 300 attached documents of 1 MB each (half incompressible, half text-like) from the
// attachments database into one deflated archive, the way a run does it (a manager per record, the
// document read through it, the archive written with libzip), against the floor: a bare blob fetch
// loop on the Firebird client over the same rows plus zlib deflate of the same bytes at the same
// level.
//
// Every measured run is a fresh process; runs alternate; medians are printed, the ratio last.
//
//   bench_anexos [documents] [rounds]
#include "MedeEmProcessos.h"

#include "attachments/direct/KvFileManager.h"
#include "attachments/direct/KvFileManagerUtils.h"
#include "attachments/direct/ProvedorArquivosDireto.h"
#include "core/data/FDQuery.h"
#include "core/data/FbClient.h"
#include "generators/anexos/GestorAnexosDireto.h"
#include "generators/common/PastasAnexos.h"

#include <QDir>
#include <QRandomGenerator>

#include <zlib.h>

using namespace Firebird;

namespace {

constexpr int kNivel = 9; // libzip's default deflate level, which the archive step uses
// Must stay a multiple of 4, because the random documents are filled four bytes at a time up to
// this size.
constexpr qsizetype kTamanho = 1024 * 1024;

// The settings the attachments code asks for, reduced to what the benchmark needs. The connection
// is borrowed: whoever sets it keeps it open while the configuration is in use. The limit of 10 MB
// leaves the 1 MB documents well below it.
struct TConfigBench : IKvFileManagerConfiguracao {
    QString base;
    TFDConnection* conexao = nullptr;
    QString GetSistema() override { return QStringLiteral("VORM"); }
    TFDConnection* GetConexao() override { return conexao; }
    QString GetUsuario() override { return QStringLiteral("BENCH"); }
    int GetExercicio() override { return 2026; }
    qint64 GetTamanhoMaximoArquivo() override { return TKvFileManagerUtils::IntToMB(10); }
    QString GetServidor() override { return {}; }
    int GetPorta() override { return 0; }
    QString GetArquivoBanco() override { return ArquivoBancoAnexos(base); }
    QString GetConnectionDefName() override { return {}; }
    QString GetCaminhoDLL() override { return {}; }
};

// Adds random words until the size is reached, then cuts to exactly kTamanho bytes. The longest
// word has 11 bytes, so the 32 spare ones reserved take the overshoot without a new allocation.
QByteArray texto(QRandomGenerator& g) {
    static const char* const palavras[] = {"lei ",    "orçamento ", "exercício ", "receita ", "despesa ",
                                           "artigo ", "parágrafo ", "município ", "crédito ", "dotação ",
                                           "2026 ",   "R$ ",        "1.234,56 ",  "fica ",    "autorizado\n"};
    QByteArray r;
    r.reserve(kTamanho + 32);
    while (r.size() < kTamanho)
        r += palavras[g.bounded(int(std::size(palavras)))];
    r.truncate(kTamanho);
    return r;
}

// The fixed order makes the export and the floor read the same documents in the same sequence.
QList<qint64> documentos(TFDConnection& anexos) {
    TFDQuery q(&anexos);
    q.Open(QStringLiteral("SELECT COD_ARQ FROM GR_ARQUIVOS ORDER BY COD_ARQ"));
    QList<qint64> ids;
    for (; !q.Eof(); q.Next())
        ids << q.FieldByName(u"COD_ARQ").AsLargeInt();
    return ids;
}

// Opened as UTF8, unlike the accounting database, which uses WIN1252. Both measures list their
// documents through it.
std::unique_ptr<TFDConnection> abreAnexos(const QString& base) {
    auto c = std::make_unique<TFDConnection>();
    c->DatabaseName = ArquivoBancoAnexos(base);
    c->UserName = UsuarioBancoAnexos();
    c->CharacterSet = QStringLiteral("UTF8");
    c->Open();
    return c;
}

// The run's way: one manager per record, the document read through it, one deflated archive.
void exporta(TFDConnection& contabil, const QString& base, const QString& pasta) {
    auto config = std::make_shared<TConfigBench>();
    config->base = base;
    config->conexao = &contabil;
    // Registered before the first manager is made. The lambda holds a share of the configuration
    // and keeps it alive, but not the accounting connection it points to, which belongs to the
    // caller.
    DefineClasseConfiguracao([config] { return config; });
    QList<qint64> ids;
    {
        // The block closes this connection before the clock starts, so that listing the documents
        // is not timed; the floor does the same.
        auto anexos = abreAnexos(base);
        ids = documentos(*anexos);
    }
    QElapsedTimer t;
    t.start();
    const TCriaGestorAnexos cria = CriaGestorAnexosDireto();
    // The archive step of the layouts: each member stored in a fresh temporary folder as it is
    // read, the folder zipped at the end.
    TPastasAnexos pastas({TArquivoAnexos{QStringLiteral("PPA"), QStringLiteral("ANEXOS.zip")}});
    // Partial times for the detail line only. What they leave of the total is mostly storing the
    // members and writing the archive.
    qint64 nsCria = 0, nsLe = 0;
    for (int i = 0; i < ids.size(); ++i) {
        QElapsedTimer parcial;
        parcial.start();
        // A new manager for each document is part of what is measured. The record number in its
        // description and filter is only the position plus one, while the document itself is asked
        // for by its id.
        auto gestor = cria(TRegistroAnexos{QStringLiteral("AUTORCAM"),
                                           QStringLiteral("ID_ANEXOS"),
                                           QStringLiteral("Base -1 PPA Código %1 2026").arg(i + 1),
                                           {QStringLiteral("PK_AUTORCAM = %1").arg(i + 1)}});
        nsCria += parcial.nsecsElapsed();
        parcial.restart();
        std::optional<QByteArray> bytes = gestor->GetArquivo(ids.at(i));
        nsLe += parcial.nsecsElapsed();
        if (!bytes)
            throw std::runtime_error("document missing");
        // Index 0 is the one archive declared above. The number in the name keeps the members
        // apart: the first is PPADOC_1.PDF.
        pastas.guarda(0, QStringLiteral("PPADOC_%1.PDF").arg(i + 1), *bytes);
    }
    // The archive is written here, so the clock is read only afterwards.
    pastas.conclui(pasta);
    const QString destino = QDir(pasta).filePath(QStringLiteral("ANEXOS.zip"));
    std::printf("%.1f\n", double(t.nsecsElapsed()) / 1e6);
    std::fprintf(stderr, "%d documents, managers %.0f ms, reading %.0f ms, archive %lld bytes",
                 int(ids.size()), double(nsCria) / 1e6, double(nsLe) / 1e6,
                 qlonglong(QFileInfo(destino).size()));
}

// The least the machine must do: fetch each blob and deflate it (raw, with its CRC, as in a zip).
void piso(const QString& base) {
    // Attaching, preparing and closing down are inside the timed part below, as opening the
    // attachments is in the export; only the list of ids is fetched beforehand.
    QList<qint64> ids;
    {
        auto anexos = abreAnexos(base);
        ids = documentos(*anexos);
    }
    QElapsedTimer t;
    t.start();
    FbClient::Status st;
    IXpbBuilder* dpb = FbClient::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, UsuarioBancoAnexos().toUtf8().constData());
    const QByteArray caminho = ArquivoBancoAnexos(base).toUtf8();
    IAttachment* att = FbClient::provider()->attachDatabase(&st, caminho.constData(),
                                                            dpb->getBufferLength(&st), dpb->getBuffer(&st));
    st.check();
    // The attach call reads the parameter buffer, so it is released only now.
    dpb->dispose();
    ITransaction* tra = att->startTransaction(&st, 0, nullptr);
    // Prepared once and executed per document with a new id. The length 0 means the text ends at
    // its null character, 3 is the SQL dialect, and the flag brings the metadata along with the
    // prepare.
    IStatement* stmt = att->prepare(&st, tra, 0, "SELECT CONTEUDO_ARQ FROM GR_ARQUIVOS WHERE COD_ARQ = ?", 3,
                                    IStatement::PREPARE_PREFETCH_METADATA);
    st.check();
    IMessageMetadata* in = stmt->getInputMetadata(&st);
    IMessageMetadata* out = stmt->getOutputMetadata(&st);
    std::vector<char> bufIn(in->getMessageLength(&st)), bufOut(out->getMessageLength(&st));
    const unsigned offIn = in->getOffset(&st, 0), nullIn = in->getNullOffset(&st, 0);
    const unsigned offOut = out->getOffset(&st, 0);
    // One pair of buffers serves all documents. The second has the worst-case deflated size of the
    // first, so a single deflate call can finish the stream.
    std::vector<unsigned char> blob(size_t(kTamanho) + 65536), comprimido(compressBound(uLong(blob.size())));
    qint64 total = 0;
    for (qint64 id : ids) {
        // The message is raw bytes laid out by the metadata: the id goes to its offset, and a zero
        // null flag says that a value is present.
        std::memcpy(bufIn.data() + offIn, &id, sizeof id);
        *reinterpret_cast<short*>(bufIn.data() + nullIn) = 0;
        IResultSet* rs = stmt->openCursor(&st, tra, in, bufIn.data(), out, 0);
        st.check();
        rs->fetchNext(&st, bufOut.data());
        ISC_QUAD quad;
        // The row carries only the blob's identifier; the content is read through openBlob.
        std::memcpy(&quad, bufOut.data() + offOut, sizeof quad);
        IBlob* b = att->openBlob(&st, tra, &quad, 0, nullptr);
        size_t lidos = 0;
        unsigned got = 0;
        // A call gets at most 65,535 bytes, so 1,048,576 take at least 17: sixteen full ones make
        // 1,048,560 and leave 16. A partly read segment still counts as data; the loop ends when
        // there is no more or a call brings nothing.
        while (b->getSegment(&st, unsigned(std::min<size_t>(65535, blob.size() - lidos)), blob.data() + lidos,
                             &got) != IStatus::RESULT_NO_DATA &&
               got > 0)
            lidos += got;
        b->close(&st);
        rs->close(&st);
        uLong crc = crc32(0L, Z_NULL, 0);
        crc = crc32(crc, blob.data(), uInt(lidos));
        z_stream zs{};
        // Negative window bits give a raw stream without zlib header or trailer, the form of a zip
        // member, whose CRC is kept apart; hence the separate crc32 above.
        deflateInit2(&zs, kNivel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        zs.next_in = blob.data();
        zs.avail_in = uInt(lidos);
        zs.next_out = comprimido.data();
        zs.avail_out = uInt(comprimido.size());
        deflate(&zs, Z_FINISH);
        // Adding the lowest bit of the checksum makes its result used, so the printed total can
        // exceed the deflated bytes by up to one per document.
        total += qint64(zs.total_out) + qint64(crc & 1);
        deflateEnd(&zs);
    }
    // Released from the inside out: the statement before its transaction, the transaction before
    // the attachment.
    stmt->free(&st);
    in->release();
    out->release();
    tra->commit(&st);
    att->detach(&st);
    std::printf("%.1f\n", double(t.nsecsElapsed()) / 1e6);
    std::fprintf(stderr, "%d blobs, %lld deflated bytes", int(ids.size()), qlonglong(total));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        const QStringList args = app.arguments();
        // Tested before the counts are read, since a child's arguments would otherwise be taken
        // for documents and rounds.
        if (args.size() >= 5 && args.at(1) == u"--medir") {
            const QString oQue = args.at(2), banco = args.at(3), pasta = args.at(4);
            // The attachments database is located from the folder of the accounting one, the same
            // folder the parent gives as base when it fills it.
            const QString base = QFileInfo(banco).path();
            if (oQue == u"exporta") {
                auto contabil = AbreBancoMedido(banco);
                exporta(*contabil, base, pasta);
            } else {
                piso(base);
            }
            return 0;
        }
        const int quantos = args.size() > 1 ? args.at(1).toInt() : 300;
        const int rodadas = args.size() > 2 ? args.at(2).toInt() : 3;
        TempDatabase contabil;
        auto config = std::make_shared<TConfigBench>();
        config->base = contabil.folder();
        auto conexao = contabil.connect();
        config->conexao = conexao.get();
        {
            // The provider lives only in this block, so it is gone before the connection it
            // reaches through the configuration is closed.
            TProvedorArquivosDireto provedor(config);
            provedor.TestarConexaoBancoAnexos();
            const qint64 raiz = provedor.GetPastaRaizId(provedor.GravarCadastro(
                QStringLiteral("AUTORCAM"), QStringLiteral("1"), QStringLiteral("Docs")));
            // The fixed seed gives the same documents in every execution, so results can be
            // compared.
            QRandomGenerator g(2026);
            for (int i = 0; i < quantos; ++i) {
                TKvFileManagerArquivo a;
                a.PastaId = raiz;
                a.Nome = QStringLiteral("doc%1.pdf").arg(i + 1);
                // Even positions get random bytes, which deflate cannot shrink, and odd ones get
                // text; 300 documents make 150 of each.
                if (i % 2 == 0) {
                    a.Conteudo.resize(kTamanho);
                    for (qsizetype k = 0; k < kTamanho; k += 4) {
                        const quint32 v = g.generate();
                        std::memcpy(a.Conteudo.data() + k, &v, 4);
                    }
                } else {
                    a.Conteudo = texto(g);
                }
                a.Tamanho = qint32(a.Conteudo.size());
                provedor.GravarArquivo(a, nullptr);
            }
        }
        std::printf("bench_anexos: %d documents of %lld bytes (half incompressible, half text-like), deflate "
                    "level %d\n",
                    quantos, qlonglong(kTamanho), kNivel);
        // The measuring processes open the databases themselves: embedded, one process at a time.
        conexao.reset();
        QTemporaryDir saida;
        // The child compares only with "exporta"; any other name runs the floor.
        MedeRodadas(QStringLiteral("exporta"), QStringLiteral("piso"), contabil.path(), saida.path(),
                    rodadas);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_anexos: %s\n", e.what());
        return 1;
    }
    return 0;
}
