/*
 * Puts a stored JSON layout over a built-in report and, when a suite parameter asks for it, stamps
 * the page footers. CarregaLayoutRelatorio drives it: it resets the report, reads the variants
 * through TdmRelatorios, lets the user or a plugged-in handler choose when there are several,
 * applies the chosen one and stamps last. AplicaLayout walks the description twice with the same
 * code, first to check and then to change, which is why the helpers accept a null target. A layout
 * that fails is announced in a message box and the report goes on with its built-in layout.
 */
#include "core/report/LayoutRelatorio.h"

#include "core/DM.h"
#include "core/Dialogo.h"
#include "core/data/FDConnection.h"
#include "core/data/WorkFolder.h"
#include "core/report/Relatorio.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

using json = nlohmann::json;

// Holds the handler that replaces the chooser dialog; while it is empty, escolhe opens
// TFRelatorioImp.
std::function<QString(const QStringList&)>& escolheLayout() {
    static std::function<QString(const QStringList&)> f;
    return f;
}

// A value that is not a JSON string raises json::exception here, which AplicaLayout turns into
// std::runtime_error.
QString texto(const json& j) {
    return QString::fromStdString(j.get<std::string>());
}

// Applies one element's changes; `e` null only checks them.
void aplicaElemento(const json& d, TElemento* e) {
    if (!d.is_object())
        throw std::runtime_error("a descrição de um componente não é um objeto");
    for (auto it = d.begin(); it != d.end(); ++it) {
        const std::string& k = it.key();
        const json& v = it.value();
        if (k == "texto" || k == "fonte") {
            // The value is converted before `e` is tested, so a wrong type is found in the
            // checking pass as well. The other branches keep the same order.
            const QString t = texto(v);
            if (e)
                (k == "texto" ? e->Texto : e->Fonte) = t;
        } else if (k == "visivel" || k == "negrito") {
            const bool b = v.get<bool>();
            if (e)
                (k == "visivel" ? e->Visivel : e->Negrito) = b;
        } else if (k == "x" || k == "y" || k == "largura" || k == "altura" || k == "tamanho") {
            const double n = v.get<double>();
            // Both ends are allowed: 0 and 1000 pass, 1000.5 is refused. The one range serves
            // positions, sizes in millimetres and the font size in points.
            if (n < 0 || n > 1000)
                throw std::runtime_error("medida fora da página: " + k);
            // The chain of conditions yields the member itself, not a copy, so a single assignment
            // covers the five measures. A key added to the test above needs its own arm here, or
            // it would land in Tamanho.
            if (e)
                (k == "x"         ? e->X
                 : k == "y"       ? e->Y
                 : k == "largura" ? e->Largura
                 : k == "altura"  ? e->Altura
                                  : e->Tamanho) = n;
        } else {
            throw std::runtime_error("propriedade desconhecida: " + k);
        }
    }
}

void aplicaBanda(const json& d, TBanda* b) {
    if (!d.is_object())
        throw std::runtime_error("a descrição de uma banda não é um objeto");
    for (auto it = d.begin(); it != d.end(); ++it) {
        if (it.key() == "altura") {
            const double n = it.value().get<double>();
            // Bands have a tighter limit than elements: heights from 0 to 300 are accepted, ends
            // included.
            if (n < 0 || n > 300)
                throw std::runtime_error("altura de banda fora da página");
            if (b)
                b->Altura = n;
        } else if (it.key() == "visivel") {
            const bool v = it.value().get<bool>();
            if (b)
                b->Visivel = v;
        } else {
            throw std::runtime_error("propriedade desconhecida: " + it.key());
        }
    }
}

