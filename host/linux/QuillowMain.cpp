// The program's entry point on Linux: an XScreenSaver display mode, and a saver of its own on Wayland
// compositors. It reads the options XScreenSaver passes to its display modes, chooses the display system,
// opens the window to draw on, and runs the same saver as on Windows.
//
// Under XScreenSaver the daemon owns the screen and the input; it ends the mode with a signal, which ends
// the saver as a key press would. In a window of its own, started by hand, the saver ends on a key, a
// mouse button or a moved mouse, as on Windows. On a Wayland compositor (started with no window to draw
// on, no X display named, and WAYLAND_DISPLAY set) it covers every output with a surface of its own and
// ends the same ways.
#include "host/RandomSeed.h"
#include "host/linux/LinuxHost.h"
#include "host/linux/SettingsOptions.h"
#include "platform/Windowing.h"
#include "platform/linux/Linux.h"
#include "platform/wayland/Wayland.h"
#include "platform/x11/X11.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>

namespace {

// The settings' lines fit a terminal of 80 columns.
const size_t kUsageWidth = 79;

const char kUsageHead[] = "Usage: quillow [-window | -root | -window-id ID] [-display NAME]\n"
                          "               ";

const char kUsageAbout[] =
    "\n"
    "\n"
    "Quillow Screen Saver: clovers drift over a picture of your desktop; now and then a\n"
    "little figure pops out of a screen edge or walks across.\n"
    "\n"
    "  -window        draw in a full-screen window of its own (the default); a key, a mouse\n"
    "                 button or a moved mouse ends it\n"
    "  -root          draw on the window XScreenSaver names in XSCREENSAVER_WINDOW, or on\n"
    "                 the root window\n"
    "  -window-id ID  draw on the window ID (decimal, or hexadecimal with 0x)\n"
    "  -display NAME  the X display to use (default: $DISPLAY)\n"
    "\n";

const char kUsageTail[] =
    "\n"
    "  --help         show this text\n"
    "\n"
    "Every option may be given with two dashes too. Under XScreenSaver it ends when the\n"
    "daemon signals it to.\n"
    "\n"
    "On Wayland (WAYLAND_DISPLAY set, and neither -root, -window-id, -display nor\n"
    "XSCREENSAVER_WINDOW given) it covers every output above every window, as a\n"
    "layer-shell surface; a key, a button, a touch or a moved pointer ends it. Start it\n"
    "from the compositor's idle watcher, for instance:\n"
    "    swayidle timeout 300 /usr/libexec/xscreensaver/quillow\n"
    "Where the compositor has no layer shell (GNOME) it shows a full-screen window on\n"
    "each output instead, which other windows may cover, and nothing there starts it\n"
    "when you are idle. It never locks the session.\n";

void ShowUsage(FILE* stream) {
    std::fputs(kUsageHead, stream);
    std::fputs(SettingsOptions::Synopsis().c_str(), stream);
    std::fputs(kUsageAbout, stream);
    std::fputs(SettingsOptions::Usage(kUsageWidth).c_str(), stream);
    std::fputs(kUsageTail, stream);
}

// XScreenSaver's display modes take their options with one dash or two.
bool Is(const char* arg, const char* name) {
    if (arg[0] == '-' && arg[1] == '-')
        ++arg;
    return std::strcmp(arg, name) == 0;
}

bool ReadWindowId(const char* text, unsigned long& id) {
    char* end = nullptr;
    errno = 0;
    id = std::strtoul(text, &end, 0);
    return errno == 0 && end != text && *end == '\0' && id != 0;
}

// What the command line asks for.
enum class Request {
    Run,          // the saver, with the options read
    Help,         // the usage on standard output, and success
    WrongOption,  // the usage on standard error, and failure
    WrongSetting, // failure; the line saying what is wrong with the value is shown already
};

// xChosen: an option named an X window or display.
Request ReadOptions(int argc, char** argv, x11::Options& options, SaverSettings& settings, bool& xChosen) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        std::string error;
        const SettingsOptions::Outcome setting = SettingsOptions::Read(argc, argv, i, settings, error);
        if (setting == SettingsOptions::Outcome::Wrong) {
            std::fprintf(stderr, "quillow: %s\n", error.c_str());
            return Request::WrongSetting;
        } else if (setting == SettingsOptions::Outcome::Taken) {
            continue;
        } else if (Is(arg, "-help") || Is(arg, "-h")) {
            return Request::Help;
        } else if (Is(arg, "-window")) {
            options.target = x11::Options::Target::OwnWindow;
        } else if (Is(arg, "-root")) {
            options.target = x11::Options::Target::Root;
            xChosen = true;
        } else if (Is(arg, "-window-id") && i + 1 < argc) {
            if (!ReadWindowId(argv[++i], options.windowId)) {
                std::fprintf(stderr, "quillow: not a window id: %s\n", argv[i]);
                return Request::WrongOption;
            }
            options.target = x11::Options::Target::WindowId;
            xChosen = true;
        } else if (Is(arg, "-display") && i + 1 < argc) {
            options.displayName = argv[++i];
            xChosen = true;
        } else {
            std::fprintf(stderr, "quillow: unknown option: %s\n", arg);
            return Request::WrongOption;
        }
    }
    return Request::Run;
}

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Opens the display the options and the environment choose: a Wayland compositor where nothing asks for X
// and WAYLAND_DISPLAY names one, else the X display.
bool StartDisplay(const x11::Options& options, bool xChosen, const SaverSettings& settings,
                  std::string& error) {
    if (!xChosen && !IsSet("XSCREENSAVER_WINDOW") && IsSet("WAYLAND_DISPLAY")) {
        wayland::Options wayland;
        wayland.span = settings.Monitors == MonitorChoice::Span;
        return wayland::Start(wayland, error);
    }
    return x11::Start(options, error);
}

// Gives back what the saver changed and says why it ends; the exit code of a failure.
int Fail(LinuxHost& host, const char* why) {
    host.RestoreDesktop();
    lnx::Stop();
    std::fprintf(stderr, "quillow: %s\n", why);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // First of all, so that a signal during start-up already ends the saver cleanly.
    lnx::CatchEndSignals();
    x11::Options options;
    SaverSettings settings;
    bool xChosen = false;
    switch (ReadOptions(argc, argv, options, settings, xChosen)) {
    case Request::Help:
        ShowUsage(stdout);
        return 0;
    case Request::WrongOption:
        ShowUsage(stderr);
        return 1;
    case Request::WrongSetting:
        return 1;
    case Request::Run:
        break;
    }
    std::string error;
    if (!StartDisplay(options, xChosen, settings, error)) {
        std::fprintf(stderr, "quillow: %s\n", error.c_str());
        return 1;
    }
    // The random numbers belong to the display system's world, which exists from here on.
    RandomSeed::FixFromEnvironment();
    // The saver starts directly: the screen-saver switches, the registry and the password belong to Windows.
    static LinuxHost host;
    // The exit routine restores what the saver changed and ends the program, as after a key press.
    lnx::OnEndRequest([] { host.EndSaver(); });
    try {
        host.StartSaver(settings);
        plat::RunMessageLoop();
    } catch (const std::bad_alloc&) {
        // What the saver's own handlers did not catch ends it, said, never silently.
        return Fail(host, "there is not enough memory for the saver's pictures");
    } catch (const std::exception& failure) {
        return Fail(host, failure.what());
    } catch (...) {
        return Fail(host, "the saver failed");
    }
    lnx::Stop();
    return 0;
}
