// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT

#pragma once

#include "TClosure.h"
#include "TColor.h"
#include "TFont.h"
#include "TTypes.h"

#include <cstddef>
#include <utility>
#include <vector>

class TAccessibleNode;
class TForm;
class TGraphicControl;
class TTimer;

/// The buttons of a window's title bar besides its close box, as on the desktop; the page's
/// window has no title bar and keeps them for what they say.
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };

// Something of a form's, which the form owns and deletes: a control, a timer, a node for
// assistive technology. The page has one clock, which it passes along with every event; what
// wants to be woken at a time of that clock says when (due), and the form wakes it (wakeUp).
class TComponent {
public:
    TComponent(TForm *owner, TString name);
    virtual ~TComponent() = default;
    TComponent(const TComponent &) = delete;
    TComponent &operator=(const TComponent &) = delete;

    const TString &Name() const { return name_; }
    TForm *form() const { return form_; }

    virtual TGraphicControl *asGraphicControl() { return nullptr; }
    virtual const TTimer *asTimer() const { return nullptr; }

    /// When the component wants the page to wake it next, in the page's clock, or -1.
    virtual double due() const { return -1.0; }
    /// The page woke the form at `now`; true when the component did something.
    virtual bool wakeUp(double now)
    {
        (void)now;
        return false;
    }

private:
    TForm *form_;
    TString name_;
};

// A control drawn by the page's markup at its box: the photograph, a lamp, a picture button, a
// caption.
class TGraphicControl : public TComponent {
public:
    TGraphicControl(TForm *owner, TString name, const TRect &bounds)
        : TComponent(owner, std::move(name)), bounds_(bounds)
    {
    }

    const TRect &BoundsRect() const { return bounds_; }
    TGraphicControl *asGraphicControl() override { return this; }

    TCursor Cursor = crDefault;
    TString AccessibleName;
    TAccessibleNode *AccessibleParent = nullptr;
    virtual TString accessibleText() const { return AccessibleName; }
    /// The accessible text as the page's markup shows it: the one the control was made with,
    /// until the status line that sums it up tells assistive technology of its change.
    const TString &toldText()
    {
        holdText();
        return told_;
    }
    /// Keeps the accessible text the markup shows from now until the text is next told.
    void holdText()
    {
        if (!held_)
            told_ = accessibleText();
        held_ = true;
    }
    /// Tells assistive technology of the accessible text, if it is not the one last told.
    void AnnounceName()
    {
        holdText();
        TString text = accessibleText();
        if (text == told_)
            return;
        told_ = std::move(text);
        notifyTold();
    }
    /// The fill as assistive technology hears it ("green"), for a control that has one.
    virtual const char *ColourName() const { return nullptr; }
    virtual bool isButton() const { return false; }
    /// A click of the control (a press and release on it, or a key that presses a button).
    virtual void click() { }

private:
    void notifyTold();

    TRect bounds_;
    TString told_;
    bool held_ = false;
};

// A control that is one of the page's own inputs (the slider, the mode group's radio buttons).
class TWinControl : public TComponent {
public:
    TWinControl(TForm *owner, TString name, const TRect &bounds) : TComponent(owner, std::move(name)), bounds_(bounds)
    {
    }

    const TRect &BoundsRect() const { return bounds_; }
    void SetAccessibleName(const TString &name) { accessibleName_ = name; }
    const TString &AccessibleName() const { return accessibleName_; }

private:
    TRect bounds_;
    TString accessibleName_;
};

// The page's window. The page's script delivers its events here with the page's clock
// (performance.now(), in milliseconds): the first activation, clicks, wake-ups; it shows what
// the form's controls then hold.
class TForm {
public:
    TForm() = default;
    virtual ~TForm()
    {
        for (auto it = components_.rbegin(); it != components_.rend(); ++it)
            delete *it;
    }
    TForm(const TForm &) = delete;
    TForm &operator=(const TForm &) = delete;

    /// Runs when the page is first activated; never again.
    TClosure<void()> OnActivate;
    TColor Color = clBtnFace;

    void SetName(const TString &name) { name_ = name; }
    const TString &Name() const { return name_; }
    /// The page's window is never minimised: it is drawn whenever it is shown.
    bool Obscured() const { return false; }
    void setCaption(const TString &caption) { caption_ = caption; }
    const TString &Caption() const { return caption_; }
    void setClientSize(int width, int height)
    {
        clientWidth_ = width;
        clientHeight_ = height;
    }
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    void setFramePosition(const TPoint &position) { (void)position; } // the page centres the window
    void SetBorderIcons(unsigned icons) { borderIcons_ = icons; }
    unsigned BorderIcons() const { return borderIcons_; }
    void SetFont(const TFont &font) { font_ = font; }
    const TFont &Font() const { return font_; }
    /// The input that has the keyboard focus as the page opens.
    void SetActiveControl(TWinControl *control) { activeControl_ = control; }
    TWinControl *ActiveControl() const { return activeControl_; }

    /// Everything the form owns, oldest first; the graphic controls among them lie bottom to top.
    const std::vector<TComponent *> &components() const { return components_; }
    void insertComponent(TComponent *component) { components_.push_back(component); }

    /// The page's clock at the event being handled.
    double Now() const { return now_; }

    /// The page was activated (loaded with the focus, or focused later): OnActivate, the
    /// first time only.
    void Activate(double now)
    {
        now_ = now;
        if (activated_)
            return;
        activated_ = true;
        if (OnActivate)
            OnActivate();
    }
    bool Activated() const { return activated_; }

    /// A click on a control, the `count`-th in a row as the browser counts them (0 for a key
    /// that presses a button). The second click of a double-click is the double-click, not a
    /// new click: the first press and release already ran the control's click.
    void Click(TGraphicControl *control, int count, double now)
    {
        now_ = now;
        if (count > 0 && count % 2 == 0)
            return;
        control->click();
    }

    /// When the page should next wake the form, or -1 for never.
    double Due() const
    {
        double first = -1.0;
        for (const TComponent *component : components_) {
            const double due = component->due();
            if (due >= 0 && (first < 0 || due < first))
                first = due;
        }
        return first;
    }

    /// The page's wake-up: each component whose time has come acts. True when any did.
    bool WakeUp(double now)
    {
        now_ = now;
        bool acted = false;
        for (std::size_t i = 0; i < components_.size(); ++i)
            acted = components_[i]->wakeUp(now) || acted;
        return acted;
    }

    /// What the page's live region says, and how often it has been set (the same text said
    /// twice is said again).
    void Announce(const TString &text)
    {
        announcement_ = text;
        ++announcements_;
    }
    const TString &Announcement() const { return announcement_; }
    unsigned Announcements() const { return announcements_; }
    /// How often a control's accessible text has been told anew (TGraphicControl::toldText).
    unsigned NamesTold() const { return namesTold_; }
    void nameTold() { ++namesTold_; }

private:
    std::vector<TComponent *> components_;
    TString name_;
    TString caption_;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    unsigned borderIcons_ = biSystemMenu;
    TFont font_;
    TWinControl *activeControl_ = nullptr;
    double now_ = 0.0;
    bool activated_ = false;
    TString announcement_;
    unsigned announcements_ = 0;
    unsigned namesTold_ = 0;
};

inline TComponent::TComponent(TForm *owner, TString name) : form_(owner), name_(std::move(name))
{
    owner->insertComponent(this);
}

inline void TGraphicControl::notifyTold()
{
    form()->nameTold();
}
