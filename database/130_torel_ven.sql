-- Schema TOREL_VEN: entities (the people and firms behind suppliers and
-- clients), products, the product registry's permissions and its log of
-- fiscal changes.

-- TIPO_ENTIDADE 'F' person (CPF), 'J' firm (CNPJ); CPF_CNPJ as typed, with
-- or without its dots, dash and slash.
CREATE TABLE torel_ven.entidade (
  id_entidade     numeric(10)  PRIMARY KEY,
  codigo_entidade numeric(10)  NOT NULL,
  nome            varchar(100) NOT NULL,
  tipo_entidade   char(1)      NOT NULL CHECK (tipo_entidade IN ('F', 'J')),
  cpf_cnpj        varchar(18),
  rg_inscricao    varchar(20),
  endereco        varchar(100),
  numero          varchar(10),
  bairro          varchar(60),
  cep             varchar(9),
  cidade          varchar(60),
  uf              char(2),
  fone            varchar(20),
  regime_especial varchar(200)
);
CREATE SEQUENCE torel_ven.sq_entidade;

-- Products of a company. CODIGO_PRODUTO is the user's code (digits, kept as
-- text); CODIGO_MATERIAL the material that stocks it; NUMERO_REVISAO and
-- DATA_REVISAO the revision of its technical sheet
-- (torel_ven.pkg_produto__atualiza_numero_revisao_ft).
CREATE TABLE torel_ven.produto (
  sequencial_produto    numeric(10)  PRIMARY KEY,
  codigo_empresa        numeric(4)   NOT NULL,
  codigo_produto        varchar(20)  NOT NULL,
  codigo_material       numeric(10),
  descricao             varchar(100) NOT NULL,
  codigo_unidade_medida varchar(6),
  codigo_barra          varchar(14),
  id_ficha_tecnica      numeric(10),
  numero_revisao        numeric(5),
  data_revisao          timestamp(0),
  data_criacao          timestamp(0),
  usuario_criacao       varchar(30),
  data_alteracao        timestamp(0),
  usuario_alteracao     varchar(30)
);
CREATE INDEX produto_material ON torel_ven.produto (codigo_material);
CREATE SEQUENCE torel_ven.sq_produto;

-- The product registry's permissions per database user (upper case):
-- research and development (every product field, create, delete, copy) and
-- fiscal (the fiscal fields); 1 grants.
CREATE TABLE torel_ven.permissao_produto (
  usuario                  varchar(30) PRIMARY KEY CHECK (usuario = upper(usuario)),
  pesquisa_desenvolvimento numeric(1),
  fiscal                   numeric(1)
);

-- Changes of a product's fiscal fields; SITUACAO_APROVACAO 'P' while the
-- change waits for approval, 'A' approved, 'R' rejected.
CREATE TABLE torel_ven.log_produto_fiscal (
  id_log_produto_fiscal numeric(10)  PRIMARY KEY,
  sequencial_produto    numeric(10)  NOT NULL REFERENCES torel_ven.produto,
  data                  timestamp(0) NOT NULL,
  usuario               varchar(30),
  campo                 varchar(60),
  valor_anterior        varchar(4000),
  valor_novo            varchar(4000),
  situacao_aprovacao    char(1) CHECK (situacao_aprovacao IN ('A', 'P', 'R'))
);
CREATE INDEX log_produto_fiscal_produto ON torel_ven.log_produto_fiscal (sequencial_produto);
CREATE SEQUENCE torel_ven.sq_log_produto_fiscal;
