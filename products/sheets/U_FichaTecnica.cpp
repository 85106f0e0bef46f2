/*
 * List window of technical sheets: a grid over the sheet header query, with a tickable IMPRIMIR
 * column and buttons to tick all, none or invert. New, change and delete go to the detail editor;
 * Copiar and Manutenção open their own modal dialogs and then reopen the list. Printing writes the
 * ticked sheet ids to the CLAUSULA_IN work rows under key 1. For each sheet, the report's detail
 * band reloads its products and rebuilds the key 2 rows from the editor's item tree, which orders
 * and indents the items query. Ticks are posted straight into the dataset's cache with its
 * BeforePost rules suspended, and are then forgotten as pending changes.
 */
#include "products/sheets/U_FichaTecnica.h"

#include <memory>
#include <optional>

#include "framework/U_Preview.h"
#include "framework/U_TOREL.h"
#include "platform/rtl/formats.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "products/sheets/U_FichaTecnicaArvore.h"
#include "products/sheets/U_FichaTecnicaCopia.h"
#include "products/sheets/U_FichaTecnicaDetalhe.h"
#include "products/sheets/U_FichaTecnicaManutencao.h"
#include "products/consulta.h"

namespace products {

using namespace ui;
using namespace report;
using rtl::Variant;

// Points at the first instance constructed and is cleared only when that instance is destroyed.
TF_FichaTecnica* F_FichaTecnica = nullptr;

namespace {

// Ticks live in the cache alone. While they are posted the dataset's rules
// before a post stand aside (they guard table columns), and when nothing
// else waited to be written the cache forgets the ticked rows afterwards:
// the next save of a sheet would otherwise write every ticked row back as
// it was read, over what others changed since.
struct TMarcacaoNoCache {
    // Takes the dataset's BeforePost handler out for the guard's lifetime and records whether the
    // cache already held unwritten changes.
    explicit TMarcacaoNoCache(db::TDataSet* d)
        : dados(d), regra(std::move(d->BeforePost)), pendente(d->CachedUpdates() && d->UpdatesPending()) {
        d->BeforePost = nullptr;
    }
    ~TMarcacaoNoCache() {
        dados->BeforePost = std::move(regra);
        // The cache is committed only when nothing was pending before and the dataset is browsing;
        // if other edits were pending, the ticks stay pending with them.
        if (dados->CachedUpdates() && !pendente && dados->State() == db::dsBrowse) dados->CommitUpdates();
    }
    db::TDataSet* dados;
    std::function<void(db::TDataSet*)> regra;
    bool pendente;
};

// Enters edit only when the dataset is not already editing or inserting, then posts, which also
// posts any edit or insert already open.
void PoeMarca(db::TDataSet* dados, const String& campo, double valor) {
    if (dados->State() != db::dsEdit && dados->State() != db::dsInsert) dados->Edit();
    dados->FieldByName(campo)->SetAsFloat(valor);
    dados->Post();
}

report::TFontStyle Fonte(double tamanho, bool negrito = false, bool italico = false) {
    report::TFontStyle f;
    f.Size = tamanho;
    f.Bold = negrito;
    f.Italic = italico;
    return f;
}

// The sheet's title, the items' title and the item lines are set in Arial.
report::TFontStyle Arial(double tamanho, bool negrito = false, bool italico = false) {
    report::TFontStyle f = Fonte(tamanho, negrito, italico);
    f.Name = "Arial";
    return f;
}

// Report boxes are given in millimetres and converted through Mm.
report::TBox Caixa(double esquerda, double topo, double largura, double altura) {
    return {Mm(esquerda), Mm(topo), Mm(largura), Mm(altura)};
}

// A number of the item lines, blank when zero.
String Consumo(db::TField* f) {
    const double valor = f->AsFloat();
    // Zero prints blank; other values get grouped thousands and at most four decimals without
    // trailing zeros, so 2.5000 prints as 2.5 with the locale's separators.
    return valor == 0 ? String() : rtl::FormatFloat(",0.####", valor);
}

// The fields of the items query that a line prints, found once each time
// the query opens rather than by name for every line.
struct CamposItens {
    // The field pointers belong to the open query, so they must be dropped before it closes and
    // looked up again after it reopens.
    explicit CamposItens(db::TDataSet* d)
        : level(d->FieldByName("VALOR_LEVEL")), posicaoImagem(d->FieldByName("POSICAO_IMAGEM")),
          tipo(d->FieldByName("TIPO")), posicaoDescricao(d->FieldByName("POSICAO_DESCRICAO")),
          descricao(d->FieldByName("DESCRICAO_ITEM")), unidade(d->FieldByName("CODIGO_UNIDADE_MEDIDA")),
          quantidade(d->FieldByName("QUANTIDADE")), cor(d->FieldByName("DESCRICAO_COR")),
          real(d->FieldByName("CONSUMO_REAL")) {}
    db::TField *level, *posicaoImagem, *tipo, *posicaoDescricao, *descricao, *unidade, *quantidade, *cor, *real;
};

}  // namespace

void MarcaRegistros(db::TDataSet* dados, const String& campo, const String& chave, TMarcacao marcacao,
                    TProgressBar* progresso) {
    // A closed or empty dataset is left untouched and the progress bar is not reset.
    if (!dados->Active() || dados->IsEmpty()) return;
    TMarcacaoNoCache noCache(dados);
    progresso->Min = 0;
    // Max is count minus one because Position takes the zero-based row index; the cursor is left
    // at Eof afterwards.
    progresso->Max = dados->RecordCount() - 1;
    double anterior = 0;
    int indice = 0;
    for (dados->First(); !dados->Eof(); dados->Next(), ++indice) {
        const double atual = dados->FieldByName(chave)->AsFloat();
        switch (marcacao) {
            case TMarcacao::mcTodos: PoeMarca(dados, campo, 1); break;
            case TMarcacao::mcNenhum: PoeMarca(dados, campo, 0); break;
            case TMarcacao::mcInverte:
                // Inversion toggles only the first row of each run of equal keys. With keys 5, 5,
                // 7, rows one and three flip and row two keeps its tick. Because the previous key
                // starts at 0, a first row with key 0 is not toggled.
                if (atual != anterior) PoeMarca(dados, campo, dados->FieldByName(campo)->AsFloat() == 0 ? 1 : 0);
                break;
        }
        anterior = atual;
        progresso->Position = indice;
    }
}

TBotoesMarcacao CriaBotoesMarcacao(TForm* janela, TWinControl* pai, db::TDataSet* dados, const String& campo,
                                   const String& chave) {
    TBotoesMarcacao b{};
    b.ProgressBar1 = NewControl<TProgressBar>(janela, pai, "ProgressBar1");
    TProgressBar* progresso = b.ProgressBar1;
    // Everything is captured by value, so each button keeps the dataset pointer it was created
    // with.
    auto marca = [=](const char* nome, const char* caption, TMarcacao marcacao) {
        return BotaoFicha(janela, pai, nome, caption, [=](rtl::TComponent*) {
            MarcaRegistros(dados, campo, chave, marcacao, progresso);
        });
    };
    b.btnSelecionarTodos = marca("btnSelecionarTodos", "Selecionar Todos", TMarcacao::mcTodos);
    b.btnDesmarcarTodos = marca("btnDesmarcarTodos", "Desmarcar Todos", TMarcacao::mcNenhum);
    b.btnInverterSelecao = marca("btnInverterSelecao", "Inverter Seleção", TMarcacao::mcInverte);
    return b;
}

TcxGridDBColumn* ColunaFicha(TcxGridDBTableView* vista, const char* campo, const char* titulo) {
    TcxGridDBColumn* c = vista->CreateColumn();
    c->DataBinding.FieldName = campo;
    c->Caption = titulo;
    c->Options.Editing = false;
    return c;
}

TcxGridDBColumn* ColunaMarcacao(TcxGridDBTableView* vista, const char* campo, const char* titulo) {
    TcxGridDBColumn* c = ColunaFicha(vista, campo, titulo);
    c->Options.Editing = true;
    c->CheckBox.emplace();
    c->CheckBox->ValueChecked = "1";
    c->CheckBox->ValueUnchecked = "0";
    const String nome = campo;
    // Clicking the check box toggles the field itself and posts it at once inside the cache guard,
    // so the tick never waits in an open edit.
    c->OnEditValueChanged = [nome](TcxGridDBColumn* coluna) {
        db::TDataSet* dados = coluna->GridView()->DataController.DataSet();
        TMarcacaoNoCache noCache(dados);
        PoeMarca(dados, nome, dados->FieldByName(nome)->AsFloat() == 0 ? 1 : 0);
    };
    return c;
}

TSpeedButton* BotaoFicha(TForm* janela, TWinControl* pai, const char* nome, const char* caption, TNotifyEvent clique) {
    auto* b = NewControl<TSpeedButton>(janela, pai, nome);
    b->Caption = caption;
    b->OnClick = std::move(clique);
    return b;
}

// ---------------------------------------------------------------- creation

TF_FichaTecnica::TF_FichaTecnica(rtl::TComponent* owner) : TF_EntryGrid5(owner) {
    SetName("F_FichaTecnica");
    Caption = "Ficha Técnica";
    Width = 800;
    Height = 520;
    // The list's query is the sheet header with its rules, which the
    // editor shows and saves.
    delete UPD_MainTable;
    delete MainTable;
    MainTable = CriaCabecalhoFichaTecnica(this);
    UPD_MainTable = static_cast<db::TUpdateSQL*>(MainTable->UpdateObject());
    DS_MainTable->SetDataSet(MainTable);
    // The open, post and delete handlers are attached to the new table, since the deleted table's
    // handlers went with it.
    MainTable->AfterOpen = [this](db::TDataSet* d) { MainTableAfterOpen(d); };
    MainTable->AfterPost = [this](db::TDataSet* d) { MainTableAfterPost(d); };
    MainTable->AfterDelete = [this](db::TDataSet* d) { MainTableAfterDelete(d); };

    B_Novo->OnClick = [this](rtl::TComponent* s) { B_NovoClick(s); };
    B_Localiza->SetVisible(false);
    B_Pesquisa_Principal->SetVisible(true);
    B_Pesquisa_Principal->Caption = "&Copiar";
    B_Pesquisa_Principal->OnClick = [this](rtl::TComponent* s) { B_Pesquisa_PrincipalClick(s); };
    // The maintenance button is placed just to the right of B_Sair.
    int esquerda = B_Sair->Left + B_Sair->Width;
    btnManutencao = BotaoBarra("btnManutencao", "&Manutenção",
                               "Alterar em Lote o Material ou o Componete das Fichas Técnicas Selecionadas", esquerda);
    btnManutencao->OnClick = [this](rtl::TComponent* s) { btnManutencaoClick(s); };

    pnlSelecao = NewControl<TPanel>(this, this, "pnlSelecao");
    pnlSelecao->Align = alBottom;
    // This must run after MainTable is replaced: the marking buttons capture the table pointer,
    // and an earlier call would leave them bound to the deleted dataset.
    const TBotoesMarcacao marcacao = CriaBotoesMarcacao(this, pnlSelecao, MainTable, "IMPRIMIR", "ID_FICHA_TECNICA");
    btnSelecionarTodos = marcacao.btnSelecionarTodos;
    btnDesmarcarTodos = marcacao.btnDesmarcarTodos;
    btnInverterSelecao = marcacao.btnInverterSelecao;
    ProgressBar1 = marcacao.ProgressBar1;

    cxGridFichaTecnica = NewControl<TcxGrid>(this, this, "cxGridFichaTecnica");
    cxGridFichaTecnica->Align = alClient;
    DBTVFichaTecnica = new TcxGridDBTableView(this);
    DBTVFichaTecnica->SetName("DBTVFichaTecnica");
    DBTVFichaTecnica->DataController.SetDataSource(DS_MainTable);
    DBTVFichaTecnica->OptionsView.ColumnAutoWidth = true;
    DBTVFichaTecnica->OptionsView.GroupByBox = false;
    DBTVFichaTecnica->OptionsData.Inserting = false;
    DBTVFichaTecnica->OptionsData.Deleting = false;
    ColunaFicha(DBTVFichaTecnica, "CODIGO_FICHA_TECNICA", "Ficha Técnica");
    ColunaFicha(DBTVFichaTecnica, "DESCRICAO", "Descrição");
    ColunaFicha(DBTVFichaTecnica, "CODIGO_UNIDADE_MEDIDA", "Und");
    ColunaFicha(DBTVFichaTecnica, "FATOR", "Fator");
    ColunaFicha(DBTVFichaTecnica, "DESCRICAO_TIPO", "Tipo");
    DBTVFichaTecnicaIMPRIMIR = ColunaMarcacao(DBTVFichaTecnica, "IMPRIMIR", "Imprimir");
    ColunaFicha(DBTVFichaTecnica, "ID_FICHA_TECNICA", "ID")->Visible = false;
    // A double click works as Alterar only while that command is enabled.
    DBTVFichaTecnica->OnDblClick = [this](rtl::TComponent*) {
        if (B_Altera->Enabled()) B_Altera->Click();
    };
    cxGridFichaTecnica->AddLevel()->SetGridView(DBTVFichaTecnica);
    cxGridTV = DBTVFichaTecnica;

    // Only the sheets whose ids B_PrintClick wrote under key 1 are read.
    Q_Relatorio = NovaConsulta(this, "Q_Relatorio",
                               "select /*PRG#7206*/ F.id_ficha_tecnica, F.codigo_ficha_tecnica,\n"
                               "       F.codigo_ficha_tecnica || ' - ' || F.descricao descricao_ficha_tecnica\n"
                               "  from TOREL_PCP.FICHA_TECNICA F\n"
                               " where F.id_ficha_tecnica in (select U.numero from TOREL.CLAUSULA_IN U\n"
                               "                               where U.chave = 1)\n"
                               " ORDER BY F.codigo_ficha_tecnica");
    Q_RelatorioProdutos = NovaConsulta(this, "Q_RelatorioProdutos",
                                       "select /*PRG#7206*/ P.codigo_produto, P.descricao descricao_produto\n"
                                       "  from TOREL_VEN.PRODUTO P\n"
                                       " where P.id_ficha_tecnica = :id_ficha_tecnica\n"
                                       " ORDER BY P.codigo_produto");
    // Reads the key 2 rows written by FiltraItensTreeView. The text's first four characters give
    // the level, and the rest gives the tree order. Image and description offsets in millimetres
    // follow from the level: level 2 puts the picture at 6 mm and the text at 11 mm.
    Q_RelatorioItens = NovaConsulta(
        this, "Q_RelatorioItens",
        "select /*PRG#7206*/ TO_NUMBER(substr(U.caracter,1,4))  valor_level,\n"
        "       TO_NUMBER(substr(U.caracter,1,4)) * 3 posicao_imagem,\n"
        "       ((TO_NUMBER(substr(U.caracter,1,4)) * 3) + 5) posicao_descricao,\n"
        "       FI.quantidade, FI.consumo_real, FI.codigo_unidade_medida, FI.tipo,\n"
        "       decode(FI.tipo, 'C', F.codigo_ficha_tecnica || ' - ' || F.descricao,\n"
        "                       'M', M.codigo_material || ' - ' || M.nome, FI.descricao) descricao_item,\n"
        "       decode(FI.tipo, 'C', 'Componente', 'M', 'Matéria-Prima', 'Grupo') descricao_tipo,\n"
        "       F.descricao descricao_ficha_componente, M.nome descricao_material,\n"
        "       C.descricao descricao_cor, P.descricao descricao_processo\n"
        "  from TOREL.CLAUSULA_IN U, TOREL_PCP.FICHA_TECNICA_ITEM FI, TOREL_PCP.FICHA_TECNICA F,\n"
        "       TOREL_MAT.MATERIAL M, TOREL_PCP.COR C, TOREL_PCP.PROCESSO P\n"
        " where U.chave = 2\n"
        "   and FI.id_ficha_tecnica_item = U.numero\n"
        "   and F.id_ficha_tecnica(+) = FI.id_ficha_tecnica_componente\n"
        "   and M.codigo_material(+) = FI.codigo_material\n"
        "   and C.id_cor(+) = FI.id_cor\n"
        "   and P.id_processo(+) = FI.id_processo\n"
        " ORDER BY TO_NUMBER( substr(U.Caracter, 5, 50) )");
    // The report binds the three queries, so it is built only after they exist.
    CriaRelatorio();
    if (!F_FichaTecnica) F_FichaTecnica = this;
}

TF_FichaTecnica::~TF_FichaTecnica() {
    if (F_FichaTecnica == this) F_FichaTecnica = nullptr;
}

void TF_FichaTecnica::FormCreate(rtl::TComponent* Sender) {
    TF_EntryGrid5::FormCreate(Sender);
    // The report uses this editor's image list and item tree, so it must exist before anything
    // prints.
    FichaTecnicaDetalhe = CreateForm<TF_FichaTecnicaDetalhe>(this);
}

void TF_FichaTecnica::MainTableAfterOpen(db::TDataSet* DataSet) {
    DataSet->FieldByName("FATOR")->DisplayFormat = ",0.0000";
    // The FATOR display format is set before the inherited handler runs.
    TF_EntryGrid5::MainTableAfterOpen(DataSet);
}

// ---------------------------------------------------------------- the report

void TF_FichaTecnica::CriaRelatorio() {
    ppReport1 = new TReport(this);
    ppReport1->SetName("ppReport1");
    ppReport1->ReportTitle = "Ficha Técnica";
    ppReport1->Page.LeftMargin = ppReport1->Page.RightMargin = Mm(6.35);
    ppReport1->Page.TopMargin = ppReport1->Page.BottomMargin = Mm(6.35);
    ppReport1->DataSet = Q_Relatorio;
    // 210 − 2 × 6.35 = 197.3 mm between the margins.
    const double largura = 210 - 2 * 6.35;

    TReportBand* cabecalho = ppReport1->AddBand(rbPageHeader, Mm(22), "ppHeaderBand1");
    auto* titulo = cabecalho->AddLabel("Ficha Técnica", Caixa(largura - 80, 6, 80, 8), "ppLabelTitulo");
    titulo->Font = Fonte(16, true);
    titulo->Alignment = taRightJustify;
    cabecalho->AddShape(Caixa(0, 20, largura, 1), "ppLineCabecalho")->Shape = stHorLine;
    logo_ = cabecalho->AddImage(Caixa(0, 0, 45, 19), "ppImageLogo");
    logo_->Stretch = true;
    ppReport1->BeforePrint = [this](TReport*) {
        // The logo is loaded at most once per print run; B_PrintClick clears the flag before each
        // preview.
        if (logoCarregado_ || !logo_->Visible) return;
        logoCarregado_ = true;
        try {
            if (auto logo = framework::RetornaLogotipoEmpresa()) logo_->SetPicture(logo->Data);
        } catch (const rtl::Exception&) {
            // The sheets print without the logo.
        }
    };

    TReportBand* grupo = ppReport1->AddBand(rbGroupHeader, Mm(10), "ppGroupHeaderBand1");
    grupo->GroupField = "CODIGO_FICHA_TECNICA";
    // Grouped by sheet code, each sheet starts a new page.
    grupo->NewPage = true;
    grupo->AddLabel("Ficha Técnica:", Caixa(0, 2, 40, 7), "ppLabelFicha")->Font = Arial(14, true);
    grupo->AddDataText("DESCRICAO_FICHA_TECNICA", Caixa(40, 2, largura - 40, 7), "ppDBTextFicha")->Font =
        Arial(14, true);

    TReportBand* detalhe = ppReport1->AddBand(rbDetail, Mm(20), "ppDetailBand1");
    // The sheet's products and items, read again for each sheet.
    auto campos = std::make_shared<std::optional<CamposItens>>();
    detalhe->BeforePrint = [this, campos](TReportBand*, bool&) {
        const double ficha = Q_Relatorio->FieldByName("ID_FICHA_TECNICA")->AsFloat();
        Q_RelatorioProdutos->Close();
        Q_RelatorioProdutos->ParamByName("id_ficha_tecnica")->SetAsFloat(ficha);
        Q_RelatorioProdutos->Open();
        FiltraItensTreeView(ficha);
        // Dropped before the close so no band reads fields of a closed query.
        campos->reset();
        Q_RelatorioItens->Close();
        Q_RelatorioItens->Open();
        // Reloaded for each sheet: the products by parameter, and the items after their key 2 rows
        // are rewritten for this sheet.
        campos->emplace(Q_RelatorioItens);
    };

    TSubReport* produtos = detalhe->AddSubReport(Caixa(0, 0, largura, 8), "ppSubReportProdutos");
    produtos->DataSet = Q_RelatorioProdutos;
    TReportBand* tituloProdutos = produtos->AddBand(rbTitle, Mm(12));
    tituloProdutos->AddLabel("Produtos", Caixa(0, 1, 60, 6))->Font = Fonte(12, false, true);
    tituloProdutos->AddLabel("Código", Caixa(0, 7, 25, 5))->Font = Fonte(8, true);
    tituloProdutos->AddLabel("Descrição", Caixa(30, 7, 120, 5))->Font = Fonte(8, true);
    TReportBand* linhaProduto = produtos->AddBand(rbDetail, Mm(4.5));
    auto* codigo = linhaProduto->AddDataText("CODIGO_PRODUTO", Caixa(0, 0, 25, 4));
    codigo->Font = Fonte(8);
    codigo->Alignment = taRightJustify;
    codigo->AutoSize = false;
    linhaProduto->AddDataText("DESCRICAO_PRODUTO", Caixa(30, 0, 160, 4))->Font = Fonte(8);

    TSubReport* itens = detalhe->AddSubReport(Caixa(0, 10, largura, 8), "ppSubReportItens");
    // The items subreport moves down by whatever height the products list took.
    itens->ShiftRelativeTo = produtos;
    itens->DataSet = Q_RelatorioItens;
    TReportBand* tituloItens = itens->AddBand(rbTitle, Mm(14));
    auto* fundo = tituloItens->AddShape(Caixa(0, 1, largura, 6));
    fundo->Filled = true;
    fundo->BrushColor = 0xF0F0F0;
    fundo->PenWidth = 0;
    auto* rotuloItens = tituloItens->AddLabel("Itens", Caixa(1, 1, 60, 6));
    rotuloItens->Font = Arial(12, false, true);
    struct TColunaItem {
        const char* titulo;
        double esquerda, largura;
        bool direita;
    };
    const TColunaItem colunas[] = {{"Descrição", 0, 100, false},    {"Und", 102, 12, false},
                                   {"Consumo Previsto", 115, 28, true}, {"Cor", 146, 22, false},
                                   {"Consumo Real", 170, 27, true}};
    // A title wider than its column grows away from its aligned edge, whole.
    for (const TColunaItem& c : colunas) {
        auto* l = tituloItens->AddLabel(c.titulo, Caixa(c.esquerda, 8, c.largura, 5));
        l->Font = Fonte(8, true);
        if (c.direita) l->Alignment = taRightJustify;
    }
    // A gap before each return to the top level.
    TReportBand* nivel = itens->AddBand(rbGroupHeader, Mm(2.381), "ppGroupHeaderNivel");
    nivel->GroupField = "VALOR_LEVEL";
    // A level change prints the gap only when the new level is 1, so deeper items follow their
    // parent without space.
    nivel->BeforePrint = [campos](TReportBand*, bool& imprime) { imprime = (*campos)->level->AsInteger() == 1; };
    TReportBand* linhaItem = itens->AddBand(rbDetail, Mm(4), "ppDetailItens");
    auto* imagem = linhaItem->AddImage(Caixa(3, 0.25, 3.5, 3.5), "ppImagemItem");
    imagem->Stretch = true;
    auto* descricao = linhaItem->AddLabel("", Caixa(5, 0, 95, 4), "ppDescricaoItem");
    auto* und = linhaItem->AddLabel("", Caixa(102, 0, 12, 4), "ppUnidadeItem");
    auto* quantidade = linhaItem->AddLabel("", Caixa(115, 0, 28, 4), "ppQuantidadeItem");
    auto* cor = linhaItem->AddLabel("", Caixa(146, 0, 22, 4), "ppCorItem");
    auto* real = linhaItem->AddLabel("", Caixa(170, 0, 27, 4), "ppConsumoRealItem");
    // Quantities print whole, right-aligned on their column's edge.
    for (TReportLabel* l : {quantidade, real}) l->Alignment = taRightJustify;
    descricao->AutoSize = false;
    // Each level indents by 3 mm; deeper levels print smaller.
    const report::TFontStyle fontes[] = {Arial(8), Arial(7), Arial(6)};
    linhaItem->BeforePrint = [=, this](TReportBand*, bool&) {
        const CamposItens& c = **campos;
        const int level = c.level->AsInteger();
        // Level 1 or below prints at 8 pt with no offset; level 2 at 7 pt; deeper levels at 6 pt;
        // both of the latter are 1 mm lower.
        const report::TFontStyle& fonte = fontes[level <= 1 ? 0 : level == 2 ? 1 : 2];
        const double topo = level <= 1 ? 0 : Mm(1);
        // The picture of the item's kind, out of the editor's image list.
        imagem->Left = Mm(c.posicaoImagem->AsFloat());
        imagem->SetPicture(FichaTecnicaDetalhe->ImageList1->Picture(ImagemTipo(c.tipo->AsString())));
        descricao->Left = Mm(c.posicaoDescricao->AsFloat());
        // The description ends at the 100 mm column edge: at level 2 it is 100 − 11 = 89 mm wide.
        descricao->Width = Mm(100) - descricao->Left;
        descricao->Caption = c.descricao->AsString();
        und->Caption = c.unidade->AsString();
        quantidade->Caption = Consumo(c.quantidade);
        cor->Caption = c.cor->AsString();
        real->Caption = Consumo(c.real);
        for (TReportLabel* l : {descricao, und, quantidade, cor, real}) {
            l->Font = fonte;
            l->Top = topo;
        }
    };

    TReportBand* rodape = ppReport1->AddBand(rbPageFooter, Mm(10), "ppFooterBand1");
    rodape->AddShape(Caixa(0, 1, largura, 1))->Shape = stHorLine;
    rodape->AddLabel("Torel - Sistemas Corporativos - RB", Caixa(0, 3, 80, 5))->Font = Fonte(8);
    rodape->AddLabel("Emissão:", Caixa(110, 3, 15, 5))->Font = Fonte(8);
    auto* data = rodape->AddSysData(sdDate, Caixa(126, 3, 25, 5));
    data->DisplayFormat = "dd/mm/yyyy";
    data->Font = Fonte(8);
    rodape->AddLabel("Pag.:", Caixa(170, 3, 10, 5))->Font = Fonte(8);
    rodape->AddSysData(sdPageNumber, Caixa(181, 3, 15, 5))->Font = Fonte(8);
}

void TF_FichaTecnica::FiltraItensTreeView(double vIdFichaTecnica) {
    TF_FichaTecnicaDetalhe* editor = FichaTecnicaDetalhe;
    editor->Q_Item->Close();
    editor->Q_Item->ParamByName("ID_FICHA_TECNICA")->SetAsFloat(vIdFichaTecnica);
    editor->Q_Item->Open();
    editor->create_menu();
    // Key 2 is cleared so that only this sheet's items remain.
    framework::LimpaClausulaIn(2);
    std::vector<std::pair<double, String>> linhas;
    // The nodes come in index order: each one's index is its place here.
    int indice = 0;
    for (TTreeNode* no : editor->TreeList1->Items.All()) {
        const TOption* o = OpcaoDo(no);
        // Each row holds the item id and the zero-padded level followed by the node's index: level
        // 2 at index 13 gives "000213", which the items query splits back into level 2 and order
        // 13.
        linhas.emplace_back(o->IdFichaTecnicaItem, rtl::FormatFloat("0000", o->level) + std::to_string(indice++));
    }
    framework::InsereLinhasClausulaIn(2, linhas);
}

// ---------------------------------------------------------------- commands

void TF_FichaTecnica::B_NovoClick(rtl::TComponent*) { FichaTecnicaDetalhe->NovoRegistro(MainTable); }

void TF_FichaTecnica::B_AlteraClick(rtl::TComponent* Sender) {
    TF_EntryGrid5::B_AlteraClick(Sender);
    FichaTecnicaDetalhe->AlteraRegistro(MainTable);
}

void TF_FichaTecnica::B_ExcluiClick(rtl::TComponent* Sender) {
    TF_EntryGrid5::B_ExcluiClick(Sender);
    FichaTecnicaDetalhe->ExcluiRegistro(MainTable, true, 0);
}

void TF_FichaTecnica::B_PrintClick(rtl::TComponent* Sender) {
    TF_EntryGrid5::B_PrintClick(Sender);
    SetActiveControl(nullptr);
    framework::LimpaClausulaIn(1);
    std::vector<std::pair<double, String>> fichas;
    if (MainTable->Active()) {
        const db::TBookmark marca = MainTable->GetBookmark();
        // Ticks and ids are read from display text, and the bookmark returns the cursor to the row
        // the user was on.
        for (MainTable->First(); !MainTable->Eof(); MainTable->Next())
            if (MainTable->FieldByName("IMPRIMIR")->DisplayText() == "1")
                fichas.emplace_back(rtl::StrToFloat(MainTable->FieldByName("ID_FICHA_TECNICA")->DisplayText()),
                                    String());
        MainTable->GotoBookmark(marca);
    }
    if (fichas.empty()) {
        MessageDlg("É necessário selecionar a(s) ficha(s) técnica que deseja imprimir.", mtError,
                   TMsgDlgButtons{mbOK}, 0);
        framework::FocaControle(cxGridFichaTecnica);
        // With nothing ticked the user is told, the grid takes focus, and the click is aborted
        // before any work rows are written.
        rtl::Abort();
    }
    // The work table is left as it was found, also after a failure.
    struct TLimpa {
        // Errors during cleanup are swallowed so they never hide the print's own outcome.
        ~TLimpa() {
            try {
                framework::LimpaClausulaIn(1);
                framework::LimpaClausulaIn(2);
            } catch (const std::exception&) {
                // The next print clears them first.
            }
        }
    } limpa;
    framework::InsereLinhasClausulaIn(1, fichas);
    Q_Relatorio->Close();
    // Cleared so this run loads the logo again.
    logoCarregado_ = false;
    // Locals are destroyed in reverse order: the query closes first, then the preview is freed,
    // then the work rows are cleared.
    std::unique_ptr<framework::TF_Preview, void (*)(framework::TF_Preview*)> preview(
        CreateForm<framework::TF_Preview>(this), [](framework::TF_Preview* p) { p->Free(); });
    struct TFecha {
        db::TQuery* q;
        ~TFecha() { q->Close(); }
    } fecha{Q_Relatorio};
    preview->Execute(ppReport1);
}

void TF_FichaTecnica::B_Pesquisa_PrincipalClick(rtl::TComponent*) {
    std::unique_ptr<TF_FichaTecnicaCopiar, void (*)(TF_FichaTecnicaCopiar*)> copia(
        CreateForm<TF_FichaTecnicaCopiar>(this), [](TF_FichaTecnicaCopiar* c) { c->Free(); });
    // The dialog is pre-filled from the current row when there is one.
    if (MainTable->Active() && !MainTable->IsEmpty()) {
        copia->EdFichaOrigem->SetText(MainTable->FieldByName("CODIGO_FICHA_TECNICA")->AsString());
        copia->lbDescricaoFicha->Caption = MainTable->FieldByName("DESCRICAO")->AsString();
    }
    // The list is reopened only after a confirmed copy.
    if (copia->ShowModal() != mrOk) return;
    MessageDlg("Cópia efetuada com sucesso !", mtInformation, TMsgDlgButtons{mbOK}, 0);
    MainTable->Close();
    MainTable->Open();
}

void TF_FichaTecnica::btnManutencaoClick(rtl::TComponent*) {
    // The list shows what the replacement left, also after a failure.
    auto reabre = [this] {
        MainTable->Close();
        MainTable->Open();
    };
    std::unique_ptr<TF_FichaTecnicaManutencao, void (*)(TF_FichaTecnicaManutencao*)> manutencao(
        CreateForm<TF_FichaTecnicaManutencao>(Application), [](TF_FichaTecnicaManutencao* m) { m->Free(); });
    try {
        manutencao->ShowModal();
    } catch (...) {
        reabre();
        throw;
    }
    reabre();
}

}  // namespace products
