-- Accounts whose current-account detail is printed in the trial-balance report.
CREATE TABLE BALANCETE_DETALHA (
    BALCO VARCHAR(21) NOT NULL
);

-- Revenue codes, funding-source groups and sources named in that detail.
CREATE TABLE RECTAB (
    CODRE VARCHAR(20),
    NOMRE VARCHAR(200),
    DB INTEGER DEFAULT -1
);
CREATE TABLE FONGRUPO (
    FONGRUPO VARCHAR(1),
    FONGRUPODESC VARCHAR(100)
);
CREATE TABLE FONRO (
    FONRO VARCHAR(4),
    DESCRICAO VARCHAR(200)
);

-- Bank-account and extra-budget columns the detail describes.
ALTER TABLE DESCON ADD CONTAC VARCHAR(20), ADD NOME_COMPLETO VARCHAR(200), ADD RECUR VARCHAR(100),
    ADD SEQUENCIAL INTEGER;
ALTER TABLE EXTRA ADD BALCO_TCE VARCHAR(21);
