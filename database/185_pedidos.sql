-- Schema TOREL_VEN: the orders of a company and their items, as far as the
-- product registry asks whether a product was already shipped.
CREATE TABLE torel_ven.pedido (
  id_pedido      numeric(10) PRIMARY KEY,
  codigo_empresa numeric(4)  NOT NULL
);
CREATE TABLE torel_ven.item_pedido (
  id_item_pedido     numeric(10) PRIMARY KEY,
  id_pedido          numeric(10) NOT NULL REFERENCES torel_ven.pedido,
  sequencial_produto numeric(10) NOT NULL,
  expedido           numeric(1)  NOT NULL DEFAULT 0
);
CREATE INDEX item_pedido_produto ON torel_ven.item_pedido (sequencial_produto, expedido);
