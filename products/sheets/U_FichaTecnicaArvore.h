#pragma once
// The item tree of a technical sheet, as the sheet editor and the product
// window's technical-sheet tab both show it: the items of the sheet as
// nodes with seven columns, each node carrying its TOption record, and
// every component expanded into the items of its own sheet, recursively,
// with the levels going on from the component's.
//
// The item queries come from here too, so that the two trees read the same
// rows: the sheet's items (parameter ID_FICHA_TECNICA), the items of a
// component's sheet (ID_FICHA_TECNICA and PARAMETRO_LEVEL, the level the
// component node has) and one item with its level (ID_FICHA_TECNICA_ITEM).

#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/imagelist.h"
#include "platform/ui/treelist.h"

namespace products {

using rtl::String;

// The record of a node.
struct TOption {
    double IdFichaTecnicaItem = 0;
    // 1 at the root; a component's items go on from the component's level.
    double level = 0;
    String descricao;
    // The sheet of a component item, 0 otherwise.
    double IdFichaTecnicaComponente = 0;
    String Tipo;
    // The sheet that owns the item: the tree's own sheet or a component's.
    double IdFichaTecnica = 0;
    double Quantidade = 0;
    String Und_Previsto;
    String desc_consumo_previsto;
    double ConsumoReal = 0;
    String Und_Real;
    String desc_consumo_real;
    String Cor;
    String Unidade;
};

// The node's record; nullptr for no node.
TOption* OpcaoDo(ui::TTreeNode* node);

// The query texts of the item tree.
String SqlItensFicha();
String SqlItensComponente();
String SqlLocalizaEstrutura();

// The pictures of the kinds of item, 16 by 16, at the indexes of
// ImagemTipo: a box for a component, a folder for a group, a ball for a
// material.
ui::TImageList* CriaImagensItens(rtl::TComponent* dono, const String& nome);

// The seven columns "Item", "Consumo Previsto", "Und", "A cada",
// "Consumo Teórico", "Und", "A cada" on a tree (read-only), each node with
// the picture of its kind out of IMAGENS.
void PreparaArvoreItens(ui::TTreeList* tree, ui::TImageList* imagens);

// The text of a node: description, planned consumption, unit, its basis,
// theoretical consumption, unit, its basis, split at ";"; a consumption of
// zero shows as a blank.
String TextoNo(const String& descricao, double quantidade, const String& unidade, const String& descConsumoPrevisto,
               double consumoReal, const String& descConsumoReal);
// The basis text of a consumption per a sheet's factor: the factor as the
// database writes a number into a text (decimal comma, no zero before it),
// a blank and the unit, so that a node reads the same whether its texts
// came from the item queries or from the item just saved.
String TextoBase(double fator, const String& unidade);
// 0 for a component, 1 for a group, 2 for a material.
int ImagemTipo(const String& tipo);

// The record of the current row of an item query, at the level of its
// column LEVELCOLUMN.
TOption OpcaoDaLinha(db::TDataSet* itens, const String& levelColumn);

// A new last child of PARENT (a root node without one) with its record,
// text and image.
ui::TTreeNode* create_node(ui::TTreeList* TargetTreeView, ui::TTreeNode* ParentNode, TOption opcao);

// Gives the node its record's text and image again.
void MostraOpcao(ui::TTreeNode* node);

// The tree of the open query ITENS (the sheet's items): each row under the
// first node holding its parent item, a row without parent at the root,
// any other row left out; then the components expanded.
void create_menu(ui::TTreeList* tree, db::TDataSet* itens, db::TQuery* componentes);

// Expands every component node without children into the items of its
// sheet, read through COMPONENTES, and the components among them in turn.
// A component whose sheet already lies on the path from the root (a sheet
// containing itself through its components) is left without children, so
// no structure stored so ever makes the expansion endless.
void GeraSubComponentes(ui::TTreeList* tree, db::TQuery* componentes);

}  // namespace products
