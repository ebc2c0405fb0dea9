/*
 * Checks `anchoredGeometry`, which maps a child's designed rectangle inside a designed parent size
 * onto a new parent size according to which sides are anchored. Each data row gives the anchors,
 * the design rectangle, the design parent, the new parent and the expected result. The test builds
 * an `AnchorRule` from the first three and compares the outcome. The rows cover a horizontally
 * unanchored strip that keeps its centre proportional, stretching and moving edges, and all four
 * anchors.
 */
#include "platform/Anchors.h"

#include <QTest>

using Platform::AnchorRule;
using Platform::Anchors;

// Registering `Anchors` as a metatype lets it be a data column and be fetched with `QFETCH`.
Q_DECLARE_METATYPE(Anchors)

class TestAnchors : public QObject
{
    Q_OBJECT

private slots:
    void anchoredGeometry_data();
    void anchoredGeometry();
};

void TestAnchors::anchoredGeometry_data()
{
    QTest::addColumn<Anchors>("anchors");
    QTest::addColumn<QRect>("design");
    QTest::addColumn<QSize>("designParent");
    QTest::addColumn<QSize>("newParent");
    QTest::addColumn<QRect>("expected");

    const QRect strip(173, 3, 302, 25);
    const QSize bar(647, 33);
    // The navigation buttons' strip keeps its centre at the same proportional place.
    QTest::newRow("centred strip, designed bar") << Anchors::none() << strip << bar << bar << strip;
    // The centre is 173+151=324 in a 647 bar. 324·1024/647 ≈ 512.8, which rounds to 513, so x is
    // 513−151=362.
    QTest::newRow("centred strip, 1024 bar") << Anchors::none() << strip << bar << QSize(1024, 33)
                                             << QRect(362, 3, 302, 25);
    // 324·800/647 ≈ 400.6, which rounds to 401.
    QTest::newRow("centred strip, 800 bar") << Anchors::none() << strip << bar << QSize(800, 33)
                                            << QRect(401 - 151, 3, 302, 25);
    // 324·1280/647 ≈ 640.99, which rounds to 641.
    QTest::newRow("centred strip, 1280 bar") << Anchors::none() << strip << bar << QSize(1280, 33)
                                             << QRect(641 - 151, 3, 302, 25);
    // 324·300/647 ≈ 150.2, which gives 150. The left edge goes negative to −1 and is not clamped.
    QTest::newRow("centred strip, narrow bar") << Anchors::none() << strip << bar << QSize(300, 33)
                                               << QRect(150 - 151, 3, 302, 25);

    // The search box stretches; the search button keeps its right margin.
    const QSize searchBar(612, 36);
    // The parent grows by 1024−612=412, so the width becomes 244+412=656.
    QTest::newRow("left and right anchors stretch") << Anchors::leftTopRight() << QRect(261, 3, 244, 21) << searchBar
                                                    << QSize(1024, 36) << QRect(261, 3, 656, 21);
    // With only the right edge anchored, x shifts by the same 412: 512+412=924.
    QTest::newRow("right anchor moves") << Anchors::topRight() << QRect(512, 5, 89, 22) << searchBar << QSize(1024, 36)
                                        << QRect(924, 5, 89, 22);
    // Default anchors behave as left and top, so nothing moves.
    QTest::newRow("left and top stay") << Anchors() << QRect(8, 8, 48, 16) << searchBar << QSize(1024, 36)
                                       << QRect(8, 8, 48, 16);
    // The logotypes: anchored to the top only, centred proportionally across.
    QTest::newRow("top only, 1024 strip") << Anchors {false, true, false, false} << QRect(129, 10, 120, 19)
                                          << QSize(612, 43) << QSize(1024, 353)
                                          << QRect(316 - 60, 10, 120, 19);
    // The width grows by 412 to 1024 and the height by 735−425=310 to 353.
    QTest::newRow("all four anchors") << Anchors::all() << QRect(0, 382, 612, 43) << QSize(612, 425)
                                      << QSize(1024, 735) << QRect(0, 382, 1024, 353);
}

void TestAnchors::anchoredGeometry()
{
    QFETCH(Anchors, anchors);
    QFETCH(QRect, design);
    QFETCH(QSize, designParent);
    QFETCH(QSize, newParent);
    QFETCH(QRect, expected);
    const AnchorRule rule {anchors, design, designParent};
    QCOMPARE(Platform::anchoredGeometry(rule, design, designParent, newParent), expected);
}

// Pure geometry needs no widgets, so a GUI-less main is enough.
QTEST_GUILESS_MAIN(TestAnchors)
#include "tst_anchors.moc"
