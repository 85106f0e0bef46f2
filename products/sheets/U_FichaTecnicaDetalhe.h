#pragma once
// TF_FichaTecnicaDetalhe: the record window of a technical sheet. Above the
// tabs the sheet's header (the caller's query, saved by the protocol's
// save); on the tabs the item tree ("Itens"), the processes ("Processos")
// and the unit conversions ("Conversão de Unidades"); beside the header the
// attached PDF document.
//
// Items, processes and unit rows are written as each is confirmed, never
// with the header; any command that adds one saves the header first, so
// that the sheet exists before its children. The item query and its rules
// (defaults, checks before a post, tree refresh) are this window's and are
// lent to the item window, and to the product window's technical-sheet tab.

#include <optional>

#include "framework/C_DetailGrid5.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/db/updatesql.h"
#include "platform/ui/buttons.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrids.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/treelist.h"
#include "products/sheets/U_FichaTecnicaArvore.h"

namespace products {

class TF_FichaTecnicaDetalheItem;
class TF_FichaTecnicaDetalheProcesso;

class TF_FichaTecnicaDetalhe : public framework::TF_DetailGrid5 {
public:
    explicit TF_FichaTecnicaDetalhe(rtl::TComponent* owner);
    ~TF_FichaTecnicaDetalhe() override;
    const char* ClassName() const override { return "TF_FichaTecnicaDetalhe"; }

    // The header, bound to the caller's query while the window shows.
    db::TDataSource* DS_MainTable;
    ui::TPanel* pnlCabecalho;
    ui::TDBEdit* edtCodigo;
    ui::TDBRadioGroup* rgTipo;
    ui::TDBEdit* edtDescricao;
    ui::TDBEdit* edtUnidade;
    ui::TSpeedButton* btnUnidade;
    ui::TDBEdit* edtFator;
    ui::TLabel* lblDocumento;
    ui::TSpeedButton* btnAdicionaDocumento;
    ui::TSpeedButton* btnRemoveDocumento;
    ui::TLabel* lblNomeDocumento;
    ui::TOpenDialog* OpenDialog1;

    ui::TPageControl* pgFichaTecnica;
    ui::TTabSheet* tabItens;
    ui::TTabSheet* tabProcessos;
    ui::TTabSheet* tabUnidades;

    // The pictures of the kinds of item, for the tree and the sheet's print.
    ui::TImageList* ImageList1;
    ui::TTreeList* TreeList1;
    ui::TSpeedButton* btnIncluiItem;
    ui::TSpeedButton* btnAlteraItem;
    ui::TSpeedButton* btnExcluiItem;
    ui::TPopupMenu* PopupItem;
    ui::TMenuItem* AdicionaItem;
    ui::TMenuItem* ModificaItem;
    ui::TMenuItem* ExcluiItem;

    ui::TDBGrid* grdProcessos;
    ui::TSpeedButton* btnIncluiProcesso;
    ui::TSpeedButton* btnAlteraProcesso;
    ui::TSpeedButton* btnExcluiProcesso;

    ui::TDBGrid* grdUnidades;
    ui::TSpeedButton* btnExcluiUnidade;
    ui::TPopupMenu* PopupUnidade;
    ui::TMenuItem* AdicionaUnidade;
    ui::TMenuItem* ExcluiUnidadeMenu;

    db::TQuery* Q_Item;
    db::TDataSource* DS_Item;
    db::TQuery* Q_ItemComponente;
    db::TQuery* Q_LocalizaEstrutura;
    db::TQuery* Q_Unidade;
    db::TDataSource* DS_Unidade;
    db::TQuery* Q_Processo;
    db::TDataSource* DS_Processo;
    db::TQuery* Q_Cor;

    TF_FichaTecnicaDetalheItem* F_FichaTecnicaDetalheItem = nullptr;
    TF_FichaTecnicaDetalheProcesso* F_FichaTecnicaDetalheProcesso = nullptr;

    // The node made last.
    ui::TTreeNode* CurrentNode = nullptr;
    // The node chosen for a change or a delete.
    ui::TTreeNode* Popup_CurrentNode = nullptr;
    // An item row was posted since the tree last took one.
    bool gravou = false;
    // 1 while an item is added under a group of this sheet.
    int novo_subgrupo = 0;

    // The header's ID_FICHA_TECNICA.
    double ChaveFicha() const;
    // Saves the header and puts it back into edit, when it is being edited
    // or inserted.
    void GravaCabecalho();

    void create_menu();
    void IncluiItemTreeView(ui::TTreeNode* ParentNode);
    void AlteraItemTreeView(ui::TTreeNode* Node);
    void DeleteOption(ui::TTreeNode* Node);
    void LocalizaRegistro();

