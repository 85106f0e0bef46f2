#include "tools/host/host.h"

#include <dlfcn.h>

#include <filesystem>

#include "platform/charprint/rdprint.h"
#include "platform/db/database.h"
#include "platform/db/postgres/pgdriver.h"
#include "platform/db/query.h"
#include "platform/ui/forms.h"

namespace hoststandin {

THost::THost(TOptions options) : options_(std::move(options)) {
    if (options_.library.empty()) options_.library = DefaultLibrary();
}

THost::~THost() { Unload(); }

void THost::Connect() {
    parameters_ = {{"SERVER NAME", options_.database}};
    if (!options_.user.empty()) parameters_.emplace_back("USER NAME", options_.user);
    if (auto password = rtl::InstallationSetting("TOREL_DB_PASSWORD")) parameters_.emplace_back("PASSWORD", *password);
    if (!options_.language.empty()) parameters_.emplace_back("LANGUAGE", options_.language);
    if (!options_.company.empty()) parameters_.emplace_back("DEFAULT COMPANY", options_.company);

    rtl::TStringList params;
    for (const auto& [name, value] : parameters_) params.Add(name + "=" + value);
    handle_ = std::make_unique<db::TDBHandle>(db::postgres::Connect(params));
    int order = 0;
    for (const auto& [name, value] : parameters_) {
        handle_->Connection().Execute(
            "INSERT INTO TOREL.TOREL_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:NAME, :VALOR, :ORDEM)",
            {{"NAME", db::ftString, rtl::Variant("*BDE*" + name)},
             {"VALOR", db::ftString, rtl::Variant(value)},
             {"ORDEM", db::ftInteger, rtl::Variant(++order)}});
    }
}

void THost::Load() {
    library_ = dlopen(options_.library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library_) throw rtl::Exception(std::string("Não foi possível carregar a biblioteca: ") + dlerror());
}

void* THost::Symbol(const std::string& name) const { return library_ ? dlsym(library_, name.c_str()) : nullptr; }

namespace {
template <class F>
F Entry(const THost& host, const char* name) {
    void* p = host.Symbol(name);
    if (!p) throw rtl::Exception(std::string("A biblioteca não exporta ") + name);
    return reinterpret_cast<F>(p);
}
}  // namespace

void THost::DBSync() { Entry<void (*)(void*, db::TDBHandle*, void*)>(*this, "DBSync")(nullptr, handle_.get(), nullptr); }

void THost::ExProdutos(bool modal) { Entry<void (*)(void*, bool)>(*this, "Ex_F_Produtos")(nullptr, modal); }

namespace {

// The host's entry-note window: its entry-note dataset positioned on the
// note being printed, and its character printer.
class TF_NotaEntrada : public ui::TForm {
public:
    TF_NotaEntrada(rtl::TComponent* owner, const std::string& database, double nota) : ui::TForm(owner) {
        SetName("F_NotaEntrada");
        Caption = "Nota de Entrada";
        Q_NotaEntrada = new db::TQuery(this);
        Q_NotaEntrada->SetName("Q_NotaEntrada");
        Q_NotaEntrada->DatabaseName = database;
        Q_NotaEntrada->SQL.Add("SELECT * FROM TOREL_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA");
        Q_NotaEntrada->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetAsFloat(nota);
        Q_NotaEntrada->Open();
        RDprint1 = new charprint::TRDprint(this);
        RDprint1->SetName("RDprint1");
    }
    const char* ClassName() const override { return "TF_NotaEntrada"; }

    db::TQuery* Q_NotaEntrada;
    charprint::TRDprint* RDprint1;
};

}  // namespace

void THost::Print(const std::string& exportName, double nota, bool preview) {
    auto ex = Entry<void (*)(rtl::TComponent*, charprint::TRDprint*, double)>(*this, exportName.c_str());
    // The host's own datasets run on its connection under a name of their own.
    struct TDatabaseHost : db::TDatabase {
        explicit TDatabaseHost(db::TDBHandle* handle) {
            SetDatabaseName("Host_Base");
            SetHandle(handle);
        }
        ~TDatabaseHost() override { SetHandle(nullptr); }
    } database(handle_.get());
    struct TSetupAceito {
        decltype(charprint::TRDprint::SetupDialog) anterior = charprint::TRDprint::SetupDialog;
        TSetupAceito() { charprint::TRDprint::SetupDialog = [](charprint::TRDprint&) { return true; }; }
        ~TSetupAceito() { charprint::TRDprint::SetupDialog = anterior; }
    } setup;
    std::unique_ptr<TF_NotaEntrada, void (*)(TF_NotaEntrada*)> janela(
        ui::CreateForm<TF_NotaEntrada>(nullptr, "Host_Base", nota), [](TF_NotaEntrada* f) { f->Free(); });
    janela->RDprint1->OpcoesPreview.Preview = preview;
    try {
        ex(janela.get(), janela->RDprint1, nota);
    } catch (const rtl::EAbort&) {
        // The silent abort ends a print quietly, as the host's message loop does.
    }
}

void THost::LibExit() { Entry<void (*)()>(*this, "LibExit")(); }

void THost::Unload() {
    if (library_) dlclose(library_);
    library_ = nullptr;
}

std::string DefaultLibrary() {
    if (auto path = rtl::InstallationSetting("TOREL_LIBRARY")) return *path;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path() / TOREL_LIBRARY_RELATIVE).lexically_normal().string();
}

}  // namespace hoststandin
