#pragma once
// A benchmark's generation of the demo town hall, through the run function as the screen makes it.
#include "core/data/FDConnection.h"
#include "generators/common/Execucao.h"
#include "generators/common/GeradorBase.h"
#include "generators/exercicio/FabricaGerador.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <memory>

// Month `mes` of 2026 for the town hall (entity 1, its tax number, court code 1234) with `layouts`
// chosen, written into `pasta`; what stopped the run is raised.
inline TResultadoGeracao GeraPrefeituraDemo(TFDConnection& conexao, int mes, const QString& pasta,
                                            const QStringList& layouts,
                                            const TAcompanhamentoGeracao& acompanhamento = {}) {
    const std::unique_ptr<TGeradorBase> gerador = CriaGerador(2026, &conexao);
    TPedidoGeracao p = PedidoDoMes(2026, mes);
    p.pasta = pasta + u'/';
    p.entidade = QStringLiteral("1");
    p.cnpj = QStringLiteral("04.092.123/0001-55");
    p.codAudesp = QStringLiteral("1234");
    p.layouts = layouts;
    TResultadoGeracao r = ExecutaGeracao(*gerador, p, acompanhamento);
    if (r.falha)
        std::rethrow_exception(r.falha);
    return r;
}
