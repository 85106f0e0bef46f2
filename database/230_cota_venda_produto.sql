-- The sales quotas a product takes part in. The quota itself is kept by the
-- sales side, outside the product registry: only its key is held here.
CREATE TABLE IF NOT EXISTS torel_ven.cota_venda_produto (
  id_cota_venda_produto numeric(10) PRIMARY KEY,
  sequencial_produto    numeric(10) NOT NULL REFERENCES torel_ven.produto ON DELETE CASCADE,
  id_cota_venda         numeric(10) NOT NULL
);
CREATE INDEX IF NOT EXISTS cota_venda_produto_produto ON torel_ven.cota_venda_produto (sequencial_produto);
CREATE SEQUENCE IF NOT EXISTS torel_ven.sq_cota_venda_produto;
