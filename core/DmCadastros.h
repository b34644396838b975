#pragma once
#include "core/data/ClientDataSet.h"
#include "core/data/FDQuery.h"

#include <QList>
#include <QPair>
#include <QString>

class TFDConnection;

// The court's classification of an entity: code and the text shown for it ("07 - Fundo/...").
const QList<QPair<int, QString>>& TiposEntidadeTCE();
// The text of a code; empty for a code outside the classification.
QString TextoTipoEntidadeTCE(int codigo);
// The code the first two characters of a picked text stand for; 0 for an empty or blank text.
int CodigoTipoPorTexto(const QString& texto);

// Entity register data module, created once at start: the entities' court code and court type,
// the client row of report headers, the transparency-portal rows and the posting locks of the client
// and of the entities. Every dataset reads the main accounting connection.
class TDmCadastros {
public:
    explicit TDmCadastros(TFDConnection& conexao);
    ~TDmCadastros();
    TDmCadastros(const TDmCadastros&) = delete;
    TDmCadastros& operator=(const TDmCadastros&) = delete;

    TFDConnection& Conexao() const { return m_conexao; }

    TFDQuery sqlCabRel;
    TClientDataSet cdsCabRel;
    TFDQuery SQL_TAB_TRANSP_WEB;
    TClientDataSet DSTABWEB;
    TFDQuery SqlTravaEntidade;
    TClientDataSet CdsTravaEntidade;
    // EMPRESA, NOME (both read-only), CODAUDESP, CODLO_TCE, TIPO_TCE and the computed TIPO_TCENOME.
    // New rows are refused: the suite's other modules create entities.
    TFDQuery sqlEntidade;
    TClientDataSet cdsEntidade;

    // Sets TIPO_TCE of the current row from a picked type text (empty text: null).
    void DefineTipoPorTexto(const QString& texto);

    // Applies every edited entity row. The current row's entity has its posting locks lifted
    // while the changes are applied and put back afterwards, also when the save fails. A row the
    // database refuses is reported through the reconcile handler (TrataErroReconcile) and nothing
    // is written. Never raises: the reason of a failure goes to `erro`.
    void SalvarConfiguracoesEntidades(QString& erro);

    // Lifts the client's lock of daily postings; answers its former value as dd/mm/yyyy ("" when none).
    void TIRA_TRAVA(QString& trava);
    // Sets the client's lock of daily postings (dd/mm/yyyy); an empty text does nothing.
    void POE_TRAVA(const QString& trava);
    // "TDO": lock of daily postings, "TRA": posting lock; any other kind or an unknown entity
    // changes nothing. Database errors and a code that is not a number reach the caller.
    void TIRA_TRAVA_ENTIDADE(const QString& Tipo, const QString& empresa);
    // Moves the lock forward to DT (dd/mm/yyyy); an earlier date or an empty DT changes nothing.
    void POE_TRAVA_ENTIDADE(const QString& Tipo, const QString& empresa, const QString& DT);
    QString RETORNA_TRAVADIARIO_ENTIDADE(const QString& empresa);
    bool TRAVADO_ENTIDADE() const { return true; }

private:
    TFDConnection& m_conexao;
    TFDQuery m_qrAux;
    TFDQuery m_qrRetorna;
};

// The program's entity register data module; null until the program creates it.
extern TDmCadastros* DmCadastros;
