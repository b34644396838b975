/*
 * Small text, date, digest and file-name routines, plus a CSV export of a dataset. The first group
 * works on its arguments alone, and its routines do not depend on an order of calls. For the
 * export, DataSetToCSV walks the cursor and builds the whole text in memory, with csvTakesField
 * choosing the fields row by row, and ExportarDataSetToCSV writes that text to disk. A file that
 * cannot be opened or a folder that cannot be created raises the error built by fileError.
 */
#include "core/Utility.h"

#include "core/data/GravaArquivo.h"
#include "core/data/MotivoErro.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <stdexcept>

namespace {

bool isBlank(const QString& s) {
    return s.trimmed().isEmpty();
}

std::runtime_error fileError(const QString& what, const QString& path, const QString& reason) {
    // The three-argument arg() fills the markers in one pass, so a "%1" inside a path is not taken
    // for a marker.
    return std::runtime_error(QStringLiteral("%1 \"%2\": %3").arg(what, path, reason).toStdString());
}

// Two ASCII digits, or -1.
int twoDigits(QStringView s) {
    // The length is not checked: an empty view gives 0 and "7" gives 7, so callers test the size
    // themselves.
    int v = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

// The fields the CSV export takes in the current row.
bool csvTakesField(const ICsvDataSet& ds, int i, const QHash<QString, QString>* captions) {
    const QString name = ds.FieldName(i);
    // Left out even when the captions name it.
    if (name.toLower() == u"iconx")
        return false;
    // Looks at the value in the current row, so the answer for one field can differ from row to
    // row.
    if (ds.FieldAsString(i).startsWith(u"<img "))
        return false;
    // With captions given, FieldVisible is not asked.
    return captions ? captions->contains(name.toUpper()) : ds.FieldVisible(i);
}

} // namespace

QString TVormUtil::FormatarUnitMetodoErro(const QString& AUnitName, const QString& AMetodo,
                                          const QString& AErro) {
    QString out;
    if (!isBlank(AUnitName))
        out += u'[' + AUnitName + QStringLiteral("] ");
    if (!isBlank(AMetodo)) {
        out += AMetodo;
        // The colon needs both parts: a method alone gives "Abrir", method and error give "Abrir:
        // falha", an error alone gives "falha".
        if (!isBlank(AErro))
            out += QStringLiteral(": ");
    }
    if (!isBlank(AErro))
        out += AErro;
    return out;
}

QString TVormUtil::RemoverZerosEsquerda(const QString& ANumeroStr) {
    // "000120" gives "120"; a text of zeros only gives an empty text, not "0".
    qsizetype i = 0;
    while (i < ANumeroStr.size() && ANumeroStr[i] == u'0')
        ++i;
    return ANumeroStr.mid(i);
}

QString TVormUtil::GerarGUID(bool ARemoverChaves) {
    // QUuid writes lower-case digits, hence toUpper.
    return QUuid::createUuid().toString(ARemoverChaves ? QUuid::WithoutBraces : QUuid::WithBraces).toUpper();
}

QString TVormUtil::NormalizarNomeArquivo(const QString& ANomeArquivo) {
    // The blank is in the list too, so blanks inside a name are also replaced.
    static const QString invalid = QStringLiteral("\t\n\r \"*+/:<>?\\|");
    QString out;
    out.reserve(ANomeArquivo.size());
    // "a:b" gives "a_b" and "a  b" with two blanks also gives "a_b", since the second blank
    // follows a blank and is dropped. "a:?b" gives "a__b", because ":" does not make the next
    // character collapse.
    for (qsizetype i = 0; i < ANomeArquivo.size(); ++i) {
        const QChar c = ANomeArquivo[i];
        if (!invalid.contains(c)) {
            out += c;
            continue;
        }
        // The character before it in the given name, not in the result.
        const bool afterBlankOrStar = i > 0 && (ANomeArquivo[i - 1] == u' ' || ANomeArquivo[i - 1] == u'*');
        if (!afterBlankOrStar)
            out += u'_';
    }
    // Blanks are "_" or gone by now, so this cuts control characters outside the list at both
    // ends. The result may be empty.
    qsizetype b = 0, e = out.size();
    while (b < e && out[b].unicode() <= 32)
        ++b;
    while (e > b && out[e - 1].unicode() <= 32)
        --e;
    return out.mid(b, e - b);
}

QString TVormUtil::AnalisarCodigoRetornoShellExecute(quint32 ACodigoRetorno) {
    if (ACodigoRetorno > 32)
        return {};
    // Stays for codes without a case below, such as 1 or 4.
    const char* text = "não documentado";
    switch (ACodigoRetorno) {
    case 0:
        text = "Sistema operacional com falta de memória ou recursos";
        break;
    case 2:
        text = "Arquivo especificado não foi encontrado";
        break;
    case 3:
        text = "Caminho do arquivo/diretório especificado não foi encontrado";
        break;
    case 5:
        text = "Windows 95: sistema operacional negou acesso ao arquivo especificado";
        break;
    case 8:
        text = "Windows 95: não há memória suficiente para completar operação";
        break;
    case 10:
        text = "Versão incorreta do sistema operacional Windows";
        break;
    case 11:
        text = "O arquivo .EXE é inválido (não-Win32 .EXE ou .EXE corrompido)";
        break;
    case 12:
        text = "Aplicação foi desenvolvida para um sistema operacional diferente";
        break;
    case 13:
        text = "Aplicação foi desenvolvida para MS-DOS 4.0";
        break;
    case 15:
        text = "Tentativa de carregar um programa \"real-mode\"";
        break;
    case 16:
        text = "Tentativa de carregar uma segunda instância da aplicação com segmentos de dados "
               "\"non-readonly\"";
        break;
    case 19:
        text = "Tentativa de carregar um arquivo de aplicativo compactado";
        break;
    case 20:
        text = "Falha em alguma DLL requerida";
        break;
    case 26:
        text = "Uma violação de compartilhamento ocorreu";
        break;
    case 27:
        text = "A associação do nome do arquivo está incompleta ou inválida";
        break;
    case 28:
        text = "The DDE transaction could not be completed because the request timed out";
        break;
    case 29:
        text = "The DDE transaction failed";
        break;
    case 30:
        text =
            "The DDE transaction could not be completed because other DDE transactions were being processed";
        break;
    case 31:
        text = "Nenhuma aplicação associada à extensão no nome do arquivo fornecido";
        break;
    case 32:
        text = "Windows 95: DLL especificada não encontrada";
        break;
    default:
        break;
    }
    // The texts are read as UTF-8, so the accented literals above must be compiled in that
    // encoding.
    return QStringLiteral("Código do erro (%1): %2").arg(ACodigoRetorno).arg(QString::fromUtf8(text));
}

QDate TVormUtil::StrToDateTimeFmt(const QString& ADataStr, const QString& AFormato) {
    // Equal lengths let a position found in the pattern be used in the text. Separators are not
    // compared: "31-12-2024" passes with "DD/MM/YYYY".
    if (ADataStr.size() != AFormato.size())
        return {};
    const qsizetype d = AFormato.indexOf(u'D', 0, Qt::CaseInsensitive);
    const qsizetype m = AFormato.indexOf(u'M', 0, Qt::CaseInsensitive);
    const qsizetype y = AFormato.indexOf(u'Y', 0, Qt::CaseInsensitive);
    if (d < 0 || m < 0 || y < 0)
        return {};
    const QStringView s(ADataStr);
    const int day = twoDigits(s.mid(d, 2));
    const int month = twoDigits(s.mid(m, 2));
    int year = -1;
    // Only a text of six characters has a two-digit year: with "DDMMYY", "150350" gives 15/03/2050
    // and "150351" gives 15/03/1951. Any other length needs four year digits.
    if (s.size() == 6) {
        const int yy = twoDigits(s.mid(y, 2));
        if (yy >= 0)
            year = yy <= 50 ? 2000 + yy : 1900 + yy;
    } else {
        const QStringView yyyy = s.mid(y, 4);
        if (yyyy.size() == 4) {
            // Read as two pairs: "2024" gives 20 and 24, and 20 * 100 + 24 = 2024. One bad pair
            // leaves the year at -1, which ends in a null date.
            const int hi = twoDigits(yyyy.first(2)), lo = twoDigits(yyyy.last(2));
            if (hi >= 0 && lo >= 0)
                year = hi * 100 + lo;
        }
    }
    // A pattern letter too near the end leaves fewer than two digits: no date.
    if (s.mid(d, 2).size() != 2 || s.mid(m, 2).size() != 2 || day < 0 || month < 0 || year < 1)
        return {};
    return QDate(year, month, day); // null for a day that does not exist
}

QByteArray TVormUtil::MemoryStreamToString(const QBuffer& MS) {
    return MS.data();
}

QString TVormUtil::MD5(const QString& AFileName) {
    QFile f(AFileName);
    if (!f.open(QIODevice::ReadOnly))
        throw fileError(QStringLiteral("Não foi possível abrir o arquivo"), AFileName,
                        MotivoEmPortugues(f.errorString()));
    return MD5(f);
}

QString TVormUtil::MD5(QIODevice& AStream) {
    QCryptographicHash h(QCryptographicHash::Md5);
    // Reads to the end of the device, so a caller that wants the content again must go back to its
    // start.
    h.addData(&AStream);
    return QString::fromLatin1(h.result().toHex().toUpper());
}

QString TVormUtil::DataSetToCSV(ICsvDataSet* ADataSet,
                                const QHash<QString, QString>* ADicFieldNamesCaptionRef) {
    if (!ADataSet || ADataSet->IsEmpty())
        return {};
    ICsvDataSet& ds = *ADataSet;
    const auto* captions = ADicFieldNamesCaptionRef;
    QString out;
    // The header follows the row the cursor stands on, as the choice of fields does.
    for (int i = 0; i < ds.FieldCount(); ++i) {
        if (!csvTakesField(ds, i, captions))
            continue;
        const QString name = ds.FieldName(i);
        // csvTakesField has already made sure that the caption exists. Each name, the last
        // included, is followed by ";".
        out += (captions ? captions->value(name.toUpper()) : name).toUpper() + u';';
    }
    out += QStringLiteral("\r\n");
    // The cursor is moved only after the header is built, and it is left at the end of the
    // dataset.
    for (ds.First(); !ds.Eof(); ds.Next()) {
        for (int i = 0; i < ds.FieldCount(); ++i) {
            if (!csvTakesField(ds, i, captions))
                continue;
            QString v = ds.FieldAsString(i);
            // Values are not quoted, so what would split a row or a field is taken out: "a;b", a
            // CR LF and "c" become "ab c".
            v.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).remove(u';');
            out += v + u';';
        }
        out += QStringLiteral("\r\n");
    }
    return out;
}

void TVormUtil::ExportarDataSetToCSV(ICsvDataSet* ADataSet, const QString& ACaminhoArquivo,
                                     const QHash<QString, QString>* ADicFieldNamesCaptionRef) {
    // Leaves before mkpath, so an empty dataset creates no folder.
    if (!ADataSet || ADataSet->IsEmpty())
        return;
    const QString text = DataSetToCSV(ADataSet, ADicFieldNamesCaptionRef);
    const QString folder = QFileInfo(ACaminhoArquivo).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw fileError(QStringLiteral("Não foi possível criar a pasta"), folder,
                        QStringLiteral("acesso negado"));
    // Raises EGravaArquivo with the system's reason; an older export stays as it was.
    GravaArquivoInteiro(ACaminhoArquivo, {QByteArrayView("\xEF\xBB\xBF"), QByteArrayView(text.toUtf8())});
}
