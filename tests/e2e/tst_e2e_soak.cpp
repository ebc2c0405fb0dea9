/*
 * Drives the viewer binary on an X screen through chained xdotool commands and checks it between
 * batches. Layout turns the screen size into the rectangles of the window's parts, and Script
 * turns one seeded random stream into weighted Actions aimed at those rectangles. TestE2eSoak runs
 * start, tour, soak, endChecks and end in that order, each returning an empty text or a failure
 * message written by failure(). The stages hand state to one another: tour finds m_documentLink,
 * which soak passes to the Script it creates; soak fills m_rss and m_settled, which endChecks
 * compares; end draws its ending from that same Script.
 */
#include "ScreenChecks.h"
#include "XSession.h"

#include "shell/ProducerAddress.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <vector>

// Thousands of random clicks and key presses on the real window, seeded so that a
// failing run can be repeated: the seed is fixed unless VELMORA_SOAK_SEED picks
// another, and printed on every run; VELMORA_SOAK_ACTIONS sets the number of random
// actions. The run is bounded by that number; VELMORA_SOAK_SECONDS is only a cap
// against a hang, far above what the actions take even on a busy machine (longer
// runs also need Qt Test's watchdog moved: QTEST_FUNCTION_TIMEOUT, in milliseconds).
// After every batch the viewer must still run with its main window as its only
// window; now and then the home pane must come back with its heading and a moving
// ticker; at the end its resident memory must be near where it settled after the
// warm-up, and "Uscita" must end it with exit code 0, leaving nothing running and
// having written nothing to its error channel.

namespace {

// The one screen size for both the XSession and the Layout, so every rectangle below is computed
// for the screen the viewer actually runs on.
constexpr QSize Screen(1024, 768);
// The seed used when VELMORA_SOAK_SEED is unset or is not an unsigned number.
constexpr quint32 DefaultSeed = 20050101;
constexpr int DefaultActions = 3000;
// Compared against m_clock, which starts before start(), so the viewer's launch and the tour also
// count against this cap.
constexpr int DefaultSeconds = 1200; // a hang, not a slow machine: the actions take a few minutes
// Each batch is one xdotool call; 3000 actions make 60 batches. The CSV written by soak() assumes
// that batch i follows i * BatchSize actions.
constexpr int BatchSize = 50;
constexpr int WarmUpBatches = 8;        // the random part of the warm-up
// With 8 and 5, batches 4 to 8 feed the settled median, because soak() keeps the readings where
// batches > 3 and batches <= 8.
constexpr int SettledSamples = 5;       // the last warm-up batches give the settled memory
// paints() runs after batches 10, 20, 30 and so on, since it costs seconds and closes whatever the
// random input had open.
constexpr int ProbeEvery = 10;          // batches between two checks that the viewer still paints
// The end median may exceed the settled median by at most 8192 KiB.
constexpr qint64 GrowthLimitKiB = 8 * 1024;

using ScreenChecks::HeadingBand;
using ScreenChecks::MiddleBand;
using ScreenChecks::NavBar;
using ScreenChecks::SearchBar;

// Where the window's parts stand on a screen of the given size.
struct Layout
{
    // The offsets below are fixed pixels from NavBar and from the screen's edges, so only the
    // widths follow the screen. With a width of 1024, column is 341 and the slideshow area spans x
    // 341 to 682.
    explicit Layout(QSize screen)
        : screen(screen)
    {
        const int w = screen.width();
        for (int i = 0; i < 4; ++i)
            nav[size_t(i)] = ScreenChecks::navButton(w, i);
        for (int i = 0; i < 10; ++i)
            links[size_t(i)] = ScreenChecks::homeLink(screen, i);
        const int column = w / 3;
        show = QRect(column, NavBar + HeadingBand, w - 2 * column, MiddleBand);
        ticker = ScreenChecks::tickerBand(screen);
        pane = QRect(0, NavBar, w, screen.height() - NavBar);
        ricerca = QRect(8, NavBar + 8, 48, 16);
        selector = QRect(65, NavBar + 4, 192, 21);
        // For a width of 1024, this is 656 pixels wide, from x 261 to 916.
        edit = QRect(261, NavBar + 3, w - 107 - 261, 21);
        cerca = QRect(w - 11 - 89, NavBar + 5, 89, 22);
        grid = QRect(0, NavBar + SearchBar, w, screen.height() - NavBar - SearchBar);
        header = QRect(1, grid.top() + 1, w - 2, 24);
        // For a width of 1024, the widths are 40, 204, 256, 128, 128 and 128. Starting at x = 1
        // and adding one pixel of grid line after each column, the borders fall at 41, 246, 503,
        // 632, 761 and 890.
        const int widths[6] = {w / 25, w / 5, w / 4, w / 8, w / 8, w / 8};
        int x = 1;
        for (int i = 0; i < 6; ++i) {
            x += widths[i];
            columnBorders[size_t(i)] = x;
            x += 1; // the grid line
        }
    }

    // The fourth navigation button. anywhere() and Kind::Navigation keep random clicks off it, and
    // only end() presses it.
    QRect uscita() const { return nav[3]; }

