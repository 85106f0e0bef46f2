-- Demo entry notes for the print layouts of the client plants, with their
-- payable titles, a carrier, a rural property, clients (for the layouts
-- that print a client's return) and the companies of the plants whose
-- notes print in a form of their own:
--
--   11  velmora          client's return, company 1
--   12  olvena           company 4 (also through velmora)
--   13  umbrosa          company 5 (also through velmora)
--   14  calvessa         cattle from a farm, company 1
--   15  brundelKV        not yet printed: takes the company's next number
--   16  dovrel           company 3, through tarvesco or ferim
--   17  tarvesco         packaging, company 1
--   18  ferim            seasonings, company 2
--   19  quisel           packaging, company 1

INSERT INTO torel_fis.empresa (codigo_empresa, razao_social) VALUES
  (3, 'Frigorífico Dovrel São João Ltda'),
  (4, 'Olvena Carnes e Derivados Ltda'),
  (5, 'Umbrosa Alimentos Ltda');

INSERT INTO torel_ven.parametros (codigo_empresa, especie, serie, controla_numeracao_nota, imprime_tipo_nota) VALUES
  (1, 'NF', '1', 0, 2), (2, 'NF', '1', 0, 1), (3, 'NF', '2', 1, 1);

INSERT INTO torel_ven.entidade (id_entidade, codigo_entidade, nome, tipo_entidade, cpf_cnpj, rg_inscricao,
                                endereco, numero, bairro, cep, cidade, uf, fone) VALUES
  (5, 105, 'Açougue e Mercearia Irmãos Araújo Ltda', 'J', '30.104.552/0001-09', '132.077.418.116',
   'Avenida Brasil', '1580', 'Jardim Paraíso', '78098-400', 'Cuiabá', 'MT', '(65) 3317-2290'),
  (6, 106, 'Supermercados Pantanal Comércio de Alimentos Ltda', 'J', '12.908.334/0002-70', '131.920.004.115',
   'Rua Treze de Junho', '722', 'Porto', '78020-000', 'Cuiabá', 'MT', '(65) 3624-8181');
SELECT setval('torel_ven.sq_entidade', 6);
INSERT INTO torel_fin.cliente (codigo_cliente, id_entidade) VALUES (1, 5), (2, 6);
SELECT setval('torel_fin.sq_cliente', 2);

INSERT INTO torel_fin.cidade (id_cidade, nome, uf) VALUES (1, 'Alto Garças', 'MT'), (2, 'Poconé', 'MT');
INSERT INTO torel_fin.cep (cep, codigo_cidade) VALUES ('78770-000', 1), ('78175-000', 2);
INSERT INTO torel_pec.propriedade_rural (id_propriedade_rural, descricao, inscricao_produtor, bairro, cep) VALUES
  (1, 'Fazenda Boa Esperança - Gleba Rio Claro', '13.998.441-0', 'Zona Rural', '78770-000');
SELECT setval('torel_pec.sq_propriedade_rural', 1);

INSERT INTO torel_ven.transportadora (sequencial_transportadora, razao_social, cgc, inscricao_estadual,
       endereco, numero, bairro, cidade, uf, placa_veiculo) VALUES
  (1, 'Transportes Rodoviários Guaporé Ltda', '11222333000181', '132.456.789.110', 'Rua dos Caminhoneiros',
   '300', 'Distrito Industrial', 'Várzea Grande', 'MT', 'QBA-1C23'),
  (2, 'PROPRIO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'QBR-4E17');
SELECT setval('torel_ven.sq_transportadora', 2);

INSERT INTO torel_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_classificacao, codigo_ncm) VALUES
  (1, '0102', '01022990'), (2, '3923', '39232190'), (3, '4819', '48191000'), (4, '2103', '21039021');
UPDATE torel_mat.material SET id_classificacao_fiscal = 1 WHERE codigo_material = 2001;
UPDATE torel_mat.material SET id_classificacao_fiscal = 2 WHERE codigo_material IN (3001, 3002);
UPDATE torel_mat.material SET id_classificacao_fiscal = 3 WHERE codigo_material = 3003;
UPDATE torel_mat.material SET id_classificacao_fiscal = 4 WHERE codigo_material IN (4001, 4002, 4003);

INSERT INTO torel_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao) VALUES
  (1, 'TIT', 'Título a pagar'), (2, 'ADT', 'Adiantamento a fornecedor');
