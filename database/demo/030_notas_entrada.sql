-- Demo entry notes with their items: a cattle purchase from a producer
-- (ICMS deferred), a packaging purchase with IPI, and a purchase of
-- ingredients with two ICMS rates.

INSERT INTO torel_mat.natureza_operacao (codigo_natureza_operacao, nome, codigo_natureza_devolucao) VALUES
  ('1.101', 'Compra para industrialização', NULL),
  ('1.102', 'Compra para comercialização', NULL),
  ('1.201', 'Devolução de venda de produção do estabelecimento', NULL),
  ('1.556', 'Compra de material para uso ou consumo', NULL),
  ('5.101', 'Venda de produção do estabelecimento', '1.201');

INSERT INTO torel_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, frete, devolucao) VALUES
  (1, 'COMPRA DE GADO', 'N', 'N'),
  (2, 'COMPRA DE EMBALAGENS', 'N', 'N'),
  (3, 'COMPRA DE INSUMOS', 'N', 'N'),
  (4, 'DEVOLUÇÃO DE CLIENTE', 'N', 'S'),
  (5, 'CONHECIMENTO DE FRETE', 'S', 'N');
SELECT setval('torel_mat.sq_categoria_nota_entrada', 5);

INSERT INTO torel_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie,
       codigo_fornecedor, sequencial_categoria_entrada, codigo_natureza_operacao, data_emissao, data_entrada,
       total_produtos, valor_total, frete, despesas_acessorias, descontos, observacoes, placa_veiculo,
       especie_volumes, peso_bruto, peso_liquido) VALUES
  (1, 1, 4521, '1', 'NFE', 2, 1, '1.101', '2025-03-10 00:00:00', '2025-03-10 07:45:00',
   97785.00, 97785.00, 0, 0, 0,
   E'ICMS DIFERIDO CONFORME REGULAMENTO ESTADUAL.\nGTA Nº 0458812 - 18 CABEÇAS.', 'QBR-4E17',
   'CABEÇAS', 9540.000, 9540.000),
  (2, 1, 118730, '2', 'NFE', 3, 2, '1.101', '2025-03-12 00:00:00', '2025-03-13 10:20:00',
   7720.00, 7940.00, 0, 0, 0,
   'PEDIDO DE COMPRA 2025/0317.', 'NJX-7C40', 'VOLUMES', 1280.500, 1195.000),
  (3, 1, 55904, '1', 'NFE', 4, 3, NULL, '2025-03-14 00:00:00', '2025-03-17 08:05:00',
   5580.00, 5580.00, 0, 0, 0, NULL, NULL, 'CAIXAS', 246.000, 230.000);
SELECT setval('torel_mat.sq_nota_entrada', 3);

INSERT INTO torel_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       quantidade_und, unidade_entrada, valor_unitario_item, valor_total, detalhes, codigo_situacao_tributaria,
       codigo_natureza_operacao, icms, ipi, valor_ipi) VALUES
  (1, 1, 2001, 9540.000, 'KG', 10.2500, 97785.00, '18 BOVINOS MACHOS - PESO VIVO', '051', '1.101', 0, NULL, NULL),
  (2, 2, 3001, 5000.000, 'UN', 0.3800, 1900.00, NULL, '000', '1.101', 12, 5, NULL),
  (3, 2, 3002, 40.000, 'RL', 62.5000, 2500.00, NULL, '000', '1.101', 12, 5, 125.00),
  (4, 2, 3003, 800.000, 'UN', 4.1500, 3320.00, NULL, '000', '1.101', 12, NULL, NULL),
  (5, 3, 4002, 200.000, 'KG', 18.9000, 3780.00, NULL, '000', '1.101', 18, NULL, NULL),
  (6, 3, 4001, 1500.000, 'MT', 1.2000, 1800.00, NULL, '000', '1.101', 7, NULL, NULL);
SELECT setval('torel_mat.sq_item_entrada', 6);
