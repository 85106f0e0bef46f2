#pragma once
// TF_PesquisaGlobal5Report: the shared search window that hands back a list
// of values. Like TF_PesquisaGlobal5 it wraps the caller's statement and
// searches it by column, operator and value, accepting a search with one
// hit at once; it can keep to the active or the inactive rows, and in
// multi-select mode the user ticks rows in the SEL column. The caller sets
// parametrosPesquisa before every Open: they go back to their defaults after
// each use.

#include <memory>

#include "framework/C_PesquisaBase.h"
#include "platform/db/updatesql.h"
#include "platform/ui/cxgrid.h"

namespace framework {

struct TParametrosPesquisa {
    String Sql;
    // The field whose values Open returns: counted from 1 over the
    // statement's fields, and over the fields after SEL in multi-select mode.
    Variant ResultField = 1;
    // Counted from 1 over the field list, which leaves out SEL and the
    // active flag.
    Variant DefaultField = 2;
    Variant DefaultOperator = 3;  // "Contendo"
    // The field holding 1 for an active row and 0 for an inactive one;
    // empty: a field named ATIVO when the statement has one.
    String nomeCampoAtivo;
    pgStyle Style = pgWordSearch;  // the word panel is always shown
    bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal5Report : public TF_PesquisaColuna {
public:
    explicit TF_PesquisaGlobal5Report(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_PesquisaGlobal5Report"; }

    TParametrosPesquisa parametrosPesquisa;

    ui::TSpeedButton* B_Localiza;
    ui::TPanel* pnlAtivo;
    ui::TCheckBox* chkAtivos;
    ui::TCheckBox* chkInativos;
    ui::TPanel* pnlMultiplasSelecao;
    ui::TSpeedButton* b_SelecionarTodos;
    ui::TSpeedButton* b_DesmarcarTodos;
    ui::TSpeedButton* b_InverterSelecao;
    ui::TcxGrid* cxGrid1;
    ui::TcxGridDBTableView* cxGrid1DBTableView1;
    // Made at every Open: the tick column, one column for every other
    // field, and the hidden column of the active flag.
    ui::TcxGridDBColumn* grdColunSelecionado = nullptr;
    ui::TcxGridDBColumn* grdAtivo = nullptr;
    db::TUpdateSQL* UPD_Query;

    // Shows the window over parametrosPesquisa. On OK a new list (the
    // caller's) with the chosen values as text: in multi-select mode those
    // of the ticked rows in the list's order, or the only row's whether
    // ticked or not; otherwise the current row's; none from an empty list.
    // Nullptr on cancel. A statement the window cannot show raises its
    // error. The parameters are reset afterwards in every case.
    std::unique_ptr<rtl::TStringList> Open();

    virtual void B_LocalizaClick(rtl::TComponent* Sender);
    virtual void Word_SearchChange(rtl::TComponent* Sender);
    virtual void cxGrid1DBTableView1DblClick(rtl::TComponent* Sender);
    virtual void b_SelecionarTodosClick(rtl::TComponent* Sender);
    virtual void b_DesmarcarTodosClick(rtl::TComponent* Sender);
    virtual void b_InverterSelecaoClick(rtl::TComponent* Sender);
    virtual void FormShow(rtl::TComponent* Sender);
    virtual void FormCloseQuery(rtl::TComponent* Sender, bool& CanClose);
    virtual void cxGrid1DBTableView1GetContentColors(ui::TcxGridDBTableView* Sender, int RecordIndex, bool Selected,
                                                     ui::TColor& TextColor, ui::TColor& Color);

private:
    void ResetaParametros();
    // The caller's statement wrapped, with the marker lines.
    void Embrulha(rtl::TStrings& sql) const;
    void MontaColunas();
    void PreparaLista();
    // The search: one hit clicks OK, several end silently (an abort) with
    // the first row current.
    void Localiza();
    // Sets SEL of every row to what NOVO makes of it, keeping the current row.
    void MarcaLinhas(String (*novo)(const String& atual));
    std::unique_ptr<rtl::TStringList> Escolhidos() const;
    bool multipla_ = false;
    // While the show sets the situation boxes, their clicks do not search.
    bool mostrando_ = false;
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

}  // namespace framework
