// Memory and time one save file costs: writes an engine save ("arc.sol") of the chosen kind into a folder of its
// own, reads it as a start does, then sets one field and flushes, as the first volume change does. Reports whether the
// file was read, the peak resident set each step added over the one before it, and the read's time. A case named
// "built-..." makes its value in memory instead and only flushes it. Not a test: run it by hand in a Release build,
// one case per process, so each peak is its own:
//
//   bench_saves CASE        (without a case it lists them)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "dais/net/SharedObject.h"
#include "keel/system/StorageDirectory.h"
#include "lang/Dynamic.h"

namespace {

/// The files fill the size cap but for the room of the field the flush sets.
constexpr size_t CAP = dais::SharedObject::MAX_FILE_BYTES - 64;

/// The text of a save file, written piece by piece so that no buffer of its size exists in this process.
class SaveFile {
public:
    explicit SaveFile(const std::string& path) : out(path, std::ios::binary) {}
    SaveFile& operator<<(const std::string& piece) {
        out << piece;
        written += piece.size();
        return *this;
    }
    /// Whether `piece` and then `closing` still fit within the cap.
    bool fits(const std::string& piece, const std::string& closing) const {
        return written + piece.size() + closing.size() <= CAP;
    }

private:
    std::ofstream out;
    size_t        written = 0;
};

using Writer = std::function<void(SaveFile&)>;
using Builder = std::function<lang::Dynamic()>;
using Entry = std::function<std::string(size_t)>;

/// `head`, then entry(0), entry(1) and so on, `count` of them or as many as fit before `tail` reaches the cap.
Writer entries(const std::string& head, const Entry& entry, const std::string& tail, size_t count = SIZE_MAX) {
    return [=](SaveFile& file) {
        file << head;
        for (size_t n = 0; n < count && file.fits(entry(n), tail); ++n) file << entry(n);
        file << tail;
    };
}

Writer repeated(const std::string& head, const std::string& piece, const std::string& tail, size_t count = SIZE_MAX) {
    return entries(
        head, [=](size_t) { return piece; }, tail, count);
}

std::string key(size_t n) {
    std::string text = std::to_string(n);
    return "y" + std::to_string(text.size()) + ":" + text + "z";
}

const std::string WORD(1000, 'w');

struct Case {
    const char* name;
    Writer      write;  ///< the file's text, or null for a value built in memory
    Builder     build;
};

const Case CASES[] = {
    {"empty-records", repeated("oy5:statsa", "og", "hg"), nullptr},
    {"booleans", repeated("oy5:flagsa", "t", "hg"), nullptr},
    {"window-settings", repeated("oy14:windowSettingsa", "tf", "hy6:volumed0.5g"), nullptr},
    {"null-runs", repeated("oy5:holesa", "u99999i1", "hg"), nullptr},
    {"nulls-written-out", repeated("oy5:holesa", "n", "hg", 70000), nullptr},
    // Beside a string of a megabyte: a budget that grew with the text's length would let these 15 million nulls in.
    {"null-runs-padded", repeated("oy4:paddy1000000:" + std::string(1000000, 'x') + "y5:holesa", "u100000", "hg", 150),
     nullptr},
    {"string-repeated", repeated("oy5:wordsay1000:" + WORD, "R1", "hg"), nullptr},
    {"string-written-out", repeated("oy5:wordsa", "y1000:" + WORD, "hg"), nullptr},
    {"one-long-string",
     [](SaveFile& f) {
         const size_t length = CAP - 20;  // the record, its one field and the string's length
         f << "oy4:texty" + std::to_string(length) + ":" << std::string(length, 'x') << "g";
     },
     nullptr},
    {"map-entries", entries("oy3:mapb", key, "hg"), nullptr},
    {"int-map-entries",
     entries(
         "oy3:mapq", [](size_t n) { return ":" + std::to_string(n) + "z"; }, "hg"),
     nullptr},
    {"object-map-entries",
     entries(
         "oy3:mapM", [](size_t n) { return "i" + std::to_string(n + 256) + "z"; }, "hg"),
     nullptr},
    // The largest of their kind that are still read: the most a file within the limits costs.
    {"records-within", repeated("oy5:statsa", "og", "hg", 95000), nullptr},
    {"booleans-within", repeated("oy5:flagsa", "t", "hg", 349000), nullptr},
    {"string-repeated-within", repeated("oy5:wordsay1000:" + WORD, "R1", "hg", 30000), nullptr},
    {"int-map-within",
     entries(
         "oy3:mapq", [](size_t n) { return ":" + std::to_string(n) + "z"; }, "hg", 200000),
     nullptr},
    {"built-records", nullptr,
     [] {
         lang::Dynamic list = lang::Dynamic::makeArray();
         for (int i = 0; i < 8000000; ++i) list.array().push_back(lang::Dynamic::makeRecord());
         return list;
     }},
    {"built-booleans", nullptr,
     [] {
         lang::Dynamic list = lang::Dynamic::makeArray();
         list.array().assign(16000000, lang::Dynamic(true));
         return list;
     }},
};

/// The resident set now and its peak, in megabytes.
struct Resident {
    double now = 0, peak = 0;
};

Resident resident() {
    Resident      result;
    std::ifstream status("/proc/self/status");
    std::string   line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) result.now = std::stod(line.substr(6)) / 1024;
        if (line.rfind("VmHWM:", 0) == 0) result.peak = std::stod(line.substr(6)) / 1024;
    }
    return result;
}

/// The peak from here on is measured afresh.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

/// What `step` added at its peak over the resident set before it, in megabytes.
double peakOf(const std::function<void()>& step) {
    resetPeak();
    double before = resident().now;
    step();
    return resident().peak - before;
}

double secondsOf(const std::function<void()>& step) {
    auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int run(const Case& chosen) {
    char folder[] = "/tmp/veltrane-saves-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    keel::StorageDirectory::setOverride(folder);
    const std::string                   path = std::string(folder) + "/arc.sol";
    std::shared_ptr<dais::SharedObject> save;
    if (chosen.write) {
        {
            SaveFile file(path);
            chosen.write(file);
        }
        std::printf("%s: file %.1f MB\n", chosen.name, double(std::filesystem::file_size(path)) / 1e6);
        double seconds = 0, before = resident().now;
        double read = peakOf([&] { seconds = secondsOf([&] { save = dais::SharedObject::getLocal("arc"); }); });
        std::printf("  read: %s, peak +%.0f MB, %.2f s, kept +%.0f MB\n",
                    save->data.stringMap().empty() ? "set aside" : "read", read, seconds, resident().now - before);
    } else {
        save = dais::SharedObject::getLocal("arc");
        double built = peakOf([&] { save->data.set("stats", chosen.build()); });
        std::printf("%s: built in memory, peak +%.0f MB\n", chosen.name, built);
    }
    dais::SharedObjectFlushStatus status{};
    double                        flush = peakOf([&] {
        save->data.set("volume", 0.4);
        status = save->flush();
    });
    std::printf("  flush: %s, peak +%.0f MB\n",
                status == dais::SharedObjectFlushStatus::FLUSHED ? "written" : "refused", flush);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (const Case& each : CASES) {
        if (argc > 1 && std::strcmp(argv[1], each.name) == 0) return run(each);
    }
    std::printf("bench_saves CASE, one of:");
    for (const Case& each : CASES) std::printf(" %s", each.name);
    std::printf("\n");
    return argc > 1 ? 1 : 0;
}
