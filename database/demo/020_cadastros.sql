-- Demo registers: suppliers, materials, products and technical sheets.

INSERT INTO torel_ven.entidade (id_entidade, codigo_entidade, nome, tipo_entidade, cpf_cnpj, rg_inscricao,
                                endereco, numero, bairro, cep, cidade, uf, fone) VALUES
  (1, 101, 'Agropecuária Vale do Tarumã Ltda', 'J', '48.201.937/0001-51', '283.114.905.117',
   'Rodovia MT-130, Km 42', 's/n', 'Zona Rural', '78750-000', 'Rondonópolis', 'MT', '(66) 3421-8870'),
  (2, 102, 'José Aparecido Moreira', 'F', '318.204.576-80', '13.482.077-2',
   'Fazenda Boa Esperança', 's/n', 'Zona Rural', '78780-000', 'Alto Garças', 'MT', '(66) 99614-2203'),
  (3, 103, 'Embalagens Planalto Indústria e Comércio Ltda', 'J', '30.571.826/0001-71', '131.662.480.111',
   'Avenida das Indústrias', '1580', 'Distrito Industrial', '78098-400', 'Cuiabá', 'MT', '(65) 3317-4455'),
  (4, 104, 'Condimentos Rio Verde Ltda', 'J', '77.410.285/0001-63', '104.229.731.118',
   'Rua Tiradentes', '922', 'Centro', '75901-230', 'Rio Verde', 'GO', '(64) 3621-0098');
SELECT setval('torel_ven.sq_entidade', 4);

INSERT INTO torel_mat.fornecedor (codigo_fornecedor, id_entidade) VALUES (1, 1), (2, 2), (3, 3), (4, 4);
SELECT setval('torel_mat.sq_fornecedor', 4);

INSERT INTO torel_mat.material (codigo_material, nome, codigo_unidade_medida, tipo_material) VALUES
  (1001, 'PICANHA BOVINA RESFRIADA', 'KG', 'P'),
  (1002, 'ALCATRA BOVINA RESFRIADA', 'KG', 'P'),
  (1003, 'COSTELA BOVINA CONGELADA', 'KG', 'P'),
  (1004, 'LINGUIÇA TOSCANA', 'KG', 'P'),
  (2001, 'BOVINO PARA ABATE', 'KG', 'M'),
  (2002, 'CARNE SUÍNA PARA EMBUTIDOS', 'KG', 'M'),
  (3001, 'BANDEJA DE ISOPOR 1 KG', 'UN', 'M'),
  (3002, 'FILME DE PVC 40 CM', 'RL', 'M'),
  (3003, 'CAIXA DE PAPELÃO 20 KG', 'UN', 'M'),
  (4001, 'TRIPA NATURAL SUÍNA', 'MT', 'M'),
  (4002, 'CONDIMENTO PARA LINGUIÇA', 'KG', 'M'),
  (4003, 'SAL REFINADO', 'KG', 'M');
SELECT setval('torel_mat.sq_codigo_material', 4003);

-- Technical sheets: the sausage uses the seasoning component.
INSERT INTO torel_pcp.ficha_tecnica (id_ficha_tecnica, codigo_ficha_tecnica, tipo, descricao,
                                     codigo_unidade_medida, fator) VALUES
  (1, 1, 'P', 'LINGUIÇA TOSCANA', 'KG', 100),
  (2, 2, 'C', 'TEMPERO PARA LINGUIÇA TOSCANA', 'KG', 1),
  (3, 3, 'P', 'PICANHA BOVINA EMBALADA', 'KG', 20);
SELECT setval('torel_pcp.sq_ficha_tecnica', 3);

