#pragma once
// What the shared search windows have in common: the list over a query on
// "Data_Base", the word panel, OK and cancel, their menus, and the choice
// handed back as a Variant (Null when the user cancelled). The column
// search (field, operator, value and case mode over a wrapped statement)
// is shared by TF_PesquisaGlobal2, TF_PesquisaGlobal5 and the multi-select
// TF_PesquisaGlobal5Report, which differ in their operator lists, their
// lists and in what a search does once it has run.

#include <vector>

#include "framework/C_Global_Form5.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/buttons.h"
#include "platform/ui/dbgrids.h"
#include "platform/ui/menus.h"
#include "platform/ui/stdctrls.h"

namespace framework {

using rtl::String;
using rtl::Variant;

// The style argument of the search windows' Open.
enum pgStyle { pgSingle, pgWordSearch };

// The comparison text for an operator and a value: the value trimmed and
// written as an SQL string literal (inner single quotes doubled), so it
// never leaves the literal. "Contendo", "Iniciado" and "Finalizado" are
// LIKE patterns; any other operator stands before the literal. Ends with
// a blank.
String Predicado(const String& operador, const String& valor);

// The operators of the windows whose search button is "&Localizar", in
// their order.
extern const std::vector<const char*> kOperadoresLocalizar;

// The base statement wrapped for searching and sorting: "SELECT * FROM ("
// (or ABRE), the statement, ")" (or FECHA), then the WHERE and ORDER BY
// marker lines.
void EmbrulhaSQL(rtl::TStrings& sql, const String& base, const char* abre = "SELECT * FROM (",
                 const char* fecha = ")");

// Puts LINHAWHERE right after the WHERE marker, in place of any condition
// that an earlier search left there; the ORDER BY marker and what follows
// it stay.
void TrocaClausulaWhere(rtl::TStrings& sql, const String& linhaWhere);

class TF_PesquisaBase : public TF_Global_Form5 {
public:
    ui::TSpeedButton* B_OK;
    ui::TSpeedButton* B_Cancela;
    ui::TSpeedButton* B_Tabela;
    db::TQuery* Query;
    db::TDataSource* DataSource1;
    ui::TDBGrid* DBGrid1;
    ui::TPanel* Panel1;
    ui::TEdit* Word_Search;
    // The list's menu: search (F3), OK (Enter), cancel (Esc).
    ui::TPopupMenu* PopupMenu1;
    ui::TMenuItem* Pesquisar1;
    ui::TMenuItem* OK1;
    ui::TMenuItem* Cancela1;
    // The word panel's menu: Enter searches and moves on to the list.
    ui::TPopupMenu* PopupMenu2;
    ui::TMenuItem* Localizar1;

    virtual void B_OKClick(rtl::TComponent* Sender);
    virtual void B_CancelaClick(rtl::TComponent* Sender);
    virtual void DBGrid1DblClick(rtl::TComponent* Sender);

    // What tells the three windows' bars and menus apart.
    struct TDesenho {
        const char* nome;           // the window's component name
        const char* botaoPesquisa;  // the search button: name, caption, hint
        const char* captionPesquisa;
        const char* hintPesquisa;
        const char* menuPesquisa;   // caption of the F3 item
        const char* menuLocalizar;  // caption of the word panel's Enter item
        bool menuNaGrade;           // the list's menu on the grid (else on the window)
        bool menuNoTexto;           // the word panel's menu on the word box (else on the panel)
        bool gradeDoPacote = false; // the window makes its own list, of the grid pack (no DBGrid1)
    };

protected:
    TF_PesquisaBase(rtl::TComponent* owner, const TDesenho& desenho);

    // The search button (B_Pesquisa or B_Localiza), clicked by the menus.
    ui::TSpeedButton* BotaoPesquisa;
    // The list the word panel's Enter moves on to (DBGrid1 unless the
    // window makes its own).
    ui::TWinControl* Lista = nullptr;
    // Shows or hides the word panel with the search button and the F3 item.
    void MostraPainel(bool mostra);
    // Runs the window modally. On OK: the value of column RESULTFIELD
    // (1-based) of the current row, and, when VALORES is given, the values
    // of every column; Null on cancel and on an empty list. The query is
    // closed afterwards either way.
    Variant Escolhe(int resultField, std::vector<Variant>* valores = nullptr);
};

// The search by one column: TF_PesquisaGlobal2 and TF_PesquisaGlobal5.
class TF_PesquisaColuna : public TF_PesquisaBase {
public:
    ui::TComboBox* ComboBox1;  // the result's columns
    ui::TComboBox* ComboBox2;  // the operators
    ui::TRadioButton* RadioMaiuscula;
    ui::TRadioButton* RadioMinuscula;
    ui::TRadioButton* RadioIdentico;

    String Predicado(const String& operador, const String& valor) const;
    // Orders the list by the clicked column (ascending, every time).
    virtual void DBGrid1TitleClick(ui::TColumn* Column);

protected:
    TF_PesquisaColuna(rtl::TComponent* owner, const TDesenho& desenho, const std::vector<const char*>& operadores);

    // "WHERE " and the comparison of the chosen column, operator, case mode
    // and typed text.
    String LinhaWhere() const;
    // Wraps and opens the statement (ORDERBY, when given, as the order
    // line, VALORES, when given, the values of its bound parameters) and
    // prepares the word panel for STYLE.
    void Prepara(const String& sql, int defaultField, int defaultOperator, pgStyle style, const String& orderBy,
                 const db::TParams* valores = nullptr);
    // The WHERE line replaces the previous one, and the query opens again.
    void Pesquisa();
};

}  // namespace framework