    QSize screen;
    std::array<QRect, 4> nav;    // Principale, Albo, Dettagli, Uscita
    std::array<QRect, 10> links; // the home pane's document links, left column first
    QRect show;
    QRect ticker;
    QRect pane;
    QRect ricerca;
    QRect selector;
    QRect edit;
    QRect cerca;
    QRect grid;
    QRect header;
    std::array<int, 6> columnBorders {};
};

// One value for each entry of Mix; make() has a case for each.
enum class Kind {
    Navigation,
    HomeLink,
    Slideshow,
    Ticker,
    GridClick,
    GridDoubleClick,
    GridDrag,
    ColumnBorderDrag,
    Selector,
    EditBox,
    Cerca,
    Ricerca,
    DocumentLink,
    Wheel,
    Typing,
    EditingKeys,
    AltLetter,
    PlainLetter,
    WindowKeys,
    AnywhereClick,
    OtherButtons,
    Pause,
};

// An action kind with its relative weight and the name printed in the mix summary.
struct Weighted
{
    Kind kind;
    int weight;
    const char *name;
};

// The weights sum to 97, so navigation buttons come up 9 times in 97 and the Ricerca label once.
// The order matters: next() walks this array, so reordering it gives a seed a different sequence
// of actions.
constexpr Weighted Mix[] = {
    {Kind::Navigation, 9, "navigation buttons"},
    {Kind::HomeLink, 8, "home-pane links"},
    {Kind::Slideshow, 3, "slideshow"},
    {Kind::Ticker, 3, "ticker"},
    {Kind::GridClick, 7, "grid clicks"},
    {Kind::GridDoubleClick, 4, "grid double clicks"},
    {Kind::GridDrag, 3, "grid drags"},
    {Kind::ColumnBorderDrag, 2, "column border drags"},
    {Kind::Selector, 3, "field selector"},
    {Kind::EditBox, 3, "edit box"},
    {Kind::Cerca, 3, "Cerca"},
    {Kind::Ricerca, 1, "Ricerca label"},
    {Kind::DocumentLink, 3, "document link"},
    {Kind::Wheel, 3, "wheel"},
    {Kind::Typing, 6, "typed words"},
    {Kind::EditingKeys, 12, "Enter, Tab, arrows, pages, editing keys"},
    {Kind::AltLetter, 6, "Alt+letters"},
    {Kind::PlainLetter, 6, "plain letters"},
    {Kind::WindowKeys, 3, "window-level keys"},
    {Kind::AnywhereClick, 5, "clicks anywhere"},
    {Kind::OtherButtons, 2, "right and middle clicks"},
    {Kind::Pause, 2, "pauses"},
};

// Letters that may be pressed at random: every letter but U, whose accelerator ends
// the program (tested once, at the end).
constexpr char RandomLetters[] = "abcdefghijklmnopqrstvwxyz";
// AltLetter draws from these letters three times in five and PlainLetter half the time; U is in
// neither list, nor in RandomLetters.
constexpr char Accelerators[] = "padrc";

// The description goes to m_recent for the failure log, and the arguments are appended to the
// batch's single xdotool call.
struct Action
{
    Kind kind;
    QString description;
    QStringList arguments; // xdotool commands, chained
};

// The seeded source of actions.
class Script
{
public:
    // Holds the layout by reference, so the Layout must outlive the Script; both are members of
    // TestE2eSoak.
    Script(quint32 seed, const Layout &layout, QRect documentLink)
        : m_random(seed)
        , m_layout(layout)
        , m_documentLink(documentLink)
    {
        for (const Weighted &w : Mix)
            m_totalWeight += w.weight;
    }

    // Picks a value below the total weight and subtracts each weight in turn until one exceeds it.
    // A pick of 10 is not below 9, leaves 1, is below 8, and so gives a home-pane link.
    Action next()
    {
        int pick = bounded(m_totalWeight);
        for (const Weighted &w : Mix) {
            if (pick < w.weight)
                return make(w.kind);
            pick -= w.weight;
        }
        // pick is always below the sum of the weights, so the loop returns before reaching this
        // line.
        Q_UNREACHABLE();
    }

    // A short random wait after each action, so that timers run in between.
    QStringList breath()
    {
        // bounded(19) gives 0 to 18, so the wait runs from 0.002 to 0.020 s, written with three
        // decimals for xdotool's sleep.
        return {QStringLiteral("sleep"), QString::number(0.002 + bounded(19) / 1000.0, 'f', 3)};
    }

    // Every random choice, including the ending picked in end(), comes from this one generator.
    // Adding or removing a call shifts every later action for the same seed.
    int bounded(int n) { return int(m_random.bounded(quint32(n))); }

private:
    // A point with left <= x < left + width and top <= y < top + height, so it lies inside the
    // rectangle.
    QPoint inside(const QRect &r) { return QPoint(r.left() + bounded(r.width()), r.top() + bounded(r.height())); }

    // Anywhere on the screen but on "Uscita", which would end the program.
    QPoint anywhere()
    {
        // Three pixels of margin around Uscita, so that a point right at its edge is rejected too.
        const QRect forbidden = m_layout.uscita().adjusted(-3, -3, 3, 3);
        // Draws again until the point falls outside the forbidden area; that area is a small part
        // of the screen, so few draws are needed.
        for (;;) {
            const QPoint p = inside(QRect(QPoint(0, 0), m_layout.screen));
            if (!forbidden.contains(p))
                return p;
        }
    }

    static QStringList moveTo(QPoint p)
    {
        return {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())};
    }

    // For button 1 with repeat 2 this gives "mousemove x y click --delay 60 --repeat 2 1". Wheel
    // buttons 4 to 7 keep the 1 ms delay even when repeated, since they need not form a double
    // click.
    static QStringList click(QPoint p, int button = 1, int repeat = 1)
    {
        QStringList a = moveTo(p);
        // xdotool waits its delay after every click, the last one too: 1 ms unless
        // the clicks must fall within the double-click interval.
        const bool together = repeat > 1 && button <= 3;
        a << QStringLiteral("click") << QStringLiteral("--delay")
          << (together ? QStringLiteral("60") : QStringLiteral("1"));
        if (repeat > 1)
            a << QStringLiteral("--repeat") << QString::number(repeat);
        a << QString::number(button);
        return a;
    }

