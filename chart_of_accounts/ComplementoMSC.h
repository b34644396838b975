#pragma once
#include <QString>
#include <QVariant>
#include <functional>

// SQL pieces that add the information complements of the national balance matrix (PO, FP, DC,
// FR, CF/CO, NR, FS, ND, ES, AI) to a caller's query over its current-account detail rows (alias
// A), the court chart row of the account (X, or B) and the tables the join texts bring in.
// Mode "S": the select complement, every item followed by a comma; "G": the grouping complement,
// starting with a comma; "L": the LEFT JOIN clauses. Type 0 gives empty texts; an unknown type or
// mode gives an invalid QVariant. Only fixed texts are returned: nothing of the caller's reaches
// them.
namespace msc {

// What the revenue join of type 6 depends on besides the exercise. `niveis` is asked only when
// that join is built.
struct Receita {
    QString estado;
    QString ufReceita;
    std::function<int()> niveis;
};

// Exercises 2018 to 2021 (2018, 2019 and 2020-2021 each their own), every other exercise text in
// one general form. Compares the exercise as text and never fails.
QVariant SQLComplementoMSC(const QString& exercicio, const Receita& receita, int tipo, const QString& modo);

// Exercises after 2021: also the field list (mode "A"). Converts the exercise at every call and
// raises the conversion error for a text that is not a year; nothing up to 2021.
QVariant CamposContaCorrenteMSC(const QString& exercicio, int tipo, const QString& modo);

} // namespace msc
