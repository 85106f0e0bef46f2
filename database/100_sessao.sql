-- Rows private to one database log-on.
--
-- Some tables hold rows that belong to the log-on that wrote them and to no
-- other: the host's parameter rows (torel.torel_session), the selection work
-- table (torel.clausula_in) and the accounting inconsistencies
-- (torel_fis.inconsistencia_contabilizacao). Each is stored in a table
-- "<name>_dados" with a hidden column id_sessao, filled by default with the
-- log-on's key, and read and written through a view "<name>" that shows only
-- the rows of the current log-on. Selects, inserts, updates and deletes on
-- the view therefore see and touch only the log-on's own rows, as with a
-- temporary table of the session, while every log-on shares one definition.
--
-- The key is the server process id followed by the moment the process
-- started, so a process id that the server reuses later does not inherit the
-- rows of an ended log-on. Rows of ended log-ons are invisible; the first
-- insert of a log-on into such a table removes them (torel.limpa_sessoes_encerradas).

-- The current log-on's key, "pid.start-in-microseconds". Computed once per
-- log-on and kept in the setting torel.id_sessao (recomputed, with the same
-- result, when a rolled-back transaction took the setting with it).
CREATE OR REPLACE FUNCTION torel.id_sessao() RETURNS varchar
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_id varchar := current_setting('torel.id_sessao', true);
BEGIN
  IF v_id IS NULL OR v_id = '' THEN
    SELECT pg_backend_pid()::text || '.' ||
           (extract(epoch FROM a.backend_start) * 1000000)::bigint::text
      INTO v_id
      FROM pg_stat_get_activity(pg_backend_pid()) a;
    v_id := coalesce(v_id, pg_backend_pid()::text);
    PERFORM set_config('torel.id_sessao', v_id, false);
  END IF;
  RETURN v_id;
END;
$$;

-- Statement trigger of the "_dados" tables: before the first insert of a
-- log-on into the table, the rows whose server process no longer runs are
-- deleted. Only the process id is compared, so a live log-on never loses
-- rows, whatever the privileges of the one that cleans.
CREATE OR REPLACE FUNCTION torel.limpa_sessoes_encerradas() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_marca text := 'torel.limpo_' || TG_TABLE_SCHEMA || '_' || TG_TABLE_NAME;
BEGIN
  IF coalesce(current_setting(v_marca, true), '') <> torel.id_sessao() THEN
    EXECUTE format(
      'DELETE FROM %I.%I d WHERE split_part(d.id_sessao, ''.'', 1)::integer NOT IN '
      '(SELECT a.pid FROM pg_stat_get_activity(NULL) a WHERE a.pid IS NOT NULL)',
      TG_TABLE_SCHEMA, TG_TABLE_NAME);
    PERFORM set_config(v_marca, torel.id_sessao(), false);
  END IF;
  RETURN NULL;
END;
$$;
