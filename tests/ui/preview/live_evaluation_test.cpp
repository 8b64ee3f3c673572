/*
 * Drives the evaluator that works out a footprint away from the GUI thread while entries keep
 * changing. A request returns a serial number at once, and the result comes later through a signal
 * carrying the same serial, so the tests wait with qWaitFor, which keeps the event loop turning.
 * Holding the evaluator stops a finished result short of delivery, which lets a test act at
 * exactly that moment and then release it. The checks are that findings and failures arrive, that
 * a newer request displaces an older one, and that destruction in mid-work returns and delivers
 * nothing more.
 */
#include "common/watchdog.h"
#include "core/record/job.h"
#include "ui/preview/live_evaluation.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace ferrolay;
using namespace ferrolay::ui;

namespace {

// A grid of 1000 by 420 at a pitch of 50 mils with 20 mil pads. It is slow enough to evaluate that
// the waits for it allow 60 seconds.
Job largestGrid()
{
    Job j;
    j.family = Family::Bga;
    j.turned = true;
    j.entries.Text2 = "1000";
    j.entries.Text3 = "420";
    j.entries.Text5 = "50";
    j.entries.Text6 = "20";
    return j;
}

class LiveEvaluationTest : public ::testing::Test {
protected:
    LiveEvaluationTest()
    {
        // Connected before a test can make a request, so no result is missed. The signal passes a
        // reference, and push_back keeps a copy that outlives the call.
        QObject::connect(&live, &LiveEvaluation::evaluated,
                         [this](const LiveResult& r) { results.push_back(r); });
    }

    LiveEvaluation live;
    std::vector<LiveResult> results;
};

} // namespace

TEST_F(LiveEvaluationTest, DeliversTheRunAndItsFindings)
{
    Job j;
    // The comma ends the number, so the pitch is read as 0 and the pads of a row fall on one
    // another. That gives both findings below: the ignored text first, then the short.
    j.entries.Text5 = "0,5";
    const auto serial = live.request(stateFor(j), j.entries);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.empty(); }, 10000));
    ASSERT_EQ(results.size(), 1u);
    const LiveResult& r = results[0];
    EXPECT_EQ(r.serial, serial);
    ASSERT_NE(r.drawing, nullptr);
    EXPECT_EQ(r.drawing->pads.size(), 24u);
    ASSERT_GE(r.findings.size(), 2u);
    EXPECT_EQ(r.findings[0].message,
              "Passo  C: \"0,5\" foi lido como 0; o texto \",5\" depois do número foi ignorado.");
    EXPECT_EQ(r.findings[1].kind, CheckKind::Short);
}

TEST_F(LiveEvaluationTest, AFailedRunIsDeliveredAsAFailure)
{
    Job j;
    // Too many pins to evaluate: the result still arrives, with a null drawing and a message
    // naming the entry at fault.
    j.entries.Text2 = "40000";
    live.request(stateFor(j), j.entries);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.empty(); }, 10000));
    EXPECT_EQ(results[0].drawing, nullptr);
    EXPECT_NE(results[0].failure.find("No. Pinos"), std::string::npos) << results[0].failure;
}

TEST_F(LiveEvaluationTest, AnEntryChangeIsHandledWhileTheLargestGridIsHeldAndTheLaterResultWins)
{
    // The hold has to come before the request, or the result could be delivered before the test
    // looks for it.
    live.hold();
    const Job big = largestGrid();
    const auto first = live.request(stateFor(big), big.entries);
    // The evaluation of the largest grid is done and waits to be delivered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return live.heldSerial() == first; }, 60000));

    // Meanwhile the GUI thread goes on: its events run and a new entry
    // change is taken at once.
    bool tick = false;
    // A zero timer fires only when the event loop runs, so the tick shows that the GUI thread is
    // not blocked by the held result.
    QTimer::singleShot(0, [&] { tick = true; });
    QTest::qWait(20);
    EXPECT_TRUE(tick);
    Job small;
    small.entries.Text2 = "48";
    const auto second = live.request(stateFor(small), small.entries);
    EXPECT_GT(second, first);
    // The new request neither replaces nor frees the held result; both facts are settled only at
    // the release.
    EXPECT_EQ(live.heldSerial(), first);
    EXPECT_TRUE(results.empty());

    live.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.empty(); }, 10000));
    QTest::qWait(50); // the stale grid, had it been delivered, would be here by now
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].serial, second);
    ASSERT_NE(results[0].drawing, nullptr);
    EXPECT_EQ(results[0].drawing->pads.size(), 48u);
}

TEST_F(LiveEvaluationTest, OnlyTheLastOfManyQuickChangesIsAnswered)
{
    Job j;
    std::uint64_t last = 0;
    // Twenty requests, for 2 to 40 pins, are made without returning to the event loop, so the last
    // one stands for 40 pads.
    for (int n = 2; n <= 40; n += 2) {
        j.entries.Text2 = std::to_string(n);
        last = live.request(stateFor(j), j.entries);
    }
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !results.empty() && results.back().serial == last; }, 10000));
    EXPECT_EQ(results.back().drawing->pads.size(), 40u);
    for (const LiveResult& r : results)
        EXPECT_EQ(r.serial, last) << "an older request was answered after the last was made";
}

// Going away while the largest grid is evaluated, or while its result
// waits to be delivered: the destruction ends the worker and comes back,
// and nothing arrives afterwards.
class LiveEvaluationGoesAway : public ::testing::TestWithParam<bool> {};

// With true, the evaluation has finished and its result is held when the object goes; with false,
// destruction follows straight after the request.
TEST_P(LiveEvaluationGoesAway, WhileTheLargestGridIsUnderWay)
{
    const bool held = GetParam();
    auto live = std::make_unique<LiveEvaluation>();
    int delivered = 0;
    // As the receiver, this object ties the lambda to the test's thread: a signal emitted from
    // another thread is queued here and counted only when events run.
    QObject context;
    QObject::connect(live.get(), &LiveEvaluation::evaluated, &context,
                     [&](const LiveResult&) { ++delivered; });
    if (held)
        live->hold();
    const Job big = largestGrid();
    const auto serial = live->request(stateFor(big), big.entries);
    if (held) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return live->heldSerial() == serial; }, 60000));
    }

    // Armed only now, so the 30 seconds cover the destruction and not the evaluation before it. A
    // destructor that hangs would otherwise block the test for good.
    test::Watchdog watchdog(std::chrono::seconds(30),
                            test::failTheRun("the live evaluation's destruction"));
    live.reset();
    EXPECT_TRUE(watchdog.disarm());
    QTest::qWait(50); // a result queued before the end would arrive here
    EXPECT_EQ(delivered, 0);
}

INSTANTIATE_TEST_SUITE_P(States, LiveEvaluationGoesAway, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Held" : "Running"; });
