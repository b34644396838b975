/*
 * Runs each query on one of two connections and copies the result into memory, so callers never
 * hold an open query. The connection is chosen per call: the one given to the constructor, or else
 * the shared one set through DefineConexoesDM.
 */
#include "chart_of_accounts/PCASPDataVorm.h"

#include "core/data/DatabaseError.h"
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"

namespace {

// Plain pointers that this code never deletes; whoever sets them must clear them before the
// connections go away.
TFDConnection* conexaoDM = nullptr;
TFDConnection* conexaoPCASPDM = nullptr;

TPCASPDados executa(TFDConnection* conexao, const QString& sql, const QVariantMap& parametros) {
    if (!conexao)
        throw EDatabaseError(QStringLiteral("Connection not defined"));
    // Second query kind: closing it ends the transaction, so no reader keeps a snapshot open.
    TFDQuery query(conexao, TFDQuery::Kind::CommitOnClose);
    query.setSQL(sql);
    // Parameters are looked up by name in the SQL, so the text has to be set first.
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        query.ParamByName(it.key()).setValue(it.value());
    query.Open();

    QStringList campos;
    for (const TFieldDef& def : query.FieldDefs())
        campos.append(def.Name);
    TPCASPDados dados(campos);
    for (query.First(); !query.Eof(); query.Next()) {
        QVariantList linha;
        linha.reserve(campos.size());
        for (int i = 0; i < query.FieldCount(); ++i)
            linha.append(query.Fields(i).AsVariant());
        // Values are copied out while the query is open, which lets the result outlive it.
        dados.AdicionaLinha(linha);
    }
    query.Close();
    return dados;
}

// Does nothing for a missing or already closed connection, so Desconecta can be called repeatedly.
void fecha(TFDConnection* conexao) {
    if (conexao && conexao->Connected())
        conexao->Close();
}

} // namespace

TPCASPDataVorm::TPCASPDataVorm(TFDConnection* fdconexao, TFDConnection* fdconexaoPCASP)
    : _conexao(fdconexao), _conexaoPCASP(fdconexaoPCASP) {}

void TPCASPDataVorm::DefineConexoesDM(TFDConnection* conexao, TFDConnection* conexaoPCASP) {
    conexaoDM = conexao;
    conexaoPCASPDM = conexaoPCASP;
}

TFDConnection* TPCASPDataVorm::GetConexao() const {
    return _conexao ? _conexao : conexaoDM;
}

TFDConnection* TPCASPDataVorm::GetConexaoPCASP() const {
    return _conexaoPCASP ? _conexaoPCASP : conexaoPCASPDM;
}

TPCASPDados TPCASPDataVorm::DadosPCASP(const QString& sql, const QVariantMap& parametros) {
    return executa(GetConexaoPCASP(), sql, parametros);
}

TPCASPDados TPCASPDataVorm::DadosSistema(const QString& sql, const QVariantMap& parametros) {
    return executa(GetConexao(), sql, parametros);
}

void TPCASPDataVorm::Desconecta() {
    fecha(GetConexao());
    fecha(GetConexaoPCASP());
}
