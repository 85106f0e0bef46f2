-- Schema TOREL: the host's parameter rows, the selection work table, the
-- installation's settings, users with their companies and permissions, and
-- the user texts of database errors.

-- Rows that the host writes for the library before handing over its
-- connection: NAME "*BDE*" + parameter, C_VALUE the value, N_VALUE the
-- order. Private to the log-on (see 100_sessao.sql).
CREATE TABLE torel.torel_session_dados (
  id_sessao varchar(40)   NOT NULL DEFAULT torel.id_sessao(),
  name      varchar(100)  NOT NULL,
  c_value   varchar(4000),
  n_value   numeric
);
CREATE INDEX torel_session_dados_sessao ON torel.torel_session_dados (id_sessao);
CREATE TRIGGER torel_session_dados_limpeza BEFORE INSERT ON torel.torel_session_dados
  FOR EACH STATEMENT EXECUTE FUNCTION torel.limpa_sessoes_encerradas();

CREATE VIEW torel.torel_session WITH (security_barrier) AS
  SELECT name, c_value, n_value
    FROM torel.torel_session_dados
   WHERE id_sessao = torel.id_sessao()
  WITH LOCAL CHECK OPTION;

-- Key/value work table: a caller fills rows under one key and joins them in
-- its own SQL to pass a selection. Private to the log-on.
CREATE TABLE torel.clausula_in_dados (
  id_sessao varchar(40)  NOT NULL DEFAULT torel.id_sessao(),
  chave     numeric(10)  NOT NULL,
  numero    numeric,
  data      timestamp(0),
  caracter  varchar(4000)
);
CREATE INDEX clausula_in_dados_sessao ON torel.clausula_in_dados (id_sessao, chave);
CREATE TRIGGER clausula_in_dados_limpeza BEFORE INSERT ON torel.clausula_in_dados
  FOR EACH STATEMENT EXECUTE FUNCTION torel.limpa_sessoes_encerradas();

CREATE VIEW torel.clausula_in WITH (security_barrier) AS
  SELECT chave, numero, data, caracter
    FROM torel.clausula_in_dados
   WHERE id_sessao = torel.id_sessao()
  WITH LOCAL CHECK OPTION;

-- The installation's settings: one row, one column per setting (1 = on).
-- An installation without the row runs with every setting off.
CREATE TABLE torel.config_torel (
  ativa_cad_produto_suprimento numeric(1),
  validar_ean_produto          numeric(1)
);

-- Users of the system, by database log-on name in upper case (as Oracle
-- names users). CODIGO_EMPRESA_PADRAO is the company a log-on works in until
-- it selects another; an administrator may work in every company.
CREATE TABLE torel.usuario (
  usuario               varchar(30)  PRIMARY KEY CHECK (usuario = upper(usuario)),
  nome                  varchar(100) NOT NULL,
  codigo_empresa_padrao numeric(4),
  administrador         char(1)      NOT NULL DEFAULT 'N' CHECK (administrador IN ('S', 'N'))
);

-- Companies in which a user may work (torel.permissao_empresa).
CREATE TABLE torel.usuario_empresa (
  usuario        varchar(30) NOT NULL REFERENCES torel.usuario,
  codigo_empresa numeric(4)  NOT NULL,
  PRIMARY KEY (usuario, codigo_empresa)
);

-- What a user may not do in a program of the host: 1 in NO_INSERT,
-- NO_UPDATE or NO_DELETE denies it, null allows it. A row without PROGRAMA
-- holds for every program the user has no row of its own for.
CREATE TABLE torel.permissao_programa (
  id_permissao_programa numeric(10) PRIMARY KEY,
  usuario               varchar(30) NOT NULL REFERENCES torel.usuario,
  programa              numeric(6),
  no_insert             numeric(1) CHECK (no_insert IN (0, 1)),
  no_update             numeric(1) CHECK (no_update IN (0, 1)),
  no_delete             numeric(1) CHECK (no_delete IN (0, 1))
);
CREATE UNIQUE INDEX permissao_programa_usuario
  ON torel.permissao_programa (usuario, coalesce(programa, -1));
