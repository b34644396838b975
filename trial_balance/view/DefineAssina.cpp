/*
 * Lets the user edit the left, centre and right signatures of one entity or budget unit. FormShow
 * fills the entity list, loads the stored file into the shared dataset m_arquivos.CdsAssinatura
 * and copies the matching row into the widgets. Picking an entity or unit changes the key in
 * VarCodEMP and VarCodUNIDADE, reloads the file and refills the widgets, so unconfirmed edits are
 * dropped. Picking a role fills one side from TABEMPRESA, and no edit reaches the file until
 * BtnConfirmaClick writes the row of the current key.
 */
#include "trial_balance/view/DefineAssina.h"
#include "trial_balance/view/SlotProtegido.h"

#include "core/Caminho.h"
#include "core/DMArquivos.h"
#include "core/RotinasGerais.h"
#include "core/data/CadCli.h"
#include "core/data/FDQuery.h"
#include "core/text/TextHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const kArquivo = "ASSINATURA_RELATORIO.XML";

// A line edit that turns typed text into capitals. A maximo of 0 sets no limit and leaves Qt's
// default length.
QLineEdit* editMaiusculo(QWidget* pai, const QString& nome, int maximo) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    if (maximo > 0)
        e->setMaxLength(maximo);
    // textEdited fires for the user's typing but not for setText, so the handler does not call
    // itself. setText moves the cursor to the end, hence the saved position: without it, a letter
    // typed in the middle of a name would send the next one to the end.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
    return e;
}

} // namespace

TFDefineAssina::TFDefineAssina(TFDConnection& conexao, TDMArquivos& arquivos, TCadCli& cadCli,
                               QWidget* parent)
    : TForm(parent), m_conexao(conexao), m_arquivos(arquivos), m_cadCli(cadCli) {
    setObjectName(QStringLiteral("FDefineAssina"));
    setWindowTitle(QStringLiteral("Definições de Assinaturas para os Relatórios"));
    m_arquivo = Caminho(QStringLiteral("D")) + QLatin1String(kArquivo);

    auto* raiz = new QVBoxLayout(this);
    auto* topo = m_topo = new QFormLayout;
    cboEmp = new QComboBox(this);
    cboEmp->setObjectName(QStringLiteral("cboEmp"));
    topo->addRow(QStringLiteral("Entidade:"), cboEmp);
    checkUnidade = new QCheckBox(QStringLiteral("Informar Unidade"), this);
    checkUnidade->setObjectName(QStringLiteral("checkUnidade"));
    topo->addRow(checkUnidade);
    panelUnidade = new QWidget(this);
    panelUnidade->setObjectName(QStringLiteral("panelUnidade"));
    auto* unidade = new QFormLayout(panelUnidade);
    unidade->setContentsMargins(0, 0, 0, 0);
    cboUnidade = new QComboBox(panelUnidade);
    cboUnidade->setObjectName(QStringLiteral("cboUnidade"));
    unidade->addRow(QStringLiteral("Unidade:"), cboUnidade);
    topo->addRow(panelUnidade);
    raiz->addLayout(topo);
    // Both hidden from the start, so the window's first size leaves no room for them.
    topo->setRowVisible(checkUnidade, false);
    topo->setRowVisible(panelUnidade, false);

    auto* paineis = new QHBoxLayout;
    const char* const codigos[] = {"ESQ", "CEN", "DIR"};
    const char* const sufixos[] = {"ESQUERDA", "CENTRO", "DIREITA"};
    const char* const titulos[] = {"Assinatura da Esquerda", "Assinatura do Centro", "Assinatura da Direita"};
    // codigo goes into the object names and picks the side in MostraAssinatura and
    // RedefineAssinatura; sufixo completes the dataset field names, as in "FAZ_" + "ESQUERDA".
    for (int i = 0; i < 3; ++i) {
        Lado& l = m_lados[i];
        l.codigo = QString::fromLatin1(codigos[i]);
        l.sufixo = QString::fromLatin1(sufixos[i]);
        auto* grupo = new QGroupBox(QString::fromLatin1(titulos[i]), this);
        auto* f = new QFormLayout(grupo);
        l.mostra = new QCheckBox(QStringLiteral("Mostrar Assinatura no Relatorio"), grupo);
        l.mostra->setObjectName(QStringLiteral("check") + l.codigo);
        l.mostra->setChecked(true);
        f->addRow(l.mostra);
        l.cargo = new QComboBox(grupo);
        l.cargo->setObjectName(QStringLiteral("ComboTipo") + l.codigo);
        // The empty first item means no role, so a role sits one place lower than in Cargos():
        // CONTADOR is index 1 there and item 2 here.
        l.cargo->addItem(QString());
        l.cargo->addItems(Cargos());
        f->addRow(QStringLiteral("Redefinir para:"), l.cargo);
        l.nome = editMaiusculo(grupo, QStringLiteral("edNome") + l.codigo, 46);
        f->addRow(QStringLiteral("Nome:"), l.nome);
        l.funcao = editMaiusculo(grupo, QStringLiteral("edCargo") + l.codigo, 46);
        f->addRow(QStringLiteral("Cargo:"), l.funcao);
        l.cpf = editMaiusculo(grupo, QStringLiteral("edCPF") + l.codigo, 0);
        f->addRow(QStringLiteral("CPF:"), l.cpf);
        paineis->addWidget(grupo);
        // Copied for the lambda, which runs long after this pass of the loop has ended.
        const QString codigo = l.codigo;
        QComboBox* lista = l.cargo;
        // activated reports only a choice made by the user. The setCurrentIndex calls in
        // MostraAssinatura therefore do not start RedefineAssinatura and overwrite the stored
        // names.
        connect(l.cargo, &QComboBox::activated, this, [this, codigo, lista] {
            SlotProtegido([&] { RedefineAssinatura(codigo, lista->currentText()); });
        });
    }
    raiz->addLayout(paineis);

    auto* botoes = new QHBoxLayout;
    auto* confirma = new QPushButton(QStringLiteral("Confirmar"), this);
    confirma->setObjectName(QStringLiteral("BtnConfirma"));
    auto* fecha = new QPushButton(QStringLiteral("Fechar"), this);
    fecha->setObjectName(QStringLiteral("RzBitBtn3"));
    botoes->addStretch();
    botoes->addWidget(confirma);
    botoes->addWidget(fecha);
    raiz->addLayout(botoes);

    connect(cboEmp, &QComboBox::activated, this, [this] { SlotProtegido([this] { cboEmpChange(); }); });
    connect(cboUnidade, &QComboBox::activated, this,
            [this] { SlotProtegido([this] { cboUnidadeChange(); }); });
    connect(checkUnidade, &QCheckBox::clicked, this, [this] { checkUnidadeClick(); });
    connect(confirma, &QPushButton::clicked, this, [this] { SlotProtegido([this] { BtnConfirmaClick(); }); });
    connect(fecha, &QPushButton::clicked, this, &QDialog::close);
}

