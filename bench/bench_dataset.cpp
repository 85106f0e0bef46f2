// Opening and walking a query of 100,000 product-like rows, next to the same
// rows fetched by a bare libpq loop in the same run. The dataset keeps the
// rows in the driver's result and converts a value only when it is read.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <malloc.h>

#include "tests/support/testdb.h"

namespace {

constexpr int kRows = 100000;
constexpr const char* kSelect =
    "SELECT codigo, descricao, unidade, familia, preco, peso, ativo, data_cadastro FROM bench_produto ORDER BY codigo";

testsupport::TestDatabase& Data() {
    static bool made = false;
    auto& db = testsupport::TestDatabase::Get();
    if (!made) {
        made = true;
        db.Exec(
            "CREATE TABLE bench_produto (codigo numeric(9) PRIMARY KEY, descricao varchar(60), unidade varchar(3),"
            " familia numeric(6), preco numeric(15,2), peso numeric(15,3), ativo char(1), data_cadastro timestamp(0));"
            "INSERT INTO bench_produto SELECT g, 'PRODUTO CÁRNEO NÚMERO ' || g, 'KG', g % 50, g * 1.37, g * 0.013,"
            " 'S', timestamp '2024-01-01' + g * interval '1 minute' FROM generate_series(1, " +
            std::to_string(kRows) + ") g;"
            "ANALYZE bench_produto");
    }
    return db;
}

size_t HeapInUse() { return mallinfo2().uordblks; }

void BM_DataSetOpenAndWalk(benchmark::State& state) {
    Data();
    testsupport::TestConnection conn;
    double bytesPerRow = 0, textPerRow = 0;
    for (auto _ : state) {
        auto q = conn.Query(kSelect);
        size_t before = HeapInUse();
        q->Open();
        bytesPerRow = double(HeapInUse() - before) / kRows;
        size_t text = 0;
        const int n = q->FieldCount();
        for (; !q->Eof(); q->Next())
            for (int i = 0; i < n; ++i) {
                rtl::Variant v = q->Fields(i)->Value();
                benchmark::DoNotOptimize(v);
                if (v.VarType() == rtl::varUString) text += v.AsString().size();
            }
        textPerRow = double(text) / kRows;
    }
    state.counters["heap_bytes_per_row"] = bytesPerRow;
    state.counters["string_bytes_per_row"] = textPerRow;
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_BareLibpqLoop(benchmark::State& state) {
    auto& db = Data();
    const char* keys[] = {"dbname", nullptr};
    const char* values[] = {db.Name().c_str(), nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 0);
    double rowText = 0, bytesPerRow = 0;
    for (auto _ : state) {
        size_t before = HeapInUse();
        PGresult* r = PQexec(conn, kSelect);
        bytesPerRow = double(HeapInUse() - before) / kRows;
        const int rows = PQntuples(r), cols = PQnfields(r);
        size_t total = 0, text = 0;
        for (int row = 0; row < rows; ++row)
            for (int c = 0; c < cols; ++c)
                if (!PQgetisnull(r, row, c)) {
                    text += size_t(PQgetlength(r, row, c));
                    total += size_t(*PQgetvalue(r, row, c));
                }
        benchmark::DoNotOptimize(total);
        rowText = double(text) / rows;
        PQclear(r);
    }
    PQfinish(conn);
    // The row's text as the server sends it, and what libpq keeps for it.
    state.counters["row_text_bytes"] = rowText;
    state.counters["heap_bytes_per_row"] = bytesPerRow;
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(BM_BareLibpqLoop)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_DataSetOpenAndWalk)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

BENCHMARK_MAIN();
