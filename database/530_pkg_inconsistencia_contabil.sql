-- Package TOREL_FIS.PKG_INCONSISTENCIA_CONTABIL: the inconsistencies of an
-- accounting run of the log-on.
--
-- While the accounting routines run they register each inconsistency they
-- meet (registra); when the run fails with a CTB_ONLINE error, the error
-- window records them (grava_inconsistencia) into
-- torel_fis.inconsistencia_contabilizacao, lists them, resets the run's
-- state (zera_inconsistencia) and empties that table. Everything is private
-- to the log-on. The registered rows are table rows: a routine registers
-- them outside the transaction that it then fails, or they are undone with it.

-- Registers one inconsistency of the current run.
CREATE OR REPLACE FUNCTION torel_fis.pkg_inconsistencia_contabil__registra(
  p_codigo_empresa numeric,
  p_data           timestamp,
  p_chave          numeric,
  p_especie        text,
  p_documento      text,
  p_descricao_erro text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO torel_fis.inconsistencia_pendente
         (codigo_empresa, data, chave, especie, documento, descricao_erro)
  VALUES (p_codigo_empresa, p_data, p_chave, p_especie, p_documento, p_descricao_erro);
END;
$$;

-- Moves the run's registered inconsistencies into
-- torel_fis.inconsistencia_contabilizacao, in the order they were met.
CREATE OR REPLACE FUNCTION torel_fis.pkg_inconsistencia_contabil__grava_inconsistencia() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO torel_fis.inconsistencia_contabilizacao
         (codigo_empresa, data, chave, especie, documento, descricao_erro)
  SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
    FROM torel_fis.inconsistencia_pendente;
  DELETE FROM torel_fis.inconsistencia_pendente;
END;
$$;

-- Forgets what the run registered and has not been recorded. The recorded
-- rows stay: the caller deletes them itself.
CREATE OR REPLACE FUNCTION torel_fis.pkg_inconsistencia_contabil__zera_inconsistencia() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM torel_fis.inconsistencia_pendente;
END;
$$;
