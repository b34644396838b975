/*
 * Lays out a banded report in millimetres, and by the same walk over its data prints it, counts
 * its pages or hands out its texts. A Motor is built for each walk; its roda opens pages, prints
 * group headers, detail rows, group footers, summary and signatures, and closes the last page. A
 * body band is laid out by dispoe, given room by cabe, which may break the page, and drawn by
 * desenha. Imprime walks twice, first without a painter to learn the page total, so callbacks and
 * data must answer alike in both walks.
 */
#include "core/report/Relatorio.h"

#include "core/data/DataSet.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

#include <stdexcept>

// Works in whole cents to keep binary fractions out. 1234567.891 rounds to 123456789 cents and
// gives "1.234.567,89". The sign is set aside and put back at the end, because -0.05 has an
// integer part of 0 and would lose it.
QString FormataMoeda(Currency valor) {
    const qint64 centavos = valor.rounded(2).raw() / 100;
    const bool negativo = centavos < 0;
    const quint64 absoluto = negativo ? quint64(-centavos) : quint64(centavos);
    QString inteiro = QString::number(absoluto / 100);
    // Dots go in from the right, so an insertion doesn't shift the places still to come; stopping
    // at 0 keeps "123" from becoming ".123".
    for (int i = int(inteiro.size()) - 3; i > 0; i -= 3)
        inteiro.insert(i, QLatin1Char('.'));
    const QString texto =
        inteiro + QLatin1Char(',') + QStringLiteral("%1").arg(absoluto % 100, 2, 10, QLatin1Char('0'));
    return negativo ? QLatin1Char('-') + texto : texto;
}

namespace {

[[noreturn]] void semComponente(const QString& relatorio, const QString& nome) {
    throw std::invalid_argument(
        QStringLiteral("O relatório %1 não tem o componente %2").arg(relatorio, nome).toStdString());
}

// The element's own dataset wins over the band's. A closed or empty dataset, an unknown field and
// a null value all give an empty text, so a wrong field name prints blank instead of raising.
QString textoDoCampo(const TElemento& e, TDataSet* dadosBanda) {
    TDataSet* ds = e.Dados ? e.Dados : dadosBanda;
    if (!ds || !ds->Active() || ds->IsEmpty())
        return {};
    TField* f = ds->FindField(e.Campo);
    if (!f || f->IsNull())
        return {};
    return e.Formato == TFormatoCampo::Moeda ? FormataMoeda(f->AsCurrency()) : f->AsString();
}

// Texts are measured against one resolution, whatever the device, so the walk that counts the
// pages breaks lines and pages exactly where the walk that draws them does.
constexpr double kPontosPorMm = 600 / 25.4;

// One tiny image serves the whole run, as only its resolution matters: 600 / 25.4 * 1000 rounds to
// 23622 dots per metre. It must stay in step with kPontosPorMm, which turns the measures back into
// millimetres.
const QPaintDevice* dispositivoDeMedida() {
    static QImage imagem = [] {
        QImage i(1, 1, QImage::Format_Mono);
        i.setDotsPerMeterX(int(kPontosPorMm * 1000 + 0.5));
        i.setDotsPerMeterY(int(kPontosPorMm * 1000 + 0.5));
        return i;
    }();
    return &imagem;
}

QFont fonteDo(const TElemento& e) {
    QFont fonte(e.Fonte);
    fonte.setPointSizeF(e.Tamanho);
    fonte.setBold(e.Negrito);
    return fonte;
}

// The lines of a text in a box `largura` wide: broken between words, a word wider than the box
// broken where the box ends; at least one line.
QStringList quebraLinhas(const QString& texto, const QFontMetricsF& m, double largura) {
    QStringList linhas;
    // Each line break in the text starts a new paragraph, and an empty one still gives a line:
    // "a", two breaks and "b" make three lines. Repeated spaces collapse into one, since empty
    // parts are skipped.
    for (const QString& paragrafo : texto.split(QLatin1Char('\n'))) {
        QString atual;
        for (QString palavra : paragrafo.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString junto = atual.isEmpty() ? palavra : atual + QLatin1Char(' ') + palavra;
            if (m.horizontalAdvance(junto) <= largura) {
                atual = junto;
                continue;
            }
            if (!atual.isEmpty())
                linhas << atual;
            // Cuts a word too wide for the box. If five letters of equal width fit, "ab cdefghij"
            // gives "ab", "cdefg" and "hij", and the last piece can still take the next word. At
            // least one letter is taken each time, so the loop ends even in a box of no width.
            while (m.horizontalAdvance(palavra) > largura && palavra.size() > 1) {
                qsizetype n = 1;
                while (n < palavra.size() && m.horizontalAdvance(palavra.left(n + 1)) <= largura)
                    ++n;
                linhas << palavra.left(n);
                palavra = palavra.mid(n);
            }
            atual = palavra;
        }
        linhas << atual;
    }
    return linhas;
}

} // namespace

