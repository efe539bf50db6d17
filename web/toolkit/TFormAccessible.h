// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include "TAnnouncements.h"
#include "TClosure.h"
#include "TForm.h"
#include "TTimer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

/// What a TAccessibleNode is to assistive technology.
enum class TAccessibleRole { Group, StatusLine };

// Something of the form that only assistive technology hears: a group that holds graphic
// controls (those whose AccessibleParent it is), which the page's markup makes a group, or a
// status line that sums a group up.
//
// A status line that sums up a group (Group) also decides what the page's live region says as
// the group changes, through the four calls below, each of which runs the change it is given.
// A command is said at once with how many members it changed; a run is said as it starts, and
// its steps are then summed up at most once in kSummaryIntervalMs; its end is said at once, led
// by kRunStoppedText whichever command ended it. The members' accessible texts, which the page's
// markup shows, stay as they were during a run, as on the desktop: they are told anew by a
// command, at the first showing and at the run's end, never by its steps.
class TAccessibleNode : public TComponent {
public:
    TAccessibleNode(TForm *owner, TString name, TAccessibleRole role, TClosure<TString()> text)
        : TComponent(owner, std::move(name)), role_(role), text_(std::move(text))
    {
    }

    TString Text() const { return text_(); }
    TAccessibleRole Role() const { return role_; }
    /// The form's graphic controls that this node holds, bottom to top.
    std::vector<TGraphicControl *> members() const
    {
        std::vector<TGraphicControl *> found;
        for (TComponent *component : form()->components()) {
            TGraphicControl *control = component->asGraphicControl();
            if (control && control->AccessibleParent == this && !control->AccessibleName.empty())
                found.push_back(control);
        }
        return found;
    }

    /// The group this status line sums up.
    TAccessibleNode *Group = nullptr;
    static constexpr int kSummaryIntervalMs = 1000;

    /// A command the user gave, named `command` ("Generate").
    void Command(const TString &command, TClosure<void()> change)
    {
        const int changed = changes(change);
        const bool endedRun = running_;
        running_ = false;
        dropSummary();
        tellMembers();
        form()->Announce((endedRun ? TString(kRunStoppedText) + " " : TString()) + command + ": " +
                         changesText(changed) + "; " + counts() + ".");
    }

    /// A step of a run: its start, each tick, a click while it runs.
    void RunStep(TClosure<void()> change)
    {
        const int changed = changes(change);
        if (!running_) {
            running_ = true;
            dropSummary();
            lastSummary_ = form()->Now();
            form()->Announce("Running, a step every " + IntToStr(runInterval()) + " ms; " + changesText(changed) +
                             "; " + counts() + ".");
            return;
        }
        ++steps_;
        changes_ += changed;
        if (summaryAt_ < 0)
            summaryAt_ = std::max(form()->Now(), lastSummary_ + kSummaryIntervalMs);
    }

    /// The run's end.
    void Stop(TClosure<void()> change)
    {
        const bool wasRunning = running_;
        holdMembers();
        change();
        running_ = false;
        dropSummary();
        tellMembers();
        form()->Announce(wasRunning ? TString(kRunStoppedText) + " " + counts() + "." : TString("Stopped."));
    }

    /// What comes with the page as it is first activated.
    void FirstShown(TClosure<void()> change)
    {
        holdMembers();
        change();
        running_ = false;
        dropSummary();
        tellMembers();
        form()->Announce("New network: " + counts() + ".");
    }

    double due() const override { return summaryAt_; }
    bool wakeUp(double now) override
    {
        if (summaryAt_ < 0 || now < summaryAt_)
            return false;
        lastSummary_ = now;
        form()->Announce(IntToStr(steps_) + (steps_ == 1 ? " step, " : " steps, ") + changesText(changes_) + "; " +
                         counts() + ".");
        dropSummary();
        return true;
    }

private:
    // Runs the change; returns how many members it changed.
    int changes(TClosure<void()> change) const
    {
        const std::vector<TGraphicControl *> members = Group ? Group->members() : std::vector<TGraphicControl *>();
        std::vector<TString> before;
        before.reserve(members.size());
        for (TGraphicControl *member : members) {
            member->holdText();
            before.push_back(member->accessibleText());
        }
        change();
        int changed = 0;
        for (std::size_t k = 0; k < members.size(); ++k)
            changed += members[k]->accessibleText() != before[k] ? 1 : 0;
        return changed;
    }

    // The members keep the texts the markup shows through the change that comes next.
    void holdMembers() const
    {
        if (Group) {
            for (TGraphicControl *member : Group->members())
                member->holdText();
        }
    }

    void tellMembers() const
    {
        if (Group) {
            for (TGraphicControl *member : Group->members())
                member->AnnounceName();
        }
    }

    static TString changesText(int changed)
    {
        return IntToStr(changed) + (changed == 1 ? " lamp change" : " lamp changes");
    }

    // "47 green, 53 red": the group's members by their fill.
    TString counts() const
    {
        int green = 0;
        int all = 0;
        if (Group) {
            for (const TGraphicControl *member : Group->members()) {
                const char *colour = member->ColourName();
                green += colour && std::strcmp(colour, "green") == 0 ? 1 : 0;
                ++all;
            }
        }
        return IntToStr(green) + " green, " + IntToStr(all - green) + " red";
    }

    // The interval of the run: that of the form's first timer that is on.
    int runInterval() const
    {
        for (TComponent *component : form()->components()) {
            const TTimer *timer = component->asTimer();
            if (timer && timer->Enabled())
                return timer->Interval();
        }
        return 0;
    }

    void dropSummary()
    {
        summaryAt_ = -1.0;
        steps_ = 0;
        changes_ = 0;
    }

    TAccessibleRole role_;
    TClosure<TString()> text_;
    bool running_ = false;
    double lastSummary_ = -std::numeric_limits<double>::infinity();
    double summaryAt_ = -1.0; // when the run's steps since the last summary are summed up
    int steps_ = 0;
    int changes_ = 0;
};
