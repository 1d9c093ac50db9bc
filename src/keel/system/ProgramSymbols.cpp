#include "keel/system/ProgramSymbols.h"

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace keel {
namespace {

struct Function {
    uintptr_t   start;  ///< relative to where the program is loaded
    uintptr_t   size;
    std::string name;
};

/// `size` bytes of the file from `offset`; false when the file is shorter.
bool readAt(std::ifstream& file, uint64_t offset, void* into, uint64_t size) {
    file.clear();
    file.seekg(std::streamoff(offset));
    file.read(static_cast<char*>(into), std::streamsize(size));
    return file.gcount() == std::streamsize(size);
}

/// The program's functions by start, from the symbol table of its file (none when it has no such table). Only the
/// headers and the table are read: a build with debug information is large.
std::vector<Function> readFunctions() {
    std::ifstream file("/proc/self/exe", std::ios::binary);
    Elf64_Ehdr    header;
    if (!readAt(file, 0, &header, sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr)) {
        return {};
    }
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    if (!readAt(file, header.e_shoff, sections.data(), sections.size() * sizeof(Elf64_Shdr))) return {};
    std::vector<Function> functions;
    for (const Elf64_Shdr& table : sections) {
        if (table.sh_type != SHT_SYMTAB || table.sh_link >= sections.size()) continue;
        const Elf64_Shdr&      strings = sections[table.sh_link];
        std::vector<Elf64_Sym> symbols(table.sh_size / sizeof(Elf64_Sym));
        std::string            names(strings.sh_size, '\0');
        if (!readAt(file, table.sh_offset, symbols.data(), symbols.size() * sizeof(Elf64_Sym)) ||
            !readAt(file, strings.sh_offset, names.data(), names.size())) {
            continue;
        }
        for (const Elf64_Sym& symbol : symbols) {
            if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_value == 0 || symbol.st_name >= names.size()) {
                continue;
            }
            functions.push_back({symbol.st_value, symbol.st_size, names.c_str() + symbol.st_name});
        }
    }
    std::sort(functions.begin(), functions.end(),
              [](const Function& a, const Function& b) { return a.start < b.start; });
    return functions;
}

const std::vector<Function>& functions() {
    static const auto* instance = new std::vector<Function>(readFunctions());
    return *instance;
}

/// Where the program (the first object the loader lists) is loaded.
uintptr_t programBase() {
    uintptr_t base = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            *static_cast<uintptr_t*>(out) = info->dlpi_addr;
            return 1;
        },
        &base);
    return base;
}

}  // namespace

std::string ProgramSymbols::nameAt(const void* address) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(address) - programBase();
    const auto&     all = functions();
    auto            after =
        std::upper_bound(all.begin(), all.end(), at, [](uintptr_t a, const Function& f) { return a < f.start; });
    if (after == all.begin()) return "";
    const Function& function = *std::prev(after);
    if (at - function.start >= std::max<uintptr_t>(function.size, 1)) return "";
    char offset[32];
    std::snprintf(offset, sizeof offset, "+0x%lx", static_cast<unsigned long>(at - function.start));
    return function.name + offset;
}

}  // namespace keel
