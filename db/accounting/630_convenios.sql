-- Covenants as the covenant files read them: the partner and the grantor by their creditor key, the
-- grantor's budget unit, the authorising law, and the counterpart flag of each funding source.
ALTER TABLE CADCONV ADD FK_CODIF BIGINT;
ALTER TABLE CADCONV ADD FK_CODIF_CONC BIGINT;
ALTER TABLE CADCONV ADD CODLO VARCHAR(15);
ALTER TABLE CADCONV ADD LEGISLACAOTIPO SMALLINT;
ALTER TABLE CADCONV ADD LEGISLACAONUM VARCHAR(20);

-- "S" marks the entity's own counterpart share.
ALTER TABLE CADCONV_DETALHE ADD CONTRAPARTIDA VARCHAR(1);