    // The pointer stops for 20 ms at the midpoint while the button is held, so the viewer sees a
    // movement in between, not a jump from press to release.
    static QStringList drag(QPoint from, QPoint to)
    {
        const QPoint middle = (from + to) / 2;
        return moveTo(from) + QStringList {QStringLiteral("mousedown"), QStringLiteral("1")} + moveTo(middle)
               + QStringList {QStringLiteral("sleep"), QStringLiteral("0.02")} + moveTo(to)
               + QStringList {QStringLiteral("mouseup"), QStringLiteral("1")};
    }

    // Four milliseconds between the key names given.
    static QStringList keys(const QStringList &names)
    {
        return QStringList {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("4")} + names;
    }

    static QString where(QPoint p) { return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y()); }

    // A character picked uniformly from the text; qstrlen leaves out the terminating zero.
    QString letter(const char *from) { return QString(QChar::fromLatin1(from[bounded(int(qstrlen(from)))])); }

    // A word as key names: letters (never U), digits, blanks and a few accented letters.
    QStringList word(QString *shown)
    {
        // Each pair is the keysym name passed to xdotool and the text shown in the action's
        // description.
        static const char *const Extra[][2] = {{"space", " "}, {"period", "."}, {"minus", "-"}, {"apostrophe", "'"},
                                               {"slash", "/"}, {"agrave", "\u00e0"}, {"egrave", "\u00e8"},
                                               {"eacute", "\u00e9"}, {"igrave", "\u00ec"}, {"ograve", "\u00f2"}};
        QStringList names;
        // One to eight keys.
        const int length = 1 + bounded(8);
        for (int i = 0; i < length; ++i) {
            // Values 0 to 12 give a letter (13 in 20), 13 to 15 a digit (3 in 20), and 16 to 19
            // one of the extra keys (4 in 20).
            const int pick = bounded(20);
            if (pick < 13) {
                const QString l = letter(RandomLetters);
                // One letter in four goes up in upper case.
                const QString key = bounded(4) == 0 ? l.toUpper() : l;
                names << key;
                *shown += key;
            } else if (pick < 16) {
                const QString digit = QString::number(bounded(10));
                names << digit;
                *shown += digit;
            } else {
                const auto &extra = Extra[bounded(int(std::size(Extra)))];
                names << QString::fromLatin1(extra[0]);
                *shown += QString::fromUtf8(extra[1]);
            }
        }
        return names;
    }

    // Each case makes its random draws in a fixed order, which is what keeps a seed's run the same
    // from one run to the next.
    Action make(Kind kind)
    {
        static const char *const NavNames[] = {"Principale", "Albo", "Dettagli"};
        static const char *const EditingKeys[] = {
            "Return", "KP_Enter", "Tab", "shift+Tab", "Up", "Down", "Left", "Right", "Prior", "Next",
            "Home", "End", "ctrl+Home", "ctrl+End", "shift+Down", "shift+Up", "shift+Right", "shift+Next",
            "BackSpace", "Delete", "space", "shift+Home", "shift+End", "ctrl+a"};
        static const char *const WindowKeys[] = {"Escape", "F1", "F2", "F5", "F10", "F12", "alt+F4", "ctrl+w",
                                                 "ctrl+q", "Menu", "shift+F10", "Super_L", "alt+Tab", "ctrl+c",
                                                 "ctrl+v", "ctrl+x", "ctrl+z", "Insert", "shift+Insert", "Pause"};
        switch (kind) {
        case Kind::Navigation: {
            const int i = bounded(3); // never "Uscita"
            // Inset by two pixels on each side, so the point lands inside the button rather than
            // on its border.
            const QPoint p = inside(m_layout.nav[size_t(i)].adjusted(2, 2, -2, -2));
            return {kind, QStringLiteral("click %1 %2").arg(QLatin1String(NavNames[i]), where(p)), click(p)};
        }
        case Kind::HomeLink: {
            const int i = bounded(10);
            const QPoint p = inside(m_layout.links[size_t(i)]);
            return {kind, QStringLiteral("click link %1 %2").arg(i + 1).arg(where(p)), click(p)};
        }
        case Kind::Slideshow: {
            const QPoint p = inside(m_layout.show);
            // One or two clicks, so the slideshow also receives double clicks.
            return {kind, QStringLiteral("click slideshow %1").arg(where(p)), click(p, 1, 1 + bounded(2))};
        }
        case Kind::Ticker: {
            const QPoint p = inside(m_layout.ticker);
            return {kind, QStringLiteral("click ticker %1").arg(where(p)), click(p)};
        }
        case Kind::GridClick: {
            const QPoint p = inside(m_layout.grid);
            // One click in five is made with Shift held; the keydown and keyup wrap the click, so
            // Shift is released within the same action.
            const bool shift = bounded(5) == 0;
            QStringList a;
            if (shift)
                a << QStringLiteral("keydown") << QStringLiteral("shift");
            a << click(p);
            if (shift)
                a << QStringLiteral("keyup") << QStringLiteral("shift");
            const QString what = QStringLiteral("click grid %1").arg(where(p));
            return {kind, shift ? QStringLiteral("shift+") + what : what, a};
        }
        case Kind::GridDoubleClick: {
            const QPoint p = inside(m_layout.grid);
            return {kind, QStringLiteral("double click grid %1").arg(where(p)), click(p, 1, 2)};
        }
        case Kind::GridDrag: {
            const QPoint from = inside(m_layout.grid);
            // One drag in four ends anywhere on the screen other than Uscita, often outside the
            // grid.
            const QPoint to = bounded(4) == 0 ? anywhere() : inside(m_layout.grid);
            return {kind, QStringLiteral("drag grid %1 to %2").arg(where(from), where(to)), drag(from, to)};
        }
        case Kind::ColumnBorderDrag: {
            // Within a pixel either side of the border: for border 0 at x = 41 this gives x 40, 41
            // or 42.
            const int border = m_layout.columnBorders[size_t(bounded(6))] - 1 + bounded(3);
            const QPoint from(border, m_layout.header.top() + bounded(m_layout.header.height()));
            // The release lands up to 300 pixels left or right of the border, clamped to the
            // screen, and from 10 pixels above the press to 29 below it.
            const QPoint to(std::clamp(border - 300 + bounded(600), 0, m_layout.screen.width() - 1),
                            from.y() - 10 + bounded(40));
            return {kind, QStringLiteral("drag column border %1 to %2").arg(where(from), where(to)), drag(from, to)};
        }
        case Kind::Selector: {
            const QPoint p = inside(m_layout.selector);
            return {kind, QStringLiteral("click selector %1").arg(where(p)), click(p)};
        }
        case Kind::EditBox: {
            const QPoint p = inside(m_layout.edit);
            // One to three clicks, so the edit box also gets double and triple clicks.
            const int repeat = 1 + bounded(3);
            return {kind, QStringLiteral("click edit box x%1 %2").arg(repeat).arg(where(p)), click(p, 1, repeat)};
        }
        case Kind::Cerca: {
            const QPoint p = inside(m_layout.cerca);
            return {kind, QStringLiteral("click Cerca %1").arg(where(p)), click(p)};
        }
        case Kind::Ricerca: {
            const QPoint p = inside(m_layout.ricerca);
            return {kind, QStringLiteral("click Ricerca %1").arg(where(p)), click(p)};
        }
        case Kind::DocumentLink: {
            const QPoint p = inside(m_documentLink);
            return {kind, QStringLiteral("click document link %1").arg(where(p)), click(p)};
        }
        case Kind::Wheel: {
            const QPoint p = inside(m_layout.pane);
            const int button = 4 + bounded(4); // up, down, left, right
            const int repeat = 1 + bounded(5);
            return {kind, QStringLiteral("wheel %1 x%2 %3").arg(button).arg(repeat).arg(where(p)),
                    click(p, button, repeat)};
        }
        case Kind::Typing: {
            QString shown;
            QStringList names = word(&shown);
            // One word in three ends with Return; the description marks it with the return symbol.
            if (bounded(3) == 0) {
                names << QStringLiteral("Return");
                shown += QStringLiteral("\u23ce");
            }
            return {kind, QStringLiteral("type \"%1\"").arg(shown), keys(names)};
        }
        case Kind::EditingKeys: {
            const QString k = QString::fromLatin1(EditingKeys[bounded(int(std::size(EditingKeys)))]);
            // Three times in four a single press; otherwise the key is repeated 1 to 8 times.
            const int repeat = 1 + (bounded(4) == 0 ? bounded(8) : 0);
            QStringList names;
            for (int i = 0; i < repeat; ++i)
                names << k;
            return {kind, QStringLiteral("key %1 x%2").arg(k).arg(repeat), keys(names)};
        }
        case Kind::AltLetter: {
            const QString k = QStringLiteral("alt+") + letter(bounded(5) < 3 ? Accelerators : RandomLetters);
            return {kind, QStringLiteral("key %1").arg(k), keys({k})};
        }
        case Kind::PlainLetter: {
            const QString l = letter(bounded(2) == 0 ? Accelerators : RandomLetters);
            const QString k = bounded(4) == 0 ? l.toUpper() : l;
            return {kind, QStringLiteral("key %1").arg(k), keys({k})};
        }
        case Kind::WindowKeys: {
            const QString k = QString::fromLatin1(WindowKeys[bounded(int(std::size(WindowKeys)))]);
            return {kind, QStringLiteral("key %1").arg(k), keys({k})};
        }
        case Kind::AnywhereClick: {
            const QPoint p = anywhere();
            // One click in four is a double click.
            const int repeat = 1 + (bounded(4) == 0 ? 1 : 0);
            return {kind, QStringLiteral("click x%1 %2").arg(repeat).arg(where(p)), click(p, 1, repeat)};
        }
        case Kind::OtherButtons: {
            const QPoint p = anywhere();
            // A middle click one time in three, otherwise a right click.
            const int button = bounded(3) == 0 ? 2 : 3;
            return {kind, QStringLiteral("button %1 %2").arg(button).arg(where(p)), click(p, button)};
        }
        case Kind::Pause: {
            // A pause of 0.100 to 0.499 s.
            const QString seconds = QString::number(0.1 + bounded(400) / 1000.0, 'f', 3);
            return {kind, QStringLiteral("pause %1 s").arg(seconds), {QStringLiteral("sleep"), seconds}};
        }
        }
        // The switch has a case for every Kind, each of which returns.
        Q_UNREACHABLE();
    }

    QRandomGenerator m_random;
    const Layout &m_layout;
    // The link box found by tour() on the document page.
    QRect m_documentLink;
    // 97 with the Mix above.
    int m_totalWeight = 0;
};

