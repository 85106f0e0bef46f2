-- Schema TOREL_FIS: companies and the accounting inconsistencies.

-- The plant's companies: code, corporate name, logo (a bitmap).
CREATE TABLE torel_fis.empresa (
  codigo_empresa numeric(4)   PRIMARY KEY,
  razao_social   varchar(100) NOT NULL,
  logotipo       bytea
);

-- Inconsistencies of a failed accounting run, as the error window lists
-- them. Private to the log-on (see 100_sessao.sql): filled by
-- torel_fis.pkg_inconsistencia_contabil__grava_inconsistencia and emptied by
-- the caller.
CREATE TABLE torel_fis.inconsistencia_contabilizacao_dados (
  id_sessao      varchar(40)   NOT NULL DEFAULT torel.id_sessao(),
  codigo_empresa numeric(4),
  data           timestamp(0),
  chave          numeric,
  especie        varchar(30),
  documento      varchar(60),
  descricao_erro varchar(4000)
);
CREATE INDEX inconsistencia_contabilizacao_dados_sessao
  ON torel_fis.inconsistencia_contabilizacao_dados (id_sessao);
CREATE TRIGGER inconsistencia_contabilizacao_dados_limpeza
  BEFORE INSERT ON torel_fis.inconsistencia_contabilizacao_dados
  FOR EACH STATEMENT EXECUTE FUNCTION torel.limpa_sessoes_encerradas();

CREATE VIEW torel_fis.inconsistencia_contabilizacao WITH (security_barrier) AS
  SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
    FROM torel_fis.inconsistencia_contabilizacao_dados
   WHERE id_sessao = (SELECT torel.id_sessao())
  WITH LOCAL CHECK OPTION;
SELECT torel.insercao_da_sessao('torel_fis.inconsistencia_contabilizacao');

-- Inconsistencies that the accounting routines met during the current run
-- of the log-on, not yet recorded: the state that grava_inconsistencia
-- records and zera_inconsistencia resets. Private to the log-on.
CREATE TABLE torel_fis.inconsistencia_pendente_dados (
  id_sessao      varchar(40)   NOT NULL DEFAULT torel.id_sessao(),
  codigo_empresa numeric(4),
  data           timestamp(0),
  chave          numeric,
  especie        varchar(30),
  documento      varchar(60),
  descricao_erro varchar(4000)
);
CREATE INDEX inconsistencia_pendente_dados_sessao
  ON torel_fis.inconsistencia_pendente_dados (id_sessao);
CREATE TRIGGER inconsistencia_pendente_dados_limpeza
  BEFORE INSERT ON torel_fis.inconsistencia_pendente_dados
  FOR EACH STATEMENT EXECUTE FUNCTION torel.limpa_sessoes_encerradas();

CREATE VIEW torel_fis.inconsistencia_pendente WITH (security_barrier) AS
  SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
    FROM torel_fis.inconsistencia_pendente_dados
   WHERE id_sessao = (SELECT torel.id_sessao())
  WITH LOCAL CHECK OPTION;
SELECT torel.insercao_da_sessao('torel_fis.inconsistencia_pendente');
