#pragma once
// TF_PesquisaGlobal2: the shared search window over a statement that the
// caller passes. The user filters the list by one column, one operator and
// one value, and orders it by a title click; Open hands back one column of
// the chosen row.

#include "framework/C_PesquisaBase.h"

namespace framework {

class TF_PesquisaGlobal2 : public TF_PesquisaColuna {
public:
    explicit TF_PesquisaGlobal2(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_PesquisaGlobal2"; }

    ui::TSpeedButton* B_Pesquisa;

    // The value of column RESULTFIELD (1-based) of the chosen row; Null when
    // the user cancelled. DEFAULTFIELD and DEFAULTOPERATOR (1-based) are
    // the column and the operator the word panel starts with. VALORES: the
    // values of the statement's bound parameters, by name.
    Variant Open(const String& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                 const db::TParams* Valores = nullptr);

    virtual void B_PesquisaClick(rtl::TComponent* Sender);
    virtual void FormShow(rtl::TComponent* Sender);
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;

}  // namespace framework
