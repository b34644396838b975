#pragma once
#include "core/data/ClientDataSet.h"

#include <QHash>
#include <QString>
#include <vector>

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

    // A row as the duplicate check compares it (the texts share the dataset's storage).
    struct Linha {
        qint64 seq = 0;
        // A loaded SEQ that is not a number's decimal text is compared as that text.
        bool seqComoTexto = false;
        QString seqTexto;
        QString tipo, id, erro, solucao;
        bool operator==(const Linha& o) const {
            return seq == o.seq && seqComoTexto == o.seqComoTexto && seqTexto == o.seqTexto && tipo == o.tipo &&
                   id == o.id && erro == o.erro && solucao == o.solucao;
        }
    };
    // Adds the row to the duplicate check; false when an identical one is there already.
    bool registra(Linha l);

    TClientDataSet m_cds;
    // Every row added, and where to find it by the hash of its fields: the index holds only
    // numbers, so a look-up touches a row only when the hashes agree.
    std::vector<Linha> m_linhas;
    QHash<size_t, qsizetype> m_porHash;          // the first row of each hash
    QMultiHash<size_t, qsizetype> m_mesmoHash; // further rows whose fields differ but hash the same
};
