#include "tools/host/host.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>

#include "platform/charprint/rdprint.h"
#include "platform/db/database.h"
#include "platform/db/postgres/pgdriver.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/forms.h"
#include "printing/U_JanelaNotaEntrada.h"

namespace hoststandin {

THost::THost(TOptions options) : options_(std::move(options)) {
    if (options_.library.empty()) options_.library = DefaultLibrary();
}

THost::~THost() {
    Watch(false);
    RemoveParameterRows();
    Unload();
}

void THost::Connect() { handle_ = LogOn(); }

std::unique_ptr<db::TDBHandle> THost::LogOn() {
    parameters_ = {{"SERVER NAME", options_.database}};
    if (!options_.user.empty()) parameters_.emplace_back("USER NAME", options_.user);
    if (auto password = rtl::InstallationSetting("TOREL_DB_PASSWORD")) parameters_.emplace_back("PASSWORD", *password);
    if (!options_.language.empty()) parameters_.emplace_back("LANGUAGE", options_.language);
    if (!options_.company.empty()) parameters_.emplace_back("DEFAULT COMPANY", options_.company);

    rtl::TStringList params;
    for (const auto& [name, value] : parameters_) params.Add(name + "=" + value);
    auto handle = std::make_unique<db::TDBHandle>(db::postgres::Connect(params));
    // The host's log-on takes the application role, whose rights everything
    // the library runs on the handle it is handed works with.
    auto rolePassword = rtl::InstallationSetting("TOREL_ROLE_PASSWORD");
    if (!rolePassword)
        throw rtl::Exception("A senha do papel da aplicação (TOREL_ROLE_PASSWORD) não está configurada.");
    handle->Connection().Execute("SET ROLE TOREL_USER IDENTIFIED BY " + *rolePassword, {});
    try {
        int order = 0;
        for (const auto& [name, value] : parameters_) {
            handle->Connection().Execute(
                "INSERT INTO TOREL.TOREL_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:NAME, :VALOR, :ORDEM)",
                {{"NAME", db::ftString, rtl::Variant("*BDE*" + name)},
                 {"VALOR", db::ftString, rtl::Variant(value)},
                 {"ORDEM", db::ftInteger, rtl::Variant(++order)}});
        }
    } catch (...) {
        try {
            handle->Connection().Execute("DELETE FROM TOREL.TOREL_SESSION WHERE NAME LIKE '*BDE*%'", {});
        } catch (const std::exception&) {
            // A connection that is gone took its log-on's rows out of sight.
        }
        throw;
    }
    parameterRowsPending_ = true;
    return handle;
}

bool THost::Reconnect() {
    if (!handle_ || handle_->Connection().Alive()) return false;
    std::unique_ptr<db::TDBHandle> fresh;
    try {
        fresh = LogOn();
    } catch (const std::exception&) {
        // The server is not back yet.
        return false;
    }
    lost_.push_back(std::move(handle_));
    handle_ = std::move(fresh);
    DBSync();
    return true;
}

void THost::Watch(bool on) {
    if (on)
        ui::Application->OnIdle = [this](rtl::TComponent*) { Reconnect(); };
    else
        ui::Application->OnIdle = nullptr;
}

// The rows outlive a log-on that ends without DBSync: they stay stored
// until another log-on cleans up, and they hold the database password.
void THost::RemoveParameterRows() {
    if (!parameterRowsPending_ || !handle_) return;
    parameterRowsPending_ = false;
    try {
        auto& connection = handle_->Connection();
        if (connection.InTransaction()) connection.Rollback();
        connection.Execute("DELETE FROM TOREL.TOREL_SESSION WHERE NAME LIKE '*BDE*%'", {});
    } catch (const std::exception&) {
        // A connection that is gone took its log-on's rows out of sight;
        // the next log-on's first insert removes them.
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

void THost::DBSync() {
    Entry<void (*)(void*, db::TDBHandle*, void*)>(*this, "DBSync")(nullptr, handle_.get(), nullptr);
    // The library read the rows and deleted them.
    parameterRowsPending_ = false;
    Watch(true);
}

void THost::ExProdutos(bool modal) { Entry<void (*)(void*, bool)>(*this, "Ex_F_Produtos")(nullptr, modal); }

namespace {

// The host's entry-note window: its entry-note dataset positioned on the
// note being printed, the rural property chosen on it (the note's own), and
// its character printer.
class TF_NotaEntrada : public ui::TForm, public printing::TJanelaNotaEntrada {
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
    db::TDataSet& NotaEntrada() override { return *Q_NotaEntrada; }
    double PropriedadeRural() override { return Q_NotaEntrada->FieldByName("ID_PROPRIEDADE_RURAL")->AsFloat(); }

    db::TQuery* Q_NotaEntrada;
    charprint::TRDprint* RDprint1;
};

}  // namespace

const std::vector<std::string>& PrintExportNames() {
    static const std::vector<std::string> names = {
        "ex_imprime_nota_entrada_velmora",        "ex_imprime_nota_entrada_velmora_olvena",
        "ex_imprime_nota_entrada_velmora_umbrosa", "ex_imprime_nota_entrada_velmora_continuo",
        "ex_imprime_nota_entrada_velmora_astrelo", "ex_imprime_nota_entrada_velmora_quenlar",
        "ex_ImpressaoNotaEntradaCalvessa",        "ex_imprime_nota_entrada_zelcora",
        "ex_ImpressaoNotaEntradaNorbelTavelia",   "ex_imprime_nota_entrada_morvane",
        "ex_ImprimeNotaEntradaMorvaneNovo",       "ex_imprime_nota_entrada_brundelKV",
        "ex_imprime_nota_entrada_tarvesco",       "ex_imprime_nota_entrada_ostrane",
        "ex_ImprimeNotaEntradaFerim",             "ex_imprime_nota_entrada_pelvaro",
        "ex_imprime_nota_entrada_quisel",         "ex_imprime_nota_entrada_lumbrisa",
    };
    return names;
}

std::vector<std::string> THost::PrintExports() const {
    std::vector<std::string> present;
    for (const auto& name : PrintExportNames())
        if (Symbol(name)) present.push_back(name);
    return present;
}

namespace {

// Counts the reports that a print closes, to the print device or to the
// preview, while it lives; the host's set-up dialog is accepted meanwhile.
class TRelatoriosFechados {
public:
    TRelatoriosFechados() {
        charprint::TRDprint::SetupDialog = [](charprint::TRDprint&) { return true; };
        charprint::TRDprint::Print = [this](charprint::TRDprint& p, const charprint::TRelatorio& r) {
            ++fechados;
            print_(p, r);
        };
        charprint::TRDprint::ShowPreview = [this](charprint::TRDprint& p, const charprint::TRelatorio& r) {
            ++fechados;
            preview_(p, r);
        };
    }
    ~TRelatoriosFechados() {
        charprint::TRDprint::SetupDialog = setup_;
        charprint::TRDprint::Print = print_;
        charprint::TRDprint::ShowPreview = preview_;
    }
    TRelatoriosFechados(const TRelatoriosFechados&) = delete;
    TRelatoriosFechados& operator=(const TRelatoriosFechados&) = delete;

    int fechados = 0;

private:
    decltype(charprint::TRDprint::SetupDialog) setup_ = charprint::TRDprint::SetupDialog;
    decltype(charprint::TRDprint::Print) print_ = charprint::TRDprint::Print;
    decltype(charprint::TRDprint::ShowPreview) preview_ = charprint::TRDprint::ShowPreview;
};

std::string Chave(double nota) { return rtl::FormatFloat("0.##########", nota); }

}  // namespace

void THost::Print(const std::string& exportName, double nota, bool preview) {
    const auto& names = PrintExportNames();
    if (std::find(names.begin(), names.end(), exportName) == names.end() || !Symbol(exportName)) {
        std::string list;
        for (const auto& name : PrintExports()) list += "\n  " + name;
        throw rtl::Exception(exportName + " não é uma exportação de impressão da biblioteca. As que ela tem:" + list);
    }
    auto ex = Entry<void (*)(rtl::TComponent*, charprint::TRDprint*, double)>(*this, exportName.c_str());
    // The host's own datasets run on its connection under a name of their own.
    struct TDatabaseHost : db::TDatabase {
        explicit TDatabaseHost(db::TDBHandle* handle) {
            SetDatabaseName("Host_Base");
            SetHandle(handle);
        }
        ~TDatabaseHost() override { SetHandle(nullptr); }
    } database(handle_.get());
    std::unique_ptr<TF_NotaEntrada, void (*)(TF_NotaEntrada*)> janela(
        ui::CreateForm<TF_NotaEntrada>(nullptr, "Host_Base", nota), [](TF_NotaEntrada* f) { f->Free(); });
    if (janela->Q_NotaEntrada->Eof())
        throw rtl::Exception("Nada foi impresso: não há nota de entrada com a chave " + Chave(nota) + ".");
    janela->RDprint1->OpcoesPreview.Preview = preview;
    TRelatoriosFechados relatorios;
    bool abortado = false;
    try {
        ex(janela.get(), janela->RDprint1, nota);
    } catch (const rtl::EAbort&) {
        // The silent abort ends a print quietly, as the host's message loop
        // does; a layout that hands the note to a sibling ends so after a
        // print as well.
        abortado = true;
    } catch (const rtl::Exception& e) {
        // Any other failure the host's message loop hands to the
        // application's handler, which the library installed: the user reads
        // the error window, with the raw text behind it. The print failed.
        if (!ui::Application->OnException) throw;
        ui::Application->OnException(janela.get(), e);
        throw EShownFailure(e.Message);
    }
    if (relatorios.fechados > 0) return;
    // A layout returns without closing a report only when its header query
    // found no row: the note lacks the company, category or counterpart
    // that the layout joins to it.
    if (!abortado)
        throw rtl::Exception("Nada foi impresso: o layout não achou a linha de cabeçalho da nota " + Chave(nota) +
                             " (falta à nota a empresa, a categoria ou a contraparte que ele lê).");
    throw rtl::Exception("Nada foi impresso: o layout interrompeu a impressão da nota " + Chave(nota) + ".");
}

void THost::LibExit() {
    Watch(false);
    Entry<void (*)()>(*this, "LibExit")();
}

void THost::Unload() {
    Watch(false);
    if (library_) dlclose(library_);
    library_ = nullptr;
}

std::string PreviewPages(const charprint::TRelatorio& relatorio) {
    std::string out;
    const std::string borda(size_t(relatorio.colunas), '-');
    for (int p = 1; p <= relatorio.paginas; ++p) {
        std::string titulo = "-- Visualização: página " + std::to_string(p) + " de " +
                             std::to_string(relatorio.paginas) + " ";
        out += "+" + titulo + borda.substr(std::min(borda.size(), size_t(rtl::Length(titulo)))) + "+\n";
        for (const auto& linha : relatorio.Pagina(p))
            out += "|" + linha + std::string(size_t(std::max(0, relatorio.colunas - rtl::Length(linha))), ' ') + "|\n";
        out += "+" + borda + "+\n";
    }
    return out;
}

std::string DefaultLibrary() {
    if (auto path = rtl::InstallationSetting("TOREL_LIBRARY")) return *path;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path() / TOREL_LIBRARY_RELATIVE).lexically_normal().string();
}

}  // namespace hoststandin