// Whether aqua found on a page spreads as far as a line of link text does.
bool isLinkSized(const QRect &found)
{
    // The box must be more than 20 pixels wide and 5 high, so a few stray aqua pixels do not count
    // as a link.
    return found.width() > 20 && found.height() > 5;
}

// Takes a copy to sort. With an even count it returns the upper of the two middle values: four
// readings give the one at index 2. An empty list gives -1.
qint64 median(std::vector<qint64> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

quint32 seedFromEnvironment()
{
    bool ok = false;
    // An unset or non-numeric value falls back to DefaultSeed; "0" is taken as a seed.
    const quint32 seed = qEnvironmentVariable("VELMORA_SOAK_SEED").toUInt(&ok);
    return ok ? seed : DefaultSeed;
}

int positiveFromEnvironment(const char *name, int fallback)
{
    bool ok = false;
    // A missing, unparsable, zero or negative value falls back.
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// Non-zombie processes whose command line names path: what the stub opener left running.
QStringList processesRunning(const QString &path)
{
    // Lists /proc and reads each process's cmdline. A zombie's cmdline reads empty, so it never
    // matches.
    QStringList found;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        bool numeric = false;
        // Skips non-numeric entries such as "self".
        pid.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        // The arguments in cmdline are separated by NUL bytes; blanks make them one searchable
        // line.
        const QString command = QString::fromLocal8Bit(cmdline.readAll()).replace(QChar(u'\0'), QChar(u' '));
        // A substring match, so a shell running the stub script from the temporary folder is
        // caught as well as the stub itself.
        if (command.contains(path))
            found << QStringLiteral("%1: %2").arg(pid, command.trimmed());
    }
    return found;
}

// Command names and arguments for one xdotool call, from words separated by blanks.
QStringList chain(const QString &words)
{
    // Splitting on blanks means no single argument can contain a space. SkipEmptyParts lets
    // fragments padded with spaces, such as " sleep 0.3 ", be joined without producing empty
    // words.
    return words.split(u' ', Qt::SkipEmptyParts);
}

// Two words, x and y, ready for mousemove inside a chain() text.
QString at(QPoint p)
{
    return QStringLiteral("%1 %2").arg(p.x()).arg(p.y());
}

} // namespace

