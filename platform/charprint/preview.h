#pragma once
// The character printer's preview: the report's pages one at a time, as
// the printer prints them, with paging, zoom, "Imprimir" (the pages go to
// the printer the component prints to, as a direct print would) and
// "Fechar" (or Esc), which ends the preview whether or not it printed.

#include "platform/charprint/rdprint.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"

namespace charprint {

class TRDpreview : public ui::TForm {
public:
    TRDpreview(rtl::TComponent* owner, TRDprint& printer, const TRelatorio& relatorio);
    const char* ClassName() const override { return "TRDpreview"; }

    ui::TToolBar* BarraPreview;
    ui::TButton* B_Imprimir;
    ui::TButton* B_Fechar;
    ui::TButton* B_Primeira;
    ui::TButton* B_Anterior;
    ui::TButton* B_Proxima;
    ui::TButton* B_Ultima;
    ui::TLabel* L_Pagina;
    ui::TComboBox* ComboZoom;
    ui::TMemo* MemoPagina;

    // 1-based.
    int PaginaAtual() const { return pagina_; }
    void MostraPagina(int pagina);
    // How many times the pages went to the printer from here.
    int Impressoes() const { return impressoes_; }

private:
    void Imprime();
    void AplicaZoom();

    TRDprint& printer_;
    const TRelatorio& relatorio_;
    int pagina_ = 0;
    int impressoes_ = 0;
};

// Shows the preview modally; returns when the user closes it.
void MostraPreview(TRDprint& printer, const TRelatorio& relatorio);

}  // namespace charprint
