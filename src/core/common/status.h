#pragma once
// The result of an operation that can fail and whose caller must look: a port
// write, a settings write, a data file. A failure carries the reason the user
// will read and its kind, for the callers that do something else for one kind
// than tell the reason. Result<T> is the same for an operation that makes a value.

#include <optional>
#include <string>
#include <utility>

namespace quelm {

// What kind of failure it is: only what some caller tells apart.
enum class FailureKind {
    Other,          // nothing a caller tells apart: the reason says it all
    NotFound,       // the file or the device is not there
    InUse,          // another program, or another part of this one, holds it
    AccessDenied,   // this user may not open it
    NotRegularFile, // a folder, a pipe or a device where a file belongs
    TooLarge,       // far larger than anything of its kind
    Unreadable,     // not of the kind expected, of another version, cut short or corrupt
    Empty,          // whole as far as it goes, but holding nothing to use
};

// A failed operation. The only way to make a Result<T> without a value.
class [[nodiscard]] Failure {
public:
    Failure(FailureKind kind, std::string reason) : kind_(kind), reason_(std::move(reason)) {}

    FailureKind kind() const { return kind_; }
    const std::string& reason() const { return reason_; }

private:
    FailureKind kind_;
    std::string reason_;
};

class [[nodiscard]] Status {
public:
    static Status success() { return Status{}; }
    static Failure failure(std::string reason) {
        return Failure(FailureKind::Other, std::move(reason));
    }
    static Failure failure(FailureKind kind, std::string reason) {
        return Failure(kind, std::move(reason));
    }

    // A failure is a Status that did not succeed.
    Status(Failure failure) : failure_(std::move(failure)) {}

    bool ok() const { return !failure_; }
    explicit operator bool() const { return ok(); }
    // True for a failure of that kind; false for a success.
    bool is(FailureKind kind) const { return failure_ && failure_->kind() == kind; }
    // Empty for a success.
    const std::string& reason() const { return failure_ ? failure_->reason() : noReason(); }
    // Only after !ok(): to hand the failure on, e.g. as a Result<T>.
    const Failure& failure() const { return *failure_; }

private:
    Status() = default;
    static const std::string& noReason() {
        static const std::string none;
        return none;
    }

    std::optional<Failure> failure_;
};

template <class T> class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : status_(std::move(failure)) {}
    // A success has no value to give: a failed Status is handed on as status.failure().
    Result(Status) = delete;

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const Status& status() const { return status_; }
    // Empty for a success.
    const std::string& reason() const { return status_.reason(); }
    // Only after !ok(): to hand the failure on.
    const Failure& failure() const { return status_.failure(); }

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
