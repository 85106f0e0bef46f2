-- Package TOREL_PCP.PKG_FICHA_TECNICA.

-- A new technical sheet, a copy of sheet p_id_ficha_tecnica_origem under
-- the description p_descricao_nova_ficha. Every key comes from its table's
-- sequence; the new sheet's code is its new key, as for a sheet made by
-- hand, unless a sheet already holds that code (one typed by hand, a
-- sequence set back): then the code after the highest one, so that no two
-- sheets ever share a code through a copy. Copied: the header (type, unit, factor, colour, document), the item
-- tree with the parent links pointing at the new items (components still
-- name the same component sheets), each item's substitutes and colours, and
-- the sheet's units, processes and colours. Refused: a source that does not
-- exist and a blank description.
CREATE OR REPLACE FUNCTION torel_pcp.pkg_ficha_tecnica__copiar(
  p_id_ficha_tecnica_origem numeric,
  p_descricao_nova_ficha    text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_nova   numeric;
  v_codigo numeric;
  v_itens  jsonb;
  v_indice text;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM torel_pcp.ficha_tecnica
                  WHERE id_ficha_tecnica = p_id_ficha_tecnica_origem) THEN
    RAISE EXCEPTION 'Ficha técnica de origem % não encontrada.', p_id_ficha_tecnica_origem;
  END IF;
  IF coalesce(btrim(p_descricao_nova_ficha), '') = '' THEN
    RAISE EXCEPTION 'Informe a descrição da nova ficha técnica.';
  END IF;

  v_nova := nextval('torel_pcp.sq_ficha_tecnica');
  -- Two copies at once wait for each other here, so that both never take
  -- the same code after the highest.
  PERFORM pg_advisory_xact_lock(hashtext('torel_pcp.ficha_tecnica.codigo_ficha_tecnica'));
  v_codigo := v_nova;
  IF EXISTS (SELECT 1 FROM torel_pcp.ficha_tecnica WHERE codigo_ficha_tecnica = v_codigo) THEN
    SELECT max(codigo_ficha_tecnica) + 1 INTO v_codigo FROM torel_pcp.ficha_tecnica;
  END IF;
  -- A sheet typed by hand is not behind the lock: when it takes the code
  -- first (the unique index tells), the code after the highest one.
  LOOP
    BEGIN
      INSERT INTO torel_pcp.ficha_tecnica
             (id_ficha_tecnica, codigo_ficha_tecnica, tipo, descricao, codigo_unidade_medida,
              fator, caminho_documento, id_cor)
      SELECT v_nova, v_codigo, f.tipo, p_descricao_nova_ficha, f.codigo_unidade_medida,
             f.fator, f.caminho_documento, f.id_cor
        FROM torel_pcp.ficha_tecnica f
       WHERE f.id_ficha_tecnica = p_id_ficha_tecnica_origem;
      EXIT;
    EXCEPTION WHEN unique_violation THEN
      GET STACKED DIAGNOSTICS v_indice = CONSTRAINT_NAME;
      IF v_indice <> 'ficha_tecnica_codigo' THEN
        RAISE;
      END IF;
      SELECT max(codigo_ficha_tecnica) + 1 INTO v_codigo FROM torel_pcp.ficha_tecnica;
    END;
  END LOOP;

  -- Old item key -> new item key, numbered in the order of the old keys.
  SELECT coalesce(jsonb_object_agg(m.antigo::text, m.novo), '{}'::jsonb)
    INTO v_itens
    FROM (SELECT o.antigo, nextval('torel_pcp.sq_ficha_tecnica_item') AS novo
            FROM (SELECT i.id_ficha_tecnica_item AS antigo
                    FROM torel_pcp.ficha_tecnica_item i
                   WHERE i.id_ficha_tecnica = p_id_ficha_tecnica_origem
                   ORDER BY i.id_ficha_tecnica_item) o) m;

  INSERT INTO torel_pcp.ficha_tecnica_item
         (id_ficha_tecnica_item, id_ficha_tecnica, id_ficha_tecnica_item_pai, tipo,
          id_ficha_tecnica_componente, codigo_material, codigo_unidade_medida, id_cor,
          id_processo, descricao, quantidade, consumo_real, tipo_consumo_previsto,
          tipo_consumo_real, especie, forma_consumo, alteracao_producao, sequencia,
          gera_item_sub_op, tipo_embalagem)
  SELECT (v_itens ->> i.id_ficha_tecnica_item::text)::numeric, v_nova,
         (v_itens ->> i.id_ficha_tecnica_item_pai::text)::numeric, i.tipo,
         i.id_ficha_tecnica_componente, i.codigo_material, i.codigo_unidade_medida, i.id_cor,
         i.id_processo, i.descricao, i.quantidade, i.consumo_real, i.tipo_consumo_previsto,
         i.tipo_consumo_real, i.especie, i.forma_consumo, i.alteracao_producao, i.sequencia,
         i.gera_item_sub_op, i.tipo_embalagem
    FROM torel_pcp.ficha_tecnica_item i
   WHERE i.id_ficha_tecnica = p_id_ficha_tecnica_origem;

  INSERT INTO torel_pcp.ficha_tecnica_item_sub
         (id_ficha_tecnica_item_sub, id_ficha_tecnica_item, codigo_material)
  SELECT nextval('torel_pcp.sq_ficha_tecnica_item_sub'),
         (v_itens ->> s.id_ficha_tecnica_item::text)::numeric, s.codigo_material
    FROM torel_pcp.ficha_tecnica_item_sub s
    JOIN torel_pcp.ficha_tecnica_item i ON i.id_ficha_tecnica_item = s.id_ficha_tecnica_item
   WHERE i.id_ficha_tecnica = p_id_ficha_tecnica_origem;

  INSERT INTO torel_pcp.ficha_tecnica_item_cor
         (id_ficha_tecnica_item_cor, id_ficha_tecnica_item, id_cor)
  SELECT nextval('torel_pcp.sq_ficha_tecnica_item_cor'),
         (v_itens ->> c.id_ficha_tecnica_item::text)::numeric, c.id_cor
    FROM torel_pcp.ficha_tecnica_item_cor c
    JOIN torel_pcp.ficha_tecnica_item i ON i.id_ficha_tecnica_item = c.id_ficha_tecnica_item
   WHERE i.id_ficha_tecnica = p_id_ficha_tecnica_origem;

  INSERT INTO torel_pcp.ficha_tecnica_unidade
         (id_ficha_tecnica_unidade, id_ficha_tecnica, codigo_unidade_medida, fator)
  SELECT nextval('torel_pcp.sq_ficha_tecnica_unidade'), v_nova, u.codigo_unidade_medida, u.fator
    FROM torel_pcp.ficha_tecnica_unidade u
   WHERE u.id_ficha_tecnica = p_id_ficha_tecnica_origem;

  INSERT INTO torel_pcp.ficha_tecnica_processo
         (id_ficha_tecnica_processo, id_ficha_tecnica, id_processo, agrupar_ordem_producao,
          agrupar_componente, agrupar_cor, exibir_materia_prima, ordem)
  SELECT nextval('torel_pcp.sq_ficha_tecnica_processo'), v_nova, p.id_processo,
         p.agrupar_ordem_producao, p.agrupar_componente, p.agrupar_cor,
         p.exibir_materia_prima, p.ordem
    FROM torel_pcp.ficha_tecnica_processo p
   WHERE p.id_ficha_tecnica = p_id_ficha_tecnica_origem;

  INSERT INTO torel_pcp.ficha_tecnica_cor (id_ficha_tecnica_cor, id_ficha_tecnica, id_cor)
  SELECT nextval('torel_pcp.sq_ficha_tecnica_cor'), v_nova, c.id_cor
    FROM torel_pcp.ficha_tecnica_cor c
   WHERE c.id_ficha_tecnica = p_id_ficha_tecnica_origem;
END;
$$;