// Checks the whole description first (`aplica` false), then applies it, so a bad layout changes nothing.
void percorreLayout(TRelatorio& r, const json& j, bool aplica) {
    if (!j.is_object())
        throw std::runtime_error("a descrição do layout não é um objeto");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        // The text is checked in both passes but the report is touched only when `aplica` is true.
        // An unknown orientation therefore raises before any change.
        if (k == "orientacao") {
            const std::string o = it.value().get<std::string>();
            if (o != "retrato" && o != "paisagem")
                throw std::runtime_error("orientação desconhecida: " + o);
            if (aplica)
                r.Orientacao = o == "paisagem" ? QPageLayout::Landscape : QPageLayout::Portrait;
        } else if (k == "bandas" || k == "elementos") {
            if (!it.value().is_object())
                throw std::runtime_error(k + " não é um objeto");
            for (auto c = it.value().begin(); c != it.value().end(); ++c) {
                const QString nome = QString::fromStdString(c.key());
                // Names are looked up in the checking pass too, so a band or element the report
                // lacks is refused while the report is still untouched.
                if (k == "bandas") {
                    TBanda* b = r.Banda(nome);
                    if (!b)
                        throw std::runtime_error("banda desconhecida: " + c.key());
                    aplicaBanda(c.value(), aplica ? b : nullptr);
                } else {
                    TElemento* e = r.Elemento(nome);
                    if (!e)
                        throw std::runtime_error("componente desconhecido: " + c.key());
                    aplicaElemento(c.value(), aplica ? e : nullptr);
                }
            }
        } else {
            throw std::runtime_error("seção desconhecida: " + k);
        }
    }
}

// Footer stamp: program and version, date and time, user.
void carimbaRodapes(TRelatorio& r, const QString& nroScript) {
    // Builds one program line for the whole report; nroScript may be empty, which leaves nothing
    // between the last dash and the bracket. Bands of type Rodape get the stamp without a look at
    // whether they are visible.
    const QString programa = QStringLiteral("Corvella S/C Ltda. Software - (") + NomeExecutavel() +
                             QStringLiteral(" - ") + VersaoArquivoExe() + QStringLiteral(" - ") + nroScript +
                             QLatin1Char(')');
    const QDateTime agora = QDateTime::currentDateTime();
    for (TBanda& b : r.Bandas) {
        if (b.Tipo != TTipoBanda::Rodape)
            continue;
        // Raises a low footer to 10 mm and leaves a higher one alone. A footer of 6 mm gives h =
        // 10, so the program line starts at 7 and the date and user lines at 10.
        b.Altura = std::max(b.Altura, 10.0);
        const double h = b.Altura;
        // The elements are appended and nothing looks for earlier ones, so the report has to be
        // reset before it is stamped again. The date starts at 20 and is 120 wide, ending at 140,
        // where the user's name begins.
        auto rotulo = [&](const QString& nome, double tamanho, double topo, double esquerda,
                          const QString& t) {
            TElemento e;
            e.Nome = nome;
            e.Texto = t;
            e.Fonte = QStringLiteral("Roman 20cpi");
            e.Tamanho = tamanho;
            e.X = esquerda;
            e.Y = topo;
            e.Largura = 120;
            e.Altura = 3;
            b.Elementos.push_back(e);
        };
        rotulo(QStringLiteral("CarimboPrograma"), 8, h - 3, 20, programa);
        rotulo(QStringLiteral("CarimboData"), 7, h, 20, agora.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        rotulo(QStringLiteral("CarimboUsuario"), 6, h, 140, QStringLiteral("Usuário: ") + vNomeUsuario);
    }
}

} // namespace

// Parser and type errors are renamed to std::runtime_error here, while the runtime_error raised by
// the checks passes through unchanged. An empty description is a parse error too. The second pass
// stands outside the try because the same checks have already succeeded on the same data.
void AplicaLayout(TRelatorio& relatorio, const QByteArray& descricao) {
    json j;
    try {
        j = json::parse(descricao.constBegin(), descricao.constEnd());
        percorreLayout(relatorio, j, false);
    } catch (const json::exception& e) {
        throw std::runtime_error(e.what());
    }
    percorreLayout(relatorio, j, true);
}

// Only prepares the queries; CarregaLayoutRelatorio binds FORM and REPORT and opens them. ORDER BY
// NOME matters to it: the first row is the variant used when nothing is chosen. The connection is
// kept by reference and must outlive the store.
TdmRelatorios::TdmRelatorios(TFDConnection& conexao)
    : cdsFR_RELATORIO(&conexao), qrVersao(&conexao), m_conexao(conexao) {
    cdsFR_RELATORIO.setSQL(
        QStringLiteral("SELECT * FROM RB_RELATORIOS\nWHERE \nPASTA = 0 \nAND FORMULARIO =:FORM\n"
                       "AND COMPONENTE =:REPORT\nAND PADRAO = 'S'\nORDER BY NOME"));
    qrVersao.setSQL(QStringLiteral("SELECT NROSCRIPT FROM VERSAO"));
}

