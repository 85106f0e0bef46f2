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
