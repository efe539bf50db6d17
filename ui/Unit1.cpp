#include "Unit1.h"

#include "TFont.h"
#include "TImage.h"
#include "TLabel.h"
#include "TRadioGroup.h"
#include "TShape.h"
#include "TTimer.h"
#include "TTrackBar.h"
#include "assets.h"

namespace {

struct LampBox {
    short left;
    short top;
    short width;
};

// Lamp k's box, top-left in client coordinates; every box is 17 high and all but
// Shape20's are 17 wide.
constexpr LampBox kLampBoxes[NeuronCount] = {
    {448, 96, 17},  {464, 104, 17}, {480, 112, 17}, {496, 120, 17}, {512, 128, 17},  // Shape1
    {528, 136, 17}, {544, 144, 17}, {560, 152, 17}, {560, 168, 17}, {568, 184, 17},  // Shape6
    {584, 192, 17}, {592, 208, 17}, {608, 216, 17}, {608, 232, 17}, {624, 232, 17},  // Shape11
    {624, 248, 17}, {640, 256, 17}, {632, 272, 17}, {648, 272, 17}, {649, 288, 15},  // Shape16
    {408, 232, 17}, {424, 224, 17}, {440, 216, 17}, {448, 232, 17}, {456, 216, 17},  // Shape21
    {464, 240, 17}, {480, 240, 17}, {472, 256, 17}, {488, 256, 17}, {480, 272, 17},  // Shape26
    {496, 272, 17}, {488, 288, 17}, {504, 288, 17}, {496, 304, 17}, {512, 304, 17},  // Shape31
    {504, 320, 17}, {512, 336, 17}, {496, 336, 17}, {504, 352, 17}, {560, 640, 17},  // Shape36
    {504, 368, 17}, {512, 384, 17}, {512, 400, 17}, {528, 392, 17}, {528, 408, 17},  // Shape41
    {544, 408, 17}, {664, 632, 17}, {560, 416, 17}, {576, 416, 17}, {664, 616, 17},  // Shape46
    {680, 624, 17}, {592, 416, 17}, {608, 408, 17}, {648, 624, 17}, {624, 408, 17},  // Shape51
    {640, 400, 17}, {656, 392, 17}, {672, 400, 17}, {656, 408, 17}, {672, 416, 17},  // Shape56
    {672, 432, 17}, {464, 88, 17},  {480, 96, 17},  {496, 104, 17}, {512, 112, 17},  // Shape61
    {344, 432, 17}, {360, 424, 17}, {696, 632, 17}, {368, 440, 17}, {384, 432, 17},  // Shape66
    {400, 440, 17}, {416, 440, 17}, {416, 456, 17}, {432, 448, 17}, {432, 464, 17},  // Shape71
    {448, 456, 17}, {448, 472, 17}, {592, 632, 17}, {456, 488, 17}, {568, 624, 17},  // Shape76
    {448, 504, 17}, {464, 504, 17}, {456, 520, 17}, {576, 640, 17}, {464, 536, 17},  // Shape81
    {456, 552, 17}, {472, 552, 17}, {616, 632, 17}, {480, 568, 17}, {632, 632, 17},  // Shape86
    {488, 584, 17}, {488, 600, 17}, {504, 600, 17}, {520, 608, 17}, {520, 624, 17},  // Shape91
    {536, 616, 17}, {536, 632, 17}, {552, 624, 17}, {544, 424, 17}, {440, 488, 17},  // Shape96
};
constexpr int kLampHeight = 17;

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

    for (int k = 1; k <= NeuronCount; ++k) {
        const LampBox &box = kLampBoxes[k - 1];
        Shapes[k - 1] = new TShape(this, QStringLiteral("Shape%1").arg(k), QRect(box.left, box.top, box.width, kLampHeight));
    }

    TImage *buttons[4];
    for (int b = 0; b < 4; ++b) {
        buttons[b] = new TImage(this, QStringLiteral("Image%1").arg(b + 2),
                                QRect(kButtons[b].left, kButtonTop, kButtonSide, kButtonSide), &buttonIcon_,
                                kButtons[b].stretch);
        buttons[b]->Cursor = crHandPoint;
    }
    std::tie(Image2, Image3, Image4, Image5) = std::tie(buttons[0], buttons[1], buttons[2], buttons[3]);

    const QFont captionFont = makeFont(QStringLiteral("MS Sans Serif"), -13, true);
    TLabel *captions[4];
    for (int b = 0; b < 4; ++b) {
        captions[b] = new TLabel(this, QStringLiteral("Label%1").arg(b + 1), QPoint(kButtons[b].captionLeft, kCaptionTop),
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

    RadioGroup1 = new TRadioGroup(this, QStringLiteral("RadioGroup1"), QRect(136, 80, 81, 57), clGray,
                                  {{QStringLiteral("Hopefield"), QRect(8, 14, 71, 19)},
                                   {QStringLiteral("Random"), QRect(8, 33, 71, 19)}});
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
