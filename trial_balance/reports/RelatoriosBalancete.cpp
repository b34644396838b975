/*
 * Builds three printed trial balance reports, a monthly one, an annual one and an annex 35 one,
 * and fills them at print time from the rows the view has loaded. The constructor lays out the
 * bands once. A print routine then binds data sets, sets texts and visibility by element name, and
 * hands the report to the printer. UsaVisao has to come before printing, since it supplies the
 * balance query and the hooks that reload it. That query's cursor is shared: row callbacks read
 * its current row, and the loops that walk it put the position back. Annex 35 goes through a table
 * of its own, kept in an XML file and rebuilt from the view's rows.
 */
#include "trial_balance/reports/RelatoriosBalancete.h"

#include "core/Caminho.h"
#include "core/DMArquivos.h"
#include "core/Dialogo.h"
#include "core/PublicaWeb.h"
#include "core/data/FDConnection.h"
#include "core/report/ImpressaoRelatorio.h"
#include "core/report/LayoutRelatorio.h"
#include "core/text/SistemaTCE.h"
#include "core/text/TextHelpers.h"
#include "trial_balance/FuncoesBalancete.h"
#include "trial_balance/view/BalanceteDetalha.h"
#include "trial_balance/view/BalanceteVisao.h"
#include "trial_balance/view/DefineAssina.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr auto kEsquerda = Qt::AlignLeft | Qt::AlignVCenter;
constexpr auto kDireita = Qt::AlignRight | Qt::AlignVCenter;
constexpr auto kCentro = Qt::AlignHCenter | Qt::AlignVCenter;

// Base of the element builders below: campo, calculado and linha start from this one and then
// change the type, so a setting made here, such as the line wrapping, reaches fields and rules as
// well as plain labels.
TElemento rotulo(const QString& nome, double x, double y, double w, double h, const QString& texto,
                 double tamanho = 7, bool negrito = false, Qt::Alignment al = kEsquerda) {
    TElemento e;
    e.Nome = nome;
    e.X = x;
    e.Y = y;
    e.Largura = w;
    e.Altura = h;
    e.Texto = texto;
    e.Tamanho = tamanho;
    e.Negrito = negrito;
    e.Alinhamento = al;
    // Every text prints whole: one wider than its column goes on over further lines.
    e.QuebraLinhas = true;
    return e;
}

// A field is a label with empty text plus a field name and a format. With dados left null the
// element carries no data set of its own: the detail columns are built that way, while header and
// signature fields name theirs.
TElemento campo(const QString& nome, const QString& campo, double x, double y, double w, double h,
                double tamanho = 7, TFormatoCampo formato = TFormatoCampo::Texto,
                Qt::Alignment al = kEsquerda, TDataSet* dados = nullptr) {
    TElemento e = rotulo(nome, x, y, w, h, QString(), tamanho, false, al);
    e.Tipo = TTipoElemento::Campo;
    e.Campo = campo;
    e.Formato = formato;
    e.Dados = dados;
    return e;
}

// Amounts share one shape, right-aligned in currency format, so that figures line up under the
// headings, which are right-aligned over the same x and width.
TElemento moeda(const QString& nome, const QString& c, double x, double y, double w, double h, double tamanho,
                TDataSet* dados = nullptr) {
    return campo(nome, c, x, y, w, h, tamanho, TFormatoCampo::Moeda, kDireita, dados);
}

// The text comes from f, which is stored here and not run. Whatever f captures must therefore live
// as long as the report; the callers capture this and read the current row when the function is
// finally called.
TElemento calculado(const QString& nome, double x, double y, double w, double h, double tamanho,
                    std::function<QString()> f, Qt::Alignment al = kDireita) {
    TElemento e = rotulo(nome, x, y, w, h, QString(), tamanho, false, al);
    e.Tipo = TTipoElemento::Campo;
    e.Calculo = std::move(f);
    return e;
}

// A rule is an element of height 0: only its position and width matter.
TElemento linha(const QString& nome, double x, double y, double w) {
    TElemento e = rotulo(nome, x, y, w, 0, QString());
    e.Tipo = TTipoElemento::Linha;
    return e;
}

// One signature region: a line, the name, the office and the CPF of one side of the signature row.
void regiaoAssinatura(std::vector<TElemento>& el, const QString& regiao, const QString& lado, double x,
                      double y, double w, TDataSet* assinaturas) {
    // Stamps the region name on the four elements of one signature, so that a single DefineVisivel
    // with that name shows or hides the rule, name, office and CPF together.
    auto add = [&](TElemento e) {
        e.Regiao = regiao;
        el.push_back(std::move(e));
    };
    // The rule is inset by 4 on both sides, so neighbouring signatures don't run together: a
    // region 62 wide gets a rule 54 long.
    add(linha(regiao + QStringLiteral("Linha"), x + 4, y, w - 8));
    add(campo(QStringLiteral("NOME_") + lado, QStringLiteral("NOME_") + lado, x, y + 0.5, w, 3.5, 7,
              TFormatoCampo::Texto, kCentro, assinaturas));
    add(campo(QStringLiteral("CARGO_") + lado, QStringLiteral("CARGO_") + lado, x, y + 4, w, 3.5, 7,
              TFormatoCampo::Texto, kCentro, assinaturas));
    add(campo(QStringLiteral("CPF_") + lado, QStringLiteral("CPF_") + lado, x, y + 7.5, w, 3.5, 7,
              TFormatoCampo::Texto, kCentro, assinaturas));
}

// The signature row: left, centre and right regions ("ppRegionESQ<sufixo>" ...), `passo` apart.
void regioesAssinatura(std::vector<TElemento>& el, const QString& sufixo, double y, double w, double passo,
                       TDataSet* assinaturas) {
    // Two spellings per side: the short one builds the region name, the long one the field name.
    // With suffix ANX7 the left side is region ppRegionESQANX7 reading NOME_ESQUERDA. The print
    // routines spell these region names out again, so a change here has to be made there too.
    const char* const lados[][2] = {{"ESQ", "ESQUERDA"}, {"CEN", "CENTRO"}, {"DIR", "DIREITA"}};
    for (int i = 0; i < 3; ++i)
        regiaoAssinatura(el, QStringLiteral("ppRegion") + QLatin1String(lados[i][0]) + sufixo,
                         QLatin1String(lados[i][1]), passo * i, y, w, assinaturas);
}

// The page count at the right of the page footer.
TElemento paginaDePaginas(double x, double y, double w) {
    // The braces are placeholders kept as they are in the text, because the number of pages isn't
    // known while the layout is being built.
    return rotulo(QStringLiteral("ppPagina"), x, y, w, 4, QStringLiteral("Página {pagina} de {paginas}"), 7,
                  false, kDireita);
}

// The last bands of a report with a signature band: the signature row, then the page footer with
// the page count; the layout built so far becomes the report's built-in one.
void fechaComAssinaturas(TRelatorio& r, TDataSet* assinaturas, const QString& sufixo, double w, double passo,
                         double xPagina, double wPagina) {
    // The signature block takes 11 units in height (the CPF starts 7.5 below the rule and is 3.5
    // high); starting at y 4 it ends at 15, inside the band's 16.
    TBanda& ass = r.AdicionaBanda(TTipoBanda::Assinaturas, QStringLiteral("Assinaturas"), 16);
    regioesAssinatura(ass.Elementos, sufixo, 4, w, passo, assinaturas);
    TBanda& rod = r.AdicionaBanda(TTipoBanda::Rodape, QStringLiteral("Rodape"), 6);
    rod.Elementos = {paginaDePaginas(xPagina, 1, wPagina)};
    // Has to come after both closing bands, or the stored layout would lack them. The annual
    // report goes back to this stored layout through RestauraPadrao at the start of each print.
    r.GuardaPadrao();
}

// A null data set, an unknown field and a null value all come back as zero, so callers can add and
// compare without checks. The price is that a misspelt field name shows up as zeros and not as an
// error.
Currency valor(TDataSet* ds, const char* nome) {
    TField* f = ds ? ds->FindField(nome) : nullptr;
    return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

// Same tolerance as valor: no data set or no such field gives an empty string. The text isn't
// trimmed, so callers that compare it trim it themselves.
QString texto(TDataSet* ds, const char* nome) {
    TField* f = ds ? ds->FindField(nome) : nullptr;
    return f ? f->AsString() : QString();
}

// Whatever isn't exactly A after trimming counts as synthetic, including a missing TIPO column.
// The answer decides the bold titles and also which rows enter the annual totals.
bool analitica(TDataSet* ds) {
    return texto(ds, "TIPO").trimmed() == u"A";
}

} // namespace

// The client query gets its SQL here but is opened later, by abreCliente. The layouts keep the
// address of cdscliente and lambdas holding this, so the object has to stay where it was built: a
// copy's reports would still read the first one. The view isn't known yet, which is fine because
// the lambdas look at qryBalancete only when they run.
TRelatoriosBalancete::TRelatoriosBalancete(TFDConnection& conexao, TDMArquivos& arquivos)
    : cdscliente(&conexao), m_conexao(conexao), m_arquivos(arquivos) {
    cdscliente.setSQL(QStringLiteral("select * from CADCLI"));
    montaRELATORIO();
    montaRELPEANX7();
    montarelANX35();
}

