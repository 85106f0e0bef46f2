-- What the product window's code fields and its barcode generation read:
-- the plant's registered EAN contracts, the yield groups, the EFD genres and
-- item classifications, and the columns the lookups need on tables other
-- files made.

-- The plant's registered EAN contracts: CONTRATO starts the barcode of every
-- product code from FAIXA_PRODUTO_INICIAL to FAIXA_PRODUTO_FINAL (both
-- inclusive).
CREATE TABLE IF NOT EXISTS torel_mat.ean_homologado (
  id_ean_homologado     numeric(10) PRIMARY KEY,
  contrato              varchar(20) NOT NULL,
  faixa_produto_inicial numeric(10) NOT NULL,
  faixa_produto_final   numeric(10) NOT NULL
);

-- Yield groups of production; ATIVO 1 usable.
CREATE TABLE IF NOT EXISTS torel_pcp.grupo (
  id_grupo     numeric(10)  PRIMARY KEY,
  codigo_grupo numeric(10)  NOT NULL,
  descricao    varchar(100) NOT NULL,
  ativo        numeric(1)   NOT NULL DEFAULT 1
);

-- The EFD genre and the invoice item classification of a product.
CREATE TABLE IF NOT EXISTS torel_fis.genero_item (
  id_genero_item numeric(10)  PRIMARY KEY,
  codigo         varchar(10)  NOT NULL,
  descricao      varchar(400) NOT NULL
);
CREATE TABLE IF NOT EXISTS torel_fis.classificacao_item_nfe (
  id_classificacao_item_nfe numeric(10)  PRIMARY KEY,
  codigo                    varchar(10)  NOT NULL,
  descricao                 varchar(400) NOT NULL
);

-- CODIGO_TIPO_TRIBUTACAO 1: the product's certificate carries a description.
ALTER TABLE torel_fis.classificacao_fiscal ADD COLUMN IF NOT EXISTS codigo_tipo_tributacao numeric(2);
ALTER TABLE torel_pec.inspecao_federal ADD COLUMN IF NOT EXISTS descricao varchar(100);
-- The company of a warehouse (torel_mat.v_almoxarifado) and whether an
-- address is active are the stock tables' own: 225_estoque_conversao_fornecedor.sql.
