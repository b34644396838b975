#pragma once
// What the plan and guidelines layouts (PPA, PPAPROG, LDO, LDOPROG and their updates) share: the
// texts of their element tables, the SQL of the programme type and of the fiscal targets, and the
// programme writer with its indicators.
#include "generators/layouts/Contexto.h"

#include <QString>
#include <vector>

class IQelXmlSaxBuilder;

namespace Planejamento {

// Value mappings applied before an element is formatted.
QString AparaSemMascara(const QString& v); // trimmed, without ".", "/" and "-"
QString SemMascara90(const QString& v);    // without ".", "/" and "-", first 90 characters

// The court's programme type, from the register's classification and the action's function (and,
// from 2026, subfunction 997 of function 99 as a social programme).
QString TipoPrograma(const char* classif, const char* funcao, const char* subfuncao = nullptr);

// Sub-selects of the six fiscal targets of `ano` (bound as :EXERCICIO) with their column names;
// the target codes changed in 2025.
QString MetasFiscais(const TContextoLayout& c, const char* const nomes[6]);
extern const char* const kNomesMetasLdo[6];
extern const char* const kNomesMetasLdoAtz[6];
// The six target elements, reading the columns of `nomes`.
std::vector<TElemento> ElementosMetas(const char* const nomes[6]);

// The law document of a row for the law's archive `arquivo`: from 2026 the law of `AUTORCAM`
// (key PK_AUTORCAM), before that the record of `PPA_CADASTRO` (key CODLEI); its folder in the
// attachments store is named with `palavra`, its member is `prefixo` + the key + ".PDF".
TDocumentoAnexo DocumentoLei(const TContextoLayout& c, TFDQuery& q, const char* palavra,
                             const QString& prefixo);
// The same for a law of `tabela` keyed by the row's `coluna`.
TDocumentoAnexo DocumentoLei(const TContextoLayout& c, TFDQuery& q, const QString& tabela, const char* coluna,
                             const char* palavra, const QString& prefixo);
// The nomearquivo element of the law layouts (from 2025).
TElemento ElementoNomeArquivo();

// Binds :EXERCICIO (the exercise) and :DATALISTA (the period's last day as the action list takes
// it) wherever the query holds them.
void ParametrosPlano(const TContextoLayout& c, TFDQuery& q);

// Writes the elements [de, ate) of a table for the row: columns, the running number or the
// chosen entity's tax number.
void EscreveElementos(IQelXmlSaxBuilder& x, const TContextoLayout& c, TFDQuery& q,
                      const std::vector<TElemento>& e, size_t de, size_t ate, int seq);

// Writer of a programme record with its indicators. Up to 2024 the first indicator is written
// inside the record before its last `finais` elements; from 2025 programmes of types 2 to 5 carry
// their count and every indicator after the other elements, each indicator taking a running
// number; 2026 counts the programme once (plan) or takes a number for it after its indicators
// (updates).
struct TProgramas {
    const char* registro;
    size_t finais;           // elements written after the inline indicator (up to 2024)
    bool contaPrograma2026;  // 2026: the record count grows by one per programme
    bool numeraPrograma2026; // 2026: the programme also takes a running number after its indicators
};
int EscrevePrograma(const TProgramas& p, const std::vector<TElemento>& elementos, const TContextoLayout& c,
                    TFDQuery& q, TSaidaRegistros& saida);

} // namespace Planejamento