INSERT INTO torel_pcp.ficha_tecnica_item (id_ficha_tecnica_item, id_ficha_tecnica, id_ficha_tecnica_item_pai, tipo,
       id_ficha_tecnica_componente, codigo_material, codigo_unidade_medida, descricao, quantidade, consumo_real,
       tipo_consumo_previsto, tipo_consumo_real, especie, forma_consumo, alteracao_producao, sequencia,
       gera_item_sub_op, tipo_embalagem) VALUES
  (1, 1, NULL, 'M', NULL, 2002, 'KG', NULL, 92, 93.5, 'F', 'F', 'M', 'R', 0, 1, 0, 'P'),
  (2, 1, NULL, 'C', 2, NULL, 'KG', NULL, 3, 3, 'F', 'F', 'I', 'R', 0, 2, 0, 'P'),
  (3, 1, NULL, 'G', NULL, NULL, NULL, 'EMBALAGEM', 0, 0, 'F', 'F', 'E', 'R', 0, 3, 0, 'P'),
  (4, 1, 3, 'M', NULL, 4001, 'MT', NULL, 120, 122, 'F', 'F', 'E', 'R', 0, 4, 0, 'P'),
  (5, 1, 3, 'M', NULL, 3003, 'UN', NULL, 5, 5, 'F', 'F', 'E', 'R', 0, 5, 0, 'S'),
  (6, 2, NULL, 'M', NULL, 4002, 'KG', NULL, 0.8, 0.8, 'F', 'F', 'I', 'R', 0, 1, 0, 'P'),
  (7, 2, NULL, 'M', NULL, 4003, 'KG', NULL, 0.2, 0.2, 'F', 'F', 'I', 'R', 0, 2, 0, 'P'),
  (8, 3, NULL, 'M', NULL, 1001, 'KG', NULL, 20, 20.4, 'F', 'F', 'M', 'R', 0, 1, 0, 'P'),
  (9, 3, NULL, 'M', NULL, 3001, 'UN', NULL, 18, 18, 'F', 'F', 'E', 'R', 0, 2, 0, 'P'),
  (10, 3, NULL, 'M', NULL, 3002, 'RL', NULL, 0.05, 0.05, 'F', 'F', 'E', 'R', 0, 3, 0, 'P'),
  (11, 3, NULL, 'M', NULL, 3003, 'UN', NULL, 1, 1, 'F', 'F', 'E', 'R', 0, 4, 0, 'S');
SELECT setval('torel_pcp.sq_ficha_tecnica_item', 11);

INSERT INTO torel_pcp.ficha_tecnica_unidade (id_ficha_tecnica_unidade, id_ficha_tecnica, codigo_unidade_medida, fator)
VALUES (1, 1, 'CX', 20), (2, 3, 'CX', 1);
SELECT setval('torel_pcp.sq_ficha_tecnica_unidade', 2);

INSERT INTO torel_ven.produto (sequencial_produto, codigo_empresa, codigo_produto, codigo_material, descricao,
                               codigo_unidade_medida, id_ficha_tecnica, numero_revisao, data_revisao,
                               data_criacao, usuario_criacao) VALUES
  (1, 1, '1001', 1001, 'PICANHA BOVINA RESFRIADA', 'KG', 3, 2, '2025-02-18 10:12:00', '2024-06-03 09:00:00', 'MARINA.COSTA'),
  (2, 1, '1002', 1002, 'ALCATRA BOVINA RESFRIADA', 'KG', NULL, NULL, NULL, '2024-06-03 09:20:00', 'MARINA.COSTA'),
  (3, 1, '1003', 1003, 'COSTELA BOVINA CONGELADA', 'KG', NULL, NULL, NULL, '2024-06-04 14:05:00', 'MARINA.COSTA'),
  (4, 1, '1004', 1004, 'LINGUIÇA TOSCANA', 'KG', 1, 1, '2025-01-09 16:40:00', '2024-08-12 11:30:00', 'MARINA.COSTA');
SELECT setval('torel_ven.sq_produto', 4);

INSERT INTO torel_mat.motivo_bloqueio_material (id_motivo_bloqueio_material, descricao, ativo, tipo) VALUES
  (1, 'Produto fora de linha', 1, 'B'),
  (2, 'Aguardando registro no ministério', 1, 'B'),
  (3, 'Retorno à linha de produção', 1, 'D'),
  (4, 'Registro aprovado', 1, 'D');
SELECT setval('torel_mat.sq_motivo_bloqueio_material', 4);
