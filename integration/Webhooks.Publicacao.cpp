#include "integration/Webhooks.Publicacao.h"

#include <exception>

#include "platform/rtl/exceptions.h"

namespace integration {

void ExigePublicacao(const std::function<rtl::String()>& publica, const rtl::String& separador) {
    const rtl::String prefixo = "Erro ao comunicar com o WebHooks " + separador;
    try {
        const rtl::String resultado = publica();
        if (resultado != "OK") throw rtl::Exception(resultado);
    } catch (const rtl::Exception& e) {
        throw rtl::Exception(prefixo + e.Message);
    } catch (const std::exception& e) {
        throw rtl::Exception(prefixo + e.what());
    }
}

}  // namespace integration
