#pragma once
// TF_FiltroGlobal: the filter window of the older list windows. The user
// writes a criterion (a condition in SQL, helped by operator buttons that
// append comparisons for the chosen field) and chooses an order; OK wraps
// the list's initial statement with both, tests it on the database with a
// condition that returns no row, and hands it back in ResultCommand. The
// criterion is the user's own SQL: it runs only inside the wrapped SELECT,
// which goes to the server as one statement.
//
// The routines shared with TF_FiltroGlobal2 (how a value typed for a field
// becomes a literal, and how a built statement is tried on the database)
// are declared here as well.

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "framework/C_Filter.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/buttons.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"

namespace framework {

using rtl::String;
using rtl::Variant;

// --- values typed for a field

// The SQL string literal: between single quotes, inner ones doubled.
inline String LiteralTexto(const String& value) { return rtl::QuotedStr(value); }
// "TO_DATE('dd/mm/yyyy', 'DD-MM-YYYY')" for a real calendar date typed
// dd/mm/yyyy; otherwise the message "Data Inválida!" with FormatLine on the
// next line, and the silent abort.
String LiteralData(const String& value, const String& formatLine);
// The LIKE pattern of a typed value: 1 starting with it, 2 containing it,
// 3 ending with it.
String PadraoLike(int opcao, const String& valor);
// Whether a field compares as a date (its value is written by LiteralData).
bool CampoData(const db::TField& field);
// The refusal of a criterion, with the database's reason (error dialog).
void ErroNoFiltro(const String& motivo);

// A filter's statement tried on the database before the list gets it: its
// condition ends in "1 = 0", so it returns no row. TESTE runs it as a typed
// criterion (read-only, one statement), with the list's parameters set by
// PARAMETROS. The database's refusal, in the system's words; nothing when
// it accepts.
std::optional<String> TestaFiltro(db::TQuery& teste, const rtl::TStringList& comando,
                                  const std::function<void(db::TQuery&)>& parametros);

// One parameter of the list query: value, name, and the ordinal of its
// field type.
using TParametroFiltro = std::array<Variant, 3>;

class TF_FiltroGlobal : public ui::TForm, public TDialogToolBar {
public:
    explicit TF_FiltroGlobal(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_FiltroGlobal"; }

    ui::TSpeedButton* B_OK;
    ui::TSpeedButton* B_Cancela;

    ui::TPageControl* PageControl1;
    ui::TTabSheet* TabSheet1;  // Critério de Seleção
    ui::TLabel* Label1;
    ui::TListBox* ListFieldWhere;
    ui::TLabel* Label2;
    ui::TMemo* MemoWhere;
    ui::TSpeedButton* SpeedButton1;  // &Limpar
    ui::TSpeedButton* SpeedButton2;  // &Restaurar
    ui::TGroupBox* GroupBox1;        // Operadores
    ui::TSpeedButton* B_Igual;
    ui::TSpeedButton* B_Diferente;
    ui::TSpeedButton* B_Menor;
    ui::TSpeedButton* B_Maior;
    ui::TSpeedButton* B_MenorIgual;
    ui::TSpeedButton* B_MaiorIgual;
    ui::TSpeedButton* B_Iniciado;
    ui::TSpeedButton* B_Contendo;
    ui::TSpeedButton* B_Finalizado;
    ui::TSpeedButton* B_Periodo;
    ui::TSpeedButton* B_E;
    ui::TSpeedButton* B_OU;
    ui::TSpeedButton* B_AbreParenteses;
    ui::TSpeedButton* B_FechaParenteses;

    ui::TTabSheet* TabSheet2;  // Classificação
    ui::TLabel* Label3;
    ui::TListBox* ListFieldOrder;
    ui::TLabel* Label4;
    ui::TListBox* ListFieldOrderSelect;
    ui::TButton* B_adiciona;
    ui::TButton* B_Remove;
    ui::TCheckBox* ckDesc;

    db::TQuery* Query1;  // tests the built statement

    // What the caller presets and reads back.
    String ResultCommand;
    std::vector<TParametroFiltro> ParametersValues;  // empty when the query has none
    int ParametersCount = 0;
    String SQL_MAINTABLE;
    String CONDICAO_EXTRA;

    // MainTable is the list's open query. Hidden: builds and tests at once
    // (a refused statement shows its message and ends silently). Shown: the
    // built statement on OK, the query's own SQL text on cancel.
    String Filtro(db::TQuery& MainTable, bool Oculto);
    // One comparison of the selected field with a typed value.
    String Expressao(const String& titulo, const String& operador);
    // One LIKE of the selected field: 1 starting with, 2 containing, 3 ending with.
    String ExpressaoLike(int opcao);

    virtual void B_OKClick(rtl::TComponent* Sender);
    virtual void B_CancelaClick(rtl::TComponent* Sender);
    virtual void B_PeriodoClick(rtl::TComponent* Sender);
    virtual void B_adicionaClick(rtl::TComponent* Sender);
    virtual void B_RemoveClick(rtl::TComponent* Sender);

private:
    // Builds ResultCommand and tests it; a refusal ends silently.
    void MontaComando();
    String MontaOrderBy(const String& items);
    String FormataValor(const String& valor);
    // The field chosen in ListFieldWhere ("" when none).
    String CampoSelecionado() const;
    void Acrescenta(const String& text);

    db::TQuery* MTable = nullptr;
    String StrWhere;
};

}  // namespace framework