// Connects the reports to a view: the data set pointers aim at the view's own members, and the
// hooks keep references to the view and to cadCli. Both must outlive the printing done through
// this object. The routines below test the hooks before calling them, so they also work with a
// hook left empty.
void TRelatoriosBalancete::UsaVisao(TBalanceteVisao& visao, TCadCli& cadCli) {
    m_visao = &visao;
    qryBalancete = &visao.qryBalancete;
    cds_saldos = &visao.cds_saldos;
    cdsLegenda = &visao.cdsLegenda;
    cdsCredor = &visao.cdsCredor;
    // Narrows the view's long argument list to the three values this class varies; the remaining
    // ones are fixed to false or empty, so a reload through this hook carries no account filter
    // text.
    VISUALIZAR = [&visao](const QString& entidade, int mes, int tipo) {
        visao.VISUALIZAR(entidade, mes, tipo, false, false, QString(), false, {}, false);
    };
    CARREGA_SQL_CREDOR = [&visao](const QString& e, int mes, int tipo, bool grupoVisivel,
                                  const QString& grupo, const QString& filtroConta) {
        visao.CARREGA_SQL_CREDOR(e, mes, tipo, grupoVisivel, grupo, filtroConta);
    };
    ReabreVisao = [&visao] { visao.Reabre(); };
    // The dialog is built anew for each call and destroyed when exec returns, so nothing of it is
    // kept between prints.
    DefineAssinaturas = [this, &cadCli] {
        TFDefineAssina f(m_conexao, m_arquivos, cadCli);
        f.exec();
    };
    ConfiguraDetalhe = [this, &cadCli] {
        TFrmBalanceteDetalha f(m_conexao, cadCli);
        f.exec();
    };
}

// The view's record of the last displayed entity wins; the field of the same name in this class
// counts only while no view is connected.
QString TRelatoriosBalancete::ultimaUG() const {
    return m_visao ? m_visao->UltimaUGVisualizada : UltimaUGVisualizada;
}

// The flag exists twice, here and in the view. The sub-report callback reads this copy, so both
// are written together to keep the two from disagreeing.
void TRelatoriosBalancete::filtraDetalhe(bool filtra) {
    FILTRAR_DETALHE = filtra;
    if (m_visao)
        m_visao->FILTRAR_DETALHE = filtra;
}

QString TRelatoriosBalancete::MsgVisualizarAntes() {
    return QStringLiteral("Antes de imprimir clique primeiramente no botão visualizar!");
}

QString TRelatoriosBalancete::MsgTrocaEntidade() {
    return QStringLiteral("<p>Com a troca da <em>Entidade</em>, clique em <b>[Visualizar]</b> antes<br/>de "
                          "continuar com a impressão!</p>");
}

QString TRelatoriosBalancete::MsgSemLinhas() {
    return QStringLiteral("Clique em recalcular! Pois nada foi encontrado para o mês escolhido!");
}

// Picks the caption by fiscal year. Years may share a text: 2010, 2011 and 2012 all give nº
// 905/2009.
QString TRelatoriosBalancete::ResolucaoPI(int exercicio) {
    switch (exercicio) {
    case 2009:
        return QStringLiteral("Anexos - Resolução nº 1.804/2008");
    case 2010:
    case 2011:
    case 2012:
        return QStringLiteral("Anexos - Resolução nº 905/2009");
    case 2013:
        return QStringLiteral("Anexos - Resolução nº 32/2012");
    case 2014:
    case 2015:
        return QStringLiteral("Anexos - Resolução nº 09/2014");
    case 2016:
        return QStringLiteral("Anexos - Resolução nº 39/2015");
    case 2017:
        return QStringLiteral("Anexos - Resolução nº 27/2016");
    case 2018:
        return QStringLiteral("Anexos - Instrução Normativa nº 09/2017");
    case 2019:
        return QStringLiteral("Anexos - Instrução Normativa nº 09/2018");
    case 2020:
        return QStringLiteral("Anexos - Instrução Normativa nº 07/2019");
    case 2021:
        return QStringLiteral("Anexos - Instrução Normativa nº 07/2020");
    case 2022:
        return QStringLiteral("Anexos - Instrução Normativa nº 05/2021");
    case 2023:
        return QStringLiteral("Anexos - Instrução Normativa nº 06/2022");
    case 2024:
        return QStringLiteral("Anexos - Instrução Normativa nº 05/2023");
    // Catches years before 2009 and after 2024 as well as 0, so a year without its own case prints
    // this caption.
    default:
        return QStringLiteral("Anexos - Resolução nº 1.605/2007");
    }
}

// Walks mask and account side by side. With mask 9.9.99 the account 1234 becomes 1.2.34. The loop
// ends as soon as the account runs out, so 12 gives 1.2 with no trailing point.
QString TRelatoriosBalancete::ContaComMascara(const QString& conta) {
    // The mask setting may carry further parts after a semicolon; the first part alone holds the
    // pattern. An empty pattern returns the account unchanged.
    const QString mascara = MascaraConta().section(QLatin1Char(';'), 0, 0);
    if (mascara.isEmpty())
        return conta;
    QString saida;
    qsizetype i = 0;
    for (qsizetype m = 0; m < mascara.size() && i < conta.size(); ++m) {
        const QChar c = mascara[m];
        // These marks steer an input field and stand for no character, so they are skipped without
        // using up a digit of the account.
        if (c == u'!' || c == u'>' || c == u'<')
            continue;
        // After a backslash the next mask character is copied as a literal, even if it would
        // otherwise be a placeholder. The index moves past it here, so it isn't read a second
        // time.
        if (c == u'\\' && m + 1 < mascara.size()) {
            saida += mascara[++m];
            continue;
        }
        // A placeholder takes the next account character without checking its kind: a letter under
        // a 9 goes through. Other mask characters are separators and are copied.
        if (QStringLiteral("09#LlAaCc").contains(c))
            saida += conta[i++];
        else
            saida += c;
    }
    // Appends what the mask had no room for, so no part of the account is lost: 12345 under 9.9.99
    // gives 1.2.345.
    return saida + conta.mid(i);
}

// The dialog title is derived from the type, so choosing warning or information settles both.
void TRelatoriosBalancete::mensagem(const QString& t, bool aviso) {
    TPedidoDialogo p;
    p.texto = t;
    p.tipo = aviso ? TMsgDlgType::mtWarning : TMsgDlgType::mtInformation;
    p.titulo = TituloDialogo(p.tipo);
    MostraDialogo(p);
}

// ---------------------------------------------------------------------------------------------
// RELATORIO: analytic monthly balance (A4 portrait).

