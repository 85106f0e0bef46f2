#pragma once
// What the two list windows (TF_EntryGrid2 and TF_EntryGrid5) share: the
// button bar and its menu, the user's rights read when the list shows,
// Enter, and the listing of the grid's rows.
//
// New, change and delete are the subclass's: it calls the detail window's
// record operations with its query.

#include "framework/C_Global_Form5.h"
#include "platform/db/query.h"
#include "platform/ui/buttons.h"
#include "platform/ui/cxgrid.h"
#include "platform/ui/dbgrids.h"
#include "platform/ui/menus.h"

namespace framework {

using rtl::String;

class TF_EntryGridBase : public TF_Global_Form5 {
public:
    const char* ClassName() const override { return "TF_EntryGridBase"; }

    // The user's rights, read when the list shows (true = denied).
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // What the listing is built from; set by the subclass.
    ui::TDBGrid* Grid = nullptr;
    ui::TcxGridDBTableView* cxGridTV = nullptr;
    ui::TcxGridDBBandedTableView* cxGridBandTV = nullptr;
    // The list's query (cached updates, with an update object).
    db::TQuery* MainTable = nullptr;

    ui::TSpeedButton* B_Novo;
    ui::TSpeedButton* B_Altera;
    ui::TSpeedButton* B_Exclui;
    // Only in TF_EntryGrid5 (nullptr in TF_EntryGrid2).
    ui::TSpeedButton* B_Localiza = nullptr;
    ui::TSpeedButton* B_Pesquisa_Principal = nullptr;
    ui::TSpeedButton* B_Filtro;
    ui::TSpeedButton* B_Print;
    ui::TSpeedButton* B_Sair;
    ui::TPopupMenu* PopupMenu1;
    ui::TMenuItem* Novo1;
    ui::TMenuItem* Altera1;
    ui::TMenuItem* Exclui1;
    ui::TMenuItem* Filtro1;
    ui::TMenuItem* Imprime1;
    ui::TMenuItem* Sair1;

    // Subclasses call these from their own handlers as the inherited steps.
    virtual void FormCreate(rtl::TComponent* Sender);
    virtual void FormShow(rtl::TComponent* Sender) = 0;
    virtual void FormDestroy(rtl::TComponent* Sender);
    virtual void FormKeyPress(rtl::TComponent* Sender, ui::Char& Key) = 0;
    virtual void B_AlteraClick(rtl::TComponent* Sender);
    virtual void B_ExcluiClick(rtl::TComponent* Sender);
    virtual void B_FiltroClick(rtl::TComponent* Sender) = 0;
    virtual void B_PrintClick(rtl::TComponent* Sender) = 0;
    virtual void B_SairClick(rtl::TComponent* Sender);
    virtual void Novo1Click(rtl::TComponent* Sender);
    virtual void Altera1Click(rtl::TComponent* Sender);
    virtual void Exclui1Click(rtl::TComponent* Sender);
    virtual void Filtro1Click(rtl::TComponent* Sender);
    virtual void Imprime1Click(rtl::TComponent* Sender);
    virtual void Sair1Click(rtl::TComponent* Sender);

protected:
    // What the two windows do differently on the bar.
    struct TVariante {
        bool localiza;  // B_Localiza and the hidden B_Pesquisa_Principal
        const char* hintSair;
    };
    TF_EntryGridBase(rtl::TComponent* owner, const TVariante& variante);

    void LePermissoes();
    // The listing of the grid's rows titled TITULO + the caption, previewed
    // and freed. SEMPRE5: a TF_Listagem5 for a TDBGrid too (otherwise a
    // TF_Listagem). With no grid set nothing is printed.
    void ImprimeListagem(bool sempre5, const String& titulo);
};

}  // namespace framework
