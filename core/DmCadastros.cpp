/*
 * Holds the datasets behind the entity register and saves edits to it around the posting locks.
 * The constructor pairs queries with client datasets, which load rows through their query and keep
 * edits in memory until they are applied to the table in UpdateTableName. Saving lifts the current
 * entity's locks, applies the waiting edits in a transaction and then restores the locks on
 * success and failure alike. One table of court types feeds the picked texts, the codes parsed
 * back from them and the CASE of the register's query.
 */
#include "core/DmCadastros.h"

#include "core/TravaEntidade.h"
#include "core/data/FDConnection.h"
#include "core/frmAppException.h"

TDmCadastros* DmCadastros = nullptr;

const QList<QPair<int, QString>>& TiposEntidadeTCE() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. Every text must open with its code in two digits, because CodigoTipoPorTexto
    // reads the code back from there.
    static const QList<QPair<int, QString>> tipos = {
        {1, QStringLiteral("01 - Prefeitura Municipal")},
        {2, QStringLiteral("02 - Câmara Municipal")},
        {3, QStringLiteral("03 - Fundo Municipal de Saúde")},
        {4, QStringLiteral("04 - Fundo Municipal de Assistência Social")},
        {5, QStringLiteral("05 - Fundo Municipal da Infância e Adolescência/Criança e Adolescência")},
        {6, QStringLiteral("06 - Fundo Municipal de Educação")},
        {7, QStringLiteral("07 - Fundo/Fundação/Autarquia Municipal de Previdência")},
        {8, QStringLiteral("08 - Fundo/Fundação/Autarquia de Assistência ao Servidor Municipal")},
        {9, QStringLiteral("09 - Fundo/Fundação/Autarquia Municipal de Cultura")},
        {10, QStringLiteral("10 - Fundo Municipal de Agricultura/Desenvolvimento Rural/Agropecuário")},
        {11, QStringLiteral("11 - Fundo/Fundação Municipal de Esportes/Desporto")},
        {12, QStringLiteral("12 - Fundo/Fundação Municipal do Meio Ambiente")},
        {13, QStringLiteral("13 - Fundo/Fundação/Autarquia Municipal de Saneamento/Água e Esgoto")},
        {14, QStringLiteral("14 - Fundo/Fundação/Autarquia Municipal de Planejamento Urbano")},
        {15, QStringLiteral("15 - Empresa Pública Municipal")},
        {16, QStringLiteral("16 - Sociedade de Economia Mista Municipal")},
        {99, QStringLiteral(
                 "99 - Outras Unidades que não se enquadrem em nenhuma das mencionadas anteriormente")},
    };
    return tipos;
}

QString TextoTipoEntidadeTCE(int codigo) {
    for (const auto& t : TiposEntidadeTCE())
        if (t.first == codigo)
            return t.second;
    return {};
}

int CodigoTipoPorTexto(const QString& texto) {
    bool ok = false;
    // "07 - Fundo..." gives "07" and so 7; "Outra" gives "Ou", which is no number, and so 0.
    const int codigo = texto.left(2).trimmed().toInt(&ok);
    return ok ? codigo : 0;
}

namespace {

// The CASE that names the type in the register's query, built from the one table of types.
QString casoTipoNome() {
    // The texts go between single quotes as they stand, so an entry added to the table must not
    // contain an apostrophe. A null or unlisted code falls to the ELSE and gets an empty name, as
    // in TextoTipoEntidadeTCE.
    QString s = QStringLiteral("CASE tabempresa.tipo_tce\n");
    for (const auto& t : TiposEntidadeTCE())
        s += QStringLiteral("  WHEN %1 THEN '%2'\n").arg(t.first).arg(t.second);
    return s + QStringLiteral("  ELSE ''\nEND AS TIPO_TCENOME\n");
}

} // namespace

