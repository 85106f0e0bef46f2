/*
 * Runs the column search over the statement the caller passes. Open wraps and opens it with no
 * order line and returns one column of the chosen row through Escolhe, and the search button
 * reruns it with the new WHERE line.
 */
#include "framework/C_PesquisaGlobal2.h"

namespace framework {

using namespace ui;

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

namespace {

const TF_PesquisaBase::TDesenho kDesenho{
    "F_PesquisaGlobal2", "B_Pesquisa", "&Pesquisar", nullptr, "&Pesquisar", "&Localizar", false, false};

}  // namespace

TF_PesquisaGlobal2::TF_PesquisaGlobal2(rtl::TComponent* owner)
    : TF_PesquisaColuna(owner, kDesenho, {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}) {
    Position = poScreenCenter;
    B_Pesquisa = BotaoPesquisa;
    B_Pesquisa->OnClick = [this](rtl::TComponent* s) { B_PesquisaClick(s); };
    OnShow = [this](rtl::TComponent* s) { FormShow(s); };
}

Variant TF_PesquisaGlobal2::Open(const String& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                 pgStyle Style, const db::TParams* Valores) {
    Prepara(SQL, DefaultField, DefaultOperator, Style, "", Valores);
    return Escolhe(ResultField);
}

void TF_PesquisaGlobal2::B_PesquisaClick(rtl::TComponent*) { Pesquisa(); }

void TF_PesquisaGlobal2::FormShow(rtl::TComponent*) {
    if (Word_Search->CanFocus()) Word_Search->SetFocus();
}

}  // namespace framework
