-- Package TOREL_MAT.PKG_WF_HISTORICO_BLOQ_PRODUTO: the approval workflow of
-- product blocks.

-- The sector that approves an unblock request of the material, from the
-- changes of its products that wait for approval: fiscal changes
-- (torel_ven.log_produto_fiscal) call for the fiscal sector 'F', technical
-- sheet revisions (torel_pcp.revisao_ficha_tecnica) for research and
-- development 'P', both for all sectors 'A'. With nothing pending the result
-- is null, which the callers read as all sectors.
CREATE OR REPLACE FUNCTION torel_mat.pkg_wf_historico_bloq_produto__retorna_setor_alteracao(p_codigo_material numeric)
RETURNS varchar
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_fiscal boolean;
  v_pd     boolean;
BEGIN
  SELECT EXISTS (SELECT 1
                   FROM torel_ven.log_produto_fiscal l
                   JOIN torel_ven.produto p ON p.sequencial_produto = l.sequencial_produto
                  WHERE p.codigo_material = p_codigo_material
                    AND coalesce(l.situacao_aprovacao, 'A') = 'P')
    INTO v_fiscal;
  SELECT EXISTS (SELECT 1
                   FROM torel_pcp.revisao_ficha_tecnica r
                   JOIN torel_ven.produto p ON p.sequencial_produto = r.sequencial_produto
                  WHERE p.codigo_material = p_codigo_material
                    AND coalesce(r.situacao_aprovacao, 'A') = 'P')
    INTO v_pd;
  RETURN CASE
           WHEN v_fiscal AND v_pd THEN 'A'
           WHEN v_fiscal THEN 'F'
           WHEN v_pd THEN 'P'
         END;
END;
$$;
