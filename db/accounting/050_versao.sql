-- Schema version of the accounting database (first row counts).
CREATE TABLE VERSAO (
    NROSCRIPT INTEGER
);
