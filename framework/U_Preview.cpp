/*
 * A maximized report preview built entirely in code. It holds a toolbar with exit and print, a
 * paging group, a zoom list, the viewer and a status line. VisualizaRelatorio creates the window,
 * Execute attaches the report and shows it modally, and the window is freed whether or not showing
 * throws. The viewer's page and status events keep the page box and the status label in step, and
 * the page box also takes the keys for scrolling and paging. The first entry into the page box
 * after each show calls PrintToDevices on the viewer once.
 */
#include "framework/U_Preview.h"

#include "platform/ui/application.h"

namespace framework {

using namespace ui;

namespace {

// The zoom list, in order, and what each entry does to the viewer: a zoom
// setting, or a percentage (0 for none).
struct TZoom {
    const char* Texto;
    TppZoomSetting Setting;
    int Percentual;
};
// Entry i matches combo item i, since the items are added in this order and AdrockComboBox1Change
// looks them up by ItemIndex. "Tamanho Normal" and "100%" both give 100 percent.
constexpr TZoom kZooms[] = {
    {"Largura da Página", zsPageWidth, 0}, {"Página Inteira", zsWholePage, 0}, {"Tamanho Normal", zsPercentage, 100},
    {"10%", zsPercentage, 10},            {"25%", zsPercentage, 25},          {"50%", zsPercentage, 50},
    {"75%", zsPercentage, 75},            {"100%", zsPercentage, 100},        {"150%", zsPercentage, 150},
};

// Scrolls a bar by a number of its increments.
void Rola(TViewerScrollBar& barra, int passos) { barra.SetPosition(barra.Position() + passos * barra.Increment); }

}  // namespace

TF_Preview::TF_Preview(rtl::TComponent* owner) : TForm(owner) {
    SetName("F_Preview");
    Caption = "Visualização";
    WindowState = wsMaximized;
    Position = poScreenCenter;
    Width = 1024;
    Height = 740;

    ToolBar1 = NewControl<TToolBar>(this, this, "ToolBar1");
    ToolBar1->Align = alTop;
    ToolBar1->ButtonWidth = 87;
    ToolBar1->ButtonHeight = 50;
    ToolBar1->ShowCaptions = true;
    ToolBar1->Flat = true;
    ToolBar1->Height = 54;
    // Running x position of the next control; the botao lambda captures it by reference and
    // advances it by each width.
    int esquerda = 0;
    auto botao = [&](TWinControl* pai, const char* nome, const char* caption, const char* hint, int largura) {
        auto* b = NewControl<TSpeedButton>(this, pai, nome);
        b->Caption = caption;
        b->Hint = hint;
        b->ShowHint = true;
        b->Flat = true;
        b->Left = esquerda;
        b->Width = largura;
        // Inside a group, under its title.
        b->Top = pai == ToolBar1 ? 0 : 20;
        b->Height = pai == ToolBar1 ? ToolBar1->ButtonHeight : 24;
        esquerda += largura;
        return b;
    };
    B_Sair = botao(ToolBar1, "B_Sair", "&Sair", "Fechar a janela", ToolBar1->ButtonWidth);
    B_Imprime = botao(ToolBar1, "B_Imprime", "&Imprime", "Imprimir o relatório", ToolBar1->ButtonWidth);
    ToolButton1 = NewControl<TBevel>(this, ToolBar1, "ToolButton1");
    ToolButton1->Left = esquerda;
    ToolButton1->Width = 8;
    ToolButton1->Height = ToolBar1->ButtonHeight;
    esquerda += ToolButton1->Width;

    GroupBox1 = NewControl<TGroupBox>(this, ToolBar1, "GroupBox1");
    GroupBox1->Caption = "Paginação";
    GroupBox1->Left = esquerda;
    // Four arrow buttons of 26, the 70-wide page box and 12 of margin: 186.
    GroupBox1->Width = 4 * 26 + 70 + 12;
    GroupBox1->Height = ToolBar1->ButtonHeight;
    // Restarts at 6 because the group's children are placed relative to the group, not the
    // toolbar.
    esquerda = 6;
    // Arrows where the buttons have their glyphs.
    SpeedButton3 = botao(GroupBox1, "SpeedButton3", "|<", "Primeira página", 26);
    SpeedButton4 = botao(GroupBox1, "SpeedButton4", "<", "Página anterior", 26);
    NumEdit1 = NewControl<TNumEdit>(this, GroupBox1, "NumEdit1");
    NumEdit1->Left = esquerda;
    NumEdit1->Top = 20;
    NumEdit1->Height = 22;
    NumEdit1->Width = 70;
    NumEdit1->SetAlignment(taCenter);
    NumEdit1->SetDecimals(0);
    NumEdit1->SetShowSeparator(true);
    NumEdit1->SetValue(1);
    NumEdit1->Hint = "Ir para a página ...";
    NumEdit1->ShowHint = true;
    esquerda += NumEdit1->Width;
    SpeedButton5 = botao(GroupBox1, "SpeedButton5", ">", "Próxima página", 26);
    SpeedButton6 = botao(GroupBox1, "SpeedButton6", ">|", "Última página", 26);

    GroupBox2 = NewControl<TGroupBox>(this, ToolBar1, "GroupBox2");
    GroupBox2->Caption = "Zoom";
    // Placed from the paging group's own bounds with a 4-pixel gap, not from esquerda, which now
    // holds positions inside the group.
    GroupBox2->Left = GroupBox1->Left + GroupBox1->Width + 4;
    GroupBox2->Width = 150;
    GroupBox2->Height = ToolBar1->ButtonHeight;
    AdrockComboBox1 = NewControl<TComboBox>(this, GroupBox2, "AdrockComboBox1");
    AdrockComboBox1->Style = csDropDownList;
    AdrockComboBox1->Hint = "Zoom";
    AdrockComboBox1->ShowHint = true;
    AdrockComboBox1->Left = 6;
    AdrockComboBox1->Top = 20;
    AdrockComboBox1->Width = 138;
    // The drop-down shows as many rows as there are zoom entries.
    AdrockComboBox1->DropDownCount = int(std::size(kZooms));
    for (const auto& zoom : kZooms) AdrockComboBox1->Items.Add(zoom.Texto);

    Panel1 = NewControl<TPanel>(this, this, "Panel1");
    Panel1->Align = alBottom;
    Panel1->Height = 20;
    Panel1->BevelOuter = bvLowered;
    L_Status = NewControl<TLabel>(this, Panel1, "L_Status");
    L_Status->Left = 6;
    L_Status->Top = 3;
    L_Status->Width = 400;

    ppViewer1 = NewControl<TppViewer>(this, this, "ppViewer1");
    ppViewer1->Align = alClient;
    ppViewer1->DeadSpace = 30;
    ppViewer1->PageColor = clWindow;
    ppViewer1->SetZoomSetting(zsPageWidth);
    ppViewer1->Width = Width - 8;
    ppViewer1->Height = Height - ToolBar1->Height - Panel1->Height - 30;

    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    auto item = [&](const char* nome, const char* caption, TShortCut atalho, std::function<void()> acao) {
        auto* i = new TMenuItem(this);
        i->SetName(nome);
        i->Caption = caption;
        i->ShortCut = atalho;
        // Separator items are given no click handler.
        if (acao) i->OnClick = [acao](rtl::TComponent*) { acao(); };
        PopupMenu1->Items()->Add(i);
        return i;
    };
    // Ctrl+P prints, the same as B_Imprime.
    Imprime1 = item("Imprime1", "Imprime", ShortCut('P', {ssCtrl}), [this] { ppViewer1->Print(); });
    item("N1", "-", scNone, nullptr);
    Irparapgina1 = item("Irparapgina1", "Ir para página ...", ShortCut('G', {ssCtrl}), [this] { NumEdit1->SetFocus(); });
    Zoom1 = item("Zoom1", "Zoom", ShortCut('Z', {ssCtrl}), [this] { AdrockComboBox1->SetFocus(); });
    item("N2", "-", scNone, nullptr);
    Sair1 = item("Sair1", "Sair", ShortCut(VK_ESCAPE, {}), [this] { Close(); });
    SetPopupMenu(PopupMenu1);

    SpeedButton3->OnClick = [this](rtl::TComponent*) { ppViewer1->FirstPage(); };
    SpeedButton4->OnClick = [this](rtl::TComponent*) { ppViewer1->PriorPage(); };
    SpeedButton5->OnClick = [this](rtl::TComponent*) { ppViewer1->NextPage(); };
    SpeedButton6->OnClick = [this](rtl::TComponent*) { ppViewer1->LastPage(); };
    B_Imprime->OnClick = [this](rtl::TComponent*) { ppViewer1->Print(); };
    B_Sair->OnClick = [this](rtl::TComponent*) { Close(); };
    NumEdit1->OnEnter = [this](rtl::TComponent* s) { NumEdit1Enter(s); };
    NumEdit1->OnExit = [this](rtl::TComponent* s) { NumEdit1Exit(s); };
    NumEdit1->OnKeyDown = [this](rtl::TComponent* s, Word& key, TShiftState shift) { NumEdit1KeyDown(s, key, shift); };
    AdrockComboBox1->OnChange = [this](rtl::TComponent* s) { AdrockComboBox1Change(s); };
    ppViewer1->OnPageChange = [this](rtl::TComponent* s) { ppViewer1PageChange(s); };
    ppViewer1->OnStatusChange = [this](rtl::TComponent* s) { ppViewer1StatusChange(s); };
    OnShow = [this](rtl::TComponent* s) { FormShow(s); };
}

// The report is attached before ShowModal; the call returns when the window closes.
void TF_Preview::Execute(report::TReport* Report) {
    ppViewer1->Report = Report;
    ShowModal();
}

// The window is freed on both paths; on failure the exception is rethrown after freeing.
void VisualizaRelatorio(report::TReport* Report) {
    TF_Preview* F_Preview = CreateForm<TF_Preview>(Application);
    try {
        F_Preview->Execute(Report);
    } catch (...) {
        F_Preview->Free();
        throw;
    }
    F_Preview->Free();
}

void TF_Preview::FormShow(rtl::TComponent*) {
    // Resetting on each show lets the first entry into the page box in this showing call
    // PrintToDevices again.
    Executed = false;
    AdrockComboBox1->SetItemIndex(0);
}

void TF_Preview::NumEdit1Enter(rtl::TComponent*) {
    if (Executed) return;
    // Executed set afterwards keeps this to one call per showing, unless PrintToDevices throws.
    ppViewer1->PrintToDevices();
    Executed = true;
}

// The box shows the page that is shown, also when the number typed was
// beyond the report's pages.
void TF_Preview::NumEdit1Exit(rtl::TComponent*) {
    // The typed value is truncated to an int page number.
    ppViewer1->GotoPage(int(NumEdit1->Value()));
    // With no page reported (0 or less) the typed number stays. Otherwise, if 99 was typed and the
    // viewer ends on page 5, the box is set to 5.
    if (ppViewer1->AbsolutePageNo() > 0 && int(NumEdit1->Value()) != ppViewer1->AbsolutePageNo())
        NumEdit1->SetValue(ppViewer1->AbsolutePageNo());
}

void TF_Preview::NumEdit1KeyDown(rtl::TComponent* Sender, Word& Key, TShiftState Shift) {
    TViewerScrollBar& v = ppViewer1->VertScrollBar;
    TViewerScrollBar& h = ppViewer1->HorzScrollBar;
    // The shift state must be Ctrl alone, so Ctrl+Shift+Home scrolls to the top rather than
    // jumping to the first page.
    const bool soCtrl = Shift == TShiftState{ssCtrl};
    switch (Key) {
        // Enter applies the typed page, as leaving the box does.
        case VK_RETURN: NumEdit1Exit(Sender); break;
        case VK_NEXT:
            // At the bottom of a page, PageDown turns to the next page and scrolls to its top;
            // elsewhere it scrolls 10 increments.
            if (v.Position() == v.Max()) {
                ppViewer1->NextPage();
                v.SetPosition(0);
            } else {
                Rola(v, 10);
            }
            break;
        case VK_PRIOR:
            // The mirror of PageDown: at the top, the previous page is shown from its bottom.
            if (v.Position() == 0) {
                ppViewer1->PriorPage();
                v.SetPosition(v.Max());
            } else {
                Rola(v, -10);
            }
            break;
        case VK_HOME:
            if (soCtrl) ppViewer1->FirstPage();
            else v.SetPosition(0);
            break;
        case VK_END:
            if (soCtrl) ppViewer1->LastPage();
            else v.SetPosition(v.Max());
            break;
        case VK_DOWN: Rola(v, 1); break;
        case VK_UP: Rola(v, -1); break;
        case VK_RIGHT: Rola(h, 1); break;
        case VK_LEFT: Rola(h, -1); break;
        default: break;
    }
}

void TF_Preview::AdrockComboBox1Change(rtl::TComponent*) {
    const int i = AdrockComboBox1->ItemIndex();
    // An ItemIndex of -1 or out of range changes no zoom, but focus still returns to the page box.
    if (i >= 0 && i < int(std::size(kZooms))) {
        // A zero percentage selects the zoom setting instead: index 0 gives page width, index 2
        // gives 100 percent.
        if (kZooms[i].Percentual) ppViewer1->SetZoomPercentage(kZooms[i].Percentual);
        else ppViewer1->SetZoomSetting(kZooms[i].Setting);
    }
    // Focus returns to the page box so that the paging keys keep working.
    NumEdit1->SetFocus();
}

// Keeps the box in step with pages turned by the buttons, keys or viewer.
void TF_Preview::ppViewer1PageChange(rtl::TComponent*) { NumEdit1->SetValue(ppViewer1->AbsolutePageNo()); }

void TF_Preview::ppViewer1StatusChange(rtl::TComponent*) { L_Status->Caption = ppViewer1->Status(); }

}  // namespace framework
