#pragma once
#include "core/data/ILogDB.h"

#include <QStringList>
#include <QVariantList>
#include <memory>

class TFDConnection;
class TFDQuery;

// Audit log over the database's procedures SET_CONTEXTO, EXEC_SESSION_EXCEPT_TABLES and ADDLOG.
// Statements run only while the connection is connected; every value travels as a parameter.
// Errors of SET_CONTEXTO and ADDLOG reach the caller; those of the ignore list are swallowed.
// The identity values "CH1"/"CH2" are scrambled with the audit-log key (a setting).
class TLogDB final : public ILogDB {
public:
    // A new log on that connection (nothing is shared between calls). A closed connection that
    // names a database is connected and gets its context at once. Raises "Obrigado informar a
    // conexão!!!" without a connection.
    static std::shared_ptr<ILogDB> GetInstance(TFDConnection* conexao);

    ILogDB& iniciaLog() override;
    ILogDB& logLigado() override;
    ILogDB& logDesligado() override;
    ILogDB& logNomeUsuarioVorm(const QString& ANomeUsuarioVorm) override;
    ILogDB& logCpfUsuarioVorm(const QString& ACpfUsuarioVorm) override;
    ILogDB& logAddHeaderLog(const QString& ATexto) override;
    ILogDB& addTabelaIgnoraLog(const QString& ATabela) override;
    // "" or a name already starting with "-" removes nothing; otherwise "-" + name.
    ILogDB& removeTabelaIgnoraLog(const QString& ATabela) override;
    ILogDB& addTextoLog(const QString& ATexto, int ADB) override;
    ILogDB& addTextoLog(const QString& ATexto, TAcaoLogDB AAcao, int ADB) override;
    ILogDB& addTextoLog(const QString& ATexto, TAcaoLogDB AAcao, const QString& ATabela, int ADB) override;

private:
    explicit TLogDB(TFDConnection* conexao);
    bool ativo() const;
    void contexto(const QString& chave, const QString& valor);
    void listaIgnorados(const QString& tabela);

    TFDConnection* FConexaoFD;
};

// Replaces the statement text of the query, when there is a query.
void SetSQLText(TFDQuery* query, const QString& texto);

// Runs a statement with named parameters whose types follow their values (text, 64-bit integer,
// floating point, Boolean). Raises "Quantidade de parametros e valores diferente." when the
// counts differ.
void ExecutaComParametros(TFDConnection& conexao, const QString& sql, const QStringList& nomes,
                          const QVariantList& valores);

// "S" when the program runs from a network path or as a library, else "N".
QString SessaoWeb(const QString& caminhoExecutavel);
