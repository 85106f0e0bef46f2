-- The demo products' stock rows, unit conversions and suppliers: each
-- stock row in its unit with limits, class and an address; a warehouse of
-- the second company and an address taken out of use; the cuts bought by
-- the kilogram and, by default, by the box of 20 kg; the suppliers' names
-- and the codes they give the cuts they supply.

SET session_replication_role = replica;

INSERT INTO torel_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa) VALUES
  (4, 'DEPÓSITO DA FILIAL', 2);
INSERT INTO torel_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, id_camara, descricao,
                                             busca, ativo) VALUES
  (3, 1, 1, 'RUA B - NÍVEL 1', 'B-01', 1), (4, 1, 1, 'RUA Z - DESATIVADA', 'Z-01', 0),
  (5, 4, NULL, 'DOCA 1', 'D-01', 1);

UPDATE torel_mat.estoque e
   SET codigo_unidade_medida = p.codigo_unidade_medida, codigo_identificacao = p.codigo_identificacao,
       ativo = 1, xyz = CASE WHEN p.dias_validade > 60 THEN 'Y' ELSE 'X' END,
       estoque_minimo = 100, estoque_maximo = 2000,
       id_endereco_almoxarifado = (SELECT min(a.id_endereco_almoxarifado) FROM torel_mat.endereco_almoxarifado a
                                    WHERE a.codigo_almoxarifado = e.codigo_almoxarifado AND a.ativo = 1)
  FROM torel_ven.produto p
 WHERE p.codigo_material = e.codigo_material;
INSERT INTO torel_mat.estoque (codigo_material, codigo_almoxarifado, id_endereco_almoxarifado, ativo,
                               codigo_unidade_medida, estoque_minimo, estoque_maximo, codigo_identificacao, xyz)
  SELECT p.codigo_material, 4, 5, 1, p.codigo_unidade_medida, 0, 500, p.codigo_identificacao, 'Z'
    FROM torel_ven.produto p
   WHERE p.sequencial_produto IN (1, 2);

INSERT INTO torel_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao, unidade_default)
  SELECT p.codigo_material, u.unidade, u.fator, u.padrao
    FROM torel_ven.produto p,
         (VALUES ('KG', 1, 0), ('CX', 20, 1)) u (unidade, fator, padrao)
   WHERE p.codigo_unidade_medida = 'KG' AND p.codigo_almoxarifado = 1;

UPDATE torel_mat.fornecedor f
   SET razao_social = upper(e.nome), cgc = e.cpf_cnpj, nome_fantasia = upper(split_part(e.nome, ' ', 1))
  FROM torel_ven.entidade e
 WHERE e.id_entidade = f.id_entidade;
INSERT INTO torel_mat.material_fornecedor (sequencial_material_fornecedor, codigo_fornecedor, codigo_material,
                                           descricao, codigo_unidade_medida, codigo_material_fornecedor,
                                           categoria, subcategoria, grupo, subgrupo)
  SELECT row_number() OVER (ORDER BY p.sequencial_produto, f.codigo_fornecedor), f.codigo_fornecedor,
         p.codigo_material, p.descricao, p.codigo_unidade_medida,
         CASE f.codigo_fornecedor WHEN 1 THEN p.codigo_material::text ELSE 'VT-' || p.codigo_produto END,
         'CARNES', 'BOVINOS', 'CORTES', 'RESFRIADOS'
    FROM torel_ven.produto p, torel_mat.fornecedor f
   WHERE p.sequencial_produto IN (1, 2, 5) AND f.codigo_fornecedor IN (1, 2);
SELECT setval('torel_mat.sq_material_fornecedor', (SELECT max(sequencial_material_fornecedor) FROM torel_mat.material_fornecedor)::bigint);

RESET session_replication_role;
