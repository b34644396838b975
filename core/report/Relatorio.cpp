#include "core/report/Relatorio.h"

#include "core/data/DataSet.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <stdexcept>

QString FormataMoeda(Currency valor) {
    const qint64 centavos = valor.rounded(2).raw() / 100;
    const bool negativo = centavos < 0;
    const quint64 absoluto = negativo ? quint64(-centavos) : quint64(centavos);
    QString inteiro = QString::number(absoluto / 100);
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

QString textoDoCampo(const TElemento& e, TDataSet* dadosBanda) {
    TDataSet* ds = e.Dados ? e.Dados : dadosBanda;
    if (!ds || !ds->Active() || ds->IsEmpty())
        return {};
    TField* f = ds->FindField(e.Campo);
    if (!f || f->IsNull())
        return {};
    return e.Formato == TFormatoCampo::Moeda ? FormataMoeda(f->AsCurrency()) : f->AsString();
}

} // namespace

TBanda& TRelatorio::AdicionaBanda(TTipoBanda tipo, const QString& nome, double altura) {
    TBanda b;
    b.Tipo = tipo;
    b.Nome = nome;
    b.Altura = altura;
    Bandas.push_back(std::move(b));
    return Bandas.back();
}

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

void TRelatorio::DefineTexto(const QString& nome, const QString& texto) {
    TElemento* e = Elemento(nome);
    if (!e)
        semComponente(Nome, nome);
    e->Texto = texto;
}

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

void TRelatorio::GuardaPadrao() {
    m_bandasPadrao = Bandas;
    m_gruposPadrao = Grupos;
    m_orientacaoPadrao = Orientacao;
    m_temPadrao = true;
}

void TRelatorio::RestauraPadrao() {
    if (!m_temPadrao)
        return;
    Bandas = m_bandasPadrao;
    Grupos = m_gruposPadrao;
    Orientacao = m_orientacaoPadrao;
}

