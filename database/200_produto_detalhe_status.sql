-- The kinds of conservation a product is kept in (the product's
-- ID_TIPO_CONSERVACAO).
CREATE TABLE IF NOT EXISTS torel_ven.tipo_conservacao (
  id_tipo_conservacao numeric(10)  PRIMARY KEY,
  descricao           varchar(60)  NOT NULL
);
