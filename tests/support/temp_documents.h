/*
 * Builds a folder under the system temporary directory, named from two random numbers, when
 * constructed, and deletes it with all it holds when destroyed; copying is barred so only one
 * object ever removes it.
 */
#pragma once
// A documents folder of its own for each test, removed afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace quelm::test {

class TempDocuments {
public:
    TempDocuments() {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() /
                ("quelm-docs-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~TempDocuments() {
        // Errors are swallowed so a failed removal cannot throw from the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDocuments(const TempDocuments&) = delete;
    TempDocuments& operator=(const TempDocuments&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace quelm::test
