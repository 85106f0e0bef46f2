#pragma once
// IProdutosDetalhe: all a tab of the product detail window, or a child-row
// window of the product's rows, knows of the window: the window its controls
// hang on (with its components found by name), the product row and its
// state, the user's permission, the shared connection and the few actions
// of the product list a tab calls. A tab can be built and tested against it
// without the window or the list.

#include <cstdint>

#include "framework/C_DetailGrid2.h"
#include "platform/db/query.h"
#include "platform/ui/comctrls.h"

namespace products {

using rtl::String;

class IProdutosDetalhe {
public:
    // The window: owner and parent of a tab's controls, its record-editing
    // protocol (Grava, OnCommit, the child rows' windows).
    virtual framework::TF_DetailGrid2& Janela() = 0;
    virtual const framework::TF_DetailGrid2& Janela() const = 0;
    // The window's component NOME as a T; null when there is none.
    template <class T = rtl::TComponent>
    T* Componente(const String& nome) const {
        return dynamic_cast<T*>(Janela().FindComponent(nome));
    }
    // The tab sheet NOME, found by name.
    virtual ui::TTabSheet* Folha(const char* nome) const = 0;
    // The panel NOME holding the buttons of a tab: found on the window, or
    // made on ABA (at its top) when the window has none.
    virtual ui::TWinControl* PainelBotoes(const char* nome, ui::TWinControl* aba) = 0;

    // The product row (the list's query) and the data source the controls
    // show; the row is null before the window holds one. Its State() tells
    // inserting, editing or browsing.
    db::TQuery* Produto() const { return Janela().MainTable; }
    virtual db::TDataSource* Dados() const = 0;

    // "A" approved, "P" pending, "R" rejected, read when the window shows.
    virtual String SituacaoAprovacao() const = 0;
    // A change of the stock settings is under way (see the window).
    virtual void AlterandoEstoque(bool alterando) = 0;
    // Keeps the code the product had when the window opened.
    virtual void CodigoProdutoAnterior(double codigo) = 0;
    // The user may edit products (the list's permission); false without a list.
    virtual bool PermissaoProdutoPD() const = 0;

    // The list's refusal of a code another product holds (a message and a
    // silent abort); nothing without a list.
    virtual void ValidaCodigoProduto(double codigo, double sequencial) = 0;
    // The list's check for a language and a GTIN row on a save, on or off.
    virtual void ValidarTabelasFilhas(bool validar) = 0;
    // The list's revision number of the product's technical sheet, raised.
    virtual void AtualizaRevisaoFichaTecnica(double sequencial) = 0;
    // Whether the product has active stock labels, and the warehouse of
    // the first one; false without a list.
    virtual bool EstoqueComEtiquetas(double& almoxarifado) = 0;
    // True, after telling the user, when an order of the company has an
    // item of the product already shipped.
    virtual bool existePedidoExpedido(double SequencialProduto, double CodigoEmpresa) = 0;

    // VALOR to two decimal places, an exact half to the even neighbour;
    // CASAS is not used (every caller asks for two).
    static double arredondaValor(uint8_t Casas, double Valor);
    // The picture kind by the file's first bytes (JPEG, BMP, PNG), else the
    // extension in upper case; an empty file leaves TIPO as it was.
    // rtl::Exception, without waiting, for what is not a regular file of a
    // sane size (a pipe, a device, a folder).
    static void retornaTipoImagem(const String& Arquivo, String& Tipo);
    // The same judgement on the bytes of the picture (at least its first
    // two) and its file's name; empty for no bytes.
    static String TipoImagem(const String& Bytes, const String& Arquivo);
    // Digits "0" to "9" only (true when empty): a key code typed into a
    // code, such as a tab, a backspace or an escape, is no digit.
    static bool somenteNumeros(const String& Texto);

protected:
    ~IProdutosDetalhe() = default;
};

// The product detail window that is open, whose rows the child-row windows
// edit; null while there is none.
IProdutosDetalhe* DetalheAberto();

// Whether the product row is a product not stored yet: being inserted, or
// posted into the cache as an insert and not committed (a save that failed
// leaves it so, back in edit). Such a row is saved as a new product.
bool ProdutoNovo(const db::TDataSet* produto);

}  // namespace products
