-- The product registry: every column a product stores, the tables its list
-- looks up, the view the list reads (TOREL_VEN.V_PRODUTO), the per-company
-- material parameters, the product's GTIN and language rows, and the label
-- positions that tell whether a product has stock.

-- What the registry stores of a product beyond the base columns. Columns the
-- registry never writes carry their defaults.
ALTER TABLE torel_ven.produto
  ADD COLUMN sequencial_linha                 numeric(10),
  ADD COLUMN classificacao_fiscal             varchar(10),
  ADD COLUMN aliquota_icms                    numeric(7,2),
  ADD COLUMN peso_bruto                       numeric(15,3),
  ADD COLUMN peso_liquido                     numeric(15,3),
  ADD COLUMN especie_volume                   varchar(30),
  ADD COLUMN marca                            varchar(60),
  ADD COLUMN sequencial_grupo_icms            numeric(10),
  ADD COLUMN descricao_faturamento            varchar(100),
  ADD COLUMN codigo_situacao_tributaria       varchar(3),
  ADD COLUMN tipo                             char(1),
  ADD COLUMN descricao_exportacao             varchar(100),
  ADD COLUMN sif                              varchar(10),
  ADD COLUMN quantidade_caixa                 numeric(10),
  ADD COLUMN quantidade_caixa_pallet          numeric(10),
  ADD COLUMN situacao                         numeric(10),
  ADD COLUMN usuario_aprovacao                numeric(10),
  ADD COLUMN dias_validade                    numeric(10),
  ADD COLUMN dias_incubacao                   numeric(10),
  ADD COLUMN codigo_almoxarifado              numeric(10),
  ADD COLUMN codigo_unidade_peso              varchar(6),
  ADD COLUMN romaneio_composicao              numeric(1),
  ADD COLUMN id_tamanho                       numeric(10),
  ADD COLUMN embalagem                        varchar(60),
  ADD COLUMN volume                           numeric(15,3),
  ADD COLUMN padrao_codigo_barra              varchar(2),
  ADD COLUMN substituicao_pis_cofins          numeric(1),
  ADD COLUMN metodo_conversao_unidade         char(1),
  ADD COLUMN id_embalagem                     numeric(10),
  ADD COLUMN id_classificacao_fiscal          numeric(10),
  ADD COLUMN substituicao_retencao            numeric(1),
  ADD COLUMN valor_unitario_retencao          numeric(15,4),
  ADD COLUMN aliquota_retencao                numeric(7,2),
  ADD COLUMN desconta_diferenca_icms          numeric(1),
  ADD COLUMN embalagem_individual             numeric(15,3),
  ADD COLUMN embalagem_coletiva               numeric(15,3),
  ADD COLUMN registro_rotulo                  varchar(30),
  ADD COLUMN descricao_ministerio             varchar(200),
  ADD COLUMN converte_caixa                   char(1),
  ADD COLUMN quantidade_embalagem             numeric(10),
  ADD COLUMN tempo_incubacao                  numeric(10),
  ADD COLUMN descricao_certificado            varchar(200),
  ADD COLUMN nbm                              varchar(10),
  ADD COLUMN tipo_frete                       char(1),
  ADD COLUMN comestivel                       numeric(1),
  ADD COLUMN credito_presumido                numeric(7,2),
  ADD COLUMN observacao                       varchar(4000),
  ADD COLUMN tipo_classificacao               varchar(3),
  ADD COLUMN descricao_etiqueta               varchar(100),
  ADD COLUMN utiliza_pagamento_icms           numeric(1),
  ADD COLUMN id_tipo_conservacao              numeric(10),
  ADD COLUMN sexo                             char(1),
  ADD COLUMN permite_carregar_producao_dia    numeric(1),
  ADD COLUMN registro_ministerio              varchar(30),
  ADD COLUMN codigo_tipo_embalagem            numeric(10),
  ADD COLUMN id_grupo                         numeric(10),
  ADD COLUMN tara_producao                    numeric(15,3),
  ADD COLUMN principal                        numeric(1),
  ADD COLUMN quantidade_minima_pecas          numeric(10),
  ADD COLUMN quantidade_maxima_pecas          numeric(10),
  ADD COLUMN natureza                         char(1),
  ADD COLUMN codigo_inac                      varchar(20),
  ADD COLUMN rendimento_padrao                numeric(7,2),
  ADD COLUMN permite_peso_padrao              numeric(1),
  ADD COLUMN ham                              numeric(10),
  ADD COLUMN emitir_etiqueta                  numeric(1),
  ADD COLUMN unidade_medida_indea             varchar(6),
  ADD COLUMN codigo_embalagem_indea           varchar(10),
  ADD COLUMN id_inspecao_federal              numeric(10),
  ADD COLUMN destaca_ipi_base_calculo_icms    numeric(1),
  ADD COLUMN permite_pedido_sem_leitor        numeric(1),
  ADD COLUMN movimentacao_producao            char(1),
  ADD COLUMN tipo_unidade_expedicao           char(1),
  ADD COLUMN tara_carretilha                  numeric(15,3),
  ADD COLUMN tara_gancheira                   numeric(15,3),
  ADD COLUMN apuracao_quantidade_expedida     numeric(1),
  ADD COLUMN rendimento_composto              numeric(7,2),
  ADD COLUMN fator_rastreabilidade_desossa    numeric(15,3),
  ADD COLUMN utiliza_gancheira                numeric(1),
  ADD COLUMN valida_producao_peso_padrao      numeric(1),
  ADD COLUMN variacao_peso_padrao_minimo      numeric(15,3),
  ADD COLUMN variacao_peso_padrao_maximo      numeric(15,3),
  ADD COLUMN percentual_limite_peso           numeric(15,3),
  ADD COLUMN tipo_peso_padrao                 char(1),
  ADD COLUMN cpe                              varchar(20),
  ADD COLUMN limite_peso_minimo               numeric(15,3),
  ADD COLUMN limite_peso_maximo               numeric(15,3),
  ADD COLUMN pertence_varias_familias         numeric(1),
  ADD COLUMN forma_expedicao_padrao           char(1),
  ADD COLUMN exige_expedir_todas_etiquetas    numeric(1),
  ADD COLUMN multiplas_etq_expedicao          numeric(1),
  ADD COLUMN imprimir_etiqueta_producao       numeric(1),
  ADD COLUMN epdv_quantidade_secundaria       numeric(1),
  ADD COLUMN id_layout_etq_interna            numeric(10),
  ADD COLUMN forma_movimentacao               char(1),
  ADD COLUMN tipo_peca                        numeric(10),
  ADD COLUMN inf_peso_bruto_fecha_romaneio    numeric(1),
  ADD COLUMN enderecar_automaticamente        numeric(1),
  ADD COLUMN id_camara                        numeric(10),
  ADD COLUMN id_endereco_almoxarifado         numeric(10),
  ADD COLUMN tara_vara                        numeric(15,3),
  ADD COLUMN validar_limite_peso              numeric(1),
  ADD COLUMN tipo_limite_peso                 char(1),
  ADD COLUMN peso_exped_minimo                numeric(15,3),
  ADD COLUMN peso_exped_maximo                numeric(15,3),
  ADD COLUMN utiliza_recipiente_industrial    numeric(1),
  ADD COLUMN ingredientes                     varchar(4000),
  ADD COLUMN multiplas_etq_expedicao_imp      numeric(1),
  ADD COLUMN exige_etiqueta_interna           numeric(1),
  ADD COLUMN codigo_familia                   numeric(10),
  ADD COLUMN codigo_grupo                     numeric(10),
  ADD COLUMN codigo_identificacao             numeric(10),
  ADD COLUMN codigo_marca                     numeric(10),
  ADD COLUMN codigo_produto_anp               varchar(20),
  ADD COLUMN descricao_produto_anp            varchar(100),
  ADD COLUMN anp_percentual_mixgn             numeric(7,2),
  ADD COLUMN id_tipo_item_efd                 numeric(10),
  ADD COLUMN tipo_embalagem_primaria          varchar(2),
  ADD COLUMN temperatura_conservacao          varchar(60),
  ADD COLUMN formato_padrao_data              varchar(20),
  ADD COLUMN inf_adicionais_ficha             varchar(4000),
  ADD COLUMN caracteristica_produto           varchar(4000),
  ADD COLUMN descritivo_embalagem_primaria    varchar(4000),
  ADD COLUMN obs_adic_embalagem_primaria      varchar(4000),
  ADD COLUMN descritivo_emb_secundaria        varchar(4000),
  ADD COLUMN obs_adic_emb_secundaria          varchar(4000),
  ADD COLUMN id_genero_item                   numeric(10),
  ADD COLUMN id_classificacao_item_nfe        numeric(10),
  ADD COLUMN codigo_ex_ipi                    varchar(3),
  ADD COLUMN codigo_lst                       varchar(10),
  ADD COLUMN aliquota_icms_interno            numeric(7,2),
  ADD COLUMN papel_imune                      numeric(1),
  ADD COLUMN id_idioma_etiqueta               numeric(10),
  ADD COLUMN id_layout_test_padrao            numeric(10),
  ADD COLUMN id_layout_test_secundario        numeric(10),
  ADD COLUMN id_layout_etq_interna_sec        numeric(10),
  ADD COLUMN id_layout_etq_pallet             numeric(10),
  ADD COLUMN numero_recopi                    varchar(20),
  ADD COLUMN tipo_linha                       numeric(10),
  ADD COLUMN id_categoria_sif                 numeric(10),
  ADD COLUMN forma_compra                     varchar(2),
  ADD COLUMN id_tipo_embalagem_primaria       numeric(10),
  ADD COLUMN peso_peca_minimo                 numeric(15,3),
  ADD COLUMN peso_peca_maximo                 numeric(15,3),
  ADD COLUMN utiliza_atualizacao_etq_recp     numeric(1),
  ADD COLUMN tara_balancim                    numeric(15,3),
  ADD COLUMN utiliza_pre_pesagem              numeric(1),
  ADD COLUMN id_grupo_picking                 numeric(10),
  ADD COLUMN calcula_validade_sobre           char(1),
  ADD COLUMN utiliza_etq_peso_prefixo2        numeric(1),
  ADD COLUMN forma_recebimento                varchar(2),
  ADD COLUMN regra_saida                      varchar(2),
  ADD COLUMN imprimir_etiqueta_produto        numeric(1),
  ADD COLUMN paletizacao_obrigatoria          numeric(1),
  ADD COLUMN id_produto_ean                   numeric(10),
  ADD COLUMN codigo_anvisa                    varchar(20),
  ADD COLUMN sugestao_regra_saida_manual      numeric(1),
  ADD COLUMN aliquota_ipi                     numeric(7,2) DEFAULT 0,
  ADD COLUMN tributa_ipi                      numeric(1) DEFAULT 0,
  ADD COLUMN alterado                         char(1) DEFAULT 'N',
  ADD COLUMN alterado2                        char(1) DEFAULT 'N',
  ADD COLUMN custo_preco_venda                numeric(15,4) DEFAULT 0,
  ADD COLUMN preco_venda                      numeric(15,4) DEFAULT 0,
  ADD COLUMN forma_expedicao                  char(1),
  ADD COLUMN rendimento_reprocesso            numeric(7,2) DEFAULT 0;

