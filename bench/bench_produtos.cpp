// The product list's reload to its first screen at 1,000, 10,000 and
// 100,000 products, each repetition paired with bare libpq doing the same
// work on the same plan: the first screen's statement as the driver sends
// it (the list's statement choosing the rows, its keys ordering them, one
// screen's rows, read without a sort), with the driver's parameter types,
// the first screen's cells read as text. Client CPU is reported beside wall time; the server's
// work is in the wall time of both, so the list's time stays flat as the
// registry grows when the server's does.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <malloc.h>

#include <filesystem>
#include <map>

#include "bench/pares.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_Erro.h"
#include "platform/db/postgres/translate.h"
#include "platform/ui/application.h"
#include "platform/ui/cxfilterdialog.h"
#include "products/list/U_Produtos.h"
#include "products/list/U_ProdutosCopiar.h"
#include "products/detail/U_ProdutosDetalhe.h"
#include "products/sheets/U_RFichaTecnica.h"
#include "tests/support/produtos_gerados.h"
#include "tests/support/testdb.h"
#include "platform/ui/testing.h"

namespace {

// The rows of a maximised list window.
constexpr int kPrimeiraTela = 40;

size_t HeapInUse() { return mallinfo2().uordblks; }

// Bare libpq on its own session, as the driver opens one.
class Pares {
public:
    Pares(const testsupport::TestDatabase& db, const rtl::String& sql) : traducao_(db::postgres::Translate(sql)) {
        const char* keys[] = {"dbname", "options", nullptr};
        const char* values[] = {db.Name().c_str(), "-c search_path=oracle,public,pg_catalog -c DateStyle=ISO,DMY",
                                nullptr};
        pg_ = PQconnectdbParams(keys, values, 0);
        // The list's values with the types the driver gives them: texts
        // untyped, the integer as int4.
        const std::map<std::string, std::pair<std::string, Oid>> valores = {
            {"ATIVO", {"T", 0}}, {"UTILIZA_WORKFLOW", {"0", 23}}, {"SITUACAO_APROVACAO_HISTORICO", {"A", 0}}};
        for (const std::string& nome : traducao_->binds) {
            const auto& v = valores.at(rtl::UpperCase(nome));
            textos_.push_back(v.first);
            tipos_.push_back(v.second);
        }
        for (const std::string& t : textos_) binds_.push_back(t.c_str());
    }
    ~Pares() { PQfinish(pg_); }

    // Reads the first screen and its cells; false on a failure.
    bool PrimeiraTela() {
        const std::string& texto = traducao_->text;
        const std::string tela = "SELECT * FROM (" + texto.substr(0, texto.rfind("ORDER BY")) +
                                 ") torel_tela ORDER BY torel_tela.codigo_produto, torel_tela.sequencial_produto LIMIT " +
                                 std::to_string(db::TDataSet::kRowsOnDemand);
        // As the driver reads a screen: in the keys' order from their index,
        // the session's setting read first and put back after.
        PQclear(PQexec(pg_, "SELECT current_setting('enable_sort')"));
        PQclear(PQexec(pg_, "SET enable_sort = off"));
        PGresult* r = PQexecParams(pg_, tela.c_str(), int(binds_.size()), tipos_.data(), binds_.data(), nullptr,
                                   nullptr, 0);
        PQclear(PQexec(pg_, "SET enable_sort = on"));
        const int linhas = std::min(PQntuples(r), kPrimeiraTela), colunas = PQnfields(r);
        size_t total = 0;
        for (int l = 0; l < linhas; ++l)
            for (int c = 0; c < colunas; ++c) total += std::string(PQgetvalue(r, l, c)).size();
        benchmark::DoNotOptimize(total);
        PQclear(r);
        return linhas == kPrimeiraTela;
    }

