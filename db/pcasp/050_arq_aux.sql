-- Files kept in the rule database, found by their upper-case name.
CREATE TABLE ARQ_AUX (
    CODIGO INTEGER NOT NULL PRIMARY KEY,
    NOMEARQ VARCHAR(100),
    DADOS BLOB SUB_TYPE BINARY
);