-- The company of a new product is the log-on's current company; the
-- creation and the last change are stamped with the log-on user and the
-- server's time.
CREATE OR REPLACE FUNCTION torel_ven.produto_carimbo() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'INSERT' THEN
    NEW.codigo_empresa := coalesce(NEW.codigo_empresa, torel.pkg_torel__get_empresa());
    NEW.data_criacao := coalesce(NEW.data_criacao, localtimestamp(0));
    NEW.usuario_criacao := coalesce(NEW.usuario_criacao, upper(session_user));
  ELSE
    NEW.data_alteracao := localtimestamp(0);
    NEW.usuario_alteracao := upper(session_user);
  END IF;
  RETURN NEW;
END;
$$;
CREATE TRIGGER produto_carimbo BEFORE INSERT OR UPDATE ON torel_ven.produto
  FOR EACH ROW EXECUTE FUNCTION torel_ven.produto_carimbo();
CREATE UNIQUE INDEX produto_codigo ON torel_ven.produto (codigo_empresa, codigo_produto);

-- Lookups of the product's codes.
CREATE TABLE torel_mat.familia (
  codigo_familia numeric(10)  PRIMARY KEY,
  nome           varchar(100) NOT NULL
);
-- A product group belongs to its family: the same group code means another
-- group in another family.
CREATE TABLE torel_mat.grupo (
  codigo_familia numeric(10)  NOT NULL,
  codigo_grupo   numeric(10)  NOT NULL,
  nome           varchar(100) NOT NULL,
  ativo          numeric(1)   DEFAULT 1 NOT NULL,
  PRIMARY KEY (codigo_familia, codigo_grupo)
);
CREATE TABLE torel_mat.identificacao (
  codigo_identificacao numeric(10)  PRIMARY KEY,
  descricao            varchar(100) NOT NULL
);
CREATE TABLE torel_mat.marca (
  codigo_marca numeric(10)  PRIMARY KEY,
  descricao    varchar(100) NOT NULL
);
CREATE TABLE torel_mat.unidade_medida (
  codigo_unidade_medida varchar(6)  PRIMARY KEY,
  descricao             varchar(60) NOT NULL
);
CREATE TABLE torel_mat.almoxarifado (
  codigo_almoxarifado numeric(10)  PRIMARY KEY,
  nome                varchar(100) NOT NULL
);
CREATE TABLE torel_ven.linha (
  sequencial_linha numeric(10)  PRIMARY KEY,
  codigo_linha     numeric(10)  NOT NULL,
  descricao        varchar(100) NOT NULL
);
CREATE TABLE torel_ven.grupo_icms (
  sequencial_grupo_icms numeric(10)  PRIMARY KEY,
  codigo_grupo_icms     numeric(10)  NOT NULL,
  descricao             varchar(100) NOT NULL
);
ALTER TABLE torel_fis.classificacao_fiscal ADD COLUMN descricao varchar(400);
CREATE TABLE torel_ven.embalagem (
  id_embalagem numeric(10)   PRIMARY KEY,
  descricao    varchar(100)  NOT NULL,
  peso         numeric(15,3)
);
CREATE TABLE torel_fis.tipo_item_efd (
  id_tipo_item_efd numeric(10)  PRIMARY KEY,
  codigo_tipo_efd  varchar(2)   NOT NULL,
  descricao        varchar(100) NOT NULL
);
CREATE TABLE torel_pec.inspecao_federal (
  id_inspecao_federal   numeric(10)  PRIMARY KEY,
  codigo_inspecao       varchar(10)  NOT NULL,
  descricao_certificado varchar(200)
);
-- Label layouts; ATIVO 1 usable.
CREATE TABLE torel_ven.layout_exp (
  id_layout_exp numeric(10)  PRIMARY KEY,
  descricao     varchar(100) NOT NULL,
  ativo         numeric(1)   NOT NULL DEFAULT 1
);
CREATE TABLE torel_mat.camara (
  id_camara     numeric(10)  PRIMARY KEY,
  codigo_camara numeric(10)  NOT NULL,
  descricao     varchar(100) NOT NULL
);
-- Addresses of a warehouse, each in a cold chamber; BUSCA is the address as
-- the staff types it.
CREATE TABLE torel_mat.endereco_almoxarifado (
  id_endereco_almoxarifado numeric(10)  PRIMARY KEY,
  codigo_almoxarifado      numeric(10)  NOT NULL,
  id_camara                numeric(10)  REFERENCES torel_mat.camara,
  descricao                varchar(100),
  busca                    varchar(30)
);
-- The warehouses that stock a material.
CREATE TABLE torel_mat.estoque (
  codigo_material     numeric(10) NOT NULL,
  codigo_almoxarifado numeric(10) NOT NULL,
  PRIMARY KEY (codigo_material, codigo_almoxarifado)
);
CREATE TABLE torel_pcp.idioma (
  id_idioma numeric(10) PRIMARY KEY,
  descricao varchar(60) NOT NULL
);
CREATE TABLE torel_ven.categoria_sif (
  id_categoria_sif numeric(10)  PRIMARY KEY,
  descricao        varchar(100) NOT NULL
);
CREATE VIEW torel_ven.v_categoria_sif AS
  SELECT c.id_categoria_sif, c.descricao FROM torel_ven.categoria_sif c;
