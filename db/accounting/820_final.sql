-- Date of the exercise's closing ("dd/mm/yyyy" text), read by the balance report's period caption.
CREATE TABLE FINAL (
    DATA VARCHAR(10)
);
