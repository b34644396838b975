#pragma once
#include <QString>

// Where the module keeps its files. Every folder answered here ends with "/".
//
// Environment:
//   VORM_WORK_DIR    replaces the work folder (tests, the demo, read-only installs);
//   VORM_CONFIG_DIR  replaces the folder in which the suite settings file is looked for;
//   VORM_TS_DOMAIN   Windows domain whose users get the city folder in their per-user copy
//                    of the settings file (empty: no domain does).

// Folder of the running executable.
QString PastaExecutavel();

// The module's work folder ("beside the executable"): VORM_WORK_DIR when set; otherwise the
// executable's folder when it is writable, else the per-user data folder, created when missing.
// The error log, the temporary folders and the marker files live here.
QString PastaTrabalho();

// Folder in which the suite settings file lies on an ordinary install: VORM_CONFIG_DIR when set,
// otherwise the executable's folder when it is writable, else the per-user data folder.
QString PastaConfiguracao();

// The settings folder rule of the suite without installing the exception handler (the audit log
// needs the folder before the application is up). With TERMINAL_SERVICES=S in the "VORM.INI" of
// PastaConfiguracao(), each user works on a copy of `arquivo` under APPDATA; the copy is made on
// first use or when `forcaCopia` is set. Falls back to PastaConfiguracao() whenever the per-user
// copy is not available. Never raises.
QString LocalizaPastaIni(const QString& arquivo, bool forcaCopia);

// File name of the running executable without extension, lower case, trimmed.
QString NomeExecutavel();

// Value of an environment variable; empty when not set.
QString LeVariavelAmbiente(const QString& nome);
