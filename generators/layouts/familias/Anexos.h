#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// The record of the accounting database whose attached documents are fetched: its table, the
// column linking it to its folder in the attachments store, the name of that folder and the
// record's key condition ("PK_AUTORCAM = 25").
struct TRegistroAnexos {
    QString tabela;
    QString campo = QStringLiteral("ID_ANEXOS");
    QString pastaRaiz;
    QStringList chave;
};

// The attachments manager of one record, as a run reads it.
class IGestorAnexos {
public:
    virtual ~IGestorAnexos() = default;
    // The stored content of document `id`; nullopt when there is no such document or its content
    // is null. Failures of the store throw with the store's message.
    virtual std::optional<QByteArray> GetArquivo(qint64 id) = 0;
};

// Builds the manager of a record (does not register the record in the store when it is missing
// there); throws with the store's message when the store cannot be used.
using TCriaGestorAnexos = std::function<std::unique_ptr<IGestorAnexos>(const TRegistroAnexos&)>;

// One archive a layout delivers beside its file: the word of its temporary folder ("PPA") and the
// archive's name in the output folder ("PPADOC.zip").
struct TArquivoAnexos {
    QString pasta;
    QString nome;
    // Exercise bands (TFaixa bits) that deliver it. Archives of fewer bands come after the others,
    // so that the indices of the others stay the same in every band.
    unsigned faixas = ~0u;
};

// A document of the direct attachments manager to deliver with a record.
struct TDocumentoAnexo {
    int arquivo = 0;         // index into the definition's archives
    TRegistroAnexos registro; // the record's manager; an empty table keeps no manager
    qint64 id = 0;           // the document's key; 0 or less: no document
    QString membro;          // member name, made safe before it reaches a path
};

class TContextoLayout;
class TFDQuery;

// The records whose documents the writers fetch, each answered for the row the query is on; an
// empty `tabela` when the row does not qualify. Root folders are named after the row's DB, its key
// and the exercise ("Base 1 PPA Código 25 2026").
// A law of `tabela` keyed by `colunaChave`, named with `palavra` ("PPA", "LDO", "ALT", "LOA"):
// qualifies when the key is not empty.
TRegistroAnexos RegistroAnexosLei(const TContextoLayout& ctx, TFDQuery& q, const QString& tabela,
                                  const char* colunaChave, const QString& palavra);
// A works record (CADOBRA): qualifies when NUMERO is above 0.
TRegistroAnexos RegistroAnexosObra(const TContextoLayout& ctx, TFDQuery& q);
// A covenant (CADCONV) by CONVENIO: qualifies when CHAVE_REGISTRO is not empty and TABELA is "CNV".
TRegistroAnexos RegistroAnexosConvenio(const TContextoLayout& ctx, TFDQuery& q);
// The covenant of an amendment, by CHAVE2: qualifies when CHAVE2 is above 0 and TABELA is "CNV".
TRegistroAnexos RegistroAnexosConvenioAditivo(const TContextoLayout& ctx, TFDQuery& q);

// Keeps only letters, digits, "_", "-" and "."; every other character becomes "_" and ".." can
// never name a parent folder.
QString NomeMembroSeguro(const QString& nome);
