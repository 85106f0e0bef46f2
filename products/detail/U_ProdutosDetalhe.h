#pragma once
// TF_ProdutosDetalhe: the product detail window, which edits the current row
// of the product list's query. It lays out the pages and the editing areas,
// opens the product's child tables when shown, locks or opens each area by
// the approval state and the user's permissions, saves with the
// publication of the product inside the save, and asks before a close
// drops changes. The units of the field rules, code fields and child
// tables hang their controls and handlers on it.

#include <cstdint>

#include "framework/C_DetailGrid2.h"
#include "products/detail/I_ProdutosDetalhe.h"
#include "products/consulta.h"
#include "platform/db/datasource.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/cxgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/extctrls.h"

namespace products {

using rtl::String;
class TF_Produtos;
class THistoricoAlteracao;
class TNutricaoPadrao;
class TCamposCodigo;
class TImagensFichaTecnica;
class TInsumos;
class TRegrasMovimentacao;
class TDocumentoFichaTecnica;
class TRegrasCampos;

class TF_ProdutosDetalhe : public framework::TF_DetailGrid2, public IProdutosDetalhe {
public:
    // DADOS: the list window's data source, which the controls show.
    TF_ProdutosDetalhe(rtl::TComponent* owner, db::TDataSource* dados);
    const char* ClassName() const override { return "TF_ProdutosDetalhe"; }

    // "I" insert, "U" update, "N" none: what the publication sends.
    String Tipo_Operacao = "N";
    // "S" when a change is due to be published.
    String EnviaWebHooks = "N";
    // A change of the stock settings is under way: the product's save that
    // comes first leaves out the checks that read its stock rows and child
    // tables.
    bool V_ALTERANDO_ESTOQUE = false;
    // The code the product had when the window opened.
    double v_codigo_produto_old = 0;

    // The page controls; their 34 tab sheets are found by name (Folha).
    ui::TPageControl* PageControl2;
    ui::TPageControl* pgEstoque;
    ui::TPageControl* pgFichaTecnica;
    ui::TPageControl* pgMovimentacao;
    ui::TPageControl* pgProdutosComercial;
    ui::TPageControl* PageControl1;
    ui::TTabSheet* TabInformacoesBasica;
    ui::TTabSheet* TabFichaTecnica;
    ui::TTabSheet* TabIdiomas;
    ui::TTabSheet* tabGtin;
    ui::TTabSheet* TabGeral;
    ui::TTabSheet* tabEstoque;
    ui::TTabSheet* Folha(const char* nome) const override;
    ui::TPanel* Panel5;
    // The approval state of the product, shown with the approval workflow.
    ui::TPanel* pnlSituacao;
    // The tops of the tabs "Geral", "Comercial", "Fiscal", "Composição" and
    // "GTIN": editing areas of their own for the permissions.
    ui::TPanel* Panel15;
    ui::TPanel* Panel11;
    ui::TPanel* Panel14;
    ui::TPanel* Panel2;
    ui::TPanel* Panel28;
    // The panel NOME holding the buttons of a tab: found on the window, or
    // made on ABA (at its top) when the window has none.
    ui::TWinControl* PainelBotoes(const char* nome, ui::TWinControl* aba) override;
    ui::TDBEdit* DBEdit1;
    ui::TDBEdit* DBEdit_Descricao;
    ui::TDBEdit* DBEdit2;
    ui::TDBEdit* DBEdit17;
    ui::TcxDBSpinEdit* cxDBSpinEdit1;
    ui::TDBEdit* edtCamara;
    ui::TDBEdit* edtCategoriaSIF;
    // Chosen only for a new product.
    ui::TDBEdit* DBEdit3;
    ui::TSpeedButton* b_unid_peso;
    ui::TDBRadioGroup* DBRGTipoClassificacao;
    // The tare fields, editable by a user allowed to change tares.
    ui::TDBEdit* DBEdit12;
    ui::TDBEdit* DBEdit13;
    ui::TDBEdit* DBEdit7;
    ui::TDBEdit* DBEdit38;
    ui::TDBEdit* dbTaraGancheira;
    ui::TDBCheckBox* dbCkGancheira;
    ui::TSpeedButton* b_embalagem;
    // The conservation of the product, among the kinds of conservation.
    db::TQuery* Q_Tipo_Conservacao;
    db::TDataSource* DSQ_Tipo_Conservacao;
    ui::TDBLookupComboBox* DBLookupComboBox1;
    // Shown dimmed to a user who may change a product packed by more than
    // one to a box.
    ui::TDBEdit* DBEdit6;
    ui::TDBEdit* dbPesoBrt;
    ui::TDBEdit* dbPesoLiq;
    ui::TDBEdit* dbEspecie;
    // The product's label registration number, beside its rows per company.
    ui::TDBEdit* DBEdit4;
    // Read-only once the product has stock movements.
    ui::TDBRadioGroup* rgApuracaoExpedicao;
    // The file name of the technical-sheet document, or "Nenhum".
    ui::TLabel* lblNomeDocumento;
    // Its "+" and "-" and what the label does.
    TDocumentoFichaTecnica* Documento;
    // Reopened when their tab becomes active.
    db::TQuery* Q_Enderecamento;
    db::TQuery* Q_Conversao_Unidade;
    db::TQuery* Q_Fornecimento;
    db::TQuery* Q_PadraoProduto;
    db::TQuery* Q_ImagemFichaTecnica;
    // The three picture tabs.
    TImagensFichaTecnica* Imagens;
    void pgEstoqueChange(rtl::TComponent* Sender);
    void pgFichaTecnicaChange(rtl::TComponent* Sender);
    // The product's block history, newest first, with its approval band.
    db::TQuery* Q_Bloqueio;
    // Paints the approval-status panel each time the history opens.
    void Q_BloqueioAfterOpen(db::TDataSet* DataSet);
    db::TDataSource* DSQ_Bloqueio;
    ui::TcxGrid* cxGridBloqueio;
    ui::TcxGridDBBandedTableView* cxGridBloqueioDBBTV;
    // The user's tare permission read when the window is shown.
    double V_PERMITE_ALTERAR_TARA_PRODUTO = 0;
    // The product's descriptions per language and its GTIN rows.
    db::TQuery* Q_Descricao;
    db::TQuery* Q_EAN13;
    db::TQuery* Q_Composicao_Certificado;
    db::TQuery* Q_RegistroRotulo;
    db::TQuery* qryTemplate;
    db::TQuery* Q_Tabela_Nutricional;
    // The standards and the copies of the technical sheet's lists.
    TNutricaoPadrao* NutricaoPadrao;
    // Its components, similar products, traceability and similar pallets.
    db::TQuery* Q_Composicao;
    db::TQuery* Q_Grupo_Produto;
    db::TQuery* Q_ComposicaoRastreabilidade;
    db::TQuery* Q_Similar_Pallet;
    THistoricoAlteracao* Historico;
    // The code fields with their lookups and searches.
    TCamposCodigo* CamposCodigo;
    // The technical-sheet items of the "Insumos" tab.
    TInsumos* Insumos;
    // The movement, receiving and shipping rules with their controls.
    TRegrasMovimentacao* RegrasMovimentacao;
    // The weight, tare, yield, composition, addressing and tax field rules.
    TRegrasCampos* RegrasCampos;

