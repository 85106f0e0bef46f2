-- What a material's stock rows, unit conversions and suppliers hold, as the
-- product window's "Estoque", "Conversão Unidades" and "Compra" tabs edit
-- them.

-- A warehouse belongs to a company; a user works only with the warehouses
-- of the companies torel.permissao_empresa allows him.
ALTER TABLE torel_mat.almoxarifado ADD COLUMN IF NOT EXISTS codigo_empresa numeric(4);
CREATE OR REPLACE VIEW torel_mat.v_almoxarifado AS
  SELECT a.codigo_almoxarifado, a.nome, a.codigo_empresa FROM torel_mat.almoxarifado a;

-- An address no longer in use stays with ATIVO 0.
ALTER TABLE torel_mat.endereco_almoxarifado ADD COLUMN IF NOT EXISTS ativo numeric(1) NOT NULL DEFAULT 1;

-- A material's stock in one warehouse: its address there, unit, limits,
-- identification and XYZ class. ATIVO 1 active, 0 inactive. Rows whose unit
-- is not a known unit are not shown.
ALTER TABLE torel_mat.estoque
  ADD COLUMN IF NOT EXISTS id_endereco_almoxarifado numeric(10) REFERENCES torel_mat.endereco_almoxarifado,
  ADD COLUMN IF NOT EXISTS ativo                    numeric(1) DEFAULT 1,
  ADD COLUMN IF NOT EXISTS codigo_unidade_medida    varchar(6),
  ADD COLUMN IF NOT EXISTS estoque_minimo           numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS estoque_maximo           numeric(15,2) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS codigo_identificacao     numeric(10),
  ADD COLUMN IF NOT EXISTS xyz                      char(1) CHECK (xyz IN ('X', 'Y', 'Z'));

-- The units a material is bought in, each with the factor to its own unit;
-- UNIDADE_DEFAULT 1 marks the one the purchase starts with (at most one per
-- material, which the product window checks).
CREATE TABLE IF NOT EXISTS torel_mat.conversao_unidade (
  codigo_material          numeric(10)   NOT NULL,
  unidade_medida_conversao varchar(6)    NOT NULL REFERENCES torel_mat.unidade_medida,
  fator_conversao          numeric(15,4) NOT NULL DEFAULT 0,
  unidade_default          numeric(1)    NOT NULL DEFAULT 0,
  PRIMARY KEY (codigo_material, unidade_medida_conversao)
);
CREATE OR REPLACE VIEW torel_mat.v_conversao_unidade AS
  SELECT c.codigo_material, c.unidade_medida_conversao, c.fator_conversao, c.unidade_default,
         u.descricao unidade_medida
    FROM torel_mat.conversao_unidade c
    JOIN torel_mat.unidade_medida u ON u.codigo_unidade_medida = c.unidade_medida_conversao;

-- The supplier's names as the purchase windows show and search them.
ALTER TABLE torel_mat.fornecedor
  ADD COLUMN IF NOT EXISTS razao_social  varchar(100),
  ADD COLUMN IF NOT EXISTS cgc           varchar(18),
  ADD COLUMN IF NOT EXISTS nome_fantasia varchar(100);

-- Who supplies a material, under the supplier's own code and description
-- for it (the code starts as the material's own). A supplier may supply one
-- material under several codes, each once; the product window checks it.
CREATE TABLE IF NOT EXISTS torel_mat.material_fornecedor (
  sequencial_material_fornecedor numeric(10)  PRIMARY KEY,
  codigo_fornecedor              numeric(10)  NOT NULL REFERENCES torel_mat.fornecedor,
  codigo_material                numeric(10)  NOT NULL,
  descricao                      varchar(100),
  codigo_unidade_medida          varchar(6),
  codigo_material_fornecedor     varchar(30),
  categoria                      varchar(60),
  subcategoria                   varchar(60),
  grupo                          varchar(60),
  subgrupo                       varchar(60)
);
CREATE INDEX IF NOT EXISTS material_fornecedor_material ON torel_mat.material_fornecedor (codigo_material);
CREATE SEQUENCE IF NOT EXISTS torel_mat.sq_material_fornecedor;
CREATE OR REPLACE VIEW torel_mat.v_material_fornecedor AS
  SELECT m.sequencial_material_fornecedor, m.codigo_fornecedor, m.codigo_material, m.descricao,
         m.codigo_unidade_medida, m.codigo_material_fornecedor, m.categoria, m.subcategoria, m.grupo,
         m.subgrupo, f.razao_social razao_social_fornecedor
    FROM torel_mat.material_fornecedor m
    JOIN torel_mat.fornecedor f ON f.codigo_fornecedor = m.codigo_fornecedor;
