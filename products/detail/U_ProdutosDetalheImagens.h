#pragma once
// The technical-sheet pictures of a product: of the product itself
// ("Características Produto"), of its primary and of its secondary
// packaging. The three tabs share one dataset of the visible kind ("PR",
// "EP", "ES"), edited in the tab's grid; a posted row is written at once,
// together with the bytes of the PNG picture chosen for it, so any
// workstation can open the picture later.

#include <optional>

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/ui/cxgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "products/detail/U_ProdutosDetalheFilhas.h"

namespace products {

class IProdutosDetalhe;

extern const TTabelaFilha kImagemFichaTecnica;

// The picture tabs of the detail window, which owns them; the three tab
// sheets must exist first.
class TImagensFichaTecnica : public rtl::TComponent {
public:
    explicit TImagensFichaTecnica(IProdutosDetalhe& produto);
    const char* ClassName() const override { return "TImagensFichaTecnica"; }

    // The rows of the product and of the visible kind (TIPO_IMAGEM).
    db::TQuery* Q_ImagemFichaTecnica;
    db::TDataSource* DS_ImagemFichaTecnica;
    // A file was chosen for the current row, and its full path.
    bool alterouImagem = false;
    String caminhoFisicoImagem;
    ui::TOpenDialog* opdImagem;
    // The grid of each tab, with "Descrição" and "Nome Arquivo".
    ui::TcxGridDBTableView* cxGridDBTableViewFotos;
    ui::TcxGridDBTableView* cxGridDBTableViewEmbalagensFoto;
    ui::TcxGridDBTableView* cxGridEmbalagemSecundariaDBTV;
    // Its "Adiciona", "Modifica", "Exclui" and "Abrir Imagem", on the
    // visible tab's buttons.
    ui::TPopupMenu* PopupMenuImagens;

    // Each bound to the matching button of the three tabs; nothing happens
    // while the clicked button is disabled.
    void btnAdicionarFotoProdutoClick(rtl::TComponent* Sender);
    void btnAlterarFotoProdutoClick(rtl::TComponent* Sender);
    void btnExcluirFotoProdutoClick(rtl::TComponent* Sender);
    void btnAbrirFotoProdutoClick(rtl::TComponent* Sender);
    // The "Nome Arquivo" button (and F3) of the three grids: the picture
    // file of the current row, a PNG by its content.
    void cxGridDBColumn23PropertiesButtonClick(rtl::TComponent* Sender);
    // Focuses the visible tab's grid on its "Descrição" column.
    void focaDescricaoImagem();

private:
    void DepoisGravar();
    void GravaPendente();
    bool Habilitado(rtl::TComponent* Sender) const;
    ui::TcxGridDBTableView* GradeVisivel() const;
    // The picture file of a posted row not yet written: the row's key and
    // the file's path.
    struct TArquivoPendente {
        double chave;
        String caminho;
    };
    std::optional<TArquivoPendente> arquivoPendente_;
    IProdutosDetalhe& produto_;
};

}  // namespace products
