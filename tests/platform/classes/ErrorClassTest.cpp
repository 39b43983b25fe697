/*
 * Checks the error reporter's messages, its link to a status object and its per-thread stack of
 * procedure names. Init loads the messages and keeps the address of the status object, and Kill
 * drops both. SetProcedureName pushes when given a name and pops when given none, while
 * ProcedureName reads the top or gives an empty string.
 */
#include "platform/classes/ErrorClass.h"

#include "platform/classes/ErrorStatusClass.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

namespace {

TEST(ErrorClass, InitLoadsTheDefaultMessagesAndKillReleasesThem) {
    ErrorStatusClass status;
    ErrorClass errors;
    EXPECT_EQ(errors.MessageCount(), 0u);
    errors.Init(status);
    EXPECT_GT(errors.MessageCount(), 0u);
    EXPECT_EQ(errors.Status(), &status);
    EXPECT_EQ(status.ErrorCode, 0);
    EXPECT_EQ(status.ErrorText, "");
    errors.Kill();
    EXPECT_EQ(errors.MessageCount(), 0u);
    EXPECT_EQ(errors.Status(), nullptr);
}

TEST(ErrorClass, ProcedureNamesAreAStack) {
    ErrorClass errors;
    EXPECT_EQ(errors.ProcedureName(), "");
    errors.SetProcedureName("Main");
    errors.SetProcedureName("Inner");
    EXPECT_EQ(errors.ProcedureName(), "Inner");
    errors.SetProcedureName();
    EXPECT_EQ(errors.ProcedureName(), "Main");
    errors.SetProcedureName();
    EXPECT_EQ(errors.ProcedureName(), "");
    // One removal too many leaves the stack empty rather than failing.
    errors.SetProcedureName();
    EXPECT_EQ(errors.ProcedureName(), "");
}

TEST(ErrorClass, EachThreadHasItsOwnProcedureName) {
    ErrorClass errors;
    errors.SetProcedureName("Main");
    // Differs from the empty string expected below, so the check also shows that the thread body
    // ran.
    std::string seenThere = "<not run>";
    std::string setThere;
    std::thread other([&] {
        seenThere = errors.ProcedureName();
        errors.SetProcedureName("Worker");
        setThere = errors.ProcedureName();
    });
    // The strings are plain shared variables; the join is what lets this thread read them without
    // a lock.
    other.join();
    EXPECT_EQ(seenThere, "");
    EXPECT_EQ(setThere, "Worker");
    EXPECT_EQ(errors.ProcedureName(), "Main");
}

TEST(ErrorClass, ANewReporterStartsWithoutTheNamesOfAnEarlierOne) {
    // The frame builds its reporter in the same storage on every start; names left pushed by
    // one run must not show through in the next.
    alignas(ErrorClass) unsigned char storage[sizeof(ErrorClass)];
    auto* first = new (storage) ErrorClass;
    // Main is not popped before the destructor runs, so a name that outlived its reporter would
    // show up in the second one.
    first->SetProcedureName("Main");
    // Placement new leaves destruction to the caller, and the storage must be free of the first
    // object before it is used again.
    first->~ErrorClass();
    auto* second = new (storage) ErrorClass;
    EXPECT_EQ(second->ProcedureName(), "");
    second->~ErrorClass();
}

} // namespace