    ui::TSpeedButton* B_ImprimirFichaTecnica;
    // The barcode standard of shipping by barcode, chosen among the GTIN
    // rows other than internal use.
    ui::TDBLookupComboBox* comboCodigoBarras;
    db::TQuery* Q_PadraoCodBar;
    db::TDataSource* DSQ_PadraoCodBar;

    void FormCreate(rtl::TComponent* Sender) override;
    void FormShow(rtl::TComponent* Sender) override;
    // The unsaved-changes question; both publication fields go back to "N"
    // whatever the answer.
    void FormClose(rtl::TComponent* Sender, ui::TCloseAction& Action) override;
    // Saves and closes, after this window's own checks.
    void B_GravaClick(rtl::TComponent* Sender) override;
    // A code another station took since the code was checked: the list's
    // own refusal of a code in use.
    void RecusaChaveRepetida(const String& indice) override;
    // A new product is always started from the list window.
    void B_NovoClick(rtl::TComponent* Sender) override;
    void Novo1Click(rtl::TComponent* Sender) override;
    // Saves pending changes before the technical sheet is printed.
    void B_ImprimirFichaTecnicaClick(rtl::TComponent* Sender);

    // True, after telling the user, when an order of the company has an
    // item of the product already shipped.
    bool existePedidoExpedido(double SequencialProduto, double CodigoEmpresa) override;

    // The list window whose data source the controls show.
    TF_Produtos* Lista() const;
    db::TDataSource* Dados() const override { return dados_; }

    // What a tab sees of the window.
    framework::TF_DetailGrid2& Janela() override { return *this; }
    const framework::TF_DetailGrid2& Janela() const override { return *this; }
    String SituacaoAprovacao() const override { return vSituacaoAprovacao; }
    void AlterandoEstoque(bool alterando) override { V_ALTERANDO_ESTOQUE = alterando; }
    void CodigoProdutoAnterior(double codigo) override { v_codigo_produto_old = codigo; }
    bool PermissaoProdutoPD() const override;
    void ValidaCodigoProduto(double codigo, double sequencial) override;
    void ValidarTabelasFilhas(bool validar) override;
    void AtualizaRevisaoFichaTecnica(double sequencial) override;
    bool EstoqueComEtiquetas(double& almoxarifado) override;

    // "A" approved, "P" pending, "R" rejected, read when the window shows.
    String vSituacaoAprovacao = "A";

private:
    // The approval lock while a change awaits approval, else each editing
    // area by the user's permission.
    void verificaSituacaoAprovacao();
    void habilitaCamposPermissao();
    // Opens the child datasets, each with its key from the product row.
    void AbreTabelasFilhas();
    // Dimmed for a product packed by more than one to a box.
    void AparenciaEmbalagem();
    db::TDataSource* dados_;
};

extern TF_ProdutosDetalhe* F_ProdutosDetalhe;

// The publication hook of a product save, installed as the window's
// OnCommit: inside the save transaction it publishes a created or changed
// product when the list window marked it, and raises when the web service
// refuses it, which undoes the save.
void EnviaProdutoWebHooks(bool Exclusao);

}  // namespace products
