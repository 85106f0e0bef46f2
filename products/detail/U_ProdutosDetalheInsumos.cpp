/*
 * Shows the product's technical-sheet items as a tree on the "tabInsumos" tab and adds, changes or
 * deletes them. Q_Item is opened for the product's ID_FICHA_TECNICA, and create_menu rebuilds the
 * tree from it and Q_ItemComponente. Adding and changing go through the technical-sheet forms that
 * PreparaLista sets up on the product's own sheet. Afterwards AtualizaTreeView reloads the tree
 * and selects the item again. TreeList1Change keeps the change and delete buttons in step with the
 * selected node. A product with no sheet gets one made and saved together with the product.
 */
#include "products/detail/U_ProdutosDetalheInsumos.h"

#include <iterator>
#include <memory>
#include <vector>

#include "framework/U_TOREL.h"
#include "platform/db/database.h"
#include "platform/rtl/formats.h"
#include "platform/ui/dialogs.h"
#include "products/sheets/U_FichaTecnica.h"
#include "products/sheets/U_FichaTecnicaArvore.h"
#include "products/sheets/U_FichaTecnicaDetalhe.h"
#include "products/sheets/U_FichaTecnicaDetalheItem.h"
#include "products/detail/I_ProdutosDetalhe.h"
#include "products/consulta.h"
#include "products/detail/U_ProdutosDetalheCampos.h"
#include "products/detail/U_ProdutosDetalheFilhas.h"

