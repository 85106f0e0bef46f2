#include "host/K40752_DV61830.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/C_PesquisaGlobal5Report.h"
#include "framework/U_Datamodule_Library.h"
#include "framework/U_Erro.h"
#include "framework/U_TOREL.h"
#include "platform/ui/application.h"
#include "platform/ui/datamodule.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "printing/U_ImpressaoNotaEntradaCalvessa.h"
#include "printing/U_ImpressaoNotaEntradaFerim.h"
#include "printing/U_ImpressaoNotaEntradaNorbelTavelia.h"
#include "printing/U_ImpressaoNotaEntradaMorvaneNovo.h"
#include "printing/U_Impressao_Nota_Entrada_BrundelKV.h"
#include "printing/U_Impressao_Nota_Entrada_Lumbrisa.h"
#include "printing/U_Impressao_Nota_Entrada_Morvane.h"
#include "printing/U_Impressao_Nota_Entrada_Ostrane.h"
#include "printing/U_Impressao_Nota_Entrada_Pelvaro.h"
#include "printing/U_Impressao_Nota_Entrada_Quisel.h"
#include "printing/U_Impressao_Nota_Entrada_Tarvesco.h"
#include "printing/U_Impressao_Nota_Entrada_Velmora.h"
#include "printing/U_Impressao_Nota_Entrada_Velmora_Astrelo.h"
#include "printing/U_Impressao_Nota_Entrada_Velmora_Continuo.h"
#include "printing/U_Impressao_Nota_Entrada_Velmora_Olvena.h"
#include "printing/U_Impressao_Nota_Entrada_Velmora_Quenlar.h"
#include "printing/U_Impressao_Nota_Entrada_Velmora_Umbrosa.h"
#include "printing/U_Impressao_Nota_Entrada_Zelcora.h"

using namespace framework;
using products::F_Produtos;
using products::TF_Produtos;

namespace host {

namespace {

template <class T>
T* Cria(T*& global) {
    global = ui::CreateForm<T>(ui::Application);
    return global;
}

// Frees a window or data module as the platform does, its destroy handler
// first; any other component plainly.
void Libera(rtl::TComponent* c) {
    if (auto* janela = dynamic_cast<ui::TForm*>(c))
        janela->Free();
    else if (auto* modulo = dynamic_cast<ui::TDataModule*>(c))
        modulo->Free();
    else
        delete c;
}

template <class T>
void Libera(T*& global) {
    T* instancia = global;
    global = nullptr;
    if (instancia) Libera(static_cast<rtl::TComponent*>(instancia));
}

// Whether the component is of one of the library's own classes: its code
// leaves the process with the library, so the component must go first,
// whoever owns it (the host's application object owns most windows the
// library makes).
bool DaBiblioteca(const rtl::TComponent& c) {
    static const char marca = 0;
    Dl_info biblioteca{}, classe{};
    return dladdr(&marca, &biblioteca) && dladdr(&typeid(c), &classe) && classe.dli_fbase == biblioteca.dli_fbase;
}

// The library's component that C is, or that owns C, farthest out.
rtl::TComponent* DaBibliotecaAcima(rtl::TComponent* c) {
    rtl::TComponent* acima = nullptr;
    for (; c; c = c->Owner())
        if (DaBiblioteca(*c)) acima = c;
    return acima;
}

// Frees, the oldest first, every component of the library's classes that
// the application object owns or that is a window on the screen (with
// what they own), except those in FICAM. Freeing one may free others (a
// window frees the windows it made), so each is looked for anew.
void LiberaDaBiblioteca(const std::vector<rtl::TComponent*>& ficam) {
    auto proximo = [&]() -> rtl::TComponent* {
        auto livre = [&](rtl::TComponent* c) { return c && std::find(ficam.begin(), ficam.end(), c) == ficam.end(); };
        for (rtl::TComponent* c : ui::Application->ComponentList())
            if (livre(DaBibliotecaAcima(c))) return DaBibliotecaAcima(c);
        for (int i = 0; i < ui::Screen->FormCount(); ++i)
            if (rtl::TComponent* c = DaBibliotecaAcima(ui::Screen->Forms(i)); livre(c)) return c;
        return nullptr;
    };
    while (rtl::TComponent* c = proximo()) Libera(c);
}

}  // namespace

void InicializaBiblioteca() {
    Cria(F_PesquisaGlobal);
    Cria(F_PesquisaGlobal2);
    Cria(F_PesquisaGlobal5);
    Cria(F_PesquisaGlobal5Report);
    Cria(F_Erro);
    Cria(DataModule_Library);
    rtl::FormatSettings().ShortDateFormat = "dd/mm/yyyy";
}

void AbreTelaProdutos(TF_Produtos*& janela, bool modal) {
    // The window was made for this call: when the clock query or the modal
    // run fails, it must not stay behind unseen.
    try {
        const rtl::TDateTime servidor = DataHoraServidor();
        const rtl::TDateTime local = rtl::Now();
        if (!modal) {
            janela->Show();
            return;
        }
        // Three hours either way pass; compared in whole milliseconds, so
        // that exactly three hours is not judged by the rounding of the
        // fractions.
        const long long diferenca = std::llround((double(servidor) - double(local)) * rtl::MSecsPerDay);
        const long long limite = 3LL * 60 * 60 * 1000;
        if (diferenca > limite || diferenca < -limite)
            ui::MessageDlg("Data/hora do servidor é muito diferente do computador local.", ui::mtWarning, {ui::mbOK}, 0);
        else
            janela->ShowModal();
    } catch (...) {
        Libera(janela);
        throw;
    }
    Libera(janela);
}

void FinalizaBiblioteca() {
    // A handler left by a host that unloads without LibExit would lead into
    // the library's code after it is gone.
    ui::Application->OnException = nullptr;
    LiberaDaBiblioteca({});
}

}  // namespace host

