#pragma once
// The headless driver run as a program on a settings folder of its own. Include only in test
// folders that define GERAR_EXE (the built tool).
#include "core/DMFixture.h"

#include <QProcess>

// What a run of the tool left: exit code (-1 when it did not finish, -2 when it crashed) and its output.
struct Saida {
    bool terminou = false;
    int codigo = -1;
    QString out, err;
};

class GerarToolFixture : public DMFixture {
protected:
    // Settings of exercise `ano`, its accounting database filled by `dados`, the chart tables.
    void prepara(const QString& ano, const char* dados) {
        DMFixture::SetUp();
        criaContabil(ano, QString::fromLatin1(dados));
        criaBanco("TABDEF/TCE_PCASP.FDB", "pcasp",
                  "INSERT INTO ESTADOS_PCASP VALUES ('RO', 'N', 'N', 'N', '2015');"
                  "INSERT INTO VERSAO (NROVERSAO, NROVERSAOEVENTO) VALUES (2623, NULL);");
        settingsAno(ano);
        trabalho = tmp.path() + "/trabalho/";
        saidaPasta = tmp.path() + "/saida/";
        QDir().mkpath(trabalho);
    }

    // `extra`: more environment variables ("NAME=value"); `programa`: what runs instead of the tool
    // (a shell that starts it with bytes a QString cannot hold).
    Saida gerar(const QStringList& args, const QStringList& extra = {},
                const QString& programa = QStringLiteral(GERAR_EXE)) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& e : extra)
            env.insert(e.section(u'=', 0, 0), e.section(u'=', 1));
        env.insert("VORM_WORK_DIR", trabalho);
        env.insert("VORM_DB_USER", TempDatabase::user());
        env.insert("VORM_DB_PASSWORD", TempDatabase::password());
        p.setProcessEnvironment(env);
        p.start(programa, args);
        Saida s;
        if (!p.waitForFinished(120000))
            return s;
        s.terminou = true;
        s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        s.out = QString::fromUtf8(p.readAllStandardOutput());
        s.err = QString::fromUtf8(p.readAllStandardError());
        return s;
    }
    // Entity 1 for period `mes`, written into the output folder.
    QStringList base(const QString& mes) const {
        return {"--config", cfg, "--entidade", "1", "--mes", mes, "--pasta", saidaPasta};
    }
    QByteArray arquivo(const QString& nome) const {
        QFile f(saidaPasta + nome);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString trabalho, saidaPasta;
};