bool TRelatorio::SemDados() {
    if (!Dados || !Dados->Active() || Dados->IsEmpty())
        return true;
    if (!FiltroLinha)
        return false;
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
    int totalPaginas;
    double alturaPagina = 297;
    double escala = 1; // device units per millimetre
    int pagina = 0;
    double y = 0;
    double limite = 0;
    // Set: the texts go here instead of to a painter.
    const std::function<void(const TTextoImpresso&)>* coleta = nullptr;

    double px(double mm) const { return mm * escala; }

    static double altura(const TBanda* b) { return b && b->Visivel ? b->Altura : 0; }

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

    void desenha(const std::vector<TElemento>& elementos, double topo, TDataSet* dados) {
        if (coleta) {
            coletaTextos(elementos, topo, dados);
            return;
        }
        if (!pintor)
            return;
        for (const TElemento& e : elementos) {
            if (!e.Visivel)
                continue;
            const QRectF caixa(px(r.MargemEsquerda + e.X), px(topo + e.Y), px(e.Largura), px(e.Altura));
            switch (e.Tipo) {
            case TTipoElemento::Linha:
                pintor->setPen(QPen(Qt::black, px(0.2)));
                pintor->drawLine(caixa.topLeft(), caixa.topLeft() + QPointF(caixa.width(), caixa.height()));
                break;
            case TTipoElemento::Retangulo:
                pintor->fillRect(caixa, QColor(236, 236, 236));
                break;
            default: {
                const QString t = texto(e, dados);
                if (t.isEmpty())
                    break;
                QFont fonte(e.Fonte);
                fonte.setPointSizeF(e.Tamanho);
                fonte.setBold(e.Negrito);
                pintor->setFont(fonte);
                pintor->setPen(Qt::black);
                const QFontMetricsF medida(fonte, dispositivo);
                pintor->drawText(caixa, int(e.Alinhamento) | Qt::TextSingleLine,
                                 medida.elidedText(t, Qt::ElideRight, caixa.width()));
            }
            }
        }
    }

    void coletaTextos(const std::vector<TElemento>& elementos, double topo, TDataSet* dados) {
        for (const TElemento& e : elementos) {
            if (!e.Visivel || e.Tipo == TTipoElemento::Linha || e.Tipo == TTipoElemento::Retangulo)
                continue;
            const QString t = texto(e, dados);
            if (!t.isEmpty())
                (*coleta)({pagina, r.MargemEsquerda + e.X, topo + e.Y, t, e.Formato, e.Negrito});
        }
    }

    void abrePagina() {
        ++pagina;
        if (pintor && pagina > 1)
            dispositivo->newPage();
        y = r.MargemTopo;
        limite = alturaPagina - r.MargemBaixo - altura(r.BandaDoTipo(TTipoBanda::Rodape));
        if (TBanda* c = r.BandaDoTipo(TTipoBanda::Cabecalho)) {
            if (c->AntesDeImprimir)
                c->AntesDeImprimir(*c);
            if (c->Visivel) {
                desenha(c->Elementos, y, r.Dados);
                y += c->Altura;
            }
        }
    }

    void fechaPagina() {
        if (TBanda* rod = r.BandaDoTipo(TTipoBanda::Rodape)) {
            if (rod->AntesDeImprimir)
                rod->AntesDeImprimir(*rod);
            if (rod->Visivel)
                desenha(rod->Elementos, alturaPagina - r.MargemBaixo - rod->Altura, r.Dados);
        }
        if (r.AoTerminarPagina)
            r.AoTerminarPagina(pagina);
    }

    void quebra() {
        fechaPagina();
        abrePagina();
    }

    void cabe(double h) {
        if (y + h > limite + 1e-6)
            quebra();
    }

    // A sub-report shown under its parent row: false when hidden or without rows.
    static bool preparaSub(TSubRelatorio& s) {
        if (!s.Visivel || !s.Dados)
            return false;
        if (s.AoImprimir && !s.AoImprimir())
            return false;
        return s.Dados->Active() && !s.Dados->IsEmpty();
    }

    void imprime(TBanda& b) {
        if (b.AntesDeImprimir)
            b.AntesDeImprimir(b);
        if (b.Visivel) {
            cabe(b.Altura);
            desenha(b.Elementos, y, r.Dados);
            y += b.Altura;
        }
        for (TSubRelatorio& s : b.Subrelatorios) {
            if (!preparaSub(s))
                continue;
            if (s.AlturaTitulo > 0) {
                cabe(s.AlturaTitulo + s.Altura);
                desenha(s.Titulo, y, s.Dados);
                y += s.AlturaTitulo;
            }
            for (s.Dados->First(); !s.Dados->Eof(); s.Dados->Next()) {
                cabe(s.Altura);
                desenha(s.Elementos, y, s.Dados);
                y += s.Altura;
            }
        }
    }

    // Height of a detail row with its sub-reports.
    double alturaLinha(TBanda& detalhe) {
        double h = altura(&detalhe);
        for (TSubRelatorio& s : detalhe.Subrelatorios)
            if (preparaSub(s))
                h += s.AlturaTitulo + s.Altura * s.Dados->RecordCount();
        return h;
    }

    bool passa() const { return !r.FiltroLinha || r.FiltroLinha(); }

    std::vector<QString> chaves(size_t ate) {
        std::vector<QString> k;
        for (size_t i = 0; i < ate && i < r.Grupos.size(); ++i)
            k.push_back(r.Grupos[i].Chave ? r.Grupos[i].Chave() : QString());
        return k;
    }

    // Height of group i from the current row to the row where its key (or an outer one) changes.
    double alturaGrupo(size_t i, TBanda* detalhe) {
        TDataSet& d = *r.Dados;
        const int volta = d.RecNo();
        const std::vector<QString> inicio = chaves(i + 1);
        double h = altura(&r.Grupos[i].Cabecalho) + altura(&r.Grupos[i].Rodape);
        for (size_t j = i + 1; j < r.Grupos.size(); ++j)
            h += altura(&r.Grupos[j].Cabecalho) + altura(&r.Grupos[j].Rodape);
        for (; !d.Eof() && chaves(i + 1) == inicio; d.Next())
            if (detalhe && passa())
                h += alturaLinha(*detalhe);
        d.setRecNo(volta);
        return h;
    }

    void roda() {
        alturaPagina = dispositivo ? dispositivo->pageLayout().fullRect(QPageLayout::Millimeter).height()
                                   : (r.Orientacao == QPageLayout::Landscape ? 210 : 297);
        if (dispositivo)
            escala = dispositivo->logicalDpiY() / 25.4;
        abrePagina();
        const double topoConteudo = y;
        TBanda* detalhe = r.BandaDoTipo(TTipoBanda::Detalhe);
        if (r.Dados && r.Dados->Active() && !r.Dados->IsEmpty()) {
            TDataSet& d = *r.Dados;
            d.First();
            std::vector<QString> anteriores;
            bool primeiro = true;
            while (!d.Eof()) {
                if (!passa()) {
                    d.Next();
                    continue;
                }
                const std::vector<QString> atuais = chaves(r.Grupos.size());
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
                    d.setRecNo(atual);
                }
                size_t mudaDepois = seguintes.empty() ? 0 : r.Grupos.size();
                for (size_t i = 0; i < seguintes.size(); ++i)
                    if (seguintes[i] != atuais[i]) {
                        mudaDepois = i;
                        break;
                    }
                for (size_t i = r.Grupos.size(); i-- > mudaDepois;)
                    imprime(r.Grupos[i].Rodape);
                d.Next();
            }
        }
        if (TBanda* s = r.BandaDoTipo(TTipoBanda::Sumario))
            imprime(*s);
        if (TBanda* a = r.BandaDoTipo(TTipoBanda::Assinaturas)) {
            if (a->AntesDeImprimir)
                a->AntesDeImprimir(*a);
            if (a->Visivel) {
                // The signatures stand at the foot of the last page.
                cabe(a->Altura);
                desenha(a->Elementos, limite - a->Altura, r.Dados);
            }
        }
        fechaPagina();
    }
};

int TRelatorio::percorre(QPagedPaintDevice* dispositivo, QPainter* pintor, int totalPaginas) {
    Motor m{*this, dispositivo, pintor, totalPaginas};
    m.roda();
    return m.pagina;
}

int TRelatorio::ContaPaginas() {
    return percorre(nullptr, nullptr, 0);
}

int TRelatorio::PercorreTextos(const std::function<void(const TTextoImpresso&)>& recebe) {
    Motor m{*this, nullptr, nullptr, ContaPaginas()};
    m.coleta = &recebe;
    m.roda();
    return m.pagina;
}

int TRelatorio::Imprime(QPagedPaintDevice& dispositivo) {
    dispositivo.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), Orientacao, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    const int total = percorre(&dispositivo, nullptr, 0);
    QPainter pintor;
    if (!pintor.begin(&dispositivo))
        throw std::runtime_error("Não foi possível iniciar a impressão do relatório " + Nome.toStdString());
    const int paginas = percorre(&dispositivo, &pintor, total);
    pintor.end();
    return paginas;
}
