#pragma once

#include "controls/TransitionFrames.h"
#include "platform/Colors.h"

#include <QImage>
#include <QList>
#include <QTimer>
#include <QWidget>

class QPainter;
class QPixmap;

namespace Platform {

// A picture-transition control: it shows a background picture until its first
// transition, and from then on the frame it reached last. start() runs a
// transition from what is shown to the control's picture, its frames paced by a
// timer of the user-interface thread; stop() ends one where it stands.
//
// Frames are made at the size they show at: start() keeps what the control shows
// there and the picture scaled to that size, halved in width again and again; each
// frame then squeezes the picture into the band over what was shown and repaints the
// band alone, so a frame costs about two passes over the band's pixels whatever the
// picture's size. The frame at the picture's own size (currentFrame()) is composed
// only when asked for. A picture with transparency, or a control resized while
// running, falls back to composing each frame at the picture's size and scaling it
// as it is painted.
class PictureShow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureShow)
    Q_PROPERTY(int Style READ style WRITE setStyle)
    Q_PROPERTY(int Step READ step WRITE setStep)
    Q_PROPERTY(int Delay READ delay WRITE setDelay)
    Q_PROPERTY(bool Stretch READ stretch WRITE setStretch)
    Q_PROPERTY(uint Color READ color WRITE setColor)
    Q_PROPERTY(QImage BgPicture READ bgPicture WRITE setBgPicture)
    Q_PROPERTY(BackgroundMode BgMode READ bgMode WRITE setBgMode)
    Q_PROPERTY(QImage Picture READ picture WRITE setPicture)

public:
    enum BackgroundMode { bmNone, bmTiled, bmStretched, bmCentered };
    Q_ENUM(BackgroundMode)

    explicit PictureShow(QWidget *parent = nullptr);
    ~PictureShow() override;

    // Only SqueezeInFromLeft animates; any other style swaps in the picture as a
    // single frame.
    int style() const { return m_style; }
    void setStyle(int style);
    // Percent per frame, held to 1..100.
    int step() const { return m_step; }
    void setStep(int step);
    // Milliseconds from one frame to the next, at least 0.
    int delay() const { return m_delay; }
    void setDelay(int delay);
    // Frames fill the whole control when on; at their own size, centred, when off.
    bool stretch() const { return m_stretch; }
    void setStretch(bool stretch);
    // Fills whatever neither the background nor a frame covers.
    ColorValue color() const { return m_color; }
    void setColor(ColorValue color);
    QImage bgPicture() const { return m_bgPicture; }
    void setBgPicture(const QImage &picture);
    BackgroundMode bgMode() const { return m_bgMode; }
    void setBgMode(BackgroundMode mode);

    // The picture the next transition brings in. Setting it shows nothing yet, and a
    // transition already running keeps the picture it started with.
    QImage picture() const { return m_picture; }
    void setPicture(const QImage &picture);
    void setPicture(const QPixmap &picture);

    bool isRunning() const { return m_running; }
    // The frame shown, at the size of the picture it brought in; null until the
    // first frame, while the background is shown.
    QImage currentFrame() const;
    // The percentage of that frame, 0 until the first.
    int framePercent() const { return m_framePercent; }

    // Ends a running transition at the frame it reached; otherwise nothing.
    void stop();
    // From what is shown now to the picture; nothing while running or without a
    // picture. Returns at once: the frames follow from the event loop.
    void start();
    // Takes the running transition's next step now instead of when its timer runs
    // out: the next frame, or, after the last frame, the end. The pacing goes on
    // from there. Lets tests walk a transition frame by frame.
    void advance();

signals:
    void frameShown(int percent);
    // A transition has ended, at its last frame or where stop() cut it short.
    void finished();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintBackground(QPainter &painter, const QRect &area) const;
    // Everything the control shows: the background wherever no frame covers it,
    // then the frame.
    void paintContent(QPainter &painter) const;
    // Where the frame shown stands; empty while the background is shown.
    QRect frameArea() const;
    // What the control shows inside area, at area's size.
    QImage shownIn(const QRect &area) const;
    QImage shownImage(const QSize &size) const;
    const QImage &frame() const;
    void endTransition();

    int m_style = SqueezeInFromLeft;
    int m_step = DefaultTransitionStep;
    int m_delay = DefaultTransitionDelay;
    bool m_stretch = false;
    ColorValue m_color = clBtnFace;
    QImage m_bgPicture;
    BackgroundMode m_bgMode = bmTiled;
    QImage m_picture;

    // The picture size of the frame shown; empty while the background is shown.
    QSize m_frameSize;
    int m_framePercent = 0;
    // The frame at the picture's size, composed from the transition's images only
    // when asked for; a transition that ends leaves it composed.
    mutable QImage m_frame;
    mutable bool m_frameStale = false;
    // What the frame area shows, at the area's size: the frame reached, made there;
    // null when the frame is to be scaled from the picture's size instead.
    QImage m_shown;

    // The running transition.
    bool m_running = false;
    QImage m_oldImage;
    QImage m_target;
    QList<int> m_percents;
    qsizetype m_nextFrame = 0;
    SqueezeLevels m_levels;
    QTimer m_timer;
};

} // namespace Platform
