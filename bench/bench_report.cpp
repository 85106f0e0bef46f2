// The 500-row product listing of the list windows: building the report,
// laying it out and writing it as a PDF file, next to the layout alone.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/report/layout.h"
#include "tests/platform/report/listing.h"

namespace {

constexpr int kRows = 500;

void BM_ListingToPdfFile(benchmark::State& state) {
    auto data = reporttest::Products(kRows);
    const std::string path = "/tmp/bench_report_" + std::to_string(::getpid()) + ".pdf";
    size_t pages = 0;
    for (auto _ : state) {
        reporttest::Listing listing(data.get());
        listing.report.ExportToPdf(path);
        pages = listing.report.Pages().size();
    }
    std::remove(path.c_str());
    state.counters["pages"] = double(pages);
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_ListingLayoutOnly(benchmark::State& state) {
    auto data = reporttest::Products(kRows);
    reporttest::Listing listing(data.get());
    for (auto _ : state) benchmark::DoNotOptimize(report::Layout(listing.report));
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(BM_ListingToPdfFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListingLayoutOnly)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
