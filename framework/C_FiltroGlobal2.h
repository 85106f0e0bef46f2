#pragma once
// TF_FiltroGlobal2: the filter window of the newer list windows. The user
// fills rows of criteria (connector, field, operator word, one or two
// values); on OK the window rewrites the WHERE part of the list's query
// between its marker lines, tests it with a condition that returns no row
// and, when the database accepts it, reopens the list's query with it.
//
// Values are data, never SQL: each is written as a literal by the class of
// its field (a text quoted, a number parsed in the Brazilian format, a date
// parsed as dd/mm/yyyy); a value that does not parse is refused with its
// message and the list's query is left as it was.

#include <vector>

#include "framework/C_Filter.h"
#include "platform/db/query.h"
#include "platform/db/updatesql.h"
#include "platform/ui/buttons.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/forms.h"

namespace framework {

using rtl::String;
using rtl::Variant;

// The empty statement behind a grid of criteria rows (connector, field,
// operator, two values), edited in memory only.
extern const char* const SQL_CRITERIOS_FILTRO;

class TF_FiltroGlobal2 : public ui::TForm, public TDialogToolBar {
public:
    explicit TF_FiltroGlobal2(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_FiltroGlobal2"; }

    ui::TSpeedButton* B_OK;
    ui::TSpeedButton* B_Cancela;

    // The criteria rows, kept in memory only.
    db::TQuery* Q_Criterio;
    db::TUpdateSQL* Upd_Criterio;
    db::TDataSource* DS_Criterio;
    db::TStringField* Q_CriterioCONECTOR;
    db::TStringField* Q_CriterioCAMPO;
    db::TStringField* Q_CriterioOPERADOR;
    db::TStringField* Q_CriterioVALOR1;
    db::TStringField* Q_CriterioVALOR2;

    ui::TLabel* Label1;  // Critério de Seleção
    ui::TLabel* Label2;  // Campo
    ui::TLabel* Label3;  // Operador
    ui::TLabel* Label4;  // Valor
    ui::TDBCtrlGrid* DBCtrlGrid1;
    ui::TDBComboBox* DBComboBox3;  // CONECTOR
    ui::TDBComboBox* DBComboBox1;  // CAMPO
    ui::TDBComboBox* DBComboBox2;  // OPERADOR
    ui::TDBEdit* DBEdit1;          // VALOR1
    ui::TDBEdit* DBEdit2;          // VALOR2
    ui::TDBNavigator* DBNavigator1;

    db::TQuery* QryTeste;  // tests the rewritten statement

    // True once the filter is applied to the list's query.
    bool OK = false;

    // MTable is the list's open query; the caller has opened Q_Criterio and
    // put the remembered rows in it.
    void Filtro(db::TQuery& MTable);

    virtual void B_OKClick(rtl::TComponent* Sender);
    virtual void B_CancelaClick(rtl::TComponent* Sender);
    virtual void Q_CriterioAfterInsert(db::TDataSet* DataSet);
    virtual void DBComboBox2Change(rtl::TComponent* Sender);
    virtual void DBEdit1Click(rtl::TComponent* Sender);
    virtual void DBEdit2Click(rtl::TComponent* Sender);

private:
    // The list's statement with the criteria rows in place of its WHERE
    // part.
    struct TSQLFiltro {
        rtl::TStringList linhas;  // up to the criteria's last line
        rtl::TStringList ordem;   // the ORDER BY part, from its marker on
        int linhaWhere = -1;      // the "WHERE " line; -1 without criteria rows
    };
    // False when a row names a field the list's query lacks.
    bool MontaSQL(db::TQuery& MTable, TSQLFiltro& sql);
    // Whether the database accepts the statement (run so that it returns
    // no row).
    bool Testa(const TSQLFiltro& sql);
    String Operador() const;
    void AtribuiParametros(db::TQuery& query) const;

    std::vector<Variant> ParametersValues;
    String CampoDefault;
};

}  // namespace framework
