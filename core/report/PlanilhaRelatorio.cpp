/*
 * Exports a report to an .xlsx file by rebuilding a grid from the positions of its printed texts.
 * PercorreTextos supplies the texts, dispoe turns places into rows and columns, escreveCelulas
 * writes them with libxlsxwriter, and nomeiaAplicativo reopens the finished archive with libzip to
 * change one entry. The workbook must be closed before that last step. Failures are raised as
 * EGravaArquivo with the path the caller asked for, not the temporary one.
 */
#include "core/report/PlanilhaRelatorio.h"

#include "core/data/GravaArquivo.h"
#include "core/report/Relatorio.h"

#include <QFile>
#include <QRegularExpression>

#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char* const kAplicativo = "VORM 8.0";
// The suite's maker, as the main window's status bar names it.
const char* const kFabricante = "VORM Sistemas";
const char* const kMembroAplicativo = "docProps/app.xml";

// One sheet cell, with row and column counted from 0 as libxlsxwriter expects. `moeda` marks text
// to be tried as a number.
struct Celula {
    int linha = 0;
    int coluna = 0;
    QString texto;
    bool moeda = false;
    bool negrito = false;
};

// Texts of one page whose tops lie within a millimetre of the first text of a line share its row;
// every distinct starting place (to the millimetre) is a column of its own.
std::vector<Celula> dispoe(std::vector<TTextoImpresso> textos) {
    // Orders by page, then from top to bottom, so that one pass can number the rows; texts of
    // equal height keep the order they were printed in.
    std::stable_sort(textos.begin(), textos.end(), [](const TTextoImpresso& a, const TTextoImpresso& b) {
        return a.Pagina != b.Pagina ? a.Pagina < b.Pagina : a.Y < b.Y;
    });
    std::vector<int> colunas;
    // Columns are gathered over all pages, so equal places line up throughout the sheet. X values
    // 20.2, 20.4 and 75.6 round to 20, 20 and 76, giving columns 0, 0 and 1. The list must be
    // sorted and free of duplicates for the lower_bound below.
    for (const TTextoImpresso& t : textos)
        colunas.push_back(qRound(t.X));
    std::sort(colunas.begin(), colunas.end());
    colunas.erase(std::unique(colunas.begin(), colunas.end()), colunas.end());

    std::vector<Celula> celulas;
    int linha = -1, pagina = -1;
    double topo = 0;
    for (const TTextoImpresso& t : textos) {
        // The distance is measured from the row's first text, not from the previous one, so a row
        // cannot drift down the page. With tops 10.0, 10.8 and 11.5 the second shares the row and
        // the third, 1.5 below the first, opens a new one.
        if (t.Pagina != pagina || t.Y - topo > 1.0) {
            ++linha;
            pagina = t.Pagina;
            topo = t.Y;
        }
        const int coluna =
            int(std::lower_bound(colunas.begin(), colunas.end(), qRound(t.X)) - colunas.begin());
        celulas.push_back({linha, coluna, t.Texto, t.Formato == TFormatoCampo::Moeda, t.Negrito});
    }
    // Inside a row the texts are still in order of height; sorting by column puts texts of the
    // same cell next to each other for the joining below, and gives the row order the writer
    // needs.
    std::stable_sort(celulas.begin(), celulas.end(), [](const Celula& a, const Celula& b) {
        return a.linha != b.linha ? a.linha < b.linha : a.coluna < b.coluna;
    });
    // Two texts in one cell are joined, as they read on the page.
    std::vector<Celula> unidas;
    for (Celula& c : celulas) {
        if (!unidas.empty() && unidas.back().linha == c.linha && unidas.back().coluna == c.coluna) {
            unidas.back().texto += QLatin1Char(' ') + c.texto;
            // A joined text is no longer a single amount, so it is written as text. The bold mark
            // remains that of the first text.
            unidas.back().moeda = false;
        } else {
            unidas.push_back(std::move(c));
        }
    }
    return unidas;
}

// An amount as the report prints it ("1.250,50", "-0,01") read back as a number.
bool valorDeMoeda(const QString& texto, double& valor) {
    QString t = texto;
    t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    valor = t.toDouble(&ok);
    return ok;
}

