-- Demo product registry: families, groups and the other lookups of a
-- product, the plant's products (company 1, without the approval workflow;
-- company 2 with it), their GTIN and language rows, block history and
-- stock labels.

-- The rows come as they were made: no stamp of a change made now.
SET session_replication_role = replica;

INSERT INTO torel_mat.familia (codigo_familia, nome) VALUES
  (1, 'CORTES BOVINOS'), (2, 'CORTES SUÍNOS'), (3, 'EMBUTIDOS E INDUSTRIALIZADOS'),
  (4, 'CHARQUES E CARNES SECAS'), (5, 'SUBPRODUTOS');
INSERT INTO torel_mat.grupo (codigo_familia, codigo_grupo, nome) VALUES
  (1, 1, 'RESFRIADOS'), (1, 2, 'CONGELADOS'), (1, 3, 'MIÚDOS E SUBPRODUTOS'), (1, 5, 'PROCESSADOS E PORCIONADOS'),
  (2, 1, 'RESFRIADOS'), (2, 2, 'CONGELADOS'),
  (3, 4, 'EMBUTIDOS FRESCAIS E COZIDOS'), (3, 5, 'PROCESSADOS E PORCIONADOS'),
  (4, 5, 'PROCESSADOS E PORCIONADOS'), (5, 3, 'MIÚDOS E SUBPRODUTOS');
INSERT INTO torel_mat.identificacao (codigo_identificacao, descricao) VALUES
  (1, 'PRODUTO ACABADO - IN NATURA'), (2, 'SUBPRODUTO'), (3, 'PRODUTO ACABADO - INDUSTRIALIZADO');
INSERT INTO torel_mat.marca (codigo_marca, descricao) VALUES
  (1, 'SERRA DO CEDRO'), (2, 'CEDRO SUÍNOS'), (3, 'CEDRO DEFUMADOS'), (4, 'SABOR DO SERTÃO');
INSERT INTO torel_mat.unidade_medida (codigo_unidade_medida, descricao) VALUES
  ('KG', 'QUILOGRAMA'), ('UN', 'UNIDADE'), ('CX', 'CAIXA'), ('PC', 'PACOTE'), ('RL', 'ROLO'), ('MT', 'METRO');
INSERT INTO torel_mat.almoxarifado (codigo_almoxarifado, nome) VALUES
  (1, 'CÂMARA DE RESFRIADOS'), (2, 'TÚNEL E ESTOCAGEM DE CONGELADOS'), (3, 'EXPEDIÇÃO DE INDUSTRIALIZADOS');
INSERT INTO torel_ven.linha (sequencial_linha, codigo_linha, descricao) VALUES
  (1, 10, 'LINHA BOVINA'), (2, 20, 'LINHA SUÍNA'), (3, 30, 'LINHA INDUSTRIALIZADOS');
INSERT INTO torel_ven.grupo_icms (sequencial_grupo_icms, codigo_grupo_icms, descricao) VALUES
  (1, 1, 'CARNES IN NATURA - ISENTO'), (2, 2, 'INDUSTRIALIZADOS - TRIBUTADO');
INSERT INTO torel_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_classificacao, codigo_ncm, descricao) VALUES
  (5, '0201', '02013000', 'CARNES DE BOVINO, FRESCAS OU REFRIGERADAS, DESOSSADAS'),
  (6, '0202', '02023000', 'CARNES DE BOVINO, CONGELADAS, DESOSSADAS'),
  (7, '0203', '02031900', 'CARNES DE SUÍNO, FRESCAS OU REFRIGERADAS'),
  (8, '0203', '02032900', 'CARNES DE SUÍNO, CONGELADAS'),
  (9, '1601', '16010000', 'ENCHIDOS E PRODUTOS SEMELHANTES, DE CARNE'),
  (10, '1602', '16024900', 'OUTRAS PREPARAÇÕES E CONSERVAS DE SUÍNO'),
  (11, '1602', '16025000', 'OUTRAS PREPARAÇÕES E CONSERVAS DE BOVINO'),
  (12, '0210', '02102000', 'CARNES DE BOVINO, SALGADAS, SECAS OU DEFUMADAS'),
  (13, '1502', '15021011', 'SEBO BOVINO');
