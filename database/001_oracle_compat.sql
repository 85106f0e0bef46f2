-- What the driver's translation of Oracle statements relies on, beyond
-- orafce. Names are qualified: the functions run under the session's
-- search path, where orafce's schema comes first.

-- The log-on's key, "pid.start-in-microseconds": the server process id
-- followed by the moment the process started, so that a process id the
-- server reuses later is another key. The server shows a process's start
-- only to its own log-on role, not to the application role taken
-- afterwards: it is read with the rights of torel_admin, which reads the
-- server's activity (scripts/pg).
CREATE OR REPLACE FUNCTION public.torel_id_sessao_calculada() RETURNS varchar
LANGUAGE sql STABLE PARALLEL RESTRICTED SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT pg_backend_pid()::text || '.' || (EXTRACT(epoch FROM a.backend_start) * 1000000)::bigint::text
    FROM pg_stat_get_activity(pg_backend_pid()) a
$$;
ALTER FUNCTION public.torel_id_sessao_calculada() OWNER TO torel_admin;

-- Each log-on's state, by server process: its key, kept when it takes the
-- application role (torel_set_role), and its current company and program
-- (TOREL.PKG_TOREL). Only the system's routines write it; the application
-- role reads it through them and cannot set it with a statement of its own.
-- Like any row, a change made inside a transaction that is rolled back is
-- undone with it.
CREATE TABLE public.torel_estado_logon (
  pid       integer PRIMARY KEY,
  id_sessao varchar(40) NOT NULL,
  empresa   numeric,
  programa  numeric
);
ALTER TABLE public.torel_estado_logon OWNER TO torel_admin;
REVOKE ALL ON public.torel_estado_logon FROM PUBLIC;

-- The current log-on's row, made when missing; a row left by an ended
-- process of the same id, and the rows of every ended process, go first.
CREATE OR REPLACE FUNCTION public.torel_estado_logon_atual() RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_id varchar := public.torel_id_sessao_calculada();
BEGIN
  IF NOT EXISTS (SELECT FROM public.torel_estado_logon e WHERE e.pid = pg_backend_pid() AND e.id_sessao = v_id) THEN
    DELETE FROM public.torel_estado_logon e
     WHERE e.pid = pg_backend_pid()
        OR e.pid NOT IN (SELECT a.pid FROM pg_stat_get_activity(NULL) a WHERE a.pid IS NOT NULL);
    INSERT INTO public.torel_estado_logon (pid, id_sessao) VALUES (pg_backend_pid(), v_id);
  END IF;
  RETURN pg_backend_pid();
END;
$$;
ALTER FUNCTION public.torel_estado_logon_atual() OWNER TO torel_admin;
REVOKE ALL ON FUNCTION public.torel_estado_logon_atual() FROM PUBLIC;

-- The current log-on's key: the one kept for its process, or else computed.
-- Queries read it row by row, as they read the state and the clock below:
-- these routines take no setting of their own (what they name is
-- qualified) and computing the key costs more than a row is worth.
CREATE OR REPLACE FUNCTION public.torel_id_sessao() RETURNS varchar
LANGUAGE sql STABLE PARALLEL RESTRICTED SECURITY DEFINER AS $$
  SELECT coalesce((SELECT e.id_sessao FROM public.torel_estado_logon e
                    WHERE e.pid OPERATOR(pg_catalog.=) pg_catalog.pg_backend_pid()),
                  public.torel_id_sessao_calculada())
$$;
ALTER FUNCTION public.torel_id_sessao() OWNER TO torel_admin;

-- The clock of a log-on under test: the database's administrator stops it
-- at a moment (fixo) or shifts it (deslocamento_segundos) for one log-on, so
-- that checks of the client's clock against the server's can be tried
-- exactly. The application role neither reads nor writes it.
CREATE TABLE public.torel_relogio (
  id_sessao varchar(40) PRIMARY KEY,
  fixo timestamp(0) without time zone,
  deslocamento_segundos double precision NOT NULL DEFAULT 0
);
ALTER TABLE public.torel_relogio OWNER TO torel_admin;
REVOKE ALL ON public.torel_relogio FROM PUBLIC;

