/*
 * Switches a whole form between editing and browsing by walking all its descendant widgets and
 * setting the enabled state, background and, for unbound fields, the content of each kind it
 * knows. Both public functions run the same walk with a different mode. The dynamic properties
 * DataField and Tag and the button names decide the exceptions, so they must be set before the
 * switch.
 */
#include "core/ui/ModoFormulario.h"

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

// A widget without the property answers 0, which means no special treatment.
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
    // The walk climbs from the parent up to the form, so an editor nested several levels deep
    // inside a grid is still recognised.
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
        // The line edit inside a combo carries no DataField of its own; without this test it would
        // be cleared as if it were a plain edit.
        if (parteDeOutroControle(w, form))
            continue;
        const int t = tag(w);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (ligadoADados(e)) {
                // A bound edit marked read-only stays grey and disabled even while editing.
                const bool ativo = edicao && !e->isReadOnly();
                e->setEnabled(ativo);
                pinta(e, ativo ? corJanela() : cinza);
            } else {
                e->setEnabled(edicao);
                pinta(e, edicao ? corJanela() : cinza);
                // Plain edits are emptied on entering either mode, so a value meant to be seen
                // must be set after the switch.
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
            // Unlike plain edits and memos, an unbound combo keeps its choice when editing starts
            // and loses it only on return to browsing.
            if (!edicao && !ligadoADados(cb))
                cb->setCurrentIndex(-1);
        } else if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
            d->setEnabled(edicao);
            pinta(d, edicao ? corJanela() : cinza);
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            const QString nome = b->objectName().toUpper();
            // The two modes use different name lists. BTNOK1 and BTNCANCEL1 count as confirm
            // buttons only while editing, so with no Tag they are enabled in both modes: by the
            // first list when editing, and as ordinary buttons when browsing.
            const bool confirma = edicao ? (nome == u"BTNOK" || nome == u"BTNOK1" || nome == u"BTNCANCEL" ||
                                            nome == u"BTNCANCEL1")
                                         : (nome == u"BTNOK" || nome == u"BTNCANCEL");
            // Confirm and cancel are live while editing, the others while browsing; Tag 2 inverts.
            bool ativo = confirma ? edicao : !edicao;
            if (t == 2)
                ativo = !ativo;
            b->setEnabled(ativo);
        } else if (auto* s = qobject_cast<QToolButton*>(w)) {
            // Speed buttons follow the edit mode, and Tag 99 reverses that.
            s->setEnabled(t == 99 ? !edicao : edicao);
        } else if (auto* g = qobject_cast<QAbstractItemView*>(w)) {
            // While editing, only grids with Tag 2 or 3 can be used; Tag 55 keeps the cream colour
            // although disabled. While browsing, Tag 2 is the one disabled, and Tag 55 is usable
            // but painted in the button colour.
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
