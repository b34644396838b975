#pragma once
#include "core/data/ClientDataSet.h"
#include "generators/common/GeradorBase.h"

#include <QStringList>
#include <optional>

class TFDConnection;

// Where the attached document of a law record is kept: the register, its link field, the root
// folder the attachments manager files it under and the key that finds the record.
struct TAnexoLei {
    QString tabela;     // "PPA_CADASTRO", "PARAMORC", "AUTORCAM"
    QString campoLink;  // "ID_ANEXOS"
    QString pasta;      // "Base 1 PPA Código 5 2025"
    QStringList chaves; // {"CODLEI = 5"}
};

// Generator data module of exercise 2025: the engine with the 2025 profile (44 layouts in run
// order; "13 - FECHAMENTO" runs balancont and balancorr). Layouts not built yet are reported as
// not generated.
class TdmGerador2025 : public TGeradorBase {
public:
    explicit TdmGerador2025(TFDConnection* conexao);

    // Month-end snapshot of the chosen entity's bank accounts, appended by every run of CONCIBAN
    // (fields: MontaInstantaneoConciban). Kept while the module lives.
    TClientDataSet CdsConciban;
    TClientDataSet CdsConcibanFR;
    // CONCIBAN.xml: the snapshot, then the file from the work table as the database holds it.
    void GeraCONCIBAN();

    static const TPerfilExercicio& Perfil2025();
    // Keys of the selection table the screen builds: the 44 layouts, no extra rows.
    static QStringList ChavesSelecao();

    // Law attachments of the budget writers, from the law row (DB, key) and the client's exercise.
    // PPA, LDO and their updates: word "PPA", "LDO" or "ALT", key CODLEI of PPA_CADASTRO. An empty
    // key (after trimming) or one that is not a number makes no manager (nullopt).
    static std::optional<TAnexoLei> AnexoPPA(int db, const QString& codlei, const QString& palavra,
                                             const QString& exercicio);
    // LOA: PK_PARAMORC of PARAMORC; LOA updates: PK_AUTORCAM of AUTORCAM; word "LOA".
    static std::optional<TAnexoLei> AnexoLOA(int db, qint64 pkParamorc, const QString& exercicio);
    static std::optional<TAnexoLei> AnexoLOAAtz(int db, qint64 pkAutorcam, const QString& exercicio);
};
