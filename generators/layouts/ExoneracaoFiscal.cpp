// ExoneracaoFiscal.xml: the contract managers and inspectors removed in the month (in January
// those of the contracts signed in it), with their act of removal. Scope: the court code's
// entities. Built from 2026.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/familias/Contratos.h"
#include "generators/layouts/Layouts.h"

#include "core/data/FDQuery.h"
#include "core/text/FormataCampo.h"
#include "core/text/HelperString.h"
#include "core/text/QelXmlSaxBuilder.h"

namespace {

using namespace Contratos;

int registro(const TContextoLayout&, TFDQuery& q, TSaidaRegistros& saida) {
    IQelXmlSaxBuilder& x = saida.xml();
    const auto col = [&q](const char* coluna) { return Texto(q, coluna); };
    const auto n = [&col](const char* coluna, int largura) {
        return FormataCampo("N", col(coluna), largura);
    };
    x.beginTag(QStringLiteral("ExoneracaoFiscal"));
    Elemento(x, "cnpj", THelperString::SemMascara(col("cnpj")));
    Elemento(x, "idcontratopncp", TextoCortado(col("CONTRATO_PNCP"), 28));
    Elemento(x, "identificadoragente", n("identificadoragente", 1));
    DocumentoAgente(q, x);
    Elemento(x, "dataexoneracao", FormataCampo("D", col("dataexoneracao"), 10));
    Elemento(x, "exoneracao", n("exoneracao", 1));
    Elemento(x, "descricaoexoneracao", TextoCortado(col("descricaoexoneracao"), 250));
    Elemento(x, "numeroexoneracao", FormataCampo("S", col("numeroexoneracao"), 16));
    Elemento(x, "anoexoneracao", n("anoexoneracao", 4));
    Elemento(x, "datapubliexoneracao", FormataCampo("D", col("datapubliexoneracao"), 10));
    Elemento(x, "localexoneracao", n("localexoneracao", 1));
    Elemento(x, "urlexoneracao", ComAmp(col("urlexoneracao")));
    x.endTag();
    return 1;
}

} // namespace

const TDefinicaoLayout& LayoutExoneracaoFiscal() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l =
            NovaDefinicao(QStringLiteral("ExoneracaoFiscal"), QStringLiteral("ExoneracaoFiscal.xml"),
                          QStringLiteral("ExoneracaoFiscal"));
        l.faixas = Desde2026;
        l.consulta = [](const TContextoLayout& c) { return ConsultaAgentes(c, true); };
        l.detalhe = registro;
        l.colunas = {"cnpj",          "CONTRATO_PNCP",       "identificadoragente",
                     "cpfagente",     "cnpjagente",          "dataexoneracao",
                     "exoneracao",    "descricaoexoneracao", "numeroexoneracao",
                     "anoexoneracao", "datapubliexoneracao", "localexoneracao",
                     "urlexoneracao"};
        return l;
    }();
    return d;
}
