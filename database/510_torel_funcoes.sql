-- Stand-alone routines of schema TOREL.

-- The log-on's national settings: dates written as text are read day first
-- ("25/12/2024"), as the users write them; dates still come back in ISO
-- form, which is how the driver reads them; Oracle-style dates of the
-- compatibility functions print as "dd/mm/yyyy hh24:mi:ss".
CREATE OR REPLACE FUNCTION torel.set_nls_parameters() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('DateStyle', 'ISO, DMY', false);
  PERFORM set_config('orafce.nls_date_format', 'DD/MM/YYYY HH24:MI:SS', false);
END;
$$;

-- 1 when the log-on user may work in company p_codigo_empresa, else 0: an
-- administrator may work in every company, any other user in his default
-- company and in those listed for him in torel.usuario_empresa. A user who
-- is not registered may work in none.
CREATE OR REPLACE FUNCTION torel.permissao_empresa(p_codigo_empresa numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN EXISTS (
           SELECT 1
             FROM torel.usuario u
            WHERE u.usuario = upper(session_user)
              AND (u.administrador = 'S'
                   OR u.codigo_empresa_padrao = p_codigo_empresa
                   OR EXISTS (SELECT 1
                                FROM torel.usuario_empresa ue
                               WHERE ue.usuario = u.usuario
                                 AND ue.codigo_empresa = p_codigo_empresa)))
         THEN 1 ELSE 0 END
$$;

-- The check digit of a GTIN barcode as one character. p_tipo is the length
-- of the whole code (8, 12, 13 or 14); the digit is computed over the first
-- p_tipo - 1 characters of p_barcode (blanks around it ignored): weights 3
-- and 1 alternate from the rightmost digit, and the digit brings the sum up
-- to a multiple of 10. A shorter body counts as if padded with zeros on the
-- left, which does not change the digit. Null gives null; a body with
-- anything but digits, or another type, is refused.
CREATE OR REPLACE FUNCTION torel.gera_digito_barcode(p_tipo integer, p_barcode text) RETURNS varchar
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_corpo text;
  v_soma  integer := 0;
  v_peso  integer := 3;
BEGIN
  IF p_barcode IS NULL THEN
    RETURN NULL;
  END IF;
  IF p_tipo IS NULL OR p_tipo NOT IN (8, 12, 13, 14) THEN
    RAISE EXCEPTION 'Tipo de código de barras inválido: %.', p_tipo;
  END IF;
  v_corpo := left(btrim(p_barcode), p_tipo - 1);
  IF v_corpo !~ '^[0-9]+$' THEN
    RAISE EXCEPTION 'Código de barras inválido: "%". Informe somente números.', p_barcode;
  END IF;
  FOR i IN REVERSE length(v_corpo)..1 LOOP
    v_soma := v_soma + substr(v_corpo, i, 1)::integer * v_peso;
    v_peso := 4 - v_peso;
  END LOOP;
  RETURN ((10 - v_soma % 10) % 10)::text;
END;
$$;
