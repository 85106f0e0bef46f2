// The shared form routines: tool-bar order, focusing through tab sheets,
// finding a field's control and label, and the required-field check, on a
// small product window over a query of the real server.

#include <gtest/gtest.h>

#include "framework/U_TOREL.h"
#include "platform/db/datasource.h"
#include "platform/ui/buttons.h"
#include "platform/ui/dbcontrols.h"
#include "tests/support/testdb.h"
#include "tests/support/uitest.h"

using namespace framework;
using namespace ui;
using testsupport::TestConnection;
using ui::test::TScript;
using ui::test::TUser;

namespace {

// A code field above two pages: the description on the first, the unit,
// revision and bar code on the second.
class TF_Teste : public TForm {
public:
    explicit TF_Teste(rtl::TComponent* owner) : TForm(owner) {
        SetName("F_Teste");
        Q_Produto = new db::TQuery(this);
        Q_Produto->DatabaseName = "Data_Base";
        Q_Produto->SQL.SetText(
            "SELECT SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, NUMERO_REVISAO, CODIGO_BARRA "
            "FROM TOREL_VEN.PRODUTO WHERE 1 = 0");
        Q_Produto->SetCachedUpdates(true);
        DS_Produto = new db::TDataSource(this);
        DS_Produto->SetDataSet(Q_Produto);

        PanelTopo = NewControl<TPanel>(this, this, "PanelTopo");
        DBEdit1 = Bind(NewControl<TDBEdit>(this, PanelTopo, "DBEdit1"), "CODIGO_PRODUTO");
        Rotulo(PanelTopo, "Label1", "Código", DBEdit1);
        DBText1 = Bind(NewControl<TDBText>(this, PanelTopo, "DBText1"), "SEQUENCIAL_PRODUTO");

        PageControl1 = NewControl<TPageControl>(this, this, "PageControl1");
        TabGeral = NewControl<TTabSheet>(this, PageControl1, "TabGeral");
        TabComplemento = NewControl<TTabSheet>(this, PageControl1, "TabComplemento");
        Panel1 = NewControl<TPanel>(this, TabGeral, "Panel1");
        DBMemo1 = Bind(NewControl<TDBMemo>(this, Panel1, "DBMemo1"), "DESCRICAO");
        // The label sits on the page, out of reach of the memo's own parent.
        Rotulo(TabGeral, "Label2", "Descrição", DBMemo1);
        GroupBox1 = NewControl<TGroupBox>(this, TabComplemento, "GroupBox1");
        Rotulo(GroupBox1, "Label3", "Unidade", nullptr);
        DBLookupComboBox1 = Bind(NewControl<TDBLookupComboBox>(this, GroupBox1, "DBLookupComboBox1"),
                                 "CODIGO_UNIDADE_MEDIDA");
        static_cast<TLabel*>(FindComponent("Label3"))->SetFocusControl(DBLookupComboBox1);
        cxDBSpinEdit1 = Bind(NewControl<TcxDBSpinEdit>(this, GroupBox1, "cxDBSpinEdit1"), "NUMERO_REVISAO");
        Rotulo(GroupBox1, "Label4", "Revisão", cxDBSpinEdit1);
        DBEdit2 = Bind(NewControl<TDBEdit>(this, TabComplemento, "DBEdit2"), "CODIGO_BARRA");
        // The label is inside a sibling of its edit.
        Rotulo(GroupBox1, "Label5", "Código de Barras", DBEdit2);
        // A second control of the description, after the pages.
        DBEdit3 = Bind(NewControl<TDBEdit>(this, this, "DBEdit3"), "DESCRICAO");
        PageControl1->SetActivePage(TabGeral);
        Q_Produto->Open();
    }
    const char* ClassName() const override { return "TF_Teste"; }

    template <class T>
    T* Bind(T* control, const char* field) {
        control->SetDataSource(DS_Produto);
        control->SetDataField(field);
        return control;
    }
    void Rotulo(TWinControl* parent, const char* name, const char* caption, TWinControl* control) {
        auto* label = NewControl<TLabel>(this, parent, name);
        label->Caption = caption;
        label->SetFocusControl(control);
    }

