#pragma once

#include "Platform/Tasks.h"

#include <QString>

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// What every command-line self-test and diagnostic shares: its output lines, the check, the wait
// for work run on the worker pool, and its scratch folder. A routine answers the process's exit
// status: 0 when it ran to its end, 1 after its "FAILED: " line.
namespace SelfTest {

// One line on standard output, flushed at once so that it stands even if the process ends next.
void print(const QString& line);

// "OK: <fact>" and true when the condition holds; otherwise "FAILED: <fact>" and false, after
// which the routine ends with status 1 and runs nothing more.
bool check(bool condition, const QString& fact);

// Prints "FAILED: <fact>" and answers the status that ends the routine.
int fail(const QString& fact);

// Runs the work on the shared worker pool and blocks the calling thread until it has answered,
// so the work never needs the thread that waits. Errors travel inside the answer (an
// std::expected), which is handed back unchanged.
template <class Work>
auto awaitValue(Work work) -> std::invoke_result_t<Work&>
{
    using Value = std::invoke_result_t<Work&>;
    if constexpr (std::is_void_v<Value>) {
        Tasks::shared().run([&work](std::stop_token) { work(); }).wait();
    } else {
        auto slot = std::make_shared<std::optional<Value>>();
        Tasks::shared().run([&work, slot](std::stop_token) { slot->emplace(work()); }).wait();
        return std::move(**slot);
    }
}

// "<temporary directory>/Quintara<name>Test", emptied and made afresh; empty when it cannot be
// made.
QString freshFolder(const QString& name);

// A file's size in whole kilobytes, rounded down; 0 when it cannot be read.
qint64 kilobytes(const QString& path);

}  // namespace SelfTest
