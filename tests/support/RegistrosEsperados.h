#pragma once
#include <QByteArray>
#include <QList>

#include <initializer_list>
#include <utility>

// Expected output files, byte for byte, as the generators write them.

// The whole file: declaration, root, period end, then the records (each starting "\r\n\t<").
QByteArray documento(const char* mesAno, const QByteArray& registros);
QByteArray documento(const char* mesAno, const QList<QByteArray>& registros);

// One record: element name and its children in order (name, text); texts are Latin-1.
QByteArray registro(const char* nome, std::initializer_list<std::pair<const char*, const char*>> filhos);

// One BALANCONT record (or one of another element with its children, as BALVERF's); `seq` is
// written with five digits.
QByteArray registroBalancont(const char* cnpj, int seq, const char* conta, const char* ind, const char* ini,
                             const char* natIni, const char* deb, const char* cre, const char* fim,
                             const char* natFim, const char* elemento = "BALANCONT");

// One BalanceteVerificacao record; <supfin> only when `supfin` is given.
QByteArray registroBalancete(const char* cnpj, const char* cod, const char* si, const char* c, const char* d,
                             const char* sf, const char* supfin);
