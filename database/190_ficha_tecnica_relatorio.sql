-- What the technical-sheet report reads beyond the product and its sheet:
-- the employees that sign it, the product's quality and microbiological
-- standards, its nutrition table and the pictures of the product and of
-- its packaging.

-- Employees; USERNAME is the database user of the employee, when any.
CREATE TABLE torel_rh.funcionario (
  codigo_funcionario numeric(10)  PRIMARY KEY,
  nome               varchar(100) NOT NULL,
  username           varchar(30)
);

-- TIPO_PADRAO 'Q' quality, 'M' microbiological.
CREATE TABLE torel_pcp.padrao_produto (
  id_padrao_produto  numeric(10)  PRIMARY KEY,
  sequencial_produto numeric(10)  NOT NULL REFERENCES torel_ven.produto ON DELETE CASCADE,
  tipo_padrao        char(1)      NOT NULL CHECK (tipo_padrao IN ('Q', 'M')),
  descricao          varchar(200) NOT NULL,
  referencia         varchar(200)
);
CREATE INDEX padrao_produto_produto ON torel_pcp.padrao_produto (sequencial_produto);
CREATE SEQUENCE torel_pcp.sq_padrao_produto;

-- One line of the nutrition table per nutrient, in key order.
CREATE TABLE torel_ven.tabela_nutricional (
  id_tabela_nutricional numeric(10)  PRIMARY KEY,
  sequencial_produto    numeric(10)  NOT NULL REFERENCES torel_ven.produto ON DELETE CASCADE,
  descricao             varchar(100) NOT NULL,
  quantidade            varchar(30),
  percentual_diario     varchar(30)
);
CREATE INDEX tabela_nutricional_produto ON torel_ven.tabela_nutricional (sequencial_produto);
CREATE SEQUENCE torel_ven.sq_tabela_nutricional;

-- Pictures of the technical sheet: TIPO_IMAGEM 'PR' the product, 'EP' its
-- primary packaging, 'ES' its secondary packaging. NOME_ARQUIVO is the name
-- the picture was loaded from; the bytes tell what kind of picture it is.
CREATE TABLE torel_pcp.imagens_ficha_tecnica (
  id_imagens_ficha_tecnica numeric(10)  PRIMARY KEY,
  sequencial_produto       numeric(10)  NOT NULL REFERENCES torel_ven.produto ON DELETE CASCADE,
  tipo_imagem              varchar(2)   NOT NULL CHECK (tipo_imagem IN ('PR', 'EP', 'ES')),
  arquivo                  bytea,
  descricao                varchar(200),
  nome_arquivo             varchar(255)
);
CREATE INDEX imagens_ficha_tecnica_produto ON torel_pcp.imagens_ficha_tecnica (sequencial_produto);
CREATE SEQUENCE torel_pcp.sq_imagens_ficha_tecnica;
