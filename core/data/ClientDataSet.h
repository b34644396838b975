#pragma once
#include "core/data/DataSet.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <vector>

class TFDConnection;
class TFDQuery;

// In-memory table: field definitions, rows with insert/edit/post/cancel/delete, events, an index
// on a field list, simple filters, a change log that can be applied to a database table, and the
// XML data packet format for saving and loading.
//
// Every client dataset of the module handles the suite's key columns the same way: the first
// field named "PK_..." (other than "PK_AD_REQ" and "PK_ORIGEM") is the key, "DB" the database
// number; updates and deletes find a row by both; a new row gets DB -1 and a temporary negative
// key that no stored row has.
class TClientDataSet : public TDataSet {
public:
    TClientDataSet();
    ~TClientDataSet() override;

    // ---- structure ----
    void AddFieldDef(const QString& name, TFieldType type, int size = 0, bool required = false);
    void ClearFieldDefs();
    // Opens an empty dataset with the defined fields.
    void CreateDataSet();
    // Runs the provider query (its "DB" parameter forced to the client database number) and
    // copies its fields and rows; the change log starts empty.
    void setProvider(TFDQuery* query) { m_provider = query; }
    void Open();
    void Close();
    void EmptyDataSet();
    // Copies structure and rows of another dataset.
    void LoadFromDataSet(TDataSet& source);

    int RecordCount() const override { return int(m_view.size()); }

    // ---- editing ----
    void Append();
    void Insert() { Append(); }
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void setCurrentValue(int col, const QVariant& v) override;
    QVariant currentValue(int col) const override;
    bool currentIsNull(int col) const override;

    std::function<void(TClientDataSet&)> OnNewRecord;
    std::function<void(TClientDataSet&)> BeforePost;
    std::function<void(TClientDataSet&)> AfterPost;
    std::function<void(TClientDataSet&)> AfterOpen;
    std::function<void(TClientDataSet&)> BeforeOpen;

    // ---- index and filter ----
    // Fields separated by ";" ("SEQ;ID"); empty keeps the insertion order.
    void setIndexFieldNames(const QString& fields);
    const QString& IndexFieldNames() const { return m_indexFields; }
    // Exact search on the index fields; moves to the row found.
    bool FindKey(const QVariantList& values);
    // Simple conditions joined by AND: FIELD op 'text' | number, op one of = <> < > <= >=.
    void setFilter(const QString& filter);
    void setFiltered(bool on);
    void setFilterCaseInsensitive(bool on);
    std::function<bool(TClientDataSet&)> OnFilterRecord;

    // ---- change log ----
    int ChangeCount() const;
    void MergeChangeLog();
    void CancelUpdates();
    QString UpdateTableName;
    // Applies inserts, updates and deletes to the table (provider's connection or the one given).
    // Every error a row meets goes to OnReconcileError first. maxErrors 0: the first error then
    // rolls everything back and raises; n > 0: the same once more than n errors were met; -1: the
    // rest is applied whatever the errors. Answers the number of errors.
    int ApplyUpdates(int maxErrors, TFDConnection* connection = nullptr);
    std::function<void(TClientDataSet&, const QString& error)> OnReconcileError;
    // The provider's say on the fields, as names of this dataset's fields (names it does not have
    // are passed over). Key fields find the stored row of an update or delete instead of the suite
    // key columns (and are written when they changed); fields left out are never written.
    QStringList UpdateKeyFields;
    QStringList UpdateIgnoredFields;
    // A key field the query read through an expression rather than as the bare column (a stored
    // NULL shown as "-": "COALESCE(ISF, '-')"): the stored row is found by that same expression,
    // so a value the query filled in still finds the row it came from.
    QHash<QString, QString> UpdateKeyExpressions;

    // ---- suite key columns ----
    QString CampoPK();
    QString CampoDB();
    // Database number written into new rows and into a "DB" parameter (-1 in this module).
    static qint64 NumeroDB();

    // ---- XML data packet ----
    QByteArray SaveToXml() const;
    // Whole or not at all: a failed write raises EDatabaseError with the system's reason and
    // leaves the old file as it was.
    void SaveToFile(const QString& path) const;
    // Malformed input raises and leaves the dataset as it was.
    void LoadFromXml(const QByteArray& xml);
    void LoadFromFile(const QString& path);

protected:
    QVariant cellValue(int row, int col) const override;

private:
    enum class RowStatus { Unmodified, Inserted, Modified };
    struct Row {
        QList<QVariant> values;
        QList<QVariant> original; // as loaded or last merged; empty for inserted rows
        RowStatus status = RowStatus::Unmodified;
    };
    struct FilterTerm {
        int col;
        QString op;
        QVariant value;
    };

    void openWith(QList<TFieldDef> defs, std::vector<Row> rows);
    void rebuildView(int keepRow = -1);
    bool passesFilter(int rowIndex);
    int compareRows(int a, int b) const;
    void fillNewRow();
    void checkRequired();
    void listRequiredForDeveloper();
    qint64 freshNegativeKey(int keyCol, qint64 present) const;
    void checkBrowse() const;
    struct Aplicacao;
    TFDConnection* conexaoParaAplicar(TFDConnection* dada) const;
    QString tabelaParaAplicar() const;
    // Rows that reached the database leave the change log.
    void esqueceAplicadas(const std::vector<bool>& doneRows, const std::vector<bool>& doneDeleted);

    std::vector<Row> m_rows;
    std::vector<Row> m_deleted;
    std::vector<int> m_view; // visible rows, in index order
    QList<QVariant> m_buffer;
    int m_editRow = -1; // index into m_rows being edited; -1 when inserting
    QString m_indexFields;
    QList<int> m_indexCols;
    QString m_filterText;
    QList<FilterTerm> m_filterTerms;
    bool m_filtered = false;
    bool m_filterCi = false;
    TFDQuery* m_provider = nullptr;
    QString m_pk;
    QString m_db;
    int m_pkCol = -1; // columns of CampoPK and CampoDB while open
    int m_dbCol = -1;
};
