// Start-up: from the start of the process to its window's first frame on
// the screen, and the memory it then holds; against a bare Qt 6 window of the
// same size with 36 push buttons and a 1000-entry editable list, started the
// same way in the same run, the two taking turns.
//
//   bench_startup [runs, default 20]

#include "support/baselines.h"
#include "support/child_process.h"
#include "support/figures.h"
#include "support/process_figures.h"
#include "support/tool_window.h"

#include "support/temp_config_home.h"

#include <QApplication>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

using namespace bench;

namespace {

constexpr char kShowRole[] = "show";

// The child: the window the role names, shown; says when its first frame is
// painted and how much memory it holds, then waits to be told to quit.
int showWindow(int argc, char** argv)
{
    prepareEnvironment();
    QApplication app(argc, argv);
    const bool tool = qstrcmp(argv[2], "tool") == 0;
    std::unique_ptr<ToolWindow> toolWindow;
    std::unique_ptr<BareWindow> bareWindow;
    QWidget* window = nullptr;
    if (tool) {
        toolWindow = std::make_unique<ToolWindow>();
        window = &toolWindow->window();
    } else {
        bareWindow = std::make_unique<BareWindow>();
        bareWindow->show();
        window = bareWindow.get();
    }
    whenFirstPainted(window, [] {
        const long long shownAt = monotonicNs();
        say(QStringLiteral("shown %1 %2").arg(shownAt).arg(ownResidentMb(), 0, 'f', 2));
    });
    Commands commands;
    QObject::connect(&commands, &Commands::command, &app, [](const QString& line) {
        if (line == QLatin1String("quit"))
            qApp->quit();
    });
    return app.exec();
}

struct Start {
    double ms = NAN;
    double residentMb = NAN;
};

Start startOnce(const char* role)
{
    Start s;
    Child child;
    if (!child.start({QLatin1String(kShowRole), QLatin1String(role)}))
        return s;
    const std::optional<QString> shown = child.waitFor(QStringLiteral("shown"), 30000);
    if (!shown)
        return s;
    const QStringList words = shown->split(QLatin1Char(' '));
    s.ms = (words.value(0).toLongLong() - child.startedAtNs()) / 1e6;
    s.residentMb = words.value(1).toDouble();
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && qstrcmp(argv[1], kShowRole) == 0)
        return showWindow(argc, argv);
    prepareEnvironment();
    QCoreApplication app(argc, argv);
    const int runs = int(argument(argc, argv, 1, 20));
    TempConfigHome home; // the tool's remembered values start empty, as on a fresh machine

    std::vector<double> toolMs, toolMb, bareMs, bareMb;
    startOnce("tool"); // the first start of each reads its libraries from disk
    startOnce("bare");
    for (int r = 0; r < runs; ++r) {
        for (const char* role : {"tool", "bare"}) {
            const Start s = startOnce(role);
            if (std::isnan(s.ms))
                continue;
            const bool tool = qstrcmp(role, "tool") == 0;
            (tool ? toolMs : bareMs).push_back(s.ms);
            (tool ? toolMb : bareMb).push_back(s.residentMb);
        }
    }

    printTitle(QStringLiteral("Start-up to the first frame, %1 runs each, platform %2; baseline: bare Qt window")
                   .arg(runs)
                   .arg(qEnvironmentVariable("QT_QPA_PLATFORM")));
    printHeader();
    const Summary bare = summarise(bareMs);
    printRow(QStringLiteral("process start to window shown, ms"), summarise(toolMs),
             QStringLiteral("<=%1 (1.15 x)").arg(1.15 * bare.median, 0, 'f', 1), bare.median);
    printRow(QStringLiteral("resident memory when shown, MB"), summarise(toolMb), QStringLiteral("<=40"),
             summarise(bareMb).median);
    return 0;
}
