// Our figures as ratios against floors measured in the same run, back to back, so
// that a shared machine's drift cancels out. Each mode prints "RESULT key=value ..."
// lines that scripts/bench gathers into docs/performance.md.
//
//   bench_floor register [members...]   search and load with first fill (default 150000)
//   bench_floor frames                  a ticker tick and a transition frame of the home pane
//   bench_floor startup [runs]          start-up to the first painted frame, fresh processes
//   bench_floor steady [runs] [seconds] [floor-display]
//                                       steady running of the home pane, fresh processes
//   bench_floor memory [runs]           resident memory with each register compiled in
//                                       (configure with -DVELMORA_BENCH_REGISTERS=ON),
//                                       the shipped one and an empty window, fresh processes
//   bench_floor info                    the Qt version and platform
//
// The start-up, steady and memory modes start this program again as their own
// children ("startup-child", "steady-child", "memory-child"), alternating ours and
// the floor.

#include "Floors.h"
#include "ResidentMemory.h"
#include "SyntheticRegister.h"

#include "controls/PictureShow.h"
#include "controls/ScrollingText.h"
#include "controls/SpeedButton.h"
#include "controls/StringGrid.h"
#include "controls/TransitionFrames.h"
#include "platform/Colors.h"
#include "platform/Resources.h"
#include "platform/Timer.h"
#include "register/Albo.h"
#include "shell/Master.h"
#include "shell/Principale.h"
#include "shell/Velmora.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QResource>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

