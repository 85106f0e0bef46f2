/*
 * Builds the product detail window and its behaviour. The constructor creates the toolbar button,
 * the tabs and the fields bound to the given data source. FormCreate creates six Application-owned
 * child detail windows, shared through globals, and FormDestroy frees them. FormShow opens the
 * barcode patterns and child tables for the product shown. FormClose offers to save. After a
 * commit, an insert or update marked for sending is posted to the webhooks integration. Lista
 * finds the product list window, which is asked to validate the product's child tables after a
 * save.
 */
#include "products/U_ProdutosDetalhe.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "framework/U_TOREL.h"
#include "integration/Webhooks.API.Produtos.h"
#include "platform/rtl/formats.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/stdctrls.h"
#include "products/U_Produtos.h"
#include "products/U_ProdutosDetalheFilhas.h"

namespace products {

using namespace ui;

// EnviaProdutoWebHooks reaches the window only through this pointer; while it is null, nothing is
// sent.
TF_ProdutosDetalhe* F_ProdutosDetalhe = nullptr;

// Each pointer is set once by FormCreate and reset to null by FormDestroy.
framework::TF_DetailGrid2* F_ProdutosDetalheComposicaoProduto = nullptr;
framework::TF_DetailGrid2* F_ProdutosDetalheTabelaNutricional = nullptr;
framework::TF_DetailGrid2* F_ProdutosDetalheGuiaEan13 = nullptr;
framework::TF_DetailGrid2* F_ProdutosDetalheEnderecamento = nullptr;
framework::TF_DetailGrid2* F_ProdutosDetalheConversaoUnidade = nullptr;
framework::TF_DetailGrid2* F_ProdutosDetalheFornecimento = nullptr;

namespace {

// An entry of kFilhas: the address of the global that holds the child window, plus the window's
// component name and caption.
struct TJanelaFilha {
    framework::TF_DetailGrid2** instancia;
    const char* nome;
    const char* caption;
};

const TJanelaFilha kFilhas[] = {
    {&F_ProdutosDetalheComposicaoProduto, "F_ProdutosDetalheComposicaoProduto", "Detalhes Composição Produto"},
    {&F_ProdutosDetalheTabelaNutricional, "F_ProdutosDetalheTabelaNutricional", "Detalhes da Tabela Nutricional"},
    {&F_ProdutosDetalheGuiaEan13, "F_ProdutosDetalheGuiaEan13", "Detalhes GTIN"},
    {&F_ProdutosDetalheEnderecamento, "F_ProdutosDetalheEnderecamento", "Detalhes Endereçamento"},
    {&F_ProdutosDetalheConversaoUnidade, "F_ProdutosDetalheConversaoUnidade", "Detalhes Conversão Unidade Medida"},
    {&F_ProdutosDetalheFornecimento, "F_ProdutosDetalheFornecimento", "Detalhes Fornecimento"},
};

}  // namespace

// Every query made here uses the "Data_Base" database. The owner `dono` frees the query; with a
// null owner the caller must free it, as existePedidoExpedido does.
db::TQuery* NovaConsulta(rtl::TComponent* dono, const char* nome, const String& sql) {
    auto* q = new db::TQuery(dono);
    q->SetName(nome);
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    return q;
}

TF_ProdutosDetalhe::TF_ProdutosDetalhe(rtl::TComponent* owner, db::TDataSource* dados)
    : TF_DetailGrid2(owner), dados_(dados) {
    SetName("F_ProdutosDetalhe");
    Caption = "Detalhes Produto";
    // FormDestroy is what frees the shared child windows.
    OnDestroy = [this](rtl::TComponent* s) { FormDestroy(s); };
    B_Novo->SetEnabled(false);
    // The print button is placed right after B_Sair.
    int esquerda = B_Sair->Left + B_Sair->Width;
    B_ImprimirFichaTecnica = BotaoBarra("B_ImprimirFichaTecnica", "&Imprimir", "Imprimir Ficha Técnica do Produto", esquerda);
    B_ImprimirFichaTecnica->OnClick = [this](rtl::TComponent* s) { B_ImprimirFichaTecnicaClick(s); };
    int ordem = 0;
    for (TSpeedButton* b : {B_Novo, B_Grava, B_Sair, B_ImprimirFichaTecnica}) b->Tag = ordem++;
    PageControl2 = NewControl<TPageControl>(this, this, "PageControl2");
    auto pagina = [this](TPageControl* paginas, const char* nome, const char* caption) {
        auto* p = NewControl<TTabSheet>(this, paginas, nome);
        p->Caption = caption;
        return p;
    };
    TabFichaTecnica = pagina(PageControl2, "TabFichaTecnica", "Ficha Técnica");
    TabIdiomas = pagina(PageControl2, "TabIdiomas", "Idiomas");
    tabGtin = pagina(PageControl2, "tabGtin", "GTIN");
    pgFichaTecnica = NewControl<TPageControl>(this, TabFichaTecnica, "pgFichaTecnica");
    TabGeral = pagina(pgFichaTecnica, "TabGeral", "Geral");

    // Each field gets a caption label on TabGeral that focuses it, and is bound to `dados` and to
    // the named column.
    auto campo = [&]<class T>(T*& controle, const char* nome, const char* rotulo, const char* field) {
        auto* l = NewControl<TLabel>(this, TabGeral, String("lbl_") + nome);
        l->Caption = rotulo;
        controle = NewControl<T>(this, TabGeral, nome);
        controle->SetDataSource(dados);
        controle->SetDataField(field);
        l->SetFocusControl(controle);
    };
    campo(DBEdit1, "DBEdit1", "Código", "CODIGO_PRODUTO");
    campo(DBEdit_Descricao, "DBEdit_Descricao", "Descrição", "DESCRICAO_PRODUTO");
    campo(DBEdit2, "DBEdit2", "Código Barra", "CODIGO_BARRA");
    campo(DBEdit17, "DBEdit17", "Peso Máximo", "PESO_PECA_MAXIMO");
    campo(cxDBSpinEdit1, "cxDBSpinEdit1", "Dias Validade", "DIAS_VALIDADE");
    campo(edtCamara, "edtCamara", "Câmara", "CODIGO_CAMARA");
    campo(edtCategoriaSIF, "edtCategoriaSIF", "Categoria SIF", "ID_CATEGORIA_SIF");
    PageControl2->SetActivePage(TabFichaTecnica);
    pgFichaTecnica->SetActivePage(TabGeral);

    Q_Descricao = CriaTabelaFilha(*this, kDescricao);
    Q_Composicao_Certificado = CriaTabelaFilha(*this, kComposicaoCertificado);
    Q_RegistroRotulo = CriaTabelaFilha(*this, kRegistroRotulo);
    qryTemplate = CriaTabelaFilha(*this, kTemplateExportacao);
    // Only the first three child tables get a tab in PageControl2; the export template table gets
    // none.
    for (const TTabelaFilha* t : {&kDescricao, &kComposicaoCertificado, &kRegistroRotulo}) CriaAbaFilha(*this, PageControl2, *t);
    Q_EAN13 = NovaConsulta(this, "Q_EAN13", "SELECT E.* FROM TOREL_VEN.PRODUTO_EAN E WHERE E.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO");
    // The product's codes other than 'UI', in id order, feed the barcode-pattern combo. FormShow
    // reopens the query for each product.
    Q_PadraoCodBar = NovaConsulta(this, "Q_PadraoCodBar",
                                  "SELECT E.ID_PRODUTO_EAN, E.CODIGO_EAN\n"
                                  "  FROM TOREL_VEN.PRODUTO_EAN E\n"
                                  " WHERE E.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"
                                  "   AND E.PADRAO <> 'UI'\n"
                                  " ORDER BY E.ID_PRODUTO_EAN");
    DSQ_PadraoCodBar = new db::TDataSource(this);
    DSQ_PadraoCodBar->SetName("DSQ_PadraoCodBar");
    DSQ_PadraoCodBar->SetDataSet(Q_PadraoCodBar);
    // The combo stores ID_PRODUTO_EAN in the main record and shows CODIGO_EAN. B_GravaClick checks
    // its text.
    campo(comboCodigoBarras, "comboCodigoBarras", "Padrão Código Barras", "ID_PRODUTO_EAN");
    comboCodigoBarras->KeyField = "ID_PRODUTO_EAN";
    comboCodigoBarras->ListField = "CODIGO_EAN";
    comboCodigoBarras->SetListSource(DSQ_PadraoCodBar);
}

// The global list window comes first. Otherwise it is the owner of the data source, if that owner
// is a TF_Produtos. When neither applies, the result is null and callers skip the list.
TF_Produtos* TF_ProdutosDetalhe::Lista() const {
    if (F_Produtos) return F_Produtos;
    return dados_ ? dynamic_cast<TF_Produtos*>(dados_->Owner()) : nullptr;
}

void TF_ProdutosDetalhe::FormCreate(rtl::TComponent* Sender) {
    TF_DetailGrid2::FormCreate(Sender);
    for (const TJanelaFilha& j : kFilhas) {
        // A child window that already exists is kept, so this never creates a second copy.
        if (*j.instancia) continue;
        auto* janela = CreateForm<framework::TF_DetailGrid2>(Application);
        janela->SetName(j.nome);
        janela->Caption = j.caption;
        *j.instancia = janela;
    }
    // Runs only after all six globals hold windows.
    CriaJanelasFilhas(*this);
}

void TF_ProdutosDetalhe::FormDestroy(rtl::TComponent*) {
    for (const TJanelaFilha& j : kFilhas)
        if (*j.instancia) std::exchange(*j.instancia, nullptr)->Free();
}

void TF_ProdutosDetalhe::FormShow(rtl::TComponent* Sender) {
    V_ALTERANDO_ESTOQUE = false;
    // The first field is the product code while it can be edited, otherwise the description.
    FirstTabField = DBEdit1->Enabled() ? static_cast<TWinControl*>(DBEdit1) : DBEdit_Descricao;
    // The product code is taken before the base FormShow runs.
    if (MainTable) v_codigo_produto_old = MainTable->FieldByName("CODIGO_PRODUTO")->AsFloat();
    TF_DetailGrid2::FormShow(Sender);
    OnCommit = EnviaProdutoWebHooks;
    if (MainTable) {
        // The query is closed before the parameter changes, so Open reads the current product's
        // sequential.
        Q_PadraoCodBar->Close();
        Q_PadraoCodBar->ParamByName("SEQUENCIAL_PRODUTO")->SetAsFloat(MainTable->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat());
        Q_PadraoCodBar->Open();
    }
    framework::OrdenaBotoesBarra(ToolBar1);
    // The child tables of the product shown.
    for (db::TQuery* q : {Q_Descricao, Q_Composicao_Certificado, Q_RegistroRotulo, qryTemplate}) {
        q->Close();
        q->Open();
    }
}

void TF_ProdutosDetalhe::FormClose(rtl::TComponent*, TCloseAction& Action) {
    // What the focused control holds counts as typed.
    if (MainTable && !NO_Update && Editando()) MainTable->UpdateRecord();
    if (MainTable && !NO_Update && HaAlteracao()) {
        switch (MessageDlg("Dados alterados. Deseja gravar o registro?", mtConfirmation, mbYesNoCancel, 0)) {
            case mrYes:
                // A failing save leaves here: the window stays open and the
                // product stays marked for publication.
                Grava();
                if (TF_Produtos* lista = Lista()) {
                    lista->ValidarTabelasFilhasProduto = true;
                    lista->validaTabelasFilhasProduto();
                }
                break;
            case mrNo: Cancela(); break;
            // Cancelling keeps the window open (caNone), but the operation and the webhook mark
            // are still reset below.
            default: Action = caNone; break;
        }
    }
    Tipo_Operacao = "N";
    EnviaWebHooks = "N";
}

void TF_ProdutosDetalhe::B_GravaClick(rtl::TComponent* Sender) {
    // An exit rule of "CB" (barcode expedition) needs a chosen barcode pattern. Abort is the
    // silent abort, so nothing is saved.
    if (MainTable && MainTable->FieldByName("REGRA_SAIDA")->AsString() == "CB" && comboCodigoBarras->Text().empty()) {
        MessageDlg("Quando é marcado a forma de expedição por código de barras nas Regras de Saída, é obrigatório "
                   "informar um padrão de código de barras.",
                   mtWarning, TMsgDlgButtons{mbOK}, 0);
        rtl::Abort();
    }
    TF_Produtos* lista = Lista();
    // The flag is set before the base save. If the main table is still inserting after it, the
    // flag is cleared again.
    if (lista) lista->ValidarTabelasFilhasProduto = true;
    TF_DetailGrid2::B_GravaClick(Sender);
    if (lista && MainTable && MainTable->State() == db::dsInsert) lista->ValidarTabelasFilhasProduto = false;
}

// Both handlers are empty, and B_Novo is disabled in the constructor.
void TF_ProdutosDetalhe::B_NovoClick(rtl::TComponent*) {}
void TF_ProdutosDetalhe::Novo1Click(rtl::TComponent*) {}

void TF_ProdutosDetalhe::B_ImprimirFichaTecnicaClick(rtl::TComponent*) {
    // Saves a pending edit and puts the record straight back in edit mode; with no edit, nothing
    // happens.
    if (Editando()) {
        Grava();
        MainTable->Edit();
    }
}

// Sends only for an insert ("I") or update ("U") marked "S", on a non-deletion commit, with the
// feature enabled. A result other than "OK" is thrown, then caught below and rethrown with the
// webhooks prefix.
void EnviaProdutoWebHooks(bool Exclusao) {
    TF_ProdutosDetalhe* janela = F_ProdutosDetalhe;
    if (Exclusao || !janela || !janela->MainTable) return;
    if (janela->Tipo_Operacao != "I" && janela->Tipo_Operacao != "U") return;
    if (janela->EnviaWebHooks != "S") return;
    if (!framework::RecursoIntegracaoHabilitado(integration::kApiWebhooks, "Produtos")) return;
    try {
        std::unique_ptr<integration::TProdutos> produtos(new integration::TProdutos(nullptr));
        integration::Produtos = produtos.get();
        // `limpa` is destroyed before `produtos`, so integration::Produtos is reset on every exit,
        // throws included, before the object it points to is deleted.
        struct TLimpa {
            ~TLimpa() { integration::Produtos = nullptr; }
        } limpa;
        const String resultado = produtos->Post_Produto_Novo(
            janela->MainTable->FieldByName("SEQUENCIAL_PRODUTO")->AsString(), janela->Tipo_Operacao, "N");
        if (resultado != "OK") throw rtl::Exception(resultado);
        // Clearing the mark keeps a later commit from sending the same change again.
        janela->EnviaWebHooks = "N";
    } catch (const rtl::Exception& e) {
        throw rtl::Exception("Erro ao comunicar com o WebHooks " + e.Message);
    } catch (const std::exception& e) {
        throw rtl::Exception("Erro ao comunicar com o WebHooks " + String(e.what()));
    }
}

// ---------------------------------------------------------------- helpers

double TF_ProdutosDetalhe::arredondaValor(uint8_t, double Valor) {
    // nearbyint rounds in the default mode: to nearest, halves to even.
    return std::nearbyint(Valor * 100) / 100;
}

// The first two bytes decide JPEG, BMP or PNG; otherwise the extension without its dot,
// upper-cased ("foto.jpg" gives "JPG"). A file with no extension gives an empty type. An
// unreadable file throws. An empty file leaves `Tipo` as it was. A one-byte file compares its
// missing second byte as 0.
void TF_ProdutosDetalhe::retornaTipoImagem(const String& Arquivo, String& Tipo) {
    std::ifstream arquivo(Arquivo, std::ios::binary);
    if (!arquivo) throw rtl::Exception("Não foi possível abrir o arquivo " + Arquivo + ".");
    char inicio[14] = {};
    arquivo.read(inicio, sizeof inicio);
    if (arquivo.gcount() == 0) return;
    const auto b0 = static_cast<unsigned char>(inicio[0]);
    const auto b1 = arquivo.gcount() > 1 ? static_cast<unsigned char>(inicio[1]) : 0;
    if (b0 == 0xFF && b1 == 0xD8)
        Tipo = "JPEG";
    else if (b0 == 0x42 && b1 == 0x4D)
        Tipo = "BMP";
    else if (b0 == 0x89 && b1 == 0x50)
        Tipo = "PNG";
    else {
        String extensao = std::filesystem::path(Arquivo).extension().string();
        if (!extensao.empty()) extensao.erase(0, 1);
        Tipo = rtl::AnsiUpperCase(extensao);
    }
}

// Besides digits, the character codes 8, 13 and 27 pass. An empty text returns true.
bool TF_ProdutosDetalhe::somenteNumeros(const String& Texto) {
    for (char c : Texto)
        if (!((c >= '0' && c <= '9') || c == 8 || c == 13 || c == 27)) return false;
    return true;
}

bool TF_ProdutosDetalhe::existePedidoExpedido(double SequencialProduto, double CodigoEmpresa) {
    // The query has no owner; the unique_ptr frees it on every exit.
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
    // True means a shipped order item of this company holds the product. In that case the user is
    // warned with the main record's product code, which is empty when there is no main table.
    if (q->FieldByName("PRODUTO_EXPEDIDO")->AsInteger() == 0) return false;
    const String codigo = MainTable ? MainTable->FieldByName("CODIGO_PRODUTO")->AsString() : String();
    Application->MessageBox("Atenção! A Composição não pode ser excluída!\rExistem Pedidos Expedidos com o Produto " +
                                codigo + ".",
                            "Atenção", MB_ICONWARNING | MB_OK);
    return true;
}

}  // namespace products
