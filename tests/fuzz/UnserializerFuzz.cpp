// libFuzzer target for the save-data reader: any text either fails with lang::Error or reads a value that
// - stands for no more than the reader's budget for text of that length: its written text and its text form stay
//   within a fixed multiple of it, however the text shares values through references;
// - writes text that reads back and writes the very same text again (numbers are written exactly). The one
//   exception is a rewrite shorter than the text read, which has a smaller budget: it may be refused for that.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lang/Error.h"
#include "tamsk/Serializer.h"
#include "tamsk/Unserializer.h"

namespace {

using tamsk::Unserializer;

size_t budgetFor(size_t length) {
    return std::min(Unserializer::MAX_EXPANDED,
                    Unserializer::EXPANSION_ALLOWANCE + Unserializer::EXPANSION_RATIO * length);
}

bool isBudgetRefusal(const std::string& message) {
    return message.rfind("Too much data behind references", 0) == 0 || message == "Invalid string length" ||
           message == "Invalid array length";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string   text(reinterpret_cast<const char*>(data), size);
    lang::Dynamic value;
    try {
        value = Unserializer::run(text);
    } catch (const lang::Error&) {
        return 0;
    }
    // A string escapes to three characters a byte; any other value writes or shows in a few dozen at most.
    const size_t most = 48 * budgetFor(size);
    std::string  written = tamsk::Serializer::run(value);
    if (written.size() > most || value.toString().size() > most) std::abort();

    std::string again;
    try {
        again = tamsk::Serializer::run(Unserializer::run(written));
    } catch (const lang::Error& error) {
        if (written.size() < size && isBudgetRefusal(error.what())) return 0;
        std::abort();
    }
    if (again != written) std::abort();
    return 0;
}
