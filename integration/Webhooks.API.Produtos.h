#pragma once
// TProdutos: publishes a product to the integration web service, either
// from the product registry (by the product's key) or from the material.

#include "integration/Webhooks.API.Conn.h"

namespace integration {

class TProdutos : public ui::TDataModule {
public:
    explicit TProdutos(rtl::TComponent* owner);
    const char* ClassName() const override { return "TProdutos"; }

    db::TQuery* TCadastroProduto;
    db::TQuery* TProduto;

    // "OK" when published or when the resource is not enabled; otherwise
    // the failure's text, which the caller raises.
    String Post_Produto_Novo(const String& ASequencial_Produto, const String& AOperacao, const String& AJsonRetorno);
    String Post_Produto(const String& AId_Produto, const String& AOperacao, const String& AJsonRetorno);
};

extern TProdutos* Produtos;

}  // namespace integration
