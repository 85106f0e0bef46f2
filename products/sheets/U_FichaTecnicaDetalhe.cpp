/*
 * Runs the detail window of one technical sheet: its header on MainTable, plus tabs for the item
 * tree, the processes and the unit conversions, each on a query keyed by the sheet's
 * ID_FICHA_TECNICA. All of these use cached updates with statements built by GravacaoFichaTecnica.
 * FormShow binds the header, opens the children and builds the tree. Item saves go through the
 * item window, whose post sets gravou so that IncluiItemTreeView or AlteraItemTreeView patch one
 * node instead of rebuilding the tree. Item moves and deletions are written straight to the
 * database, and unit rows are stored as soon as they are posted.
 */
#include "products/sheets/U_FichaTecnicaDetalhe.h"

#include <memory>

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_DetailGrid.h"
#include "framework/U_OrdenaTitulo.h"
#include "framework/U_TOREL.h"
#include "platform/db/database.h"
#include "platform/db/updatesql.h"
#include "platform/ui/dialogs.h"
#include "products/sheets/U_DocumentoLink.h"
#include "products/sheets/U_FichaTecnicaControles.h"
#include "products/sheets/U_FichaTecnicaDetalheItem.h"
#include "products/sheets/U_FichaTecnicaDetalheProcesso.h"
#include "products/consulta.h"

