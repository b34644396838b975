#pragma once

// Objects of the suite's database that the document-flow side reads but the module does not
// create: the staff e-mails and the digits-only procedure of the user lookup.
inline const char* const ObjetosDaSuite = R"(
ALTER TABLE DESFOR ADD EMAIL VARCHAR(100);
ALTER TABLE DESFOR ADD EMAIL_PESSOAL VARCHAR(100);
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
