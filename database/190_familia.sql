-- Product families: the basic data a family's products and materials
-- inherit, the warehouses as the registry offers them, and the family key.

ALTER TABLE torel_mat.familia
  ADD COLUMN codigo_almoxarifado       numeric(10),
  ADD COLUMN classificacao_xyz         char(1),
  ADD COLUMN codigo_identificacao      numeric(10),
  ADD COLUMN aplicacao_direta          numeric(1),
  ADD COLUMN lead_time                 numeric(5),
  ADD COLUMN codigo_unidade_medida     varchar(6),
  ADD COLUMN forma_compra              varchar(2),
  ADD COLUMN codigo_marca              numeric(10),
  ADD COLUMN tipo_produto              varchar(2),
  ADD COLUMN utiliza_produto           numeric(1),
  ADD COLUMN sequencial_linha          numeric(10),
  ADD COLUMN margem_venda              numeric(7,2),
  ADD COLUMN metodo_conversao_unidade  char(1),
  ADD COLUMN obrigatorio_controle_cota numeric(1),
  ADD COLUMN imprime_inventario        numeric(1),
  ADD COLUMN lote_validade_compra      numeric(1),
  ADD COLUMN sequencial_grupo_icms     numeric(10),
  ADD COLUMN especie_volume            varchar(30),
  ADD COLUMN id_tipo_item_efd          numeric(10);

CREATE SEQUENCE torel_mat.sq_familia START WITH 100;

-- The warehouses a family or product may name.
CREATE VIEW torel_mat.v_almoxarifado AS
  SELECT a.codigo_almoxarifado, a.nome FROM torel_mat.almoxarifado a;
