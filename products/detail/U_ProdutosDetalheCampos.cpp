/*
 * Ties each code field of the product detail window to one entry of the table kCampos and resolves
 * what the user types or picks there against the product row. The constructor finds each entry's
 * edit, search button and description label on the window, creates any that are missing, and hooks
 * the exit, click and F3 events to Sai and Pesquisa. Pesquisa fills one of the two global search
 * windows, binding its parameters from the product row, then stores the chosen code and runs the
 * field's exit. Sai sends the exit either to a handler of its own or to Consulta, which copies
 * columns of the looked-up row into the product row, clears them for empty codes and refuses
 * unknown ones. Every step reads and writes the window's product dataset; Panel4 and DBCheckBox2
 * are kept for the fiscal classification exit.
 */
#include "products/detail/U_ProdutosDetalheCampos.h"

#include <memory>

#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/U_TOREL.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/keys.h"
#include "platform/ui/stdctrls.h"
#include "products/families/U_Familia.h"
#include "products/detail/I_ProdutosDetalhe.h"
#include "products/consulta.h"

namespace products {

using namespace ui;
using rtl::Variant;

namespace {

// What a zero or empty code does before any lookup.
enum class TVazio {
    Consulta,  // looked up like any other code
    Nulo,      // an empty code clears the columns of limpaVazio
    Zero,      // 0 (or nothing) clears the columns of limpaVazio
};

// A column of the product row filled from a column (or expression) of the
// looked-up row.
struct TDestino {
    const char* coluna;
    // Pasted as is into the select list, so an SQL expression works as well as a column, as in the
    // packaging entry.
    const char* origem;
};

using TColunas = const char* [3];

}  // namespace

// One code field of the window. The constructor, Pesquisa and Sai all read it, and entries are
// matched by edit name, so each edit name may appear only once (Campo returns the first match).
struct TCampoCodigo {
    const char* edit = nullptr;
    const char* coluna = nullptr;
    // Where the edit is made when the window has none, its caption and the
    // column its description label shows.
    const char* folha = nullptr;
    const char* rotulo = nullptr;
    const char* descricao = nullptr;

    // The search: window 1 (F_PesquisaGlobal) or 2 (F_PesquisaGlobal2).
    // Every bind of the statement but the word search takes the product
    // row's column of its name (CODIGO_EMPRESA: the current company).
    const char* botao = nullptr;
    // Only 1 selects the first window; any other value selects F_PesquisaGlobal2.
    int janela = 0;
    const char* sql = nullptr;
    // The 1-based column of the search's select that is returned: the window 1 statements put the
    // code second and the window 2 statements put it first, hence 2 and 1.
    int resultado = 0;
    bool palavra = false;                // window 1: the word-search panel
    int campoPadrao = 0, operador = 0;  // window 2: 1-based column and operator
    const char* foco = nullptr;            // focused first: null the edit, "" none
    bool f3SoHabilitado = false;         // F3 searches only while the button is enabled
    // Runs before the search opens; false (or an abort) cancels it.
    bool (TCamposCodigo::*antes)() = nullptr;
    // Runs only after a value was chosen, stored and its exit run.
    void (TCamposCodigo::*depoisBusca)() = nullptr;

