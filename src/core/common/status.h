#pragma once
// The result of an operation that can fail and whose caller must look: a port
// write, a settings write, a data file. A failure carries the reason the user
// will read. Result<T> is the same for an operation that makes a value.

#include <optional>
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

template <class T> class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    // Only a failure makes a Result without a value.
    Result(Status failure) : status_(std::move(failure)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const Status& status() const { return status_; }
    // Empty for a success.
    const std::string& reason() const { return status_.reason(); }

    // Only after ok().
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

private:
    Status status_ = Status::success();
    std::optional<T> value_;
};

} // namespace quelm
