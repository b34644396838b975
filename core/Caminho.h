#pragma once
#include "core/data/WorkFolder.h"

#include <QString>

#include <functional>

// The suite settings file "VORM.INI" and the path codes built from its section [VORM].
//
// Separators: folders on this computer use "/"; paths as the database server sees them use
// "/" when SO_Servidor is "LINUX" and "\" otherwise. In local mode (no Servidor) the database
// is on this computer, so every path uses "/".
//
// Environment (besides those of WorkFolder.h):
//   VORM_SERVER_EXE  executable name (lower case, no extension) of the suite's server program,
//                    which runs without the exception handler (empty: none).

// Folder, ending with "/", in which the settings file `AArquivo` is read. Every call first runs
// InstalaAppException, except in the suite's server program. Never raises.
QString CaminhoIni(const QString& AArquivo = QStringLiteral("VORM.INI"), bool AForcaCopia = false);

// Path of the settings file itself, found ignoring letter case.
QString ArquivoIni();

// Folder or database path of a path code (compared ignoring case). Reads the settings file on
// every call. Raises EConvertError when the code needs a year computed and `Ano` is not an
// integer, and std::runtime_error "Não é possível criar o diretório: <folder>" when a folder the
// code creates cannot be made.
QString Caminho(const QString& ACodigo);

// Path of the database file `AArquivo` in the folder of path code `ACodigo`. When the database
// is on this computer, the file (and the folders leading to it) are found ignoring letter case.
QString CaminhoBanco(const QString& ACodigo, const QString& AArquivo);

// The suite's database account. It is a setting, never part of the source: whoever reads the
// settings at start registers where it comes from; until then the account is VORM_DB_USER and
// VORM_DB_PASSWORD from the environment (empty when unset).
struct ContaBanco {
    QString usuario;
    QString senha;
};
void DefineContaBanco(std::function<ContaBanco()> fonte);
ContaBanco ContaBancoSuite();

// Whether the database `AArquivo` in the folder of path code `ACodigo` (its first "D" read as
// "B") can be opened with the suite's database account. Never raises.
bool TestaConexao(const QString& AArquivo, const QString& ACodigo);
// The same test, answering why it failed ("" when the database opens): a settings problem of
// ConfiguracaoBancoAusente, or the engine's own message (missing file, not a database, in use by
// another program, read-only, server out of reach). Never raises.
QString MotivoFalhaConexao(const QString& AArquivo, const QString& ACodigo);

// Why the settings file does not say where the databases of path code `ACodigo` lie, or "" when
// it does: the file is missing or cannot be read, the database folder (Caminho_Base_Dados, or
// Caminho_Base_Dados_TABDEF for the rule database on a server) is blank, or, for the codes of the
// accounting databases, the key ano is there but holds no year. Without that folder the
// path would be taken from the program's current folder, and some other database used unnoticed.
QString ConfiguracaoBancoAusente(const QString& ACodigo);

// Default of Diretorio_Servidor when the key is absent: the suite folder under the user's home.
QString DiretorioServidorPadrao();

// The exception handler belongs to the application layer; it registers here how it installs
// itself, and every settings lookup calls that (the first lookup happens while the main database
// connection is being prepared, before any window exists).
void DefineInstaladorExcecoes(std::function<void()> instalador);
void InstalaAppException();
