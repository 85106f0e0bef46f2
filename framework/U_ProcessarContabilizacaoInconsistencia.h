#pragma once
// TF_ProcessarContabilizacaoInconsistencia: the accounting inconsistencies
// that a failed accounting run recorded, in a grid with their count, and
// their printable report. The error window makes it for one failure and
// releases it afterwards.

#include "framework/C_Form5.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/ui/cxgrid.h"

namespace framework {

using rtl::String;

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_ProcessarContabilizacaoInconsistencia"; }

    String sEmpresaContabil;
    String sPeriodoContabil;

    ui::TPanel* Panel_Separator_2;
    ui::TSpeedButton* B_Imprime;
    db::TQuery* Q_Inconsistencia;
    db::TDataSource* DS_Inconsistencia;
    ui::TcxGrid* cxGrid1;
    ui::TcxGridDBTableView* cxGrid1DBTableView1;
    ui::TcxGridDBColumn* cxGrid1DBTableView1CODIGO_EMPRESA;
    ui::TcxGridDBColumn* cxGrid1DBTableView1DATA;
    ui::TcxGridDBColumn* cxGrid1DBTableView1CHAVE;
    ui::TcxGridDBColumn* cxGrid1DBTableView1ESPECIE;
    ui::TcxGridDBColumn* cxGrid1DBTableView1DOCUMENTO;
    ui::TcxGridDBColumn* cxGrid1DBTableView1DESCRICAO;

    // The report over the grid's rows: the company and the period in its
    // header, one row per inconsistency with its whole description.
    report::TReport* Relatorio;
    report::TReportLabel* pplbEmpresa;
    report::TReportLabel* pplbPeriodo;

    void FormCreate(rtl::TComponent* Sender) override;
    void FormShow(rtl::TComponent* Sender) override;
    virtual void B_ImprimeClick(rtl::TComponent* Sender);
    virtual void RelatorioBeforePrint(report::TReport* Sender);

private:
    void CriaRelatorio();
};

extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;

}  // namespace framework
