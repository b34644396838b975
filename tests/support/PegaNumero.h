#pragma once

// The suite database's digits-only procedure, which the module calls but does not create: test
// databases that need it add it with this script.
inline const char* const PegaNumeroSql = R"(
SET TERM ^ ;
CREATE PROCEDURE PEGA_NUMERO (TEXTO VARCHAR(1000)) RETURNS (NUMERO VARCHAR(1000)) AS
DECLARE I INTEGER = 1;
DECLARE C CHAR(1);
BEGIN
  NUMERO = '';
  WHILE (I <= CHAR_LENGTH(COALESCE(TEXTO, ''))) DO
  BEGIN
    C = SUBSTRING(TEXTO FROM I FOR 1);
    IF (C BETWEEN '0' AND '9') THEN NUMERO = NUMERO || C;
    I = I + 1;
  END
  SUSPEND;
END^
SET TERM ; ^
)";