    // Reads every row at once and every cell as text; the rows read. HEAP
    // takes the most memory the result held, in MiB.
    int Tudo(double* heap) {
        const size_t antes = HeapInUse();
        PGresult* r = PQexecParams(pg_, traducao_->text.c_str(), int(binds_.size()), tipos_.data(), binds_.data(),
                                   nullptr, nullptr, 0);
        *heap = std::max(*heap, double(HeapInUse() - antes) / (1 << 20));
        const int linhas = PQntuples(r), colunas = PQnfields(r);
        size_t total = 0;
        for (int l = 0; l < linhas; ++l)
            for (int c = 0; c < colunas; ++c) total += std::string(PQgetvalue(r, l, c)).size();
        benchmark::DoNotOptimize(total);
        PQclear(r);
        return linhas;
    }

private:
    std::shared_ptr<const db::postgres::Translation> traducao_;
    PGconn* pg_ = nullptr;
    std::vector<std::string> textos_;
    std::vector<Oid> tipos_;
    std::vector<const char*> binds_;
};

// The window's open as "Localizar" runs it, and the first screen's cells
// read as the grid shows them.
bool AbreLista(products::TF_Produtos& janela) {
    janela.btnLocalizarClick(&janela);
    db::TQuery& q = *janela.Q_Produto;
    if (q.RecordCount() < kPrimeiraTela) return false;
    size_t total = 0;
    for (int r = 1; r <= kPrimeiraTela; ++r)
        q.ReadRecord(r, [&] {
            for (db::TField* f : q.FieldList()) total += f->AsString().size();
        });
    benchmark::DoNotOptimize(total);
    return true;
}

// The list window shown over PRODUTOS generated products, its dynamic
// filters on when asked, and libpq on its own session beside it.
struct ListaMostrada {
    explicit ListaMostrada(int produtos, bool filtrosDinamicos = false)
        : geradas(Gera(produtos)), libpq(geradas, janela->SQLProduto) {
        if (filtrosDinamicos) janela->ckbFiltrosDinamicos->SetChecked(true);
    }
    ~ListaMostrada() { janela->Free(); }
    static const testsupport::TestDatabase& Gera(int produtos) {
        testsupport::GeraProdutos(testsupport::TestDatabase::Get(), produtos);
        return testsupport::TestDatabase::Get();
    }
    const testsupport::TestDatabase& geradas;
    testsupport::TestConnection conn;
    rtl::TComponent dono;
    products::TF_Produtos* janela = Mostra(ui::CreateForm<products::TF_Produtos>(&dono));
    Pares libpq;
    static products::TF_Produtos* Mostra(products::TF_Produtos* j) {
        j->Show();
        return j;
    }
};

void BM_ListaPrimeiraTela(benchmark::State& state) {
    ListaMostrada lista(int(state.range(0)));
    products::TF_Produtos* janela = lista.janela;
    bench::Par par;
    double heap = 0;
    for (auto _ : state) {
        janela->Q_Produto->Close();
        const size_t antes = HeapInUse();
        par.Sujeito([&] {
            if (!AbreLista(*janela)) state.SkipWithError("the list did not show its first screen");
        });
        heap = std::max(heap, double(HeapInUse() - antes) / (1 << 20));
        par.Pareado([&] {
            if (!lista.libpq.PrimeiraTela()) state.SkipWithError("libpq did not read the first screen");
        });
    }
    par.Relata(state, "lista", "libpq");
    state.counters["heap_mib"] = heap;
}

// The dynamic filters' load of every product, every value read as text,
// against libpq reading the whole result the same way.
void BM_ListaInteira(benchmark::State& state) {
    const int produtos = int(state.range(0));
    ListaMostrada lista(produtos, true);
    products::TF_Produtos* janela = lista.janela;
    db::TQuery& q = *janela->Q_Produto;
    bench::Par par;
    double heap = 0, heapLibpq = 0;
    for (auto _ : state) {
        q.Close();
        const size_t antes = HeapInUse();
        par.Sujeito([&] {
            janela->btnLocalizarClick(janela);
            size_t total = 0;
            for (int r = 1; r <= q.RecordCount(); ++r)
                q.ReadRecord(r, [&] {
                    for (db::TField* f : q.FieldList()) total += f->AsString().size();
                });
            benchmark::DoNotOptimize(total);
        });
        heap = std::max(heap, double(HeapInUse() - antes) / (1 << 20));
        if (q.RecordCount() != produtos) state.SkipWithError("not every product was read");
        par.Pareado([&] {
            if (lista.libpq.Tudo(&heapLibpq) != produtos) state.SkipWithError("libpq did not read every product");
        });
    }
    par.Relata(state, "lista", "libpq");
    // The list's rows held, beside libpq's result of the same rows.
    state.counters["heap_mib"] = heap;
    state.counters["libpq_heap_mib"] = heapLibpq;
}

// With the dynamic filters on and every product just loaded: a title
// click's sort, then a filter on two columns (a ticked value, then a typed
// condition, each set by its dialog's OK), each step timed until the grid
// shows its rows and the count under them, as the user waits for it. Each
// iteration loads the products again (not timed), so that every step reads
// its columns as the first one after a load does. Then the description's
// filter dialog made, with every description to tick.
void BM_FiltrosDinamicos(benchmark::State& state) {
    const int produtos = int(state.range(0));
    ListaMostrada lista(produtos, true);
    products::TF_Produtos* janela = lista.janela;
    ui::TcxGridDBTableView& vista = *janela->grdMaterialDBTableView1;
    ui::TcxGridDBColumn* descricao = vista.GetColumnByFieldName("DESCRICAO_PRODUTO");
    ui::TcxGridDBColumn* situacao = vista.GetColumnByFieldName("DESCRICAO_SITUACAO");
    auto mostra = [&] {
        const std::vector<rtl::String> linhas = janela->grdMaterial->ViewRows();
        if (linhas.empty() || linhas.back() != vista.ShownRecordCountText())
            state.SkipWithError("the grid did not show its count");
    };
    std::pair<double, double> ordena, filtra, valores;
    auto soma = [](std::pair<double, double>& total, const bench::Relogio& r) {
        const auto [parede, cpu] = r.Passou();
        total.first += parede;
        total.second += cpu;
    };
    for (auto _ : state) {
        vista.ClearSortingAndFiltering();
        janela->btnLocalizarClick(janela);
        const bench::Relogio t;
        vista.HeaderClick(descricao);
        mostra();
        soma(ordena, t);
        if (vista.ShownRecordCount() != produtos) state.SkipWithError("the sort lost products");
        const bench::Relogio f;
        vista.SetColumnFilter(situacao, {{"Desbloqueado"}, "", ""});
        mostra();
        vista.SetColumnFilter(descricao, {{}, "Contendo", "NÚMERO 1"});
        mostra();
        soma(filtra, f);
        if (vista.ShownRecordCount() == 0 || vista.ShownRecordCount() >= produtos)
            state.SkipWithError("the filter kept no product or every one");
        const bench::Relogio v;
        auto* dialogo = ui::CreateForm<ui::TcxFilterDialog>(nullptr, vista, *descricao);
        if (dialogo->lstValores->Items.Count() != produtos) state.SkipWithError("a description was not offered");
        dialogo->Free();
        soma(valores, v);
    }
    const double n = double(state.iterations());
    state.counters["ordena_ms"] = ordena.first / n;
    state.counters["ordena_cpu_ms"] = ordena.second / n;
    state.counters["filtra_ms"] = filtra.first / n;
    state.counters["filtra_cpu_ms"] = filtra.second / n;
    state.counters["valores_ms"] = valores.first / n;
    state.counters["valores_cpu_ms"] = valores.second / n;
}

// The scroll bar's count after the list's open: what the bar gets at once
// (the planner's guess, while the server counts), beside libpq reading the
// first screen; and the wall time until the server's count is in, which the
// user does not wait for.
void BM_ListaContagem(benchmark::State& state) {
    const int produtos = int(state.range(0));
    ListaMostrada lista(produtos);
    db::TQuery& q = *lista.janela->Q_Produto;
    bench::Par par;
    double contagem = 0;
    for (auto _ : state) {
        lista.janela->btnLocalizarClick(lista.janela);
        bench::Relogio desde;
        par.Sujeito([&] { benchmark::DoNotOptimize(q.TotalRecordCount()); });
        if (testsupport::CountedRows(q) != produtos) state.SkipWithError("the count is not every product");
        contagem += desde.Passou().first;
        par.Pareado([&] {
            if (!lista.libpq.PrimeiraTela()) state.SkipWithError("libpq did not read the first screen");
        });
    }
    par.Relata(state, "contagem", "libpq");
    state.counters["exata_ms"] = contagem / double(state.iterations());
}

// A reload back on the product before the last, as a closed detail window
// runs it: the screen that holds it, read by its keys, and its place from
// one count; beside libpq reading the first screen.
void BM_ListaReposiciona(benchmark::State& state) {
    const int produtos = int(state.range(0));
    ListaMostrada lista(produtos);
    db::TQuery& q = *lista.janela->Q_Produto;
    bench::Par par;
    for (auto _ : state) {
        par.Sujeito([&] { lista.janela->localizaProdutoInsercao(produtos - 1, "A"); });
        if (q.RecNo() != produtos - 1) state.SkipWithError("the list is not on the product");
        par.Pareado([&] {
            if (!lista.libpq.PrimeiraTela()) state.SkipWithError("libpq did not read the first screen");
        });
    }
    par.Relata(state, "reposiciona", "libpq");
}

// The copy dialog's product search to its first screen (every product of
// the plant behind it), beside libpq reading the first screen of the list.
void BM_PesquisaPrimeiraTela(benchmark::State& state) {
    const int produtos = int(state.range(0));
    ListaMostrada lista(produtos);
    framework::F_PesquisaGlobal5 = ui::CreateForm<framework::TF_PesquisaGlobal5>(ui::Application);
    auto* copia = ui::CreateForm<products::TF_ProdutosCopiar>(&lista.dono, "Produtos");
    ui::test::TScript script;
    bench::Par par;
    for (auto _ : state) {
        script.Window("TF_PesquisaGlobal5").Do("the first screen", [&](ui::test::TUser&) {
            if (framework::F_PesquisaGlobal5->Query->RecordCount() == 0) state.SkipWithError("the search is empty");
        }).Click("B_Cancela");
        par.Sujeito([&] { copia->b_CodigoOrigemClick(copia); });
        script.Verify();
        par.Pareado([&] {
            if (!lista.libpq.PrimeiraTela()) state.SkipWithError("libpq did not read the first screen");
        });
    }
    par.Relata(state, "pesquisa", "libpq");
    copia->Free();
    framework::F_PesquisaGlobal5->Free();
    framework::F_PesquisaGlobal5 = nullptr;
}

// One product's technical sheet written as PDF among 100,000 products of
// its company: the sheet reads its product and the work table's, not the
// whole registry.
void BM_FichaTecnicaPdf(benchmark::State& state) {
    constexpr int kProdutos = 100000;
    testsupport::GeraProdutos(testsupport::TestDatabase::Get(), kProdutos);
    testsupport::TestConnection conn;
    framework::F_Erro = ui::CreateForm<framework::TF_Erro>(ui::Application);
    framework::F_PesquisaGlobal5 = ui::CreateForm<framework::TF_PesquisaGlobal5>(ui::Application);
    rtl::TComponent dono;
    auto* janela = ui::CreateForm<products::TF_RFichaTecnica>(&dono);
    bench::Relogio r;
    for (auto _ : state) {
        const rtl::String arquivo = janela->gerarPDF(rtl::Variant(kProdutos / 2), products::ltPD);
        if (!std::filesystem::exists(arquivo)) state.SkipWithError("no PDF was written");
        std::filesystem::remove(arquivo);
    }
    auto [parede, cpu] = r.Passou();
    state.counters["pdf_ms"] = parede / double(state.iterations());
    state.counters["pdf_cpu_ms"] = cpu / double(state.iterations());
    janela->Free();
    framework::F_PesquisaGlobal5->Free();
    framework::F_PesquisaGlobal5 = nullptr;
    framework::F_Erro->Free();
    framework::F_Erro = nullptr;
}

}  // namespace

// Each iteration runs the list and its peer one after the other, so that a
// busy machine weighs on both alike.
BENCHMARK(BM_ListaPrimeiraTela)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_ListaContagem)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ListaReposiciona)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_PesquisaPrimeiraTela)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ListaInteira)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_FiltrosDinamicos)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FichaTecnicaPdf)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

BENCHMARK_MAIN();
