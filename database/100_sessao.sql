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
-- The views compare with the key computed once per statement (a sub-select):
-- where the server reads the table whole, as its statistics choose when one
-- log-on holds most of the rows, a key computed for each row costs more than
-- the rest of the statement. An insert through a view writes the key the
-- same way, once per statement (torel.insercao_da_sessao), rather than by
-- the column's default, which the server computes for each row.
--
-- The key is the log-on's own (public.torel_id_sessao): the server process
-- id followed by the moment the process started, so a process id that the
-- server reuses later does not inherit the rows of an ended log-on. Rows of
-- ended log-ons are invisible; the first insert of a log-on into such a
-- table removes them (torel.limpa_sessoes_encerradas). The "_dados" tables
-- are the database administrator's: the application role reaches them only
-- through their views, which let no condition of a query look at another
-- log-on's rows (security_barrier).

CREATE OR REPLACE FUNCTION torel.id_sessao() RETURNS varchar
LANGUAGE sql STABLE PARALLEL RESTRICTED AS $$ SELECT public.torel_id_sessao() $$;

-- Statement trigger of the "_dados" tables: before the first insert of a
-- log-on into the table, the rows whose server process no longer runs are
-- deleted. Only the process id is compared, so a live log-on never loses
-- rows. It runs with the rights of the tables' owner, as the log-on may not
-- touch the rows of another.
CREATE OR REPLACE FUNCTION torel.limpa_sessoes_encerradas() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_marca text := 'torel.limpo_' || TG_TABLE_SCHEMA || '_' || TG_TABLE_NAME;
BEGIN
  IF coalesce(current_setting(v_marca, true), '') <> torel.id_sessao() THEN
    EXECUTE format(
      'DELETE FROM %I.%I d WHERE pg_catalog.split_part(d.id_sessao, ''.'', 1)::integer NOT IN '
      '(SELECT a.pid FROM pg_catalog.pg_stat_get_activity(NULL) a WHERE a.pid IS NOT NULL)',
      TG_TABLE_SCHEMA, TG_TABLE_NAME);
    PERFORM set_config(v_marca, torel.id_sessao(), false);
  END IF;
  RETURN NULL;
END;
$$;

-- Makes an insert through the view of a "_dados" table write the log-on's
-- key computed once for the statement, and every column of the view as
-- given (the view's columns are the table's, less id_sessao). The key is the
-- one the view compares with, so an inserted row is always the log-on's own.
-- Called once by each such table's definition, after its view.
CREATE OR REPLACE FUNCTION torel.insercao_da_sessao(p_visao regclass) RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_esquema name;
  v_visao name;
  v_colunas text;
  v_valores text;
BEGIN
  SELECT n.nspname, c.relname INTO v_esquema, v_visao
    FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
   WHERE c.oid = p_visao;
  SELECT string_agg(quote_ident(a.attname), ', ' ORDER BY a.attnum),
         string_agg('NEW.' || quote_ident(a.attname), ', ' ORDER BY a.attnum)
    INTO v_colunas, v_valores
    FROM pg_attribute a
   WHERE a.attrelid = p_visao AND a.attnum > 0 AND NOT a.attisdropped;
  EXECUTE format(
    'CREATE RULE insere_na_sessao AS ON INSERT TO %I.%I DO INSTEAD '
    'INSERT INTO %I.%I (id_sessao, %s) VALUES ((SELECT torel.id_sessao()), %s) RETURNING %s',
    v_esquema, v_visao, v_esquema, v_visao || '_dados', v_colunas, v_valores, v_colunas);
END;
$$;
REVOKE ALL ON FUNCTION torel.insercao_da_sessao(regclass) FROM PUBLIC;