// The reference points into the Bandas vector, so adding another band may leave it dangling; fill
// the band in before the next call.
TBanda& TRelatorio::AdicionaBanda(TTipoBanda tipo, const QString& nome, double altura) {
    TBanda b;
    b.Tipo = tipo;
    b.Nome = nome;
    b.Altura = altura;
    Bandas.push_back(std::move(b));
    return Bandas.back();
}

// Ignores case and answers the first match, with the report's own bands ahead of the group headers
// and footers; null when there is none.
TBanda* TRelatorio::Banda(const QString& nome) {
    for (TBanda& b : Bandas)
        if (b.Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &b;
    for (TGrupo& g : Grupos)
        for (TBanda* b : {&g.Cabecalho, &g.Rodape})
            if (b->Nome.compare(nome, Qt::CaseInsensitive) == 0)
                return b;
    return nullptr;
}

// Looks only in Bandas, not in the groups, and answers the first of its kind, so the Motor prints
// one band of each kind it asks for.
TBanda* TRelatorio::BandaDoTipo(TTipoBanda tipo) {
    for (TBanda& b : Bandas)
        if (b.Tipo == tipo)
            return &b;
    return nullptr;
}

namespace {

// Every element list of the report: bands, their sub-reports and the group bands.
template <class F> void paraCadaLista(std::vector<TBanda>& bandas, std::vector<TGrupo>& grupos, F f) {
    auto daBanda = [&](TBanda& b) {
        f(b.Elementos);
        for (TSubRelatorio& s : b.Subrelatorios) {
            f(s.Elementos);
            f(s.Titulo);
        }
    };
    for (TBanda& b : bandas)
        daBanda(b);
    for (TGrupo& g : grupos) {
        daBanda(g.Cabecalho);
        daBanda(g.Rodape);
    }
}

} // namespace

// The walk cannot stop early, so the test on achado keeps the first match. Within a band its own
// elements come first, then the rows and title of each sub-report.
TElemento* TRelatorio::Elemento(const QString& nome) {
    TElemento* achado = nullptr;
    paraCadaLista(Bandas, Grupos, [&](std::vector<TElemento>& lista) {
        for (TElemento& e : lista)
            if (!achado && e.Nome.compare(nome, Qt::CaseInsensitive) == 0)
                achado = &e;
    });
    return achado;
}

TSubRelatorio* TRelatorio::Subrelatorio(const QString& nome) {
    for (TBanda& b : Bandas)
        for (TSubRelatorio& s : b.Subrelatorios)
            if (s.Nome.compare(nome, Qt::CaseInsensitive) == 0)
                return &s;
    return nullptr;
}

// Changes only the first element of that name and raises when there is none, so a misspelt name
// does not pass unnoticed.
void TRelatorio::DefineTexto(const QString& nome, const QString& texto) {
    TElemento* e = Elemento(nome);
    if (!e)
        semComponente(Nome, nome);
    e->Texto = texto;
}

// One name may stand for several things: elements by name or by region, a band and a sub-report
// are all set in the same call. It raises only when nothing matched.
void TRelatorio::DefineVisivel(const QString& nome, bool visivel) {
    bool achou = false;
    paraCadaLista(Bandas, Grupos, [&](std::vector<TElemento>& lista) {
        for (TElemento& e : lista)
            if (e.Nome.compare(nome, Qt::CaseInsensitive) == 0 ||
                e.Regiao.compare(nome, Qt::CaseInsensitive) == 0) {
                e.Visivel = visivel;
                achou = true;
            }
    });
    if (TBanda* b = Banda(nome)) {
        b->Visivel = visivel;
        achou = true;
    }
    if (TSubRelatorio* s = Subrelatorio(nome)) {
        s->Visivel = visivel;
        achou = true;
    }
    if (!achou)
        semComponente(Nome, nome);
}

// Answers for the first thing found: an element, then a band, then a sub-report. Failing these,
// the name is taken as a region, which counts as visible when at least one of its elements is.
bool TRelatorio::Visivel(const QString& nome) {
    if (TElemento* e = Elemento(nome))
        return e->Visivel;
    if (TBanda* b = Banda(nome))
        return b->Visivel;
    if (TSubRelatorio* s = Subrelatorio(nome))
        return s->Visivel;
    bool algum = false, achou = false;
    paraCadaLista(Bandas, Grupos, [&](std::vector<TElemento>& lista) {
        for (TElemento& e : lista)
            if (e.Regiao.compare(nome, Qt::CaseInsensitive) == 0) {
                achou = true;
                algum = algum || e.Visivel;
            }
    });
    if (!achou)
        semComponente(Nome, nome);
    return algum;
}

// Keeps copies of the bands, groups and orientation, and nothing else; Dados and FiltroLinha are
// left as they are by a later restore.
void TRelatorio::GuardaPadrao() {
    m_bandasPadrao = Bandas;
    m_gruposPadrao = Grupos;
    m_orientacaoPadrao = Orientacao;
    m_temPadrao = true;
}

void TRelatorio::RestauraPadrao() {
    if (!m_temPadrao)
        return;
    // Replacing the vectors invalidates pointers and references got earlier from Banda, Elemento
    // or Subrelatorio; look them up again after a restore.
    Bandas = m_bandasPadrao;
    Grupos = m_gruposPadrao;
    Orientacao = m_orientacaoPadrao;
}

bool TRelatorio::SemDados() {
    if (!Dados || !Dados->Active() || Dados->IsEmpty())
        return true;
    if (!FiltroLinha)
        return false;
    // FiltroLinha takes no argument and judges the current row, so the cursor has to move. The
    // loop ends at the first row that passes, and the caller's row is put back afterwards.
    const int volta = Dados->RecNo();
    bool vazio = true;
    for (Dados->First(); vazio && !Dados->Eof(); Dados->Next())
        vazio = !FiltroLinha();
    Dados->setRecNo(volta);
    return vazio;
}

// One walk over the data. Without a painter it only moves the page breaks, which is how the page
// count of "page x of y" is known before the first page is drawn: laying the report out twice
// costs far less than keeping every page until the count is known.
struct TRelatorio::Motor {
    TRelatorio& r;
    QPagedPaintDevice* dispositivo;
    QPainter* pintor;
    // Zero during the counting walk, when the total is not yet known.
    int totalPaginas;
    double alturaPagina = 297;
    double escala = 1; // device units per millimetre
    // Raised by abrePagina before anything prints, so pages count from 1 and the last value is the
    // page count.
    int pagina = 0;
    // Millimetres from the top of the paper to where the next band goes; limite is the lowest
    // point a band may reach above the page footer.
    double y = 0;
    double limite = 0;
    // Set: the texts go here instead of to a painter.
    const std::function<void(const TTextoImpresso&)>* coleta = nullptr;

    double px(double mm) const { return mm * escala; }

    // A missing or hidden band takes no room, so callers need not test for either.
    static double altura(const TBanda* b) { return b && b->Visivel ? b->Altura : 0; }

    // A Calculo wins over a field, and a field over the fixed text; the page marks are replaced
    // only in fixed text. Calculo runs in each walk, and again when a group is measured, so it
    // must not add up values from call to call.
    QString texto(const TElemento& e, TDataSet* dadosBanda) const {
        if (e.Calculo)
            return e.Calculo();
        if (!e.Campo.isEmpty())
            return textoDoCampo(e, dadosBanda);
        QString t = e.Texto;
        if (t.contains(QLatin1Char('{'))) {
            t.replace(QStringLiteral("{pagina}"), QString::number(pagina));
            t.replace(QStringLiteral("{paginas}"), QString::number(totalPaginas));
        }
        return t;
    }

    // An element as it prints in its band: its text, its lines, where it stands once what grew above
    // it moved it down, and how tall it is.
    struct Disposto {
        const TElemento* e = nullptr;
        QString texto;
        QStringList linhas;
        double y = 0, altura = 0;
        // Stays 0 unless the text was measured for wrapping.
        double alturaLinha = 0;
        // Worked out only while texts are being collected, for elements that do not wrap; desenha
        // shortens such texts by itself when it paints.
        bool cortado = false;
    };

    // Lays out the visible elements of a band (or of a sub-report row) for the current row, and
    // answers the band's height: its own, or more where a text went on over further lines.
    double dispoe(const std::vector<TElemento>& elementos, TDataSet* dados, double alturaBase,
                  std::vector<Disposto>& saida) const {
        saida.clear();
        // Fonts can be measured only with a GUI application running. Without one each text stays
        // on a single line and no band grows.
        const bool mede = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
        bool cresceu = false;
        for (const TElemento& e : elementos) {
            if (!e.Visivel)
                continue;
            Disposto d;
            d.e = &e;
            d.y = e.Y;
            d.altura = e.Altura;
            if (e.Tipo != TTipoElemento::Linha && e.Tipo != TTipoElemento::Retangulo) {
                d.texto = texto(e, dados);
                d.linhas = QStringList{d.texto};
                if (mede && !d.texto.isEmpty() && (e.QuebraLinhas || coleta)) {
                    const QFontMetricsF m(fonteDo(e), dispositivoDeMedida());
                    const double largura = e.Largura * kPontosPorMm;
                    if (e.QuebraLinhas) {
                        d.linhas = quebraLinhas(d.texto, m, largura);
                        d.alturaLinha = m.lineSpacing() / kPontosPorMm;
                        d.altura = std::max(e.Altura, d.alturaLinha * double(d.linhas.size()));
                        // The small margin keeps rounding noise from counting as growth and
                        // starting the shifting below for nothing.
                        cresceu = cresceu || d.altura > e.Altura + 1e-9;
                    } else {
                        d.cortado = m.horizontalAdvance(d.texto) > largura + 1e-6;
                    }
                }
            }
            saida.push_back(std::move(d));
        }
        if (!cresceu)
            return alturaBase;
        // What stands under a text that grew moves down by as much as it grew (and by what moved the
        // text itself).
        std::vector<size_t> ordem(saida.size());
        for (size_t i = 0; i < ordem.size(); ++i)
            ordem[i] = i;
        // Taken from top to bottom, so the shift of whatever stands above is settled before it is
        // passed on; elements at the same height keep their order.
        std::stable_sort(ordem.begin(), ordem.end(),
                         [&](size_t a, size_t b) { return saida[a].e->Y < saida[b].e->Y; });
        std::vector<double> desce(saida.size(), 0);
        double altura = alturaBase;
        for (size_t k = 0; k < ordem.size(); ++k) {
            const size_t i = ordem[k];
            const TElemento& e = *saida[i].e;
            for (size_t q = 0; q < k; ++q) {
                const size_t j = ordem[q];
                const TElemento& acima = *saida[j].e;
                // How far the bottom edge of the upper element went down. A text at Y 0, 5 high,
                // that wraps to 12 gives 7, so an element below it at Y 5 moves to 12; if that one
                // is 5 high, a band of 10 becomes 17.
                const double cresce = desce[j] + saida[j].altura - acima.Altura;
                // Pushes only what starts at or below the upper element's original bottom and
                // shares some of its width; columns that merely touch stay put. Taking the largest
                // shift, not the sum, keeps two grown neighbours from pushing twice.
                if (cresce > 0 && acima.Y + acima.Altura <= e.Y + 1e-6 && acima.X < e.X + e.Largura &&
                    e.X < acima.X + acima.Largura)
                    desce[i] = std::max(desce[i], cresce);
            }
            saida[i].y = e.Y + desce[i];
            // Only what moved or grew can stretch the band; an element drawn past the band's edge
            // by design leaves its height alone.
            if (desce[i] > 0 || saida[i].altura > e.Altura)
                altura = std::max(altura, saida[i].y + saida[i].altura);
        }
        // A shading that covers the band covers what it grew to.
        for (Disposto& d : saida)
            if (d.e->Tipo == TTipoElemento::Retangulo && d.e->Y <= 1e-6 && d.e->Altura >= alturaBase - 1e-6)
                d.altura = altura;
        return altura;
    }

    // Sends the layout to the collector if there is one, else to the painter; with neither, the
    // walk is only counting and nothing comes out. `topo` is measured from the top of the paper.
    void desenha(const std::vector<Disposto>& dispostos, double topo) {
        if (coleta) {
            for (const Disposto& d : dispostos)
                if (!d.texto.isEmpty())
                    (*coleta)({pagina, r.MargemEsquerda + d.e->X, topo + d.y, d.texto, d.e->Formato,
                               d.e->Negrito, d.cortado});
            return;
        }
        if (!pintor)
            return;
        for (const Disposto& d : dispostos) {
            const TElemento& e = *d.e;
            const QRectF caixa(px(r.MargemEsquerda + e.X), px(topo + d.y), px(e.Largura), px(d.altura));
            switch (e.Tipo) {
            case TTipoElemento::Linha:
                pintor->setPen(QPen(Qt::black, px(0.2)));
                // Drawn from corner to corner of its box: no height gives a horizontal line, no
                // width a vertical one.
                pintor->drawLine(caixa.topLeft(), caixa.topLeft() + QPointF(caixa.width(), caixa.height()));
                break;
            case TTipoElemento::Retangulo:
                pintor->fillRect(caixa, QColor(236, 236, 236));
                break;
            default: {
                if (d.texto.isEmpty())
                    break;
                const QFont fonte = fonteDo(e);
                pintor->setFont(fonte);
                pintor->setPen(Qt::black);
                if (!e.QuebraLinhas) {
                    // Measured on the real device, unlike the layout, because this only decides
                    // where the ellipsis falls and cannot move a page break.
                    const QFontMetricsF medida(fonte, dispositivo);
                    pintor->drawText(caixa, int(e.Alinhamento) | Qt::TextSingleLine,
                                     medida.elidedText(d.texto, Qt::ElideRight, caixa.width()));
                    break;
                }
                // Line by line, as laid out: the lines keep the box's vertical alignment while they
                // fit in it, and run down from its top when it grew.
                const int n = int(d.linhas.size());
                const double bloco = n > 1 ? d.alturaLinha * n : e.Altura;
                double inicio = d.y;
                // Two lines of 4 mm in a box of 12 leave 4 free: aligned to the bottom they start
                // 4 lower, centred 2 lower, and aligned to the top they don't move. A single line
                // counts as the full box and gets no offset.
                if (bloco < e.Altura) {
                    if (e.Alinhamento & Qt::AlignBottom)
                        inicio += e.Altura - bloco;
                    else if (!(e.Alinhamento & Qt::AlignTop))
                        inicio += (e.Altura - bloco) / 2;
                }
                const double passo = n > 1 ? d.alturaLinha : e.Altura;
                // Each line gets a strip of its own, so the vertical alignment was already applied
                // above; clipping is off so that letters taller than the strip are not cut.
                const int flags = int(e.Alinhamento & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter |
                                  Qt::TextSingleLine | Qt::TextDontClip;
                for (int i = 0; i < n; ++i)
                    pintor->drawText(
                        QRectF(caixa.left(), px(topo + inicio + passo * i), caixa.width(), px(passo)), flags,
                        d.linhas[i]);
            }
            }
        }
    }

    // Lays out and draws a band's elements at `topo`; answers the height they took.
    double imprimeElementos(const std::vector<TElemento>& elementos, TDataSet* dados, double alturaBase,
                            double topo) {
        // No room is asked for here: abrePagina prints the page header through this, and a page
        // break would call abrePagina again.
        std::vector<Disposto> d;
        const double h = dispoe(elementos, dados, alturaBase, d);
        desenha(d, topo);
        return h;
    }

    void abrePagina() {
        ++pagina;
        // The painter starts on the first page by itself; a new page here for page 1 would leave a
        // blank sheet in front.
        if (pintor && pagina > 1)
            dispositivo->newPage();
        y = r.MargemTopo;
        limite = alturaPagina - r.MargemBaixo - altura(r.BandaDoTipo(TTipoBanda::Rodape));
        if (TBanda* c = r.BandaDoTipo(TTipoBanda::Cabecalho)) {
            // Runs before Visivel is read, so the callback can still hide or show the band.
            if (c->AntesDeImprimir)
                c->AntesDeImprimir(*c);
            if (c->Visivel)
                y += imprimeElementos(c->Elementos, r.Dados, c->Altura, y);
        }
    }

    void fechaPagina() {
        if (TBanda* rod = r.BandaDoTipo(TTipoBanda::Rodape)) {
            if (rod->AntesDeImprimir)
                rod->AntesDeImprimir(*rod);
            if (rod->Visivel) {
                std::vector<Disposto> d;
                const double h = dispoe(rod->Elementos, r.Dados, rod->Altura, d);
                // Placed upwards from the bottom margin by its laid-out height: on a 297 mm page
                // with a margin of 10, a footer 8 high starts at 279.
                desenha(d, alturaPagina - r.MargemBaixo - h);
            }
        }
        // Comes after the footer, with the number of the page just finished, and in the counting
        // walk too.
        if (r.AoTerminarPagina)
            r.AoTerminarPagina(pagina);
    }

    void quebra() {
        fechaPagina();
        abrePagina();
    }

    // Must come before drawing and before y is advanced, as a break resets y. It breaks at most
    // once, so a band taller than a page still prints, from the top of a new one. The tolerance
    // lets rows that fill the page exactly stay on it.
    void cabe(double h) {
        if (y + h > limite + 1e-6)
            quebra();
    }

    // A sub-report shown under its parent row: false when hidden or without rows.
    static bool preparaSub(TSubRelatorio& s) {
        if (!s.Visivel || !s.Dados)
            return false;
        // Asked before the dataset is looked at, so the callback may be what opens or filters it
        // for the parent row. It runs again when the group is measured.
        if (s.AoImprimir && !s.AoImprimir())
            return false;
        return s.Dados->Active() && !s.Dados->IsEmpty();
    }

    // The callback goes first because it may change texts or visibility, which the layout then
    // reads. Sub-reports print even when the band itself is hidden.
    void imprime(TBanda& b) {
        if (b.AntesDeImprimir)
            b.AntesDeImprimir(b);
        std::vector<Disposto> d;
        if (b.Visivel) {
            const double h = dispoe(b.Elementos, r.Dados, b.Altura, d);
            cabe(h);
            desenha(d, y);
            y += h;
        }
        for (TSubRelatorio& s : b.Subrelatorios) {
            if (!preparaSub(s))
                continue;
            if (s.AlturaTitulo > 0) {
                s.Dados->First();
                const double hTitulo = dispoe(s.Titulo, s.Dados, s.AlturaTitulo, d);
                std::vector<Disposto> primeira;
                // Keeps the title with its first row. With limite 270 and y 260, a title of 8
                // would fit alone, but with a row of 6 it reaches 274, so both go to the next
                // page.
                cabe(hTitulo + dispoe(s.Elementos, s.Dados, s.Altura, primeira));
                desenha(d, y);
                y += hTitulo;
            }
            for (s.Dados->First(); !s.Dados->Eof(); s.Dados->Next()) {
                const double h = dispoe(s.Elementos, s.Dados, s.Altura, d);
                cabe(h);
                desenha(d, y);
                y += h;
            }
        }
    }

    // Height of a detail row with its sub-reports.
    double alturaLinha(TBanda& detalhe) {
        // Adds up the same pieces that imprime prints, and must follow it when that changes. It
        // leaves the sub-report data at the end, which does no harm as imprime starts again from
        // the first row.
        std::vector<Disposto> d;
        double h = detalhe.Visivel ? dispoe(detalhe.Elementos, r.Dados, detalhe.Altura, d) : 0;
        for (TSubRelatorio& s : detalhe.Subrelatorios) {
            if (!preparaSub(s))
                continue;
            if (s.AlturaTitulo > 0) {
                s.Dados->First();
                h += dispoe(s.Titulo, s.Dados, s.AlturaTitulo, d);
            }
            for (s.Dados->First(); !s.Dados->Eof(); s.Dados->Next())
                h += dispoe(s.Elementos, s.Dados, s.Altura, d);
        }
        return h;
    }

    bool passa() const { return !r.FiltroLinha || r.FiltroLinha(); }

    std::vector<QString> chaves(size_t ate) {
        std::vector<QString> k;
        // A group without a Chave gets an empty key, so it opens at the first row and is not
        // reopened by a change of its own.
        for (size_t i = 0; i < ate && i < r.Grupos.size(); ++i)
            k.push_back(r.Grupos[i].Chave ? r.Grupos[i].Chave() : QString());
        return k;
    }

    // Height of group i from the current row to the row where its key (or an outer one) changes.
    double alturaGrupo(size_t i, TBanda* detalhe) {
        TDataSet& d = *r.Dados;
        const int volta = d.RecNo();
        // The keys of the outer groups are included, so the group also ends where an outer one
        // changes though its own key stays the same.
        const std::vector<QString> inicio = chaves(i + 1);
        double h = altura(&r.Grupos[i].Cabecalho) + altura(&r.Grupos[i].Rodape);
        for (size_t j = i + 1; j < r.Grupos.size(); ++j)
            h += altura(&r.Grupos[j].Cabecalho) + altura(&r.Grupos[j].Rodape);
        for (; !d.Eof() && chaves(i + 1) == inicio; d.Next())
            if (detalhe && passa())
                h += alturaLinha(*detalhe);
        // The caller is in the middle of printing this row, so the cursor has to return to it.
        d.setRecNo(volta);
        return h;
    }

    void roda() {
        // Without a device the height comes from the orientation, 210 or 297 mm, which matches the
        // A4 sheet that Imprime sets.
        alturaPagina = dispositivo ? dispositivo->pageLayout().fullRect(QPageLayout::Millimeter).height()
                                   : (r.Orientacao == QPageLayout::Landscape ? 210 : 297);
        if (dispositivo)
            escala = dispositivo->logicalDpiY() / 25.4;
        abrePagina();
        // Where the body starts below the page header; the distance from here to limite is the
        // room a kept-together group can get.
        const double topoConteudo = y;
        TBanda* detalhe = r.BandaDoTipo(TTipoBanda::Detalhe);
        if (r.Dados && r.Dados->Active() && !r.Dados->IsEmpty()) {
            TDataSet& d = *r.Dados;
            d.First();
            std::vector<QString> anteriores;
            bool primeiro = true;
            while (!d.Eof()) {
                // Skipped before the keys are read, so a filtered row opens no group.
                if (!passa()) {
                    d.Next();
                    continue;
                }
                const std::vector<QString> atuais = chaves(r.Grupos.size());
                // The outermost group whose key changed; it and all the groups inside it open
                // again. From keys (A, 1) to (B, 1) both headers print, though the second key is
                // the same.
                size_t muda = r.Grupos.size();
                for (size_t i = 0; i < atuais.size(); ++i)
                    if (primeiro || atuais[i] != anteriores[i]) {
                        muda = i;
                        break;
                    }
                for (size_t i = muda; i < r.Grupos.size(); ++i) {
                    TGrupo& g = r.Grupos[i];
                    if (g.ManterJunto) {
                        const double h = alturaGrupo(i, detalhe);
                        // With the body from 40 to 270, a group of 100 at y 200 moves to a new
                        // page, where it fits. One of 250 would not fit on any page, so it starts
                        // where it is and breaks along the way.
                        if (y + h > limite && h <= limite - topoConteudo)
                            quebra();
                    }
                    imprime(g.Cabecalho);
                }
                anteriores = atuais;
                primeiro = false;
                if (detalhe)
                    imprime(*detalhe);
                // Group footers print while the last row of their group is current.
                const int atual = d.RecNo();
                std::vector<QString> seguintes;
                if (atual < d.RecordCount()) {
                    d.setRecNo(atual + 1);
                    seguintes = chaves(r.Grupos.size());
                    // Back to the printed row, so that the footers' fields show its values and not
                    // those of the next one.
                    d.setRecNo(atual);
                }
                // After the last record there are no next keys, so the index is 0 and the footers
                // of all groups print.
                size_t mudaDepois = seguintes.empty() ? 0 : r.Grupos.size();
                for (size_t i = 0; i < seguintes.size(); ++i)
                    if (seguintes[i] != atuais[i]) {
                        mudaDepois = i;
                        break;
                    }
                // Closes from the innermost group outwards, the reverse of the headers: with three
                // groups and mudaDepois 1, footer 2 prints and then footer 1. Testing before the
                // decrement keeps the unsigned index from wrapping below 0.
                for (size_t i = r.Grupos.size(); i-- > mudaDepois;)
                    imprime(r.Grupos[i].Rodape);
                d.Next();
            }
        }
        // Outside the data test, so the summary and the signatures print for a report without rows
        // too.
        if (TBanda* s = r.BandaDoTipo(TTipoBanda::Sumario))
            imprime(*s);
        if (TBanda* a = r.BandaDoTipo(TTipoBanda::Assinaturas)) {
            if (a->AntesDeImprimir)
                a->AntesDeImprimir(*a);
            if (a->Visivel) {
                // The signatures stand at the foot of the last page.
                std::vector<Disposto> d;
                const double h = dispoe(a->Elementos, r.Dados, a->Altura, d);
                cabe(h);
                // Drawn against limite, not at y; cabe only made sure that the space down there is
                // free.
                desenha(d, limite - h);
            }
        }
        // Pairs with the abrePagina at the start, so even an empty report has one complete page.
        fechaPagina();
    }
};

int TRelatorio::percorre(QPagedPaintDevice* dispositivo, QPainter* pintor, int totalPaginas) {
    // A new Motor starts each walk at page 0, so nothing of its own carries over from the counting
    // to the drawing.
    Motor m{*this, dispositivo, pintor, totalPaginas};
    m.roda();
    return m.pagina;
}

int TRelatorio::ContaPaginas() {
    return percorre(nullptr, nullptr, 0);
}

int TRelatorio::PercorreTextos(const std::function<void(const TTextoImpresso&)>& recebe) {
    // The pages are counted first so that "{paginas}" is already right in the texts handed out.
    // Only the address of `recebe` is kept, for the length of this call.
    Motor m{*this, nullptr, nullptr, ContaPaginas()};
    m.coleta = &recebe;
    m.roda();
    return m.pagina;
}

int TRelatorio::Imprime(QPagedPaintDevice& dispositivo) {
    // Set before the pages are measured and before the painter begins. The device's margins are
    // zero because the Motor adds the report's own; leaving both would shift everything.
    dispositivo.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), Orientacao, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    // Given the device but no painter, this walk reads the real page height and yet starts no page
    // on it.
    const int total = percorre(&dispositivo, nullptr, 0);
    QPainter pintor;
    if (!pintor.begin(&dispositivo))
        throw std::runtime_error("Não foi possível iniciar a impressão do relatório " + Nome.toStdString());
    const int paginas = percorre(&dispositivo, &pintor, total);
    pintor.end();
    return paginas;
}
