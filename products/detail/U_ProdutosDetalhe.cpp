/*
 * Builds the product detail window in code and runs it. The constructor lays out the toolbar, the
 * nested page controls, the fields bound to the list's data source, the child-row tables and the
 * tab units, and FormCreate then gathers the fields and the child windows. FormShow opens each
 * child query with keys taken from the product row, reads the approval state and the user's
 * rights, and locks or unlocks controls from them, so it needs a current row to do its full work.
 * Saving and closing go through the base window, with the product list's checks and revision
 * number around them, and a commit publishes the product through webhooks when the window's flags
 * ask for it. The list is reached through Lista, and each use of it is skipped or given a default
 * when there is none.
 */
#include "products/detail/U_ProdutosDetalhe.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include "framework/U_TOREL.h"
#include "integration/Webhooks.API.Produtos.h"
#include "integration/Webhooks.Publicacao.h"
#include "platform/export/storedcopy.h"
#include "platform/rtl/formats.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/stdctrls.h"
#include "products/sheets/U_DocumentoLink.h"
#include "products/list/U_Produtos.h"
#include "products/sheets/U_RFichaTecnica.h"
#include "products/detail/U_ProdutosDetalheCampos.h"
#include "products/detail/U_ProdutosDetalheCodigoBarras.h"
#include "products/detail/rows/U_ProdutosDetalheComposicaoProduto.h"
#include "products/detail/rows/U_ProdutosDetalheConversaoUnidade.h"
#include "products/detail/U_ProdutosDetalheAprovacao.h"
#include "products/detail/U_ProdutosDetalheDocumento.h"
#include "products/detail/rows/U_ProdutosDetalheEnderecamento.h"
#include "products/detail/U_ProdutosDetalheFilhas.h"
#include "products/detail/rows/U_ProdutosDetalheFornecimento.h"
#include "products/detail/U_ProdutosDetalheImagens.h"
#include "products/detail/U_ProdutosDetalheInsumos.h"
#include "products/detail/rows/U_ProdutosDetalheGuiaEan13.h"
#include "products/detail/U_ProdutosDetalheHistorico.h"
#include "products/detail/U_ProdutosDetalheNutricaoPadrao.h"
#include "products/detail/U_ProdutosDetalheRegras.h"
#include "products/detail/U_ProdutosDetalheSimilares.h"
#include "products/detail/U_ProdutosDetalheRegrasCampos.h"