UPDATE torel_fis.classificacao_fiscal SET descricao = 'ANIMAIS VIVOS DA ESPÉCIE BOVINA' WHERE id_classificacao_fiscal = 1;
INSERT INTO torel_ven.embalagem (id_embalagem, descricao, peso) VALUES
  (1, 'CAIXA PAPELÃO 20 KG', 0.850), (2, 'SACO VÁCUO', 0.020), (3, 'BANDEJA ISOPOR', 0.015);
INSERT INTO torel_fis.tipo_item_efd (id_tipo_item_efd, codigo_tipo_efd, descricao) VALUES
  (1, '04', 'PRODUTO ACABADO'), (2, '06', 'SUBPRODUTO');
INSERT INTO torel_pec.inspecao_federal (id_inspecao_federal, codigo_inspecao, descricao_certificado) VALUES
  (1, '1234', 'SIF 1234 - FRIGORÍFICO SERRA DO CEDRO');
INSERT INTO torel_ven.layout_exp (id_layout_exp, descricao, ativo) VALUES
  (1, 'ETIQUETA CAIXA 100X150', 1), (2, 'TESTEIRA PADRÃO 100X50', 1), (3, 'ETIQUETA PALLET A5', 1), (4, 'ETIQUETA ANTIGA 80X40', 0);
INSERT INTO torel_mat.camara (id_camara, codigo_camara, descricao) VALUES
  (1, 1, 'CÂMARA 01 - RESFRIADOS'), (2, 2, 'CÂMARA 02 - CONGELADOS');
INSERT INTO torel_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, id_camara, descricao, busca) VALUES
  (1, 1, 1, 'RUA A - NÍVEL 1', 'A-01'), (2, 2, 2, 'RUA C - NÍVEL 1', 'C-01');
INSERT INTO torel_pcp.idioma (id_idioma, descricao) VALUES (1, 'PORTUGUÊS'), (2, 'ESPANHOL'), (3, 'INGLÊS');
INSERT INTO torel_ven.categoria_sif (id_categoria_sif, descricao) VALUES
  (1, 'CARNES E DERIVADOS'), (2, 'PRODUTOS CÁRNEOS INDUSTRIALIZADOS');
INSERT INTO torel_ven.grupo_picking (id_grupo_picking, descricao) VALUES (1, 'PICKING RESFRIADOS'), (2, 'PICKING CONGELADOS');

INSERT INTO torel_mat.parametro_materiais (codigo_empresa, utiliza_workflow_produtos) VALUES (1, 0), (2, 1);

-- The products of the older demo rows.
UPDATE torel_ven.produto SET codigo_familia = 1, codigo_grupo = 1, codigo_identificacao = 1, codigo_marca = 1, codigo_almoxarifado = 1, id_classificacao_fiscal = 5, classificacao_fiscal = (SELECT codigo_ncm FROM torel_fis.classificacao_fiscal WHERE id_classificacao_fiscal = 5), sequencial_linha = 1, dias_validade = 30, peso_bruto = 1.020, peso_liquido = 1.000, codigo_barra = '7891234010018', tipo = 'P', especie_volume = 'CAIXA', id_tipo_conservacao = 1, situacao = 0, usuario_aprovacao = 0 WHERE sequencial_produto = 1;
UPDATE torel_ven.produto SET codigo_familia = 1, codigo_grupo = 1, codigo_identificacao = 1, codigo_marca = 1, codigo_almoxarifado = 1, id_classificacao_fiscal = 5, classificacao_fiscal = (SELECT codigo_ncm FROM torel_fis.classificacao_fiscal WHERE id_classificacao_fiscal = 5), sequencial_linha = 1, dias_validade = 30, peso_bruto = 1.020, peso_liquido = 1.000, codigo_barra = '7891234010025', tipo = 'P', especie_volume = 'CAIXA', id_tipo_conservacao = 1, situacao = 0, usuario_aprovacao = 0 WHERE sequencial_produto = 2;
UPDATE torel_ven.produto SET codigo_familia = 1, codigo_grupo = 2, codigo_identificacao = 1, codigo_marca = 1, codigo_almoxarifado = 2, id_classificacao_fiscal = 6, classificacao_fiscal = (SELECT codigo_ncm FROM torel_fis.classificacao_fiscal WHERE id_classificacao_fiscal = 6), sequencial_linha = 1, dias_validade = 365, peso_bruto = 1.020, peso_liquido = 1.000, codigo_barra = '7891234010032', tipo = 'P', especie_volume = 'CAIXA', id_tipo_conservacao = 1, situacao = 0, usuario_aprovacao = 0 WHERE sequencial_produto = 3;
UPDATE torel_ven.produto SET codigo_familia = 3, codigo_grupo = 4, codigo_identificacao = 3, codigo_marca = 3, codigo_almoxarifado = 3, id_classificacao_fiscal = 9, classificacao_fiscal = (SELECT codigo_ncm FROM torel_fis.classificacao_fiscal WHERE id_classificacao_fiscal = 9), sequencial_linha = 3, dias_validade = 45, peso_bruto = 1.020, peso_liquido = 1.000, codigo_barra = '7891234010049', tipo = 'P', especie_volume = 'CAIXA', id_tipo_conservacao = 1, situacao = 0, usuario_aprovacao = 0 WHERE sequencial_produto = 4;

