/*
 * Builds the shared list window's bar, its menu and the printing of its listing. The bar holds
 * Novo, Altera, Exclui, then Localiza and a hidden Pesquisa when the variant asks for them, then
 * Filtro, Imprime and Sair. Each menu item presses its bar button, so the work is done by whatever
 * OnClick that button has. ImprimeListagem chooses one of two listing reports by which grid is set
 * and shows the listing in the preview. When the window is destroyed, the query it lists is
 * closed.
 */
#include "framework/U_EntryGrid.h"

#include <memory>

#include "framework/U_DetailGrid.h"
#include "framework/U_Listagem.h"
#include "framework/U_Listagem5.h"
#include "framework/U_Preview.h"
#include "platform/ui/application.h"

namespace framework {

using namespace ui;

TF_EntryGridBase::TF_EntryGridBase(rtl::TComponent* owner, const TVariante& variante) : TF_Global_Form5(owner) {
    int esquerda = 0;
    auto botao = [&](const char* nome, const char* caption, const char* hint) {
        return BotaoBarra(nome, caption, hint, esquerda);
    };
    B_Novo = botao("B_Novo", "&Novo", "Cria um novo registro");
    B_Altera = botao("B_Altera", "&Altera", "Altera o registro corrente");
    B_Exclui = botao("B_Exclui", "&Exclui", "Exclui o registro corrente");
    if (variante.localiza) {
        B_Localiza = botao("B_Localiza", "&Localiza", "Localiza um registro");
        B_Pesquisa_Principal = botao("B_Pesquisa_Principal", "&Pesquisa", "Localiza um registro");
        B_Pesquisa_Principal->SetVisible(false);
        // Moving the edge back by Pesquisa's width leaves no gap for the hidden button. Filtro
        // therefore starts where Pesquisa starts.
        esquerda -= B_Pesquisa_Principal->Width;
    }
    B_Filtro = botao("B_Filtro", "&Filtro", "Filtra os dados");
    B_Print = botao("B_Print", "&Imprime", "Imprime relatório de conferência");
    Panel_Separator_1->Left = esquerda;
    esquerda += Panel_Separator_1->Width;
    B_Sair = botao("B_Sair", "&Sair", variante.hintSair);
    B_Altera->OnClick = [this](rtl::TComponent* s) { B_AlteraClick(s); };
    B_Exclui->OnClick = [this](rtl::TComponent* s) { B_ExcluiClick(s); };
    B_Filtro->OnClick = [this](rtl::TComponent* s) { B_FiltroClick(s); };
    B_Print->OnClick = [this](rtl::TComponent* s) { B_PrintClick(s); };
    B_Sair->OnClick = [this](rtl::TComponent* s) { B_SairClick(s); };

    // The window's menu carries the bar's shortcuts wherever the focus is.
    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    // Each item stores a pointer to one of this window's click methods and calls it on this window
    // when the item is clicked.
    auto item = [&](const char* nome, const char* caption, TShortCut atalho, void (TF_EntryGridBase::*clique)(rtl::TComponent*)) {
        auto* m = new TMenuItem(this);
        m->SetName(nome);
        m->Caption = caption;
        m->ShortCut = atalho;
        m->OnClick = [this, clique](rtl::TComponent* s) { (this->*clique)(s); };
        PopupMenu1->Items()->Add(m);
        return m;
    };
    Novo1 = item("Novo1", "&Novo", ShortCut(VK_INSERT, {}), &TF_EntryGridBase::Novo1Click);
    Altera1 = item("Altera1", "&Altera", ShortCut(VK_RETURN, {ssAlt}), &TF_EntryGridBase::Altera1Click);
    Exclui1 = item("Exclui1", "&Exclui", ShortCut(VK_DELETE, {ssCtrl}), &TF_EntryGridBase::Exclui1Click);
    Filtro1 = item("Filtro1", "&Filtro", ShortCut('F', {ssCtrl}), &TF_EntryGridBase::Filtro1Click);
    Imprime1 = item("Imprime1", "&Imprime", ShortCut('P', {ssCtrl}), &TF_EntryGridBase::Imprime1Click);
    Sair1 = item("Sair1", "&Sair", ShortCut(VK_F4, {ssAlt}), &TF_EntryGridBase::Sair1Click);
    SetPopupMenu(PopupMenu1);

    OnCreate = [this](rtl::TComponent* s) { FormCreate(s); };
    OnShow = [this](rtl::TComponent* s) { FormShow(s); };
    OnDestroy = [this](rtl::TComponent* s) { FormDestroy(s); };
    OnKeyPress = [this](rtl::TComponent* s, Char& k) { FormKeyPress(s, k); };
}

void TF_EntryGridBase::LePermissoes() { LeTriploPermissoes(this, NO_Insert, NO_Update, NO_Delete); }

void TF_EntryGridBase::ImprimeListagem(bool sempre5, const String& titulo) {
    std::unique_ptr<report::TReport> relatorio;
    report::TReportLabel* rotulo = nullptr;
    // The classic listing is used only when a DBGrid is set and SEMPRE5 is false. In every other
    // case, the first grid set, tried in the order Grid, cxGridTV, cxGridBandTV, goes to
    // TF_Listagem5. For example, with SEMPRE5 true and only Grid set, TF_Listagem5 is built from
    // Grid. When no grid is set, nothing is printed.
    if (Grid && !sempre5) {
        auto* r = new TF_Listagem(Application);
        // relatorio frees the report when the method ends, which is after the preview has shown
        // it.
        relatorio.reset(r);
        F_Listagem = r;
        r->CriaRelatorio(Grid);
        rotulo = r->QRLabel1;
    } else if (Grid || cxGridTV || cxGridBandTV) {
        auto* r = new TF_Listagem5(Application);
        relatorio.reset(r);
        F_Listagem5 = r;
        if (Grid)
            r->CriaRelatorio(Grid);
        else if (cxGridTV)
            r->CriaRelatorio(cxGridTV);
        else
            r->CriaRelatorio(cxGridBandTV);
        rotulo = r->QRLabel1;
    } else {
        return;
    }
    // The heading is TITULO followed directly by the window's caption, with nothing placed between
    // the two.
    rotulo->Caption = titulo + Caption;
    // The listing shows in the preview window, from which the user prints.
    VisualizaRelatorio(relatorio.get());
}

void TF_EntryGridBase::FormCreate(rtl::TComponent*) {}

void TF_EntryGridBase::FormDestroy(rtl::TComponent*) {
    // MainTable may never have been set, so the query is closed only when one exists.
    if (MainTable) MainTable->Close();
}

// Left to the subclasses, which call them as their inherited steps.
void TF_EntryGridBase::B_AlteraClick(rtl::TComponent*) {}
void TF_EntryGridBase::B_ExcluiClick(rtl::TComponent*) {}

void TF_EntryGridBase::B_SairClick(rtl::TComponent*) { Close(); }
// Click runs whatever OnClick the button has, so each menu item and its bar button share one
// handler.
void TF_EntryGridBase::Novo1Click(rtl::TComponent*) { B_Novo->Click(); }
void TF_EntryGridBase::Altera1Click(rtl::TComponent*) { B_Altera->Click(); }
void TF_EntryGridBase::Exclui1Click(rtl::TComponent*) { B_Exclui->Click(); }
void TF_EntryGridBase::Filtro1Click(rtl::TComponent*) { B_Filtro->Click(); }
void TF_EntryGridBase::Imprime1Click(rtl::TComponent*) { B_Print->Click(); }
void TF_EntryGridBase::Sair1Click(rtl::TComponent*) { B_Sair->Click(); }

}  // namespace framework
