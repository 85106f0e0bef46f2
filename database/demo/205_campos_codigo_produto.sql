-- What the product window's code fields and barcode generation find in the
-- demo: the plant's EAN contract, the yield groups, the EFD genres and
-- item classifications, the warehouses' company, the classifications' tax
-- types and the inspection's name.

SET session_replication_role = replica;

INSERT INTO torel_mat.ean_homologado (id_ean_homologado, contrato, faixa_produto_inicial, faixa_produto_final) VALUES
  (1, '789123401', 1, 99999);
INSERT INTO torel_pcp.grupo (id_grupo, codigo_grupo, descricao, ativo) VALUES
  (1, 1, 'DESOSSA BOVINA', 1), (2, 2, 'DESOSSA SUÍNA', 1), (3, 3, 'ABATE (DESATIVADO)', 0);
INSERT INTO torel_fis.genero_item (id_genero_item, codigo, descricao) VALUES
  (1, '02', 'CARNES E MIUDEZAS, COMESTÍVEIS'), (2, '16', 'PREPARAÇÕES DE CARNE, DE PEIXES OU DE CRUSTÁCEOS');
INSERT INTO torel_fis.classificacao_item_nfe (id_classificacao_item_nfe, codigo, descricao) VALUES
  (1, '1', 'MERCADORIA DE PRODUÇÃO PRÓPRIA'), (2, '2', 'MERCADORIA DE TERCEIROS');
UPDATE torel_mat.almoxarifado SET codigo_empresa = 1 WHERE codigo_empresa IS NULL;
-- Fresh and frozen cuts carry the certificate's description; preparations
-- do not.
UPDATE torel_fis.classificacao_fiscal SET codigo_tipo_tributacao = CASE WHEN codigo_classificacao LIKE '02%' THEN 1 ELSE 2 END;
UPDATE torel_pec.inspecao_federal SET descricao = descricao_certificado WHERE descricao IS NULL;

RESET session_replication_role;
