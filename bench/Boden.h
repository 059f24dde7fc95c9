#pragma once
// The machine's floor beside the benchmarks' figures: the process's processor time, and what
// one sleep and wake-up of a thread through a futex costs, as a sleeping flight worker and its
// waker pay it once per hand-over.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <sys/resource.h>
#include <thread>
#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

// User and system time of the whole process, in seconds.
inline double ProzessSekunden() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// Two threads hand a turn to each other through a futex: per hand-over, the process's
// processor time and the wall time, in seconds. Zero where there is no futex.
struct TWeckpreis {
    double prozessor = 0, abstand = 0;
};
inline TWeckpreis MissWeckpreis() {
    TWeckpreis preis;
#if defined(__linux__)
    std::atomic<std::uint32_t> zug{0};
    constexpr int Runden = 20000;
    const auto warte = [&](std::uint32_t bis) {
        for (std::uint32_t z; (z = zug.load()) != bis;)
            syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&zug), FUTEX_WAIT_PRIVATE, z,
                    nullptr, nullptr, 0);
    };
    const auto reiche = [&](std::uint32_t an) {
        zug.store(an);
        syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&zug), FUTEX_WAKE_PRIVATE, 1, nullptr,
                nullptr, 0);
    };
    const double cpu0 = ProzessSekunden();
    const auto t0 = std::chrono::steady_clock::now();
    std::thread gegenueber([&] {
        for (int k = 0; k < Runden; ++k) {
            warte(std::uint32_t(2 * k + 1));
            reiche(std::uint32_t(2 * k + 2));
        }
    });
    for (int k = 0; k < Runden; ++k) {
        reiche(std::uint32_t(2 * k + 1));
        warte(std::uint32_t(2 * k + 2));
    }
    gegenueber.join();
    preis.abstand = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                    (2.0 * Runden);
    preis.prozessor = (ProzessSekunden() - cpu0) / (2.0 * Runden);
#endif
    return preis;
}
