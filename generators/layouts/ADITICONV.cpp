// ADITICONV.xml: the covenant amendments issued in the period, whatever the date of the covenant they
// amend, with that covenant's number, year and process. Written in 2025 and from 2026 on, the same
// in both.
#include "generators/layouts/Contexto.h"
#include "generators/layouts/Layouts.h"
#include "generators/layouts/familias/Convenios.h"

// The lambda runs on the first call only; later calls answer the same object, which lives until
// the program ends.
const TDefinicaoLayout& LayoutADITICONV() {
    static const TDefinicaoLayout d = [] {
        TDefinicaoLayout l = NovaDefinicao(QStringLiteral("aditiconv"), QStringLiteral("ADITICONV.xml"),
                                           QStringLiteral("ADITICONV"));
        l.faixas = Desde2025;
        l.consulta = [](const TContextoLayout& c) {
            // The four markers take the covenant expressions in one call. The alias ENT is used
            // here but joined by Convenios::Juncoes(), which must therefore stay between this text
            // and the WHERE. The inner join to CADCONV leaves out an amendment without its
            // covenant. The year comes from the amendment's DTLAN, the date the period filters:
            // one of March 2025 to a covenant of 2022 gives 2025. The primary key closes the ORDER
            // BY, so that rows equal in all else keep a fixed order.
            return QStringLiteral(
                       "SELECT CV.EMPRESA, ENT.CGC AS cnpj, CV.CONVENIO, ADIT.TERMO AS ntermoaditivo,\n"
                       "  EXTRACT(YEAR FROM ADIT.DTLAN) AS anoemissaoaditivo,\n"
                       "  %1 AS nconvenioinicial,\n"
                       "  %2 AS anoemissaoconvenioinicial,\n"
                       "  %3 AS nprocessoconvenioinicial,\n"
                       "  %4 AS anoprocessoconvenioinicial,\n"
                       "  TRIM(ADIT.DESCRICAO) AS descricaoalteracaoconvenio,\n"
                       "  ADIT.DTLAN AS datainicioaditivo, ADIT.DATAENCERRAMENTO AS dataterminoaditivo\n"
                       "FROM CADCONVADITAMENTO ADIT\n"
                       "JOIN CADCONV CV ON CV.PK_CADCONV = ADIT.FK_CADCONV\n")
                       .arg(Convenios::Numero(), Convenios::Ano(), Convenios::NumeroProcesso(),
                            Convenios::AnoProcesso()) +
                   Convenios::Juncoes() + QStringLiteral("WHERE ADIT.DTLAN BETWEEN :DTINI AND :DTFIM") +
                   Convenios::Filtro(c) +
                   QStringLiteral(
                       "\nORDER BY CV.EMPRESA, ENT.CGC, CV.CONVENIO, ADIT.TERMO, ADIT.PK_CADCONVADITAMENTO");
        };
        // Each name but idnumregistro is also a column alias of the query, so an alias and its
        // element must be renamed together; idnumregistro has no column and takes its value from
        // TOrigem::SEQ.
        l.elementos = {
            {.nome = "cnpj", .formato = TFormato::N, .largura = 14},
            {.nome = "idnumregistro", .formato = TFormato::N, .largura = 5, .origem = TOrigem::SEQ},
            {.nome = "ntermoaditivo", .formato = TFormato::S, .largura = 20},
            {.nome = "anoemissaoaditivo", .formato = TFormato::N, .largura = 4},
            {.nome = "nconvenioinicial", .formato = TFormato::N, .largura = 20},
            {.nome = "anoemissaoconvenioinicial", .formato = TFormato::N, .largura = 4},
            {.nome = "nprocessoconvenioinicial", .formato = TFormato::S, .largura = 26},
            {.nome = "anoprocessoconvenioinicial", .formato = TFormato::N, .largura = 4},
            {.nome = "descricaoalteracaoconvenio", .formato = TFormato::S, .largura = 255},
            {.nome = "datainicioaditivo", .formato = TFormato::D, .largura = 10},
            {.nome = "dataterminoaditivo", .formato = TFormato::D, .largura = 10},
        };
        return l;
    }();
    return d;
}
