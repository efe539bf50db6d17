// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

// What the page's live region says of TForm1's lamps (its status line's node on the page's
// toolkit): a command at once with its changes, a run as it starts, its steps summed up at
// most once a second, its end at once and as the end of the run; and the lamps' names, which
// stay as they were during a run.

#include "TFormAccessible.h"
#include "TImage.h"
#include "TShape.h"
#include "TTimer.h"
#include "TTrackBar.h"
#include "Unit1.h"
#include "case_names.h"
#include "program_state.h"

#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace {

// Plays page events on a fresh TForm1 and checks what the form would have the page's live region
// say, how many announcements it has made and when the next summary is due. The events of a case
// go through the form's own Click, Activate and WakeUp, with the time passed in, so nothing waits
// on a real clock. A second group of tests compares the lamp names last told to the markup with
// the names the lamps have now, during a run and after it ends. Each test builds its own form on
// the program state of ProgramStateTest.
struct Event {
    enum Kind { Activate, Generate, Next, Automatically, Stop, Tick, FastSlider } kind;
    double at = 0; // the page's clock; a Tick comes when the run timer is due
};

// The expectations hold after the last event only: `said` is matched against the latest
// announcement, while the texts before it are covered just by the count in `announcements`.
// `summaryDue` is a time on the page's clock, not a delay.
struct AnnouncementCase {
    const char *name;
    std::vector<Event> events;
    const char *said; // a regular expression; {counts} stands for "47 green, 53 red" as the lamps are
    unsigned announcements;
    double summaryDue; // -1: none pending
};

void PrintTo(const AnnouncementCase &c, std::ostream *os)
{
    *os << c.name;
}

using E = Event;
const char *const kSteps = R"(\d+ lamp changes?; \{counts\}\.)";

// A run started at 0 with the slider at its initial position ticks at 200, 400, 600, 800 and 1000.
// Four ticks therefore leave the summary pending for 1000, and the fifth brings it, counting five
// steps: the command that started the run is not one of them. A form's first generation changes
// all 100 lamps because they start white.
const AnnouncementCase kAnnouncementCases[] = {
    {"the first activation says the new network", {{E::Activate}}, R"(New network: \{counts\}\.)", 1, -1},
    {"Generate says that every lamp changed from white",
     {{E::Generate}},
     R"(Generate: 100 lamp changes; \{counts\}\.)",
     1,
     -1},
    {"Next says its changes", {{E::Activate}, {E::Next, 10}}, R"(Next: \d+ lamp changes?; \{counts\}\.)", 2, -1},
    {"Stop while stopped says so alone", {{E::Stop}}, R"(Stopped\.)", 1, -1},
    {"a run is said as it starts, with its interval",
     {{E::Automatically}},
     R"(Running, a step every 200 ms; 100 lamp changes; \{counts\}\.)",
     1,
     -1},
    {"a run's steps are not summed up within a second of its start",
     {{E::Automatically}, {E::Tick}, {E::Tick}, {E::Tick}, {E::Tick}},
     R"(Running, a step every 200 ms; .*)",
     1,
     1000},
    {"a run's steps are summed up a second after its start",
     {{E::Automatically}, {E::Tick}, {E::Tick}, {E::Tick}, {E::Tick}, {E::Tick}},
     R"(5 steps, \d+ lamp changes?; \{counts\}\.)",
     2,
     -1},
    {"the next summary comes a second after the last",
     {{E::FastSlider}, {E::Automatically}, {E::Tick}, {E::Tick}},
     R"(Running, a step every 20 ms; .*)",
     1,
     1000},
    {"a click while running is a step of the run",
     {{E::Automatically}, {E::Automatically, 50}},
     R"(Running, a step every 200 ms; .*)",
     1,
     1000},
    {"Stop during a run says the run stopped with the lamps and drops the summary",
     {{E::Automatically}, {E::Tick}, {E::Stop, 250}},
     R"(Run stopped\. \{counts\}\.)",
     2,
     -1},
    {"Generate during a run says the run stopped, its changes, and drops the summary",
     {{E::Automatically}, {E::Tick}, {E::Generate, 250}},
     R"(Run stopped\. Generate: \d+ lamp changes?; \{counts\}\.)",
     2,
     -1},
    {"Next during a run says the run stopped and its changes",
     {{E::Automatically}, {E::Tick}, {E::Next, 250}},
     R"(Run stopped\. Next: \d+ lamp changes?; \{counts\}\.)",
     2,
     -1},
    {"the run's end is said once: a command after it says itself alone",
     {{E::Automatically}, {E::Tick}, {E::Stop, 250}, {E::Generate, 300}},
     R"(Generate: \d+ lamp changes?; \{counts\}\.)",
     3,
     -1},
    {"Stop after a summary still says the run stopped",
     {{E::Automatically}, {E::Tick}, {E::Tick}, {E::Tick}, {E::Tick}, {E::Tick}, {E::Stop, 1001}},
     R"(Run stopped\. \{counts\}\.)",
     3,
     -1},
};