namespace products {

using namespace ui;

namespace {

struct TLiberaLista {
    // The list forms are released with Free and not with delete.
    void operator()(TF_FichaTecnica* lista) const { lista->Free(); }
};
using TLista = std::unique_ptr<TF_FichaTecnica, TLiberaLista>;

Variant ChaveItem(db::TDataSet* itens) {
    // Null while the dataset is closed or empty, which callers read as "no item".
    return itens->Active() && !itens->IsEmpty() ? itens->FieldByName("ID_FICHA_TECNICA_ITEM")->Value()
                                                : Variant::Null();
}

}  // namespace

TInsumos::TInsumos(IProdutosDetalhe& produto) : rtl::TComponent(&produto.Janela()), produto_(produto) {
    SetName("Insumos");
    TTabSheet* aba = produto.Folha("tabInsumos");
    pnlBotoesInsumos = NewControl<TPanel>(&produto.Janela(), aba, "pnlBotoesInsumos");
    pnlBotoesInsumos->Align = alRight;
    pnlBotoesInsumos->Width = 110;
    btnAddFichaTecnica = BotaoFicha(&produto.Janela(), pnlBotoesInsumos, "btnAddFichaTecnica", "Inclui Item",
                                    [this](rtl::TComponent* s) { btnAddFichaTecnicaClick(s); });
    btnAlteraFichaTecnica = BotaoFicha(&produto.Janela(), pnlBotoesInsumos, "btnAlteraFichaTecnica", "Altera Item",
                                       [this](rtl::TComponent* s) { btnAlteraFichaTecnicaClick(s); });
    btnExcluiFichaTecnica = BotaoFicha(&produto.Janela(), pnlBotoesInsumos, "btnExcluiFichaTecnica", "Exclui Item",
                                       [this](rtl::TComponent* s) { btnExcluiFichaTecnicaClick(s); });
    ui::TImageList* imagens = CriaImagensItens(&produto.Janela(), "ImageListInsumos");
    TreeList1 = NewControl<TTreeList>(&produto.Janela(), aba, "TreeList1");
    TreeList1->Align = alClient;
    PreparaArvoreItens(TreeList1, imagens);
    TreeList1->OnChange = [this](rtl::TComponent* s, TTreeNode* n) { TreeList1Change(s, n); };
    // Both queries are only built here; Abre opens Q_Item, and the tree builder uses
    // Q_ItemComponente.
    Q_Item = NovaConsulta(&produto.Janela(), "Q_Item", SqlItensFicha());
    Q_ItemComponente = NovaConsulta(&produto.Janela(), "Q_ItemComponente", SqlItensComponente());
    // When the product's sheet code changes, the tree is reloaded for the new sheet.
    produto.Componente<TCamposCodigo>("CamposCodigo")->FichaTecnicaAlterada = [this] { Abre(); };
}

double TInsumos::FichaProduto() const {
    // 0 when no product row is loaded. Callers also read 0 as "the product has no sheet".
    return produto_.Produto() ? produto_.Produto()->FieldByName("ID_FICHA_TECNICA")->AsFloat() : 0;
}

void TInsumos::Abre() {
    Q_Item->Close();
    Q_Item->ParamByName("ID_FICHA_TECNICA")->SetAsFloat(FichaProduto());
    Q_Item->Open();
    create_menu();
    // The rebuild cleared the selection, so the buttons are set as for no node.
    TreeList1Change(TreeList1, TreeList1->Selected());
}

void TInsumos::create_menu() {
    // The selection is cleared before the nodes are removed, so it never refers to a removed node.
    TreeList1->SetSelected(nullptr);
    TreeList1->Items.Clear();
    products::create_menu(TreeList1, Q_Item, Q_ItemComponente);
    const std::vector<TTreeNode*> nos = TreeList1->Items.All();
    // The last node of the tree, or null for an empty tree.
    CurrentNode = nos.empty() ? nullptr : nos.back();
    // The node it referred to no longer exists after the rebuild.
    Popup_CurrentNode = nullptr;
    TreeList1->FullExpand();
}

void TInsumos::AtualizaTreeView(const Variant& chave) {
    // With no key given, the current item is read before Close loses it.
    const Variant item = chave.IsNull() ? ChaveItem(Q_Item) : chave;
    Q_Item->Close();
    Q_Item->ParamByName("ID_FICHA_TECNICA")->SetAsFloat(FichaProduto());
    Q_Item->Open();
    // Positions the dataset on the item too, not only the tree.
    if (!item.IsNull()) Q_Item->Locate("ID_FICHA_TECNICA_ITEM", item);
    create_menu();
    // The tree shows the item the action was about, when it is still there.
    if (!item.IsNull())
        for (TTreeNode* no : TreeList1->Items.All())
            if (OpcaoDo(no)->IdFichaTecnicaItem == item.AsDouble()) {
                TreeList1->SetSelected(no);
                break;
            }
    TreeList1Change(TreeList1, TreeList1->Selected());
}

// A node of a component's sheet belongs to that shared sheet: it is
// neither changed nor deleted from a product. Nor is any item while the
// tab is locked (its add button tells: the approval lock and the
// permissions set it).
void TInsumos::TreeList1Change(rtl::TComponent*, TTreeNode* Node) {
    const TOption* o = OpcaoDo(Node);
    // For example, a node of sheet 12 under a product of sheet 10 belongs to a component, so both
    // buttons go off. No selection leaves them as the add button is.
    const bool editavel = btnAddFichaTecnica->Enabled() && !(o && o->IdFichaTecnica != FichaProduto());
    btnAlteraFichaTecnica->SetEnabled(editavel);
    btnExcluiFichaTecnica->SetEnabled(editavel);
}

TF_FichaTecnica* TInsumos::PreparaLista() {
    // Held by the smart pointer so the form is freed if the header is missing or a query fails.
    TLista lista(CreateForm<TF_FichaTecnica>(&produto_.Janela()));
    db::TQuery* cabecalho = lista->MainTable;
    // The product's own sheet, where the list's criteria stand.
    cabecalho->SQL.Add("WHERE ID_FICHA_TECNICA = :ID_FICHA_TECNICA");
    cabecalho->ParamByName("ID_FICHA_TECNICA")->SetAsFloat(FichaProduto());
    cabecalho->Open();
    // The product refers to a sheet that has no stored header.
    if (cabecalho->IsEmpty())
        throw rtl::Exception("A Ficha Técnica do produto (" + rtl::FloatToStr(FichaProduto()) +
                             ") não foi encontrada!");
    TF_FichaTecnicaDetalhe* editor = lista->FichaTecnicaDetalhe;
    // The editor shares the list's header query, already on the product's sheet.
    editor->MainTable = cabecalho;
    editor->Q_Item->Close();
    editor->Q_Item->ParamByName("ID_FICHA_TECNICA")->SetAsFloat(FichaProduto());
    editor->Q_Item->Open();
    // Ownership passes to the caller, who wraps the form in a TLista again.
    return lista.release();
}

void TInsumos::CriaFichaTecnica() {
    db::TQuery* produto = produto_.Produto();
    // The key comes from the sequence before anything is written; the code is the product's code
    // read as a number.
    const double chave = framework::ProximaSequencia("TOREL_PCP.SQ_FICHA_TECNICA");
    const double codigo = rtl::StrToFloat(produto->FieldByName("CODIGO_PRODUTO")->AsString());
    // Checked before the insert, so a code already used by another sheet is refused with nothing
    // written.
    ExigeCodigoFichaLivre(codigo, chave);
    std::unique_ptr<db::TQuery> q(NovaConsulta(nullptr, "Q_CriaFichaTecnica",
                                               "BEGIN\n"
                                               "INSERT INTO TOREL_PCP.FICHA_TECNICA \n"
                                               "  (ID_FICHA_TECNICA, TIPO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, FATOR,\n"
                                               "   CODIGO_FICHA_TECNICA)\n"
                                               "VALUES (:ID_FICHA_TECNICA, :TIPO, :DESCRICAO, :CODIGO_UNIDADE_MEDIDA,\n"
                                               "        :FATOR, :CODIGO_FICHA_TECNICA);\n"
                                               "END;"));
    q->ParamByName("ID_FICHA_TECNICA")->SetAsFloat(chave);
    q->ParamByName("TIPO")->SetAsString("P");
    q->ParamByName("DESCRICAO")->SetAsString(produto->FieldByName("DESCRICAO_PRODUTO")->AsString());
    q->ParamByName("CODIGO_UNIDADE_MEDIDA")->SetAsString(produto->FieldByName("CODIGO_UNIDADE_MEDIDA")->AsString());
    q->ParamByName("FATOR")->SetAsFloat(1);
    q->ParamByName("CODIGO_FICHA_TECNICA")->SetAsFloat(codigo);
    q->ExecSQL();
    // Edit is entered only when the row is not already in edit or insert.
    if (produto->State() != db::dsEdit && produto->State() != db::dsInsert) produto->Edit();
    produto->FieldByName("CODIGO_FICHA_TECNICA")->SetAsFloat(codigo);
    produto->FieldByName("ID_FICHA_TECNICA")->SetAsFloat(chave);
    // Runs the handling of leaving the sheet field, as if the user had typed the new code there.
    produto_.Componente<TCamposCodigo>("CamposCodigo")->Sai("edtFichaTecnica");
}

void TInsumos::CriaFichaComProduto() {
    db::TQuery* produto = produto_.Produto();
    const char* const colunas[] = {"CODIGO_FICHA_TECNICA", "ID_FICHA_TECNICA", "DESCRICAO_FICHA_TECNICA",
                                   "CAMINHO_DOCUMENTO"};
    std::vector<Variant> antes;
    // The row's sheet columns are kept so a failure can put them back.
    for (const char* c : colunas) antes.push_back(produto->FieldByName(c)->Value());
    try {
        // A refusal of the product's save is told once the new sheet has
        // been undone with it, no transaction held while the user reads.
        framework::AdiaRecusas([&] {
            // Creating the sheet and saving the product are committed together or not at all.
            produto->Database()->RunCommitted([this] {
                CriaFichaTecnica();
                GravaProdutoPrimeiro(produto_, TProdutoPrimeiro::Grava);
            });
        });
    } catch (...) {
        // The sheet is gone with the refused save: the row must not point
        // at it when the user corrects the product and saves it alone.
        if (produto->State() == db::dsEdit || produto->State() == db::dsInsert) {
            // Only a row still in edit is restored. Reloading then shows the tree of the old sheet
            // again.
            for (size_t i = 0; i < std::size(colunas); ++i) produto->FieldByName(colunas[i])->SetValue(antes[i]);
            Abre();
        }
        // Rethrown so the add click stops before it opens the list.
        throw;
    }
}

void TInsumos::btnAddFichaTecnicaClick(rtl::TComponent*) {
    // 0 means no sheet. The user may create one or leave.
    if (FichaProduto() == 0) {
        if (MessageDlg("Atenção! Não foi informado a Ficha Técnica, Deseja criar uma nova Ficha Técnica?", mtWarning,
                       TMsgDlgButtons{mbOK, mbCancel}, 0) != mrOk)
            return;
        CriaFichaComProduto();
    } else {
        // A product with a sheet is saved before its items are edited.
        GravaProdutoPrimeiro(produto_, TProdutoPrimeiro::Grava);
    }
    TLista lista(PreparaLista());
    TF_FichaTecnicaDetalhe* editor = lista->FichaTecnicaDetalhe;
    TF_FichaTecnicaDetalheItem* item = editor->F_FichaTecnicaDetalheItem;
    // Under a group of the product's own sheet, else at the root.
    Popup_CurrentNode = TreeList1->Selected();
    const TOption* o = OpcaoDo(Popup_CurrentNode);
    // Only a group ("G") of the product's own sheet can be a parent. A component's group or a
    // plain item puts the new item at the root.
    TTreeNode* pai = o && o->Tipo == "G" && o->IdFichaTecnica == FichaProduto() ? Popup_CurrentNode : nullptr;
    novo_subgrupo = pai != nullptr;
    editor->novo_subgrupo = novo_subgrupo ? 1 : 0;
    item->AdrockDBRadioGroup1->ReadOnly = false;
    item->operacao = "N";
    item->CurrentNode = pai;
    item->NovoRegistro(editor->Q_Item);
    // Selects the item the editor left current, which is the new one when it was saved.
    AtualizaTreeView(ChaveItem(editor->Q_Item));
}

void TInsumos::btnAlteraFichaTecnicaClick(rtl::TComponent*) {
    // The enabled test repeats the state TreeList1Change set, so a stale click does nothing.
    if (!Q_Item->Active() || Q_Item->IsEmpty() || !btnAlteraFichaTecnica->Enabled()) return;
    GravaProdutoPrimeiro(produto_, TProdutoPrimeiro::Grava);
    TLista lista(PreparaLista());
    TF_FichaTecnicaDetalhe* editor = lista->FichaTecnicaDetalhe;
    TF_FichaTecnicaDetalheItem* item = editor->F_FichaTecnicaDetalheItem;
    // With no selection, the first node is changed.
    Popup_CurrentNode = TreeList1->Selected() ? TreeList1->Selected() : TreeList1->Items.GetFirstNode();
    if (!Popup_CurrentNode) return;
    novo_subgrupo = false;
    editor->novo_subgrupo = 0;
    const TOption o = *OpcaoDo(Popup_CurrentNode);
    // The key is kept apart from the node, because AtualizaTreeView rebuilds every node.
    const Variant chave(o.IdFichaTecnicaItem);
    Q_Item->Locate("ID_FICHA_TECNICA_ITEM", chave);
    // A group that already has children cannot change its type.
    item->AdrockDBRadioGroup1->ReadOnly = o.Tipo == "G" && Popup_CurrentNode->HasChildren();
    item->operacao = "A";
    item->CurrentNode = Popup_CurrentNode;
    // An item someone else deleted meanwhile is simply no longer shown.
    if (editor->Q_Item->Locate("ID_FICHA_TECNICA_ITEM", chave)) item->AlteraRegistro(editor->Q_Item);
    // While the form leaves the operation at "A", the edited item is selected again; otherwise the
    // editor's current item is.
    AtualizaTreeView(item->operacao == "A" ? chave : ChaveItem(editor->Q_Item));
}

void TInsumos::btnExcluiFichaTecnicaClick(rtl::TComponent*) {
    Popup_CurrentNode = TreeList1->Selected();
    if (!Popup_CurrentNode) {
        MessageDlg("ATENÇÃO: Selecione o item que deseja excluir !", mtError, TMsgDlgButtons{mbOK}, 0);
        // Abort ends the click after the message, so nothing is deleted.
        rtl::Abort();
    }
    DeleteOption(Popup_CurrentNode);
    AtualizaTreeView();
}

void TInsumos::DeleteOption(TTreeNode* Node) {
    // The same lock as the button, so nothing is deleted from a component's sheet or while the tab
    // is locked.
    if (!btnExcluiFichaTecnica->Enabled()) return;
    // A refused or failed delete leaves the node in place.
    if (!ExcluiItemFicha(Node)) return;
    // CurrentNode is cleared when it lies in the removed subtree, so it never points at a freed
    // node.
    if (CurrentNode && Node->Contains(CurrentNode)) CurrentNode = nullptr;
    Popup_CurrentNode = nullptr;
    Node->Delete();
}

}  // namespace products
