-- What the trial-balance consistency checks read besides the balances: the court account and
-- balance of the extra-budgetary records, the revenue records' link to them, the bank details'
-- number, title and resource binding, and the payment splits (revenue codes and the cash ledger
-- are defined with their other readers).
ALTER TABLE EXTRA
    ADD SALDO NUMERIC(15,2);

ALTER TABLE RECDIS
    ADD FICHA_EXTRA INTEGER,
    ADD FK_RECTAB BIGINT;

ALTER TABLE RECEIT
    ADD NLANC INTEGER,
    ADD FK_FICHA BIGINT;

ALTER TABLE DESCON_DETALHE
    ADD CONTADNUM VARCHAR(20),
    ADD DESCRICAO VARCHAR(100),
    ADD VINGRUPO VARCHAR(3),
    ADD VINCODIGO VARCHAR(4);

CREATE TABLE RATEIO_PAGAMENTO (
    ORDPGSEQ INTEGER,
    PKEMP INTEGER,
    CONTA VARCHAR(20),
    CONTAD INTEGER,
    DTLAN DATE,
    DB INTEGER DEFAULT -1
);

CREATE TABLE SALDO_EXTRA (
    EMPRESA INTEGER,
    EXTRA INTEGER,
    SALDO NUMERIC(15,2),
    DB INTEGER DEFAULT -1
);
