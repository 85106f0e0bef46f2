-- GTIN rows and nutrition lines of a product, as their child-row windows
-- edit them.

-- A GTIN row names the company it serves and, in free text, how that
-- company is called on it. A row without its standard reads as internal use;
-- an internal code is of any length.
ALTER TABLE torel_ven.produto_ean
  ADD COLUMN IF NOT EXISTS codigo_empresa numeric(4),
  ADD COLUMN IF NOT EXISTS empresa        varchar(60),
  ALTER COLUMN padrao DROP NOT NULL,
  ALTER COLUMN codigo_ean TYPE varchar(50);

-- The line number of a nutrition line within its product: 1, 2, 3, ... A
-- copied table keeps the numbers of the product it came from.
ALTER TABLE torel_ven.tabela_nutricional ADD COLUMN IF NOT EXISTS codigo numeric(5);
