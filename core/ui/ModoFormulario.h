#pragma once
#include <QColor>

class QWidget;

// Browse and edit modes of a register form. Widgets stand for the suite's controls so:
//   data-aware edit/combo/memo: QLineEdit, QComboBox, QPlainTextEdit/QTextEdit with a dynamic
//     property "DataField"; without it they are the plain edit, combo and memo;
//   date edit: QDateTimeEdit (and QDateEdit); check box: QCheckBox;
//   button: QPushButton; speed button: QToolButton; grid: QAbstractItemView.
// "Tag" is the dynamic int property "Tag"; button names are the object names. Editors inside a
// combo box, spin box or grid belong to that control and are left alone.
void HabilitaCampos(QWidget* form);
void DesabilitaCampos(QWidget* form);

// Colours of the form modes.
QColor CorCampoDesabilitado(); // (232, 232, 232)
QColor CorGradeCreme();        // (239, 239, 230)
