#pragma once
// The inputs of a product ("Insumos"): the items of the product's technical
// sheet as the sheet editor's tree, components expanded, read-only. Items
// are added, changed and deleted from here through a technical-sheet list
// made for the one action (never shown) and its editor's item window; a
// product without a sheet gets one on its first item. After every action
// the tree is built again from the database.

#include "platform/db/query.h"
#include "platform/rtl/component.h"
#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/treelist.h"

namespace products {

using rtl::String;
using rtl::Variant;

class IProdutosDetalhe;
class TF_FichaTecnica;

class TInsumos : public rtl::TComponent {
public:
    // Builds the tab's controls inside the window's "tabInsumos".
    explicit TInsumos(IProdutosDetalhe& produto);
    const char* ClassName() const override { return "TInsumos"; }

    ui::TTreeList* TreeList1;
    ui::TPanel* pnlBotoesInsumos;
    ui::TSpeedButton* btnAddFichaTecnica;
    ui::TSpeedButton* btnAlteraFichaTecnica;
    ui::TSpeedButton* btnExcluiFichaTecnica;
    // The items of the product's sheet, and of a component's sheet.
    db::TQuery* Q_Item;
    db::TQuery* Q_ItemComponente;

    // The node made last, the node chosen for a change or delete, and
    // whether the item being added goes under a group of the product's sheet.
    ui::TTreeNode* CurrentNode = nullptr;
    ui::TTreeNode* Popup_CurrentNode = nullptr;
    bool novo_subgrupo = false;

    // The items of the product row's sheet read and the tree built: when
    // the window shows and when the sheet code changes.
    void Abre();
    void create_menu();
    // The tree read again from the database, on the item of KEY (the
    // current item when Null).
    void AtualizaTreeView(const Variant& chave = Variant::Null());
    // A sheet for a product that has none: its code is the product's. It is
    // written in the open unit of work, for the product's save to keep.
    void CriaFichaTecnica();
    void DeleteOption(ui::TTreeNode* Node);

    void btnAddFichaTecnicaClick(rtl::TComponent* Sender);
    void btnAlteraFichaTecnicaClick(rtl::TComponent* Sender);
    void btnExcluiFichaTecnicaClick(rtl::TComponent* Sender);
    void TreeList1Change(rtl::TComponent* Sender, ui::TTreeNode* Node);

private:
    // The product row's sheet key; 0 without one.
    double FichaProduto() const;
    // A technical-sheet list holding exactly the product's sheet, whose
    // editor works on it; freed by the caller.
    TF_FichaTecnica* PreparaLista();
    // A new sheet and the product's save that takes it, all or nothing: a
    // refused product leaves no sheet whose code would block the next try.
    void CriaFichaComProduto();
    IProdutosDetalhe& produto_;
};

}  // namespace products
