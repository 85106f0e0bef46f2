// A host as small as one can be, for the tests of the library's load and
// end: it loads the library, calls LibExit and ends, unloading the library
// first or not.
//
//   tiny_host LIBRARY [--unload]
//
// With --unload it says "unloaded" when the library has left the process,
// "still loaded" when not. Built twice: linking the platform library, as
// the real host does (its application's exception handler then reports an
// error of the library's load on the standard error, and the exit status
// is 2), and alone (the platform library comes in with the library).

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#ifdef TINY_HOST_LINKS_PLATFORM
#include "platform/ui/application.h"
#endif

int main(int argc, char** argv) {
    if (argc < 2) return 64;
    const bool unload = argc > 2 && std::strcmp(argv[2], "--unload") == 0;
    int errors = 0;
#ifdef TINY_HOST_LINKS_PLATFORM
    ui::Application->OnException = [&errors](rtl::TComponent*, const rtl::Exception& e) {
        std::fprintf(stderr, "error: %s\n", e.Message.c_str());
        ++errors;
    };
#endif
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    auto libExit = reinterpret_cast<void (*)()>(dlsym(library, "LibExit"));
    if (!libExit) return 1;
    libExit();
    if (unload) {
        dlclose(library);
        std::puts(dlopen(argv[1], RTLD_NOW | RTLD_NOLOAD) ? "still loaded" : "unloaded");
    }
    return errors ? 2 : 0;
}
