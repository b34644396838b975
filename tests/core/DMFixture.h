#pragma once
#include "core/Aplicacao.h"
#include "core/Caminho.h"
#include "core/Dialogo.h"
#include "core/data/FDConnection.h"
#include "core/data/FDQuery.h"
#include "core/data/SqlScript.h"
#include "support/MensagensSimples.h"
#include "tools/banco/ScriptsDemo.h"
#include "tools/banco/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// One message box as the user would have seen it.
struct Caixa {
    QString texto, titulo;
    TIconeMensagem icone;
};

// Settings folder, database folder and recorders of messages and of the end of the application.
// The account is the test account with a password that must never be shown.
class DMFixture : public ::testing::Test {
protected:
    static inline const QString kSenha = QStringLiteral("segredo-7Kq");

    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        cfg = tmp.path() + "/cfg/";
        bases = tmp.path() + "/bases/";
        ds = tmp.path() + "/ds/";
        QDir().mkpath(cfg);
        QDir().mkpath(bases);
        QDir().mkpath(ds);
        antigoCfg = qgetenv("VORM_CONFIG_DIR");
        qputenv("VORM_CONFIG_DIR", cfg.toUtf8());
        DefineContaBanco([] { return ContaBanco{TempDatabase::user(), kSenha}; });
        CapturaMensagens([this](const QString& t, const QString& c, TIconeMensagem i) {
            caixas.push_back({t, c, i});
        });
        DefineFinalizaAplicacao([this](int codigo) { saida = codigo; });
    }
    void TearDown() override {
        for (auto it = antigas.rbegin(); it != antigas.rend(); ++it)
            qputenv(it->first.constData(), it->second);
        antigas.clear();
        CapturaMensagens({});
        DefineFinalizaAplicacao({});
        DefineVerificaBibliotecaCliente({});
        DefineContaBanco({});
        qputenv("VORM_CONFIG_DIR", antigoCfg);
        for (const QString& p : criadas) {
            try {
                TFDConnection::DropDatabase(p, TempDatabase::user(), TempDatabase::password());
            } catch (...) {
            }
        }
    }

    void settings(const QByteArray& texto) {
        QFile f(cfg + "VORM.INI");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto);
    }
    // Local mode on the database folder of this test.
    void settingsAno(const QString& ano) {
        settings(("[VORM]\r\nano=" + ano + "\r\nCaminho_Base_Dados=" + bases +
                  "\r\nDiretorio_Servidor=" + ds + "\r\n")
                     .toUtf8());
    }

    // A database built from the DDL of db/<folder> at bases + relative path.
    QString criaBanco(const QString& relativo, const QString& pastaDdl, const QString& dados = {}) {
        const QString path = bases + relativo;
        QDir().mkpath(QFileInfo(path).path());
        TFDConnection::CreateDatabase(path, TempDatabase::user(), TempDatabase::password());
        criadas.push_back(path);
        TFDConnection c;
        c.DatabaseName = path;
        c.UserName = TempDatabase::user();
        c.Password = TempDatabase::password();
        c.Open();
        QDir dir(QDir(TempDatabase::dbSourceDir()).filePath(pastaDdl));
        for (const QString& f : dir.entryList({"*.sql"}, QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(f));
            file.open(QIODevice::ReadOnly);
            RunSqlScript(c, QString::fromUtf8(file.readAll()));
        }
        if (!dados.isEmpty())
            RunSqlScript(c, dados);
        c.Close();
        return path;
    }
    // Sets an environment variable for this case; TearDown puts the old value back.
    void guarda(const char* nome, const QByteArray& valor) {
        antigas.emplace_back(nome, qgetenv(nome));
        qputenv(nome, valor);
    }
    QString criaContabil(const QString& ano, const QString& dados) {
        return criaBanco("ARQ" + ano + "/VORM" + ano + ".FDB", "accounting", dados);
    }
    // The accounting database of exercise `ano` with the demo's scripts; `depois` runs on it last.
    QString criaDemo(const QString& ano, const std::function<void(TFDConnection&)>& depois = {}) {
        const QString base = criaContabil(ano, {});
        TFDConnection c;
        c.DatabaseName = base;
        c.UserName = TempDatabase::user();
        c.Password = TempDatabase::password();
        c.Open();
        for (const auto& [arquivo, texto] : ScriptsDemo(ano))
            RunSqlScript(c, texto);
        if (depois)
            depois(c);
        c.Close();
        return base;
    }
    // First column of the first row, as text.
    QString valor(const QString& path, const QString& sql) {
        TFDConnection c;
        c.DatabaseName = path;
        c.UserName = TempDatabase::user();
        c.Password = TempDatabase::password();
        TFDQuery q(&c);
        q.Open(sql);
        const QString v = q.IsEmpty() ? QStringLiteral("<none>") : q.Fields(0).AsString();
        q.Close();
        c.Close();
        return v;
    }

    QTemporaryDir tmp;
    QString cfg, bases, ds;
    std::vector<std::pair<QByteArray, QByteArray>> antigas; // variables guarda() changed
    QByteArray antigoCfg;
    std::vector<QString> criadas;
    std::vector<Caixa> caixas;
    int saida = 0;
};
