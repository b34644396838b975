/*
 * Hooks that run around adding attachments and showing the window. Before an addition, the last
 * number recorded in CADCLI is compared with the attachments database, and then the document may
 * be signed, which replaces its content in memory. After it, the new id is recorded, and the next
 * comparison reads that number. Refusals and signing failures are reported through abortar and
 * msgAbortar. The certificate password stays in the object between files, while the certificate is
 * read again for each one.
 */
#include "attachments/direct/KvFileManagerEventos.h"

#include "attachments/direct/ErroAnexos.h"
#include "attachments/direct/FrmFileManager.h"
#include "attachments/direct/KvFrameBase.h"
#include "core/DM.h"
#include "core/Folra.h"
#include "core/Utility.h"
#include "core/data/FDQuery.h"
#include "core/data/GravaArquivo.h"
#include "core/data/Interposer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QPushButton>
#include <QToolButton>

namespace {

// Holds the one prompt shared by all hooks, returned by reference so that
// DefinePedeSenhaCertificado can replace it. The default dialog is set up on first use, and
// cancelling it looks the same as typing nothing.
TPedeSenhaCertificado& pedeSenha() {
    static TPedeSenhaCertificado f = [] {
        bool ok = false;
        const QString s = QInputDialog::getText(nullptr, QStringLiteral("Informe a senha do certificado"),
                                                QStringLiteral("Senha:"), QLineEdit::Password, {}, &ok);
        return ok ? s : QString();
    };
    return f;
}

// Writes bytes to a file named by their digest (or a new GUID when it cannot be had), readable by
// this user alone: the certificate and the document are for the signing tool only.
QString gravaComHash(const TPastaPrivadaFolra& pasta, const QByteArray& bytes, const QString& extensao) {
    QString hash;
    try {
        // QBuffer takes a pointer to a non-const array, hence the copy; Qt shares the bytes, so it
        // costs little.
        QByteArray copia = bytes;
        QBuffer buffer(&copia);
        buffer.open(QIODevice::ReadOnly);
        hash = TVormUtil::MD5(buffer);
    } catch (const std::exception&) {
        // The name only has to be distinct within the folder, so a failed digest does not stop the
        // signing.
        hash = TVormUtil::GerarGUID(true);
    }
    try {
        return pasta.Grava(hash + extensao, bytes);
    } catch (const EGravaArquivo& e) {
        // Rethrown with the full path and the reason, in a type whose message MensagemErro shows
        // to the user.
        throw EKvFileManager(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.")
                                 .arg(QDir(pasta.Caminho()).filePath(hash + extensao), e.motivo()));
    }
}

} // namespace

// Replaces the prompt for every later signing in the process. An empty function is accepted and
// counts as no password given.
void DefinePedeSenhaCertificado(TPedeSenhaCertificado pede) {
    pedeSenha() = std::move(pede);
}

TKvFileManagerEventos::TKvFileManagerEventos(TFDConnection* conexao)
    : m_conexao(conexao ? conexao : (DM ? &DM->Conexao : nullptr)) {
    // The user's code is what the main data module answers (GET_USUARIO), kept without it too.
    FUsuarioCodigo = DM ? DM->GET_USUARIO() : vCodigoUsuario;
    // Without the data module FModulo stays empty, and Permissoes looks up rights with an empty
    // module name.
    if (DM)
        FModulo = DM->GET_MODULO();
    FUsuarioLogin = vLoginUsuario;
}

TPermissaoUsuarioVorm TKvFileManagerEventos::Permissoes() {
    TPermissaoUsuarioVorm p;
    // Both conditions are needed for the shortcut: the administrator login outside developer mode
    // goes through the normal lookup.
    if (Interposer::ModoDesenvolvedor() && FUsuarioLogin == LoginAdministrador()) {
        p.AcessaCadastro = p.Inclui = p.Altera = p.Exclui = QStringLiteral("S");
        return p;
    }
    QString modulo = FModulo.toUpper();
    // These three modules use the rights kept under CONTAS. The name is already in upper case
    // here, so its original case does not matter.
    if (modulo == u"BORDERO" || modulo == u"PRINCIPAL" || modulo == u"PPA")
        modulo = QStringLiteral("CONTAS");
    CarregaPermissaoUsuario(FUsuarioCodigo, modulo, QStringLiteral("ANEXOSKV"), p, m_conexao);
    return p;
}

