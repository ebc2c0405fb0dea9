/*
 * Times three parts of the picture show with the Qt test framework: composing one transition frame
 * between two pictures at a given percent, rendering a stretched show into a control-sized image,
 * and a start followed by a stop over a stretched background picture. Each benchmark builds its
 * pictures with gradientPicture, so no picture files are read.
 */
#include "controls/PictureShow.h"
#include "controls/TransitionFrames.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTest>

using Platform::PictureShow;

namespace {

// The home pane's picture show: a 342 x 253 control bringing in 350 x 200 pictures.
constexpr QSize ControlSize(342, 253);
constexpr QSize PictureSize(350, 200);

// Fills a PictureSize RGB32 image with a diagonal gradient, running from the top-left corner in
// from to the bottom-right corner in to.
QImage gradientPicture(const QColor &from, const QColor &to)
{
    QImage image(PictureSize, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, PictureSize.width(), PictureSize.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    return image;
}

} // namespace

class BenchPictureShow : public QObject
{
    Q_OBJECT

private slots:
    void composeFrame_data();
    void composeFrame();
    void paintStretchedFrame();
    void startFromTheBackground();
};

void BenchPictureShow::composeFrame_data()
{
    QTest::addColumn<int>("percent");
    // The rows run a transition from its first frame at 4 percent to its end at 100.
    QTest::newRow("first frame") << 4;
    QTest::newRow("half way") << 52;
    QTest::newRow("last but one") << 96;
    QTest::newRow("last frame") << 100;
}

// Each frame of a transition is composed on the user-interface thread; it has
// 40 milliseconds in all.
void BenchPictureShow::composeFrame()
{
    QFETCH(int, percent);
    const QImage old = gradientPicture(Qt::darkBlue, Qt::gray);
    const QImage picture = gradientPicture(Qt::darkRed, Qt::yellow);
    QImage frame;
    QBENCHMARK {
        frame = Platform::composeFrame(old, picture, percent);
    }
    // The composed frame keeps the pictures' 350 x 200 size, not the control's 342 x 253.
    QCOMPARE(frame.size(), PictureSize);
}

void BenchPictureShow::paintStretchedFrame()
{
    PictureShow show;
    show.resize(ControlSize);
    show.setStretch(true);
    show.setDelay(0);
    show.setPicture(gradientPicture(Qt::darkRed, Qt::yellow));
    show.start();
    show.advance();
    QImage target(ControlSize, QImage::Format_RGB32);
    QBENCHMARK {
        show.render(&target);
    }
}

void BenchPictureShow::startFromTheBackground()
{
    PictureShow show;
    show.resize(ControlSize);
    show.setStretch(true);
    show.setColor(Platform::clNavyBackground);
    show.setBgPicture(gradientPicture(Qt::darkBlue, Qt::white));
    show.setBgMode(PictureShow::bmStretched);
    show.setPicture(gradientPicture(Qt::darkRed, Qt::yellow));
    // Start and stop are paired in each iteration, so every timed round begins from a stopped
    // show.
    QBENCHMARK {
        show.start();
        show.stop();
    }
}

QTEST_MAIN(BenchPictureShow)
#include "bench_pictureshow.moc"
