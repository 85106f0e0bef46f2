/*
 * Describes each child table of a product as a constant TTabelaFilha record. A record holds its
 * SQL, key sequence, link column, tab, grid, buttons, "save product first" modes, row window and
 * hooks. CriaTabelaFilha turns a record into a cached-update query with its update SQL and data
 * source, linked to the product row through the link column. CriaAbaFilha adds the tab, operation
 * buttons, read-only grid and popup menu. EditaLinhaFilha runs an add, modify or delete through a
 * child-row window, after saving the product when the record asks for it. The remaining functions
 * are shared by the child-row windows: field captions, search fields, immediate writes (GravaJa),
 * product-bound searches and button menus. The kept child-row windows are created once and freed
 * with the detail window through TJanelasFilhas.
 */
#include "products/detail/U_ProdutosDetalheFilhas.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/U_DetailGrid.h"
#include "framework/U_TOREL.h"
#include "platform/db/updatesql.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/buttons.h"
#include "platform/ui/stdctrls.h"
#include "products/detail/I_ProdutosDetalhe.h"
#include "products/consulta.h"
#include "products/detail/U_ProdutosDetalheAprovacao.h"
#include "products/detail/rows/U_ProdutosDetalheComposicaoCertificado.h"
#include "products/detail/rows/U_ProdutosDetalheComposicaoProduto.h"
#include "products/detail/rows/U_ProdutosDetalheConversaoUnidade.h"
#include "products/detail/rows/U_ProdutosDetalheDescricao.h"
#include "products/detail/rows/U_ProdutosDetalheEnderecamento.h"
#include "products/detail/rows/U_ProdutosDetalheFornecimento.h"
#include "products/detail/rows/U_ProdutosDetalheGuiaEan13.h"
#include "products/detail/U_ProdutosDetalheNutricaoPadrao.h"
#include "products/detail/rows/U_ProdutosDetalheTabelaNutricional.h"
#include "products/detail/rows/U_ProdutosDetalhe_Rotulo.h"

