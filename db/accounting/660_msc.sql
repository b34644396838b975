-- Revenue code register: the dotted code, the court's digit form (CODRENUMERO), the row a
-- detailed code comes from (CODRE_ORIGEM) and its account of the national balance matrix.
CREATE TABLE RECTAB (
    PK_RECTAB BIGINT NOT NULL PRIMARY KEY,
    CODRE VARCHAR(20),
    NOMRE VARCHAR(200),
    CODRENUMERO VARCHAR(20),
    CODRE_ORIGEM VARCHAR(20),
    VALIDO VARCHAR(1),
    CONTA_MATRIZ VARCHAR(21),
    DB INTEGER DEFAULT -1
);

-- Functions and subfunctions with their account of the balance matrix.
CREATE TABLE TABFUNCAOSUBFUNCAO (
    FUNCAO VARCHAR(2) NOT NULL,
    SUBFUNCAO VARCHAR(3) NOT NULL,
    CONTA_MATRIZ VARCHAR(21),
    CONSTRAINT PK_TABFUNCAOSUBFUNCAO PRIMARY KEY (FUNCAO, SUBFUNCAO)
);

-- Lines of the fiscal reports and the accounts each one sums.
CREATE TABLE STN_SQL (
    ANEXO VARCHAR(10),
    ITEM INTEGER,
    BALCO VARCHAR(21),
    EXERCICIO VARCHAR(4)
);
