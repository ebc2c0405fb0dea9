// Draws the home pane's pictures: two slideshow pictures, the placeholder for the
// order's logo and the two logotypes of the bottom strip.
// Usage: draw_pictures <output folder> <producer logotype PNG>

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QtMath>

#include <cstdio>

namespace {

// Portico, dome and logo pictures use this size, while their drawing code uses literal 350 and 200
// coordinates, so the two agree only while this stays 350 by 200; the two logotypes have their own
// sizes.
constexpr QSize PictureSize(350, 200);
// Logo and order logotype are filled with it, and the producer logotype's kept edge pixels are
// blended towards it.
const QColor Navy(0, 0, 120); // the pane's background colour

// Rounds to a whole pixel size (9.5 becomes 10, 8.5 becomes 9), turns hinting off so outlines are
// not snapped to the pixel grid, and adds absolute letter spacing in pixels only when it is
// nonzero.
QFont font(const QString &family, qreal pixels, int weight = QFont::Normal, qreal spacing = 0)
{
    QFont f(family);
    f.setPixelSize(qRound(pixels));
    f.setWeight(QFont::Weight(weight));
    f.setHintingPreference(QFont::PreferNoHinting);
    if (spacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return f;
}

// Serif face for the seal inscriptions, the order's name and the order logotype.
QFont serif(qreal pixels, int weight = QFont::Normal, qreal spacing = 0)
{
    return font(QStringLiteral("Liberation Serif"), pixels, weight, spacing);
}

// Sans face for the logo's small captions and dimension text, and for the producer logotype.
QFont sans(qreal pixels, int weight = QFont::Normal, qreal spacing = 0)
{
    return font(QStringLiteral("Liberation Sans"), pixels, weight, spacing);
}

// A cylinder lit from the left: bright a third of the way in, dark at the right edge.
QLinearGradient cylinderShade(qreal left, qreal right, const QColor &base)
{
    // For a column with left 72 and right 92, the highlight at 0.3 falls at x 78, with the darkest
    // stop on the right edge.
    QLinearGradient g(left, 0, right, 0);
    g.setColorAt(0.0, base.darker(115));
    g.setColorAt(0.3, base.lighter(112));
    g.setColorAt(0.75, base.darker(125));
    g.setColorAt(1.0, base.darker(165));
    return g;
}

// Lays five overlapping radial puffs spaced 0.45 rx apart along x, with alternate ones lowered by
// 0.35 ry; each fades from alpha 90 to transparent, so the overlaps build a brighter middle. For
// rx 46 at x 60 the puffs centre at 18.6, 39.3, 60, 80.7 and 101.4.
void softCloud(QPainter &p, const QPointF &centre, qreal rx, qreal ry, const QColor &colour)
{
    for (int i = 0; i < 5; ++i) {
        const QPointF c = centre + QPointF((i - 2) * rx * 0.45, (i % 2) * ry * 0.35);
        QRadialGradient g(c, rx * 0.7);
        QColor inner = colour;
        inner.setAlpha(90);
        QColor outer = colour;
        outer.setAlpha(0);
        g.setColorAt(0, inner);
        g.setColorAt(1, outer);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, rx * 0.7, ry);
    }
}

void cypress(QPainter &p, qreal x, qreal base, qreal height, qreal width)
{
    QPainterPath path;
    path.moveTo(x, base - height);
    path.cubicTo(x + width * 0.7, base - height * 0.7, x + width * 0.6, base - height * 0.2, x + width * 0.2, base);
    path.lineTo(x - width * 0.2, base);
    path.cubicTo(x - width * 0.6, base - height * 0.2, x - width * 0.7, base - height * 0.7, x, base - height);
    QLinearGradient g(x - width / 2, 0, x + width / 2, 0);
    g.setColorAt(0, QColor(58, 84, 48));
    g.setColorAt(1, QColor(22, 38, 24));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(path);
    // Tufts of foliage catch the light on the left.
    p.setPen(QPen(QColor(86, 112, 66, 120), 1));
    // Strokes every 7 pixels from 8 below the tip to 6 above the base. Their reach follows a sine
    // of the height fraction t, scaled by 1.15 so it falls to zero once t passes about 0.87. For
    // the tree at x 22, height 104 and width 24, the first stroke at y 74 has t 0.077 and half
    // about 3.6.
    for (qreal y = base - height + 8; y < base - 6; y += 7) {
        const qreal t = (y - (base - height)) / height;
        const qreal half = width * 0.55 * qSin(M_PI * qMin(1.0, t * 1.15));
        p.drawLine(QPointF(x - half * 0.8, y), QPointF(x - half * 0.2, y - 3));
    }
}

// The first slideshow picture: a hexastyle temple front in the late afternoon sun.
QImage drawPortico()
{
    // A new image is not filled, so the sky and the paving below must together cover all 350 by
    // 200 pixels.
    QImage image(PictureSize, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The sky ends at this horizon; the paving fills the 30 rows below it and the lowest step's
    // bottom edge (166 + 4) sits on it.
    constexpr qreal ground = 170;

    QLinearGradient sky(0, 0, 0, ground);
    sky.setColorAt(0.0, QColor(38, 72, 128));
    sky.setColorAt(0.55, QColor(118, 150, 190));
    sky.setColorAt(1.0, QColor(246, 205, 146));
    p.fillRect(QRectF(0, 0, 350, ground), sky);
    // A translucent warm glow, low on the left and fading out at radius 120, gives the light that
    // the column shading and the shadows to the right follow.
    QRadialGradient sun(QPointF(20, 140), 120);
    sun.setColorAt(0, QColor(255, 232, 170, 170));
    sun.setColorAt(1, QColor(255, 232, 170, 0));
    p.fillRect(QRectF(0, 0, 350, ground), sun);
    softCloud(p, QPointF(60, 28), 46, 9, QColor(255, 244, 230));
    softCloud(p, QPointF(300, 44), 38, 7, QColor(255, 236, 214));
    softCloud(p, QPointF(232, 18), 30, 5, QColor(255, 250, 240));

    // Paving, its joints running to the vanishing point.
    QLinearGradient plaza(0, ground, 0, 200);
    plaza.setColorAt(0, QColor(196, 178, 146));
    plaza.setColorAt(1, QColor(150, 128, 100));
    p.fillRect(QRectF(0, ground, 350, 30), plaza);
    p.save();
    // Clipping to the paving keeps the long converging joints out of the sky; restore drops the
    // clip before the trees are drawn.
    p.setClipRect(QRectF(0, ground, 350, 30));
    p.setPen(QPen(QColor(120, 100, 78, 150), 0.8));
    const QPointF vanishing(175, 120);
    for (int x = -700; x <= 1050; x += 50) {
        const QPointF bottom(x, 200);
        // Each joint starts where the line from the vanishing point to its foot crosses the
        // horizon, at a fraction (170 - 120) / (200 - 120) = 0.625 of the way. For x -700 it runs
        // from (-371.875, 170) to (-700, 200); joints 50 apart at the foot are 31.25 apart at the
        // horizon.
        p.drawLine(vanishing + (bottom - vanishing) * ((ground - vanishing.y()) / (200 - vanishing.y())), bottom);
    }
    // Cross joints open out towards the viewer, with gaps of 4.5, 6 and 8, to suggest depth.
    for (qreal y : {173.0, 177.5, 183.5, 191.5})
        p.drawLine(QPointF(0, y), QPointF(350, y));
    p.restore();

    cypress(p, 22, ground, 104, 24);
    cypress(p, 330, ground, 96, 22);
    cypress(p, 44, ground, 70, 16);

    const QColor stone(232, 212, 172);
    const QColor shadow(128, 106, 80);

    // Steps, the stylobate on top.
    const QRectF steps[] = {{50, 166, 250, 4}, {55, 162, 240, 4}, {60, 158, 230, 4}};
    for (const QRectF &step : steps) {
        p.fillRect(step, stone.darker(104));
        p.fillRect(QRectF(step.left(), step.top(), step.width(), 1.2), stone.lighter(108));
        p.fillRect(QRectF(step.left(), step.bottom() - 1, step.width(), 1), shadow.lighter(120));
    }

    // The cella wall in the portico's shade, with its doorway.
    p.fillRect(QRectF(68, 80, 214, 78), QColor(112, 92, 70));
    p.fillRect(QRectF(68, 80, 214, 10), QColor(84, 68, 52));
    p.fillRect(QRectF(158, 104, 34, 54), QColor(52, 40, 32));
    p.setPen(QPen(QColor(150, 126, 96), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(155, 101, 40, 57));
    p.fillRect(QRectF(152, 96, 46, 4), QColor(150, 126, 96));

    // Six columns with entasis, fluting and Ionic capitals.
    for (int i = 0; i < 6; ++i) {
        // Centres run from 82 to 268, symmetric about the axis at 175.
        const qreal cx = 82 + i * 37.2;
        const qreal top = 90;
        const qreal bottom = 158;
        QPainterPath shaft;
        shaft.moveTo(cx - 10, bottom);
        // Entasis: the outline narrows from half-width 10 at the foot to 8 under the capital, with
        // control points bulging to 10.6 in the lower part.
        shaft.cubicTo(cx - 10.6, bottom - 30, cx - 9, top + 20, cx - 8, top);
        shaft.lineTo(cx + 8, top);
        shaft.cubicTo(cx + 9, top + 20, cx + 10.6, bottom - 30, cx + 10, bottom);
        shaft.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(cylinderShade(cx - 10, cx + 10, stone));
        p.drawPath(shaft);
        p.setPen(QPen(QColor(120, 96, 70, 90), 0.7));
        // Seven flutes fan out from a spacing of 2.6 at the top to 3.12 at the foot, following the
        // taper; the outer ones end at 7.8 and 9.36, inside the shaft's half-widths of 8 and 10.
        for (int f = -3; f <= 3; ++f) {
            const qreal dx = f * 2.6;
            p.drawLine(QPointF(cx + dx * 1.2, bottom - 3), QPointF(cx + dx, top + 2));
        }
        // Base: torus and plinth.
        p.setPen(Qt::NoPen);
        // This brush serves the torus, the plinth and the capital's echinus drawn next.
        p.setBrush(cylinderShade(cx - 13, cx + 13, stone));
        p.drawRoundedRect(QRectF(cx - 13, bottom - 5, 26, 5), 2, 2);
        p.drawRoundedRect(QRectF(cx - 11.5, bottom - 8, 23, 3.5), 1.5, 1.5);
        // Capital: echinus, volutes and abacus.
        p.drawRect(QRectF(cx - 11, top - 4, 22, 4));
        p.setBrush(stone.darker(110));
        p.setPen(QPen(shadow, 0.8));
        // A volute at each end of the echinus: a ring of radius 3.4 with an eye of 1.2.
        p.drawEllipse(QPointF(cx - 11, top - 2.5), 3.4, 3.4);
        p.drawEllipse(QPointF(cx + 11, top - 2.5), 3.4, 3.4);
        p.drawEllipse(QPointF(cx - 11, top - 2.5), 1.2, 1.2);
        p.drawEllipse(QPointF(cx + 11, top - 2.5), 1.2, 1.2);
        p.setPen(Qt::NoPen);
        p.setBrush(stone.lighter(104));
        // The abacus is 28 wide against the echinus's 22, overhanging it by 3 on each side.
        p.drawRect(QRectF(cx - 14, top - 10, 28, 4));
    }

    // Entablature: architrave in three fasciae, frieze with a carved band, cornice.
    p.fillRect(QRectF(62, 68, 226, 12), stone);
    for (qreal y : {72.0, 76.0})
        p.fillRect(QRectF(62, y, 226, 0.8), stone.darker(118));
    p.fillRect(QRectF(62, 56, 226, 12), stone.darker(106));
    p.setPen(QPen(stone.darker(135), 0.8));
    // The frieze band has 28 small arcs 8 apart from x 66, each with a dot beneath. Qt arc angles
    // are in sixteenths of a degree, so 180 * 16 draws the upper half.
    for (qreal x = 66; x < 286; x += 8) {
        p.drawArc(QRectF(x, 58, 7, 7), 0, 180 * 16);
        p.drawPoint(QPointF(x + 3.5, 63));
    }
    p.fillRect(QRectF(56, 50, 238, 6), stone.lighter(106));
    p.fillRect(QRectF(56, 55, 238, 1.5), shadow);
    p.fillRect(QRectF(62, 80, 226, 2.5), QColor(70, 56, 42, 160)); // under the architrave

    // Pediment: raking cornices over a shaded tympanum with a wreath.
    QPolygonF pediment({QPointF(54, 50), QPointF(175, 14), QPointF(296, 50)});
    p.setPen(Qt::NoPen);
    p.setBrush(stone.lighter(104));
    p.drawPolygon(pediment);
    QPolygonF tympanum({QPointF(72, 47), QPointF(175, 22), QPointF(278, 47)});
    QLinearGradient tympanumShade(0, 22, 0, 47);
    tympanumShade.setColorAt(0, stone.darker(128));
    tympanumShade.setColorAt(1, stone.darker(110));
    p.setBrush(tympanumShade);
    p.drawPolygon(tympanum);
    p.setPen(QPen(shadow, 1.1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(175, 37), 7, 7);
    p.setPen(QPen(shadow, 0.7));
    // Twelve spokes, one every 30 degrees, cross the ring of radius 7 from radius 4.5 to 9.5.
    for (int a = 0; a < 360; a += 30) {
        const QPointF dir(qCos(qDegreesToRadians(qreal(a))), qSin(qDegreesToRadians(qreal(a))));
        p.drawLine(QPointF(175, 37) + dir * 4.5, QPointF(175, 37) + dir * 9.5);
    }
    // Left raking edge lit and right one in shadow, matching the sun on the left.
    p.setPen(QPen(stone.lighter(115), 1));
    p.drawLine(QPointF(54, 50), QPointF(175, 14));
    p.setPen(QPen(shadow, 1));
    p.drawLine(QPointF(175, 14), QPointF(296, 50));

    // Each column casts its shadow to the right along the stylobate.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 44, 30, 70));
    for (int i = 0; i < 6; ++i) {
        const qreal cx = 82 + i * 37.2;
        p.drawPolygon(QPolygonF({QPointF(cx + 10, 158), QPointF(cx + 26, 158), QPointF(cx + 30, 162),
                                 QPointF(cx + 12, 162)}));
    }
    return image;
}

// An arch opening of a loggia: dark interior with a warm lamp, a stone archivolt.
void archBay(QPainter &p, qreal left, qreal width, qreal springing, qreal base, const QColor &stone)
{
    // The opening is a rectangle from base up to springing, topped by a semicircle of radius width
    // / 2 centred at (left + radius, springing). arcTo starts at 180 and sweeps -180, passing over
    // the crown from the left jamb to the right. With width 26 and springing 160 the crown is at y
    // 147.
    const qreal radius = width / 2;
    QPainterPath opening;
    opening.moveTo(left, base);
    opening.lineTo(left, springing);
    opening.arcTo(QRectF(left, springing - radius, width, width), 180, -180);
    opening.lineTo(left + width, base);
    opening.closeSubpath();
    // Bright at the lamp just below the springing, reddish by 0.35 of the radius, and nearly black
    // at the opening's edges.
    QRadialGradient lamp(QPointF(left + radius, springing + 4), width);
    lamp.setColorAt(0, QColor(255, 196, 110));
    lamp.setColorAt(0.35, QColor(168, 92, 52));
    lamp.setColorAt(1, QColor(40, 26, 36));
    p.setPen(Qt::NoPen);
    p.setBrush(lamp);
    p.drawPath(opening);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(stone.lighter(112), 2));
    // The archivolt band sits one pixel outside the opening, in the lighter stone.
    p.drawArc(QRectF(left - 1, springing - radius - 1, width + 2, width + 2), 0, 180 * 16);
    p.setPen(QPen(stone.darker(140), 0.8));
    // Voussoirs.
    for (int k = 1; k < 9; ++k) {
        const qreal a = M_PI * k / 9;
        const QPointF c(left + radius, springing);
        p.drawLine(c + QPointF(-qCos(a), -qSin(a)) * (radius + 0.3), c + QPointF(-qCos(a), -qSin(a)) * (radius + 3));
    }
    // Lamp.
    p.setPen(QPen(QColor(30, 20, 20), 0.6));
    // A chain hangs from the crown to 2 below the springing, and the glow of radius 4 shares its
    // centre with the lamp gradient.
    p.drawLine(QPointF(left + radius, springing - radius), QPointF(left + radius, springing + 2));
    QRadialGradient glow(QPointF(left + radius, springing + 4), 4);
    glow.setColorAt(0, QColor(255, 250, 210));
    glow.setColorAt(1, QColor(255, 200, 120, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(left + radius, springing + 4), 4, 4);
}

// The second slideshow picture: a ribbed dome on its drum above a lit loggia, and
// a bell tower, at dusk.
QImage drawDome()
{
    // As with the portico, the sky (0 to 186) and the piazza (186 to 200) must together cover the
    // whole image.
    QImage image(PictureSize, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    constexpr qreal ground = 186;

    QLinearGradient sky(0, 0, 0, ground);
    sky.setColorAt(0.0, QColor(24, 34, 78));
    sky.setColorAt(0.45, QColor(98, 82, 140));
    sky.setColorAt(0.8, QColor(222, 136, 120));
    sky.setColorAt(1.0, QColor(250, 186, 120));
    p.fillRect(QRectF(0, 0, 350, ground), sky);
    // Forty stars sit in the top 60 rows. Each takes its position, an alpha from 80 to 219 and one
    // of two sizes from the generator in a fixed order, so changing the count or the order of
    // these calls changes the whole sky.
    QRandomGenerator stars(1418); // the same sky on every run
    for (int i = 0; i < 40; ++i) {
        const QPointF at(stars.bounded(350.0), stars.bounded(60.0));
        p.setPen(QPen(QColor(255, 255, 240, 80 + stars.bounded(140)), stars.bounded(2) ? 1.2 : 0.8));
        p.drawPoint(at);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 248, 226));
    p.drawEllipse(QPointF(58, 30), 7, 7);
    // At y 28 the sky gradient is a third of the way to its 0.45 stop, about (49, 50, 99). This
    // disc must follow any change to those stops or to the moon's position.
    p.setBrush(QColor(50, 51, 100)); // the sky's colour there, leaving a crescent
    p.drawEllipse(QPointF(61.5, 28), 6.2, 6.2);

    // Distant roofs.
    p.setBrush(QColor(70, 52, 82));
    // These silhouettes on both sides go in before the tower and the loggia, which are painted
    // over them.
    QPolygonF roofs({QPointF(0, 140), QPointF(18, 132), QPointF(40, 136), QPointF(58, 126), QPointF(84, 132),
                     QPointF(84, ground), QPointF(0, ground)});
    p.drawPolygon(roofs);
    QPolygonF roofsRight({QPointF(262, 134), QPointF(280, 128), QPointF(350, 138), QPointF(350, ground),
                          QPointF(262, ground)});
    p.drawPolygon(roofsRight);

    const QColor plaster(222, 190, 146);
    const QColor terracotta(190, 92, 56);

    // Bell tower: shaft, belfry with its arches, pyramid roof.
    {
        // The right 8 pixels are in shade, with light string courses every 22 from y 70. The
        // loggia, painted later from y 122, covers the lower shaft, so only the courses at 70, 92
        // and 114 show.
        const QRectF shaft(292, 52, 28, 134);
        p.fillRect(shaft, QColor(196, 150, 112));
        p.fillRect(QRectF(shaft.right() - 8, shaft.top(), 8, shaft.height()), QColor(150, 108, 84));
        for (qreal y = 70; y < 180; y += 22)
            p.fillRect(QRectF(shaft.left(), y, shaft.width(), 1.5), QColor(236, 200, 160));
        p.fillRect(QRectF(289, 34, 34, 18), QColor(206, 162, 122));
        p.setBrush(QColor(44, 30, 40));
        // Two openings 11 wide at 293.5 and 307 sit inside the belfry's 289 to 323; their tops are
        // half-ellipses rising from y 41 to 37.
        for (qreal x : {293.5, 307.0}) {
            QPainterPath arch;
            arch.moveTo(x, 50);
            arch.lineTo(x, 41);
            arch.arcTo(QRectF(x, 37, 11, 8), 180, -180);
            arch.lineTo(x + 11, 50);
            arch.closeSubpath();
            p.drawPath(arch);
        }
        p.setBrush(QColor(150, 70, 50));
        // The pyramid's apex at x 306 is centred on the belfry, with a small cross above it.
        p.drawPolygon(QPolygonF({QPointF(287, 34), QPointF(306, 10), QPointF(325, 34)}));
        p.setPen(QPen(QColor(40, 30, 30), 0.8));
        p.drawLine(QPointF(306, 10), QPointF(306, 3));
        p.drawLine(QPointF(303, 6), QPointF(309, 6));
        p.setPen(Qt::NoPen);
    }

    // Drum: pilasters and oculi on a cylinder.
    const qreal drumLeft = 112, drumRight = 238, drumTop = 92, drumBottom = 122;
    p.setBrush(cylinderShade(drumLeft, drumRight, plaster));
    p.drawRect(QRectF(drumLeft, drumTop, drumRight - drumLeft, drumBottom - drumTop));
    // Pilasters are projected from a cylinder: x = 175 + 63 sin(k pi / 8) and width 4 cos(k pi /
    // 8), so they crowd together and narrow towards the edges. For k = 3 that gives x about 233.2
    // and width about 1.53; each gets a dark line on its right side.
    for (int k = -3; k <= 3; ++k) {
        const qreal x = 175 + 63 * qSin(k * M_PI / 8);
        const qreal w = 4 * qCos(k * M_PI / 8);
        p.fillRect(QRectF(x - w / 2, drumTop, w, drumBottom - drumTop), plaster.lighter(108));
        p.fillRect(QRectF(x + w / 2, drumTop, 0.8, drumBottom - drumTop), plaster.darker(130));
        // An oculus sits midway in angle between each pilaster and the next, so k < 3 gives six
        // oculi between the seven pilasters, each narrowed by the same cosine.
        if (k < 3) {
            const qreal mid = 175 + 63 * qSin((k + 0.5) * M_PI / 8);
            const qreal rx = 4.5 * qCos((k + 0.5) * M_PI / 8);
            p.setBrush(QColor(60, 40, 50));
            p.drawEllipse(QPointF(mid, 107), rx, 5);
            p.setBrush(Qt::NoBrush);
        }
    }
    // Cornice and base bands run 3 beyond the drum on each side.
    p.fillRect(QRectF(drumLeft - 3, drumTop - 3, drumRight - drumLeft + 6, 3), plaster.lighter(112));
    p.fillRect(QRectF(drumLeft - 3, drumBottom - 2, drumRight - drumLeft + 6, 2), plaster.darker(120));

    // Dome: a pointed shell of terracotta with white ribs.
    QPainterPath dome;
    // Two cubic halves start from the drum's top corners, inset by 2, and meet at the apex (175,
    // 27); closeSubpath runs the base along y 89. Control points at y 52 keep the sides steep
    // before they turn in, which gives the pointed profile.
    dome.moveTo(drumLeft + 2, drumTop - 3);
    dome.cubicTo(drumLeft + 2, 52, 150, 30, 175, 27);
    dome.cubicTo(200, 30, drumRight - 2, 52, drumRight - 2, drumTop - 3);
    dome.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(cylinderShade(drumLeft, drumRight, terracotta));
    p.drawPath(dome);
    // The clip stops the tile courses at the dome's curve; restore removes it before the ribs are
    // drawn.
    p.save();
    p.setClipPath(dome);
    p.setPen(QPen(QColor(120, 56, 36, 110), 0.6));
    // Nineteen courses, from y 34 to 91.6, 3.2 apart.
    for (qreal y = 34; y < drumTop; y += 3.2)
        p.drawLine(QPointF(drumLeft, y), QPointF(drumRight, y)); // courses of tiles
    p.restore();
    p.setBrush(Qt::NoBrush);
    // Rib feet are at 175 + 61 sin(k pi / 6.5), about 225.2 for k = 2. Widths go 2.4, 1.9, 1.4
    // from the centre outwards, so the ribs seem to turn away. The brush is cleared first because
    // drawPath fills an open path as if it were closed.
    for (int k = -2; k <= 2; ++k) {
        const qreal s = qSin(k * M_PI / 6.5);
        const qreal baseX = 175 + 61 * s;
        QPainterPath rib;
        rib.moveTo(baseX, drumTop - 3);
        rib.cubicTo(baseX, 56, 175 + 40 * s, 33, 175, 27);
        p.setPen(QPen(QColor(246, 238, 222), 2.4 - qAbs(k) * 0.5));
        p.drawPath(rib);
    }

    // Lantern.
    p.setPen(Qt::NoPen);
    // The lantern is 16 wide at 167 to 183, centred on 175, and its lower edge at 28 overlaps the
    // dome's apex at 27.
    p.setBrush(cylinderShade(167, 183, QColor(240, 232, 216)));
    p.drawRect(QRectF(167, 12, 16, 16));
    p.setBrush(QColor(70, 46, 56));
    for (qreal x : {170.0, 176.5})
        p.drawRoundedRect(QRectF(x, 15, 3.5, 10), 1.7, 1.7);
    p.setBrush(QColor(226, 216, 198));
    p.drawPolygon(QPolygonF({QPointF(164, 12), QPointF(175, 2), QPointF(186, 12)}));
    p.setBrush(QColor(232, 196, 96));
    p.drawEllipse(QPointF(175, 2.5), 2, 2);

    // Loggia along the front: nine arches under an attic with lit windows.
    const qreal loggiaTop = 122;
    // The loggia front starts where the drum ends at 122 and covers the lower tower and the
    // distant roofs.
    p.fillRect(QRectF(0, loggiaTop, 350, ground - loggiaTop), plaster);
    p.fillRect(QRectF(0, loggiaTop, 350, 4), plaster.lighter(110));
    p.fillRect(QRectF(0, loggiaTop + 4, 350, 1.2), plaster.darker(130));
    // Eleven attic windows, 32 apart from x 8, the last ending at 338, each split by a central
    // mullion.
    for (int i = 0; i < 11; ++i) {
        const qreal x = 8 + i * 32;
        p.fillRect(QRectF(x, loggiaTop + 8, 10, 8), QColor(255, 206, 128));
        p.setPen(QPen(plaster.darker(150), 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(x, loggiaTop + 8, 10, 8));
        p.drawLine(QPointF(x + 5, loggiaTop + 8), QPointF(x + 5, loggiaTop + 16));
        p.setPen(Qt::NoPen);
    }
    p.fillRect(QRectF(0, loggiaTop + 20, 350, 2), plaster.darker(115));
    // Nine bays at left 10 + 38 i, 26 wide, with crowns at 147 under the attic line at 142; the
    // last spans 314 to 340.
    for (int i = 0; i < 9; ++i)
        archBay(p, 10 + i * 38, 26, 160, ground, plaster);
    // Drawn after the arches, this plinth strip at 183 to 186 crosses their feet.
    p.fillRect(QRectF(0, ground - 3, 350, 3), plaster.darker(125));

    // The piazza in the last light.
    QLinearGradient piazza(0, ground, 0, 200);
    piazza.setColorAt(0, QColor(120, 84, 84));
    piazza.setColorAt(1, QColor(70, 50, 62));
    p.fillRect(QRectF(0, ground, 350, 200 - ground), piazza);
    // Each pool of light is centred on a bay (23 + 38 i is left + 13) and fades out at radius 16
    // inside its 36-wide fill. With pools 38 apart, neighbouring pools do not meet.
    for (int i = 0; i < 9; ++i) {
        QRadialGradient spill(QPointF(23 + i * 38, ground + 1), 16);
        spill.setColorAt(0, QColor(255, 190, 110, 120));
        spill.setColorAt(1, QColor(255, 190, 110, 0));
        p.fillRect(QRectF(5 + i * 38, ground, 36, 200 - ground), spill);
    }
    return image;
}

// Text set upright along a circle of a seal, centred at the top (its baseline on
// the circle) or at the bottom (its capitals' tops on the circle).
void textOnCircle(QPainter &p, const QPointF &centre, qreal radius, const QString &text, bool atTop)
{
    // Uses the painter's current font and measures each glyph on its own, so no kerning is applied
    // between letters.
    const QFontMetricsF metrics(p.font());
    const qreal total = metrics.horizontalAdvance(text);
    const qreal direction = atTop ? 1 : -1; // clockwise along the top, anticlockwise along the bottom
    // The text starts half its angular span before the centre. A text 93 px wide on radius 59
    // spans 1.58 radians, about 90 degrees, so along the top it starts near -45 degrees and along
    // the bottom near 225.
    qreal angle = (atTop ? 0 : 180) - direction * qRadiansToDegrees(total / radius) / 2;
    for (const QChar c : text) {
        const qreal advance = metrics.horizontalAdvance(c);
        // Each glyph is centred on its own slice of arc, rotated to the middle of its advance and
        // drawn from -advance / 2, so it stands square to the radius. Positive rotation is
        // clockwise on a y-down canvas, so along the top rising angles run left to right.
        const qreal mid = angle + direction * qRadiansToDegrees(advance / 2 / radius);
        p.save();
        p.translate(centre);
        // Along the bottom the rotation drops by 180 so glyphs stay upright; the angle falls as
        // the text goes on, which again reads left to right.
        p.rotate(atTop ? mid : mid - 180);
        p.drawText(QPointF(-advance / 2, atTop ? -radius : radius + metrics.capHeight()), QString(c));
        p.restore();
        angle += direction * qRadiansToDegrees(advance / radius);
    }
}

// The placeholder for the order's logo, shown behind the slideshow until its first
// picture: a seal with a temple front in line art, the order's name, and a plan of
// a centred building as on a drawing sheet.
QImage drawLogo()
{
    QImage image(PictureSize, QImage::Format_RGB32);
    // RGB32 has no alpha, so the navy fill is the background the grid and seal are drawn over.
    image.fill(Navy);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Drawing-sheet grid.
    for (int x = 5; x < 350; x += 10) {
        p.setPen(QPen(QColor(40, 40, 160, x % 50 == 5 ? 200 : 110), x % 50 == 5 ? 0.8 : 0.5));
        p.drawLine(QPointF(x, 0), QPointF(x, 200));
    }
    for (int y = 5; y < 200; y += 10) {
        p.setPen(QPen(QColor(40, 40, 160, y % 50 == 5 ? 200 : 110), y % 50 == 5 ? 0.8 : 0.5));
        p.drawLine(QPointF(0, y), QPointF(350, y));
    }

    const QColor ink(236, 240, 255);
    const QColor blueInk(150, 180, 255);

    // The seal.
    const QPointF seal(90, 100);
    p.setBrush(QColor(0, 0, 96));
    p.setPen(QPen(ink, 1.6));
    p.drawEllipse(seal, 74, 74);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 0.8));
    p.drawEllipse(seal, 70, 70);
    p.drawEllipse(seal, 54, 54);
    p.setPen(ink);
    p.setFont(serif(9.5, QFont::Bold, 0.7));
    textOnCircle(p, seal, 59, QStringLiteral("ORDINE DEGLI ARCHITETTI"), true);
    p.setFont(serif(9, QFont::Normal, 1.0));
    textOnCircle(p, seal, 57, QStringLiteral("PROVINCIA DI VELMORA"), false);
    // Dots at radius 62 mark the seal's left and right, between the ends of the two inscriptions.
    for (qreal side : {-1.0, 1.0}) {
        p.setBrush(ink);
        p.setPen(Qt::NoPen);
        p.drawEllipse(seal + QPointF(side * 62, 0), 1.6, 1.6);
    }

    // The temple front inside the seal, in line art.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 1.1));
    p.drawPolygon(QPolygonF({seal + QPointF(-34, -14), seal + QPointF(0, -34), seal + QPointF(34, -14)}));
    p.drawLine(seal + QPointF(-24, -18), seal + QPointF(24, -18));
    p.drawRect(QRectF(seal + QPointF(-36, -14), QSizeF(72, 5)));
    p.drawRect(QRectF(seal + QPointF(-33, -9), QSizeF(66, 5)));
    // Four columns sit at -24, -8, 8 and 24, each with two edges widening from 3 to 3.6 off its
    // axis towards the foot and a flute line between them.
    for (int i = 0; i < 4; ++i) {
        const qreal x = -24 + i * 16;
        p.drawLine(seal + QPointF(x - 3, -4), seal + QPointF(x - 3.6, 24));
        p.drawLine(seal + QPointF(x + 3, -4), seal + QPointF(x + 3.6, 24));
        p.drawLine(seal + QPointF(x, -2), seal + QPointF(x, 22));
    }
    // Three steps, each 8 wider than the one above.
    p.drawRect(QRectF(seal + QPointF(-34, 24), QSizeF(68, 3)));
    p.drawRect(QRectF(seal + QPointF(-38, 27), QSizeF(76, 3)));
    p.drawRect(QRectF(seal + QPointF(-42, 30), QSizeF(84, 3)));
    p.drawEllipse(seal + QPointF(0, -22), 2.5, 2.5);

    // The order's name.
    p.setPen(ink);
    p.setFont(serif(30, QFont::Bold, 3));
    // The name is centred in the right part of the image, from x 172 to 350.
    p.drawText(QRectF(172, 30, 178, 36), Qt::AlignCenter, QStringLiteral("VELMORA"));
    p.setPen(QPen(blueInk, 0.8));
    p.drawLine(QPointF(186, 70), QPointF(336, 70));
    p.setPen(ink);
    p.setFont(sans(8.5, QFont::Normal, 1.2));
    p.drawText(QRectF(172, 73, 178, 12), Qt::AlignCenter, QStringLiteral("ARCHITETTI  PIANIFICATORI"));
    p.drawText(QRectF(172, 85, 178, 12), Qt::AlignCenter, QStringLiteral("PAESAGGISTI  CONSERVATORI"));

    // Plan of a centred building: a rotunda in a square cloister of columns.
    const QPointF plan(261, 145);
    p.setPen(QPen(blueInk, 1));
    p.drawRect(QRectF(plan - QPointF(34, 24), QSizeF(68, 48)));
    p.drawEllipse(plan, 16, 16);
    p.drawEllipse(plan, 12, 12);
    p.setBrush(blueInk);
    for (int k = 0; k < 12; ++k) {
        const qreal a = k * M_PI / 6;
        p.drawEllipse(plan + QPointF(qCos(a), qSin(a)) * 14, 1.1, 1.1);
    }
    for (qreal x = -28; x <= 28; x += 8) {
        p.drawEllipse(plan + QPointF(x, -18), 1.3, 1.3);
        p.drawEllipse(plan + QPointF(x, 18), 1.3, 1.3);
    }
    p.setBrush(Qt::NoBrush);
    // The axes reach 10 beyond the square on its long sides and 6 on its short ones.
    p.setPen(QPen(blueInk, 0.6, Qt::DashDotLine));
    p.drawLine(plan + QPointF(-44, 0), plan + QPointF(44, 0));
    p.drawLine(plan + QPointF(0, -30), plan + QPointF(0, 30));
    // Dimension line with ticks under the plan.
    p.setPen(QPen(blueInk, 0.7));
    p.drawLine(plan + QPointF(-34, 30), plan + QPointF(34, 30));
    for (qreal x : {-34.0, 34.0})
        p.drawLine(plan + QPointF(x - 2, 32), plan + QPointF(x + 2, 28));
    p.setFont(sans(7));
    p.drawText(QRectF(plan.x() - 20, plan.y() + 31, 40, 9), Qt::AlignCenter, QStringLiteral("24,00"));
    p.drawText(QRectF(186, 118, 40, 9), Qt::AlignLeft, QStringLiteral("PIANTA"));
    p.drawText(QRectF(186, 128, 40, 9), Qt::AlignLeft, QStringLiteral("1:200"));
    return image;
}

// The order's wordmark on the pane's navy: a small arch and "VELMORA".
QImage drawOrderLogotype()
{
    // RGB888 has no alpha, so the navy fill lets antialiased edges blend into the pane's colour;
    // this image is saved as BMP.
    QImage image(120, 19, QImage::Format_RGB888);
    image.fill(Navy);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor white(255, 255, 255);
    const QColor gold(232, 196, 96);

    // A round arch on two piers over a step.
    p.setPen(QPen(gold, 1.6));
    p.setBrush(Qt::NoBrush);
    // The arc's rectangle puts the centre at (10, 9.5) with radius 6. The piers drop from that
    // springing height to 16 and stand on a step 2 wider on each side, and the keystone tick marks
    // the crown at 3.5.
    p.drawArc(QRectF(4, 3.5, 12, 12), 0, 180 * 16);
    p.drawLine(QPointF(4, 9.5), QPointF(4, 16));
    p.drawLine(QPointF(16, 9.5), QPointF(16, 16));
    p.drawLine(QPointF(2, 16.5), QPointF(18, 16.5));
    p.setPen(QPen(gold, 1));
    p.drawLine(QPointF(10, 2.5), QPointF(10, 4.5)); // keystone

    p.setPen(white);
    p.setFont(serif(14, QFont::Bold, 2.2));
    // The text starts at x 22, clear of the mark, and is centred vertically in the 19 rows.
    p.drawText(QRectF(22, 0, 98, 19), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("VELMORA"));
    return image;
}

// The producer's logotype: a mark of four window panes and the name of the studio
// that the credits line names, "Velmora Software", on a transparent
// background. GIF keeps one transparent colour, so every pixel ends either fully
// transparent or opaque, its edge shading blended towards the navy it stands on.
QImage drawProducerLogotype()
{
    // The painter lives in its own block so painting has ended before the pixels are rewritten
    // directly below.
    QImage image(120, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor amber(246, 182, 50);
        const QColor white(255, 255, 255);

        // Four panes about a crossing.
        p.setPen(Qt::NoPen);
        p.setBrush(amber);
        // Four 7 by 7 panes at 2 and 10 leave a 1 px crossing from 9 to 10, whose centre at 9.5
        // the white disc covers.
        for (const QPointF &corner : {QPointF(2, 2), QPointF(10, 2), QPointF(2, 10), QPointF(10, 10)})
            p.drawRoundedRect(QRectF(corner, QSizeF(7, 7)), 1.2, 1.2);
        p.setBrush(white);
        p.drawEllipse(QPointF(9.5, 9.5), 2.3, 2.3);

        // The largest size at which both words fit beside the mark.
        const QString name = QStringLiteral("Velmora");
        const QString trade = QStringLiteral(" Software");
        constexpr qreal left = 21;
        // Starts at 14 px and steps down by one while the bold name plus the regular trade exceed
        // 98 px (120 - 21 - 1). It stops at 8 even if the text is still too wide. Each part is
        // measured in the font it is drawn in.
        qreal pixels = 14;
        while (pixels > 8
               && QFontMetricsF(sans(pixels, QFont::Bold)).horizontalAdvance(name)
                       + QFontMetricsF(sans(pixels)).horizontalAdvance(trade)
                   > image.width() - left - 1)
            pixels -= 1;
        const qreal baseline = 14.5;
        p.setPen(white);
        p.setFont(sans(pixels, QFont::Bold));
        p.drawText(QPointF(left, baseline), name);
        // The trade is placed right after the name's measured advance, and its leading space makes
        // the gap.
        const qreal nameWidth = QFontMetricsF(p.font()).horizontalAdvance(name);
        p.setPen(amber);
        p.setFont(sans(pixels));
        p.drawText(QPointF(left + nameWidth, baseline), trade);
    }
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            const int alpha = qAlpha(pixel);
            // Pixels under alpha 96 become fully transparent, so faint edge shading is dropped
            // rather than kept.
            if (alpha < 96) {
                line[x] = qRgba(0, 0, 0, 0);
                continue;
            }
            // Kept pixels become opaque, mixed with navy by their alpha with integer division. A
            // white pixel with alpha 128 becomes (128, 128, 187, 255), since blue gives (255 * 128
            // + 120 * 127) / 255 = 187.
            const auto blend = [alpha](int over, int under) { return (over * alpha + under * (255 - alpha)) / 255; };
            line[x] = qRgba(blend(qRed(pixel), Navy.red()), blend(qGreen(pixel), Navy.green()),
                            blend(qBlue(pixel), Navy.blue()), 255);
        }
    }
    return image;
}

// A quality of -1 leaves QImage's default. On failure it prints the path to stderr and returns
// false.
bool save(const QImage &image, const QString &path, const char *format, int quality = -1)
{
    if (image.save(path, format, quality))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    // The QGuiApplication must exist before fonts are used. Its constructor also removes the Qt
    // options it recognises from argc and argv, so the count check sees only the program's own
    // arguments.
    QGuiApplication app(argc, argv);
    // Exit status is 2 for wrong usage, 1 when a picture cannot be written and 0 on success.
    if (argc != 3) {
        std::fprintf(stderr, "usage: draw_pictures <output folder> <producer logotype PNG>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    constexpr int jpegQuality = 90;
    // The saves are chained with &&, so the first failure stops the rest: a failed foto2.jpg
    // leaves the logo and both logotypes unwritten. The first four files go into the output
    // folder, and the producer logotype goes to the path given as the second argument.
    const bool ok = save(drawPortico(), out.filePath(QStringLiteral("foto1.jpg")), "JPG", jpegQuality)
        && save(drawDome(), out.filePath(QStringLiteral("foto2.jpg")), "JPG", jpegQuality)
        && save(drawLogo(), out.filePath(QStringLiteral("logo.jpg")), "JPG", jpegQuality)
        && save(drawOrderLogotype(), out.filePath(QStringLiteral("logotipo.bmp")), "BMP")
        && save(drawProducerLogotype(), QString::fromLocal8Bit(argv[2]), "PNG");
    return ok ? 0 : 1;
}
