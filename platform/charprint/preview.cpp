/*
 * A modal form that shows a report's pages one at a time in a fixed-width memo. The constructor
 * builds a toolbar of buttons, a page label and a zoom list, and wires each control to
 * MostraPagina, AplicaZoom, Imprime or Close. MostraPagina keeps the current page within range and
 * updates the label and the enabled state of the buttons. Imprime goes through TRDprint::Print and
 * counts the prints that returned. MostraPreview creates the form, shows it modally and frees it
 * on both normal return and exception.
 */
#include "platform/charprint/preview.h"

#include <algorithm>

#include "platform/ui/paging.h"

namespace charprint {

using namespace ui;

namespace {

// The zoom list and the memo's type size at each entry.
struct TZoom {
    const char* Texto;
    int Tamanho;
};
// The combo's item index equals the array index, and AplicaZoom relies on that.
constexpr TZoom kZooms[] = {{"50%", 5}, {"75%", 8}, {"100%", 10}, {"125%", 12}, {"150%", 15}, {"200%", 20}};
// The index of "100%" in kZooms, used for both the combo's first selection and the memo's first
// type size.
constexpr int kZoomInicial = 2;  // "100%"

}  // namespace

TRDpreview::TRDpreview(rtl::TComponent* owner, TRDprint& printer, const TRelatorio& relatorio)
    : TForm(owner), printer_(printer), relatorio_(relatorio) {
    SetName("RDpreview");
    Caption = "Visualização";
    Position = poScreenCenter;
    WindowState = wsMaximized;
    Width = 1024;
    Height = 700;

    BarraPreview = NewControl<TToolBar>(this, this, "BarraPreview");
    BarraPreview->Align = alTop;
    BarraPreview->Height = 34;
    // A running left edge that advances by each control's width plus 4, with 12 more between
    // groups. B_Imprimir sits at 4 and B_Fechar at 88. B_Primeira sits at 184 and L_Pagina at 260.
    // ComboZoom ends up at 502.
    int esquerda = 4;
    // Captures esquerda by reference, so the order of calls below fixes the layout.
    auto botao = [&](const char* nome, const char* caption, const char* hint, int largura) {
        auto* b = NewControl<TButton>(this, BarraPreview, nome);
        b->Caption = caption;
        b->Hint = hint;
        b->ShowHint = true;
        b->Left = esquerda;
        b->Top = 4;
        b->Width = largura;
        b->Height = 26;
        esquerda += largura + 4;
        return b;
    };
    B_Imprimir = botao("B_Imprimir", "&Imprimir", "Enviar as páginas à impressora", 80);
    B_Fechar = botao("B_Fechar", "&Fechar", "Fechar a visualização", 80);
    B_Fechar->Cancel = true;  // Esc
    esquerda += 12;
    B_Primeira = botao("B_Primeira", "|<", "Primeira página", 34);
    B_Anterior = botao("B_Anterior", "<", "Página anterior", 34);
    L_Pagina = NewControl<TLabel>(this, BarraPreview, "L_Pagina");
    L_Pagina->Left = esquerda;
    L_Pagina->Top = 10;
    L_Pagina->Width = 110;
    L_Pagina->Alignment = taCenter;
    esquerda += L_Pagina->Width + 4;
    B_Proxima = botao("B_Proxima", ">", "Próxima página", 34);
    B_Ultima = botao("B_Ultima", ">|", "Última página", 34);
    esquerda += 12;
    auto* rotulo = NewControl<TLabel>(this, BarraPreview, "L_Zoom");
    rotulo->Caption = "Zoom";
    rotulo->Left = esquerda;
    rotulo->Top = 10;
    rotulo->Width = 36;
    esquerda += rotulo->Width + 4;
    ComboZoom = NewControl<TComboBox>(this, BarraPreview, "ComboZoom");
    ComboZoom->Style = csDropDownList;
    ComboZoom->Hint = "Zoom";
    ComboZoom->Left = esquerda;
    ComboZoom->Top = 6;
    ComboZoom->Width = 80;
    for (const auto& zoom : kZooms) ComboZoom->Items.Add(zoom.Texto);
    // OnChange is not wired until later, so the font size is set directly below rather than by
    // this selection.
    ComboZoom->SetItemIndex(kZoomInicial);

    MemoPagina = NewControl<TMemo>(this, this, "MemoPagina");
    MemoPagina->Align = alClient;
    MemoPagina->ReadOnly = true;
    MemoPagina->WordWrap = false;
    // The columns of the page line up as the printer prints them.
    MemoPagina->Font.Name = "Courier New";
    MemoPagina->Font.Size = kZooms[kZoomInicial].Tamanho;

    B_Imprimir->OnClick = [this](rtl::TComponent*) { Imprime(); };
    B_Fechar->OnClick = [this](rtl::TComponent*) { Close(); };
    B_Primeira->OnClick = [this](rtl::TComponent*) { MostraPagina(1); };
    B_Anterior->OnClick = [this](rtl::TComponent*) { MostraPagina(pagina_ - 1); };
    // pagina_ + 1 may pass the last page. MostraPagina runs it through PaginaMaisProxima with the
    // total, and the button is disabled there anyway.
    B_Proxima->OnClick = [this](rtl::TComponent*) { MostraPagina(pagina_ + 1); };
    B_Ultima->OnClick = [this](rtl::TComponent*) { MostraPagina(relatorio_.paginas); };
    ComboZoom->OnChange = [this](rtl::TComponent*) { AplicaZoom(); };
    // pagina_ starts at 0, so this first call always differs from it and loads page 1's text.
    MostraPagina(1);
    SetActiveControl(MemoPagina);
}

void TRDpreview::MostraPagina(int pagina) {
    // A report of zero pages is shown as one page.
    const int total = std::max(relatorio_.paginas, 1);
    pagina = PaginaMaisProxima(pagina, total);
    // The memo is refilled only when the page actually changes. The label and buttons are
    // refreshed on every call.
    if (pagina != pagina_) {
        String texto;
        for (const String& linha : relatorio_.Pagina(pagina)) texto += linha + "\n";
        MemoPagina->Lines.SetText(texto);
        pagina_ = pagina;
    }
    L_Pagina->Caption = LegendaDaPagina(pagina_, total);
    B_Primeira->SetEnabled(pagina_ > 1);
    B_Anterior->SetEnabled(pagina_ > 1);
    B_Proxima->SetEnabled(pagina_ < total);
    B_Ultima->SetEnabled(pagina_ < total);
}

// A print that fails says why (the error window) and leaves the preview
// open, so the user may try again or close.
void TRDpreview::Imprime() {
    // Print is a replaceable std::function. If it throws, the counter below is not raised.
    TRDprint::Print(printer_, relatorio_);
    ++impressoes_;
}

void TRDpreview::AplicaZoom() {
    const int i = ComboZoom->ItemIndex();
    // ItemIndex is -1 when nothing is selected, so the range check keeps the font unchanged then.
    if (i >= 0 && i < int(std::size(kZooms))) MemoPagina->Font.Size = kZooms[i].Tamanho;
}

void MostraPreview(TRDprint& printer, const TRelatorio& relatorio) {
    TRDpreview* preview = CreateForm<TRDpreview>(nullptr, printer, relatorio);
    try {
        // If ShowModal throws, the form is freed before the exception is rethrown. The normal path
        // frees it after the form closes.
        preview->ShowModal();
    } catch (...) {
        preview->Free();
        throw;
    }
    preview->Free();
}

}  // namespace charprint
