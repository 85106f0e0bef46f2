-- What the technical-sheet editor reads beyond the sheets and their items:
-- the colours and the production processes the items name, and the look-up
-- of a sheet by its code.

CREATE TABLE IF NOT EXISTS torel_pcp.cor (
  id_cor    numeric(10)  PRIMARY KEY,
  descricao varchar(100) NOT NULL
);

CREATE TABLE IF NOT EXISTS torel_pcp.processo (
  id_processo numeric(10)  PRIMARY KEY,
  descricao   varchar(100) NOT NULL
);

-- One code, one sheet: the header's check before its save cannot see a
-- sheet another station is storing at the same moment, the index can.
CREATE UNIQUE INDEX IF NOT EXISTS ficha_tecnica_codigo ON torel_pcp.ficha_tecnica (codigo_ficha_tecnica);
CREATE INDEX IF NOT EXISTS ficha_tecnica_item_pai ON torel_pcp.ficha_tecnica_item (id_ficha_tecnica_item_pai);
CREATE INDEX IF NOT EXISTS ficha_tecnica_item_componente
  ON torel_pcp.ficha_tecnica_item (id_ficha_tecnica_componente);
CREATE INDEX IF NOT EXISTS ficha_tecnica_item_sub_item ON torel_pcp.ficha_tecnica_item_sub (id_ficha_tecnica_item);
CREATE INDEX IF NOT EXISTS ficha_tecnica_unidade_ficha ON torel_pcp.ficha_tecnica_unidade (id_ficha_tecnica);
CREATE INDEX IF NOT EXISTS ficha_tecnica_processo_ficha ON torel_pcp.ficha_tecnica_processo (id_ficha_tecnica);
