// The cached translation of a typical statement next to the round trip of
// the cheapest statement on the local server: what every statement pays for
// being translated, against what it pays for being run at all.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/db/driver.h"
#include "platform/db/postgres/translate.h"
#include "tests/support/nested_sql.h"
#include "tests/support/testdb.h"

namespace {

// A list query of the system's kind: outer joins, NVL, DECODE, ||, binds.
constexpr const char* kStatement =
    "SELECT /*PRG#7206*/ P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO \"Código\", P.DESCRICAO \"Descrição\",\n"
    "       NVL(L.DESCRICAO, '?') LINHA, DECODE(P.SITUACAO, 0, 'Ativo', 1, 'Bloqueado', 'Outro') SITUACAO,\n"
    "       U.CODIGO_UNIDADE_MEDIDA || ' - ' || U.DESCRICAO UNIDADE, TRUNC(SYSDATE) HOJE\n"
    "  FROM TOREL_VEN.PRODUTO P, TOREL_VEN.LINHA L, TOREL_MAT.UNIDADE_MEDIDA U\n"
    " WHERE P.SEQUENCIAL_LINHA = L.SEQUENCIAL_LINHA(+)\n"
    "   AND P.CODIGO_UNIDADE_MEDIDA = U.CODIGO_UNIDADE_MEDIDA(+)\n"
    "   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND UPPER(P.DESCRICAO) LIKE :WORDSEARCH\n"
    " ORDER BY P.DESCRICAO";

void BM_TranslateCached(benchmark::State& state) {
    db::postgres::Translate(kStatement);
    for (auto _ : state) benchmark::DoNotOptimize(db::postgres::Translate(kStatement));
}
BENCHMARK(BM_TranslateCached);

void BM_TranslateUncached(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(db::postgres::TranslateUncached(kStatement));
}
BENCHMARK(BM_TranslateUncached);

// Statements of 128 KB whose constructs nest: the passes take time in
// proportion to the length.
void BM_TranslateLong(benchmark::State& state) {
    std::string sql;
    switch (state.range(0)) {
        case 0: sql = testsupport::NestedStatement("NVL(", "a", ", 0)"); break;
        case 1: sql = testsupport::NestedStatement("DECODE(a, 1, ", "b", ", 2)"); break;
        case 2: sql = testsupport::NestedStatement("(", "a || b", " || c)"); break;
        case 3: sql = testsupport::NestedStatement("UPPER(", "a", ") LIKE b || "); break;
        case 4: sql = testsupport::NestedStatement("(SELECT ", "1 FROM DUAL", " FROM (SELECT 1 FROM DUAL))"); break;
        case 5: sql = testsupport::NestedStatement("a / ", "b", " + SYSDATE + "); break;
        case 6: sql = testsupport::NestedStatement("CASE WHEN a = 1 THEN ", "x || y", " END || z"); break;
        case 7: sql = testsupport::NestedStatement("(SELECT a.x FROM a, b WHERE a.x = b.x(+) AND a.y = ", "1", ")"); break;
        case 8: sql = testsupport::NestedStatement("(SELECT LEVEL FROM t WHERE x = ", "1", " CONNECT BY PRIOR id = pai)"); break;
    }
    for (auto _ : state) benchmark::DoNotOptimize(db::postgres::TranslateUncached(sql));
}
BENCHMARK(BM_TranslateLong)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

// A statement of about 128 KB that binds 10,000 distinct names: numbering
// them and matching them with their values take time in proportion to
// their number.
constexpr size_t kNames = 10000;

void BM_TranslateManyBinds(benchmark::State& state) {
    const std::string sql = testsupport::ListOfBinds(kNames);
    for (auto _ : state) benchmark::DoNotOptimize(db::postgres::TranslateUncached(sql));
}
BENCHMARK(BM_TranslateManyBinds)->Unit(benchmark::kMillisecond);

void BM_ExecuteManyBinds(benchmark::State& state) {
    const std::string sql = testsupport::ListOfBinds(kNames);
    std::vector<db::BindValue> values;
    for (size_t i = 0; i < kNames; ++i) values.push_back({testsupport::BindName(i), db::ftInteger, rtl::Variant(int(i))});
    auto handle = testsupport::TestDatabase::Get().NewHandle();
    db::DriverConnection& connection = handle->Connection();
    for (auto _ : state) benchmark::DoNotOptimize(connection.Execute(sql, values));
}
BENCHMARK(BM_ExecuteManyBinds)->Unit(benchmark::kMillisecond);

void BM_RoundTripSelectOneFromDual(benchmark::State& state) {
    auto handle = testsupport::TestDatabase::Get().NewHandle();
    db::DriverConnection& connection = handle->Connection();
    for (auto _ : state) benchmark::DoNotOptimize(connection.Execute("SELECT 1 FROM DUAL", {}));
}
BENCHMARK(BM_RoundTripSelectOneFromDual);

}  // namespace

BENCHMARK_MAIN();
