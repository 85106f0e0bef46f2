#pragma once
// TF_FichaTecnicaDetalheItem ("Detalhes Item"): one item of a technical
// sheet: a material, a group or a component (another sheet), with its
// unit, process, planned and theoretical consumption and their bases, the
// form of consumption, the production flags, its substitute materials, its
// kind and its packaging type. It edits the item query of the sheet editor
// that owns it, whose rules (defaults, checks, tree refresh) run on it.

#include "framework/C_DetailGrid5.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/buttons.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrids.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/treelist.h"

namespace products {

using rtl::String;
using rtl::Variant;

class TF_FichaTecnicaDetalhe;

class TF_FichaTecnicaDetalheItem : public framework::TF_DetailGrid5 {
public:
    TF_FichaTecnicaDetalheItem(rtl::TComponent* owner, TF_FichaTecnicaDetalhe* editor);
    const char* ClassName() const override { return "TF_FichaTecnicaDetalheItem"; }

    ui::TDBRadioGroup* AdrockDBRadioGroup1;  // "Tipo"
    ui::TLabel* lblSequencia;
    ui::TDBEdit* edtSequencia;
    ui::TLabel* lblCodigo;
    ui::TDBEdit* edtCodigo;
    ui::TSpeedButton* btnCodigo;
    ui::TDBText* txtDescricao;
    ui::TLabel* lblUnidade;
    ui::TDBEdit* edtUnidade;
    ui::TSpeedButton* btnUnidade;
    ui::TLabel* lblProcesso;
    ui::TDBEdit* edtProcesso;
    ui::TSpeedButton* btnProcesso;
    ui::TDBText* txtProcesso;
    ui::TPanel* pnlConsumo;
    ui::TDBEdit* edtQuantidade;
    ui::TDBRadioGroup* rgConsumoPrevisto;
    ui::TDBEdit* edtConsumoReal;
    ui::TDBRadioGroup* rgConsumoReal;
    ui::TPanel* pnlFormaConsumo;
    ui::TDBRadioGroup* rgFormaConsumo;
    ui::TDBCheckBox* chkAlteracaoProducao;
    ui::TDBCheckBox* chkGeraItemSubOp;
    ui::TGroupBox* gbSubstitutos;
    ui::TDBGrid* grdSubstitutos;
    ui::TSpeedButton* btnIncluiSubstituto;
    ui::TSpeedButton* btnExcluiSubstituto;
    ui::TDBRadioGroup* rgEspecie;
    ui::TPanel* pnlTipoEmbalagem;
    ui::TDBRadioGroup* rgTipoEmbalagem;

    db::TQuery* Q_Item_substituto;
    db::TDataSource* DS_Item_substituto;

    // "N" while items are added, "A" while one is changed; set by the caller.
    String operacao = "N";
    // The parent of new items, or the node being changed; set by the caller.
    ui::TTreeNode* CurrentNode = nullptr;

    // The item's substitutes, for the item key.
    void AbreSubstitutos(const Variant& IdFichaTecnicaItem);

    void AdrockDBRadioGroup1Click(rtl::TComponent* Sender);
    void edtCodigoExit(rtl::TComponent* Sender);
    void btnCodigoClick(rtl::TComponent* Sender);
    void edtUnidadeExit(rtl::TComponent* Sender);
    void btnUnidadeClick(rtl::TComponent* Sender);
    void edtProcessoExit(rtl::TComponent* Sender);
    void btnProcessoClick(rtl::TComponent* Sender);
    void chkProducaoClick(rtl::TComponent* Sender);
    void rgFormaConsumoClick(rtl::TComponent* Sender);
    void rgEspecieClick(rtl::TComponent* Sender);
    void btnIncluiSubstitutoClick(rtl::TComponent* Sender);
    void btnExcluiSubstitutoClick(rtl::TComponent* Sender);

    void B_NovoClick(rtl::TComponent* Sender) override;
    void FormCreate(rtl::TComponent* Sender) override;
    void FormShow(rtl::TComponent* Sender) override;

private:
    TF_FichaTecnicaDetalhe* editor_;
    db::TDataSet* Item() const;
    String Tipo() const;
    // Sets a field only while the item is being edited or inserted.
    void Poe(const char* campo, const Variant& valor);
    // The unit field and its search, open or locked.
    void HabilitaUnidade(bool habilitada);
    void MostraSubstitutos();
};

}  // namespace products
