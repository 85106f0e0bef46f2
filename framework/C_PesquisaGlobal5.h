#pragma once
// TF_PesquisaGlobal5: the shared search window over a statement that the
// caller passes, with an optional first order, the row identifier column
// kept out of sight, and a search that finds exactly one row accepting it
// at once.

#include "framework/C_PesquisaBase.h"

namespace framework {

class TF_PesquisaGlobal5 : public TF_PesquisaColuna {
public:
    explicit TF_PesquisaGlobal5(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_PesquisaGlobal5"; }

    ui::TSpeedButton* B_Localiza;

    // As TF_PesquisaGlobal2's Open (DEFAULTFIELD counts a ROWID column
    // too), the list first ordered by ORDERFIELD when it is not empty.
    Variant Open(const String& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                 const String& OrderField = "");

    virtual void B_LocalizaClick(rtl::TComponent* Sender);
    virtual void Word_SearchChange(rtl::TComponent* Sender);
    virtual void FormShow(rtl::TComponent* Sender);
    virtual void QueryAfterOpen(db::TDataSet* DataSet);
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;

}  // namespace framework
