// A Status or a Result says whether it failed, why and what kind of failure it is; a
// Result is made from a value or a failure, never from a Status that may be a success.

#include "core/common/status.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace quelm {
namespace {

// A success has no value to give, so it makes no Result: this fails to compile.
static_assert(!std::is_constructible_v<Result<int>, Status>);
static_assert(!std::is_convertible_v<Status, Result<int>>);
static_assert(std::is_convertible_v<Failure, Result<int>>);

constexpr FailureKind kEveryKind[] = {
    FailureKind::Other,        FailureKind::NotFound,       FailureKind::InUse,
    FailureKind::AccessDenied, FailureKind::NotRegularFile, FailureKind::TooLarge,
    FailureKind::Unreadable,   FailureKind::Empty,
};

TEST(Status, AFailureIsOfItsOwnKindOnlyAndASuccessOfNone) {
    struct Case {
        Status status;
        bool failed;
        FailureKind kind; // when failed
        std::string reason;
    };
    const Case cases[] = {
        {Status::success(), false, FailureKind::Other, ""},
        {Status::failure("disk full"), true, FailureKind::Other, "disk full"},
        {Status::failure(FailureKind::NotFound, "gone"), true, FailureKind::NotFound, "gone"},
        {Status::failure(FailureKind::InUse, "busy"), true, FailureKind::InUse, "busy"},
        {Status::failure(FailureKind::Empty, ""), true, FailureKind::Empty, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(c.status.ok(), !c.failed);
        EXPECT_EQ(static_cast<bool>(c.status), !c.failed);
        EXPECT_EQ(c.status.reason(), c.reason);
        for (const FailureKind kind : kEveryKind) {
            EXPECT_EQ(c.status.is(kind), c.failed && kind == c.kind) << static_cast<int>(kind);
        }
        if (c.failed) {
            EXPECT_EQ(c.status.failure().kind(), c.kind);
        }
    }
}

Result<int> halfOf(int n) {
    if (n % 2 != 0) {
        return Status::failure(FailureKind::Unreadable, std::to_string(n) + " is odd");
    }
    return n / 2;
}

// A failure handed on from one Result to another keeps its kind and its reason.
Result<std::string> quarterOf(int n) {
    const Result<int> half = halfOf(n);
    if (!half) {
        return half.failure();
    }
    const Result<int> quarter = halfOf(half.value());
    if (!quarter) {
        return quarter.failure();
    }
    return std::to_string(quarter.value());
}

TEST(Result, HoldsAValueOrAFailureThatIsHandedOnWhole) {
    const Result<std::string> whole = quarterOf(12);
    ASSERT_TRUE(whole.ok());
    EXPECT_EQ(whole.value(), "3");
    EXPECT_TRUE(whole.status().ok());
    EXPECT_EQ(whole.reason(), "");

    for (const int n : {7, 6}) {
        const Result<std::string> failed = quarterOf(n);
        ASSERT_FALSE(failed.ok()) << n;
        EXPECT_TRUE(failed.status().is(FailureKind::Unreadable)) << n;
        EXPECT_EQ(failed.reason(), n == 7 ? "7 is odd" : "3 is odd");
    }
}

} // namespace
} // namespace quelm