namespace products {

using namespace ui;
using P = TProdutoPrimeiro;

namespace {

// The source is found by the name given in the record, so CriaTabelaFilha must have run for the
// table first.
db::TDataSource* Fonte(IProdutosDetalhe& produto, const TTabelaFilha& tabela) {
    return produto.Componente<db::TDataSource>(tabela.fonte);
}

// Turns the list window's check for a language and a GTIN row off while it
// lives, and back on when it ends, on every path.
struct TSemValidarFilhas {
    // The constructor turns the check off and the destructor turns it back on, which also happens
    // when Grava throws or aborts.
    explicit TSemValidarFilhas(IProdutosDetalhe& produto) : produto(produto) { produto.ValidarTabelasFilhas(false); }
    ~TSemValidarFilhas() { produto.ValidarTabelasFilhas(true); }
    IProdutosDetalhe& produto;
};

}  // namespace

const TTabelaFilha kDescricao = {
    "Q_Descricao",
    "DS_Descricao",
    // A language written in Unicode shows its marker; the texts are read
    // by the window.
    "SELECT P.ID_PRODUTO_PCP, P.ID_IDIOMA, P.SEQUENCIAL_PRODUTO,\n"
    "       DECODE(I.UNICODE, 0, SUBSTR(P.DESCRICAO, 1, 255), '(UNICODE)') DESCRICAO,\n"
    "       DECODE(I.UNICODE, 0, SUBSTR(P.DESCRICAO_MINISTERIO, 1, 255), '(UNICODE)') DESCRICAO_MINISTERIO,\n"
    "       I.DESCRICAO IDIOMA\n"
    "  FROM TOREL_VEN.PRODUTO_PCP P, TOREL_PCP.IDIOMA I\n"
    " WHERE I.ID_IDIOMA = P.ID_IDIOMA\n"
    "   AND P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"
    " ORDER BY P.ID_PRODUTO_PCP",
    "INSERT /*PRG# 1737*/ INTO TOREL_VEN.PRODUTO_PCP\n"
    "  (ID_PRODUTO_PCP, ID_IDIOMA, SEQUENCIAL_PRODUTO, DESCRICAO, DESCRICAO_MINISTERIO)\n"
    "VALUES (:ID_PRODUTO_PCP, :ID_IDIOMA, :SEQUENCIAL_PRODUTO, '(UNICODE)', '(UNICODE)')",
    "UPDATE /*PRG# 1737*/ TOREL_VEN.PRODUTO_PCP\n"
    "   SET ID_IDIOMA = :ID_IDIOMA, SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"
    " WHERE ID_PRODUTO_PCP = :OLD_ID_PRODUTO_PCP",
    "DELETE /*PRG# 1737*/ FROM TOREL_VEN.PRODUTO_PCP WHERE ID_PRODUTO_PCP = :OLD_ID_PRODUTO_PCP",
    "TOREL_VEN.SQ_Produto_PCP",
    "ID_PRODUTO_PCP",
    "SEQUENCIAL_PRODUTO",
    "TabIdiomas",
    "Idiomas",
    "cxGridIdiomas",
    {"B_AdicionaDescricao", "B_ModificaDescricao", "B_ExcluiDescricao"},
    {P::GravaSemValidarFilhas, P::GravaSemValidarFilhas, P::NaoGrava},
    true,
    [](IProdutosDetalhe&) -> framework::TF_DetailGrid2* { return F_ProdutosDetalheDescricao; },
    false,
    [](IProdutosDetalhe& produto, db::TDataSet* linha) {
        db::TField* vinculo = linha->FieldByName("SEQUENCIAL_PRODUTO");
        // The link is filled only when empty, so a row that already names a product keeps it.
        if (vinculo->IsNull()) vinculo->SetValue(produto.Produto()->FieldByName("SEQUENCIAL_PRODUTO")->Value());
    },
    nullptr,
    nullptr,
    {"MenuItem1", "MenuItem2", "MenuItem3"},
};

const TTabelaFilha kComposicaoCertificado = {
    "Q_Composicao_Certificado",
    "DS_Composicao_Certificado",
    "SELECT C.ID_COMPOSICAO_CERTIFICADO, C.SEQUENCIAL_PRODUTO, C.DESCRICAO, C.QUANTIDADE, C.PERCENTUAL\n"
    "  FROM TOREL_VEN.COMPOSICAO_CERTIFICADO C\n"
    " WHERE C.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"
    " ORDER BY C.ID_COMPOSICAO_CERTIFICADO",
    "INSERT /*PRG# 1737*/ INTO TOREL_VEN.COMPOSICAO_CERTIFICADO\n"
    "  (ID_COMPOSICAO_CERTIFICADO, SEQUENCIAL_PRODUTO, DESCRICAO, QUANTIDADE, PERCENTUAL)\n"
    "VALUES (:ID_COMPOSICAO_CERTIFICADO, :SEQUENCIAL_PRODUTO, :DESCRICAO, :QUANTIDADE, :PERCENTUAL)",
    "UPDATE /*PRG# 1737*/ TOREL_VEN.COMPOSICAO_CERTIFICADO\n"
    "   SET DESCRICAO = :DESCRICAO, QUANTIDADE = :QUANTIDADE, PERCENTUAL = :PERCENTUAL\n"
    " WHERE ID_COMPOSICAO_CERTIFICADO = :OLD_ID_COMPOSICAO_CERTIFICADO",
    "DELETE /*PRG# 1737*/ FROM TOREL_VEN.COMPOSICAO_CERTIFICADO\n"
    " WHERE ID_COMPOSICAO_CERTIFICADO = :OLD_ID_COMPOSICAO_CERTIFICADO",
    "TOREL_VEN.SQ_COMPOSICAO_CERTIFICADO",
    "ID_COMPOSICAO_CERTIFICADO",
    "SEQUENCIAL_PRODUTO",
    "TabCertificado",
    "Certificado e Guia de Trânsito",
    "cxGridCertificado",
    {"btnAddCertificado", "btnAlteraCertificado", "btnExcluiCertificado"},
    {P::Grava, P::Grava, P::Grava},
    false,
    [](IProdutosDetalhe&) -> framework::TF_DetailGrid2* { return F_ProdutosDetalheComposicaoCertificado; },
    false,
    [](IProdutosDetalhe& produto, db::TDataSet* linha) {
        // The product's SEQUENCIAL_PRODUTO is passed as a float, read from the product row at the
        // moment the hook runs.
        ValidaComposicaoCertificado(linha, produto.Produto()->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat());
    },
    [](db::TDataSet* linhas) {
        // The thousands and decimal separators come from the locale, so 1234567.5 shows as
        // 1,234,567.50 under an English one.
        linhas->FieldByName("QUANTIDADE")->DisplayFormat = "##,###,##0.00";
        linhas->FieldByName("PERCENTUAL")->DisplayFormat = "##0.00";
    },
    nullptr,
    {"MenuItem4", "MenuItem5", "MenuItem6"},
};

const TTabelaFilha kRegistroRotulo = {
    "Q_RegistroRotulo",
    "DS_RegistroRotulo",
    "SELECT R.*, E.RAZAO_SOCIAL\n"
    "  FROM TOREL_VEN.PRODUTO_REGISTRO_ROTULO R, TOREL_FIS.EMPRESA E\n"
    " WHERE E.CODIGO_EMPRESA = R.CODIGO_EMPRESA\n"
    "   AND R.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"
    " ORDER BY R.CODIGO_EMPRESA",
    "INSERT /*PRG# 1737*/ INTO TOREL_VEN.PRODUTO_REGISTRO_ROTULO\n"
    "  (ID_REGISTRO_ROTULO, SEQUENCIAL_PRODUTO, CODIGO_EMPRESA, REGISTRO_ROTULO)\n"
    "VALUES (:ID_REGISTRO_ROTULO, :SEQUENCIAL_PRODUTO, :CODIGO_EMPRESA, :REGISTRO_ROTULO)",
    "UPDATE /*PRG# 1737*/ TOREL_VEN.PRODUTO_REGISTRO_ROTULO\n"
    "   SET CODIGO_EMPRESA = :CODIGO_EMPRESA, REGISTRO_ROTULO = :REGISTRO_ROTULO\n"
    " WHERE ID_REGISTRO_ROTULO = :OLD_ID_REGISTRO_ROTULO",
    "DELETE /*PRG# 1737*/ FROM TOREL_VEN.PRODUTO_REGISTRO_ROTULO WHERE ID_REGISTRO_ROTULO = :OLD_ID_REGISTRO_ROTULO",
    "TOREL_VEN.SQ_REGISTRO_ROTULO",
    "ID_REGISTRO_ROTULO",
    "SEQUENCIAL_PRODUTO",
    "TabRegistroRotulo",
    "Registro Rótulo",
    "cxgRegistroRotulo",
    {"pbtNovoRotulo", "sbtnAlteraRotulo", "sbtnExcluiRotulo"},
    {P::NaoGrava, P::NaoGrava, P::NaoGrava},
    true,
    [](IProdutosDetalhe& produto) -> framework::TF_DetailGrid2* {
        // This factory makes a new window on every call, owned by the detail window and bound to
        // the label-registration source.
        return CreateForm<TF_ProdutosDetalhe_Rotulo>(&produto.Janela(), Fonte(produto, kRegistroRotulo));
    },
    true,
    nullptr,
    nullptr,
};

namespace {

// The export template's label picture must be one of products, and its
// technical sheet one of a finished product, whose key the row takes.
void ValidaTemplateExportacao(IProdutosDetalhe&, db::TDataSet* linha) {
    const Variant imagem = linha->FieldByName("ID_IMAGEM_ETIQUETA")->Value();
    // Only a filled image is checked: a Null result from the lookup means no IMAGEM_ETIQUETA row
    // of TIPO 'PR' has that id.
    if (!imagem.IsNull() &&
        framework::RetornaValorCampo("TOREL_VEN.IMAGEM_ETIQUETA", "1", "ID_IMAGEM_ETIQUETA", "TIPO = 'PR'", imagem)
            .IsNull()) {
        MessageDlg("Imagem não cadastrada ou não é do tipo produtos!", mtInformation, TMsgDlgButtons{mbOK}, 0);
        rtl::Abort();
    }
    db::TField* ficha = linha->FieldByName("ID_FICHA_TECNICA");
    const String codigo = rtl::Trim(linha->FieldByName("CODIGO_FICHA_TECNICA")->AsString());
    // A blank sheet code clears the stored sheet key instead of being refused.
    if (codigo.empty()) {
        ficha->Clear();
        return;
    }
    std::unique_ptr<db::TQuery> q(NovaConsulta(nullptr, "Q_FichaTecnica",
                                               "select tipo, id_ficha_tecnica from torel_pcp.ficha_tecnica "
                                               "where codigo_ficha_tecnica = :codigo_ficha_tecnica"));
    q->ParamByName("codigo_ficha_tecnica")->SetAsString(codigo);
    q->Open();
    if (q->IsEmpty()) {
        MessageDlg("Ficha técnica inexistente !", mtError, TMsgDlgButtons{mbOK}, 0);
        rtl::Abort();
    }
    // Only sheets of TIPO "P" are accepted, and anything else aborts the post with the row still
    // typed.
    if (q->FieldByName("TIPO")->AsString() != "P") {
        MessageDlg("A ficha técnica deve ser do tipo 'Produto Acabado' !", mtError, TMsgDlgButtons{mbOK}, 0);
        rtl::Abort();
    }
    ficha->SetValue(q->FieldByName("ID_FICHA_TECNICA")->Value());
}

}  // namespace

// No control shows or edits the templates; their rules bind whatever row
// is put into the dataset.
const TTabelaFilha kTemplateExportacao = {
    "qryTemplate",
    "DS_Template",
    "SELECT T.*, P.CODIGO_PRODUTO, P.DESCRICAO DESC_PRODUTO,\n"
    "       F.CODIGO_FICHA_TECNICA, F.DESCRICAO DESC_FICHA_TECNICA,\n"
    "       NVL(T.NOME_ARQUIVO_ETIQUETA, '<nenhum>') ARQUIVO,\n"
    "       I.DESCRICAO DESC_IMAGEM_ETIQUETA,\n"
    "       LT.DESCRICAO DESCRICAO_LAYOUT_TESTEIRA, LI.DESCRICAO DESCRICAO_LAYOUT_INTERNA\n"
    "  FROM TOREL_VEN.PRODUTO_TEMPLATE_EXPORTACAO T, TOREL_VEN.PRODUTO P, TOREL_PCP.FICHA_TECNICA F,\n"
    "       TOREL_VEN.IMAGEM_ETIQUETA I, TOREL_VEN.LAYOUT_EXP LT, TOREL_VEN.LAYOUT_EXP LI\n"
    " WHERE P.SEQUENCIAL_PRODUTO = T.SEQUENCIAL_PRODUTO\n"
    "   AND F.ID_FICHA_TECNICA(+) = T.ID_FICHA_TECNICA\n"
    "   AND I.ID_IMAGEM_ETIQUETA(+) = T.ID_IMAGEM_ETIQUETA\n"
    "   AND LT.ID_LAYOUT_EXP(+) = T.ID_LAYOUT_TESTEIRA\n"
    "   AND LI.ID_LAYOUT_EXP(+) = T.ID_LAYOUT_INTERNA\n"
    "   AND T.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO",
    nullptr,
    nullptr,
    nullptr,
    "TOREL_VEN.SQ_Produto_TEMPLATE_EXPORTACAO",
    "ID_PRODUTO_TEMPLATE_EXPORTACAO",
    "SEQUENCIAL_PRODUTO",
    nullptr,
    nullptr,
    nullptr,
    {nullptr, nullptr, nullptr},
    {P::NaoGrava, P::NaoGrava, P::NaoGrava},
    false,
    nullptr,
    false,
    ValidaTemplateExportacao,
    [](db::TDataSet* linhas) {
        // Three decimals with thousands grouping, so 1234.5 shows as 1,234.500 under an English
        // locale.
        linhas->FieldByName("TARA")->DisplayFormat = ",0.000";
        linhas->FieldByName("PESO_PADRAO")->DisplayFormat = ",0.000";
    },
};

db::TQuery* CriaTabelaFilha(IProdutosDetalhe& produto, const TTabelaFilha& tabela) {
    db::TQuery* dados = NovaConsulta(&produto.Janela(), tabela.dataset, tabela.select);
    // With cached updates, rows stay in memory until ApplyUpdates, which GravaJa or a child-row
    // window runs.
    dados->SetCachedUpdates(true);
    // A record without insert SQL, such as the export templates, gets no update object.
    if (tabela.insere) {
        auto* gravacao = new db::TUpdateSQL(&produto.Janela());
        gravacao->SetName(String("Upd_") + tabela.dataset);
        gravacao->InsertSQL.SetText(tabela.insere);
        gravacao->ModifySQL.SetText(tabela.altera);
        gravacao->DeleteSQL.SetText(tabela.exclui);
        dados->SetUpdateObject(gravacao);
    }
    auto* fonte = new db::TDataSource(&produto.Janela());
    fonte->SetName(tabela.fonte);
    fonte->SetDataSet(dados);
    IProdutosDetalhe* janela = &produto;
    const TTabelaFilha* t = &tabela;
    // The hooks keep pointers to the record and the window, so the record must outlive the query;
    // the records here are namespace-level constants. Without a product row the parameter keeps
    // its last value.
    dados->BeforeOpen = [janela, t](db::TDataSet* d) {
        if (janela->Produto())
            static_cast<db::TQuery*>(d)->ParamByName(t->vinculo)->SetValue(janela->Produto()->FieldByName(t->vinculo)->Value());
    };
    // A new row needs a product row, since its link is copied from it without a check. The key
    // comes from the sequence only when the record names one.
    dados->AfterInsert = [janela, t](db::TDataSet* d) {
        if (t->sequencia) d->FieldByName(t->chave)->SetAsFloat(framework::ProximaSequencia(t->sequencia));
        d->FieldByName(t->vinculo)->SetValue(janela->Produto()->FieldByName(t->vinculo)->Value());
        if (t->depoisInserir) t->depoisInserir(*janela, d);
    };
    if (tabela.antesGravar) dados->BeforePost = [janela, t](db::TDataSet* d) { t->antesGravar(*janela, d); };
    // AfterOpen is assigned directly here, so TitulosFilha must be called after this function or
    // its wrapper would be replaced.
    if (tabela.depoisAbrir) dados->AfterOpen = tabela.depoisAbrir;
    if (tabela.depoisRolar) dados->AfterScroll = [janela, t](db::TDataSet* d) { t->depoisRolar(*janela, d); };
    return dados;
}

// The words of the three operations, on the menus and the buttons' hints.
constexpr const char* kOperacoes[] = {"Adiciona", "Modifica", "Exclui"};

void MostraOperacao(TSpeedButton* botao, TOperacaoFilha operacao) {
    // The glyphs here and the words in kOperacoes are indexed by the operation, so both follow its
    // order: add, modify, delete.
    static constexpr TButtonGlyph kGlyphs[] = {bgAdd, bgEdit, bgDelete};
    botao->Glyph = kGlyphs[operacao];
    botao->Hint = kOperacoes[operacao];
    botao->ShowHint = true;
}

TTabSheet* CriaAbaFilha(IProdutosDetalhe& produto, TPageControl* paginas, const TTabelaFilha& tabela) {
    // A tab already on the form is reused as it is; only a new one takes the record's caption.
    auto* aba = produto.Componente<TTabSheet>(tabela.aba);
    if (!aba) {
        aba = NewControl<TTabSheet>(&produto.Janela(), paginas, tabela.aba);
        aba->Caption = tabela.caption;
    }
    const TTabelaFilha* t = &tabela;
    IProdutosDetalhe* janela = &produto;
    const char* area = AreaBotoesFilha(tabela.dataset);
    // When AreaBotoesFilha names an area, the buttons go on a panel the window provides for it;
    // otherwise they sit directly on the tab.
    TWinControl* barra = area ? produto.PainelBotoes(area, aba) : aba;
    for (int op = opAdiciona; op <= opExclui; ++op) {
        auto* botao = NewControl<TSpeedButton>(&produto.Janela(), barra, t->botoes[op]);
        MostraOperacao(botao, TOperacaoFilha(op));
        // The operation is captured by value, so each button keeps its own.
        botao->OnClick = [janela, t, op](rtl::TComponent*) { EditaLinhaFilha(*janela, *t, TOperacaoFilha(op)); };
    }
    auto* grade = NewControl<TDBGrid>(&produto.Janela(), aba, tabela.grade);
    grade->SetDataSource(Fonte(produto, tabela));
    // The rows are edited through the child-row window. Where the
    // permission modes let a grid be typed in, what was typed is written
    // when the grid is left, as a child row is written when its editing
    // ends.
    grade->ReadOnly = true;
    grade->OnExit = [janela, t, grade](rtl::TComponent*) {
        auto* dados = janela->Componente<db::TQuery>(t->dataset);
        // Nothing is written from a read-only grid or a closed dataset.
        if (grade->ReadOnly || !dados->Active()) return;
        auto editando = [dados] { return dados->State() == db::dsEdit || dados->State() == db::dsInsert; };
        // A grid left without typing and without pending updates writes nothing.
        if (!editando() && !dados->UpdatesPending()) return;
        // The row's rules run inside the unit that writes it, so that what
        // they checked stays so until it is stored; a row they refuse stays
        // typed.
        GravaJa(
            dados,
            [&] {
                if (editando()) dados->Post();
                if (t->antesAplicar) t->antesAplicar(*janela, dados);
            },
            [&] { if (!editando()) dados->CancelUpdates(); });
    };
    if (tabela.duploCliqueAltera)
        grade->OnDblClick = [janela, t](rtl::TComponent*) { EditaLinhaFilha(*janela, *t, opModifica); };
    if (tabela.menu[opAdiciona]) {
        auto* menu = new TPopupMenu(&produto.Janela());
        menu->SetName(String("Popup_") + tabela.grade);
        const TShortCut atalhos[] = {ShortCut(VK_INSERT, {}), ShortCut(VK_RETURN, {}),
                                     tabela.excluiCtrlD ? ShortCut('D', {ssCtrl}) : ShortCut(VK_DELETE, {ssCtrl})};
        for (int op = opAdiciona; op <= opExclui; ++op)
            ItemMenuBotao(&produto.Janela(), menu, tabela.menu[op], kOperacoes[op], atalhos[op],
                          [janela, t, op] { return janela->Componente<TControl>(t->botoes[op]); });
        grade->SetPopupMenu(menu);
    }
    return aba;
}

namespace {

// The words of the fields' names as the users write them.
const std::pair<const char*, const char*> kPalavras[] = {
    {"ID", "Id."},           {"CODIGO", "Código"},          {"DESCRICAO", "Descrição"},
    {"PADRAO", "Padrão"},    {"ENDERECO", "Endereço"},      {"PERMISSAO", "Permissão"},
    {"COMPOSICAO", "Composição"}, {"ROTULO", "Rótulo"},     {"IDENTIFICACAO", "Identificação"},
    {"CONVERSAO", "Conversão"}, {"RAZAO", "Razão"},         {"DIARIO", "Diário"},
    {"TECNICA", "Técnica"},  {"MINISTERIO", "Ministério"},  {"SITUACAO", "Situação"},
    {"APROVACAO", "Aprovação"}, {"REFERENCIA", "Referência"}, {"ALTERACAO", "Alteração"},
    {"CRIACAO", "Criação"},  {"INCLUSAO", "Inclusão"},      {"USUARIO", "Usuário"},
    {"NUMERO", "Número"},    {"SUBCATEGORIA", "Subcategoria"}, {"SUBGRUPO", "Subgrupo"},
};
// Short names that stay in capitals.
const char* const kSiglas[] = {"EAN", "PCP", "NCM", "XYZ", "UI", "GTIN", "EFD", "PD"};

}  // namespace

// Splits the name at underscores and writes each word in the users' form: "CODIGO_FICHA_TECNICA"
// becomes "Código Ficha Técnica", "ID_EAN" becomes "Id. EAN" and "QTD_CAIXA" becomes "Qtd Caixa".
String TituloDoCampo(const String& campo) {
    String titulo;
    size_t inicio = 0;
    // Using <= lets the last word, which has no underscore after it, be read; an empty name yields
    // an empty title.
    while (inicio <= campo.size()) {
        size_t fim = campo.find('_', inicio);
        if (fim == String::npos) fim = campo.size();
        const String palavra = rtl::UpperCase(campo.substr(inicio, fim - inicio));
        inicio = fim + 1;
        // Leading, trailing or doubled underscores produce empty words, which are skipped.
        if (palavra.empty()) continue;
        String escrita;
        for (const auto& [nome, forma] : kPalavras)
            if (palavra == nome) escrita = forma;
        for (const char* sigla : kSiglas)
            if (palavra == sigla) escrita = palavra;
        // A word in neither table keeps its first letter in capitals and the rest in lower case.
        if (escrita.empty()) escrita = palavra.substr(0, 1) + rtl::LowerCase(palavra.substr(1));
        titulo += (titulo.empty() ? "" : " ") + escrita;
    }
    return titulo;
}

void TitulosFilha(db::TDataSet* dados, std::initializer_list<TTituloFilha> titulos) {
    // The previous AfterOpen is moved into the wrapper and runs after the captions are set, so
    // earlier hooks keep working.
    dados->AfterOpen = [depois = std::move(dados->AfterOpen),
                        lista = std::vector<TTituloFilha>(titulos)](db::TDataSet* d) {
        // A field without a caption of its own gets one made of its name.
        for (db::TField* campo : d->FieldList())
            if (campo->DisplayLabel() == campo->FieldName) campo->SetDisplayLabel(TituloDoCampo(campo->FieldName));
        // Explicit titles are applied after the generated ones, so they win; a title whose field
        // the query lacks is ignored.
        for (const TTituloFilha& t : lista)
            if (db::TField* campo = d->FindField(t.campo)) campo->SetDisplayLabel(t.titulo);
        if (depois) depois(d);
    };
}

void GravaProdutoPrimeiro(IProdutosDetalhe& produto, TProdutoPrimeiro primeiro) {
    std::optional<TSemValidarFilhas> semValidar;
    // The optional guard lives to the end of the function, so the checks are off only while the
    // product is saved.
    if (primeiro == P::GravaSemValidarFilhas) semValidar.emplace(produto);
    db::TQuery* produtoRow = produto.Produto();
    if (primeiro != P::NaoGrava && produtoRow &&
        (produtoRow->State() == db::dsInsert || produtoRow->State() == db::dsEdit)) {
        // After the save the product row is put back in edit, so the child change happens with the
        // product still open for editing.
        produto.Janela().Grava();
        produtoRow->Edit();
    }
}

void EditaLinhaFilha(IProdutosDetalhe& produto, const TTabelaFilha& tabela, TOperacaoFilha operacao) {
    auto* botao = produto.Componente<TControl>(tabela.botoes[operacao]);
    // A disabled button also blocks the same operation from the menu and from a double-click.
    if (botao && !botao->Enabled()) return;
    auto* dados = produto.Componente<db::TQuery>(tabela.dataset);
    const TProdutoPrimeiro primeiro = tabela.primeiro[operacao];
    struct TAlterandoEstoque {
        IProdutosDetalhe* produto;
        ~TAlterandoEstoque() {
            if (produto) produto->AlterandoEstoque(false);
        }
    } alterandoEstoque{primeiro == P::GravaAlterandoEstoque ? &produto : nullptr};
    if (alterandoEstoque.produto) alterandoEstoque.produto->AlterandoEstoque(true);
    GravaProdutoPrimeiro(produto, primeiro);
    framework::TF_DetailGrid2* janela = tabela.janela(produto);
    // With no window, any save of the product done above stays, and the operation ends there.
    if (!janela) return;
    struct TLibera {
        framework::TF_DetailGrid2* janela;
        bool porUso;
        ~TLibera() {
            if (!porUso) return;
            janela->Free();
            F_ProdutosDetalhe_Rotulo = nullptr;
        }
    } libera{janela, tabela.porUso};
    // While the per-use window is open, the global pointer names it; TLibera resets the pointer
    // when it frees the window.
    if (tabela.porUso) F_ProdutosDetalhe_Rotulo = static_cast<TF_ProdutosDetalhe_Rotulo*>(janela);
    // A kept window serves other uses after this one.
    struct TAntesAplicar {
        framework::TF_DetailGrid2* janela;
        ~TAntesAplicar() { janela->AntesAplicar = nullptr; }
    } antesAplicar{janela};
    if (tabela.antesAplicar)
        janela->AntesAplicar = [&produto, &tabela, dados] { tabela.antesAplicar(produto, dados); };
    switch (operacao) {
        case opAdiciona: janela->NovoRegistro(dados); break;
        case opModifica: janela->AlteraRegistro(dados); break;
        case opExclui: janela->ExcluiRegistro(dados); break;
    }
    // A label registration revises the technical sheet, even when the
    // window was left without a change; a product not stored yet has no
    // sheet to revise.
    if (tabela.porUso && produto.Produto() && !ProdutoNovo(produto.Produto()))
        produto.AtualizaRevisaoFichaTecnica(produto.Produto()->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat());
}

namespace {

// Frees the kept child-row windows with the detail window that owns it.
class TJanelasFilhas : public rtl::TComponent {
public:
    using rtl::TComponent::TComponent;
    ~TJanelasFilhas() override {
        // Each pointer is nulled before Free runs, so no code reached during the free sees a
        // window being destroyed.
        if (F_ProdutosDetalheDescricao) std::exchange(F_ProdutosDetalheDescricao, nullptr)->Free();
        if (F_ProdutosDetalheComposicaoCertificado)
            std::exchange(F_ProdutosDetalheComposicaoCertificado, nullptr)->Free();
        if (F_ProdutosDetalheGuiaEan13) std::exchange(F_ProdutosDetalheGuiaEan13, nullptr)->Free();
        if (F_ProdutosDetalheTabelaNutricional) std::exchange(F_ProdutosDetalheTabelaNutricional, nullptr)->Free();
        if (F_ProdutosDetalheComposicaoProduto) std::exchange(F_ProdutosDetalheComposicaoProduto, nullptr)->Free();
        if (F_ProdutosDetalheEnderecamento) std::exchange(F_ProdutosDetalheEnderecamento, nullptr)->Free();
        if (F_ProdutosDetalheConversaoUnidade) std::exchange(F_ProdutosDetalheConversaoUnidade, nullptr)->Free();
        if (F_ProdutosDetalheFornecimento) std::exchange(F_ProdutosDetalheFornecimento, nullptr)->Free();
    }
};

}  // namespace

// Each window is made only when its pointer is null, and is bound to the sources of the detail
// window making it. Each call adds a TJanelasFilhas to its detail window, so the first such detail
// window to be freed frees all the kept windows.
void CriaJanelasFilhas(IProdutosDetalhe& produto) {
    if (!F_ProdutosDetalheDescricao)
        F_ProdutosDetalheDescricao = CreateForm<TF_ProdutosDetalheDescricao>(Application, Fonte(produto, kDescricao));
    if (!F_ProdutosDetalheComposicaoCertificado)
        F_ProdutosDetalheComposicaoCertificado =
            CreateForm<TF_ProdutosDetalheComposicaoCertificado>(Application, Fonte(produto, kComposicaoCertificado));
    if (!F_ProdutosDetalheGuiaEan13)
        F_ProdutosDetalheGuiaEan13 = CreateForm<TF_ProdutosDetalheGuiaEan13>(Application, Fonte(produto, kEan13));
    if (!F_ProdutosDetalheTabelaNutricional)
        F_ProdutosDetalheTabelaNutricional =
            CreateForm<TF_ProdutosDetalheTabelaNutricional>(Application, Fonte(produto, kTabelaNutricional));
    if (!F_ProdutosDetalheComposicaoProduto)
        F_ProdutosDetalheComposicaoProduto =
            CreateForm<TF_ProdutosDetalheComposicaoProduto>(Application, Fonte(produto, kComposicao));
    if (!F_ProdutosDetalheEnderecamento)
        F_ProdutosDetalheEnderecamento = CreateForm<TF_ProdutosDetalheEnderecamento>(Application, Fonte(produto, kEstoque));
    if (!F_ProdutosDetalheConversaoUnidade)
        F_ProdutosDetalheConversaoUnidade =
            CreateForm<TF_ProdutosDetalheConversaoUnidade>(Application, Fonte(produto, kConversaoUnidade));
    if (!F_ProdutosDetalheFornecimento)
        F_ProdutosDetalheFornecimento =
            CreateForm<TF_ProdutosDetalheFornecimento>(Application, Fonte(produto, kFornecimento));
    new TJanelasFilhas(&produto.Janela());
}

void RotuloFilha(framework::TF_DetailGrid2* janela, TWinControl* controle, const char* nome, const char* rotulo) {
    auto* l = NewControl<TLabel>(janela, janela, String("lbl_") + nome);
    l->Caption = rotulo;
    // The label passes its accelerator and clicks to the given control.
    l->SetFocusControl(controle);
}

TDBText* CriaTextoFilha(framework::TF_DetailGrid2* janela, db::TDataSource* dados, const char* nome, const char* field) {
    auto* texto = NewControl<TDBText>(janela, janela, nome);
    texto->SetDataSource(dados);
    texto->SetDataField(field);
    return texto;
}

ui::TDBEdit* CriaCampoPesquisaFilha(framework::TF_DetailGrid2* janela, db::TDataSource* dados, const char* nome,
                                    const char* rotulo, const char* field, const char* botao,
                                    const ui::TNotifyEvent& pesquisa, const ui::TNotifyEvent& saida) {
    ui::TDBEdit* edit = CriaCampoFilha(janela, dados, nome, rotulo, field);
    auto* b = ui::NewControl<ui::TSpeedButton>(janela, janela, botao);
    b->Caption = "...";
    b->OnClick = pesquisa;
    edit->OnExit = saida;
    edit->OnKeyDown = [b](rtl::TComponent*, ui::Word& Key, ui::TShiftState) {
        // F3 (key code 114) acts as a click on the search button.
        if (Key == 114) b->Click();
    };
    return edit;
}

void PesquisaCampoFilha(ui::TDBEdit* campo, const String& sql, const std::function<void(db::TQuery*)>& parametros,
                        bool palavra, int resultado) {
    // The field is focused first, so its exit handler runs when the search window takes the focus.
    if (campo->CanFocus()) campo->SetFocus();
    framework::TF_PesquisaGlobal* pesquisa = framework::F_PesquisaGlobal;
    db::TDataSet* linha = campo->DataSource() ? campo->DataSource()->DataSet() : nullptr;
    // No search is shown without the global search window, a bound row, or that row in edit or
    // insert.
    if (!pesquisa || !linha || (linha->State() != db::dsEdit && linha->State() != db::dsInsert)) return;
    pesquisa->Query->SQL.SetText(sql);
    if (parametros) parametros(pesquisa->Query);
    pesquisa->ResultField = resultado;
    pesquisa->WordSearch = palavra;
    const Variant escolhido = pesquisa->Open();
    // A Null choice, from a cancelled search, leaves the field as it was.
    if (escolhido.IsNull()) return;
    campo->Field()->SetValue(escolhido);
    // The exit handler is called by hand so the chosen code is resolved as if the user had typed
    // it and left.
    if (campo->OnExit) campo->OnExit(campo);
}

double SequencialDoProduto(const IProdutosDetalhe& produto) {
    // Without a product row the result is 0, so searches bound to it match no product.
    return produto.Produto() ? produto.Produto()->FieldByName("SEQUENCIAL_PRODUTO")->AsFloat() : 0;
}

void GravaJa(db::TQuery* q, const std::function<void()>& antes, const std::function<void()>& desfaz) {
    try {
        // The cached rows are applied in a transaction. On failure the given undo runs, or
        // CancelUpdates when no undo is given.
        framework::AplicaNaTransacao(
            q,
            [&] {
                if (antes) antes();
                q->ApplyUpdates();
            },
            [&] {
                if (desfaz)
                    desfaz();
                else
                    q->CancelUpdates();
            });
    } catch (const db::ERecordChanged& e) {
        // Only a changed-record conflict is handled here; any other exception reaches the caller.
        framework::RecusaConflitoLinha(q, e);
    }
}

void Reabre(db::TQuery* q) {
    q->Close();
    // The reopen runs BeforeOpen again, so the query rebinds to the product row current at that
    // moment.
    q->Open();
}

Variant PesquisaDoProduto(const IProdutosDetalhe& produto, const String& sql, int resultado, int padrao,
                          int operador) {
    framework::TF_PesquisaGlobal2* pesquisa = framework::F_PesquisaGlobal2;
    // Without the global search window the result is Null, the same as a cancelled search.
    if (!pesquisa) return rtl::Null;
    db::TParams valores;
    // The SQL must use a parameter named sequencial_produto, which is bound to the product's
    // SEQUENCIAL_PRODUTO.
    valores.CreateParam(db::ftFloat, "sequencial_produto")->SetAsFloat(SequencialDoProduto(produto));
    return pesquisa->Open(sql, resultado, padrao, operador, framework::pgWordSearch, &valores);
}

void LigaItemAoBotao(ui::TMenuItem* item, ui::TControl* botao) {
    item->OnClick = [botao](rtl::TComponent*) {
        // A disabled button makes the item do nothing, so the menu keeps the button's permission.
        if (botao->Enabled()) botao->Click();
    };
}

ui::TPopupMenu* CriaMenuFilha(IProdutosDetalhe& produto, ui::TControl* grade, const char* nome,
                              std::initializer_list<TItemMenuFilha> itens) {
    auto* menu = new ui::TPopupMenu(&produto.Janela());
    menu->SetName(nome);
    for (const TItemMenuFilha& i : itens) {
        auto* botao = i.botao ? produto.Componente<ui::TControl>(i.botao) : nullptr;
        ui::TMenuItem* item = ItemMenuBotao(&produto.Janela(), menu, i.nome, i.caption, i.atalho, [botao] { return botao; });
        // An item without a button, or whose named button is missing, is added disabled.
        if (!botao) item->SetEnabled(false);
    }
    grade->SetPopupMenu(menu);
    return menu;
}

}  // namespace products
