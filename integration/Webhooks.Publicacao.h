#pragma once
// The publication step of a save or a copy: runs PUBLICA (one of the
// publishing data modules' calls), takes anything but "OK" as a refusal,
// and raises every failure as "Erro ao comunicar com o WebHooks " and, on a
// line of its own, the reason; the caller's unit of work then undoes itself.
// A publication the service accepted whose log row had to wait is told to
// the user once the caller's work is committed.
// The product save puts the reason right after the text: it passes "" as
// SEPARADOR.

#include <functional>

#include "platform/rtl/strings.h"

namespace integration {

void ExigePublicacao(const std::function<rtl::String()>& publica, const rtl::String& separador = "\r");

}  // namespace integration
