-- Demo families: the basic data of the five families of the demo products.
-- "SUBPRODUTOS" lacks its species of volume, so a product of it opens the
-- family for completion.

UPDATE torel_mat.familia f
   SET codigo_identificacao = d.identificacao, codigo_almoxarifado = d.almoxarifado,
       codigo_unidade_medida = d.unidade, codigo_marca = d.marca, id_tipo_item_efd = d.efd,
       sequencial_linha = d.linha, sequencial_grupo_icms = d.icms, especie_volume = d.especie,
       classificacao_xyz = d.xyz, forma_compra = 'PC', aplicacao_direta = 0, lead_time = d.lead,
       metodo_conversao_unidade = 'E', utiliza_produto = 0, obrigatorio_controle_cota = 0,
       imprime_inventario = 1, lote_validade_compra = d.lote
  FROM (VALUES (1, 1, 1, 'KG', 1, 1, 1, 1, 'CAIXA', 'X', 2, 1),
               (2, 1, 2, 'KG', 2, 1, 2, 1, 'CAIXA', 'X', 2, 1),
               (3, 3, 3, 'KG', 3, 1, 3, 2, 'CAIXA', 'Y', 5, 1),
               (4, 3, 3, 'KG', 4, 1, 1, 2, 'FARDO', 'Y', 7, 0),
               (5, 2, 1, 'KG', 1, 2, 1, 1, NULL, 'Z', 0, 0))
       AS d(familia, identificacao, almoxarifado, unidade, marca, efd, linha, icms, especie, xyz, lead, lote)
 WHERE f.codigo_familia = d.familia;
