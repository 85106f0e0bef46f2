-- Demo technical sheet of the picanha (product 1, sheet 3): its texts,
-- standards, nutrition table, pictures, revisions and the employees who
-- sign it.

SET session_replication_role = replica;

INSERT INTO torel_rh.funcionario (codigo_funcionario, nome, username) VALUES
  (1, 'MARINA COSTA', 'MARINA.COSTA'), (2, 'RAFAEL MENDES', 'RAFAEL.MENDES');

UPDATE torel_ven.produto
   SET descricao_ministerio = 'PICANHA BOVINA RESFRIADA EMBALADA A VÁCUO',
       registro_rotulo = '0157/2345', quantidade_minima_pecas = 8, quantidade_maxima_pecas = 12,
       peso_peca_minimo = 1.0, peso_peca_maximo = 1.6, peso_bruto = 20.4, dias_validade = 45,
       temperatura_conservacao = '0 °C a 4 °C', tipo_embalagem_primaria = 'VC',
       caracteristica_produto = 'Corte da parte posterior da alcatra, com a capa de gordura, sem osso.',
       descritivo_embalagem_primaria = 'Saco termoencolhível a vácuo, uma peça por embalagem.',
       descritivo_emb_secundaria = 'Caixa de papelão ondulado com 18 peças, fechada com fita adesiva.'
 WHERE sequencial_produto = 1;

INSERT INTO torel_pcp.padrao_produto (id_padrao_produto, sequencial_produto, tipo_padrao, descricao, referencia) VALUES
  (1, 1, 'Q', 'pH', '5,4 a 5,8'), (2, 1, 'Q', 'Temperatura interna', 'até 4 °C'),
  (3, 1, 'M', 'Salmonella sp./25 g', 'Ausente'), (4, 1, 'M', 'E. coli (UFC/g)', 'até 5 x 10²');
SELECT setval('torel_pcp.sq_padrao_produto', 4);

INSERT INTO torel_ven.tabela_nutricional (id_tabela_nutricional, sequencial_produto, descricao, quantidade,
                                          percentual_diario) VALUES
  (1, 1, 'Valor energético', '215 kcal = 903 kJ', '11%'), (2, 1, 'Carboidratos', '0 g', '0%'),
  (3, 1, 'Proteínas', '20 g', '27%'), (4, 1, 'Gorduras totais', '15 g', '27%'),
  (5, 1, 'Gorduras saturadas', '6,5 g', '30%'), (6, 1, 'Sódio', '55 mg', '2%');
SELECT setval('torel_ven.sq_tabela_nutricional', 6);

-- A 4 x 4 red picture stands for the photos.
INSERT INTO torel_pcp.imagens_ficha_tecnica (id_imagens_ficha_tecnica, sequencial_produto, tipo_imagem, arquivo,
                                             descricao, nome_arquivo) VALUES
  (1, 1, 'PR', decode('89504e470d0a1a0a0000000d4948445200000004000000040802000000269309290000001049444154789c63f8cfc000470cc47100ae930ff1d05f239e0000000049454e44ae426082', 'hex'),
   'Peça inteira com a capa de gordura', 'picanha.png'),
  (2, 1, 'EP', decode('89504e470d0a1a0a0000000d4948445200000004000000040802000000269309290000001049444154789c63f8cfc000470cc47100ae930ff1d05f239e0000000049454e44ae426082', 'hex'),
   'Peça embalada a vácuo', 'vacuo.jpg');
SELECT setval('torel_pcp.sq_imagens_ficha_tecnica', 2);

INSERT INTO torel_pcp.revisao_ficha_tecnica (id_revisao_ficha_tecnica, sequencial_produto, numero_revisao,
                                             data_revisao, descricao, usuario, situacao_aprovacao) VALUES
  (1, 1, 1, '2024-11-04 15:30:00', 'Peso da peça ajustado para 1,0 a 1,6 kg', 'MARINA.COSTA', 'A'),
  (2, 1, 2, '2025-02-18 10:12:00', 'Nova caixa de 18 peças', 'MARINA.COSTA', 'A'),
  (3, 1, 2, '2025-02-18 10:12:00', 'Fita adesiva incluída na embalagem secundária', 'MARINA.COSTA', 'A');
SELECT setval('torel_pcp.sq_revisao_ficha_tecnica', 3);

RESET session_replication_role;
