#pragma once
#include <QString>
#include <QStringList>

// Program body: reads the command line, takes the user handed over by the suite, creates the data
// modules and the main window in the module's order and runs the event loop. Answers the exit code.
//
// Command line: "--usuario=<file>" names the hand-over file ("--usuario=-": standard input), placed
// after the positional arguments the data layer reads (core/data/Interposer.h: the developer
// switch, then "ignorapk"). Settings: VORM_CHAVE_DESENVOLVEDOR is the developer switch (unset:
// developer mode cannot be entered).
int ExecutaPrograma(int argc, char** argv);

// The hand-over file named on the command line, or empty.
QString ArquivoUsuario(const QStringList& argumentos);
