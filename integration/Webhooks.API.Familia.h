#pragma once
// TFamilia: publishes a product family to the integration web service.

#include "integration/Webhooks.API.Conn.h"

namespace integration {

class TFamilia : public ui::TDataModule {
public:
    explicit TFamilia(rtl::TComponent* owner);
    const char* ClassName() const override { return "TFamilia"; }

    // The family's row; opening it without the shared connection raises
    // "Data Base Não Conectado".
    db::TQuery* TFamilia_;

    // "OK" when published or when the resource is not enabled; otherwise
    // the failure's text, which the caller raises.
    String Post_Familia(const String& Aid_Familia, const String& AOperacao, const String& AJsonRetorno);
};

extern TFamilia* Familia;

}  // namespace integration
