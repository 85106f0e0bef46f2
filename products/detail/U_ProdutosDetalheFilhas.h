#pragma once
// The child tables of the product detail window and the one way their rows
// are added, changed and deleted through a child-row window: the product
// first (a product with unsaved changes is saved, and published, before its
// child row), then the row as a unit of work of its own. Each child table is
// a table of what it differs in: its statements, key, sequence, link, tab,
// buttons, window and whether its buttons save the product first.

#include <functional>
#include <initializer_list>

#include "framework/C_DetailGrid2.h"
#include "framework/U_TOREL.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/buttons.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"

namespace products {

using rtl::String;
class IProdutosDetalhe;

// What the add, change or delete button does with a product that has
// unsaved changes.
enum class TProdutoPrimeiro {
    Grava,                  // saves it with its checks
    GravaSemValidarFilhas,  // saves it without asking for a language and a GTIN row
    // Saves it as a change of its stock settings: the window's
    // V_ALTERANDO_ESTOQUE holds from before the save until the action
    // ends, on every path.
    GravaAlterandoEstoque,
    NaoGrava,  // leaves it as it is
};

enum TOperacaoFilha { opAdiciona, opModifica, opExclui };

struct TTabelaFilha {
    const char* dataset;  // "Q_Descricao"
    const char* fonte;    // its data source, which the child-row window's controls show
    const char* select;   // the rows of the link parameter
    // The update object's statements; null: the table has none.
    const char* insere;
    const char* altera;
    const char* exclui;
    // The sequence of the key of a new row and the key; a null sequence:
    // the key is a pair of codes the row is given.
    const char* sequencia;
    const char* chave;
    const char* vinculo;  // the product's column the rows are linked by
    // The tab: sheet, caption, grid and the add, change and delete buttons
    // (a null sheet: the table has no tab and no child-row window).
    const char* aba;
    const char* caption;
    const char* grade;
    const char* botoes[3];
    TProdutoPrimeiro primeiro[3];
    // A double-click on the grid changes the row.
    bool duploCliqueAltera;
    // The child-row window of a use. A kept window is returned as it is;
    // a window made for one use (POR_USO) is freed after it.
    framework::TF_DetailGrid2* (*janela)(IProdutosDetalhe& produto);
    bool porUso;
    // Its own rules, when it has any: before a row is posted (the product
    // window's row given) and after the dataset opens.
    void (*antesGravar)(IProdutosDetalhe& produto, db::TDataSet* linha);
    void (*depoisAbrir)(db::TDataSet* linhas);
    // The defaults of a new row, after its key and link.
    void (*depoisInserir)(IProdutosDetalhe& produto, db::TDataSet* linha) = nullptr;
    // The grid's pop-up menu: the names of its items "Adiciona" (Ins),
    // "Modifica" (Enter) and "Exclui" (Ctrl+Del, or Ctrl+D where
    // EXCLUICTRLD), each clicking its button only while the button is
    // enabled. No names: the grid has no menu.
    const char* menu[3] = {nullptr, nullptr, nullptr};
    bool excluiCtrlD = false;
    // What a move to another row changes in the window.
    void (*depoisRolar)(IProdutosDetalhe& produto, db::TDataSet* linhas) = nullptr;
    // What the cached rows take from the stored ones, inside the unit that
    // saves them (from the grid or the child-row window), after the post
    // and before they are written.
    void (*antesAplicar)(IProdutosDetalhe& produto, db::TDataSet* linhas) = nullptr;
};

extern const TTabelaFilha kDescricao;
extern const TTabelaFilha kComposicaoCertificado;
extern const TTabelaFilha kRegistroRotulo;
extern const TTabelaFilha kTemplateExportacao;

// The dataset of the child table (cached updates, its update object, the
// new row's key and link, the link parameter taken from the product before
// every open) and its data source, both owned by the window.
db::TQuery* CriaTabelaFilha(IProdutosDetalhe& produto, const TTabelaFilha& tabela);

// The child table's tab on the page control: its grid and its three
// buttons, which run EditaLinhaFilha. The tab sheet is made unless the
// window already has one of that name.
ui::TTabSheet* CriaAbaFilha(IProdutosDetalhe& produto, ui::TPageControl* paginas, const TTabelaFilha& tabela);

// An add, change or delete button of a child table, which has no caption:
// the picture of what it does and the hint its menu item's caption gives
// ("Adiciona", "Modifica", "Exclui").
void MostraOperacao(ui::TSpeedButton* botao, TOperacaoFilha operacao);

// The product first, as a button asks: a product with unsaved changes is
// saved (and published), then goes back into edit state. A failing save
// ends the caller's work with the product still in edit.
void GravaProdutoPrimeiro(IProdutosDetalhe& produto, TProdutoPrimeiro primeiro);

using framework::ItemMenuBotao;

// One button of a child table: nothing while the button is disabled;
// otherwise the product first, as the table says, then the child-row window
// opens the new row, the current row or the delete of the current row.
void EditaLinhaFilha(IProdutosDetalhe& produto, const TTabelaFilha& tabela, TOperacaoFilha operacao);

// The label ("lbl_" NOME) of a child-row window's CONTROLE, reading ROTULO,
// that focuses it.
void RotuloFilha(framework::TF_DetailGrid2* janela, ui::TWinControl* controle, const char* nome, const char* rotulo);

// A child-row window's control NOME of FIELD on DADOS (an edit unless
// told), with its label.
template <class T = ui::TDBEdit>
T* CriaCampoFilha(framework::TF_DetailGrid2* janela, db::TDataSource* dados, const char* nome, const char* rotulo,
                  const char* field) {
    auto* controle = ui::NewControl<T>(janela, janela, nome);
    controle->SetDataSource(dados);
    controle->SetDataField(field);
    RotuloFilha(janela, controle, nome, rotulo);
    return controle;
}

// A child-row window's text NOME showing FIELD of DADOS.
ui::TDBText* CriaTextoFilha(framework::TF_DetailGrid2* janela, db::TDataSource* dados, const char* nome,
                            const char* field);

// A code field of a child-row window with its search button BOTAO: the
// button runs PESQUISA, F3 (key 114) in the field clicks the button, and
// leaving the field runs SAIDA.
ui::TDBEdit* CriaCampoPesquisaFilha(framework::TF_DetailGrid2* janela, db::TDataSource* dados, const char* nome,
                                    const char* rotulo, const char* field, const char* botao,
                                    const ui::TNotifyEvent& pesquisa, const ui::TNotifyEvent& saida);

// The search of a child-row window's code field CAMPO in the shared search
// window, with the word search unless told (PALAVRA), over SQL whose second
// column is the code: the focus goes to the field, the chosen code is
// written into its field and its exit handler runs; a cancelled search
// changes nothing, and so does a search while the row is not being edited.
// PARAMETROS sets the statement's other parameters; RESULTADO: the column
// of the code when not the second.
void PesquisaCampoFilha(ui::TDBEdit* campo, const String& sql,
                        const std::function<void(db::TQuery*)>& parametros = nullptr, bool palavra = true,
                        int resultado = 2);

// An item of a child grid's pop-up menu that clicks BOTAO (a button of the
// detail window), only while that button is enabled; without a button the
// item is disabled.
struct TItemMenuFilha {
    const char* nome;
    const char* caption;
    ui::TShortCut atalho;
    const char* botao;
};
// The pop-up menu NOME of the grid with these items.
ui::TPopupMenu* CriaMenuFilha(IProdutosDetalhe& produto, ui::TControl* grade, const char* nome,
                              std::initializer_list<TItemMenuFilha> itens);
// ITEM clicks BOTAO only while it is enabled.
void LigaItemAoBotao(ui::TMenuItem* item, ui::TControl* botao);

// What a child grid's column reads in its title, by the field it shows.
struct TTituloFilha {
    const char* campo;
    const char* titulo;
};
// The titles of DADOS's fields in the grids that show them, given again
// each time it opens; a field not among them is titled by its name in the
// users' words (TituloDoCampo).
void TitulosFilha(db::TDataSet* dados, std::initializer_list<TTituloFilha> titulos);
// "ID_PRODUTO_EAN" as "Id. Produto EAN": the words of a field's name with
// their accents and capitals.
String TituloDoCampo(const String& campo);

// The key of the product the window holds (0 without a product row).
double SequencialDoProduto(const IProdutosDetalhe& produto);

// A check's refusal: message, focus, silent abort.
using framework::Recusa;

// The cached changes of Q written at once, all or nothing, with ANTES (a
// post or a delete) inside the same transaction; a failure runs DESFAZ (by
// default the changes are dropped from the cache) and goes on.
void GravaJa(db::TQuery* q, const std::function<void()>& antes = nullptr,
             const std::function<void()>& desfaz = nullptr);

// Q's rows read again.
void Reabre(db::TQuery* q);

// The search of the shared search window over SQL, whose
// :SEQUENCIAL_PRODUTO is bound to the key of the product the window holds;
// Null without the window or when the user cancels.
rtl::Variant PesquisaDoProduto(const IProdutosDetalhe& produto, const String& sql, int resultado, int padrao,
                               int operador);

// The kept child-row windows, made with the detail window (owned by the
// application) and freed when it is freed.
void CriaJanelasFilhas(IProdutosDetalhe& produto);

}  // namespace products
