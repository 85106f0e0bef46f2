-- What the product window's weight rules read: the yield-composition
-- parameters of a product family.

-- The products whose yield is computed from a family's composition.
CREATE TABLE IF NOT EXISTS torel_pcp.familia_composicao_produto (
  id_familia_composicao_produto numeric(10) PRIMARY KEY,
  sequencial_produto            numeric(10) NOT NULL
);
CREATE INDEX IF NOT EXISTS familia_composicao_produto_produto
  ON torel_pcp.familia_composicao_produto (sequencial_produto);