INSERT INTO torel_mat.material (codigo_material, nome, codigo_unidade_medida, tipo_material) VALUES
  (1005, 'CONTRAFILÉ BOVINO RESFRIADO', 'KG', 'P'),
  (1006, 'FRALDINHA BOVINA RESFRIADA', 'KG', 'P'),
  (1007, 'COXÃO MOLE BOVINO CONGELADO', 'KG', 'P'),
  (1008, 'COXÃO DURO BOVINO CONGELADO', 'KG', 'P'),
  (1009, 'PATINHO BOVINO RESFRIADO', 'KG', 'P'),
  (1010, 'MAMINHA BOVINA RESFRIADA', 'KG', 'P'),
  (1011, 'CUPIM BOVINO CONGELADO', 'KG', 'P'),
  (1012, 'ACÉM BOVINO CONGELADO', 'KG', 'P'),
  (1013, 'MÚSCULO BOVINO CONGELADO', 'KG', 'P'),
  (1014, 'FÍGADO BOVINO CONGELADO', 'KG', 'P'),
  (1015, 'BISTECA SUÍNA RESFRIADA', 'KG', 'P'),
  (1016, 'PERNIL SUÍNO CONGELADO', 'KG', 'P'),
  (1017, 'LOMBO SUÍNO RESFRIADO', 'KG', 'P'),
  (1018, 'COSTELINHA SUÍNA CONGELADA', 'KG', 'P'),
  (1019, 'PANCETA SUÍNA RESFRIADA', 'KG', 'P'),
  (1020, 'LINGUIÇA CALABRESA DEFUMADA', 'KG', 'P'),
  (1021, 'LINGUIÇA DE PERNIL SUÍNO', 'KG', 'P'),
  (1022, 'LINGUIÇA TOSCANA APIMENTADA', 'KG', 'P'),
  (1023, 'LINGUIÇA DE FRANGO', 'KG', 'P'),
  (1024, 'SALSICHA HOT DOG 3 KG', 'CX', 'P'),
  (1025, 'MORTADELA BOLOGNA PEÇA', 'KG', 'P'),
  (1026, 'PRESUNTO COZIDO FATIADO 200 G', 'PC', 'P'),
  (1027, 'BACON DEFUMADO EM MANTA', 'KG', 'P'),
  (1028, 'HAMBÚRGUER BOVINO 56 G CX 36', 'CX', 'P'),
  (1029, 'CHARQUE BOVINO DIANTEIRO 500 G', 'PC', 'P'),
  (1030, 'CARNE SECA TRASEIRA 1 KG', 'PC', 'P'),
  (1031, 'OSSO BOVINO PARA RAÇÃO', 'KG', 'P'),
  (1032, 'SEBO BOVINO INDUSTRIAL', 'KG', 'P'),
  (1033, 'CARNE MOÍDA BOVINA BANDEJA 1 KG', 'PC', 'P'),
  (1034, 'PICANHA SUÍNA RESFRIADA', 'KG', 'P'),
  (1035, 'TORRESMO PRÉ-FRITO 500 G', 'PC', 'P'),
  (1036, 'COSTELA SUÍNA DEFUMADA', 'KG', 'P'),
  (5001, 'PICANHA BOVINA PREMIUM RESFRIADA', 'KG', 'P'),
  (5002, 'FRALDINHA BOVINA TEMPERADA', 'KG', 'P'),
  (5003, 'LINGUIÇA CUIABANA', 'KG', 'P'),
  (5004, 'ALMÔNDEGA BOVINA CONGELADA 1 KG', 'PC', 'P'),
  (5005, 'KAFTA BOVINA CONGELADA', 'KG', 'P'),
  (5006, 'FILÉ MIGNON BOVINO RESFRIADO', 'KG', 'P');
