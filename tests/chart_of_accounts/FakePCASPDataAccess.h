#pragma once
#include "chart_of_accounts/IPCASPDataAccess.h"

#include <QHash>
#include <functional>
#include <optional>

// Data access that records every query and answers from the fixture's tables.
class FakePCASPDataAccess : public IPCASPDataAccess {
public:
    struct Chamada {
        QString base; // "PCASP" or "SISTEMA"
        QString sql;
        QVariantMap parametros;
    };

    // Answers a query; the default answers below are used when it returns nothing.
    std::function<std::optional<TPCASPDados>(const Chamada&)> responde;
    int clientes = 1;
    QString pcasp = "S";
    QString cgc = "11.222.333/0001-44";
    // State -> flags of revenue, expense and chart ("SNS"); a state missing here has no row.
    QHash<QString, QString> estados;

    QList<Chamada> chamadas;
    int desconexoes = 0;

    TPCASPDados DadosPCASP(const QString& sql, const QVariantMap& parametros) override {
        return atende({"PCASP", sql, parametros});
    }
    TPCASPDados DadosSistema(const QString& sql, const QVariantMap& parametros) override {
        return atende({"SISTEMA", sql, parametros});
    }
    void Desconecta() override { ++desconexoes; }

    int consultas(const QString& trecho) const {
        int n = 0;
        for (const Chamada& c : chamadas)
            n += c.sql.contains(trecho, Qt::CaseInsensitive) ? 1 : 0;
        return n;
    }

private:
    TPCASPDados atende(const Chamada& chamada) {
        chamadas.append(chamada);
        if (responde) {
            if (auto r = responde(chamada))
                return *r;
        }
        const QString& sql = chamada.sql;
        if (sql.startsWith("select count(CGC) from cadcli"))
            return TPCASPDados({"COUNT"}, {{clientes}});
        if (sql.startsWith("select pcasp from cadcli"))
            return TPCASPDados({"PCASP"}, {{pcasp}});
        if (sql.startsWith("select cgc from cadcli"))
            return TPCASPDados({"CGC"}, {{cgc}});
        if (sql.startsWith("select UTILIZA_RECEITA_PADRAO")) {
            const QString uf = chamada.parametros.value("UF").toString();
            TPCASPDados d({"UTILIZA_RECEITA_PADRAO", "UTILIZA_DESPESA_PADRAO", "UTILIZA_PLANO_PADRAO"});
            if (estados.contains(uf)) {
                const QString f = estados.value(uf);
                d.AdicionaLinha({QString(f[0]), QString(f[1]), QString(f[2])});
            }
            return d;
        }
        return TPCASPDados({"X"});
    }
};