// Uses a query of its own, so the store's open queries are not disturbed. Trimming lets a value
// padded with blanks, such as "S  ", still compare equal to "S".
QString TdmRelatorios::Parametro(const QString& modulo, const QString& parametro) {
    TFDQuery q(&m_conexao);
    q.setSQL(
        QStringLiteral("SELECT VALOR FROM CONFIG_VORM WHERE MODULO = :MODULO AND PARAMETRO = :PARAMETRO"));
    q.ParamByName("MODULO").setAsString(modulo);
    q.ParamByName("PARAMETRO").setAsString(parametro);
    q.Open();
    return q.IsEmpty() ? QString() : q.FieldByName("VALOR").AsString().trimmed();
}

TFRelatorioImp::TFRelatorioImp(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Gerênciador de Relatórios"));
    // The flags are given in full, which leaves out the minimise and maximise buttons and asks for
    // a fixed frame.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    m_titulo = new QLabel(QStringLiteral(" Qual alteração de layout deseja usar para imprimir:"), this);
    m_titulo->setObjectName(QStringLiteral("lblTitulo"));
    layout->addWidget(m_titulo);
    lvRelatorios = new QTreeWidget(this);
    lvRelatorios->setObjectName(QStringLiteral("lvRelatorios"));
    lvRelatorios->setRootIsDecorated(false);
    lvRelatorios->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvRelatorios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvRelatorios->setHeaderLabels({QStringLiteral("Nome do Relatório"), QStringLiteral("Data/Hora")});
    layout->addWidget(lvRelatorios);
    auto* ok = new QPushButton(QStringLiteral("&Confirmar"), this);
    ok->setObjectName(QStringLiteral("BtnOk"));
    layout->addWidget(ok);
    // accept ends in done, which refuses to close without a chosen line, so the button needs no
    // test of its own.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Choosing a line closes the chooser at once.
    connect(lvRelatorios, &QTreeWidget::itemClicked, this, [this] { accept(); });
}

// The measuring waits for the show event because the lines are added after the constructor has
// run. The wider of heading and list wins: columns of 180 and 110, a frame of 1 on each side and a
// scroll bar of 17 make 309, and the layout margins come on top.
void TFRelatorioImp::showEvent(QShowEvent* e) {
    // Wide enough for the heading and for every name and date whole, with the columns side by side.
    int colunas = 0;
    for (int c = 0; c < lvRelatorios->columnCount(); ++c) {
        lvRelatorios->resizeColumnToContents(c);
        colunas += lvRelatorios->columnWidth(c);
    }
    const int lista =
        colunas + 2 * lvRelatorios->frameWidth() + lvRelatorios->verticalScrollBar()->sizeHint().width();
    const QMargins margens = layout()->contentsMargins();
    const int largura = std::max(m_titulo->sizeHint().width(), lista) + margens.left() + margens.right();
    setMinimumWidth(largura);
    if (width() < largura)
        resize(largura, height());
    QDialog::showEvent(e);
}

// A tree can have a current item that is not selected, for instance after merely receiving the
// focus, so both are required before a name counts as chosen.
QString TFRelatorioImp::Escolhido() const {
    const QTreeWidgetItem* item = lvRelatorios->currentItem();
    return item && item->isSelected() ? item->text(0) : QString();
}

// Does more than answer: when no line is chosen it also shows the reminder. closeEvent and done
// both call it and stay open on false.
bool TFRelatorioImp::podeFechar() {
    if (!Escolhido().isEmpty())
        return true;
    TPedidoDialogo p;
    p.texto = QStringLiteral("Selecione um layout deseja usar para imprimir!");
    p.titulo = QStringLiteral("Atenção");
    p.tipo = TMsgDlgType::mtInformation;
    MostraDialogo(p);
    return false;
}

void TFRelatorioImp::closeEvent(QCloseEvent* e) {
    if (podeFechar())
        QDialog::closeEvent(e);
    else
        e->ignore();
}

// OK, a click on a line and Escape all arrive here, since accept and reject both go through done.
// Skipping the base call keeps the dialog's modal loop running.
void TFRelatorioImp::done(int r) {
    if (podeFechar())
        QDialog::done(r);
}

void DefineEscolheLayout(std::function<QString(const QStringList& nomes)> escolhe) {
    escolheLayout() = std::move(escolhe);
}

