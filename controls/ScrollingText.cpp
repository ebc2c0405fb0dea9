#include "controls/ScrollingText.h"

#include "controls/EdgeColumns.h"
#include "controls/FadeColor.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

constexpr QSize DefaultSize{50, 18};
constexpr int DefaultSpeed = 50;
constexpr int DefaultEdgeFadeWidth = 15;
constexpr int DefaultPixelJump = 1;
constexpr double InchesPerMeter = 0.0254;

QRgb rgbOf(Platform::ColorValue value)
{
    return Platform::toQColor(value).rgb();
}

// Gives image the size w x h, keeping its pixels when the size is already right.
void setBitmapSize(QImage &image, int w, int h)
{
    if (image.width() == w && image.height() == h)
        return;
    image = (w > 0 && h > 0) ? QImage(w, h, QImage::Format_RGB32) : QImage();
}

// The text is drawn unsmoothed so that every glyph pixel is exactly the key colour:
// a blend of key and band would survive the see-through draw as a fringe.
QFont unsmoothed(QFont font)
{
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoAntialias));
    return font;
}

} // namespace

TScrollingText::TScrollingText(QWidget *AOwner)
    : QWidget(AOwner)
{
    // Every frame covers the whole control, so nothing is erased before a paint.
    setAttribute(Qt::WA_OpaquePaintEvent);

    Timer = std::make_unique<QTimer>();
    Timer->setTimerType(Qt::PreciseTimer);
    connect(Timer.get(), &QTimer::timeout, this, &TScrollingText::TimerTick);

    resize(DefaultSize);
    FVisible = true;
    FText = QStringLiteral("Text");
    setSpeed(DefaultSpeed);
    FEdgeFadeWidth = DefaultEdgeFadeWidth;
    FBackgroundColor = Platform::clBtnFace;
    FLayout = tlCenter;
    FTextDirection = tdLeftToRight;
    FPixelJump = DefaultPixelJump;
    FScrollPos = -width();
    FFontColor = Platform::clWindowText;
    // A control used without a form still shows its defaults rather than empty images.
    RebuildBitmaps();
}

TScrollingText::~TScrollingText()
{
    // The timer goes first so that no tick can find the images gone.
    Timer.reset();
    FadeBitmap = QImage();
    BufferBitmap = QImage();
    TextBitmap = QImage();
    ShownBitmap = QImage();
}

void TScrollingText::Loading()
{
    FLoading = true;
}

void TScrollingText::Loaded()
{
    FLoading = false;
    RebuildBitmaps();
    FScrollPos = FTextDirection == tdLeftToRight ? width() - TextBitmap.width() : 0;
}

void TScrollingText::setText(const QString &Value)
{
    if (Value == FText)
        return;
    FText = Value;
    RebuildBitmaps();
}

void TScrollingText::setSpeed(int Value)
{
    if (Value == FSpeed)
        return;
    FSpeed = Value;
    ApplySpeedToTimer();
}

void TScrollingText::setBackgroundColor(Platform::ColorValue Value)
{
    if (Value == FBackgroundColor)
        return;
    FBackgroundColor = Value;
    RebuildBitmaps();
}

void TScrollingText::setEdgeFadeWidth(int Value)
{
    if (Value == FEdgeFadeWidth)
        return;
    FEdgeFadeWidth = Value;
    RebuildBitmaps();
}

void TScrollingText::setLayout(TTextLayout Value)
{
    if (Value == FLayout)
        return;
    FLayout = Value;
    RebuildBitmaps();
}

void TScrollingText::setTextDirection(TTextDirection Value)
{
    if (Value == FTextDirection)
        return;
    FTextDirection = Value;
    // The run restarts at once from the side the text now enters on.
    FScrollPos = Value == tdRightToLeft ? 0 : width() - TextBitmap.width();
    RebuildBitmaps();
}

void TScrollingText::setVisibleState(bool Value)
{
    if (Value == FVisible)
        return;
    FVisible = Value;
    setEnabled(Value);
    setVisible(Value);
}

