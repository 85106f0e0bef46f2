-- Demo colours and production processes of the technical sheets: the
-- sausage (sheet 1) is mixed, stuffed and packed, and is made in red.

INSERT INTO torel_pcp.cor (id_cor, descricao) VALUES (1, 'VERMELHA'), (2, 'NATURAL')
  ON CONFLICT DO NOTHING;
INSERT INTO torel_pcp.processo (id_processo, descricao) VALUES (1, 'MISTURA'), (2, 'EMBUTIMENTO'), (3, 'EMBALAGEM')
  ON CONFLICT DO NOTHING;
INSERT INTO torel_pcp.ficha_tecnica_cor (id_ficha_tecnica_cor, id_ficha_tecnica, id_cor) VALUES (1, 1, 1)
  ON CONFLICT DO NOTHING;
INSERT INTO torel_pcp.ficha_tecnica_processo (id_ficha_tecnica_processo, id_ficha_tecnica, id_processo,
       agrupar_ordem_producao, agrupar_componente, agrupar_cor, exibir_materia_prima, ordem) VALUES
  (1, 1, 1, 1, 0, 0, 1, 1), (2, 1, 2, 1, 0, 1, 0, 2), (3, 1, 3, 0, 0, 0, 0, 3)
  ON CONFLICT DO NOTHING;
SELECT setval('torel_pcp.sq_ficha_tecnica_cor', 1);
SELECT setval('torel_pcp.sq_ficha_tecnica_processo', 3);
