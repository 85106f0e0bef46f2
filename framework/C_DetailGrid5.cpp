/*
 * Sets up the base of the technical-sheet edit windows. The constructor gives TF_DetailGridBase
 * this window's captions and the plain Enter shortcut, and gives the window's TsiLang a
 * translation table holding the delete and close questions. The new, save and close paths each
 * call ExecutaOnExit first, so the focused control gives up the focus before the base class acts.
 * FormCreate records the active control, and FormShow later hands it the focus again.
 */
#include "framework/C_DetailGrid5.h"

#include "framework/U_Datamodule_Library.h"
#include "framework/U_OrdenaTitulo.h"
#include "platform/ui/dialogs.h"

namespace framework {

using namespace ui;

namespace {

// The table is a function-local static, built on the first call and kept until the program ends,
// so the pointer passed to SetTranslations stays valid for every window.
const i18n::TTranslationTable& Traducoes() {
    static const i18n::TTranslationTable tabela(
        {}, {{"IDS_0", {"Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?"}},
             {"IDS_1", {"Dados alterados. Deseja gravar o registro?", "Desea gravar el registro?", "Do you save record?"}}});
    return tabela;
}

}  // namespace

TF_DetailGrid5::TF_DetailGrid5(rtl::TComponent* owner)
    : TF_DetailGridBase(owner, TVariante{"Gravar e inserir um registro", "Gravar e fechar a tela", "Fechar a janela",
                                         ShortCut(VK_RETURN, {}), true}) {
    siLang_F_DetailGrid5 = new i18n::TsiLang(this);
    siLang_F_DetailGrid5->SetName("siLang_F_DetailGrid5");
    siLang_F_DetailGrid5->SetTranslations(&Traducoes());
    if (DataModule_Library) siLang_F_DetailGrid5->SetDispatcher(DataModule_Library->siLangDispatcher_Main);
}

void TF_DetailGrid5::ExcluiRegistro(db::TQuery* MTable, bool Pergunta, int Retorno) {
    Exclui(MTable, [&] {
        return Pergunta ? MessageDlg(siLang_F_DetailGrid5->GetText("IDS_0"), mtConfirmation, mbYesNo, 0) : Retorno;
    });
}

void TF_DetailGrid5::Novo() { TF_DetailGridBase::Novo(); }

void TF_DetailGrid5::Grava() { TF_DetailGridBase::Grava(); }

void TF_DetailGrid5::ExecutaOnExit() { EntregaControleAtivo(*this, true); }

void TF_DetailGrid5::CliqueTitulo(TColumn* Column) { OrdenaPorLinhas(Column); }

// The focus leaves the edited control first, so the text it holds reaches the record before the
// base starts a new one.
void TF_DetailGrid5::B_NovoClick(rtl::TComponent* Sender) {
    ExecutaOnExit();
    TF_DetailGridBase::B_NovoClick(Sender);
}

// The same order as for new: the focused control hands over its text before the base saves.
void TF_DetailGrid5::B_GravaClick(rtl::TComponent* Sender) {
    ExecutaOnExit();
    TF_DetailGridBase::B_GravaClick(Sender);
}

void TF_DetailGrid5::FormCreate(rtl::TComponent* Sender) {
    TF_DetailGridBase::FormCreate(Sender);
    // The control that is active at creation becomes the first field, so FormShow later focuses
    // the one the design made active.
    FirstTabField = ActiveControl();
}

void TF_DetailGrid5::FormShow(rtl::TComponent*) {
    if (FirstTabField && FirstTabField->CanFocus()) FirstTabField->SetFocus();
}

// A window without a main table, or one that may not update, closes without asking.
void TF_DetailGrid5::FormClose(rtl::TComponent*, TCloseAction& Action) {
    if (!MainTable || NO_Update) return;
    // A value that is refused while the exit step runs counts as a change, just as HaAlteracao
    // does, so the save question is asked.
    const bool recusado = Editando() && DigitadoRecusado([this] { ExecutaOnExit(); });
    if (recusado || HaAlteracao()) PerguntaSeGrava(siLang_F_DetailGrid5->GetText("IDS_1"), Action);
}

}  // namespace framework
