// libFuzzer harness: any bytes read as a traverse file must give an answer without a crash
// or undefined behaviour. A refusal is a sentence. A job that reads has a record for each
// point of its plan and figures a traverse accepts; saved again, it reads again and saves
// as the very same document, so a traverse opened once can be saved at every point and
// opened again. Under it, any text the JSON reader takes is written back by the JSON writer
// as a text that reads as the same value.

#include "core/formats/json_value.h"
#include "core/traverse/traverse_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace quelm {
namespace {

void requireJsonWrittenBack(std::string_view text) {
    const JsonParse parse = parseJson(text);
    if (!parse.ok()) {
        if (parse.error.problem.empty() || parse.error.offset > text.size()) {
            std::abort();
        }
        return;
    }
    const JsonParse again = parseJson(writeJson(*parse.value));
    if (!again.ok() || !(*again.value == *parse.value)) {
        std::abort();
    }
}

void requireTraverseSavedAgain(std::string_view text) {
    const Result<TraverseJob> read = decodeTraverseFile(text);
    if (!read.ok()) {
        if (read.reason().empty() || read.reason().back() != '.' ||
            !read.status().is(FailureKind::Unreadable)) {
            std::abort();
        }
        return;
    }
    const TraverseJob& job = read.value();
    if (job.points.size() != job.plan.points.size() ||
        uncertaintyInputsProblem(job.uncertainty, job.dwellSeconds)) {
        std::abort();
    }
    const std::string saved = encodeTraverseFile(job);
    const Result<TraverseJob> reopened = decodeTraverseFile(saved);
    if (!reopened.ok() || encodeTraverseFile(reopened.value()) != saved) {
        std::abort();
    }
}

} // namespace
} // namespace quelm

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    quelm::requireJsonWrittenBack(text);
    quelm::requireTraverseSavedAgain(text);
    return 0;
}
