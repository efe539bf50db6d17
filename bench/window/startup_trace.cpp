// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
//
// The program's start-up, as ui/main.cpp runs it, with a time stamp at each phase up to the
// first frame: where the time to the first frame goes. The window's code is untouched; its
// phases are read from the outside: the children's creation inside TForm1's constructor (the
// ChildAdded event each child sends the form as it is made) and the window system's phases
// of phase_stamps.h.
//
//   startup_trace [--quit]     (--quit: end right after the first frame, for profilers)
//
// Prints the phases when the program ends, as phase_stamps.h describes; startup_phases.sh
// runs it under first_frame_probe beside the phase build of minimal_reference.
#include "TApplication.h"
#include "TFormAccessible.h"
#include "TJPEGImage.h"
#include "Unit1.h"
#include "assets.h"
#include "phase_stamps.h"

#include <QApplication>
#include <QChildEvent>

#include <cstring>
#include <utility>
#include <vector>

namespace {

// The group a child of the form belongs to, by its name: the lamps as one, the picture
// buttons as one, the captions as one.
std::string groupOf(const QString &name)
{
    if (name.startsWith(QLatin1String("Shape")))
        return "lamps";
    if (name == QLatin1String("Image1"))
        return "photograph";
    if (name.startsWith(QLatin1String("Image")))
        return "picture buttons";
    if (name.startsWith(QLatin1String("Label")))
        return "captions";
    if (name.isEmpty())
        return "unnamed helpers";
    return name.toStdString();
}

// Records each child as it is added to a top-level widget under construction.
class ChildWatch : public QObject {
public:
    std::vector<std::pair<QObject *, phases::Stamp>> children;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded && watched->isWidgetType() && !watched->parent())
            children.push_back({static_cast<QChildEvent *>(event)->child(), {}});
        return false;
    }
};

// One stamp per run of children of one group, taken when the next group's first child is
// added (or the constructor returns): a child's time runs from its own ChildAdded to the
// next one. Work done in a constructor before its QObject base exists, such as a caption
// measuring its text, therefore counts to the child before it.
void stampChildren(const ChildWatch &watch, const phases::Stamp &constructed)
{
    if (watch.children.empty())
        return;
    phases::Stamp first = watch.children.front().second;
    first.phase = "form: window before its children";
    phases::stamps().push_back(first);
    for (std::size_t i = 0; i < watch.children.size(); ++i) {
        const std::string group = groupOf(watch.children[i].first->objectName());
        const bool last = i + 1 == watch.children.size();
        if (!last && groupOf(watch.children[i + 1].first->objectName()) == group)
            continue;
        phases::Stamp end = last ? constructed : watch.children[i + 1].second;
        end.phase = "form: " + group;
        phases::stamps().push_back(end);
    }
}

} // namespace

int main(int argc, char **argv)
{
    phases::stamp("main");
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    prepareApplication();
    // As the program does: the pictures decode while Qt connects to the display.
    TJPEGImage::DecodeEarly(kBackgroundJpeg, kBackgroundJpegSize);
    TJPEGImage::DecodeEarly(kButtonJpeg, kButtonJpegSize);
    QApplication application(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("Lumaspruce"));
    QApplication::setDesktopFileName(QStringLiteral("lumaspruce"));
    installAccessibility();
    phases::stamp("application object");

    ChildWatch childWatch;
    application.installEventFilter(&childWatch);
    TForm1 form;
    const phases::Stamp constructed;
    application.removeEventFilter(&childWatch);
    stampChildren(childWatch, constructed);

    phases::WindowWatch windowWatch;
    windowWatch.window = &form;
    windowWatch.quitAfterFrame = argc > 1 && std::strcmp(argv[1], "--quit") == 0;
    application.installEventFilter(&windowWatch);
    form.show();
    phases::stamp("shown");

    const int status = application.exec();
    phases::print();
    return status;
}
