#pragma once
#include "core/data/ClientDataSet.h"
#include "core/data/FDConnection.h"
#include "tools/banco/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A generator data module of type TDm on a test database, writing into a temporary folder, with
// entity 1 chosen. Include only where the generators are linked.
template <class TDm> class GeradorFixture : public ::testing::Test {
protected:
    static std::unique_ptr<TempDatabase> criaBanco(const char* script) {
        auto db = std::make_unique<TempDatabase>();
        db->exec(QString::fromUtf8(script));
        return db;
    }
    // Opens the module on `db` for court code `codAudesp` of exercise `mexer`.
    void inicia(TempDatabase& db, const char* codAudesp, const char* mexer) {
        qputenv("VORM_WORK_DIR", work.path().toUtf8());
        conn = db.connect();
        conn->Open();
        dm = std::make_unique<TDm>(conn.get());
        dm->CriaCDSErros();
        auto& f = dm->FiltroTela;
        f.EdCaminho = out.path() + u'/';
        f.EdDoc = QStringLiteral("11.111.111/0001-11");
        f.EdCodAudesp = QString::fromLatin1(codAudesp);
        f.EdEmpresa = QStringLiteral("1");
        f.Mexer = QString::fromLatin1(mexer);
    }
    void mes(const char* cbMes, const char* ini, const char* fim) {
        dm->FiltroTela.CbMes = QString::fromUtf8(cbMes);
        dm->FiltroTela.Mes = dm->FiltroTela.CbMes.left(2);
        dm->FiltroTela.DtIni = QString::fromLatin1(ini);
        dm->FiltroTela.DtFim = QString::fromLatin1(fim);
    }
    void seleciona(const QStringList& chaves) {
        dm->mtbGerarArquivos.Limpa();
        for (const QString& k : TDm::ChavesSelecao())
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

    QTemporaryDir work, out;
    std::unique_ptr<TFDConnection> conn;
    std::unique_ptr<TDm> dm;
};
