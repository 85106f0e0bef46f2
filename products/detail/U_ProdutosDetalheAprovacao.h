#pragma once
// The approval state of the product detail window and what it lets the
// user edit: the status panel painted from the product row, the lock of
// every editing area while a change of the product awaits approval, and
// otherwise each area editable only for users with its permission of the
// product registry (research and development for most of the window,
// fiscal for the tax tabs).

#include "platform/db/dataset.h"
#include "platform/ui/controls.h"
#include "platform/ui/extctrls.h"

namespace products {

using rtl::String;
class IProdutosDetalhe;

// Every editing control inside CONTAINER, depth first: a single-line edit
// (plain or data-aware) becomes editable with the window colour, or
// read-only with the button-face colour; the other edits, buttons, group
// boxes, radio groups, check boxes, date edits, lookup combos, spin edits
// and combo boxes are enabled or disabled; labels, panels, grids and pages
// are left as they are (their children are not).
void habilitaControles(ui::TControl* Container, bool Habilita);

// Paints PAINEL from the product row PRODUTO and gives the approval state
// it shows: hidden (and "A") without the workflow; "Aguardando Aprovação"
// ("P") for a new product, a pending change or a blocked product whose last
// request was not rejected; "Reprovado" ("R"); else "Aprovado" ("A").
String PintaSituacaoAprovacao(ui::TPanel* painel, bool workflow, db::TDataSet* produto);

// The permission the editing areas of the window ask for.
enum class TPermissaoArea { PesquisaDesenvolvimento, Fiscal };

struct TAreaEdicao {
    const char* nome;  // the container control on the window
    TPermissaoArea permissao;
};

// The window's areas (containers found by name; one the window lacks is
// passed over).
extern const TAreaEdicao kAreasEdicao[];
extern const size_t kQuantasAreas;

// PENDENTE: every area locked (the picture buttons still open pictures).
// Otherwise each area by the user's permission of it.
void AplicaSituacaoAprovacao(IProdutosDetalhe& janela, bool pendente, bool pesquisaDesenvolvimento, bool fiscal);

// Whether the user's research-and-development permission and the product's
// approval state let the window's field rules enable a control: the lock
// and the permission modes decide last.
bool PermiteEdicaoPD(const IProdutosDetalhe& janela);

// A field rule's enabling of CONTROLE: disabling always holds, enabling
// only while PermiteEdicaoPD allows it.
void HabilitaPelaRegra(const IProdutosDetalhe& janela, ui::TControl* controle, bool habilita);

// The area, on the child table's tab, holding the add, change and delete
// buttons of the child table DATASET; null when the buttons sit on the tab.
const char* AreaBotoesFilha(const String& dataset);

// Gathers what sits on a tab besides its pages, grids and areas into the
// tab's own area (made at its top when missing), so that no field of the
// tab escapes its permission.
void ReuneCamposNasAreas(IProdutosDetalhe& janela);

}  // namespace products
