#include "framework/C_PesquisaGlobal5.h"

#include "framework/U_OrdenaTitulo.h"

namespace framework {

using namespace ui;

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace {

const TF_PesquisaBase::TDesenho kDesenho{
    "F_PesquisaGlobal5", "B_Localiza", "&Localizar", "Localiza um registro", "&Localizar", "Localizar", false, true};

bool EhRowId(const String& nome) { return rtl::UpperCase(nome) == "ROWID"; }

}  // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(rtl::TComponent* owner)
    : TF_PesquisaColuna(owner, kDesenho, kOperadoresLocalizar) {
    Position = poDesigned;
    B_Localiza = BotaoPesquisa;
    B_Localiza->SetEnabled(false);
    B_Localiza->OnClick = [this](rtl::TComponent* s) { B_LocalizaClick(s); };
    Word_Search->OnChange = [this](rtl::TComponent* s) { Word_SearchChange(s); };
    Query->AfterOpen = [this](db::TDataSet* d) { QueryAfterOpen(d); };
    OnShow = [this](rtl::TComponent* s) { FormShow(s); };
}

Variant TF_PesquisaGlobal5::Open(const String& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                 pgStyle Style, const String& OrderField) {
    const String ordem = rtl::Trim(OrderField);
    Prepara(SQL, DefaultField, DefaultOperator, Style, ordem.empty() ? String() : LinhaOrderBy(ordem));
    Tag = Style == pgWordSearch ? 1 : 0;
    if (Style == pgWordSearch) {
        // After the selection was made: DefaultField counts the row
        // identifier among the columns, and the chosen column stays chosen.
        const String escolhida = ComboBox1->Text();
        for (int i = ComboBox1->Items.Count(); i-- > 0;)
            if (EhRowId(ComboBox1->Items[i])) {
                ComboBox1->Items.Delete(i);
                break;
            }
        ComboBox1->SetItemIndex(EhRowId(escolhida) ? -1 : ComboBox1->Items.IndexOf(escolhida));
    }
    return Escolhe(ResultField);
}

void TF_PesquisaGlobal5::B_LocalizaClick(rtl::TComponent*) {
    Pesquisa();
    if (Query->IsEmpty()) return;
    // Two rows are enough to know the choice is still the user's: the first
    // one stays current and the rest of the action (moving the focus to the
    // list) is skipped.
    Query->First();
    Query->Next();
    if (!Query->Eof()) {
        Query->First();
        rtl::Abort();
    }
    Query->First();
    B_OK->Click();
}

void TF_PesquisaGlobal5::Word_SearchChange(rtl::TComponent*) { B_Localiza->SetEnabled(!Word_Search->Text().empty()); }

void TF_PesquisaGlobal5::FormShow(rtl::TComponent*) {
    if (Tag == 1) {
        Word_Search->SetFocus();
        Word_Search->SelectAll();
    } else {
        DBGrid1->SetFocus();
    }
}

void TF_PesquisaGlobal5::QueryAfterOpen(db::TDataSet*) {
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i)
        if (EhRowId(DBGrid1->Columns[i]->FieldName)) DBGrid1->Columns[i]->Visible = false;
}

}  // namespace framework
