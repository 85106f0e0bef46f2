-- A language written in Unicode, the certificate composition of the first
-- product and its label registration with the first company.
INSERT INTO torel_pcp.idioma (id_idioma, descricao, unicode) VALUES (4, 'RUSSO', 1);
INSERT INTO torel_ven.composicao_certificado VALUES
  (1, (SELECT min(sequencial_produto) FROM torel_ven.produto), 'CARNE BOVINA', 60, 60),
  (2, (SELECT min(sequencial_produto) FROM torel_ven.produto), 'GORDURA BOVINA', 40, 40);
SELECT setval('torel_ven.sq_composicao_certificado', 2);
INSERT INTO torel_ven.produto_registro_rotulo VALUES
  (1, (SELECT min(sequencial_produto) FROM torel_ven.produto), 1, '0001/2024');
SELECT setval('torel_ven.sq_registro_rotulo', 1);
