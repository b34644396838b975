#pragma once
// What the plan and guidelines layouts (PPA, PPAPROG, LDO, LDOPROG and their updates) share: the
// texts of their element tables, the SQL of the programme type and of the fiscal targets, and the
// programmes' indicators.
#include "generators/layouts/Contexto.h"

#include <QString>
#include <vector>

namespace Planejamento {

// Value mappings applied before an element is formatted.
QString SemMascara90(const QString& v); // without ".", "/" and "-", first 90 characters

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

// The programme's indicators in a programme record: from 2025 one group per indicator after the
// other elements (those of the plan programme and law from 2026, every target of the programme code
// in 2025), with their count, for the social types 2 to 5 only; up to 2024 the first target of the
// programme code written inside the record ("from nothing" when it has none), where the layout
// places it.
extern const TGrupo kIndicadores;
extern const TGrupo kPrimeiroIndicador;
// Left out of programmes that are not of a social type.
extern const TCondicao kSemIndicadores;

// A programme layout with its indicators: the group of indicators after the table's elements
// (from 2025), the row rule on the keys, the count and the columns these read; `contaPrograma2026`
// and `numeraPrograma2026` as for ContagemDoPrograma.
void ComIndicadores(TDefinicaoLayout& l, bool contaPrograma2026, bool numeraPrograma2026);

// How a programme record counts: one record and one number up to 2024 and for a programme without
// indicators; otherwise each indicator takes a running number and a record; from 2026 the plan
// counts the programme once (`contaPrograma2026`) and the updates number the programme after its
// indicators (`numeraPrograma2026`).
TContagem ContagemDoPrograma(const TRegistroAtual& r, int indicadores, bool contaPrograma2026,
                             bool numeraPrograma2026);

// From 2026 a programme of a social type is matched with its indicators on the plan programme and
// law keys as numbers: a row without them is left out with an error row of file `arquivo`.
bool ChavesDoPrograma(const TContextoLayout& c, TFDQuery& q, const QString& arquivo);

} // namespace Planejamento
