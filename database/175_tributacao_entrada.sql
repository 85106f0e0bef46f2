-- Taxes of an entry note, one row per note and kind of tax
-- (CODIGO_TIPO_IMPOSTO; 11 is the service tax, ISS) with the amount
-- credited to the plant.
CREATE TABLE torel_mat.tributacao_entrada (
  sequencial_tributacao_entrada numeric(10)   PRIMARY KEY,
  sequencial_nota_entrada       numeric(10)   NOT NULL REFERENCES torel_mat.nota_entrada,
  codigo_tipo_imposto           numeric(4)    NOT NULL,
  imposto_creditado             numeric(15,2)
);
CREATE INDEX tributacao_entrada_nota ON torel_mat.tributacao_entrada (sequencial_nota_entrada);
CREATE SEQUENCE torel_mat.sq_tributacao_entrada;