// The dataset belongs to m_arquivos, which must still exist when the form is destroyed. Closing it
// here leaves no signatures loaded for other users of that object.
TFDefineAssina::~TFDefineAssina() {
    m_arquivos.CdsAssinatura.Close();
}

const QStringList& TFDefineAssina::Cargos() {
    // The order matters twice: RadicalCargo pairs it with its own array by index, and the stored
    // TIPO_ fields hold positions of the list built from it. Inserting or moving a role changes
    // the meaning of files already saved.
    static const QStringList cargos = {QStringLiteral("AUTORIDADE"), QStringLiteral("CONTADOR"),
                                       QStringLiteral("TESOUREIRO"), QStringLiteral("AUTORIZADOR DE DESPESA"),
                                       QStringLiteral("SECRETÁRIO DE FINANÇAS")};
    return cargos;
}

QString TFDefineAssina::RadicalCargo(const QString& cargo) {
    // Parallel to Cargos(), so a new role needs an entry at the same index in both. TESOUREIRO is
    // index 2 and gives "TESOU"; a text that is not in the list gives an empty stem.
    static const char* const radicais[] = {"AUTORID", "CONT", "TESOU", "ORDENA", "FINAN"};
    const int i = int(Cargos().indexOf(cargo));
    return i < 0 ? QString() : QString::fromLatin1(radicais[i]);
}

QString TFDefineAssina::CodigoDoItem(const QString& item) {
    // A space in second place marks a one-digit number: "0 - CONSOLIDADO" yields "0", while "05 -
    // X" yields "05". The trip through toInt then drops the leading zero, giving "5", the form
    // compared with COD_EMPRESA.
    const QString numero = item.size() >= 2 && item.at(1) != u' ' ? item.left(2) : item.left(1);
    return QString::number(ZerosEsquerda(numero, 4).toInt());
}

