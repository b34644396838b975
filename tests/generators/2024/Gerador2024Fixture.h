#pragma once
#include "generators/2024/dmGerador2024.h"
#include "support/TempDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// Widgets and the printed report need an application object (offscreen).
inline void garanteAplicacao() {
    static int argc = 1;
    static char nome[] = "test_generators_2024";
    static char* argv[] = {nome, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

// A 2024 data module on a fresh database filled by `script`, writing into a temporary folder;
// entity 1 of court code 10 is chosen. Subclasses give the script through a static member.
class Gerador2024Fixture : public ::testing::Test {
protected:
    static std::unique_ptr<TempDatabase> criaBanco(const char* script) {
        auto db = std::make_unique<TempDatabase>();
        db->exec(QString::fromUtf8(script));
        return db;
    }
    void inicia(TempDatabase& db) {
        qputenv("VORM_WORK_DIR", work.path().toUtf8());
        conn = db.connect();
        conn->Open();
        dm = std::make_unique<TdmGerador2024>(conn.get());
        dm->CriaCDSErros();
        TFiltroTela& f = dm->FiltroTela;
        f.EdCaminho = out.path() + u'/';
        f.EdDoc = QStringLiteral("11.111.111/0001-11");
        f.EdCodAudesp = QStringLiteral("10");
        f.EdEmpresa = QStringLiteral("1");
        f.Mexer = QStringLiteral("2024");
        mes("03 - MARÇO", "01.03.2024", "31.03.2024");
    }
    void mes(const char* cbMes, const char* ini, const char* fim) {
        dm->FiltroTela.CbMes = QString::fromUtf8(cbMes);
        dm->FiltroTela.Mes = dm->FiltroTela.CbMes.left(2);
        dm->FiltroTela.DtIni = QString::fromLatin1(ini);
        dm->FiltroTela.DtFim = QString::fromLatin1(fim);
    }
    void seleciona(const QStringList& chaves) {
        dm->mtbGerarArquivos.Limpa();
        for (const QString& k : TdmGerador2024::ChavesSelecao())
            dm->mtbGerarArquivos.Adiciona(k, chaves.contains(k));
    }
    QByteArray arquivo(const char* nome) const {
        QFile f(QDir(out.path()).filePath(QString::fromLatin1(nome)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool existe(const char* nome) const {
        return QFile::exists(QDir(out.path()).filePath(QString::fromLatin1(nome)));
    }
    // "STATUS|REGISTRO|ARQUIVO" of a layout's status row, empty when it has none.
    QString status(const char* chave) const {
        for (const auto& l : dm->mtbGerando.Linhas())
            if (l.ELEMENTO == QLatin1String(chave))
                return QStringLiteral("%1|%2|%3").arg(l.STATUS).arg(l.REGISTRO, l.ARQUIVO);
        return {};
    }
    // TIPO|ID|ERRO of every error row.
    QStringList erros() {
        QStringList r;
        TClientDataSet& c = dm->cdsXMLErros.Dados();
        for (c.First(); !c.Eof(); c.Next())
            r << c.FieldByName("TIPO").AsString().trimmed() + u'|' +
                     c.FieldByName("ID").AsString().trimmed() + u'|' + c.FieldByName("ERRO").AsString();
        return r;
    }

public:
    // The file as written: declaration, root, period end, the records (each starting "\r\n\t<").
    static QByteArray documento(const char* mesAno, const QByteArray& registros) {
        return QByteArray(
                   "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\r\n<Raiz>\r\n\t<MesAnoMovimento>") +
               mesAno + "</MesAnoMovimento>" + registros + "\r\n</Raiz>";
    }
    // One record: element name and its children in order (name, text); texts are Latin-1.
    static QByteArray registro(const char* nome,
                               std::initializer_list<std::pair<const char*, const char*>> filhos) {
        QByteArray r = QByteArray("\r\n\t<") + nome + '>';
        for (const auto& [n, v] : filhos)
            r += QByteArray("\r\n\t\t<") + n + '>' + QString::fromUtf8(v).toLatin1() + "</" + n + '>';
        return r + "\r\n\t</" + nome + '>';
    }

protected:
    QTemporaryDir work, out;
    std::unique_ptr<TFDConnection> conn;
    std::unique_ptr<TdmGerador2024> dm;
};

inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '\n' << b.toStdString() << '\n';
}