QString MsgLayoutInvalido(const QString& nome, const QString& motivo) {
    // Both texts go in through a single arg call, so a "%2" inside a layout's name is not taken
    // for the place of the reason.
    return QStringLiteral("O layout gravado \"%1\" não pôde ser carregado (%2). O relatório será impresso "
                          "com o layout padrão.")
        .arg(nome, motivo);
}

namespace {

// The two lists run in parallel, datas[i] belonging to nomes[i], and must be equally long. A
// plugged-in handler sees the names only. The dialog is still alive after exec, so its selection
// can be read.
QString escolhe(const QStringList& nomes, const QStringList& datas) {
    if (escolheLayout())
        return escolheLayout()(nomes);
    TFRelatorioImp f;
    for (qsizetype i = 0; i < nomes.size(); ++i)
        new QTreeWidgetItem(f.lvRelatorios, {nomes[i], datas[i]});
    f.exec();
    return f.Escolhido();
}

// The Delphi date-time of a stored layout (days since 30/12/1899) as "DD/MM/YYYY HH:MM".
QString dataHora(double dias) {
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    // A day has 86,400,000 ms, so a fraction of 0.25 adds 21,600,000. The 0.5 makes the cast round
    // to the nearest millisecond instead of cutting off, as fractions of a day are seldom exact in
    // a double.
    return base.addMSecs(qint64(dias * 86400000.0 + 0.5)).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

} // namespace

void CarregaLayoutRelatorio(TdmRelatorios* store, const QString& nomeDono, TRelatorio& relatorio) {
    // Every load starts from the built-in layout, so stamps and changes of an earlier load never pile up.
    relatorio.RestauraPadrao();
    QString nroScript;
    if (!store) {
        return;
    }
    // Cleared before any reading, so that an error on the way or a report without variants does
    // not leave the answer of the previous load.
    store->Carregado = false;
    store->qrVersao.Close();
    store->qrVersao.Open();
    if (!store->qrVersao.IsEmpty())
        nroScript = store->qrVersao.FieldByName("NROSCRIPT").AsString();
    store->qrVersao.Close();

    TFDQuery& q = store->cdsFR_RELATORIO;
    q.Close();
    // Both search keys are sent in upper case, whatever the case of the form's and the report's
    // names.
    q.ParamByName("FORM").setAsString(nomeDono.toUpper());
    q.ParamByName("REPORT").setAsString(relatorio.Nome.toUpper());
    q.Open();
    if (!q.IsEmpty()) {
        if (q.RecordCount() > 1) {
            QStringList nomes, datas;
            for (q.First(); !q.Eof(); q.Next()) {
                nomes << q.FieldByName("NOME").AsString();
                datas << dataHora(q.FieldByName("MODIFICADO").AsFloat());
            }
            // The loop has left the cursor past the last row. Going back to the first makes an
            // empty answer mean the first variant by name.
            q.First();
            const QString nome = escolhe(nomes, datas);
            if (!nome.isEmpty())
                q.Locate(QStringLiteral("NOME"), nome);
        }
        // Read before the try so that the warning can name the layout that failed.
        const QString nome = q.FieldByName("NOME").AsString();
        try {
            AplicaLayout(relatorio, q.FieldByName("LAYOUT").AsVariant().toByteArray());
            store->Carregado = true;
        } catch (const std::exception& e) {
            relatorio.RestauraPadrao();
            TPedidoDialogo p;
            p.texto = MsgLayoutInvalido(nome, QString::fromStdString(e.what()));
            p.tipo = TMsgDlgType::mtWarning;
            p.titulo = TituloDialogo(p.tipo);
            MostraDialogo(p);
        }
    }
    q.Close();

    // Without the main data module the report counts as belonging to CONTAS. For modules other
    // than CONTAS and COMPRAS the parameter is not even read, and nothing is stamped.
    const QString modulo = DM ? DM->GET_MODULO() : QStringLiteral("CONTAS");
    bool carimba = false;
    if (modulo == u"CONTAS" || modulo == u"COMPRAS")
        carimba = store->Parametro(modulo, QStringLiteral("IMP_USER_DT_RPE")) == u"S";
    // Stamping comes after the layout because it is placed by the footer height that the layout
    // may have changed.
    if (carimba)
        carimbaRodapes(relatorio, nroScript);
}

QString VersaoArquivoExe() {
    // The version is a string literal fixed when the program is built; nothing is read from the
    // executable at run time.
    return QStringLiteral(VORM_VERSION);
}
