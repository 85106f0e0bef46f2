#include "framework/C_DetailGrid2.h"

#include "framework/U_Datamodule_Library.h"
#include "platform/ui/dialogs.h"

namespace framework {

using namespace ui;

TF_DetailGrid2::TF_DetailGrid2(rtl::TComponent* owner)
    : TF_DetailGridBase(owner, TVariante{"Grava e insere um novo registro", "Grava e fecha a tela", "Fechar a tela",
                                         ShortCut(VK_RETURN, {ssAlt}), false}) {
    siLang_F_DetailGrid2 = new i18n::TsiLang(this);
    siLang_F_DetailGrid2->SetName("siLang_F_DetailGrid2");
    if (DataModule_Library) siLang_F_DetailGrid2->SetDispatcher(DataModule_Library->siLangDispatcher_Main);
}

void TF_DetailGrid2::ExcluiRegistro(db::TQuery* MTable) {
    Exclui(MTable, [] { return MessageDlg("Deseja excluir registro?", mtConfirmation, mbYesNo, 0); });
}

void TF_DetailGrid2::Grava() {
    ExecutaOnExit();
    TF_DetailGridBase::Grava();
}

void TF_DetailGrid2::ExecutaOnExit() { EntregaControleAtivo(*this, false); }

void TF_DetailGrid2::FormCreate(rtl::TComponent* Sender) {
    TF_DetailGridBase::FormCreate(Sender);
    SavedObjects.clear();
}

void TF_DetailGrid2::FormShow(rtl::TComponent*) {
    try {
        if (FirstTabField && FirstTabField->Enabled() && FirstTabField->CanFocus()) FirstTabField->SetFocus();
    } catch (const rtl::Exception&) {
        // A field that cannot take the focus leaves it where the window puts it.
    }
}

void TF_DetailGrid2::FormClose(rtl::TComponent*, TCloseAction& Action) {
    if (!MainTable || NO_Update) return;
    // What the focused control holds counts as typed, so that a value
    // typed just before closing is never dropped without the question.
    const bool recusado = Editando() && DigitadoRecusado([this] { MainTable->UpdateRecord(); });
    if (recusado || HaAlteracao()) PerguntaSeGrava("Dados alterados. Deseja gravar o registro?", Action);
}

}  // namespace framework