void TScrollingText::setFontColor(Platform::ColorValue Value)
{
    if (Value == FFontColor)
        return;
    FFontColor = Value;
    // The colour is part of the font: its change is handled as a font change.
    update();
    RebuildBitmaps();
}

void TScrollingText::ApplySpeedToTimer()
{
    // A zero period would make a Qt timer fire on every pass of the event loop, and a
    // negative one is meaningless: both stop the ticker on its current frame.
    if (FSpeed > 0)
        Timer->start(FSpeed);
    else
        Timer->stop();
}

bool TScrollingText::OwnEnabled() const
{
    // The control's own Enabled, not its parent's: the ticker does not watch its parent.
    return !testAttribute(Qt::WA_ForceDisabled);
}

void TScrollingText::TimerTick()
{
    if (!OwnEnabled())
        return;

    // In 64 bits and pinned to the 32-bit range: a negative jump never meets the wrap
    // test, and the text that has run away stays away instead of overflowing back.
    const std::int64_t startBound = std::int64_t(width()) - TextBitmap.width();
    std::int64_t pos = FScrollPos;
    if (FTextDirection == tdLeftToRight) {
        pos += FPixelJump;
        if (pos >= 0)
            pos = startBound;
    } else {
        pos -= FPixelJump;
        if (pos <= startBound)
            pos = 0;
    }
    FScrollPos = int(std::clamp<std::int64_t>(pos, std::numeric_limits<std::int32_t>::min(),
                                              std::numeric_limits<std::int32_t>::max()));

    // Painted at once, without invalidating or erasing; a control that is not on screen
    // has nothing to paint on, and only its position moves on.
    repaint();
}

void TScrollingText::RebuildBitmaps()
{
    const int w = width();
    const int h = height();
    const QRgb band = rgbOf(FBackgroundColor);

    // The strip is sized and wholly filled with the band colour, wiping the previous text.
    const QFont textFont = unsmoothed(font());
    const QFontMetrics metrics(textFont, this);
    const int textWidth = metrics.horizontalAdvance(FText);
    setBitmapSize(TextBitmap, textWidth + 2 * w, h);

    FKeyColor = TextKeyColor(FFontColor, FBackgroundColor);

    int top = 0;
    switch (FLayout) {
    case tlTop:
        top = 0;
        break;
    case tlCenter:
        top = h / 2 - metrics.height() / 2;
        break;
    case tlBottom:
        top = h - metrics.height();
        break;
    }

    if (!TextBitmap.isNull()) {
        // Point-sized fonts come out as large as on the control's own screen, which need
        // not be the primary one that images default to.
        const int dpmX = qRound(logicalDpiX() / InchesPerMeter);
        const int dpmY = qRound(logicalDpiY() / InchesPerMeter);
        TextBitmap.setDotsPerMeterX(dpmX);
        TextBitmap.setDotsPerMeterY(dpmY);
        TextBitmap.fill(band);
        if (!FText.isEmpty()) {
            QPainter painter(&TextBitmap);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            painter.setFont(textFont);
            painter.setPen(QColor::fromRgb(rgbOf(FKeyColor)));
            painter.drawText(QPoint(w, top + metrics.ascent()), FText);
        }
    }

    // The strip as it shows between the ramps, where the text takes the font colour.
    ShownBitmap = TextBitmap.copy();
    const QRgb key = rgbOf(FKeyColor);
    const QRgb fontRgb = rgbOf(FFontColor);
    for (int y = 0; y < ShownBitmap.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(ShownBitmap.scanLine(y));
        std::replace(line, line + ShownBitmap.width(), key, fontRgb);
    }

    BuildFadeBitmap();
    setBitmapSize(BufferBitmap, w, h);
}

