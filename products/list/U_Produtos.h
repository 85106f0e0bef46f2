#pragma once
// TF_Produtos: the product registry's main window, the one window the host
// reaches directly. It lists the company's products, searches and filters
// them, and opens the product detail window for a new, changed or deleted
// product. Its list query is the dataset the detail window edits, so the
// product's record rules (defaults of a new product, the checks before
// every post, the publication trigger and the statements that store it)
// live here too, and the detail window calls them on F_Produtos.

#include "framework/C_EntryGrid2.h"
#include "platform/db/datasource.h"
#include "platform/db/updatesql.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/cxgrid.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/stdctrls.h"

namespace products {

using rtl::String;

class TF_Produtos : public framework::TF_EntryGrid2 {
public:
    explicit TF_Produtos(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_Produtos"; }

    // The list statement as designed; every load starts again from it.
    String SQLProduto;
    // The grid's column filtering and sorting are on (every row fetched).
    bool filtrosDinamicosAtivos = false;
    // The check for language and GTIN rows runs before a post.
    bool ValidarTabelasFilhasProduto = false;
    // Warehouse of the first active stock label validarEstoqueProduto found.
    double cod_almoxarifado = 0;
    // The registry is enabled by configuration; false closes the window.
    bool vAtivaCadProdutoSuprimento = true;
    bool vPermissaoProdutoPD = false;
    bool vPermissaoProdutoFISCAL = false;
    bool vUtilizaAprovacaoWorkflow = false;

    ui::TSpeedButton* b_bloquear;
    ui::TSpeedButton* btnCopiar;
    ui::TSpeedButton* btnLocalizar;
    ui::TLabel* Label1;
    ui::TComboBox* ComboBox1;
    ui::TLabel* Label2;
    ui::TComboBox* ComboBox2;
    ui::TLabel* Label3;
    ui::TEdit* Word_Search;
    ui::TLabel* lblSituacao;
    ui::TComboBox* cmbSituacao;
    ui::TCheckBox* ckbFiltrosDinamicos;
    ui::TTabControl* TabControl;
    ui::TcxGrid* grdMaterial;
    ui::TcxGridDBBandedTableView* grdMaterialDBTableView1;
    ui::TPanel* pnlAguarde;
    ui::TLabel* lblAguarde;
    ui::TProgressBar* ProgressBar1;
    ui::TMenuItem* AlterarFoco1;
    ui::TMenuItem* Bloquear1;
    ui::TMenuItem* Copiar1;

    db::TQuery* Q_Produto;
    db::TDataSource* DSQ_Produto;
    db::TUpdateSQL* Upd_Produto;
    db::TQuery* Q_PermissaoProduto;
    db::TQuery* Q_ParametroMaterial;
    db::TQuery* Q_Bloquear;

    void FormCreate(rtl::TComponent* Sender) override;
    void FormShow(rtl::TComponent* Sender) override;
    void FormDestroy(rtl::TComponent* Sender) override;
    void B_NovoClick(rtl::TComponent* Sender);
    void B_AlteraClick(rtl::TComponent* Sender) override;
    void B_ExcluiClick(rtl::TComponent* Sender) override;
    void B_PrintClick(rtl::TComponent* Sender) override;
    void grdMaterialDBTableView1DblClick(rtl::TComponent* Sender);
    void btnLocalizarClick(rtl::TComponent* Sender);
    void cmbSituacaoPropertiesCloseUp(rtl::TComponent* Sender);
    void TabControlChange(rtl::TComponent* Sender);
    void Word_SearchEnter(rtl::TComponent* Sender);
    void b_bloquearClick(rtl::TComponent* Sender);
    void Bloquear1Click(rtl::TComponent* Sender);
    void btnCopiarClick(rtl::TComponent* Sender);
    void Copiar1Click(rtl::TComponent* Sender);
    void Q_ProdutoBeforeOpen(db::TDataSet* DataSet);
    void Q_ProdutoAfterOpen(db::TDataSet* DataSet);
    void Q_ProdutoAfterScroll(db::TDataSet* DataSet);
    void Q_ProdutoAfterInsert(db::TDataSet* DataSet);
    void Q_ProdutoBeforePost(db::TDataSet* DataSet);
    // Blocked products in red; the selected row white on dark blue.
    void grdMaterialDBTableView1GetContentColors(ui::TcxGridDBTableView* Sender, int RecordIndex, bool Selected,
                                                 ui::TColor& TextColor, ui::TColor& Color);

    // The search box's caption of a field to the view's column.
    String NomeCampo(const String& campo) const;
    // The operator and the value to a predicate; the value is always a
    // quoted literal.
    String Predicado(const String& operador, const String& valor) const;
    // Shows the tab of the approval state, reloads and goes to the product.
    void localizaProdutoInsercao(int sequencialProduto, const String& situacaoAprovacao);

    // The code is no other product's and no material's but this product's
    // own; otherwise the message, the code the product had, and the abort.
    bool validaCodigoProduto(double ACodigoProduto, double ASequencialProduto);
    // At least one language description and one GTIN row.
    void validaTabelasFilhasProduto();
    // The product has active stock labels; the first one's warehouse goes
    // to cod_almoxarifado.
    bool validarEstoqueProduto();
    // The next material code not already used as a product code.
    double GeraCodigoProduto();
    // 'A', 'P' or 'R': the state of the material's last block history row
    // ('A' without the workflow or without history).
    String retornaSituacaoAprovacao(double codigoMaterial);
    // The sector that approves an unblock of the material: 'A' all, 'P'
    // research and development, 'F' fiscal.
    String setorAlteracao(double CodigoMaterial);
    // Aborts, with its message, when the material's last request is still
    // pending, or was rejected and nothing new waits for approval.
    void validaSolicitacaoDesbloqueio(double codigoMaterial);
    // Inside the block's work: locks the product's row and refuses, with
    // its message, a block of a product now blocked, an unblock of one now
    // unblocked, or a request that validaSolicitacaoDesbloqueio refuses now.
    void ConfirmaBloqueio(double produto, double material, const String& tipo, bool solicitacao);
    // A new revision of the product's technical sheet, inside the open
    // transaction or in one of its own; the list row of the product shows
    // it as stored.
    void atualizaNumeroRevisaoFichaTecnica(double SequencialProduto);
    // The product's technical sheet of the sector ('P' research and
    // development, else fiscal) as a PDF attached to the history row.
    void AnexaFichaTecnicaHistorico(double SequencialProduto, double IdHistorico, const String& Setor);
    // Reloads the list with its current statement and stays on the product.
    void ReabreMantendoPosicao();

private:
    void CarregaProdutos(bool Manter);
    // OPERACAO "I" or "U" for the publication; ABRE runs the detail window.
    void AbreDetalhe(const String& operacao, const std::function<void()>& abre);
    void SemPermissao(const String& acao);
    void LeParametrosUsuario();
    void Passo(int posicao);
    void FiltrosDaGrade(bool ligados);
    void SaiDoModoGrade();
    bool carregando_ = false;
};

extern TF_Produtos* F_Produtos;

}  // namespace products
