-- What the product detail window asks of the rest of the product's
-- database: the orders of a company and their items (was the product
-- already shipped?) and the product's stock account (has it any
-- movement?).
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

CREATE TABLE torel_ven.conta_corrente_produto (
  id_conta_corrente_produto numeric(10)   PRIMARY KEY,
  sequencial_produto        numeric(10)   NOT NULL,
  quantidade                numeric(15,3)
);
CREATE INDEX conta_corrente_produto_produto ON torel_ven.conta_corrente_produto (sequencial_produto);
