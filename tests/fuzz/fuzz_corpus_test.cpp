// Replays a checked-in fuzz corpus through its harness, as an ordinary test:
// every input that once found a fault, or that leads the fuzzer into a part
// of the parser, stays parsed without a crash or a broken value.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

TEST(QUELM_FUZZ_SUITE, EveryInputIsParsedCleanly) {
    const std::filesystem::path corpus = QUELM_FUZZ_CORPUS_DIR;
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> input{std::istreambuf_iterator<char>(in), {}};
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(LLVMFuzzerTestOneInput(input.data(), input.size()), 0);
        ++replayed;
    }
    EXPECT_GE(replayed, QUELM_FUZZ_CORPUS_FEWEST) << "the corpus is missing from " << corpus;
}

} // namespace