-- SYSDATE: the server's clock in whole seconds, or the log-on's clock under
-- test.
CREATE OR REPLACE FUNCTION public.torel_sysdate() RETURNS timestamp(0) without time zone
LANGUAGE sql STABLE PARALLEL RESTRICTED SECURITY DEFINER AS $$
  SELECT pg_catalog.date_trunc('second', coalesce(r.fixo, pg_catalog.statement_timestamp()::pg_catalog.timestamp))
         OPERATOR(pg_catalog.+) pg_catalog.make_interval(secs => coalesce(r.deslocamento_segundos, 0))
    FROM (SELECT 1) agora
    LEFT JOIN public.torel_relogio r ON r.id_sessao OPERATOR(pg_catalog.=) public.torel_id_sessao()
$$;
ALTER FUNCTION public.torel_sysdate() OWNER TO torel_admin;

-- The text Oracle gives a value where it expects a text (||, UPPER, LOWER,
-- LIKE, WM_CONCAT): numbers without trailing zeros and without the zero
-- before the decimal separator, which is the comma of the plants' national
-- settings (0.5 is ",5", 1.6 is "1,6"), CHAR with its blanks.
CREATE OR REPLACE FUNCTION public.torel_char(v text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v $$;

CREATE OR REPLACE FUNCTION public.torel_char(v character) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT pg_catalog.concat(v) $$;

CREATE OR REPLACE FUNCTION public.torel_char(v numeric) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT pg_catalog.translate(pg_catalog.regexp_replace(pg_catalog.trim_scale(v)::text, '^(-?)0\.', '\1.'), '.', ',')
$$;

CREATE OR REPLACE FUNCTION public.torel_char(v double precision) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT public.torel_char(v::numeric) $$;

CREATE OR REPLACE FUNCTION public.torel_char(v bigint) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v::text $$;

CREATE OR REPLACE FUNCTION public.torel_char(v integer) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT v::text $$;

-- A date as Oracle writes it by the log-on's date format (the national
-- settings' one when the session set none), so that a search on the text
-- of a date column ("/03/2024") finds what it finds on the product's server.
CREATE OR REPLACE FUNCTION public.torel_char(v timestamp without time zone) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT pg_catalog.to_char(v, COALESCE(NULLIF(pg_catalog.current_setting('orafce.nls_date_format', true), ''),
                                        'DD/MM/YYYY HH24:MI:SS'))
$$;

CREATE OR REPLACE FUNCTION public.torel_char(v anyelement) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$ SELECT v::text $$;

-- UPDATE DUAL SET DUMMY = DUMMY: Oracle reports the one row of DUAL as
-- changed; here the row is reported and nothing is written or locked.
CREATE OR REPLACE FUNCTION public.torel_dual_unchanged() RETURNS trigger
LANGUAGE plpgsql AS $$ BEGIN RETURN NEW; END $$;

CREATE TRIGGER torel_dual_unchanged INSTEAD OF UPDATE ON oracle.dual
  FOR EACH ROW EXECUTE FUNCTION public.torel_dual_unchanged();
GRANT UPDATE ON oracle.dual TO PUBLIC;

-- Password-protected roles (SET ROLE name IDENTIFIED BY password), as the
-- product's database has them. The application role TOREL_USER (the
-- server's role torel_user) holds the rights on the system's schemas; the
-- plant's users log on as ordinary roles without rights of their own and
-- take the application role with its password, through torel_set_role.
-- The server lets a log-on take only a role it is a member of, so the check
-- makes the log-on a member for the one transaction of its SET ROLE: the
-- membership is taken back when that transaction ends, and no other log-on
-- ever sees it. torel_admin (made with the other roles by scripts/pg) owns
-- the check and the passwords and may grant the application role; nobody
-- logs on as it. The passwords are salted SHA-256 digests that no session
-- reads; the installation registers one with torel_define_role, as the
-- database's administrator.
CREATE TABLE public.torel_role_password (
  role_name text PRIMARY KEY,
  salt text NOT NULL,
  digest text NOT NULL
);
ALTER TABLE public.torel_role_password OWNER TO torel_admin;
REVOKE ALL ON public.torel_role_password FROM PUBLIC;

CREATE OR REPLACE FUNCTION public.torel_define_role(role_name text, password text) RETURNS void
LANGUAGE sql AS $$
  INSERT INTO public.torel_role_password AS r (role_name, salt, digest)
  SELECT role_name, s, pg_catalog.encode(pg_catalog.sha256(pg_catalog.convert_to(s || password, 'UTF8')), 'hex')
    FROM (SELECT pg_catalog.md5(pg_catalog.random()::text || pg_catalog.clock_timestamp()::text) AS s) salt
  ON CONFLICT ON CONSTRAINT torel_role_password_pkey DO UPDATE SET salt = excluded.salt, digest = excluded.digest
$$;
REVOKE ALL ON FUNCTION public.torel_define_role(text, text) FROM PUBLIC;

-- The memberships torel_set_role granted in the current transaction; each
-- is taken back when the transaction commits (and goes with it when it
-- rolls back).
CREATE TABLE public.torel_role_grant (
  role_name name NOT NULL,
  member name NOT NULL
);
ALTER TABLE public.torel_role_grant OWNER TO torel_admin;
REVOKE ALL ON public.torel_role_grant FROM PUBLIC;

CREATE OR REPLACE FUNCTION public.torel_role_grant_end() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  EXECUTE format('REVOKE %I FROM %I', NEW.role_name, NEW.member);
  DELETE FROM public.torel_role_grant g WHERE g.role_name = NEW.role_name AND g.member = NEW.member;
  RETURN NULL;
END
$$;
ALTER FUNCTION public.torel_role_grant_end() OWNER TO torel_admin;

CREATE CONSTRAINT TRIGGER torel_role_grant_end AFTER INSERT ON public.torel_role_grant
  DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION public.torel_role_grant_end();

-- Checks the password of the role and makes the log-on a member of it until
-- the transaction ends, and keeps the log-on's key for its process; gives
-- the server's name of the role, for the
-- caller's set_config('role', ...) in the same statement (the server takes
-- no SET ROLE inside a function that runs with its owner's rights). A log-on
-- that administers the database is refused: the application never runs so.
CREATE OR REPLACE FUNCTION public.torel_set_role(role_name text, password text) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  r public.torel_role_password;
  server_role name := lower(role_name);
BEGIN
  IF (SELECT a.rolsuper FROM pg_roles a WHERE a.rolname = session_user) THEN
    RAISE EXCEPTION USING ERRCODE = '42501',
      MESSAGE = format('ORA-01031: insufficient privileges (%s administers the database; '
                       'the application logs on as an ordinary user)', session_user);
  END IF;
  SELECT * INTO r FROM public.torel_role_password p WHERE p.role_name = torel_set_role.role_name;
  IF NOT FOUND OR NOT EXISTS (SELECT FROM pg_roles a WHERE a.rolname = server_role) THEN
    RAISE EXCEPTION USING ERRCODE = '42704',
      MESSAGE = format('ORA-01924: role ''%s'' not granted or does not exist', role_name);
  END IF;
  IF password IS NULL OR encode(sha256(convert_to(r.salt || password, 'UTF8')), 'hex') <> r.digest THEN
    RAISE EXCEPTION USING ERRCODE = '28P01',
      MESSAGE = format('ORA-01979: missing or invalid password for role ''%s''', role_name);
  END IF;
  IF NOT pg_has_role(session_user, server_role, 'MEMBER') THEN
    EXECUTE format('GRANT %I TO %I', server_role, session_user);
    INSERT INTO public.torel_role_grant (role_name, member) VALUES (server_role, session_user);
  END IF;
  PERFORM public.torel_estado_logon_atual();
  RETURN server_role;
END
$$;
ALTER FUNCTION public.torel_set_role(text, text) OWNER TO torel_admin;

-- A date minus a date is Oracle's number of days, fractions of a day
-- included; PostgreSQL's own operator gives an interval. The session's
-- search path puts this schema before pg_catalog.
CREATE OR REPLACE FUNCTION public.torel_days_between(a timestamp without time zone, b timestamp without time zone)
RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT EXTRACT(epoch FROM a OPERATOR(pg_catalog.-) b) OPERATOR(pg_catalog./) 86400
$$;

CREATE OPERATOR public.- (LEFTARG = timestamp without time zone, RIGHTARG = timestamp without time zone,
                          FUNCTION = public.torel_days_between);
-- orafce's own date minus date subtracts timestamps for an interval: it
-- keeps PostgreSQL's operator.
ALTER FUNCTION oracle.subtract(oracle.date, oracle.date) SET search_path = pg_catalog;

-- GREATEST and LEAST as Oracle's: NULL when any argument is NULL.
CREATE OR REPLACE FUNCTION public.torel_greatest(VARIADIC v anycompatiblearray) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN pg_catalog.array_position(v, NULL) IS NULL THEN (SELECT pg_catalog.max(x) FROM pg_catalog.unnest(v) x) END
$$;

CREATE OR REPLACE FUNCTION public.torel_least(VARIADIC v anycompatiblearray) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN pg_catalog.array_position(v, NULL) IS NULL THEN (SELECT pg_catalog.min(x) FROM pg_catalog.unnest(v) x) END
$$;

-- REPLACE as Oracle's: a NULL (or empty) replacement removes what is
-- searched, a NULL search leaves the text as it is.
CREATE OR REPLACE FUNCTION public.torel_replace(v text, search text, replacement text DEFAULT NULL) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN search IS NULL THEN v ELSE pg_catalog.replace(v, search, COALESCE(replacement, '')) END
$$;

-- A date read with a year of two digits (format RR or RRRR, read as YYYY)
-- in the century of Oracle's rule: 00-49 in the current century when the
-- current year ends in 00-49, else in the next one; 50-99 in the previous
-- century when the current year ends in 00-49, else in the current one.
CREATE OR REPLACE FUNCTION public.torel_rr(d oracle.date) RETURNS oracle.date
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN y >= 100 THEN d
              ELSE d + pg_catalog.make_interval(years => now_year / 100 * 100 - CASE
                     WHEN y < 50 AND now_year % 100 >= 50 THEN -100
                     WHEN y >= 50 AND now_year % 100 < 50 THEN 100
                     ELSE 0 END)
         END
    FROM (SELECT pg_catalog.date_part('year', d)::int AS y,
                 pg_catalog.date_part('year', public.torel_sysdate())::int AS now_year) p
$$;

-- Where Oracle takes a whole number it takes any number and drops the
-- fraction; an exact division (7/2) is such a number.
CREATE OR REPLACE FUNCTION public.lpad(v text, n numeric, fill text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT pg_catalog.lpad(v, pg_catalog.trunc(n)::int, fill) $$;

CREATE OR REPLACE FUNCTION public.rpad(v text, n numeric, fill text DEFAULT ' ') RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT pg_catalog.rpad(v, pg_catalog.trunc(n)::int, fill) $$;

CREATE OR REPLACE FUNCTION public.round(v numeric, places numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT pg_catalog.round(v, pg_catalog.trunc(places)::int) $$;

CREATE OR REPLACE FUNCTION public.trunc(v numeric, places numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT pg_catalog.trunc(v, pg_catalog.trunc(places)::int) $$;
