// Draws the application's icon for the desktop's hicolor theme: a white arch on two
// piers over a step, on the program's navy, framing the lines of a register.
// The same shapes are written as scalable SVG and painted into PNGs of each size.
// Usage: draw_icon <hicolor folder> <icon name>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

constexpr qreal Canvas = 256; // the design grid; every size scales it
const QColor Navy(0x00, 0x00, 0x78); // the program's background colour
const QColor White(0xff, 0xff, 0xff);
constexpr int PngSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

struct Shape
{
    QPainterPath path;
    QColor colour;
};

QList<Shape> iconShapes()
{
    QPainterPath tile;
    tile.addRoundedRect(QRectF(16, 16, 224, 224), 44, 44);

    // The arch: an outer semicircle on piers, the opening cut out of it (odd-even fill).
    QPainterPath arch;
    arch.setFillRule(Qt::OddEvenFill);
    arch.moveTo(60, 196);
    arch.lineTo(60, 124);
    arch.arcTo(QRectF(60, 56, 136, 136), 180, -180);
    arch.lineTo(196, 196);
    arch.closeSubpath();
    arch.moveTo(84, 196);
    arch.lineTo(84, 124);
    arch.arcTo(QRectF(84, 80, 88, 88), 180, -180);
    arch.lineTo(172, 196);
    arch.closeSubpath();
    arch.addRect(QRectF(44, 196, 168, 20)); // the step

    // The register's lines inside the opening: a short number and a long name each.
    QPainterPath lines;
    for (const qreal top : {128.0, 152.0, 176.0}) {
        lines.addRect(QRectF(96, top, 16, 12));
        lines.addRect(QRectF(120, top, 40, 12));
    }
    return {{tile, Navy}, {arch, White}, {lines, White}};
}

QString number(qreal value)
{
    return QString::number(value, 'g', 6);
}

QString svgPathData(const QPainterPath &path)
{
    QStringList parts;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            parts << QStringLiteral("M%1 %2").arg(number(e.x), number(e.y));
            break;
        case QPainterPath::LineToElement:
            parts << QStringLiteral("L%1 %2").arg(number(e.x), number(e.y));
            break;
        case QPainterPath::CurveToElement: {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            parts << QStringLiteral("C%1 %2 %3 %4 %5 %6")
                         .arg(number(e.x), number(e.y), number(c2.x), number(c2.y), number(end.x), number(end.y));
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break; // consumed with its curve
        }
    }
    return parts.join(u' ');
}

QByteArray svg(const QList<Shape> &shapes)
{
    QString out = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                                 "viewBox=\"0 0 %1 %1\">\n")
                      .arg(number(Canvas));
    for (const Shape &shape : shapes) {
        out += QStringLiteral("  <path fill=\"%1\" fill-rule=\"%2\" d=\"%3\"/>\n")
                   .arg(shape.colour.name(),
                        shape.path.fillRule() == Qt::OddEvenFill ? QStringLiteral("evenodd") : QStringLiteral("nonzero"),
                        svgPathData(shape.path));
    }
    out += QStringLiteral("</svg>\n");
    return out.toUtf8();
}

QImage png(const QList<Shape> &shapes, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / Canvas, size / Canvas);
    p.setPen(Qt::NoPen);
    for (const Shape &shape : shapes) {
        p.setBrush(shape.colour);
        p.drawPath(shape.path);
    }
    return image;
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: draw_icon <hicolor folder> <icon name>\n");
        return 2;
    }
    const QDir hicolor(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);
    const QList<Shape> shapes = iconShapes();

    const QString scalable = QStringLiteral("scalable/apps");
    if (!hicolor.mkpath(scalable) || !write(hicolor.filePath(scalable + u'/' + name + QStringLiteral(".svg")), svg(shapes)))
        return 1;
    for (const int size : PngSizes) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString path = hicolor.filePath(folder + u'/' + name + QStringLiteral(".png"));
        if (!hicolor.mkpath(folder) || !png(shapes, size).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