void TKvFileManagerEventos::ValidarSincronizacao(TKvFileManager& gestor, bool& abortar, QString& msgAbortar) {
    TFDQuery q(m_conexao);
    q.Open(QStringLiteral("SELECT COALESCE(ULTIMO_ANEXO, 0) AS ULTIMO_ANEXO FROM CADCLI"));
    // A null column and an empty table both count as 0.
    const qint64 registrado = q.IsEmpty() ? 0 : q.FieldByName(u"ULTIMO_ANEXO").AsLargeInt();
    const qint64 banco = gestor.GetUltimoArquivoSincronizacao(0);
    // The attachments database may be ahead but not behind: 120 recorded against 125 passes, 120
    // against 118 is refused. On success abortar is left alone, so the caller must pass it in as
    // false.
    if (banco >= registrado)
        return;
    abortar = true;
    msgAbortar =
        QStringLiteral("O número de anexos importados não está de acordo com o banco de anexos.\n\n"
                       "Anexos importados: %1\nBanco de anexos: %2\n\nImportação do anexo cancelada.")
            .arg(registrado)
            .arg(banco);
}

void TKvFileManagerEventos::OnBeforeAddArquivo(TKvFileManager& gestor, TKvFileManagerArquivo& arquivo,
                                               bool& abortar, QString& msgAbortar) {
    // The comparison goes first because signing may ask for a password, run the external tool and
    // change the document, none of which should happen for a refused addition.
    ValidarSincronizacao(gestor, abortar, msgAbortar);
    if (!abortar)
        AssinarArquivoSeNecessario(arquivo, abortar, msgAbortar);
}

void TKvFileManagerEventos::OnAfterAddArquivo(TKvFileManager&, TKvFileManagerArquivo& arquivo) {
    // Without a positive id there is no number to record, and writing 0 would make the next
    // comparison pass whatever the attachments database holds.
    if (arquivo.Id <= 0)
        return;
    TFDQuery q(m_conexao);
    // There is no WHERE, so every CADCLI row gets the number; ValidarSincronizacao reads just the
    // first.
    q.ExecSQL(QStringLiteral("UPDATE CADCLI SET ULTIMO_ANEXO = :P1"), {arquivo.Id});
}

void TKvFileManagerEventos::OnBeforeAddArquivos(TKvFileManager& gestor, bool& abortar, QString& msgAbortar) {
    // Checks the batch before it starts; signing is left to OnBeforeAddArquivo, which receives the
    // file itself.
    ValidarSincronizacao(gestor, abortar, msgAbortar);
}

void TKvFileManagerEventos::OnAfterFormShow(TKvFileManager&, TFrmFileManager& form) {
    // Anything but "S", an empty right included, hides the button.
    form.btnCarregarArquivos->setVisible(Permissoes().Inclui == u"S");
}

void TKvFileManagerEventos::OnAfterCreateFrameArquivo(TKvFileManager&, TFrmFileManager&,
                                                      TKvFrameArquivo& frame, TKvFileManagerArquivo&) {
    // The user's right and the frame's own condition must both hold; HabilitaExclusao is not asked
    // when the right is missing.
    frame.imgExcluir->setVisible(Permissoes().Exclui == u"S" && frame.HabilitaExclusao());
    frame.imgExcluir->setToolTip(QStringLiteral("Excluir arquivo"));
}

void TKvFileManagerEventos::AssinarArquivoSeNecessario(TKvFileManagerArquivo& arquivo, bool& abortar,
                                                       QString& msgAbortar) {
    TFDQuery parametro(m_conexao);
    if (RetornaParametroVorm(parametro, QStringLiteral("ANEXOS"), QStringLiteral("ANEXOSASSINADG")) != u"S")
        return;
    // Failures derived from std::exception end here as an aborted addition with a message, so the
    // helpers below can simply throw.
    try {
        // Asked only while blank, so a series of files prompts once; after a cancelled prompt the
        // next file asks again.
        if (FSenhaCertificado.trimmed().isEmpty())
            FSenhaCertificado = pedeSenha() ? pedeSenha()() : QString();
        if (FSenhaCertificado.trimmed().isEmpty())
            throw EKvFileManager(QStringLiteral("Senha do certificado não informada."));
        CarregarCertificado(FUsuarioCodigo);
        if (FCertificadoCarregado.isEmpty())
            throw EKvFileManager(
                QStringLiteral("Nenhum certificado digital foi encontrado para seu usuário. Verifique se o "
                               "seu usuário possui um certificado configurado."));
        AssinarPDF(arquivo);
    } catch (const std::exception& e) {
        abortar = true;
        msgAbortar = QStringLiteral("Falha ao assinar arquivo PDF: \n\n") + MensagemErro(e);
    }
}

