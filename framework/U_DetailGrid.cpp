/*
 * Implements the shared record-editing window. The constructor lays out the bar (Novo, Grava,
 * Sair) and two menus whose shortcuts match it. Each opening lends the caller's query as
 * MainTable, reads the rights and runs the window modally. Saves and deletes go through
 * NaTransacao into AplicaNaTransacao, which runs the work as one committed unit; a conflict with
 * another station or a duplicate key becomes a message and a silent abort. View-only mode keeps
 * the state of each control it changes in SavedObjects, with entry 0 holding the show handler, and
 * RestauraSalvos gives that state back before each opening.
 */
#include "framework/U_DetailGrid.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "framework/C_Form5.h"
#include "framework/U_TOREL.h"
#include "platform/db/database.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrids.h"
#include "platform/ui/dialogs.h"

namespace framework {

using namespace ui;

namespace {

// The item is owned by the form, so it is freed with the window. It is added to the end of MENU,
// so the order of the calls is the order of the menu.
TMenuItem* NovoItem(TForm* form, TPopupMenu* menu, const char* nome, const char* caption, TShortCut atalho) {
    auto* item = new TMenuItem(form);
    item->SetName(nome);
    item->Caption = caption;
    item->ShortCut = atalho;
    menu->Items()->Add(item);
    return item;
}

}  // namespace

TF_DetailGridBase::TF_DetailGridBase(rtl::TComponent* owner, const TVariante& variante)
    : TF_Global_Form5(owner), consultaDevolveEstados_(variante.consultaDevolveEstados) {
    BorderIcons = TBorderIcons{biSystemMenu, biMinimize};
    KeyPreview = true;

    // esquerda is the running left edge. The separator is placed at the current edge and the edge
    // is moved past its width, so Sair comes after the separator.
    int esquerda = 0;
    auto botao = [&](const char* nome, const char* caption, const char* hint) {
        return BotaoBarra(nome, caption, hint, esquerda);
    };
    B_Novo = botao("B_Novo", "&Novo", variante.hintNovo);
    B_Grava = botao("B_Grava", "&Grava", variante.hintGrava);
    Panel_Separator_1->Left = esquerda;
    esquerda += Panel_Separator_1->Width;
    B_Sair = botao("B_Sair", "&Sair", variante.hintSair);
    B_Novo->OnClick = [this](rtl::TComponent* s) { B_NovoClick(s); };
    B_Grava->OnClick = [this](rtl::TComponent* s) { B_GravaClick(s); };
    B_Sair->OnClick = [this](rtl::TComponent* s) { B_SairClick(s); };

    // The window's menu carries the bar's shortcuts wherever the focus is.
    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    Novo1 = NovoItem(this, PopupMenu1, "Novo1", "&Novo", ShortCut(VK_INSERT, {}));
    Grava1 = NovoItem(this, PopupMenu1, "Grava1", "&Grava", ShortCut('S', {ssCtrl}));
    // In a menu, a caption of "-" draws a dividing line, which has no shortcut.
    N1 = NovoItem(this, PopupMenu1, "N1", "-", scNone);
    Sair1 = NovoItem(this, PopupMenu1, "Sair1", "&Sair", ShortCut(VK_ESCAPE, {}));
    Novo1->OnClick = [this](rtl::TComponent* s) { Novo1Click(s); };
    Grava1->OnClick = [this](rtl::TComponent* s) { Grava1Click(s); };
    Sair1->OnClick = [this](rtl::TComponent* s) { Sair1Click(s); };
    SetPopupMenu(PopupMenu1);

    PopupMenu2 = new TPopupMenu(this);
    PopupMenu2->SetName("PopupMenu2");
    Adiciona1 = NovoItem(this, PopupMenu2, "Adiciona1", "&Adiciona", ShortCut(VK_INSERT, {}));
    // Among these items, only Modifica's shortcut differs between the two windows.
    Modifica1 = NovoItem(this, PopupMenu2, "Modifica1", "&Modifica", variante.modifica);
    Exclui1 = NovoItem(this, PopupMenu2, "Exclui1", "&Exclui", ShortCut(VK_DELETE, {ssCtrl}));

    OnActivate = [this](rtl::TComponent* s) { FormActivate(s); };
    OnClose = [this](rtl::TComponent* s, TCloseAction& a) { FormClose(s, a); };
    OnCreate = [this](rtl::TComponent* s) { FormCreate(s); };
    OnKeyPress = [this](rtl::TComponent* s, Char& k) { FormKeyPress(s, k); };
    OnShow = [this](rtl::TComponent* s) { FormShow(s); };
}

// ---------------------------------------------------------------- rights

void LeTriploPermissoes(rtl::TComponent* dono, bool& noInsert, bool& noUpdate, bool& noDelete) {
    // NVL turns a NULL right into 0. Each flag denies only when its value is exactly 1, so 0, NULL
    // or 2 all allow.
    std::unique_ptr<db::TQuery> q(new db::TQuery(dono));
    q->DatabaseName = "Data_Base";
    q->SQL.Add(
        "SELECT NVL(torel.pkg_torel.get_NO_INSERT,0) NO_INSERT, NVL(torel.pkg_torel.get_NO_UPDATE,0) NO_UPDATE, "
        "NVL(torel.pkg_torel.get_NO_DELETE,0) NO_DELETE from DUAL");
    q->Open();
    noInsert = q->FieldByName("NO_INSERT")->AsInteger() == 1;
    noUpdate = q->FieldByName("NO_UPDATE")->AsInteger() == 1;
    noDelete = q->FieldByName("NO_DELETE")->AsInteger() == 1;
}

void TF_DetailGridBase::LePermissoes() { LeTriploPermissoes(this, NO_Insert, NO_Update, NO_Delete); }

// ---------------------------------------------------------------- view-only mode

void TF_DetailGridBase::RestauraSalvos() {
    // An empty list means view-only mode is off. Entry 0 holds only the show handler, so the loop
    // starts at 1.
    if (SavedObjects.empty()) return;
    OnShow = SavedObjects[0].OnShow;
    for (size_t i = 1; i < SavedObjects.size(); ++i) {
        const TSavedObject& s = SavedObjects[i];
        // The class name recorded at save time picks the cast. An entry of any other class is
        // skipped.
        if (s.SavedClass == "TSpeedButton")
            static_cast<TSpeedButton*>(s.SavedObject)->SetEnabled(s.Enabled);
        else if (s.SavedClass == "TMenuItem")
            static_cast<TMenuItem*>(s.SavedObject)->SetEnabled(s.Enabled);
        else if (s.SavedClass == "TDBGrid")
            static_cast<TDBGrid*>(s.SavedObject)->ReadOnly = s.ReadOnly;
    }
    SavedObjects.clear();
}

// Only the exact classes: the grid pack's grids, edits and subclasses of
// these keep their states.
void TF_DetailGridBase::EntraSomenteLeitura() {
    BringToFront();
    // What is saved is always the state from before view-only mode.
    RestauraSalvos();
    // The show handler is kept in entry 0 and cleared, so it does not run while view-only mode is
    // on. RestauraSalvos puts it back.
    SavedObjects.push_back(TSavedObject{nullptr, String(), false, false, OnShow});
    OnShow = nullptr;
    // The loop runs over a copy of the component list. B_Sair and Sair1 stay enabled, so the user
    // can still leave. Grids stay enabled but become read-only.
    for (rtl::TComponent* c : std::vector<rtl::TComponent*>(ComponentList())) {
        const String classe = c->ClassName();
        if (classe == "TSpeedButton" && c != B_Sair) {
            auto* b = dynamic_cast<TSpeedButton*>(c);
            SavedObjects.push_back(TSavedObject{c, classe, b->Enabled(), false, nullptr});
            b->SetEnabled(false);
        } else if (classe == "TMenuItem" && c != Sair1) {
            auto* m = dynamic_cast<TMenuItem*>(c);
            SavedObjects.push_back(TSavedObject{c, classe, m->Enabled(), false, nullptr});
            m->SetEnabled(false);
        } else if (classe == "TDBGrid") {
            auto* g = dynamic_cast<TDBGrid*>(c);
            SavedObjects.push_back(TSavedObject{c, classe, false, g->ReadOnly, nullptr});
            g->ReadOnly = true;
        }
    }
}

void TF_DetailGridBase::Notification(rtl::TComponent* component, rtl::TOperation operation) {
    TF_Global_Form5::Notification(component, operation);
    // A control freed while its state is saved has nothing to get back.
    if (operation == rtl::TOperation::opRemove)
        std::erase_if(SavedObjects, [&](const TSavedObject& s) { return s.SavedObject == component; });
}

// ---------------------------------------------------------------- openings

void TF_DetailGridBase::Abre() {
    // The caller's query leaves every opening out of edit and insert state,
    // also when the modal run fails (a show handler that raises).
    releAoFechar_.reset();
    // The reread left from an earlier opening is cleared first. After the modal run, a stored
    // conflict is taken out, the member is emptied in the same step, and the caller's rows are
    // read again.
    try {
        ShowModal();
    } catch (...) {
        if (Editando()) MainTable->Cancel();
        throw;
    }
    if (Editando()) MainTable->Cancel();
    if (releAoFechar_) LeDeNovo(MainTable, *std::exchange(releAoFechar_, std::nullopt));
}

void TF_DetailGridBase::NovoRegistro(db::TQuery* MTable) {
    MainTable = MTable;
    LePermissoes();
    RestauraSalvos();
    // A new record never enters view-only mode. The insert right is checked when the record is
    // saved.
    SaveObjectsNow = false;
    Novo();
    Abre();
}

void TF_DetailGridBase::AlteraRegistro(db::TQuery* MTable) {
    MainTable = MTable;
    LePermissoes();
    RestauraSalvos();
    // Without the update right, the first activation puts the window into view-only mode. The row
    // is still put in edit state.
    SaveObjectsNow = NO_Update;
    Altera();
    Abre();
}

void TF_DetailGridBase::ConsultaRegistro(db::TQuery* MTable) {
    MainTable = MTable;
    RestauraSalvos();
    using TEstados = std::array<bool, 4>;
    // Records the states of the four save and new controls before all four are disabled. When the
    // modal run ends, whether normally or through an exception, the controls get these states
    // back. If the window's variant says otherwise, all four are enabled instead, so a Grava that
    // was disabled before comes back enabled.
    const TEstados antes{B_Grava->Enabled(), B_Novo->Enabled(), Grava1->Enabled(), Novo1->Enabled()};
    auto poe = [this](const TEstados& e) {
        B_Grava->SetEnabled(e[0]);
        B_Novo->SetEnabled(e[1]);
        Grava1->SetEnabled(e[2]);
        Novo1->SetEnabled(e[3]);
    };
    auto devolve = [&] { poe(consultaDevolveEstados_ ? antes : TEstados{true, true, true, true}); };
    poe({false, false, false, false});
    try {
        ShowModal();
    } catch (...) {
        devolve();
        throw;
    }
    devolve();
}

// ---------------------------------------------------------------- record operations

bool TF_DetailGridBase::Editando() const {
    // Without a MainTable, no record counts as being edited.
    return MainTable && (MainTable->State() == db::dsEdit || MainTable->State() == db::dsInsert);
}

void TF_DetailGridBase::Novo() { MainTable->Insert(); }

void TF_DetailGridBase::Altera() { MainTable->Edit(); }

// CancelUpdates drops every pending cached change of the query, not only the change to the current
// row.
void TF_DetailGridBase::Cancela() { MainTable->CancelUpdates(); }

void AplicaNaTransacao(db::TDataSet* tabela, const std::function<void()>& trabalho,
                       const std::function<void()>& desfaz) {
    // A saved row is stored for good, also inside a transaction that the
    // caller opened (which commits with it): what the hooks published
    // cannot be taken back. A failure undoes only this work.
    // A refusal of the rows' rules is told after the unit, its locks gone.
    AdiaRecusas([&] {
        try {
            tabela->Database()->RunCommitted(trabalho);
        } catch (...) {
            if (desfaz) desfaz();
            throw;
        }
    });
    // Only now may the cache forget the changes: until the commit a failed
    // save can be corrected and applied again.
    tabela->CommitUpdates();
}

const TTextosConflito kConflitoRegistro = {
    "Este registro foi alterado por outro usuário. Feche a janela e abra-o novamente.",
    "Este registro não existe mais: foi excluído por outro usuário. A lista foi lida novamente.",
};

const TTextosConflito kConflitoLinha = {
    "Esta linha foi alterada por outro usuário. A lista foi lida novamente: faça a alteração outra vez.",
    "Esta linha não existe mais: foi excluída por outro usuário. A lista foi lida novamente.",
};

void LeDeNovo(db::TDataSet* tabela, const db::ERecordChanged& e) {
    // The position is taken before the reread. If the refused row's key is found again, the cursor
    // goes to it. Otherwise the old position is kept but capped at the new row count: row 7 of a
    // list that now has 5 rows lands on row 5. A position of 0 leaves the cursor where Open put
    // it.
    const int linha = tabela->RecNo();
    tabela->CancelUpdates();
    tabela->Close();
    tabela->Open();
    if (!e.KeyFields.empty() && tabela->Locate(e.KeyFields, e.KeyValues)) return;
    if (linha > 0) tabela->SetRecNo(std::min(linha, tabela->RecordCount()));
}

void RecusaConflito(db::TDataSet* tabela, const db::ERecordChanged& e, const TTextosConflito& textos) {
    // Here only a deleted row is read again, because a changed row still holds the user's typed
    // values, which the caller needs.
    if (e.Deleted) LeDeNovo(tabela, e);
    MessageDlg(e.Deleted ? textos.excluido : textos.alterado, mtError, TMsgDlgButtons{mbOK}, 0);
    // Abort raises the silent exception, so the code after the save stops without showing a second
    // message.
    rtl::Abort();
}

void RecusaConflitoLinha(db::TDataSet* tabela, const db::ERecordChanged& e) {
    // A changed row is read again here, and a deleted one inside RecusaConflito, so in each case
    // the rows are read exactly once.
    if (!e.Deleted) LeDeNovo(tabela, e);
    RecusaConflito(tabela, e, kConflitoLinha);
}

void TF_DetailGridBase::NaTransacao(const std::function<void()>& trabalho, const std::function<void()>& desfaz) {
    try {
        AplicaNaTransacao(MainTable, trabalho, desfaz);
    } catch (const db::ERecordChanged& e) {
        // What the user typed stays on screen to be read (and copied); the
        // rows are read again once the window closes, so that it opens
        // again on what the other station stored. A record that is gone
        // has nothing left to show.
        if (e.Deleted && Visible()) ModalResult = mrCancel;
        if (!e.Deleted) releAoFechar_ = e;
        RecusaConflito(MainTable, e, TextosConflito);
    } catch (const db::EDBEngineError& e) {
        // A subclass that owns the index aborts inside RecusaChaveRepetida. For any other index,
        // the database's error is raised again.
        if (e.Kind == db::ekDuplicateKey) RecusaChaveRepetida(e.Constraint);
        throw;
    }
}

void TF_DetailGridBase::Grava() {
    // The rights hold here too, not only through the disabled buttons.
    const bool novo = MainTable->UpdateStatus() == db::usInserted;
    if (novo ? NO_Insert : NO_Update) rtl::Abort();
    NaTransacao(
        [this] {
            // Post puts the row into the cache before AntesAplicar runs, and ApplyUpdates sends
            // the cache to the database before OnCommit runs. All three steps are one unit, so an
            // exception from OnCommit also undoes the apply.
            MainTable->Post();
            if (AntesAplicar) AntesAplicar();
            MainTable->ApplyUpdates();
            OnCommit(false);
        },
        [this] { Altera(); });
}

void TF_DetailGridBase::Exclui(db::TQuery* MTable, const std::function<TModalResult()>& resposta) {
    MainTable = MTable;
    // The rights hold here too, not only through the list's disabled
    // button; a user who may not delete is not asked first.
    LePermissoes();
    if (NO_Delete) rtl::Abort();
    if (resposta() != mrYes) return;
    // The bookmark is taken before the delete, so the undo can go back to that row.
    const db::TBookmark marca = MainTable->GetBookmark();
    NaTransacao(
        [this] {
            MainTable->Delete();
            MainTable->ApplyUpdates();
            OnCommit(true);
        },
        [this, marca] {
            Cancela();
            // Back on the row the user wanted to delete.
            if (MainTable->BookmarkValid(marca)) MainTable->GotoBookmark(marca);
        });
}

// ---------------------------------------------------------------- closing

bool TF_DetailGridBase::HaAlteracao() const {
    // Only a query with cached updates counts. For such a query, either a pending cached change or
    // a changed current row means that closing would lose work.
    return MainTable->CachedUpdates() && (MainTable->UpdatesPending() || RegistroAlterado(MainTable));
}

void TF_DetailGridBase::PerguntaSeGrava(const String& texto, TCloseAction& Action) {
    switch (MessageDlg(texto, mtConfirmation, mbYesNoCancel, 0)) {
        case mrYes: Grava(); break;
        case mrNo: Cancela(); break;
        // Cancel, or closing the dialog, returns caNone, which keeps the window open.
        default: Action = caNone; break;
    }
}

// ---------------------------------------------------------------- handlers

void TF_DetailGridBase::B_NovoClick(rtl::TComponent*) {
    // The save comes first, so a failed save raises before a new row replaces the one the user
    // typed.
    Grava();
    Novo();
    if (OnShow) OnShow(this);  // back to the first field
}

void TF_DetailGridBase::B_GravaClick(rtl::TComponent*) {
    Grava();
    // The window closes only after a successful save. A failure raises first, and the window stays
    // open.
    Close();
}

void TF_DetailGridBase::B_SairClick(rtl::TComponent*) { Close(); }
void TF_DetailGridBase::Novo1Click(rtl::TComponent*) { B_Novo->Click(); }
void TF_DetailGridBase::Grava1Click(rtl::TComponent*) { B_Grava->Click(); }
void TF_DetailGridBase::Sair1Click(rtl::TComponent*) { B_Sair->Click(); }

void TF_DetailGridBase::FormCreate(rtl::TComponent*) {
    // With these empty handlers in place, Grava and Exclui can call OnCommit without checking
    // whether it is set.
    OnCommit = [](bool) {};
    OnCancel = [] {};
}

void TF_DetailGridBase::FormActivate(rtl::TComponent*) {
    // SaveObjectsNow works only once. It is cleared after view-only mode is entered, so a later
    // activation of the window does not enter the mode again.
    if (!SaveObjectsNow) return;
    EntraSomenteLeitura();
    SaveObjectsNow = false;
}

void TF_DetailGridBase::FormKeyPress(rtl::TComponent*, Char& Key) { AvancaComEnter(*this, Key); }

bool DigitadoRecusado(const std::function<void()>& toma) {
    try {
        toma();
        return false;
    } catch (const rtl::EConvertError&) {
        // Only a conversion error counts as a refused value; any other exception goes on to the
        // caller.
        return true;
    }
}

void EntregaControleAtivo(TForm& form, bool qualquerControle) {
    TWinControl* ativo = form.ActiveControl();
    auto* edit = dynamic_cast<TDBEdit*>(ativo);
    // Nothing is done when the focused control is not a TDBEdit. The exception is when
    // QUALQUERCONTROLE asks for any control and some control has the focus.
    if (!edit && (!qualquerControle || !ativo)) return;
    TNotifyEvent saida;
    // The exit handler is detached, so clearing the active control does not run it. It is then
    // called directly, so an exception it raises reaches the caller and stops the save.
    if (edit) saida = std::exchange(edit->OnExit, nullptr);
    auto devolve = [&] {
        if (edit) edit->OnExit = saida;
        // The focus goes back only to a control that can take it.
        if (ativo->CanFocus()) ativo->SetFocus();
    };
    try {
        form.SetActiveControl(nullptr);
        if (saida) saida(edit);
    } catch (...) {
        devolve();
        throw;
    }
    devolve();
}

}  // namespace framework
