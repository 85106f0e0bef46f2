// Opening a query of 100,000 product-like rows and reading every value as
// text, next to a bare libpq loop doing the same on the same statement, in
// the same iterations, each cell read as libpq gives it.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <malloc.h>

#include <cstring>
#include <string>

#include "bench/pares.h"
#include "tests/support/testdb.h"

namespace {
// kRows sizes the generated table, divides the heap growth into per-row bytes, and is the row
// count the libpq side must get back.
constexpr int kRows = 100000;
constexpr const char* kSelect =
    "SELECT codigo, descricao, unidade, familia, preco, peso, ativo, data_cadastro FROM bench_produto ORDER BY codigo";

// Creates and fills the table once per process. ANALYZE gives the planner statistics before the
// first timed query.
testsupport::TestDatabase& Data() {
    static bool made = false;
    auto& db = testsupport::TestDatabase::Get();
    if (!made) {
        made = true;
        // For example, row g = 100 gets 'PRODUTO CÁRNEO NÚMERO 100', preco 137.00, peso 1.300,
        // familia 0 and data_cadastro 2024-01-01 01:40:00.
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

// uordblks is the number of bytes that malloc currently has allocated and in use. A difference
// taken around a call gives the heap that the call's result still holds.
size_t HeapInUse() { return mallinfo2().uordblks; }

void BM_DataSetBesideLibpq(benchmark::State& state) {
    auto& db = Data();
    testsupport::TestConnection conn;
    const char* keys[] = {"dbname", "options", nullptr};
    // These are the same search path and DateStyle the test connection's session uses, so both
    // sides get values in the same text format.
    const char* values[] = {db.Name().c_str(), "-c search_path=oracle,public,pg_catalog -c DateStyle=ISO,DMY",
                            nullptr};
    PGconn* pg = PQconnectdbParams(keys, values, 0);
    bench::Par par;
    double bytesPerRow = 0, libpqBytesPerRow = 0;
    for (auto _ : state) {
        par.Sujeito([&] {
            auto q = conn.Query(kSelect);
            // The baseline is taken after the query object exists but before Open. Only the rows
            // the open loads are counted, and the counter keeps the last iteration's value.
            const size_t before = HeapInUse();
            q->Open();
            bytesPerRow = double(HeapInUse() - before) / kRows;
            size_t text = 0;
            const int n = q->FieldCount();
            for (; !q->Eof(); q->Next())
                for (int i = 0; i < n; ++i) text += q->Fields(i)->AsString().size();
            benchmark::DoNotOptimize(text);
        });
        par.Pareado([&] {
            const size_t before = HeapInUse();
            // Heap growth is measured while the PGresult is still alive, so it covers the whole
            // result that libpq holds.
            PGresult* r = PQexec(pg, kSelect);
            libpqBytesPerRow = double(HeapInUse() - before) / kRows;
            const int rows = PQntuples(r), cols = PQnfields(r);
            size_t text = 0;
            for (int row = 0; row < rows; ++row)
                for (int c = 0; c < cols; ++c) text += std::strlen(PQgetvalue(r, row, c));
            benchmark::DoNotOptimize(text);
            // A short result marks the run as failed, using the server's message.
            if (rows != kRows) state.SkipWithError(PQresultErrorMessage(r));
            PQclear(r);
        });
    }
    // The libpq session stays open across every iteration and is closed only after the loop.
    PQfinish(pg);
    par.Relata(state, "dataset", "libpq", {1.1, 2});
    state.counters["heap_bytes_per_row"] = bytesPerRow;
    state.counters["libpq_heap_bytes_per_row"] = libpqBytesPerRow;
}

}  // namespace

// Exactly 10 iterations are run, each timed by wall clock.
BENCHMARK(BM_DataSetBesideLibpq)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

BENCHMARK_MAIN();
