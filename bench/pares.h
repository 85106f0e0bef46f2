// What the paired measurements share: wall and CPU time of one run, and the
// counters of a subject measured beside its peer in the same iterations,
// so that a busy machine weighs on both alike.
#pragma once

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <utility>

namespace bench {

class Relogio {
public:
    Relogio() {
        clock_gettime(CLOCK_MONOTONIC, &parede_);
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu_);
    }
    // Wall and CPU milliseconds since made.
    std::pair<double, double> Passou() const {
        Relogio agora;
        return {Ms(parede_, agora.parede_), Ms(cpu_, agora.cpu_)};
    }

private:
    static double Ms(const timespec& a, const timespec& b) {
        return double(b.tv_sec - a.tv_sec) * 1e3 + double(b.tv_nsec - a.tv_nsec) / 1e6;
    }
    timespec parede_{}, cpu_{};
};

// The largest ratios to its peer a subject may take, in wall and CPU
// time; 0 where there is none.
struct Meta {
    double parede = 0, cpu = 0;
};

// Runs of a subject and its peer, reported as mean milliseconds of wall and
// CPU time, the ratios of the two and the goals beside them.
class Par {
public:
    template <class F>
    void Sujeito(F&& f) { Mede(f, sujeito_); }
    template <class F>
    void Pareado(F&& f) { Mede(f, par_); }
    void Relata(benchmark::State& state, const std::string& sujeito, const std::string& par, Meta meta = {}) const {
        const double n = double(state.iterations());
        state.counters[sujeito + "_ms"] = sujeito_.first / n;
        state.counters[sujeito + "_cpu_ms"] = sujeito_.second / n;
        state.counters[par + "_ms"] = par_.first / n;
        state.counters[par + "_cpu_ms"] = par_.second / n;
        state.counters["razao"] = par_.first > 0 ? sujeito_.first / par_.first : 0;
        state.counters["razao_cpu"] = par_.second > 0 ? sujeito_.second / par_.second : 0;
        state.counters["meta"] = meta.parede;
        state.counters["meta_cpu"] = meta.cpu;
    }

private:
    template <class F>
    static void Mede(F& f, std::pair<double, double>& soma) {
        Relogio r;
        f();
        auto [parede, cpu] = r.Passou();
        soma.first += parede;
        soma.second += cpu;
    }
    std::pair<double, double> sujeito_, par_;
};

}  // namespace bench
