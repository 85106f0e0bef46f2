-- Demo plant: two companies of one meat-processing group, its users and
-- what each may do. POSTGRES is the log-on of the local database.

INSERT INTO torel.config_torel (ativa_cad_produto_suprimento, validar_ean_produto) VALUES (1, 0);

INSERT INTO torel_fis.empresa (codigo_empresa, razao_social) VALUES
  (1, 'Frigorífico Serra do Cedro Ltda'),
  (2, 'Entreposto de Carnes Cedro Filial Campo Alto Ltda');

INSERT INTO torel.usuario (usuario, nome, codigo_empresa_padrao, administrador) VALUES
  ('POSTGRES',      'Administrador do Sistema', 1, 'S'),
  ('MARINA.COSTA',  'Marina Costa Albuquerque', 1, 'N'),
  ('RAFAEL.LIMA',   'Rafael Lima Fontoura',     1, 'N'),
  ('JOANA.PEREIRA', 'Joana Pereira Batista',    2, 'N');

INSERT INTO torel.usuario_empresa (usuario, codigo_empresa) VALUES
  ('MARINA.COSTA', 1), ('MARINA.COSTA', 2),
  ('RAFAEL.LIMA', 1),
  ('JOANA.PEREIRA', 2);

-- The shipping clerk consults but does not create nor delete anywhere.
INSERT INTO torel.permissao_programa (id_permissao_programa, usuario, programa, no_insert, no_update, no_delete)
VALUES (nextval('torel.sq_permissao_programa'), 'JOANA.PEREIRA', NULL, 1, NULL, 1);

INSERT INTO torel_ven.permissao_produto (usuario, pesquisa_desenvolvimento, fiscal) VALUES
  ('POSTGRES', 1, 1),
  ('MARINA.COSTA', 1, 0),
  ('RAFAEL.LIMA', 0, 1);
