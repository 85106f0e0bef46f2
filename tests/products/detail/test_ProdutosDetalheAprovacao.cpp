// The product detail window's approval state and what it lets each user
// edit: the status panel, the lock of a product awaiting approval, the
// editing areas by permission and the routine that enables or disables the
// controls of an area; and what the opening sets up besides.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/ui/buttons.h"
#include "platform/ui/cxgrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbgrids.h"
#include "platform/ui/testing.h"
#include "platform/ui/useractions.h"
#include "products/list/U_Produtos.h"
#include "products/detail/U_ProdutosDetalhe.h"
#include "products/detail/U_ProdutosDetalheAprovacao.h"
#include "products/detail/U_ProdutosDetalheHistorico.h"
#include "products/sheets/U_RFichaTecnica.h"
#include "tests/products/products_fixture.h"
#include "tests/support/readback.h"
#include "tests/support/testdb.h"
#include "tests/support/uitest.h"

using namespace ui;
using products::F_ProdutosDetalhe;
using products::TF_Produtos;
using products::TF_ProdutosDetalhe;
using namespace productstest;

namespace {

// One control of each kind the routine knows, and some it leaves alone, on
// a panel with a group box and a panel of their own.
struct TF_Area : TForm {
    explicit TF_Area(rtl::TComponent* owner) : TForm(owner) {
        Area = NewControl<TPanel>(this, this, "Area");
        Grupo = NewControl<TGroupBox>(this, Area, "Grupo");
        NoGrupo = NewControl<TDBEdit>(this, Grupo, "NoGrupo");
        Interno = NewControl<TPanel>(this, Area, "Interno");
        NoPainel = NewControl<TEdit>(this, Interno, "NoPainel");
        Vazio = NewControl<TGroupBox>(this, Area, "Vazio");
    }
    template <class T>
    T* Add(const char* nome) {
        return NewControl<T>(this, Area, nome);
    }
    TPanel* Area;
    TGroupBox* Grupo;
    TDBEdit* NoGrupo;
    TPanel* Interno;
    TEdit* NoPainel;
    TGroupBox* Vazio;
};

}  // namespace

TEST(ProdutosDetalheAprovacao, HabilitaControlesLocksEachKindOfControlAsItShouldAndGivesItBack) {
    rtl::TComponent owner;
    auto* f = CreateForm<TF_Area>(&owner);
    // Read-only with the button face, so the text stays readable.
    std::vector<TCustomEdit*> linhas = {f->Add<TEdit>("Edit"), f->Add<TDBEdit>("DBEdit"), f->NoGrupo, f->NoPainel};
    // Enabled or disabled.
    std::vector<TControl*> habilitaveis = {f->Add<TMemo>("Memo"),
                                           f->Add<TDBMemo>("DBMemo"),
                                           f->Add<TcxDBSpinEdit>("Spin"),
                                           f->Add<TDateEdit>("Data"),
                                           f->Add<TCheckBox>("Check"),
                                           f->Add<TDBCheckBox>("DBCheck"),
                                           f->Add<TRadioGroup>("Radio"),
                                           f->Add<TDBRadioGroup>("DBRadio"),
                                           f->Add<TComboBox>("Combo"),
                                           f->Add<TDBComboBox>("DBCombo"),
                                           f->Add<TDBLookupComboBox>("Lookup"),
                                           f->Add<TButton>("Botao"),
                                           f->Add<TSpeedButton>("Rapido"),
                                           f->Grupo,
                                           f->Vazio};
    // Left alone, and so are the containers that are not group boxes.
    std::vector<TControl*> intocados = {f->Add<TLabel>("Rotulo"), f->Add<TDBGrid>("Grade"), f->Interno, f->Area};

    for (bool habilita : {false, true, false}) {
        SCOPED_TRACE(habilita);
        products::habilitaControles(f->Area, habilita);
        for (TCustomEdit* e : linhas) {
            EXPECT_EQ(e->ReadOnly, !habilita) << e->Name();
            EXPECT_TRUE(e->Enabled()) << e->Name();
            EXPECT_EQ(e->Color, habilita ? clWindow : clBtnFace) << e->Name();
        }
        for (TControl* c : habilitaveis) EXPECT_EQ(c->Enabled(), habilita) << c->Name();
        for (TControl* c : intocados) EXPECT_TRUE(c->Enabled()) << c->Name();
    }
}