template<typename F>
double timeMs(F &&work)
{
    const Clock::time_point start = Clock::now();
    work();
    return msSince(start);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

QByteArray joined(const std::vector<double> &values)
{
    QByteArray text;
    for (double v : values)
        text += (text.isEmpty() ? "" : ",") + QByteArray::number(v, 'g', 4);
    return text;
}

// Prints one figure: the medians of ours and of the floor, and the ratio as the
// median of the rounds' own ratios, each round's pair having run back to back.
// A round whose figure is not a positive finite number measured nothing, and would
// turn the ratio into nonsense that meets any target: the run fails instead.
void printResult(const char *figure, const QByteArray &extra, const std::vector<double> &ours,
                 const std::vector<double> &floor, const char *unit)
{
    if (ours.empty() || ours.size() != floor.size())
        qFatal("%s: %zu rounds of ours against %zu of the floor", figure, ours.size(), floor.size());
    std::vector<double> ratios;
    for (size_t i = 0; i < ours.size(); ++i) {
        if (!std::isfinite(ours[i]) || !std::isfinite(floor[i]) || ours[i] <= 0 || floor[i] <= 0)
            qFatal("%s: round %zu measured %g against a floor of %g", figure, i + 1, ours[i], floor[i]);
        ratios.push_back(ours[i] / floor[i]);
    }
    std::printf("RESULT figure=%s%s ours=%.6g floor=%.6g ratio=%.3f unit=%s rounds=%zu ours_all=%s floor_all=%s\n",
                figure, extra.isEmpty() ? "" : (" " + extra).constData(), median(ours), median(floor), median(ratios),
                unit, ours.size(), joined(ours).constData(), joined(floor).constData());
    std::fflush(stdout);
}

int roundsFor(int members)
{
    if (members <= 10000)
        return 21;
    if (members <= 200000)
        return 11;
    return 5;
}

// ---------------------------------------------------------------------------
// The register: TFormAlbo::CaricaGriglia of a real start-up's register pane.

int runRegister(const std::vector<int> &sizes)
{
    // The needle: a three-letter text inside ROSSI, about one member in sixteen.
    const QByteArrayView needle("ssi");
    const int nomeSelector = 2;
    const int nomeField = nomeSelector - 1;

    for (const int members : sizes) {
        const QByteArray text = syntheticRegister(members);
        const int rounds = roundsFor(members);
        const QByteArray extra = "members=" + QByteArray::number(members) + " bytes=" + QByteArray::number(text.size());

        // Load and first fill: a fresh start-up each round, so the grid is filled
        // for the first time, as at start-up, and not into storage a previous round left.
        // Both split the bytes where they lie, as the program does with its
        // compiled-in register.
        std::vector<double> ours, floor;
        for (int r = 0; r < rounds; ++r) {
            {
                std::optional<Floor::Table> table;
                floor.push_back(timeMs([&] { table = Floor::splitAndList(text); }));
                if (qsizetype(table->rows.size()) != members + 1)
                    qFatal("the floor listed %zu rows, not %d", table->rows.size(), members + 1);
            }
            {
                Velmora velmora;
                ours.push_back(timeMs([&] {
                    FormAlbo->ListaAlbo = RegisterLines::overLastingText(text);
                    FormAlbo->CaricaGriglia(0, {});
                }));
                if (FormAlbo->GrigliaDati->rowCount() != members + 1)
                    qFatal("the grid has %d rows, not %d", FormAlbo->GrigliaDati->rowCount(), members + 1);
                // The fast fill shows each field as the field rule reads it.
                for (int row = 0; row <= members; row += 997) {
                    for (int col = 0; col < FormAlbo->GrigliaDati->colCount(); ++col) {
                        if (FormAlbo->GrigliaDati->cell(col, row) != FormAlbo->LeggiCampo(row, col))
                            qFatal("cell %d,%d differs from field %d of line %d", col, row, col, row);
                    }
                }
            }
        }
        printResult("load", extra, ours, floor, "ms");

        // Filtered rebuild: every round starts from the whole register shown, as a
        // search after start-up does.
        ours.clear();
        floor.clear();
        Velmora velmora;
        FormAlbo->ListaAlbo = RegisterLines::overLastingText(text);
        const std::vector<QByteArrayView> lines = Floor::splitLines(text);
        int floorMatches = 0;
        for (int r = 0; r < rounds; ++r) {
            FormAlbo->CaricaGriglia(0, {});
            if (FormAlbo->GrigliaDati->rowCount() != members + 1)
                qFatal("the grid shows %d rows before the search, not %d", FormAlbo->GrigliaDati->rowCount(), members + 1);
            floor.push_back(timeMs([&] { floorMatches = Floor::scanField(lines, nomeField, needle); }));
            ours.push_back(timeMs([&] { FormAlbo->CaricaGriglia(nomeSelector, needle); }));
        }
        const int ourMatches = FormAlbo->GrigliaDati->rowCount() - 1;
        if (ourMatches != floorMatches || floorMatches == 0)
            qFatal("the search found %d members, the floor %d", ourMatches, floorMatches);
        printResult("search", extra + " matches=" + QByteArray::number(ourMatches), ours, floor, "ms");
    }
    return 0;
}

// Counts the paint events a widget receives.
class PaintCounter final : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

// ---------------------------------------------------------------------------
// The home pane's ticker and picture show, at the sizes the running program gives them.

int runFrames()
{
    Velmora velmora;
    velmora.showMainWindow();
    if (!QTest::qWaitForWindowExposed(FormMaster))
        qFatal("the main window was never exposed");
    QTest::qWait(200);
    // Only the benchmark moves them from here on.
    FormPrincipale->TimerFoto->stop();
    TScrollingText *const ticker = FormPrincipale->ScrText;
    Platform::PictureShow *const show = FormPrincipale->PS;
    ticker->setSpeed(0);
    show->stop();

    const int batch = 200;
    const int rounds = 31;

    // A tick: the text moves one step and the frame is painted at once.
    {
        const QSize size = ticker->size();
        QImage from(size, QImage::Format_RGB32);
        QImage to(size, QImage::Format_RGB32);
        from.fill(Qt::darkBlue);
        // Bring the text into view first, so every tick has glyphs to draw.
        for (int i = 0; i < size.width() / 2 + 50; ++i)
            ticker->TimerTick();
        std::vector<double> ours, floor;
        // A tick that skipped its paint would only look cheaper.
        const PaintCounter paints(ticker);
        for (int r = 0; r < rounds; ++r) {
            floor.push_back(timeMs([&] {
                for (int i = 0; i < batch; ++i)
                    Floor::copyPixels(from.constBits(), to.bits(), from.sizeInBytes());
            }) / batch);
            ours.push_back(timeMs([&] {
                for (int i = 0; i < batch; ++i)
                    ticker->TimerTick();
            }) / batch);
            if (paints.count < batch * (r + 1))
                qFatal("%d ticks painted %d times", batch * (r + 1), paints.count);
        }
        printResult("tick", "width=" + QByteArray::number(size.width()) + " height=" + QByteArray::number(size.height()),
                    ours, floor, "ms");
    }

    // A transition frame: the next frame composed and painted on the control.
    {
        const QSize size = show->size();
        QImage from(size, QImage::Format_RGB32);
        QImage to(size, QImage::Format_RGB32);
        from.fill(Qt::darkBlue);
        std::vector<double> ours, floor, oursSpread;
        // A transition must take the frames its step gives: one that ended at once
        // would measure nothing.
        const int expectedFrames = int(Platform::transitionPercents(show->style(), show->step()).size());
        int frames = 0;
        const PaintCounter paints(show);
        for (int r = 0; r < rounds; ++r) {
            // Each round is one whole transition, to the next slide. Its start (what is
            // shown kept, the picture scaled and halved) is timed apart.
            const double started = timeMs([] { FormPrincipale->TimerFotoTimer(); });
            FormPrincipale->TimerFoto->stop();
            frames = 0;
            const Clock::time_point start = Clock::now();
            for (;;) {
                show->advance();
                if (!show->isRunning())
                    break;
                // The paint the frame asked for, as the event loop would deliver it.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
                ++frames;
            }
            const double allFrames = msSince(start);
            if (frames != expectedFrames)
                qFatal("a transition took %d frames, not %d", frames, expectedFrames);
            ours.push_back(allFrames / frames);
            oursSpread.push_back((allFrames + started) / frames);
            if (paints.count < frames * (r + 1))
                qFatal("%d frames painted %d times", frames * (r + 1), paints.count);
            floor.push_back(timeMs([&] {
                for (int i = 0; i < frames; ++i)
                    Floor::copyPixels(from.constBits(), to.bits(), from.sizeInBytes());
            }) / frames);
        }
        const QByteArray extra = "width=" + QByteArray::number(size.width()) + " height=" + QByteArray::number(size.height()) +
                                 " frames=" + QByteArray::number(frames);
        printResult("frame", extra, ours, floor, "ms");
        printResult("frame-with-start", extra, oursSpread, floor, "ms");
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Fresh processes: start-up and steady running.

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

constexpr double MiB = 1024.0 * 1024.0;

// The application of a child process, which takes no arguments of its own.
struct ChildApplication
{
    int argc = 1;
    char name[12] = "bench_floor";
    char *argv[2] = {name, nullptr};
    QApplication app {argc, argv};
};

// Calls done once, after the event loop has finished the pass that delivered the
// watched widget's first paint: that frame is then painted and flushed.
class FirstPaint final : public QObject
{
public:
    FirstPaint(QWidget *widget, std::function<void()> done)
        : m_done(std::move(done))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, m_done);
        }
        return false;
    }

private:
    std::function<void()> m_done;
    bool m_seen = false;
};

