#pragma once
// The library's main unit: what runs when the host loads it, and the entry
// points the host calls, in this order: DBSync once (again to re-attach),
// then any number of Ex_F_Produtos and print calls, then LibExit before it
// unloads the library.

#include "platform/charprint/rdprint.h"
#include "platform/db/driver.h"
#include "products/list/U_Produtos.h"

#define TOREL_EXPORT extern "C"

// Attaches the library to the host's open database handle (the first and
// third arguments are the host's and are not read) and sets the language.
TOREL_EXPORT void DBSync(void* reservado1, db::TDBHandle* handle, void* reservado2);
// Opens the product registry, modally (after the server-clock check) or not.
TOREL_EXPORT void Ex_F_Produtos(void* reservado, bool modal);
// Frees the shared windows and the data module.
TOREL_EXPORT void LibExit();

// Entry-note prints: each hands the host's entry-note window, its printer
// and the note's key to one layout and returns when the layout does.
#define TOREL_PRINT_EXPORT(name) TOREL_EXPORT void name(rtl::TComponent* owner, charprint::TRDprint* printer, double nota)
TOREL_PRINT_EXPORT(ex_imprime_nota_entrada_velmora);
TOREL_PRINT_EXPORT(ex_imprime_nota_entrada_velmora_olvena);
TOREL_PRINT_EXPORT(ex_imprime_nota_entrada_velmora_umbrosa);
TOREL_PRINT_EXPORT(ex_ImpressaoNotaEntradaCalvessa);
TOREL_PRINT_EXPORT(ex_imprime_nota_entrada_brundelKV);
TOREL_PRINT_EXPORT(ex_imprime_nota_entrada_tarvesco);
TOREL_PRINT_EXPORT(ex_ImprimeNotaEntradaFerim);
TOREL_PRINT_EXPORT(ex_imprime_nota_entrada_quisel);
TOREL_PRINT_EXPORT(ex_imprime_nota_entrada_velmora_continuo);
TOREL_PRINT_EXPORT(ex_imprime_nota_entrada_velmora_astrelo);
TOREL_PRINT_EXPORT(ex_imprime_nota_entrada_velmora_quenlar);
TOREL_PRINT_EXPORT(ex_ImpressaoNotaEntradaNorbelTavelia);
TOREL_PRINT_EXPORT(ex_imprime_nota_entrada_zelcora);
TOREL_PRINT_EXPORT(ex_imprime_nota_entrada_ostrane);
TOREL_PRINT_EXPORT(ex_imprime_nota_entrada_pelvaro);
TOREL_PRINT_EXPORT(ex_imprime_nota_entrada_morvane);
TOREL_PRINT_EXPORT(ex_ImprimeNotaEntradaMorvaneNovo);
TOREL_PRINT_EXPORT(ex_imprime_nota_entrada_lumbrisa);

namespace host {

// Creates the shared instances, in their order, owned by the application.
void InicializaBiblioteca();
// Shows the product window: modeless at once, or modal when the server's
// clock is within 3 hours of the local one; a modal window is freed after.
void AbreTelaProdutos(products::TF_Produtos*& janela, bool modal);
// Frees what the library still owns when it is unloaded.
void FinalizaBiblioteca();

}  // namespace host