void TScrollingText::BuildFadeBitmap()
{
    setBitmapSize(FadeBitmap, width(), height());
    if (FadeBitmap.isNull())
        return;
    FadeBitmap.fill(rgbOf(FFontColor));

    // Column i from each edge takes step i + 1; where the ramps overlap the right one,
    // drawn later, wins. Steps at or beyond the width would fall outside the image.
    const int w = FadeBitmap.width();
    const int steps = std::min(FEdgeFadeWidth, w);
    for (int i = 0; i < steps; ++i) {
        const QRgb c = rgbOf(FadeColor(FBackgroundColor, FFontColor, i + 1, FEdgeFadeWidth));
        for (int y = 0; y < FadeBitmap.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(FadeBitmap.scanLine(y));
            line[i] = c;
            line[w - 1 - i] = c;
        }
    }
}

void TScrollingText::ComposeFrame()
{
    if (BufferBitmap.isNull())
        return;
    // Only the part of the strip over the frame is read, so a tick costs the same
    // however long the text is. Between the ramps the text shows in the font colour,
    // so that part is a plain copy of ShownBitmap; only the ramp columns pick, pixel
    // by pixel, the ramp where the strip holds the key colour.
    const int w = BufferBitmap.width();
    const std::int64_t pos = FScrollPos;
    const int left = int(std::clamp<std::int64_t>(pos, 0, w));
    const int right = int(std::clamp<std::int64_t>(pos + TextBitmap.width(), left, w));
    const int edge = std::clamp(FEdgeFadeWidth, 0, w);
    const int middleLeft = edge;
    const int middleRight = std::max(edge, w - edge);
    const QRgb key = rgbOf(FKeyColor);

    uchar *const frame = BufferBitmap.bits();
    const qsizetype frameStride = BufferBitmap.bytesPerLine();
    for (int y = 0; y < BufferBitmap.height(); ++y) {
        auto *out = reinterpret_cast<QRgb *>(frame + y * frameStride);
        const auto *fade = reinterpret_cast<const QRgb *>(FadeBitmap.constScanLine(y));
        if (left >= right || y >= TextBitmap.height()) {
            std::copy_n(fade, w, out);
            continue;
        }
        // Column x of the frame shows column x - pos of the strip.
        const auto *strip = reinterpret_cast<const QRgb *>(TextBitmap.constScanLine(y));
        const auto *shown = reinterpret_cast<const QRgb *>(ShownBitmap.constScanLine(y));
        auto keyed = [&](int from, int to) {
            if (from < to)
                composeEdgeColumns(strip + (from - pos), fade + from, out + from, to - from, key);
        };
        auto plain = [&](int from, int to) {
            if (from < to)
                std::copy(shown + (from - pos), shown + (to - pos), out + from);
        };
        std::copy(fade, fade + left, out);
        keyed(left, std::min(right, middleLeft));
        plain(std::max(left, middleLeft), std::min(right, middleRight));
        keyed(std::max(left, middleRight), right);
        std::copy(fade + right, fade + w, out + right);
    }
}

void TScrollingText::paintEvent(QPaintEvent *)
{
    ComposeFrame();
    QPainter painter(this);
    // Until the images are rebuilt for a new size, the uncovered rest shows the band.
    if (BufferBitmap.size() != size())
        painter.fillRect(rect(), Platform::toQColor(FBackgroundColor));
    painter.drawImage(0, 0, BufferBitmap);
}

void TScrollingText::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        RebuildBitmaps();
}

void TScrollingText::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (!FLoading)
        RebuildBitmaps();
}

void TScrollingText::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!FLoading)
        RebuildBitmaps();
}

void TScrollingText::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        FPressed = true;
    emit mousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

void TScrollingText::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is a press, but the first click has already
    // been reported: one double click is one click.
    emit mousePressed(event->button(), event->modifiers(), event->position().toPoint());
}

void TScrollingText::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton && FPressed) {
        FPressed = false;
        if (rect().contains(pos))
            emit clicked();
    }
    emit mouseReleased(event->button(), event->modifiers(), pos);
}
