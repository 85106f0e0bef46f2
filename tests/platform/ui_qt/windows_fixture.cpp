/*
 * Builds three test windows on the framework's bases and the fixture that prepares
 * torel.teste_detalhe for them. The record window reads through a query it is given, and the list
 * reads the same table through a query of its own. The fixture resets the table's rows, sends
 * application exceptions to the error window, and opens the query meant for the record window.
 * Gravado reads the stored rows back for the tests to compare.
 */
#include "tests/platform/ui_qt/windows_fixture.h"

#include "framework/U_Erro.h"
#include "platform/ui/application.h"

namespace windowtest {

using namespace ui;

TF_Detalhe::TF_Detalhe(rtl::TComponent* owner, db::TQuery* tabela) : TF_DetailGrid5(owner) {
    SetName("F_Detalhe");
    DS = new db::TDataSource(this);
    DS->SetDataSet(tabela);
    // Each call makes a label named "Label_" plus the field, for example Label_DESCRICAO, and an
    // edit bound to DS on that field. The label's focus control makes its & accelerator move focus
    // to the edit.
    auto campo = [this](const char* rotulo, const char* nome, const char* campo, TLabel*& label) {
        label = NewControl<TLabel>(this, this, String("Label_") + campo);
        label->Caption = rotulo;
        auto* edit = NewControl<TDBEdit>(this, this, nome);
        edit->SetDataSource(DS);
        edit->SetDataField(campo);
        label->SetFocusControl(edit);
        return edit;
    };
    DBEdit_Descricao = campo("&Descrição", "DBEdit_Descricao", "DESCRICAO", Label_Descricao);
    DBEdit_Quantidade = campo("&Quantidade", "DBEdit_Quantidade", "QUANTIDADE", Label_Quantidade);
    SetActiveControl(DBEdit_Descricao);
}

void TF_Detalhe::FormCreate(rtl::TComponent* sender) {
    TF_DetailGrid5::FormCreate(sender);
    FirstTabField = DBEdit_Descricao;
}

TF_Lista::TF_Lista(rtl::TComponent* owner) : TF_EntryGrid2(owner) {
    SetName("F_Lista");
    Caption = "Cortes";
    Q = new db::TQuery(this);
    Q->SetName("Q_Lista");
    Q->DatabaseName = "Data_Base";
    Q->SQL.Add("select id, descricao, quantidade from torel.teste_detalhe");
    DS2 = new db::TDataSource(this);
    DS2->SetDataSet(Q);
    DBGrid1 = NewControl<TDBGrid>(this, this, "DBGrid1");
    DBGrid1->Align = alClient;
    DBGrid1->SetDataSource(DS2);
    // A click on a column title is forwarded to OnCliqueTitulo with the clicked column.
    DBGrid1->OnTitleClick = [this](TColumn* column) { OnCliqueTitulo(column); };
}

void TF_Lista::FormShow(rtl::TComponent* sender) {
    // MainTable and Grid are assigned before the base FormShow runs, so the base handler works on
    // this window's query and grid.
    MainTable = Q;
    Grid = DBGrid1;
    TF_EntryGrid2::FormShow(sender);
}

TF_Origem::TF_Origem(rtl::TComponent* owner) : TForm(owner) {
    SetName("F_Origem");
    Caption = "Origem";
    Button1 = NewControl<TButton>(this, this, "Button1");
    Button1->Caption = "&Executa";
    // Acao must be set before the button is clicked, since calling an empty std::function throws
    // std::bad_function_call.
    Button1->OnClick = [this](rtl::TComponent*) { Acao(); };
}

WindowsFixture::WindowsFixture() {
    // The batch creates the table if it is absent and empties it, leaving exactly the rows with
    // ids 1 to 3. It adds the session user's row only when that row is absent, and removes that
    // user's program permissions.
    testsupport::TestDatabase::Get().Exec(
        "CREATE TABLE IF NOT EXISTS torel.teste_detalhe (id numeric(10) PRIMARY KEY, "
        "descricao varchar(40) NOT NULL CHECK (descricao <> 'Proibida'), quantidade numeric(12,2));"
        "DELETE FROM torel.teste_detalhe;"
        "INSERT INTO torel.teste_detalhe VALUES (1, 'Alcatra', 2.5), (2, 'Picanha', 1.25), (3, 'Cupim', 4);"
        "INSERT INTO torel.usuario (usuario, nome, codigo_empresa_padrao, administrador) "
        "VALUES (upper(session_user), 'TESTE', 1, 'N') ON CONFLICT DO NOTHING;"
        "DELETE FROM torel.permissao_programa WHERE usuario = upper(session_user)");
    framework::F_Erro = CreateForm<framework::TF_Erro>(Application);
    // The error window exists before this handler is installed; every application exception goes
    // to its Translate.
    Application->OnException = [](rtl::TComponent* s, const rtl::Exception& e) { framework::F_Erro->Translate(s, e); };

    // proximaChave starts at 10, above the three seeded ids.
    tabela = testsupport::AbreTabelaTesteDetalhe(owner, proximaChave);
}

WindowsFixture::~WindowsFixture() {
    // The handler is cleared before F_Erro is freed, so no exception can reach a freed window.
    Application->OnException = nullptr;
    framework::F_Erro->Free();
    framework::F_Erro = nullptr;
}

std::string WindowsFixture::Gravado() const {
    // With the seeded rows this gives "1=Alcatra/2.50,2=Picanha/1.25,3=Cupim/4.00", because
    // numeric(12,2) prints two decimals. A NULL quantity leaves nothing after the slash.
    return testsupport::TestDatabase::Get().Scalar(
        "SELECT string_agg(id || '=' || descricao || '/' || coalesce(quantidade::text, ''), ',' ORDER BY id) FROM torel.teste_detalhe");
}

}  // namespace windowtest