namespace products {

using namespace ui;
using rtl::Variant;
using framework::Recusa;

// The first window of this kind made while none is registered; the destructor clears it only when
// it is this window, so a second window never unregisters the first.
TF_FichaTecnicaDetalhe* F_FichaTecnicaDetalhe = nullptr;

namespace {

// Columns the generated INSERT and UPDATE write besides the key. Computed columns of the query,
// such as DESCRICAO_TIPO, DESCRICAO_COR and IMPRIMIR, are left out and so stay on the client.
const std::vector<String> kColunasCabecalho = {"TIPO", "DESCRICAO", "CODIGO_UNIDADE_MEDIDA", "FATOR",
                                               "CODIGO_FICHA_TECNICA", "CAMINHO_DOCUMENTO"};
// Item columns written. DESCRICAO_ITEM, DESCRICAO_TIPO, FATOR and the DESC_ texts that the item
// rules set are not among them: they live only in the query's rows.
const std::vector<String> kColunasItem = {
    "ID_FICHA_TECNICA", "ID_FICHA_TECNICA_ITEM_PAI", "TIPO", "ID_FICHA_TECNICA_COMPONENTE", "CODIGO_MATERIAL",
    "CODIGO_UNIDADE_MEDIDA", "ID_COR", "ID_PROCESSO", "DESCRICAO", "QUANTIDADE", "CONSUMO_REAL",
    "TIPO_CONSUMO_PREVISTO", "TIPO_CONSUMO_REAL", "ESPECIE", "FORMA_CONSUMO", "ALTERACAO_PRODUCAO", "SEQUENCIA",
    "GERA_ITEM_SUB_OP", "TIPO_EMBALAGEM"};
const std::vector<String> kColunasUnidade = {"ID_FICHA_TECNICA", "CODIGO_UNIDADE_MEDIDA", "FATOR"};
const std::vector<String> kColunasProcesso = {"ID_FICHA_TECNICA",   "ID_PROCESSO", "AGRUPAR_ORDEM_PRODUCAO",
                                              "AGRUPAR_COMPONENTE", "AGRUPAR_COR", "EXIBIR_MATERIA_PRIMA",
                                              "ORDEM"};

db::TDataSource* Fonte(rtl::TComponent* dono, const char* nome, db::TDataSet* dados) {
    auto* f = new db::TDataSource(dono);
    f->SetName(nome);
    f->SetDataSet(dados);
    return f;
}

// False for null as well as for zero or a negative value.
bool MaiorQueZero(db::TField* f) { return !f->IsNull() && f->AsFloat() > 0; }

// A one-off query with no owner, freed when the pointer leaves scope.
std::unique_ptr<db::TQuery> Consulta(const String& sql) {
    return std::unique_ptr<db::TQuery>(NovaConsulta(nullptr, "Q_Consulta", sql));
}

TSpeedButton* Botao(TForm* dono, TWinControl* pai, const char* nome, const char* caption, TNotifyEvent clique) {
    auto* b = NewControl<TSpeedButton>(dono, pai, nome);
    b->Caption = caption;
    b->OnClick = std::move(clique);
    return b;
}

// A tab of the page control with its panel of buttons on the right.
TPanel* NovaAba(TForm* dono, TPageControl* paginas, const char* nome, const char* caption, TTabSheet*& aba) {
    aba = NewControl<TTabSheet>(dono, paginas, nome);
    aba->Caption = caption;
    // The panel is named "pnlBotoes_" plus the tab's name, e.g. "pnlBotoes_tabItens", and sits 110
    // wide against the right edge.
    auto* botoes = NewControl<TPanel>(dono, aba, String("pnlBotoes_") + nome);
    botoes->Align = alRight;
    botoes->Width = 110;
    return botoes;
}

TMenuItem* ItemMenu(TForm* dono, TPopupMenu* menu, const char* nome, const char* caption, TShortCut atalho,
                    TSpeedButton* botao) {
    return framework::ItemMenuBotao(dono, menu, nome, caption, atalho, [botao]() -> TControl* { return botao; });
}

TColumn* Coluna(TDBGrid* grade, const char* campo, const char* titulo, int largura, bool somenteLeitura = false) {
    TColumn* c = grade->Columns.Add();
    c->FieldName = campo;
    c->Title.SetCaption(titulo);
    c->Width = largura;
    c->ReadOnly = somenteLeitura;
    return c;
}

// ---------------------------------------------------------------- header rules

void CabecalhoAfterInsert(db::TDataSet* d) {
    // A new header takes one sequence value as both key and code: sequence 5031 gives ID 5031 and
    // code 5031, with type "P" and factor 1. The code can be changed before the post, which then
    // checks it.
    const double chave = framework::ProximaSequencia("torel_pcp.sq_ficha_tecnica");
    d->FieldByName("ID_FICHA_TECNICA")->SetAsFloat(chave);
    d->FieldByName("TIPO")->SetAsString("P");
    d->FieldByName("FATOR")->SetAsFloat(1);
    d->FieldByName("CODIGO_FICHA_TECNICA")->SetAsFloat(chave);
}

}  // namespace

void ExigeCodigoFichaLivre(double codigo, double idFicha) {
    // Refuses CODIGO when another sheet holds it. The sheet's own row is excluded by its key, so
    // saving a sheet with its own unchanged code passes. The refusal names the other sheet's key
    // and description.
    auto q = Consulta(
        "select /*PRG#7206*/ id_ficha_tecnica, descricao from torel_pcp.ficha_tecnica\n"
        " where codigo_ficha_tecnica = :codigo_ficha_tecnica and id_ficha_tecnica <> :id_ficha_tecnica");
    q->ParamByName("codigo_ficha_tecnica")->SetAsFloat(codigo);
    q->ParamByName("id_ficha_tecnica")->SetAsFloat(idFicha);
    q->Open();
    if (!q->IsEmpty())
        Recusa("O código " + rtl::FloatToStr(codigo) + " já pertence à Ficha Técnica " +
               q->FieldByName("ID_FICHA_TECNICA")->AsString() + " - " + q->FieldByName("DESCRICAO")->AsString() +
               "! Informe outro código.");
}

namespace {

// Codes made from keys and codes taken from products would otherwise meet,
// and a look-up by code would find two sheets.
void CabecalhoBeforePost(db::TDataSet* d) {
    // Only types "C" and "P" refresh the computed text, so the list reads the new type without
    // being read again.
    const String tipo = d->FieldByName("TIPO")->AsString();
    if (tipo == "C") d->FieldByName("DESCRICAO_TIPO")->SetAsString("Componente");
    if (tipo == "P") d->FieldByName("DESCRICAO_TIPO")->SetAsString("Produto Acabado");
    db::TField* codigo = d->FieldByName("CODIGO_FICHA_TECNICA");
    // A blank code is stored without the check.
    if (codigo->IsNull()) return;
    ExigeCodigoFichaLivre(codigo->AsFloat(), d->FieldByName("ID_FICHA_TECNICA")->AsFloat());
}

}  // namespace

db::TUpdateSQL* GravacaoFichaTecnica(rtl::TComponent* dono, const char* nome, const char* prg, const String& tabela,
                         const String& chave, const std::vector<String>& colunas) {
    // Builds the three statements from a key and column names, with PRG after each verb. Example:
    // table T, key K and columns {A, B} give INSERT PRG INTO T (K, A, B) VALUES (:K, :A, :B),
    // UPDATE PRG T SET A = :A, B = :B WHERE K = :OLD_K, and DELETE PRG FROM T WHERE K = :OLD_K.
    // The key is never in the SET list, so an update finds the row by the value it was read with.
    String lista = chave, valores = ":" + chave, sets;
    for (const String& c : colunas) {
        lista += ", " + c;
        valores += ", :" + c;
        sets += (sets.empty() ? "" : ", ") + c + " = :" + c;
    }
    auto* u = new db::TUpdateSQL(dono);
    u->SetName(nome);
    u->InsertSQL.SetText("INSERT " + String(prg) + " INTO " + tabela + "\n  (" + lista + ")\nVALUES (" + valores + ")");
    u->ModifySQL.SetText("UPDATE " + String(prg) + " " + tabela + "\n   SET " + sets + "\n WHERE " + chave + " = :OLD_" +
                         chave);
    u->DeleteSQL.SetText("DELETE " + String(prg) + " FROM " + tabela + " WHERE " + chave + " = :OLD_" + chave);
    return u;
}

bool ComponenteContemFicha(double componente, double ficha) {
    // A component that is the sheet itself is a cycle without any query.
    if (componente == ficha) return true;
    // A cycle can span sheets that two stations change at once: every
    // component check waits here for the units of the others, and then
    // sees what they stored. One key for all: a cycle closes through any
    // sheet, so keys of the sheets a row names miss some (four stations
    // adding A>B, B>C, C>D, D>A: the second and fourth name no sheet in
    // common, and each misses the other's row).
    framework::TravaValor("TOREL_PCP.FICHA_TECNICA_ITEM", "ID_FICHA_TECNICA_COMPONENTE");
    // Starting from the component's own items, the walk follows each item's component into that
    // sheet's items and counts rows whose component is FICHA. Example: adding B to A, where B
    // holds C and C holds A, reaches C's row naming A, so the count is 1. NOCYCLE keeps a loop
    // already stored from making the walk endless.
    auto ciclo = Consulta(
        "SELECT /*PRG#7207*/ count(*) ciclo FROM torel_pcp.ficha_tecnica_item I\n"
        " WHERE I.id_ficha_tecnica_componente = :id_ficha_tecnica\n"
        " START WITH I.id_ficha_tecnica = :componente\n"
        " CONNECT BY NOCYCLE PRIOR I.id_ficha_tecnica_componente = I.id_ficha_tecnica");
    ciclo->ParamByName("id_ficha_tecnica")->SetAsFloat(ficha);
    ciclo->ParamByName("componente")->SetAsFloat(componente);
    ciclo->Open();
    return ciclo->FieldByName("CICLO")->AsInteger() != 0;
}

std::optional<String> UnidadeDoComponente(double componente) {
    // The unit of a component sheet, or nullopt when no sheet of type "C" has the key, a product
    // sheet included.
    auto ficha = Consulta("select /*PRG#7207*/ codigo_unidade_medida from torel_pcp.ficha_tecnica \n"
                          " where id_ficha_tecnica = :id_ficha_tecnica \n"
                          "   and tipo             = 'C' ");
    ficha->ParamByName("id_ficha_tecnica")->SetAsFloat(componente);
    ficha->Open();
    if (ficha->IsEmpty()) return std::nullopt;
    return ficha->FieldByName("CODIGO_UNIDADE_MEDIDA")->AsString();
}

void GravaAgora(db::TQuery* dados) {
    // A changed-row conflict becomes the window's refusal through RecusaConflitoLinha; any other
    // error passes on to the caller.
    try {
        // A row being edited is posted inside the unit that writes it, so
        // that what its rules checked stays so until it is stored.
        framework::AplicaNaTransacao(dados, [dados] {
            if (dados->State() == db::dsEdit || dados->State() == db::dsInsert) dados->Post();
            dados->ApplyUpdates();
        });
    } catch (const db::ERecordChanged& e) {
        framework::RecusaConflitoLinha(dados, e);
    }
}

// Builds the header query: every sheet with its type text, its color description (the outer join
// keeps sheets without a color) and IMPRIMIR fixed at 0. It uses cached updates written through
// GravacaoFichaTecnica with the header columns, plus the insert and post rules above. FATOR shows
// with four decimals and thousand separators.
db::TQuery* CriaCabecalhoFichaTecnica(rtl::TComponent* owner) {
    // Criteria and orders of the list apply to what the list shows, the
    // computed columns too: the header's own statement stands inside, with
    // the markers the list's filter and sort rewrite after it.
    db::TQuery* q = NovaConsulta(owner, "MainTable",
                                 "SELECT * FROM (\n"
                                 "select /*PRG#7206*/ F.*,\n"
                                 "       decode(F.tipo, 'P', 'Produto Acabado', 'C', 'Componente') descricao_tipo,\n"
                                 "       C.DESCRICAO DESCRICAO_COR,\n"
                                 "       0 imprimir\n"
                                 "  from TOREL_PCP.FICHA_TECNICA F, TOREL_PCP.COR C\n"
                                 " where C.ID_COR(+) = F.ID_COR\n"
                                 ") X\n" +
                                     String(framework::kMarcaWhere));
    q->SetCachedUpdates(true);
    q->SetUpdateObject(GravacaoFichaTecnica(owner, "UPD_MainTable", "/*PRG#7206*/", "TOREL_PCP.FICHA_TECNICA", "ID_FICHA_TECNICA",
                                kColunasCabecalho));
    q->AfterInsert = CabecalhoAfterInsert;
    q->BeforePost = CabecalhoBeforePost;
    q->AfterOpen = [](db::TDataSet* d) { d->FieldByName("FATOR")->DisplayFormat = ",0.0000"; };
    return q;
}

// ---------------------------------------------------------------- creation

TF_FichaTecnicaDetalhe::TF_FichaTecnicaDetalhe(rtl::TComponent* owner) : TF_DetailGrid5(owner) {
    SetName("F_FichaTecnicaDetalhe");
    Caption = "Detalhes Ficha Técnica";
    // Texts for a save that meets a row another user changed or deleted.
    TextosConflito = {
        "Esta ficha técnica foi alterada por outro usuário. Feche a janela e abra-a novamente.",
        "Esta ficha técnica não existe mais: foi excluída por outro usuário. A lista foi lida novamente.",
    };
    Width = 820;
    Height = 560;
    // Order matters: the header comes first so edtCodigo exists for SetActiveControl, and the page
    // control comes before the three tabs that fill it.
    CriaCabecalho();
    pgFichaTecnica = NewControl<TPageControl>(this, this, "pgFichaTecnica");
    pgFichaTecnica->Align = alClient;
    CriaItens();
    CriaProcessos();
    CriaUnidades();
    pgFichaTecnica->SetActivePage(tabItens);
    Q_Cor = NovaConsulta(this, "Q_Cor",
                         "select /*PRG#7207*/ C.*, CO.DESCRICAO DESCRICAO_COR\n"
                         "  from TOREL_PCP.FICHA_TECNICA_COR C, TOREL_PCP.COR CO\n"
                         " where CO.ID_COR(+) = C.ID_COR\n"
                         "   and C.ID_FICHA_TECNICA = :ID_FICHA_TECNICA");
    SetActiveControl(edtCodigo);
    if (!F_FichaTecnicaDetalhe) F_FichaTecnicaDetalhe = this;
}

TF_FichaTecnicaDetalhe::~TF_FichaTecnicaDetalhe() {
    if (F_FichaTecnicaDetalhe == this) F_FichaTecnicaDetalhe = nullptr;
}

void TF_FichaTecnicaDetalhe::CriaCabecalho() {
    // The source gets its dataset only in FormShow, once MainTable is at hand.
    DS_MainTable = new db::TDataSource(this);
    DS_MainTable->SetName("DS_MainTable");
    pnlCabecalho = NewControl<TPanel>(this, this, "pnlCabecalho");
    pnlCabecalho->Align = alTop;
    pnlCabecalho->Height = 110;
    auto campo = [this](const char* nome, const char* rotulo, const char* field) {
        return CampoFicha(this, pnlCabecalho, DS_MainTable, nome, rotulo, field);
    };
    edtCodigo = campo("edtCodigo", "Ficha Técnica", "CODIGO_FICHA_TECNICA");
    rgTipo = EscolhaFicha(this, pnlCabecalho, DS_MainTable, "rgTipo", "Tipo", 2, "Produto Acabado\nComponente", "P\nC",
                          "TIPO");
    edtDescricao = campo("edtDescricao", "Descrição", "DESCRICAO");
    edtUnidade = campo("edtUnidade", "Unidade Medida", "CODIGO_UNIDADE_MEDIDA");
    // F3 in the unit field clicks btnUnidade while it is enabled, as the mouse does.
    btnUnidade = BotaoPesquisa(this, pnlCabecalho, "btnUnidade", edtUnidade);
    btnUnidade->OnClick = [this](rtl::TComponent* s) { btnUnidadeClick(s); };
    edtFator = campo("edtFator", "Fator", "FATOR");
    lblDocumento = NewControl<TLabel>(this, pnlCabecalho, "lblDocumento");
    lblDocumento->Caption = "Documento";
    btnAdicionaDocumento = Botao(this, pnlCabecalho, "btnAdicionaDocumento", "+",
                                 [this](rtl::TComponent* s) { btnAdicionaDocumentoClick(s); });
    btnRemoveDocumento = Botao(this, pnlCabecalho, "btnRemoveDocumento", "-",
                               [this](rtl::TComponent* s) { btnRemoveDocumentoClick(s); });
    lblNomeDocumento = NewControl<TLabel>(this, pnlCabecalho, "lblNomeDocumento");
    lblNomeDocumento->Caption = "Nenhum";
    PareceLink(*lblNomeDocumento);
    lblNomeDocumento->OnClick = [this](rtl::TComponent* s) { lblNomeDocumentoClick(s); };
    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->SetName("OpenDialog1");
    // Only PDF files are offered.
    OpenDialog1->Filter = "SomentePDF|*.pdf";
}

void TF_FichaTecnicaDetalhe::CriaItens() {
    TPanel* botoes = NovaAba(this, pgFichaTecnica, "tabItens", "Itens", tabItens);
    btnIncluiItem = Botao(this, botoes, "btnIncluiItem", "Inclui Item", [this](rtl::TComponent* s) { btnIncluiItemClick(s); });
    btnAlteraItem = Botao(this, botoes, "btnAlteraItem", "Altera Item", [this](rtl::TComponent* s) { btnAlteraItemClick(s); });
    btnExcluiItem = Botao(this, botoes, "btnExcluiItem", "Exclui Item", [this](rtl::TComponent* s) { btnExcluiItemClick(s); });

    ImageList1 = CriaImagensItens(this, "ImageList1");
    TreeList1 = NewControl<TTreeList>(this, tabItens, "TreeList1");
    TreeList1->Align = alClient;
    PreparaArvoreItens(TreeList1, ImageList1);
    // The tree starts a drag by itself; TreeList1DragOver decides where it may land.
    TreeList1->DragMode = dmAutomatic;
    TreeList1->OnChange = [this](rtl::TComponent* s, TTreeNode* n) { TreeList1Change(s, n); };
    TreeList1->OnDragOver = [this](rtl::TComponent* s, rtl::TComponent* f, TTreeNode* n, bool& a) {
        TreeList1DragOver(s, f, n, a);
    };
    TreeList1->OnDragDrop = [this](rtl::TComponent* s, rtl::TComponent* f, TTreeNode* n) { TreeList1DragDrop(s, f, n); };
    // A double click edits the item only while editing items is allowed.
    TreeList1->OnDblClick = [this](rtl::TComponent*) {
        if (btnAlteraItem->Enabled()) btnAlteraItem->Click();
    };
    PopupItem = new TPopupMenu(this);
    PopupItem->SetName("PopupItem");
    // Insert adds, Enter modifies and Ctrl+Delete deletes, each through its button.
    AdicionaItem = ItemMenu(this, PopupItem, "AdicionaItem", "&Adiciona", ShortCut(VK_INSERT, {}), btnIncluiItem);
    ModificaItem = ItemMenu(this, PopupItem, "ModificaItem", "&Modifica", ShortCut(VK_RETURN, {}), btnAlteraItem);
    ExcluiItem = ItemMenu(this, PopupItem, "ExcluiItem", "&Exclui", ShortCut(VK_DELETE, {ssCtrl}), btnExcluiItem);
    TreeList1->SetPopupMenu(PopupItem);

    // The shared query text, so this tree and the product window's tree read the same rows.
    Q_Item = NovaConsulta(this, "Q_Item", SqlItensFicha());
    Q_Item->SetCachedUpdates(true);
    Q_Item->SetUpdateObject(GravacaoFichaTecnica(this, "UPD_Item", "/*PRG#7207*/", "TOREL_PCP.FICHA_TECNICA_ITEM",
                                     "ID_FICHA_TECNICA_ITEM", kColunasItem));
    Q_Item->AfterOpen = [](db::TDataSet* d) { d->FieldByName("FATOR")->DisplayFormat = ",0.0000"; };
    Q_Item->AfterInsert = [this](db::TDataSet* d) { Q_ItemAfterInsert(d); };
    Q_Item->AfterEdit = [this](db::TDataSet* d) { Q_ItemAfterEdit(d); };
    Q_Item->BeforePost = [this](db::TDataSet* d) { Q_ItemBeforePost(d); };
    Q_Item->AfterPost = [this](db::TDataSet* d) { Q_ItemAfterPost(d); };
    DS_Item = Fonte(this, "DS_Item", Q_Item);
    // Q_ItemComponente feeds the expansion of component nodes; Q_LocalizaEstrutura reads one item
    // with its level for a node added after a save.
    Q_ItemComponente = NovaConsulta(this, "Q_ItemComponente", SqlItensComponente());
    Q_LocalizaEstrutura = NovaConsulta(this, "Q_LocalizaEstrutura", SqlLocalizaEstrutura());
}

void TF_FichaTecnicaDetalhe::CriaProcessos() {
    TPanel* botoes = NovaAba(this, pgFichaTecnica, "tabProcessos", "Processos", tabProcessos);
    btnIncluiProcesso = Botao(this, botoes, "btnIncluiProcesso", "Inclui Processo",
                              [this](rtl::TComponent* s) { btnIncluiProcessoClick(s); });
    btnAlteraProcesso = Botao(this, botoes, "btnAlteraProcesso", "Altera Processo",
                              [this](rtl::TComponent* s) { btnAlteraProcessoClick(s); });
    btnExcluiProcesso = Botao(this, botoes, "btnExcluiProcesso", "Exclui Processo",
                              [this](rtl::TComponent* s) { btnExcluiProcessoClick(s); });

    Q_Processo = NovaConsulta(this, "Q_Processo",
                              "select /*PRG#7207*/ P.*, PR.DESCRICAO DESCRICAO_PROCESSO\n"
                              "  from TOREL_PCP.FICHA_TECNICA_PROCESSO P, TOREL_PCP.PROCESSO PR\n"
                              " where PR.ID_PROCESSO(+) = P.ID_PROCESSO\n"
                              "   and P.ID_FICHA_TECNICA = :ID_FICHA_TECNICA\n"
                              " order by P.ORDEM");
    Q_Processo->SetCachedUpdates(true);
    Q_Processo->SetUpdateObject(GravacaoFichaTecnica(this, "UPD_Processo", "/*PRG#7207*/", "TOREL_PCP.FICHA_TECNICA_PROCESSO",
                                         "ID_FICHA_TECNICA_PROCESSO", kColunasProcesso));
    // A new process row takes a sequence key, the sheet's key, 0 in each grouping flag and the
    // next ORDEM of the sheet, e.g. 4 when the highest is 3.
    Q_Processo->AfterInsert = [this](db::TDataSet* d) {
        d->FieldByName("ID_FICHA_TECNICA_PROCESSO")->SetAsFloat(framework::ProximaSequencia("torel_pcp.sq_ficha_tecnica_processo"));
        d->FieldByName("ID_FICHA_TECNICA")->SetAsFloat(ChaveFicha());
        for (const char* c : {"AGRUPAR_ORDEM_PRODUCAO", "AGRUPAR_COMPONENTE", "AGRUPAR_COR", "EXIBIR_MATERIA_PRIMA"})
            d->FieldByName(c)->SetAsFloat(0);
        ordem_.Propoe(d, ChaveFicha());
    };
    // A row still holding the proposed ORDEM gets it proposed again under the sheet's lock.
    Q_Processo->BeforePost = [this](db::TDataSet* d) { ordem_.Confirma(d, ChaveFicha()); };
    DS_Processo = Fonte(this, "DS_Processo", Q_Processo);

    grdProcessos = NewControl<TDBGrid>(this, tabProcessos, "grdProcessos");
    grdProcessos->Align = alClient;
    // The grid only shows rows; they change through the process window.
    grdProcessos->ReadOnly = true;
    grdProcessos->SetDataSource(DS_Processo);
    Coluna(grdProcessos, "ID_PROCESSO", "Processo", 117);
    Coluna(grdProcessos, "DESCRICAO_PROCESSO", "Descrição", 492);
    Coluna(grdProcessos, "ORDEM", "Ordem", 74);
    grdProcessos->OnTitleClick = [this](TColumn* c) { CliqueTitulo(c); };
    grdProcessos->OnDblClick = [this](rtl::TComponent*) {
        if (btnAlteraProcesso->Enabled()) btnAlteraProcesso->Click();
    };
    // The protocol's child-grid menu, acting only while its buttons may.
    Adiciona1->OnClick = [this](rtl::TComponent*) {
        if (btnIncluiProcesso->Enabled()) btnIncluiProcesso->Click();
    };
    Modifica1->OnClick = [this](rtl::TComponent*) {
        if (btnAlteraProcesso->Enabled()) btnAlteraProcesso->Click();
    };
    Exclui1->OnClick = [this](rtl::TComponent*) {
        if (btnExcluiProcesso->Enabled()) btnExcluiProcesso->Click();
    };
    grdProcessos->SetPopupMenu(PopupMenu2);
}

void TF_FichaTecnicaDetalhe::CriaUnidades() {
    TPanel* botoes = NovaAba(this, pgFichaTecnica, "tabUnidades", "Conversão de Unidades", tabUnidades);
    btnExcluiUnidade = Botao(this, botoes, "btnExcluiUnidade", "Exclui Unidade",
                             [this](rtl::TComponent* s) { btnExcluiUnidadeClick(s); });

    Q_Unidade = NovaConsulta(this, "Q_Unidade",
                             "select /*PRG#7207*/ U.ID_FICHA_TECNICA_UNIDADE, U.ID_FICHA_TECNICA,\n"
                             "       U.CODIGO_UNIDADE_MEDIDA, U.FATOR, UM.DESCRICAO DESCRICAO_UNIDADE\n"
                             "  from TOREL_PCP.FICHA_TECNICA_UNIDADE U, TOREL_MAT.UNIDADE_MEDIDA UM\n"
                             " where UM.CODIGO_UNIDADE_MEDIDA(+) = U.CODIGO_UNIDADE_MEDIDA\n"
                             "   and U.ID_FICHA_TECNICA = :ID_FICHA_TECNICA\n"
                             " order by U.ID_FICHA_TECNICA_UNIDADE");
    Q_Unidade->SetCachedUpdates(true);
    Q_Unidade->SetUpdateObject(GravacaoFichaTecnica(this, "UPD_Unidade", "/*PRG#7207*/", "TOREL_PCP.FICHA_TECNICA_UNIDADE",
                                        "ID_FICHA_TECNICA_UNIDADE", kColunasUnidade));
    Q_Unidade->AfterOpen = [](db::TDataSet* d) { d->FieldByName("FATOR")->DisplayFormat = ",0.0000"; };
    // The header is saved before a unit row is added, so a new sheet is stored before its first
    // unit row; the header then goes back into edit.
    Q_Unidade->BeforeInsert = [this](db::TDataSet*) { GravaCabecalho(); };
    Q_Unidade->AfterInsert = [this](db::TDataSet* d) {
        d->FieldByName("ID_FICHA_TECNICA_UNIDADE")->SetAsFloat(framework::ProximaSequencia("torel_pcp.sq_ficha_tecnica_unidade"));
        d->FieldByName("ID_FICHA_TECNICA")->SetAsFloat(ChaveFicha());
    };
    // A row without a unit is dropped without a word.
    Q_Unidade->BeforePost = [](db::TDataSet* d) {
        if (rtl::Trim(d->FieldByName("CODIGO_UNIDADE_MEDIDA")->AsString()).empty()) {
            // Cancel drops the row and Abort ends the post without a message.
            d->Cancel();
            rtl::Abort();
        }
    };
    // Each posted unit row is stored at once, not with the header's save.
    Q_Unidade->AfterPost = [this](db::TDataSet*) { GravaAgora(Q_Unidade); };
    DS_Unidade = Fonte(this, "DS_Unidade", Q_Unidade);

    grdUnidades = NewControl<TDBGrid>(this, tabUnidades, "grdUnidades");
    grdUnidades->Align = alClient;
    grdUnidades->SetDataSource(DS_Unidade);
    Coluna(grdUnidades, "CODIGO_UNIDADE_MEDIDA", "Unidade", 83);
    Coluna(grdUnidades, "DESCRICAO_UNIDADE", "Descrição", 492, true);
    Coluna(grdUnidades, "FATOR", "Fator", 111);
    grdUnidades->OnTitleClick = [this](TColumn* c) { CliqueTitulo(c); };
    grdUnidades->OnKeyDown = [this](rtl::TComponent* s, Word& k, TShiftState sh) { grdUnidadesKeyDown(s, k, sh); };
    grdUnidades->OnColExit = [this](rtl::TComponent* s) { grdUnidadesColExit(s); };
    PopupUnidade = new TPopupMenu(this);
    PopupUnidade->SetName("PopupUnidade");
    AdicionaUnidade = new TMenuItem(this);
    AdicionaUnidade->SetName("AdicionaUnidade");
    AdicionaUnidade->Caption = "&Adiciona";
    AdicionaUnidade->ShortCut = ShortCut(VK_INSERT, {});
    // Adiciona appends straight to the query, so BeforeInsert still saves the header.
    AdicionaUnidade->OnClick = [this](rtl::TComponent*) { Q_Unidade->Append(); };
    PopupUnidade->Items()->Add(AdicionaUnidade);
    ExcluiUnidadeMenu = ItemMenu(this, PopupUnidade, "ExcluiUnidadeMenu", "&Exclui", ShortCut(VK_DELETE, {ssCtrl}),
                                 btnExcluiUnidade);
    grdUnidades->SetPopupMenu(PopupUnidade);
}

void TF_FichaTecnicaDetalhe::FormCreate(rtl::TComponent* Sender) {
    // The base window is set up first; the process window works on DS_Processo, and the item
    // window on this window.
    TF_DetailGrid5::FormCreate(Sender);
    FirstTabField = edtCodigo;
    F_FichaTecnicaDetalheProcesso = CreateForm<TF_FichaTecnicaDetalheProcesso>(this, DS_Processo);
    F_FichaTecnicaDetalheItem = CreateForm<TF_FichaTecnicaDetalheItem>(this, this);
}

void TF_FichaTecnicaDetalhe::FormShow(rtl::TComponent* Sender) {
    // The header fields get their data before the base window's show runs.
    DS_MainTable->SetDataSet(MainTable);
    TF_DetailGrid5::FormShow(Sender);
    MostraDocumento();
    // Children open before the tree is built, since create_menu reads Q_Item.
    AbreFilhas();
    pgFichaTecnica->SetActivePage(tabItens);
    create_menu();
    // A save flagged before this show must not patch the fresh tree.
    gravou = false;
    // With no node, both item buttons follow only the user's rights.
    HabilitaBotoesItem(nullptr);
}

void TF_FichaTecnicaDetalhe::AbreFilhas() {
    // Each child query is closed, keyed to the current sheet and opened again, so all four show
    // the same sheet.
    for (db::TQuery* q : {Q_Cor, Q_Unidade, Q_Processo, Q_Item}) {
        q->Close();
        q->ParamByName("ID_FICHA_TECNICA")->SetAsFloat(ChaveFicha());
        q->Open();
    }
}

double TF_FichaTecnicaDetalhe::ChaveFicha() const { return MainTable->FieldByName("ID_FICHA_TECNICA")->AsFloat(); }

void TF_FichaTecnicaDetalhe::RecusaChaveRepetida(const String& indice) {
    // Only the code index is handled: a duplicate there reruns the code check, which refuses and
    // names the sheet holding the code. Any other index passes here untouched.
    if (indice != "ficha_tecnica_codigo") return;
    ExigeCodigoFichaLivre(MainTable->FieldByName("CODIGO_FICHA_TECNICA")->AsFloat(),
                          MainTable->FieldByName("ID_FICHA_TECNICA")->AsFloat());
}

void TF_FichaTecnicaDetalhe::GravaCabecalho() {
    // Nothing is saved while the header is not being edited; after a save the header goes back
    // into edit, so the window stays editable.
    if (!Editando()) return;
    Grava();
    MainTable->Edit();
}

// ---------------------------------------------------------------- the tree

void TF_FichaTecnicaDetalhe::create_menu() {
    // The tree is rebuilt from scratch; CurrentNode becomes the last node of Items.All(), or null
    // for an empty tree.
    TreeList1->Items.Clear();
    products::create_menu(TreeList1, Q_Item, Q_ItemComponente);
    const std::vector<TTreeNode*> nos = TreeList1->Items.All();
    CurrentNode = nos.empty() ? nullptr : nos.back();
    TreeList1->FullExpand();
}

void TF_FichaTecnicaDetalhe::LocalizaRegistro() {
    // The current item's key is kept, the query is reread, and that row is made current again when
    // it still exists. An empty query keeps no key.
    const Variant chave = Q_Item->IsEmpty() ? Variant() : Q_Item->FieldByName("ID_FICHA_TECNICA_ITEM")->Value();
    Q_Item->Close();
    Q_Item->Open();
    if (!chave.IsNull()) Q_Item->Locate("ID_FICHA_TECNICA_ITEM", chave);
}

void TF_FichaTecnicaDetalhe::HabilitaBotoesItem(TTreeNode* Node) {
    // Example: in sheet 10 with component sheet 20, nodes under the component carry IdFichaTecnica
    // 20, so changing and deleting them are off. A null node, or one of sheet 10, leaves both to
    // the user's rights. Adding is not touched.
    const TOption* o = OpcaoDo(Node);
    const bool outraFicha = o && o->IdFichaTecnica != ChaveFicha();
    btnExcluiItem->SetEnabled(!outraFicha && !NO_Delete);
    btnAlteraItem->SetEnabled(!outraFicha && !NO_Update);
}

void TF_FichaTecnicaDetalhe::TreeList1Change(rtl::TComponent*, TTreeNode* Node) { HabilitaBotoesItem(Node); }

void TF_FichaTecnicaDetalhe::btnIncluiItemClick(rtl::TComponent*) {
    // The header is saved first, as for unit rows.
    GravaCabecalho();
    Popup_CurrentNode = TreeList1->Selected();
    const TOption* o = OpcaoDo(Popup_CurrentNode);
    // The new item goes under the selected node only when that node is a group of this sheet; any
    // other selection, or none, puts it at the root. novo_subgrupo tells Q_ItemAfterInsert to set
    // the parent.
    TTreeNode* pai = o && o->Tipo == "G" && o->IdFichaTecnica == ChaveFicha() ? Popup_CurrentNode : nullptr;
    novo_subgrupo = pai ? 1 : 0;
    F_FichaTecnicaDetalheItem->AdrockDBRadioGroup1->ReadOnly = false;
    F_FichaTecnicaDetalheItem->operacao = "N";
    F_FichaTecnicaDetalheItem->CurrentNode = pai;
    F_FichaTecnicaDetalheItem->NovoRegistro(Q_Item);
    // The node is added only if the item window's post set gravou.
    IncluiItemTreeView(pai);
    // Reread after the node is added, since IncluiItemTreeView reads the new key from the current
    // row.
    LocalizaRegistro();
}

void TF_FichaTecnicaDetalhe::IncluiItemTreeView(TTreeNode* ParentNode) {
    // gravou is consumed at once, so one save patches the tree once.
    if (!gravou) return;
    gravou = false;
    // A node of another window's tree (the product's) is that window's to
    // refresh; this tree never takes a node under it.
    if (ParentNode && ParentNode->Owner() != TreeList1) return;
    Q_LocalizaEstrutura->Close();
    const Variant chave = Q_Item->FieldByName("ID_FICHA_TECNICA_ITEM")->Value();
    // Both parameters take the new item's key.
    Q_LocalizaEstrutura->ParamByName("ID_ITEM")->SetValue(chave);
    Q_LocalizaEstrutura->ParamByName("ID_FICHA_TECNICA_ITEM")->SetValue(chave);
    Q_LocalizaEstrutura->Open();
    if (Q_LocalizaEstrutura->IsEmpty()) return;
    TOption opcao = OpcaoDaLinha(Q_LocalizaEstrutura, "LEVEL");
    // A root node starts at level 1 whatever the query says.
    if (!ParentNode) opcao.level = 1;
    CurrentNode = products::create_node(TreeList1, ParentNode, opcao);
    if (ParentNode) ParentNode->Expanded = true;
    // A new component is expanded into its sheet's items.
    if (opcao.Tipo == "C") GeraSubComponentes(TreeList1, Q_ItemComponente);
    Q_LocalizaEstrutura->Close();
}

void TF_FichaTecnicaDetalhe::btnAlteraItemClick(rtl::TComponent*) {
    // A call while editing is off does nothing.
    if (!btnAlteraItem->Enabled()) return;
    GravaCabecalho();
    // Nothing to change in an empty tree.
    Popup_CurrentNode = TreeList1->Selected() ? TreeList1->Selected() : TreeList1->Items.GetFirstNode();
    if (!Popup_CurrentNode) return;
    novo_subgrupo = 0;
    const TOption* o = OpcaoDo(Popup_CurrentNode);
    // An item no longer in the query ends the click silently.
    if (!Q_Item->Locate("ID_FICHA_TECNICA_ITEM", Variant(o->IdFichaTecnicaItem))) rtl::Abort();
    // The radio group is read-only for a group that has children and editable otherwise.
    F_FichaTecnicaDetalheItem->AdrockDBRadioGroup1->ReadOnly = o->Tipo == "G" && Popup_CurrentNode->HasChildren();
    F_FichaTecnicaDetalheItem->operacao = "A";
    F_FichaTecnicaDetalheItem->CurrentNode = Popup_CurrentNode;
    F_FichaTecnicaDetalheItem->AlteraRegistro(Q_Item);
    // If the item window left operacao other than "A", the save is shown as a new root node;
    // otherwise the node is patched in place.
    if (F_FichaTecnicaDetalheItem->operacao != "A")
        IncluiItemTreeView(nullptr);
    else
        AlteraItemTreeView(Popup_CurrentNode);
    LocalizaRegistro();
}

void TF_FichaTecnicaDetalhe::AlteraItemTreeView(TTreeNode* Node) {
    if (!gravou || !Node) return;
    gravou = false;
    // A node of another window's tree is left to that window.
    if (Node->Owner() != TreeList1) return;
    TOption& o = *OpcaoDo(Node);
    const String tipo = Q_Item->FieldByName("TIPO")->AsString();
    const double componente = Q_Item->FieldByName("ID_FICHA_TECNICA_COMPONENTE")->AsFloat();
    // A component node whose item is no longer a component, or now points to another sheet, loses
    // its children; e.g. changing it from sheet 20 to 30 drops the items of 20.
    if (o.Tipo == "C" && (tipo != "C" || componente != o.IdFichaTecnicaComponente)) {
        // The window's node pointers must not outlive the nodes they name.
        for (TTreeNode** no : {&CurrentNode, &Popup_CurrentNode})
            if (*no && *no != Node && Node->Contains(*no)) *no = Node;
        Node->DeleteChildren();
    }
    // Level, IdFichaTecnica and Unidade stay as the node had them; the rest comes from the saved
    // row.
    const TOption lida = OpcaoDaLinha(Q_Item, "LEVEL");
    o.descricao = lida.descricao;
    o.IdFichaTecnicaItem = lida.IdFichaTecnicaItem;
    o.Tipo = lida.Tipo;
    o.IdFichaTecnicaComponente = lida.IdFichaTecnicaComponente;
    o.Und_Previsto = lida.Und_Previsto;
    o.Und_Real = lida.Und_Real;
    o.desc_consumo_previsto = lida.desc_consumo_previsto;
    o.desc_consumo_real = lida.desc_consumo_real;
    o.Quantidade = lida.Quantidade;
    o.ConsumoReal = lida.ConsumoReal;
    o.Cor = lida.Cor;
    MostraOpcao(Node);
    // GeraSubComponentes expands only childless component nodes, so a component kept unchanged is
    // not expanded twice, while one just emptied above is filled with its new sheet's items.
    if (o.Tipo == "C") GeraSubComponentes(TreeList1, Q_ItemComponente);
}

void TF_FichaTecnicaDetalhe::btnExcluiItemClick(rtl::TComponent*) {
    Popup_CurrentNode = TreeList1->Selected();
    // With nothing selected, the delete is refused before any question.
    if (!Popup_CurrentNode) Recusa("ATENÇÃO: Selecione o item que deseja excluir !");
    DeleteOption(Popup_CurrentNode);
}

bool ExcluiItemFicha(TTreeNode* Node) {
    // Asked before anything is checked; "no" ends it with nothing removed.
    if (MessageDlg("Deseja excluir a opção selecionada?", mtConfirmation, mbYesNo, 0) != mrYes) return false;
    const TOption* o = OpcaoDo(Node);
    // Only a group with children is refused here. A component node's children are its own sheet's
    // items, not rows of this sheet, so it can be deleted.
    if (o->Tipo == "G" && Node->HasChildren()) {
        MessageDlg("Opção possui itens subordinados! Exclusão não permitida.", mtWarning, TMsgDlgButtons{mbOK}, 0);
        return false;
    }
    auto subs = Consulta("select /*PRG#7207*/ 1 from torel_pcp.ficha_tecnica_item_sub\n"
                         " where id_ficha_tecnica_item = :id_ficha_tecnica_item");
    subs->ParamByName("id_ficha_tecnica_item")->SetAsFloat(o->IdFichaTecnicaItem);
    subs->Open();
    // Substitute rows block the delete.
    if (!subs->IsEmpty())
        Recusa("Atenção! Exclua os itens substitutos antes para proceder com a exclusão!", nullptr, mtWarning);
    auto apaga = Consulta("DELETE /*PRG#7207*/ FROM torel_pcp.ficha_tecnica_item \n"
                          " WHERE id_ficha_tecnica_item = :id_ficha_tecnica_item ");
    apaga->ParamByName("id_ficha_tecnica_item")->SetAsFloat(o->IdFichaTecnicaItem);
    // The row is deleted straight in the database through RunCommitted, not through Q_Item's
    // cached updates.
    apaga->Database()->RunCommitted([&] { apaga->ExecSQL(); });
    return true;
}

void TF_FichaTecnicaDetalhe::DeleteOption(TTreeNode* Node) {
    // This does nothing while deleting is disabled.
    if (!btnExcluiItem->Enabled()) return;
    if (!ExcluiItemFicha(Node)) return;
    // Window pointers into the removed subtree are cleared before the nodes are freed.
    if (Popup_CurrentNode && Node->Contains(Popup_CurrentNode)) Popup_CurrentNode = nullptr;
    if (CurrentNode && Node->Contains(CurrentNode)) CurrentNode = nullptr;
    Node->Delete();
    // The item query no longer holds the deleted row.
    LocalizaRegistro();
}

// ---------------------------------------------------------------- moves

void TF_FichaTecnicaDetalhe::TreeList1DragOver(rtl::TComponent*, rtl::TComponent* Source, TTreeNode* Node,
                                               bool& Accept) {
    // Accepts only a drag from this tree with a selection, onto another node; dropping into the
    // moved item's own subtree is refused at the drop.
    Accept = Source == TreeList1 && TreeList1->Selected() && Node && Node != TreeList1->Selected();
}

namespace {

// Until the unit of work ends: the sheet's moves and new numbers wait for
// each other's here.
void TravaFicha(double ficha) { framework::TravaRegistro("TOREL_PCP.FICHA_TECNICA", "ID_FICHA_TECNICA", ficha); }

// Outcomes of ChecaMovimento, in the order it tests them.
enum class TMovimento { permitido, destinoSubItem, destinoNaoGrupo };

// What the stored rows say of a move of item ORIGEM into item DESTINO.
TMovimento ChecaMovimento(double origem, double destino) {
    // Counts DESTINO among the items below ORIGEM, walking parent links down from ORIGEM's
    // children. Example: group 1 holds 2, which holds 3; moving 1 into 3 finds 3, count 1, so
    // destinoSubItem. A destination outside the subtree must then be a group for the move to be
    // allowed.
    auto sub = Consulta(
        "SELECT /*PRG#7207*/ count(*) subpasta FROM torel_pcp.ficha_tecnica_item \n"
        "WHERE id_ficha_tecnica_item = :destino\n"
        "CONNECT BY PRIOR id_ficha_tecnica_item = id_ficha_tecnica_item_pai START WITH id_ficha_tecnica_item_pai = :origem");
    sub->ParamByName("destino")->SetAsFloat(destino);
    sub->ParamByName("origem")->SetAsFloat(origem);
    sub->Open();
    if (sub->FieldByName("SUBPASTA")->AsInteger() != 0) return TMovimento::destinoSubItem;
    auto tipo = Consulta("select /*PRG#7207*/ tipo from torel_pcp.ficha_tecnica_item \n"
                         " where id_ficha_tecnica_item = :destino ");
    tipo->ParamByName("destino")->SetAsFloat(destino);
    tipo->Open();
    if (tipo->FieldByName("TIPO")->AsString() != "G") return TMovimento::destinoNaoGrupo;
    return TMovimento::permitido;
}

}  // namespace

void TF_FichaTecnicaDetalhe::TNumeroProposto::Propoe(db::TDataSet* d, double ficha) {
    // The next number is one past the sheet's highest, or 1 for a sheet with none: a highest of 7
    // proposes 8. It is kept in proposto and written to the row.
    auto q = Consulta("SELECT /*PRG#7207*/ nvl(max(" + String(coluna) + "), 0) + 1 proximo FROM " + tabela +
                      "\n WHERE id_ficha_tecnica = :id_ficha_tecnica");
    q->ParamByName("id_ficha_tecnica")->SetAsFloat(ficha);
    q->Open();
    proposto = q->FieldByName("PROXIMO")->AsFloat();
    d->FieldByName(coluna)->SetAsFloat(proposto);
}

void TF_FichaTecnicaDetalhe::TNumeroProposto::Confirma(db::TDataSet* d, double ficha) {
    // Only an inserted row still holding the proposed number is renewed: under the sheet's lock
    // the highest is read again, so two stations that both proposed 8 store 8 and 9. A number the
    // user typed, or a blank one, is kept.
    if (d->UpdateStatus() != db::usInserted || d->FieldByName(coluna)->IsNull() || d->FieldByName(coluna)->AsFloat() != proposto)
        return;
    TravaFicha(ficha);
    Propoe(d, ficha);
}

void TF_FichaTecnicaDetalhe::TreeList1DragDrop(rtl::TComponent*, rtl::TComponent*, TTreeNode* Node) {
    TTreeNode* origemNo = TreeList1->Selected();
    const TOption* origem = OpcaoDo(origemNo);
    const TOption* destino = OpcaoDo(Node);
    // A drop onto or from a node without a record does nothing.
    if (!origem || !destino) return;
    // A move changes an item of this sheet and nothing else.
    if (NO_Update) Recusa("Operação não permitida! O usuário não tem permissão para alterar itens.");
    if (origem->IdFichaTecnica != ChaveFicha() || destino->IdFichaTecnica != ChaveFicha())
        Recusa("Operação não permitida! Só os itens desta Ficha Técnica podem ser movidos, e só para os seus grupos.");
    const double idOrigem = origem->IdFichaTecnicaItem, idDestino = destino->IdFichaTecnicaItem;
    // Checks on what is stored, before the question.
    switch (ChecaMovimento(idOrigem, idDestino)) {
        case TMovimento::destinoSubItem: Recusa("Operação não permitida!\\rO item destino é um sub-item.");
        case TMovimento::destinoNaoGrupo: Recusa("Operação não permitida! \\r O item destino não é um grupo.");
        case TMovimento::permitido: break;
    }
    if (MessageDlg("Deseja mover este item?", mtConfirmation, mbYesNo, 0) != mrYes) return;
    // The tree shows again what the database holds.
    auto releArvore = [this] {
        LocalizaRegistro();
        create_menu();
        HabilitaBotoesItem(nullptr);
    };
    TMovimento depois = TMovimento::permitido;
    try {
        // Lock, recheck, update, reread and node move all run inside one RunCommitted call; a
        // failed recheck returns false before any update.
        MainTable->Database()->RunCommitted([&] {
            // Another station may have moved items of this sheet since the
            // checks above: moves of one sheet wait for each other here, and
            // the checks are made again on what is stored, so that two moves
            // never make a group its own ancestor.
            TravaFicha(ChaveFicha());
            depois = ChecaMovimento(idOrigem, idDestino);
            if (depois != TMovimento::permitido) return false;
            auto move = Consulta("UPDATE /*PRG#7207*/ torel_pcp.ficha_tecnica_item \n"
                                 "   SET id_ficha_tecnica_item_pai = :destino \n"
                                 " WHERE id_ficha_tecnica_item = :origem      ");
            move->ParamByName("destino")->SetAsFloat(idDestino);
            move->ParamByName("origem")->SetAsFloat(idOrigem);
            move->ExecSQL();
            LocalizaRegistro();
            // The node is moved in place, so the tree keeps its other nodes and their expansion.
            origemNo->MoveToChildOf(Node);
            Node->Expanded = true;
            return true;
        });
    } catch (...) {
        // On any error the tree is rebuilt from the database, and then the error goes on.
        releArvore();
        throw;
    }
    // permitido here means the move was stored.
    if (depois == TMovimento::permitido) return;
    releArvore();
    // A failed recheck rereads the tree and refuses with what changed.
    Recusa(String("Movimentação recusada: outra estação alterou esta Ficha Técnica e o item destino ") +
           (depois == TMovimento::destinoSubItem ? "agora é um sub-item do item movido." : "não é mais um grupo.") +
           " Os itens foram lidos novamente.");
}

// ---------------------------------------------------------------- item rules

void TF_FichaTecnicaDetalhe::Q_ItemAfterInsert(db::TDataSet* d) {
    // Defaults of a new item: a sequence key, this sheet, a material with zero consumptions, both
    // consumption kinds "F", and the header's factor and unit, which the consumption basis text
    // uses.
    d->FieldByName("ID_FICHA_TECNICA_ITEM")->SetAsFloat(framework::ProximaSequencia("torel_pcp.sq_ficha_tecnica_item"));
    d->FieldByName("ID_FICHA_TECNICA")->SetAsFloat(ChaveFicha());
    d->FieldByName("TIPO")->SetAsString("M");
    d->FieldByName("QUANTIDADE")->SetAsFloat(0);
    d->FieldByName("CONSUMO_REAL")->SetAsFloat(0);
    d->FieldByName("TIPO_CONSUMO_REAL")->SetAsString("F");
    d->FieldByName("TIPO_CONSUMO_PREVISTO")->SetAsString("F");
    d->FieldByName("FATOR")->SetValue(MainTable->FieldByName("FATOR")->Value());
    d->FieldByName("DESC_UNIDADE_MEDIDA_FICHA_TEC")->SetValue(MainTable->FieldByName("CODIGO_UNIDADE_MEDIDA")->Value());
    d->FieldByName("ESPECIE")->SetAsString("E");
    d->FieldByName("FORMA_CONSUMO")->SetAsString("R");
    d->FieldByName("ALTERACAO_PRODUCAO")->SetAsFloat(0);
    d->FieldByName("GERA_ITEM_SUB_OP")->SetAsFloat(0);
    d->FieldByName("TIPO_EMBALAGEM")->SetAsString("P");
    // The parent is the group the caller chose for the new items.
    if (novo_subgrupo == 1)
        if (const TOption* pai = OpcaoDo(F_FichaTecnicaDetalheItem->CurrentNode))
            d->FieldByName("ID_FICHA_TECNICA_ITEM_PAI")->SetAsFloat(pai->IdFichaTecnicaItem);
    // The sequence is proposed for every new item; the post keeps it only for materials.
    sequencia_.Propoe(d, ChaveFicha());
    // The item window gets the new key through AbreSubstitutos.
    F_FichaTecnicaDetalheItem->AbreSubstitutos(d->FieldByName("ID_FICHA_TECNICA_ITEM")->Value());
}

void TF_FichaTecnicaDetalhe::Q_ItemAfterEdit(db::TDataSet* d) {
    // Each edit takes the header's current factor and unit, so a changed header factor reaches the
    // item's basis text at its next save.
    d->FieldByName("FATOR")->SetValue(MainTable->FieldByName("FATOR")->Value());
    d->FieldByName("DESC_UNIDADE_MEDIDA_FICHA_TEC")->SetValue(MainTable->FieldByName("CODIGO_UNIDADE_MEDIDA")->Value());
}

// Read and reset by IncluiItemTreeView and AlteraItemTreeView.
void TF_FichaTecnicaDetalhe::Q_ItemAfterPost(db::TDataSet*) { gravou = true; }

void TF_FichaTecnicaDetalhe::Q_ItemBeforePost(db::TDataSet* d) {
    TF_FichaTecnicaDetalheItem* janela = F_FichaTecnicaDetalheItem;
    const String tipo = d->FieldByName("TIPO")->AsString();
    db::TField* quantidade = d->FieldByName("QUANTIDADE");
    db::TField* consumoReal = d->FieldByName("CONSUMO_REAL");
    const double componente = d->FieldByName("ID_FICHA_TECNICA_COMPONENTE")->AsFloat();
    auto recusaCiclo = [] { Recusa("Componente inválido! O componente não poder ser igual à Ficha Técnica !", nullptr); };
    // The row's own values first, then what other rows say that no other
    // station's save changes under it; the locks last, just before the
    // write, so that they are held as briefly as can be.
    if (tipo == "C" && componente == ChaveFicha()) recusaCiclo();
    if (tipo == "M") {
        if (d->FieldByName("CODIGO_MATERIAL")->IsNull()) Recusa("É necessário informar o material!", janela->edtCodigo);
        if (rtl::Trim(d->FieldByName("CODIGO_UNIDADE_MEDIDA")->AsString()).empty())
            Recusa("É necessário informar a unidade de medida!", janela->edtUnidade);
    }
    // Groups need no consumption.
    if (tipo == "C" || tipo == "M") {
        if (!MaiorQueZero(quantidade))
            Recusa("É necessário que o consumo previsto seja maior que zero!", janela->edtQuantidade);
        if (!MaiorQueZero(consumoReal))
            Recusa("É necessário que o consumo Real seja maior que zero!", janela->edtConsumoReal);
    }
    // A component must be a sheet of type "C", and the unit must be the component's own or one
    // listed among its conversion units. Example: a component in "KG" with a "PC" conversion row
    // takes "KG" or "PC" and nothing else.
    if (tipo == "C") {
        const std::optional<String> unidadeComponente = UnidadeDoComponente(componente);
        if (!unidadeComponente) Recusa("Componente inválido !", janela->edtCodigo);
        const String unidade = d->FieldByName("CODIGO_UNIDADE_MEDIDA")->AsString();
        if (unidade != *unidadeComponente) {
            auto conversao = Consulta("select /*PRG#7207*/ count(1) total from torel_pcp.ficha_tecnica_unidade\n"
                                      " where id_ficha_tecnica = :id_ficha_tecnica\n"
                                      "   and codigo_unidade_medida = :codigo_unidade_medida");
            conversao->ParamByName("id_ficha_tecnica")->SetAsFloat(componente);
            conversao->ParamByName("codigo_unidade_medida")->SetAsString(unidade);
            conversao->Open();
            if (conversao->FieldByName("TOTAL")->AsInteger() == 0)
                Recusa("Unidade medida inválida para este componente !", janela->edtUnidade);
        }
    }
    // A color must be one of the sheet's colors.
    if (!d->FieldByName("ID_COR")->IsNull()) {
        auto cor = Consulta("select /*PRG#7207*/ 1 from torel_pcp.ficha_tecnica_cor F\n"
                            " where F.id_ficha_tecnica = :id_ficha_tecnica \n"
                            "   and F.id_cor           = :id_cor ");
        cor->ParamByName("id_ficha_tecnica")->SetAsFloat(ChaveFicha());
        cor->ParamByName("id_cor")->SetAsFloat(d->FieldByName("ID_COR")->AsFloat());
        cor->Open();
        if (cor->IsEmpty()) Recusa("Cor inválida para esta ficha técnica !", nullptr);
    }
    // Components and groups carry no sequence; the shown description comes from the component
    // sheet, the material or the item's own description, in that order of type.
    if (tipo == "C") {
        if (ComponenteContemFicha(componente, ChaveFicha())) recusaCiclo();
        d->FieldByName("SEQUENCIA")->Clear();
        d->FieldByName("DESCRICAO_ITEM")->SetValue(d->FieldByName("DESCRICAO_FICHA_COMPONENTE")->Value());
        d->FieldByName("DESCRICAO_TIPO")->SetAsString("Componente");
    } else if (tipo == "M") {
        sequencia_.Confirma(d, ChaveFicha());
        d->FieldByName("DESCRICAO_ITEM")->SetValue(d->FieldByName("DESCRICAO_MATERIAL")->Value());
        d->FieldByName("DESCRICAO_TIPO")->SetAsString("Matéria-Prima");
    } else {
        d->FieldByName("SEQUENCIA")->Clear();
        d->FieldByName("DESCRICAO_ITEM")->SetValue(d->FieldByName("DESCRICAO")->Value());
        d->FieldByName("DESCRICAO_TIPO")->SetAsString("Grupo");
    }
    // Consumption form "P" forces GERA_ITEM_SUB_OP off.
    if (d->FieldByName("FORMA_CONSUMO")->AsString() == "P") d->FieldByName("GERA_ITEM_SUB_OP")->SetAsFloat(0);
    // Example: factor 0.5 and unit "KG" give ",5 KG", the same text the item queries read.
    const String base =
        TextoBase(d->FieldByName("FATOR")->AsFloat(), d->FieldByName("DESC_UNIDADE_MEDIDA_FICHA_TEC")->AsString());
    const String previsto = d->FieldByName("TIPO_CONSUMO_PREVISTO")->AsString();
    // Planned basis: "F" takes the factor text, "U" reads "1 KG", and any other kind keeps the
    // text it had. Real basis: "F" takes the factor text, "U" reads "1 PC", and anything else
    // reads "1 KG".
    if (previsto == "F") d->FieldByName("DESC_CONSUMO_PREVISTO")->SetAsString(base);
    if (previsto == "U") d->FieldByName("DESC_CONSUMO_PREVISTO")->SetAsString("1 KG");
    const String real = d->FieldByName("TIPO_CONSUMO_REAL")->AsString();
    d->FieldByName("DESC_CONSUMO_REAL")->SetAsString(real == "F" ? base : real == "U" ? "1 PC" : "1 KG");
    // Any species other than "E" forces package type "P".
    if (d->FieldByName("ESPECIE")->AsString() != "E") d->FieldByName("TIPO_EMBALAGEM")->SetAsString("P");
}

// ---------------------------------------------------------------- header, units, processes

void TF_FichaTecnicaDetalhe::btnUnidadeClick(rtl::TComponent*) {
    framework::FocaControle(edtUnidade);
    const Variant escolhido = framework::F_PesquisaGlobal5->Open(
        "SELECT /*PRG#7207*/ codigo_unidade_medida \"Código\", descricao \"Descrição\" FROM TOREL_MAT.UNIDADE_MEDIDA", 1, 2, 3,
        framework::pgWordSearch, "");
    // A cancelled search leaves the unit as it was.
    if (escolhido.IsNull()) return;
    // Picking a unit puts the header into edit when it is not already.
    if (!Editando()) MainTable->Edit();
    MainTable->FieldByName("CODIGO_UNIDADE_MEDIDA")->SetAsString(rtl::VarToStr(escolhido));
}

void TF_FichaTecnicaDetalhe::AtualizaDescricaoUnidade() {
    // The description is looked up by the row's current unit code.
    Q_Unidade->FieldByName("DESCRICAO_UNIDADE")->SetValue(framework::RetornaValorCampo(
        "torel_mat.unidade_medida", "descricao", "codigo_unidade_medida", "",
        Q_Unidade->FieldByName("CODIGO_UNIDADE_MEDIDA")->Value()));
}

void TF_FichaTecnicaDetalhe::grdUnidadesKeyDown(rtl::TComponent*, Word& Key, TShiftState) {
    db::TField* campo = grdUnidades->SelectedField();
    // Only F3 in the unit column opens the search.
    if (Key != VK_F3 || !campo || campo->FieldName != "CODIGO_UNIDADE_MEDIDA") return;
    // The row goes into edit before the search, so a cancelled search still leaves it in edit.
    if (Q_Unidade->State() != db::dsEdit && Q_Unidade->State() != db::dsInsert) Q_Unidade->Edit();
    const Variant escolhido = framework::F_PesquisaGlobal5->Open(
        "SELECT /*PRG#7207*/ codigo_unidade_medida \"Código\", descricao \"Descrição\" FROM TOREL_MAT.UNIDADE_MEDIDA", 1, 2, 1,
        framework::pgWordSearch, "");
    if (escolhido.IsNull()) return;
    Q_Unidade->FieldByName("CODIGO_UNIDADE_MEDIDA")->SetAsString(rtl::VarToStr(escolhido));
    AtualizaDescricaoUnidade();
}

void TF_FichaTecnicaDetalhe::grdUnidadesColExit(rtl::TComponent*) {
    if (Q_Unidade->State() != db::dsEdit && Q_Unidade->State() != db::dsInsert) return;
    db::TField* campo = grdUnidades->SelectedField();
    if (!campo) return;
    const bool temUnidade = !rtl::Trim(Q_Unidade->FieldByName("CODIGO_UNIDADE_MEDIDA")->AsString()).empty();
    // Leaving the factor column ends the row: it is posted, and so stored, when it has a unit, and
    // cancelled when not. Leaving the unit column refreshes its description.
    if (campo->FieldName == "FATOR") {
        if (temUnidade)
            Q_Unidade->Post();
        else
            Q_Unidade->Cancel();
    } else if (campo->FieldName == "CODIGO_UNIDADE_MEDIDA") {
        AtualizaDescricaoUnidade();
    }
}

void TF_FichaTecnicaDetalhe::btnExcluiUnidadeClick(rtl::TComponent*) {
    if (Q_Unidade->IsEmpty()) return;
    if (MessageDlg("Deseja excluir registro?", mtConfirmation, mbYesNo, 0) != mrYes) return;
    try {
        // The deletion is stored at once; on failure CancelUpdates undoes the query's cached
        // changes, the failed delete among them.
        Q_Unidade->Delete();
        GravaAgora(Q_Unidade);
    } catch (...) {
        // The row the delete could not remove shows again.
        Q_Unidade->CancelUpdates();
        throw;
    }
}

void TF_FichaTecnicaDetalhe::btnIncluiProcessoClick(rtl::TComponent*) {
    // The header is saved before the process window adds a row.
    GravaCabecalho();
    F_FichaTecnicaDetalheProcesso->NovoRegistro(Q_Processo);
}

void TF_FichaTecnicaDetalhe::btnAlteraProcessoClick(rtl::TComponent*) {
    // Nothing to change or delete in an empty list.
    if (Q_Processo->IsEmpty()) return;
    F_FichaTecnicaDetalheProcesso->AlteraRegistro(Q_Processo);
}

void TF_FichaTecnicaDetalhe::btnExcluiProcessoClick(rtl::TComponent*) {
    if (Q_Processo->IsEmpty()) return;
    F_FichaTecnicaDetalheProcesso->ExcluiRegistro(Q_Processo, true, 0);
}

// ---------------------------------------------------------------- document

void TF_FichaTecnicaDetalhe::MostraDocumento() {
    // The label shows the document name taken from the stored path.
    lblNomeDocumento->Caption = NomeDocumento(MainTable->FieldByName("CAMINHO_DOCUMENTO")->AsString());
}

void TF_FichaTecnicaDetalhe::btnAdicionaDocumentoClick(rtl::TComponent*) {
    // Documents change only while the header is being edited; a cancelled dialog returns an empty
    // path and changes nothing.
    if (!Editando()) return;
    const String caminho = EscolheDocumento(*OpenDialog1);
    if (caminho.empty()) return;
    lblNomeDocumento->Caption = NomeDocumento(caminho);
    MainTable->FieldByName("CAMINHO_DOCUMENTO")->SetAsString(caminho);
}

void TF_FichaTecnicaDetalhe::btnRemoveDocumentoClick(rtl::TComponent*) {
    if (!Editando()) return;
    lblNomeDocumento->Caption = "Nenhum";
    MainTable->FieldByName("CAMINHO_DOCUMENTO")->Clear();
}

void TF_FichaTecnicaDetalhe::lblNomeDocumentoClick(rtl::TComponent* Sender) {
    // A label still reading "Nenhum" acts as the add button; otherwise the stored path is opened.
    if (lblNomeDocumento->Caption == "Nenhum") {
        btnAdicionaDocumentoClick(Sender);
        return;
    }
    AbreDocumento(MainTable->FieldByName("CAMINHO_DOCUMENTO")->AsString());
}

}  // namespace products
