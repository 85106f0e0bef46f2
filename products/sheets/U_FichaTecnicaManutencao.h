#pragma once
// TF_FichaTecnicaManutencao ("Manutenção Ficha Técnica"): one material or
// one component replaced by another in the items of the technical sheets
// the user ticks, all sheets in one unit of work. A component goes in only
// where the sheet's structure stays free of itself and the items' units
// are the component's own or among its conversions.

#include "framework/C_Form5.h"
#include "framework/NumEdit.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/db/updatesql.h"
#include "platform/ui/buttons.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/cxgrid.h"
#include "platform/ui/stdctrls.h"

namespace products {

using rtl::String;

class TF_FichaTecnicaManutencao : public framework::TF_Single_Form5 {
public:
    explicit TF_FichaTecnicaManutencao(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_FichaTecnicaManutencao"; }

    ui::TGroupBox* gbOrigem;
    ui::TRadioButton* rbComponente;
    ui::TRadioButton* rbMaterial;
    ui::TLabel* lblTipoOrigem;
    framework::TNumEdit* edtOrigem;
    ui::TSpeedButton* btnOrigem;
    ui::TLabel* lblDescricaoOrigem;
    ui::TLabel* lblTipoDestino;
    framework::TNumEdit* edtDestino;
    ui::TSpeedButton* btnDestino;
    ui::TLabel* lblDescricaoDestino;
    ui::TSpeedButton* btnLocalizar;
    ui::TcxGrid* cxGridFichas;
    ui::TcxGridDBTableView* DBTVFichas;
    ui::TcxGridDBColumn* DBTVFichasSELECIONADO;
    ui::TSpeedButton* btnSelecionarTodos;
    ui::TSpeedButton* btnDesmarcarTodos;
    ui::TSpeedButton* btnInverterSelecao;
    ui::TProgressBar* ProgressBar1;
    ui::TSpeedButton* btnConfirmar;

    // The sheets with an item of the origin, once per such item.
    db::TQuery* Q_Fichas;
    db::TDataSource* DS_Fichas;
    db::TUpdateSQL* UPD_Fichas;

    // The origin code the sheets were last located for.
    double vMaterialOrigemOld = 0;

    void rbComponenteClick(rtl::TComponent* Sender);
    void rbMaterialClick(rtl::TComponent* Sender);
    void btnOrigemClick(rtl::TComponent* Sender);
    void btnDestinoClick(rtl::TComponent* Sender);
    void edtOrigemExit(rtl::TComponent* Sender);
    void edtDestinoExit(rtl::TComponent* Sender);
    void btnLocalizarClick(rtl::TComponent* Sender);
    void btnConfirmarClick(rtl::TComponent* Sender);
    void FormShow(rtl::TComponent* Sender) override;

private:
    bool Componente() const { return rbComponente->Checked(); }
    void EscolheTipo(ui::TRadioButton* escolhido);
    // The search of the chosen kind into the code field, then its exit.
    void Pesquisa(framework::TNumEdit* campo);
    // The name or description of the code of the chosen kind; false when
    // there is none (after the warning, the code zeroed and LABEL cleared).
    bool Descreve(framework::TNumEdit* campo, ui::TLabel* rotulo);
    // The replacement in one sheet, after its checks.
    void Substitui(double ficha, const String& codigoFicha, double origem, double destino);
};

}  // namespace products