// The floor of the steady run: an empty window as large as ours that repaints a
// band of the ticker's size every 30 ms, as plainly as a widget can.
class Band final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_odd ? Qt::darkBlue : Qt::blue);
        m_odd = !m_odd;
    }

private:
    bool m_odd = false;
};

struct EmptyWindow
{
    QWidget window;
    Band *band = nullptr;
    QTimer timer;

    explicit EmptyWindow(bool withBand, bool withText = false)
    {
        window.setGeometry(QGuiApplication::primaryScreen()->geometry());
        if (withBand) {
            // Where and how large the home pane's ticker is on this screen.
            const int w = window.width();
            band = new Band(&window);
            band->setGeometry(15, window.height() - 50, w - 30, 19);
            timer.setTimerType(Qt::PreciseTimer); // as the ticker's
            QObject::connect(&timer, &QTimer::timeout, band, [this] { band->repaint(); });
            timer.start(30);
        }
        if (withText) {
            auto *label = new QLabel(QStringLiteral("Velmora"), &window);
            label->setFont(QFont(QStringLiteral("Liberation Sans"), 16));
            label->move(20, 20);
        }
        window.show();
    }
};

// Prints, in milliseconds from startNs: the application made, the windows made and
// shown, and the first frame painted. kind: "home" for ours, "empty" for the floor,
// "text" for the floor with one line of text, which needs the fonts.
int startupChild(const QByteArray &kind, qint64 startNs)
{
    auto since = [startNs] { return double(nowNs() - startNs) / 1e6; };
    ChildApplication child;
    const double made = since();
    double shown = 0;
    auto report = [&] {
        std::printf("%.3f %.3f %.3f\n", made, shown, since());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    };
    std::unique_ptr<Velmora> velmora;
    std::unique_ptr<EmptyWindow> empty;
    std::unique_ptr<FirstPaint> watch;
    if (kind == "home") {
        velmora = std::make_unique<Velmora>();
        watch = std::make_unique<FirstPaint>(FormPrincipale, report);
        velmora->showMainWindow();
    } else {
        empty = std::make_unique<EmptyWindow>(false, kind == "text");
        watch = std::make_unique<FirstPaint>(&empty->window, report);
    }
    shown = since();
    return child.app.exec();
}