void TKvFileManagerEventos::CarregarCertificado(const QString& usuario) {
    // Cleared first, so that a user without a row ends with an empty certificate instead of the
    // one loaded before. The caller tests for that.
    FCertificadoCarregado.clear();
    TFDQuery q(m_conexao);
    q.setSQL(
        QStringLiteral("SELECT CODUSU, CERT_ARQUIVO FROM DG_SENHA_ASSINATURA WHERE UPPER(CERT_ASSINAR) = 'S' "
                       "AND CODUSU = :CODIGOUSUARIO ORDER BY CERT_VENCIMENTO DESC"));
    q.ParamByName(u"CODIGOUSUARIO").setAsString(usuario);
    q.Open();
    // The query sorts by CERT_VENCIMENTO descending, so the first row is the certificate with the
    // latest date.
    if (!q.IsEmpty())
        FCertificadoCarregado = q.FieldByName(u"CERT_ARQUIVO").AsVariant().toByteArray();
}

void TKvFileManagerEventos::AssinarPDF(TKvFileManagerArquivo& arquivo) {
    // The name decides, not the content: "Contrato.pdf" is signed, while "a.pdf.zip" returns with
    // its content unchanged.
    if (QFileInfo(arquivo.Nome).suffix().toUpper() != u"PDF")
        return;
    const TFolraConfigSingleton& ferramenta = TFolraConfigSingleton::GetInstance();
    // The certificate, the document and the signed copy live in a folder of this user's alone,
    // removed with them whatever happens.
    const TPastaPrivadaFolra pasta;
    const QString pfx = gravaComHash(pasta, FCertificadoCarregado, QStringLiteral(".pfx"));
    const QString origem = gravaComHash(pasta, arquivo.Conteudo, QStringLiteral(".pdf"));
    // Drops the four characters of ".pdf" added just above: "abc.pdf" becomes "abc_assinado.pdf".
    // Changing that extension means changing this count.
    const QString destino = origem.left(origem.size() - 4) + QStringLiteral("_assinado.pdf");
    QJsonObject pedido;
    pedido[QStringLiteral("ArqOrigem")] = origem;
    pedido[QStringLiteral("ArqDestino")] = destino;
    pedido[QStringLiteral("Tipo")] = QStringLiteral("PDF");
    pedido[QStringLiteral("ArqPFX")] = pfx;
    pedido[QStringLiteral("SenhaPFX")] = FSenhaCertificado;
    pedido[QStringLiteral("Sistema")] = ferramenta.Sistema();
    for (const char* vazio : {"Usuario", "Protocolo", "Nomes", "QRCODE", "ArqBrasao"})
        pedido[QLatin1String(vazio)] = QString();
    const QString resposta = ExecutarFolra(pedido);
    // Trimmed and compared in upper case, so "ok" followed by a line break also passes. Any other
    // non-blank reply becomes the error text.
    if (resposta.trimmed().toUpper() != u"OK") {
        if (!resposta.trimmed().isEmpty())
            throw EKvFileManager(resposta);
        if (QFileInfo::exists(destino))
            throw EKvFileManager(
                QStringLiteral("PDF assinado não foi gerado. Verifique se está executando o sistema como "
                               "administrador."));
        throw EKvFileManager(
            QStringLiteral("Arquivo do PDF assinado não foi criado em \"%1\"! Verifique se está executando "
                           "o sistema como administrador e se usuário tem permissão na pasta.")
                .arg(QFileInfo(destino).path()));
    }
    QFile assinado(destino);
    if (!assinado.open(QIODevice::ReadOnly))
        throw EKvFileManager(QStringLiteral("Não foi possível ler o arquivo \"%1\".").arg(destino));
    // Replaced only once the signed copy is open, so the failures thrown above leave the original
    // document in place.
    arquivo.Conteudo = assinado.readAll();
    // Signing changes the length, and Tamanho is what Validar compares with the limit and
    // SaveToDataSet stores.
    arquivo.Tamanho = qint32(arquivo.Conteudo.size());
}
