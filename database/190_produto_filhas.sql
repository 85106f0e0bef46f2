-- Child tables of a product edited through the detail window's child-row
-- windows: texts per language, certificate composition and label
-- registrations.

-- UNICODE 1: the language's texts are stored as the hexadecimal digits of
-- their UTF-16 code units, the grid shows "(UNICODE)" in their place.
ALTER TABLE torel_pcp.idioma ADD COLUMN unicode numeric(1) NOT NULL DEFAULT 0;
ALTER TABLE torel_ven.produto_pcp
  ALTER COLUMN descricao TYPE varchar(4000),
  ADD COLUMN descricao_ministerio varchar(4000);

-- The composition a product's certificate and transit guide declare; the
-- percentages of a product's lines add up to at most 100.
CREATE TABLE torel_ven.composicao_certificado (
  id_composicao_certificado numeric(10)   PRIMARY KEY,
  sequencial_produto        numeric(10)   NOT NULL REFERENCES torel_ven.produto ON DELETE CASCADE,
  descricao                 varchar(100),
  quantidade                numeric(15,2),
  percentual                numeric(5,2)
);
CREATE INDEX composicao_certificado_produto ON torel_ven.composicao_certificado (sequencial_produto);
CREATE SEQUENCE torel_ven.sq_composicao_certificado;

-- The label registration of a product with each company: one per company.
CREATE TABLE torel_ven.produto_registro_rotulo (
  id_registro_rotulo numeric(10) PRIMARY KEY,
  sequencial_produto numeric(10) NOT NULL REFERENCES torel_ven.produto ON DELETE CASCADE,
  codigo_empresa     numeric(4)  NOT NULL REFERENCES torel_fis.empresa,
  registro_rotulo    varchar(60) NOT NULL,
  UNIQUE (sequencial_produto, codigo_empresa)
);
CREATE SEQUENCE torel_ven.sq_registro_rotulo;

-- Label pictures; TIPO 'PR' those of products.
CREATE TABLE torel_ven.imagem_etiqueta (
  id_imagem_etiqueta numeric(10)  PRIMARY KEY,
  descricao          varchar(100) NOT NULL,
  tipo               varchar(2)   NOT NULL
);
-- The export label templates of a product: its finished-product technical
-- sheet, label file and picture, the two layouts, tare and standard weight.
CREATE TABLE torel_ven.produto_template_exportacao (
  id_produto_template_exportacao numeric(10)   PRIMARY KEY,
  sequencial_produto             numeric(10)   NOT NULL REFERENCES torel_ven.produto ON DELETE CASCADE,
  id_ficha_tecnica               numeric(10)   REFERENCES torel_pcp.ficha_tecnica,
  nome_arquivo_etiqueta          varchar(200),
  id_imagem_etiqueta             numeric(10)   REFERENCES torel_ven.imagem_etiqueta,
  id_layout_testeira             numeric(10)   REFERENCES torel_ven.layout_exp,
  id_layout_interna              numeric(10)   REFERENCES torel_ven.layout_exp,
  tara                           numeric(15,3),
  peso_padrao                    numeric(15,3)
);
CREATE SEQUENCE torel_ven.sq_produto_template_exportacao;

-- The change log of the registry's tables: one row per changed field.
CREATE TABLE torel.parametro_log (
  id_parametro_log   numeric(10)  PRIMARY KEY,
  nome_tabela        varchar(60)  NOT NULL,
  chave_tabela       numeric(10)  NOT NULL,
  nome_campo         varchar(60)  NOT NULL,
  valor_anterior     varchar(4000),
  valor_novo         varchar(4000),
  usuario_alteracao  varchar(30),
  data_alteracao     timestamp(0) NOT NULL
);
CREATE INDEX parametro_log_tabela ON torel.parametro_log (nome_tabela, chave_tabela);