TEST(ProdutosDetalheAprovacao, TheStatusPanelByTheProductRow) {
    struct Caso {
        const char* nome;
        bool workflow, novo;
        const char* historico;
        const char* ativo;
        bool visivel;
        const char* texto;
        TColor fundo, letra;
        const char* situacao;
    } casos[] = {
        {"without the workflow", false, false, "P", "B", false, "", clBtnFace, clWindowText, "A"},
        {"a new product", true, true, "A", "D", true, "Aguardando Aprovação", clYellow, clBlack, "P"},
        {"pending", true, false, "P", "D", true, "Aguardando Aprovação", clYellow, clBlack, "P"},
        {"blocked, not rejected", true, false, "A", "B", true, "Aguardando Aprovação", clYellow, clBlack, "P"},
        {"blocked and rejected", true, false, "R", "B", true, "Reprovado", clRed, clWhite, "R"},
        {"rejected", true, false, "R", "D", true, "Reprovado", clRed, clWhite, "R"},
        {"approved", true, false, "A", "D", true, "Aprovado", clGreen, clWhite, "A"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        rtl::TComponent owner;
        auto* painel = new TPanel(&owner);
        uitest::TMemDataSet produto(&owner,
                                    {{"SITUACAO_APROVACAO_HISTORICO", db::ftString, 1, 0, 0},
                                     {"ATIVO", db::ftString, 1, 0, 0}},
                                    {{c.historico, c.ativo}});
        produto.Open();
        if (c.novo) {
            produto.Insert();
            produto.FieldByName("SITUACAO_APROVACAO_HISTORICO")->SetAsString(c.historico);
            produto.FieldByName("ATIVO")->SetAsString(c.ativo);
        }
        EXPECT_EQ(products::PintaSituacaoAprovacao(painel, c.workflow, &produto), c.situacao);
        EXPECT_EQ(painel->Visible(), c.visivel);
        String texto;
        painel->GetTextProperty("Caption", texto);
        EXPECT_EQ(texto, c.texto);
        EXPECT_EQ(painel->Color, c.fundo);
        EXPECT_EQ(painel->Font.Color, c.letra);
    }
}

namespace {

// Product 5 of the shared registry opened in the detail window.
class AprovacaoJanela : public ::testing::Test {
protected:
    void SetUp() override {
        Sql(kRegistro);
        Sql("DELETE FROM torel_ven.permissao_produto; DELETE FROM torel_mat.historico_bloqueio_material;"
            "DELETE FROM torel_rh.funcionario; DELETE FROM torel_ven.conta_corrente_produto;");
    }
    void TearDown() override {
        if (lista) lista->Free();
    }
    // Opens the list on tab ABA (with the workflow), then the product (or a
    // new one) in the detail window, where CONFERE looks at it.
    // AVISO: the warning the opening shows first, if any.
    void Abre(int aba, bool novo, const std::function<void(TF_ProdutosDetalhe&)>& confere, const char* aviso = nullptr) {
        if (lista) lista->Free();
        lista = CreateForm<TF_Produtos>(&owner);
        lista->Show();
        if (aba > 0) lista->TabControl->SelectTab(aba);
        TScript script;
        if (aviso) script.Message(aviso).Answer(mrOk);
        if (!novo) {
            ASSERT_TRUE(lista->Q_Produto->Locate("SEQUENCIAL_PRODUTO", Variant(5)));
        }
        script.Window("TF_ProdutosDetalhe")
            .Do("the opening", [&](TUser&) { confere(*F_ProdutosDetalhe); })
            .Do("leave it", [](TUser&) { F_ProdutosDetalhe->Cancela(); })
            .Click("B_Sair");
        TUser(*lista).Click(novo ? "B_Novo" : "B_Altera");
    }
    static String Texto(const TControl* c) {
        String texto;
        c->GetTextProperty("Caption", texto);
        return texto;
    }
    // Whether the user may change what the control holds.
    static bool Editavel(TF_ProdutosDetalhe& f, const char* nome) {
        auto* c = dynamic_cast<TControl*>(f.FindComponent(nome));
        EXPECT_NE(c, nullptr) << nome;
        if (!c) return false;
        if (auto* e = dynamic_cast<TDBEdit*>(c)) return !e->ReadOnly && e->Enabled();
        return c->Enabled();
    }

    TestConnection conn;
    rtl::TComponent owner;
    TF_Produtos* lista = nullptr;
};

// A control of each kind in the areas of each permission, and the label
// registration outside them.
const char* const kPesquisa[] = {"DBEdit_Descricao", "cxDBSpinEdit1", "DBLookupComboBox1", "dbCkGancheira",
                                 "DBEdit6", "B_AdicionaDescricao", "pbtNovoRotulo", "cxgRegistroRotulo", "DBEdit4"};
const char* const kFiscal[] = {"edtCategoriaSIF", "DBCheckBox4", "DBEdit10", "btnAddCertificado"};

const char* const kAvisoPendente =
    "Existem Solicitações Pendentes de Aprovação para Este Produto! Aguarde passar pelo Processo de Aprovação para "
    "realizar novas alterações!";

const char* const kPendente =
    "INSERT INTO torel_mat.historico_bloqueio_material (id_historico_bloqueio_material, codigo_material, data, tipo,"
    " situacao_aprovacao) VALUES (1, 106, '2025-01-01', 'B', 'A'), (2, 106, '2025-02-02', 'D', 'P');";

}  // namespace

// The approval workflow's cases for a user with both permissions.
TEST_F(AprovacaoJanela, ThePanelAndTheLockByApprovalState) {
    struct Caso {
        const char* nome;
        const char* preparo;
        int aba;
        bool novo;
        bool visivel;
        const char* texto;
        bool travada;
    } casos[] = {
        {"pending", kPendente, 1, false, true, "Aguardando Aprovação", true},
        {"rejected",
         "INSERT INTO torel_mat.historico_bloqueio_material (id_historico_bloqueio_material, codigo_material, data, tipo,"
         " situacao_aprovacao) VALUES (1, 106, '2025-01-01', 'B', 'A'), (2, 106, '2025-02-02', 'D', 'R');",
         2, false, true, "Reprovado", false},
        {"new", "", 0, true, true, "Aguardando Aprovação", false},
        {"approved", "", 0, false, true, "Aprovado", false},
        {"without the workflow", "DELETE FROM torel_mat.parametro_materiais;", 0, false, false, "", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Sql("DELETE FROM torel_mat.historico_bloqueio_material; DELETE FROM torel_mat.parametro_materiais;"
            "INSERT INTO torel_mat.parametro_materiais VALUES (1, 1);" +
            Permissao(1, 1));
        if (*c.preparo) Sql(c.preparo);
        Abre(c.aba, c.novo, [&](TF_ProdutosDetalhe& f) {
            EXPECT_EQ(f.pnlSituacao->Visible(), c.visivel);
            if (c.visivel) {
                EXPECT_EQ(Texto(f.pnlSituacao), c.texto);
            }
            for (const char* nome : kPesquisa) EXPECT_EQ(Editavel(f, nome), !c.travada) << nome;
            for (const char* nome : kFiscal) EXPECT_EQ(Editavel(f, nome), !c.travada) << nome;
            // Pictures can always be opened, but their rows are not edited
            // in the grid while locked.
            EXPECT_TRUE(Editavel(f, "btnAbrirFotoProduto"));
            for (const char* nome : {"cxGridDBTableViewFotos", "cxGridDBTableViewEmbalagensFoto"})
                EXPECT_EQ(static_cast<TcxGridDBTableView*>(f.FindComponent(nome))->OptionsData.Editing, !c.travada) << nome;
        }, c.travada ? kAvisoPendente : nullptr);
    }
}

// Without a pending change each area is editable by its own permission.
TEST_F(AprovacaoJanela, EachAreaIsEditableByItsPermission) {
    struct Caso {
        const char* nome;
        std::string permissao;
        bool pesquisa, fiscal;
    } casos[] = {
        {"both", Permissao(1, 1), true, true},
        {"research and development", Permissao(1, 0), true, false},
        {"fiscal only", Permissao(0, 1), false, true},
        {"neither", Permissao(0, 0), false, false},
        {"no permission row", "", false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Sql("DELETE FROM torel_ven.permissao_produto;");
        if (!c.permissao.empty()) Sql(c.permissao);
        Abre(0, false, [&](TF_ProdutosDetalhe& f) {
            for (const char* nome : kPesquisa) EXPECT_EQ(Editavel(f, nome), c.pesquisa) << nome;
            for (const char* nome : kFiscal) EXPECT_EQ(Editavel(f, nome), c.fiscal) << nome;
            EXPECT_TRUE(Editavel(f, "btnAbrirFotoProduto"));
            // The tabs themselves can always be visited.
            EXPECT_TRUE(f.PageControl2->Enabled());
            EXPECT_TRUE(f.Folha("tabFaturamento")->Enabled());
        });
    }
}

// The change log offers the last thirty days; the conservation shows its
// kind; the block history's columns fit their texts without the workflow.
TEST_F(AprovacaoJanela, TheOpeningSetsUpTheChangeLogConservationAndHistory) {
    Sql(Permissao(1, 0) +
        "INSERT INTO torel_ven.tipo_conservacao VALUES (1, 'RESFRIADO') ON CONFLICT (id_tipo_conservacao)"
        " DO UPDATE SET descricao = 'RESFRIADO';"
        "INSERT INTO torel_mat.historico_bloqueio_material (id_historico_bloqueio_material, codigo_material, data, tipo,"
        " situacao_aprovacao) VALUES (1, 106, '2025-01-01', 'B', 'A');");
    const String hoje = Valor("SELECT to_char(current_date, 'DD/MM/YYYY')");
    const String inicio = Valor("SELECT to_char(current_date - 30, 'DD/MM/YYYY')");
    Abre(0, false, [&](TF_ProdutosDetalhe& f) {
        EXPECT_EQ(f.Historico->dedtDataInicial->Text(), inicio);
        EXPECT_EQ(f.Historico->dedtDataFinal->Text(), hoje);
        EXPECT_EQ(f.DBLookupComboBox1->Text(), "RESFRIADO");
        EXPECT_FALSE(f.cxGridBloqueioDBBTV->Bands(1)->Visible);
        auto* tipo = f.cxGridBloqueioDBBTV->GetColumnByFieldName("TIPO");
        EXPECT_EQ(tipo->Width, 4 * 7 + 12);  // "Tipo" against "B"
    });
}

// A product packed by more than one to a box shows its packaging fields
// dimmed to a user who may change it.
TEST_F(AprovacaoJanela, ThePackagingFieldsAreDimmedForABoxOfMoreThanOne) {
    struct Caso {
        const char* nome;
        int permissao[2];
        const char* caixa;
        bool pendente;
        bool esmaecido;
    } casos[] = {
        {"two to a box", {1, 0}, "2", false, true},
        {"no box quantity", {1, 0}, "NULL", false, true},
        {"one to a box", {1, 0}, "1", false, false},
        {"fiscal user", {0, 1}, "2", false, false},
        {"awaiting approval", {1, 0}, "2", true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Sql("DELETE FROM torel_mat.historico_bloqueio_material; DELETE FROM torel_mat.parametro_materiais;" +
            Permissao(c.permissao[0], c.permissao[1]) + "UPDATE torel_ven.produto SET quantidade_caixa = " + c.caixa +
            " WHERE sequencial_produto = 5;");
        if (c.pendente) Sql(std::string("INSERT INTO torel_mat.parametro_materiais VALUES (1, 1);") + kPendente);
        Abre(c.pendente ? 1 : 0, false, [&](TF_ProdutosDetalhe& f) {
            for (const char* nome : {"DBEdit6", "DBEdit7", "dbPesoBrt", "dbPesoLiq", "dbEspecie", "DBEdit16", "dbGrpICMS"}) {
                auto& e = *static_cast<TControl*>(f.FindComponent(nome));
                EXPECT_EQ(e.Font.Color, c.esmaecido ? clBtnFace : clBlack) << nome;
                EXPECT_EQ(e.Color, c.esmaecido ? e.Parent()->Color : clWindow) << nome;
            }
            auto& caixa = *static_cast<TControl*>(f.FindComponent("DBCheckBox1"));
            EXPECT_EQ(caixa.Color, c.esmaecido ? caixa.Parent()->Color : clBtnFace);
        }, c.pendente ? kAvisoPendente : nullptr);
    }
}

namespace {

// The editing controls of the window that the user can change now, by name,
// leaving out the bar, the change log's search and the picture viewers.
std::vector<String> Editaveis(TF_ProdutosDetalhe& f) {
    std::vector<String> nomes;
    std::function<void(TWinControl*)> percorre = [&](TWinControl* w) {
        for (int i = 0; i < w->ControlCount(); ++i) {
            TControl* c = w->Controls(i);
            const String nome = c->Name();
            if (nome == "Panel_ToolBar" || nome == "tabHistoricoAlteracao" || nome.rfind("btnAbrirFoto", 0) == 0)
                continue;
            bool editavel = false;
            if (auto* e = dynamic_cast<TDBEdit*>(c))
                editavel = !e->ReadOnly && e->Enabled();
            else if (auto* e = dynamic_cast<TEdit*>(c))
                editavel = !e->ReadOnly && e->Enabled();
            else if (auto* g = dynamic_cast<TDBGrid*>(c))
                editavel = !g->ReadOnly && g->Enabled();
            else if (auto* g = dynamic_cast<TcxGrid*>(c))
                for (int l = 0; l < g->LevelCount(); ++l)
                    editavel = editavel || (g->Levels(l)->GridView()->OptionsData.Editing && g->Enabled());
            else if (dynamic_cast<TCustomEdit*>(c) || dynamic_cast<TSpeedButton*>(c) || dynamic_cast<TButton*>(c) ||
                     dynamic_cast<TCheckBox*>(c) || dynamic_cast<TRadioGroup*>(c) || dynamic_cast<TComboBox*>(c) ||
                     dynamic_cast<TDBLookupComboBox*>(c))
                editavel = c->Enabled();
            if (editavel) nomes.push_back(nome);
            if (auto* filho = dynamic_cast<TWinControl*>(c)) percorre(filho);
        }
    };
    percorre(&f);
    return nomes;
}

// Whether the control lies inside one of the containers.
bool Dentro(TF_ProdutosDetalhe& f, const String& nome, std::initializer_list<const char*> areas) {
    for (auto* c = dynamic_cast<TControl*>(f.FindComponent(nome)); c; c = c->Parent())
        for (const char* a : areas)
            if (c->Name() == a) return true;
    return false;
}

}  // namespace

// Over the whole window, whatever unit made the control: a fiscal user
// changes the fiscal tabs and nothing else, a user with neither permission
// nothing at all.
TEST_F(AprovacaoJanela, NoFieldOfTheWindowEscapesThePermissions) {
    Sql(Permissao(0, 1));
    Abre(0, false, [&](TF_ProdutosDetalhe& f) {
        const std::vector<String> editaveis = Editaveis(f);
        EXPECT_FALSE(editaveis.empty());
        for (const String& nome : editaveis)
            EXPECT_TRUE(Dentro(f, nome, {"Panel14", "tabFaturamento", "tabEFD", "pnlBotaoCertificadoGuiaTransito",
                                         "tabCombustivel"}))
                << nome;
    });
    Sql("DELETE FROM torel_ven.permissao_produto;");
    Abre(0, false, [&](TF_ProdutosDetalhe& f) { EXPECT_EQ(Editaveis(f), std::vector<String>{}); });
}

// Whatever unit lays out a field of the product row, the field sits in an
// editing area, so that the lock and the permission modes reach it.
TEST_F(AprovacaoJanela, EveryFieldOfTheProductLiesInAnEditingArea) {
    Abre(0, false, [&](TF_ProdutosDetalhe& f) {
        std::vector<const char*> areas;
        for (size_t i = 0; i < products::kQuantasAreas; ++i) areas.push_back(products::kAreasEdicao[i].nome);
        int campos = 0;
        std::function<void(TWinControl*)> percorre = [&](TWinControl* w) {
            for (int i = 0; i < w->ControlCount(); ++i) {
                TControl* c = w->Controls(i);
                auto* ligado = dynamic_cast<TFieldBinding*>(c);
                if (ligado && dynamic_cast<TWinControl*>(c) && ligado->DataSource() == f.Dados()) {
                    ++campos;
                    bool dentro = false;
                    for (TControl* p = c; p && !dentro; p = p->Parent())
                        for (const char* a : areas) dentro = dentro || p->Name() == a;
                    EXPECT_TRUE(dentro) << c->Name() << " (" << ligado->DataField() << ")";
                }
                if (auto* filho = dynamic_cast<TWinControl*>(c)) percorre(filho);
            }
        };
        percorre(&f);
        // The movement tab's, the texts' and the fuel's among them.
        for (const char* nome : {"DBLookupComboBoxmoviment", "grbMovimentacaoProduto", "cbPaletizacaoObrigatoria",
                                 "memCaracteristicaProduto", "memObsAdicEmbSecundaria", "edtCodigoANP", "DBEdit4"})
            EXPECT_NE(f.FindComponent(nome), nullptr) << nome;
        EXPECT_GT(campos, 0);
    });
}

namespace {

// What each permission opens besides the movement tab: the areas that were
// missing and the fields they hold.
const char* const kAreasNovasPD[] = {"memCaracteristicaProduto",   "memDescritivoEmbalagemPrimaria",
                                     "memObsAdicEmbalagemPrimaria", "memDescritivoEmbSecundaria",
                                     "memObsAdicEmbSecundaria",     "btnAddComposicaoRast",
                                     "btnAddSimilaresPallet",       "DBEdit4"};
const char* const kCombustivel[] = {"edtCodigoANP", "edtDescricaoANP", "edtPercentualMixGN"};

// The product's columns that the movement tab, the texts, the fuel and the
// label registration store.
const char* const kColunasTravadas =
    "SELECT concat_ws('|', movimentacao_producao, forma_movimentacao, forma_recebimento, regra_saida,"
    " paletizacao_obrigatoria, imprimir_etiqueta_produto, utiliza_atualizacao_etq_recp, tipo_peca,"
    " tipo_peso_padrao, permite_peso_padrao, caracteristica_produto, descritivo_embalagem_primaria,"
    " obs_adic_embalagem_primaria, descritivo_emb_secundaria, obs_adic_emb_secundaria, codigo_produto_anp,"
    " descricao_produto_anp, anp_percentual_mixgn, registro_rotulo)"
    "  FROM torel_ven.produto WHERE sequencial_produto = 5";

// Whether the user can change what the control holds.
bool Muda(TF_ProdutosDetalhe& f, const char* nome) {
    auto* c = dynamic_cast<TControl*>(f.FindComponent(nome));
    EXPECT_NE(c, nullptr) << nome;
    if (!c || !c->EnabledChain()) return false;
    if (auto* e = dynamic_cast<TCustomEdit*>(c)) return !e->ReadOnly;
    if (auto* g = dynamic_cast<TDBRadioGroup*>(c)) return !g->ReadOnly;
    return true;
}

// A change of each kind the user could try, through the platform's user
// actions (which a disabled control refuses), so that nothing fails before
// the save shows what got through.
void TentaMudar(TF_ProdutosDetalhe& f, const char* nome) {
    rtl::TComponent* c = f.FindComponent(nome);
    // The user first brings the control's tabs to the front.
    std::vector<TTabSheet*> abas;
    for (auto* p = dynamic_cast<TControl*>(c); p; p = p->Parent())
        if (auto* aba = dynamic_cast<TTabSheet*>(p)) abas.insert(abas.begin(), aba);
    for (TTabSheet* aba : abas) user::SelectTab(*aba->PageControl(), *aba);
    auto* controle = dynamic_cast<TWinControl*>(c);
    if (controle && !controle->CanFocus()) return;  // what the user cannot reach
    if (auto* g = dynamic_cast<TRadioGroup*>(c)) {
        const int outro = g->ItemIndex() == 0 ? 1 : 0;
        user::Choose(*g, [g, outro] { g->SelectItem(outro); });
    } else if (auto* l = dynamic_cast<TDBLookupComboBox*>(c)) {
        user::Choose(*l, [l] {
            l->DropDown();
            l->SelectText(l->Text() == "Manual" ? "Automático" : "Manual");
        });
    } else if (auto* e = dynamic_cast<TCustomEdit*>(c)) {
        user::Focus(*e);
        if (f.ActiveControl() == e)
            for (char ch : std::string("12")) user::Type(f, ch);
    } else if (auto* b = dynamic_cast<TControl*>(c)) {
        user::Click(*b);
    }
}

}  // namespace

// The movement tab and the areas that were missing, by user and approval
// state: each control is open exactly when the rules and the permission
// allow it, and where it is locked nothing tried through the window
// reaches the product row.
TEST_F(AprovacaoJanela, TheMovementTabAndTheNewAreasFollowTheLock) {
    // Grouped by batch, received and shipped by batch label, with a
    // standard weight: for the research-and-development user the rules
    // open the forms and palletization, and close the label printing, the
    // label completion, both combos and the piece type (not a Tendal).
    const struct {
        const char* nome;
        bool pd;
    } movimentacao[] = {
        {"DBLookupComboBoxmoviment", true},       {"grbMovimentacaoProduto", true},
        {"rgFormaRecebimento", true},             {"rgFormaExpedicao", true},
        {"cbPaletizacaoObrigatoria", true},       {"cbImprimirEtiquetaProduto", false},
        {"cbCompletarDadosEtqAposRecepcao", false}, {"comboCodigoBarras", false},
        {"comboSugestaoManual", false},           {"cmbTipoPeca", false},
        {"cxgTipoPeso", true},                    {"cbxPesoPadrao", true},
    };
    const char* const kRejeitado =
        "INSERT INTO torel_mat.historico_bloqueio_material (id_historico_bloqueio_material, codigo_material, data,"
        " tipo, situacao_aprovacao) VALUES (1, 106, '2025-01-01', 'B', 'A'), (2, 106, '2025-02-02', 'D', 'R');";
    const struct {
        const char* nome;
        int permissao[2];  // research and development, fiscal
        const char* historico;
        int aba;
        bool novo;
        bool pd, fiscal;  // what the window opens
    } casos[] = {
        {"fiscal only", {0, 1}, "", 0, false, false, true},
        {"neither permission", {0, 0}, "", 0, false, false, false},
        {"research and development", {1, 0}, "", 0, false, true, false},
        {"pending, both permissions", {1, 1}, kPendente, 1, false, false, false},
        {"rejected, research and development", {1, 0}, kRejeitado, 2, false, true, false},
        {"new, research and development", {1, 0}, "", 0, true, true, false},
    };
    // What the fiscal user's save requires.
    Sql("INSERT INTO torel_fis.tipo_item_efd VALUES (1, '00', 'MERCADORIA PARA REVENDA') ON CONFLICT DO NOTHING;"
        "INSERT INTO torel_ven.grupo_icms VALUES (1, 10, 'TRIBUTADO') ON CONFLICT DO NOTHING;");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Sql("DELETE FROM torel_mat.historico_bloqueio_material; DELETE FROM torel_mat.parametro_materiais;"
            "INSERT INTO torel_mat.parametro_materiais VALUES (1, 1);" +
            Permissao(c.permissao[0], c.permissao[1]) + c.historico +
            "UPDATE torel_ven.produto SET movimentacao_producao = 'A', forma_movimentacao = 'L', forma_recebimento = 'EL',"
            " regra_saida = 'EL',"
            " permite_peso_padrao = 1, tipo_peso_padrao = 'A', paletizacao_obrigatoria = 0,"
            " imprimir_etiqueta_produto = 0, utiliza_atualizacao_etq_recp = 0, tipo_classificacao = 'CSO',"
            " caracteristica_produto = 'MACIO', codigo_produto_anp = '810101001', registro_rotulo = 'R-1',"
            " id_tipo_item_efd = 1, sequencial_grupo_icms = 1"
            " WHERE sequencial_produto = 5;");
        const std::string antes = Valor(kColunasTravadas);
        if (lista) lista->Free();
        lista = CreateForm<TF_Produtos>(&owner);
        lista->Show();
        if (c.aba > 0) lista->TabControl->SelectTab(c.aba);
        if (!c.novo) {
            ASSERT_TRUE(lista->Q_Produto->Locate("SEQUENCIAL_PRODUTO", Variant(5)));
        }
        std::vector<const char*> travados;
        TScript script;
        if (*c.historico && c.aba == 1) script.Message(kAvisoPendente).Answer(mrOk);
        auto& janela = script.Window("TF_ProdutosDetalhe").Do("the controls", [&](TUser&) {
            TF_ProdutosDetalhe& f = *F_ProdutosDetalhe;
            // Under the new product's defaults (automatic, with barcode)
            // the forms are fixed and the label options open.
            for (const auto& m : movimentacao) {
                bool esperado = c.pd && m.pd;
                if (c.novo && c.pd) {
                    const String n = m.nome;
                    esperado = n == "DBLookupComboBoxmoviment" || n == "grbMovimentacaoProduto" ||
                               n == "cbPaletizacaoObrigatoria" || n == "cbImprimirEtiquetaProduto" ||
                               n == "cbCompletarDadosEtqAposRecepcao" || n == "cbxPesoPadrao";
                }
                EXPECT_EQ(Muda(f, m.nome), esperado) << m.nome;
                if (!c.pd) travados.push_back(m.nome);
            }
            for (const char* nome : kAreasNovasPD) {
                EXPECT_EQ(Muda(f, nome), c.pd) << nome;
                if (!c.pd) travados.push_back(nome);
            }
            for (const char* nome : kCombustivel) {
                EXPECT_EQ(Muda(f, nome), c.fiscal) << nome;
                if (!c.fiscal) travados.push_back(nome);
            }
            // The grids typed in place, the nutrition one among them; the
            // languages' texts are typed only in their window.
            for (const char* nome : {"cxGridTabelaNutricional", "cxGridPadraoMicrobiologico"})
                EXPECT_EQ(!static_cast<TDBGrid*>(f.FindComponent(nome))->ReadOnly, c.pd) << nome;
            EXPECT_TRUE(static_cast<TDBGrid*>(f.FindComponent("cxGridIdiomas"))->ReadOnly);
            EXPECT_EQ(static_cast<TcxGridDBTableView*>(f.FindComponent("cxGridDBTableViewFotos"))->OptionsData.Editing, c.pd);
            auto* cortes = f.FindComponent("F_Produto_Detalhe_Cortes");
            ASSERT_NE(cortes, nullptr);
            EXPECT_EQ(static_cast<TControl*>(f.FindComponent("cxGridComposicao"))->Parent(), cortes);
            for (const char* nome : travados) TentaMudar(f, nome);
        });
        // A new product is left unsaved; every other case saves what got
        // through.
        if (c.novo)
            janela.Do("leave it", [](TUser&) { F_ProdutosDetalhe->Cancela(); }).Click("B_Sair");
        else
            janela.Click("B_Grava");
        TUser(*lista).Click(c.novo ? "B_Novo" : "B_Altera");
        if (!c.novo) {
            EXPECT_EQ(Valor(kColunasTravadas), antes);
        }
    }
}

// The product's texts on the technical-sheet tabs and its fuel fields are
// typed, saved, read back and printed on the technical sheet.
TEST_F(AprovacaoJanela, TheTextsAndTheFuelAreTypedSavedReadBackAndPrinted) {
    Sql(Permissao(1, 1));
    const struct {
        const char* aba;
        const char* controle;
        const char* texto;
    } campos[] = {
        {"tabCaracteristicasProduto", "memCaracteristicaProduto", "Corte macio com marmoreio médio"},
        {"tabFichaEmbalagemPrimaria", "memDescritivoEmbalagemPrimaria", "Saco termoencolhível a vácuo"},
        {"tabFichaEmbalagemPrimaria", "memObsAdicEmbalagemPrimaria", "Lacre com data de validade"},
        {"tabFichaEmbalagemSecundaria", "memDescritivoEmbSecundaria", "Caixa de papelão com 4 peças"},
        {"tabFichaEmbalagemSecundaria", "memObsAdicEmbSecundaria", "Empilhar no máximo 8 caixas"},
        {"tabCombustivel", "edtCodigoANP", "810101001"},
        {"tabCombustivel", "edtDescricaoANP", "GLP COMBUSTÍVEL"},
        {"tabCombustivel", "edtPercentualMixGN", "12,5"},
    };
    lista = CreateForm<TF_Produtos>(&owner);
    lista->Show();
    ASSERT_TRUE(lista->Q_Produto->Locate("SEQUENCIAL_PRODUTO", Variant(5)));
    TScript script;
    auto& janela = script.Window("TF_ProdutosDetalhe");
    for (const auto& c : campos) {
        auto* aba = static_cast<TTabSheet*>(F_ProdutosDetalhe->FindComponent(c.aba));
        const String pagina = aba->PageControl()->Name();
        const String topo = pagina == "pgFichaTecnica" ? "TabFichaTecnica" : "tabFiscal";
        janela.Select("PageControl2", topo).Select(pagina, c.aba).Type(c.controle, c.texto);
    }
    janela.Click("B_Grava");
    TUser(*lista).Click("B_Altera");
    EXPECT_EQ(Valor("SELECT concat_ws('|', caracteristica_produto, descritivo_embalagem_primaria,"
                    " obs_adic_embalagem_primaria, descritivo_emb_secundaria, obs_adic_emb_secundaria,"
                    " codigo_produto_anp, descricao_produto_anp, anp_percentual_mixgn)"
                    "  FROM torel_ven.produto WHERE sequencial_produto = 5"),
              "Corte macio com marmoreio médio|Saco termoencolhível a vácuo|Lacre com data de validade|"
              "Caixa de papelão com 4 peças|Empilhar no máximo 8 caixas|810101001|GLP COMBUSTÍVEL|12.50");

    // Opened again, the window shows what was saved.
    Abre(0, false, [&](TF_ProdutosDetalhe& f) {
        for (const auto& c : campos)
            EXPECT_EQ(static_cast<TCustomEdit*>(f.FindComponent(c.controle))->Text(), c.texto) << c.controle;
    });

    // The research layout prints the texts, the fiscal one the fuel.
    const auto temporaria = std::filesystem::path(::testing::TempDir()) / ("textos_" + std::to_string(::getpid()));
    std::filesystem::create_directories(temporaria);
    const char* anterior = std::getenv("TMPDIR");
    const std::string tmpdir = anterior ? anterior : "";
    ::setenv("TMPDIR", temporaria.c_str(), 1);
    struct TDevolve {
        std::string tmpdir;
        std::filesystem::path pasta;
        ~TDevolve() {
            if (tmpdir.empty())
                ::unsetenv("TMPDIR");
            else
                ::setenv("TMPDIR", tmpdir.c_str(), 1);
            std::filesystem::remove_all(pasta);
        }
    } devolve{tmpdir, temporaria};
    auto* relatorio = CreateForm<products::TF_RFichaTecnica>(&owner);
    auto texto = [&](products::TLayoutType layout) {
        return testsupport::Output("pdftotext -layout '" + relatorio->gerarPDF(Variant(5), layout) + "' - 2>&1");
    };
    const std::string pd = texto(products::ltPD);
    for (const char* esperado : {"Corte macio com marmoreio médio", "Saco termoencolhível a vácuo",
                                 "Caixa de papelão com 4 peças"})
        EXPECT_NE(pd.find(esperado), std::string::npos) << esperado << "\n" << pd;
    const std::string fiscal = texto(products::ltFiscal);
    for (const char* esperado : {"810101001", "GLP COMBUSTÍVEL", "Percentual de Gás Natural p/ GLP: 12,5"})
        EXPECT_NE(fiscal.find(esperado), std::string::npos) << esperado << "\n" << fiscal;
    relatorio->Free();
}

// A nutrition line typed in its grid is stored when the grid is left; the
// same grid takes nothing while the product awaits approval.
TEST_F(AprovacaoJanela, ANutritionLineTypedInItsGridIsStoredWhenTheGridIsLeft) {
    Sql(Permissao(1, 0) +
        "DELETE FROM torel_ven.tabela_nutricional;"
        "INSERT INTO torel_ven.tabela_nutricional (id_tabela_nutricional, sequencial_produto, codigo, descricao)"
        " VALUES (1, 5, 1, 'PROTEINAS');");
    auto digita = [](TF_ProdutosDetalhe& f) {
        auto* grade = static_cast<TDBGrid*>(f.FindComponent("cxGridTabelaNutricional"));
        TUser u(f);
        u.Select("PageControl2", "TabFichaTecnica");
        u.Select("pgFichaTecnica", "TabSheet19");
        user::Focus(*grade);
        if (f.ActiveControl() != grade) return;
        for (int i = 0; i < grade->Columns.Count(); ++i)
            if (grade->Columns[i]->FieldName == "DESCRICAO") user::Choose(*grade, [grade, i] { grade->CellClick(grade->Columns[i]); });
        for (char ch : std::string("X")) user::Type(f, ch);
        u.Focus("DBEdit_Descricao");
    };
    Abre(0, false, digita);
    const std::string digitada = Valor("SELECT descricao FROM torel_ven.tabela_nutricional WHERE id_tabela_nutricional = 1");
    EXPECT_NE(digitada, "PROTEINAS");
    EXPECT_NE(digitada.find('X'), std::string::npos) << digitada;

    Sql("UPDATE torel_ven.tabela_nutricional SET descricao = 'PROTEINAS';"
        "INSERT INTO torel_mat.parametro_materiais VALUES (1, 1) ON CONFLICT DO NOTHING;" +
        std::string(kPendente));
    Abre(1, false, digita, kAvisoPendente);
    EXPECT_EQ(Valor("SELECT descricao FROM torel_ven.tabela_nutricional WHERE id_tabela_nutricional = 1"), "PROTEINAS");
}

// The child tables open once each, in their order, with the product's keys.
TEST_F(AprovacaoJanela, TheChildTablesOpenInTheirOrderWithTheProductsKeys) {
    Sql(Permissao(1, 0));
    const char* const ordem[] = {"Q_TipoPeca",       "Q_Composicao",     "Q_Grupo_Produto",
                                 "Q_Descricao",      "Q_Composicao_Certificado", "Q_Tabela_Nutricional",
                                 "Q_EAN13",          "Q_Tipo_Conservacao", "Q_movimentacao",
                                 "Q_Similar_Pallet", "Q_ComposicaoRastreabilidade", "qryTemplate",
                                 "Q_Bloqueio",       "Q_RegistroRotulo", "Q_Enderecamento",
                                 "Q_Conversao_Unidade", "Q_Fornecimento"};
    std::vector<String> abertas;
    if (lista) lista->Free();
    lista = CreateForm<TF_Produtos>(&owner);
    for (const char* nome : ordem) {
        auto* q = dynamic_cast<db::TQuery*>(F_ProdutosDetalhe->FindComponent(nome));
        ASSERT_NE(q, nullptr) << nome;
        q->AfterOpen = [&abertas, nome, antes = q->AfterOpen](db::TDataSet* d) {
            abertas.push_back(nome);
            if (antes) antes(d);
        };
    }
    lista->Show();
    ASSERT_TRUE(lista->Q_Produto->Locate("SEQUENCIAL_PRODUTO", Variant(5)));
    TScript script;
    script.Window("TF_ProdutosDetalhe")
        .Do("the tables",
            [&](TUser&) {
                EXPECT_EQ(abertas, std::vector<String>(std::begin(ordem), std::end(ordem)));
                auto* f = F_ProdutosDetalhe;
                EXPECT_EQ(f->Q_EAN13->ParamByName("SEQUENCIAL_PRODUTO")->AsFloat(), 5);
                EXPECT_EQ(f->Q_Bloqueio->ParamByName("CODIGO_MATERIAL")->AsFloat(), 106);
                EXPECT_EQ(f->Q_Enderecamento->ParamByName("CODIGO_MATERIAL")->AsFloat(), 106);
            })
        .Do("leave it", [](TUser&) { F_ProdutosDetalhe->Cancela(); })
        .Click("B_Sair");
    TUser(*lista).Click("B_Altera");
}
