// libFuzzer target for the save-data reader: any text either fails with arc::Error or reads a value whose written
// text, once read and written again, reads and writes to the very same text. Numbers are written to 15 significant
// digits, so one read-back may merge map keys that differed beyond them; after that the text must stay as it is.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lang/Error.h"
#include "tamsk/Serializer.h"
#include "tamsk/Unserializer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string  text(reinterpret_cast<const char*>(data), size);
    arc::Dynamic value;
    try {
        value = tamsk::Unserializer::run(text);
    } catch (const arc::Error&) {
        return 0;
    }
    std::string written = tamsk::Serializer::run(tamsk::Unserializer::run(tamsk::Serializer::run(value)));
    std::string again = tamsk::Serializer::run(tamsk::Unserializer::run(written));
    if (again != written) std::abort();
    return 0;
}