// A single test slot runs the whole soak, since each stage needs the viewer as the stage before
// left it.
class TestE2eSoak : public QObject
{
    Q_OBJECT

private slots:
    // Stops at the first stage that returns a problem, so later stages never run on a viewer that
    // has already failed.
    void randomInputLeavesTheViewerWellAndUscitaEndsIt();

private:
    // Each step gives an empty text when all went well, otherwise what went wrong.
    QString start();
    QString tour();
    QString soak(int actions, int seconds);
    QString endChecks();
    QString end();

    // One scripted xdotool call, then the checks that follow every batch.
    QString step(const QString &what, const QString &words);
    QString wellness();
    QString paints();
    QStringList openedLines() const;
    // Keeps a screenshot and the last actions beside the test, and says where.
    QString failure(const QString &reason);

    // Also names the failure files, so a failing seed can be matched to its screenshot.
    quint32 m_seed = 0;
    // Built once from Screen; the Script keeps a reference to it.
    const Layout m_layout {Screen};
    // Holds the xdg-open stub, opened.log and the runtime folder; processesRunning() searches for
    // its path. QTemporaryDir removes the folder when destroyed.
    std::unique_ptr<QTemporaryDir> m_stubs;
    QString m_errorLog;
    std::unique_ptr<XSession> m_session;
    // The window id compared by wellness() with the visible windows.
    QString m_window;
    QRect m_documentLink;
    std::unique_ptr<Script> m_script;
    // Cleared before each batch; tour() adds its steps to it without clearing.
    QStringList m_recent; // the actions of the batch under way
    // Index 0 is the reading from start(); index i follows batch i.
    std::vector<qint64> m_rss; // after each batch, the start first
    // Stays -1 until soak() sets it.
    qint64 m_settled = -1;
    // Started in the slot, so it times the whole run, including launch and tour.
    QElapsedTimer m_clock;
};

