// SPDX-FileCopyrightText: 2026 The Lumaspruce developers
// SPDX-License-Identifier: MIT
//
// The backend for every system Qt runs on, and for runs that ask for it: it uses Qt and the C++
// library alone, and leaves to Qt what the other backends do past it.
#include "Backends.h"
#include "Platform.h"

#include <QByteArray>
#include <QImage>

namespace {

class GenericPlatform final : public Platform {
public:
    const char *name() const override { return "generic"; }

    std::unique_ptr<WindowWriter> windowWriter(QWidget *) override { return nullptr; }

    void prepareFreshPaintMemory(const QImage &) override { }

    bool windowDestroyedOutside(QWidget *, const QByteArray &, void *) override { return false; }

    bool frameChanged(QWidget *, const QByteArray &, void *) override { return false; }

    void hideUntilPainted(QWidget *, const std::function<void(QImage &)> &) override { }
    void windowPainted(QWidget *) override { }
    void prepareStillPicture(const QSize &) override { }

    std::shared_future<void> readFontConfigurationAhead() override { return {}; }

    std::future<void> connectSessionBusAhead() override { return {}; }

    void prepareCleanEnd() override { }

    void cleanEnd() override { }

    // The signals keep their own effect, as in any program of Qt's.
    void holdEndSignals() override { }

    void endOnSignals(QObject *, std::function<void()>) override { }
    void prepareConnectionEnd() override { }

    std::unique_ptr<HeldErrorOutput> holdErrorOutput() override { return nullptr; }

    QByteArray cannotDraw() override { return {}; }

    void onConnectionLost(void (*)()) override { }

    QImage newPicturePixels(int width, int height) override { return QImage(width, height, QImage::Format_RGB32); }
};

} // namespace

Platform &genericPlatform()
{
    static GenericPlatform generic;
    return generic;
}
