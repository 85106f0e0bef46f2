-- Schema TOREL_PCP: technical sheets (bills of materials) with their items,
-- substitutes, colours, units and processes, and the revisions of a
-- product's technical sheet.

-- TIPO 'P' finished product, 'C' component (a sheet used inside others).
-- FATOR and CODIGO_UNIDADE_MEDIDA: the quantity that the items' consumption
-- refers to.
CREATE TABLE torel_pcp.ficha_tecnica (
  id_ficha_tecnica      numeric(10)  PRIMARY KEY,
  codigo_ficha_tecnica  numeric(10)  NOT NULL,
  tipo                  char(1)      NOT NULL DEFAULT 'P' CHECK (tipo IN ('P', 'C')),
  descricao             varchar(100) NOT NULL,
  codigo_unidade_medida varchar(6),
  fator                 numeric(15,4) DEFAULT 1,
  caminho_documento     varchar(500),
  id_cor                numeric(10)
);
CREATE SEQUENCE torel_pcp.sq_ficha_tecnica;

-- Items form a tree per sheet (ID_FICHA_TECNICA_ITEM_PAI, null at the root).
-- TIPO 'M' material, 'G' group, 'C' component (ID_FICHA_TECNICA_COMPONENTE).
CREATE TABLE torel_pcp.ficha_tecnica_item (
  id_ficha_tecnica_item       numeric(10) PRIMARY KEY,
  id_ficha_tecnica            numeric(10) NOT NULL REFERENCES torel_pcp.ficha_tecnica,
  id_ficha_tecnica_item_pai   numeric(10) REFERENCES torel_pcp.ficha_tecnica_item,
  tipo                        char(1)     NOT NULL CHECK (tipo IN ('M', 'G', 'C')),
  id_ficha_tecnica_componente numeric(10) REFERENCES torel_pcp.ficha_tecnica,
  codigo_material             numeric(10),
  codigo_unidade_medida       varchar(6),
  id_cor                      numeric(10),
  id_processo                 numeric(10),
  descricao                   varchar(100),
  quantidade                  numeric(15,6),
  consumo_real                numeric(15,6),
  tipo_consumo_previsto       char(1),
  tipo_consumo_real           char(1),
  especie                     char(1),
  forma_consumo               char(1),
  alteracao_producao          numeric(1),
  sequencia                   numeric(6),
  gera_item_sub_op            numeric(1),
  tipo_embalagem              char(1)
);
CREATE INDEX ficha_tecnica_item_ficha ON torel_pcp.ficha_tecnica_item (id_ficha_tecnica);
CREATE SEQUENCE torel_pcp.sq_ficha_tecnica_item;

-- Materials that may replace an item's material.
CREATE TABLE torel_pcp.ficha_tecnica_item_sub (
  id_ficha_tecnica_item_sub numeric(10) PRIMARY KEY,
  id_ficha_tecnica_item     numeric(10) NOT NULL REFERENCES torel_pcp.ficha_tecnica_item,
  codigo_material           numeric(10) NOT NULL
);
CREATE SEQUENCE torel_pcp.sq_ficha_tecnica_item_sub;

-- Colours of an item.
CREATE TABLE torel_pcp.ficha_tecnica_item_cor (
  id_ficha_tecnica_item_cor numeric(10) PRIMARY KEY,
  id_ficha_tecnica_item     numeric(10) NOT NULL REFERENCES torel_pcp.ficha_tecnica_item,
  id_cor                    numeric(10) NOT NULL
);
CREATE SEQUENCE torel_pcp.sq_ficha_tecnica_item_cor;

-- Units in which the sheet may be consumed, each with its factor.
CREATE TABLE torel_pcp.ficha_tecnica_unidade (
  id_ficha_tecnica_unidade numeric(10) PRIMARY KEY,
  id_ficha_tecnica         numeric(10) NOT NULL REFERENCES torel_pcp.ficha_tecnica,
  codigo_unidade_medida    varchar(6),
  fator                    numeric(15,4)
);
CREATE SEQUENCE torel_pcp.sq_ficha_tecnica_unidade;

-- Production processes of the sheet, in ORDEM.
CREATE TABLE torel_pcp.ficha_tecnica_processo (
  id_ficha_tecnica_processo numeric(10) PRIMARY KEY,
  id_ficha_tecnica          numeric(10) NOT NULL REFERENCES torel_pcp.ficha_tecnica,
  id_processo               numeric(10) NOT NULL,
  agrupar_ordem_producao    numeric(1),
  agrupar_componente        numeric(1),
  agrupar_cor               numeric(1),
  exibir_materia_prima      numeric(1),
  ordem                     numeric(4)
);
CREATE SEQUENCE torel_pcp.sq_ficha_tecnica_processo;

-- Colours allowed for the sheet's items.
CREATE TABLE torel_pcp.ficha_tecnica_cor (
  id_ficha_tecnica_cor numeric(10) PRIMARY KEY,
  id_ficha_tecnica     numeric(10) NOT NULL REFERENCES torel_pcp.ficha_tecnica,
  id_cor               numeric(10) NOT NULL
);
CREATE SEQUENCE torel_pcp.sq_ficha_tecnica_cor;

-- Changes of a product's technical sheet, grouped by revision number;
-- SITUACAO_APROVACAO 'P' while a change waits for approval.
CREATE TABLE torel_pcp.revisao_ficha_tecnica (
  id_revisao_ficha_tecnica numeric(10)  PRIMARY KEY,
  sequencial_produto       numeric(10)  NOT NULL,
  numero_revisao           numeric(5)   NOT NULL,
  data_revisao             timestamp(0) NOT NULL,
  descricao                varchar(4000),
  usuario                  varchar(30),
  situacao_aprovacao       char(1) CHECK (situacao_aprovacao IN ('A', 'P', 'R'))
);
CREATE INDEX revisao_ficha_tecnica_produto ON torel_pcp.revisao_ficha_tecnica (sequencial_produto);
CREATE SEQUENCE torel_pcp.sq_revisao_ficha_tecnica;
