-- Schema TOREL_MAT: materials, suppliers, entry notes with their items, and
-- the block history of materials.

-- TIPO_MATERIAL 'P' product, 'M' material, 'S' service.
CREATE TABLE torel_mat.material (
  codigo_material         numeric(10)  PRIMARY KEY,
  nome                    varchar(100) NOT NULL,
  codigo_unidade_medida   varchar(6),
  tipo_material           char(1) CHECK (tipo_material IN ('P', 'M', 'S')),
  id_classificacao_fiscal numeric(10)
);
CREATE SEQUENCE torel_mat.sq_codigo_material;

CREATE TABLE torel_mat.fornecedor (
  codigo_fornecedor numeric(10) PRIMARY KEY,
  id_entidade       numeric(10) NOT NULL
);
CREATE SEQUENCE torel_mat.sq_fornecedor;

-- Natures of operation (CFOP, as "1.101"). CODIGO_NATUREZA_DEVOLUCAO names
-- the nature that a return note of this nature is printed under.
CREATE TABLE torel_mat.natureza_operacao (
  codigo_natureza_operacao  varchar(10)  PRIMARY KEY,
  nome                      varchar(100) NOT NULL,
  codigo_natureza_devolucao varchar(10) REFERENCES torel_mat.natureza_operacao
);

-- Categories of entry notes; FRETE 'S' for freight notes, DEVOLUCAO 'S' for
-- notes of goods coming back.
CREATE TABLE torel_mat.categoria_nota_entrada (
  sequencial_categoria_entrada numeric(10)  PRIMARY KEY,
  descricao                    varchar(100) NOT NULL,
  frete                        char(1) NOT NULL DEFAULT 'N' CHECK (frete IN ('S', 'N')),
  devolucao                    char(1) NOT NULL DEFAULT 'N' CHECK (devolucao IN ('S', 'N'))
);
CREATE SEQUENCE torel_mat.sq_categoria_nota_entrada;

-- Entry notes: goods received from a supplier (CODIGO_FORNECEDOR) or from a
-- client (CODIGO_CLIENTE, for returns). CODIGO_NATUREZA_OPERACAO is the
-- note's own nature, when it has one; USO_INTERNO 'I' once printed, 'N'
-- once a form that numbers its notes gave it its number, before the paper
-- came out.
CREATE TABLE torel_mat.nota_entrada (
  sequencial_nota_entrada      numeric(10) PRIMARY KEY,
  codigo_empresa               numeric(4)  NOT NULL,
  nota_entrada                 numeric(10),
  serie                        varchar(3),
  especie                      varchar(5),
  codigo_fornecedor            numeric(10) REFERENCES torel_mat.fornecedor,
  codigo_cliente               numeric(10),
  sequencial_categoria_entrada numeric(10) REFERENCES torel_mat.categoria_nota_entrada,
  id_propriedade_rural         numeric(10),
  sequencial_transportadora    numeric(10),
  codigo_natureza_operacao     varchar(10) REFERENCES torel_mat.natureza_operacao,
  data_emissao                 timestamp(0),
  data_entrada                 timestamp(0),
  total_produtos               numeric(15,2),
  valor_total                  numeric(15,2),
  frete                        numeric(15,2),
  despesas_acessorias          numeric(15,2),
  descontos                    numeric(15,2),
  observacoes                  varchar(4000),
  uso_interno                  char(1),
  placa_veiculo                varchar(10),
  especie_volumes              varchar(30),
  peso_bruto                   numeric(15,3),
  peso_liquido                 numeric(15,3)
);
CREATE SEQUENCE torel_mat.sq_nota_entrada;

-- Items of an entry note. ICMS and IPI are the item's tax rates in percent;
-- VALOR_IPI, when filled, is the IPI amount as the supplier's note gives it.
CREATE TABLE torel_mat.item_entrada (
  sequencial_item_entrada    numeric(10) PRIMARY KEY,
  sequencial_nota_entrada    numeric(10) NOT NULL REFERENCES torel_mat.nota_entrada,
  codigo_material            numeric(10) NOT NULL REFERENCES torel_mat.material,
  quantidade_und             numeric(15,3),
  unidade_entrada            varchar(6),
  valor_unitario_item        numeric(15,4),
  valor_total                numeric(15,2),
  detalhes                   varchar(200),
  codigo_situacao_tributaria varchar(3),
  codigo_natureza_operacao   varchar(10) REFERENCES torel_mat.natureza_operacao,
  icms                       numeric(5,2),
  ipi                        numeric(5,2),
  valor_ipi                  numeric(15,2)
);
CREATE INDEX item_entrada_nota ON torel_mat.item_entrada (sequencial_nota_entrada);
CREATE SEQUENCE torel_mat.sq_item_entrada;

-- Reasons for blocking ('B') or unblocking ('D') a material; ATIVO 1 usable.
CREATE TABLE torel_mat.motivo_bloqueio_material (
  id_motivo_bloqueio_material numeric(10)  PRIMARY KEY,
  descricao                   varchar(100) NOT NULL,
  ativo                       numeric(1)   NOT NULL DEFAULT 1,
  tipo                        char(1)      NOT NULL CHECK (tipo IN ('B', 'D'))
);
CREATE SEQUENCE torel_mat.sq_motivo_bloqueio_material;

-- Block history of a material, one row per block or unblock. The column
-- order is the one the product list's insert relies on. SITUACAO_APROVACAO
-- 'A' approved, 'P' pending, 'R' rejected; SETOR_APROVACAO 'A' all sectors,
-- 'P' research and development, 'F' fiscal.
CREATE TABLE torel_mat.historico_bloqueio_material (
  id_historico_bloqueio_material numeric(10)  PRIMARY KEY,
  codigo_material                numeric(10)  NOT NULL,
  data                           timestamp(0) NOT NULL,
  motivo                         varchar(100),
  tipo                           char(1)      NOT NULL CHECK (tipo IN ('B', 'D')),
  usuario                        varchar(30),
  id_motivo_bloqueio_material    numeric(10) REFERENCES torel_mat.motivo_bloqueio_material,
  situacao_aprovacao             char(1) CHECK (situacao_aprovacao IN ('A', 'P', 'R')),
  usuario_aprovacao              varchar(30),
  data_aprovacao                 timestamp(0),
  setor_aprovacao                char(1) CHECK (setor_aprovacao IN ('A', 'P', 'F')),
  codigo_empresa                 numeric(4)
);
CREATE INDEX historico_bloqueio_material_material
  ON torel_mat.historico_bloqueio_material (codigo_material);
CREATE SEQUENCE torel_mat.sq_historico_bloqueio_material;

-- Technical sheets attached to a block history row as PDF, one per sector.
CREATE TABLE torel_mat.hist_bloqueio_material_anexos (
  id_hist_bloqueio_mat_anexos    numeric(10) PRIMARY KEY,
  id_historico_bloqueio_material numeric(10) NOT NULL REFERENCES torel_mat.historico_bloqueio_material,
  setor_aprovacao                char(1),
  arquivo                        bytea
);
CREATE SEQUENCE torel_mat.sq_hist_bloqueio_mat_anexos;
