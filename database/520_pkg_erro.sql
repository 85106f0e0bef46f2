-- Package TOREL.PKG_ERRO.

-- The text shown to the user for a raw error message. A refusal of the
-- server comes as "SQLSTATE <code>: <server's text>" (the code is what
-- Oracle's "ORA-nnnnn:" is to its texts); any other message is a text of the
-- system's own.
--   1. the text of the first row of torel.mensagem_erro (lowest ORDEM) whose
--      pattern matches the message, without regard to case;
--   2. else, for an application error of Oracle's form "ORA-20nnn: text",
--      the text of its first line without the prefix;
--   3. else, for a refusal of the server other than an error a routine of
--      the system raised (code P0001), a text that says so and what to do:
--      the server's own words are for the technical information only;
--   4. else the message as it is, without the code. Null gives null.
CREATE OR REPLACE FUNCTION torel.pkg_erro__mensagem_erro(p_mensagem text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_texto  text;
  v_codigo text;
  v_resto  text;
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
  v_codigo := substring(p_mensagem FROM '^SQLSTATE ([0-9A-Z]{5}): ');
  v_resto := CASE WHEN v_codigo IS NULL THEN p_mensagem
                  ELSE substring(p_mensagem FROM '^SQLSTATE [0-9A-Z]{5}: (.*)$') END;
  v_texto := substring(v_resto FROM '^ORA-20[0-9]{3}: *([^\n]*)');
  IF v_texto IS NOT NULL THEN
    RETURN v_texto;
  END IF;
  IF v_codigo IS NOT NULL AND v_codigo <> 'P0001' THEN
    RETURN 'O banco de dados recusou a operação (código ' || v_codigo || '). Tente novamente; se o erro continuar, '
        || 'copie as informações técnicas (botão direito sobre esta mensagem) e envie ao suporte.';
  END IF;
  RETURN v_resto;
END;
$$;