// The connection is kept by reference and must outlive the module.
TDmCadastros::TDmCadastros(TFDConnection& conexao)
    : sqlCabRel(&conexao), SQL_TAB_TRANSP_WEB(&conexao), SqlTravaEntidade(&conexao), sqlEntidade(&conexao),
      m_conexao(conexao), m_qrAux(&conexao), m_qrRetorna(&conexao) {
    sqlCabRel.setSQL(QStringLiteral(
        "SELECT  A.*,A.ENDERE||'     -     CNPJ:'||A.CGC AS End_CGC,'Exercício de  '||A.Mexer as Ano\n"
        "FROM CADCLI A"));
    cdsCabRel.Name = QStringLiteral("cdsCabRel");
    cdsCabRel.setProvider(&sqlCabRel);
    cdsCabRel.UpdateTableName = QStringLiteral("CADCLI");

    // The query gets its SQL in SalvaRelatorioWeb, just before the dataset is opened there.
    DSTABWEB.Name = QStringLiteral("DSTABWEB");
    DSTABWEB.setProvider(&SQL_TAB_TRANSP_WEB);
    DSTABWEB.UpdateTableName = QStringLiteral("TAB_TRANSP_WEB");

    SqlTravaEntidade.setSQL(QStringLiteral("SELECT EMPRESA, NOME, TRAVA, TRAVADIARIO,\n"
                                           "       TIPO, INCORPORADO\n"
                                           "FROM TABEMPRESA"));
    CdsTravaEntidade.Name = QStringLiteral("CdsTravaEntidade");
    CdsTravaEntidade.setProvider(&SqlTravaEntidade);
    CdsTravaEntidade.UpdateTableName = QStringLiteral("TABEMPRESA");

    // Only the register's own columns: changes are found by their former values, and the locks
    // this module lifts while saving must not make a row look changed by another user.
    sqlEntidade.setSQL(QStringLiteral("select tabempresa.EMPRESA, tabempresa.NOME, tabempresa.CODAUDESP,\n"
                                      "       tabempresa.CODLO_TCE, tabempresa.TIPO_TCE,\n") +
                       casoTipoNome() + QStringLiteral("from TABEMPRESA\norder by tabempresa.EMPRESA"));
    cdsEntidade.Name = QStringLiteral("cdsEntidade");
    cdsEntidade.setProvider(&sqlEntidade);
    cdsEntidade.UpdateTableName = QStringLiteral("TABEMPRESA");
    cdsEntidade.OnReconcileError = [](TClientDataSet&, const QString& erro) { TrataErroReconcile(erro); };
}

TDmCadastros::~TDmCadastros() {
    // The global is cleared only if it points here, so destroying another instance leaves the
    // registered one in place.
    if (DmCadastros == this)
        DmCadastros = nullptr;
}

void TDmCadastros::DefineTipoPorTexto(const QString& texto) {
    // A row already in edit or insert state keeps its pending values; only a browsed row has to be
    // switched to editing.
    if (cdsEntidade.State() == TDataSetState::dsBrowse)
        cdsEntidade.Edit();
    const int codigo = CodigoTipoPorTexto(texto);
    // Blank text stores null, but text without a leading number stores 0: "Outra" gives TIPO_TCE 0
    // and an empty name.
    cdsEntidade.FieldByName("TIPO_TCE").setValue(texto.trimmed().isEmpty() ? QVariant() : QVariant(codigo));
    // The query computes this column only when it is opened, so it is set by hand to match the new
    // code until then.
    cdsEntidade.FieldByName("TIPO_TCENOME").setValue(TextoTipoEntidadeTCE(codigo));
}

