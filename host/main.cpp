// The shared object's load and unload: the shared instances are made when
// the host loads the library, and what the application object still holds
// of it is freed when the host unloads it.

#include "host/K40752_DV61830.h"

namespace {

// The library's finaliser runs at an unload before the library's static
// objects are destroyed, but at the process's exit only after every static
// object of the process is gone, the platform's included. The destructor of
// this object tells the two apart: at the exit nothing is freed, as the
// instances' destructors would use what no longer exists, and the process
// ends anyway.
bool g_estaticosDestruidos = false;
struct TSentinela {
    ~TSentinela() { g_estaticosDestruidos = true; }
} g_sentinela;

__attribute__((constructor)) void Carrega() { host::InicializaBiblioteca(); }
__attribute__((destructor)) void Descarrega() {
    if (!g_estaticosDestruidos) host::FinalizaBiblioteca();
}

}  // namespace