CREATE SEQUENCE torel.sq_permissao_programa;

-- User texts of database errors (torel.pkg_erro__mensagem_erro): PADRAO is
-- a LIKE pattern matched against the raw message without regard to case;
-- the lowest ORDEM among the matching rows gives the text shown.
CREATE TABLE torel.mensagem_erro (
  id_mensagem_erro numeric(10)   PRIMARY KEY,
  ordem            numeric(6)    NOT NULL,
  padrao           varchar(400)  NOT NULL,
  mensagem         varchar(2000) NOT NULL
);
CREATE SEQUENCE torel.sq_mensagem_erro;

-- The errors that users meet: each as PostgreSQL words it and as Oracle
-- numbers it.
INSERT INTO torel.mensagem_erro (id_mensagem_erro, ordem, padrao, mensagem)
SELECT nextval('torel.sq_mensagem_erro'), t.ordem, t.padrao, t.mensagem
  FROM (VALUES
    (10, '%duplicate key value violates unique constraint%',
         'Registro já cadastrado. Verifique os dados informados.'),
    (11, 'ORA-00001%',
         'Registro já cadastrado. Verifique os dados informados.'),
    (20, '%update or delete on table % violates foreign key constraint%',
         'O registro não pode ser excluído ou alterado: existem outros registros que dependem dele.'),
    (21, 'ORA-02292%',
         'O registro não pode ser excluído ou alterado: existem outros registros que dependem dele.'),
    (30, '%insert or update on table % violates foreign key constraint%',
         'Registro relacionado não encontrado. Verifique os códigos informados.'),
    (31, 'ORA-02291%',
         'Registro relacionado não encontrado. Verifique os códigos informados.'),
    (40, '%violates not-null constraint%',
         'Existe um campo obrigatório não preenchido. Verifique os dados informados.'),
    (41, 'ORA-01400%',
         'Existe um campo obrigatório não preenchido. Verifique os dados informados.'),
    (50, '%value too long for type%',
         'Um dos valores informados é maior que o tamanho permitido para o campo.'),
    (51, 'ORA-12899%',
         'Um dos valores informados é maior que o tamanho permitido para o campo.'),
    (60, '%numeric field overflow%',
         'Um dos valores numéricos informados é maior que o permitido para o campo.'),
    (61, 'ORA-01438%',
         'Um dos valores numéricos informados é maior que o permitido para o campo.'),
    (70, '%violates check constraint%',
         'Um dos valores informados não é permitido para o campo.'),
    (71, 'ORA-02290%',
         'Um dos valores informados não é permitido para o campo.'),
    (80, '%could not obtain lock%',
         'O registro está em uso por outro usuário. Aguarde e tente novamente.'),
    (81, '%deadlock detected%',
         'O registro está em uso por outro usuário. Aguarde e tente novamente.'),
    (82, 'ORA-00054%',
         'O registro está em uso por outro usuário. Aguarde e tente novamente.'),
    (83, 'ORA-00060%',
         'O registro está em uso por outro usuário. Aguarde e tente novamente.'),
    (90, '%invalid input syntax for type%',
         'Valor inválido. Verifique os dados informados.'),
    (91, 'ORA-01722%',
         'Valor inválido. Verifique os dados informados.'),
    (100, '%division by zero%',
         'Divisão por zero no cálculo. Verifique os valores informados.'),
    (101, 'ORA-01476%',
         'Divisão por zero no cálculo. Verifique os valores informados.'),
    (110, '%server closed the connection%',
         'A conexão com o banco de dados foi perdida. Entre novamente no sistema.'),
    (111, '%no connection to the server%',
         'A conexão com o banco de dados foi perdida. Entre novamente no sistema.'),
    (112, 'ORA-03113%',
         'A conexão com o banco de dados foi perdida. Entre novamente no sistema.'),
    (113, 'ORA-03114%',
         'A conexão com o banco de dados foi perdida. Entre novamente no sistema.')
  ) AS t (ordem, padrao, mensagem)
 ORDER BY t.ordem;