namespace products {

using namespace ui;

// Read by DetalheAberto and EnviaProdutoWebHooks; both treat null as no window open.
TF_ProdutosDetalhe* F_ProdutosDetalhe = nullptr;

// A null row is not new. Only the cached update status decides, not the dataset state, so a row
// that went back to edit after a failed save still counts as new.
bool ProdutoNovo(const db::TDataSet* produto) { return produto && produto->UpdateStatus() == db::usInserted; }

// dados_ keeps the list's data source so that Lista can find the list through its owner when
// F_Produtos is null.
TF_ProdutosDetalhe::TF_ProdutosDetalhe(rtl::TComponent* owner, db::TDataSource* dados)
    : TF_DetailGrid2(owner), dados_(dados) {
    SetName("F_ProdutosDetalhe");
    Caption = "Detalhes Produto";
    // The base window's messages, first for a row another user changed, then for one another user
    // deleted.
    TextosConflito = {
        "Este produto foi alterado por outro usuário. Feche a janela e abra-o novamente.",
        "Este produto não existe mais: foi excluído por outro usuário. A lista foi lida novamente.",
    };
    // New stays off, and B_NovoClick and Novo1Click do nothing, so this window only edits the
    // list's current row.
    B_Novo->SetEnabled(false);
    // The print button's left edge is just right of the exit button.
    int esquerda = B_Sair->Left + B_Sair->Width;
    B_ImprimirFichaTecnica = BotaoBarra("B_ImprimirFichaTecnica", "&Imprimir", "Imprimir Ficha Técnica do Produto", esquerda);
    B_ImprimirFichaTecnica->OnClick = [this](rtl::TComponent* s) { B_ImprimirFichaTecnicaClick(s); };
    int ordem = 0;
    // Tags number the buttons 0 to 3 in this order. OrdenaBotoesBarra runs on the toolbar at the
    // end of FormShow, after the tab units may have added theirs.
    for (TSpeedButton* b : {B_Novo, B_Grava, B_Sair, B_ImprimirFichaTecnica}) b->Tag = ordem++;
    // The product's code, description and approval state above the pages.
    Panel5 = NewControl<TPanel>(this, this, "Panel5");
    Panel5->Align = alTop;
    pnlSituacao = NewControl<TPanel>(this, Panel5, "pnlSituacao");

    // The page controls and their tab sheets, each page control inside the
    // sheet named before it ("" for the window itself).
    struct TPaginas {
        // Name of the sheet the page control goes into; an empty string means the window itself.
        const char* dentro;
        const char* nome;
        std::initializer_list<std::pair<const char*, const char*>> folhas;
    };
    // The order of the entries matters: each entry's parent sheet must be made by an earlier
    // entry. For example, pgMovimentacao goes into TabGeral, which the pgFichaTecnica entry made,
    // and TabFichaTecnica came from the first entry.
    const TPaginas paginas[] = {
        {"", "PageControl2",
         {{"TabInformacoesBasica", "Informações Básicas"}, {"TabFichaTecnica", "Ficha Técnica"},
          {"TabComercial", "Comercial"}, {"tabFiscal", "Fiscal"}, {"tabHistoricoAlteracao", "Histórico Alteração"},
          {"tabHistoricoBloqueio", "Histórico Bloqueio"}}},
        {"TabInformacoesBasica", "pgEstoque",
         {{"tabEstoque", "Estoque"}, {"tabConversaoUnidades", "Conversão Unidades"}, {"tabCompra", "Compra"}}},
        {"TabFichaTecnica", "pgFichaTecnica",
         {{"TabGeral", "Geral"}, {"tabInsumos", "Insumos"}, {"TabIdiomas", "Idiomas"},
          {"tabPadraoMicrobiologico", "Padrão Microbiológico"}, {"tabCaracteristicasQualidade", "Características Qualidade"},
          {"TabSheet19", "Tabela Nutricional"}, {"tabCaracteristicasProduto", "Características Produto"},
          {"tabFichaEmbalagemPrimaria", "Embalagem Primária"}, {"tabFichaEmbalagemSecundaria", "Embalagem Secundária"}}},
        {"TabGeral", "pgMovimentacao",
         {{"tabTaras", "Taras"}, {"tabEmbalagem", "Peças/Embalagem"}, {"tabPeso", "Peso"}, {"tabEtiquetas", "Etiquetas"},
          {"tabEstocagem", "Estocagem"}, {"tabRend", "Rendimento"}, {"tbsRotulo", "Registro Rótulo"},
          {"TabMovimentacao", "Movimentação"}}},
        {"TabComercial", "pgProdutosComercial",
         {{"tabExpedicao", "Expedição"}, {"tabComposicao", "Composição"}, {"tabGtin", "GTIN"}, {"tabSimilares", "Similares"}}},
        {"tabFiscal", "PageControl1",
         {{"tabFaturamento", "Faturamento"}, {"tabEFD", "EFD"}, {"tabCertificado", "Certificado e Guia de Trânsito"},
          {"tabCombustivel", "Combustível"}}},
    };
    for (const TPaginas& p : paginas) {
        // Tests the first character of dentro, so "" puts the page control on the window. An entry
        // listed before its parent's entry would get a null parent from Folha.
        TWinControl* pai = *p.dentro ? static_cast<TWinControl*>(Folha(p.dentro)) : this;
        auto* controle = NewControl<TPageControl>(this, pai, p.nome);
        for (const auto& [nome, caption] : p.folhas) NewControl<TTabSheet>(this, controle, nome)->Caption = caption;
    }
    // The static_cast assumes each name was made above as a page control; an unknown name gives
    // null.
    auto pagina = [this](const char* nome) { return static_cast<TPageControl*>(FindComponent(nome)); };
    PageControl2 = pagina("PageControl2");
    pgEstoque = pagina("pgEstoque");
    pgFichaTecnica = pagina("pgFichaTecnica");
    pgMovimentacao = pagina("pgMovimentacao");
    pgProdutosComercial = pagina("pgProdutosComercial");
    PageControl1 = pagina("PageControl1");
    TabInformacoesBasica = Folha("TabInformacoesBasica");
    TabFichaTecnica = Folha("TabFichaTecnica");
    TabGeral = Folha("TabGeral");
    TabIdiomas = Folha("TabIdiomas");
    tabGtin = Folha("tabGtin");
    tabEstoque = Folha("tabEstoque");

    // The tops of the tabs, editing areas of their own.
    auto topo = [this](const char* folha, const char* nome) {
        auto* painel = NewControl<TPanel>(this, Folha(folha), nome);
        painel->Align = alTop;
        painel->BevelOuter = bvNone;
        return painel;
    };
    Panel15 = topo("TabGeral", "Panel15");
    Panel11 = topo("TabComercial", "Panel11");
    Panel14 = topo("tabFiscal", "Panel14");
    Panel2 = topo("tabComposicao", "Panel2");
    Panel28 = topo("tabGtin", "Panel28");

    // Makes a label "lbl_" + NOME and a control of type T named NOME, binds the control to FIELD
    // of the list's data source and stores it through the reference. For example, the first call
    // makes lbl_DBEdit1 and DBEdit1 on CODIGO_PRODUTO, and clicking the label's accelerator
    // focuses the edit.
    auto campo = [&]<class T>(TWinControl* pai, T*& controle, const char* nome, const char* rotulo, const char* field) {
        auto* l = NewControl<TLabel>(this, pai, String("lbl_") + nome);
        l->Caption = rotulo;
        controle = NewControl<T>(this, pai, nome);
        controle->SetDataSource(dados);
        controle->SetDataField(field);
        l->SetFocusControl(controle);
    };
    auto botao = [this](TWinControl* pai, const char* nome) {
        auto* b = NewControl<TSpeedButton>(this, pai, nome);
        b->Caption = "...";
        return b;
    };
    campo(Panel5, DBEdit1, "DBEdit1", "Código", "CODIGO_PRODUTO");
    campo(Panel5, DBEdit_Descricao, "DBEdit_Descricao", "Descrição", "DESCRICAO_PRODUTO");
    // Whatever is typed into the description is held in upper case.
    DBEdit_Descricao->CharCase = ecUpperCase;
    campo(TabInformacoesBasica, DBEdit3, "DBEdit3", "Unidade Peso", "CODIGO_UNIDADE_PESO");
    b_unid_peso = botao(TabInformacoesBasica, "b_unid_peso");
    campo(TabInformacoesBasica, DBRGTipoClassificacao, "DBRGTipoClassificacao", "Tipo Classificação", "TIPO_CLASSIFICACAO");
    campo(Panel15, DBEdit2, "DBEdit2", "Código Barra", "CODIGO_BARRA");
    TTabSheet* taras = Folha("tabTaras");
    campo(taras, DBEdit12, "DBEdit12", "Embalagem Individual", "EMBALAGEM_INDIVIDUAL");
    campo(taras, DBEdit13, "DBEdit13", "Embalagem Coletiva", "EMBALAGEM_COLETIVA");
    campo(taras, DBEdit7, "DBEdit7", "Embalagem", "ID_EMBALAGEM");
    b_embalagem = botao(taras, "b_embalagem");
    campo(taras, DBEdit38, "DBEdit38", "Tara Carretilha", "TARA_CARRETILHA");
    campo(taras, dbTaraGancheira, "dbTaraGancheira", "Tara Gancheira", "TARA_GANCHEIRA");
    campo(taras, dbCkGancheira, "dbCkGancheira", "Utiliza Gancheira", "UTILIZA_GANCHEIRA");
    campo(Folha("tabPeso"), DBEdit17, "DBEdit17", "Peso Máximo", "PESO_PECA_MAXIMO");
    campo(Folha("tabEstocagem"), cxDBSpinEdit1, "cxDBSpinEdit1", "Dias Validade", "DIAS_VALIDADE");
    campo(Folha("tabEstocagem"), edtCamara, "edtCamara", "Câmara", "CODIGO_CAMARA");
    // The combo's list of conservation types, sorted by description. It has no parameters and is
    // opened with the child tables in AbreTabelasFilhas.
    Q_Tipo_Conservacao = NovaConsulta(this, "Q_Tipo_Conservacao",
                                      "SELECT T.ID_TIPO_CONSERVACAO, T.DESCRICAO\n"
                                      "  FROM TOREL_VEN.TIPO_CONSERVACAO T\n"
                                      " ORDER BY T.DESCRICAO");
    DSQ_Tipo_Conservacao = new db::TDataSource(this);
    DSQ_Tipo_Conservacao->SetName("DSQ_Tipo_Conservacao");
    DSQ_Tipo_Conservacao->SetDataSet(Q_Tipo_Conservacao);
    campo(Folha("tabEstocagem"), DBLookupComboBox1, "DBLookupComboBox1", "Conservação", "ID_TIPO_CONSERVACAO");
    DBLookupComboBox1->KeyField = "ID_TIPO_CONSERVACAO";
    DBLookupComboBox1->ListField = "DESCRICAO";
    DBLookupComboBox1->SetListSource(DSQ_Tipo_Conservacao);
    TTabSheet* expedicao = Folha("tabExpedicao");
    campo(expedicao, DBEdit6, "DBEdit6", "Volume", "VOLUME");
    campo(expedicao, dbPesoBrt, "dbPesoBrt", "Peso Bruto", "PESO_BRUTO");
    campo(expedicao, dbPesoLiq, "dbPesoLiq", "Peso Líquido", "PESO_LIQUIDO");
    campo(expedicao, dbEspecie, "dbEspecie", "Espécie", "ESPECIE_VOLUME");
    campo(Folha("tbsRotulo"), DBEdit4, "DBEdit4", "Registro Rótulo", "REGISTRO_ROTULO");
    rgApuracaoExpedicao = NewControl<TDBRadioGroup>(this, expedicao, "rgApuracaoExpedicao");
    lblNomeDocumento = NewControl<TLabel>(this, TabGeral, "lblNomeDocumento");
    campo(Folha("tabFaturamento"), edtCategoriaSIF, "edtCategoriaSIF", "Categoria SIF", "ID_CATEGORIA_SIF");
    // The fuel's registration with the petroleum agency.
    TTabSheet* combustivel = Folha("tabCombustivel");
    // The three fuel fields are reached only by name, so the pointer is reused and ends on the
    // last one.
    TDBEdit* anp = nullptr;
    campo(combustivel, anp, "edtCodigoANP", "Código ANP", "CODIGO_PRODUTO_ANP");
    campo(combustivel, anp, "edtDescricaoANP", "Descrição ANP", "DESCRICAO_PRODUTO_ANP");
    campo(combustivel, anp, "edtPercentualMixGN", "Percentual de Gás Natural p/ GLP", "ANP_PERCENTUAL_MIXGN");

    // Each child table comes from its descriptor, and TitulosFilha pairs its fields with the
    // captions of their columns.
    Q_Descricao = CriaTabelaFilha(*this, kDescricao);
    TitulosFilha(Q_Descricao, {{"ID_IDIOMA", "Código"}, {"IDIOMA", "Idioma"}, {"DESCRICAO", "Descrição"},
                               {"DESCRICAO_MINISTERIO", "Descrição Ministério"}});
    Q_Composicao_Certificado = CriaTabelaFilha(*this, kComposicaoCertificado);
    TitulosFilha(Q_Composicao_Certificado, {{"DESCRICAO", "Descrição"}, {"QUANTIDADE", "Quantidade"}, {"PERCENTUAL", "%"}});
    Q_RegistroRotulo = CriaTabelaFilha(*this, kRegistroRotulo);
    TitulosFilha(Q_RegistroRotulo,
                 {{"CODIGO_EMPRESA", "Empresa"}, {"RAZAO_SOCIAL", "Razão Social"}, {"REGISTRO_ROTULO", "Registro Rótulo"}});
    qryTemplate = CriaTabelaFilha(*this, kTemplateExportacao);
    Historico = new THistoricoAlteracao(*this, PageControl2);
    Q_EAN13 = CriaTabelaFilha(*this, kEan13);
    TitulosFilha(Q_EAN13, {{"CODIGO_EMPRESA", "Cód. Empresa"}, {"EMPRESA", "Empresa"}, {"CODIGO_EAN", "Código"},
                           {"DESCRICAO_PADRAO", "Padrão"}, {"RAZAO_SOCIAL", "Razão Social"}});
    Q_Tabela_Nutricional = CriaTabelaFilha(*this, kTabelaNutricional);
    TitulosFilha(Q_Tabela_Nutricional, {{"CODIGO", "Código"}, {"DESCRICAO", "Descrição"}, {"QUANTIDADE", "Quantidade"},
                                        {"PERCENTUAL_DIARIO", "Percentual Diário"}});
    CriaComposicao(*this);
    CriaSimilares(*this);
    // The composition and similar-product units make these queries under these names, so the names
    // must match theirs. A name they did not make leaves the member null.
    for (auto [q, nome] : {std::pair{&Q_Composicao, "Q_Composicao"}, {&Q_Grupo_Produto, "Q_Grupo_Produto"},
                           {&Q_ComposicaoRastreabilidade, "Q_ComposicaoRastreabilidade"},
                           {&Q_Similar_Pallet, "Q_Similar_Pallet"}})
        *q = static_cast<db::TQuery*>(FindComponent(nome));
    // Each of these child tables gets its tab on the top page control.
    for (const TTabelaFilha* t : {&kDescricao, &kComposicaoCertificado, &kRegistroRotulo, &kEan13, &kTabelaNutricional})
        CriaAbaFilha(*this, PageControl2, *t);
    // The product's GTIN rows other than those of PADRAO 'UI', the list of the barcode pattern
    // combo. :SEQUENCIAL_PRODUTO is filled from the product row in AbreTabelasFilhas.
    Q_PadraoCodBar = NovaConsulta(this, "Q_PadraoCodBar",
                                  "SELECT E.ID_PRODUTO_EAN, E.CODIGO_EAN\n"
                                  "  FROM TOREL_VEN.PRODUTO_EAN E\n"
                                  " WHERE E.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"
                                  "   AND E.PADRAO <> 'UI'\n"
                                  " ORDER BY E.ID_PRODUTO_EAN");
    DSQ_PadraoCodBar = new db::TDataSource(this);
    DSQ_PadraoCodBar->SetName("DSQ_PadraoCodBar");
    DSQ_PadraoCodBar->SetDataSet(Q_PadraoCodBar);
    campo(Folha("tabExpedicao"), comboCodigoBarras, "comboCodigoBarras", "Padrão Código Barras", "ID_PRODUTO_EAN");
    comboCodigoBarras->KeyField = "ID_PRODUTO_EAN";
    comboCodigoBarras->ListField = "CODIGO_EAN";
    comboCodigoBarras->SetListSource(DSQ_PadraoCodBar);

    // The blocking history of the product's CODIGO_MATERIAL, newest first by date and then by id.
    // This makes the first row, which FormShow reads after opening, the latest request.
    Q_Bloqueio = NovaConsulta(this, "Q_Bloqueio",
                              "SELECT H.*\n"
                              "  FROM TOREL_MAT.HISTORICO_BLOQUEIO_MATERIAL H\n"
                              " WHERE H.CODIGO_MATERIAL = :CODIGO_MATERIAL\n"
                              " ORDER BY H.DATA DESC, H.ID_HISTORICO_BLOQUEIO_MATERIAL DESC");
    Q_Enderecamento = CriaTabelaFilha(*this, kEstoque);
    TitulosFilha(Q_Enderecamento, {{"CODIGO_ALMOXARIFADO", "Almoxarifado"}, {"NOME", "Nome"},
                                   {"ENDERECAMENTO", "Endereçamento"}, {"CODIGO_UNIDADE_MEDIDA", "Unidade Medida"},
                                   {"ESTOQUE_MINIMO", "Estoque Mínimo"}, {"ESTOQUE_MAXIMO", "Estoque Máximo"},
                                   {"ATIVADO", "Ativo"}, {"CODIGO_IDENTIFICACAO", "Identificação"},
                                   {"XYZ", "Classificação"}});
    Q_Conversao_Unidade = CriaTabelaFilha(*this, kConversaoUnidade);
    TitulosFilha(Q_Conversao_Unidade, {{"UNIDADE_MEDIDA_CONVERSAO", "Unidade Compra"},
                                       {"FATOR_CONVERSAO", "Fator Conversão"}, {"DESCRICAO_DEFAULT", "Padrão"}});
    Q_Fornecimento = CriaTabelaFilha(*this, kFornecimento);
    TitulosFilha(Q_Fornecimento, {{"CODIGO_FORNECEDOR", "Fornecedor"}, {"RAZAO_SOCIAL_FORNECEDOR", "Razão Social"},
                                  {"DESCRICAO", "Descrição Material "}, {"CODIGO_MATERIAL_FORNECEDOR", "Código do Fabricante"},
                                  {"CATEGORIA", "Categoria"}, {"SUBCATEGORIA", "SubCategoría"}, {"GRUPO", "Grupo"},
                                  {"SUBGRUPO", "SubGrupo"}});
    // The stock, unit-conversion and purchase tables get their tabs on pgEstoque, whose change
    // handler reopens them.
    for (const TTabelaFilha* t : {&kEstoque, &kConversaoUnidade, &kFornecimento}) CriaAbaFilha(*this, pgEstoque, *t);
    // The standards and image units own their queries; the window keeps pointers to them for
    // pgFichaTecnicaChange.
    NutricaoPadrao = new TNutricaoPadrao(*this);
    Q_PadraoProduto = NutricaoPadrao->Q_PadraoProduto;
    Imagens = new TImagensFichaTecnica(*this);
    Q_ImagemFichaTecnica = Imagens->Q_ImagemFichaTecnica;
    // Changing tab refreshes the table of the tab shown; see pgEstoqueChange and
    // pgFichaTecnicaChange.
    pgEstoque->OnChange = [this](rtl::TComponent* s) { pgEstoqueChange(s); };
    pgFichaTecnica->OnChange = [this](rtl::TComponent* s) { pgFichaTecnicaChange(s); };
    DSQ_Bloqueio = new db::TDataSource(this);
    DSQ_Bloqueio->SetName("DSQ_Bloqueio");
    DSQ_Bloqueio->SetDataSet(Q_Bloqueio);
    cxGridBloqueio = NewControl<TcxGrid>(this, Folha("tabHistoricoBloqueio"), "cxGridBloqueio");
    cxGridBloqueio->Align = alClient;
    cxGridBloqueioDBBTV = new TcxGridDBBandedTableView(this);
    cxGridBloqueioDBBTV->SetName("cxGridBloqueioDBBTV");
    cxGridBloqueioDBBTV->DataController.SetDataSource(DSQ_Bloqueio);
    // The history can only be read in the grid. Band 0 holds the block and band 1 the approval,
    // which FormShow shows only when the list uses the approval workflow.
    cxGridBloqueioDBBTV->OptionsData.Editing = false;
    cxGridBloqueioDBBTV->AddBand()->Caption = "Bloqueio";
    cxGridBloqueioDBBTV->AddBand()->Caption = "Aprovação";
    // The tab units are built after the child tables and the grid, since they work on the window's
    // controls.
    CamposCodigo = new TCamposCodigo(*this);
    Insumos = new TInsumos(*this);
    Documento = new TDocumentoFichaTecnica(*this);
    LigaCodigoProduto(*this);
    RegrasMovimentacao = new TRegrasMovimentacao(*this);
    RegrasCampos = new TRegrasCampos(*this);
    const struct {
        int banda;
        const char* field;
        const char* caption;
    } colunas[] = {{0, "DATA", "Data"},
                   {0, "TIPO", "Tipo"},
                   {0, "MOTIVO", "Motivo"},
                   {0, "USUARIO", "Usuário"},
                   {1, "SITUACAO_APROVACAO", "Situação"},
                   {1, "USUARIO_APROVACAO", "Aprovador"},
                   {1, "DATA_APROVACAO", "Data Aprovação"}};
    // Each column is bound to its field and placed in its band by index, 0 for Bloqueio and 1 for
    // Aprovação.
    for (const auto& c : colunas) {
        auto* coluna = static_cast<TcxGridDBBandedColumn*>(cxGridBloqueioDBBTV->CreateColumn());
        coluna->DataBinding.FieldName = c.field;
        coluna->Caption = c.caption;
        coluna->Position.BandIndex = c.banda;
    }
    cxGridBloqueio->AddLevel()->SetGridView(cxGridBloqueioDBBTV);
    // Every opening of the history, including the one in AbreTabelasFilhas, repaints the approval
    // panel.
    Q_Bloqueio->AfterOpen = [this](db::TDataSet* d) { Q_BloqueioAfterOpen(d); };
}

// A panel already on the window under NOME is returned as it is, so tabs asking for the same name
// share one panel. Otherwise a bevel-less panel aligned to the top is made on ABA.
TWinControl* TF_ProdutosDetalhe::PainelBotoes(const char* nome, TWinControl* aba) {
    if (auto* painel = dynamic_cast<TWinControl*>(FindComponent(nome))) return painel;
    auto* painel = NewControl<TPanel>(this, aba, nome);
    painel->Align = alTop;
    painel->BevelOuter = bvNone;
    return painel;
}

// The static_cast assumes NOME is a tab sheet; a name that is not on the window gives null.
TTabSheet* TF_ProdutosDetalhe::Folha(const char* nome) const { return static_cast<TTabSheet*>(FindComponent(nome)); }

// The open product list comes first. Otherwise the owner of the data source is used when it is a
// TF_Produtos. Null otherwise, and every caller checks for that.
TF_Produtos* TF_ProdutosDetalhe::Lista() const {
    if (F_Produtos) return F_Produtos;
    return dados_ ? dynamic_cast<TF_Produtos*>(dados_->Owner()) : nullptr;
}

bool TF_ProdutosDetalhe::PermissaoProdutoPD() const {
    const TF_Produtos* lista = Lista();
    return lista && lista->vPermissaoProdutoPD;
}

// Without a list, no check is made and nothing is aborted.
void TF_ProdutosDetalhe::ValidaCodigoProduto(double codigo, double sequencial) {
    if (TF_Produtos* lista = Lista()) lista->validaCodigoProduto(codigo, sequencial);
}

void TF_ProdutosDetalhe::ValidarTabelasFilhas(bool validar) {
    if (TF_Produtos* lista = Lista()) lista->ValidarTabelasFilhasProduto = validar;
}

void TF_ProdutosDetalhe::AtualizaRevisaoFichaTecnica(double sequencial) {
    if (TF_Produtos* lista = Lista()) lista->atualizaNumeroRevisaoFichaTecnica(sequencial);
}

// Returns true and fills ALMOXARIFADO from the list only when the list finds active labels. On
// false, ALMOXARIFADO is left as it was.
bool TF_ProdutosDetalhe::EstoqueComEtiquetas(double& almoxarifado) {
    TF_Produtos* lista = Lista();
    if (!lista || !lista->validarEstoqueProduto()) return false;
    almoxarifado = lista->cod_almoxarifado;
    return true;
}

IProdutosDetalhe* DetalheAberto() { return F_ProdutosDetalhe; }

namespace {

// The first value of the statement with its one parameter; Null without a row.
Variant PrimeiroValor(const String& sql, const String& parametro, const Variant& valor) {
    // The query has no owner and is freed by the unique_ptr on return or on an exception from
    // Open. The value is the first column of the first row.
    std::unique_ptr<db::TQuery> q(NovaConsulta(nullptr, "Q_Valor", sql));
    q->ParamByName(parametro)->SetValue(valor);
    q->Open();
    return q->IsEmpty() ? Variant::Null() : q->Fields(0)->Value();
}

}  // namespace

void TF_ProdutosDetalhe::FormCreate(rtl::TComponent* Sender) {
    TF_DetailGrid2::FormCreate(Sender);
    // Every unit has laid out its controls by now.
    ReuneCamposNasAreas(*this);
    // The child windows are made after the fields are gathered into their areas.
    CriaJanelasFilhas(*this);
}

void TF_ProdutosDetalhe::FormShow(rtl::TComponent* Sender) {
    // Cleared on each showing, so a stock change left from an earlier showing does not hold back
    // the field checks.
    V_ALTERANDO_ESTOQUE = false;
    // The code field takes the first focus only while it is enabled; otherwise the description
    // does.
    FirstTabField = DBEdit1->Enabled() ? static_cast<TWinControl*>(DBEdit1) : DBEdit_Descricao;
    // Read before the base FormShow runs, so this is the code as the row stood when the window
    // opened.
    if (MainTable) v_codigo_produto_old = MainTable->FieldByName("CODIGO_PRODUTO")->AsFloat();
    TF_DetailGrid2::FormShow(Sender);
    // The change log offers the last thirty days.
    const rtl::TDateTime agora = framework::DataHoraServidor();
    // TDateTime counts in days, so subtracting 30 goes back thirty days from the server's date and
    // time.
    Historico->dedtDataInicial->SetDate(agora - 30);
    Historico->dedtDataFinal->SetDate(agora);
    // Set on each showing, so every commit of this window goes through EnviaProdutoWebHooks, which
    // checks the flags itself.
    OnCommit = EnviaProdutoWebHooks;
    // Without a row, only the toolbar is arranged; everything below reads the row.
    if (!MainTable) {
        framework::OrdenaBotoesBarra(ToolBar1);
        return;
    }
    TF_Produtos* lista = Lista();
    auto campo = [this](const char* nome) { return MainTable->FieldByName(nome); };
    const double sequencial = campo("SEQUENCIAL_PRODUTO")->AsFloat();

    // Opens the blocking history too, and its AfterOpen paints the approval panel before the
    // checks below read it.
    AbreTabelasFilhas();

    const bool workflow = lista && lista->vUtilizaAprovacaoWorkflow;
    if (workflow) {
        // Only the newest request is checked: a pending one ("P") warns without blocking. An empty
        // history gives no warning.
        if (!Q_Bloqueio->IsEmpty() && Q_Bloqueio->FieldByName("SITUACAO_APROVACAO")->AsString() == "P")
            MessageDlg("Existem Solicitações Pendentes de Aprovação para Este Produto! Aguarde passar pelo Processo de "
                       "Aprovação para realizar novas alterações!",
                       mtWarning, TMsgDlgButtons{mbOK}, 0);
    } else {
        cxGridBloqueioDBBTV->ApplyBestFit();
    }
    // The approval band is shown only with the workflow.
    cxGridBloqueioDBBTV->Bands(1)->Visible = workflow;

    // Sets vSituacaoAprovacao from the list and enables or locks fields by it. livre below depends
    // on that value, so this call must come first.
    verificaSituacaoAprovacao();
    // The technical sheet's items and their tree.
    Insumos->Abre();
    // The conservation combo shows its field (ID_TIPO_CONSERVACAO) by itself.

    // The research-and-development user may edit a product that is not
    // waiting for approval.
    const bool livre = lista && lista->vPermissaoProdutoPD && vSituacaoAprovacao != "P";

    // Classification and weight unit are chosen only for a new product.
    if (ProdutoNovo(MainTable)) {
        // A new product's classification and weight unit are unlocked only for livre. Otherwise
        // they keep whatever state they had.
        if (livre) {
            DBRGTipoClassificacao->ReadOnly = false;
            DBRGTipoClassificacao->SetEnabled(true);
            DBEdit3->SetEnabled(true);
            DBEdit3->Color = clWindow;
            b_unid_peso->SetEnabled(true);
        }
    } else {
        // A stored product's classification and weight unit are always locked, whatever the
        // rights.
        DBRGTipoClassificacao->ReadOnly = true;
        DBRGTipoClassificacao->SetEnabled(false);
        DBEdit3->SetEnabled(false);
        DBEdit3->Color = clMenu;
        b_unid_peso->SetEnabled(false);
    }
    // The stock tab is set here. The loop at the end resets the top page control to its first
    // page, and that loop leaves pgEstoque as it is.
    PageControl2->SetActivePage(TabInformacoesBasica);
    pgEstoque->SetActivePage(tabEstoque);

    // Needs vSituacaoAprovacao as set above.
    AparenciaEmbalagem();

    // Replays the checkbox's click so that the controls depending on it match the loaded value.
    RegrasCampos->DBCheckBox4Click(RegrasCampos->DBCheckBox4);

    // The user's employee row gives the tare right; NVL turns an empty value into 0. A user with
    // no row gets Null, which reads as "" and then as the default 0.
    V_PERMITE_ALTERAR_TARA_PRODUTO = rtl::StrToFloatDef(
        rtl::VarToStr(PrimeiroValor("SELECT NVL(F.PERMITE_ALTERAR_TARA_PRODUTO, 0) PERMITE_ALTERAR_TARA_PRODUTO\n"
                                    "  FROM TOREL_RH.FUNCIONARIO F\n"
                                    " WHERE F.USERNAME = :USERNAME",
                                    "USERNAME", Variant(framework::RetornaUsuario()))),
        0);
    // A right of 0 always locks the tare fields and the packaging button. A non-zero right unlocks
    // them only when livre, and otherwise leaves them untouched.
    if (V_PERMITE_ALTERAR_TARA_PRODUTO == 0 || livre) {
        const bool tara = V_PERMITE_ALTERAR_TARA_PRODUTO != 0;
        for (TDBEdit* e : {DBEdit12, DBEdit13, DBEdit7, DBEdit38, dbTaraGancheira}) e->ReadOnly = !tara;
        dbCkGancheira->ReadOnly = !tara;
        b_embalagem->SetEnabled(tara);
    }

    CamposCodigo->Sai("DBEdit16");

    // A barcode that is generated is never typed.
    if (rtl::VarToStr(framework::RetornaConfiguracao("VALIDAR_EAN_PRODUTO")) != "1") {
        if (livre) {
            DBEdit2->SetEnabled(true);
            DBEdit2->Color = clWindow;
        }
    } else {
        DBEdit2->SetEnabled(false);
        DBEdit2->Color = clMenu;
    }
    // Replays the click so that the weight fields match the loaded standard-weight option.
    RegrasCampos->cbxPesoPadraoClick(RegrasCampos->cbxPesoPadrao);

    // Once the product has stock movements its ascertainment mode stays.
    rgApuracaoExpedicao->ReadOnly = !PrimeiroValor("SELECT 1 FROM TOREL_VEN.CONTA_CORRENTE_PRODUTO C\n"
                                                   " WHERE C.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO",
                                                   "SEQUENCIAL_PRODUTO", Variant(sequencial))
                                         .IsNull();

    // FindField tolerates a row without the column, and the label then gets the name of an empty
    // path.
    const db::TField* documento = MainTable->FindField("CAMINHO_DOCUMENTO");
    lblNomeDocumento->Caption = NomeDocumento(documento ? documento->AsString() : String());

    // These rules adjust editable controls, so they run only for a user who may edit.
    if (livre) {
        RegrasMovimentacao->controlaPedidoManual();
        RegrasCampos->chkEnderecarClick(RegrasCampos->chkEnderecar);
        RegrasCampos->chkValidarFaixaPesoClick(RegrasCampos->chkValidarFaixaPeso);
        controlaBotoesComposicao(*this);
        RegrasMovimentacao->controlaMultiplasEtiquetas();
        RegrasMovimentacao->controlaFormaMovimentacao();
    }

    framework::OrdenaBotoesBarra(ToolBar1);
    // Each of these shows its first page. pgEstoque is left out and keeps its stock tab.
    for (TPageControl* p : {PageControl2, PageControl1, pgMovimentacao, pgFichaTecnica, pgProdutosComercial})
        p->SetActivePage(p->Pages(0));

    // Reopened only when some unit made a query of this name.
    if (auto* sugestao = dynamic_cast<db::TDataSet*>(FindComponent("Q_SugestaoRegraSaidaManual"))) {
        sugestao->Close();
        sugestao->Open();
    }
    RegrasMovimentacao->inicializaRegrasMovimentacao();
}

// Each query is closed, bound and reopened. A query the window does not hold is passed over.
void TF_ProdutosDetalhe::AbreTabelasFilhas() {
    // In this order; a child table the window does not hold is passed over.
    // The sheet's items (Q_Item) open with their tree.
    static const char* const kOrdem[] = {
        "Q_TipoPeca",       "Q_TipoEmbalagem",     "Q_Composicao",       "Q_Grupo_Produto",
        "Q_Descricao",      "Q_Composicao_Certificado",                  "Q_Tabela_Nutricional",
        "Q_EAN13",          "Q_Tipo_Conservacao",  "Q_movimentacao",     "Q_Tipolinha",
        "Q_Similar_Pallet", "Q_ComposicaoRastreabilidade",               "qryTemplate",
        "Q_Bloqueio",       "Q_RegistroRotulo",    "Q_Enderecamento",    "Q_Conversao_Unidade",
        "Q_Fornecimento",   "Q_PadraoCodBar"};
    for (const char* nome : kOrdem) {
        auto* q = dynamic_cast<db::TQuery*>(FindComponent(nome));
        if (!q) continue;
        q->Close();
        // Each key parameter takes the product row's column of its name.
        for (int i = 0; i < q->ParamCount(); ++i) {
            db::TParam* p = q->Params[i];
            if (const db::TField* f = MainTable->FindField(p->Name)) p->SetAsFloat(f->AsFloat());
        }
        q->Open();
    }
}

// Without a row there is nothing to paint. Without a list the panel is painted as having no
// workflow.
void TF_ProdutosDetalhe::Q_BloqueioAfterOpen(db::TDataSet*) {
    TF_Produtos* lista = Lista();
    if (!MainTable) return;
    vSituacaoAprovacao = PintaSituacaoAprovacao(pnlSituacao, lista && lista->vUtilizaAprovacaoWorkflow, MainTable);
}

// Without a list the state is taken as "A" approved, so the fields follow the permissions, and
// these are false without a list.
void TF_ProdutosDetalhe::verificaSituacaoAprovacao() {
    TF_Produtos* lista = Lista();
    vSituacaoAprovacao =
        lista ? lista->retornaSituacaoAprovacao(double(MainTable->FieldByName("CODIGO_MATERIAL")->AsInteger())) : String("A");
    // A pending product ("P") gets the locked form with no permissions. Any other state gets the
    // user's permissions.
    if (vSituacaoAprovacao != "P")
        habilitaCamposPermissao();
    else
        AplicaSituacaoAprovacao(*this, true, false, false);
}

void TF_ProdutosDetalhe::habilitaCamposPermissao() {
    TF_Produtos* lista = Lista();
    // Passes the PD and fiscal permissions of the list, both false when there is no list.
    AplicaSituacaoAprovacao(*this, false, lista && lista->vPermissaoProdutoPD, lista && lista->vPermissaoProdutoFISCAL);
}

void TF_ProdutosDetalhe::AparenciaEmbalagem() {
    TF_Produtos* lista = Lista();
    // The fields are greyed only for a user who may edit a product that is not pending, and whose
    // QUANTIDADE_CAIXA is not 1. For example, 12 per box greys them and exactly 1 shows them white
    // with black text.
    const bool esmaecido = lista && lista->vPermissaoProdutoPD && vSituacaoAprovacao != "P" &&
                           MainTable->FieldByName("QUANTIDADE_CAIXA")->AsFloat() != 1;
    // The fields of the fiscal classification and ICMS group are found by
    // name: their unit makes them.
    for (const char* nome : {"DBEdit6", "DBEdit7", "DBEdit16", "dbPesoBrt", "dbPesoLiq", "dbEspecie", "dbGrpICMS"}) {
        // A name that is not on the window is passed over.
        auto* c = dynamic_cast<TControl*>(FindComponent(nome));
        if (!c) continue;
        // When greyed, a field takes its parent's colour, or clWindow if it has no parent, and its
        // font is set to clBtnFace.
        c->Color = esmaecido && c->Parent() ? c->Parent()->Color : clWindow;
        c->Font.Color = esmaecido ? clBtnFace : clBlack;
    }
    for (const char* nome : {"DBCheckBox1", "DBCheckBox3"}) {
        auto* c = dynamic_cast<TControl*>(FindComponent(nome));
        if (!c) continue;
        // The checkboxes fall back to clBtnFace rather than white, and their font is reset only
        // when they are not greyed.
        c->Color = esmaecido && c->Parent() ? c->Parent()->Color : clBtnFace;
        if (!esmaecido) c->Font.Color = clBlack;
    }
    if (auto* c = dynamic_cast<TControl*>(FindComponent("DBText9"))) c->Font.Color = esmaecido ? clBtnFace : clNavy;
}

void TF_ProdutosDetalhe::FormClose(rtl::TComponent*, TCloseAction& Action) {
    // What the focused control holds counts as typed.
    const bool recusado =
        MainTable && !NO_Update && Editando() && framework::DigitadoRecusado([this] { MainTable->UpdateRecord(); });
    // NO_Update set, or no row, closes without asking.
    if (MainTable && !NO_Update && (recusado || HaAlteracao())) {
        switch (MessageDlg("Dados alterados. Deseja gravar o registro?", mtConfirmation, mbYesNoCancel, 0)) {
            case mrYes:
                // A failing save leaves here: the window stays open and the
                // product stays marked for publication.
                Grava();
                if (TF_Produtos* lista = Lista()) {
                    // The flag is set before the check, so validaTabelasFilhasProduto does run.
                    lista->ValidarTabelasFilhasProduto = true;
                    lista->validaTabelasFilhasProduto();
                    // The sheet's revision number rises on each save made on closing.
                    lista->atualizaNumeroRevisaoFichaTecnica(MainTable->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat());
                }
                break;
            case mrNo: Cancela(); break;
            // Cancel, or closing the dialog, keeps the window open; the flags below are still
            // reset.
            default: Action = caNone; break;
        }
    }
    // Reached on every path that returns normally. A save that throws skips it and leaves the
    // product marked for publication.
    Tipo_Operacao = "N";
    EnviaWebHooks = "N";
}

void TF_ProdutosDetalhe::B_GravaClick(rtl::TComponent* Sender) {
    // Exit by barcode ("CB") needs a barcode pattern chosen. Abort stops the save silently after
    // the message.
    if (MainTable && MainTable->FieldByName("REGRA_SAIDA")->AsString() == "CB" && comboCodigoBarras->Text().empty()) {
        MessageDlg("Quando é marcado a forma de expedição por código de barras nas Regras de Saída, é obrigatório "
                   "informar um padrão de código de barras.",
                   mtWarning, TMsgDlgButtons{mbOK}, 0);
        rtl::Abort();
    }
    TF_Produtos* lista = Lista();
    // The list checks the language and GTIN rows on this save.
    if (lista) lista->ValidarTabelasFilhasProduto = true;
    TF_DetailGrid2::B_GravaClick(Sender);
    // Reached only if the base save returns. When the row is still an uncommitted insert after
    // that, the list's check is turned off again.
    if (lista && ProdutoNovo(MainTable)) lista->ValidarTabelasFilhasProduto = false;
}

void TF_ProdutosDetalhe::RecusaChaveRepetida(const String& indice) {
    // Only the product-code index is handled here. Any other index returns without a message and
    // is left to the caller.
    if (indice != "produto_codigo") return;
    // FormatFloat with "0" drops the decimals, so 1234.0 shows as "1234".
    MessageDlg("Operação não permitida! Já existe um produto cadastrado com este código (" +
                   rtl::FormatFloat("0", MainTable->FieldByName("CODIGO_PRODUTO")->AsFloat()) + ").",
               mtError, TMsgDlgButtons{mbOK}, 0);
    framework::FocaControle(DBEdit1);
    rtl::Abort();
}

void TF_ProdutosDetalhe::pgEstoqueChange(rtl::TComponent*) {
    if (!MainTable) return;
    // Each stock tab is paired with its query.
    const std::pair<TTabSheet*, db::TQuery*> abas[] = {
        {tabEstoque, Q_Enderecamento}, {Folha("tabConversaoUnidades"), Q_Conversao_Unidade}, {Folha("tabCompra"), Q_Fornecimento}};
    for (const auto& [aba, q] : abas) {
        // Only the query of the shown tab is refreshed. Its parameters keep the values
        // AbreTabelasFilhas bound.
        if (pgEstoque->ActivePage() != aba) continue;
        q->Close();
        q->Open();
    }
}

void TF_ProdutosDetalhe::pgFichaTecnicaChange(rtl::TComponent*) {
    if (!MainTable) return;
    // Each sheet's table and type code. For example, tabFichaEmbalagemPrimaria opens
    // Q_ImagemFichaTecnica with TIPO_IMAGEM "EP", and tabPadraoMicrobiologico opens
    // Q_PadraoProduto with TIPO_PADRAO "M". Other sheets open nothing here.
    static const struct {
        const char* folha;
        bool imagem;
        const char* tipo;
    } kFolhas[] = {{"tabPadraoMicrobiologico", false, "M"},   {"tabCaracteristicasQualidade", false, "Q"},
                   {"tabCaracteristicasProduto", true, "PR"}, {"tabFichaEmbalagemPrimaria", true, "EP"},
                   {"tabFichaEmbalagemSecundaria", true, "ES"}};
    for (const auto& f : kFolhas) {
        if (pgFichaTecnica->ActivePage() != Folha(f.folha)) continue;
        db::TQuery* q = f.imagem ? Q_ImagemFichaTecnica : Q_PadraoProduto;
        q->Close();
        // The product key is bound anew on each change, unlike the stock tabs.
        q->ParamByName("SEQUENCIAL_PRODUTO")->SetAsFloat(MainTable->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat());
        q->ParamByName(f.imagem ? "TIPO_IMAGEM" : "TIPO_PADRAO")->SetAsString(f.tipo);
        q->Open();
    }
}

void TF_ProdutosDetalhe::B_NovoClick(rtl::TComponent*) {}
void TF_ProdutosDetalhe::Novo1Click(rtl::TComponent*) {}

void TF_ProdutosDetalhe::B_ImprimirFichaTecnicaClick(rtl::TComponent*) {
    if (!MainTable) return;
    // A row in edit is saved first, so the report reads stored data, and is then put back in edit
    // for the window.
    if (Editando()) {
        Grava();
        MainTable->Edit();
    }
    auto* relatorio = CreateForm<TF_RFichaTecnica>(this);
    // The report window is freed on any exit from here, including an exception from ShowModal.
    struct TLibera {
        TF_RFichaTecnica* janela;
        ~TLibera() { janela->Free(); }
    } libera{relatorio};
    // The caption reads "Impressão - code - description".
    relatorio->Caption = "Impressão - " + MainTable->FieldByName("CODIGO_PRODUTO")->AsString() + " - " +
                         MainTable->FieldByName("DESCRICAO_PRODUTO")->AsString();
    relatorio->setSequencialProduto(MainTable->FieldByName("SEQUENCIAL_PRODUTO")->Value());
    relatorio->habilitaPesquisaProduto(false);
    // The revision number is raised before the report is shown.
    if (TF_Produtos* lista = Lista())
        lista->atualizaNumeroRevisaoFichaTecnica(MainTable->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat());
    relatorio->ShowModal();
}

void EnviaProdutoWebHooks(bool Exclusao) {
    TF_ProdutosDetalhe* janela = F_ProdutosDetalhe;
    // A deletion, no window or no row publishes nothing.
    if (Exclusao || !janela || !janela->MainTable) return;
    // Only an insert ("I") or an update ("U") is published, and only when EnviaWebHooks is "S".
    if (janela->Tipo_Operacao != "I" && janela->Tipo_Operacao != "U") return;
    if (janela->EnviaWebHooks != "S") return;
    if (!framework::RecursoIntegracaoHabilitado(integration::kApiWebhooks, "Produtos")) return;
    integration::ExigePublicacao(
        [janela] {
            // integration::Produtos points at this instance only while the post runs. TLimpa is
            // destroyed before the unique_ptr, so the pointer is cleared before the object is
            // freed, even when the post throws.
            std::unique_ptr<integration::TProdutos> produtos(new integration::TProdutos(nullptr));
            integration::Produtos = produtos.get();
            struct TLimpa {
                ~TLimpa() { integration::Produtos = nullptr; }
            } limpa;
            return produtos->Post_Produto_Novo(janela->MainTable->FieldByName("SEQUENCIAL_PRODUTO")->AsString(),
                                               janela->Tipo_Operacao, "N");
        },
        "");
    // Cleared only when ExigePublicacao returns; if it throws, the product stays marked.
    janela->EnviaWebHooks = "N";
}

// ---------------------------------------------------------------- helpers

double IProdutosDetalhe::arredondaValor(uint8_t, double Valor) {
    // nearbyint rounds in the default mode: to nearest, halves to even.
    return std::nearbyint(Valor * 100) / 100;
}

// Two bytes are enough for the three signatures. An exception from ReadFileStart reaches the
// caller.
void IProdutosDetalhe::retornaTipoImagem(const String& Arquivo, String& Tipo) {
    // Only a regular file of a sane size is read, and without waiting: a
    // pipe or a device chosen as a picture must not hold the window.
    const String tipo = TipoImagem(exporting::ReadFileStart(Arquivo, 2), Arquivo);
    // An empty result, from an empty file or a name without an extension, leaves TIPO unchanged.
    if (!tipo.empty()) Tipo = tipo;
}

String IProdutosDetalhe::TipoImagem(const String& Bytes, const String& Arquivo) {
    if (Bytes.empty()) return {};
    const auto b0 = static_cast<unsigned char>(Bytes[0]);
    // With a single byte, the second byte reads as 0 and no signature matches.
    const auto b1 = Bytes.size() > 1 ? static_cast<unsigned char>(Bytes[1]) : 0;
    if (b0 == 0xFF && b1 == 0xD8) return "JPEG";
    if (b0 == 0x42 && b1 == 0x4D) return "BMP";
    if (b0 == 0x89 && b1 == 0x50) return "PNG";
    // The extension includes its dot, which is removed next: "logo.gif" gives "GIF", "pack.tar.gz"
    // gives "GZ" and "foto" gives "".
    String extensao = std::filesystem::path(Arquivo).extension().string();
    if (!extensao.empty()) extensao.erase(0, 1);
    return rtl::AnsiUpperCase(extensao);
}

// Stops at the first non-digit: "12a" is false at 'a', and "" is true because the loop never runs.
bool IProdutosDetalhe::somenteNumeros(const String& Texto) {
    for (char c : Texto)
        if (c < '0' || c > '9') return false;
    return true;
}

bool TF_ProdutosDetalhe::existePedidoExpedido(double SequencialProduto, double CodigoEmpresa) {
    // EXISTS from DUAL always returns exactly one row, 1 or 0, so the field can be read without
    // checking for emptiness.
    std::unique_ptr<db::TQuery> q(NovaConsulta(nullptr, "Q_PedidoExpedido",
                                               "SELECT CASE WHEN EXISTS (SELECT 1\n"
                                               "                           FROM TOREL_VEN.ITEM_PEDIDO I,\n"
                                               "                                TOREL_VEN.PEDIDO P\n"
                                               "                          WHERE I.SEQUENCIAL_PRODUTO = :sequencial_produto\n"
                                               "                            AND I.EXPEDIDO = 1\n"
                                               "                            AND P.ID_PEDIDO = I.ID_PEDIDO\n"
                                               "                            AND P.CODIGO_EMPRESA = :codigo_empresa)\n"
                                               "            THEN 1 ELSE 0 END PRODUTO_EXPEDIDO\n"
                                               "  FROM DUAL"));
    q->ParamByName("sequencial_produto")->SetAsFloat(SequencialProduto);
    q->ParamByName("codigo_empresa")->SetAsFloat(CodigoEmpresa);
    q->Open();
    if (q->FieldByName("PRODUTO_EXPEDIDO")->AsInteger() == 0) return false;
    // Without a row, the message names an empty code.
    const String codigo = MainTable ? MainTable->FieldByName("CODIGO_PRODUTO")->AsString() : String();
    // The warning is shown here before true is returned, so callers only need to stop.
    Application->MessageBox("Atenção! A Composição não pode ser excluída!\rExistem Pedidos Expedidos com o Produto " +
                                codigo + ".",
                            "Atenção", MB_ICONWARNING | MB_OK);
    return true;
}

}  // namespace products
