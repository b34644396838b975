/*
 * Answers where the attachments database lives and which user, exercise and size limit apply. The
 * constructor settles the connection and takes the location from a table or the settings file; the
 * server, port and path getters work on those kept texts. Values from CADCLI go through
 * campoCliente, which needs the connection to outlive this object.
 */
#include "attachments/direct/KvFileManagerConfiguracao.h"

#include "attachments/direct/KvFileManagerUtils.h"
#include "core/Caminho.h"
#include "core/DM.h"
#include "core/data/DatabaseError.h"
#include "core/data/FDQuery.h"
#include "core/data/IniFile.h"

namespace {

// One backslash anywhere decides; a text without any, even an empty one, gets "/".
QChar delimitador(const QString& caminho) {
    return caminho.contains(u'\\') ? u'\\' : u'/';
}

QString comDelimitador(const QString& caminho) {
    const QChar d = delimitador(caminho);
    return caminho.trimmed().endsWith(d) ? caminho : caminho + d;
}

// "servidor/porta": the text before the first "/" and the text after it; without "/" the whole
// text is the port.
void separaServidor(const QString& valor, QString& servidor, QString& porta) {
    // "srv/3051" gives "srv" and "3051"; "3051" alone gives an empty server and port "3051".
    const qsizetype barra = valor.indexOf(u'/');
    servidor = barra < 0 ? QString() : valor.left(barra);
    porta = barra < 0 ? valor : valor.mid(barra + 1);
}

} // namespace

QString ArquivoBancoAnexos(const QString& base) {
    // Both branches give the same layout: "C:\dados" and "C:\dados\" each become
    // "C:\dados\FILESERVER\FILESERVER.FDB".
    const QString pasta = base.endsWith(delimitador(base))
                              ? comDelimitador(base + QStringLiteral("FILESERVER"))
                              : comDelimitador(comDelimitador(base) + QStringLiteral("FILESERVER"));
    return pasta + QStringLiteral("FILESERVER.FDB");
}

TKvFileManagerConfiguracao::TKvFileManagerConfiguracao(TFDConnection* conexao, const QString& arquivoIni)
    : m_conexao(conexao ? conexao : (DM ? &DM->Conexao : nullptr)) {
    if (!m_conexao)
        throw EDatabaseError(QStringLiteral("Módulo de dados principal não criado"));
    TFDQuery q(m_conexao);
    q.Open(QStringLiteral("SELECT CAMPO, VALOR FROM INTEGRACAO WHERE SISTEMA = 'DB_ANEXOS'"));
    // A single row is enough to rule out the settings file: if only one of the two values is in
    // the table, the other stays empty.
    if (!q.IsEmpty()) {
        for (; !q.Eof(); q.Next()) {
            const QString campo = q.FieldByName(u"CAMPO").AsString();
            if (campo == u"ServidorAnexos")
                separaServidor(q.FieldByName(u"VALOR").AsString(), FServidor, FPorta);
            else if (campo == u"Caminho_Base_Dados_Anexos")
                FDiretorioBase = q.FieldByName(u"VALOR").AsString();
        }
        return;
    }
    TIniFile arquivo(arquivoIni.isEmpty() ? ArquivoIni() : arquivoIni);
    separaServidor(arquivo.ReadString(QStringLiteral("VORM"), QStringLiteral("ServidorAnexos"), {}),
                   FServidor, FPorta);
    FDiretorioBase =
        arquivo.ReadString(QStringLiteral("VORM"), QStringLiteral("Caminho_Base_Dados_Anexos"), {});
}

QString TKvFileManagerConfiguracao::GetUsuario() {
    return vLoginUsuario;
}

// Reads the first row only. No row gives an empty text, which GetExercicio turns into 0.
QString TKvFileManagerConfiguracao::campoCliente(const QString& coluna) {
    TFDQuery q(m_conexao);
    // The column name is one of this class's own, never outside text.
    q.Open(QStringLiteral("SELECT ") + coluna + QStringLiteral(" AS VALOR FROM CADCLI"));
    return q.IsEmpty() ? QString() : q.FieldByName(u"VALOR").AsString().trimmed();
}

int TKvFileManagerConfiguracao::GetExercicio() {
    return campoCliente(QStringLiteral("MEXER")).toInt();
}

qint64 TKvFileManagerConfiguracao::GetTamanhoMaximoArquivo() {
    bool ok = false;
    // `ok` separates a stored 0, which is kept, from empty or non-numeric text, which falls back
    // to 10.
    const int mb = campoCliente(QStringLiteral("TAMANHO_ANEXO")).toInt(&ok);
    return TKvFileManagerUtils::IntToMB(ok ? mb : 10);
}
