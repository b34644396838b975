#pragma once
#include "generators/common/GeradorBase.h"
#include "tools/banco/TempDatabase.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// One generation of an exercise's data module on a test database, for the layout tests of the
// registers (creditors, sources, responsible persons, consortia, transfers).
class ExecucaoCadastros {
public:
    // Runs `chaves` of exercise `ano` for month `mes` (1..12) with entity 1 chosen, its tax number
    // `doc` and court code `codAudesp`.
    ExecucaoCadastros(const TempDatabase& db, int ano, int mes, const QStringList& chaves,
                      const QString& doc = QStringLiteral("11.111.111/0001-11"),
                      const QString& codAudesp = QStringLiteral("10"));
    ~ExecucaoCadastros();

    QByteArray arquivo(const QString& nome) const;
    bool existe(const QString& nome) const;
    // "STATUS|REGISTRO|ARQUIVO" of a layout's status row, empty when it has none.
    QString status(const QString& chave) const;
    // "SEQ|TIPO|ID|ERRO|SOLUCAO" of every error row.
    QStringList erros() const;
    // Every XML file the run wrote, with what xmllint says of it when it is not well-formed.
    QStringList malFormados() const;

private:
    QTemporaryDir m_work, m_out;
    std::unique_ptr<TFDConnection> m_conn;
    std::unique_ptr<TGeradorBase> m_dm;
};

// A test database whose script holds @A@ for the exercise year and @P@ for the year before.
std::unique_ptr<TempDatabase> BancoDoAno(const char* script, int ano);
