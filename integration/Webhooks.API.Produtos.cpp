/*
 * Builds the data module that publishes a product from one of two sources. The registry query
 * reads the product by :sequencial_produto, and the material query reads it by :codigo_material.
 * Both queries alias their columns to the same seven names. Each Post_ method hands its query to
 * Publica, together with the parameter name, the resource "Produtos" and the shared not-found
 * text. The methods differ only in which query and key they use, and in the last field.
 */
#include "integration/Webhooks.API.Produtos.h"

namespace integration {

TProdutos* Produtos = nullptr;

namespace {

// Shared by both publications, so a missing product reads the same from either path.
const char* const kNaoEncontrado = "Produto não foi encontrado, Verifique.";

// The query is owned by DONO and named NOME, and it runs against the connection named "Data_Base".
// It has no BeforeOpen check, unlike the family query.
db::TQuery* Consulta(TProdutos* dono, const char* nome, const String& sql) {
    auto* q = new db::TQuery(dono);
    q->SetName(nome);
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    return q;
}

}  // namespace

TProdutos::TProdutos(rtl::TComponent* owner) : ui::TDataModule(owner) {
    SetName("Produtos");
    // The registry has no type column, so every row is reported with tipo 'P'. The material query
    // instead reads tipo_material.
    TCadastroProduto = Consulta(this, "TCadastroProduto",
                                "select p.codigo_produto        codigo_produto,\n"
                                "       p.descricao             nome,\n"
                                "       'P'                     tipo,\n"
                                "       p.codigo_unidade_medida,\n"
                                "       p.codigo_almoxarifado,\n"
                                "       p.codigo_familia,\n"
                                "       p.codigo_grupo\n"
                                "  from torel_ven.produto p\n"
                                " where p.sequencial_produto = :sequencial_produto");
    TProduto = Consulta(this, "TProduto",
                        "select m.codigo_material       codigo_produto,\n"
                        "       m.nome                  nome,\n"
                        "       m.tipo_material         tipo,\n"
                        "       m.codigo_unidade_medida,\n"
                        "       m.codigo_almoxarifado,\n"
                        "       m.codigo_familia,\n"
                        "       m.codigo_grupo\n"
                        "  from torel_mat.material m\n"
                        " where m.codigo_material = :codigo_material");
}

String TProdutos::Post_Produto_Novo(const String& ASequencial_Produto, const String& AOperacao,
                                    const String& AJsonRetorno) {
    // Only this call passes "CODIGO_PRODUTO" as the last field. The material publication passes
    // "".
    return Publica({TCadastroProduto, "sequencial_produto", "Produtos", kNaoEncontrado, "CODIGO_PRODUTO"},
                   ASequencial_Produto, AOperacao, AJsonRetorno);
}

String TProdutos::Post_Produto(const String& AId_Produto, const String& AOperacao, const String& AJsonRetorno) {
    // The AId_Produto value is bound to :codigo_material of the material query.
    return Publica({TProduto, "codigo_material", "Produtos", kNaoEncontrado, ""}, AId_Produto, AOperacao,
                   AJsonRetorno);
}

}  // namespace integration