void TFDefineAssina::CriaAssinaturas(TClientDataSet& cds) {
    TDMArquivos::CriaAssinaturas(cds);
    // Units came later than the stored file's first fields: the column is added after them.
    QList<TFieldDef> campos = cds.FieldDefs();
    // When the base definition already brings the unit column, the dataset is left as it was
    // created.
    if (cds.FindField(u"CODLO"))
        return;
    // The definitions were copied beforehand because they are cleared here. Rebuilding the list
    // puts CODLO right after COD_EMPRESA, with the other fields in their former order.
    cds.Close();
    cds.ClearFieldDefs();
    for (const TFieldDef& f : campos) {
        cds.AddFieldDef(f.Name, f.DataType, f.Size, f.Required);
        if (f.Name == u"COD_EMPRESA")
            cds.AddFieldDef(QStringLiteral("CODLO"), TFieldType::ftString, 6);
    }
    cds.CreateDataSet();
}

// Reloads the shared dataset from the stored file, discarding whatever it held. When there is no
// file yet, an empty one is created and saved, so later loads find it.
void TFDefineAssina::carregaGuardadas() {
    TClientDataSet& cds = m_arquivos.CdsAssinatura;
    // A filter left on the shared dataset would hide rows from localizaLinha, and confirming would
    // then append a second row for the same key.
    cds.setFilter(QString());
    cds.setFiltered(false);
    cds.Close();
    if (m_arquivos.XML_DB_EXISTE(m_arquivo)) {
        m_arquivos.LOAD_XML_DB(cds, m_arquivo);
        if (!cds.FindField(u"CODLO")) {
            cds.Close();
            // FormShow recognises a file without units by the word CODLO in this message, so the
            // name must stay in the text. The dataset is closed first, so that later calls see it
            // as inactive and load again.
            throw std::runtime_error("Field 'CODLO' not found");
        }
    } else {
        CriaAssinaturas(cds);
        m_arquivos.SAVE_XML_DB(cds, m_arquivo);
    }
}

// Copies the old rows into a dataset that has CODLO and saves it over the same file. Both datasets
// are local, so the shared one stays closed until the next call that needs it loads the new file.
void TFDefineAssina::converteSemUnidade() {
    TClientDataSet antigo;
    antigo.Name = QStringLiteral("CDSASSINATURAold");
    m_arquivos.LOAD_XML_DB(antigo, m_arquivo);
    TClientDataSet nova;
    nova.Name = QStringLiteral("cdsassinaturaNova");
    CriaAssinaturas(nova);
    antigo.First();
    CopiaRegistros(antigo, nova);
    m_arquivos.SAVE_XML_DB(nova, m_arquivo);
}

void TFDefineAssina::showEvent(QShowEvent* event) {
    TForm::showEvent(event);
    // A show event can come again after the window was hidden. Running FormShow a second time
    // would reset the chosen entity and the typed text.
    if (!m_mostrado) {
        m_mostrado = true;
        SlotProtegido([this] { FormShow(); });
    }
}

