#pragma once
// What the two record-editing windows (TF_DetailGrid2 and TF_DetailGrid5)
// share: the bar and its menus, the user's rights, the openings for a new,
// changed or viewed record, the view-only mode, and the save and the delete,
// each one unit of work of the shared connection together with the
// subclass's OnCommit hook: a success commits, also a transaction that the
// caller had opened; a failure undoes only its own work and leaves the
// caller's transaction open with what it held.
//
// The query being edited is the caller's (a list window's query with cached
// updates and an update object); the window only borrows it for an opening.

#include <functional>
#include <optional>
#include <vector>

#include "framework/C_Global_Form5.h"
#include "platform/db/query.h"
#include "platform/db/updatesql.h"
#include "platform/ui/buttons.h"
#include "platform/ui/menus.h"

namespace framework {

using rtl::String;

// The state view-only mode took from one component (entry 0 keeps only the
// window's show handler).
struct TSavedObject {
    rtl::TComponent* SavedObject = nullptr;
    String SavedClass;
    bool Enabled = false;
    bool ReadOnly = false;
    ui::TNotifyEvent OnShow;
};
using TSavedObjects = std::vector<TSavedObject>;

// What the user reads when a save or a delete finds that another station
// changed its row since it was read (alterado) or deleted it (excluido).
struct TTextosConflito {
    String alterado;
    String excluido;
};
// For a record of any kind.
extern const TTextosConflito kConflitoRegistro;
// For a row typed in a grid, which shows again what is stored.
extern const TTextosConflito kConflitoLinha;

class TF_DetailGridBase : public TF_Global_Form5 {
public:
    const char* ClassName() const override { return "TF_DetailGridBase"; }

    // Entry 0 is the window's show handler, then one entry per control that
    // view-only mode changed; empty when nothing is saved.
    TSavedObjects SavedObjects;
    int SavedObjectsCount() const { return int(SavedObjects.size()); }
    // The next activation enters view-only mode (set by AlteraRegistro).
    bool SaveObjectsNow = false;
    db::TQuery* MainTable = nullptr;
    // Focused when the window shows; set by the subclass.
    ui::TWinControl* FirstTabField = nullptr;
    // The user's rights, read at each opening (true = denied).
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // Runs inside the save (false) or delete (true) transaction; raising
    // undoes the whole save or delete.
    std::function<void(bool)> OnCommit;
    // Runs inside the save's transaction between the post and the apply:
    // what the cached rows take from the stored ones, under the locks it
    // takes, is given there.
    std::function<void()> AntesAplicar;
    std::function<void()> OnCancel;
    // What a refused save or delete of this window's record says.
    TTextosConflito TextosConflito = kConflitoRegistro;

    ui::TSpeedButton* B_Novo;
    ui::TSpeedButton* B_Grava;
    ui::TSpeedButton* B_Sair;
    ui::TPopupMenu* PopupMenu1;
    ui::TMenuItem* Novo1;
    ui::TMenuItem* Grava1;
    ui::TMenuItem* N1;
    ui::TMenuItem* Sair1;
    // For the child grids of subclasses.
    ui::TPopupMenu* PopupMenu2;
    ui::TMenuItem* Adiciona1;
    ui::TMenuItem* Modifica1;
    ui::TMenuItem* Exclui1;

    // Each opening runs the window modally and leaves MTable out of edit
    // and insert state.
    void NovoRegistro(db::TQuery* MTable);
    // View-only, when the user may not change records.
    void AlteraRegistro(db::TQuery* MTable);
    // Saving disabled; MTable's state is not touched.
    void ConsultaRegistro(db::TQuery* MTable);

    // A new row in MainTable.
    virtual void Novo();
    void Altera();
    // Post, apply, OnCommit(false), commit (also the caller's transaction);
    // on any failure that work alone is undone, the row goes back into edit
    // state with the user's values still in the cache, and the exception
    // goes on.
    virtual void Grava();
    // Drops MainTable's cached changes.
    void Cancela();
    // The focused edit delivers its text and runs its exit check now.
    virtual void ExecutaOnExit() = 0;

