// oxtar -u[b|x] ARCHIVE NAME... adds or replaces members (files read from
// the disk, relative to the working directory); oxtar -d[b|x] ARCHIVE
// NAME... deletes members (a directory with everything below it). Gzip by
// default, "b" bzip2, "x" xz. A name "--files-from=LIST" reads names from
// LIST, one a line, taken literally; "--" ends nothing and is skipped.
#include "archives/oxtar/tar_rewrite.h"

#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: oxtar -u[b|x] archive name... | -d[b|x] archive name...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argv[1][0] != '-') return Usage();
    TTarRewriteJob job;
    const char* flags = argv[1] + 1;
    if (*flags == 'u')
        job.mode = TarRewrite::Update;
    else if (*flags == 'd')
        job.mode = TarRewrite::Delete;
    else
        return Usage();
    for (++flags; *flags; ++flags) {
        if (*flags == 'b')
            job.compression = TarCompression::Bzip2;
        else if (*flags == 'x')
            job.compression = TarCompression::Xz;
        else
            return Usage();
    }
    job.archive = argv[2];
    static const char kFilesFrom[] = "--files-from=";
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) continue;
        if (std::strncmp(argv[i], kFilesFrom, sizeof kFilesFrom - 1) == 0) {
            std::ifstream list(argv[i] + sizeof kFilesFrom - 1);
            if (!list) {
                std::fprintf(stderr, "oxtar: %s: cannot read the list\n", argv[i]);
                return 1;
            }
            for (std::string line; std::getline(list, line);)
                if (!line.empty()) job.names.push_back(line);
            continue;
        }
        job.names.push_back(argv[i]);
    }
    if (job.names.empty()) return Usage();
    std::string error;
    const int result = RewriteTar(job, error);
    if (result != 0) std::fprintf(stderr, "oxtar: %s\n", error.c_str());
    return result;
}
