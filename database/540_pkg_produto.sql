-- Package TOREL_VEN.PKG_PRODUTO.

-- A new revision of the product's technical sheet: NUMERO_REVISAO goes up
-- by one (a product without revision gets 1) and DATA_REVISAO becomes the
-- current date and time, to the second. An unknown product is refused.
CREATE OR REPLACE FUNCTION torel_ven.pkg_produto__atualiza_numero_revisao_ft(p_sequencial_produto numeric)
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  UPDATE torel_ven.produto
     SET numero_revisao = coalesce(numero_revisao, 0) + 1,
         data_revisao   = date_trunc('second', statement_timestamp()::timestamp)
   WHERE sequencial_produto = p_sequencial_produto;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Produto % não encontrado.', p_sequencial_produto;
  END IF;
END;
$$;
