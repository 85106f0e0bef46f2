#pragma once
// The data-aware controls the technical-sheet windows are made of: a
// field with its label, a choice of codes, a flag stored as "1" or "0",
// and the search button beside a code field.

#include "platform/db/datasource.h"
#include "platform/ui/buttons.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/forms.h"

namespace products {

using rtl::String;

// The edit NOME of FIELD on DADOS inside PAI, after its label ("lbl_" NOME)
// that reads ROTULO and focuses it.
ui::TDBEdit* CampoFicha(ui::TForm* janela, ui::TWinControl* pai, db::TDataSource* dados, const char* nome,
                        const char* rotulo, const char* field);
// The choice NOME of FIELD: ITENS (one a line) store VALORES (one a line).
ui::TDBRadioGroup* EscolhaFicha(ui::TForm* janela, ui::TWinControl* pai, db::TDataSource* dados, const char* nome,
                                const char* caption, int colunas, const char* itens, const char* valores,
                                const char* field);
// The check box NOME of FIELD, ticked "1", clear "0".
ui::TDBCheckBox* MarcaFicha(ui::TForm* janela, ui::TWinControl* pai, db::TDataSource* dados, const char* nome,
                            const char* caption, const char* field);
// The search button beside a code field, clicked by F3 in the field while
// it is enabled.
ui::TSpeedButton* BotaoPesquisa(ui::TForm* janela, ui::TWinControl* pai, const char* nome, ui::TDBEdit* campo);

}  // namespace products
