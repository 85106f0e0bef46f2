-- Demo entry notes for the forms of several pages: long notes whose items
-- run over two or three pages with carried-forward totals, a note of
-- goods and services, and short ones that fit one page:
--
--   21  velmora continuo   client's return of 40 items, long observations: 2 pages
--   22  astrelo            client's return of 30 items: 2 pages
--   23  quenlar            client's return of 60 items: 3 pages
--   24  NorbelTavelia      client's return of 70 items: 3 pages
--   25  zelcora            15 goods and 20 services, service tax: 2 pages
--   26  zelcora            3 goods and 5 services: 1 page
--   27  velmora continuo   client's return of 12 items: 1 page

-- Services the plant buys.
INSERT INTO torel_mat.material (codigo_material, nome, codigo_unidade_medida, tipo_material) VALUES
  (7001, 'ANÁLISE MICROBIOLÓGICA DE CARCAÇAS', 'UN', 'S'),
  (7002, 'HIGIENIZAÇÃO DE CÂMARA FRIA', 'UN', 'S'),
  (7003, 'CALIBRAÇÃO DE BALANÇA RODOVIÁRIA', 'UN', 'S'),
  (7004, 'MANUTENÇÃO DE COMPRESSOR', 'UN', 'S'),
  (7005, 'DEDETIZAÇÃO DA SALA DE DESOSSA', 'UN', 'S');
SELECT setval('torel_mat.sq_codigo_material', (SELECT max(codigo_material) FROM torel_mat.material)::bigint);

INSERT INTO torel_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie,
       codigo_fornecedor, codigo_cliente, sequencial_categoria_entrada, id_propriedade_rural,
       sequencial_transportadora, codigo_natureza_operacao, data_emissao, data_entrada, total_produtos,
       valor_total, frete, despesas_acessorias, descontos, observacoes, placa_veiculo, especie_volumes,
       peso_bruto, peso_liquido, origem) VALUES
  (21, 1, 8830, '1', 'NFE', NULL, 1, 4, NULL, 1, '5.101', '2025-04-15', '2025-04-16 08:30:00', 0, 0, 0, 0, 0,
   E'Devolução total da carga por temperatura acima do limite na recepção do cliente.\n'
   'Produtos conferidos um a um por Luís Gonçalves e lacrados em câmara de quarentena até a análise do '
   'laboratório; laudo a ser anexado ao processo de devolução nº 2025/118.',
   'NJX-7C40', 'CAIXAS', 0, 0, 'C'),
  (22, 1, 8831, '1', 'NFE', NULL, 2, 4, NULL, 1, '5.101', '2025-04-15', '2025-04-16 10:00:00', 0, 0, 0, 0, 0,
   'Devolução por divergência de pedido.', NULL, 'CAIXAS', 0, 0, 'C'),
  (23, 2, 8832, '1', 'NFE', NULL, 1, 4, NULL, NULL, '5.101', '2025-04-16', '2025-04-17 07:15:00', 0, 0, 0, 0, 0,
   'Devolução de mercadoria com embalagem avariada.', 'QBR-4E17', 'CAIXAS', 0, 0, 'C'),
  (24, 1, 8833, '1', 'NFE', NULL, 2, 4, NULL, 2, '5.101', '2025-04-16', '2025-04-17 09:40:00', 0, 0, 0, 0, 0,
   E'Devolução programada de fim de contrato.\nRetirada pela frota própria.', NULL, 'CAIXAS', 0, 0, 'C'),
  (25, 1, 1204518, '1', 'NFE', 3, NULL, 2, NULL, 1, '1.101', '2025-04-17', '2025-04-18 13:00:00', 0, 0, 0, 0, 0,
   E'Embalagens e serviços do contrato 2025/07.\nISS retido na fonte.', NULL, 'VOLUMES', 0, 0, 'C'),
  (26, 1, 4650, '1', 'NFE', 3, NULL, 2, NULL, 1, '1.101', '2025-04-18', '2025-04-18 15:20:00', 0, 0, 0, 0, 0,
   'Serviços de abril.', NULL, 'VOLUMES', 0, 0, 'C'),
  (27, 1, 8834, '1', 'NFE', NULL, 1, 4, NULL, 1, '5.101', '2025-04-18', '2025-04-19 08:00:00', 0, 0, 0, 0, 0,
   'Devolução parcial.', NULL, 'CAIXAS', 0, 0, 'C');
SELECT setval('torel_mat.sq_nota_entrada', 27);

-- The items: the plant's cuts and materials in turn, each row a lot of its own.
WITH materiais AS (
  SELECT m.codigo_material, m.nome, m.codigo_unidade_medida, row_number() OVER (ORDER BY m.codigo_material) - 1 AS i
    FROM torel_mat.material m
   WHERE m.codigo_material IN (1001, 1002, 1003, 1004, 2002, 3001, 3002, 3003, 4001, 4002, 4003)
), notas(nota, itens) AS (
  VALUES (21, 40), (22, 30), (23, 60), (24, 70), (25, 15), (26, 3), (27, 12)
)
INSERT INTO torel_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       quantidade_und, unidade_entrada, valor_unitario_item, valor_unitario, valor_total, detalhes,
       codigo_situacao_tributaria, codigo_natureza_operacao, icms, ipi, valor_ipi)
SELECT 100 + notas.nota * 100 + n, notas.nota, m.codigo_material, 10 + n, m.codigo_unidade_medida,
       12.5 + n, 12.5 + n, (10 + n) * (12.5 + n), m.nome || ' - LOTE ' || lpad(n::text, 3, '0'), '000',
       CASE WHEN notas.nota IN (25, 26) THEN '1.101' ELSE '5.101' END, 12, NULL, NULL
  FROM notas, generate_series(1, notas.itens) n
  JOIN materiais m ON m.i = n % 11;

INSERT INTO torel_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       quantidade_und, unidade_entrada, valor_unitario_item, valor_unitario, valor_total, detalhes,
       codigo_situacao_tributaria, codigo_natureza_operacao, icms, ipi, valor_ipi)
SELECT 100 + s.nota * 100 + 80 + n, s.nota, 7001 + n % 5, 1, 'UN', 150 + 10 * n, 150 + 10 * n, 150 + 10 * n,
       NULL, '000', '1.101', 0, NULL, NULL
  FROM (VALUES (25, 20), (26, 5)) s(nota, servicos), generate_series(1, s.servicos) n;
SELECT setval('torel_mat.sq_item_entrada', (SELECT max(sequencial_item_entrada) FROM torel_mat.item_entrada)::bigint);

-- The service tax credited on the two notes with services.
INSERT INTO torel_mat.tributacao_entrada (sequencial_tributacao_entrada, sequencial_nota_entrada,
       codigo_tipo_imposto, imposto_creditado) VALUES (1, 25, 11, 212.50), (2, 26, 11, 42.50);
SELECT setval('torel_mat.sq_tributacao_entrada', 2);

-- The notes' totals and weights follow their items.
UPDATE torel_mat.nota_entrada n
   SET total_produtos = t.total, valor_total = t.total, peso_bruto = t.quantidade * 1.05, peso_liquido = t.quantidade
  FROM (SELECT sequencial_nota_entrada, sum(valor_total) total, sum(quantidade_und) quantidade
          FROM torel_mat.item_entrada GROUP BY sequencial_nota_entrada) t
 WHERE t.sequencial_nota_entrada = n.sequencial_nota_entrada
   AND n.sequencial_nota_entrada BETWEEN 21 AND 27;
