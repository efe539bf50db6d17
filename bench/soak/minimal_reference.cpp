// The least a Qt 6 program can do to show the window's photograph: a fixed 1015 x 753 window
// that paints the decoded background picture unscaled from x = -8, as the real window places
// it, and nothing else. It is the yardstick for the program's start-up time and memory.
//
//   minimal_reference   (no arguments; prints nothing)
#include "TJPEGImage.h"
#include "assets.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class PhotoWindow : public QWidget {
public:
    explicit PhotoWindow(const QImage &photo) : photo_(photo)
    {
        setWindowTitle(QStringLiteral("Lumaspruce minimal reference"));
        setFixedSize(1015, 753);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Qt clips the painter to the damaged region itself.
        QPainter painter(this);
        painter.drawImage(QPoint(-8, 0), photo_);
    }

private:
    const QImage &photo_;
};

} // namespace

int main(int, char **argv)
{
    int argc = 1;
    char *args[] = {argv[0], nullptr};
    QApplication application(argc, args);

    TJPEGImage photograph;
    photograph.LoadFromMemory(kBackgroundJpeg, kBackgroundJpegSize, QStringLiteral("background"));
    PhotoWindow window(photograph.Bitmap());
    window.show();
    return application.exec();
}
