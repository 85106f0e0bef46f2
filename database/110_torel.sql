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
   WHERE id_sessao = (SELECT torel.id_sessao())
  WITH LOCAL CHECK OPTION;
SELECT torel.insercao_da_sessao('torel.torel_session');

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
   WHERE id_sessao = (SELECT torel.id_sessao())
  WITH LOCAL CHECK OPTION;
SELECT torel.insercao_da_sessao('torel.clausula_in');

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

-- The errors that users meet. A server's refusal reaches the routine as
-- "SQLSTATE <code>: <server's text>", and its class decides (the rows of
-- ORDEM below 100); the texts as PostgreSQL words them and as Oracle numbers
-- them cover a refusal that reaches the routine inside another message. Each
-- text says what happened and what to do.
INSERT INTO torel.mensagem_erro (id_mensagem_erro, ordem, padrao, mensagem)
SELECT nextval('torel.sq_mensagem_erro'), t.ordem, t.padrao, t.mensagem
  FROM (VALUES
    (0, '%password authentication failed%',
        'O banco de dados recusou o usuário ou a senha da conexão. Peça ao responsável pelo sistema que confira a configuração.'),
    (1, 'SQLSTATE 23505:%', 'Registro já cadastrado. Verifique os dados informados.'),
    (2, 'SQLSTATE 23503:%update or delete on table%',
        'O registro não pode ser excluído ou alterado: existem outros registros que dependem dele.'),
    (3, 'SQLSTATE 23503:%', 'Registro relacionado não encontrado. Verifique os códigos informados.'),
    (4, 'SQLSTATE 23502:%', 'Existe um campo obrigatório não preenchido. Verifique os dados informados.'),
    (5, 'SQLSTATE 23514:%', 'Um dos valores informados não é permitido para o campo.'),
    (6, 'SQLSTATE 22001:%', 'Um dos valores informados é maior que o tamanho permitido para o campo.'),
    (7, 'SQLSTATE 22003:%', 'Um dos valores numéricos informados é maior que o permitido para o campo.'),
    (8, 'SQLSTATE 22P02:%', 'Valor inválido. Verifique os dados informados.'),
    (9, 'SQLSTATE 22012:%', 'Divisão por zero no cálculo. Verifique os valores informados.'),
    (10, 'SQLSTATE 22007:%', 'Data inválida. Verifique as datas informadas.'),
    (19, 'SQLSTATE 22008:%', 'Data inválida. Verifique as datas informadas.'),
    (11, 'SQLSTATE 42501:%',
         'Você não tem permissão para esta operação no banco de dados: nada foi gravado. Peça ao responsável pelo sistema que libere o acesso.'),
    (12, 'SQLSTATE 25006:%',
         'A operação tentou gravar dados onde só é permitido consultar e foi recusada: nada foi gravado. Verifique o critério informado.'),
    (13, 'SQLSTATE 55P03:%', 'O registro está em uso por outro usuário. Aguarde e tente novamente.'),
    (14, 'SQLSTATE 40P01:%', 'O registro está em uso por outro usuário. Aguarde e tente novamente.'),
    (15, 'SQLSTATE 57014:%',
         'A operação foi interrompida antes de terminar (cancelada ou demorou mais que o permitido): nada foi gravado. Tente novamente.'),
    (16, 'SQLSTATE 08%', 'A conexão com o banco de dados foi perdida. Entre novamente no sistema.'),
    (17, 'SQLSTATE 57P%', 'A conexão com o banco de dados foi perdida. Entre novamente no sistema.'),
    (18, 'SQLSTATE 42601:%', 'O comando tem um erro de escrita. Verifique o critério informado.'),
    (110, '%duplicate key value violates unique constraint%',
         'Registro já cadastrado. Verifique os dados informados.'),
    (111, 'ORA-00001%',
         'Registro já cadastrado. Verifique os dados informados.'),
    (120, '%update or delete on table % violates foreign key constraint%',
         'O registro não pode ser excluído ou alterado: existem outros registros que dependem dele.'),
    (121, 'ORA-02292%',
         'O registro não pode ser excluído ou alterado: existem outros registros que dependem dele.'),
    (130, '%insert or update on table % violates foreign key constraint%',
         'Registro relacionado não encontrado. Verifique os códigos informados.'),
    (131, 'ORA-02291%',
         'Registro relacionado não encontrado. Verifique os códigos informados.'),
    (140, '%violates not-null constraint%',
         'Existe um campo obrigatório não preenchido. Verifique os dados informados.'),
    (141, 'ORA-01400%',
         'Existe um campo obrigatório não preenchido. Verifique os dados informados.'),
    (150, '%value too long for type%',
         'Um dos valores informados é maior que o tamanho permitido para o campo.'),
    (151, 'ORA-12899%',
         'Um dos valores informados é maior que o tamanho permitido para o campo.'),
    (160, '%numeric field overflow%',
         'Um dos valores numéricos informados é maior que o permitido para o campo.'),
    (161, 'ORA-01438%',
         'Um dos valores numéricos informados é maior que o permitido para o campo.'),
    (170, '%violates check constraint%',
         'Um dos valores informados não é permitido para o campo.'),
    (171, 'ORA-02290%',
         'Um dos valores informados não é permitido para o campo.'),
    (180, '%could not obtain lock%',
         'O registro está em uso por outro usuário. Aguarde e tente novamente.'),
    (181, '%deadlock detected%',
         'O registro está em uso por outro usuário. Aguarde e tente novamente.'),
    (182, 'ORA-00054%',
         'O registro está em uso por outro usuário. Aguarde e tente novamente.'),
    (183, 'ORA-00060%',
         'O registro está em uso por outro usuário. Aguarde e tente novamente.'),
    (184, '%canceling statement due to lock timeout%',
         'O registro está em uso por outro usuário. Aguarde e tente novamente.'),
    (185, '%canceling statement due to%',
         'A operação foi interrompida antes de terminar (cancelada ou demorou mais que o permitido): nada foi gravado. Tente novamente.'),
    (186, 'ORA-01013%',
         'A operação foi interrompida antes de terminar (cancelada ou demorou mais que o permitido): nada foi gravado. Tente novamente.'),
    (190, '%invalid input syntax for type%',
         'Valor inválido. Verifique os dados informados.'),
    (191, 'ORA-01722%',
         'Valor inválido. Verifique os dados informados.'),
    (195, '%permission denied for%',
         'Você não tem permissão para esta operação no banco de dados: nada foi gravado. Peça ao responsável pelo sistema que libere o acesso.'),
    (196, 'ORA-01031%',
         'Você não tem permissão para esta operação no banco de dados: nada foi gravado. Peça ao responsável pelo sistema que libere o acesso.'),
    (197, '%in a read-only transaction%',
         'A operação tentou gravar dados onde só é permitido consultar e foi recusada: nada foi gravado. Verifique o critério informado.'),
    (200, '%division by zero%',
         'Divisão por zero no cálculo. Verifique os valores informados.'),
    (201, 'ORA-01476%',
         'Divisão por zero no cálculo. Verifique os valores informados.'),
    (210, '%server closed the connection%',
         'A conexão com o banco de dados foi perdida. Entre novamente no sistema.'),
    (211, '%no connection to the server%',
         'A conexão com o banco de dados foi perdida. Entre novamente no sistema.'),
    (212, '%terminating connection%',
         'A conexão com o banco de dados foi perdida. Entre novamente no sistema.'),
    (213, '%connection to server%failed%',
         'Não foi possível conectar ao banco de dados. Tente novamente; se o erro continuar, avise o responsável pelo sistema.'),
    (214, 'ORA-03113%',
         'A conexão com o banco de dados foi perdida. Entre novamente no sistema.'),
    (215, 'ORA-03114%',
         'A conexão com o banco de dados foi perdida. Entre novamente no sistema.')
  ) AS t (ordem, padrao, mensagem)
 ORDER BY t.ordem;
