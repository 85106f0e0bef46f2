-- What the application role may do, in one place. The log-ons of the
-- plant's users hold no right of their own; every application session works
-- with these after SET ROLE TOREL_USER IDENTIFIED BY (see torel_set_role).
--
-- Tables and views of the system's schemas (TOREL and every TOREL_ one):
-- the registry's windows insert, change and delete the rows of nearly all of
-- them, so a table gets SELECT, INSERT, UPDATE and DELETE unless the list
-- below names it. A table the system only reads, or reaches only through a
-- view or a routine, is named there with the rights it gets (none: an empty
-- text; some columns only: "SELECT (a, b)"). A new table needs a line there
-- only when it is not one of the registry's own. Sequences: USAGE, SELECT.
-- Routines: every one of the system's, as the server gives them; those that
-- run with their owner's rights only to the application role.
--
-- What a user types as a criterion runs read-only and is undone afterwards
-- (the driver does that), so these rights bound only what a criterion may
-- read: never another log-on's rows, the saved passwords or the web
-- service's credentials.
DO $$
DECLARE
  s name;
  t record;
  direitos constant text[][] := ARRAY[
    -- Rows private to one log-on: through their views only.
    ['torel.torel_session_dados', ''],
    ['torel.clausula_in_dados', ''],
    ['torel_fis.inconsistencia_contabilizacao_dados', ''],
    ['torel_fis.inconsistencia_pendente_dados', ''],
    -- Who may do what, and the installation's settings: read only.
    ['torel.usuario', 'SELECT'],
    ['torel.usuario_empresa', 'SELECT'],
    ['torel.permissao_programa', 'SELECT'],
    ['torel_ven.permissao_produto', 'SELECT'],
    ['torel.config_torel', 'SELECT'],
    ['torel.mensagem_erro', 'SELECT'],
    -- The web service's password: through torel_mat.senha_integracao_api.
    ['torel_mat.integracao_api', 'SELECT (id_integracao_api, nome, url, usuario)']
  ];
  i int;
  listado boolean;
BEGIN
  FOR s IN SELECT n.nspname FROM pg_catalog.pg_namespace n WHERE n.nspname ~ '^torel(_|$)' LOOP
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO torel_user', s);
    EXECUTE format('GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA %I TO torel_user', s);
    EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA %I GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO torel_user', s);
    EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA %I GRANT USAGE, SELECT ON SEQUENCES TO torel_user', s);
  END LOOP;
  FOR t IN SELECT c.oid::regclass AS tabela, n.nspname || '.' || c.relname AS nome
             FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace
            WHERE n.nspname ~ '^torel(_|$)' AND c.relkind IN ('r', 'v', 'p', 'm', 'f') LOOP
    listado := false;
    FOR i IN 1 .. array_length(direitos, 1) LOOP
      IF direitos[i][1] = t.nome THEN
        listado := true;
        EXECUTE format('REVOKE ALL ON %s FROM torel_user', t.tabela);
        IF direitos[i][2] <> '' THEN
          EXECUTE format('GRANT %s ON %s TO torel_user', direitos[i][2], t.tabela);
        END IF;
      END IF;
    END LOOP;
    IF NOT listado THEN
      EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON %s TO torel_user', t.tabela);
    END IF;
  END LOOP;
END
$$;

-- The routines that run with their owner's rights: the log-on's state, the
-- web service's password, the clock. The log-on's own role may not call
-- them before it takes the application role.
DO $$
DECLARE
  f regprocedure;
BEGIN
  FOR f IN SELECT p.oid::regprocedure FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace
            WHERE p.prosecdef AND n.nspname ~ '^torel(_|$)' AND p.prokind = 'f'
              AND pg_catalog.format_type(p.prorettype, NULL) <> 'trigger' LOOP
    EXECUTE format('REVOKE ALL ON FUNCTION %s FROM PUBLIC', f);
    EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO torel_user', f);
  END LOOP;
END
$$;

-- What the owner of those routines reads to answer them.
GRANT USAGE ON SCHEMA torel, torel_mat TO torel_admin;
GRANT SELECT ON torel.usuario, torel.usuario_empresa, torel_mat.integracao_api TO torel_admin;

-- What no application session may call, whatever it is given to run (a
-- filter's criterion is the user's own SQL text): the server's large
-- objects, the signals to other server processes, the files of the server's
-- folders through the Oracle compatibility's UTL_FILE, and the advisory
-- locks held by the session (no rollback lets them go; the system takes
-- only those of a transaction). The server already keeps its other file and
-- administration functions to its administrators.
DO $$
DECLARE
  f regprocedure;
BEGIN
  FOR f IN SELECT p.oid::regprocedure FROM pg_catalog.pg_proc p
            WHERE p.pronamespace = 'pg_catalog'::regnamespace
              AND (p.proname LIKE 'lo\_%' OR p.proname IN ('loread', 'lowrite', 'pg_cancel_backend', 'pg_terminate_backend',
                                                          'pg_advisory_lock', 'pg_advisory_lock_shared',
                                                          'pg_try_advisory_lock', 'pg_try_advisory_lock_shared'))
  LOOP
    EXECUTE format('REVOKE EXECUTE ON FUNCTION %s FROM PUBLIC', f);
  END LOOP;
END
$$;
REVOKE USAGE ON SCHEMA utl_file FROM PUBLIC;
