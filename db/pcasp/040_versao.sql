-- Versions of the posting events; read by its first row.
CREATE TABLE VERSAO (
    NROVERSAO INTEGER,
    NROVERSAOEVENTO INTEGER
);