    void btnIncluiItemClick(rtl::TComponent* Sender);
    void btnAlteraItemClick(rtl::TComponent* Sender);
    void btnExcluiItemClick(rtl::TComponent* Sender);
    void TreeList1Change(rtl::TComponent* Sender, ui::TTreeNode* Node);
    void TreeList1DragOver(rtl::TComponent* Sender, rtl::TComponent* Source, ui::TTreeNode* Node, bool& Accept);
    void TreeList1DragDrop(rtl::TComponent* Sender, rtl::TComponent* Source, ui::TTreeNode* Node);

    void Q_ItemAfterInsert(db::TDataSet* DataSet);
    void Q_ItemAfterEdit(db::TDataSet* DataSet);
    void Q_ItemBeforePost(db::TDataSet* DataSet);
    void Q_ItemAfterPost(db::TDataSet* DataSet);

    void btnUnidadeClick(rtl::TComponent* Sender);
    void btnExcluiUnidadeClick(rtl::TComponent* Sender);
    void grdUnidadesKeyDown(rtl::TComponent* Sender, ui::Word& Key, ui::TShiftState Shift);
    void grdUnidadesColExit(rtl::TComponent* Sender);
    void btnIncluiProcessoClick(rtl::TComponent* Sender);
    void btnAlteraProcessoClick(rtl::TComponent* Sender);
    void btnExcluiProcessoClick(rtl::TComponent* Sender);
    void btnAdicionaDocumentoClick(rtl::TComponent* Sender);
    void btnRemoveDocumentoClick(rtl::TComponent* Sender);
    void lblNomeDocumentoClick(rtl::TComponent* Sender);

    void FormCreate(rtl::TComponent* Sender) override;
    void FormShow(rtl::TComponent* Sender) override;
    // A code another station stored since the header's check: that check's
    // refusal, now that the other sheet is there to be named.
    void RecusaChaveRepetida(const String& indice) override;

private:
    // A new row's number, the next after the highest stored one of its
    // sheet: proposed at the insert and, unless the user typed another,
    // taken again at the save with the sheet's header locked (the post runs
    // inside the unit that writes the row), so that of two stations adding
    // rows at once the second takes the number after the first's.
    struct TNumeroProposto {
        const char* tabela;
        const char* coluna;
        double proposto = 0;
        void Propoe(db::TDataSet* d, double ficha);
        void Confirma(db::TDataSet* d, double ficha);
    };
    TNumeroProposto ordem_{"torel_pcp.ficha_tecnica_processo", "ORDEM"};
    TNumeroProposto sequencia_{"torel_pcp.ficha_tecnica_item", "SEQUENCIA"};
    void CriaCabecalho();
    void CriaItens();
    void CriaProcessos();
    void CriaUnidades();
    void HabilitaBotoesItem(ui::TTreeNode* Node);
    void AbreFilhas();
    // The unit row's description from its unit.
    void AtualizaDescricaoUnidade();
    // The posted unit row, or its delete, stored at once.
    void GravaUnidade(const std::function<void()>& trabalho);
    void MostraDocumento();
};

// The update object NOME of TABLE, its statements marked PRG: insert of
// the key and COLUMNS, update of COLUMNS by the old key, delete by the old
// key. Owned by OWNER.
db::TUpdateSQL* GravacaoFichaTecnica(rtl::TComponent* owner, const char* nome, const char* prg, const String& tabela,
                                     const String& chave, const std::vector<String>& colunas);

// The rows posted or deleted in the cache of DADOS stored at once, as one
// unit of work (committed, also inside a transaction someone else opened;
// a failure undoes only them); the cache forgets them only once stored, so
// a failure keeps them.
void GravaAgora(db::TQuery* dados);

// The component checks of an item, shared with the bulk replacement: a
// component that is the sheet itself, or whose structure holds the sheet
// at any depth, would make the structure contain itself. Called inside the
// unit of work that writes the component: the check holds, against other
// stations' component changes, until that unit ends.
bool ComponenteContemFicha(double componente, double ficha);
// The unit of the component sheet; none when it is no sheet of type 'C'.
std::optional<String> UnidadeDoComponente(double componente);

// The delete of a node's item, shared with the product window's tab: after
// the question, a group with children and an item with substitutes are
// refused, anything else is deleted at once. True when it was deleted.
bool ExcluiItemFicha(ui::TTreeNode* Node);
// Refuses (message and silent abort) a code that another sheet than
// IDFICHA already has: a look-up by code would find two sheets.
void ExigeCodigoFichaLivre(double codigo, double idFicha);

// The window the technical-sheet list made.
extern TF_FichaTecnicaDetalhe* F_FichaTecnicaDetalhe;

// The header query of the technical-sheet list ("MainTable"): every sheet
// with its type description, its colour and the print tick, cached
// updates written by "UPD_MainTable", and the header's rules: a new sheet
// takes its key (also as its code), type 'P' and factor 1; before a post
// its type description follows its type and its code must not be another
// sheet's. Owned by OWNER.
db::TQuery* CriaCabecalhoFichaTecnica(rtl::TComponent* owner);

}  // namespace products
