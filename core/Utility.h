#pragma once
#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>

class QBuffer;
class QIODevice;

// What the CSV export reads of a dataset: its fields in order, a cursor, values as text.
class ICsvDataSet {
public:
    virtual ~ICsvDataSet() = default;
    virtual int FieldCount() const = 0;
    virtual QString FieldName(int field) const = 0;
    virtual bool FieldVisible(int field) const = 0;
    virtual QString FieldAsString(int field) const = 0; // in the current row
    virtual bool IsEmpty() const = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool Eof() const = 0;
};

// Small routines shared by the suite's units. Free of shared state: safe on any thread
// (the CSV export moves the dataset's cursor).
class TVormUtil {
public:
    TVormUtil() = delete;

    // "[Unit] Metodo: erro"; blank parts are left out.
    static QString FormatarUnitMetodoErro(const QString& AUnitName, const QString& AMetodo,
                                          const QString& AErro);
    static QString RemoverZerosEsquerda(const QString& ANumeroStr);
    // 8-4-4-4-12 upper-case hexadecimal digits, in braces unless ARemoverChaves.
    static QString GerarGUID(bool ARemoverChaves = false);
    // Replaces the characters a file name cannot hold by "_" (a run after a blank or "*" collapses).
    static QString NormalizarNomeArquivo(const QString& ANomeArquivo);
    // Empty for a code above 32 (program started), otherwise "Código do erro (n): meaning".
    static QString AnalisarCodigoRetornoShellExecute(quint32 ACodigoRetorno);
    // Date by a pattern of D, M and Y letters of the same length; a null date where the date is 0.
    static QDate StrToDateTimeFmt(const QString& ADataStr, const QString& AFormato);
    // All bytes of the buffer, whatever its position.
    static QByteArray MemoryStreamToString(const QBuffer& MS);
    // MD5 digest as 32 upper-case hexadecimal digits. The file form raises std::runtime_error naming
    // the path when the file cannot be read; the stream form digests from the current position.
    static QString MD5(const QString& AFileName);
    static QString MD5(QIODevice& AStream);
    // Semicolon-separated text of the dataset; captions maps upper-case field names to headers and,
    // when given, also chooses the fields.
    static QString DataSetToCSV(ICsvDataSet* ADataSet,
                                const QHash<QString, QString>* ADicFieldNamesCaptionRef);
    // Writes DataSetToCSV in UTF-8 with a byte-order mark, creating the folder; nothing for an empty dataset.
    static void ExportarDataSetToCSV(ICsvDataSet* ADataSet, const QString& ACaminhoArquivo,
                                     const QHash<QString, QString>* ADicFieldNamesCaptionRef);
};