    virtual void B_NovoClick(rtl::TComponent* Sender);
    virtual void B_GravaClick(rtl::TComponent* Sender);
    virtual void B_SairClick(rtl::TComponent* Sender);
    virtual void Novo1Click(rtl::TComponent* Sender);
    virtual void Grava1Click(rtl::TComponent* Sender);
    virtual void Sair1Click(rtl::TComponent* Sender);
    virtual void FormCreate(rtl::TComponent* Sender);
    virtual void FormShow(rtl::TComponent* Sender) = 0;
    virtual void FormActivate(rtl::TComponent* Sender);
    virtual void FormKeyPress(rtl::TComponent* Sender, ui::Char& Key);
    virtual void FormClose(rtl::TComponent* Sender, ui::TCloseAction& Action) = 0;

protected:
    // What the two windows do differently here.
    struct TVariante {
        const char* hintNovo;
        const char* hintGrava;
        const char* hintSair;
        ui::TShortCut modifica;
        // After a view: the four buttons and items get back the states they
        // had, rather than all being enabled.
        bool consultaDevolveEstados;
    };
    TF_DetailGridBase(rtl::TComponent* owner, const TVariante& variante);

    // The delete of MTable's current record when the user may delete and
    // RESPOSTA, asked only then, gives Yes.
    void Exclui(db::TQuery* MTable, const std::function<ui::TModalResult()>& resposta);
    // MainTable is in edit or insert state.
    bool Editando() const;
    // MainTable holds a change of the user's that the close would lose.
    bool HaAlteracao() const;
    // The three-button question of the close: Cancel keeps the window
    // open, Yes saves (a failure keeps it open too), No drops the changes.
    void PerguntaSeGrava(const String& texto, ui::TCloseAction& Action);
    void LePermissoes();
    // A save broke the unique index INDICE (a key another station took
    // since the window's check, say): a subclass that owns the index refuses
    // the save with its own message and a silent abort; otherwise the
    // database's error goes on.
    virtual void RecusaChaveRepetida(const String& /*indice*/) {}
    // Gives back what view-only mode took, and forgets it.
    void RestauraSalvos();
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

private:
    bool consultaDevolveEstados_;
    // A save was refused over another station's change: the caller's rows
    // are read again when the window closes.
    std::optional<db::ERecordChanged> releAoFechar_;
    void EntraSomenteLeitura();
    void Abre();
    // AplicaNaTransacao on MainTable.
    void NaTransacao(const std::function<void()>& trabalho, const std::function<void()>& desfaz);
};

// The save or delete of rows of TABELA's cache as one unit of work of its
// connection (RunCommitted): TRABALHO (post or delete, apply, hooks)
// commits, also a transaction that someone else opened; on a failure only
// its work is undone, DESFAZ (when given) puts the cache back and the
// exception goes on; on success the cache forgets the applied changes.
void AplicaNaTransacao(db::TDataSet* tabela, const std::function<void()>& trabalho,
                       const std::function<void()>& desfaz = {});

// A save or delete of TABELA refused because another station changed or
// deleted its row since it was read: TEXTOS tell the user which, and the
// rows of a deleted one are read again at once (the caller reads a changed
// one again when it is done with the user's values).
[[noreturn]] void RecusaConflito(db::TDataSet* tabela, const db::ERecordChanged& e, const TTextosConflito& textos);
// A row typed in TABELA's grid and refused so: the rows are read again
// whatever happened to it, and the user is told.
[[noreturn]] void RecusaConflitoLinha(db::TDataSet* tabela, const db::ERecordChanged& e);
// Reads TABELA's rows again, dropping its pending changes, and goes back
// to the row that E refused while it is there, else to the same position.
void LeDeNovo(db::TDataSet* tabela, const db::ERecordChanged& e);

// The user's rights in the current program (true = denied; NULL allows),
// read through a query owned by DONO.
void LeTriploPermissoes(rtl::TComponent* dono, bool& noInsert, bool& noUpdate, bool& noDelete);

// ExecutaOnExit of both windows: a focused TDBEdit's exit handler is taken
// off while the focus leaves (the edit writes its text into the field), then
// called on its own so that its refusal stops the save; the handler goes
// back and the control gets the focus again. QUALQUERCONTROLE: the focus is
// taken from (and given back to) any control, not only a TDBEdit.
void EntregaControleAtivo(ui::TForm& form, bool qualquerControle);

// Runs TOMA (what the focused control holds goes into the row) on closing a
// window, and says whether the control held a text its field refuses: that
// is typed all the same, so the window asks about it instead of keeping the
// user in (saving it is refused again, with its reason; not saving drops it).
bool DigitadoRecusado(const std::function<void()>& toma);

}  // namespace framework