void TRelatoriosBalancete::montaRELATORIO() {
    // Names given to elements in this layout are a contract: IMPRIMIR_BALANCETE and the row
    // callback find them by these strings, so renaming one here means renaming it there.
    TRelatorio& r = RELATORIO;
    r.Nome = QStringLiteral("RELATORIO");
    TDataSet* cli = &cdscliente;

    TBanda& cab = r.AdicionaBanda(TTipoBanda::Cabecalho, QStringLiteral("Cabecalho"), 38);
    // ppresolucao, PPMES and PPUG start empty and receive their text in IMPRIMIR_BALANCETE. The
    // fiscal year is read from cdscliente when the header is produced, so the client query must be
    // open by then. The amount headings use the same x and width as the detail amounts (78, 100,
    // 122, 144); move a column in both places.
    cab.Elementos = {
        campo(QStringLiteral("ppCLNT1"), QStringLiteral("CLNT1"), 25, 0, 140, 5, 11, TFormatoCampo::Texto,
              kEsquerda, cli),
        campo(QStringLiteral("ppENDERE"), QStringLiteral("ENDERE"), 25, 5, 140, 4, 8, TFormatoCampo::Texto,
              kEsquerda, cli),
        campo(QStringLiteral("ppCGC"), QStringLiteral("CGC"), 25, 9, 80, 4, 8, TFormatoCampo::Texto,
              kEsquerda, cli),
        calculado(QStringLiteral("ppExercicio"), 130, 9, 60, 4, 8,
                  [this] { return QStringLiteral("Exercício: ") + texto(&cdscliente, "MEXER"); }),
        rotulo(QStringLiteral("ppresolucao"), 25, 13, 140, 4, QString(), 8),
        rotulo(QStringLiteral("ppAnaliticoPI"), 25, 17, 140, 4, QStringLiteral("DEMONSTRATIVO ANALÍTICO"), 8,
               true),
        rotulo(QStringLiteral("Tit2"), 0, 21, 190, 5, QStringLiteral("BALANCETE MENSAL"), 10, true, kCentro),
        rotulo(QStringLiteral("PPMES"), 0, 26, 190, 4, QString(), 8, false, kCentro),
        rotulo(QStringLiteral("PPUG"), 0, 30, 190, 4, QString(), 8),
        linha(QStringLiteral("ppLinha"), 0, 33.5, 190),
        rotulo(QStringLiteral("ppLabelConta"), 0, 34, 26, 4, QStringLiteral("C O N T A"), 6, true),
        rotulo(QStringLiteral("ppLabelTitulos"), 31.75, 34, 40, 4, QStringLiteral("T I T U L O S"), 6, true),
        rotulo(QStringLiteral("ppLabelAnterior"), 78, 34, 22, 4, QStringLiteral("SALDO ANTERIOR"), 6, true,
               kDireita),
        rotulo(QStringLiteral("ppLabelDebito"), 100, 34, 22, 4, QStringLiteral("DÉBITO"), 6, true, kDireita),
        rotulo(QStringLiteral("ppLabelCredito"), 122, 34, 22, 4, QStringLiteral("CRÉDITO"), 6, true,
               kDireita),
        rotulo(QStringLiteral("ppLabelAtual"), 144, 34, 23, 4, QStringLiteral("SALDO ATUAL"), 6, true,
               kDireita),
        rotulo(QStringLiteral("ppLabelDC"), 168, 34, 4, 4, QStringLiteral("D_C"), 5, true),
        rotulo(QStringLiteral("ppLabelGrupo"), 172, 34, 9, 4, QStringLiteral("GR/ISF"), 5, true),
        rotulo(QStringLiteral("ppLabelEnt"), 182, 34, 8, 4, QStringLiteral("E N T."), 5, true),
    };
    // Hidden in the built-in layout because they belong to the PI variant; IMPRIMIR_BALANCETE sets
    // them again on each print, on or off. The lookup works by name, so it must follow the
    // assignment of cab.Elementos.
    for (const char* n : {"ppresolucao", "ppAnaliticoPI", "ppLinha"})
        r.Elemento(QString::fromLatin1(n))->Visivel = false;

    TBanda& det = r.AdicionaBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 3.6);
    // The shading rectangle covers the full row and goes first in the element list, ahead of the
    // texts that lie over it.
    TElemento fundo = rotulo(QStringLiteral("ppShape1"), 0, 0, 190, 3.6, QString());
    fundo.Tipo = TTipoElemento::Retangulo;
    // Calculated rather than bound to BALCO, because the account is trimmed and put through the
    // mask before it is shown.
    TElemento balco = calculado(
        QStringLiteral("ppbalco"), 0, 0, 29, 3.6, 6.5,
        [this] { return ContaComMascara(texto(qryBalancete, "BALCO").trimmed()); }, kEsquerda);
    TElemento tit = campo(QStringLiteral("pptit"), QStringLiteral("TITCO"), 31.75, 0, 38, 3.6, 6);
    // A blank ESPECIFIC yields an empty text, since otherwise a bare pair of parentheses would
    // appear beside accounts that have none.
    TElemento cc = calculado(
        QStringLiteral("ppcc"), 70, 0, 8, 3.6, 6,
        [this] {
            const QString esp = texto(qryBalancete, "ESPECIFIC");
            return esp.trimmed().isEmpty() ? QString()
                                           : QLatin1Char('(') + SomenteNumeros(esp) + QLatin1Char(')');
        },
        kEsquerda);
    det.Elementos = {
        fundo,
        balco,
        tit,
        cc,
        moeda(QStringLiteral("ppSALDO_INICIAL"), QStringLiteral("SALDO_INICIAL"), 78, 0, 22, 3.6, 6.5),
        moeda(QStringLiteral("ppDEBIT"), QStringLiteral("DEBIT"), 100, 0, 22, 3.6, 6.5),
        moeda(QStringLiteral("ppCREDI"), QStringLiteral("CREDI"), 122, 0, 22, 3.6, 6.5),
        moeda(QStringLiteral("ppSALDO_FINAL"), QStringLiteral("SALDO_FINAL"), 144, 0, 23, 3.6, 6.5),
        campo(QStringLiteral("ppD_C"), QStringLiteral("D_C"), 168, 0, 4, 3.6, 6),
        campo(QStringLiteral("ppGRUPO"), QStringLiteral("GRUPO"), 172, 0, 4, 3.6, 6),
        campo(QStringLiteral("ppISF"), QStringLiteral("ISF"), 176, 0, 4, 3.6, 6),
        campo(QStringLiteral("PPENT"), QStringLiteral("UG"), 182, 0, 8, 3.6, 6),
    };
    // Alternate shading; synthetic accounts in bold; long account codes push the entity column to the
    // left of the title and drop the current-account mark.
    det.AntesDeImprimir = [this](TBanda& b) {
        // The shade follows the row's position in the data set: rows 1, 3, 5 are shaded. A
        // printed-line counter isn't involved.
        const bool sombra = qryBalancete->RecNo() % 2 == 1;
        const bool sintetica = !analitica(qryBalancete);
        // From 13 characters on, the account code needs the room of the neighbouring columns, and
        // the placements below switch as a group.
        const bool longa = TamanhoConta() >= 13;
        // Each branch writes its property for both outcomes. The band's elements are changed in
        // place, so a value set for one row and not reset would carry over to the next.
        for (TElemento& e : b.Elementos) {
            if (e.Nome == u"ppShape1")
                e.Visivel = sombra;
            else if (e.Nome == u"pptit") {
                e.Negrito = sintetica;
                e.Tamanho = 6;
                // Analytic titles are indented against synthetic ones, by 1.27 with long codes
                // (31.75 to 33.02) and by 2.54 with short ones (29.21 to 31.75).
                e.X = longa ? (sintetica ? 31.75 : 33.02) : (sintetica ? 29.21 : 31.75);
            } else if (e.Nome == u"ppcc")
                e.Visivel = !longa;
            else if (e.Nome == u"ppbalco")
                e.Tamanho = longa ? 6 : 6.5;
            else if (e.Nome == u"PPENT") {
                // With long codes the column starts at 27.94 and is 3.8 wide, so it ends at 31.74,
                // just before the leftmost title at 31.75. Widening it would run into the titles.
                e.X = longa ? 27.94 : 182;
                e.Largura = longa ? 3.8 : 8;
            }
        }
    };
    // Detail lines under an account: the amounts repeat the x and width of the account row so both
    // levels read as one table. Its data set is attached at print time, since no view exists when
    // this is built.
    TSubRelatorio sub;
    sub.Nome = QStringLiteral("PPSUBDETALHE");
    sub.Altura = 3.3;
    sub.Elementos = {
        campo(QStringLiteral("ppCORRENTE"), QStringLiteral("CORRENTE"), 33.02, 0, 44, 3.3, 6),
        moeda(QStringLiteral("ppSubSALDO_INICIAL"), QStringLiteral("SALDO_INICIAL"), 78, 0, 22, 3.3, 6),
        moeda(QStringLiteral("ppSubDEBIT"), QStringLiteral("DEBIT"), 100, 0, 22, 3.3, 6),
        moeda(QStringLiteral("ppSubCREDI"), QStringLiteral("CREDI"), 122, 0, 22, 3.3, 6),
        moeda(QStringLiteral("ppSubSALDO_FINAL"), QStringLiteral("SALDO_FINAL"), 144, 0, 23, 3.3, 6),
    };
    // Asked for the current account row; the result says whether it has detail lines to show.
    // Without the detail flag or without a detail data set the answer is no, and the filter isn't
    // touched.
    sub.AoImprimir = [this]() {
        if (!FILTRAR_DETALHE || !cdsCredor)
            return false;
        // Makes a quoted filter literal, doubling inner quotes: D'AGUA becomes 'D''AGUA'. Without
        // the doubling an apostrophe in the data would end the literal early and break the
        // expression.
        auto literal = [](QString v) {
            return QLatin1Char('\'') + v.replace(u'\'', QStringLiteral("''")) + u'\'';
        };
        // An account can occur for several entities and ISF values, so all three fields are needed
        // to tie the detail to this one row; BALCO alone would mix lines of other rows in.
        cdsCredor->setFilter(QStringLiteral("BALCO = ") + literal(texto(qryBalancete, "BALCO").trimmed()) +
                             QStringLiteral(" AND UG = ") + literal(texto(qryBalancete, "UG")) +
                             QStringLiteral(" AND ISF = ") + literal(texto(qryBalancete, "ISF")));
        // The filter stays on when this returns, because the detail lines are read through it. The
        // next row replaces it.
        cdsCredor->setFiltered(true);
        return !cdsCredor->IsEmpty();
    };
    // Stores a copy, so changes made to the local sub after this point would not reach the report.
    // The print routine gets at the stored one by its name, PPSUBDETALHE.
    det.Subrelatorios.push_back(sub);

    TBanda& sum = r.AdicionaBanda(TTipoBanda::Sumario, QStringLiteral("Sumario"), 9);
    // Tags an element as part of the total row, so that the row can be hidden as a unit when the
    // balance is printed with an account filter.
    auto total = [&](TElemento e) {
        e.Regiao = QStringLiteral("PPREGIONTOTAL");
        return e;
    };
    auto pi = [&](TElemento e) {
        e.Regiao = QStringLiteral("ppRegionPI");
        return e;
    };
    // The four totals use the same field names as the detail columns, but IMPRIMIR_BALANCETE
    // points them at cds_saldos. The print takes ready-made totals there instead of adding up the
    // rows.
    sum.Elementos = {
        total(linha(QStringLiteral("ppLinhaTotal"), 0, 0.5, 190)),
        total(rotulo(QStringLiteral("ppLabelTotal"), 31.75, 1, 40, 4, QStringLiteral("T O T A L"), 7, true)),
        total(
            moeda(QStringLiteral("ppTotSALDO_INICIAL"), QStringLiteral("SALDO_INICIAL"), 78, 1, 22, 4, 6.5)),
        total(moeda(QStringLiteral("ppTotDEBIT"), QStringLiteral("DEBIT"), 100, 1, 22, 4, 6.5)),
        total(moeda(QStringLiteral("ppTotCREDI"), QStringLiteral("CREDI"), 122, 1, 22, 4, 6.5)),
        total(moeda(QStringLiteral("ppTotSALDO_FINAL"), QStringLiteral("SALDO_FINAL"), 144, 1, 23, 4, 6.5)),
        pi(campo(QStringLiteral("ppPREN"), QStringLiteral("PREN"), 0, 5, 60, 3.5, 7, TFormatoCampo::Texto,
                 kEsquerda, cli)),
        pi(campo(QStringLiteral("ppPRE"), QStringLiteral("PRE"), 60, 5, 60, 3.5, 7, TFormatoCampo::Texto,
                 kEsquerda, cli)),
        pi(campo(QStringLiteral("ppCONN"), QStringLiteral("CONN"), 0, 5, 60, 3.5, 7, TFormatoCampo::Texto,
                 kEsquerda, cli)),
        pi(campo(QStringLiteral("ppCON"), QStringLiteral("CON"), 60, 5, 60, 3.5, 7, TFormatoCampo::Texto,
                 kEsquerda, cli)),
    };
    // The entity list under the totals, which explains the numbers in the entity column. It gets
    // cdsLegenda at print time, found by the name ppLegenda.
    TSubRelatorio leg;
    leg.Nome = QStringLiteral("ppLegenda");
    leg.AlturaTitulo = 4;
    leg.Titulo = {rotulo(QStringLiteral("ppLegendaTitulo"), 0, 0, 100, 4,
                         QStringLiteral("* ENT. (Lista de Entidades)"), 7, true)};
    leg.Altura = 3.5;
    leg.Elementos = {campo(QStringLiteral("ppLegEMPRESA"), QStringLiteral("EMPRESA"), 0, 0, 10, 3.5, 7),
                     campo(QStringLiteral("ppLegNOME"), QStringLiteral("NOME"), 12, 0, 150, 3.5, 7)};
    sum.Subrelatorios.push_back(leg);

    // Three signatures 62 wide, 64 apart, start at 0, 64 and 128 and end at 190, the full width of
    // this layout; the page count also ends there (130 plus 60).
    fechaComAssinaturas(r, &m_arquivos.CdsAssinatura, QString(), 62, 64, 130, 60);
}

