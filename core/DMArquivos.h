#pragma once
#include "core/data/ClientDataSet.h"

#include <QString>

class TFDConnection;

// Small files kept inside the accounting database (table XMLFORFILES) instead of on disk, and the
// per-entity report signatures stored that way. A file is stored under its name without folder,
// upper-cased. A local file of that name found beside the given path is taken into the database
// once and then renamed "_IMPORTADO_" + its name, so that the database copy is the one used.
class TDMArquivos {
public:
    explicit TDMArquivos(TFDConnection& conexao);

    // Deletes the stored file; false when the database refused.
    bool XML_DB_DELETE(const QString& ARQUIVO);
    // True when the file is stored (after importing a local copy).
    bool XML_DB_EXISTE(const QString& ARQUIVO);
    // Loads `CDS` from the stored data packet; a file that is not stored leaves CDS as it was.
    void LOAD_XML_DB(TClientDataSet& CDS, const QString& ARQUIVO);
    // Stores CDS (change log merged) as a data packet. A database that refuses keeps the former
    // stored copy and raises.
    void SAVE_XML_DB(TClientDataSet& CDS, const QString& ARQUIVO);

    // Signatures of the reports, one row per entity (COD_EMPRESA without leading zeros).
    TClientDataSet CdsAssinatura;
    // Defines the fields of the signature rows on `cds` and opens it empty.
    static void CriaAssinaturas(TClientDataSet& cds);
    // Loads the stored signatures (creating an empty stored file the first time) and filters them
    // to the entity. Without a row the user is asked whether to define them now: true means go on
    // printing, false that the caller opens the signatures dialog first.
    bool VerificaAssinatura(const QString& CodEMP);

    // "(FIELD=1 OR FIELD=3)" for the entities of a report group, and the group's description;
    // a group without entities gives an empty filter and leaves the description alone.
    void FiltroGrupoEmpresas(const QString& campo, const QString& grupo, QString& descricao, QString& filtro);
    static QString RetornaSQLQuadro() { return {}; }

    // Name a file is stored under, and the name a local copy gets once it is stored.
    static QString NomeGuardado(const QString& caminho);
    static QString NomeImportado(const QString& caminho);

private:
    // Takes a local file into the database; true when there was one and it was stored.
    bool importaLocal(const QString& caminho, bool apagaImportadoAntes);
    void grava(const QString& nome, const QByteArray& conteudo);
    bool le(const QString& nome, QByteArray* conteudo);

    TFDConnection& m_conexao;
};