void TestE2eSoak::randomInputLeavesTheViewerWellAndUscitaEndsIt()
{
    m_seed = seedFromEnvironment();
    const int actions = positiveFromEnvironment("VELMORA_SOAK_ACTIONS", DefaultActions);
    const int seconds = positiveFromEnvironment("VELMORA_SOAK_SECONDS", DefaultSeconds);
    // Printing the seed lets a failing run be repeated with VELMORA_SOAK_SEED.
    qInfo("soak seed %u, %d actions, a hang after %d s (VELMORA_SOAK_SEED, VELMORA_SOAK_ACTIONS, "
          "VELMORA_SOAK_SECONDS)",
          m_seed, actions, seconds);
    m_clock.start();

    QString problem = start();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    problem = tour();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    problem = soak(actions, seconds);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    problem = endChecks();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    problem = end();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

QString TestE2eSoak::start()
{
    // The ticker's click asks the desktop to open a web address. No browser runs
    // here: an xdg-open first on the viewer's path only writes down what it was
    // given, and a browser that does nothing stands behind it should the desktop
    // look further.
    m_stubs = std::make_unique<QTemporaryDir>();
    if (!m_stubs->isValid())
        return QStringLiteral("no temporary folder");
    QFile opener(m_stubs->filePath(QStringLiteral("xdg-open")));
    if (!opener.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1").arg(opener.fileName());
    // The stub appends its arguments, joined by blanks, as one line of opened.log.
    opener.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '%1'\n")
                     .arg(m_stubs->filePath(QStringLiteral("opened.log")))
                     .toUtf8());
    opener.close();
    // Owner-executable, so that the search along PATH can run it as a program.
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A runtime folder of its own, so that the viewer's error channel stays silent
    // unless something is wrong.
    const QString runtime = m_stubs->filePath(QStringLiteral("runtime"));
    QDir().mkdir(runtime);
    // Mode 0700, as the XDG base directory rules ask of a runtime folder.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    XSessionOptions options;
    // The stub folder comes first, so xdg-open resolves to the stub ahead of any installed one.
    options.environment.insert(QStringLiteral("PATH"),
                               m_stubs->path() + u':' + qEnvironmentVariable("PATH", QStringLiteral("/usr/bin:/bin")));
    options.environment.insert(QStringLiteral("BROWSER"), QStringLiteral("/bin/true"));
    options.environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // Beside the test binary; removed first, so that end() reads only this run's output.
    m_errorLog = QCoreApplication::applicationDirPath() + QStringLiteral("/soak-viewer-stderr.log");
    QFile::remove(m_errorLog);
    options.errorLog = m_errorLog;

    m_session = std::make_unique<XSession>(QStringLiteral(VELMORA_BINARY), Screen, options);
    // On a failed launch, the message includes whatever the viewer wrote to its error channel.
    if (!m_session->error().isEmpty()) {
        QFile errors(m_errorLog);
        errors.open(QIODevice::ReadOnly | QIODevice::Text);
        return m_session->error() + QStringLiteral("; it wrote: ") + QString::fromLocal8Bit(errors.readAll());
    }
    m_window = m_session->mainWindow();
    // Nothing is driven before the home pane has painted its heading.
    bool painted = false;
    const QImage shot = m_session->waitForScreen(
        [](const QImage &s) { return ScreenChecks::headingProblem(s).isEmpty(); }, 10000, &painted);
    if (!painted)
        return failure(QStringLiteral("the home pane did not paint its heading: %1")
                           .arg(ScreenChecks::headingProblem(shot)));
    // The start figure for the memory log and the CSV's first row.
    m_rss.push_back(m_session->residentKiB());
    return {};
}

QString TestE2eSoak::step(const QString &what, const QString &words)
{
    // Recorded before sending, so even an xdotool failure names the step.
    m_recent << what;
    if (!m_session->xdotool(chain(words)))
        return failure(QStringLiteral("xdotool failed: %1").arg(what));
    const QString problem = wellness();
    return problem.isEmpty() ? QString() : failure(problem + QStringLiteral(" after ") + what);
}

// Warm-up, part one: every pane and every kind of control once, in a known order.
QString TestE2eSoak::tour()
{
    // Spaces on both sides keep the joined words apart.
    const QString settle = QStringLiteral(" sleep 0.3 ");
    QString problem;
    // One step for each home link: click its centre, wait, then Alt+P back to the home pane; the
    // loop stops at the first problem.
    for (int i = 0; i < 10 && problem.isEmpty(); ++i) {
        problem = step(QStringLiteral("link %1 and back").arg(i + 1),
                       QStringLiteral("mousemove %1 click 1").arg(at(m_layout.links[size_t(i)].center())) + settle
                           + QStringLiteral("key alt+p"));
    }
    if (!problem.isEmpty())
        return problem;

    // Counting the lines beforehand means only lines added by this click count.
    const qsizetype openedBefore = openedLines().size();
    problem = step(QStringLiteral("ticker"), QStringLiteral("mousemove %1 click 1").arg(at(m_layout.ticker.center())));
    if (!problem.isEmpty())
        return problem;
    bool opened = false;
    // The stub runs apart from the test, so the log is polled every 100 ms for up to 5 s.
    for (int waited = 0; waited < 5000 && !opened; waited += 100) {
        QThread::msleep(100);
        opened = openedLines().size() > openedBefore;
    }
    if (!opened)
        return failure(QStringLiteral("a click on the ticker asked the desktop to open nothing"));

    problem = step(QStringLiteral("search by name, details, search again, double click, Dettagli"),
                   QStringLiteral("key alt+a mousemove %1 click 1").arg(at(m_layout.selector.center())) + settle
                       + QStringLiteral("key --delay 40 Down Down Return mousemove %1 click 1 key --delay 20 r o "
                                        "Return Return")
                             .arg(at(m_layout.edit.center()))
                       + settle
                       + QStringLiteral("key alt+a mousemove %1 click 1 mousemove %2 click --repeat 2 --delay 60 1 "
                                        "key alt+d")
                             .arg(at(m_layout.cerca.center()), at(m_layout.grid.center())));
    if (!problem.isEmpty())
        return problem;

    problem = step(QStringLiteral("first link"),
                   QStringLiteral("key alt+p mousemove %1 click 1").arg(at(m_layout.links[0].center())));
    if (!problem.isEmpty())
        return problem;
    bool shown = false;
    // The page is searched inside the pane only, below the navigation bar.
    const QImage page = m_session->waitForScreen(
        [this](const QImage &s) { return isLinkSized(ScreenChecks::linkBox(s, m_layout.pane)); }, 5000, &shown);
    m_documentLink = ScreenChecks::linkBox(page, m_layout.pane);
    if (!shown)
        return failure(QStringLiteral("the document page shows no link"));
    // Covers the document link, paging and arrow keys, and the wheel (buttons 5 and 4) in one
    // xdotool call.
    return step(QStringLiteral("document link and scrolling"),
                QStringLiteral("mousemove %1 click 1 key --delay 30 Next End Prior Home Down Right Left Up "
                               "click 5 click 4")
                    .arg(at(m_documentLink.center())));
}

// Warm-up, part two, and the soak itself: batches of random actions, each followed
// by the checks; the memory settles over the last warm-up batches.
QString TestE2eSoak::soak(int actions, int seconds)
{
    // Created only now, because it needs the document link that tour() found.
    m_script = std::make_unique<Script>(m_seed, m_layout, m_documentLink);
    std::map<Kind, int> counts;
    std::vector<qint64> settling;
    int done = 0;
    int batches = 0;
    qint64 inputMs = 0; // in xdotool
    qint64 checkMs = 0; // in the checks after each batch, probes apart
    bool hung = false;
    QElapsedTimer clock;
    clock.start();
    while (done < actions) {
        // Checked only between batches; a batch that hangs is left to xdotool's own wait.
        if (m_clock.elapsed() > qint64(seconds) * 1000) {
            hung = true;
            break;
        }
        m_recent.clear();
        QStringList arguments;
        // The last batch may be short: 3020 actions give 60 full batches and one of 20.
        const int count = std::min(BatchSize, actions - done);
        for (int i = 0; i < count; ++i) {
            const Action action = m_script->next();
            ++counts[action.kind];
            m_recent << action.description;
            // Each action is followed by its short random sleep within the same command list.
            arguments << action.arguments << m_script->breath();
        }
        QElapsedTimer batchClock;
        batchClock.start();
        if (!m_session->xdotool(arguments, 60000))
            return failure(QStringLiteral("xdotool failed in batch %1").arg(batches + 1));
        // restart() returns the input time and restarts the clock, so the elapsed value read below
        // covers the checks alone.
        inputMs += batchClock.restart();
        done += count;
        ++batches;
        const QString problem = wellness();
        if (!problem.isEmpty())
            return failure(QStringLiteral("%1 in batch %2").arg(problem).arg(batches));
        // The memory reading and the probes fall outside this sum; the summary reports them as the
        // remainder of the soak's time.
        checkMs += batchClock.elapsed();
        m_rss.push_back(m_session->residentKiB());
        if (batches > WarmUpBatches - SettledSamples && batches <= WarmUpBatches)
            settling.push_back(m_rss.back());
        // The median of the readings after batches 4 to 8 becomes the baseline.
        if (batches == WarmUpBatches)
            m_settled = median(settling);
        if (batches % ProbeEvery == 0) {
            const QString home = paints();
            if (!home.isEmpty())
                return failure(QStringLiteral("%1 after batch %2").arg(home).arg(batches));
        }
    }
    const qint64 soakMs = clock.elapsed();
    // With 100 actions there are only 2 batches and settling is empty. Five readings taken 300 ms
    // apart are added to any batch readings already collected.
    if (m_settled < 0) { // fewer batches than the warm-up: as many readings of its own stand in
        for (int i = 0; i < SettledSamples; ++i) {
            QThread::msleep(300);
            settling.push_back(m_session->residentKiB());
        }
        m_settled = median(settling);
    }

    QStringList mix;
    for (const Weighted &w : Mix)
        mix << QStringLiteral("%1 %2").arg(QLatin1String(w.name)).arg(counts[w.kind]);
    qInfo("%d random actions in %d batches, %.1f s (%.1f ms an action: input %.1f s, checks %.1f s, probes %.1f s)",
          done, batches, soakMs / 1000.0, done ? double(soakMs) / done : 0.0, inputMs / 1000.0, checkMs / 1000.0,
          (soakMs - inputMs - checkMs) / 1000.0);
    qInfo("mix: %s", qPrintable(mix.join(QStringLiteral(", "))));

    // The curve behind the memory figures, for whoever looks into a growth.
    QFile curve(QCoreApplication::applicationDirPath() + QStringLiteral("/soak-rss.csv"));
    // If the file cannot be opened, the curve is simply not written and the run goes on.
    if (curve.open(QIODevice::WriteOnly | QIODevice::Text)) {
        curve.write("batch,actions,rss_kib\n");
        for (size_t i = 0; i < m_rss.size(); ++i) {
            // Row 0 is the start, after 0 actions; the count is capped at done, so a short last
            // batch is not overcounted.
            const qint64 after = std::min(qint64(i) * BatchSize, qint64(done));
            curve.write(QByteArray::number(qulonglong(i)) + ',' + QByteArray::number(after) + ','
                        + QByteArray::number(m_rss[i]) + '\n');
        }
    }

    // Reported only after the summary and the curve are written, so a hung run still leaves its
    // figures.
    if (hung)
        return failure(QStringLiteral("no end in sight after %1 s, with %2 of %3 actions done: a hang")
                           .arg(seconds)
                           .arg(done)
                           .arg(actions));
    return {};
}

// After the last batch: still painting, still over the whole screen, memory near
// where it settled, and only ever the producer's address handed to the desktop.
QString TestE2eSoak::endChecks()
{
    // Replaces the last batch's actions, so a failure log here names the checks.
    m_recent = {QStringLiteral("(checks after the last batch)")};
    const QString home = paints();
    if (!home.isEmpty())
        return failure(home + QStringLiteral(" after the last batch"));
    if (m_session->windowGeometry() != QRect(QPoint(0, 0), Screen))
        return failure(QStringLiteral("the window no longer covers the screen"));

    // The median of three readings taken 300 ms apart, so one momentary spike does not count.
    std::vector<qint64> samples;
    for (int i = 0; i < 3; ++i) {
        QThread::msleep(300);
        samples.push_back(m_session->residentKiB());
    }
    const qint64 end = median(samples);
    qInfo("resident memory: start %lld KiB, settled %lld KiB, end %lld KiB (%+lld), peak %lld KiB", m_rss.front(),
          m_settled, end, end - m_settled, *std::max_element(m_rss.begin(), m_rss.end()));
    // A settled figure of 120000 KiB and an end of 128193 KiB make a growth of 8193, which fails.
    if (end - m_settled > GrowthLimitKiB)
        return failure(QStringLiteral("resident memory grew from %1 KiB to %2 KiB").arg(m_settled).arg(end));

    const QStringList asked = openedLines();
    qInfo("the desktop was asked to open %lld times; whole run %.1f s", qlonglong(asked.size()),
          m_clock.elapsed() / 1000.0);
    for (const QString &line : asked) {
        // Each line must equal ProducerAddress exactly; any other text handed to the opener fails.
        if (line != QLatin1String(ProducerAddress))
            return failure(QStringLiteral("the desktop was asked to open %1, not the producer's address %2")
                               .arg(line, QLatin1String(ProducerAddress)));
    }
    return {};
}

// "Uscita", one way or another, ends the program cleanly, leaves nothing running
// and nothing said on the error channel.
QString TestE2eSoak::end()
{
    static const char *const Endings[] = {"alt+u", "click Uscita", "u in the grid"};
    // Drawn from the script's generator after the last batch, so the ending too follows the seed.
    const int ending = m_script->bounded(int(std::size(Endings)));
    m_recent = {QString::fromLatin1(Endings[ending])};
    qInfo("ending with %s", Endings[ending]);
    const QString words[] = {
        QStringLiteral("key alt+u"),
        QStringLiteral("mousemove %1 click 1").arg(at(m_layout.uscita().center())),
        QStringLiteral("key alt+a sleep 0.2 key u"),
    };
    // Escape twice first, as paints() does, to close any drop-down or menu left open.
    if (!m_session->xdotool(chain(QStringLiteral("key Escape Escape ") + words[ending])))
        return failure(QStringLiteral("xdotool did not send %1").arg(m_recent.front()));
    if (!m_session->waitForExit(10000))
        return failure(QStringLiteral("%1 did not end the program").arg(m_recent.front()));
    if (m_session->exitStatus() != QProcess::NormalExit)
        return QStringLiteral("the viewer crashed on the way out (signal %1)").arg(m_session->exitCode());
    if (m_session->exitCode() != 0)
        return QStringLiteral("the viewer ended with exit code %1").arg(m_session->exitCode());

    QStringList strays;
    // Polls for up to 3 s, since a stub process may still be ending after the viewer has exited.
    for (int waited = 0; waited < 3000; waited += 100) {
        strays = processesRunning(m_stubs->path());
        if (strays.isEmpty())
            break;
        QThread::msleep(100);
    }
    if (!strays.isEmpty())
        return QStringLiteral("left running: %1").arg(strays.join(QStringLiteral("; ")));

    // Read only after the viewer has exited, so the file holds all it wrote.
    QFile errors(m_errorLog);
    if (!errors.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("no error channel at %1").arg(m_errorLog);
    const QString said = QString::fromLocal8Bit(errors.readAll()).trimmed();
    if (!said.isEmpty())
        return QStringLiteral("the viewer wrote: %1").arg(said);
    return {};
}

// Empty when the viewer still runs and its visible windows are exactly its main window. An extra
// window, such as a dialog or menu, or a missing one fails.
QString TestE2eSoak::wellness()
{
    if (!m_session->isRunning()) {
        return m_session->exitStatus() == QProcess::CrashExit
                   ? QStringLiteral("the viewer crashed (signal %1)").arg(m_session->exitCode())
                   : QStringLiteral("the viewer ended with exit code %1").arg(m_session->exitCode());
    }
    const QStringList windows = m_session->visibleWindows();
    if (windows != QStringList {m_window})
        return QStringLiteral("the viewer's windows are [%1], not its main window %2 alone")
            .arg(windows.join(u' '), m_window);
    return {};
}

// Empty when the viewer still serves its event loop: back on the home pane (any
// drop-down or menu closed first), the heading stands there and the ticker runs
// between two screenshots; otherwise what is wrong.
QString TestE2eSoak::paints()
{
    // The 0.3 s sleep gives the home pane time to paint before the first screenshot.
    if (!m_session->xdotool(chain(QStringLiteral("key --delay 30 Escape Escape alt+p sleep 0.3"))))
        return QStringLiteral("xdotool did not send Escape Escape Alt+P");
    QString problem;
    // Up to ten tries, each taking two screenshots 250 ms apart; the last try's problem is the one
    // reported.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const QImage shot = m_session->screenshot();
        QThread::msleep(250);
        const QImage later = m_session->screenshot();
        if (shot.isNull() || later.isNull()) {
            problem = QStringLiteral("a screenshot failed");
            continue;
        }
        problem = ScreenChecks::headingProblem(later);
        if (problem.isEmpty())
            problem = ScreenChecks::tickerProblem(later.copy(m_layout.ticker));
        // A comparison with no result counts as no change; the ticker area must differ by more
        // than 0.001 between the two shots.
        if (problem.isEmpty() && XSession::changed(shot.copy(m_layout.ticker), later.copy(m_layout.ticker)).value_or(0.0) <= 0.001)
            problem = QStringLiteral("the ticker stands still");
        if (problem.isEmpty())
            return {};
    }
    return QStringLiteral("the home pane is not back as it should be: %1").arg(problem);
}

// Each line is one call to the stub opener. No log yet means nothing was opened, which gives an
// empty list.
QStringList TestE2eSoak::openedLines() const
{
    QFile log(m_stubs->filePath(QStringLiteral("opened.log")));
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromLocal8Bit(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Files are named after the seed, so a rerun with the same seed replaces them. The screenshot is
// saved only when one could be taken.
QString TestE2eSoak::failure(const QString &reason)
{
    const QString base = QCoreApplication::applicationDirPath() + QStringLiteral("/soak-failure-%1").arg(m_seed);
    const QImage shot = m_session->screenshot();
    if (!shot.isNull())
        shot.save(base + QStringLiteral(".png"));
    QFile log(base + QStringLiteral(".txt"));
    if (log.open(QIODevice::WriteOnly | QIODevice::Text))
        log.write((reason + QStringLiteral("\nlast actions:\n") + m_recent.join(u'\n') + u'\n').toUtf8());
    return QStringLiteral("%1 (seed %2; screenshot and last actions in %3.png and .txt)")
        .arg(reason)
        .arg(m_seed)
        .arg(base);
}

// Only the viewer needs a display; the test process itself runs without a GUI application.
QTEST_GUILESS_MAIN(TestE2eSoak)
#include "tst_e2e_soak.moc"
