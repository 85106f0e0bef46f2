#pragma once
// Windows of the framework over real queries, as the product registry's are
// built: a record window on torel.teste_detalhe, a list on the same table,
// and a window whose button raises, with the error window handling it.

#include <gtest/gtest.h>

#include "framework/C_DetailGrid5.h"
#include "framework/C_EntryGrid2.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrids.h"
#include "platform/ui/stdctrls.h"
#include "tests/support/testdb.h"

namespace windowtest {

using rtl::String;

class TF_Detalhe : public framework::TF_DetailGrid5 {
public:
    TF_Detalhe(rtl::TComponent* owner, db::TQuery* tabela);
    const char* ClassName() const override { return "TF_Detalhe"; }
    void FormCreate(rtl::TComponent* sender) override;

    db::TDataSource* DS;
    ui::TLabel* Label_Descricao;
    ui::TDBEdit* DBEdit_Descricao;
    ui::TLabel* Label_Quantidade;
    ui::TDBEdit* DBEdit_Quantidade;
};

class TF_Lista : public framework::TF_EntryGrid2 {
public:
    explicit TF_Lista(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_Lista"; }
    void FormShow(rtl::TComponent* sender) override;

    db::TQuery* Q;
    db::TDataSource* DS2;
    ui::TDBGrid* DBGrid1;
};

// A window whose button runs what the test gives it.
class TF_Origem : public ui::TForm {
public:
    explicit TF_Origem(rtl::TComponent* owner);
    const char* ClassName() const override { return "TF_Origem"; }
    ui::TButton* Button1;
    std::function<void()> Acao;
};

class WindowsFixture {
public:
    WindowsFixture();
    ~WindowsFixture();
    // The stored rows, "id=descricao/quantidade" in key order, from another connection.
    std::string Gravado() const;

    testsupport::TestConnection conn;
    rtl::TComponent owner;
    db::TQuery* tabela = nullptr;
    int proximaChave = 10;
};

}  // namespace windowtest
