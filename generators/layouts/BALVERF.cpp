// BALVERF.xml: a consortium's trial balance, with the balance and nature step of BALANCONT. It
// differs from BALANCONT in its scope (with a court code the chosen entity alone), in reading every
// entry kind with one query form for any period (closing entries dated in the period are movement;
// the closing-period run does not call it) and in writing every row, zero rows included. The same
// in every exercise.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/Consorcio.h"
#include "generators/layouts/familias/SaldoConta.h"

namespace {

QString consulta(const TContextoLayout& c) {
    const QString entidade = PorConsorcio(c, "ENT");
    // The chosen entity also prunes the postings before they are summed.
    const QString lancamentos = entidade.isEmpty() ? QString() : QStringLiteral(" AND M.UG = :EMPRESA");
    return ConsultaSaldosConta(QStringLiteral("(M.IE <= 1 OR M.DATAE < :DTINI)"),
                               QStringLiteral("M.IE > 1 AND M.DATAE >= :DTINI"), lancamentos, entidade);
}

} // namespace

const TDefinicaoLayout& LayoutBALVERF() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("balverf"), QStringLiteral("BALVERF.xml"),
                                           QStringLiteral("BALVERF"));
        l.testaEntidade = true;
        l.consulta = consulta;
        l.precondicao = ExigeEntidadeNumerica(l.arquivo);
        l.elementos = ElementosSaldoConta();
        l.colunas = ColunasSaldosConta();
        l.colunaChave = "codigocontabil";
        return l;
    }();
    return d;
}
