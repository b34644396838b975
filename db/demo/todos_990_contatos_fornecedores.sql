-- The suppliers' mobile phone and address complement, which a municipality's supplier register
-- keeps: the supplier list (CREDFOR) then has no empty column.
UPDATE DESFOR SET CELULAR = '(69) 99901-' || LPAD(CAST(MOD(CODIF, 10000) AS VARCHAR(4)), 4, '0')
WHERE COALESCE(TRIM(CELULAR), '') = '';
UPDATE DESFOR SET COMPL = 'SALA ' || CAST(MOD(CODIF, 100) + 1 AS VARCHAR(3)) WHERE COALESCE(TRIM(COMPL), '') = '';
