#pragma once
#include "core/data/ClientDataSet.h"

#include <QSet>
#include <QString>

// Error log of a generation (cdsXMLErros): SEQ, STATUS "E", TIPO (60), ID (60), ERRO (256),
// SOLUCAO (memo). Saved as the XML data packet "LOG_ERROS.XML" in the work folder.
class TErrosGeracao {
public:
    TErrosGeracao();

    // Folder of the log file; the work folder unless set (ends with "/" or not, either works).
    QString Pasta;
    // Path of the log file: an existing spelling found without regard to case, else "LOG_ERROS.XML".
    QString Arquivo() const;

    // Recreates the empty log and saves it empty; a write failure raises before the run starts.
    void CriaCDSErros();
    // Adds a row unless an identical one (after the width cuts) is already there. Answers true
    // when a row was added.
    bool AdicionaErro(int seq, const QString& tipo, const QString& id, const QString& erro,
                      const QString& solucao);
    // Writes the rows to the log file.
    void Salva();
    // Loads the log file (raises when it is missing or malformed), ordered by TIPO, ID.
    void Carrega();

    // The rows, ordered by SEQ, ID (after Carrega: by TIPO, ID).
    TClientDataSet& Dados();
    int RecordCount() const { return m_cds.Active() ? m_cds.RecordCount() : 0; }

private:
    void defineCampos();
    void iniciaLinhas();

    TClientDataSet m_cds;
    QSet<QString> m_chaves; // every row added, for the duplicate check
};
