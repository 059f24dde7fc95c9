// Replays a corpus through a fuzz target without libFuzzer, for the ordinary build's tests:
// every file in the given folders (or the given files) is one input.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    int anzahl = 0;
    for (int i = 1; i < argc; ++i) {
        std::vector<fs::path> dateien;
        if (fs::is_directory(argv[i])) {
            for (const auto& e : fs::directory_iterator(argv[i]))
                if (e.is_regular_file()) dateien.push_back(e.path());
        } else {
            dateien.emplace_back(argv[i]);
        }
        for (const auto& pfad : dateien) {
            std::ifstream datei(pfad, std::ios::binary);
            const std::vector<char> inhalt{std::istreambuf_iterator<char>(datei), {}};
            if (!datei.eof() && datei.fail()) {
                std::fprintf(stderr, "%s: cannot be read\n", pfad.c_str());
                return 1;
            }
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(inhalt.data()),
                                   inhalt.size());
            ++anzahl;
        }
    }
    if (anzahl == 0) {
        std::fprintf(stderr, "no corpus file found\n");
        return 1;
    }
    std::printf("%d inputs replayed\n", anzahl);
    return 0;
}