constexpr int SteadySettleSeconds = 2;

// Prints the CPU time per second and the resident megabytes over `seconds` after
// SteadySettleSeconds, then what was painted in that span: the ticker's (or the
// band's) paints, and for ours the slideshow's transitions that ran to their last
// frame and the frames they showed. Ours fails when its ticker or its slideshow
// stood still: a program that does less would only look cheaper.
int steadyChild(bool home, int seconds)
{
    ChildApplication child;
    std::unique_ptr<Velmora> velmora;
    std::unique_ptr<EmptyWindow> empty;
    QWidget *ticking = nullptr;
    if (home) {
        velmora = std::make_unique<Velmora>();
        velmora->showMainWindow();
        ticking = FormPrincipale->ScrText;
    } else {
        empty = std::make_unique<EmptyWindow>(true);
        ticking = empty->band;
    }
    int paints0 = 0;
    int frames = 0;
    int transitions = 0;
    bool measuring = false;
    int current = 0; // the frames of the transition under way
    const PaintCounter paints(ticking);
    if (home) {
        Platform::PictureShow *const show = FormPrincipale->PS;
        // Tied to the counter, which goes before the counts and the forms do.
        QObject::connect(show, &Platform::PictureShow::frameShown, &paints, [&](int percent) {
            ++current;
            if (percent == 100 && measuring) {
                frames += current;
                ++transitions;
            }
        });
        QObject::connect(show, &Platform::PictureShow::finished, &paints, [&] { current = 0; });
    }
    // With the default ten seconds the slideshow's five-second slides fall inside the
    // measured span twice, as they do in any ten seconds of running.
    double cpu0 = 0;
    QElapsedTimer wall;
    QTimer::singleShot(SteadySettleSeconds * 1000, [&] {
        cpu0 = cpuSeconds();
        paints0 = paints.count;
        measuring = true;
        wall.start();
        QTimer::singleShot(seconds * 1000, [&] {
            const double cpuPerSecond = (cpuSeconds() - cpu0) / (double(wall.nsecsElapsed()) / 1e9);
            const int painted = paints.count - paints0;
            std::printf("%.6f %.3f %d %d %d\n", cpuPerSecond, double(residentBytes()) / MiB, painted, transitions,
                        frames);
            std::fflush(stdout);
            if (home) {
                // Half the ticks its timer asks for, at least, and a whole transition
                // whenever the span holds a whole slide.
                const int ticks = seconds * 1000 / std::max(FormPrincipale->ScrText->timer()->interval(), 1);
                const bool slideDue = seconds * 1000 >= FormPrincipale->TimerFoto->interval();
                if (painted < ticks / 2 || (slideDue && transitions == 0)) {
                    std::fprintf(stderr, "in %d s the ticker painted %d times of %d and %d transitions ran\n",
                                 seconds, painted, ticks, transitions);
                    QCoreApplication::exit(1);
                    return;
                }
            }
            QCoreApplication::exit(0);
        });
    });
    return child.app.exec();
}

// This program as a child, with its output's numbers once it has finished.
class Child
{
public:
    explicit Child(const QStringList &arguments, const QString &display = {})
        : m_arguments(arguments)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (!display.isEmpty()) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("DISPLAY"), display);
            m_process.setProcessEnvironment(environment);
        }
        m_process.start(QCoreApplication::applicationFilePath(), arguments);
    }

    std::vector<double> numbers()
    {
        if (!m_process.waitForFinished(120000) || m_process.exitStatus() != QProcess::NormalExit ||
            m_process.exitCode() != 0)
            qFatal("bench_floor %s failed", qPrintable(m_arguments.join(u' ')));
        std::vector<double> numbers;
        for (const QByteArray &word : m_process.readAllStandardOutput().simplified().split(' '))
            numbers.push_back(word.toDouble());
        return numbers;
    }

private:
    QStringList m_arguments;
    QProcess m_process;
};

std::vector<double> startupOf(const char *kind)
{
    return Child({QStringLiteral("startup-child"), QString::fromLatin1(kind), QString::number(nowNs())}).numbers();
}