// ---------------------------------------------------------------------------------------------
// RELPEANX7: annual end-of-exercise balance (A4 landscape).

void TRelatoriosBalancete::montaRELPEANX7() {
    // Unlike the monthly layout, this one splits each balance into a debtor and a creditor column,
    // which gives six amounts. The last column starts at 247 and ends at 277, the width of the
    // rules. The group headings are 60 wide, covering two columns each.
    TRelatorio& r = RELPEANX7;
    r.Nome = QStringLiteral("RELPEANX7");
    r.Orientacao = QPageLayout::Landscape;
    // Columns of the six amounts, 30 mm each from 97 mm.
    auto col = [](int i) { return 97.0 + 30.0 * i; };
    TBanda& cab = r.AdicionaBanda(TTipoBanda::Cabecalho, QStringLiteral("Cabecalho"), 46);
    cab.Elementos = {
        rotulo(QStringLiteral("ppTribunal"), 0, 0, 277, 5, QStringLiteral("TRIBUNAL DE CONTAS"), 10, true,
               kCentro),
        rotulo(QStringLiteral("ppEstado"), 0, 5, 277, 5, QStringLiteral("ESTADO DE PERNAMBUCO"), 10, true,
               kCentro),
        rotulo(QStringLiteral("ppAnexoTC"), 0, 10, 277, 4, QString(), 8, true, kCentro),
        rotulo(QStringLiteral("ppResolucaoPE"), 0, 14, 277, 4, QString(), 8, false, kCentro),
        rotulo(QStringLiteral("ppTituloANX7"), 0, 18, 277, 5,
               QStringLiteral("BALANCETE DE VERIFICAÇÃO ANUAL DE FINAL DE EXERCÍCIO"), 10, true, kCentro),
        rotulo(QStringLiteral("ppLabel28"), 0, 23, 277, 4, QString(), 8, false, kCentro),
        rotulo(QStringLiteral("NomeEntANX7"), 0, 27, 277, 4, QString(), 8, true, kCentro),
        linha(QStringLiteral("ppLinhaANX7"), 0, 32, 277),
        // Two lines in its column: "Conta Contábil" over "(Classes 1 a 8)".
        rotulo(QStringLiteral("ppCabConta"), 0, 33, 22, 8, QStringLiteral("Conta Contábil (Classes 1 a 8)"),
               6, true),
        rotulo(QStringLiteral("ppCabDescricao"), 31, 33, 60, 8, QStringLiteral("Descrição"), 7, true),
        rotulo(QStringLiteral("ppCabInicial"), col(0), 33, 60, 4,
               QStringLiteral("Saldo inicial do exercício"), 7, true, kCentro),
        rotulo(QStringLiteral("ppCabMovimento"), col(2), 33, 60, 4,
               QStringLiteral("Movimentação do exercício"), 7, true, kCentro),
        rotulo(QStringLiteral("ppCabFinal"), col(4), 33, 60, 4, QStringLiteral("Saldo final do exercício"), 7,
               true, kCentro),
        rotulo(QStringLiteral("ppCabID"), col(0), 37, 30, 4, QStringLiteral("Devedor"), 7, false, kDireita),
        rotulo(QStringLiteral("ppCabIC"), col(1), 37, 30, 4, QStringLiteral("Credor"), 7, false, kDireita),
        rotulo(QStringLiteral("ppCabMD"), col(2), 37, 30, 4, QStringLiteral("Débito"), 7, false, kDireita),
        rotulo(QStringLiteral("ppCabMC"), col(3), 37, 30, 4, QStringLiteral("Crédito"), 7, false, kDireita),
        rotulo(QStringLiteral("ppCabFD"), col(4), 37, 30, 4, QStringLiteral("Devedor"), 7, false, kDireita),
        rotulo(QStringLiteral("ppCabFC"), col(5), 37, 30, 4, QStringLiteral("Credor"), 7, false, kDireita),
        linha(QStringLiteral("ppLinhaCab"), 0, 42, 277),
    };
    // Balances split by sign: a debit balance in the debit column, a credit one (still negative) in
    // the credit column.
    auto parte = [this](const char* campo, bool devedor) {
        // A balance of -50 gives 0 in the debtor column and -50 in the creditor one; a zero
        // balance gives 0 in both. The inner lambda keeps the bare pointer campo, so parte must be
        // given string literals, which stay valid for the whole run.
        return [this, campo, devedor] {
            const Currency v = valor(qryBalancete, campo);
            if (devedor)
                return FormataMoeda(v > Currency() ? v : Currency());
            return FormataMoeda(v < Currency() ? v : Currency());
        };
    };
    TBanda& det = r.AdicionaBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 3.6);
    TElemento fundo = rotulo(QStringLiteral("ppShape1"), 0, 0, 277, 3.6, QString());
    fundo.Tipo = TTipoElemento::Retangulo;
    det.Elementos = {
        fundo,
        calculado(
            QStringLiteral("ppbalco"), 0, 0, 30, 3.6, 6.5,
            [this] { return ContaComMascara(texto(qryBalancete, "BALCO").trimmed()); }, kEsquerda),
        campo(QStringLiteral("pptit"), QStringLiteral("TITCO"), 31, 0, 64, 3.6, 6),
        calculado(QStringLiteral("ppSALDO_INICIAL_D"), col(0), 0, 30, 3.6, 6.5, parte("SALDO_INICIAL", true)),
        calculado(QStringLiteral("ppSALDO_INICIAL_C"), col(1), 0, 30, 3.6, 6.5,
                  parte("SALDO_INICIAL", false)),
        moeda(QStringLiteral("ppDEBIT"), QStringLiteral("DEBIT"), col(2), 0, 30, 3.6, 6.5),
        moeda(QStringLiteral("ppCREDI"), QStringLiteral("CREDI"), col(3), 0, 30, 3.6, 6.5),
        calculado(QStringLiteral("ppSALDO_FINAL_D"), col(4), 0, 30, 3.6, 6.5, parte("SALDO_FINAL", true)),
        calculado(QStringLiteral("ppSALDO_FINAL_C"), col(5), 0, 30, 3.6, 6.5, parte("SALDO_FINAL", false)),
    };
    det.AntesDeImprimir = [this](TBanda& b) {
        // RecNo counts the rows of the data set, including those a row filter leaves out, so
        // shading may not alternate strictly when the consolidated rows are picked from among
        // others.
        const bool sombra = qryBalancete->RecNo() % 2 == 1;
        const bool sintetica = !analitica(qryBalancete);
        const bool longa = TamanhoConta() >= 13;
        for (TElemento& e : b.Elementos) {
            if (e.Nome == u"ppShape1")
                e.Visivel = sombra;
            else if (e.Nome == u"pptit")
                e.Negrito = sintetica;
            else if (e.Nome == u"ppbalco")
                e.Tamanho = longa ? 6 : 6.5;
        }
    };
    TBanda& sum = r.AdicionaBanda(TTipoBanda::Sumario, QStringLiteral("Sumario"), 6);
    sum.Elementos = {linha(QStringLiteral("ppLinhaTotal"), 0, 0.5, 277),
                     rotulo(QStringLiteral("ppLabelTotal"), 31, 1, 60, 4, QStringLiteral("TOTAL"), 7, true)};
    // These strings name the elements, while the amount is found by position. Their order must
    // match the indexes somaAnaliticas fills: initial debtor, initial creditor, debit, credit,
    // final debtor, final creditor.
    const char* nomes[] = {"SALDO_INICIAL_D_SOMA", "SALDO_INICIAL_C_SOMA", "DEBITO_SOMA",
                           "CREDITO_SOMA",         "SALDO_FINAL_D_SOMA",   "SALDO_FINAL_C_SOMA"};
    // The index is captured by value, as i changes with the loop, while m_somas is read through
    // this when the summary is produced. somaAnaliticas therefore has to run before the print.
    for (int i = 0; i < 6; ++i)
        sum.Elementos.push_back(calculado(QStringLiteral("pp") + QString::fromLatin1(nomes[i]), col(i), 1, 30,
                                          4, 6.5, [this, i] { return FormataMoeda(m_somas[i]); }));
    // At 80 wide and 98 apart the signatures start at 0, 98 and 196. The suffix keeps these region
    // names apart from those of the monthly report.
    fechaComAssinaturas(r, &m_arquivos.CdsAssinatura, QStringLiteral("ANX7"), 80, 98, 197, 80);
}

