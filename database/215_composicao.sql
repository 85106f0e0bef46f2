-- How a product relates to other products: the components it is made of,
-- the products whose traceability it carries and its similar pallet
-- products. A component's product and warehouse are not foreign keys: rows
-- whose product or warehouse is gone are simply not shown.

-- A component of a product in one warehouse: its quantity, whether its stock
-- is written off and whether it is a bonus (1 or 0), and its financial and
-- weight shares in percent. The weight shares of one product and warehouse
-- add up to at most 100, rounded to two places (the product window checks it).
CREATE TABLE IF NOT EXISTS torel_ven.composicao (
  sequencial_composicao    numeric(10)   PRIMARY KEY,
  sequencial_produto       numeric(10)   NOT NULL REFERENCES torel_ven.produto ON DELETE CASCADE,
  sequencial_produto_filho numeric(10)   NOT NULL,
  codigo_almoxarifado      numeric(10)   NOT NULL,
  quantidade               numeric(15,3),
  baixa_estoque            numeric(1)    NOT NULL DEFAULT 0,
  bonificado               numeric(1)    NOT NULL DEFAULT 0,
  percentual_financeiro    numeric(7,3),
  percentual_peso          numeric(7,3)  DEFAULT 0
);
CREATE INDEX IF NOT EXISTS composicao_produto ON torel_ven.composicao (sequencial_produto, codigo_almoxarifado);
CREATE SEQUENCE IF NOT EXISTS torel_ven.sq_composicao;

-- The products whose traceability a product carries, each once.
CREATE TABLE IF NOT EXISTS torel_ven.composicao_rastreabilidade (
  id_composicao_rastreabilidade numeric(10) PRIMARY KEY,
  sequencial_produto            numeric(10) NOT NULL REFERENCES torel_ven.produto ON DELETE CASCADE,
  sequencial_produto_filho      numeric(10) NOT NULL,
  UNIQUE (sequencial_produto, sequencial_produto_filho)
);
CREATE SEQUENCE IF NOT EXISTS torel_ven.sq_composicao_rastreabilidade;

-- The products that may share a pallet with a product, each once.
CREATE TABLE IF NOT EXISTS torel_ven.produto_similar_pallet (
  id_produto_similar_pallet numeric(10) PRIMARY KEY,
  sequencial_produto        numeric(10) NOT NULL REFERENCES torel_ven.produto ON DELETE CASCADE,
  sequencial_produto_filho  numeric(10) NOT NULL,
  UNIQUE (sequencial_produto, sequencial_produto_filho)
);
CREATE SEQUENCE IF NOT EXISTS torel_ven.sq_produto_similar_pallet;
