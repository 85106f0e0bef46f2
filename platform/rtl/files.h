#pragma once
// Files written whole or not at all.

#include <functional>

#include "platform/rtl/strings.h"

namespace rtl {

// The cause of a failed file operation (an errno value) in the words the
// user reads: a full disk, a missing folder, a permission refused.
String CausaDoSistema(int erro);
// The same with the system's own text behind it, in brackets.
String CausaDoSistemaDetalhada(int erro);
// The cause of a failed read, likewise: a missing file, a file the user may
// not read.
String CausaDaLeitura(int erro);

// write(temp) fills a new file beside path; only when it returns does that
// file take path's place, with the permissions of the file it replaces (or
// those of a new file). When anything fails, the new file is removed and
// path stays as it was: a failed write never leaves a cut file behind. The
// routine's own failures throw Exception(failure(cause)); write's own
// exceptions pass through.
void ReplaceFile(const String& path, const std::function<void(const String& temp)>& write,
                 const std::function<String(const String& cause)>& failure);

}  // namespace rtl