// ---------------------------------------------------------------------------------------------
// relANX35: annex 35 of the MS court (A4 landscape) over cdsBG.

void TRelatoriosBalancete::montarelANX35() {
    TRelatorio& r = relANX35;
    r.Nome = QStringLiteral("relANX35");
    r.Orientacao = QPageLayout::Landscape;
    // This report reads its own table and not the view: GeraAnexo35BG has already split and
    // numbered the lines, so the columns below are plain fields with no calculation.
    r.Dados = &cdsBG;
    TDataSet* cli = &cdscliente;
    auto col = [](int i) { return 97.0 + 30.0 * i; };
    TBanda& cab = r.AdicionaBanda(TTipoBanda::Cabecalho, QStringLiteral("Cabecalho"), 40);
    cab.Elementos = {
        campo(QStringLiteral("ppCLNT1"), QStringLiteral("CLNT1"), 25, 0, 200, 5, 11, TFormatoCampo::Texto,
              kEsquerda, cli),
        campo(QStringLiteral("ppENDERE"), QStringLiteral("ENDERE"), 25, 5, 200, 4, 8, TFormatoCampo::Texto,
              kEsquerda, cli),
        campo(QStringLiteral("ppCGC"), QStringLiteral("CGC"), 25, 9, 100, 4, 8, TFormatoCampo::Texto,
              kEsquerda, cli),
        rotulo(
            QStringLiteral("ppTituloANX35"), 0, 15, 277, 5,
            QStringLiteral("ANEXO 35 - Balancete de Verificação do Razão Analítico com Saldos Acumulados no "
                           "Exercício"),
            10, true, kCentro),
        rotulo(QStringLiteral("ppLeiANX35"), 0, 20, 277, 4,
               QStringLiteral("LC nº 101/2000 Art. 50, I e TCE/MS, Resolução nº 54, de 14/12/2016."), 8,
               false, kCentro),
        linha(QStringLiteral("ppLinhaANX35"), 0, 26, 277),
        rotulo(QStringLiteral("ppCabNr"), 0, 27, 10, 8, QStringLiteral("Nr."), 7, true),
        rotulo(QStringLiteral("ppCabCodigo"), 10, 27, 30, 8, QStringLiteral("Código"), 7, true),
        rotulo(QStringLiteral("ppCabDescricao"), 40, 27, 55, 8, QStringLiteral("Descrição"), 7, true),
        rotulo(QStringLiteral("ppCabAnterior"), col(0), 27, 60, 4, QStringLiteral("Saldo Anterior"), 7, true,
               kCentro),
        rotulo(QStringLiteral("ppCabMovimento"), col(2), 27, 60, 4, QStringLiteral("Movimentação"), 7, true,
               kCentro),
        rotulo(QStringLiteral("ppCabAtual"), col(4), 27, 60, 4, QStringLiteral("Saldo Atual"), 7, true,
               kCentro),
        linha(QStringLiteral("ppLinhaCab"), 0, 36, 277),
    };
    // Even columns are debtor and odd ones creditor, the movement pair included. The field list
    // for the detail band alternates in the same way, which keeps headings and amounts matched.
    for (int i = 0; i < 6; ++i)
        cab.Elementos.push_back(rotulo(QStringLiteral("ppCab%1").arg(i), col(i), 31, 30, 4,
                                       i % 2 == 0 ? QStringLiteral("Devedor") : QStringLiteral("Credor"), 7,
                                       false, kDireita));
    TBanda& det = r.AdicionaBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 3.6);
    det.Elementos = {
        campo(QStringLiteral("ppLINHA_NUMERO"), QStringLiteral("LINHA_NUMERO"), 0, 0, 9, 3.6, 6.5),
        campo(QStringLiteral("ppLINHA_CODIGO"), QStringLiteral("LINHA_CODIGO"), 10, 0, 30, 3.6, 6.5),
        campo(QStringLiteral("ppLINHA_DESCRICAO"), QStringLiteral("LINHA_DESCRICAO"), 40, 0, 56, 3.6, 6),
    };
    // Must agree with the fields criaBG defines, in name, and with the headings above, in order.
    const char* valores[] = {"LINHA_SALDO_ANTERIOR_DEVEDOR", "LINHA_SALDO_ANTERIOR_CREDOR",
                             "LINHA_MOVIMENTO_DEVEDOR",      "LINHA_MOVIMENTO_CREDOR",
                             "LINHA_SALDO_FINAL_DEVEDOR",    "LINHA_SALDO_FINAL_CREDOR"};
    for (int i = 0; i < 6; ++i)
        det.Elementos.push_back(moeda(QStringLiteral("pp") + QString::fromLatin1(valores[i]),
                                      QString::fromLatin1(valores[i]), col(i), 0, 30, 3.6, 6.5));
    // The signatures sit in the page footer here, not in a signature band of their own, so
    // fechaComAssinaturas isn't used. They run from y 3 to 14 and the page count from 15 to 19,
    // which is why this footer is 20 high.
    TBanda& rod = r.AdicionaBanda(TTipoBanda::Rodape, QStringLiteral("Rodape"), 20);
    TDataSet* a = &m_arquivos.CdsAssinatura;
    regioesAssinatura(rod.Elementos, QStringLiteral("ANX35"), 3, 80, 98, a);
    rod.Elementos.push_back(paginaDePaginas(197, 15, 80));
    r.GuardaPadrao();
}

// ---------------------------------------------------------------------------------------------
// Print routines.

void TRelatoriosBalancete::CarregaAssinaturas(TRelatorio& r, const QString& esq, const QString& cen,
                                              const QString& dir, const QString& EDITEMPRESA,
                                              bool PAINELEMPRESAVISIBLE) {
    // Entity 0 stands in when the field is blank or the entity panel is hidden. Otherwise the code
    // is reduced to a plain number: 0012 is looked up as 12, and a code that isn't numeric ends up
    // as 0.
    QString entidade = QStringLiteral("0");
    if (!EDITEMPRESA.trimmed().isEmpty() && PAINELEMPRESAVISIBLE)
        entidade = QString::number(ZerosEsquerda(EDITEMPRESA.trimmed(), 4).toInt());
    if (m_arquivos.VerificaAssinatura(entidade)) {
        // The entity's own row: rows of its budget units (CODLO filled) sign the units' reports.
        TClientDataSet& a = m_arquivos.CdsAssinatura;
        // The break leaves the cursor on the row that was found, and that position matters: the
        // flags below and the signature fields of the report read the current row.
        bool tem = false;
        if (a.Active())
            for (a.First(); !a.Eof(); a.Next()) {
                // A data set without a CODLO column counts as holding entity rows, so the first
                // row is taken.
                const TField* unidade = a.FindField("CODLO");
                if (!unidade || unidade->AsString().trimmed().isEmpty()) {
                    tem = true;
                    break;
                }
            }
        // If no row qualified, tem stops the expression before the field is read, and the three
        // regions are hidden.
        r.DefineVisivel(esq, tem && a.FieldByName("FAZ_ESQUERDA").AsBoolean());
        r.DefineVisivel(cen, tem && a.FieldByName("FAZ_CENTRO").AsBoolean());
        r.DefineVisivel(dir, tem && a.FieldByName("FAZ_DIREITA").AsBoolean());
        return;
    }
    // With no signatures on record the user is offered the dialog, if one is connected. This print
    // still goes out without signatures, so what is entered there can show from the next print on.
    if (DefineAssinaturas)
        DefineAssinaturas();
    for (const QString& n : {esq, cen, dir})
        r.DefineVisivel(n, false);
}

