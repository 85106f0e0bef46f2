-- Package TOREL.PKG_TOREL: the log-on's current company and program, and
-- what the user may not do in that program.
--
-- The log-on's state lives in session settings (torel.empresa,
-- torel.programa), so each connection has its own. The user is the log-on
-- user (session_user, in upper case as the users table keeps it), not a role
-- enabled afterwards.

-- The log-on's current company: the one last selected with SET_EMPRESA, or
-- else the user's default company (torel.usuario); null when neither.
CREATE OR REPLACE FUNCTION torel.pkg_torel__get_empresa() RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_empresa text := current_setting('torel.empresa', true);
BEGIN
  IF v_empresa IS NOT NULL AND v_empresa <> '' THEN
    RETURN v_empresa::numeric;
  END IF;
  RETURN (SELECT u.codigo_empresa_padrao
            FROM torel.usuario u
           WHERE u.usuario = upper(session_user));
END;
$$;

-- Makes p_empresa the log-on's current company; null goes back to the
-- user's default company. The code is not checked against the companies:
-- what the user may do there is PERMISSAO_EMPRESA's question. Like every
-- session setting, a selection made inside a transaction that is rolled back
-- is undone with it.
CREATE OR REPLACE FUNCTION torel.pkg_torel__set_empresa(p_empresa numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('torel.empresa', coalesce(p_empresa::text, ''), false);
END;
$$;

-- The host's program that the log-on works in (the context of the
-- permissions below); null when the host has named none.
CREATE OR REPLACE FUNCTION torel.pkg_torel__get_programa() RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_programa text := current_setting('torel.programa', true);
BEGIN
  IF v_programa IS NULL OR v_programa = '' THEN
    RETURN NULL;
  END IF;
  RETURN v_programa::numeric;
END;
$$;

CREATE OR REPLACE FUNCTION torel.pkg_torel__set_programa(p_programa numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM set_config('torel.programa', coalesce(p_programa::text, ''), false);
END;
$$;

-- The permission row that holds for the user in the current program: the
-- row of that program, or else the user's row without a program; none when
-- the user has neither.
CREATE OR REPLACE FUNCTION torel.pkg_torel__permissao_atual() RETURNS SETOF torel.permissao_programa
LANGUAGE sql STABLE AS $$
  SELECT p.*
    FROM torel.permissao_programa p
   WHERE p.usuario = upper(session_user)
     AND (p.programa = torel.pkg_torel__get_programa() OR p.programa IS NULL)
   ORDER BY p.programa NULLS LAST
   LIMIT 1
$$;

-- 1 when the user may not insert (change, delete) in the current program;
-- null (no row, or a null flag) allows it.
CREATE OR REPLACE FUNCTION torel.pkg_torel__get_no_insert() RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT no_insert FROM torel.pkg_torel__permissao_atual()
$$;

CREATE OR REPLACE FUNCTION torel.pkg_torel__get_no_update() RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT no_update FROM torel.pkg_torel__permissao_atual()
$$;

CREATE OR REPLACE FUNCTION torel.pkg_torel__get_no_delete() RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT no_delete FROM torel.pkg_torel__permissao_atual()
$$;
