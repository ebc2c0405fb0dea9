/*
 * Plays a timed transition from what the control shows to a new picture. setPicture only stores
 * the picture. start() copies it as the target, snapshots the current view as the old image, and
 * takes the step percents for the style and step. Each advance() takes the next percent and
 * repaints, and frame() composes the old image, target and percent lazily into a mutable cache.
 * For an opaque target, a pre-painted image of the frame area and squeeze levels let each step
 * repaint only a band.
 */
#include "controls/PictureShow.h"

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
    // advance re-arms the timer each frame, with a wait derived from m_delay and the time the
    // frame itself took.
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
    // A step of 0 becomes 1, and 250 becomes 100.
    m_step = std::clamp(step, 1, 100);
}

void PictureShow::setDelay(int delay)
{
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
    // This takes effect only at the next start(), because a running transition works from its own
    // copy in m_target.
    m_picture = picture;
}

void PictureShow::setPicture(const QPixmap &picture)
{
    m_picture = picture.toImage();
}

QImage PictureShow::currentFrame() const
{
    // Before any frame is shown, m_frameSize is empty and an empty image is returned instead of a
    // composed one.
    return m_frameSize.isEmpty() ? QImage() : frame();
}

const QImage &PictureShow::frame() const
{
    // advance only marks the cache stale, so composing waits until the frame is painted or asked
    // for.
    if (m_frameStale) {
        m_frame = composeFrame(m_oldImage, m_target, m_framePercent);
        m_frameStale = false;
    }
    return m_frame;
}

void PictureShow::stop()
{
    if (m_running)
        endTransition();
}

void PictureShow::start()
{
    // Calling start while running does nothing; stop() must end the current transition first.
    if (m_running || m_picture.isNull())
        return;
    m_target = m_picture;
    // The old image is the last frame reached, or the background as painted, scaled to the
    // target's size.
    m_oldImage = shownImage(m_target.size());
    m_percents = transitionPercents(m_style, m_step);
    m_nextFrame = 0;

    const QRect area = frameRect(size(), m_target.size(), m_stretch);
    if (!m_target.hasAlphaChannel() && !area.isEmpty()) {
        // A pre-painted image is reused when the frame area has not moved, so it still holds what
        // the screen shows now.
        if (m_shown.isNull() || frameArea() != area)
            m_shown = shownIn(area);
        m_levels = SqueezeLevels(m_target, area.size());
    }
    m_running = true;
    // With a zero timeout, the first frame comes on the next pass of the event loop rather than
    // inside start().
    m_timer.start(0);
}

void PictureShow::advance()
{
    if (!m_running)
        return;
    m_timer.stop();
    // After the last percent, one more tick ends the transition, so the final frame stays up for
    // one timer wait; three percents take four ticks.
    if (m_nextFrame == m_percents.size()) {
        endTransition();
        return;
    }

    QElapsedTimer frameTime;
    frameTime.start();
    m_framePercent = m_percents.at(m_nextFrame++);
    // This is read before m_frameSize is set, so on the first frame it is empty, differs from
    // area, and the whole control repaints.
    const QRect before = frameArea();
    m_frameSize = m_target.size();
    m_frameStale = true;
    const QRect area = frameArea();
    if (!m_levels.isEmpty() && m_shown.size() == area.size() && m_levels.displaySize() == area.size()) {
        // Bands only widen, so beside the band the frame area still shows what it
        // showed at the start, and only the band needs painting again.
        const int band = bandWidth(m_framePercent, area.width());
        m_levels.squeezeInto(m_shown, band);
        update(area == before ? QRect(area.topLeft(), QSize(band, area.height())) : rect());
    } else {
        // Once cleared, the band path stays off until the next start(), and every later frame is
        // composed and repainted whole.
        m_levels = {};
        m_shown = {};
        update();
    }
    m_timer.start(frameWait(m_delay, frameTime.elapsed()));
    // Last, so that a receiver may stop the transition or take the next step.
    emit frameShown(m_framePercent);
}

void PictureShow::endTransition()
{
    m_timer.stop();
    // The last frame is kept in the cache, because frame() could not compose it after the old
    // image and target are released.
    if (m_nextFrame > 0) {
        // Composed while the transition's images are still there.
        frame();
    }
    m_running = false;
    m_oldImage = {};
    m_target = {};
    m_percents.clear();
    m_nextFrame = 0;
    m_levels = {};
    emit finished();
}

void PictureShow::paintBackground(QPainter &painter, const QRect &area) const
{
    // The colour goes down first, so it shows around a centred picture, under transparent parts
    // and in bmNone.
    painter.fillRect(area, toQColor(m_color));
    if (m_bgPicture.isNull())
        return;
    switch (m_bgMode) {
    case bmNone:
        break;
    case bmTiled:
        painter.fillRect(area, QBrush(m_bgPicture));
        break;
    case bmStretched:
        painter.drawImage(area, m_bgPicture);
        break;
    case bmCentered:
        painter.drawImage(frameRect(area.size(), m_bgPicture.size(), false).translated(area.topLeft()), m_bgPicture);
        break;
    }
}

QRect PictureShow::frameArea() const
{
    return m_frameSize.isEmpty() ? QRect() : frameRect(size(), m_frameSize, m_stretch);
}

void PictureShow::paintContent(QPainter &painter) const
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect area = frameArea();
    // The background is painted only where the frame area leaves the control uncovered, since the
    // opaque-paint attribute means nothing else clears it.
    if (!area.contains(rect()))
        paintBackground(painter, rect());
    if (area.isEmpty())
        return;
    if (!m_shown.isNull() && m_shown.size() == area.size()) {
        painter.drawImage(area.topLeft(), m_shown);
    } else {
        painter.drawImage(area, frame());
    }
}

QImage PictureShow::shownIn(const QRect &area) const
{
    // Translating by the area's corner puts the control's content at that area onto the image's
    // origin.
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(toQColor(m_color));
    QPainter painter(&image);
    painter.translate(-area.topLeft());
    paintContent(painter);
    return image;
}

// What the control shows where its frames go, at a frame size of size: the frame
// reached last, or before any frame the background as painted there.
QImage PictureShow::shownImage(const QSize &size) const
{
    if (!m_frameSize.isEmpty()) {
        const QImage &shown = frame();
        return shown.size() == size ? shown : shown.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    // A control not yet laid out shows nothing; take it as large as the frames.
    const QSize control = this->size().isEmpty() ? size : this->size();
    const QRect area = frameRect(control, size, m_stretch);
    QImage image(size, QImage::Format_RGB32);
    image.fill(toQColor(m_color));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The frame area, taken in control coordinates, is mapped onto the whole image, so the
    // background is cut and scaled to the frame size.
    painter.setWindow(area);
    painter.setViewport(image.rect());
    paintBackground(painter, QRect(QPoint(0, 0), control));
    return image;
}

void PictureShow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintContent(painter);
}

} // namespace Platform
