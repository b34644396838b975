#include "app/Principal.h"

#include "app/ZylModulo.h"
#include "core/DM.h"
#include "core/Dialogo.h"
#include "core/IFluxoVorm.h"
#include "core/RotinasGerais.h"
#include "core/data/FileCase.h"
#include "core/data/Interposer.h"
#include "core/data/WorkFolder.h"
#include "core/frmAppException.h"
#include "core/ui/BlockUI.h"
#include "core/ui/FocusColor.h"
#include "core/ui/TelasRegistradas.h"
#include "generators/common/GeradorBase.h"
#include "generators/tela/frmGerador.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QThreadPool>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

const QColor kFundo(236, 233, 216);
const QString kEmpresa = QStringLiteral("VORM Sistemas");

// Rounded panel colours, the darker one under the mouse; the keyboard focus shows as a white frame
// (the border is always there, so the caption does not move when the focus arrives).
QString estiloPainel() {
    return QStringLiteral("QPushButton { background-color: %1; color: white; border: 2px solid %1;"
                          " border-radius: 3px; padding: 6px; }"
                          "QPushButton:hover { background-color: %2; border-color: %2; }"
                          "QPushButton:focus { border-color: white; }")
        .arg(TFrmPrincipal::CorPainel().name(), TFrmPrincipal::CorPainelDestacado().name());
}

QPushButton* painelNavegacao(const QString& texto, const QString& nome, QWidget* pai) {
    auto* p = new QPushButton(texto, pai);
    p->setObjectName(nome);
    p->setProperty("Tag", 20);
    p->setCursor(Qt::PointingHandCursor);
    p->setFocusPolicy(Qt::StrongFocus);
    p->setAutoDefault(false);
    p->setStyleSheet(estiloPainel());
    return p;
}

// Stands in for the generator screen of an exercise band until that screen is registered.
QWidget* telaProvisoria(int exercicioTela, int exercicioCliente, QWidget* pai) {
    auto* w = new QWidget(pai);
    w->setObjectName(QStringLiteral("TelaGeradorProvisoria"));
    w->setProperty("exercicioTela", exercicioTela);
    w->setWindowTitle(QStringLiteral("Gerador de Arquivos %1").arg(exercicioTela));
    auto* l = new QVBoxLayout(w);
    auto* texto = new QLabel(QStringLiteral("Gerador de Arquivos do exercício %1 (exercício da base: %2) "
                                            "ainda não disponível nesta versão.")
                                 .arg(exercicioTela)
                                 .arg(exercicioCliente),
                             w);
    texto->setAlignment(Qt::AlignCenter);
    l->addWidget(texto);
    return w;
}

} // namespace

QColor TFrmPrincipal::CorPainel() {
    return QColor(0, 168, 168);
}

QColor TFrmPrincipal::CorPainelDestacado() {
    return QColor(0, 155, 155);
}

