-- The Tuscan sausage is made of pork loin and belly in the industrialised
-- goods' warehouse, where its material is stocked, and carries the
-- traceability of the pork leg; the pork chop shares pallets with the loin.
INSERT INTO torel_mat.estoque (codigo_material, codigo_almoxarifado, codigo_unidade_medida)
  VALUES (1022, 3, 'KG') ON CONFLICT DO NOTHING;
INSERT INTO torel_ven.composicao (sequencial_composicao, sequencial_produto, sequencial_produto_filho,
  codigo_almoxarifado, quantidade, baixa_estoque, bonificado, percentual_financeiro, percentual_peso) VALUES
  (1, 22, 17, 3, 0.6, 1, 0, 65, 60),
  (2, 22, 19, 3, 0.4, 1, 0, 35, 40);
SELECT setval('torel_ven.sq_composicao', 2);
UPDATE torel_ven.produto SET romaneio_composicao = 0 WHERE sequencial_produto = 22;
INSERT INTO torel_ven.composicao_rastreabilidade (id_composicao_rastreabilidade, sequencial_produto,
  sequencial_produto_filho) VALUES (1, 22, 16);
SELECT setval('torel_ven.sq_composicao_rastreabilidade', 1);
INSERT INTO torel_ven.produto_similar_pallet (id_produto_similar_pallet, sequencial_produto, sequencial_produto_filho)
  VALUES (1, 15, 17);
SELECT setval('torel_ven.sq_produto_similar_pallet', 1);
