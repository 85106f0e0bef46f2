-- What the application role may do: read and write the system's schemas
-- (TOREL and every TOREL_ one), take keys from their sequences and call
-- their routines. The log-ons of the plant's users hold no right of their
-- own; every application session works with these after SET ROLE TOREL_USER
-- IDENTIFIED BY (see torel_set_role). Objects the administrator adds to the
-- database later (an installation's own tables) come with the same rights.
DO $$
DECLARE
  s name;
BEGIN
  FOR s IN SELECT n.nspname FROM pg_catalog.pg_namespace n WHERE n.nspname ~ '^torel(_|$)' LOOP
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO torel_user', s);
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %I TO torel_user', s);
    EXECUTE format('GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA %I TO torel_user', s);
  END LOOP;
END
$$;
ALTER DEFAULT PRIVILEGES GRANT USAGE ON SCHEMAS TO torel_user;
ALTER DEFAULT PRIVILEGES GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO torel_user;
ALTER DEFAULT PRIVILEGES GRANT USAGE, SELECT ON SEQUENCES TO torel_user;

-- What no application session may call, whatever it is given to run (a
-- filter's criterion is the user's own SQL text): the server's large
-- objects, the signals to other server processes, and the files of the
-- server's folders through the Oracle compatibility's UTL_FILE. The server
-- already keeps its other file and administration functions to its
-- administrators.
DO $$
DECLARE
  f regprocedure;
BEGIN
  FOR f IN SELECT p.oid::regprocedure FROM pg_catalog.pg_proc p
            WHERE p.pronamespace = 'pg_catalog'::regnamespace
              AND (p.proname LIKE 'lo\_%' OR p.proname IN ('loread', 'lowrite', 'pg_cancel_backend', 'pg_terminate_backend'))
  LOOP
    EXECUTE format('REVOKE EXECUTE ON FUNCTION %s FROM PUBLIC', f);
  END LOOP;
END
$$;
REVOKE USAGE ON SCHEMA utl_file FROM PUBLIC;
