#include "Unit1.h"

#include "LampLayout.h"
#include "TFont.h"
#include "TImage.h"
#include "TLabel.h"
#include "TRadioGroup.h"
#include "TShape.h"
#include "TTimer.h"
#include "TTrackBar.h"
#include "assets.h"

namespace {

struct ButtonSpec {
    int left;
    bool stretch;
    const char *caption;
    int captionLeft;
};

// The picture buttons Image2..Image5 along the top edge, each with its caption Label1..Label4.
constexpr ButtonSpec kButtons[4] = {
    {8, true, "Generate", 0},
    {80, false, "Next", 88},
    {152, false, "Automatically", 128},
    {224, false, "Stop", 232},
};
constexpr int kButtonTop = 8;
constexpr int kButtonSide = 49;
constexpr int kCaptionTop = 64;

} // namespace

TColor LampColour(std::int32_t state)
{
    return state == 1 ? clLime : clRed;
}

TForm1::TForm1(QWidget *parent) : TForm(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setCaption(QStringLiteral("Lumaspruce"));
    setClientSize(1015, 753);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    move(0, 1);
    setFont(makeFont(QStringLiteral("MS Sans Serif"), -11));

    background_.LoadFromMemory(kBackgroundJpeg, kBackgroundJpegSize, QStringLiteral("background"));
    buttonIcon_.LoadFromMemory(kButtonJpeg, kButtonJpegSize, QStringLiteral("button"));

    Image1 = new TImage(this, QStringLiteral("Image1"), QRect(-8, 0, 1025, 753), &background_);

    static_assert(lumaspruce::kLamps.size() == NeuronCount);
    for (const auto &lamp : lumaspruce::kLamps) {
        Shapes[lamp.number - 1] = new TShape(this, QStringLiteral("Shape%1").arg(lamp.number),
                                             QRect(lamp.left, lamp.top, lamp.width, lamp.height));
        Shapes[lamp.number - 1]->AccessibleName = QStringLiteral("Lamp %1").arg(lamp.number);
    }

    TImage *buttons[4];
    for (int b = 0; b < 4; ++b) {
        buttons[b] = new TImage(this, QStringLiteral("Image%1").arg(b + 2),
                                QRect(kButtons[b].left, kButtonTop, kButtonSide, kButtonSide), &buttonIcon_,
                                kButtons[b].stretch);
        buttons[b]->Cursor = crHandPoint;
        buttons[b]->AccessibleName = QString::fromLatin1(kButtons[b].caption);
    }
    std::tie(Image2, Image3, Image4, Image5) = std::tie(buttons[0], buttons[1], buttons[2], buttons[3]);

    const QFont captionFont = makeFont(QStringLiteral("MS Sans Serif"), -13, true);
    TLabel *captions[4];
    for (int b = 0; b < 4; ++b) {
        captions[b] =
            new TLabel(this, QStringLiteral("Label%1").arg(b + 1), QPoint(kButtons[b].captionLeft, kCaptionTop),
                       QString::fromLatin1(kButtons[b].caption), captionFont);
    }
    std::tie(Label1, Label2, Label3, Label4) = std::tie(captions[0], captions[1], captions[2], captions[3]);
    Label5 = new TLabel(this, QStringLiteral("Label5"), QPoint(792, 8), QStringLiteral("Speed of ILLUMINATION"),
                        captionFont);

    TrackBar1 = new TTrackBar(this, QStringLiteral("TrackBar1"), QRect(976, 0, 41, 193));
    TrackBar1->SetRange(1, 10);
    TrackBar1->SetPosition(10);
    TrackBar1->SetLineSize(0);
    TrackBar1->SetPageSize(2);
    TrackBar1->SetThumbLength(20);
    TrackBar1->SetSelection(1, 10);
    TrackBar1->setAccessibleName(Label5->Caption());

    RadioGroup1 = new TRadioGroup(
        this, QStringLiteral("RadioGroup1"), QRect(136, 80, 81, 57), clGray,
        {{QStringLiteral("Hopefield"), QRect(8, 14, 71, 19)}, {QStringLiteral("Random"), QRect(8, 33, 71, 19)}});
    RadioGroup1->SetItemIndex(1);

    setTabOrder(TrackBar1, RadioGroup1);
    TrackBar1->setFocus();

    Timer1 = new TTimer(this, QStringLiteral("Timer1"), 100);

    OnActivate = [this] { Button1Click(); };
    Image2->OnClick = [this] { Button1Click(); };
    Image3->OnClick = [this] { Button2Click(); };
    Image4->OnClick = [this] { Button3Click(); };
    Image5->OnClick = [this] { Button4Click(); };
    Timer1->OnTimer = [this] { Button3Click(); };
}

TForm1::~TForm1() = default;

void TForm1::Button1Click()
{
    Timer1->SetEnabled(false);
    GenerateNetwork();
    RefreshLamps();
}

void TForm1::Button2Click()
{
    Timer1->SetEnabled(false);
    SweepColumns();
    RefreshLamps();
}

void TForm1::Button3Click()
{
    AutoStep();
}

void TForm1::Button4Click()
{
    Timer1->SetEnabled(false);
}

void TForm1::AutoStep()
{
    Timer1->SetEnabled(true);
    Timer1->SetInterval(20 * TrackBar1->Position());
    if (RadioGroup1->ItemIndex() == 0) {
        SweepRows();
        RefreshLamps();
    }
    if (RadioGroup1->ItemIndex() == 1) {
        GenerateNetwork();
        RefreshLamps();
    }
}

void TForm1::RefreshLamps()
{
    for (int k = 1; k <= NeuronCount; ++k)
        Shapes[k - 1]->SetBrushColor(LampColour(NetworkState.States[k - 1]));
}
