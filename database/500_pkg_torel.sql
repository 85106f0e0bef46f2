-- Package TOREL.PKG_TOREL: the log-on's current company and program, and
-- what the user may not do in that program.
--
-- The log-on's state (its current company and program) is kept in
-- public.torel_estado_logon (see 001_oracle_compat.sql). The user is the
-- log-on user (session_user, in upper case as the users table keeps it),
-- not a role enabled afterwards.

-- The log-on's current company: the one last selected with SET_EMPRESA, or
-- else the user's default company (torel.usuario); null when neither.
CREATE OR REPLACE FUNCTION torel.pkg_torel__get_empresa() RETURNS numeric
LANGUAGE sql STABLE PARALLEL RESTRICTED SECURITY DEFINER AS $$
  SELECT coalesce((SELECT e.empresa FROM public.torel_estado_logon e
                    WHERE e.pid OPERATOR(pg_catalog.=) pg_catalog.pg_backend_pid()),
                  (SELECT u.codigo_empresa_padrao FROM torel.usuario u
                    WHERE u.usuario OPERATOR(pg_catalog.=) pg_catalog.upper(session_user)))
$$;
ALTER FUNCTION torel.pkg_torel__get_empresa() OWNER TO torel_admin;

-- Makes p_empresa the log-on's current company, when PERMISSAO_EMPRESA lets
-- the user work there; any other company is refused and the current one
-- stays. Null goes back to the user's default company.
CREATE OR REPLACE FUNCTION torel.pkg_torel__set_empresa(p_empresa numeric) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF p_empresa IS NOT NULL AND torel.permissao_empresa(p_empresa) <> 1 THEN
    RAISE EXCEPTION USING ERRCODE = '42501',
      MESSAGE = format('O usuário %s não tem permissão para trabalhar na empresa %s.', session_user, p_empresa);
  END IF;
  PERFORM public.torel_estado_logon_atual();
  UPDATE public.torel_estado_logon e SET empresa = p_empresa WHERE e.pid = pg_backend_pid();
END;
$$;
ALTER FUNCTION torel.pkg_torel__set_empresa(numeric) OWNER TO torel_admin;

-- The host's program that the log-on works in (the context of the
-- permissions below); null when the host has named none.
CREATE OR REPLACE FUNCTION torel.pkg_torel__get_programa() RETURNS numeric
LANGUAGE sql STABLE PARALLEL RESTRICTED SECURITY DEFINER AS $$
  SELECT e.programa FROM public.torel_estado_logon e WHERE e.pid OPERATOR(pg_catalog.=) pg_catalog.pg_backend_pid()
$$;
ALTER FUNCTION torel.pkg_torel__get_programa() OWNER TO torel_admin;

CREATE OR REPLACE FUNCTION torel.pkg_torel__set_programa(p_programa numeric) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  PERFORM public.torel_estado_logon_atual();
  UPDATE public.torel_estado_logon e SET programa = p_programa WHERE e.pid = pg_backend_pid();
END;
$$;
ALTER FUNCTION torel.pkg_torel__set_programa(numeric) OWNER TO torel_admin;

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
