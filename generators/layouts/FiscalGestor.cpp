// FiscalGestor.xml: the contract managers and inspectors appointed in the month (in January those
// of the contracts signed in it), with their act of appointment. Scope: the court code's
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
    x.beginTag(QStringLiteral("FiscalGestor"));
    Elemento(x, "cnpj", THelperString::SemMascara(col("cnpj")));
    Elemento(x, "idcontratopncp", TextoCortado(col("CONTRATO_PNCP"), 28));
    const QString tipo = col("tipoagente");
    Elemento(x, "tipoagente", n("tipoagente", 1));
    Elemento(x, "identificadoragente", n("identificadoragente", 1));
    Elemento(x, "nomeagente", TextoCortado(col("nomeagente"), 200));
    DocumentoAgente(q, x);
    Elemento(x, "naturezacargo", n("naturezacargo", 1));
    Elemento(x, "descricaonatureza", TextoCortado(col("descricaonatureza"), 250));
    // Each kind of agent has only its own classification.
    Elemento(x, "classificacaofiscal",
             tipo == QLatin1String("1") ? FormataCampo("S", col("classificacaofiscal"), 1) : QString());
    Elemento(x, "descricaofiscal", TextoCortado(col("descricaofiscal"), 250));
    Elemento(x, "classificacaogestor", tipo == QLatin1String("2") ? n("classificacaogestor", 1) : QString());
    Elemento(x, "descricaogestor", TextoCortado(col("descricaogestor"), 250));
    Elemento(x, "designacao", n("designacao", 1));
    Elemento(x, "descricaodesignacao", TextoCortado(col("descricaodesignacao"), 250));
    Elemento(x, "numerodesignacao", FormataCampo("S", col("numerodesignacao"), 16));
    Elemento(x, "anodesignacao", n("anodesignacao", 4));
    Elemento(x, "datadesignacao", FormataCampo("D", col("datadesignacao"), 10));
    Elemento(x, "localdesignacao", n("localdesignacao", 1));
    Elemento(x, "urldesignacao", ComAmp(col("urldesignacao")));
    x.endTag();
    return 1;
}

} // namespace

const TDefinicaoLayout& LayoutFiscalGestor() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("FiscalGestor"), QStringLiteral("FiscalGestor.xml"),
                                           QStringLiteral("FiscalGestor"));
        l.faixas = Desde2026;
        l.consulta = [](const TContextoLayout& c) { return ConsultaAgentes(c, false); };
        l.detalhe = registro;
        l.colunas = {"cnpj",
                     "CONTRATO_PNCP",
                     "tipoagente",
                     "identificadoragente",
                     "nomeagente",
                     "cpfagente",
                     "cnpjagente",
                     "naturezacargo",
                     "descricaonatureza",
                     "classificacaofiscal",
                     "descricaofiscal",
                     "classificacaogestor",
                     "descricaogestor",
                     "designacao",
                     "descricaodesignacao",
                     "numerodesignacao",
                     "anodesignacao",
                     "datadesignacao",
                     "localdesignacao",
                     "urldesignacao"};
        return l;
    }();
    return d;
}
