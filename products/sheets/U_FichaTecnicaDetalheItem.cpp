/*
 * Builds and runs the detail form for one item row of the owning sheet editor's item dataset
 * (`editor->Q_Item`), whose controls are bound to the editor's `DS_Item`. The constructor creates
 * the controls and wires their events. The type handler reshapes the form for material "M", group
 * "G" or component "C" and clears fields that do not belong to the chosen type. `FormShow` fills
 * the consumption captions, reapplies every visibility rule and opens the substitutes query for
 * the item key. The code, unit and process searches write the chosen key into the item, and the
 * exit handlers fill in the matching descriptions. Substitute materials live in their own cached
 * query, and each addition or deletion is written at once through `GravaAgora`.
 */
#include "products/sheets/U_FichaTecnicaDetalheItem.h"

#include <memory>

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_TOREL.h"
#include "platform/db/database.h"
#include "platform/ui/dialogs.h"
#include "products/sheets/U_FichaTecnicaControles.h"
#include "products/sheets/U_FichaTecnicaDetalhe.h"
#include "products/sheets/U_FichaTecnicaDetalheProcesso.h"
#include "products/consulta.h"

namespace products {

using namespace ui;

namespace {

// A key of the database written into a search statement as a number.
String Numero(double valor) { return rtl::FormatFloat("0", valor); }

}  // namespace

// Every bound control uses the editor's `DS_Item`. The lambdas below pass the form itself as the
// parent unless a panel or group box is given.
TF_FichaTecnicaDetalheItem::TF_FichaTecnicaDetalheItem(rtl::TComponent* owner, TF_FichaTecnicaDetalhe* editor)
    : TF_DetailGrid5(owner), editor_(editor) {
    SetName("F_FichaTecnicaDetalheItem");
    Caption = "Detalhes Item";
    Width = 640;
    Height = 600;
    db::TDataSource* item = editor->DS_Item;
    // `itens` and `valores` are newline lists paired by position, so each caption stores the value
    // at the same index.
    auto radio = [&](const char* nome, const char* caption, int colunas, const char* itens, const char* valores,
                     const char* field, TWinControl* pai = nullptr) {
        return EscolhaFicha(this, pai ? pai : this, item, nome, caption, colunas, itens, valores, field);
    };
    auto edit = [&](const char* nome, const char* caption, const char* field, TWinControl* pai = nullptr) {
        return CampoFicha(this, pai ? pai : this, item, nome, caption, field);
    };
    auto texto = [&](const char* nome, const char* field) {
        auto* t = NewControl<TDBText>(this, this, nome);
        t->SetDataSource(item);
        t->SetDataField(field);
        return t;
    };

    // `Tipo()`, the F3 key, `btnCodigoClick`, `edtCodigoExit` and the type handler all compare
    // against these three letters.
    AdrockDBRadioGroup1 = radio("AdrockDBRadioGroup1", "Tipo", 3, "Item\nGrupo\nComponente", "M\nG\nC", "TIPO");
    AdrockDBRadioGroup1->OnClick = [this](rtl::TComponent* s) { AdrockDBRadioGroup1Click(s); };
    edtSequencia = edit("edtSequencia", "Sequência", "SEQUENCIA");
    // The label is looked up by the name "lbl_" plus the edit's name, and the `static_cast` does
    // not check the result.
    lblSequencia = static_cast<TLabel*>(FindComponent("lbl_edtSequencia"));
    edtCodigo = edit("edtCodigo", "Material", "CODIGO_MATERIAL");
    lblCodigo = static_cast<TLabel*>(FindComponent("lbl_edtCodigo"));
    edtCodigo->OnExit = [this](rtl::TComponent* s) { edtCodigoExit(s); };
    btnCodigo = BotaoPesquisa(this, this, "btnCodigo", edtCodigo);
    btnCodigo->OnClick = [this](rtl::TComponent* s) { btnCodigoClick(s); };
    // F3 searches materials and components only.
    edtCodigo->OnKeyDown = [this](rtl::TComponent*, Word& key, TShiftState) {
        // This is the same test `btnCodigoClick` applies, so F3 never opens a search for a group.
        if (key == VK_F3 && btnCodigo->Enabled() && (Tipo() == "M" || Tipo() == "C")) btnCodigo->Click();
    };
    txtDescricao = texto("txtDescricao", "DESCRICAO_MATERIAL");
    edtUnidade = edit("edtUnidade", "Unidade Medida", "CODIGO_UNIDADE_MEDIDA");
    lblUnidade = static_cast<TLabel*>(FindComponent("lbl_edtUnidade"));
    edtUnidade->OnExit = [this](rtl::TComponent* s) { edtUnidadeExit(s); };
    btnUnidade = BotaoPesquisa(this, this, "btnUnidade", edtUnidade);
    btnUnidade->OnClick = [this](rtl::TComponent* s) { btnUnidadeClick(s); };
    edtProcesso = edit("edtProcesso", "Processo", "ID_PROCESSO");
    lblProcesso = static_cast<TLabel*>(FindComponent("lbl_edtProcesso"));
    edtProcesso->OnExit = [this](rtl::TComponent* s) { edtProcessoExit(s); };
    btnProcesso = BotaoPesquisa(this, this, "btnProcesso", edtProcesso);
    btnProcesso->OnClick = [this](rtl::TComponent* s) { btnProcessoClick(s); };
    txtProcesso = texto("txtProcesso", "DESCRICAO_PROCESSO");

    pnlConsumo = NewControl<TPanel>(this, this, "pnlConsumo");
    edtQuantidade = edit("edtQuantidade", "Consumo Previsto", "QUANTIDADE", pnlConsumo);
    // The item captions start empty and are filled in `FormShow`. There they must come out as two
    // lines here (values F, U) and three lines for `rgConsumoReal` (F, U, P).
    rgConsumoPrevisto = radio("rgConsumoPrevisto", "", 1, "", "F\nU", "TIPO_CONSUMO_PREVISTO", pnlConsumo);
    edtConsumoReal = edit("edtConsumoReal", "Consumo Teórico", "CONSUMO_REAL", pnlConsumo);
    rgConsumoReal = radio("rgConsumoReal", "", 1, "", "F\nU\nP", "TIPO_CONSUMO_REAL", pnlConsumo);

    pnlFormaConsumo = NewControl<TPanel>(this, this, "pnlFormaConsumo");
    rgFormaConsumo = radio("rgFormaConsumo", "Forma Consumo", 2, "Entrada da Produção\nRequisição", "P\nR",
                           "FORMA_CONSUMO", pnlFormaConsumo);
    rgFormaConsumo->OnClick = [this](rtl::TComponent* s) { rgFormaConsumoClick(s); };

    auto flag = [&](const char* nome, const char* caption, const char* field) {
        TDBCheckBox* c = MarcaFicha(this, this, item, nome, caption, field);
        // Both check boxes share this handler, so a click on either one runs the
        // `ALTERACAO_PRODUCAO` check and refreshes the substitutes box.
        c->OnClick = [this](rtl::TComponent* s) { chkProducaoClick(s); };
        return c;
    };
    chkAlteracaoProducao = flag("chkAlteracaoProducao", "Sofrer Alteração Produção", "ALTERACAO_PRODUCAO");
    chkGeraItemSubOp = flag("chkGeraItemSubOp", "Gerar Itens Substitutos na Ordem de Produção", "GERA_ITEM_SUB_OP");

    gbSubstitutos = NewControl<TGroupBox>(this, this, "gbSubstitutos");
    gbSubstitutos->Caption = "Itens Substitutos";
    // The `:id_ficha_tecnica_item` parameter is set only in `AbreSubstitutos`. `NOME` comes from
    // the join with the material table, for display.
    Q_Item_substituto = NovaConsulta(this, "Q_Item_substituto",
                                     "select /*PRG#7207*/ t.id_ficha_tecnica_item_sub, t.id_ficha_tecnica_item,\n"
                                     "       t.codigo_material, m.nome\n"
                                     "  from TOREL_PCP.FICHA_TECNICA_ITEM_SUB t, TOREL_MAT.MATERIAL m\n"
                                     " where m.codigo_material = t.codigo_material\n"
                                     "   and t.id_ficha_tecnica_item = :id_ficha_tecnica_item\n"
                                     " ORDER BY m.nome");
    // The update object gets the table, its key column and the two stored columns. `NOME` is not
    // among them, so it is never written back.
    Q_Item_substituto->SetCachedUpdates(true);
    Q_Item_substituto->SetUpdateObject(GravacaoFichaTecnica(this, "UPD_Item_substituto", "/*PRG#7207*/",
                                                            "TOREL_PCP.FICHA_TECNICA_ITEM_SUB",
                                                            "ID_FICHA_TECNICA_ITEM_SUB",
                                                            {"ID_FICHA_TECNICA_ITEM", "CODIGO_MATERIAL"}));
    DS_Item_substituto = new db::TDataSource(this);
    DS_Item_substituto->SetName("DS_Item_substituto");
    DS_Item_substituto->SetDataSet(Q_Item_substituto);
    grdSubstitutos = NewControl<TDBGrid>(this, gbSubstitutos, "grdSubstitutos");
    // The grid is read-only, so substitutes change only through the two buttons below, each of
    // which writes at once.
    grdSubstitutos->ReadOnly = true;
    grdSubstitutos->SetDataSource(DS_Item_substituto);
    // The two columns are the material code (width 70) and its name (width 320).
    for (auto [campo, titulo, largura] : {std::tuple{"CODIGO_MATERIAL", "Código", 70}, {"NOME", "Descrição", 320}}) {
        TColumn* c = grdSubstitutos->Columns.Add();
        c->FieldName = campo;
        c->Title.SetCaption(titulo);
        c->Width = largura;
    }
    btnIncluiSubstituto = NewControl<TSpeedButton>(this, gbSubstitutos, "btnIncluiSubstituto");
    btnIncluiSubstituto->Caption = "Inclui Item";
    btnIncluiSubstituto->OnClick = [this](rtl::TComponent* s) { btnIncluiSubstitutoClick(s); };
    btnExcluiSubstituto = NewControl<TSpeedButton>(this, gbSubstitutos, "btnExcluiSubstituto");
    btnExcluiSubstituto->Caption = "Exclui Item";
    btnExcluiSubstituto->OnClick = [this](rtl::TComponent* s) { btnExcluiSubstitutoClick(s); };

    rgEspecie = radio("rgEspecie", "Espécie", 3, "Embalagem\nOutros Insumos\nMatéria-Prima", "E\nI\nM", "ESPECIE");
    rgEspecie->OnClick = [this](rtl::TComponent* s) { rgEspecieClick(s); };
    pnlTipoEmbalagem = NewControl<TPanel>(this, this, "pnlTipoEmbalagem");
    rgTipoEmbalagem = radio("rgTipoEmbalagem", "Tipo Embalagem", 2, "Primária\nSecundária", "P\nS", "TIPO_EMBALAGEM",
                            pnlTipoEmbalagem);
    SetActiveControl(AdrockDBRadioGroup1);
}

void TF_FichaTecnicaDetalheItem::FormCreate(rtl::TComponent* Sender) {
    TF_DetailGrid5::FormCreate(Sender);
    // This is set after the base handler has run, so it is the value left in place.
    FirstTabField = AdrockDBRadioGroup1;
}

db::TDataSet* TF_FichaTecnicaDetalheItem::Item() const { return editor_->Q_Item; }

// The type is read from the row on every call, so it always follows the current field value.
String TF_FichaTecnicaDetalheItem::Tipo() const { return Item()->FieldByName("TIPO")->AsString(); }

// Writes in browse state are skipped without error. This lets the type handler run from `FormShow`
// on a row that is not being edited.
void TF_FichaTecnicaDetalheItem::Poe(const char* campo, const Variant& valor) {
    const db::TDataSetState estado = Item()->State();
    if (estado == db::dsEdit || estado == db::dsInsert) Item()->FieldByName(campo)->SetValue(valor);
}

// The query is closed before the parameter changes and then reopened, so calling again with
// another key reloads the grid.
void TF_FichaTecnicaDetalheItem::AbreSubstitutos(const Variant& IdFichaTecnicaItem) {
    Q_Item_substituto->Close();
    Q_Item_substituto->ParamByName("id_ficha_tecnica_item")->SetValue(IdFichaTecnicaItem);
    Q_Item_substituto->Open();
}

// A locked unit is read-only, painted in the button face colour, and its search button is
// disabled.
void TF_FichaTecnicaDetalheItem::HabilitaUnidade(bool habilitada) {
    edtUnidade->ReadOnly = !habilitada;
    edtUnidade->Color = habilitada ? clWindow : clBtnFace;
    btnUnidade->SetEnabled(habilitada);
}

// ---------------------------------------------------------------- type

void TF_FichaTecnicaDetalheItem::AdrockDBRadioGroup1Click(rtl::TComponent*) {
    // The controls follow the row while it is shown, not while it goes.
    if (!Item()->Active()) return;
    // The choice is the item's type at once: the rules below read it.
    const String escolhido = AdrockDBRadioGroup1->Value();
    // The type is written only when a value is chosen and it differs from the stored one, so the
    // repeat call from `FormShow` leaves the field untouched.
    if (!escolhido.empty() && escolhido != Tipo()) Poe("TIPO", escolhido);
    // The type is read back from the row, so in browse state, where `Poe` wrote nothing, the rules
    // follow the stored type.
    const String tipo = Tipo();
    const bool material = tipo == "M", grupo = tipo == "G", componente = tipo == "C";
    lblSequencia->SetVisible(material);
    edtSequencia->SetVisible(material);
    lblCodigo->Caption = grupo ? "Descrição" : componente ? "Componente" : "Material";
    // The one code edit is rebound per type: group to `DESCRICAO` (width 355), component to
    // `ID_FICHA_TECNICA_COMPONENTE`, material to `CODIGO_MATERIAL` (both width 71).
    edtCodigo->SetDataField(grupo ? "DESCRICAO" : componente ? "ID_FICHA_TECNICA_COMPONENTE" : "CODIGO_MATERIAL");
    edtCodigo->Width = grupo ? 355 : 71;
    txtDescricao->SetDataField(componente ? "DESCRICAO_FICHA_COMPONENTE" : "DESCRICAO_MATERIAL");
    txtDescricao->SetVisible(!grupo);
    btnCodigo->SetVisible(!grupo);
    const Variant nada;
    // A group drops codes, unit, process and colour. A component drops the material and group
    // description. A material drops the group description and the component fields.
    // `DESCRICAO_MATERIAL` is cleared for every type, and `edtCodigoExit` fills it again from the
    // material table.
    const std::vector<const char*> limpos =
        grupo ? std::vector<const char*>{"CODIGO_MATERIAL", "DESCRICAO_MATERIAL", "DESCRICAO_FICHA_COMPONENTE",
                                         "ID_FICHA_TECNICA_COMPONENTE", "CODIGO_UNIDADE_MEDIDA", "DESC_UNIDADE_MEDIDA",
                                         "ID_PROCESSO", "DESCRICAO_PROCESSO", "ID_COR", "DESCRICAO_COR"}
        : componente ? std::vector<const char*>{"CODIGO_MATERIAL", "DESCRICAO_MATERIAL", "DESCRICAO"}
                     : std::vector<const char*>{"DESCRICAO", "DESCRICAO_MATERIAL", "DESCRICAO_FICHA_COMPONENTE",
                                                "ID_FICHA_TECNICA_COMPONENTE"};
    for (const char* campo : limpos) Poe(campo, nada);
    // Only a component starts with an open unit. `edtCodigoExit` then locks or unlocks it
    // according to the component's conversions.
    HabilitaUnidade(componente);
    // This puts "?" into an empty unit description for a material or component, only while the row
    // is editable.
    if (!grupo && Item()->FieldByName("DESC_UNIDADE_MEDIDA")->AsString().empty()) Poe("DESC_UNIDADE_MEDIDA", "?");
    edtProcesso->ReadOnly = grupo;
    edtProcesso->Color = grupo ? clBtnFace : clWindow;
    btnProcesso->SetEnabled(!grupo);
    edtQuantidade->ReadOnly = grupo;
    edtConsumoReal->ReadOnly = grupo;
    // A group always carries zero consumption, and both edits are read-only.
    if (grupo) {
        Poe("QUANTIDADE", 0);
        Poe("CONSUMO_REAL", 0);
    }
    pnlConsumo->SetVisible(!grupo);
    // The form of consumption applies to materials only.
    pnlFormaConsumo->SetVisible(material);
    if (grupo) {
        // A group has no colours: its colour rows go at once.
        std::unique_ptr<db::TQuery> cores(NovaConsulta(nullptr, "Q_ExcluiCor",
                                                       "delete from torel_pcp.ficha_tecnica_item_cor\n"
                                                       " where id_ficha_tecnica_item = :id_ficha_tecnica_item "));
        cores->ParamByName("id_ficha_tecnica_item")->SetValue(Item()->FieldByName("ID_FICHA_TECNICA_ITEM")->Value());
        cores->Database()->RunCommitted([&] { cores->ExecSQL(); });
    }
}

// ---------------------------------------------------------------- show

void TF_FichaTecnicaDetalheItem::FormShow(rtl::TComponent* Sender) {
    TF_DetailGrid5::FormShow(Sender);
    // The bases of the consumption read as the sheet gives them.
    const String base = rtl::FloatToStr(Item()->FieldByName("FATOR")->AsFloat()) + " " +
                        Item()->FieldByName("DESC_UNIDADE_MEDIDA_FICHA_TEC")->AsString();
    // For example, `FATOR` 2 and unit "KG" give the planned captions "2 KG" and "Peso Produzido",
    // which line up with the values F and U.
    rgConsumoPrevisto->Items.SetText(base + "\nPeso Produzido");
    rgConsumoReal->Items.SetText(base + "\nPeças Produzida\nPeso Produzido");
    // The type rules are reapplied to the row being shown before the focus and lock steps below.
    AdrockDBRadioGroup1Click(AdrockDBRadioGroup1);
    AdrockDBRadioGroup1->SetEnabled(true);
    if (AdrockDBRadioGroup1->CanFocus()) AdrockDBRadioGroup1->SetFocus();
    // The substitutes query is reopened for this item's key each time the form is shown.
    AbreSubstitutos(Item()->FieldByName("ID_FICHA_TECNICA_ITEM")->Value());
    if (Item()->State() == db::dsEdit) {
        // The exit handler refills the descriptions and unit that the type handler cleared. For a
        // component, it also sets the unit lock from the conversions.
        edtCodigoExit(edtCodigo);
        // The type of an existing item stays.
        AdrockDBRadioGroup1->SetEnabled(false);
    }
    MostraSubstitutos();
    rgFormaConsumoClick(rgFormaConsumo);
    // The sequence edit is visible only for materials, so other types get the focus on the code
    // edit.
    if (edtSequencia->CanFocus())
        edtSequencia->SetFocus();
    else if (edtCodigo->CanFocus())
        edtCodigo->SetFocus();
    rgEspecieClick(rgEspecie);
}

void TF_FichaTecnicaDetalheItem::MostraSubstitutos() {
    // The substitutes box follows the check box state, not the stored field.
    gbSubstitutos->SetVisible(chkAlteracaoProducao->Checked());
}

// ---------------------------------------------------------------- code, unit, process

void TF_FichaTecnicaDetalheItem::btnCodigoClick(rtl::TComponent*) {
    const String tipo = Tipo();
    // Groups have no code search.
    if (tipo != "M" && tipo != "C") return;
    framework::FocaControle(edtCodigo);
    // A component is chosen among the other component sheets. The `<>` on `ChaveFicha` keeps a
    // sheet from listing itself.
    const String sql =
        tipo == "M" ? String("SELECT codigo_material \"Código\", nome \"Descrição\" FROM TOREL_MAT.MATERIAL")
                    : "SELECT id_ficha_tecnica \"Código\", descricao \"Descrição\" FROM TOREL_PCP.FICHA_TECNICA\n"
                      " WHERE tipo = 'C' AND id_ficha_tecnica <> " +
                          Numero(editor_->ChaveFicha());
    const Variant escolhido = framework::F_PesquisaGlobal5->Open(sql, 1, 2, 3, framework::pgWordSearch, "");
    // A null result leaves the item untouched.
    if (!escolhido.IsNull()) {
        // A browsed row is put into edit before the key is stored as a number.
        if (Item()->State() != db::dsEdit && Item()->State() != db::dsInsert) Item()->Edit();
        Item()->FieldByName(tipo == "M" ? "CODIGO_MATERIAL" : "ID_FICHA_TECNICA_COMPONENTE")
            ->SetAsFloat(rtl::StrToFloat(rtl::VarToStr(escolhido)));
    }
    // The exit handler runs even when nothing was chosen, so the descriptions match whatever code
    // the row now holds.
    edtCodigoExit(edtCodigo);
}

void TF_FichaTecnicaDetalheItem::edtCodigoExit(rtl::TComponent*) {
    db::TDataSet* item = Item();
    // Lookups run only while the row is editable, since nothing here would be written otherwise.
    if (item->State() != db::dsEdit && item->State() != db::dsInsert) return;
    const String tipo = Tipo();
    if (tipo == "M") {
        std::unique_ptr<db::TQuery> q(NovaConsulta(nullptr, "Q_Material",
                                                   "select nome, codigo_unidade_medida from torel_mat.material\n"
                                                   " where codigo_material = :codigo_material "));
        q->ParamByName("codigo_material")->SetValue(item->FieldByName("CODIGO_MATERIAL")->Value());
        q->Open();
        item->FieldByName("DESCRICAO_MATERIAL")->SetValue(q->FieldByName("NOME")->Value());
        item->FieldByName("CODIGO_UNIDADE_MEDIDA")->SetValue(q->FieldByName("CODIGO_UNIDADE_MEDIDA")->Value());
        // The unit description receives the unit code, not a descriptive text, just as in
        // `btnUnidadeClick` and `edtUnidadeExit`.
        item->FieldByName("DESC_UNIDADE_MEDIDA")->SetValue(q->FieldByName("CODIGO_UNIDADE_MEDIDA")->Value());
    } else if (tipo == "C") {
        std::unique_ptr<db::TQuery> q(NovaConsulta(
            nullptr, "Q_Componente",
            "select f.descricao, f.codigo_unidade_medida, (select count(1) from torel_pcp.ficha_tecnica_unidade u "
            "where u.id_ficha_tecnica = f.id_ficha_tecnica) tem_conversao \n"
            "  from torel_pcp.ficha_tecnica f\n"
            " where f.id_ficha_tecnica = :id_ficha_tecnica "));
        q->ParamByName("id_ficha_tecnica")->SetValue(item->FieldByName("ID_FICHA_TECNICA_COMPONENTE")->Value());
        q->Open();
        item->FieldByName("DESCRICAO_FICHA_COMPONENTE")->SetValue(q->FieldByName("DESCRICAO")->Value());
        const Variant unidade = q->FieldByName("CODIGO_UNIDADE_MEDIDA")->Value();
        const bool conversoes = q->FieldByName("TEM_CONVERSAO")->AsInteger() != 0;
        // With conversions the user chooses among them; an existing item
        // keeps the unit it has.
        if (!conversoes || item->State() == db::dsInsert ||
            item->FieldByName("CODIGO_UNIDADE_MEDIDA")->AsString().empty()) {
            item->FieldByName("CODIGO_UNIDADE_MEDIDA")->SetValue(unidade);
            item->FieldByName("DESC_UNIDADE_MEDIDA")->SetValue(unidade);
        }
        // The unit is open only when conversions give a choice.
        HabilitaUnidade(conversoes);
    }
}

void TF_FichaTecnicaDetalheItem::btnUnidadeClick(rtl::TComponent*) {
    // The button may be disabled by `HabilitaUnidade`, so a direct call also does nothing then.
    if (!btnUnidade->Enabled()) return;
    framework::FocaControle(edtUnidade);
    String sql = "SELECT codigo_unidade_medida \"Código\", descricao \"Descrição\" FROM TOREL_MAT.UNIDADE_MEDIDA";
    if (Tipo() == "C") {
        const String componente = Numero(Item()->FieldByName("ID_FICHA_TECNICA_COMPONENTE")->AsFloat());
        // For a component, the list is the sheet's conversion units plus its own unit, joined with
        // `UNION` and outer-joined (`(+)`) to the unit table. A code with no matching unit row is
        // still listed.
        sql = "SELECT DISTINCT U.codigo_unidade_medida \"Código\", M.descricao \"Descrição\"\n"
              "  FROM (SELECT codigo_unidade_medida FROM TOREL_PCP.FICHA_TECNICA_UNIDADE WHERE id_ficha_tecnica = " +
              componente +
              "\n        UNION\n"
              "        SELECT codigo_unidade_medida FROM TOREL_PCP.FICHA_TECNICA WHERE id_ficha_tecnica = " +
              componente +
              ") U, TOREL_MAT.UNIDADE_MEDIDA M\n"
              " WHERE M.codigo_unidade_medida(+) = U.codigo_unidade_medida";
    }
    const Variant escolhido = framework::F_PesquisaGlobal5->Open(sql, 1, 2, 3, framework::pgWordSearch, "");
    if (escolhido.IsNull()) return;
    if (Item()->State() != db::dsEdit && Item()->State() != db::dsInsert) Item()->Edit();
    // Both fields receive the chosen code, as `edtCodigoExit` does.
    Item()->FieldByName("CODIGO_UNIDADE_MEDIDA")->SetAsString(rtl::VarToStr(escolhido));
    Item()->FieldByName("DESC_UNIDADE_MEDIDA")->SetAsString(rtl::VarToStr(escolhido));
}

void TF_FichaTecnicaDetalheItem::edtUnidadeExit(rtl::TComponent*) {
    // After typing, this copies the code into the description. It only takes effect while the row
    // is editable.
    Poe("DESC_UNIDADE_MEDIDA", Item()->FieldByName("CODIGO_UNIDADE_MEDIDA")->Value());
}

void TF_FichaTecnicaDetalheItem::btnProcessoClick(rtl::TComponent*) {
    // The shared process search (see the process file) edits the item row and fills
    // `DESCRICAO_PROCESSO`.
    if (btnProcesso->Enabled()) PesquisaProcesso(Item(), edtProcesso);
}

void TF_FichaTecnicaDetalheItem::edtProcessoExit(rtl::TComponent*) { AtualizaDescricaoProcesso(Item()); }

// ---------------------------------------------------------------- flags

void TF_FichaTecnicaDetalheItem::chkProducaoClick(rtl::TComponent*) {
    if (!Item()->Active()) return;
    // Unchecking is refused only while changing an item (`operacao` not "N"), with substitutes
    // present and the form on screen. The field is set back to 1, and `Abort` stops the rest of
    // the click.
    if (!chkAlteracaoProducao->Checked() && !Q_Item_substituto->IsEmpty() && operacao != "N" && Showing()) {
        MessageDlg("Atenção! Não é permitido desmarcar o parâmetro \"Sofrer Alteração Produção\" sem antes excluir os "
                   "itens Substitutos!",
                   mtError, TMsgDlgButtons{mbOK}, 0);
        Poe("ALTERACAO_PRODUCAO", 1);
        rtl::Abort();
    }
    // Reached after any click that was not refused, so the substitutes box follows the check box.
    MostraSubstitutos();
}

void TF_FichaTecnicaDetalheItem::rgFormaConsumoClick(rtl::TComponent*) {
    if (!Item()->Active()) return;
    // Only consumption by requisition ("R") offers generating substitute items in the production
    // order.
    chkGeraItemSubOp->SetVisible(rgFormaConsumo->Value() == "R");
}

void TF_FichaTecnicaDetalheItem::rgEspecieClick(rtl::TComponent*) {
    if (!Item()->Active()) return;
    // Only the packaging kind ("E") shows the packaging type.
    pnlTipoEmbalagem->SetVisible(rgEspecie->Value() == "E");
}

// ---------------------------------------------------------------- substitutes

void TF_FichaTecnicaDetalheItem::btnIncluiSubstitutoClick(rtl::TComponent*) {
    db::TQuery* item = editor_->Q_Item;
    // The list leaves out materials that are already substitutes of this item, found by the item
    // key in the subquery.
    String sql = "SELECT m.codigo_material \"Código\", m.nome \"Descrição\" FROM TOREL_MAT.MATERIAL m\n"
                 " WHERE not exists (SELECT 1 FROM TOREL_PCP.FICHA_TECNICA_ITEM_SUB s\n"
                 "                    WHERE s.id_ficha_tecnica_item = " +
                 Numero(item->FieldByName("ID_FICHA_TECNICA_ITEM")->AsFloat()) +
                 "\n                      AND s.codigo_material = m.codigo_material)";
    // An item without a material yet has none to leave out.
    if (Tipo() == "M" && !item->FieldByName("CODIGO_MATERIAL")->IsNull())
        sql += "\n   and m.codigo_material <> " + Numero(item->FieldByName("CODIGO_MATERIAL")->AsFloat());
    sql += "\n order by m.nome";
    const Variant escolhido = framework::F_PesquisaGlobal5->Open(sql, 1, 2, 3, framework::pgWordSearch, "");
    if (escolhido.IsNull()) return;
    // The substitute refers to the item: the item is stored first, once.
    if (item->State() == db::dsEdit || item->State() == db::dsInsert) {
        // After the save, the row goes back into edit, so the form can keep changing the item.
        GravaAgora(item);
        item->Edit();
    }
    const double material = rtl::StrToFloat(rtl::VarToStr(escolhido));
    Q_Item_substituto->Append();
    // The new substitute takes its key from the sequence, refers to the item's key, and gets its
    // name looked up for the grid.
    Q_Item_substituto->FieldByName("ID_FICHA_TECNICA_ITEM_SUB")
        ->SetAsFloat(framework::ProximaSequencia("torel_pcp.sq_ficha_tecnica_item_sub"));
    Q_Item_substituto->FieldByName("ID_FICHA_TECNICA_ITEM")->SetValue(item->FieldByName("ID_FICHA_TECNICA_ITEM")->Value());
    Q_Item_substituto->FieldByName("CODIGO_MATERIAL")->SetAsFloat(material);
    Q_Item_substituto->FieldByName("NOME")->SetValue(
        framework::RetornaValorCampo("torel_mat.material", "nome", "codigo_material", "", material));
    // Posting only changes the cached query. `GravaAgora` then writes the addition right away.
    Q_Item_substituto->Post();
    GravaAgora(Q_Item_substituto);
}

void TF_FichaTecnicaDetalheItem::btnExcluiSubstitutoClick(rtl::TComponent*) {
    // An empty grid has no current row to delete.
    if (Q_Item_substituto->IsEmpty()) return;
    // Deletes the grid's current row and writes the removal at once.
    Q_Item_substituto->Delete();
    GravaAgora(Q_Item_substituto);
}

// ---------------------------------------------------------------- new

void TF_FichaTecnicaDetalheItem::B_NovoClick(rtl::TComponent*) {
    // Unlocks the type for the next item, then runs pending exit handlers and saves the current
    // one.
    AdrockDBRadioGroup1->ReadOnly = false;
    ExecutaOnExit();
    Grava();
    // Changing ("A") refreshes the changed node. Adding refreshes under `CurrentNode`, which stays
    // the parent for the following items.
    if (operacao != "N") {
        // After a change the next items go to the root.
        editor_->AlteraItemTreeView(CurrentNode);
        CurrentNode = nullptr;
        operacao = "N";
    } else {
        editor_->IncluiItemTreeView(CurrentNode);
    }
    // Starts a new row. `OnShow`, when set, is invoked to reapply the show rules to it.
    Novo();
    if (OnShow) OnShow(this);
}

}  // namespace products
