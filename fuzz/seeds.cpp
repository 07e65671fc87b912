// Writes the inputs of the conversion table into a directory, one file each
// (case-NN), for the fuzz target's seed corpus: the build makes the corpus
// from the table, so the two cannot drift apart.
//   fuzz_seeds DIRECTORY
#include <cstdio>
#include <string>

#include "cases.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIRECTORY\n");
        return 2;
    }
    const auto& cases = conversion_cases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/case-%02zu", i);
        std::string path = argv[1] + std::string(name);
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr || std::fwrite(cases[i].input.data(), 1, cases[i].input.size(), f) != cases[i].input.size() ||
            std::fclose(f) != 0) {
            std::perror(path.c_str());
            return 1;
        }
    }
    return 0;
}
