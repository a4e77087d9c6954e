// Rewriting a compressed TAR archive: every member is copied to a new
// archive beside the old one, except the members being deleted or replaced;
// replacements and additions are then read from the disk (directories with
// everything below them). The new archive takes the old one's place by a
// rename only when everything succeeded, so a failure leaves it untouched.
#pragma once

#include <string>
#include <vector>

enum class TarCompression { Gzip, Bzip2, Xz };
enum class TarRewrite { Update, Delete };

struct TTarRewriteJob {
    TarRewrite mode = TarRewrite::Update;
    TarCompression compression = TarCompression::Gzip;
    std::string archive;
    std::vector<std::string> names; // files on disk (update) or members (delete)
};

// 0 on success; otherwise 1 with `error` saying why.
int RewriteTar(const TTarRewriteJob& job, std::string& error);

// The name as stored for comparing: no leading "./", no trailing "/".
std::string NormalTarName(std::string name);