int runStartup(int runs)
{
    // Per phase (application made, windows made and shown, first frame): ours, the
    // empty window, and a window with one line of text.
    std::vector<double> ours[3], floor[3], text[3];
    // One unmeasured round first, so all start with the program and libraries cached.
    for (int r = -1; r < runs; ++r) {
        const std::vector<double> f = startupOf("empty");
        const std::vector<double> o = startupOf("home");
        const std::vector<double> t = startupOf("text");
        if (r < 0)
            continue;
        for (size_t phase = 0; phase < 3; ++phase) {
            floor[phase].push_back(f.at(phase));
            ours[phase].push_back(o.at(phase));
            text[phase].push_back(t.at(phase));
        }
    }
    printResult("startup", {}, ours[2], floor[2], "ms");
    printResult("startup-application", {}, ours[0], floor[0], "ms");
    printResult("startup-shown", {}, ours[1], floor[1], "ms");
    printResult("startup-text", {}, text[2], floor[2], "ms");
    return 0;
}

// With a floor display, ours and the floor run at the same time, each on its own
// screen, so that both meet the same load from the rest of the machine.
int runSteady(int runs, int seconds, const QString &floorDisplay)
{
    std::vector<double> oursCpu, floorCpu, oursMb, floorMb;
    double oursPaints = 0, floorPaints = 0, transitions = 0, frames = 0;
    for (int r = 0; r < runs; ++r) {
        const QStringList floorArguments {QStringLiteral("steady-child"), QStringLiteral("empty"), QString::number(seconds)};
        const QStringList ourArguments {QStringLiteral("steady-child"), QStringLiteral("home"), QString::number(seconds)};
        std::vector<double> f, o;
        if (floorDisplay.isEmpty()) {
            f = Child(floorArguments).numbers();
            o = Child(ourArguments).numbers();
        } else {
            Child floorChild(floorArguments, floorDisplay);
            Child ourChild(ourArguments);
            f = floorChild.numbers();
            o = ourChild.numbers();
        }
        floorCpu.push_back(f.at(0) * 1000);
        floorMb.push_back(f.at(1));
        oursCpu.push_back(o.at(0) * 1000);
        oursMb.push_back(o.at(1));
        floorPaints += f.at(2);
        oursPaints += o.at(2);
        transitions += o.at(3);
        frames += o.at(4);
    }
    // What both painted, a second, over all runs; and the frames of a whole transition.
    const double measuredSeconds = double(runs) * seconds;
    const QByteArray extra = "seconds=" + QByteArray::number(seconds) + " settle=" +
                             QByteArray::number(SteadySettleSeconds) + " together=" + (floorDisplay.isEmpty() ? "0" : "1") +
                             " ours_paints_per_s=" + QByteArray::number(oursPaints / measuredSeconds, 'g', 3) +
                             " floor_paints_per_s=" + QByteArray::number(floorPaints / measuredSeconds, 'g', 3) +
                             " transitions_per_run=" + QByteArray::number(transitions / runs, 'g', 3) +
                             " frames_per_transition=" + QByteArray::number(transitions > 0 ? frames / transitions : 0, 'g', 3);
    printResult("steady-cpu", extra, oursCpu, floorCpu, "ms-per-s");
    printResult("steady-memory", extra, oursMb, floorMb, "MB");
    return 0;
}

// ---------------------------------------------------------------------------
// Memory: the resident set of a fresh process once its window is painted.

// The synthetic register sizes compiled in by the bench-only build option.
constexpr int CompiledInRegisters[] = {1000, 10000, 100000, 150000, 1000000};

QString registerRoot(int members)
{
    return QStringLiteral(":/register-%1").arg(members);
}

// Prints the resident bytes once the first frame is painted. kind: "empty" for an
// empty window; "shipped" for ours with its own register; a number of members for
// ours with that synthetic register compiled in. Ours shows the register pane, as a
// user who opened it sees it.
int memoryChild(const QByteArray &kind)
{
    ChildApplication child;
    auto report = [] {
        std::printf("%lld\n", qlonglong(residentBytes()));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    };
    std::unique_ptr<Velmora> velmora;
    std::unique_ptr<EmptyWindow> empty;
    std::unique_ptr<FirstPaint> watch;
    if (kind == "empty") {
        empty = std::make_unique<EmptyWindow>(false);
        watch = std::make_unique<FirstPaint>(&empty->window, report);
        return child.app.exec();
    }
    const int members = kind == "shipped" ? 45 : kind.toInt();
    if (kind != "shipped")
        Platform::Resource::setRoot(registerRoot(members));
    velmora = std::make_unique<Velmora>();
    if (FormAlbo->GrigliaDati->rowCount() != members + 1)
        qFatal("the register pane shows %d rows, not %d", FormAlbo->GrigliaDati->rowCount(), members + 1);
    watch = std::make_unique<FirstPaint>(FormAlbo->GrigliaDati->viewport(), report);
    velmora->showMainWindow();
    FormMaster->spbtnAlbo->click();
    return child.app.exec();
}