    db::TQuery* Q_Produto;
    db::TDataSource* DS_Produto;
    TPanel* PanelTopo;
    TDBEdit* DBEdit1;
    TDBText* DBText1;
    TPageControl* PageControl1;
    TTabSheet* TabGeral;
    TTabSheet* TabComplemento;
    TPanel* Panel1;
    TDBMemo* DBMemo1;
    TGroupBox* GroupBox1;
    TDBLookupComboBox* DBLookupComboBox1;
    TcxDBSpinEdit* cxDBSpinEdit1;
    TDBEdit* DBEdit2;
    TDBEdit* DBEdit3;
};

struct Janela {
    Janela() : form(CreateForm<TF_Teste>(&owner)), user(*form) {
        form->Show();
        form->Q_Produto->Insert();
        form->Q_Produto->FieldByName("CODIGO_PRODUTO")->SetAsString("1001");
    }
    TestConnection conn;
    rtl::TComponent owner;
    TF_Teste* form;
    TUser user;
};

String Falta(const String& rotulo) { return "Atenção! O Campo " + rotulo + " deve ser preenchido. Por favor verifique!"; }

}  // namespace

TEST(UTorelFormularios, ValidaCamposObrigatoriosReportsTheFirstMissingFieldAndAbortsSilently) {
    struct Case {
        std::vector<String> campos;
        const char* rotulo;
        const char* pagina;    // the active page afterwards
        const char* focado;    // the focused control afterwards
    } cases[] = {
        // Two missing: only the first in list order, behind the page not shown.
        {{"CODIGO_PRODUTO", "NUMERO_REVISAO", "DESCRICAO"}, "Revisão", "TabComplemento", "cxDBSpinEdit1"},
        // The memo's label is not beside it: the field's name.
        {{"DESCRICAO", "NUMERO_REVISAO"}, "DESCRICAO", "TabGeral", "DBMemo1"},
        {{"CODIGO_UNIDADE_MEDIDA"}, "Unidade", "TabComplemento", "DBLookupComboBox1"},
        {{"CODIGO_BARRA"}, "Código de Barras", "TabComplemento", "DBEdit2"},
        // No control to type into: the focus stays on the first control.
        {{"SEQUENCIAL_PRODUTO"}, "SEQUENCIAL_PRODUTO", "TabGeral", "DBEdit1"},
    };
    for (const Case& c : cases) {
        Janela j;
        TScript script;
        script.Message(Falta(c.rotulo)).Answer(mrOk);
        EXPECT_THROW(ValidaCamposObrigatorios(j.form->Q_Produto, c.campos, j.form), rtl::EAbort) << c.rotulo;
        script.Verify();
        ASSERT_EQ(script.Shown().size(), 1u);
        EXPECT_EQ(script.Shown()[0].Request.Type, mtError);
        EXPECT_EQ(script.Shown()[0].Request.Buttons, TMsgDlgButtons{mbOK});
        EXPECT_EQ(j.form->PageControl1->ActivePage()->Name(), c.pagina) << c.rotulo;
        TWinControl* focado = j.form->ActiveControl();
        EXPECT_EQ(focado ? focado->Name() : String(), c.focado) << c.rotulo;
    }
}

TEST(UTorelFormularios, ValidaCamposObrigatoriosPassesOnceTheUserFillsTheFields) {
    Janela j;
    TF_Teste& f = *j.form;
    {
        TScript script;
        script.Message(Falta("Revisão")).Answer(mrOk);
        EXPECT_THROW(ValidaCamposObrigatorios(f.Q_Produto, {"NUMERO_REVISAO", "DESCRICAO"}, &f), rtl::EAbort);
    }
    // The spin edit takes only a number.
    j.user.Type("cxDBSpinEdit1", "1a2");
    EXPECT_EQ(f.cxDBSpinEdit1->Text(), "12");
    EXPECT_EQ(f.cxDBSpinEdit1->Value(), 12);
    j.user.Type("DBEdit3", "Picanha");
    j.user.Click("DBEdit1");
    EXPECT_EQ(f.Q_Produto->FieldByName("NUMERO_REVISAO")->AsInteger(), 12);
    {
        TScript script;  // no dialog at all
        ValidaCamposObrigatorios(f.Q_Produto, {"NUMERO_REVISAO", "DESCRICAO", "CODIGO_PRODUTO"}, &f);
    }
    EXPECT_THROW(ValidaCamposObrigatorios(f.Q_Produto, {"DESCRICAO", "NAO_EXISTE"}, &f), rtl::EDatabaseError);
}

