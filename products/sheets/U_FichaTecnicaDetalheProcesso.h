#pragma once
// TF_FichaTecnicaDetalheProcesso ("Detalhes Processo"): one production
// process of a technical sheet, its order and how production groups it.
// It edits the sheet editor's process rows.

#include "framework/C_DetailGrid5.h"
#include "platform/db/datasource.h"
#include "platform/ui/buttons.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/stdctrls.h"

namespace products {

class TF_FichaTecnicaDetalheProcesso : public framework::TF_DetailGrid5 {
public:
    TF_FichaTecnicaDetalheProcesso(rtl::TComponent* owner, db::TDataSource* processos);
    const char* ClassName() const override { return "TF_FichaTecnicaDetalheProcesso"; }

    ui::TDBEdit* edtProcesso;
    ui::TSpeedButton* btnProcesso;
    ui::TDBText* txtProcesso;
    ui::TDBEdit* edtOrdem;
    ui::TGroupBox* gbOpcoes;
    ui::TDBCheckBox* chkAgruparOrdemProducao;
    ui::TDBCheckBox* chkAgruparComponente;
    ui::TDBCheckBox* chkAgruparCor;
    ui::TDBCheckBox* chkExibirMateriaPrima;

    void FormCreate(rtl::TComponent* Sender) override;
};

// The process search of a row with ID_PROCESSO (an item or a process
// line): the chosen key goes into the row, and its description follows.
void PesquisaProcesso(db::TDataSet* linha, ui::TWinControl* campo);
// DESCRICAO_PROCESSO of the row from its ID_PROCESSO.
void AtualizaDescricaoProcesso(db::TDataSet* linha);

}  // namespace products
