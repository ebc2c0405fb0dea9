#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

// The arithmetic and drawing of a picture show's transition, free of widgets so
// that tests and benchmarks can call it directly.
namespace Platform {

// The transition in which the whole new picture is squeezed into a band at the
// left edge that widens frame by frame until it covers the old image.
inline constexpr int SqueezeInFromLeft = 2;

inline constexpr int DefaultTransitionStep = 4;   // percent per frame
inline constexpr int DefaultTransitionDelay = 40; // milliseconds per frame

// The percentages of a transition's frames: step, 2 step, 3 step, … below 100,
// then 100. A step outside 1..100 is taken as the nearer of the two. Every style
// but SqueezeInFromLeft is a plain swap, one frame at 100 percent.
QList<int> transitionPercents(int style, int step);

// The width of the band at percent of a picture width pictureWidth: truncated,
// percent * pictureWidth / 100, with percent held to 0..100.
int bandWidth(int percent, int pictureWidth);

// How long to wait after a frame that took frameMs milliseconds: what is left of
// delay, and nothing once the frame took as long or longer.
int frameWait(int delay, qint64 frameMs);

// Where a frame of frameSize stands in a control of controlSize: over the whole
// control when stretched, else at its own size, centred.
QRect frameRect(const QSize &controlSize, const QSize &frameSize, bool stretch);

// The frame at percent: oldImage with the whole of picture squeezed into a band at
// the left edge, as high as the picture and bandWidth(percent) wide. The frame has
// the picture's size; an old image of another size is first scaled to it, and a
// missing one stands as black.
QImage composeFrame(const QImage &oldImage, const QImage &picture, int percent);

// A picture made ready for squeezing into bands of any width at one display size:
// levels of the picture, the first scaled to the display size (bilinear), each next
// one half as wide as the one before (each pair of columns averaged, an odd last
// column kept), down to a single column. A band of b columns is taken from the
// narrowest level at least b wide, so it never takes fewer than half of that level's
// columns and never magnifies it.
//
// Each level keeps four rows interleaved (row k of its image holds, column by column,
// the column's pixels in rows 4k to 4k + 3), so that a squeeze reads one column of
// four rows at once and writes four rows four pixels at a time.
class SqueezeLevels final
{
public:
    SqueezeLevels() = default;
    // Opaque pictures only: transparency is not kept.
    SqueezeLevels(const QImage &picture, const QSize &displaySize);

    bool isEmpty() const { return m_levels.isEmpty(); }
    QSize displaySize() const { return m_size; }
    qsizetype levelCount() const { return m_levels.size(); }
    int levelWidth(qsizetype level) const { return m_widths.value(level); }
    // The level a band of band columns is taken from.
    qsizetype levelFor(int band) const;

    // Squeezes the whole picture into the first band columns of frame, each column
    // taken from the level column under its centre. frame must be RGB32 and of the
    // display size; the rest of it stays as it is.
    void squeezeInto(QImage &frame, int band) const;

private:
    QSize m_size;
    QList<int> m_widths;
    QList<QImage> m_levels;
};

} // namespace Platform