void TDmCadastros::SalvarConfiguracoesEntidades(QString& erro) {
    erro.clear();
    if (!cdsEntidade.Active())
        return;
    // An edit still in progress must be posted first, or it would be missing from ChangeCount and
    // from the applied changes.
    if (cdsEntidade.State() != TDataSetState::dsBrowse)
        cdsEntidade.Post();
    // Read before the reopening below, which may leave the cursor on another row; the restore
    // needs the entity whose locks were lifted.
    const QString empresa = cdsEntidade.FieldByName("EMPRESA").AsString();

    // Declared outside the try so that the restore can reach it; it keeps its default state if
    // Levanta raises.
    TravaEntidade::Travas travas;
    try {
        travas = TravaEntidade::Levanta(CdsTravaEntidade, empresa);
        // A transaction that is already open is joined, and the Commit or Rollback below then ends
        // it too.
        if (!m_conexao.InTransaction())
            m_conexao.StartTransaction();
        // The 0 is the number of refused rows tolerated: the first refusal stops the batch.
        if (cdsEntidade.ChangeCount() > 0)
            cdsEntidade.ApplyUpdates(0, &m_conexao);
        m_conexao.Commit();
        cdsEntidade.Close();
        cdsEntidade.Open();
    } catch (const std::exception& e) {
        // The reason is taken before the cleanup, whose own errors are swallowed so that they
        // cannot replace it.
        erro = MensagemDaExcecao(e);
        try {
            if (m_conexao.InTransaction())
                m_conexao.Rollback();
            // What stays on screen is what the database holds.
            cdsEntidade.CancelUpdates();
            cdsEntidade.Close();
            cdsEntidade.Open();
        } catch (const std::exception&) {
        }
    }

    // The locks go back as they were, whatever happened above.
    try {
        TravaEntidade::Restaura(CdsTravaEntidade, empresa, travas);
    } catch (const std::exception& e) {
        // A failed restore is reported only when the save went well, so the caller sees the first
        // cause.
        if (erro.isEmpty())
            erro = MensagemDaExcecao(e);
    }
}

void TDmCadastros::TIRA_TRAVA(QString& trava) {
    // Neither this query nor the updates of the pair have a WHERE: CADCLI is treated as holding
    // the single client row.
    m_qrAux.Open(QStringLiteral("SELECT TRAVADIARIO FROM CADCLI"));
    // No row and a null date both become the empty text, which POE_TRAVA ignores, so lifting and
    // putting back leaves an unlocked client unlocked.
    trava = m_qrAux.IsEmpty() || m_qrAux.FieldByName("TRAVADIARIO").IsNull()
                ? QString()
                : m_qrAux.FieldByName("TRAVADIARIO").AsDate().toString(QStringLiteral("dd/MM/yyyy"));
    m_qrAux.Close();
    if (trava.isEmpty())
        return;
    m_qrAux.ExecSQL(QStringLiteral("UPDATE CADCLI SET TRAVADIARIO = NULL"));
}

void TDmCadastros::POE_TRAVA(const QString& trava) {
    if (trava.isEmpty())
        return;
    m_qrAux.ExecSQL(QStringLiteral("UPDATE CADCLI SET TRAVADIARIO = :DATA"), {TravaEntidade::Data(trava)});
}

void TDmCadastros::TIRA_TRAVA_ENTIDADE(const QString& Tipo, const QString& empresa) {
    TravaEntidade::Tira(CdsTravaEntidade, Tipo, empresa, 0);
}

void TDmCadastros::POE_TRAVA_ENTIDADE(const QString& Tipo, const QString& empresa, const QString& DT) {
    TravaEntidade::Poe(CdsTravaEntidade, Tipo, empresa, DT, 0);
}

QString TDmCadastros::RETORNA_TRAVADIARIO_ENTIDADE(const QString& empresa) {
    if (empresa.trimmed().isEmpty())
        return {};
    m_qrRetorna.setSQL(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
    m_qrRetorna.ParamByName("EMPRESA").setAsString(empresa.trimmed());
    m_qrRetorna.Open();
    // An unknown entity gives an empty text. The date comes in the field's own text form, without
    // the dd/MM/yyyy formatting that TIRA_TRAVA applies.
    const QString v = m_qrRetorna.IsEmpty() ? QString() : m_qrRetorna.FieldByName("TRAVADIARIO").AsString();
    m_qrRetorna.Close();
    return v;
}
