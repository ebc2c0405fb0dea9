#pragma once

#include "platform/Colors.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

class QTimer;

enum TTextLayout : std::uint8_t { tlTop, tlCenter, tlBottom };
enum TTextDirection : std::uint8_t { tdLeftToRight, tdRightToLeft };

// A band through which one line of text runs over and over, fading into the band's
// colour over the outermost EdgeFadeWidth columns at each side.
//
// The text is rendered once per rebuild into a strip (TextBitmap) three parts wide:
// a band as wide as the control, the text, another such band. A tick only lays that
// strip over the ramp image (FadeBitmap), the ramp showing through the text's key-colour
// pixels, into an off-screen frame, and copies the frame to the control; so the moving
// text neither flickers nor costs any text work. Between the ramps, where the ramp is
// the plain font colour, the frame is copied from the strip as it shows there
// (ShownBitmap), so a tick costs little more than two copies of the control's pixels.
//
// A form that loads the control calls Loading(), sets the properties and then calls
// Loaded(), which rebuilds the images and puts the text at its entry side; moves and
// resizes in between do not rebuild. A control made in code without Loading() rebuilds
// on every move and resize. Qt tells a hidden widget of a new geometry only when it is
// shown, so a hidden control rebuilds then.
class TScrollingText final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TScrollingText)

public:
    explicit TScrollingText(QWidget *AOwner = nullptr);
    ~TScrollingText() override;

    // A form starts setting the stored properties: moves and resizes wait for Loaded().
    void Loading();
    // The form has set every stored property.
    void Loaded();

    QString Text() const { return FText; }
    void setText(const QString &Value);

    // The timer's period in milliseconds; zero or less stops the timer.
    int Speed() const { return FSpeed; }
    void setSpeed(int Value);

    Platform::ColorValue BackgroundColor() const { return FBackgroundColor; }
    void setBackgroundColor(Platform::ColorValue Value);

    int EdgeFadeWidth() const { return FEdgeFadeWidth; }
    void setEdgeFadeWidth(int Value);

    TTextLayout Layout() const { return FLayout; }
    void setLayout(TTextLayout Value);
    using QWidget::setLayout;

    TTextDirection TextDirection() const { return FTextDirection; }
    void setTextDirection(TTextDirection Value);

    // Pixels moved per tick; a negative jump runs the text away against its direction.
    int PixelJump() const { return FPixelJump; }
    void setPixelJump(int Value) { FPixelJump = Value; }

    // The control's own visibility: writing it sets Enabled and the widget's visibility
    // together, so a hidden ticker also stands still and resumes where it stopped.
    bool isVisibleState() const { return FVisible; }
    void setVisibleState(bool Value);

    // The colour of the font, which a QFont does not carry.
    Platform::ColorValue FontColor() const { return FFontColor; }
    void setFontColor(Platform::ColorValue Value);

    // x of the text strip's left edge in the control's coordinates.
    int ScrollPos() const { return FScrollPos; }

    // The images as the last rebuild left them, for inspection.
    const QImage &textBitmap() const { return TextBitmap; }
    const QImage &fadeBitmap() const { return FadeBitmap; }
    const QImage &bufferBitmap() const { return BufferBitmap; }
    Platform::ColorValue KeyColor() const { return FKeyColor; }
    const QTimer *timer() const { return Timer.get(); }

public slots:
    // Moves the text one step and paints the frame at once.
    void TimerTick();

signals:
    void clicked();
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void RebuildBitmaps();
    void BuildFadeBitmap();
    void ComposeFrame();
    void ApplySpeedToTimer();
    bool OwnEnabled() const;

    QString FText;
    std::unique_ptr<QTimer> Timer;
    int FSpeed = 0;
    Platform::ColorValue FBackgroundColor = 0;
    QImage FadeBitmap;
    QImage BufferBitmap;
    QImage TextBitmap;
    // TextBitmap with the key colour replaced by the font colour, made once per rebuild.
    QImage ShownBitmap;
    int FScrollPos = 0;
    int FEdgeFadeWidth = 0;
    TTextLayout FLayout = tlCenter;
    TTextDirection FTextDirection = tdLeftToRight;
    int FPixelJump = 0;
    bool FVisible = false;
    Platform::ColorValue FFontColor = 0;
    Platform::ColorValue FKeyColor = Platform::clGreen;
    bool FLoading = false;
    bool FPressed = false;
};