SELECT setval('torel_fin.sq_especie_titulo', 2);

INSERT INTO torel_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie,
       codigo_fornecedor, codigo_cliente, sequencial_categoria_entrada, id_propriedade_rural,
       sequencial_transportadora, codigo_natureza_operacao, data_emissao, data_entrada, total_produtos,
       valor_total, frete, despesas_acessorias, descontos, observacoes, placa_veiculo, especie_volumes,
       peso_bruto, peso_liquido, origem) VALUES
  (11, 1, 8812, '1', 'NFE', NULL, 1, 4, NULL, NULL, '5.101', '2025-04-03', '2025-04-04 09:10:00',
   4830.00, 4830.00, 0, 0, 0,
   E'Devolução parcial da nota 31.077 por avaria na embalagem.\nMercadoria conferida por Luís Gonçalves.',
   'NJX-7C40', 'CAIXAS', 352.000, 330.000, 'C'),
  (12, 4, 2290, '1', 'NFE', NULL, 2, 4, NULL, 1, '5.101', '2025-04-05', '2025-04-07 14:00:00',
   2150.00, 2150.00, 0, 0, 0, 'Devolução por divergência de pedido.', NULL, 'CAIXAS', 142.000, 130.000, 'C'),
  (13, 5, 3318, '1', 'NFE', NULL, 1, 4, NULL, NULL, '5.101', '2025-04-06', '2025-04-08 11:30:00',
   1290.00, 1290.00, 0, 0, 0, NULL, 'QBR-4E17', 'CAIXAS', 88.000, 80.000, 'C'),
  (14, 1, 4602, '1', 'NFE', 2, NULL, 1, 1, 2, '1.101', '2025-04-08', '2025-04-08 06:40:00',
   123725.00, 123725.00, 0, 0, 0,
   E'ICMS diferido conforme regulamento estadual.\nGTA nº 0461207 - 22 cabeças.', NULL, 'CABEÇAS',
   12070.000, 12070.000, 'C'),
  (15, 1, 0, '1', 'NF', 3, NULL, 2, NULL, 1, '1.101', '2025-04-09', '2025-04-10 10:05:00',
   3940.00, 4137.00, 0, 0, 0, 'Pedido de compra 2025/0388.', NULL, 'VOLUMES', 612.000, 580.000, 'C'),
  (16, 3, 61877, '2', 'NFE', 4, NULL, 3, NULL, 1, '1.101', '2025-04-10', '2025-04-11 08:00:00',
   6120.00, 6120.00, 0, 0, 0, 'Entrega programada, lote 18/2025.', NULL, 'CAIXAS', 270.000, 252.000, 'C'),
  (17, 1, 118990, '2', 'NFE', 3, NULL, 2, NULL, 1, '1.101', '2025-04-11', '2025-04-14 13:20:00',
   5700.00, 5985.00, 0, 0, 0, 'Pedido de compra 2025/0401.', NULL, 'VOLUMES', 905.000, 860.000, 'C'),
  (18, 2, 56120, '1', 'NFE', 4, NULL, 3, NULL, NULL, NULL, '2025-04-12', '2025-04-15 07:50:00',
   2835.00, 2835.00, 0, 0, 0, 'Condimentos conforme especificação técnica.', 'NKT-2B19', 'CAIXAS',
   130.000, 122.000, 'C'),
  (19, 1, 119004, '2', 'NFE', 3, NULL, 2, NULL, 1, '1.101', '2025-04-14', '2025-04-16 09:45:00',
   3800.00, 3990.00, 0, 0, 0, 'Pedido de compra 2025/0410.', NULL, 'VOLUMES', 598.000, 570.000, 'C');
