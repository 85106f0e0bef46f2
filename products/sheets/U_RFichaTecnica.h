#pragma once
// TF_RFichaTecnica: the technical sheet of a product in its five layouts.
// The main report serves the commercial, export, factory and research and
// development layouts, each showing its own sections; the fiscal report
// serves the fiscal layout. The window previews or prints each ticked
// layout in turn; gerarPDF writes one layout to a PDF file without showing
// the window.

#include "framework/C_Print_Form5.h"
#include "framework/NumEdit.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/stdctrls.h"

namespace products {

using rtl::String;
using rtl::Variant;

enum class TLayoutType { ltComercial, ltExportacao, ltFabrica, ltPD, ltFiscal };
using enum TLayoutType;

class TF_RFichaTecnica : public framework::TF_Print_Form5 {
public:
    explicit TF_RFichaTecnica(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_RFichaTecnica"; }

    ui::TPanel* pnlProduto;
    framework::TNumEdit* edtProduto;
    ui::TSpeedButton* btnProduto;
    ui::TLabel* txtProduto;
    ui::TPanel* pnlTipoRelatorio;
    ui::TCheckBox* ckbLayoutComercial;
    ui::TCheckBox* ckbLayoutExportacao;
    ui::TCheckBox* ckbLayoutFabrica;
    ui::TCheckBox* ckbLayoutPD;
    ui::TCheckBox* ckbLayoutFiscal;

    db::TQuery* Q_ProdutoPrincipal;
    db::TQuery* Q_Produto;
    db::TQuery* Q_DescricaoIdiomas;
    db::TQuery* Q_PadraoQualidade;
    db::TQuery* Q_PadraoMicrobiologico;
    db::TQuery* Q_InformacaoNutricional;
    db::TQuery* Q_ImagensProduto;
    db::TQuery* Q_ImagensEmbalagemPrimaria;
    db::TQuery* Q_ImagensEmbalagemSecundaria;
    db::TQuery* Q_EmbalagemPrimaria;
    db::TQuery* Q_EmbalagemSecundaria;
    db::TQuery* Q_Revisao;
    db::TQuery* Q_ProdutoFiscal;
    db::TQuery* Q_ProdutoFiscalLog;

    report::TReport* ppRelatorio;
    report::TReport* ppReportFiscal;

    Variant vSequencialProduto;
    String tipoRelatorio;

    void setSequencialProduto(const Variant& pSequencialProduto);
    void habilitaPesquisaProduto(bool ativar);
    // The layout as PDF in the user's private folder, "Produto" + the key +
    // ".pdf"; its full name.
    String gerarPDF(const Variant& pSequencialProduto, TLayoutType layout);
    // Rows of the text at pTamanhoLinha characters a row (a line break
    // starts a row, an empty line takes none) times pAlturaLinha.
    static float retornaTamanhoMemo(const String& pTexto, int pTamanhoLinha, double pAlturaLinha);
    // The user's private folder with its trailing separator; "" when it
    // cannot be had.
    static String RetornaPastaTemporaria();
    void PreparaRelatorio(const String& TipoRelatorio);

    void FormCreate(rtl::TComponent* Sender) override;
    void B_VisualizaClick(rtl::TComponent* Sender) override;
    void btnProdutoClick(rtl::TComponent* Sender);
    void edtProdutoExit(rtl::TComponent* Sender);
    void edtProdutoKeyDown(rtl::TComponent* Sender, ui::Word& Key, ui::TShiftState Shift);

private:
    struct TSecoes;
    void MontaRelatorio();
    void MontaRelatorioFiscal();
    // The report of the layout letter, its driving query reopened.
    report::TReport* AbreLayout(const String& letra);
    void CarregaLogotipo(report::TReportImage* imagem, bool& carregado);

    std::shared_ptr<TSecoes> secoes_;
    report::TReportImage* logoRelatorio_ = nullptr;
    report::TReportImage* logoFiscal_ = nullptr;
    report::TReportLabel* usuarioRelatorio_ = nullptr;
    report::TReportLabel* usuarioFiscal_ = nullptr;
    bool logoRelatorioCarregado_ = false;
    bool logoFiscalCarregado_ = false;
};

}  // namespace products
