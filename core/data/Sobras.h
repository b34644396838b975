#pragma once
#include <QString>

// What a killed process leaves behind: the temporary files it was writing and the temporary
// folders it was filling. Their names carry the mark of the process that made them (this machine's
// name and the process id), so that a later run can tell its own leftovers from the live files of
// a run going on at the same time, here or on another machine that shares the folder.

// The mark of this process: "vorm-<machine>-<pid>" (the machine's name reduced to letters, digits
// and "_", at most 24 characters).
QString MarcaProcesso();

// Whether the mark (machine, pid) names a process of this machine that no longer runs. A process
// of another machine, this process and any process that still runs (also one of another user) are
// never abandoned.
bool MarcaAbandonada(const QString& maquina, qint64 pid);

// Removes from `pasta` the hidden temporary files that a whole-file write of a process now gone
// left behind (".<name>.<mark>.XXXXXX", and what a library writing into one of them adds after
// it). Other files are never touched. Answers how many were removed; failures are ignored.
int RemoveTemporariosAbandonados(const QString& pasta);
