#pragma once
// The result of an operation that can fail and whose caller must look: a port
// write, a settings write, a data file. A failure carries the reason the user
// will read.

#include <string>
#include <utility>

namespace quelm {

class [[nodiscard]] Status {
public:
    static Status success() { return Status{}; }
    static Status failure(std::string reason) { return Status{std::move(reason)}; }

    bool ok() const { return failed_ == false; }
    explicit operator bool() const { return ok(); }
    // Empty for a success.
    const std::string& reason() const { return reason_; }

private:
    Status() = default;
    explicit Status(std::string reason) : failed_(true), reason_(std::move(reason)) {}

    bool failed_ = false;
    std::string reason_;
};

} // namespace quelm
