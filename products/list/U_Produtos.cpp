/*
 * The product list window: it builds its toolbar, search controls, tabs, grid and queries in code,
 * and loads the view's products through a statement filtered by situation, approval tab and search
 * text. Q_Produto caches its edits and writes them through Upd_Produto, whose statements come from
 * the stored-column table. Inserting and changing go through the shared detail window over the
 * same data source, and Q_ProdutoBeforePost runs the product's checks and marks the web
 * publication. Blocking and unblocking take a reason from a dialog and write the history row, the
 * sheet revision and PDF attachments in one committed unit. FormShow opens the list once to read
 * the permissions and the workflow flag before the real load, as the tabs and the loads depend on
 * them.
 */
#include "products/list/U_Produtos.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "framework/U_Erro.h"
#include "framework/U_TOREL.h"
#include "platform/db/database.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "products/list/U_Motivo_Bloqueio.h"
#include "products/list/U_ProdutosCopiar.h"
#include "products/detail/U_ProdutosDetalhe.h"
#include "products/sheets/U_RFichaTecnica.h"

namespace products {

using namespace ui;
using framework::ProximaSequencia;
using framework::RetornaUsuario;
using rtl::Variant;
using framework::Recusa;

TF_Produtos* F_Produtos = nullptr;

namespace {

// The view's columns the list reads as they are (the code comes first, as a number).
const char* const kColunasVisao[] = {
    "SEQUENCIAL_PRODUTO", "SEQUENCIAL_LINHA", "CLASSIFICACAO_FISCAL", "CODIGO_UNIDADE_MEDIDA", "ALIQUOTA_ICMS",
    "ALIQUOTA_IPI", "PESO_BRUTO", "PESO_LIQUIDO", "ESPECIE_VOLUME", "DATA_CRIACAO", "USUARIO_CRIACAO",
    "DATA_ALTERACAO", "USUARIO_ALTERACAO", "MARCA", "DESCRICAO", "DESCRICAO_PRODUTO", "SEQUENCIAL_GRUPO_ICMS",
    "TRIBUTA_IPI", "DESCRICAO_FATURAMENTO", "CODIGO_SITUACAO_TRIBUTARIA", "TIPO", "DESCRICAO_EXPORTACAO", "SIF",
    "QUANTIDADE_CAIXA", "SITUACAO", "USUARIO_APROVACAO", "DIAS_VALIDADE", "DIAS_INCUBACAO", "CODIGO_ALMOXARIFADO",
    "CODIGO_MATERIAL", "PRECO_VENDA", "CODIGO_BARRA", "PADRAO_CODIGO_BARRA", "ALTERADO", "CODIGO_UNIDADE_PESO",
    "FORMA_EXPEDICAO", "CUSTO_PRECO_VENDA", "ID_TAMANHO", "EMBALAGEM", "VOLUME", "ROMANEIO_COMPOSICAO",
    "SUBSTITUICAO_PIS_COFINS", "METODO_CONVERSAO_UNIDADE", "ID_EMBALAGEM", "ID_CLASSIFICACAO_FISCAL",
    "SUBSTITUICAO_RETENCAO", "VALOR_UNITARIO_RETENCAO", "ALIQUOTA_RETENCAO", "DESCONTA_DIFERENCA_ICMS",
    "EMBALAGEM_INDIVIDUAL", "EMBALAGEM_COLETIVA", "REGISTRO_ROTULO", "DESCRICAO_MINISTERIO", "ALTERADO2",
    "QUANTIDADE_EMBALAGEM", "CONVERTE_CAIXA", "DESCRICAO_CERTIFICADO", "NBM", "TIPO_FRETE", "CREDITO_PRESUMIDO",
    "COMESTIVEL", "OBSERVACAO", "TIPO_CLASSIFICACAO", "QUANTIDADE_CAIXA_PALLET", "DESCRICAO_ETIQUETA", "SEXO",
    "UTILIZA_PAGAMENTO_ICMS", "ID_TIPO_CONSERVACAO", "PERMITE_CARREGAR_PRODUCAO_DIA", "REGISTRO_MINISTERIO",
    "ID_TIPO_EMBALAGEM_PRIMARIA", "CODIGO_TIPO_EMBALAGEM", "RENDIMENTO_PADRAO", "RENDIMENTO_REPROCESSO", "ID_GRUPO",
    "TARA_PRODUCAO", "PRINCIPAL", "QUANTIDADE_MINIMA_PECAS", "QUANTIDADE_MAXIMA_PECAS", "NATUREZA",
    "DESTACA_IPI_BASE_CALCULO_ICMS", "CODIGO_INAC", "TEMPO_INCUBACAO", "PERMITE_PESO_PADRAO", "HAM",
    "EMITIR_ETIQUETA", "UNIDADE_MEDIDA_INDEA", "CODIGO_EMBALAGEM_INDEA", "ID_FICHA_TECNICA", "ID_INSPECAO_FEDERAL",
    "PERMITE_PEDIDO_SEM_LEITOR", "TIPO_UNIDADE_EXPEDICAO", "TARA_CARRETILHA", "TARA_GANCHEIRA",
    "RENDIMENTO_COMPOSTO", "FATOR_RASTREABILIDADE_DESOSSA", "MOVIMENTACAO_PRODUCAO", "APURACAO_QUANTIDADE_EXPEDIDA",
    "UTILIZA_GANCHEIRA", "VALIDA_PRODUCAO_PESO_PADRAO", "VARIACAO_PESO_PADRAO_MINIMO",
    "VARIACAO_PESO_PADRAO_MAXIMO", "DESCRICAO_ALMOXARIFADO", "DESCRICAO_MATERIAL", "CODIGO_LINHA",
    "DESCRICAO_LINHA", "CODIGO_GRUPO_ICMS", "DESCRICAO_GRUPO_ICMS", "DESCRICAO_SITUACAO_TRIBUTARIA",
    "DESCRICAO_TAMANHO", "CODIGO_TAMANHO", "SIGLA_TAMANHO", "DESCRICAO_EMBALAGEM", "PESO_EMBALAGEM",
    "DESCRICAO_PESO_EMBALAGEM", "DESCRICAO_CLASSIFICACAO", "CODIGO_CLASSIFICACAO_FISCAL", "CODIGO_NCM",
    "DESCRICAO_TIPO_EMBALAGEM", "CODIGO_GRUPO_RENDIMENTO", "DESCRICAO_GRUPO_RENDIMENTO",
    "CODIGO_FAMILIA_RENDIMENTO", "DESCRICAO_FAMILIA_RENDIMENTO", "DESCRICAO_INDEA", "DESCRICAO_FICHA_TECNICA",
    "CODIGO_FICHA_TECNICA", "CAMINHO_DOCUMENTO", "PERCENTUAL_LIMITE_PESO", "TIPO_PESO_PADRAO", "CPE",
    "LIMITE_PESO_MINIMO", "LIMITE_PESO_MAXIMO", "PERTENCE_VARIAS_FAMILIAS", "FORMA_EXPEDICAO_PADRAO",
    "EXIGE_EXPEDIR_TODAS_ETIQUETAS", "MULTIPLAS_ETQ_EXPEDICAO", "MULTIPLAS_ETQ_EXPEDICAO_IMP",
    "IMPRIMIR_ETIQUETA_PRODUCAO", "EPDV_QUANTIDADE_SECUNDARIA", "ID_LAYOUT_ETQ_INTERNA", "FORMA_MOVIMENTACAO",
    "TIPO_PECA", "DESCRICAO_TIPO_PECA", "INF_PESO_BRUTO_FECHA_ROMANEIO", "ENDERECAR_AUTOMATICAMENTE", "ID_CAMARA",
    "ID_ENDERECO_ALMOXARIFADO", "TARA_VARA", "VALIDAR_LIMITE_PESO", "TIPO_LIMITE_PESO", "PESO_EXPED_MINIMO",
    "PESO_EXPED_MAXIMO", "UTILIZA_RECIPIENTE_INDUSTRIAL", "INGREDIENTES", "EXIGE_ETIQUETA_INTERNA",
    "CODIGO_FAMILIA", "CODIGO_IDENTIFICACAO", "CODIGO_MARCA", "CODIGO_PRODUTO_ANP", "DESCRICAO_PRODUTO_ANP",
    "ANP_PERCENTUAL_MIXGN", "ID_TIPO_ITEM_EFD", "ID_GENERO_ITEM", "ID_CLASSIFICACAO_ITEM_NFE",
    "TIPO_EMBALAGEM_PRIMARIA", "TEMPERATURA_CONSERVACAO", "FORMATO_PADRAO_DATA", "INF_ADICIONAIS_FICHA",
    "CARACTERISTICA_PRODUTO", "DESCRITIVO_EMBALAGEM_PRIMARIA", "OBS_ADIC_EMBALAGEM_PRIMARIA",
    "DESCRITIVO_EMB_SECUNDARIA", "OBS_ADIC_EMB_SECUNDARIA", "CODIGO_GRUPO", "NUMERO_RECOPI", "PAPEL_IMUNE",
    "CODIGO_TIPO_EFD", "CODIGO_GENERO", "CODIGO_CLASSIFICACAO", "CODIGO_EX_IPI", "CODIGO_LST",
    "ALIQUOTA_ICMS_INTERNO", "DESCRICAO_IDENTIFICACAO", "FAMILIA", "GRUPO", "DESCRICAO_MARCA", "ATIVO",
    "DESC_TIPO_EFD", "DESC_GENERO", "DESC_CLASSIFICACAO", "NUMERO_REVISAO", "DATA_REVISAO", "ID_IDIOMA_ETIQUETA",
    "ID_LAYOUT_TEST_PADRAO", "ID_LAYOUT_TEST_SECUNDARIO", "ID_LAYOUT_ETQ_INTERNA_SEC", "ID_LAYOUT_ETQ_PALLET",
    "TIPO_LINHA", "ID_HISTORICO_BLOQUEIO_MATERIAL", "ID_CATEGORIA_SIF", "PESO_PECA_MINIMO", "PESO_PECA_MAXIMO",
    "FORMA_COMPRA", "UTILIZA_ATUALIZACAO_ETQ_RECP", "SITUACAO_APROVACAO_HISTORICO", "USUARIO_APROVACAO_HISTORICO",
    "DATA_APROVACAO_HISTORICO", "POSSUI_SOLICITACAO_WORKFLOW", "TARA_BALANCIM", "UTILIZA_PRE_PESAGEM",
    "ID_GRUPO_PICKING", "CALCULA_VALIDADE_SOBRE", "UTILIZA_ETQ_PESO_PREFIXO2", "FORMA_RECEBIMENTO", "REGRA_SAIDA",
    "IMPRIMIR_ETIQUETA_PRODUTO", "PALETIZACAO_OBRIGATORIA", "ID_PRODUTO_EAN", "CODIGO_ANVISA",
    "SUGESTAO_REGRA_SAIDA_MANUAL",
};

// The columns a product stores, in the order of the statements that store it.
const char* const kColunasGravadas[] = {
    "SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "CODIGO_MATERIAL", "SEQUENCIAL_LINHA", "CLASSIFICACAO_FISCAL",
    "CODIGO_UNIDADE_MEDIDA", "ALIQUOTA_ICMS", "PESO_BRUTO", "PESO_LIQUIDO", "ESPECIE_VOLUME", "MARCA", "DESCRICAO",
    "SEQUENCIAL_GRUPO_ICMS", "DESCRICAO_FATURAMENTO", "CODIGO_SITUACAO_TRIBUTARIA", "TIPO", "DESCRICAO_EXPORTACAO",
    "SIF", "QUANTIDADE_CAIXA", "QUANTIDADE_CAIXA_PALLET", "SITUACAO", "USUARIO_APROVACAO", "DIAS_VALIDADE",
    "DIAS_INCUBACAO", "CODIGO_ALMOXARIFADO", "CODIGO_UNIDADE_PESO", "ROMANEIO_COMPOSICAO", "ID_TAMANHO",
    "EMBALAGEM", "VOLUME", "CODIGO_BARRA", "PADRAO_CODIGO_BARRA", "SUBSTITUICAO_PIS_COFINS",
    "METODO_CONVERSAO_UNIDADE", "ID_EMBALAGEM", "ID_CLASSIFICACAO_FISCAL", "SUBSTITUICAO_RETENCAO",
    "VALOR_UNITARIO_RETENCAO", "ALIQUOTA_RETENCAO", "DESCONTA_DIFERENCA_ICMS", "EMBALAGEM_INDIVIDUAL",
    "EMBALAGEM_COLETIVA", "REGISTRO_ROTULO", "DESCRICAO_MINISTERIO", "CONVERTE_CAIXA", "QUANTIDADE_EMBALAGEM",
    "TEMPO_INCUBACAO", "DESCRICAO_CERTIFICADO", "NBM", "TIPO_FRETE", "COMESTIVEL", "CREDITO_PRESUMIDO",
    "OBSERVACAO", "TIPO_CLASSIFICACAO", "DESCRICAO_ETIQUETA", "UTILIZA_PAGAMENTO_ICMS", "ID_TIPO_CONSERVACAO",
    "SEXO", "PERMITE_CARREGAR_PRODUCAO_DIA", "REGISTRO_MINISTERIO", "CODIGO_TIPO_EMBALAGEM", "ID_GRUPO",
    "TARA_PRODUCAO", "PRINCIPAL", "QUANTIDADE_MINIMA_PECAS", "QUANTIDADE_MAXIMA_PECAS", "NATUREZA", "CODIGO_INAC",
    "RENDIMENTO_PADRAO", "PERMITE_PESO_PADRAO", "HAM", "EMITIR_ETIQUETA", "UNIDADE_MEDIDA_INDEA",
    "CODIGO_EMBALAGEM_INDEA", "ID_FICHA_TECNICA", "ID_INSPECAO_FEDERAL", "DESTACA_IPI_BASE_CALCULO_ICMS",
    "PERMITE_PEDIDO_SEM_LEITOR", "MOVIMENTACAO_PRODUCAO", "TIPO_UNIDADE_EXPEDICAO", "TARA_CARRETILHA",
    "TARA_GANCHEIRA", "APURACAO_QUANTIDADE_EXPEDIDA", "RENDIMENTO_COMPOSTO", "FATOR_RASTREABILIDADE_DESOSSA",
    "UTILIZA_GANCHEIRA", "VALIDA_PRODUCAO_PESO_PADRAO", "VARIACAO_PESO_PADRAO_MINIMO",
    "VARIACAO_PESO_PADRAO_MAXIMO", "PERCENTUAL_LIMITE_PESO", "TIPO_PESO_PADRAO", "CPE", "LIMITE_PESO_MINIMO",
    "LIMITE_PESO_MAXIMO", "PERTENCE_VARIAS_FAMILIAS", "FORMA_EXPEDICAO_PADRAO", "EXIGE_EXPEDIR_TODAS_ETIQUETAS",
    "MULTIPLAS_ETQ_EXPEDICAO", "IMPRIMIR_ETIQUETA_PRODUCAO", "EPDV_QUANTIDADE_SECUNDARIA", "ID_LAYOUT_ETQ_INTERNA",
    "FORMA_MOVIMENTACAO", "TIPO_PECA", "INF_PESO_BRUTO_FECHA_ROMANEIO", "ENDERECAR_AUTOMATICAMENTE", "ID_CAMARA",
    "ID_ENDERECO_ALMOXARIFADO", "TARA_VARA", "VALIDAR_LIMITE_PESO", "TIPO_LIMITE_PESO", "PESO_EXPED_MINIMO",
    "PESO_EXPED_MAXIMO", "UTILIZA_RECIPIENTE_INDUSTRIAL", "INGREDIENTES", "MULTIPLAS_ETQ_EXPEDICAO_IMP",
    "EXIGE_ETIQUETA_INTERNA", "CODIGO_FAMILIA", "CODIGO_GRUPO", "CODIGO_IDENTIFICACAO", "CODIGO_MARCA",
    "CODIGO_PRODUTO_ANP", "DESCRICAO_PRODUTO_ANP", "ANP_PERCENTUAL_MIXGN", "ID_TIPO_ITEM_EFD",
    "TIPO_EMBALAGEM_PRIMARIA", "TEMPERATURA_CONSERVACAO", "FORMATO_PADRAO_DATA", "INF_ADICIONAIS_FICHA",
    "CARACTERISTICA_PRODUTO", "DESCRITIVO_EMBALAGEM_PRIMARIA", "OBS_ADIC_EMBALAGEM_PRIMARIA",
    "DESCRITIVO_EMB_SECUNDARIA", "OBS_ADIC_EMB_SECUNDARIA", "ID_GENERO_ITEM", "ID_CLASSIFICACAO_ITEM_NFE",
    "CODIGO_EX_IPI", "CODIGO_LST", "ALIQUOTA_ICMS_INTERNO", "PAPEL_IMUNE", "ID_IDIOMA_ETIQUETA",
    "ID_LAYOUT_TEST_PADRAO", "ID_LAYOUT_TEST_SECUNDARIO", "ID_LAYOUT_ETQ_INTERNA_SEC", "ID_LAYOUT_ETQ_PALLET",
    "NUMERO_RECOPI", "TIPO_LINHA", "ID_CATEGORIA_SIF", "FORMA_COMPRA", "ID_TIPO_EMBALAGEM_PRIMARIA",
    "PESO_PECA_MINIMO", "PESO_PECA_MAXIMO", "UTILIZA_ATUALIZACAO_ETQ_RECP", "TARA_BALANCIM", "UTILIZA_PRE_PESAGEM",
    "ID_GRUPO_PICKING", "CALCULA_VALIDADE_SOBRE", "UTILIZA_ETQ_PESO_PREFIXO2", "FORMA_RECEBIMENTO", "REGRA_SAIDA",
    "IMPRIMIR_ETIQUETA_PRODUTO", "PALETIZACAO_OBRIGATORIA", "ID_PRODUTO_EAN", "CODIGO_ANVISA",
    "SUGESTAO_REGRA_SAIDA_MANUAL",
};

// The approval tabs, in the order of their index.
const char* const kSituacoesAprovacao[] = {"A", "P", "R"};

// Selected rows: white on dark blue (RGB #0A246A).
constexpr TColor kCorSelecao = 0x6A240A;

// One grid column: the band it goes in (0 the product's band, 1 the approval band), its header,
// and the field it is bound to.
struct TColunaGrade {
    int banda;
    const char* caption;
    const char* campo;
};
// In display order; ATIVO is bound too, but the constructor leaves that one column hidden.
const TColunaGrade kColunasGrade[] = {
    {0, "Situação", "DESCRICAO_SITUACAO"},
    {0, "Solicitação", "DESCRICAO_SOLICITACAO_WORKFLOW"},
    {0, "Código", "CODIGO_PRODUTO"},
    {0, "Descrição", "DESCRICAO_PRODUTO"},
    {0, "Und.", "CODIGO_UNIDADE_MEDIDA"},
    {0, "Identificação", "DESCRICAO_IDENTIFICACAO"},
    {0, "Família", "FAMILIA"},
    {0, "Grupo", "GRUPO"},
    {0, "NCM", "CODIGO_NCM"},
    {0, "Depósito", "CODIGO_ALMOXARIFADO"},
    {0, "Almoxarifado", "DESCRICAO_ALMOXARIFADO"},
    {0, "Data Criação", "DATA_CRIACAO"},
    {0, "Usuário Criação", "USUARIO_CRIACAO"},
    {0, "Data Alteração", "DATA_ALTERACAO"},
    {0, "Usuário Alteração", "USUARIO_ALTERACAO"},
    {1, "Situação", "DESCRICAO_SITUACAO_APROVACAO"},
    {1, "Usuário", "USUARIO_APROVACAO_HISTORICO"},
    {1, "Data", "DATA_APROVACAO_HISTORICO"},
    {0, "", "ATIVO"},
};

// Display formats set on every open of the list.
const std::pair<const char*, std::vector<const char*>> kFormatos[] = {
    {"#0.000", {"PESO_BRUTO", "PESO_LIQUIDO", "PESO_EXPED_MINIMO", "PESO_EXPED_MAXIMO"}},
    {"##0.00", {"ALIQUOTA_ICMS", "ALIQUOTA_IPI", "CREDITO_PRESUMIDO"}},
    {",0.00", {"VOLUME", "PERCENTUAL_LIMITE_PESO"}},
    {",0.000",
     {"PESO_EMBALAGEM", "EMBALAGEM_INDIVIDUAL", "EMBALAGEM_COLETIVA", "TARA_PRODUCAO", "TARA_CARRETILHA",
      "VARIACAO_PESO_PADRAO_MINIMO", "VARIACAO_PESO_PADRAO_MAXIMO", "LIMITE_PESO_MINIMO", "LIMITE_PESO_MAXIMO",
      "TARA_VARA", "TARA_BALANCIM", "PESO_PECA_MINIMO", "PESO_PECA_MAXIMO"}},
    {",0.0", {"TARA_GANCHEIRA"}},
    {"#0.00 %", {"RENDIMENTO_PADRAO", "RENDIMENTO_REPROCESSO"}},
    {"#000", {"NUMERO_REVISAO"}},
};

// The fields whose change is published.
const char* const kCamposPublicados[] = {"DESCRICAO_PRODUTO", "CODIGO_FAMILIA", "CODIGO_GRUPO", "CODIGO_ALMOXARIFADO",
                                         "CODIGO_UNIDADE_MEDIDA"};

// What a stored column takes in the insert (INSERIR) or modify statement.
String ValorGravado(const String& coluna, bool inserir) {
    // The table's DESCRICAO is written from the list's DESCRICAO_PRODUTO field, not from the
    // view's DESCRICAO column.
    if (coluna == "DESCRICAO") return ":DESCRICAO_PRODUTO";
    // A null in any of these three is stored as 0; e.g. DIAS_VALIDADE becomes
    // DECODE(:DIAS_VALIDADE, NULL, 0, :DIAS_VALIDADE).
    if (coluna == "ALIQUOTA_ICMS" || coluna == "DIAS_VALIDADE" || coluna == "DIAS_INCUBACAO")
        return "DECODE(:" + coluna + ", NULL, 0, :" + coluna + ")";
    // An insert always stores type 'P'; an update writes whatever the row's TIPO field holds.
    if (coluna == "TIPO") return inserir ? "'P'" : ":TIPO";
    // These two are written as the constant 0 on the insert and on every update, whatever the row
    // holds.
    if (coluna == "SITUACAO" || coluna == "USUARIO_APROVACAO") return "0";
    // Every other column takes the parameter of its own name.
    return ":" + coluna;
}

// Builds the three cached-update statements from kColunasGravadas, so the insert's column list,
// its value list and the update's set list stay in step with one another.
void MontaGravacao(db::TUpdateSQL& upd) {
    upd.InsertSQL.Add("INSERT INTO TOREL_VEN.PRODUTO");
    upd.ModifySQL.Add("UPDATE TOREL_VEN.PRODUTO");
    upd.ModifySQL.Add("SET");
    String colunas, valores, atribuicoes;
    for (const char* c : kColunasGravadas) {
        const String coluna = c;
        // The first entry opens each insert list with "(" and every later one starts with ",", one
        // column per line.
        colunas += (colunas.empty() ? "  (" : "  ,") + coluna + "\n";
        valores += (valores.empty() ? "  (" : "  ,") + ValorGravado(coluna, true) + "\n";
        // The material a product stocks is never changed through it.
        if (coluna == "CODIGO_MATERIAL") continue;
        // The set list has no parentheses; e.g. its first two lines read "  SEQUENCIAL_PRODUTO =
        // :SEQUENCIAL_PRODUTO" and "  ,CODIGO_PRODUTO = :CODIGO_PRODUTO".
        atribuicoes += (atribuicoes.empty() ? "  " : "  ,") + coluna + " = " + ValorGravado(coluna, false) + "\n";
    }
    upd.InsertSQL.Add(colunas + "  )");
    upd.InsertSQL.Add("VALUES");
    upd.InsertSQL.Add(valores + "  )");
    // The OLD_ parameter takes the key's value as read, so the update finds the row even when the
    // row's SEQUENCIAL_PRODUTO changed.
    upd.ModifySQL.Add(atribuicoes + "WHERE SEQUENCIAL_PRODUTO = :OLD_SEQUENCIAL_PRODUTO");
    upd.DeleteSQL.Add("delete /*PRG# 1733*/ from TOREL_VEN.PRODUTO");
    upd.DeleteSQL.Add("where");
    upd.DeleteSQL.Add("  SEQUENCIAL_PRODUTO = :OLD_SEQUENCIAL_PRODUTO");
}

// The list's base statement: the code turned into a number first, then every view column, the
// computed descriptions, and left joins, so a product without a layout, chamber, address or EAN
// still shows.
String SqlProduto() {
    String sql = "SELECT TO_NUMBER(V.CODIGO_PRODUTO) CODIGO_PRODUTO\n";
    for (const char* c : kColunasVisao) sql += String("      ,V.") + c + "\n";
    // DESCRICAO_SITUACAO calls every ATIVO but 'D' blocked. :ATIVO 'T' keeps every row;
    // :UTILIZA_WORKFLOW 0 ignores the approval state, while 1 keeps only the rows of
    // :SITUACAO_APROVACAO_HISTORICO.
    sql +=
        "      ,DECODE(V.ATIVO, 'D', 'Desbloqueado', 'Bloqueado') DESCRICAO_SITUACAO\n"
        "      ,DECODE(V.POSSUI_SOLICITACAO_WORKFLOW, 1, 'Sim', 'Não') DESCRICAO_SOLICITACAO_WORKFLOW\n"
        "      ,DECODE(V.SITUACAO_APROVACAO_HISTORICO, 'A', 'Aprovado', 'R', 'Reprovado', 'P', 'Pendente') "
        "DESCRICAO_SITUACAO_APROVACAO\n"
        "      ,V.CODIGO_FAMILIA_RENDIMENTO || ' - ' || V.DESCRICAO_FAMILIA_RENDIMENTO DESC_FAMILIA_RENDIMENTO\n"
        "      ,DECODE(TO_NUMBER(V.CODIGO_PRODUTO), V.CODIGO_MATERIAL, NULL, "
        "'Código Material (Interno): ' || V.CODIGO_MATERIAL) DESCRICAO_CODIGO_MATERIAL\n"
        "      ,DECODE(EAN.PADRAO, '8', 'GTIN-8', '12', 'GTIN-12', '13', 'GTIN-13', '14', 'GTIN-14', 'Uso Interno') "
        "DESCRICAO_PADRAO\n"
        "      ,INF.CODIGO_INSPECAO\n"
        "      ,INF.DESCRICAO_CERTIFICADO DESCRICAO_CERTIFICADO_INSPECAO\n"
        "      ,LEI.DESCRICAO DESCRICAO_LAYOUT_ETQ_INTERNA\n"
        "      ,LTP.DESCRICAO DESCRICAO_TESTEIRA_PADRAO\n"
        "      ,LTS.DESCRICAO DESCRICAO_TESTEIRA_SECUND\n"
        "      ,LIS.DESCRICAO DESCRICAO_TESTEIRA_INTERNA\n"
        "      ,LPA.DESCRICAO DESCRICAO_TESTEIRA_PALLET\n"
        "      ,CAM.CODIGO_CAMARA\n"
        "      ,CAM.DESCRICAO DESCRICAO_CAMARA\n"
        "      ,ENA.DESCRICAO DESCRICAO_ENDERECO\n"
        "      ,ENA.BUSCA CODIGO_ENDERECO\n"
        "      ,IDI.DESCRICAO DESCRICAO_IDIOMA\n"
        "      ,SIF.DESCRICAO DESCRICAO_CATEGORIA_SIF\n"
        "      ,GPK.DESCRICAO DESCRICAO_GRUPO_PICKING\n"
        "  FROM TOREL_VEN.V_PRODUTO V\n"
        "  LEFT JOIN TOREL_PEC.INSPECAO_FEDERAL INF ON INF.ID_INSPECAO_FEDERAL = V.ID_INSPECAO_FEDERAL\n"
        "  LEFT JOIN TOREL_VEN.LAYOUT_EXP LEI ON LEI.ID_LAYOUT_EXP = V.ID_LAYOUT_ETQ_INTERNA\n"
        "  LEFT JOIN TOREL_VEN.LAYOUT_EXP LTP ON LTP.ID_LAYOUT_EXP = V.ID_LAYOUT_TEST_PADRAO\n"
        "  LEFT JOIN TOREL_VEN.LAYOUT_EXP LTS ON LTS.ID_LAYOUT_EXP = V.ID_LAYOUT_TEST_SECUNDARIO\n"
        "  LEFT JOIN TOREL_VEN.LAYOUT_EXP LIS ON LIS.ID_LAYOUT_EXP = V.ID_LAYOUT_ETQ_INTERNA_SEC\n"
        "  LEFT JOIN TOREL_VEN.LAYOUT_EXP LPA ON LPA.ID_LAYOUT_EXP = V.ID_LAYOUT_ETQ_PALLET\n"
        "  LEFT JOIN TOREL_MAT.CAMARA CAM ON CAM.ID_CAMARA = V.ID_CAMARA\n"
        "  LEFT JOIN TOREL_MAT.ENDERECO_ALMOXARIFADO ENA ON ENA.ID_ENDERECO_ALMOXARIFADO = V.ID_ENDERECO_ALMOXARIFADO\n"
        "  LEFT JOIN TOREL_PCP.IDIOMA IDI ON IDI.ID_IDIOMA = V.ID_IDIOMA_ETIQUETA\n"
        "  LEFT JOIN TOREL_VEN.V_CATEGORIA_SIF SIF ON SIF.ID_CATEGORIA_SIF = V.ID_CATEGORIA_SIF\n"
        "  LEFT JOIN TOREL_VEN.GRUPO_PICKING GPK ON GPK.ID_GRUPO_PICKING = V.ID_GRUPO_PICKING\n"
        "  LEFT JOIN TOREL_VEN.PRODUTO_EAN EAN ON EAN.ID_PRODUTO_EAN = V.ID_PRODUTO_EAN\n"
        " WHERE V.ATIVO = DECODE(:ATIVO, 'T', V.ATIVO, :ATIVO)\n"
        "   AND ((:UTILIZA_WORKFLOW = 0) OR (V.SITUACAO_APROVACAO_HISTORICO = :SITUACAO_APROVACAO_HISTORICO AND "
        ":UTILIZA_WORKFLOW = 1))\n"
        " ORDER BY TO_NUMBER(V.CODIGO_PRODUTO)";
    // CarregaProdutos finds the ORDER BY text as written here to put a search condition before it,
    // so a change of its spelling here breaks the search.
    return sql;
}

// The first column of the statement's first row, Null without one; each
// parameter takes the type of its value.
Variant PrimeiroValor(const String& sql, std::initializer_list<std::pair<const char*, Variant>> parametros) {
    // A new query on Data_Base for each call, freed by the unique_ptr on return and on error
    // alike.
    std::unique_ptr<db::TQuery> q(new db::TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    for (const auto& [nome, valor] : parametros) q->ParamByName(nome)->SetValue(valor);
    q->Open();
    // Only the first row is read; e.g. a SUM over no rows gives one row holding Null, which the
    // caller sees just as it sees no row.
    return q->IsEmpty() ? Variant(rtl::Null) : q->Fields(0)->Value();
}

// Two values of a field are the same (two nulls are; a null and a value
// are not).
bool Iguais(const Variant& a, const Variant& b) {
    // Two values compare by their text form, so a number and a string holding the same text are
    // equal.
    if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
    return rtl::VarToStr(a) == rtl::VarToStr(b);
}

// The number's text, used where codes are stored as text; e.g. 1234 gives "1234".
String Numero(double valor) { return rtl::FloatToStr(valor); }

void Mensagem(const String& texto, TMsgDlgType tipo) { MessageDlg(texto, tipo, {mbOK}, 0); }


}  // namespace

// Adds the window's own buttons, search controls, tabs, queries and grid to the base grid form,
// and binds each event to its handler.
TF_Produtos::TF_Produtos(rtl::TComponent* owner) : TF_EntryGrid2(owner) {
    SetName("F_Produtos");
    Caption = "Cadastro de Produtos";

    B_Print->SetEnabled(true);
    B_Filtro->SetVisible(false);
    Panel_Separator_1->SetVisible(false);
    // The window's new toolbar buttons are placed starting at the right edge of B_Sair.
    int esquerda = B_Sair->Left + B_Sair->Width;
    b_bloquear = BotaoBarra("b_bloquear", "&Bloquear", "Bloquear /Desbloquear Produtos", esquerda);
    btnCopiar = BotaoBarra("btnCopiar", "&Copiar", "Copiar Produtos", esquerda);
    btnLocalizar = BotaoBarra("btnLocalizar", "&Localizar", "Atualizar Tela", esquerda);
    // B_Novo is bound to this window's handler, which checks the permission before opening the
    // detail window.
    B_Novo->OnClick = [this](rtl::TComponent* s) { B_NovoClick(s); };
    b_bloquear->OnClick = [this](rtl::TComponent* s) { b_bloquearClick(s); };
    btnCopiar->OnClick = [this](rtl::TComponent* s) { btnCopiarClick(s); };
    btnLocalizar->OnClick = [this](rtl::TComponent* s) { btnLocalizarClick(s); };

    // Each label takes its control as focus control, so the label's accelerator key moves focus to
    // the control.
    auto rotulo = [this](const char* nome, const char* caption, TWinControl* controle) {
        auto* l = NewControl<TLabel>(this, this, nome);
        l->Caption = caption;
        l->SetFocusControl(controle);
        return l;
    };
    auto lista = [this](const char* nome, std::initializer_list<const char*> itens) {
        auto* c = NewControl<TComboBox>(this, this, nome);
        c->Style = csDropDownList;
        for (const char* i : itens) c->Items.Add(i);
        return c;
    };
    // Left empty here; FormShow fills it with the searchable fields on every showing.
    ComboBox1 = lista("ComboBox1", {});
    Label1 = rotulo("Label1", "&Campo", ComboBox1);
    // The operators Predicado turns into SQL: the first three become LIKE patterns, the rest are
    // written as they stand.
    ComboBox2 = lista("ComboBox2", {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"});
    Label2 = rotulo("Label2", "&Operador", ComboBox2);
    Word_Search = NewControl<TEdit>(this, this, "Word_Search");
    Label3 = rotulo("Label3", "Co&nteúdo", Word_Search);
    // Entering or clicking the search text selects it all, so typing replaces the last search.
    Word_Search->OnEnter = [this](rtl::TComponent* s) { Word_SearchEnter(s); };
    Word_Search->OnClick = [this](rtl::TComponent* s) { Word_SearchEnter(s); };
    // Leaving the search text reloads the list as the Localizar button does, applying the
    // dynamic-filter check box.
    Word_Search->OnExit = [this](rtl::TComponent* s) { btnLocalizarClick(s); };
    // Item 0, 1 and 2 become the :ATIVO values T, B and D in Q_ProdutoBeforeOpen, so the items'
    // order is part of the query.
    cmbSituacao = lista("cmbSituacao", {"Todos", "Bloqueados", "Desbloqueados"});
    cmbSituacao->SetItemIndex(0);
    // A change of situation reloads the list, keeping the dynamic filters in the state they were
    // in.
    cmbSituacao->OnChange = [this](rtl::TComponent* s) { cmbSituacaoPropertiesCloseUp(s); };
    lblSituacao = rotulo("lblSituacao", "Situação", cmbSituacao);
    ckbFiltrosDinamicos = NewControl<TCheckBox>(this, this, "ckbFiltrosDinamicos");
    ckbFiltrosDinamicos->Caption = "Ativar os filtros dinâmicos da grade de dados";

    // Sized as the maximised window on a full-HD screen.
    Width = 1280;
    Height = 960;
    TabControl = NewControl<TTabControl>(this, this, "TabControl");
    TabControl->Align = alClient;
    TabControl->Top = 100;
    TabControl->Width = Width;
    TabControl->Height = 820;
    // A change of approval tab reloads the list with the tab's state.
    TabControl->OnChange = [this](rtl::TComponent* s) { TabControlChange(s); };

    Q_Produto = NovaConsulta(this, "Q_Produto", SqlProduto());
    // Edits stay in the client until they are applied, through Upd_Produto's statements.
    Q_Produto->SetCachedUpdates(true);
    // The list can hold every product of the plant: the grid's first screen
    // shows without reading the rest, and the server computes each screen's
    // products alone, taken in the list's order from its index.
    Q_Produto->FetchOnDemand = true;
    Q_Produto->FetchKeyFields = "CODIGO_PRODUTO;SEQUENCIAL_PRODUTO";
    Upd_Produto = new db::TUpdateSQL(this);
    Upd_Produto->SetName("Upd_Produto");
    // The statements are built once here; every post and delete of the list runs them.
    MontaGravacao(*Upd_Produto);
    Q_Produto->SetUpdateObject(Upd_Produto);
    Q_Produto->BeforeOpen = [this](db::TDataSet* d) { Q_ProdutoBeforeOpen(d); };
    Q_Produto->AfterOpen = [this](db::TDataSet* d) { Q_ProdutoAfterOpen(d); };
    Q_Produto->AfterScroll = [this](db::TDataSet* d) { Q_ProdutoAfterScroll(d); };
    Q_Produto->AfterInsert = [this](db::TDataSet* d) { Q_ProdutoAfterInsert(d); };
    Q_Produto->BeforePost = [this](db::TDataSet* d) { Q_ProdutoBeforePost(d); };
    DSQ_Produto = new db::TDataSource(this);
    DSQ_Produto->SetName("DSQ_Produto");
    DSQ_Produto->SetDataSet(Q_Produto);
    // Read by LeParametrosUsuario for the current user after every opening of the list.
    Q_PermissaoProduto = NovaConsulta(this, "Q_PermissaoProduto",
                                  "SELECT P.PESQUISA_DESENVOLVIMENTO\n      ,P.FISCAL\n  FROM TOREL_VEN.PERMISSAO_PRODUTO P\n"
                                  " WHERE P.USUARIO = :USUARIO");
    Q_ParametroMaterial = NovaConsulta(this, "Q_ParametroMaterial",
                                   "SELECT NVL(P.UTILIZA_WORKFLOW_PRODUTOS, 0) UTILIZA_WORKFLOW_PRODUTOS\n"
                                   "  FROM TOREL_MAT.PARAMETRO_MATERIAIS P\n WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    // The history row copies the description and reason id from the reason's own row; an unknown
    // reason id makes the SELECT empty, and then no row is inserted and no error is raised.
    Q_Bloquear = NovaConsulta(this, "Q_Bloquear",
                              "INSERT INTO TOREL_MAT.HISTORICO_BLOQUEIO_MATERIAL\n"
                              "   (SELECT :ID_HISTORICO_BLOQUEIO_MATERIAL,\n"
                              "           :CODIGO_MATERIAL,\n"
                              "           SYSDATE,\n"
                              "           M.DESCRICAO,\n"
                              "           :TIPO,\n"
                              "           USER,\n"
                              "           M.ID_MOTIVO_BLOQUEIO_MATERIAL,\n"
                              "           :SITUACAO_APROVACAO,\n"
                              "           NULL,\n"
                              "           NULL,\n"
                              "           :SETOR_APROVACAO,\n"
                              "           :CODIGO_EMPRESA\n"
                              "      FROM TOREL_MAT.MOTIVO_BLOQUEIO_MATERIAL M\n"
                              "    WHERE M.ID_MOTIVO_BLOQUEIO_MATERIAL = :ID_MOTIVO_BLOQUEIO_MATERIAL)");

    grdMaterial = NewControl<TcxGrid>(this, TabControl, "grdMaterial");
    grdMaterial->Align = alClient;
    grdMaterial->Width = TabControl->Width;
    grdMaterial->Height = TabControl->Height - 20;
    grdMaterialDBTableView1 = new TcxGridDBBandedTableView(this);
    grdMaterialDBTableView1->SetName("grdMaterialDBTableView1");
    grdMaterialDBTableView1->DataController.SetDataSource(DSQ_Produto);
    // The grid only shows; every change of a product goes through the detail window.
    grdMaterialDBTableView1->OptionsData.Editing = false;
    grdMaterialDBTableView1->OptionsData.Inserting = false;
    grdMaterialDBTableView1->OptionsData.Deleting = false;
    grdMaterialDBTableView1->OptionsView.GroupByBox = false;
    // With the dynamic filters the grid sorts and filters the products it holds.
    grdMaterialDBTableView1->OptionsCustomize.ColumnSorting = true;
    grdMaterialDBTableView1->OptionsCustomize.ColumnFiltering = true;
    // Band 0 holds the product's columns and band 1 the approval ones, whose visibility FormShow
    // ties to the workflow flag.
    grdMaterialDBTableView1->AddBand();
    grdMaterialDBTableView1->AddBand()->Caption = "Aprovação";
    for (const TColunaGrade& c : kColunasGrade) {
        TcxGridDBBandedColumn* coluna = grdMaterialDBTableView1->CreateColumn();
        // Each column is named after its field, and GetColumnByFieldName later finds the request
        // column by that field.
        coluna->SetName(String("grdMaterialDBTableView1") + c.campo);
        coluna->Caption = c.caption;
        coluna->DataBinding.FieldName = c.campo;
        coluna->Position.BandIndex = c.banda;
        coluna->Options.Editing = false;
        coluna->Visible = String(c.campo) != "ATIVO";
    }
    grdMaterialDBTableView1->OnDblClick = [this](rtl::TComponent* s) { grdMaterialDBTableView1DblClick(s); };
    grdMaterialDBTableView1->OnGetContentColors = [this](TcxGridDBTableView* v, int r, bool sel, TColor& t, TColor& c) {
        grdMaterialDBTableView1GetContentColors(v, r, sel, t, c);
    };
    grdMaterial->AddLevel()->SetGridView(grdMaterialDBTableView1);
    // Sorting and filtering start off; CarregaProdutos turns them on only while the dynamic
    // filters are active.
    FiltrosDaGrade(false);

    // Shown over the tabs while CarregaProdutos loads, with ProgressBar1 and the label telling the
    // step.
    pnlAguarde = NewControl<TPanel>(this, TabControl, "pnlAguarde");
    pnlAguarde->SetVisible(false);
    lblAguarde = NewControl<TLabel>(this, pnlAguarde, "lblAguarde");
    ProgressBar1 = NewControl<TProgressBar>(this, pnlAguarde, "ProgressBar1");

    auto item = [this](const char* nome, const char* caption, TShortCut atalho, std::function<void()> clique) {
        auto* m = new TMenuItem(this);
        m->SetName(nome);
        m->Caption = caption;
        m->ShortCut = atalho;
        m->OnClick = [clique](rtl::TComponent*) { clique(); };
        PopupMenu1->Items()->Add(m);
        return m;
    };
    // Ctrl+Tab moves focus to the next control, tab stops only, going forward.
    AlterarFoco1 = item("AlterarFoco1", "Alterar Foco", ShortCut(VK_TAB, {ssCtrl}),
                        [this] { SelectNext(ActiveControl(), true, true); });
    AlterarFoco1->SetVisible(false);
    // Ctrl+B and Ctrl+C click the toolbar's Bloquear and Copiar buttons, with their permission
    // checks.
    Bloquear1 = item("Bloquear1", "&Bloquear", ShortCut('B', {ssCtrl}), [this] { Bloquear1Click(this); });
    Copiar1 = item("Copiar1", "&Copiar", ShortCut('C', {ssCtrl}), [this] { Copiar1Click(this); });
    Permissoes1->SetVisible(false);
}

// ---------------------------------------------------------------- life cycle

void TF_Produtos::FormCreate(rtl::TComponent* Sender) {
    // The flag starts true and a missing setting or one other than "1" clears it; the base form is
    // then never set up, and FormShow and FormDestroy test the same flag.
    vAtivaCadProdutoSuprimento = true;
    const Variant ativa = framework::RetornaConfiguracao("ATIVA_CAD_PRODUTO_SUPRIMENTO");
    if (ativa.IsNull() || rtl::VarToStr(ativa) != "1") {
        vAtivaCadProdutoSuprimento = false;
        Mensagem("É necessário configurar o sistema para ativar a utilização deste cadastro! Ative o parâmetro "
                 "\"Ativa Cadastro Produto/Suprimento\" nas Configurações do Sistema!\" ",
                 mtError);
        return;
    }
    TF_EntryGrid2::FormCreate(Sender);
    MainTable = Q_Produto;
    // The built statement is kept so that each load starts from it and a search's added lines
    // never pile up.
    SQLProduto = Q_Produto->SQL.Text();
    // One detail window serves the list, bound to the list's data source; it is created once here
    // and freed in FormDestroy.
    if (!F_ProdutosDetalhe) F_ProdutosDetalhe = CreateForm<TF_ProdutosDetalhe>(Application, DSQ_Produto);
}

void TF_Produtos::FormShow(rtl::TComponent* Sender) {
    // The dynamic filters are off on every showing, until the check box and the Localizar button
    // turn them on.
    WindowState = wsMaximized;
    filtrosDinamicosAtivos = false;
    // Without the registry the window only closes: nothing is loaded under
    // the configuration message.
    if (!vAtivaCadProdutoSuprimento) {
        PostClose();
        return;
    }
    // Hidden at first; CarregaProdutos shows the request column only on the waiting tab.
    grdMaterialDBTableView1->GetColumnByFieldName("DESCRICAO_SOLICITACAO_WORKFLOW")->Visible = false;
    // Child-table checks start on; validaTabelasFilhasProduto turns them off after one refusal on
    // a new product.
    ValidarTabelasFilhasProduto = true;
    ComboBox1->Items.Clear();
    for (const char* c : {"Código Produto", "Produto", "Código Familia", "Familia", "Código Grupo", "Grupo", "NCM",
                          "Código Barra Produto", "Classificação Fiscal Produto", "Data Criação", "Usuário Criação",
                          "Data Alteração", "Usuário Alteração"})
        ComboBox1->Items.Add(c);
    // The search starts on the product's description with "Contendo".
    ComboBox1->SetItemIndex(ComboBox1->Items.IndexOf("Produto"));
    ComboBox2->SetItemIndex(0);
    // The opening reads the user's and the company's flags; its parameters
    // are not set yet, so it reads no products.
    Q_Produto->Close();
    Q_Produto->Open();
    // The base form is shown after the flags are read, with the list still holding no products.
    TF_EntryGrid2::FormShow(Sender);
    TabControl->Tabs.Clear();
    // The tabs exist only with the workflow, in the order of kSituacoesAprovacao.
    if (vUtilizaAprovacaoWorkflow)
        for (const char* aba : {"Aprovados", "Aguardando Aprovação", "Reprovados"}) TabControl->Tabs.Add(aba);
    // -1 is no tab; CarregaProdutos then asks for state A, which the statement ignores while the
    // workflow is off.
    TabControl->SetTabIndex(vUtilizaAprovacaoWorkflow ? 0 : -1);
    grdMaterialDBTableView1->Bands(1)->Visible = vUtilizaAprovacaoWorkflow;
    // The first real load of the products.
    CarregaProdutos(true);
}

void TF_Produtos::FormDestroy(rtl::TComponent* Sender) {
    // Nothing was set up when the registry is off, so the base form is not torn down either.
    if (!vAtivaCadProdutoSuprimento) return;
    TF_EntryGrid2::FormDestroy(Sender);
    // The global is cleared before Free, so nothing can reach the freed window through it.
    if (F_ProdutosDetalhe) std::exchange(F_ProdutosDetalhe, nullptr)->Free();
}

// ---------------------------------------------------------------- the list query

void TF_Produtos::Q_ProdutoBeforeOpen(db::TDataSet*) {
    // Item 0 lists all (T), 1 the blocked (B), 2 the unblocked (D); e.g. "Bloqueados" sets :ATIVO
    // to B, and the WHERE keeps the rows with ATIVO = 'B'.
    const int indice = cmbSituacao->ItemIndex();
    Q_Produto->ParamByName("ATIVO")->SetAsString(indice == 0 ? "T" : indice == 1 ? "B" : "D");
}

void TF_Produtos::Q_ProdutoAfterOpen(db::TDataSet*) {
    // Every field named in kFormatos must be in the statement, or FieldByName raises during the
    // opening.
    for (const auto& [formato, campos] : kFormatos)
        for (const char* campo : campos) Q_Produto->FieldByName(campo)->DisplayFormat = formato;
    // The permissions and the workflow flag are read again on each opening, so a reload takes
    // their changes.
    LeParametrosUsuario();
}

void TF_Produtos::LeParametrosUsuario() {
    Q_PermissaoProduto->Close();
    Q_PermissaoProduto->ParamByName("USUARIO")->SetAsString(RetornaUsuario());
    Q_PermissaoProduto->Open();
    // No permission row for the user gives neither permission.
    vPermissaoProdutoPD = !Q_PermissaoProduto->IsEmpty() &&
                          Q_PermissaoProduto->FieldByName("PESQUISA_DESENVOLVIMENTO")->AsInteger() == 1;
    vPermissaoProdutoFISCAL = !Q_PermissaoProduto->IsEmpty() && Q_PermissaoProduto->FieldByName("FISCAL")->AsInteger() == 1;
    Q_PermissaoProduto->Close();
    Q_ParametroMaterial->Close();
    Q_ParametroMaterial->ParamByName("CODIGO_EMPRESA")->SetValue(framework::RetornaEmpresa());
    Q_ParametroMaterial->Open();
    // No parameters row for the company means no workflow.
    vUtilizaAprovacaoWorkflow = !Q_ParametroMaterial->IsEmpty() && Q_ParametroMaterial->Fields(0)->AsInteger() == 1;
    Q_ParametroMaterial->Close();
}

void TF_Produtos::Q_ProdutoAfterScroll(db::TDataSet*) {
    // The button offers the block on an empty list or an unblocked row; on another row it offers
    // the unblock, or with the workflow the request for its approval.
    if (Q_Produto->IsEmpty() || Q_Produto->FieldByName("ATIVO")->AsString() == "D") {
        b_bloquear->Caption = "&Bloquear";
        b_bloquear->Hint = "Bloquear Produto Selecionado.";
    } else if (vUtilizaAprovacaoWorkflow) {
        b_bloquear->Caption = "S&olicitar Aprovação";
        b_bloquear->Hint = "Solicita Aprovação Produto Selecionado.";
    } else {
        b_bloquear->Caption = "&Desbloquear";
        b_bloquear->Hint = "Desbloquear Produto Selecionado.";
    }
}

void TF_Produtos::grdMaterialDBTableView1GetContentColors(TcxGridDBTableView*, int, bool Selected, TColor& TextColor,
                                                          TColor& Color) {
    // A selected row is drawn white on the selection colour, whatever its state.
    if (Selected) {
        TextColor = clWhite;
        Color = kCorSelecao;
        return;
    }
    // A blocked product (ATIVO B) shows in red and any other in black.
    TextColor = Q_Produto->FieldByName("ATIVO")->AsString() == "B" ? clRed : clBlack;
}

// ---------------------------------------------------------------- loading

String TF_Produtos::NomeCampo(const String& campo) const {
    // Maps a ComboBox1 caption to the column the search condition names; any caption not in the
    // table, "Usuário Alteração" among them, gives the last column.
    static const std::pair<const char*, const char*> mapa[] = {
        {"Código Produto", "codigo_produto"},
        {"Produto", "descricao_produto"},
        {"Código Familia", "codigo_familia"},
        {"Familia", "familia"},
        {"Código Grupo", "codigo_grupo"},
        {"Grupo", "grupo"},
        {"NCM", "codigo_ncm"},
        {"Código Barra Produto", "codigo_barra_produto"},
        {"Classificação Fiscal Produto", "Classificacao_Fiscal_Produto"},
        {"Data Criação", "data_criacao_produto"},
        {"Usuário Criação", "usuario_criacao_produto"},
        {"Data Alteração", "data_alteracao_produto"},
    };
    for (const auto& [caption, coluna] : mapa)
        if (campo == caption) return coluna;
    return "usuario_alteracao_produto";
}

String TF_Produtos::Predicado(const String& operador, const String& valor) const {
    // Quotes are doubled so the typed text stays one SQL literal; e.g. "O'BRIEN" with "Iniciado"
    // gives LIKE 'O''BRIEN%'.
    const String v = framework::SubstituiTexto(rtl::Trim(valor), "'", "''");
    if (operador == "Contendo") return "LIKE '%" + v + "%' ";
    if (operador == "Iniciado") return "LIKE '" + v + "%' ";
    if (operador == "Finalizado") return "LIKE '%" + v + "' ";
    // The other operators go in as they stand; e.g. ">=" with 10 gives >= '10'.
    return operador + " '" + v + "' ";
}

void TF_Produtos::Passo(int posicao) {
    ProgressBar1->Position = posicao;
    // ProcessMessages lets the bar and the wait label repaint while the load runs.
    Application->ProcessMessages();
}

// Turns sorting and filtering of every grid column on or off together.
void TF_Produtos::FiltrosDaGrade(bool ligados) {
    for (int i = 0; i < grdMaterialDBTableView1->ColumnCount(); ++i) {
        TcxGridDBColumn* coluna = grdMaterialDBTableView1->Columns(i);
        coluna->Options.Filtering = ligados;
        coluna->Options.Sorting = ligados;
    }
}

// Out of on-demand mode the grid filters and sorts every product itself, so
// it holds them all.
void TF_Produtos::SaiDoModoGrade() {
    grdMaterialDBTableView1->DataController.DataModeController.GridMode = false;
    // A closed list has nothing to fetch.
    if (Q_Produto->Active()) Q_Produto->FetchAll();
}

// Reloads the list from SQLProduto with the search text, the situation and the tab. MANTER keeps
// the dynamic filters as they were; false takes the check box's state instead, reading every row
// when it is checked.
void TF_Produtos::CarregaProdutos(bool Manter) {
    Application->ProcessMessages();
    FiltrosDaGrade(false);
    auto& modo = grdMaterialDBTableView1->DataController.DataModeController;
    // Each load starts in grid mode, the on-demand fetching, with the filters off.
    modo.GridMode = true;
    pnlAguarde->SetVisible(true);
    Screen->Cursor = crSQLWait;
    // Whatever the opening did, the filters are settled and the wait panel
    // goes away.
    auto conclui = [&] {
        if (Manter) {
            Passo(66);
            if (filtrosDinamicosAtivos) SaiDoModoGrade();
            FiltrosDaGrade(filtrosDinamicosAtivos);
        } else if (ckbFiltrosDinamicos->Checked() && Q_Produto->Active()) {
            lblAguarde->Caption = "Aguarde, preparando os filtros dinâmicos ...";
            Application->ProcessMessages();
            // Going to the last row and back reads every product before the grid filters them.
            Q_Produto->Last();
            Q_Produto->First();
            Passo(66);
            SaiDoModoGrade();
            FiltrosDaGrade(true);
            filtrosDinamicosAtivos = true;
        } else {
            // Without the filters any sorting or filtering left in the grid is dropped.
            filtrosDinamicosAtivos = false;
            grdMaterialDBTableView1->ClearSortingAndFiltering();
        }
        Passo(100);
        pnlAguarde->SetVisible(false);
        Screen->Cursor = crDefault;
    };
    try {
        Q_Produto->Close();
        Q_Produto->SQL.SetText(SQLProduto);
        // A searched text runs read-only, as every criterion a user types.
        Q_Produto->UserCriterion = !Word_Search->Text().empty();
        ProgressBar1->Min = 0;
        ProgressBar1->Max = 100;
        ProgressBar1->Position = 0;
        lblAguarde->Caption = "Aguarde, carregando os dados ...";
        Application->ProcessMessages();
        if (!Word_Search->Text().empty()) {
            // The ORDER BY is taken out and appended again after the new condition, so the AND
            // lands in the WHERE; e.g. "Produto", "Contendo" and "leite" add " AND
            // descricao_produto LIKE '%LEITE%' ".
            framework::SubstituiTextoLista(*Q_Produto, "ORDER BY TO_NUMBER(V.CODIGO_PRODUTO)", "");
            Q_Produto->SQL.Add(" AND " + NomeCampo(ComboBox1->Text()) + " " +
                               Predicado(ComboBox2->Text(), rtl::AnsiUpperCase(Word_Search->Text())));
            Q_Produto->SQL.Add(" ORDER BY TO_NUMBER(V.CODIGO_PRODUTO) ");
        }
        const int aba = TabControl->TabIndex();
        // Tabs 0, 1 and 2 ask for A, P and R; no tab asks for A.
        Q_Produto->ParamByName("SITUACAO_APROVACAO_HISTORICO")->SetAsString(aba >= 0 && aba <= 2 ? kSituacoesAprovacao[aba] : "A");
        // The request column shows only on the waiting tab, index 1.
        grdMaterialDBTableView1->GetColumnByFieldName("DESCRICAO_SOLICITACAO_WORKFLOW")->Visible = aba == 1;
        Q_Produto->ParamByName("UTILIZA_WORKFLOW")->SetAsInteger(vUtilizaAprovacaoWorkflow ? 1 : 0);
        Passo(15);
        Q_Produto->Open();
        Passo(33);
    } catch (...) {
        // On a failure the panel and cursor are put back first, then the error goes on to the
        // caller.
        conclui();
        throw;
    }
    conclui();
}

void TF_Produtos::localizaProdutoInsercao(int sequencialProduto, const String& situacaoAprovacao) {
    if (vUtilizaAprovacaoWorkflow) {
        // The tab is the one the list shows the stored product on: a product
        // just saved still holds the state its row started with.
        const Variant guardada = PrimeiroValor("SELECT V.SITUACAO_APROVACAO_HISTORICO\n"
                                               "  FROM TOREL_VEN.V_PRODUTO V\n"
                                               " WHERE V.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO",
                                               {{"SEQUENCIAL_PRODUTO", Variant(sequencialProduto)}});
        // A product the view does not show yet takes the state the caller gives.
        const String situacao = guardada.IsNull() ? situacaoAprovacao : rtl::VarToStr(guardada);
        // Any state but A and P goes to the third tab, "Reprovados".
        TabControl->SetTabIndex(situacao == "A" ? 0 : situacao == "P" ? 1 : 2);
    }
    CarregaProdutos(true);
    // When the product is not among those loaded, Locate leaves the list where the opening put it.
    Q_Produto->Locate("SEQUENCIAL_PRODUTO", Variant(sequencialProduto));
}

// ---------------------------------------------------------------- handlers

void TF_Produtos::btnLocalizarClick(rtl::TComponent*) { CarregaProdutos(false); }
// The situation and the tab keep the dynamic filters in their current state.
void TF_Produtos::cmbSituacaoPropertiesCloseUp(rtl::TComponent*) { CarregaProdutos(true); }
void TF_Produtos::TabControlChange(rtl::TComponent*) { CarregaProdutos(true); }
void TF_Produtos::Word_SearchEnter(rtl::TComponent*) { Word_Search->SelectAll(); }

void TF_Produtos::grdMaterialDBTableView1DblClick(rtl::TComponent*) {
    // A double click does what Alterar does, and only while that button is enabled.
    if (B_Altera->Enabled()) B_Altera->Click();
}

void TF_Produtos::B_PrintClick(rtl::TComponent* Sender) {
    // The grid view is handed over before the base print runs.
    cxGridBandTV = grdMaterialDBTableView1;
    TF_EntryGrid2::B_PrintClick(Sender);
}

void TF_Produtos::B_NovoClick(rtl::TComponent*) {
    // Only the research permission may add products.
    if (!vPermissaoProdutoPD) return SemPermissao("Incluir Novos Produtos");
    AbreDetalhe("I", [this] { F_ProdutosDetalhe->NovoRegistro(Q_Produto); });
}

void TF_Produtos::B_AlteraClick(rtl::TComponent* Sender) {
    // The base handler runs first, even on an empty list.
    TF_EntryGrid2::B_AlteraClick(Sender);
    // An empty list has no product to open.
    if (Q_Produto->IsEmpty()) return;
    AbreDetalhe("U", [this] { F_ProdutosDetalhe->AlteraRegistro(Q_Produto); });
}

// Opens the detail window in mode OPERACAO through ABRE, then reloads the list and returns to the
// row Q_Produto is on afterwards, on its approval tab.
void TF_Produtos::AbreDetalhe(const String& operacao, const std::function<void()>& abre) {
    F_ProdutosDetalhe->Tipo_Operacao = operacao;
    // The code is typed only for a new product.
    F_ProdutosDetalhe->DBEdit1->SetEnabled(operacao == "I");
    abre();
    // The sequence and the state are read once the detail window returns, from the row the list is
    // then on; without the workflow the state is always A.
    localizaProdutoInsercao(Q_Produto->FieldByName("SEQUENCIAL_PRODUTO")->AsInteger(),
                            vUtilizaAprovacaoWorkflow ? Q_Produto->FieldByName("SITUACAO_APROVACAO_HISTORICO")->AsString()
                                                      : String("A"));
}

void TF_Produtos::SemPermissao(const String& acao) {
    Mensagem("Usuário (" + RetornaUsuario() + ") não possui permissão para " + acao +
                 ". Verifique o cadastro de Permissão Produto.",
             mtError);
}

// Unlike the insert, the base handler runs before the permission check.
void TF_Produtos::B_ExcluiClick(rtl::TComponent* Sender) {
    TF_EntryGrid2::B_ExcluiClick(Sender);
    if (!vPermissaoProdutoPD) return SemPermissao("Excluir Produtos");
    if (Q_Produto->IsEmpty()) return;
    // The detail window deletes the current row of Q_Produto.
    F_ProdutosDetalhe->ExcluiRegistro(Q_Produto);
}

void TF_Produtos::b_bloquearClick(rtl::TComponent*) {
    // Either permission, research or fiscal, may block and unblock.
    if (!vPermissaoProdutoPD && !vPermissaoProdutoFISCAL) return SemPermissao("Bloquear/Desbloquear Produtos");
    // An empty list has no product to block.
    if (Q_Produto->IsEmpty()) return;
    // The reason dialog is made for this action only and freed by TConclui.
    auto* motivo = CreateForm<TF_Motivo_Bloqueio>(Application);
    // The dialog goes and the caption follows the row however the action ends.
    struct TConclui {
        TF_Produtos* lista;
        TF_Motivo_Bloqueio* dialogo;
        ~TConclui() {
            dialogo->Free();
            lista->Q_ProdutoAfterScroll(lista->Q_Produto);
        }
    } conclui{this, motivo};

    // The action is the reverse of the row's state: a blocked (B) row is unblocked (D), any other
    // row is blocked.
    const String tipo = Q_Produto->FieldByName("ATIVO")->AsString() == "B" ? "D" : "B";
    motivo->tipoMotivo = tipo;
    const double material = Q_Produto->FieldByName("CODIGO_MATERIAL")->AsFloat();
    const double produto = Q_Produto->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat();
    // Only an unblock under the workflow is a request; it is checked before the dialog, so a
    // refused request never asks for a reason, and checked again under the lock.
    const bool solicitacao = vUtilizaAprovacaoWorkflow && tipo == "D";
    if (solicitacao) validaSolicitacaoDesbloqueio(material);
    if (motivo->ShowModal() != mrOk) return;

    // A request waits for approval (P); a direct block or unblock is approved (A) at once.
    const String situacao = solicitacao ? "P" : "A";
    // The sector decides which sheets are attached: A both, P the research one, F the fiscal one.
    const String setor = solicitacao ? setorAlteracao(material) : String("A");
    // The history id is taken before the unit, so the attachments can point to it.
    const double historico = ProximaSequencia("TOREL_MAT.SQ_HISTORICO_BLOQUEIO_MATERIAL");
    Q_Bloquear->ParamByName("ID_HISTORICO_BLOQUEIO_MATERIAL")->SetAsFloat(historico);
    Q_Bloquear->ParamByName("ID_MOTIVO_BLOQUEIO_MATERIAL")->SetAsFloat(motivo->edtMotivo->Value());
    Q_Bloquear->ParamByName("CODIGO_MATERIAL")->SetAsFloat(material);
    Q_Bloquear->ParamByName("TIPO")->SetAsString(tipo);
    Q_Bloquear->ParamByName("SITUACAO_APROVACAO")->SetAsString(situacao);
    Q_Bloquear->ParamByName("SETOR_APROVACAO")->SetAsString(setor);
    Q_Bloquear->ParamByName("CODIGO_EMPRESA")->SetValue(framework::RetornaEmpresa());
    // The history row, the revision and the attachments are one piece of
    // work: a failure of any of them leaves none behind.
    try {
        // A refusal is told once the product's row is free again.
        framework::AdiaRecusas([&] {
            db::TDatabase::FindDatabase("Data_Base")->RunCommitted([&] {
                ConfirmaBloqueio(produto, material, tipo, solicitacao);
                Q_Bloquear->ExecSQL();
                atualizaNumeroRevisaoFichaTecnica(produto);
                // The research sheet is attached for sector A or P, the fiscal one for sector A or
                // F.
                if (setor == "A" || setor == "P") AnexaFichaTecnicaHistorico(produto, historico, "P");
                if (setor == "A" || setor == "F") AnexaFichaTecnicaHistorico(produto, historico, "F");
            });
        });
    } catch (const rtl::EAbort&) {
        // The list row may show a revision that went back with the rest.
        ReabreMantendoPosicao();
        // The silent abort goes on to the caller once the list is reloaded.
        throw;
    } catch (const rtl::Exception& e) {
        // Any other error is told here; the list is reloaded below.
        Mensagem(framework::TextoDoErro(e), mtError);
    }
    // Reloaded after a success too, so the row shows its new state and the button its new caption.
    ReabreMantendoPosicao();
}

void TF_Produtos::ConfirmaBloqueio(double produto, double material, const String& tipo, bool solicitacao) {
    // Another station may have blocked, unblocked or asked for the unblock
    // since the list was read: the product's row stays locked until the
    // work ends, so that of two stations at once the second waits and then
    // finds what the first did.
    framework::TravaRegistro("TOREL_VEN.PRODUTO", "SEQUENCIAL_PRODUTO", produto);
    // Checked again now that no other station can change the material's request.
    if (solicitacao) validaSolicitacaoDesbloqueio(material);
    const Variant ativo = PrimeiroValor("SELECT V.ATIVO FROM TOREL_VEN.V_PRODUTO V\n"
                                        " WHERE V.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO",
                                        {{"SEQUENCIAL_PRODUTO", Variant(produto)}});
    // An action that would leave the state as it is is refused; e.g. a block (B) of a row the view
    // now shows as B.
    if (rtl::VarToStr(ativo) == (tipo == "B" ? "B" : "D"))
        framework::Recusa(tipo == "B" ? "OPERAÇÃO NÃO PERMITIDA! O produto já está bloqueado."
                                      : "OPERAÇÃO NÃO PERMITIDA! O produto já está desbloqueado.");
}

// The package's null gives A through NVL; the IsNull test covers a missing row.
String TF_Produtos::setorAlteracao(double CodigoMaterial) {
    const Variant setor = PrimeiroValor(
        "SELECT NVL(TOREL_MAT.PKG_WF_HISTORICO_BLOQ_PRODUTO.RETORNA_SETOR_ALTERACAO(:CODIGO_MATERIAL), 'A') SETOR FROM "
        "DUAL",
        {{"CODIGO_MATERIAL", Variant(CodigoMaterial)}});
    return setor.IsNull() ? String("A") : rtl::VarToStr(setor);
}

// A pending request (P) is refused; a rejected one (R) passes only while a fiscal log or a sheet
// revision of the material waits for approval; any other state passes.
void TF_Produtos::validaSolicitacaoDesbloqueio(double codigoMaterial) {
    const String situacao = retornaSituacaoAprovacao(codigoMaterial);
    if (situacao == "P") {
        framework::Recusa("OPERAÇÃO NÃO PERMITIDA! Já existe uma Solicitação de Desbloqueio aguardando Aprovação.");
    }
    if (situacao != "R") return;
    const Variant pendentes = PrimeiroValor(
        "SELECT SUM(QTDE) QTDE_LOG \n"
        "  FROM (SELECT 1 QTDE\n"
        "          FROM TOREL_VEN.LOG_PRODUTO_FISCAL LP, TOREL_VEN.PRODUTO P\n"
        "         WHERE P.SEQUENCIAL_PRODUTO = LP.SEQUENCIAL_PRODUTO\n"
        "           AND P.CODIGO_MATERIAL = :CODIGO_MATERIAL\n"
        "           AND NVL(LP.SITUACAO_APROVACAO, 'A') = 'P'\n"
        "        UNION ALL\n"
        "        SELECT 1 QTDE\n"
        "          FROM TOREL_PCP.REVISAO_FICHA_TECNICA LP, TOREL_VEN.PRODUTO P\n"
        "         WHERE P.SEQUENCIAL_PRODUTO = LP.SEQUENCIAL_PRODUTO\n"
        "           AND P.CODIGO_MATERIAL = :CODIGO_MATERIAL\n"
        "           AND NVL(LP.SITUACAO_APROVACAO, 'A') = 'P')",
        {{"CODIGO_MATERIAL", Variant(codigoMaterial)}});
    // A SUM over no rows is Null: e.g. no pending log or revision row gives Null, and the request
    // is refused.
    if (pendentes.IsNull() || pendentes.AsDouble() <= 0) {
        framework::Recusa(
            "OPERAÇÃO NÃO PERMITIDA! A Solicitação de Desbloqueio foi reprovada e não existem novas alterações a "
            "serem aprovadas.");
    }
}

void TF_Produtos::atualizaNumeroRevisaoFichaTecnica(double SequencialProduto) {
    // The package sets the product's revision number and date in the database.
    std::unique_ptr<db::TQuery> revisao(NovaConsulta(nullptr, "Q_AtualizaRevisao",
                                                     "BEGIN\n"
                                                     "  TOREL_VEN.PKG_PRODUTO.ATUALIZA_NUMERO_REVISAO_FT(:SEQUENCIAL_PRODUTO);\n"
                                                     "END;"));
    revisao->ParamByName("SEQUENCIAL_PRODUTO")->SetAsFloat(SequencialProduto);
    // Inside the caller's unit of work it is part of it; else its own.
    db::TDatabase::FindDatabase("Data_Base")->RunCommitted([&] { revisao->ExecSQL(); });

    // The new revision is read back to show it on the list row.
    std::unique_ptr<db::TQuery> q(NovaConsulta(nullptr, "Q_Revisao",
                                               "SELECT V.NUMERO_REVISAO \n"
                                               "      ,V.DATA_REVISAO\n"
                                               "  FROM TOREL_VEN.V_PRODUTO V\n"
                                               " WHERE V.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"));
    q->ParamByName("SEQUENCIAL_PRODUTO")->SetAsFloat(SequencialProduto);
    q->Open();
    // The row shows what is stored, without a change of the list to save.
    if (q->IsEmpty() || !Q_Produto->Active() || ProdutoNovo(Q_Produto) || Q_Produto->IsEmpty() ||
        Q_Produto->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat() != SequencialProduto)
        return;
    for (const char* c : {"NUMERO_REVISAO", "DATA_REVISAO"})
        Q_Produto->RefreshField(*Q_Produto->FieldByName(c), q->FieldByName(c)->Value());
}

// Makes the product's sheet as a PDF for the sector (P research, any other fiscal) and stores its
// bytes as an attachment of history IDHISTORICO.
void TF_Produtos::AnexaFichaTecnicaHistorico(double SequencialProduto, double IdHistorico, const String& Setor) {
    auto* ficha = CreateForm<TF_RFichaTecnica>(this);
    String arquivo;
    try {
        arquivo = ficha->gerarPDF(Variant(SequencialProduto), Setor == "P" ? ltPD : ltFiscal);
    } catch (...) {
        // The report form is freed on either path, before the error goes on.
        ficha->Free();
        throw;
    }
    ficha->Free();
    // No file name means no sheet for the product and no attachment.
    if (arquivo.empty()) return;
    String bytes;
    {
        std::ifstream entrada(arquivo, std::ios::binary);
        // An unreadable file raises, which undoes the unit the caller runs.
        if (!entrada) throw rtl::Exception("Não foi possível ler o arquivo " + arquivo + ".");
        bytes.assign(std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>());
    }
    // The sheet lives on in the attachment only.
    std::error_code erro;
    // The error_code overload never throws, so a failed removal leaves the file and does not stop
    // the attachment.
    std::filesystem::remove(arquivo, erro);
    std::unique_ptr<db::TQuery> q(NovaConsulta(nullptr, "Q_Anexo",
                                               "INSERT INTO  TOREL_MAT.HIST_BLOQUEIO_MATERIAL_ANEXOS \n"
                                               " (ID_HIST_BLOQUEIO_MAT_ANEXOS, ID_HISTORICO_BLOQUEIO_MATERIAL, "
                                               "SETOR_APROVACAO, ARQUIVO) \n"
                                               "VALUES  \n"
                                               " (:ID_HIST_BLOQUEIO_MAT_ANEXOS, :ID_HISTORICO_BLOQUEIO_MATERIAL, "
                                               ":SETOR_APROVACAO, :ARQUIVO) "));
    // Each attachment takes its own id from the sequence.
    q->ParamByName("ID_HIST_BLOQUEIO_MAT_ANEXOS")->SetAsFloat(ProximaSequencia("TOREL_MAT.SQ_HIST_BLOQUEIO_MAT_ANEXOS"));
    q->ParamByName("ID_HISTORICO_BLOQUEIO_MATERIAL")->SetAsFloat(IdHistorico);
    q->ParamByName("SETOR_APROVACAO")->SetAsString(Setor);
    q->ParamByName("ARQUIVO")->SetAsBlob(bytes);
    q->ExecSQL();
}

void TF_Produtos::ReabreMantendoPosicao() {
    // A bookmark does not outlive the reopening: the row is found again by
    // its key, and the list stays on its first row when it is gone.
    const Variant chave = Q_Produto->IsEmpty() ? Variant() : Q_Produto->FieldByName("SEQUENCIAL_PRODUTO")->Value();
    Q_Produto->Close();
    Q_Produto->Open();
    if (!chave.IsNull()) Q_Produto->Locate("SEQUENCIAL_PRODUTO", chave);
}

void TF_Produtos::Bloquear1Click(rtl::TComponent*) { b_bloquear->Click(); }

void TF_Produtos::btnCopiarClick(rtl::TComponent*) {
    // Only the research permission may copy products.
    if (!vPermissaoProdutoPD) return SemPermissao("Copiar Produtos");
    auto* copia = CreateForm<TF_ProdutosCopiar>(Application, "Produtos");
    struct TLibera {
        TF_ProdutosCopiar* dialogo;
        ~TLibera() { dialogo->Free(); }
    } libera{copia};
    // The copy dialog starts from the current row's code.
    copia->edt_CodigoOrigem->SetText(Q_Produto->FieldByName("CODIGO_PRODUTO")->AsString());
    copia->ShowModal();
    // The list is reloaded however the dialog was closed.
    CarregaProdutos(true);
}

void TF_Produtos::Copiar1Click(rtl::TComponent*) { btnCopiar->Click(); }

// ---------------------------------------------------------------- record rules

void TF_Produtos::Q_ProdutoAfterInsert(db::TDataSet*) {
    // Defaults for each new row: a sequence from SQ_PRODUTO, a fresh code and a material equal to
    // it; Q_ProdutoBeforePost keeps the material in step if the code is edited before the first
    // save.
    auto poe = [this](const char* campo, const Variant& valor) { Q_Produto->FieldByName(campo)->SetValue(valor); };
    poe("sequencial_produto", ProximaSequencia("TOREL_VEN.SQ_PRODUTO"));
    for (const char* c : {"tributa_ipi", "aliquota_ipi"}) poe(c, 0);
    poe("quantidade_caixa", 1);
    poe("codigo_produto", GeraCodigoProduto());
    // The material starts as the product's own code.
    poe("codigo_material", Q_Produto->FieldByName("codigo_produto")->Value());
    for (const char* c : {"substituicao_pis_cofins", "substituicao_retencao", "volume"}) poe(c, 0);
    poe("converte_caixa", "A");
    poe("romaneio_composicao", 0);
    poe("metodo_conversao_unidade", "E");
    for (const char* c : {"peso_bruto", "peso_liquido", "desconta_diferenca_icms", "credito_presumido", "comestivel",
                          "embalagem_individual", "embalagem_coletiva"})
        poe(c, 0);
    poe("tipo_frete", "C");
    poe("tipo_classificacao", "CSO");
    for (const char* c : {"utiliza_pagamento_icms", "PERMITE_CARREGAR_PRODUCAO_DIA", "TARA_PRODUCAO"}) poe(c, 0);
    poe("PRINCIPAL", 1);
    poe("natureza", "P");
    poe("quantidade_minima_pecas", 1);
    poe("quantidade_maxima_pecas", 99);
    for (const char* c : {"DESTACA_IPI_BASE_CALCULO_ICMS", "RENDIMENTO_PADRAO", "PERMITE_PESO_PADRAO", "EMITIR_ETIQUETA"})
        poe(c, 0);
    poe("SEXO", "S");
    poe("PERMITE_PEDIDO_SEM_LEITOR", 1);
    poe("MOVIMENTACAO_PRODUCAO", "A");
    poe("TIPO_UNIDADE_EXPEDICAO", "U");
    for (const char* c : {"TARA_GANCHEIRA", "TARA_CARRETILHA", "APURACAO_QUANTIDADE_EXPEDIDA", "RENDIMENTO_COMPOSTO",
                          "FATOR_RASTREABILIDADE_DESOSSA", "UTILIZA_GANCHEIRA", "VALIDA_PRODUCAO_PESO_PADRAO",
                          "VARIACAO_PESO_PADRAO_MINIMO", "VARIACAO_PESO_PADRAO_MAXIMO", "PERCENTUAL_LIMITE_PESO"})
        poe(c, 0);
    poe("TIPO_PESO_PADRAO", "A");
    // The bar code starts empty, so the duplicate check in Q_ProdutoBeforePost has nothing to test
    // until one is typed.
    poe("CODIGO_BARRA", Variant());
    poe("PERTENCE_VARIAS_FAMILIAS", 0);
    poe("FORMA_EXPEDICAO_PADRAO", "L");
    for (const char* c : {"EXIGE_EXPEDIR_TODAS_ETIQUETAS", "MULTIPLAS_ETQ_EXPEDICAO"}) poe(c, 0);
    for (const char* c : {"IMPRIMIR_ETIQUETA_PRODUCAO", "EPDV_QUANTIDADE_SECUNDARIA"}) poe(c, 1);
    poe("FORMA_MOVIMENTACAO", "C");
    for (const char* c : {"ENDERECAR_AUTOMATICAMENTE", "TARA_VARA", "VALIDAR_LIMITE_PESO"}) poe(c, 0);
    poe("TIPO_LIMITE_PESO", "L");
    for (const char* c : {"UTILIZA_RECIPIENTE_INDUSTRIAL", "MULTIPLAS_ETQ_EXPEDICAO_IMP", "EXIGE_ETIQUETA_INTERNA",
                          "VALOR_UNITARIO_RETENCAO", "ALIQUOTA_RETENCAO", "PAPEL_IMUNE"})
        poe(c, 0);
    // With the workflow a new product waits for approval; without it, it is approved.
    poe("SITUACAO_APROVACAO_HISTORICO", vUtilizaAprovacaoWorkflow ? "P" : "A");
    poe("TIPO_EMBALAGEM_PRIMARIA", "VP");
    for (const char* c : {"ID_TIPO_EMBALAGEM_PRIMARIA", "TIPO_LINHA"}) poe(c, 1);
    poe("FORMA_COMPRA", "PC");
    for (const char* c : {"UTILIZA_ATUALIZACAO_ETQ_RECP", "UTILIZA_PRE_PESAGEM"}) poe(c, 0);
    poe("CALCULA_VALIDADE_SOBRE", "E");
    poe("UTILIZA_ETQ_PESO_PREFIXO2", 0);
    poe("FORMA_RECEBIMENTO", "EI");
    poe("REGRA_SAIDA", "CI");
    poe("PADRAO_CODIGO_BARRA", "UI");
    for (const char* c : {"IMPRIMIR_ETIQUETA_PRODUTO", "PALETIZACAO_OBRIGATORIA", "SUGESTAO_REGRA_SAIDA_MANUAL"}) poe(c, 0);
    // Nothing is to be published until Q_ProdutoBeforePost finds a published field changed.
    if (F_ProdutosDetalhe) F_ProdutosDetalhe->EnviaWebHooks = "N";
}

// Draws numbers from the material sequence until one is no product's code; e.g. if 500 is taken
// and 501 free, 500 is used up and 501 returned.
double TF_Produtos::GeraCodigoProduto() {
    std::unique_ptr<db::TQuery> q(new db::TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.Add("select 1 from torel_ven.produto  ");
    q->SQL.Add(" where codigo_produto = :codigo_produto ");
    // Codes already taken by products are used up and skipped.
    for (;;) {
        const double codigo = ProximaSequencia("TOREL_MAT.SQ_CODIGO_MATERIAL");
        q->Close();
        // Codes are stored as text, so the number is compared in its text form.
        q->ParamByName("codigo_produto")->SetAsString(Numero(codigo));
        q->Open();
        if (q->IsEmpty()) return codigo;
    }
}

bool TF_Produtos::validaCodigoProduto(double ACodigoProduto, double ASequencialProduto) {
    const String codigo = Numero(ACodigoProduto);
    // Tells the error, puts back the code the detail window held (0 without that window), focuses
    // the code edit and aborts; it never returns.
    auto recusa = [&](const String& texto) {
        Mensagem(texto, mtError);
        Q_Produto->FieldByName("CODIGO_PRODUTO")->SetAsFloat(F_ProdutosDetalhe ? F_ProdutosDetalhe->v_codigo_produto_old : 0);
        if (F_ProdutosDetalhe) framework::FocaControle(F_ProdutosDetalhe->DBEdit1);
        rtl::Abort();
    };
    // A material of that code that is not this product's own: another
    // product's, or one without any product. The product's own is the
    // material it stands for, whatever its code, or the one of the code it
    // has already.
    const Variant material = PrimeiroValor(
        "SELECT M.CODIGO_MATERIAL\n"
        "  FROM TOREL_MAT.MATERIAL M\n"
        " WHERE M.CODIGO_MATERIAL = :CODIGO\n"
        "   AND NOT EXISTS (SELECT 1\n"
        "                     FROM TOREL_VEN.PRODUTO P\n"
        "                    WHERE P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"
        "                      AND (P.CODIGO_MATERIAL = M.CODIGO_MATERIAL\n"
        "                           OR P.CODIGO_PRODUTO = :CODIGO_TEXTO))",
        {{"CODIGO", Variant(ACodigoProduto)}, {"CODIGO_TEXTO", Variant(codigo)}, {"SEQUENCIAL_PRODUTO", Variant(ASequencialProduto)}});
    if (!material.IsNull())
        recusa("Operação não permitida! Já existe um material cadastrado com este código de Produto (" + codigo + ").");
    // Another product, any but this sequence, that holds the same code as text.
    const Variant produto = PrimeiroValor(
        "SELECT P.CODIGO_PRODUTO\n"
        "  FROM TOREL_VEN.PRODUTO P\n"
        " WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO\n"
        "   AND P.SEQUENCIAL_PRODUTO <> :SEQUENCIAL_PRODUTO",
        {{"CODIGO_PRODUTO", Variant(codigo)}, {"SEQUENCIAL_PRODUTO", Variant(ASequencialProduto)}});
    if (!produto.IsNull()) recusa("Operação não permitida! Já existe um produto cadastrado com este código (" + codigo + ").");
    // Only true is returned; a refusal aborts instead.
    return true;
}

String TF_Produtos::retornaSituacaoAprovacao(double codigoMaterial) {
    // Without the workflow every product counts as approved.
    if (!vUtilizaAprovacaoWorkflow) return "A";
    // The state of the material's latest history row, the highest id; a null state reads as A, and
    // no row gives A too.
    const Variant situacao = PrimeiroValor(
        "SELECT NVL(H.SITUACAO_APROVACAO, 'A') SITUACAO_APROVACAO \n"
        "  FROM TOREL_MAT.HISTORICO_BLOQUEIO_MATERIAL H\n"
        " WHERE H.CODIGO_MATERIAL = :CODIGO_MATERIAL\n"
        "   AND H.ID_HISTORICO_BLOQUEIO_MATERIAL = (SELECT MAX(H2.ID_HISTORICO_BLOQUEIO_MATERIAL) \n"
        "                                             FROM TOREL_MAT.HISTORICO_BLOQUEIO_MATERIAL H2\n"
        "                                            WHERE H2.CODIGO_MATERIAL = :CODIGO_MATERIAL)",
        {{"CODIGO_MATERIAL", Variant(codigoMaterial)}});
    return situacao.IsNull() ? String("A") : rtl::VarToStr(situacao);
}

bool TF_Produtos::validarEstoqueProduto() {
    // Looks for a live label of the current product: a stock one (E) neither cancelled nor
    // shipped, or a G one released for entry and not for exit.
    const Variant almoxarifado = PrimeiroValor(
        "SELECT v.codigo_almoxarifado \n"
        "  FROM torel.v_posicao_etiqueta v \n"
        " WHERE v.sequencial_produto = :sequencial_produto\n"
        "   AND v.cancelado = 0\n"
        "   AND v.expedido = 0\n"
        "   AND v.tipo = 'E'\n"
        "UNION ALL\n"
        "SELECT v.codigo_almoxarifado \n"
        "  FROM torel.v_posicao_etiqueta v \n"
        " WHERE v.sequencial_produto = :sequencial_produto\n"
        "   AND v.cancelado = 0\n"
        "   AND v.expedido = 0\n"
        "   AND v.tipo = 'G'\n"
        "   AND v.liberado_entrada = 1\n"
        "   AND v.liberado_saida = 0",
        {{"sequencial_produto", Variant(Q_Produto->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat())}});
    if (almoxarifado.IsNull()) return false;
    // The first label's depot is kept for the message in Q_ProdutoBeforePost.
    cod_almoxarifado = almoxarifado.AsDouble();
    return true;
}

void TF_Produtos::validaTabelasFilhasProduto() {
    // The checks run while the flag holds and only with the detail window.
    if (!ValidarTabelasFilhasProduto || !F_ProdutosDetalhe) return;
    TF_ProdutosDetalhe* detalhe = F_ProdutosDetalhe;
    const double sequencial = Q_Produto->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat();
    // The detail window's language and GTIN rows are read for the current product.
    for (db::TQuery* q : {detalhe->Q_Descricao, detalhe->Q_EAN13}) {
        q->Close();
        q->ParamByName("SEQUENCIAL_PRODUTO")->SetAsFloat(sequencial);
        q->Open();
    }
    auto exige = [&](ui::TTabSheet* pagina, db::TQuery* linhas, const String& texto) {
        // A hidden tab or one holding rows passes.
        if (!pagina->TabVisible || !linhas->IsEmpty()) return;
        Application->MessageBox(texto, ".:: Advertência ::.", MB_ICONWARNING | MB_OK);
        if (detalhe->Visible()) {
            try {
                // Focusing the tab may fail, as when its window cannot take focus.
                framework::FocaControle(pagina);
            } catch (const rtl::Exception&) {
                // The message has told the user where to look.
            }
        }
        // A new product may be saved once without the rows, so that they
        // can be added to it.
        if (ProdutoNovo(Q_Produto)) ValidarTabelasFilhasProduto = false;
        // Abort stops the post.
        rtl::Abort();
    };
    exige(detalhe->TabIdiomas, detalhe->Q_Descricao, "É obrigatório informar ao menos um Idioma para o Produto!");
    exige(detalhe->tabGtin, detalhe->Q_EAN13, "É obrigatório informar ao menos registro GTIN");
}

void TF_Produtos::Q_ProdutoBeforePost(db::TDataSet*) {
    auto campo = [this](const char* nome) { return Q_Produto->FieldByName(nome); };
    TF_ProdutosDetalhe* detalhe = F_ProdutosDetalhe;
    // A new product whose first save failed is still posted as an insert.
    const bool inserindo = ProdutoNovo(Q_Produto);

    // A bad code aborts here, before any other check.
    validaCodigoProduto(campo("CODIGO_PRODUTO")->AsFloat(), campo("SEQUENCIAL_PRODUTO")->AsFloat());
    const String situacao = retornaSituacaoAprovacao(campo("CODIGO_MATERIAL")->AsFloat());

    // A product waiting for approval goes without the field checks. A save
    // made first by a change of the stock settings keeps them, but not those
    // that read the stock rows the change is about to write.
    const bool alterandoEstoque = detalhe && detalhe->V_ALTERANDO_ESTOQUE;
    if (situacao != "P") {
        // The research permission checks the whole product, the fiscal one only its tax fields;
        // with neither, no field check runs.
        if (vPermissaoProdutoPD) {
            framework::ValidaCamposObrigatorios(Q_Produto,
                                                {"CODIGO_FAMILIA", "CODIGO_GRUPO", "CODIGO_IDENTIFICACAO", "CODIGO_MARCA",
                                                 "CODIGO_UNIDADE_MEDIDA", "DESCRICAO_PRODUTO", "PESO_BRUTO", "PESO_LIQUIDO",
                                                 "CODIGO_LINHA", "ESPECIE_VOLUME", "ID_TIPO_CONSERVACAO", "DIAS_VALIDADE",
                                                 "CODIGO_BARRA"},
                                                detalhe);
            // A zero or negative shelf life is refused, with the spin edit focused.
            if (campo("DIAS_VALIDADE")->AsFloat() <= 0)
                Recusa("O Campo Dias Validade deve ser maior que 0 (zero)!", detalhe ? detalhe->cxDBSpinEdit1 : nullptr, mtWarning);
            // Equal weights pass; only a maximum below the minimum is refused.
            if (campo("PESO_PECA_MAXIMO")->AsFloat() < campo("PESO_PECA_MINIMO")->AsFloat())
                Recusa("O Peso máximo da Classificação de Peso por Peça deverá ser maior que o Peso mínino!",
                       detalhe ? detalhe->DBEdit17 : nullptr, mtInformation);
            // The chamber code must be one with an address in a depot where the material has
            // stock; the id found replaces the row's.
            if (!alterandoEstoque && !campo("CODIGO_CAMARA")->IsNull()) {
                const Variant camara = PrimeiroValor(
                    "SELECT C.ID_CAMARA\n"
                    "  FROM TOREL_MAT.CAMARA C, TOREL_MAT.ENDERECO_ALMOXARIFADO E\n"
                    " WHERE C.CODIGO_CAMARA = :CODIGO_CAMARA\n"
                    "   AND E.ID_CAMARA = C.ID_CAMARA\n"
                    "   AND E.CODIGO_ALMOXARIFADO IN (SELECT ES.CODIGO_ALMOXARIFADO\n"
                    "                                   FROM TOREL_MAT.ESTOQUE ES\n"
                    "                                  WHERE ES.CODIGO_MATERIAL = :CODIGO_MATERIAL)",
                    {{"CODIGO_CAMARA", Variant(campo("CODIGO_CAMARA")->AsFloat())},
                     {"CODIGO_MATERIAL", Variant(campo("CODIGO_MATERIAL")->AsFloat())}});
                if (camara.IsNull()) {
                    campo("ID_CAMARA")->Clear();
                    campo("DESCRICAO_CAMARA")->Clear();
                    Recusa("Câmara não localizada para o almoxarifado padrão!", detalhe ? detalhe->edtCamara : nullptr, mtWarning);
                }
                campo("ID_CAMARA")->SetValue(camara);
            }
            // The SIF category is checked only when one is given.
            if (!campo("ID_CATEGORIA_SIF")->AsString().empty() &&
                framework::RetornaValorCampo("TOREL_VEN.V_CATEGORIA_SIF", "DESCRICAO", "ID_CATEGORIA_SIF", "",
                                             campo("ID_CATEGORIA_SIF")->Value())
                    .IsNull()) {
                // Told, but the product is saved all the same.
                campo("DESCRICAO_CATEGORIA_SIF")->Clear();
                Mensagem("Atenção! Categoria SIF não localizada. Por favor verifique.", mtError);
                if (detalhe) framework::FocaControle(detalhe->edtCategoriaSIF);
            }
            // The notice shows while the code and the material differ; e.g. code 501 with material
            // 500 reads "Código Material (Interno): 500".
            if (campo("CODIGO_PRODUTO")->AsString() != campo("CODIGO_MATERIAL")->AsString())
                campo("DESCRICAO_CODIGO_MATERIAL")->SetAsString("Código Material (Interno): " + campo("CODIGO_MATERIAL")->AsString());
            else
                campo("DESCRICAO_CODIGO_MATERIAL")->Clear();
            // Another product's bar code: the product's own stored row is
            // none, also when its code is changing.
            // No row need hold a code that two stations give at once: saves
            // of one code wait for each other here (the post runs inside the
            // unit that writes the product), and the second finds the first.
            const String barra = rtl::Trim(campo("codigo_barra")->AsString());
            if (!barra.empty()) framework::TravaValor("TOREL_VEN.PRODUTO.CODIGO_BARRA", campo("codigo_barra")->AsString());
            // A refusal is told once the unit has let go of the code.
            if (!barra.empty() &&
                !PrimeiroValor("SELECT 1 \n"
                               "  FROM torel_ven.produto \n"
                               " WHERE codigo_barra   = :codigo_barra \n"
                               "   AND codigo_produto <> :codigo_produto \n"
                               "   AND sequencial_produto <> :sequencial_produto ",
                               {{"codigo_barra", Variant(campo("codigo_barra")->AsString())},
                                {"codigo_produto", Variant(campo("codigo_produto")->AsString())},
                                {"sequencial_produto", campo("SEQUENCIAL_PRODUTO")->AsVariant()}})
                     .IsNull())
                framework::Recusa("ATENÇÃO: O Código de Barras informado já foi cadastrado e não pode ser duplicado! "
                                  "Por favor Verifique ",
                                  detalhe ? detalhe->DBEdit2 : nullptr, mtWarning);
            // The row takes the stored material and state, so what is saved matches the database.
            try {
                std::unique_ptr<db::TQuery> q(new db::TQuery(nullptr));
                q->DatabaseName = "Data_Base";
                q->SQL.SetText(
                    "SELECT V.CODIGO_MATERIAL \n"
                    "      ,V.ATIVO \n"
                    "      ,DECODE(V.ATIVO, 'D', 'Desbloqueado', 'Bloqueado') DESCRICAO_SITUACAO\n"
                    "  FROM TOREL_VEN.V_PRODUTO V \n"
                    " WHERE V.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO");
                q->ParamByName("SEQUENCIAL_PRODUTO")->SetAsFloat(campo("SEQUENCIAL_PRODUTO")->AsFloat());
                q->Open();
                if (!q->IsEmpty())
                    for (const char* c : {"CODIGO_MATERIAL", "ATIVO", "DESCRICAO_SITUACAO"})
                        campo(c)->SetValue(q->FieldByName(c)->Value());
            } catch (const rtl::Exception&) {
                // The row keeps what it showed.
            }
            // The language and GTIN rows are not required while the stock settings are changing.
            if (!alterandoEstoque) validaTabelasFilhasProduto();
        } else if (vPermissaoProdutoFISCAL) {
            // The fiscal permission requires only the EFD type and the ICMS group.
            framework::ValidaCamposObrigatorios(Q_Produto, {"CODIGO_TIPO_EFD", "CODIGO_GRUPO_ICMS"}, detalhe);
        }
    }

    bool publicar = false;
    // Publication is due when any of the five fields differs from its old value; e.g. a changed
    // description alone is enough.
    for (const char* c : kCamposPublicados) publicar = publicar || !Iguais(campo(c)->Value(), campo(c)->OldValue());
    if (publicar && detalhe) {
        // A new row is published as an insert, a stored one as an update.
        detalhe->Tipo_Operacao = inserindo ? "I" : "U";
        detalhe->EnviaWebHooks = "S";
    }
    // A new product's material follows its code when the code was edited.
    if (inserindo && !Iguais(campo("CODIGO_PRODUTO")->Value(), campo("CODIGO_PRODUTO")->OldValue()))
        campo("CODIGO_MATERIAL")->SetValue(campo("CODIGO_PRODUTO")->Value());

    // The label update needs movement by bar code; automatic movement by lot is refused.
    if (campo("UTILIZA_ATUALIZACAO_ETQ_RECP")->AsInteger() == 1 && campo("MOVIMENTACAO_PRODUCAO")->AsString() == "A" &&
        campo("FORMA_MOVIMENTACAO")->AsString() == "L")
        Recusa("Só é permitido realizar Processo de Atualização Etiqueta nos Produtos com Movimentação Automática com "
               "Código de Barra!",
               nullptr, mtWarning);
    // The prefix-2 weight label needs no standard weight and movement by lot.
    if (campo("UTILIZA_ETQ_PESO_PREFIXO2")->AsInteger() == 1 &&
        (campo("PERMITE_PESO_PADRAO")->AsInteger() == 1 || campo("FORMA_MOVIMENTACAO")->AsString() != "L"))
        Recusa("Só é permitido marcar \"Utiliza etiqueta de peso (prefixo \"2\") para separar ou expedir\", caso o produto "
               "não permita \"Peso Padrão\" e for \"Etiqueta por Lote\"!",
               nullptr, mtWarning);
    // A bar-code exit rule needs a bar-code standard; an id of 0 counts as none.
    if (campo("REGRA_SAIDA")->AsString() == "CB" && campo("ID_PRODUTO_EAN")->AsFloat() == 0)
        Recusa("Quando é marcado a forma de expedição por código de barras nas Regras de Saída, é obrigatório informar um "
               "padrão de código de barras.",
               nullptr, mtWarning);
    // A stored product with live labels may not change its movement form to M; the detail window
    // is opened on the sheet's general page to show the field.
    if (!inserindo && validarEstoqueProduto() &&
        !Iguais(campo("FORMA_MOVIMENTACAO")->Value(), campo("FORMA_MOVIMENTACAO")->OldValue()) &&
        campo("FORMA_MOVIMENTACAO")->AsString() == "M") {
        Mensagem("Não foi possível alterar a Forma de Movimentação pois existem etiquetas ativas no estoque(Almoxarifado " +
                     Numero(cod_almoxarifado) +
                     "). Efetue um inventário para que as etiquetas sejam canceladas e então proceda com a alteração!",
                 mtError);
        if (detalhe) {
            detalhe->PageControl2->SetActivePage(detalhe->TabFichaTecnica);
            detalhe->pgFichaTecnica->SetActivePage(detalhe->TabGeral);
        }
        // The depot is cleared before the abort, so a later message cannot show a depot left from
        // this save.
        cod_almoxarifado = 0;
        rtl::Abort();
    }
}

}  // namespace products
