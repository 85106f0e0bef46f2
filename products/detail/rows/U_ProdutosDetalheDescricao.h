#pragma once
// TF_ProdutosDetalheDescricao: a product's description and ministry
// description in one language. A language written in Unicode keeps its
// texts as the hexadecimal digits of their UTF-16 code units, and its row
// shows "(UNICODE)" in their place; any other language keeps them as typed.

#include "framework/C_DetailGrid2.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/stdctrls.h"

namespace products {

class TF_ProdutosDetalheDescricao : public framework::TF_DetailGrid2 {
public:
    // DADOS: the detail window's data source of the rows.
    TF_ProdutosDetalheDescricao(rtl::TComponent* owner, db::TDataSource* dados);
    const char* ClassName() const override { return "TF_ProdutosDetalheDescricao"; }

    ui::TDBEdit* DBEdit2;  // ID_IDIOMA
    ui::TSpeedButton* b_idioma;
    ui::TDBText* DBText_Idioma;
    ui::TEdit* edtDescricao;
    ui::TEdit* edtDescricaoMinisterio;

    void FormShow(rtl::TComponent* Sender) override;
    // Sets the row's texts, then saves and closes; the texts themselves are
    // written inside the row's own transaction.
    void B_GravaClick(rtl::TComponent* Sender) override;
    void b_idiomaClick(rtl::TComponent* Sender);
    void DBEdit2Exit(rtl::TComponent* Sender);

private:
    // The typed language is written in Unicode.
    bool IdiomaUnicode() const;
    void GravaTextos(bool Exclusao);
};

extern TF_ProdutosDetalheDescricao* F_ProdutosDetalheDescricao;

}  // namespace products
