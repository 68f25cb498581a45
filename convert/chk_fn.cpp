#include "chk_fn.h"

std::string in_fn;
std::string out_fn;

std::string complete_name(const std::string &name, const char *ext)
{
    // Only the last component takes part, so "../x" or "dir.d/x" keep their directory.
    size_t slash = name.rfind('/');
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::string dir = name.substr(0, start);
    size_t base_from = name.find_first_not_of('.', start);
    if (base_from == std::string::npos) base_from = name.size();
    size_t base_to = name.find('.', base_from);
    std::string base = name.substr(base_from, base_to == std::string::npos ? std::string::npos : base_to - base_from);
    std::string extension;
    if (base_to != std::string::npos) {
        size_t ext_to = name.find('.', base_to + 1);
        extension = name.substr(base_to + 1, ext_to == std::string::npos ? std::string::npos : ext_to - base_to - 1);
    }
    return dir + base + "." + (extension.empty() ? std::string(ext) : extension);
}

void chk_fname(const char *fn1, const char *fn2, const char *e1, const char *e2)
{
    in_fn = complete_name(fn1, e1);
    out_fn = complete_name(fn2, e2);
}
