/*
 * Checks that each form's TsiLang, joined to one shared TsiLangDispatcher, rewrites component
 * properties and looks up string ids whenever the dispatcher changes language. Language 1 is the
 * first column of the table, which matches the form's design texts, so switching back to it
 * restores the design. An empty entry falls back to the design text. The second test checks that
 * freeing either side first leaves the other working.
 */
#include <gtest/gtest.h>

#include "platform/i18n/silang.h"
#include "platform/ui/buttons.h"
#include "platform/ui/dbgrids.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"

using namespace ui;
using i18n::TsiLang;
using i18n::TsiLangDispatcher;

namespace {

// The translations of the window class, built once and shared by its windows.
const i18n::TTranslationTable& ListTexts() {
    // A function-local static is built on the first call and lives to the end of the process, so
    // the pointer each form's TsiLang keeps to it stays valid. The B_Removido row names a
    // component the form lacks, so a language switch has to skip it without failing.
    static const i18n::TTranslationTable table{
        {
            {"F_Lista", "Caption", {"Lista de produtos", "Lista de productos", "Product list"}},
            {"B_Novo", "Caption", {"&Novo", "&Nuevo", "&New"}},
            {"B_Novo", "Hint", {"Cria um novo registro", "", "Creates a record"}},
            {"Novo1", "Caption", {"&Novo", "&Nuevo", "&New"}},
            {"DBGrid1", "Columns[0].Title.Caption", {"Código", "", "Code"}},
            {"B_Removido", "Caption", {"Não existe", "No existe", "Missing"}},
        },
        {
            {"IDS_0", {"Listagem ", "Listado", "Report"}},
            {"IDS_1", {"Deseja excluir registro?", "", "Do you delete record?"}},
        }};
    // Every form receives the same table object, not a copy of it.
    return table;
}

// The form is built in code with design texts equal to the first column of the table, and the test
// compares these with what each language switch produces.
class TF_Lista : public TForm {
public:
    // The owner passed in frees the form and everything created with the form as owner, including
    // the TsiLang.
    TF_Lista(rtl::TComponent* owner, TsiLangDispatcher* dispatcher) : TForm(owner) {
        SetName("F_Lista");
        Caption = "Lista de produtos";
        B_Novo = NewControl<TSpeedButton>(this, this, "B_Novo");
        B_Novo->Caption = "&Novo";
        B_Novo->Hint = "Cria um novo registro";
        auto* menu = new TPopupMenu(this);
        Novo1 = new TMenuItem(this);
        Novo1->SetName("Novo1");
        Novo1->Caption = "&Novo";
        menu->Items()->Add(Novo1);
        DBGrid1 = NewControl<TDBGrid>(this, this, "DBGrid1");
        DBGrid1->Columns.Add()->Title.SetCaption("Código");
        // Last, once the components it translates exist.
        siLang = new TsiLang(this);
        // The table has to be set before the dispatcher is joined, so joining can apply the active
        // language at once; this is how a form made while English is active starts in English.
        siLang->SetTranslations(&ListTexts());
        siLang->SetDispatcher(dispatcher);
    }
    // Kept as public fields so the tests can read the translated properties directly.
    TSpeedButton* B_Novo;
    TMenuItem* Novo1;
    TDBGrid* DBGrid1;
    TsiLang* siLang;
};

}  // namespace

TEST(I18nTranslation, ALanguageSwitchTranslatesEveryWindowAndBackToOneRestoresTheDesign) {
    TsiLangDispatcher dispatcher;
    // The dispatcher reports three languages before any form has joined it.
    EXPECT_EQ(dispatcher.NumOfLanguages(), 3);
    rtl::TComponent owner1, owner2;
    // CreateForm gives the form to owner1, which frees it when the test ends.
    auto* a = CreateForm<TF_Lista>(&owner1, &dispatcher);

    // Language numbers start at 1, so 3 picks the third text of each entry.
    dispatcher.SetActiveLanguage(3);
    EXPECT_EQ(a->Caption, "Product list");
    EXPECT_EQ(a->B_Novo->Caption, "&New");
    EXPECT_EQ(a->B_Novo->Hint, "Creates a record");
    EXPECT_EQ(a->Novo1->Caption, "&New");
    EXPECT_EQ(a->DBGrid1->Columns[0]->Title.Caption(), "Code");
    // Besides component properties, GetText looks up the string section of the same table.
    EXPECT_EQ(a->siLang->GetText("IDS_0"), "Report");

    // A window made while the language is English starts in English.
    auto* b = CreateForm<TF_Lista>(&owner2, &dispatcher);
    EXPECT_EQ(b->B_Novo->Caption, "&New");

    // One call on the dispatcher reaches every joined form, a and b alike.
    dispatcher.SetActiveLanguage(2);
    for (TF_Lista* w : {a, b}) {
        EXPECT_EQ(w->B_Novo->Caption, "&Nuevo");
        EXPECT_EQ(w->B_Novo->Hint, "Cria um novo registro");  // no Spanish text: the design one
        EXPECT_EQ(w->DBGrid1->Columns[0]->Title.Caption(), "Código");
        // A string id with an empty Spanish entry also falls back to its first text.
        EXPECT_EQ(w->siLang->GetText("IDS_1"), "Deseja excluir registro?");
        EXPECT_EQ(w->siLang->GetText("IDS_0"), "Listado");
    }

    // Going back to language 1 restores each property to the value the constructor set.
    dispatcher.SetActiveLanguage(1);
    EXPECT_EQ(a->Caption, "Lista de produtos");
    EXPECT_EQ(a->B_Novo->Caption, "&Novo");
    EXPECT_EQ(b->Novo1->Caption, "&Novo");
    // The trailing blank of the stored text comes back unchanged.
    EXPECT_EQ(a->siLang->GetText("IDS_0"), "Listagem ");
    // An id missing from the table yields an empty string and no exception.
    EXPECT_EQ(a->siLang->GetText("IDS_9"), "");

    // Only 1 to NumOfLanguages is accepted; 4 raises EListError.
    EXPECT_THROW(dispatcher.SetActiveLanguage(4), rtl::EListError);
}

// Checks that freeing a form or the dispatcher first leaves the survivor working.
TEST(I18nTranslation, AWindowFreedBeforeItsDispatcherIsForgottenAndTheOtherWayRound) {
    rtl::TComponent owner;
    auto* dispatcher = new TsiLangDispatcher;
    auto* a = CreateForm<TF_Lista>(&owner, dispatcher);
    {
        // The form owned by other is freed when this block ends, so its TsiLang has to leave the
        // dispatcher; otherwise the switch below would reach freed memory.
        rtl::TComponent other;
        CreateForm<TF_Lista>(&other, dispatcher);
    }
    dispatcher->SetActiveLanguage(3);
    EXPECT_EQ(a->B_Novo->Caption, "&New");
    // Deleting the dispatcher clears the Dispatcher pointer of every TsiLang still joined to it.
    delete dispatcher;
    EXPECT_EQ(a->siLang->Dispatcher(), nullptr);
    // Without a dispatcher, a form still changes language through its own TsiLang.
    a->siLang->SetActiveLanguage(1);
    EXPECT_EQ(a->B_Novo->Caption, "&Novo");
}
