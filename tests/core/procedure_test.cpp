/*
 * Tests error reports and Procedure, which runs numbered steps and hands each exception to the
 * host instead of letting it escape. A report joins the description, the location text with its
 * number, and a screenshot request. step returns false on failure and later steps still run. The
 * last failure is kept along with whether it may pass, and RunStopped is rethrown unreported.
 */
#include "core/procedure.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "core/stop_request.h"
#include "support/scripted_host.h"

namespace pv {
namespace {

TEST(ErrorReport, HasTheDescriptionTheLocationAndTheScreenshotRequest) {
    // The location text ends in a space, so "at line" follows it directly. CR LF comes after the
    // description, then two bare CRs before the request.
    EXPECT_EQ(
        ErrorReportText(QStringLiteral("File not found"),
                        QStringLiteral("in Pagevox2021/08/31.Form1.Form_Load "), 146),
        QStringLiteral("File not found\r\nin Pagevox2021/08/31.Form1.Form_Load at line 146\r\r"
                       "Please email screenshot of this message to "
                       "support@pagevoice.example.org"));
}

TEST(ErrorReport, LocationsKeepTheTextsUsersReport) {
    // These texts are compared exactly, so changing any of them changes what users see in reports.
    const std::pair<ReportLocation, const char*> cases[] = {
        {ReportLocation::StartUp, "in Pagevox2021/08/31.Form1.Form_Load "},
        {ReportLocation::StartConversion, "in Pagevox2021/08/31.Form1.PushButton2_Click "},
        {ReportLocation::ChangeRate, "in Pagevox2021/08/31.Form1.Slider2_Change "},
        {ReportLocation::ExplainNumberPause, "in Pagevox2021/08/31.Form2.PushButton5_Click "},
        {ReportLocation::SpeakToWav, "in Pagevox2021/08/31.Speak.SaveToWAV "},
        {ReportLocation::ScanSubfolders,
         "in TessaryTitle2021/08/31.AddFolder.GetSubDirectories2016 "},
        {ReportLocation::CheckAllReadable,
         "in Pagevox2021/08/31.Check.CheckEntireListViewForReadableDjVusAndMsgBoxIfNotReadable "},
    };
    for (const auto& [location, text] : cases) {
        EXPECT_EQ(LocationText(location), QString::fromLatin1(text));
    }
}

TEST(ErrorReport, EveryLocationHasItsText) {
    // Walks every enumerator from 0 to ChooseTextOptions and requires a real text for each one.
    for (int k = 0; k <= static_cast<int>(ReportLocation::ChooseTextOptions); ++k) {
        const QString text = LocationText(static_cast<ReportLocation>(k));
        EXPECT_TRUE(text.startsWith("in ") && text.endsWith(' ') && !text.contains("Unknown"))
            << k << " " << text.toStdString();
    }
}

TEST(Procedure, NumbersItsStepsAndGoesOnAfterAFailure) {
    test::ScriptedHost host;
    // Steps are numbered from 100 in steps of two, and skipLine advances the number without
    // running anything. That is why the failing step below reports 104.
    Procedure proc(host, ReportLocation::StartUp);
    QStringList ran;
    EXPECT_TRUE(proc.step([&] { ran << "100"; }));
    proc.skipLine();                                                                     // 102
    EXPECT_FALSE(proc.step([&] { throw AppError(QStringLiteral("File not found")); }));  // 104
    EXPECT_TRUE(proc.step([&] { ran << "106"; }));
    // An exception that is not an AppError is reported too, under the next number, 108.
    EXPECT_FALSE(proc.step([&] { throw std::runtime_error("boom"); }));  // 108

    EXPECT_EQ(ran, (QStringList{"100", "106"}));
    ASSERT_EQ(host.errors.size(), 2);
    EXPECT_TRUE(host.errors[0].startsWith(
        "File not found\r\nin Pagevox2021/08/31.Form1.Form_Load at line 104\r\r"));
    EXPECT_TRUE(host.errors[1].contains("at line 108"));
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST(Procedure, AFailureInsideACalledFunctionCarriesTheCallersNumber) {
    test::ScriptedHost host;
    // The report carries this Procedure's location and the number of the failing step, 102, even
    // though the throw comes from a helper with no Procedure of its own.
    Procedure outer(host, ReportLocation::ClearList);
    auto helperWithoutGuard = [] { throw AppError(QStringLiteral("Disk full")); };
    outer.step([] {});
    outer.step(helperWithoutGuard);
    ASSERT_EQ(host.errors.size(), 1);
    EXPECT_TRUE(host.errors[0].contains("Form1.PushButton3_Click at line 102"));
}

TEST(Procedure, KeepsTheLastFailureWithWhoseFaultItIs) {
    struct Case {
        const char* why;
        std::function<void()> statement;
        Failure kept;
    };
    // An AppError made from words alone is the document's fault. One made from a passing Failure
    // keeps that Failure. Any other exception becomes a passing failure with its what() text.
    const Case cases[] = {
        {"the document's own", [] { throw AppError(QStringLiteral("no text")); },
         Failure::ofDocument(QStringLiteral("no text"))},
        {"a full disk", [] { throw AppError(Failure::passing(QStringLiteral("disk full"))); },
         Failure::passing(QStringLiteral("disk full"))},
        {"anything else thrown: the machine's", [] { throw std::runtime_error("out of memory"); },
         Failure::passing(QStringLiteral("out of memory"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        test::ScriptedHost host;
        Procedure proc(host, ReportLocation::StartConversion);
        EXPECT_FALSE(proc.step(c.statement));
        EXPECT_TRUE(proc.step([] {}));  // a step that works keeps the failure before it
        EXPECT_EQ(proc.lastFailure(), c.kept);
    }
}

TEST(Result, HoldsTheValueOrTheFailureThatKeptItFromBeingMade) {
    const Result<int> pages = 12;
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages.value(), 12);
    // A Result built from a Failure tests false and exposes that Failure.
    const Result<int> none = Failure::passing(QStringLiteral("the extractor stalled"));
    ASSERT_FALSE(none);
    EXPECT_TRUE(none.failure().mayPass());
    EXPECT_EQ(none.failure().words, QStringLiteral("the extractor stalled"));
    Outcome done = Succeeded();
    EXPECT_TRUE(done);
    // An Outcome can be reassigned from success to a document failure, which may not pass.
    done = Failure::ofDocument(QStringLiteral("no page in the range"));
    EXPECT_FALSE(done.failure().mayPass());
}

TEST(Procedure, AStopPassesThroughUnreported) {
    test::ScriptedHost host;
    Procedure proc(host, ReportLocation::StartConversion);
    // RunStopped must leave step as an exception so that a stop ends the run; no error is shown
    // for it.
    EXPECT_THROW(proc.step([] { throw RunStopped{}; }), RunStopped);
    EXPECT_TRUE(host.errors.isEmpty());
}

}  // namespace
}  // namespace pv
