/*
 * Gives the attachment tests a ready provider on a fresh attachments database, with an accounting
 * database beside it. The two costly databases are made once per suite; SetUp then empties the
 * accounting tables, copies the model file and connects a provider to the copy. The provider and
 * the module's configuration hook share one TConfigTeste, so a test changes their answers by
 * changing its fields. Derived fixtures call this SetUp before their own work and this TearDown
 * after it.
 */
#pragma once
#include "attachments/direct/ErroAnexos.h"
#include "attachments/direct/KvFileManager.h"
#include "attachments/direct/ProvedorArquivosDireto.h"
#include "core/data/FDQuery.h"
#include "tools/banco/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Answers of the module for a test: the attachments database below a temporary base folder.
struct TConfigTeste : IKvFileManagerConfiguracao {
    QString base;
    TFDConnection* conexao = nullptr;
    // 10 × 1048577 is 10485770 bytes, ten more than 10 MiB; a test of the limit has to count from
    // this value.
    qint64 maximo = 10 * 1048577;
    int exercicio = 2026;
    QString servidor;
    int porta = 0;
    QString GetSistema() override { return QStringLiteral("VORM"); }
    TFDConnection* GetConexao() override { return conexao; }
    QString GetUsuario() override { return QStringLiteral("ANA"); }
    int GetExercicio() override { return exercicio; }
    qint64 GetTamanhoMaximoArquivo() override { return maximo; }
    QString GetServidor() override { return servidor; }
    int GetPorta() override { return porta; }
    QString GetArquivoBanco() override { return ArquivoBancoAnexos(base); }
    QString GetConnectionDefName() override { return {}; }
    QString GetCaminhoDLL() override { return {}; }
};

// A fresh attachments database (made by the provider itself) and an accounting database beside it.
class AnexosBanco : public ::testing::Test {
protected:
    // The accounting database is built once per suite (its DDL is long); each case empties the
    // tables the cases write.
    // Likewise a new attachments database, made once by the module and copied for each case.
    static void SetUpTestSuite() {
        contabilSuite = new TempDatabase();
        modeloSuite = new QTemporaryDir();
        auto c = std::make_shared<TConfigTeste>();
        c->base = modeloSuite->path();
        // The test connection makes the database file. The provider is a temporary, gone at the
        // end of this statement, before any case copies the file.
        TProvedorArquivosDireto(c).TestarConexaoBancoAnexos();
    }
    static void TearDownTestSuite() {
        delete contabilSuite;
        contabilSuite = nullptr;
        delete modeloSuite;
        modeloSuite = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(base.isValid());
        conexaoContabil = contabil.connect();
        TFDQuery limpa(conexaoContabil.get());
        for (const char* t : {"CADCLI", "AUTORCAM", "INTEGRACAO"})
            limpa.ExecSQL(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        config = std::make_shared<TConfigTeste>();
        config->base = base.path();
        config->conexao = conexaoContabil.get();
        // QFile::copy neither creates folders nor overwrites, so the target's folder must exist
        // and the file must not.
        QDir().mkpath(QFileInfo(config->GetArquivoBanco()).path());
        ASSERT_TRUE(QFile::copy(ArquivoBancoAnexos(modeloSuite->path()), config->GetArquivoBanco()));
        provedor = std::make_shared<TProvedorArquivosDireto>(config);
        provedor->TestarConexaoBancoAnexos();
        // Returns the same object every time, not a copy, so later changes to config reach the
        // module too.
        DefineClasseConfiguracao([c = config] { return c; });
        DefineClasseEventos({});
    }
    void TearDown() override {
        // The hook holds a reference to config and is global, so it is emptied here; otherwise it
        // would keep this case's configuration, with its connection pointer, into the next one.
        DefineClasseConfiguracao({});
        DefineClasseEventos({});
        provedor.reset();
    }

    // A registration of AUTORCAM with its root folder.
    qint64 raiz(const QString& chave = QStringLiteral("1"), qint64* cadastro = nullptr) {
        // The root folder is found through the registration, so that is saved first. Its id goes
        // out through cadastro only when the caller passes a pointer.
        const qint64 cad =
            provedor->GravarCadastro(QStringLiteral("AUTORCAM"), chave, QStringLiteral("Raiz"));
        if (cadastro)
            *cadastro = cad;
        return provedor->GetPastaRaizId(cad);
    }

    qint64 subpasta(qint64 cadastro, qint64 pai, const QString& nome) {
        TKvFileManagerPasta p;
        p.Descricao = nome;
        return provedor->GravarPasta(cadastro, p, pai);
    }

    // The size is taken from the content here, and the id returned is the one GravarArquivo leaves
    // in the record.
    qint64 grava(qint64 pasta, const QString& nome, const QByteArray& conteudo, const QString& exclui = "S") {
        TKvFileManagerArquivo a;
        a.PastaId = pasta;
        a.Nome = nome;
        a.Descricao = nome;
        a.Conteudo = conteudo;
        a.Tamanho = qint32(conteudo.size());
        a.Exclui = exclui;
        a.LoginInclusao = QStringLiteral("ANA");
        provedor->GravarArquivo(a, nullptr);
        return a.Id;
    }

    // A statement on the attachments database itself.
    void sqlAnexos(const QString& sql) {
        // A connection of its own, apart from the provider's, lets a test read or change rows
        // without going through the code under test. It is declared before the query and so
        // outlives it.
        TFDConnection c;
        c.DatabaseName = config->GetArquivoBanco();
        c.UserName = UsuarioBancoAnexos();
        c.CharacterSet = QStringLiteral("UTF8");
        c.Open();
        TFDQuery q(&c);
        q.ExecSQL(sql);
    }

    // When nothing is thrown, the marker text comes back, so a comparison with the expected
    // message fails readably.
    template <class F> static QString mensagemDe(F f) {
        try {
            f();
        } catch (const std::exception& e) {
            return MensagemErro(e);
        }
        return QStringLiteral("<sem erro>");
    }

    QTemporaryDir base;
    static inline TempDatabase* contabilSuite = nullptr;
    static inline QTemporaryDir* modeloSuite = nullptr;
    // Bound when the fixture object is built, which works because SetUpTestSuite has already run
    // by then.
    TempDatabase& contabil = *contabilSuite;
    std::unique_ptr<TFDConnection> conexaoContabil;
    std::shared_ptr<TConfigTeste> config;
    std::shared_ptr<TProvedorArquivosDireto> provedor;
};