// A report is printed only from a view that was loaded and found rows: otherwise the PDF would hold
// headers only and pass for a balance.
bool TRelatoriosBalancete::vistaPronta(const QString& mensagemFechada) {
    // Covers both a missing view and a closed query. The caller supplies this message because the
    // two reports word it differently; the message for an empty result is shared.
    if (!qryBalancete || !qryBalancete->Active()) {
        mensagem(mensagemFechada);
        return false;
    }
    if (qryBalancete->IsEmpty()) {
        mensagem(MsgSemLinhas());
        return false;
    }
    return true;
}

// Decides whether the question about current-account detail makes sense. One matching row is
// enough, hence FIRST 1. The words are compared in upper case, while the numeric codes must stand
// at the start of ESPECIFIC.
bool TRelatoriosBalancete::ExisteContaCorrente() {
    TFDQuery q(&m_conexao);
    q.Open(QStringLiteral(
        "SELECT FIRST 1 ESPECIFIC FROM CONPLA_TCE WHERE (UPPER(ESPECIFIC) LIKE '%DOMIC%' OR "
        "UPPER(ESPECIFIC) LIKE '%CREDOR%' or ESPECIFIC LIKE '(3)%' or ESPECIFIC LIKE '(06)%' or "
        "ESPECIFIC LIKE '(6)%' or ESPECIFIC LIKE '(02)%') "));
    return !q.IsEmpty();
}

