/*
 * Moves small files between disk, the XMLFORFILES table and client datasets, with the report
 * signatures and group filters built on top. The existence test and the load first offer a local
 * copy to importaLocal, then read the table through le; storing goes through grava, and all of
 * them must use the key NomeGuardado gives. VerificaAssinatura leaves its entity filter switched
 * on in CdsAssinatura, which its callers can read afterwards.
 */
#include "core/DMArquivos.h"

#include "core/Caminho.h"
#include "core/Dialogo.h"
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"

#include <QFile>
#include <QFileInfo>

TDMArquivos::TDMArquivos(TFDConnection& conexao) : m_conexao(conexao) {
    CdsAssinatura.Name = QStringLiteral("CdsAssinatura");
}

// Files of the same name in different folders share one row: "C:/a/Notas.xml" and "D:/b/notas.xml"
// both give "NOTAS.XML".
QString TDMArquivos::NomeGuardado(const QString& caminho) {
    return QFileInfo(caminho).fileName().toUpper();
}

QString TDMArquivos::NomeImportado(const QString& caminho) {
    const QFileInfo fi(caminho);
    return fi.path() + QStringLiteral("/_IMPORTADO_") + fi.fileName();
}

// Joins a transaction the caller already has open and leaves its commit or rollback to the caller;
// otherwise opens its own and ends it here. An error is passed on in both cases.
void TDMArquivos::grava(const QString& nome, const QByteArray& conteudo) {
    const bool propria = !m_conexao.InTransaction();
    if (propria)
        m_conexao.StartTransaction();
    try {
        TFDQuery q(&m_conexao);
        q.ExecSQL(QStringLiteral(
                      "UPDATE OR INSERT INTO XMLFORFILES (NOMEARQUIVO, ARQUIVO) VALUES (:NOME, :ARQUIVO) "
                      "MATCHING (NOMEARQUIVO)"),
                  {nome, conteudo});
        if (propria)
            m_conexao.Commit();
    } catch (...) {
        // The transaction may already be closed when the error arrives, so it is tested again
        // before the rollback.
        if (propria && m_conexao.InTransaction())
            m_conexao.Rollback();
        throw;
    }
}

// A null `conteudo` asks only whether the row exists; otherwise it is written only when the row is
// found.
bool TDMArquivos::le(const QString& nome, QByteArray* conteudo) {
    TFDQuery q(&m_conexao);
    q.setSQL(QStringLiteral("select * from XMLFORFILES where NOMEARQUIVO = :NOME"));
    q.ParamByName("NOME").setAsString(nome);
    q.Open();
    const bool existe = !q.IsEmpty() && !q.FieldByName("NOMEARQUIVO").AsString().trimmed().isEmpty();
    if (existe && conteudo)
        *conteudo = q.FieldByName("ARQUIVO").AsVariant().toByteArray();
    q.Close();
    return existe;
}

bool TDMArquivos::importaLocal(const QString& caminho, bool apagaImportadoAntes) {
    QFile f(caminho);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray conteudo = f.readAll();
    f.close();
    try {
        grava(NomeGuardado(caminho), conteudo);
    } catch (const std::exception&) {
        // The local file stays where it is and is offered again next time.
        return false;
    }
    const QString importado = NomeImportado(caminho);
    // QFile::rename does not overwrite, so an older imported copy has to go first if the rename is
    // to succeed.
    if (apagaImportadoAntes)
        QFile::remove(importado);
    // An older imported copy in the way keeps the local file under its own name.
    QFile::rename(caminho, importado);
    return true;
}

