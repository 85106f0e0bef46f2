-- Schema TOREL_MAT: the integration web services the product registry
-- publishes to, their resources, and the log of every call.

-- One row per configured API, found by NOME (compared in upper case). A
-- resource of an API without URL counts as not enabled. USUARIO and SENHA
-- are the API's basic-authentication credentials.
CREATE TABLE torel_mat.integracao_api (
  id_integracao_api numeric(10)  PRIMARY KEY,
  nome              varchar(100) NOT NULL,
  url               varchar(500),
  usuario           varchar(100),
  senha             varchar(100)
);
CREATE SEQUENCE torel_mat.sq_integracao_api;

-- The API's password, for the client that calls the service: the
-- application role reads no other way to it. A read-only transaction (what
-- a user types as a criterion runs in one) is refused.
CREATE OR REPLACE FUNCTION torel_mat.senha_integracao_api(p_id_integracao_api numeric) RETURNS varchar
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  IF current_setting('transaction_read_only') = 'on' THEN
    RAISE EXCEPTION USING ERRCODE = '42501',
      MESSAGE = 'A senha da integração não é lida por uma consulta somente de leitura.';
  END IF;
  RETURN (SELECT a.senha FROM torel_mat.integracao_api a WHERE a.id_integracao_api = p_id_integracao_api);
END;
$$;
ALTER FUNCTION torel_mat.senha_integracao_api(numeric) OWNER TO torel_admin;

-- One row per resource of an API ("Produtos", "Familia"). STORED_PROCEDURE
-- is the service path appended to the API's URL; PONTEIRO_INTEGRACAO and
-- ULTIMA_MENSAGEM tell when the last call was logged and how it went.
CREATE TABLE torel_mat.integracao_recurso (
  id_integracao_recurso numeric(10)  PRIMARY KEY,
  id_integracao_api     numeric(10)  NOT NULL REFERENCES torel_mat.integracao_api,
  nome_recurso          varchar(100) NOT NULL,
  stored_procedure      varchar(200),
  frequencia            numeric(10),
  id_job                numeric(10),
  ponteiro_integracao   timestamp(0),
  ultima_mensagem       varchar(4000),
  resolve_automatico    numeric(1)
);
CREATE INDEX integracao_recurso_api ON torel_mat.integracao_recurso (id_integracao_api);
CREATE SEQUENCE torel_mat.sq_integracao_recurso;

-- One row per call. RESOLVE_INTEGRACAO is 1 for a failed call still to be
-- resolved, 0 otherwise; ID_RESOLVE_INTEGRACAO names the later call that
-- resolved it. CHAVE is the published record's code.
CREATE TABLE torel_mat.integracao_log (
  id_integracao_log     numeric(10)  PRIMARY KEY,
  id_integracao_recurso numeric(10)  NOT NULL REFERENCES torel_mat.integracao_recurso,
  timestamp_log         timestamp(0) NOT NULL,
  identificador         varchar(100),
  chave                 varchar(100),
  situacao              varchar(100),
  json_envio            text,
  json_retorno          text,
  mensagem_retorno      text,
  resolve_integracao    numeric(1)   NOT NULL DEFAULT 0 CHECK (resolve_integracao IN (0, 1)),
  id_resolve_integracao numeric(10)  REFERENCES torel_mat.integracao_log
);
CREATE INDEX integracao_log_pendentes
  ON torel_mat.integracao_log (id_integracao_recurso, identificador, chave, resolve_integracao);
CREATE SEQUENCE torel_mat.sq_integracao_log;

-- The material's columns that a product published from its material carries.
ALTER TABLE torel_mat.material
  ADD COLUMN codigo_almoxarifado numeric(10),
  ADD COLUMN codigo_familia      numeric(10),
  ADD COLUMN codigo_grupo        numeric(10);
