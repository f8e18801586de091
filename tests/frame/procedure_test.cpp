/*
 * Tests the error report wording and Procedure. Procedure runs numbered steps and catches an
 * exception thrown by any step. It reports that exception through the host's error channel with
 * the step's line number, and later steps still run.
 */
#include "frame/procedure.h"

#include <gtest/gtest.h>

#include "support/scripted_host.h"

namespace pv {
namespace {

TEST(ErrorReport, HasTheDescriptionTheLocationAndTheScreenshotRequest) {
    EXPECT_EQ(
        ErrorReportText(QStringLiteral("File not found"),
                        QStringLiteral("in Pagevox2021/08/31.Form1.Form_Load "), 146),
        QStringLiteral("File not found\r\nin Pagevox2021/08/31.Form1.Form_Load at line 146\r\r"
                       "Please email screenshot of this message to "
                       "support@pagevoice.example.org"));
    // The location ends in a blank, so ErrorReportText can append "at line" straight after it.
    EXPECT_EQ(FormLocation("Speak", "SaveToWAV"), "in Pagevox2021/08/31.Speak.SaveToWAV ");
}

TEST(Procedure, NumbersItsStepsAndGoesOnAfterAFailure) {
    test::ScriptedHost host;
    Procedure proc(host, FormLocation("Form1", "Form_Load"));
    QStringList ran;
    // Steps are numbered from 100 in twos, so a skipped line shifts later steps by two. step
    // returns false when its action throws.
    EXPECT_TRUE(proc.step([&] { ran << "100"; }));
    proc.skipLine();                                                                     // 102
    EXPECT_FALSE(proc.step([&] { throw AppError(QStringLiteral("File not found")); }));  // 104
    EXPECT_TRUE(proc.step([&] { ran << "106"; }));
    EXPECT_FALSE(proc.step([&] { throw std::runtime_error("boom"); }));  // 108

    EXPECT_EQ(ran, (QStringList{"100", "106"}));
    ASSERT_EQ(host.errors.size(), 2);
    EXPECT_TRUE(host.errors[0].startsWith(
        "File not found\r\nin Pagevox2021/08/31.Form1.Form_Load at line 104\r\r"));
    EXPECT_TRUE(host.errors[1].contains("at line 108"));
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST(Procedure, AFailureInsideACalledProcedureCarriesTheCallersNumber) {
    test::ScriptedHost host;
    Procedure outer(host, QStringLiteral("in X.Outer "));
    auto helperWithoutHandler = [] { throw AppError(QStringLiteral("Disk full")); };
    outer.step([] {});
    outer.step(helperWithoutHandler);
    ASSERT_EQ(host.errors.size(), 1);
    // A step's number counts only the calls on this Procedure, so the throwing second call is
    // numbered 102 whatever it calls inside.
    EXPECT_TRUE(host.errors[0].contains("in X.Outer at line 102"));
}

}  // namespace
}  // namespace pv
