#include "framework/C_Consult_Form5.h"

#include "framework/U_OrdenaTitulo.h"

namespace framework {

using namespace ui;

TF_Consult_Form5::TF_Consult_Form5(rtl::TComponent* owner) : TF_Single_Form5(owner) {
    BorderIcons << biMaximize;
    B_Sair->Hint = "Fechar a janela";

    // The consultation's buttons come first on the bar, then the divider
    // and the close button.
    int esquerda = 0;
    B_Localiza = BotaoBarra("B_Localiza", "&Localizar", "Localiza um registro", esquerda);
    b_detalhe = BotaoBarra("b_detalhe", "&Detalhes", "Exibir detalhes do item selecionado", esquerda);
    b_imprime = BotaoBarra("b_imprime", "&Imprime", "Imprimir os dados da consulta", esquerda);
    b_grafico = BotaoBarra("b_grafico", "&Gráfico", "Exibir o gráfico da consulta", esquerda);
    b_grafico->SetVisible(false);
    Panel_Separator_1->Left = b_grafico->Left;  // the hidden chart button takes no room
    B_Sair->Left = Panel_Separator_1->Left + Panel_Separator_1->Width;
    B_Localiza->OnClick = [this](rtl::TComponent* sender) { B_LocalizaClick(sender); };

    PrintDialog1 = new TPrintDialog(this);
    PrintDialog1->SetName("PrintDialog1");
}

void TF_Consult_Form5::B_LocalizaClick(rtl::TComponent*) { SetActiveControl(nullptr); }

void TF_Consult_Form5::CliqueTitulo(TColumn* Column) { OrdenaPorLinhas(Column); }

}  // namespace framework
