// libFuzzer target for the save-data reader: any text either fails with lang::Error or reads a value that
// - stands for no more than the reader's budget, however the text shares values through references: its text form
//   stays within the budget and its written text within three times it (a string escapes to three characters a
//   byte);
// - the writer writes without refusing it for its size or depth, as text that reads back and writes the very same
//   text again (numbers are written exactly), whatever the length of the text it was read from;
// - read as saves are read (strings exactly as their text spells them), it is a value the writer writes, whose text
//   reads back so to the very same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lang/Error.h"
#include "tamsk/ReadBudget.h"
#include "tamsk/Serializer.h"
#include "tamsk/Unserializer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string   text(reinterpret_cast<const char*>(data), size);
    lang::Dynamic value;
    try {
        value = tamsk::Unserializer::run(text);
    } catch (const lang::Error&) {
        return 0;
    }
    if (value.toString().size() > tamsk::ReadBudget::LIMIT) std::abort();
    std::string written, again;
    try {
        written = tamsk::Serializer::run(value);
        again = tamsk::Serializer::run(tamsk::Unserializer::run(written));
    } catch (const lang::Error&) {
        std::abort();
    }
    if (written.size() > 3 * tamsk::ReadBudget::LIMIT || again != written) std::abort();
    try {
        value = tamsk::Unserializer::runExact(text);
    } catch (const lang::Error&) {
        return 0;
    }
    try {
        written = tamsk::Serializer::run(value);
        again = tamsk::Serializer::run(tamsk::Unserializer::runExact(written));
    } catch (const lang::Error&) {
        std::abort();
    }
    if (again != written) std::abort();
    return 0;
}
