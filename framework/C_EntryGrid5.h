#pragma once
// TF_EntryGrid5: the base of the technical-sheet list. Its filter is the
// criteria-rows window TF_FiltroGlobal2, which rewrites the list's query
// itself; the rows of the last accepted filter are kept in memory and
// offered again. The bar follows the rows: change, delete and print need a
// current record. Texts follow the active language.

#include "framework/C_FiltroGlobal2.h"
#include "framework/U_EntryGrid.h"
#include "platform/db/datasource.h"
#include "platform/db/updatesql.h"
#include "platform/i18n/silang.h"

namespace framework {

class TF_EntryGrid5 : public TF_EntryGridBase {
public:
    explicit TF_EntryGrid5(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_EntryGrid5"; }

    db::TUpdateSQL* UPD_MainTable;
    db::TDataSource* DS_MainTable;
    // The remembered criteria rows, in memory only.
    db::TQuery* Q_Criterio_Filtro2;
    db::TUpdateSQL* Upd_Criterio;
    // IDS_0: the listing's title before the caption.
    i18n::TsiLang* siLang_F_EntryGrid5;
    // The filter window while it is open.
    TF_FiltroGlobal2* F_FiltroGlobal2 = nullptr;

    void Ativa_Desativa_Botoes();
    void CliqueTitulo(ui::TColumn* Column);
    void CliqueTituloCxGrid(ui::TcxGridDBTableView* pGrid, ui::TcxGridDBColumn* Column);

    void FormShow(rtl::TComponent* Sender) override;
    // Only keys that reach the window itself: Enter moves to the next
    // control, in a data grid to the next column.
    void FormKeyPress(rtl::TComponent* Sender, ui::Char& Key) override;
    virtual void FormClose(rtl::TComponent* Sender, ui::TCloseAction& Action);
    void B_FiltroClick(rtl::TComponent* Sender) override;
    void B_PrintClick(rtl::TComponent* Sender) override;
    // The focused edit delivers its text (and runs its exit handler).
    virtual void B_LocalizaClick(rtl::TComponent* Sender);
    virtual void MainTableAfterOpen(db::TDataSet* DataSet);
    virtual void MainTableAfterPost(db::TDataSet* DataSet);
    virtual void MainTableAfterDelete(db::TDataSet* DataSet);
};

// TARGET (a query of memory-only rows) holds SOURCE's rows, fields copied
// by position.
void CopiaRegistros(db::TQuery*& target, db::TQuery* source);

}  // namespace framework
