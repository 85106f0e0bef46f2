#pragma once
// How the cost of a piece of work grows with the size of its input, told
// without bounding its time: the same work at two sizes in one run, so that
// a slow machine slows both alike, and counted in processor time (of this
// process and of the programs it ran and waited for), so that the time the
// work waits for a processor on a busy machine counts at neither size. Work
// in proportion to the size costs about large / small times more at the
// large size; a pass that walks the whole input again for every part of it
// costs the square of that.

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstddef>
#include <limits>

namespace testsupport {

// Processor seconds spent so far by this process and its waited-for children.
inline double ProcessorSeconds() {
    timespec self{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &self);
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return double(self.tv_sec) + double(self.tv_nsec) / 1e9 + seconds(children.ru_utime) + seconds(children.ru_stime);
}

// The cost of work(large) divided by the cost of work(small), each the
// least of `runs` runs. Memory that a run takes from the system costs far
// more than the work done in it, and only the large size would pay for it
// if every run gave its memory back: the process keeps what it frees, and
// the work runs once at the large size before, so that no run pays.
template <class Work>
double GrowthRatio(Work&& work, size_t small, size_t large, int runs = 3) {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    work(large);
    auto cheapest = [&](size_t size) {
        double best = std::numeric_limits<double>::max();
        for (int i = 0; i < runs; ++i) {
            const double start = ProcessorSeconds();
            work(size);
            best = std::min(best, ProcessorSeconds() - start);
        }
        return std::max(best, 1e-6);
    };
    const double atSmall = cheapest(small);
    return cheapest(large) / atSmall;
}

}  // namespace testsupport
