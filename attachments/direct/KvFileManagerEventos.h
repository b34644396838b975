#pragma once
#include "attachments/direct/KvFileManager.h"

#include "core/RotinasGerais.h"

#include <functional>

// Asks the certificate password (masked); "" when cancelled.
using TPedeSenhaCertificado = std::function<QString()>;
void DefinePedeSenhaCertificado(TPedeSenhaCertificado pede);

// The module's hooks: additions are refused while the accounting database counts more imported
// attachments than the attachments database holds; PDF attachments are signed when the suite asks
// for signed attachments (through the suite's signing tool, core/Folra.h); the last attachment
// number is recorded; the user's rights on the
// attachments option decide what the window offers.
class TKvFileManagerEventos : public IKvFileManagerEventos {
public:
    // `conexao`: the accounting database (default: the main data module's).
    explicit TKvFileManagerEventos(TFDConnection* conexao = nullptr);

    void OnBeforeAddArquivo(TKvFileManager& gestor, TKvFileManagerArquivo& arquivo, bool& abortar,
                            QString& msgAbortar) override;
    void OnAfterAddArquivo(TKvFileManager& gestor, TKvFileManagerArquivo& arquivo) override;
    void OnBeforeAddArquivos(TKvFileManager& gestor, bool& abortar, QString& msgAbortar) override;
    void OnAfterFormShow(TKvFileManager& gestor, TFrmFileManager& form) override;
    void OnAfterCreateFrameArquivo(TKvFileManager& gestor, TFrmFileManager& form, TKvFrameArquivo& frame,
                                   TKvFileManagerArquivo& arquivo) override;

    // The user's rights on the attachments option.
    TPermissaoUsuarioVorm Permissoes();

private:
    void ValidarSincronizacao(TKvFileManager& gestor, bool& abortar, QString& msgAbortar);
    void AssinarArquivoSeNecessario(TKvFileManagerArquivo& arquivo, bool& abortar, QString& msgAbortar);
    void CarregarCertificado(const QString& usuario);
    void AssinarPDF(TKvFileManagerArquivo& arquivo);

    QString FUsuarioCodigo;
    QString FUsuarioLogin;
    QString FModulo;
    QString FSenhaCertificado;
    QByteArray FCertificadoCarregado;
    TFDConnection* m_conexao;
};
