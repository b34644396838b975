#pragma once
#include <QString>
#include <QStringList>

class QStandardItemModel;

// The source complements (national complement codes) that fit a funding source, and the texts the
// user picks them by.
namespace complementofonte {

// Codes ("0000", "1001", ...) in the order they are offered, for a posting of `natureza` ("R"
// revenue, "D" expense) with the source, budget function, revenue nature or account and entity
// type (8 is the pension fund). A blank source gives none.
QStringList PorFonte(const QString& uf, int ano, const QString& fonte, const QString& natureza,
                     const QString& funcao, const QString& conta, int tipoEntidade);
// The same by source and entity type alone (none before 2022).
QStringList PorFonteTipo(int ano, const QString& fonte, int tipo);

// "1001-Identificação ...", as the exercise and, for 3211, the revenue rules write it.
QString Texto(const QString& codigo, int ano, bool receita = false);
// The value stored for a code: "0" for "0000", the code otherwise.
QString Valor(const QString& codigo);

// Replaces the rows of `lista` with the codes' texts (display) and stored values (Qt::UserRole).
void Carrega(QStandardItemModel* lista, const QStringList& codigos, int ano, bool receita);

} // namespace complementofonte