SELECT setval('torel_mat.sq_codigo_material', (SELECT max(codigo_material) FROM torel_mat.material)::bigint);

INSERT INTO torel_ven.produto (sequencial_produto, codigo_empresa, codigo_produto, codigo_material, descricao,
  codigo_unidade_medida, codigo_familia, codigo_grupo, codigo_identificacao, codigo_marca, marca, codigo_almoxarifado,
  id_classificacao_fiscal, classificacao_fiscal, sequencial_linha, sequencial_grupo_icms, dias_validade, peso_bruto,
  peso_liquido, codigo_barra, padrao_codigo_barra, tipo, especie_volume, id_tipo_conservacao, id_inspecao_federal,
  id_embalagem, id_tipo_item_efd, quantidade_caixa, situacao, usuario_aprovacao, data_criacao, usuario_criacao) VALUES
  (5, 1, '1005', 1005, 'CONTRAFILÉ BOVINO RESFRIADO', 'KG', 1, 1, 1, 1, 'SERRA DO CEDRO', 1, 5, '02013000', 1, 1, 30, 1.020, 1.000, '7891234010056', '13', 'P', 'CAIXA', 1, 1, 1, 1, 1, 0, 0, '2025-01-01 08:00:00', 'POSTGRES'),
  (6, 1, '1006', 1006, 'FRALDINHA BOVINA RESFRIADA', 'KG', 1, 1, 1, 1, 'SERRA DO CEDRO', 1, 5, '02013000', 1, 1, 30, 1.020, 1.000, '7891234010063', '13', 'P', 'CAIXA', 1, 1, 1, 1, 1, 0, 0, '2025-02-02 08:01:00', 'MARINA.COSTA'),
  (7, 1, '1007', 1007, 'COXÃO MOLE BOVINO CONGELADO', 'KG', 1, 2, 1, 1, 'SERRA DO CEDRO', 2, 6, '02023000', 1, 1, 365, 1.020, 1.000, '7891234010070', '13', 'P', 'CAIXA', 1, 1, 1, 1, 1, 0, 0, '2025-03-03 08:02:00', 'MARINA.COSTA'),
  (8, 1, '1008', 1008, 'COXÃO DURO BOVINO CONGELADO', 'KG', 1, 2, 1, 1, 'SERRA DO CEDRO', 2, 6, '02023000', 1, 1, 365, 1.020, 1.000, '7891234010087', '13', 'P', 'CAIXA', 1, 1, 1, 1, 1, 0, 0, '2025-04-04 08:03:00', 'POSTGRES'),
  (9, 1, '1009', 1009, 'PATINHO BOVINO RESFRIADO', 'KG', 1, 1, 1, 1, 'SERRA DO CEDRO', 1, 5, '02013000', 1, 1, 30, 1.020, 1.000, '7891234010094', '13', 'P', 'CAIXA', 1, 1, 1, 1, 1, 0, 0, '2025-05-05 08:04:00', 'MARINA.COSTA'),
  (10, 1, '1010', 1010, 'MAMINHA BOVINA RESFRIADA', 'KG', 1, 1, 1, 2, 'CEDRO SUÍNOS', 1, 5, '02013000', 1, 1, 30, 1.020, 1.000, '7891234010100', '13', 'P', 'CAIXA', 1, 1, 1, 1, 1, 0, 0, '2025-06-06 08:05:00', 'MARINA.COSTA'),
  (11, 1, '1011', 1011, 'CUPIM BOVINO CONGELADO', 'KG', 1, 2, 1, 1, 'SERRA DO CEDRO', 2, 6, '02023000', 1, 1, 365, 1.020, 1.000, '7891234010117', '13', 'P', 'CAIXA', 1, 1, 1, 1, 1, 0, 0, '2025-07-07 08:06:00', 'POSTGRES'),
  (12, 1, '1012', 1012, 'ACÉM BOVINO CONGELADO', 'KG', 1, 2, 1, 1, 'SERRA DO CEDRO', 2, 6, '02023000', 1, 1, 365, 1.020, 1.000, '7891234010124', '13', 'P', 'CAIXA', 1, 1, 1, 1, 1, 0, 0, '2025-08-08 08:07:00', 'MARINA.COSTA'),
  (13, 1, '1013', 1013, 'MÚSCULO BOVINO CONGELADO', 'KG', 1, 2, 1, 1, 'SERRA DO CEDRO', 2, 6, '02023000', 1, 1, 365, 1.020, 1.000, '7891234010131', '13', 'P', 'CAIXA', 1, 1, 1, 1, 1, 0, 0, '2025-09-09 08:08:00', 'MARINA.COSTA'),
  (14, 1, '1014', 1014, 'FÍGADO BOVINO CONGELADO', 'KG', 1, 3, 2, 1, 'SERRA DO CEDRO', 2, 6, '02023000', 1, 1, 180, 1.020, 1.000, '7891234010148', '13', 'P', 'CAIXA', 1, 1, 1, 2, 1, 0, 0, '2025-10-10 08:09:00', 'POSTGRES'),
  (15, 1, '1015', 1015, 'BISTECA SUÍNA RESFRIADA', 'KG', 2, 1, 1, 2, 'CEDRO SUÍNOS', 1, 7, '02031900', 2, 1, 20, 1.020, 1.000, '7891234010155', '13', 'P', 'CAIXA', 1, 1, 1, 1, 1, 0, 0, '2025-11-11 08:10:00', 'MARINA.COSTA'),
  (16, 1, '1016', 1016, 'PERNIL SUÍNO CONGELADO', 'KG', 2, 2, 1, 2, 'CEDRO SUÍNOS', 2, 8, '02032900', 2, 1, 365, 1.020, 1.000, '7891234010162', '13', 'P', 'CAIXA', 1, 1, 1, 1, 1, 0, 0, '2025-01-12 08:11:00', 'MARINA.COSTA'),
  (17, 1, '1017', 1017, 'LOMBO SUÍNO RESFRIADO', 'KG', 2, 1, 1, 2, 'CEDRO SUÍNOS', 1, 7, '02031900', 2, 1, 20, 1.020, 1.000, '7891234010179', '13', 'P', 'CAIXA', 1, 1, 1, 1, 1, 0, 0, '2025-02-13 08:12:00', 'POSTGRES'),
  (18, 1, '1018', 1018, 'COSTELINHA SUÍNA CONGELADA', 'KG', 2, 2, 1, 2, 'CEDRO SUÍNOS', 2, 8, '02032900', 2, 1, 365, 1.020, 1.000, '7891234010186', '13', 'P', 'CAIXA', 1, 1, 1, 1, 1, 0, 0, '2025-03-14 08:13:00', 'MARINA.COSTA'),
  (19, 1, '1019', 1019, 'PANCETA SUÍNA RESFRIADA', 'KG', 2, 1, 1, 2, 'CEDRO SUÍNOS', 1, 7, '02031900', 2, 1, 20, 1.020, 1.000, '7891234010193', '13', 'P', 'CAIXA', 1, 1, 1, 1, 1, 0, 0, '2025-04-15 08:14:00', 'MARINA.COSTA'),
  (20, 1, '1020', 1020, 'LINGUIÇA CALABRESA DEFUMADA', 'KG', 3, 4, 3, 3, 'CEDRO DEFUMADOS', 3, 9, '16010000', 3, 2, 90, 1.020, 1.000, '7891234010209', '13', 'P', 'CAIXA', 1, 1, 1, 1, 1, 0, 0, '2025-05-16 08:15:00', 'POSTGRES'),
  (21, 1, '1021', 1021, 'LINGUIÇA DE PERNIL SUÍNO', 'KG', 3, 4, 3, 3, 'CEDRO DEFUMADOS', 3, 9, '16010000', 3, 2, 60, 1.020, 1.000, '7891234010216', '13', 'P', 'CAIXA', 1, 1, 1, 1, 1, 0, 0, '2025-06-17 08:16:00', 'MARINA.COSTA'),
  (22, 1, '1022', 1022, 'LINGUIÇA TOSCANA APIMENTADA', 'KG', 3, 4, 3, 3, 'CEDRO DEFUMADOS', 3, 9, '16010000', 3, 2, 45, 1.020, 1.000, '7891234010223', '13', 'P', 'CAIXA', 1, 1, 1, 1, 1, 0, 0, '2025-07-18 08:17:00', 'MARINA.COSTA'),
  (23, 1, '1023', 1023, 'LINGUIÇA DE FRANGO', 'KG', 3, 4, 3, 3, 'CEDRO DEFUMADOS', 3, 9, '16010000', 3, 2, 45, 1.020, 1.000, '7891234010230', '13', 'P', 'CAIXA', 1, 1, 1, 1, 1, 0, 0, '2025-08-19 08:18:00', 'POSTGRES'),
  (24, 1, '1024', 1024, 'SALSICHA HOT DOG 3 KG', 'CX', 3, 4, 3, 3, 'CEDRO DEFUMADOS', 3, 10, '16024900', 3, 2, 60, 3.060, 3.000, '7891234010247', '13', 'P', 'CAIXA', 1, 1, 2, 1, 1, 0, 0, '2025-09-20 08:19:00', 'MARINA.COSTA'),
  (25, 1, '1025', 1025, 'MORTADELA BOLOGNA PEÇA', 'KG', 3, 4, 3, 3, 'CEDRO DEFUMADOS', 3, 10, '16024900', 3, 2, 90, 1.020, 1.000, '7891234010254', '13', 'P', 'CAIXA', 1, 1, 1, 1, 1, 0, 0, '2025-10-21 08:20:00', 'MARINA.COSTA'),
  (26, 1, '1026', 1026, 'PRESUNTO COZIDO FATIADO 200 G', 'PC', 3, 5, 3, 3, 'CEDRO DEFUMADOS', 3, 10, '16024900', 3, 2, 60, 0.204, 0.200, '7891234010261', '13', 'P', 'CAIXA', 1, 1, 2, 1, 1, 0, 0, '2025-11-22 08:21:00', 'POSTGRES'),
  (27, 1, '1027', 1027, 'BACON DEFUMADO EM MANTA', 'KG', 3, 5, 3, 3, 'CEDRO DEFUMADOS', 3, 9, '16010000', 3, 2, 120, 1.020, 1.000, '7891234010278', '13', 'P', 'CAIXA', 1, 1, 1, 1, 1, 0, 0, '2025-01-23 08:22:00', 'MARINA.COSTA'),
  (28, 1, '1028', 1028, 'HAMBÚRGUER BOVINO 56 G CX 36', 'CX', 3, 5, 3, 3, 'CEDRO DEFUMADOS', 2, 11, '16025000', 3, 2, 180, 2.056, 2.016, '7891234010285', '13', 'P', 'CAIXA', 1, 1, 2, 1, 1, 0, 0, '2025-02-24 08:23:00', 'MARINA.COSTA'),
  (29, 1, '1029', 1029, 'CHARQUE BOVINO DIANTEIRO 500 G', 'PC', 4, 5, 3, 4, 'SABOR DO SERTÃO', 3, 12, '02102000', 3, 2, 240, 0.510, 0.500, '7891234010292', '13', 'P', 'CAIXA', 1, 1, 2, 1, 1, 0, 0, '2025-03-25 08:24:00', 'POSTGRES'),
  (30, 1, '1030', 1030, 'CARNE SECA TRASEIRA 1 KG', 'PC', 4, 5, 3, 4, 'SABOR DO SERTÃO', 3, 12, '02102000', 3, 2, 240, 1.020, 1.000, '7891234010308', '13', 'P', 'CAIXA', 1, 1, 2, 1, 1, 0, 0, '2025-04-26 08:25:00', 'MARINA.COSTA'),
  (31, 1, '1031', 1031, 'OSSO BOVINO PARA RAÇÃO', 'KG', 5, 3, 2, 1, 'SERRA DO CEDRO', 2, 6, '02023000', 1, 1, 30, 1.020, 1.000, '7891234010315', '13', 'P', 'CAIXA', 1, 1, 1, 2, 1, 0, 0, '2025-05-27 08:26:00', 'MARINA.COSTA'),
  (32, 1, '1032', 1032, 'SEBO BOVINO INDUSTRIAL', 'KG', 5, 3, 2, 1, 'SERRA DO CEDRO', 2, 13, '15021011', 1, 1, 90, 1.020, 1.000, '7891234010322', '13', 'P', 'CAIXA', 1, 1, 1, 2, 1, 0, 0, '2025-06-01 08:27:00', 'POSTGRES'),
  (33, 1, '1033', 1033, 'CARNE MOÍDA BOVINA BANDEJA 1 KG', 'PC', 1, 5, 1, 1, 'SERRA DO CEDRO', 1, 5, '02013000', 1, 1, 5, 1.020, 1.000, '7891234010339', '13', 'P', 'CAIXA', 1, 1, 2, 1, 1, 0, 0, '2025-07-02 08:28:00', 'MARINA.COSTA'),
  (34, 1, '1034', 1034, 'PICANHA SUÍNA RESFRIADA', 'KG', 2, 1, 1, 2, 'CEDRO SUÍNOS', 1, 7, '02031900', 2, 1, 20, 1.020, 1.000, '7891234010346', '13', 'P', 'CAIXA', 1, 1, 1, 1, 1, 0, 0, '2025-08-03 08:29:00', 'MARINA.COSTA'),
  (35, 1, '1035', 1035, 'TORRESMO PRÉ-FRITO 500 G', 'PC', 3, 5, 3, 3, 'CEDRO DEFUMADOS', 3, 9, '16010000', 3, 2, 180, 0.510, 0.500, '7891234010353', '13', 'P', 'CAIXA', 1, 1, 2, 1, 1, 0, 0, '2025-09-04 08:30:00', 'POSTGRES'),
  (36, 1, '1036', 1036, 'COSTELA SUÍNA DEFUMADA', 'KG', 3, 5, 3, 3, 'CEDRO DEFUMADOS', 3, 9, '16010000', 3, 2, 90, 1.020, 1.000, '7891234010360', '13', 'P', 'CAIXA', 1, 1, 1, 1, 1, 0, 0, '2025-10-05 08:31:00', 'MARINA.COSTA'),
  (37, 2, '5001', 5001, 'PICANHA BOVINA PREMIUM RESFRIADA', 'KG', 1, 1, 1, 1, 'SERRA DO CEDRO', 1, 5, '02013000', 1, 1, 30, 1.020, 1.000, '7891234050014', '13', 'P', 'CAIXA', 1, 1, 1, 1, 1, 0, 0, '2025-11-06 08:32:00', 'MARINA.COSTA'),
  (38, 2, '5002', 5002, 'FRALDINHA BOVINA TEMPERADA', 'KG', 1, 5, 1, 1, 'SERRA DO CEDRO', 1, 5, '02013000', 1, 1, 20, 1.020, 1.000, '7891234050021', '13', 'P', 'CAIXA', 1, 1, 1, 1, 1, 0, 0, '2025-01-07 08:33:00', 'POSTGRES'),
  (39, 2, '5003', 5003, 'LINGUIÇA CUIABANA', 'KG', 3, 4, 3, 3, 'CEDRO DEFUMADOS', 3, 9, '16010000', 3, 2, 45, 1.020, 1.000, '7891234050038', '13', 'P', 'CAIXA', 1, 1, 1, 1, 1, 0, 0, '2025-02-08 08:34:00', 'MARINA.COSTA'),
  (40, 2, '5004', 5004, 'ALMÔNDEGA BOVINA CONGELADA 1 KG', 'PC', 3, 5, 3, 3, 'CEDRO DEFUMADOS', 2, 11, '16025000', 3, 2, 180, 1.020, 1.000, '7891234050045', '13', 'P', 'CAIXA', 1, 1, 2, 1, 1, 0, 0, '2025-03-09 08:35:00', 'MARINA.COSTA'),
  (41, 2, '5005', 5005, 'KAFTA BOVINA CONGELADA', 'KG', 3, 5, 3, 3, 'CEDRO DEFUMADOS', 2, 11, '16025000', 3, 2, 180, 1.020, 1.000, '7891234050052', '13', 'P', 'CAIXA', 1, 1, 1, 1, 1, 0, 0, '2025-04-10 08:36:00', 'POSTGRES'),
  (42, 2, '5006', 5006, 'FILÉ MIGNON BOVINO RESFRIADO', 'KG', 1, 1, 1, 1, 'SERRA DO CEDRO', 1, 5, '02013000', 1, 1, 30, 1.020, 1.000, '7891234050069', '13', 'P', 'CAIXA', 1, 1, 1, 1, 1, 0, 0, '2025-05-11 08:37:00', 'MARINA.COSTA');