// GetParam() works only in the TEST_P below; the TEST_F on the same fixture has no parameter and
// must not ask for one.
class Announcements : public ProgramStateTest, public ::testing::WithParamInterface<AnnouncementCase> { };

TEST_P(Announcements, SayCommandsAtOnceAndSumUpARunOnceASecond)
{
    const AnnouncementCase &c = GetParam();
    TForm1 form;
    for (const Event &e : c.events) {
        switch (e.kind) {
        case E::Activate: form.Activate(e.at); break;
        case E::Generate: form.Click(form.Image2, 1, e.at); break;
        case E::Next: form.Click(form.Image3, 1, e.at); break;
        case E::Automatically: form.Click(form.Image4, 1, e.at); break;
        case E::Stop: form.Click(form.Image5, 1, e.at); break;
        // A tick ignores `at` and takes its time from the timer, so the timer has to be on: a
        // stopped one reports -1 as its due time.
        case E::Tick:
            ASSERT_TRUE(form.Timer1->Enabled());
            form.WakeUp(form.Timer1->due());
            break;
        case E::FastSlider: form.TrackBar1->SetPosition(1); break;
        }
    }
    // Whatever is not lime counts as red here, even a lamp still white, so a case that ends before
    // the first generation must not use {counts}.
    int green = 0;
    for (const TShape *shape : form.Shapes)
        green += shape->BrushColor() == clLime ? 1 : 0;
    std::string said = c.said;
    const std::string counts = std::to_string(green) + " green, " + std::to_string(NeuronCount - green) + " red";
    // The pattern looks for the placeholder with its backslashes, since the table's texts are
    // already regular expressions with the braces escaped. The replacement has to come before the
    // text is compiled as a pattern.
    said = std::regex_replace(said, std::regex(R"(\\\{counts\\\})"), counts);
    // regex_match needs the whole announcement to fit, so extra words before or after the expected
    // text fail the case.
    EXPECT_TRUE(std::regex_match(form.Announcement(), std::regex(said))) << form.Announcement();
    EXPECT_EQ(form.Announcements(), c.announcements);
    EXPECT_EQ(form.LampSummary->due(), c.summaryDue);
}

INSTANTIATE_TEST_SUITE_P(Cases, Announcements, ::testing::ValuesIn(kAnnouncementCases),
                         [](const auto &info) { return caseName(info.param.name); });

// After a summary the next one waits a second from it, however soon the next step comes.
TEST_F(Announcements, ComeAtMostOnceASecond)
{
    TForm1 form;
    form.TrackBar1->SetPosition(1);
    form.Click(form.Image4, 1, 0);
    // The first announcement is the start of the run, the second its first summary. At 20 ms a
    // step, that summary comes at 1000.
    while (form.Announcements() < 2)
        form.WakeUp(form.Due());
    EXPECT_EQ(form.Timer1->Interval(), 20);
    EXPECT_EQ(form.LampSummary->due(), -1.0) << "the summary took in every step so far";
    // The next step comes at 1020, yet its summary is due at 2000: the second is counted from the
    // last summary, not from the step.
    form.WakeUp(form.Timer1->due());
    EXPECT_EQ(form.LampSummary->due(), 2000.0);
}

