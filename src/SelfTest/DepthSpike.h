#pragma once

#include "Services/Composition/Depth/DepthError.h"
#include "Services/Composition/Depth/DepthModel.h"
#include "Services/Composition/KenBurns/KenBurnsVideoWriter.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class Defaults;
class SpendLedger;
class VideoGenerator;

// Developer commands run from the command line without any window: they exercise the depth
// model, depth parallax, two demonstration transitions and the paid image-to-video back end on
// photos given as arguments. Each prints progress lines, opens its result on the desktop and
// answers 0; a failure prints one line beginning "FAILED: " and answers 1; a missing argument
// prints the usage line and answers 2.
namespace DepthSpike {

// Everything a command reaches outside itself, so tests can stand in for all of it.
struct Context {
    QStringList arguments;  // the whole command line, the program first
    std::function<void(const QString&)> print;
    std::function<void(const QString&)> open;
    std::function<std::optional<QString>(const char* name)> environment;
    DepthModelLoader loadModel;
    // The model path when none is given: the one the settings name, if any.
    std::function<std::optional<QString>()> configuredModel;
    // The size of every written frame and clip.
    QSize frameSize{1280, 720};

    // The paid commands only.
    std::function<std::optional<QString>()> readKey;
    std::function<bool()> providerEnabled;
    std::function<std::unique_ptr<VideoGenerator>(const QString& key)> makeGenerator;
    std::shared_ptr<SpendLedger> ledger;  // none: no budget is checked and nothing booked
    std::shared_ptr<Clock> clock;

    // The process's own: standard output, "xdg-open", the environment, ONNX models through
    // OpenCV, the keyring and the provider's hosts from the settings; the rows of the paid
    // commands add the spend ledger.
    static Context standard(const QStringList& arguments);
};

// The variable that must be "1" before a command spends money; never set it in automation.
inline constexpr const char* kPaidOptIn = "QUINTARA_ALLOW_PAID_SELFTESTS";

int run(const Context& context);                 // "--selftest-depth"
int runParallax(const Context& context);         // "--selftest-parallax"
int runParallaxClip(const Context& context);     // "--selftest-parallaxclip"
int runParallaxCompare(const Context& context);  // "--selftest-parallaxcompare"
int runTransition(const Context& context);       // "--selftest-transition"
int runZoomRamp(const Context& context);         // "--selftest-zoomramp"
int runKling(const Context& context);            // "--selftest-kling"
int runKlingBRoll(const Context& context);       // "--selftest-kling-broll"

// The command-line rows: each builds the standard context from the process's arguments.
int runRow(const QStringList& values);
int runParallaxRow(const QStringList& values);
int runParallaxClipRow(const QStringList& values);
int runParallaxCompareRow(const QStringList& values);
int runTransitionRow(const QStringList& values);
int runZoomRampRow(const QStringList& values);
int runKlingRow(const QStringList& values);
int runKlingBRollRow(const QStringList& values);

// The farthest sample of a map (every other row and column, the first smallest wins) in the
// pixel space of `size` with y counted from the bottom; the centre for a map without samples.
QPointF farPoint(const DepthMap& map, QSizeF size);

}  // namespace DepthSpike