// Chooses who heads the report. By default that is the CADCLI record; for type 0 with an entity
// given, it may be the entity itself.
void TRelatoriosBalancete::abreCliente(int tipo, const QString& entidade) {
    // Closed first so that new SQL can be set on a query a previous print may have left open.
    cdscliente.Close();
    cdscliente.setSQL(QStringLiteral("select * from cadcli"));
    if (tipo == 0 && !entidade.trimmed().isEmpty()) {
        TFDQuery q(&m_conexao);
        q.setSQL(QStringLiteral("SELECT MNOME FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
        q.ParamByName("EMPRESA").setAsString(entidade.trimmed());
        q.Open();
        // An entity with its own name and address heads the report with them.
        if (!q.IsEmpty() && q.FieldByName("MNOME").AsString().trimmed() == u"T") {
            // The columns are renamed to clnt1 and endere so the same header fields work with
            // either source. The fiscal year still comes from cadcli, since the header and the
            // caption choice read MEXER.
            cdscliente.setSQL(
                QStringLiteral("select nome as clnt1, endereco as endere, cgc, (select first 1 mexer "
                               "from cadcli) mexer from tabempresa where empresa = :EMPRESA"));
            cdscliente.ParamByName("EMPRESA").setAsString(entidade.trimmed());
        }
    }
    cdscliente.Open();
}

// Gives the period line under the title. The month text passes through unchanged except for list
// positions 14 and 15, which are completed from the FINAL table.
QString TRelatoriosBalancete::legendaPeriodo(const QString& entidade, int mes, const QString& textoMes) {
    if (entidade.trimmed().isEmpty())
        return textoMes;
    TFDQuery q(&m_conexao);
    q.setSQL(QStringLiteral("SELECT TIPO FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
    q.ParamByName("EMPRESA").setAsString(entidade.trimmed());
    q.Open();
    // An entity that isn't found gets -1, which matches no branch for type 8, so it is treated
    // like an ordinary one.
    const int tipo = q.IsEmpty() ? -1 : q.FieldByName("TIPO").AsInteger();
    // The same query object is opened again below with different SQL, so the first result is
    // closed here.
    q.Close();
    // The month is taken from characters 4 and 5 of DATA: 30/06 gives 06 and thus the first
    // half-year. A month other than 06 or 12, or an empty table, falls back to the text passed in.
    if (tipo == 8 && mes == 14) {
        q.Open(QStringLiteral("SELECT SUBSTRING(DATA FROM 4 FOR 2) AS MES FROM FINAL"));
        const QString m = q.IsEmpty() ? QString() : q.FieldByName("MES").AsString();
        if (m == u"06")
            return QStringLiteral("1º Semestre");
        if (m == u"12")
            return QStringLiteral("2º Semestre");
        return textoMes;
    }
    if (mes == 15) {
        q.Open(QStringLiteral("SELECT DATA AS MES FROM FINAL"));
        if (q.IsEmpty())
            return textoMes;
        const QString m = q.FieldByName("MES").AsString();
        // Type 8 gets the date in brackets straight after the text; other types get it after the
        // word até.
        return tipo == 8 ? textoMes + QLatin1Char('(') + m + QLatin1Char(')')
                         : textoMes + QStringLiteral(" até ") + m;
    }
    return textoMes;
}

namespace {

// Standard question, returning 0 for yes, 1 for no and 2 for configure. Without a QApplication no
// message box can be shown, so the answer is no and the balance prints without detail.
int perguntaDetalhePadrao() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 1;
    QMessageBox caixa(QMessageBox::Question, QStringLiteral("Imprimir?"),
                      QStringLiteral("Deseja detalhar \"Conta corrente\" no balancete?"));
    QAbstractButton* sim = caixa.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
    QAbstractButton* nao = caixa.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
    caixa.addButton(QStringLiteral("&Configurar"), QMessageBox::ActionRole);
    caixa.exec();
    // Esc comes back as no: Qt takes the sole button with the no role as the escape button when
    // there is no cancel or reject button.
    return caixa.clickedButton() == sim ? 0 : caixa.clickedButton() == nao ? 1 : 2;
}

} // namespace

void TRelatoriosBalancete::IMPRIMIR_BALANCETE(const QString& EDITEMPRESA, int RzMesITEMINDEX,
                                              const QString& RZMESTEXT, int COMBOTIPOITEMINDEX,
                                              const QString& COMBOTIPOTEXT, bool PAINELEMPRESAVISIBLE,
                                              const QString& EDFILTRACONTATEXT,
                                              const QString& LABELEMPRESACaption, bool PAINELGRUPOVISIBLE,
                                              const QString& EDGRUPOTEXT) {
    // Order matters throughout: layout first, then data sets and visibility, then the checks that
    // may stop the print, then texts that depend on the client record, and the print last,
    // followed by the stored and published copies.
    TRelatorio& r = RELATORIO;
    CarregaLayoutRelatorio(dmRelatorios, QStringLiteral("DmBalanceteAUDESP"), r);
    // Bound on each print and not in the constructor, because these pointers are set by UsaVisao
    // and the layout was built before it.
    r.Dados = qryBalancete;
    r.Subrelatorio(QStringLiteral("PPSUBDETALHE"))->Dados = cdsCredor;
    r.Subrelatorio(QStringLiteral("ppLegenda"))->Dados = cdsLegenda;
    for (const char* n : {"ppTotSALDO_INICIAL", "ppTotDEBIT", "ppTotCREDI", "ppTotSALDO_FINAL"})
        r.Elemento(QString::fromLatin1(n))->Dados = cds_saldos;

    r.DefineVisivel(QStringLiteral("PPREGIONTOTAL"), EDFILTRACONTATEXT.isEmpty());
    CarregaAssinaturas(r, QStringLiteral("ppRegionESQ"), QStringLiteral("ppRegionCEN"),
                       QStringLiteral("ppRegionDIR"), EDITEMPRESA, PAINELEMPRESAVISIBLE);
    if (!vistaPronta(MsgVisualizarAntes()))
        return;
    // The loaded rows belong to the entity last displayed. If another code has been typed since,
    // the report would carry the new name over the old figures, so the print stops with a warning.
    if (PAINELEMPRESAVISIBLE && EDITEMPRESA.trimmed() != ultimaUG()) {
        mensagem(MsgTrocaEntidade(), true);
        return;
    }
    if (ExisteContaCorrente()) {
        // A connected PerguntaDetalhe replaces the message box and must return the same codes: 0
        // detail, 1 no detail, 2 configure.
        const int resposta = PerguntaDetalhe ? PerguntaDetalhe() : perguntaDetalhePadrao();
        // Configuring ends this call without printing. The detail flag is left on, and the user
        // starts the print again afterwards.
        if (resposta == 2) {
            filtraDetalhe(true);
            if (ConfiguraDetalhe)
                ConfiguraDetalhe();
            return;
        }
        // The answer is applied in two places: the sub-report's visibility, and the flag its
        // callback tests row by row. Both are set before the detail is loaded.
        r.DefineVisivel(QStringLiteral("PPSUBDETALHE"), resposta == 0);
        filtraDetalhe(resposta == 0);
        if (CARREGA_SQL_CREDOR)
            CARREGA_SQL_CREDOR(EDITEMPRESA, RzMesITEMINDEX, COMBOTIPOITEMINDEX, PAINELGRUPOVISIBLE,
                               EDGRUPOTEXT, EDFILTRACONTATEXT);
        // Loading the detail closes the view: it is opened again (with the detail it wants), or the
        // report would print its header and totals without a single account.
        if (ReabreVisao && !qryBalancete->Active())
            ReabreVisao();
        // The reload may have left the view closed or without rows, so the check made at the start
        // no longer holds and is repeated.
        if (!vistaPronta(MsgVisualizarAntes()))
            return;
    }
    r.DefineTexto(QStringLiteral("Tit2"),
                  SistemaSIGA() ? QStringLiteral("Demonstrativo de Contas do Razão - DCR") : COMBOTIPOTEXT);
    // The entity line combines label and code: caption Saúde with code 12 reads Saúde (UG:12).
    // With the panel hidden it is cleared.
    r.DefineTexto(QStringLiteral("PPUG"),
                  PAINELEMPRESAVISIBLE ? LABELEMPRESACaption + QStringLiteral(" (UG:") + EDITEMPRESA + u')'
                                       : QString());
    r.DefineTexto(QStringLiteral("PPMES"), legendaPeriodo(EDITEMPRESA, RzMesITEMINDEX, RZMESTEXT));
    // Has to be open before the next block, which reads the fiscal year from it to choose the
    // caption, and before the header fields are printed.
    abreCliente(COMBOTIPOITEMINDEX, EDITEMPRESA);
    const bool pi = SistemaSAGRES_PI();
    if (pi) {
        r.DefineTexto(QStringLiteral("ppresolucao"),
                      ResolucaoPI(cdscliente.FieldByName("MEXER").AsInteger()));
        // For type 0 the entity name joins the title, replacing the one set earlier; other types
        // keep theirs.
        if (COMBOTIPOITEMINDEX == 0)
            r.DefineTexto(QStringLiteral("Tit2"),
                          COMBOTIPOTEXT + QStringLiteral(" - ") + LABELEMPRESACaption);
    }
    for (const char* n : {"ppAnaliticoPI", "ppresolucao", "ppLinha"})
        r.DefineVisivel(QString::fromLatin1(n), pi);
    r.DefineVisivel(QStringLiteral("ppRegionPI"), false);

    ImprimeRelatorio(r, QString(), QStringLiteral("DEMONSTRATIVO ANALITICO (BALANCETE MENSAL)"));
    // The detail was filtered row by row while printing; the view gets all of it back.
    if (cdsCredor)
        cdsCredor->setFiltered(false);

    // Annex 35 data is produced as a by-product of the yearly balance for MS. The choice rests on
    // the month's text, so rewording that list entry would switch it off.
    if (ContextoTCE() && ContextoTCE()->EstadoCadCli() == u"MS" && RZMESTEXT == u"Acumulado do Ano")
        GeraAnexo35BG(EDITEMPRESA);
    static const char* siglas[] = {"BAL_VERIFIC", "BAL_VERIFIC_CONJ", "BAL_VERIFIC_CONS"};
    static const char* titulos[] = {"-BALANCETE CONTA CONTABIL ISOLADO", "-BALANCETE CONTA CONTABIL CONJUNTO",
                                    "-BALANCETE CONTA CONTABIL CONSOLIDADO"};
    // The type indexes both tables, so a value outside 0 to 2 publishes nothing. An entity is
    // passed for type 0 alone. The period is padded to two digits: position 3 with text Março
    // gives 03-Março.
    if (COMBOTIPOITEMINDEX >= 0 && COMBOTIPOITEMINDEX <= 2)
        SALVA_WEB(COMBOTIPOITEMINDEX == 0 ? EDITEMPRESA : QString(),
                  QString::fromLatin1(siglas[COMBOTIPOITEMINDEX]), QStringLiteral("RELPRESTACAO"),
                  QString::fromLatin1(titulos[COMBOTIPOITEMINDEX]),
                  QStringLiteral("%1-%2").arg(RzMesITEMINDEX, 2, 10, QLatin1Char('0')).arg(RZMESTEXT), r);
    if (pi) {
        const QString estado = ContextoTCE() ? ContextoTCE()->EstadoCadCli() : QStringLiteral("PI");
        const QString pasta =
            QDir(Caminho(QStringLiteral("AP"))).filePath(QStringLiteral("PORTAL/") + estado);
        // Creates missing folders along the path, and does nothing when they are already there.
        // The export below writes into this folder.
        QDir().mkpath(pasta);
        const QString arquivo =
            QDir(pasta).filePath(QStringLiteral("Zuvar_ANX16_") + RZMESTEXT.left(2) + QStringLiteral(".PDF"));
        // The PDF must be written before the next call, which is given its path.
        ExportaRelatorio(r, QStringLiteral("PDF"), arquivo, false);
        SALVA_WEB_TCE(QStringLiteral("RELPRESTACAO"), QStringLiteral("ANX16"),
                      QStringLiteral("TCE - Anexo 16 - Demonstrativo Analítico"), RZMESTEXT, arquivo);
    }
}

// Totals of the annual balance: analytic rows only, so no amount is counted twice.
void TRelatoriosBalancete::somaAnaliticas(TRelatorio& r) {
    // The totals are members and survive from one print to the next, so they start from zero here.
    for (Currency& c : m_somas)
        c = Currency();
    // Printing and the view share this cursor, so the position is noted before the walk and
    // restored after it.
    const int volta = qryBalancete->RecNo();
    for (qryBalancete->First(); !qryBalancete->Eof(); qryBalancete->Next()) {
        // Uses the same row filter as the report, so the totals cover the rows that are printed.
        // FiltroLinha must therefore be set before this is called.
        if ((r.FiltroLinha && !r.FiltroLinha()) || !analitica(qryBalancete))
            continue;
        const Currency si = valor(qryBalancete, "SALDO_INICIAL"), sf = valor(qryBalancete, "SALDO_FINAL");
        // The sign is decided row by row, not on the final sum: balances of 100, -30 and 20 give
        // 120 debtor and -30 creditor, where a net figure would be 90.
        m_somas[0] += si > Currency() ? si : Currency();
        m_somas[1] += si < Currency() ? si : Currency();
        m_somas[2] += valor(qryBalancete, "DEBIT");
        m_somas[3] += valor(qryBalancete, "CREDI");
        m_somas[4] += sf > Currency() ? sf : Currency();
        m_somas[5] += sf < Currency() ? sf : Currency();
    }
    qryBalancete->setRecNo(volta);
}

// Takes the same parameter list as IMPRIMIR_BALANCETE, so both can be called alike; the unnamed
// ones play no part in the annual report.
void TRelatoriosBalancete::IMPRIMIR_BALANCETE_PE_ANX7(const QString& EDITEMPRESA, int, const QString&, int,
                                                      const QString&, bool PAINELEMPRESAVISIBLE,
                                                      const QString&, const QString& LABELEMPRESACaption,
                                                      bool, const QString&) {
    TRelatorio& r = RELPEANX7;
    // Drops changes left from an earlier print before new texts and visibilities are set.
    r.RestauraPadrao();
    r.Dados = qryBalancete;
    CarregaAssinaturas(r, QStringLiteral("ppRegionESQANX7"), QStringLiteral("ppRegionCENANX7"),
                       QStringLiteral("ppRegionDIRANX7"), EDITEMPRESA, PAINELEMPRESAVISIBLE);
    if (!vistaPronta(QStringLiteral("Antes de imprimir clique primeiramente no botão visualizar|!")))
        return;
    r.DefineTexto(QStringLiteral("NomeEntANX7"), LABELEMPRESACaption);
    // Without an entity the consolidated rows (entity 0) are the balance.
    if (!PAINELEMPRESAVISIBLE)
        r.FiltroLinha = [this] { return texto(qryBalancete, "UG").trimmed() == u"0"; };
    else
        r.FiltroLinha = nullptr;
    // An empty view was ruled out above, so this concerns the rows left once the filter is set: a
    // view may have rows and yet none for entity 0. The filter is removed on this exit too, or it
    // would stay in the report.
    if (r.SemDados()) {
        r.FiltroLinha = nullptr;
        mensagem(MsgSemLinhas());
        return;
    }
    abreCliente(1, QString());
    // An empty client table gives year 0 instead of a read from a row that doesn't exist.
    const int exercicio = cdscliente.IsEmpty() ? 0 : cdscliente.FieldByName("MEXER").AsInteger();
    r.DefineTexto(QStringLiteral("ppAnexoTC"), TextoAnexoTC(exercicio, 0));
    r.DefineTexto(QStringLiteral("ppResolucaoPE"), TextoAnexoTC(exercicio, 1));
    r.DefineTexto(QStringLiteral("ppLabel28"), TextoAnexoTC(exercicio, 2));
    // Placed between setting the filter and printing: it needs the filter to choose rows, and the
    // summary band needs its results.
    somaAnaliticas(r);
    ImprimeRelatorio(r, QString());
    r.FiltroLinha = nullptr;
}

namespace {

// Creates the empty annex table. The old definitions are cleared first so that a second call
// doesn't add the fields twice. The LINHA_ names are the ones the relANX35 columns read.
void criaBG(TClientDataSet& bg) {
    bg.Close();
    bg.ClearFieldDefs();
    bg.AddFieldDef(QStringLiteral("ENTIDADE"), TFieldType::ftInteger);
    bg.AddFieldDef(QStringLiteral("ANEXO_NUMERO"), TFieldType::ftInteger);
    bg.AddFieldDef(QStringLiteral("ANEXO_DESCRICAO"), TFieldType::ftString, 100);
    bg.AddFieldDef(QStringLiteral("ANEXO_TIPO"), TFieldType::ftInteger);
    bg.AddFieldDef(QStringLiteral("GRUPO_NUMERO"), TFieldType::ftInteger);
    bg.AddFieldDef(QStringLiteral("GRUPO_DESCRICAO"), TFieldType::ftString, 100);
    bg.AddFieldDef(QStringLiteral("LINHA_NUMERO"), TFieldType::ftInteger);
    bg.AddFieldDef(QStringLiteral("LINHA_CODIGO"), TFieldType::ftString, 50);
    bg.AddFieldDef(QStringLiteral("LINHA_DESCRICAO"), TFieldType::ftString, 100);
    for (const char* n :
         {"LINHA_SALDO_ANTERIOR_DEVEDOR", "LINHA_SALDO_ANTERIOR_CREDOR", "LINHA_MOVIMENTO_DEVEDOR",
          "LINHA_MOVIMENTO_CREDOR", "LINHA_SALDO_FINAL_DEVEDOR", "LINHA_SALDO_FINAL_CREDOR"})
        bg.AddFieldDef(QString::fromLatin1(n), TFieldType::ftCurrency);
    bg.CreateDataSet();
}

} // namespace

// Replaces one entity's annex lines with lines built from the open view: load the file, delete
// that entity's lines, collect and sort the rows, number and write them, save. Both the monthly
// print for MS and ImpANX35 come through here.
void TRelatoriosBalancete::GeraAnexo35BG(const QString& entidade) {
    const QString arquivo = Caminho(QStringLiteral("D")) + QStringLiteral("BG_XML_35.XML");
    // On first use an empty table is saved, so the load that follows finds a file.
    if (!m_arquivos.XML_DB_EXISTE(arquivo)) {
        criaBG(cdsBG);
        m_arquivos.SAVE_XML_DB(cdsBG, arquivo);
    }
    cdsBG.Close();
    m_arquivos.LOAD_XML_DB(cdsBG, arquivo);
    // FindKey further down searches by line number, which needs this index to be in place.
    cdsBG.setIndexFieldNames(QStringLiteral("LINHA_NUMERO"));
    // Blank and non-numeric codes both become 0, the number used for the consolidated rows.
    const int e = entidade.trimmed().isEmpty() ? 0 : entidade.trimmed().toInt();
    cdsBG.setFilter(QStringLiteral("ENTIDADE = %1").arg(e));
    cdsBG.setFiltered(true);
    // With the filter on, the deletion loop reaches just the chosen entity's lines. Each Delete
    // takes a line out of the filtered set, which is how the loop comes to an end.
    while (!cdsBG.IsEmpty()) {
        cdsBG.First();
        cdsBG.Delete();
    }

    struct Linha {
        QString balco, titulo;
        Currency si, debit, credi, sf;
    };
    std::vector<Linha> linhas;
    // If the view is closed nothing is collected, and the entity is left with no lines in the
    // table.
    if (qryBalancete && qryBalancete->Active()) {
        const int volta = qryBalancete->RecNo();
        for (qryBalancete->First(); !qryBalancete->Eof(); qryBalancete->Next()) {
            // Compared as numbers, so 0012 in the view matches 12. A UG that isn't numeric counts
            // as 0.
            if (texto(qryBalancete, "UG").trimmed().toInt() != e)
                continue;
            Linha l{texto(qryBalancete, "BALCO").trimmed(), texto(qryBalancete, "TITCO"),
                    valor(qryBalancete, "SALDO_INICIAL"),   valor(qryBalancete, "DEBIT"),
                    valor(qryBalancete, "CREDI"),           valor(qryBalancete, "SALDO_FINAL")};
            // A row is dropped when its four amounts are all zero. An account with debit 50,
            // credit 50 and zero balances stays, since it did move.
            if (l.si.raw() == 0 && l.debit.raw() == 0 && l.credi.raw() == 0 && l.sf.raw() == 0)
                continue;
            linhas.push_back(l);
        }
        qryBalancete->setRecNo(volta);
    }
    // Sorting is by the unmasked account text, so 11 comes before 2. Rows with the same account
    // keep the view's order. It has to precede the numbering, as the printed order follows
    // LINHA_NUMERO.
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const Linha& a, const Linha& b) { return a.balco < b.balco; });
    int n = 0;
    for (const Linha& l : linhas) {
        ++n;
        if (cdsBG.FindKey({n}))
            cdsBG.Edit();
        else
            cdsBG.Append();
        cdsBG.FieldByName("ENTIDADE").setAsInteger(e);
        cdsBG.FieldByName("ANEXO_NUMERO").setAsInteger(35);
        cdsBG.FieldByName("ANEXO_DESCRICAO").setAsString(QStringLiteral("Anexo 35 - BG"));
        cdsBG.FieldByName("ANEXO_TIPO").setAsInteger(3);
        cdsBG.FieldByName("GRUPO_NUMERO").setAsInteger(1);
        cdsBG.FieldByName("GRUPO_DESCRICAO").setAsString(QStringLiteral("Grupo 1"));
        cdsBG.FieldByName("LINHA_NUMERO").setAsInteger(n);
        cdsBG.FieldByName("LINHA_CODIGO").setAsString(ContaComMascara(l.balco));
        cdsBG.FieldByName("LINHA_DESCRICAO").setAsString(TiraAcentos(l.titulo));
        // A balance below zero is a credit balance and goes, positive, to the credit column.
        auto divide = [&](const char* devedor, const char* credor, Currency v) {
            // A balance of -30 is stored as 0 debtor and 30 creditor. The annual report differs
            // here: its creditor column keeps the minus sign.
            cdsBG.FieldByName(devedor).setAsCurrency(v < Currency() ? Currency() : v);
            cdsBG.FieldByName(credor).setAsCurrency(v < Currency() ? -v : Currency());
        };
        divide("LINHA_SALDO_ANTERIOR_DEVEDOR", "LINHA_SALDO_ANTERIOR_CREDOR", l.si);
        // Movements already come as separate debit and credit amounts, so they are copied without
        // looking at the sign.
        cdsBG.FieldByName("LINHA_MOVIMENTO_DEVEDOR").setAsCurrency(l.debit);
        cdsBG.FieldByName("LINHA_MOVIMENTO_CREDOR").setAsCurrency(l.credi);
        divide("LINHA_SALDO_FINAL_DEVEDOR", "LINHA_SALDO_FINAL_CREDOR", l.sf);
        cdsBG.Post();
    }
    m_arquivos.SAVE_XML_DB(cdsBG, arquivo);
}

// Reloads the view for _Empresa first, because the annex lines are taken from the rows the view
// holds at that moment. With no VISUALIZAR hook connected, the rows already loaded are used.
void TRelatoriosBalancete::ImpANX35() {
    if (VISUALIZAR)
        VISUALIZAR(_Empresa, 15, 2);
    GeraAnexo35BG(_Empresa);
    TRelatorio& r = relANX35;
    r.RestauraPadrao();
    r.Dados = &cdsBG;
    // The lines of the entity just built, in line order.
    cdsBG.setIndexFieldNames(QStringLiteral("LINHA_NUMERO"));
    // The entity filter set by GeraAnexo35BG is still on, so this tests the lines of the chosen
    // entity and not the whole table.
    if (cdsBG.IsEmpty()) {
        mensagem(MsgSemLinhas());
        return;
    }
    // A type other than 0 makes abreCliente keep the CADCLI record, so the header shows the client
    // and not the entity.
    abreCliente(1, QString());
    TClientDataSet& a = m_arquivos.CdsAssinatura;
    // Signatures follow the current row of CdsAssinatura as it stands, with no lookup by entity
    // and no dialog. A closed or empty set hides the three regions.
    const bool tem = a.Active() && !a.IsEmpty();
    r.DefineVisivel(QStringLiteral("ppRegionESQANX35"), tem && a.FieldByName("FAZ_ESQUERDA").AsBoolean());
    r.DefineVisivel(QStringLiteral("ppRegionCENANX35"), tem && a.FieldByName("FAZ_CENTRO").AsBoolean());
    r.DefineVisivel(QStringLiteral("ppRegionDIRANX35"), tem && a.FieldByName("FAZ_DIREITA").AsBoolean());
    ImprimeRelatorio(r, QString(), QStringLiteral("Anexo 35"));
}