// The lamps' names as the page's markup shows them (toldText): told by a command and at the
// first showing, held through a run's steps, told again as the run ends, however it ends.
struct NamesCase {
    const char *name;
    // The command that ends the run; the test's switch treats any kind other than Stop and
    // Generate as Next.
    Event::Kind end;
};

void PrintTo(const NamesCase &c, std::ostream *os)
{
    *os << c.name;
}

const NamesCase kNamesCases[] = {
    {"Stop", E::Stop},
    {"Generate", E::Generate},
    {"Next", E::Next},
};

class LampNames : public ProgramStateTest, public ::testing::WithParamInterface<NamesCase> { };

// The names as last told to the markup, in the order of Shapes, so that two lists compare lamp by
// lamp.
std::vector<std::string> toldTexts(TForm1 &form)
{
    std::vector<std::string> texts;
    for (TShape *shape : form.Shapes)
        texts.push_back(shape->toldText());
    return texts;
}

// The names that fit the lamps' present state, whether or not the markup has been told them.
std::vector<std::string> currentTexts(const TForm1 &form)
{
    std::vector<std::string> texts;
    for (const TShape *shape : form.Shapes)
        texts.push_back(shape->accessibleText());
    return texts;
}

TEST_P(LampNames, StayStillDuringARunAndFollowTheLampsAtItsEnd)
{
    TForm1 form;
    EXPECT_EQ(toldTexts(form), currentTexts(form)) << "the markup's names before anything happened";
    form.Activate(0);
    EXPECT_EQ(toldTexts(form), currentTexts(form)) << "the first network";
    form.TrackBar1->SetPosition(1);
    form.Click(form.Image4, 1, 10);
    const std::vector<std::string> atStart = toldTexts(form);
    // Taken after the click that starts the run, because that command tells the names itself; only
    // what the steps add should count.
    const unsigned toldAtStart = form.NamesTold();
    std::vector<std::string> seen = currentTexts(form);
    bool lampsChanged = false;
    // Sixty wake-ups at 20 ms carry the run past its first second, so the names must hold through
    // a summary as well as through plain steps.
    for (int tick = 0; tick < 60; ++tick) {
        form.WakeUp(form.Due());
        // Compares with the tick before and remembers any difference. Without a change in some
        // lamp, names that stay still would prove nothing.
        lampsChanged = lampsChanged || currentTexts(form) != seen;
        seen = currentTexts(form);
        ASSERT_EQ(toldTexts(form), atStart) << "tick " << tick;
    }
    EXPECT_TRUE(lampsChanged) << "the run changed no lamp: the case shows nothing";
    EXPECT_EQ(form.NamesTold(), toldAtStart);
    EXPECT_GE(form.Announcements(), 2U) << "the run was summed up meanwhile";
    // The ending command comes 5 ms after the last wake-up, well before the next step 20 ms after
    // it, so no further tick comes between.
    switch (GetParam().end) {
    case E::Stop: form.Click(form.Image5, 1, form.Now() + 5); break;
    case E::Generate: form.Click(form.Image2, 1, form.Now() + 5); break;
    default: form.Click(form.Image3, 1, form.Now() + 5); break;
    }
    EXPECT_EQ(toldTexts(form), currentTexts(form));
    // The count proves a new telling even if the lamps happen to be back at the colours they had
    // at the start.
    EXPECT_GT(form.NamesTold(), toldAtStart);
}

INSTANTIATE_TEST_SUITE_P(Ends, LampNames, ::testing::ValuesIn(kNamesCases),
                         [](const auto &info) { return caseName(info.param.name); });

} // namespace
