// The shared object's load and unload: the shared instances are made when
// the host loads the library and what the application object still holds
// of it is freed when the host unloads it.

#include "host/K40752_DV61830.h"

namespace {

__attribute__((constructor)) void Carrega() { host::InicializaBiblioteca(); }
__attribute__((destructor)) void Descarrega() { host::FinalizaBiblioteca(); }

}  // namespace
