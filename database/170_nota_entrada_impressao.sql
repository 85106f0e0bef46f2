-- What the entry-note print layouts read besides the note and its items:
-- clients, payable titles, postal codes and cities, carriers, rural
-- properties, fiscal classes, and the sales parameters of a company.

-- Clients of the plant (TOREL_FIN), each one entity.
CREATE TABLE torel_fin.cliente (
  codigo_cliente numeric(10) PRIMARY KEY,
  id_entidade    numeric(10) NOT NULL REFERENCES torel_ven.entidade
);
CREATE SEQUENCE torel_fin.sq_cliente;

-- Kinds of title; CODIGO_ESPECIE 'TIT' for the payables of a note.
CREATE TABLE torel_fin.especie_titulo (
  sequencial_especie_titulo numeric(10) PRIMARY KEY,
  codigo_especie            varchar(5)  NOT NULL,
  descricao                 varchar(60)
);
CREATE SEQUENCE torel_fin.sq_especie_titulo;

-- Payable titles, the instalments of an entry note among them.
CREATE TABLE torel_fin.titulo_pagar (
  sequencial_titulo_pagar   numeric(10)  PRIMARY KEY,
  sequencial_nota_entrada   numeric(10)  REFERENCES torel_mat.nota_entrada,
  sequencial_especie_titulo numeric(10)  NOT NULL REFERENCES torel_fin.especie_titulo,
  numero_titulo             varchar(20)  NOT NULL,
  data_vencimento           timestamp(0) NOT NULL,
  valor                     numeric(15,2) NOT NULL
);
CREATE INDEX titulo_pagar_nota ON torel_fin.titulo_pagar (sequencial_nota_entrada);
CREATE SEQUENCE torel_fin.sq_titulo_pagar;

CREATE TABLE torel_fin.cidade (
  id_cidade numeric(10)  PRIMARY KEY,
  nome      varchar(60)  NOT NULL,
  uf        char(2)      NOT NULL
);

-- Postal codes ("78750-000") and the city of each.
CREATE TABLE torel_fin.cep (
  cep           varchar(9)  PRIMARY KEY,
  codigo_cidade numeric(10) REFERENCES torel_fin.cidade
);

-- Carriers; RAZAO_SOCIAL 'PROPRIO' is the plant's own fleet.
CREATE TABLE torel_ven.transportadora (
  sequencial_transportadora numeric(10)  PRIMARY KEY,
  razao_social              varchar(100) NOT NULL,
  cgc                       varchar(18),
  inscricao_estadual        varchar(20),
  endereco                  varchar(100),
  numero                    varchar(10),
  bairro                    varchar(60),
  cidade                    varchar(60),
  uf                        char(2),
  placa_veiculo             varchar(10)
);
CREATE SEQUENCE torel_ven.sq_transportadora;

-- Rural properties of producers: the farm's name, its producer's state
-- registration, district and postal code.
CREATE TABLE torel_pec.propriedade_rural (
  id_propriedade_rural numeric(10)  PRIMARY KEY,
  descricao            varchar(100) NOT NULL,
  inscricao_produtor   varchar(20),
  bairro               varchar(60),
  cep                  varchar(9)
);
CREATE SEQUENCE torel_pec.sq_propriedade_rural;

-- Fiscal classes of materials and products: the class code printed on
-- notes and its NCM.
CREATE TABLE torel_fis.classificacao_fiscal (
  id_classificacao_fiscal numeric(10) PRIMARY KEY,
  codigo_classificacao    varchar(10),
  codigo_ncm              varchar(10)
);

-- Sales parameters of a company: the species and series of its own notes,
-- whether their numbering follows them (CONTROLA_NUMERACAO_NOTA 1), and
-- how its entry notes mark their kind (IMPRIME_TIPO_NOTA 1 to 3).
CREATE TABLE torel_ven.parametros (
  codigo_empresa          numeric(4) PRIMARY KEY,
  especie                 varchar(5),
  serie                   varchar(3),
  controla_numeracao_nota numeric(1),
  imprime_tipo_nota       numeric(1)
);

-- ORIGEM 'D' for notes that come from a return; VALOR_UNITARIO the item's
-- unit price as the supplier's note gives it.
ALTER TABLE torel_mat.nota_entrada ADD COLUMN origem char(1);
ALTER TABLE torel_mat.item_entrada ADD COLUMN valor_unitario numeric(15,4);
