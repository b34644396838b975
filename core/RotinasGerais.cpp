#include "core/RotinasGerais.h"

#include "core/DM.h"
#include "core/IFluxoVorm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/DatabaseError.h"
#include "core/data/FDQuery.h"
#include "core/data/WorkFolder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

namespace {

// a..z only; other letters stay as they are.
QString maiusculasAscii(const QString& s) {
    QString r = s;
    for (QChar& c : r)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return r;
}

int tag(const QWidget* w) {
    return w->property("Tag").toInt();
}

bool ligadoADados(const QWidget* w) {
    return !w->property("DataField").toString().isEmpty();
}

QColor corJanela() {
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

QColor corBotao() {
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

void pinta(QWidget* w, const QColor& cor) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    w->setPalette(p);
}

void esvazia(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->clear();
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->clear();
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->clear();
}

bool ehMemo(const QWidget* w) {
    return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

// Sub-controls of a compound control (the line edit of a combo or date edit, a grid's editor).
bool parteDeOutroControle(const QWidget* w, const QWidget* form) {
    for (const QObject* p = w->parent(); p && p != form; p = p->parent())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QPlainTextEdit*>(p) ||
            qobject_cast<const QTextEdit*>(p))
            return true;
    return false;
}

enum class Modo { Edicao, Consulta };

void aplica(QWidget* form, Modo modo) {
    if (!form)
        return;
    const bool edicao = modo == Modo::Edicao;
    const QColor cinza = CorCampoDesabilitado();
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (parteDeOutroControle(w, form))
            continue;
        const int t = tag(w);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (ligadoADados(e)) {
                const bool ativo = edicao && !e->isReadOnly();
                e->setEnabled(ativo);
                pinta(e, ativo ? corJanela() : cinza);
            } else {
                e->setEnabled(edicao);
                pinta(e, edicao ? corJanela() : cinza);
                e->clear();
            }
        } else if (ehMemo(w)) {
            w->setEnabled(edicao);
            pinta(w, edicao ? corJanela() : cinza);
            if (!ligadoADados(w))
                esvazia(w);
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            c->setEnabled(edicao);
        } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
            cb->setEnabled(edicao);
            pinta(cb, edicao ? corJanela() : cinza);
            if (!edicao && !ligadoADados(cb))
                cb->setCurrentIndex(-1);
        } else if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
            d->setEnabled(edicao);
            pinta(d, edicao ? corJanela() : cinza);
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            const QString nome = b->objectName().toUpper();
            const bool confirma = edicao ? (nome == u"BTNOK" || nome == u"BTNOK1" || nome == u"BTNCANCEL" ||
                                            nome == u"BTNCANCEL1")
                                         : (nome == u"BTNOK" || nome == u"BTNCANCEL");
            // Confirm and cancel are live while editing, the others while browsing; Tag 2 inverts.
            bool ativo = confirma ? edicao : !edicao;
            if (t == 2)
                ativo = !ativo;
            b->setEnabled(ativo);
        } else if (auto* s = qobject_cast<QToolButton*>(w)) {
            s->setEnabled(t == 99 ? !edicao : edicao);
        } else if (auto* g = qobject_cast<QAbstractItemView*>(w)) {
            if (edicao) {
                const bool viva = t == 2 || t == 3;
                g->setEnabled(viva);
                pinta(g, viva || t == 55 ? CorGradeCreme() : corBotao());
            } else if (t == 2) {
                g->setEnabled(false);
                pinta(g, corBotao());
            } else {
                g->setEnabled(true);
                pinta(g, t == 55 ? corBotao() : CorGradeCreme());
            }
        }
    }
}

} // namespace

void Mensagem(const QString& texto, TMsgDlgType tipo) {
    MensagemBotoes(texto, tipo, mbOK);
}

void MensagemBotoes(const QString& texto, TMsgDlgType tipo, TMsgDlgButtons botoes) {
    if (!texto.isEmpty()) {
        TPedidoDialogo p;
        p.texto = texto;
        p.titulo = TituloDialogo(tipo);
        p.tipo = tipo;
        p.botoes = botoes;
        MostraDialogo(p);
    }
    vMensagem.clear();
}

int Pergunta(const QString& texto, TMsgDlgType tipo, TMsgDlgButtons botoes) {
    TPedidoDialogo p;
    p.texto = texto;
    p.titulo = TituloDialogo(tipo);
    p.tipo = tipo;
    p.botoes = botoes;
    return MostraDialogo(p);
}

void ExecutaSQL(TFDQuery& query, const QString& sql) {
    const QString texto = maiusculasAscii(sql.trimmed());
    try {
        query.Close();
        if (texto.left(6) == u"SELECT")
            query.Open(texto);
        else
            query.ExecSQL(texto);
    } catch (const EDatabaseError& e) {
        vMensagem = QStringLiteral("Erro: \r\r") + e.message();
    }
}

