#pragma once

#include <string>

namespace keel {

/// The names of the program's own functions for call stacks. The program exports no symbols (a table the loader
/// would read at every start), so a stack entry inside it is named from the symbol table of its file on disk, read
/// on the first question.
class ProgramSymbols {
public:
    ProgramSymbols() = delete;

    /// "name+0xoffset" (the name as the linker wrote it) of the program's function holding `address`; empty when
    /// the address lies outside the program's code or its file has no symbol table.
    static std::string nameAt(const void* address);
};

}  // namespace keel
