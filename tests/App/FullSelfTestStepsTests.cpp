#include "App/CommandLine.h"
#include "SelfTest/LedgerBoardPins.h"
#include "SelfTest/SelfTestFrame.h"
#include "SelfTest/VisionWriterPins.h"

#include "support/TempAppRoot.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Has the signature of a real pin step, so it can take one's place in the table; it prints
// "FAILED: planted ledger pin fault" and hands on the failing status.
int plantedLedgerFault()
{
    return SelfTest::fail(QStringLiteral("planted ledger pin fault"));
}

int plantedVisionFault()
{
    return SelfTest::fail(QStringLiteral("planted vision pin fault"));
}

}  // namespace

// The pins print before anything renders, and a failed pin is the run's last line: the
// end-to-end render never starts after it.
TEST(FullSelfTestStepsTest, thePinsRunFirstAndAFailedPinEndsTheRunBeforeTheRender)
{
    TempAppRoot root;
    const QString ledgerOK = QString::fromUtf8("OK: Ledger Board — rollup, name ladder, economics math pinned");
    const QString visionOK = QString::fromUtf8("OK: Vision Writer T2 — smart-pick order + authored-tag protection pinned");
    struct Case {
        const char* name;
        int (*ledgerPins)();
        int (*visionPins)();
        int expectedStatus;
        QStringList expectedLines;
    };
    const Case cases[] = {
        {"the real pins", SelfTest::runLedgerBoardPins, SelfTest::runVisionT2Pins, 0,
         {ledgerOK, visionOK, QStringLiteral("end-to-end ran")}},
        {"a failed ledger pin", plantedLedgerFault, SelfTest::runVisionT2Pins, 1,
         {QStringLiteral("FAILED: planted ledger pin fault")}},
        {"a failed vision pin", SelfTest::runLedgerBoardPins, plantedVisionFault, 1,
         {ledgerOK, QStringLiteral("FAILED: planted vision pin fault")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so that every case counts from zero.
        int renders = 0;
        // Capture starts just before the run and ends in GetCapturedStdout, so each case sees its
        // own lines only.
        testing::internal::CaptureStdout();
        const int status = CommandLine::selfTestInOrder({c.ledgerPins, c.visionPins, [&renders] {
                                                             ++renders;
                                                             SelfTest::print(QStringLiteral("end-to-end ran"));
                                                             return 0;
                                                         }});
        // The output ends in a newline, and skipping empty parts drops the empty string that the
        // split would leave after it.
        const QStringList lines =
            QString::fromStdString(testing::internal::GetCapturedStdout()).split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(status, c.expectedStatus);
        EXPECT_EQ(lines, c.expectedLines) << lines.join('\n').toStdString();
        // With a failed vision pin the status is 1, the ledger's OK line comes before the FAILED
        // line, and the count must stay 0.
        EXPECT_EQ(renders, c.expectedStatus == 0 ? 1 : 0);
    }
}
