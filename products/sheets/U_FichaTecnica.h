#pragma once
// TF_FichaTecnica ("Ficha Técnica"): the list of the technical sheets. It
// owns the sheet editor and opens it for new, changed and deleted sheets;
// it prints the sheets ticked in its grid, each with its products and its
// item structure with every component expanded; it opens the copy dialog
// and the bulk-maintenance window.
//
// The product window's technical-sheet tab makes one without showing it,
// narrowed to the product's sheet, to lend the editor its header query.

#include "framework/C_EntryGrid5.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/ui/buttons.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/cxgrid.h"
#include "platform/ui/extctrls.h"

namespace products {

using rtl::String;

class TF_FichaTecnicaDetalhe;

class TF_FichaTecnica : public framework::TF_EntryGrid5 {
public:
    explicit TF_FichaTecnica(rtl::TComponent* owner);
    ~TF_FichaTecnica() override;
    const char* ClassName() const override { return "TF_FichaTecnica"; }

    ui::TcxGrid* cxGridFichaTecnica;
    ui::TcxGridDBTableView* DBTVFichaTecnica;
    ui::TcxGridDBColumn* DBTVFichaTecnicaIMPRIMIR;
    ui::TPanel* pnlSelecao;
    ui::TSpeedButton* btnSelecionarTodos;
    ui::TSpeedButton* btnDesmarcarTodos;
    ui::TSpeedButton* btnInverterSelecao;
    ui::TProgressBar* ProgressBar1;
    ui::TSpeedButton* btnManutencao;

    // The print: the ticked sheets, the products of one, its items.
    db::TQuery* Q_Relatorio;
    db::TQuery* Q_RelatorioProdutos;
    db::TQuery* Q_RelatorioItens;
    report::TReport* ppReport1;

    // The editor, made with the list and freed with it.
    TF_FichaTecnicaDetalhe* FichaTecnicaDetalhe = nullptr;

    // The work-table rows of key 2 for the sheet: one per node of its item
    // tree (built by the editor), the node's item key and its level as
    // "0000" followed by its index in the tree.
    void FiltraItensTreeView(double vIdFichaTecnica);

    void B_NovoClick(rtl::TComponent* Sender);
    void B_AlteraClick(rtl::TComponent* Sender) override;
    void B_ExcluiClick(rtl::TComponent* Sender) override;
    void B_PrintClick(rtl::TComponent* Sender) override;
    // "&Copiar": the copy dialog.
    void B_Pesquisa_PrincipalClick(rtl::TComponent* Sender);
    void btnManutencaoClick(rtl::TComponent* Sender);

    void FormCreate(rtl::TComponent* Sender) override;
    void MainTableAfterOpen(db::TDataSet* DataSet) override;

private:
    void CriaRelatorio();
    report::TReportImage* logo_ = nullptr;
    bool logoCarregado_ = false;
};

extern TF_FichaTecnica* F_FichaTecnica;

// The three tick buttons under a grid: every record of DADOS, in order,
// gets 1, 0 or the opposite of its value in CAMPO, posted; the inversion
// leaves a record alone when its CHAVE equals the previous record's (the
// first is compared with 0), so consecutive rows of one sheet keep one
// value. The bar shows the index of the record just done. Nothing happens
// on an empty dataset. The tick is no column of a table: the dataset's
// rules before a post do not run for it, and it is never written.
enum class TMarcacao { mcTodos, mcNenhum, mcInverte };
void MarcaRegistros(db::TDataSet* dados, const String& campo, const String& chave, TMarcacao marcacao,
                    ui::TProgressBar* progresso);

// "Selecionar Todos", "Desmarcar Todos", "Inverter Seleção" and the bar
// inside PAI, acting on CAMPO of DADOS as above.
struct TBotoesMarcacao {
    ui::TSpeedButton* btnSelecionarTodos;
    ui::TSpeedButton* btnDesmarcarTodos;
    ui::TSpeedButton* btnInverterSelecao;
    ui::TProgressBar* ProgressBar1;
};
TBotoesMarcacao CriaBotoesMarcacao(ui::TForm* janela, ui::TWinControl* pai, db::TDataSet* dados, const String& campo,
                                   const String& chave);

// A read-only column of the view on FIELD.
ui::TcxGridDBColumn* ColunaFicha(ui::TcxGridDBTableView* vista, const char* campo, const char* titulo);
// The view's tick column on CAMPO ("1" ticked, "0" clear), the only
// editable one: the space bar flips the row's tick and posts it.
ui::TcxGridDBColumn* ColunaMarcacao(ui::TcxGridDBTableView* vista, const char* campo, const char* titulo);
// A button of the window inside PAI.
ui::TSpeedButton* BotaoFicha(ui::TForm* janela, ui::TWinControl* pai, const char* nome, const char* caption,
                             ui::TNotifyEvent clique);

}  // namespace products
