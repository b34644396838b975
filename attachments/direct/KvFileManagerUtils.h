#pragma once
#include "attachments/direct/KvFileManagerConfiguracao.h"

#include <QString>

class TDataSet;
class TFDQuery;
class TKvFileManagerArquivo;

namespace TKvFileManagerUtils {
// Size of a file; a missing file raises.
qint64 GetTamanhoArquivo(const QString& caminho);
// "0 Bytes", "1024 Bytes", "1 KB", "1,5 KB", "10 MB": up to two decimals with a decimal comma.
QString FormatarTamanhoArquivo(qint64 tamanho);
QString GetMIMETypeArquivo(const QString& caminho);
// Megabytes as the suite counts them: 1,048,577 bytes each, in 32-bit arithmetic (2048 and more
// wrap around as they always did).
qint64 IntToMB(int mb);
// Rebuilds `destino` (a client dataset) with the query's columns, empty.
void CopiarFields(TFDQuery& origem, TDataSet& destino);
// Appends the query's current row, when there is one.
void CopiarRegistro(TFDQuery& origem, TDataSet& destino);

// The input box of folder names (caption, prompt, initial text); answers "" when cancelled.
QString KvInputEdit(const QString& caption, const QString& prompt, const QString& padrao);
} // namespace TKvFileManagerUtils

// Checks an attachment before it is stored.
class TKvFileManagerValidaArquivo {
public:
    explicit TKvFileManagerValidaArquivo(TConfiguracaoAnexos configuracao);
    // A file above the configured maximum is refused; exactly the maximum passes.
    void Validar(const TKvFileManagerArquivo& arquivo);
    // The current record of a dataset in the attachments table's layout before the folder tree
    // (CONTEUDO_INT, CAMINHO_ARQ): a record must be there, every column present, the ones that
    // identify and hold the file filled, its folder above 0 and its size within the maximum.
    void Validar(TDataSet& dados);

private:
    TConfiguracaoAnexos FConfiguraco;
};
