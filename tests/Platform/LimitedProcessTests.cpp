#include "Platform/LimitedProcess.h"

#include <gtest/gtest.h>

namespace {

LimitedProcess::Outcome shell(const QString& script, const QByteArray& input = {}, LimitedProcess::Limits limits = {})
{
    LimitedProcess::Request request;
    request.program = QStringLiteral("/bin/sh");
    request.arguments = {QStringLiteral("-c"), script};
    request.input = input;
    request.limits = limits;
    return LimitedProcess::run(request);
}

}  // namespace

// The input is written while the reply is read: a child that echoes a megabyte would fill both
// pipes and wait on its parent forever if the two were done one after the other.
TEST(LimitedProcess, writesItsInputWhileReadingItsReply)
{
    QByteArray input(1 << 20, 'x');
    input[12345] = 'y';
    const auto echoed = shell(QStringLiteral("cat; exit 3"), input, {.deadlineMs = 30'000});
    EXPECT_TRUE(echoed.exitedWith(3));
    EXPECT_EQ(echoed.reply, input);
}

// It keeps nothing of ours: only its three standard descriptors, and a group of its own.
TEST(LimitedProcess, runsInAGroupOfItsOwnWithOnlyItsStandardDescriptors)
{
    const auto seen = shell(QStringLiteral("echo $$; cut -d' ' -f5 /proc/$$/stat; ls /proc/$$/fd"));
    ASSERT_TRUE(seen.exitedWith(0)) << seen.reply.toStdString();
    const QList<QByteArray> lines = seen.reply.trimmed().split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], lines[1]) << "its group is not its own";
    EXPECT_EQ(lines.mid(2), (QList<QByteArray>{"0", "1", "2"}));
}

TEST(LimitedProcess, tellsApartHowItEnded)
{
    using LimitedProcess::Ending;
    struct Case {
        const char* what;
        QString script;
        LimitedProcess::Limits limits;
        Ending ending;
    };
    const Case cases[] = {
        {"past its processor time", QStringLiteral("while :; do :; done"), {.processorSeconds = 1}, Ending::processorLimit},
        {"past the wall deadline, with a child of its own", QStringLiteral("sleep 30 & wait"), {.deadlineMs = 150},
         Ending::deadline},
        {"by a fault", QStringLiteral("kill -SEGV $$"), {}, Ending::crashed},
        {"refusing memory", QStringLiteral("exit %1").arg(LimitedProcess::kOutOfMemoryExit), {}, Ending::memoryLimit},
        {"saying too much", QStringLiteral("head -c 3000000 /dev/zero"), {}, Ending::replyRefused},
    };
    for (const Case& c : cases) {
        const auto outcome = shell(c.script, {}, c.limits);
        EXPECT_EQ(outcome.ending, c.ending) << c.what;
        EXPECT_TRUE(outcome.reply.isEmpty()) << c.what;
    }
}

TEST(LimitedProcess, isCancelledByItsCallerAndReportsAProgramThatCannotStart)
{
    std::stop_source stop;
    stop.request_stop();
    LimitedProcess::Request request;
    request.program = QStringLiteral("/bin/sleep");
    request.arguments = {QStringLiteral("30")};
    request.stop = stop.get_token();
    EXPECT_EQ(LimitedProcess::run(request).ending, LimitedProcess::Ending::cancelled);

    request.program = QStringLiteral("/nonexistent/reader");
    request.stop = {};
    EXPECT_EQ(LimitedProcess::run(request).ending, LimitedProcess::Ending::notStarted);
}
