/*
 * Plays a transition from what the control currently shows to a new picture. start() snapshots the
 * shown image and gets the list of percentages for the style and step. A single-shot timer then
 * calls advance() once per percentage; each call composes a frame, repaints, schedules the next
 * wait and emits frameShown. One tick after the last percentage, the transition ends and finished
 * is emitted. The frame reached last stays in m_frame and is painted over the background colour
 * and optional background picture.
 */
#include "platform/PictureShow.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace Platform {

PictureShow::PictureShow(QWidget *parent)
    : QWidget(parent)
{
    // Every frame paints the whole control.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Single-shot, because each advance() schedules the next frame itself. A precise timer keeps
    // the waits close to what was asked.
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &PictureShow::advance);
}

PictureShow::~PictureShow() = default;

void PictureShow::setStyle(int style)
{
    m_style = style;
}

void PictureShow::setStep(int step)
{
    // Example: a step of 0 becomes 1, and 250 becomes 100.
    m_step = std::clamp(step, 1, 100);
}

void PictureShow::setDelay(int delay)
{
    // A negative delay counts as 0.
    m_delay = std::max(delay, 0);
}

void PictureShow::setStretch(bool stretch)
{
    if (m_stretch == stretch)
        return;
    m_stretch = stretch;
    update();
}

void PictureShow::setColor(ColorValue color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void PictureShow::setBgPicture(const QImage &picture)
{
    m_bgPicture = picture;
    update();
}

void PictureShow::setBgMode(BackgroundMode mode)
{
    if (m_bgMode == mode)
        return;
    m_bgMode = mode;
    update();
}

void PictureShow::setPicture(const QImage &picture)
{
    // Only stores the picture. It takes effect at the next start() and does not repaint.
    m_picture = picture;
}

void PictureShow::setPicture(const QPixmap &picture)
{
    m_picture = picture.toImage();
}

void PictureShow::stop()
{
    if (m_running)
        endTransition();
}

void PictureShow::start()
{
    // A start while a transition runs, or with no picture set, does nothing.
    if (m_running || m_picture.isNull())
        return;
    // The target is copied, so a setPicture() during the transition does not change the frames
    // being composed.
    m_target = m_picture;
    // The old image is taken at the target's size, so both images can be blended frame by frame.
    m_oldImage = shownImage(m_target.size());
    m_percents = transitionPercents(m_style, m_step);
    m_nextFrame = 0;
    m_running = true;
    // A zero wait puts the first frame on the next pass of the event loop, not inside start().
    m_timer.start(0);
}

void PictureShow::advance()
{
    if (!m_running)
        return;
    m_timer.stop();
    // Once the last percentage has been shown, this tick only ends the transition. finished
    // therefore comes one wait after the final frame.
    if (m_nextFrame == m_percents.size()) {
        endTransition();
        return;
    }

    // The time spent composing is measured and passed to frameWait together with the delay.
    QElapsedTimer frameTime;
    frameTime.start();
    const int percent = m_percents.at(m_nextFrame++);
    m_frame = composeFrame(m_oldImage, m_target, percent);
    m_framePercent = percent;
    update();
    m_timer.start(frameWait(m_delay, frameTime.elapsed()));
    // Last, so that a receiver may stop the transition or take the next step.
    emit frameShown(percent);
}

void PictureShow::endTransition()
{
    m_timer.stop();
    m_running = false;
    // The working images are freed, but m_frame is kept, so the last frame stays on screen.
    m_oldImage = {};
    m_target = {};
    m_percents.clear();
    m_nextFrame = 0;
    emit finished();
}

void PictureShow::paintBackground(QPainter &painter, const QRect &area) const
{
    // The colour is filled first, so that with bmNone, or where the background picture is
    // transparent, the colour shows.
    painter.fillRect(area, toQColor(m_color));
    if (m_bgPicture.isNull())
        return;
    switch (m_bgMode) {
    case bmNone:
        break;
    case bmTiled:
        // A texture brush repeats the picture across the area.
        painter.fillRect(area, QBrush(m_bgPicture));
        break;
    case bmStretched:
        painter.drawImage(area, m_bgPicture);
        break;
    case bmCentered:
        // The rectangle is shifted by the area's top left, so the picture is placed relative to
        // the area, not to the control's origin.
        painter.drawImage(frameRect(area.size(), m_bgPicture.size(), false).translated(area.topLeft()), m_bgPicture);
        break;
    }
}

// What the control shows where its frames go, at a frame size of size: the frame
// reached last, or before any frame the background as painted there.
QImage PictureShow::shownImage(const QSize &size) const
{
    if (!m_frame.isNull()) {
        // An earlier frame of a different size, for example from a picture of other dimensions, is
        // scaled to the new frame size.
        return m_frame.size() == size ? m_frame
                                      : m_frame.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    // A control not yet laid out shows nothing; take it as large as the frames.
    const QSize control = this->size().isEmpty() ? size : this->size();
    // The window/viewport pair maps the frame's area in the control onto the whole image. The
    // snapshot thus holds the background exactly as the control shows it there.
    const QRect area = frameRect(control, size, m_stretch);
    QImage image(size, QImage::Format_RGB32);
    image.fill(toQColor(m_color));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setWindow(area);
    painter.setViewport(image.rect());
    paintBackground(painter, QRect(QPoint(0, 0), control));
    return image;
}

void PictureShow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect area = m_frame.isNull() ? QRect() : frameRect(size(), m_frame.size(), m_stretch);
    // The background is painted only where the frame does not cover the control. With
    // WA_OpaquePaintEvent set, every pixel has to be painted here.
    if (!area.contains(rect()))
        paintBackground(painter, rect());
    if (!m_frame.isNull())
        painter.drawImage(area, m_frame);
}

} // namespace Platform
