/*
 * Shows the inconsistency rows in a read-only grid, ordered by date and species, with a count in
 * the footer, and prints the same rows as a report. The constructor builds the bar, the query, the
 * grid and the report, then opens the query, so the grid and the report read one dataset.
 * FormCreate works out the company name and the period as strings. RelatorioBeforePrint copies
 * them into the report header each time the report prints, so they must be set before
 * B_ImprimeClick runs.
 */
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"

#include "framework/U_TOREL.h"

namespace framework {

using namespace ui;

// Starts null and nothing in this file assigns it.
TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(rtl::TComponent* owner)
    : TF_Single_Form5(owner) {
    SetName("F_ProcessarContabilizacaoInconsistencia");
    Caption = "Inconsistências Contábeis";
    BorderIcons = TBorderIcons{biSystemMenu, biMinimize, biMaximize};
    Width = 800;
    Height = 450;

    // The second separator copies the first one's width and starts where B_Sair ends, and the
    // print button starts where the separator ends. For example, B_Sair at Left 0 and Width 50
    // with a separator 8 wide puts B_Imprime at 58.
    Panel_Separator_2 = NewControl<TPanel>(this, ToolBar1, "Panel_Separator_2");
    Panel_Separator_2->BevelOuter = bvNone;
    Panel_Separator_2->Color = clWhite;
    Panel_Separator_2->Width = Panel_Separator_1->Width;
    Panel_Separator_2->Height = ToolBar1->ButtonHeight;
    Panel_Separator_2->Left = B_Sair->Left + B_Sair->Width;
    int esquerda = Panel_Separator_2->Left + Panel_Separator_2->Width;
    B_Imprime = BotaoBarra("B_Imprime", "&Imprime", "Imprimir o relatório", esquerda);
    B_Imprime->OnClick = [this](rtl::TComponent* sender) { B_ImprimeClick(sender); };

    Q_Inconsistencia = new db::TQuery(this);
    Q_Inconsistencia->SetName("Q_Inconsistencia");
    Q_Inconsistencia->DatabaseName = "Data_Base";
    // The substr yields a DESCRICAO column cut to 250 characters for the grid. The full
    // descricao_erro still arrives through i.*, and the report binds to it.
    for (const char* linha : {"select i.*,", "       substr(i.descricao_erro, 1, 250) descricao",
                              "  from torel_fis.inconsistencia_contabilizacao i", "order by i.data,",
                              "         i.especie", " "})
        Q_Inconsistencia->SQL.Add(linha);
    // Links the query to the grid's view. Neither holds rows of its own.
    DS_Inconsistencia = new db::TDataSource(this);
    DS_Inconsistencia->SetName("DS_Inconsistencia");
    DS_Inconsistencia->SetDataSet(Q_Inconsistencia);

    cxGrid1 = NewControl<TcxGrid>(this, this, "cxGrid1");
    cxGrid1->Align = alClient;
    cxGrid1->TabStop = true;
    // Editing, inserting and deleting are all off, so the grid only reads. The footer is turned on
    // to hold the count.
    cxGrid1DBTableView1 = new TcxGridDBTableView(this);
    cxGrid1DBTableView1->SetName("cxGrid1DBTableView1");
    cxGrid1DBTableView1->DataController.SetDataSource(DS_Inconsistencia);
    cxGrid1DBTableView1->OptionsData.Editing = false;
    cxGrid1DBTableView1->OptionsData.Inserting = false;
    cxGrid1DBTableView1->OptionsData.Deleting = false;
    cxGrid1DBTableView1->OptionsView.GroupByBox = false;
    cxGrid1DBTableView1->OptionsView.Footer = true;
    // The view shows nothing until it is attached to a level of the grid.
    cxGrid1->AddLevel()->SetGridView(cxGrid1DBTableView1);
    // Each field name must match a column of the query. The column's component name is the view's
    // name plus that field.
    auto coluna = [this](const char* campo, const char* titulo, int largura) {
        TcxGridDBColumn* c = cxGrid1DBTableView1->CreateColumn();
        c->SetName(String("cxGrid1DBTableView1") + campo);
        c->DataBinding.FieldName = campo;
        c->Caption = titulo;
        c->Width = largura;
        return c;
    };
    cxGrid1DBTableView1CODIGO_EMPRESA = coluna("CODIGO_EMPRESA", "Empresa", 60);
    cxGrid1DBTableView1DATA = coluna("DATA", "Data", 80);
    cxGrid1DBTableView1CHAVE = coluna("CHAVE", "Chave", 80);
    cxGrid1DBTableView1ESPECIE = coluna("ESPECIE", "Espécie", 90);
    cxGrid1DBTableView1DOCUMENTO = coluna("DOCUMENTO", "Documento", 100);
    cxGrid1DBTableView1DESCRICAO = coluna("DESCRICAO", "Descrição", 360);
    // Counts CODIGO_EMPRESA values across the rows and shows the result under the company column.
    TcxGridDBTableSummaryItem* total = cxGrid1DBTableView1->DataController.Summary.FooterSummaryItems.Add();
    total->Kind = skCount;
    total->FieldName = "CODIGO_EMPRESA";
    total->Column = cxGrid1DBTableView1CODIGO_EMPRESA;
    total->Format = "Total:,0";

    // The report is built before the query opens, and it uses Q_Inconsistencia as its dataset.
    // Opening the query here loads the rows when the window is made, not when it is shown.
    CriaRelatorio();
    Q_Inconsistencia->Open();
}

// Builds three bands. The page header holds the title, the company and period rows, the column
// captions and a rule. The detail band prints one line per row. The footer holds the system name,
// the date and time, and the page number.
void TF_ProcessarContabilizacaoInconsistencia::CriaRelatorio() {
    using namespace report;
    Relatorio = new TReport(this);
    Relatorio->SetName("Relatorio");
    Relatorio->ReportTitle = "Relação Inconsistências Contabilização";
    Relatorio->DataSet = Q_Inconsistencia;
    Relatorio->BeforePrint = [this](TReport* sender) { RelatorioBeforePrint(sender); };

    // Columns in listing units across the 718 of a portrait page.
    struct TColuna {
        const char* titulo;
        const char* campo;
        double esquerda, largura;
        TAlignment alinhamento;
    };
    // One table drives both the caption and the field of each column, so they share left and
    // width. For example, Descrição starts at 450 and is 268 wide, so it ends at 718, the page
    // width.
    const TColuna colunas[] = {
        {"Empresa", "CODIGO_EMPRESA", 0, 50, taRightJustify}, {"Data", "DATA", 60, 110, taLeftJustify},
        {"Chave", "CHAVE", 180, 70, taRightJustify},          {"Espécie", "ESPECIE", 260, 80, taLeftJustify},
        {"Documento", "DOCUMENTO", 350, 90, taLeftJustify},   {"Descrição", "DESCRICAO_ERRO", 450, 268, taLeftJustify},
    };

    TReportBand* cabecalho = Relatorio->AddBand(rbPageHeader, Px(96), "ppHeaderBand1");
    TReportLabel* titulo = cabecalho->AddLabel("Relação Inconsistências Contabilização", {0, 0, Px(718), Px(24)}, "ppLabel1");
    titulo->AutoSize = false;
    titulo->Alignment = taCenter;
    titulo->Font.Size = 14;
    titulo->Font.Bold = true;
    // A bold caption and, after it, the label that gets its value.
    auto rotulo = [&](const char* texto, double topo, const char* nomeRotulo, const char* nomeValor) {
        cabecalho->AddLabel(texto, {0, Px(topo), Px(60), Px(16)}, nomeRotulo)->Font.Bold = true;
        return cabecalho->AddLabel("", {Px(64), Px(topo), Px(654), Px(16)}, nomeValor);
    };
    // Each row's caption spans 0 to 60, and its value spans 64 to 718. The value labels start
    // empty and get their text in RelatorioBeforePrint.
    pplbEmpresa = rotulo("Empresa:", 32, "ppLabel2", "pplbEmpresa");
    pplbPeriodo = rotulo("Período:", 50, "ppLabel3", "pplbPeriodo");
    for (const TColuna& c : colunas) {
        // Captions sit at 72, below the period row (50 + 16 = 66) and above the rule at 90.
        TReportLabel* cab = cabecalho->AddLabel(c.titulo, {Px(c.esquerda), Px(72), Px(c.largura), Px(16)});
        cab->AutoSize = false;
        cab->Alignment = c.alinhamento;
        cab->Font.Bold = true;
    }
    cabecalho->AddShape({0, Px(90), Px(718), Px(4)})->Shape = stHorLine;

    TReportBand* detalhe = Relatorio->AddBand(rbDetail, Px(18), "ppDetailBand1");
    for (const TColuna& c : colunas) {
        const TBox caixa{Px(c.esquerda), Px(1), Px(c.largura), Px(16)};
        TReportText* texto = nullptr;
        // The description is the only column drawn through a memo fed by DataField. The other
        // columns are data texts with AutoSize off, so each keeps the width given in the table.
        if (String(c.campo) == "DESCRICAO_ERRO") {
            TReportMemo* memo = detalhe->AddMemo("", caixa);
            memo->DataField = c.campo;
            texto = memo;
        } else {
            TReportDBText* campo = detalhe->AddDataText(c.campo, caixa);
            campo->AutoSize = false;
            texto = campo;
        }
        texto->Alignment = c.alinhamento;
        texto->Font.Size = 8;
    }

    // The footer rule lies at the band's top, and the page number is right-aligned to end at 718.
    TReportBand* rodape = Relatorio->AddBand(rbPageFooter, Px(26), "ppFooterBand1");
    rodape->AddShape({0, 0, Px(718), Px(4)})->Shape = stHorLine;
    rodape->AddLabel("Torel - Sistemas Corporativos - RB", {0, Px(6), Px(300), Px(16)})->Font.Size = 8;
    rodape->AddLabel("Emissão:", {Px(380), Px(6), Px(60), Px(16)})->Font.Size = 8;
    rodape->AddSysData(sdDateTime, {Px(442), Px(6), Px(150), Px(16)})->Font.Size = 8;
    rodape->AddLabel("Pag.:", {Px(620), Px(6), Px(40), Px(16)})->Font.Size = 8;
    TReportSysData* pagina = rodape->AddSysData(sdPageNumber, {Px(662), Px(6), Px(56), Px(16)});
    pagina->Font.Size = 8;
    pagina->Alignment = taRightJustify;
}

// The base FormCreate runs first. The company name comes from the code of the current company.
void TF_ProcessarContabilizacaoInconsistencia::FormCreate(rtl::TComponent* Sender) {
    TF_Single_Form5::FormCreate(Sender);
    sEmpresaContabil = RetornaNomeEmpresa(RetornaEmpresa().AsDouble());
    // The server's date read twice, as the run's period of one day.
    sPeriodoContabil = rtl::DateToStr(DataHoraServidor());
    sPeriodoContabil += " a " + rtl::DateToStr(DataHoraServidor());
}

// Only hands over to the base form.
void TF_ProcessarContabilizacaoInconsistencia::FormShow(rtl::TComponent* Sender) { TF_Single_Form5::FormShow(Sender); }

// Company and period reach the printout through RelatorioBeforePrint, which the report calls
// before printing.
void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(rtl::TComponent*) { Relatorio->Print(); }

// Runs before every printing. If the strings were never filled, both header values print blank.
void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(report::TReport*) {
    pplbEmpresa->Caption = sEmpresaContabil;
    pplbPeriodo->Caption = sPeriodoContabil;
}

}  // namespace framework
