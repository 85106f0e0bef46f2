#pragma once
// The movement, receiving and shipping rules of the product window. A
// product is moved, received and shipped under one label regime; the
// production-movement type, the movement form and the classification force
// the receiving and shipping forms or leave only the choices that fit them.
// One routine applies the rules after every change, its twin sets the
// window's enabling when it is shown, and the handlers of the controls
// involved keep the label options in step.
//
// Rules change controls in any state but write the product row only while
// it is being edited or inserted; a box checked or an item chosen by a rule
// writes its column at once, so what the window shows is what is saved.

#include <type_traits>

#include "platform/db/query.h"
#include "platform/ui/dbcontrols.h"
#include "products/detail/I_ProdutosDetalhe.h"

namespace products {

// The product row is being edited or inserted.
bool ProdutoEditavel(const IProdutosDetalhe& janela);

// A control of the product window: the one of that name when the window
// already has it, else a new one on PAI, bound to COLUNA of the product row
// when one is given.
// An edit or combo box gets a label with the caption, when one is given.
template <class T>
T* ControleProduto(IProdutosDetalhe& janela, ui::TWinControl* pai, const char* nome, const char* caption,
                   const char* coluna = nullptr) {
    auto* controle = janela.Componente<T>(nome);
    const bool novo = !controle;
    if (novo) controle = ui::NewControl<T>(&janela.Janela(), pai, nome);
    if constexpr (std::is_base_of_v<ui::TFieldBinding, T>) {
        if (coluna && controle->DataField().empty()) {
            controle->SetDataSource(janela.Dados());
            controle->SetDataField(coluna);
        }
    }
    if constexpr (requires { controle->Caption = caption; }) {
        if (caption && controle->Caption.empty()) controle->Caption = caption;
    } else if constexpr (std::is_base_of_v<ui::TWinControl, T>) {
        if (!novo || !caption) return controle;
        auto* rotulo = ui::NewControl<ui::TLabel>(&janela.Janela(), pai, String("lbl_") + nome);
        rotulo->Caption = caption;
        rotulo->SetFocusControl(controle);
    }
    return controle;
}

// A check box storing "1" and "0" in COLUNA.
ui::TDBCheckBox* CaixaProduto(IProdutosDetalhe& janela, ui::TWinControl* pai, const char* nome,
                              const char* caption, const char* coluna);

// A radio group storing in COLUNA the value of the chosen item; ITENS pairs
// each value with its text.
ui::TDBRadioGroup* GrupoProduto(IProdutosDetalhe& janela, ui::TWinControl* pai, const char* nome,
                                const char* caption, const char* coluna,
                                std::initializer_list<std::pair<const char*, const char*>> itens);

// A rule's change of a bound control, while the row is editable: its
// column takes VALOR and the control follows, without running the
// control's own click handler (a rule's change is not the user's).
void GravaPelaRegra(const IProdutosDetalhe& janela, ui::TWinControl& controle, const String& valor);

class TRegrasMovimentacao : public rtl::TComponent {
public:
    explicit TRegrasMovimentacao(IProdutosDetalhe& janela);
    const char* ClassName() const override { return "TRegrasMovimentacao"; }

    // The classification and the stock ascertainment are the window's.
    ui::TDBRadioGroup* DBRGTipoClassificacao;
    ui::TDBLookupComboBox* DBLookupComboBoxmoviment;
    ui::TDBRadioGroup* grbMovimentacaoProduto;
    ui::TDBRadioGroup* rgFormaRecebimento;
    ui::TDBRadioGroup* rgFormaExpedicao;
    ui::TDBLookupComboBox* comboCodigoBarras;
    ui::TDBLookupComboBox* comboSugestaoManual;
    ui::TDBCheckBox* cbPaletizacaoObrigatoria;
    ui::TDBCheckBox* cbImprimirEtiquetaProduto;
    ui::TDBCheckBox* cbCompletarDadosEtqAposRecepcao;
    ui::TDBRadioGroup* rgApuracaoExpedicao;
    ui::TDBLookupComboBox* cmbTipoPeca;
    ui::TDBCheckBox* DBCheckBox10;
    ui::TDBRadioGroup* cxDBRadioGroupFormaPadrao;
    ui::TDBCheckBox* chkMultiplasEtiquetas;
    ui::TDBCheckBox* chkMultiplasEtiquetasImrprime;
    // The fixed lists of the combos.
    db::TQuery* Q_movimentacao;
    db::TQuery* Q_TipoPeca;
    db::TQuery* Q_SugestaoRegraSaidaManual;

    // Reads the fixed lists again (when the window is shown).
    void AbreListas();
    // The rules after a change, writing the forced values.
    void aplicaRegrasMovimentacao();
    // The enabling when the window is shown; no column is written.
    void inicializaRegrasMovimentacao();
    // The movement form is chosen only for automatic movement.
    void controlaFormaMovimentacao();
    void controlaPedidoManual();
    void controlaMultiplasEtiquetas();

    void DBLookupComboBoxmovimentCloseUp(rtl::TComponent* Sender);
    void grbMovimentacaoProdutoPropertiesEditValueChanged(rtl::TComponent* Sender);
    void DBRGTipoClassificacaoPropertiesChange(rtl::TComponent* Sender);
    void rgFormaRecebimentoPropertiesChange(rtl::TComponent* Sender);
    void rgFormaExpedicaoPropertiesChange(rtl::TComponent* Sender);
    void cbPaletizacaoObrigatoriaClick(rtl::TComponent* Sender);
    void rgApuracaoExpedicaoClick(rtl::TComponent* Sender);
    void pgMovimentacaoChange(rtl::TComponent* Sender);
    void comboCodigoBarrasPropertiesInitPopup(rtl::TComponent* Sender);
    void chkMultiplasEtiquetasClick(rtl::TComponent* Sender);

private:
    // The case table shared by both entry points; INICIAL: the window is
    // being shown, so nothing is written and only the enabling is set.
    void Regras(bool inicial);
    // Both forms and both combos disabled.
    void TravaFormas();
    // The combos follow the shipping form.
    void Combos();
    // The combos, and receiving by pallet label makes palletization
    // mandatory.
    void Fecho();
    void Item(ui::TDBRadioGroup* grupo, const char* valor, bool habilitado);
    // The rules enable a control only where the lock and the permission
    // modes let the user edit (HabilitaPelaRegra).
    void Habilita(ui::TControl* controle, bool habilitado);
    // A rule's choice or check (see GravaPelaRegra); nothing while the
    // window is being shown.
    void Escolhe(ui::TDBRadioGroup* grupo, const char* valor);
    void Marca(ui::TDBCheckBox* caixa, bool marcada);
    // Unchecked and disabled.
    void Desliga(ui::TDBCheckBox* caixa);
    // Palletization checked and disabled.
    void ExigePaletizacao();
    void RecarregaPadroes();
    String Coluna(const char* nome) const;
    bool Tendal() const;
    String FormaMovimentacao() const { return grbMovimentacaoProduto->Value(); }
    String Recebimento() const { return rgFormaRecebimento->Value(); }
    String Expedicao() const { return rgFormaExpedicao->Value(); }

    IProdutosDetalhe& janela_;
    bool inicial_ = false;
};

}  // namespace products