SELECT setval('torel_ven.sq_produto', 42);

-- GTIN-13 rows of every product, and the Portuguese description on the label.
INSERT INTO torel_ven.produto_ean (id_produto_ean, sequencial_produto, padrao, codigo_ean)
  SELECT p.sequencial_produto, p.sequencial_produto, '13', p.codigo_barra FROM torel_ven.produto p;
UPDATE torel_ven.produto p SET id_produto_ean = p.sequencial_produto;
SELECT setval('torel_ven.sq_produto_ean', (SELECT max(id_produto_ean) FROM torel_ven.produto_ean)::bigint);
INSERT INTO torel_ven.produto_pcp (id_produto_pcp, sequencial_produto, id_idioma, descricao)
  SELECT p.sequencial_produto, p.sequencial_produto, 1, p.descricao FROM torel_ven.produto p;
SELECT setval('torel_ven.sq_produto_pcp', (SELECT max(id_produto_pcp) FROM torel_ven.produto_pcp)::bigint);

-- Blocked products, and in company 2 the approval state of the last request.
INSERT INTO torel_mat.historico_bloqueio_material (id_historico_bloqueio_material, codigo_material, data, motivo, tipo,
  usuario, id_motivo_bloqueio_material, situacao_aprovacao, usuario_aprovacao, data_aprovacao, setor_aprovacao, codigo_empresa) VALUES
  (1, 1011, '2025-11-03 14:00:00', 'Produto fora de linha', 'B', 'MARINA.COSTA', 1, 'A', NULL, NULL, 'A', 1),
  (2, 1019, '2025-11-04 14:00:00', 'Produto fora de linha', 'B', 'MARINA.COSTA', 1, 'A', NULL, NULL, 'A', 1),
  (3, 1030, '2025-11-05 14:00:00', 'Produto fora de linha', 'B', 'MARINA.COSTA', 1, 'A', NULL, NULL, 'A', 1),
  (4, 1035, '2025-11-06 14:00:00', 'Produto fora de linha', 'B', 'MARINA.COSTA', 1, 'A', NULL, NULL, 'A', 1),
  (5, 5003, '2025-11-05 10:00:00', 'Aguardando registro no ministério', 'B', 'MARINA.COSTA', 2, 'A', NULL, NULL, 'A', 2),
  (6, 5003, '2025-12-06 09:30:00', 'Registro aprovado', 'D', 'MARINA.COSTA', 4, 'P', NULL, NULL, 'P', 2),
  (7, 5004, '2025-11-07 10:00:00', 'Aguardando registro no ministério', 'B', 'MARINA.COSTA', 2, 'A', NULL, NULL, 'A', 2),
  (8, 5004, '2025-12-08 09:30:00', 'Registro aprovado', 'D', 'MARINA.COSTA', 4, 'P', NULL, NULL, 'P', 2),
  (9, 5005, '2025-11-09 10:00:00', 'Aguardando registro no ministério', 'B', 'MARINA.COSTA', 2, 'A', NULL, NULL, 'A', 2),
  (10, 5005, '2025-12-10 09:30:00', 'Registro aprovado', 'D', 'MARINA.COSTA', 4, 'R', 'RAFAEL.LIMA', '2025-12-10 11:00:00', 'P', 2);
SELECT setval('torel_mat.sq_historico_bloqueio_material', 10);

-- Stock of the chilled and frozen cuts, with labels in the warehouse.
INSERT INTO torel_mat.estoque (codigo_material, codigo_almoxarifado)
  SELECT p.codigo_material, p.codigo_almoxarifado FROM torel_ven.produto p WHERE p.codigo_almoxarifado IN (1, 2);
INSERT INTO torel.etiqueta (id_etiqueta, sequencial_produto, codigo_almoxarifado, tipo)
  SELECT p.sequencial_produto, p.sequencial_produto, p.codigo_almoxarifado, 'E' FROM torel_ven.produto p
   WHERE p.codigo_almoxarifado = 2;
RESET session_replication_role;
