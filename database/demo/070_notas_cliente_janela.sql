-- Demo entry notes of the forms that take the client (and the carrier) from
-- the host's entry-note window, and of the forms that number the note as
-- one of the plant's own documents, from company 1's outgoing-note numbering:
--
--   31  ostrane              a client's return, with its own carrier
--   32  pelvaro              a client's return, carried by the plant's own fleet
--   33  morvane              not yet numbered; 25 items on two pages, the
--                            address of a cooperative's rural property
--   34  morvane novo         not yet numbered; with the items' IPI
--   35  lumbrisa             not yet numbered; 20 items on two pages

INSERT INTO torel_mat.nota_saida_sequencia (codigo_empresa, sequencia_nota) VALUES (1, 4890);

INSERT INTO torel_coop.propriedade_rural (id_propriedade_rural, endereco, bairro, inscricao_estadual,
       inscricao_produtor, cnpj, cidade, cep, uf) VALUES
  (1, 'Estrada da Cachoeira, Km 18 - Fazenda Três Irmãos', 'Zona Rural', NULL, '13.771.204-6',
   '22.314.876/0001-05', 'Alto Garças', '78770-000', 'MT');
SELECT setval('torel_coop.sq_propriedade_rural', 1);

INSERT INTO torel_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie,
       codigo_fornecedor, codigo_cliente, sequencial_categoria_entrada, id_propriedade_rural,
       sequencial_transportadora, codigo_natureza_operacao, data_emissao, data_entrada, total_produtos,
       valor_total, frete, despesas_acessorias, descontos, observacoes, placa_veiculo, especie_volumes,
       peso_bruto, peso_liquido, origem) VALUES
  (31, 1, 9120, '1', 'NFE', NULL, 2, 4, NULL, 1, '5.101', '2025-04-22', '2025-04-23 08:30:00',
   3275.00, 3275.00, 0, 0, 0,
   E'Devolução por temperatura fora do padrão na recepção.\nLaudo de recebimento nº 2025/118.', NULL, 'CAIXAS',
   132.000, 125.000, 'C'),
  (32, 1, 9131, '1', 'NFE', NULL, 1, 4, NULL, 2, '5.101', '2025-04-24', '2025-04-25 16:05:00',
   1862.50, 1862.50, 0, 0, 0, 'Devolução de mercadoria sem pedido.', NULL, 'CAIXAS', 78.000, 72.500, 'C'),
  (33, 1, 0, '1', 'NF', NULL, 1, 4, 1, 1, '5.101', '2025-04-28', '2025-04-28 07:10:00',
   0, 0, 0, 0, 0, E'Devolução de entrega recusada.\nConferido por Marta Siqueira.', NULL, 'CAIXAS',
   540.000, 510.000, 'C'),
  (34, 1, 0, '1', 'NF', NULL, 2, 4, NULL, 2, '5.101', '2025-04-29', '2025-04-29 10:45:00',
   0, 0, 0, 0, 0, 'Embalagens devolvidas com avaria.', NULL, 'VOLUMES', 96.000, 90.000, 'C'),
  (35, 1, 0, '1', 'NF', NULL, 1, 4, NULL, 1, '5.101', '2025-04-30', '2025-04-30 13:25:00',
   0, 0, 0, 0, 0, E'Devolução parcial.\nRetirar no cliente até 05/05.', NULL, 'CAIXAS', 380.000, 362.000, 'C');
SELECT setval('torel_mat.sq_nota_entrada', (SELECT max(sequencial_nota_entrada) FROM torel_mat.nota_entrada)::bigint);

INSERT INTO torel_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       quantidade_und, unidade_entrada, valor_unitario_item, valor_unitario, valor_total, detalhes,
       codigo_situacao_tributaria, codigo_natureza_operacao, icms, ipi, valor_ipi) VALUES
  (3201, 31, 1001, 45.000, 'KG', 55.0000, 55.0000, 2475.00, NULL, '000', '5.101', 12, NULL, NULL),
  (3202, 31, 1004, 32.000, 'KG', 25.0000, 25.0000, 800.00, NULL, '000', '5.101', 12, NULL, NULL),
  (3301, 32, 1002, 25.000, 'KG', 42.5000, 42.5000, 1062.50, NULL, '000', '5.101', 12, NULL, NULL),
  (3302, 32, 1003, 40.000, 'KG', 20.0000, 20.0000, 800.00, NULL, '000', '5.101', 7, NULL, NULL),
  (3501, 34, 3001, 2000.000, 'UN', 0.4000, 0.4000, 800.00, NULL, '000', '5.101', 12, 5, 40.00),
  (3502, 34, 3003, 150.000, 'UN', 4.2000, 4.2000, 630.00, NULL, '000', '5.101', 12, 5, 31.50),
  (3503, 34, 3002, 12.000, 'RL', 65.0000, 65.0000, 780.00, NULL, '000', '5.101', 12, NULL, NULL);

-- Notes 33 and 35: the plant's cuts in turn, a lot a row.
INSERT INTO torel_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       quantidade_und, unidade_entrada, valor_unitario_item, valor_unitario, valor_total, detalhes,
       codigo_situacao_tributaria, codigo_natureza_operacao, icms, ipi, valor_ipi)
SELECT 100 + s.nota * 100 + n, s.nota, (ARRAY[1001, 1002, 1003, 1004])[1 + n % 4], 5 + n, 'KG', 20 + n,
       20 + n, (5 + n) * (20 + n), NULL, '000', '5.101', 12, NULL, NULL
  FROM (VALUES (33, 25), (35, 20)) s(nota, itens), generate_series(1, s.itens) n;
SELECT setval('torel_mat.sq_item_entrada', (SELECT max(sequencial_item_entrada) FROM torel_mat.item_entrada)::bigint);
UPDATE torel_mat.nota_entrada n
   SET total_produtos = t.total, valor_total = t.total + torel_mat.f_valor_ipi(n.sequencial_nota_entrada)
  FROM (SELECT sequencial_nota_entrada, sum(valor_total) total FROM torel_mat.item_entrada GROUP BY 1) t
 WHERE t.sequencial_nota_entrada = n.sequencial_nota_entrada AND n.sequencial_nota_entrada IN (33, 34, 35);

-- The stock movements the items of the notes to number made, and one of
-- another document of the same material.
INSERT INTO torel_mat.conta_corrente_estoque (sequencial_conta_corrente, codigo_material, sequencial_item_entrada,
       data_movimento, quantidade, documento)
SELECT i.sequencial_item_entrada, i.codigo_material, i.sequencial_item_entrada, n.data_entrada, i.quantidade_und, NULL
  FROM torel_mat.item_entrada i
  JOIN torel_mat.nota_entrada n ON n.sequencial_nota_entrada = i.sequencial_nota_entrada
 WHERE i.sequencial_nota_entrada IN (33, 34, 35);
INSERT INTO torel_mat.conta_corrente_estoque (sequencial_conta_corrente, codigo_material, sequencial_item_entrada,
       data_movimento, quantidade, documento) VALUES (1, 1001, NULL, '2025-04-27 18:00:00', -120, 4890);
SELECT setval('torel_mat.sq_conta_corrente_estoque',
              (SELECT max(sequencial_conta_corrente) FROM torel_mat.conta_corrente_estoque)::bigint);
