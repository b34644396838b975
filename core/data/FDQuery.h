#pragma once
#include "core/data/DataSet.h"
#include "core/data/Params.h"

#include <memory>

class TFDConnection;

// Query over a Firebird connection. Open runs the statement and fetches every row into memory;
// fields are read from that copy. Values reach SQL only as parameters.
//
// Kind::Plain stamps the connection's activity before each open or execution and relaxes the
// required flag of key columns ("PK_..." and "DB"). Kind::CommitOnClose leaves both alone and, when
// closed, commits the transaction it ran in, with whatever other statements left pending there.
class TFDQuery : public TDataSet {
public:
    enum class Kind { Plain, CommitOnClose };

    explicit TFDQuery(TFDConnection* connection = nullptr, Kind kind = Kind::Plain);
    ~TFDQuery() override;

    TFDConnection* Connection() const { return m_conn; }
    void setConnection(TFDConnection* c) { m_conn = c; }
    Kind kind() const { return m_kind; }

    // Setting the text closes the query and rebuilds the parameter list (values of names kept).
    void setSQL(const QString& sql);
    const QString& SQL() const { return m_sql; }
    // Off: ":NAME" is left to the engine (procedure and trigger bodies, EXECUTE BLOCK).
    void setParamCheck(bool on) { m_paramCheck = on; }
    // With the check off: `count` parameters for the text's "?" markers, taken in order from
    // Params().Items(i) (named "1", "2", ...). Call after setSQL, which clears them.
    void setParamCount(int count);
    TParams& Params() { return m_params; }
    TParam& ParamByName(QAnyStringView name) { return m_params.ParamByName(name); }
    TParam* FindParam(QAnyStringView name) { return m_params.FindParam(name); }

    void Open();
    void Open(const QString& sql) {
        setSQL(sql);
        Open();
    }
    void Close();
    // Runs a statement that returns no rows (or one, with RETURNING); answers rows affected.
    int ExecSQL();
    int ExecSQL(const QString& sql) {
        setSQL(sql);
        return ExecSQL();
    }
    // Positional values for the parameters in order of first appearance.
    int ExecSQL(const QString& sql, const QVariantList& values);
    int RowsAffected() const { return m_rowsAffected; }
    // Keeps the statement prepared for the next executions of the same text on the same
    // connection (bulk inserts); a new text or Unprepare releases it.
    void Prepare() { m_keepPrepared = true; }
    void Unprepare();
    bool Prepared() const { return m_prepared != nullptr; }

    int RecordCount() const override;

    // Renders from the fetched bytes, without building a QVariant or a QDateTime.
    QString currentText(int col) const override;

protected:
    QVariant cellValue(int row, int col) const override;
    bool cellIsNull(int row, int col) const override;

private:
    struct Result;
    struct PreparedStatement;
    struct Execution;
    void run(bool keepRows);
    // One execution in the connection's shared read transaction when `podeLer` allows and the
    // statement only reads (`*leu` tells whether it did), else in the connection's transaction.
    void runIn(bool podeLer, bool keepRows, bool* leu);
    void prepare(Execution& x);
    void bind(Execution& x);
    void execute(Execution& x, bool keepRows);
    void fetch(Execution& x, char* buf, bool keepRows);

    TFDConnection* m_conn;
    Kind m_kind;
    QString m_sql;
    ParsedSql m_parsed;
    TParams m_params;
    std::unique_ptr<Result> m_result;
    int m_rowsAffected = 0;
    bool m_paramCheck = true;
    bool m_keepPrepared = false;
    std::unique_ptr<PreparedStatement> m_prepared;
};
