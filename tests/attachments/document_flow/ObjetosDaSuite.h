#pragma once
#include "support/PegaNumero.h"

#include <string>

// Objects of the suite's database that the document-flow side reads but the module does not
// create: the staff e-mails and the digits-only procedure of the user lookup.
inline const std::string ObjetosDaSuite = std::string(R"(
ALTER TABLE DESFOR ADD EMAIL VARCHAR(100);
ALTER TABLE DESFOR ADD EMAIL_PESSOAL VARCHAR(100);
)") + PegaNumeroSql;
