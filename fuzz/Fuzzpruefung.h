#pragma once
// What the fuzz targets share: a mismatch against the reference stops the run loudly, so that
// libFuzzer keeps the input and the corpus replay test fails.
#include <cstdio>
#include <cstdlib>
#include <string>

inline void Fuzzfehler(const char* was, const std::string& eingabe, const std::string& erwartet,
                       const std::string& erhalten) {
    std::fprintf(stderr, "MISMATCH in %s\n  input:    \"%s\"\n  expected: %s\n  got:      %s\n",
                 was, eingabe.c_str(), erwartet.c_str(), erhalten.c_str());
    std::abort();
}