TEST(UTorelFormularios, FocaControleActivatesThePagesOnTheWayAndFocusesWhatCan) {
    Janela j;
    TF_Teste& f = *j.form;
    FocaControle(f.cxDBSpinEdit1);
    EXPECT_EQ(f.PageControl1->ActivePage(), f.TabComplemento);
    EXPECT_EQ(f.ActiveControl(), f.cxDBSpinEdit1);

    FocaControle(f.DBMemo1);
    EXPECT_EQ(f.PageControl1->ActivePage(), f.TabGeral);
    EXPECT_EQ(f.ActiveControl(), f.DBMemo1);

    // A disabled control: its page shows, the focus goes as far as it can.
    f.GroupBox1->SetEnabled(false);
    FocaControle(f.cxDBSpinEdit1);
    EXPECT_EQ(f.PageControl1->ActivePage(), f.TabComplemento);
    EXPECT_EQ(f.ActiveControl(), f.TabComplemento);
}

TEST(UTorelFormularios, LocalizaControleCampoAndLocalizaRotulo) {
    Janela j;
    TF_Teste& f = *j.form;
    struct Case {
        TControl* container;
        const char* campo;
        TControl* esperado;
    } cases[] = {
        {&f, "CODIGO_PRODUTO", f.DBEdit1},
        {&f, "DESCRICAO", f.DBMemo1},  // depth first: the page's memo before the later edit
        {&f, "CODIGO_UNIDADE_MEDIDA", f.DBLookupComboBox1},
        {&f, "NUMERO_REVISAO", f.cxDBSpinEdit1},
        {&f, "CODIGO_BARRA", f.DBEdit2},
        {&f, "descricao", nullptr},           // with case
        {&f, "SEQUENCIAL_PRODUTO", nullptr},  // a text control is not typed into
        {f.TabComplemento, "DESCRICAO", nullptr},
        {f.PanelTopo, "CODIGO_PRODUTO", f.DBEdit1},
        {f.DBEdit1, "CODIGO_PRODUTO", nullptr},  // a control without children
        {nullptr, "CODIGO_PRODUTO", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(LocalizaControleCampo(c.container, c.campo), c.esperado) << c.campo;

    EXPECT_EQ(LocalizaRotulo(&f, f.DBMemo1), f.FindComponent("Label2"));
    EXPECT_EQ(LocalizaRotulo(f.TabGeral, f.DBMemo1), f.FindComponent("Label2"));
    EXPECT_EQ(LocalizaRotulo(f.Panel1, f.DBMemo1), nullptr);  // the label is outside the panel
    EXPECT_EQ(LocalizaRotulo(&f, f.cxDBSpinEdit1), f.FindComponent("Label4"));
    EXPECT_EQ(LocalizaRotulo(f.TabComplemento, f.DBEdit2), f.FindComponent("Label5"));
    EXPECT_EQ(LocalizaRotulo(&f, f.DBEdit3), nullptr);
}

TEST(UTorelFormularios, OrdenaBotoesBarraLaysOutByTag) {
    rtl::TComponent owner;
    TForm* form = CreateForm<TForm>(&owner);
    auto* barra = NewControl<TToolBar>(form, form, "ToolBar1");
    struct Botao {
        const char* nome;
        int tag;
        int largura;
        bool visivel;
        int esquerda;  // before
        int depois;    // after
    } botoes[] = {
        {"B_Sair", 3, 40, true, 500, 130},
        {"B_Oculto", 1, 30, false, 400, 400},  // the first of Tag 1, hidden: keeps its place, adds nothing
        {"B_Grava", 1, 50, true, 300, 300},    // a repeated Tag
        {"B_Novo", 0, 60, true, 200, 0},
        {"B_Extra", 9, 20, true, 100, 100},    // a Tag beyond the number of controls
        {"B_Imprimir", 2, 70, true, 600, 60},
    };
    for (const Botao& b : botoes) {
        auto* botao = NewControl<TSpeedButton>(form, barra, b.nome);
        botao->Tag = b.tag;
        botao->Width = b.largura;
        botao->Left = b.esquerda;
        botao->SetVisible(b.visivel);
    }
    OrdenaBotoesBarra(barra);
    for (const Botao& b : botoes) EXPECT_EQ(static_cast<TControl*>(form->FindComponent(b.nome))->Left, b.depois) << b.nome;
}
