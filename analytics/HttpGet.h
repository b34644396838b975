#pragma once
#include <QByteArray>
#include <QList>

#include <functional>

// One HTTP GET whose answer nobody reads: the status, the body and every failure are ignored.
// Separate connect and transfer time-outs keep a silent server from holding the thread; `desiste`
// is asked while the transfer runs and ends it early when it answers true.
void HttpGetSemResposta(const QByteArray& url, const QList<QByteArray>& cabecalhos,
                        const std::function<bool()>& desiste);