CREATE TABLE torel_ven.grupo_picking (
  id_grupo_picking numeric(10)  PRIMARY KEY,
  descricao        varchar(100) NOT NULL
);

-- GTIN rows of a product; PADRAO '8', '12', '13', '14' or 'UI' (internal use).
CREATE TABLE torel_ven.produto_ean (
  id_produto_ean     numeric(10) PRIMARY KEY,
  sequencial_produto numeric(10) NOT NULL REFERENCES torel_ven.produto ON DELETE CASCADE,
  padrao             varchar(2)  NOT NULL,
  codigo_ean         varchar(14)
);
CREATE INDEX produto_ean_produto ON torel_ven.produto_ean (sequencial_produto);
CREATE SEQUENCE torel_ven.sq_produto_ean;

-- Similar products: products that may stand in for this one, each once.
-- A product has either a composition or similar products, never both.
CREATE TABLE torel_ven.grupo_produto (
  id_grupo_produto    numeric(10) PRIMARY KEY,
  sequencial_produto  numeric(10) NOT NULL REFERENCES torel_ven.produto ON DELETE CASCADE,
  produto_substituido numeric(10) NOT NULL REFERENCES torel_ven.produto ON DELETE CASCADE,
  UNIQUE (sequencial_produto, produto_substituido)
);
CREATE SEQUENCE torel_ven.sq_grupo_produto;

