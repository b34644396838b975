#pragma once
#include "core/data/Currency.h"

#include <QPageLayout>
#include <QString>

#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class TDataSet;

// Money as the printed reports show it: thousands grouped with ".", decimal comma, two decimals
// (halves away from zero), "0,00" for zero.
QString FormataMoeda(Currency valor);

enum class TTipoElemento { Texto, Campo, Linha, Retangulo };
enum class TFormatoCampo { Texto, Moeda };

// One printed item of a band. Positions in millimetres from the band's top left corner.
struct TElemento {
    QString Nome;
    TTipoElemento Tipo = TTipoElemento::Texto;
    // Elements of one region are shown and hidden together by the region's name.
    QString Regiao;
    double X = 0, Y = 0, Largura = 20, Altura = 4;
    // Caption of a text; "{pagina}" and "{paginas}" become the page number and the page count.
    QString Texto;
    // Field of a data element: read from `Dados`, or from the band's dataset when null.
    QString Campo;
    TDataSet* Dados = nullptr;
    TFormatoCampo Formato = TFormatoCampo::Texto;
    // Computed text, when set (wins over Texto and Campo).
    std::function<QString()> Calculo;
    Qt::Alignment Alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    QString Fonte = QStringLiteral("Arial");
    double Tamanho = 8;
    bool Negrito = false;
    bool Visivel = true;
    // A text wider than its box goes on over further lines instead of being cut with "…": the band
    // grows to hold them and what stands under the text in the band moves down with it.
    bool QuebraLinhas = false;
};

enum class TTipoBanda { Cabecalho, Detalhe, CabecalhoGrupo, RodapeGrupo, Sumario, Assinaturas, Rodape };

struct TBanda;

// A text as the report prints it: its page, where it stands on the page (millimetres from the
// top left corner) and the whole text (not cut to its box).
struct TTextoImpresso {
    int Pagina = 0;
    double X = 0, Y = 0;
    QString Texto;
    TFormatoCampo Formato = TFormatoCampo::Texto;
    bool Negrito = false;
    // The text does not fit its box and prints cut with "…" (only where it may not go on over
    // further lines).
    bool Cortado = false;
};

// Rows of another dataset printed under a band (current accounts of an account, the entity legend).
struct TSubRelatorio {
    QString Nome;
    TDataSet* Dados = nullptr;
    bool Visivel = true;
    // Runs before the sub-report prints (filters its dataset to the parent row); false hides it.
    std::function<bool()> AoImprimir;
    std::vector<TElemento> Elementos;
    double Altura = 4;
    // A caption line printed once above the rows.
    std::vector<TElemento> Titulo;
    double AlturaTitulo = 0;
};

struct TBanda {
    QString Nome;
    TTipoBanda Tipo = TTipoBanda::Detalhe;
    double Altura = 5;
    bool Visivel = true;
    std::vector<TElemento> Elementos;
    std::vector<TSubRelatorio> Subrelatorios;
    // Runs before each print of the band (per row for a detail band).
    std::function<void(TBanda&)> AntesDeImprimir;
};

// Detail rows sharing a key, with a header and a footer band; kept on one page when they fit on one.
struct TGrupo {
    QString Nome;
    std::function<QString()> Chave;
    TBanda Cabecalho, Rodape;
    bool ManterJunto = true;
};

// A banded report drawn with QPainter: page header and footer on every page, one detail band per row
// of the dataset, groups, a summary after the rows and a signatures band at the foot of the last
// page. Pages go straight to the device as they are finished and are never kept, so a PDF of any
// length takes the memory of one page.
class TRelatorio {
public:
    QString Nome;
    QPageLayout::Orientation Orientacao = QPageLayout::Portrait;
    double MargemEsquerda = 10, MargemDireita = 10, MargemTopo = 10, MargemBaixo = 10;
    TDataSet* Dados = nullptr;
    // Rows of Dados to print; all when not set.
    std::function<bool()> FiltroLinha;
    std::vector<TBanda> Bandas;
    std::vector<TGrupo> Grupos;
    // Called after each page is finished, with its number.
    std::function<void(int)> AoTerminarPagina;

    TBanda& AdicionaBanda(TTipoBanda tipo, const QString& nome, double altura);
    TBanda* Banda(const QString& nome);
    TBanda* BandaDoTipo(TTipoBanda tipo);
    // Element of any band or sub-report by name; null when there is none.
    TElemento* Elemento(const QString& nome);
    TSubRelatorio* Subrelatorio(const QString& nome);
    // Caption of a text element; raises when the report has no element of that name.
    void DefineTexto(const QString& nome, const QString& texto);
    // Element, region (all its elements), band or sub-report of that name; raises when none.
    void DefineVisivel(const QString& nome, bool visivel);
    bool Visivel(const QString& nome);

    // The layout as built, to return to after a stored layout was applied.
    void GuardaPadrao();
    void RestauraPadrao();

    // Lays the report out once to count the pages (nothing kept), then draws it on the device.
    // Answers the page count.
    int Imprime(QPagedPaintDevice& dispositivo);
    // Pages the report takes, without drawing.
    int ContaPaginas();
    // Lays the report out as for printing and hands over, in drawing order, every text that would
    // print (lines and boxes are not texts). Answers the page count.
    int PercorreTextos(const std::function<void(const TTextoImpresso&)>& recebe);
    // True when the dataset has no row to print (none at all, or none that FiltroLinha lets through).
    bool SemDados();

private:
    struct Motor;
    int percorre(QPagedPaintDevice* dispositivo, QPainter* pintor, int totalPaginas);

    std::vector<TBanda> m_bandasPadrao;
    std::vector<TGrupo> m_gruposPadrao;
    QPageLayout::Orientation m_orientacaoPadrao = QPageLayout::Portrait;
    bool m_temPadrao = false;
};