    // The exit: a handler of its own, or one lookup by the code.
    void (TCamposCodigo::*saida)() = nullptr;
    // Table, key column and extra condition of the lookup passed to RetornaRegistro; only used
    // when saida is null.
    const char* tabela = nullptr;
    const char* chave = nullptr;
    const char* condicao = nullptr;
    bool chaveTexto = false;  // the key is the edit's text
    bool porEmpresa = false;  // only rows of the current company
    // Up to three; the first entry with a null coluna ends the list.
    TDestino destinos[3] = {};
    TVazio vazio = TVazio::Consulta;
    // Null slots are skipped by Limpa.
    TColunas limpaVazio = {};
    // An unknown code: without a message its columns are left Null;
    // otherwise the columns of limpaRecusa are cleared, the message shown,
    // the focus put, and with aborta the exit ends in a silent abort.
    const char* recusa = nullptr;
    // The dialog type of the refusal message.
    TMsgDlgType tipo = mtInformation;
    bool aborta = false;
    TColunas limpaRecusa = {};
    // Null leaves the focus where it is, since Foca ignores a null name.
    const char* focoRecusa = nullptr;
    // Runs after the lookup, and after a zero or empty code too.
    void (TCamposCodigo::*depois)() = nullptr;
};

namespace {

using C = TCamposCodigo;

// Only active layouts are listed; the code is the first column (resultado 1) and the description
// the second (campoPadrao 2).
constexpr const char* kLayouts =
    "SELECT /*PRG# 1737*/ id_layout_exp \"Código\", descricao \"Descrição\" FROM torel_ven.layout_exp WHERE ativo = 1";
constexpr const char* kUnidades =
    "SELECT /*PRG# 1737*/ Descricao \"Descrição\", Codigo_Unidade_Medida \"Código\" FROM TOREL_Mat.Unidade_Medida";
// Shared by every layout entry except the internal label, which has its own message.
constexpr const char* kLayoutNaoEncontrado = "Layout de Etiqueta não encontrado no Sistema!";

// A label layout: searched among the active layouts, 0 for none, an unknown
// or inactive one refused with RECUSA and the focus put in FOCO.
constexpr TCampoCodigo Layout(const char* edit, const char* coluna, const char* rotulo, const char* descricao,
                              const char* botao, const char* recusa, const char* foco) {
    // Traced for edtTesteiraPadrao: a code of 0 clears DESCRICAO_TESTEIRA_PADRAO with no lookup; a
    // code found among active layouts fills it from DESCRICAO; an unknown or inactive one clears
    // nothing (limpaRecusa is empty), shows the warning, focuses edtTesteiraPadrao and aborts the
    // exit.
    return {.edit = edit, .coluna = coluna, .folha = "tabEtiquetas", .rotulo = rotulo, .descricao = descricao,
            .botao = botao, .janela = 2, .sql = kLayouts, .resultado = 1, .campoPadrao = 2, .operador = 1,
            .tabela = "TOREL_VEN.LAYOUT_EXP", .chave = "ID_LAYOUT_EXP", .condicao = "ATIVO = 1",
            .destinos = {{descricao, "DESCRICAO"}},
            .vazio = TVazio::Zero, .limpaVazio = {descricao},
            .recusa = recusa, .tipo = mtWarning, .aborta = true, .focoRecusa = foco};
}

// clang-format off
const TCampoCodigo kCampos[] = {
    {.edit = "edtLinha", .coluna = "CODIGO_LINHA", .folha = "TabInformacoesBasica", .rotulo = "Linha",
     .descricao = "DESCRICAO_LINHA",
     .botao = "b_linha", .janela = 1,
     .sql = "SELECT /*PRG# 1737*/ descricao \"Descrição\", Codigo_Linha \"Código\" \nFROM TOREL_VEN.Linha",
     .resultado = 2,
     .tabela = "TOREL_VEN.Linha", .chave = "Codigo_Linha", .chaveTexto = true,
     .destinos = {{"DESCRICAO_LINHA", "Descricao"}, {"SEQUENCIAL_LINHA", "sequencial_linha"}}},
    {.edit = "edtUnidadeVenda", .coluna = "CODIGO_UNIDADE_MEDIDA", .folha = "TabInformacoesBasica",
     .rotulo = "Unidade Venda",
     .botao = "b_und", .janela = 1, .sql = kUnidades, .resultado = 2, .foco = "",
     .antes = &C::LimpaFoco, .depoisBusca = &C::FocaUnidadePeso,
     .saida = &C::edtUnidadeVendaExit},
    {.edit = "DBEdit3", .coluna = "CODIGO_UNIDADE_PESO", .folha = "TabInformacoesBasica",
     .rotulo = "Unidade Impressão Nota",
     .botao = "b_unid_peso", .janela = 1, .sql = kUnidades, .resultado = 2,
     .tabela = "TOREL_MAT.Unidade_Medida", .chave = "Codigo_Unidade_Medida",
     .destinos = {{"CODIGO_UNIDADE_PESO", "Codigo_Unidade_Medida"}}},
    {.edit = "dbGrpICMS", .coluna = "CODIGO_GRUPO_ICMS", .folha = "tabFaturamento", .rotulo = "Grupo ICMS",
     .descricao = "DESCRICAO_GRUPO_ICMS",
     .botao = "B_ICMS", .janela = 1,
     .sql = "SELECT /*PRG# 1737*/ descricao \"Descrição\", Codigo_Grupo_Icms \"Código\" FROM TOREL_VEN.Grupo_Icms",
     .resultado = 2,
     .tabela = "TOREL_VEN.Grupo_Icms", .chave = "Codigo_Grupo_Icms",
     .destinos = {{"DESCRICAO_GRUPO_ICMS", "Descricao"}, {"SEQUENCIAL_GRUPO_ICMS", "SEQUENCIAL_GRUPO_ICMS"}}},
    {.edit = "DBEdit7", .coluna = "ID_EMBALAGEM", .folha = "tabTaras", .rotulo = "Embalagem",
     .descricao = "DESCRICAO_PESO_EMBALAGEM",
     .botao = "b_embalagem", .janela = 1,
     .sql = "SELECT /*PRG# 1737*/ DESCRICAO \"Descrição\", ID_EMBALAGEM \"Código\" FROM TOREL_VEN.EMBALAGEM",
     .resultado = 2, .f3SoHabilitado = true,
     .tabela = "TOREL_VEN.EMBALAGEM", .chave = "ID_EMBALAGEM",
     .destinos = {{"DESCRICAO_PESO_EMBALAGEM",
                   "TO_CHAR(EMBALAGEM.PESO, '0.000')||' ('||EMBALAGEM.DESCRICAO||')'"}}},
    {.edit = "DBEdit16", .coluna = "CODIGO_CLASSIFICACAO_FISCAL", .folha = "tabFaturamento",
     .rotulo = "Classificação Fiscal", .descricao = "DESCRICAO_CLASSIFICACAO",
     .botao = "B_Classificacao", .janela = 2,
     .sql = "SELECT /*PRG# 1737*/ codigo_classificacao \"Código\", codigo_ncm \"Código NCM\", "
            "SUBSTR(UPPER(descricao), 1, 255) \"Descrição\" FROM TOREL_FIS.Classificacao_Fiscal",
     .resultado = 1, .campoPadrao = 3, .operador = 1,
     .saida = &C::DBEdit16Exit},
    {.edit = "DBEdit37", .coluna = "CODIGO_GRUPO_RENDIMENTO", .folha = "tabRend", .rotulo = "Família Rendimento",
     .descricao = "DESCRICAO_GRUPO_RENDIMENTO",
     .botao = "SpeedButton12", .janela = 1,
     .sql = "SELECT /*PRG# 1737*/ descricao \"Descrição\", codigo_grupo \"Código\", "
            "DECODE(ativo, 1, 'Sim', 'Não') \"Ativo\" FROM TOREL_pcp.grupo\n"
            " WHERE Descricao like :wordsearch\n   AND ativo = 1",
     .resultado = 2, .palavra = true,
     .saida = &C::DBEdit37Exit},
    {.edit = "edtFichaTecnica", .coluna = "CODIGO_FICHA_TECNICA", .folha = "TabGeral", .rotulo = "Ficha Técnica",
     .descricao = "DESCRICAO_FICHA_TECNICA",
     .botao = "b_PesquisaFichaTecnica", .janela = 1,
     .sql = "SELECT /*PRG# 1737*/ Descricao \"Descrição\", Codigo_Ficha_Tecnica \"Código\" FROM TOREL_PCP.ficha_tecnica\n"
            " WHERE tipo = 'P'\n   AND descricao like :wordsearch",
     .resultado = 2, .palavra = true, .f3SoHabilitado = true,
     .tabela = "TOREL_PCP.FICHA_TECNICA", .chave = "CODIGO_FICHA_TECNICA",
     .destinos = {{"ID_FICHA_TECNICA", "ID_FICHA_TECNICA"}, {"DESCRICAO_FICHA_TECNICA", "DESCRICAO"},
                  {"CAMINHO_DOCUMENTO", "CAMINHO_DOCUMENTO"}},
     .vazio = TVazio::Nulo, .limpaVazio = {"DESCRICAO_FICHA_TECNICA", "CAMINHO_DOCUMENTO", "ID_FICHA_TECNICA"},
     .depois = &C::FichaTecnicaMudou},
    Layout("edtInternaSecundaria", "ID_LAYOUT_ETQ_INTERNA_SEC", "Etiqueta Interna Secundária",
           "DESCRICAO_TESTEIRA_INTERNA", "btnInternaSecundaria", kLayoutNaoEncontrado, "edtTesteiraPadrao"),
    Layout("EdtID_LAYOUT_ETQ_INTERNA", "ID_LAYOUT_ETQ_INTERNA", "Etiqueta Interna", "DESCRICAO_LAYOUT_ETQ_INTERNA",
           "BtnLAYOUT_ETQ_INTERNA", "Layout de Etiqueta Interna não encontrado no Sistema!", "EdtID_LAYOUT_ETQ_INTERNA"),
    Layout("edtTesteiraPadrao", "ID_LAYOUT_TEST_PADRAO", "Testeira Padrão", "DESCRICAO_TESTEIRA_PADRAO", "btnTesteira",
           kLayoutNaoEncontrado, "edtTesteiraPadrao"),
    Layout("edtTesteiraSecundaria", "ID_LAYOUT_TEST_SECUNDARIO", "Testeira Secundária", "DESCRICAO_TESTEIRA_SECUND",
           "btnTesteiraSegundaria", kLayoutNaoEncontrado, "edtTesteiraPadrao"),
    Layout("edtEtiquetaPallet", "ID_LAYOUT_ETQ_PALLET", "Etiqueta Pallet", "DESCRICAO_TESTEIRA_PALLET",
           "btnEtiquetaPallet", kLayoutNaoEncontrado, "edtTesteiraPadrao"),
    {.edit = "edtIdioma", .coluna = "ID_IDIOMA_ETIQUETA", .folha = "tabEtiquetas", .rotulo = "Idioma Etiqueta",
     .descricao = "DESCRICAO_IDIOMA",
     .botao = "btnIdioma", .janela = 2,
     .sql = "SELECT /*PRG# 1737*/ I.ID_IDIOMA \"Código\", I.DESCRICAO \"Descrição\" FROM TOREL_PCP.IDIOMA I",
     .resultado = 1, .campoPadrao = 2, .operador = 1,
     .tabela = "TOREL_PCP.IDIOMA", .chave = "ID_IDIOMA", .destinos = {{"DESCRICAO_IDIOMA", "DESCRICAO"}},
     .vazio = TVazio::Zero, .limpaVazio = {"DESCRICAO_IDIOMA"},
     .recusa = "Idioma não cadastrado no Sistema!", .tipo = mtWarning, .aborta = true, .focoRecusa = "edtIdioma"},
    {.edit = "edtIdentificacao", .coluna = "CODIGO_IDENTIFICACAO", .folha = "TabInformacoesBasica",
     .rotulo = "Identificação", .descricao = "DESCRICAO_IDENTIFICACAO",
     .botao = "b_identificacao", .janela = 1,
     .sql = "SELECT /*PRG# 1737*/ descricao \"Descrição\", codigo_identificacao \"Código\" FROM torel_mat.identificacao",
     .resultado = 2,
     .tabela = "Torel_Mat.Identificacao", .chave = "codigo_identificacao",
     .destinos = {{"DESCRICAO_IDENTIFICACAO", "descricao"}}},
    {.edit = "edtMarca", .coluna = "CODIGO_MARCA", .folha = "TabInformacoesBasica", .rotulo = "Marca",
     .descricao = "DESCRICAO_MARCA",
     .botao = "b_marca", .janela = 1,
     .sql = "SELECT /*PRG# 1737*/ descricao \"Nome\", codigo_marca \"Código\" FROM torel_mat.marca\n"
            " WHERE Descricao like :wordsearch",
     .resultado = 2, .palavra = true,
     // The brand's name is also the product's saved brand text.
     .tabela = "TOREL_MAT.MARCA", .chave = "CODIGO_MARCA",
     .destinos = {{"DESCRICAO_MARCA", "DESCRICAO"}, {"MARCA", "DESCRICAO"}}},
    {.edit = "edtFamilia", .coluna = "CODIGO_FAMILIA", .folha = "TabInformacoesBasica", .rotulo = "Família",
     .descricao = "FAMILIA",
     .botao = "b_familia", .janela = 1,
     .sql = "SELECT /*PRG# 1737*/ nome \"Nome\", codigo_familia \"Código\" FROM torel_mat.familia", .resultado = 2,
     .saida = &C::edtFamiliaExit},
    {.edit = "edtGrupoProduto", .coluna = "CODIGO_GRUPO", .folha = "TabInformacoesBasica", .rotulo = "Grupo",
     .descricao = "GRUPO",
     .botao = "b_grupo", .janela = 1,
     .sql = "SELECT /*PRG# 1737*/ nome \"Nome\", codigo_grupo \"Código\" FROM torel_mat.grupo\n"
            " WHERE codigo_familia = :CODIGO_FAMILIA\n   AND ativo = 1",
     .resultado = 2,
     .saida = &C::edtGrupoProdutoExit},
    {.edit = "edtGrupoSeparacao", .coluna = "ID_GRUPO_PICKING", .folha = "tabExpedicao", .rotulo = "Grupo Separação",
     .descricao = "DESCRICAO_GRUPO_PICKING",
     .botao = "b_GrupoSeparacao", .janela = 1,
     .sql = "SELECT /*PRG# 1737*/ Descricao \"Descrição\", ID_GRUPO_PICKING \"Código\" FROM torel_ven.GRUPO_PICKING\n"
            " WHERE Descricao like :wordsearch",
     .resultado = 2, .palavra = true, .foco = "edtGrupoProduto",
     .tabela = "Torel_ven.GRUPO_PICKING", .chave = "ID_GRUPO_PICKING",
     .destinos = {{"DESCRICAO_GRUPO_PICKING", "descricao"}},
     .vazio = TVazio::Zero,
     .recusa = "Grupo de Separação não cadastrado no sistema!", .tipo = mtInformation, .aborta = true,
     .limpaRecusa = {"ID_GRUPO_PICKING", "DESCRICAO_GRUPO_PICKING"}},
    {.edit = "edtAlmoxarifado", .coluna = "CODIGO_ALMOXARIFADO", .folha = "TabInformacoesBasica",
     .rotulo = "Almoxarifado", .descricao = "DESCRICAO_ALMOXARIFADO",
     .botao = "b_almoxarifado", .janela = 1,
     .sql = "SELECT /*PRG# 1737*/ Nome \"Nome\", codigo_almoxarifado \"Código\" FROM torel_mat.v_almoxarifado\n"
            " WHERE Nome like :wordsearch\n   AND CODIGO_EMPRESA = :CODIGO_EMPRESA",
     .resultado = 2, .palavra = true,
     .tabela = "Torel_Mat.v_Almoxarifado", .chave = "codigo_almoxarifado", .porEmpresa = true,
     .destinos = {{"DESCRICAO_ALMOXARIFADO", "nome"}},
     .vazio = TVazio::Zero,
     .recusa = "Almoxarifado não cadastrado ou inativo no Sistema!", .tipo = mtInformation, .aborta = true,
     .limpaRecusa = {"CODIGO_ALMOXARIFADO", "DESCRICAO_ALMOXARIFADO"}},
    {.edit = "edtEFDTipo", .coluna = "CODIGO_TIPO_EFD", .folha = "tabEFD", .rotulo = "Tipo EFD",
     .descricao = "DESC_TIPO_EFD",
     .botao = "btnEFDTipo", .janela = 2,
     .sql = "SELECT /*PRG# 1737*/ CODIGO_TIPO_EFD \"Código\", DESCRICAO \"Descrição\" FROM TOREL_FIS.TIPO_ITEM_EFD",
     .resultado = 1, .campoPadrao = 2, .operador = 1,
     .tabela = "TOREL_FIS.TIPO_ITEM_EFD", .chave = "CODIGO_TIPO_EFD",
     .destinos = {{"DESC_TIPO_EFD", "DESCRICAO"}, {"ID_TIPO_ITEM_EFD", "ID_TIPO_ITEM_EFD"}}},
    {.edit = "edtEFDGenero", .coluna = "CODIGO_GENERO", .folha = "tabEFD", .rotulo = "Gênero", .descricao = "DESC_GENERO",
     .botao = "btnEFDGenero", .janela = 2,
     .sql = "SELECT /*PRG# 1737*/ CODIGO \"Código\", SUBSTR(DESCRICAO, 1, 150) \"Descrição\" FROM TOREL_FIS.GENERO_ITEM",
     .resultado = 1, .campoPadrao = 2, .operador = 1,
     .tabela = "TOREL_FIS.GENERO_ITEM", .chave = "CODIGO",
     .destinos = {{"DESC_GENERO", "DESCRICAO"}, {"ID_GENERO_ITEM", "ID_GENERO_ITEM"}}},
    {.edit = "edtEFDClassificacao", .coluna = "CODIGO_CLASSIFICACAO", .folha = "tabEFD", .rotulo = "Classificação",
     .descricao = "DESC_CLASSIFICACAO",
     .botao = "btnEFDClassificacao", .janela = 2,
     .sql = "SELECT /*PRG# 1737*/ CODIGO \"Código\", SUBSTR(DESCRICAO, 1, 150) \"Descrição\" "
            "FROM TOREL_FIS.CLASSIFICACAO_ITEM_NFe",
     .resultado = 1, .campoPadrao = 2, .operador = 1,
     .tabela = "TOREL_FIS.CLASSIFICACAO_ITEM_NFE", .chave = "CODIGO",
     .destinos = {{"DESC_CLASSIFICACAO", "DESCRICAO"}, {"ID_CLASSIFICACAO_ITEM_NFE", "ID_CLASSIFICACAO_ITEM_NFE"}}},
    {.edit = "edtCategoriaSIF", .coluna = "ID_CATEGORIA_SIF", .folha = "tabFaturamento", .rotulo = "Categoria SIF",
     .descricao = "DESCRICAO_CATEGORIA_SIF",
     .botao = "btnCategoriaSIF", .janela = 2,
     .sql = "SELECT /*PRG# 1737*/ V.ID_CATEGORIA_SIF \"código\", V.DESCRICAO \"Descrição\" "
            "FROM TOREL_VEN.V_CATEGORIA_SIF V ORDER BY V.ID_CATEGORIA_SIF ASC",
     .resultado = 1, .campoPadrao = 2, .operador = 1, .foco = "",
     .tabela = "TOREL_VEN.V_CATEGORIA_SIF", .chave = "ID_CATEGORIA_SIF",
     .destinos = {{"DESCRICAO_CATEGORIA_SIF", "DESCRICAO"}},
     .vazio = TVazio::Nulo, .limpaVazio = {"DESCRICAO_CATEGORIA_SIF"},
     .recusa = "Atenção! Categoria SIF não localizada. Por favor verifique.", .tipo = mtError,
     .limpaRecusa = {"DESCRICAO_CATEGORIA_SIF"}},
    {.edit = "DBEdit25", .coluna = "CODIGO_INSPECAO", .folha = "tabCertificado", .rotulo = "Inspeção Federal",
     .descricao = "DESCRICAO_CERTIFICADO_INSPECAO",
     .botao = "btnGrupoSIF", .janela = 2,
     .sql = "SELECT /*PRG# 1737*/ codigo_inspecao \"Código\", descricao \"Descrição\" FROM torel_pec.inspecao_federal",
     .resultado = 1, .campoPadrao = 2, .operador = 1, .foco = "",
     .tabela = "torel_pec.inspecao_federal", .chave = "codigo_inspecao",
     .destinos = {{"DESCRICAO_CERTIFICADO_INSPECAO", "Descricao"}, {"ID_INSPECAO_FEDERAL", "id_inspecao_federal"}}},
    {.edit = "edtCamara", .coluna = "CODIGO_CAMARA", .folha = "tabEstocagem", .rotulo = "Câmara",
     .descricao = "DESCRICAO_CAMARA",
     .botao = "btnCamara", .janela = 2,
     .sql = "SELECT DISTINCT /*PRG# 1737*/ c.codigo_camara \"Código\", c.descricao \"Descrição\"\n"
            "  FROM torel_mat.camara c, torel_mat.endereco_almoxarifado e\n"
            " WHERE e.id_camara = c.id_camara\n"
            "   AND e.codigo_almoxarifado IN (SELECT es.codigo_almoxarifado\n"
            "                                   FROM TOREL_MAT.ESTOQUE es\n"
            "                                  WHERE es.codigo_material = :CODIGO_MATERIAL)\n"
            " ORDER BY c.codigo_camara",
     .resultado = 1, .campoPadrao = 2, .operador = 3, .foco = "", .f3SoHabilitado = true,
     .antes = &C::ExigeAlmoxarifado,
     .saida = &C::edtCamaraExit},
    {.edit = "edtEnderecoAlmoxarifado", .coluna = "CODIGO_ENDERECO", .folha = "tabEstocagem", .rotulo = "Endereço",
     .descricao = "DESCRICAO_ENDERECO",
     .botao = "btnEnderecoAlmoxarifado", .janela = 2,
     .sql = "SELECT /*PRG# 1737*/ e.busca \"Código\", e.descricao \"Descrição\"\n"
            "  FROM torel_mat.endereco_almoxarifado e, torel_mat.camara c\n"
            " WHERE c.id_camara = e.id_camara\n"
            "   AND e.ativo = 1\n"
            "   AND c.codigo_camara = :CODIGO_CAMARA\n"
            "   AND e.codigo_almoxarifado IN (SELECT es.codigo_almoxarifado\n"
            "                                   FROM TOREL_MAT.ESTOQUE es\n"
            "                                  WHERE es.codigo_material = :CODIGO_MATERIAL)",
     .resultado = 1, .campoPadrao = 2, .operador = 3, .f3SoHabilitado = true,
     .antes = &C::ExigeCamara,
     .saida = &C::edtEnderecoAlmoxarifadoExit},
};
// clang-format on

// The chambers and addresses a product may name: in the warehouses that hold
// stock rows of its material.
constexpr const char* kAlmoxarifadosDoMaterial =
    "IN (SELECT ES.CODIGO_ALMOXARIFADO\n"
    "                                       FROM TOREL_MAT.ESTOQUE ES\n"
    "                                      WHERE ES.CODIGO_MATERIAL = :CODIGO_MATERIAL)";

// A single OK dialog with no help context.
void Mensagem(const String& texto, TMsgDlgType tipo) { MessageDlg(texto, tipo, TMsgDlgButtons{mbOK}, 0); }

// The first row of the statement, its binds set from the values given.
std::unique_ptr<db::TQuery> Abre(const String& sql, std::initializer_list<std::pair<const char*, Variant>> binds) {
    // The query has no owner; the returned unique_ptr frees it, so callers must not keep fields of
    // it beyond its lifetime.
    std::unique_ptr<db::TQuery> q(NovaConsulta(nullptr, "Q_Codigo", sql));
    // Each bind is set by name, so a name must match a parameter of the statement.
    for (const auto& [nome, valor] : binds) q->ParamByName(nome)->SetValue(valor);
    // Callers check IsEmpty before reading a field.
    q->Open();
    return q;
}

}  // namespace

// Owned by the window's form, and every handler it installs refers back to the window through
// janela_.
TCamposCodigo::TCamposCodigo(IProdutosDetalhe& janela) : rtl::TComponent(&janela.Janela()), janela_(janela) {
    SetName("CamposCodigo");
    // Every edit and label this creates is bound to the same data source as DBEdit1, so it shows
    // the same product row as the window's other fields.
    db::TDataSource* dados = janela.Componente<ui::TDBEdit>("DBEdit1")->DataSource();
    // Returns the window's own component of that name and type when there is one; only a missing
    // one is created under PAI and set up by CRIA, so the setup never touches the window's
    // existing controls.
    auto acha = [&]<class T>(const char* nome, TWinControl* pai, auto&& cria) -> T* {
        if (auto* existente = janela.Componente<T>(nome)) return existente;
        T* novo = NewControl<T>(&janela.Janela(), pai, nome);
        cria(novo);
        return novo;
    };
    for (const TCampoCodigo& c : kCampos) {
        TTabSheet* folha = janela.Folha(c.folha);
        // A created edit gets a "lbl_" label with the entry's caption that focuses it, and is
        // bound to the entry's column.
        auto* edit = acha.template operator()<TDBEdit>(c.edit, folha, [&](TDBEdit* e) {
            auto* rotulo = NewControl<TLabel>(&janela.Janela(), folha, String("lbl_") + c.edit);
            rotulo->Caption = c.rotulo;
            rotulo->SetFocusControl(e);
            e->SetDataSource(dados);
            e->SetDataField(c.coluna);
        });
        // A created button only gets the "..." caption; its click is set below as for an existing
        // one.
        auto* botao = acha.template operator()<TSpeedButton>(c.botao, folha, [](TSpeedButton* b) { b->Caption = "..."; });
        // Only entries with a description column get a "txt_" label showing that column.
        if (c.descricao)
            acha.template operator()<TDBText>((String("txt_") + c.edit).c_str(), folha, [&](TDBText* t) {
                t->SetDataSource(dados);
                t->SetDataField(c.descricao);
            });
        // C refers into the static kCampos, so the captured reference stays valid for every event.
        // Any handler the control already had is replaced.
        edit->OnExit = [this, &c](rtl::TComponent*) { Sai(c); };
        botao->OnClick = [this, &c](rtl::TComponent*) { Pesquisa(c); };
        edit->OnKeyDown = [this, &c, botao](rtl::TComponent*, Word& Key, TShiftState) {
            // F3 searches like the button; with f3SoHabilitado it does so only while the button is
            // enabled, so a locked field cannot be searched from the keyboard.
            if (Key == VK_F3 && (!c.f3SoHabilitado || botao->Enabled())) Pesquisa(c);
        };
    }
    TTabSheet* certificado = janela.Folha("tabCertificado");
    // The certificate panel that DBEdit16Exit shows or hides.
    Panel4 = acha.template operator()<TPanel>("Panel4", certificado, [](TPanel*) {});
    // The certificate description edit sits inside Panel4, so it is hidden along with the panel.
    acha.template operator()<TDBEdit>("DBEdit_DescricaoCertificado", Panel4, [&](TDBEdit* e) {
        e->SetDataSource(dados);
        e->SetDataField("DESCRICAO_CERTIFICADO");
    });
    // Stores "1" and "0" in DESTACA_IPI_BASE_CALCULO_ICMS, which DBEdit16Exit clears when the
    // classification has no certificate.
    DBCheckBox2 = acha.template operator()<TDBCheckBox>("DBCheckBox2", janela.Folha("tabFaturamento"), [&](TDBCheckBox* c) {
        c->Caption = "Destaca IPI Base de Cálculo Imposto";
        c->SetDataSource(dados);
        c->SetDataField("DESTACA_IPI_BASE_CALCULO_ICMS");
        c->ValueChecked = "1";
        c->ValueUnchecked = "0";
    });
}

// Linear search by edit name, compared with the entry's edit; an unknown name throws an exception
// carrying the name.
const TCampoCodigo& TCamposCodigo::Campo(const String& edit) const {
    for (const TCampoCodigo& c : kCampos)
        if (edit == c.edit) return c;
    throw rtl::Exception("O campo " + edit + " não é um campo de código.");
}

// By-name entry points, used by edtFamiliaExit to resolve each default it copies.
void TCamposCodigo::Sai(const String& edit) { Sai(Campo(edit)); }
void TCamposCodigo::Pesquisa(const String& edit) { Pesquisa(Campo(edit)); }

db::TField* TCamposCodigo::Coluna(const char* nome) const { return janela_.Produto()->FieldByName(nome); }

// Null names are skipped, so the three-slot arrays of an entry can be passed as they are.
void TCamposCodigo::Limpa(std::initializer_list<const char*> colunas) const {
    for (const char* c : colunas)
        if (c) Coluna(c)->Clear();
}

// Looks the edit up on the window each time, whether it came from the design or from the
// constructor.
TDBEdit* TCamposCodigo::Edit(const char* nome) const { return janela_.Componente<TDBEdit>(nome); }

void TCamposCodigo::Foca(const char* edit) const {
    // Its tab sheet comes into view; a disabled edit, or the one that has
    // the focus already, is left alone.
    TDBEdit* e = edit ? Edit(edit) : nullptr;
    if (e && e->Enabled() && janela_.Janela().ActiveControl() != e) framework::FocaControle(e);
}

bool TCamposCodigo::Inserindo() const { return ProdutoNovo(janela_.Produto()); }

// False when there is no product row, and while the row is only browsed.
bool TCamposCodigo::Editando() const {
    return janela_.Produto() &&
           (janela_.Produto()->State() == db::dsEdit || janela_.Produto()->State() == db::dsInsert);
}

// ---------------------------------------------------------------- searches

void TCamposCodigo::Pesquisa(const TCampoCodigo& c) {
    // Searching changes the row, so a row that is not being edited or inserted opens no search.
    if (!Editando()) return;
    // The check may cancel by returning false or stop everything by aborting.
    if (c.antes && !(this->*c.antes)()) return;
    // Null focuses the field's own edit, "" moves no focus, and any other name focuses that edit;
    // for example edtGrupoSeparacao focuses edtGrupoProduto.
    if (!c.foco || *c.foco) Foca(c.foco ? c.foco : c.edit);
    // Both windows keep one shared query, which is rewritten for every search.
    db::TQuery* consulta = c.janela == 1 ? framework::F_PesquisaGlobal->Query : framework::F_PesquisaGlobal2->Query;
    // Closed before the new text is set, so its parameter list matches the new statement before
    // the loop below reads it.
    consulta->Close();
    consulta->SQL.SetText(c.sql);
    // The values that restrict the list travel as binds.
    for (const auto& p : consulta->Params) {
        // The search window fills the word search itself from what the user types.
        if (rtl::SameText(p->Name, "WordSearch")) continue;
        // Any other bind takes the product column of its name: :CODIGO_FAMILIA limits groups to
        // the product's family, :CODIGO_MATERIAL limits chambers to the warehouses holding its
        // stock.
        if (rtl::SameText(p->Name, "CODIGO_EMPRESA"))
            p->SetValue(framework::RetornaEmpresa());
        else
            p->SetValue(Coluna(p->Name.c_str())->Value());
    }
    Variant escolhido;
    if (c.janela == 1) {
        framework::F_PesquisaGlobal->ResultField = c.resultado;
        framework::F_PesquisaGlobal->WordSearch = c.palavra;
        escolhido = framework::F_PesquisaGlobal->Open();
    } else {
        escolhido = framework::F_PesquisaGlobal2->Open(c.sql, c.resultado, c.campoPadrao, c.operador,
                                                        framework::pgWordSearch);
    }
    // A search closed without a choice leaves the column as it was and runs no exit.
    if (escolhido.IsNull()) return;
    // The exit runs at once, so the description and the other columns are filled without the user
    // leaving the edit.
    Coluna(c.coluna)->SetValue(escolhido);
    Sai(c);
    if (c.depoisBusca) (this->*c.depoisBusca)();
}

// Clears the window's active control before the sale unit search; it always lets the search go on.
bool TCamposCodigo::LimpaFoco() {
    janela_.Janela().SetActiveControl(nullptr);
    return true;
}

// After a sale unit is chosen, the focus moves to the invoice print unit when that edit can take
// it.
void TCamposCodigo::FocaUnidadePeso() {
    if (janela_.Componente<ui::TDBEdit>("DBEdit3")->CanFocus()) janela_.Componente<ui::TDBEdit>("DBEdit3")->SetFocus();
}

// Without a warehouse no chamber can be listed, so the search stops with a silent abort after the
// warning.
bool TCamposCodigo::ExigeAlmoxarifado() {
    if (Coluna("CODIGO_ALMOXARIFADO")->IsNull()) {
        Mensagem("É necessário informar o Almoxarifado Padrâo!", mtWarning);
        rtl::Abort();
    }
    // The chamber edit takes the focus only while it is enabled.
    if (Edit("edtCamara")->Enabled()) framework::FocaControle(Edit("edtCamara"));
    return true;
}

// An address is searched within a chamber, so a missing chamber cancels the search and puts the
// focus on it.
bool TCamposCodigo::ExigeCamara() {
    if (!Coluna("CODIGO_CAMARA")->IsNull()) return true;
    Mensagem("Atenção! Informe uma Câmara!", mtError);
    Foca("edtCamara");
    return false;
}

// ---------------------------------------------------------------- exits

void TCamposCodigo::Sai(const TCampoCodigo& c) {
    // A row that is only shown has nothing to resolve; the fiscal
    // classification still shows or hides its certificate panel.
    if (!janela_.Produto() || (!Editando() && c.saida != &C::DBEdit16Exit)) return;
    // An entry with a handler of its own never reaches the table lookup.
    if (c.saida)
        (this->*c.saida)();
    else
        Consulta(c);
}

// Traced for edtIdioma: code 0 counts as empty, so DESCRICAO_IDIOMA is cleared and nothing is
// read; code 3 found reads DESCRICAO into it; code 3 missing writes an empty description, shows
// the warning, focuses edtIdioma and aborts.
void TCamposCodigo::Consulta(const TCampoCodigo& c) {
    db::TField* codigo = Coluna(c.coluna);
    // Entries without a TVazio setting look up even an empty code.
    const bool vazio = (c.vazio == TVazio::Nulo && rtl::Trim(codigo->AsString()).empty()) ||
                       (c.vazio == TVazio::Zero && codigo->AsFloat() == 0);
    if (!vazio) {
        // One statement reads every column the code fills.
        String colunas;
        // For the technical sheet this builds "ID_FICHA_TECNICA C0, DESCRICAO C1,
        // CAMINHO_DOCUMENTO C2", and the aliases are read back by position below.
        for (size_t i = 0; i < std::size(c.destinos) && c.destinos[i].coluna; ++i)
            colunas += String(i ? ", " : "") + c.destinos[i].origem + " C" + std::to_string(i);
        String condicao = c.condicao ? c.condicao : "";
        // The company clause replaces condicao rather than joining it, so an entry should not set
        // both.
        if (c.porEmpresa) condicao = "CODIGO_EMPRESA = " + std::to_string(framework::RetornaEmpresa().AsInteger());
        // The line lookup keys on the edit's text instead of the field's value.
        const Variant chave = c.chaveTexto ? Variant(Edit(c.edit)->Text()) : codigo->Value();
        auto linha = framework::RetornaRegistro(c.tabela, colunas, c.chave, condicao, chave);
        // Every destination is written: with the found row's value, or with an empty string when
        // no row matches, so a stale description is never left behind.
        for (size_t i = 0; i < std::size(c.destinos) && c.destinos[i].coluna; ++i)
            Coluna(c.destinos[i].coluna)
                ->SetAsString(linha ? linha->ParamByName("C" + std::to_string(i))->AsString() : String());
        // Without a refusal message an unknown code only leaves the destinations emptied.
        if (!linha && c.recusa) {
            Limpa({c.limpaRecusa[0], c.limpaRecusa[1], c.limpaRecusa[2]});
            Mensagem(c.recusa, c.tipo);
            Foca(c.focoRecusa);
            // Without aborta the exit goes on and depois still runs.
            if (c.aborta) rtl::Abort();
        }
    } else {
        Limpa({c.limpaVazio[0], c.limpaVazio[1], c.limpaVazio[2]});
    }
    // Runs on both branches and after a refusal that did not abort.
    if (c.depois) (this->*c.depois)();
}

// Passes the change on to whoever set FichaTecnicaAlterada; with none set it does nothing.
void TCamposCodigo::FichaTecnicaMudou() {
    if (FichaTecnicaAlterada) FichaTecnicaAlterada();
}

// Rewrites the sale unit with the value RetornaValorCampo finds for the typed code.
void TCamposCodigo::edtUnidadeVendaExit() {
    const Variant unidade = framework::RetornaValorCampo("TOREL_MAT.Unidade_Medida", "Codigo_Unidade_Medida",
                                                         "Codigo_Unidade_Medida", "",
                                                         Coluna("CODIGO_UNIDADE_MEDIDA")->Value());
    Coluna("CODIGO_UNIDADE_MEDIDA")->SetValue(unidade);
    // A new product is offered the sale unit for printing on the invoice.
    if (Inserindo() && Coluna("CODIGO_UNIDADE_MEDIDA")->AsString() != Coluna("CODIGO_UNIDADE_PESO")->AsString() &&
        MessageDlg("Igualar \"Unidade Venda\" e \"Unidade Impressão Nota\" ?", mtConfirmation,
                   TMsgDlgButtons{mbOK, mbCancel}, 0) == mrOk)
        Coluna("CODIGO_UNIDADE_PESO")->SetValue(Coluna("CODIGO_UNIDADE_MEDIDA")->Value());
}

// Runs even while the row is only shown (see Sai): the description and ids are written only while
// editing, but the certificate panel always follows the classification.
void TCamposCodigo::DBEdit16Exit() {
    // Several classifications may share a code (one per NCM): the product's
    // own comes first, so that showing it does not swap it for another.
    std::unique_ptr<db::TQuery> classificacao(
        NovaConsulta(nullptr, "Q_ClassificacaoFiscal",
                     "SELECT SUBSTR(UPPER(C.DESCRICAO), 1, 255) DESCRICAO, C.ID_CLASSIFICACAO_FISCAL, C.CODIGO_NCM,\n"
                     "       C.CODIGO_TIPO_TRIBUTACAO\n"
                     "  FROM TOREL_FIS.CLASSIFICACAO_FISCAL C\n"
                     " WHERE C.CODIGO_CLASSIFICACAO = :CODIGO_CLASSIFICACAO\n"
                     " ORDER BY CASE WHEN C.ID_CLASSIFICACAO_FISCAL = :ID_CLASSIFICACAO_FISCAL THEN 0 ELSE 1 END"));
    // For example, with code 0210 shared by rows 10 and 11 and a product on row 11, row 11 comes
    // first and is the one read below.
    classificacao->ParamByName("CODIGO_CLASSIFICACAO")->SetAsString(Coluna("CODIGO_CLASSIFICACAO_FISCAL")->AsString());
    classificacao->ParamByName("ID_CLASSIFICACAO_FISCAL")->SetAsFloat(Coluna("ID_CLASSIFICACAO_FISCAL")->AsFloat());
    classificacao->Open();
    // Reads the first row; an unknown code gives empty strings, which empties the columns and
    // hides the panel.
    auto valor = [&](const char* coluna) {
        return classificacao->IsEmpty() ? String() : classificacao->FieldByName(coluna)->AsString();
    };
    const bool editando = Editando();
    if (editando) {
        Coluna("DESCRICAO_CLASSIFICACAO")->SetAsString(valor("DESCRICAO"));
        Coluna("ID_CLASSIFICACAO_FISCAL")->SetAsString(valor("ID_CLASSIFICACAO_FISCAL"));
        Coluna("CODIGO_NCM")->SetAsString(valor("CODIGO_NCM"));
    }
    // Only a classification of tax type 1 carries the certificate's
    // description; any other does not put the IPI into the ICMS base.
    const bool certificado = valor("CODIGO_TIPO_TRIBUTACAO") == "1";
    Panel4->SetVisible(certificado);
    // A flag that is already off (or was never set) is left alone, so
    // merely showing a product changes nothing.
    if (!certificado && editando && Coluna("DESTACA_IPI_BASE_CALCULO_ICMS")->AsInteger() != 0) {
        // The check box and the column are both reset.
        DBCheckBox2->SetChecked(false);
        Coluna("DESTACA_IPI_BASE_CALCULO_ICMS")->SetAsInteger(0);
    }
}

// An empty code only clears the group's id and description; no lookup, no message.
void TCamposCodigo::DBEdit37Exit() {
    if (Coluna("CODIGO_GRUPO_RENDIMENTO")->IsNull()) {
        Limpa({"ID_GRUPO", "DESCRICAO_GRUPO_RENDIMENTO"});
        return;
    }
    // The group's own active flag decides; the product's block state
    // (its ATIVO) is not touched.
    auto grupo = framework::RetornaRegistro("TOREL_PCP.GRUPO", "ATIVO, ID_GRUPO, DESCRICAO", "CODIGO_GRUPO", "",
                                            Coluna("CODIGO_GRUPO_RENDIMENTO")->Value());
    // A missing or inactive group clears the code as well, then stops the exit with a silent abort
    // after the message and focus.
    if (!grupo || grupo->ParamByName("ATIVO")->AsString() != "1") {
        Limpa({"ID_GRUPO", "DESCRICAO_GRUPO_RENDIMENTO", "CODIGO_GRUPO_RENDIMENTO"});
        Mensagem("Atenção! Família Rendimento Inativa no sistema!", mtWarning);
        Foca("DBEdit37");
        rtl::Abort();
    }
    Coluna("ID_GRUPO")->SetAsString(grupo->ParamByName("ID_GRUPO")->AsString());
    Coluna("DESCRICAO_GRUPO_RENDIMENTO")->SetAsString(grupo->ParamByName("DESCRICAO")->AsString());
}

// Read before the family window opens, so the lookup below uses the code as typed.
void TCamposCodigo::edtFamiliaExit() {
    const double codigo = Coluna("CODIGO_FAMILIA")->AsFloat();
    // Only a user with the research and development permission has the family checked; TLibera
    // frees the family window on every way out, an exception included.
    if (janela_.PermissaoProdutoPD()) {
        // A family lacking any of its defaults is opened for completion.
        auto* familias = CreateForm<TF_Familia>(&janela_.Janela());
        struct TLibera {
            TF_Familia* janela;
            ~TLibera() { janela->Free(); }
        } libera{familias};
        familias->ValidarAbrirModoEdicao(codigo);
    }
    auto familia = Abre(
        "SELECT /*PRG# 1737*/ F.NOME, F.CODIGO_UNIDADE_MEDIDA, F.CODIGO_ALMOXARIFADO, F.CODIGO_IDENTIFICACAO,\n"
        "       F.CODIGO_MARCA, T.CODIGO_TIPO_EFD, G.CODIGO_GRUPO_ICMS, L.CODIGO_LINHA, F.ESPECIE_VOLUME\n"
        "  FROM TOREL_MAT.FAMILIA F\n"
        "  LEFT JOIN TOREL_VEN.LINHA L ON L.SEQUENCIAL_LINHA = F.SEQUENCIAL_LINHA\n"
        "  LEFT JOIN TOREL_VEN.GRUPO_ICMS G ON G.SEQUENCIAL_GRUPO_ICMS = F.SEQUENCIAL_GRUPO_ICMS\n"
        "  LEFT JOIN TOREL_FIS.TIPO_ITEM_EFD T ON T.ID_TIPO_ITEM_EFD = F.ID_TIPO_ITEM_EFD\n"
        " WHERE F.CODIGO_FAMILIA = :CODIGO_FAMILIA",
        {{"CODIGO_FAMILIA", Coluna("CODIGO_FAMILIA")->Value()}});
    // An unknown family changes nothing, not even the FAMILIA name.
    if (familia->IsEmpty()) return;
    Coluna("FAMILIA")->SetValue(familia->FieldByName("NOME")->Value());
    if (!Inserindo()) return;
    // A new product takes the family's defaults, each resolved by its own
    // field's exit, in this order; a changed product keeps its own.
    static const struct {
        const char* coluna;
        bool numero;  // copied when not 0, else when not empty
        const char* edit;
    } kPadroes[] = {
        {"CODIGO_UNIDADE_MEDIDA", false, "edtUnidadeVenda"}, {"CODIGO_ALMOXARIFADO", true, "edtAlmoxarifado"},
        {"CODIGO_IDENTIFICACAO", true, "edtIdentificacao"},  {"CODIGO_MARCA", true, "edtMarca"},
        {"CODIGO_TIPO_EFD", false, "edtEFDTipo"},            {"CODIGO_GRUPO_ICMS", true, "dbGrpICMS"},
        {"CODIGO_LINHA", false, "edtLinha"},                 {"ESPECIE_VOLUME", false, nullptr},
    };
    // Traced: a family with CODIGO_ALMOXARIFADO 0 and CODIGO_MARCA 5 skips the warehouse, copies 5
    // and runs edtMarca's exit, which fills DESCRICAO_MARCA and MARCA; ESPECIE_VOLUME is copied
    // with no exit.
    for (const auto& p : kPadroes) {
        db::TField* valor = familia->FieldByName(p.coluna);
        if (p.numero ? valor->AsFloat() == 0 : valor->AsString().empty()) continue;
        Coluna(p.coluna)->SetValue(valor->Value());
        // Each name must be an edit of kCampos. An exit that aborts, such as an unknown warehouse,
        // ends the loop, and the later defaults are not copied.
        if (p.edit) Sai(p.edit);
    }
}

// Resolves the group within the product's family.
void TCamposCodigo::edtGrupoProdutoExit() {
    // Without a family no group can be valid, so only its name is cleared; the code stays.
    if (Coluna("CODIGO_FAMILIA")->IsNull()) {
        Coluna("GRUPO")->Clear();
        return;
    }
    auto grupo = Abre("SELECT /*PRG# 1737*/ G.NOME, G.ATIVO\n"
                      "  FROM TOREL_MAT.GRUPO G\n"
                      " WHERE G.CODIGO_FAMILIA = :CODIGO_FAMILIA\n"
                      "   AND G.CODIGO_GRUPO = :CODIGO_GRUPO",
                      {{"CODIGO_FAMILIA", Coluna("CODIGO_FAMILIA")->Value()},
                       {"CODIGO_GRUPO", Coluna("CODIGO_GRUPO")->Value()}});
    // An unknown group leaves its name Null.
    Coluna("GRUPO")->SetValue(grupo->IsEmpty() ? Variant(rtl::Null) : grupo->FieldByName("NOME")->Value());
    // A group of another family reads as inactive.
    if ((grupo->IsEmpty() || grupo->FieldByName("ATIVO")->AsInteger() == 0) && Coluna("CODIGO_GRUPO")->AsFloat() != 0)
        Mensagem("ATENÇÃO: O grupo informado não está ativo !", mtError);
}

// Accepts a chamber only if one of its addresses sits in a warehouse holding stock of the
// product's material.
void TCamposCodigo::edtCamaraExit() {
    // An empty chamber clears its description and needs no lookup.
    if (Coluna("CODIGO_CAMARA")->IsNull()) {
        Limpa({"CODIGO_CAMARA", "DESCRICAO_CAMARA"});
        return;
    }
    auto camara = Abre(String("SELECT /*PRG# 1737*/ C.DESCRICAO\n"
                              "  FROM TOREL_MAT.CAMARA C\n"
                              " WHERE C.CODIGO_CAMARA = :CODIGO_CAMARA\n"
                              "   AND EXISTS (SELECT 1\n"
                              "                 FROM TOREL_MAT.ENDERECO_ALMOXARIFADO E\n"
                              "                WHERE E.ID_CAMARA = C.ID_CAMARA\n"
                              "                  AND E.CODIGO_ALMOXARIFADO ") +
                           kAlmoxarifadosDoMaterial + ")",
                       {{"CODIGO_CAMARA", Coluna("CODIGO_CAMARA")->Value()},
                        {"CODIGO_MATERIAL", Coluna("CODIGO_MATERIAL")->Value()}});
    // An unknown or unreachable chamber is cleared, and the exit stops with a silent abort after
    // the message and focus.
    if (camara->IsEmpty()) {
        Limpa({"CODIGO_CAMARA", "DESCRICAO_CAMARA"});
        Mensagem("Câmara não localizada para o almoxarifado padrão!", mtWarning);
        Foca("edtCamara");
        rtl::Abort();
    }
    Coluna("DESCRICAO_CAMARA")->SetValue(camara->FieldByName("DESCRICAO")->Value());
}

// Accepts an active address of the product's chamber in a warehouse holding stock of its material.
void TCamposCodigo::edtEnderecoAlmoxarifadoExit() {
    if (Coluna("CODIGO_ENDERECO")->IsNull()) {
        Limpa({"DESCRICAO_ENDERECO"});
        return;
    }
    // The address is kept, and the exit returns without aborting, so the user can leave after the
    // message.
    if (Coluna("CODIGO_CAMARA")->IsNull()) {
        Mensagem("Atenção! É necessário informar a Câmara!", mtError);
        Foca("edtCamara");
        return;
    }
    auto endereco = Abre(String("SELECT /*PRG# 1737*/ E.DESCRICAO, E.ID_ENDERECO_ALMOXARIFADO\n"
                                "  FROM TOREL_MAT.ENDERECO_ALMOXARIFADO E, TOREL_MAT.CAMARA C\n"
                                " WHERE E.BUSCA = :CODIGO_ENDERECO\n"
                                "   AND E.ATIVO = 1\n"
                                "   AND C.ID_CAMARA = E.ID_CAMARA\n"
                                "   AND C.CODIGO_CAMARA = :CODIGO_CAMARA\n"
                                "   AND E.CODIGO_ALMOXARIFADO ") +
                             kAlmoxarifadosDoMaterial,
                         {{"CODIGO_ENDERECO", Variant(Coluna("CODIGO_ENDERECO")->AsString())},
                          {"CODIGO_MATERIAL", Coluna("CODIGO_MATERIAL")->Value()},
                          {"CODIGO_CAMARA", Coluna("CODIGO_CAMARA")->Value()}});
    // Unlike the chamber, a refused address is cleared with no abort, so the exit ends normally.
    if (endereco->IsEmpty()) {
        Mensagem("Endereço não cadastrado no Sistema ou não pertence ao Almoxarifado cadastrado no Material, ou não "
                 "está ativo! Verifique!",
                 mtError);
        Foca("edtEnderecoAlmoxarifado");
        Limpa({"ID_ENDERECO_ALMOXARIFADO", "DESCRICAO_ENDERECO", "CODIGO_ENDERECO"});
        return;
    }
    Coluna("DESCRICAO_ENDERECO")->SetValue(endereco->FieldByName("DESCRICAO")->Value());
    // The address's id is stored next to its searched code.
    Coluna("ID_ENDERECO_ALMOXARIFADO")->SetValue(endereco->FieldByName("ID_ENDERECO_ALMOXARIFADO")->Value());
}

}  // namespace products
