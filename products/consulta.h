#pragma once
// The queries of the product registry's windows: on the shared connection
// "Data_Base", named for the window that owns them.

#include "platform/db/query.h"

namespace products {

// A query of the registry's windows on "Data_Base", owned by DONO.
inline db::TQuery* NovaConsulta(rtl::TComponent* dono, const char* nome, const rtl::String& sql) {
    auto* q = new db::TQuery(dono);
    q->SetName(nome);
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    return q;
}

}  // namespace products
