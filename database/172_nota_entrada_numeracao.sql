-- What the forms that number their entry notes as the plant's own documents
-- read and write: the outgoing-note numbering of each company, the stock
-- movements that carry a note's number as their document, and the
-- cooperative's rural properties whose address such a note prints.

-- The last number of the outgoing notes of each company.
CREATE TABLE torel_mat.nota_saida_sequencia (
  codigo_empresa numeric(4)  PRIMARY KEY,
  sequencia_nota numeric(10) NOT NULL
);

-- Stock movements of materials. A movement that an entry note's item made
-- names that item (SEQUENCIAL_ITEM_ENTRADA); DOCUMENTO is the number of the
-- document behind the movement.
CREATE TABLE torel_mat.conta_corrente_estoque (
  sequencial_conta_corrente numeric(10)   PRIMARY KEY,
  codigo_material           numeric(10)   NOT NULL REFERENCES torel_mat.material,
  sequencial_item_entrada   numeric(10)   REFERENCES torel_mat.item_entrada,
  data_movimento            timestamp(0)  NOT NULL,
  quantidade                numeric(15,3) NOT NULL,
  documento                 numeric(10)
);
CREATE INDEX conta_corrente_estoque_item ON torel_mat.conta_corrente_estoque (sequencial_item_entrada);
CREATE SEQUENCE torel_mat.sq_conta_corrente_estoque;

-- The cooperative's rural properties, with the address, registrations and
-- company number of each (TOREL_COOP).
CREATE SCHEMA IF NOT EXISTS torel_coop;
CREATE TABLE torel_coop.propriedade_rural (
  id_propriedade_rural numeric(10)  PRIMARY KEY,
  endereco             varchar(100),
  bairro               varchar(60),
  inscricao_estadual   varchar(20),
  inscricao_produtor   varchar(20),
  cnpj                 varchar(18),
  cidade               varchar(60),
  cep                  varchar(9),
  uf                   char(2)
);
CREATE SEQUENCE torel_coop.sq_propriedade_rural;