void TFDefineAssina::CarregaEntidades() {
    TFDQuery q(&m_conexao);
    q.Open(QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA"));
    cboEmp->clear();
    if (!q.IsEmpty()) {
        // Items start with the number followed by a space, which CodigoDoItem relies on to read
        // the key back. With no entities in the table, the list stays empty, without the
        // consolidated item.
        cboEmp->addItem(QStringLiteral("0 - CONSOLIDADO"));
        for (q.First(); !q.Eof(); q.Next())
            cboEmp->addItem(q.FieldByName(u"EMPRESA").AsString() + QStringLiteral(" - ") +
                            q.FieldByName(u"NOME").AsString());
    }
    q.Close();
}

void TFDefineAssina::FormShow() {
    mostraLinha(panelUnidade, false);
    CarregaEntidades();
    cboEmp->setCurrentIndex(0);
    // Set by hand because setCurrentIndex does not emit activated, so cboEmpChange does not run
    // for the first item.
    VarCodEMP = QStringLiteral("0");
    try {
        carregaGuardadas();
    } catch (const std::exception& e) {
        const QString erro = QString::fromUtf8(e.what());
        // A missing unit column is mended without asking, since the rows can be kept. Other load
        // errors lead to the question below, because the way out there is to delete the file.
        if (erro.toUpper().contains(u"CODLO")) {
            converteSemUnidade();
            return;
        }
        TPedidoDialogo p;
        p.texto =
            QStringLiteral("Ocorreu um problema ao tentar carregar as assinaturas!\rErro:") + erro +
            QStringLiteral("\rDeseja que o sistema apague as assinaturas atuais para corrigir o problema?");
        p.titulo = QStringLiteral("Atenção");
        p.tipo = TMsgDlgType::mtConfirmation;
        p.botoes = mbYesNo;
        // No is the default button, so pressing Enter by habit does not delete the signatures.
        p.padrao = mrNo;
        // Any answer but Yes leaves the stored file as it is and the widgets unfilled.
        if (MostraDialogo(p) != mrYes)
            return;
        // The broken file goes first, then an empty dataset with the current fields is saved in
        // its place. MostraAssinatura below finds no row in it and clears the three sides.
        m_arquivos.XML_DB_DELETE(m_arquivo);
        CriaAssinaturas(m_arquivos.CdsAssinatura);
        m_arquivos.SAVE_XML_DB(m_arquivos.CdsAssinatura, m_arquivo);
        TPedidoDialogo aviso;
        aviso.texto = QStringLiteral("As assinaturas foram apagadas para tentar corrigir o problema! Informe "
                                     "novamente as assinaturas!");
        aviso.titulo = QStringLiteral("Atenção");
        aviso.tipo = TMsgDlgType::mtWarning;
        MostraDialogo(aviso);
    }
    MostraAssinatura();
}

void TFDefineAssina::cboEmpChange() {
    VarCodEMP = CodigoDoItem(cboEmp->currentText());
    carregaGuardadas();
    MostraAssinatura();
    // Read before the rows change: once the option's row is hidden, isVisible would return false
    // and the user's choice would be lost.
    const bool unidade = checkUnidade->isChecked() && checkUnidade->isVisible();
    mostraLinha(checkUnidade, false);
    mostraLinha(panelUnidade, unidade);
    if (cboEmp->currentIndex() > 0)
        CarregaUnidades();
}

void TFDefineAssina::CarregaUnidades() {
    mostraLinha(panelUnidade, false);
    // Signatures per budget unit exist only for the court of RR.
    if (m_cadCli.Estado().trimmed().toUpper() != u"RR")
        return;
    mostraLinha(checkUnidade, true);
    // The panel follows the check box, which keeps its state from one entity to the next.
    mostraLinha(panelUnidade, checkUnidade->isChecked());
    if (VarCodEMP.isEmpty())
        return;
    TFDQuery q(&m_conexao);
    q.setSQL(
        QStringLiteral("SELECT DISTINCT TABUNIDADE.CODLO , TABUNIDADE.NOME FROM TABUNIDADE INNER JOIN DESDIS "
                       "ON DESDIS.FK_TABUNIDADE=TABUNIDADE.PK_TABUNIDADE WHERE DESDIS.EXTRA='N' AND "
                       "EMPRESA=:EMPRESA ORDER BY 1"));
    // The entity number is bound as a parameter and so never becomes part of the SQL text.
    q.ParamByName(u"EMPRESA").setAsString(VarCodEMP);
    q.Open();
    cboUnidade->clear();
    if (!q.IsEmpty()) {
        cboUnidade->addItem(QStringLiteral(" ASSUME ASSINATURA DA ENTIDADE"));
        for (q.First(); !q.Eof(); q.Next())
            cboUnidade->addItem(q.FieldByName(u"CODLO").AsString() + QStringLiteral(" - ") +
                                q.FieldByName(u"NOME").AsString());
    }
    q.Close();
}

void TFDefineAssina::cboUnidadeChange() {
    // Six characters is the size given to CODLO in CriaAssinaturas, so the start of the item is
    // taken as the unit key.
    VarCodUNIDADE = cboUnidade->currentText().left(6).trimmed();
    carregaGuardadas();
    MostraAssinatura();
}

void TFDefineAssina::checkUnidadeClick() {
    mostraLinha(panelUnidade, checkUnidade->isChecked());
}

void TFDefineAssina::mostraLinha(QWidget* linha, bool visivel) {
    // Without this test, each call would resize the window even when nothing changed, undoing a
    // size set by the user.
    if (m_topo->isRowVisible(linha) == visivel)
        return;
    m_topo->setRowVisible(linha, visivel);
    if (isVisible())
        adjustSize();
}

// Leaves the dataset on the row found, and callers read or edit that current row straight away.
// Both parts of the key are compared as text, so "5" and "05" would be different entities. On
// false the cursor is at the end.
bool TFDefineAssina::localizaLinha() {
    TClientDataSet& cds = m_arquivos.CdsAssinatura;
    for (cds.First(); !cds.Eof(); cds.Next())
        if (cds.FieldByName(u"COD_EMPRESA").AsString() == VarCodEMP &&
            cds.FieldByName(u"CODLO").AsString() == VarCodUNIDADE)
            return true;
    return false;
}

void TFDefineAssina::MostraAssinatura(const QString& lado) {
    TClientDataSet& cds = m_arquivos.CdsAssinatura;
    // The dataset may be closed after a conversion or a failed load, so it is opened before the
    // search.
    if (!cds.Active())
        carregaGuardadas();
    const bool achou = localizaLinha();
    const bool todos = SoEspacos(lado);
    for (Lado& l : m_lados) {
        if (!todos && l.codigo != lado)
            continue;
        if (achou) {
            l.mostra->setChecked(cds.FieldByName(QStringLiteral("FAZ_") + l.sufixo).AsBoolean());
            l.nome->setText(cds.FieldByName(QStringLiteral("NOME_") + l.sufixo).AsString());
            l.funcao->setText(cds.FieldByName(QStringLiteral("CARGO_") + l.sufixo).AsString());
            l.cpf->setText(cds.FieldByName(QStringLiteral("CPF_") + l.sufixo).AsString());
            // With a single side, the role list is left alone: the call then comes from the user's
            // own choice in that list, and changing it would undo that choice.
            if (todos)
                l.cargo->setCurrentIndex(cds.FieldByName(QStringLiteral("TIPO_") + l.sufixo).AsInteger());
        } else {
            // An entity or unit with no stored row starts with the side shown and its texts blank,
            // so nothing from the previous key remains.
            l.mostra->setChecked(true);
            l.nome->clear();
            l.funcao->clear();
            l.cpf->clear();
            if (todos)
                l.cargo->setCurrentIndex(0);
        }
    }
}

void TFDefineAssina::RedefineAssinatura(const QString& lado, const QString& cargo) {
    // Choosing the empty item goes back to the stored signature of that side.
    if (SoEspacos(cargo)) {
        MostraAssinatura(lado);
        return;
    }
    TFDQuery q(&m_conexao);
    q.setSQL(QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
    q.ParamByName(u"EMPRESA").setAsString(VarCodEMP);
    q.Open();
    // Without a TABEMPRESA row for the current entity there is nothing to copy, so the side shows
    // its stored values again.
    if (q.IsEmpty()) {
        q.Close();
        MostraAssinatura(lado);
        return;
    }
    const QString radical = RadicalCargo(cargo);
    // The accountant's position column is spelled out in full.
    const QString colunaCargo =
        radical == u"CONT" ? QStringLiteral("CARGO_CONTADOR") : QStringLiteral("CARGO_") + radical;
    // A column that the table does not have gives an empty text instead of an error, so a role may
    // lack a CPF column, for instance.
    auto coluna = [&q](const QString& nome) {
        TField* f = q.FindField(nome);
        return f ? f->AsString() : QString();
    };
    for (Lado& l : m_lados)
        if (l.codigo == lado) {
            l.nome->setText(coluna(QStringLiteral("NOME_") + radical));
            l.funcao->setText(coluna(colunaCargo));
            l.cpf->setText(coluna(QStringLiteral("CPF_") + radical));
        }
    q.Close();
}

void TFDefineAssina::BtnConfirmaClick() {
    TClientDataSet& cds = m_arquivos.CdsAssinatura;
    if (!cds.Active())
        carregaGuardadas();
    // Editing the row found keeps one row per entity and unit; a new row is appended only when the
    // key has none.
    if (localizaLinha())
        cds.Edit();
    else
        cds.Append();
    cds.FieldByName(u"COD_EMPRESA").setAsString(VarCodEMP);
    cds.FieldByName(u"CODLO").setAsString(VarCodUNIDADE);
    for (const Lado& l : m_lados) {
        cds.FieldByName(QStringLiteral("FAZ_") + l.sufixo).setValue(l.mostra->isChecked());
        cds.FieldByName(QStringLiteral("NOME_") + l.sufixo).setAsString(l.nome->text());
        cds.FieldByName(QStringLiteral("CARGO_") + l.sufixo).setAsString(l.funcao->text());
        cds.FieldByName(QStringLiteral("CPF_") + l.sufixo).setAsString(l.cpf->text());
        // The position in the list is stored, not the role's text: 0 for none, 2 for CONTADOR.
        cds.FieldByName(QStringLiteral("TIPO_") + l.sufixo).setAsInteger(l.cargo->currentIndex());
    }
    cds.Post();
    // Folds the pending changes into the data before saving, so the file holds the final rows
    // without a change log.
    cds.MergeChangeLog();
    m_arquivos.SAVE_XML_DB(cds, m_arquivo);
    Mensagem(QStringLiteral("Salvo com Sucesso!"));
}