-- A product's description in each label language.
CREATE TABLE torel_ven.produto_pcp (
  id_produto_pcp     numeric(10)  PRIMARY KEY,
  sequencial_produto numeric(10)  NOT NULL REFERENCES torel_ven.produto ON DELETE CASCADE,
  id_idioma          numeric(10)  NOT NULL REFERENCES torel_pcp.idioma,
  descricao          varchar(200)
);
CREATE INDEX produto_pcp_produto ON torel_ven.produto_pcp (sequencial_produto);
CREATE SEQUENCE torel_ven.sq_produto_pcp;

-- Per company: UTILIZA_WORKFLOW_PRODUTOS 1 when product changes go through
-- approval.
CREATE TABLE torel_mat.parametro_materiais (
  codigo_empresa            numeric(4) PRIMARY KEY,
  utiliza_workflow_produtos numeric(1)
);

-- Labels of produced or received goods. TIPO 'E' stock label, 'G' received
-- goods; a label counts as stock while not cancelled nor shipped (and, for
-- received goods, let in and not yet let out).
CREATE TABLE torel.etiqueta (
  id_etiqueta         numeric(10) PRIMARY KEY,
  sequencial_produto  numeric(10) NOT NULL,
  codigo_almoxarifado numeric(10) NOT NULL,
  tipo                char(1)     NOT NULL CHECK (tipo IN ('E', 'G')),
  cancelado           numeric(1)  NOT NULL DEFAULT 0,
  expedido            numeric(1)  NOT NULL DEFAULT 0,
  liberado_entrada    numeric(1)  NOT NULL DEFAULT 0,
  liberado_saida      numeric(1)  NOT NULL DEFAULT 0
);
CREATE INDEX etiqueta_produto ON torel.etiqueta (sequencial_produto);
CREATE VIEW torel.v_posicao_etiqueta AS
  SELECT e.id_etiqueta, e.sequencial_produto, e.codigo_almoxarifado, e.tipo, e.cancelado, e.expedido,
         e.liberado_entrada, e.liberado_saida
    FROM torel.etiqueta e;
