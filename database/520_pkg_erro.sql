-- Package TOREL.PKG_ERRO.

-- The text shown to the user for a raw error message:
--   1. the text of the first row of torel.mensagem_erro (lowest ORDEM) whose
--      pattern matches the message, without regard to case;
--   2. else, for an application error of Oracle's form "ORA-20nnn: text",
--      the text of its first line without the prefix;
--   3. else the message as it is. Null gives null.
CREATE OR REPLACE FUNCTION torel.pkg_erro__mensagem_erro(p_mensagem text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_texto text;
BEGIN
  IF p_mensagem IS NULL THEN
    RETURN NULL;
  END IF;
  SELECT m.mensagem
    INTO v_texto
    FROM torel.mensagem_erro m
   WHERE p_mensagem ILIKE m.padrao
   ORDER BY m.ordem, m.id_mensagem_erro
   LIMIT 1;
  IF v_texto IS NOT NULL THEN
    RETURN v_texto;
  END IF;
  v_texto := substring(p_mensagem FROM '^ORA-20[0-9]{3}: *([^\n]*)');
  IF v_texto IS NOT NULL THEN
    RETURN v_texto;
  END IF;
  RETURN p_mensagem;
END;
$$;