// A name without a row also gives true, since deleting nothing raises no error.
bool TDMArquivos::XML_DB_DELETE(const QString& ARQUIVO) {
    try {
        TFDQuery q(&m_conexao);
        q.ExecSQL(QStringLiteral("DELETE FROM XMLFORFILES WHERE NOMEARQUIVO = :NOME"),
                  {NomeGuardado(ARQUIVO)});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The import's result is ignored: a row stored earlier answers true even when there is no local
// file.
bool TDMArquivos::XML_DB_EXISTE(const QString& ARQUIVO) {
    importaLocal(ARQUIVO, true);
    return le(NomeGuardado(ARQUIVO), nullptr);
}

void TDMArquivos::LOAD_XML_DB(TClientDataSet& CDS, const QString& ARQUIVO) {
    importaLocal(ARQUIVO, false);
    QByteArray conteudo;
    if (le(NomeGuardado(ARQUIVO), &conteudo))
        CDS.LoadFromXml(conteudo);
}

void TDMArquivos::SAVE_XML_DB(TClientDataSet& CDS, const QString& ARQUIVO) {
    // A record still being edited or inserted is posted first, otherwise its values would be
    // missing from the packet.
    if (CDS.Active() && CDS.State() != TDataSetState::dsBrowse)
        CDS.Post();
    CDS.MergeChangeLog();
    grava(NomeGuardado(ARQUIVO), CDS.SaveToXml());
    // A local file left under its own name would be imported by the next load and replace the copy
    // just saved.
    if (QFile::exists(ARQUIVO))
        QFile::rename(ARQUIVO, NomeImportado(ARQUIVO));
}

// Gives 16 fields: COD_EMPRESA, then five prefixes times three positions, such as NOME_CENTRO. The
// old definitions are cleared first so that a second call does not add the same names again.
void TDMArquivos::CriaAssinaturas(TClientDataSet& cds) {
    cds.Close();
    cds.ClearFieldDefs();
    cds.AddFieldDef(QStringLiteral("COD_EMPRESA"), TFieldType::ftString, 6);
    for (const char* prefixo : {"FAZ_", "NOME_", "CARGO_", "CPF_", "TIPO_"})
        for (const char* lado : {"ESQUERDA", "CENTRO", "DIREITA"}) {
            const QString nome = QString::fromLatin1(prefixo) + QString::fromLatin1(lado);
            const QString p = QString::fromLatin1(prefixo);
            if (p == u"FAZ_")
                cds.AddFieldDef(nome, TFieldType::ftBoolean);
            else if (p == u"TIPO_")
                cds.AddFieldDef(nome, TFieldType::ftInteger);
            else
                cds.AddFieldDef(nome, TFieldType::ftString, p == u"CPF_" ? 20 : 200);
        }
    cds.CreateDataSet();
}

bool TDMArquivos::VerificaAssinatura(const QString& CodEMP) {
    const QString caminho = Caminho(QStringLiteral("D")) + QStringLiteral("ASSINATURA_RELATORIO.XML");
    if (XML_DB_EXISTE(caminho)) {
        CdsAssinatura.Close();
        LOAD_XML_DB(CdsAssinatura, caminho);
    } else {
        CriaAssinaturas(CdsAssinatura);
        CdsAssinatura.EmptyDataSet();
        SAVE_XML_DB(CdsAssinatura, caminho);
    }
    bool ok = false;
    // "0012" becomes 12 and then "12", the form the rows hold. The padding matters for a blank
    // code, which turns into "0000" and so "0"; a code that is not a number, such as "A1", is only
    // trimmed.
    const int numero = CodEMP.trimmed().rightJustified(4, QLatin1Char('0')).toInt(&ok);
    const QString codigo = ok ? QString::number(numero) : CodEMP.trimmed();
    QString literal = codigo;
    literal.replace(QLatin1Char('\''), QStringLiteral("''"));
    CdsAssinatura.setFilter(QStringLiteral(" COD_EMPRESA = '") + literal + QLatin1Char('\''));
    CdsAssinatura.setFiltered(true);
    if (!CdsAssinatura.IsEmpty())
        return true;
    TPedidoDialogo pedido;
    pedido.texto = QStringLiteral("Relatório sem Assinatura definida para a Entidade: \"") + codigo +
                   QStringLiteral("\" \rDeseja definir as assinaturas agora?\r\rObs.: Caso escolha \"NÃO\" o "
                                  "relatório será apresentado sem as assinaturas.");
    pedido.titulo = QStringLiteral("Definir Assinaturas?");
    pedido.tipo = TMsgDlgType::mtConfirmation;
    pedido.botoes = mbYesNo;
    // Without a window the default is the answer, so an unattended run gets true and goes on
    // without signatures.
    pedido.padrao = mrNo;
    return MostraDialogo(pedido) != mrYes;
}

void TDMArquivos::FiltroGrupoEmpresas(const QString& campo, const QString& grupo, QString& descricao,
                                      QString& filtro) {
    TFDQuery q(&m_conexao);
    q.setSQL(
        QStringLiteral("SELECT EMPRESA,DESCRICAO from TABEMPREL INNER JOIN TABEMPGRUPO ON "
                       "TABEMPGRUPO.GRUPO=TABEMPREL.GRUPO WHERE TABEMPREL.GRUPO = :GRUPO ORDER BY EMPRESA"));
    q.ParamByName("GRUPO").setAsString(grupo.trimmed());
    q.Open();
    if (q.IsEmpty()) {
        filtro.clear();
        return;
    }
    descricao = q.FieldByName("DESCRICAO").AsString();
    QStringList termos;
    for (; !q.Eof(); q.Next())
        termos << campo + QLatin1Char('=') + q.FieldByName("EMPRESA").AsString();
    // The parentheses keep the OR terms together when the filter is joined to other conditions
    // with AND.
    filtro = QLatin1Char('(') + termos.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    q.Close();
}