QString LoginAdministrador() {
    const QString v = LeVariavelAmbiente(QStringLiteral("VORM_LOGIN_ADMIN"));
    return v.isEmpty() ? QStringLiteral("REZUZI") : v;
}

QString MarcadorLogin() {
    return LeVariavelAmbiente(QStringLiteral("VORM_MARCADOR_LOGIN")).left(1);
}

void CarregaPermissaoUsuario(const QString& usuario, const QString& modulo, const QString& opcao,
                             TPermissaoUsuarioVorm& permissao, TFDConnection* conexao) {
    permissao = TPermissaoUsuarioVorm{};
    if (!conexao) {
        if (!DM)
            throw EDatabaseError(QStringLiteral("Módulo de dados principal não criado"));
        conexao = &DM->Conexao;
    }
    TFDQuery q(conexao);
    q.setSQL(
        QStringLiteral("SELECT CODIGO, MODULO, OPCAO, COALESCE(CAD, 'N') AS CAD, COALESCE(INC, 'N') AS INC, "
                       "COALESCE(ALT, 'N') AS ALT, COALESCE(EXC, 'N') AS EXC FROM PERMISSAO "
                       "WHERE CODIGO = :CODIGO AND UPPER(MODULO) = :MODULO AND UPPER(OPCAO) = :OPCAO"));
    q.ParamByName(u"CODIGO").setValue(usuario);
    q.ParamByName(u"MODULO").setValue(modulo.toUpper());
    q.ParamByName(u"OPCAO").setValue(opcao.toUpper());
    q.Open();
    if (!q.IsEmpty()) {
        permissao.AcessaCadastro = q.FieldByName(u"CAD").AsString();
        permissao.Inclui = q.FieldByName(u"INC").AsString();
        permissao.Altera = q.FieldByName(u"ALT").AsString();
        permissao.Exclui = q.FieldByName(u"EXC").AsString();
    } else {
        const QString marcador = MarcadorLogin();
        const bool admin = vLoginUsuario.toUpper() == LoginAdministrador().toUpper() ||
                           (!marcador.isEmpty() && vLoginUsuario.startsWith(marcador));
        if (admin)
            permissao.AcessaCadastro = permissao.Inclui = permissao.Altera = permissao.Exclui =
                QStringLiteral("S");
    }
    q.Close();
}

QString RetornaParametroVorm(TFDQuery& query, const QString& modulo, const QString& parametro) {
    query.Close();
    query.setSQL(QStringLiteral(
        "SELECT A.* FROM CONFIG_VORM A WHERE A.modulo = :MODULO AND A.parametro = :PARAMETRO "));
    query.ParamByName(u"MODULO").setAsString(modulo);
    query.ParamByName(u"PARAMETRO").setAsString(parametro);
    query.Open();
    const QString valor = query.IsEmpty() ? QString() : query.FieldByName(u"VALOR").AsString().trimmed();
    query.Close();
    return valor;
}

bool UsaServidorArquivos() {
    if (!DM || DM->RETORNA_PARAMETRO(QStringLiteral("ANEXOS"), QStringLiteral("USA_FILESERVER")) != u"S")
        return false;
    const std::shared_ptr<IFluxoVorm> fluxo = FluxoVorm();
    return !fluxo || !fluxo->Integrado();
}

namespace {
std::function<bool()>& consultaPCASP() {
    static std::function<bool()> f;
    return f;
}
} // namespace

void DefinePCASPAtivo(std::function<bool()> consulta) {
    consultaPCASP() = std::move(consulta);
}

bool PCASPAtivo() {
    return consultaPCASP() ? consultaPCASP()() : false;
}

void HabilitaCampos(QWidget* form) {
    aplica(form, Modo::Edicao);
}

void DesabilitaCampos(QWidget* form) {
    aplica(form, Modo::Consulta);
}

QColor CorCampoDesabilitado() {
    return QColor(232, 232, 232);
}

QColor CorGradeCreme() {
    return QColor(239, 239, 230);
}

void CopiaRegistros(TDataSet& origem, TClientDataSet& destino) {
    while (!origem.Eof()) {
        destino.Append();
        for (int i = 0; i < origem.FieldCount(); ++i) {
            TField& campo = origem.Fields(i);
            TField* alvo = destino.FindField(campo.FieldName());
            if (!alvo || campo.IsNull() || campo.AsString().isEmpty())
                continue;
            alvo->setValue(campo.AsVariant());
        }
        origem.Next();
        destino.Post();
    }
}

QString VersaoExe() {
    return QStringLiteral(VORM_VERSION);
}
