#pragma once
// The product window's rules on single fields: the hook-hanger tare, the
// piece-weight range, the standard weight and the shipping weight limits,
// the composed yield, the shipping list by composition, automatic
// addressing, the tax retention fields and the box conversion. Each is a
// click or exit handler of one control; several also run when the window
// is shown.

#include "platform/ui/buttons.h"
#include "products/detail/U_ProdutosDetalheRegras.h"

namespace products {

class TRegrasCampos : public rtl::TComponent {
public:
    explicit TRegrasCampos(IProdutosDetalhe& janela);
    const char* ClassName() const override { return "TRegrasCampos"; }

    // "Taras": the hook hanger and the boxes that re-apply its rule.
    ui::TDBCheckBox* dbCkGancheira;
    ui::TDBEdit* dbTaraGancheira;
    ui::TDBCheckBox* DBCheckBox13;
    ui::TDBCheckBox* chkUtilizaRecipienteIndustrial;
    // "Classificação de Peso por Peça".
    ui::TDBEdit* DBEdit15;
    ui::TDBEdit* DBEdit17;
    // "Peso".
    ui::TDBCheckBox* cbxPesoPadrao;
    ui::TDBRadioGroup* cxgTipoPeso;
    ui::TDBEdit* dbeVariacaoMin;
    ui::TDBEdit* dbeVariacaoMax;
    // "Expedição".
    ui::TDBCheckBox* chkValidarFaixaPeso;
    ui::TDBRadioGroup* rdgTipoLimitePeso;
    ui::TPanel* pnlMinMax;
    ui::TDBCheckBox* DBCheckBox1;
    // "Rendimento".
    ui::TDBCheckBox* dbCkRendComposto;
    // "Estocagem": the chamber and address fields are the code fields'.
    ui::TDBCheckBox* chkEnderecar;
    ui::TDBEdit* edtCamara;
    ui::TSpeedButton* btnCamara;
    ui::TDBEdit* edtEnderecoAlmoxarifado;
    ui::TSpeedButton* btnEnderecoAlmoxarifado;
    // "Faturamento".
    ui::TDBCheckBox* DBCheckBox4;
    ui::TDBCheckBox* DBCheckBox5;
    ui::TLabel* Label15;
    ui::TDBEdit* DBEdit10;
    ui::TLabel* Label17;
    ui::TDBEdit* DBEdit11;
    ui::TLabel* Label18;
    // "Composição".
    ui::TDBRadioGroup* AdrockDBRadioGroup3;

    // The tare of the hook hanger is typed only when one is used.
    void controlaTaraGancheira();
    void dbCkGancheiraClick(rtl::TComponent* Sender);
    void DBEdit15Exit(rtl::TComponent* Sender);
    void DBEdit17Exit(rtl::TComponent* Sender);
    void cbxPesoPadraoClick(rtl::TComponent* Sender);
    void cxgTipoPesoClick(rtl::TComponent* Sender);
    void chkValidarFaixaPesoClick(rtl::TComponent* Sender);
    void dbCkRendCompostoClick(rtl::TComponent* Sender);
    void DBCheckBox1Click(rtl::TComponent* Sender);
    void chkEnderecarClick(rtl::TComponent* Sender);
    void DBCheckBox4Click(rtl::TComponent* Sender);
    void AdrockDBRadioGroup3Click(rtl::TComponent* Sender);

private:
    db::TField* Coluna(const char* nome) const;
    // The piece-weight range refused: the user stays in EDIT.
    [[noreturn]] void RecusaPeso(ui::TDBEdit* edit, const char* texto);

    IProdutosDetalhe& janela_;
    // The composed-yield check is running.
    bool alterandoRendimentoComposicao = false;
};

}  // namespace products
