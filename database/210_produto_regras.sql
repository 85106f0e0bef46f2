-- What the product window's movement, weight and composition rules read:
-- the compositions a product takes part in and the yield-composition
-- parameters of a product family.

-- A composed product (SEQUENCIAL_PRODUTO) and one of its components
-- (SEQUENCIAL_PRODUTO_FILHO).
CREATE TABLE IF NOT EXISTS torel_ven.composicao (
  sequencial_composicao    numeric(10) PRIMARY KEY,
  sequencial_produto       numeric(10) NOT NULL,
  sequencial_produto_filho numeric(10) NOT NULL
);
CREATE INDEX IF NOT EXISTS composicao_produto ON torel_ven.composicao (sequencial_produto);
CREATE INDEX IF NOT EXISTS composicao_produto_filho ON torel_ven.composicao (sequencial_produto_filho);

-- The products whose yield is computed from a family's composition.
CREATE TABLE IF NOT EXISTS torel_pcp.familia_composicao_produto (
  id_familia_composicao_produto numeric(10) PRIMARY KEY,
  sequencial_produto            numeric(10) NOT NULL
);
CREATE INDEX IF NOT EXISTS familia_composicao_produto_produto
  ON torel_pcp.familia_composicao_produto (sequencial_produto);