TFrmPrincipal::TFrmPrincipal(const TfrmZylModulo& usuario, QWidget* parent)
    : QMainWindow(parent), Crip(chaveCriptografia(ChaveCriptografia::Padrao)) {
    setObjectName(QStringLiteral("FrmPrincipal"));
    // The kit's boxes darken this window; the focused field of every form turns pale green.
    DefineFormPrincipal(this);
    auto* foco = new TEvFocusColor(this);
    foco->setObjectName(QStringLiteral("EvFocusColor1"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    foco->SetColor(TEvFocusColor::MoneyGreen());
    foco->SetFont(tahoma);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kFundo);
    setPalette(pal);

    // Banner with the module's picture and the exit button.
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(71);
    Panel2->setStyleSheet(QStringLiteral("#Panel2 { background-color: #008080; }"));
    Image1 = new QLabel(QStringLiteral("VORM - Prestação de Contas TCE-RO"), Panel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setStyleSheet(QStringLiteral("color: white; font-size: 18pt; font-weight: bold;"));
    auto* panel4 = new QWidget(Panel2);
    panel4->setObjectName(QStringLiteral("Panel4"));
    panel4->setFixedWidth(52);
    panel4->setStyleSheet(QStringLiteral("#Panel4 { background-color: black; }"));
    SbSair = new QToolButton(panel4);
    SbSair->setObjectName(QStringLiteral("SbSair"));
    SbSair->setProperty("Tag", 99);
    SbSair->setAutoRaise(true);
    SbSair->setText(QStringLiteral("Sair"));
    SbSair->setToolTip(QStringLiteral("Sair"));
    // The raised look under the mouse would paint a light panel behind the white caption.
    SbSair->setStyleSheet(
        QStringLiteral("QToolButton { color: white; background-color: black; border: none; }"
                       "QToolButton:hover { color: white; background-color: #404040; }"
                       "QToolButton:pressed { background-color: #606060; }"
                       "QToolButton:focus { border: 1px solid white; }"));
    auto* l4 = new QVBoxLayout(panel4);
    l4->addWidget(SbSair);
    auto* lb = new QHBoxLayout(Panel2);
    lb->setContentsMargins(8, 0, 0, 0);
    lb->addWidget(Image1, 1);
    lb->addWidget(panel4);

    // Navigation: one group open at a time.
    RzGroupBar2 = new QToolBox(this);
    RzGroupBar2->setObjectName(QStringLiteral("RzGroupBar2"));
    RzGroupBar2->setFixedWidth(165);
    auto* grupoGerador = new QWidget(RzGroupBar2);
    grupoGerador->setObjectName(QStringLiteral("RzGroup5"));
    PnGerar = painelNavegacao(QStringLiteral("Gerar Arquivos"), QStringLiteral("PnGerar"), grupoGerador);
    auto* lg = new QVBoxLayout(grupoGerador);
    lg->addWidget(PnGerar);
    lg->addStretch();
    auto* grupoConfig = new QWidget(RzGroupBar2);
    grupoConfig->setObjectName(QStringLiteral("RzGroup1"));
    PnEntidades = painelNavegacao(QStringLiteral("Entidades"), QStringLiteral("PnEntidades"), grupoConfig);
    SBResponsavel = new QToolButton(grupoConfig);
    SBResponsavel->setObjectName(QStringLiteral("SBResponsavel"));
    SBResponsavel->setText(QStringLiteral("Responsáveis"));
    SBResponsavel->setToolButtonStyle(Qt::ToolButtonTextOnly);
    SBResponsavel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* lc = new QVBoxLayout(grupoConfig);
    lc->addWidget(PnEntidades);
    lc->addWidget(SBResponsavel);
    lc->addStretch();
    RzGroupBar2->addItem(grupoGerador, QStringLiteral("Gerador XML"));
    RzGroupBar2->addItem(grupoConfig, QStringLiteral("Configurações"));
    RzGroupBar2->setCurrentIndex(0);
    connect(PnGerar, &QPushButton::clicked, this, &TFrmPrincipal::PnGerarClick);
    connect(PnEntidades, &QPushButton::clicked, this, &TFrmPrincipal::PnEntidadesClick);
    // The group headers open with the keyboard too, so "Entidades" can be reached; the style draws
    // no focus on them, the frame says which one has it.
    RzGroupBar2->setStyleSheet(QStringLiteral("QToolBox::tab:focus { border: 2px solid #008080; }"));
    for (QAbstractButton* cabecalho : RzGroupBar2->findChildren<QAbstractButton*>())
        if (cabecalho->parent() == RzGroupBar2)
            cabecalho->setFocusPolicy(Qt::StrongFocus);
    connect(SBResponsavel, &QToolButton::clicked, this, &TFrmPrincipal::SBResponsavelClick);
    connect(SbSair, &QToolButton::clicked, this, &TFrmPrincipal::SbSairClick);

    // Work area: the background while no generator screen is open.
    Centro = new QStackedWidget(this);
    PCenter = new QWidget(Centro);
    PCenter->setObjectName(QStringLiteral("PCenter"));
    PCenter->setAutoFillBackground(true);
    PCenter->setPalette(pal);
    AreaFilhos = new QMdiArea(Centro);
    AreaFilhos->setObjectName(QStringLiteral("AreaFilhos"));
    AreaFilhos->setBackground(kFundo);
    Centro->addWidget(PCenter);
    Centro->addWidget(AreaFilhos);
    Centro->setCurrentWidget(PCenter);

    auto* central = new QWidget(this);
    auto* lh = new QHBoxLayout;
    lh->setContentsMargins(0, 0, 0, 0);
    lh->addWidget(RzGroupBar2);
    lh->addSpacing(9); // PLeft
    lh->addWidget(Centro, 1);
    lh->addSpacing(9); // PRight
    auto* lv = new QVBoxLayout(central);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(0);
    lv->addWidget(Panel2);
    lv->addLayout(lh, 1);
    setCentralWidget(central);

    // Status bar: company, two empty panes, clock, user, company.
    auto* sts = statusBar();
    sts->setObjectName(QStringLiteral("StsMain"));
    sts->addWidget(new QLabel(kEmpresa, sts), 1);
    sts->addWidget(new QLabel(sts)); // Exerc
    sts->addWidget(new QLabel(sts)); // vrs
    Relogio = new QLabel(sts);
    Relogio->setObjectName(QStringLiteral("Relogio"));
    sts->addPermanentWidget(Relogio);
    RzUser = new QLabel(sts);
    RzUser->setObjectName(QStringLiteral("RzUser"));
    sts->addPermanentWidget(RzUser);
    sts->addPermanentWidget(new QLabel(kEmpresa, sts)); // CLI
    auto atualizaRelogio = [this] {
        Relogio->setText(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    };
    atualizaRelogio();
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, atualizaRelogio);
    timer->start(100);

    setWindowTitle(TituloJanela());
    // The window opens on what the user comes for; "Sair" is one Shift+Tab away.
    PnGerar->setFocus();
    try {
        CarregaUsuario(usuario);
    } catch (...) {
        // As any error of a form's creation: reported, and the window is still built.
        TfrmAppException::Instancia().AppException(std::current_exception());
    }
    IniciaFluxo();
}

TFrmPrincipal::~TFrmPrincipal() = default;

QString TFrmPrincipal::ArquivoMarcador() {
    return FileCase::find(PastaTrabalho(),
                          QStringLiteral("%1_%2.exe").arg(QStringLiteral("ramox8_zi72")).arg(2024));
}

QString TFrmPrincipal::VersaoArquivo() {
    return VersaoExe();
}

QString TFrmPrincipal::TituloJanela() {
    const QFileInfo marcador(ArquivoMarcador());
    if (!marcador.exists())
        return {};
    return QStringLiteral("VORM 8.0 - MÓDULO TCE-RO - Atualizado dia ") +
           marcador.lastModified().toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
           QStringLiteral("   Versão : ") + VersaoArquivo();
}

void TFrmPrincipal::CarregaUsuario(const TfrmZylModulo& usuario) {
    vChaveUsuario = usuario.Codigo();
    vLoginUsuario = usuario.Login();
    vSenhaUsuario = usuario.Senha();
    vNomeUsuario = usuario.Nome();
    RzUser->setText(vNomeUsuario);
    if (DM)
        DM->Crip.SetText(vChaveUsuario);

    if (Interposer::SegundoArgumentoEhChave() || vNomeUsuario == LoginAdministrador() ||
        vChaveUsuario.isEmpty() || !DM)
        return;

    Crip.SetText(vChaveUsuario);
    TFDQuery& q = DM->qrAtualiza;
    q.Close();
    q.setSQL(QStringLiteral("SELECT CODIGO, PERMISSAO FROM SENHA WHERE CODIGO = :CODIGO"));
    q.ParamByName(u"CODIGO").setValue(Crip.CriptoBin());
    q.Open();
    // No row: both stay empty, nothing is reported.
    vCodigoUsuario = q.IsEmpty() ? QString() : q.FieldByName(u"CODIGO").AsString();
    Crip.SetCriptoBin(q.IsEmpty() ? QString() : q.FieldByName(u"PERMISSAO").AsString());
    q.Close();
}

void TFrmPrincipal::IniciaFluxo() {
    // Everything the task needs is copied here; it only publishes its result.
    const TFabricaFluxoVorm fabrica = FabricaFluxoVorm();
    if (!fabrica)
        return;
    const QString dataBase = DM ? DM->Conexao.DatabaseName : QString();
    const QString login = vLoginUsuario;
    const QString senha = vSenhaUsuario;
    QThreadPool::globalInstance()->start([fabrica, dataBase, login, senha] {
        try {
            DefineFluxoVorm(fabrica(dataBase, login, senha));
        } catch (...) {
            // no document-flow integration this run
        }
    });
}

void TFrmPrincipal::closeEvent(QCloseEvent* evento) {
    if (!FechaFilho()) {
        evento->ignore();
        return;
    }
    QMainWindow::closeEvent(evento);
}

bool TFrmPrincipal::FechaFilho() {
    if (!m_filho)
        return true;
    QMdiSubWindow* filho = m_filho;
    m_filho = nullptr;
    // A generator screen refuses to close while its run is going: it must outlive the run.
    if (!filho->close()) {
        m_filho = filho;
        return false;
    }
    AreaFilhos->removeSubWindow(filho);
    delete filho;
    return true;
}

void TFrmPrincipal::PnGerarClick() {
    if (m_filho && m_filho->isVisible() && !FechaFilho())
        return;
    if (!DM)
        return;
    setUpdatesEnabled(false);
    try {
        const int exercicio = DM->qrCliente.FieldByName(u"MEXER").AsInteger();
        const int faixa = ExercicioTelaGerador(exercicio);
        const TFabricaTelaGerador fabrica = TelaGeradorRegistrada(faixa);
        QWidget* tela = fabrica ? fabrica(AreaFilhos) : telaProvisoria(faixa, exercicio, AreaFilhos);
        m_filho = AreaFilhos->addSubWindow(tela);
        m_filho->setAttribute(Qt::WA_DeleteOnClose);
        // Closed by its own close button: the background comes back.
        connect(m_filho, &QObject::destroyed, this, [this] {
            if (!m_filho)
                Centro->setCurrentWidget(PCenter);
        });
        Centro->setCurrentWidget(AreaFilhos);
        m_filho->showMaximized();
    } catch (...) {
        setUpdatesEnabled(true);
        throw;
    }
    setUpdatesEnabled(true);
}

void TFrmPrincipal::PnEntidadesClick() {
    if (const TFabricaCadastro fabrica = TelaCadastroRegistrada(TCadastro::Entidades)) {
        std::unique_ptr<QDialog> tela(fabrica(this));
        tela->exec();
    }
}

void TFrmPrincipal::SBResponsavelClick() {
    if (const TFabricaCadastro fabrica = TelaCadastroRegistrada(TCadastro::Responsaveis)) {
        std::unique_ptr<QDialog> tela(fabrica(this));
        tela->exec();
    }
}

void TFrmPrincipal::Encerra() {
    // A dialog's own loop runs below this call: it is closed first, and the rest is done once
    // control is back in the loop beneath it.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialogo = qobject_cast<QDialog*>(modal))
            dialogo->reject();
        else
            modal->close();
        QTimer::singleShot(0, this, &TFrmPrincipal::Encerra);
        return;
    }
    // A run must end before its screen may close; the stop flag ends it after the layout in hand.
    auto* tela = m_filho ? qobject_cast<TFrmGerador*>(m_filho->widget()) : nullptr;
    if (tela && tela->EmExecucao()) {
        tela->dmGerador().setParar(true);
        QTimer::singleShot(100, this, &TFrmPrincipal::Encerra);
        return;
    }
    if (!FechaFilho()) {
        QTimer::singleShot(100, this, &TFrmPrincipal::Encerra);
        return;
    }
    Centro->setCurrentWidget(PCenter);
    emit Terminar();
}

void TFrmPrincipal::SbSairClick() {
    if (m_filho && m_filho->isVisible()) {
        if (FechaFilho())
            Centro->setCurrentWidget(PCenter);
        return;
    }
    TPedidoDialogo p;
    p.texto = QStringLiteral("Deseja sair do Sistema?");
    p.titulo = QStringLiteral("Atenção");
    p.tipo = TMsgDlgType::mtCustom;
    p.botoes = mbYesNo;
    p.padrao = mrNo;
    p.comIcone = false;
    if (MostraDialogo(p) == mrYes)
        emit Terminar();
}
