#pragma once
// The publication step of a save or a copy: runs PUBLICA (one of the
// publishing data modules' calls), takes anything but "OK" as a refusal,
// and raises every failure as "Erro ao comunicar com o WebHooks " and, on a
// line of its own, the reason; the caller's transaction then rolls back.
// The product save puts the reason right after the text: it passes "" as
// SEPARADOR.

#include <functional>

#include "platform/rtl/strings.h"

namespace integration {

void ExigePublicacao(const std::function<rtl::String()>& publica, const rtl::String& separador = "\r");

}  // namespace integration
