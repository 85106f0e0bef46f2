-- View TOREL_VEN.V_PRODUTO: what the product list reads.

-- The products of the current company with their looked-up texts, their
-- block state and the state of their last block history row. ATIVO follows
-- the last history row that is in force (approved, or made without the
-- workflow); a product without one is unblocked. A product without history
-- counts as approved.
CREATE VIEW torel_ven.v_produto AS
  WITH historico AS (
    SELECT h.codigo_material,
           max(h.id_historico_bloqueio_material) AS ultimo,
           max(h.id_historico_bloqueio_material) FILTER (WHERE coalesce(h.situacao_aprovacao, 'A') = 'A') AS vigente,
           max(CASE WHEN h.situacao_aprovacao = 'P' THEN 1 ELSE 0 END) AS pendente
      FROM torel_mat.historico_bloqueio_material h
     GROUP BY h.codigo_material
  )
  SELECT p.*,
         p.descricao                          AS descricao_produto,
         coalesce(hv.tipo, 'D')::varchar(1)   AS ativo,
         hs.id_historico_bloqueio_material,
         coalesce(hs.situacao_aprovacao, 'A')::varchar(1) AS situacao_aprovacao_historico,
         hs.usuario_aprovacao                 AS usuario_aprovacao_historico,
         hs.data_aprovacao                    AS data_aprovacao_historico,
         coalesce(h.pendente, 0)::numeric(1)  AS possui_solicitacao_workflow,
         a.nome                               AS descricao_almoxarifado,
         m.nome                               AS descricao_material,
         l.codigo_linha,
         l.descricao                          AS descricao_linha,
         gi.codigo_grupo_icms,
         gi.descricao                         AS descricao_grupo_icms,
         NULL::varchar(100)                   AS descricao_situacao_tributaria,
         NULL::varchar(60)                    AS descricao_tamanho,
         NULL::numeric(10)                    AS codigo_tamanho,
         NULL::varchar(10)                    AS sigla_tamanho,
         em.descricao                         AS descricao_embalagem,
         em.peso                              AS peso_embalagem,
         to_char(em.peso, 'FM0.000') || ' (' || em.descricao || ')' AS descricao_peso_embalagem,
         -- As the product window shows it once the classification is typed.
         substr(upper(cf.descricao), 1, 255)::varchar(255) AS descricao_classificacao,
         cf.codigo_classificacao              AS codigo_classificacao_fiscal,
         cf.codigo_ncm,
         NULL::varchar(100)                   AS descricao_tipo_embalagem,
         NULL::numeric(10)                    AS codigo_grupo_rendimento,
         NULL::varchar(100)                   AS descricao_grupo_rendimento,
         NULL::numeric(10)                    AS codigo_familia_rendimento,
         NULL::varchar(100)                   AS descricao_familia_rendimento,
         NULL::varchar(100)                   AS descricao_indea,
         ft.descricao                         AS descricao_ficha_tecnica,
         ft.codigo_ficha_tecnica,
         ft.caminho_documento,
         NULL::varchar(100)                   AS descricao_tipo_peca,
         te.codigo_tipo_efd,
         NULL::varchar(10)                    AS codigo_genero,
         NULL::varchar(10)                    AS codigo_classificacao,
         i.descricao                          AS descricao_identificacao,
         f.nome                               AS familia,
         g.nome                               AS grupo,
         mc.descricao                         AS descricao_marca,
         te.descricao                         AS desc_tipo_efd,
         NULL::varchar(150)                   AS desc_genero,
         NULL::varchar(150)                   AS desc_classificacao,
         -- The names the search box compares with.
         p.codigo_barra                       AS codigo_barra_produto,
         p.classificacao_fiscal               AS classificacao_fiscal_produto,
         p.data_criacao                       AS data_criacao_produto,
         p.usuario_criacao                    AS usuario_criacao_produto,
         p.data_alteracao                     AS data_alteracao_produto,
         p.usuario_alteracao                  AS usuario_alteracao_produto
    FROM torel_ven.produto p
    LEFT JOIN historico h ON h.codigo_material = p.codigo_material
    LEFT JOIN torel_mat.historico_bloqueio_material hs ON hs.id_historico_bloqueio_material = h.ultimo
    LEFT JOIN torel_mat.historico_bloqueio_material hv ON hv.id_historico_bloqueio_material = h.vigente
    LEFT JOIN torel_mat.almoxarifado a ON a.codigo_almoxarifado = p.codigo_almoxarifado
    LEFT JOIN torel_mat.material m ON m.codigo_material = p.codigo_material
    LEFT JOIN torel_ven.linha l ON l.sequencial_linha = p.sequencial_linha
    LEFT JOIN torel_ven.grupo_icms gi ON gi.sequencial_grupo_icms = p.sequencial_grupo_icms
    LEFT JOIN torel_ven.embalagem em ON em.id_embalagem = p.id_embalagem
    LEFT JOIN torel_fis.classificacao_fiscal cf ON cf.id_classificacao_fiscal = p.id_classificacao_fiscal
    LEFT JOIN torel_pcp.ficha_tecnica ft ON ft.id_ficha_tecnica = p.id_ficha_tecnica
    LEFT JOIN torel_fis.tipo_item_efd te ON te.id_tipo_item_efd = p.id_tipo_item_efd
    LEFT JOIN torel_mat.identificacao i ON i.codigo_identificacao = p.codigo_identificacao
    LEFT JOIN torel_mat.familia f ON f.codigo_familia = p.codigo_familia
    LEFT JOIN torel_mat.grupo g ON g.codigo_familia = p.codigo_familia AND g.codigo_grupo = p.codigo_grupo
    LEFT JOIN torel_mat.marca mc ON mc.codigo_marca = p.codigo_marca
   -- The company read once for the statement, not once per product.
   WHERE p.codigo_empresa = (SELECT torel.pkg_torel__get_empresa());