void DBSync(void*, db::TDBHandle* handle, void*) {
    ui::Application->OnException = [](rtl::TComponent* sender, const rtl::Exception& e) {
        if (F_Erro) F_Erro->Translate(sender, e);
    };
    db::TDatabase* database = DataModule_Library->Database1;
    String linhas;
    // The host hands over a new log-on when the server lost the one the
    // library held: what the user sees comes back on it (the lists and
    // grids read their rows again and stand on their rows, once the
    // parameter rows are read and gone), and what was typed and not saved
    // stays, to be saved on the new connection.
    if (database->Handle() && !database->Handle()->Connection().Alive()) {
        database->ReplaceLostHandle(handle, [&] {
            LeParametrosSessao(linhas);
            database->Params.SetText(linhas);
        });
    } else {
        database->CloseDataSets();
        database->Close();
        database->SetHandle(handle);
        LeParametrosSessao(linhas);
        // The parameters change only while the handle is let go.
        database->SetHandle(nullptr);
        database->Params.SetText(linhas);
        database->SetHandle(handle);
    }
    int idioma = rtl::StrToIntDef(database->Params.Values("LANGUAGE"), 1);
    if (idioma < 1 || idioma > 3) idioma = 1;
    DataModule_Library->siLangDispatcher_Main->SetActiveLanguage(idioma);
}

void Ex_F_Produtos(void*, bool modal) {
    host::Cria(F_Produtos);
    host::AbreTelaProdutos(F_Produtos, modal);
}

void LibExit() {
    // Nothing may lead to the error window once it is gone.
    ui::Application->OnException = nullptr;
    // The windows the library made since it was loaded (a product list left
    // open, the detail and child-row windows it keeps), before what they
    // use; the report search window stays until the library unloads.
    host::LiberaDaBiblioteca({F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5, F_PesquisaGlobal5Report, F_Erro,
                              DataModule_Library});
    host::Libera(F_PesquisaGlobal);
    host::Libera(F_PesquisaGlobal2);
    host::Libera(F_PesquisaGlobal5);
    host::Libera(F_Erro);
    host::Libera(DataModule_Library);
}

#define TOREL_PRINT(name, layout) \
    TOREL_PRINT_EXPORT(name) { printing::layout(owner, printer, nota); }
TOREL_PRINT(ex_imprime_nota_entrada_velmora, imprime_nota_entrada_velmora)
TOREL_PRINT(ex_imprime_nota_entrada_velmora_olvena, imprime_nota_entrada_velmora_olvena)
TOREL_PRINT(ex_imprime_nota_entrada_velmora_umbrosa, imprime_nota_entrada_velmora_umbrosa)
TOREL_PRINT(ex_ImpressaoNotaEntradaCalvessa, ImpressaoNotaEntradaCalvessa)
TOREL_PRINT(ex_imprime_nota_entrada_brundelKV, imprime_nota_entrada_brundelKV)
TOREL_PRINT(ex_imprime_nota_entrada_tarvesco, imprime_nota_entrada_tarvesco)
TOREL_PRINT(ex_ImprimeNotaEntradaFerim, ImprimeNotaEntradaFerim)
TOREL_PRINT(ex_imprime_nota_entrada_quisel, imprime_nota_entrada_quisel)
TOREL_PRINT(ex_imprime_nota_entrada_velmora_continuo, imprime_nota_entrada_velmora_continuo)
TOREL_PRINT(ex_imprime_nota_entrada_velmora_astrelo, imprime_nota_entrada_velmora_astrelo)
TOREL_PRINT(ex_imprime_nota_entrada_velmora_quenlar, imprime_nota_entrada_velmora_quenlar)
TOREL_PRINT(ex_ImpressaoNotaEntradaNorbelTavelia, ImpressaoNotaEntradaNorbelTavelia)
TOREL_PRINT(ex_imprime_nota_entrada_zelcora, imprime_nota_entrada_zelcora)
TOREL_PRINT(ex_imprime_nota_entrada_ostrane, imprime_nota_entrada_ostrane)
TOREL_PRINT(ex_imprime_nota_entrada_pelvaro, imprime_nota_entrada_pelvaro)
TOREL_PRINT(ex_imprime_nota_entrada_morvane, imprime_nota_entrada_morvane)
TOREL_PRINT(ex_ImprimeNotaEntradaMorvaneNovo, ImprimeNotaEntradaMorvaneNovo)
TOREL_PRINT(ex_imprime_nota_entrada_lumbrisa, imprime_nota_entrada_lumbrisa)