// The cells must come in ascending row order, because the workbook is opened in constant-memory
// mode, where a row already passed cannot be written again. The formats belong to the workbook and
// are freed with it.
void escreveCelulas(lxw_workbook* livro, const std::vector<Celula>& celulas) {
    lxw_worksheet* folha = workbook_add_worksheet(livro, "Relatório");
    lxw_format* negrito = workbook_add_format(livro);
    format_set_bold(negrito);
    lxw_format* moeda = workbook_add_format(livro);
    format_set_num_format(moeda, "#,##0.00");
    lxw_format* moedaNegrito = workbook_add_format(livro);
    format_set_num_format(moedaNegrito, "#,##0.00");
    format_set_bold(moedaNegrito);
    for (const Celula& c : celulas) {
        double valor = 0;
        // An amount that does not read as a number, an empty one for instance, falls through to
        // the text branch.
        if (c.moeda && valorDeMoeda(c.texto, valor))
            worksheet_write_number(folha, lxw_row_t(c.linha), lxw_col_t(c.coluna), valor,
                                   c.negrito ? moedaNegrito : moeda);
        else
            worksheet_write_string(folha, lxw_row_t(c.linha), lxw_col_t(c.coluna),
                                   c.texto.toUtf8().constData(), c.negrito ? negrito : nullptr);
    }
}

// The spreadsheet library always names itself as the writing program; the document names ours.
void nomeiaAplicativo(const QString& arquivo, const QString& destino) {
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), 0, &erro);
    if (!z)
        throw EGravaArquivo(destino, QStringLiteral("arquivo compactado ilegível (%1)").arg(erro));
    zip_stat_t info;
    zip_file_t* membro =
        zip_stat(z, kMembroAplicativo, 0, &info) == 0 ? zip_fopen(z, kMembroAplicativo, 0) : nullptr;
    if (!membro) {
        zip_discard(z);
        throw EGravaArquivo(destino, QStringLiteral("sem %1").arg(QString::fromLatin1(kMembroAplicativo)));
    }
    QByteArray xml(qsizetype(info.size), '\0');
    const zip_int64_t lidos = zip_fread(membro, xml.data(), info.size);
    zip_fclose(membro);
    xml.truncate(lidos < 0 ? 0 : qsizetype(lidos));
    static const QRegularExpression aplicativo(QStringLiteral("<Application>[^<]*</Application>"));
    const QByteArray novo =
        QString::fromUtf8(xml)
            .replace(aplicativo,
                     QStringLiteral("<Application>%1</Application>").arg(QString::fromLatin1(kAplicativo)))
            .toUtf8();
    // libzip frees the copy once the archive is written.
    void* copia = std::malloc(size_t(novo.size()));
    std::memcpy(copia, novo.constData(), size_t(novo.size()));
    zip_source_t* fonte = zip_source_buffer(z, copia, zip_uint64_t(novo.size()), 1);
    if (!fonte || zip_file_add(z, kMembroAplicativo, fonte, ZIP_FL_OVERWRITE) < 0) {
        // Once the source exists it owns the buffer, so freeing the source frees both; only when
        // its creation failed is the copy still ours. After a successful add the archive owns the
        // source.
        if (fonte)
            zip_source_free(fonte);
        else
            std::free(copia);
        const QString motivo = QString::fromUtf8(zip_strerror(z));
        zip_discard(z);
        throw EGravaArquivo(destino, motivo);
    }
    // The archive is rewritten only here. When zip_close fails the handle stays open and has to be
    // discarded, after its error text has been copied.
    if (zip_close(z) != 0) {
        const QString motivo = QString::fromUtf8(zip_strerror(z));
        zip_discard(z);
        throw EGravaArquivo(destino, motivo);
    }
}

} // namespace

void ExportaPlanilha(TRelatorio& relatorio, const QString& arquivo) {
    std::vector<TTextoImpresso> textos;
    relatorio.PercorreTextos([&textos](const TTextoImpresso& t) { textos.push_back(t); });
    const std::vector<Celula> celulas = dispoe(std::move(textos));
    GravaArquivoPor(arquivo, [&](const QString& temporario) {
        lxw_workbook_options opcoes{};
        // Constant-memory mode writes rows out as they are completed instead of holding the whole
        // sheet.
        opcoes.constant_memory = LXW_TRUE;
        lxw_workbook* livro = workbook_new_opt(QFile::encodeName(temporario).constData(), &opcoes);
        if (!livro)
            throw EGravaArquivo(arquivo, QStringLiteral("memória insuficiente"));
        const QByteArray titulo = relatorio.Nome.toUtf8();
        lxw_doc_properties propriedades{};
        propriedades.title = const_cast<char*>(titulo.constData());
        propriedades.author = const_cast<char*>(kFabricante);
        workbook_set_properties(livro, &propriedades);
        escreveCelulas(livro, celulas);
        // workbook_close puts the file together and frees the workbook, also on failure, so
        // `livro` must not be used afterwards.
        if (const lxw_error erro = workbook_close(livro); erro != LXW_NO_ERROR)
            throw EGravaArquivo(arquivo, QString::fromUtf8(lxw_strerror(erro)));
        nomeiaAplicativo(temporario, arquivo);
    });
}
