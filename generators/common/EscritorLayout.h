#pragma once
#include <QString>
#include <functional>

class TFDQuery;
class TGeradorBase;

// What a layout writer gives the writer frame. The frame does the selection and status rows, the
// entity check, the caption, the SQL trace, the empty-tag check, the document, the progress
// callbacks and the stop test; the writer gives its query and its records.
struct TEscritorLayout {
    QString chave;              // layout key (status row and selection)
    QString arquivo;            // file name inside EdCaminho ("BALANCONT.xml")
    QString nomeSQL;            // name shown in the SQL trace ("balancont.xml")
    QString legenda;            // status caption; also names the empty-tag error row
    bool testaEntidade = false; // needs a chosen entity (EdDoc)

    // Sets the SQL text of the main query and binds its parameters.
    std::function<void(TGeradorBase&, TFDQuery&)> montaSQL;
    // Writes the records of the current row into XmlDocNovo; answers how many it wrote (0 skips
    // the row: no count, progress or SEQ step).
    std::function<int(TGeradorBase&, TFDQuery&)> escreveLinha;
};