SELECT setval('torel_mat.sq_nota_entrada', 19);

INSERT INTO torel_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       quantidade_und, unidade_entrada, valor_unitario_item, valor_unitario, valor_total, detalhes,
       codigo_situacao_tributaria, codigo_natureza_operacao, icms, ipi, valor_ipi) VALUES
  (11, 11, 1001, 70.000, 'KG', 45.0000, 45.0000, 3150.00, NULL, '000', '5.101', 12, NULL, NULL),
  (12, 11, 1002, 48.000, 'KG', 35.0000, 35.0000, 1680.00, NULL, '000', '5.101', 12, NULL, NULL),
  (13, 12, 1004, 86.000, 'KG', 25.0000, 25.0000, 2150.00, NULL, '000', '5.101', 12, NULL, NULL),
  (14, 13, 1003, 60.000, 'KG', 21.5000, 21.5000, 1290.00, NULL, '000', '5.101', 12, NULL, NULL),
  (15, 14, 2001, 12070.000, 'KG', 10.2506, 10.2506, 123725.00, '22 BOVINOS MACHOS - PESO VIVO', '051', '1.101', 0, NULL, NULL),
  (16, 15, 3001, 6000.000, 'UN', 0.3900, 0.3900, 2340.00, NULL, '000', '1.101', 12, 5, NULL),
  (17, 15, 3003, 400.000, 'UN', 4.0000, 4.0000, 1600.00, NULL, '000', '1.101', 12, 5, NULL),
  (18, 16, 4002, 240.000, 'KG', 19.0000, 19.0000, 4560.00, NULL, '000', '1.101', 18, NULL, NULL),
  (19, 16, 4001, 1300.000, 'MT', 1.2000, 1.2000, 1560.00, NULL, '000', '1.101', 7, NULL, NULL),
  (20, 17, 3001, 10000.000, 'UN', 0.3800, 0.3800, 3800.00, NULL, '000', '1.101', 12, 5, NULL),
  (21, 17, 3002, 30.000, 'RL', 63.3333, 63.3300, 1900.00, NULL, '000', '1.101', 12, 5, NULL),
  (22, 18, 4002, 150.000, 'KG', 18.9000, 18.9000, 2835.00, NULL, '000', '1.102', 18, NULL, NULL),
  (23, 19, 3001, 10000.000, 'UN', 0.3800, 0.3800, 3800.00, NULL, '000', '1.101', 12, 5, NULL);
SELECT setval('torel_mat.sq_item_entrada', 23);

INSERT INTO torel_fin.titulo_pagar (sequencial_titulo_pagar, sequencial_nota_entrada, sequencial_especie_titulo,
       numero_titulo, data_vencimento, valor) VALUES
  (1, 11, 1, '8812/1', '2025-05-03', 2415.00), (2, 11, 1, '8812/2', '2025-06-02', 2415.00),
  (3, 12, 1, '2290/1', '2025-05-05', 2150.00),
  (4, 14, 1, '4602/1', '2025-04-23', 41241.67), (5, 14, 1, '4602/2', '2025-05-08', 41241.67),
  (6, 14, 1, '4602/3', '2025-05-23', 41241.66), (7, 14, 2, 'ADT-0412', '2025-04-01', 10000.00),
  (8, 16, 1, '61877/1', '2025-05-10', 3060.00), (9, 16, 1, '61877/2', '2025-06-09', 3060.00),
  (10, 19, 1, '119004/1', '2025-05-14', 1995.00), (11, 19, 1, '119004/2', '2025-06-13', 1995.00);
SELECT setval('torel_fin.sq_titulo_pagar', 11);
