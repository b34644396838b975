-- Integration settings of the suite (document flow, attachments database location).
CREATE TABLE INTEGRACAO (
    SISTEMA VARCHAR(30),
    CAMPO VARCHAR(50),
    VALOR VARCHAR(500),
    DB INTEGER,
    CONSTRAINT UK_INTEGRACAO UNIQUE (SISTEMA, CAMPO)
);

-- Users' digital certificates; the signing one that expires last signs attachments.
CREATE TABLE DG_SENHA_ASSINATURA (
    CODUSU VARCHAR(20),
    CERT_ARQUIVO BLOB SUB_TYPE BINARY,
    CERT_ASSINAR VARCHAR(1),
    CERT_VENCIMENTO DATE
);