double memoryOf(const QByteArray &kind)
{
    return Child({QStringLiteral("memory-child"), QString::fromLatin1(kind)}).numbers().at(0);
}

int runMemory(int runs)
{
    std::vector<int> sizes;
    for (const int members : CompiledInRegisters) {
        if (QResource(registerRoot(members) + QStringLiteral("/TEXT/ALBO")).isValid())
            sizes.push_back(members);
    }
    if (sizes.empty())
        qWarning("no synthetic register is compiled in: configure with -DVELMORA_BENCH_REGISTERS=ON");

    // Each round runs the empty window, ours with the shipped register and ours with
    // each synthetic one back to back, so that each difference is taken within a round.
    std::vector<double> empty, shipped;
    std::vector<std::vector<double>> ours(sizes.size());
    for (int r = -1; r < runs; ++r) {
        const double e = memoryOf("empty");
        const double s = memoryOf("shipped");
        std::vector<double> o;
        for (const int members : sizes)
            o.push_back(memoryOf(QByteArray::number(members)));
        if (r < 0)
            continue; // one unmeasured round first, with everything in the file cache
        empty.push_back(e / MiB);
        shipped.push_back(s / MiB);
        for (size_t i = 0; i < sizes.size(); ++i)
            ours[i].push_back(o[i] / MiB);
    }
    printResult("memory-shipped", {}, shipped, empty, "MiB");
    for (size_t i = 0; i < sizes.size(); ++i) {
        const qint64 bytes = QResource(registerRoot(sizes[i]) + QStringLiteral("/TEXT/ALBO")).size();
        // Beyond the shipped program, as a multiple of the register's bytes.
        std::vector<double> beyond, ratios;
        for (size_t r = 0; r < ours[i].size(); ++r) {
            beyond.push_back(ours[i][r] - shipped[r]);
            ratios.push_back(beyond.back() * MiB / double(bytes));
        }
        std::printf("RESULT figure=memory members=%d bytes=%lld ours=%.6g floor=%.6g empty=%.6g beyond=%.6g "
                    "ratio=%.3f unit=MiB rounds=%zu ours_all=%s floor_all=%s\n",
                    sizes[i], qlonglong(bytes), median(ours[i]), median(shipped), median(empty), median(beyond),
                    median(ratios), ours[i].size(), joined(ours[i]).constData(), joined(shipped).constData());
        std::fflush(stdout);
    }
    return 0;
}

int usage()
{
    std::fprintf(stderr, "usage: bench_floor register [members...] | frames | startup [runs] |"
                         " steady [runs] [seconds] [floor-display] | memory [runs] | info\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return usage();
    const QByteArray mode(argv[1]);
    auto number = [argc, argv](int index, int fallback) { return index < argc ? QByteArray(argv[index]).toInt() : fallback; };

    if (mode == "startup-child" && argc == 4)
        return startupChild(QByteArray(argv[2]), QByteArray(argv[3]).toLongLong());
    if (mode == "memory-child" && argc == 3)
        return memoryChild(QByteArray(argv[2]));
    if (mode == "steady-child" && argc == 4)
        return steadyChild(QByteArray(argv[2]) == "home", QByteArray(argv[3]).toInt());

    QApplication app(argc, argv);
    if (mode == "register") {
        std::vector<int> sizes;
        for (int i = 2; i < argc; ++i)
            sizes.push_back(QByteArray(argv[i]).toInt());
        if (sizes.empty())
            sizes.push_back(150000);
        return runRegister(sizes);
    }
    if (mode == "frames")
        return runFrames();
    if (mode == "info") {
        std::printf("INFO qt=%s platform=%s\n", qVersion(), qPrintable(QGuiApplication::platformName()));
        return 0;
    }
    if (mode == "startup")
        return runStartup(number(2, 9));
    if (mode == "memory")
        return runMemory(number(2, 5));
    if (mode == "steady")
        return runSteady(number(2, 3), number(3, 10), argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString());
    return usage();
}
