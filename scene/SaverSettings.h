// What the user can choose about the saver, the same on every system and in every mode. The defaults are
// the saver as it was designed: a scene on every monitor, sixteen clovers at the designed pace, a figure
// every five seconds. The host reads them (the saved settings, the command line's options or a dialog's
// controls) and hands them to whatever it starts: the saver window, a preview.
#pragma once

// Which monitors show the scene: each its own, the main one only (the others plain black), or one scene
// over the rectangle that holds them all.
enum class MonitorChoice { Each = 0, Main = 1, Span = 2 };

struct SaverSettings {
    static constexpr int kCloversMin = 0;
    static constexpr int kCloversMax = 64;
    static constexpr int kCloversDefault = 16;
    // Percent of the designed step of the clovers and walkers.
    static constexpr int kSpeedMin = 25;
    static constexpr int kSpeedMax = 400;
    static constexpr int kSpeedDefault = 100;
    // The period of the timer that brings the figure; 0 means the figure never appears.
    static constexpr int kFigureSecondsNever = 0;
    static constexpr int kFigureSecondsMin = 2;
    static constexpr int kFigureSecondsMax = 120;
    static constexpr int kFigureSecondsDefault = 5;

    MonitorChoice Monitors = MonitorChoice::Each;
    int Clovers = kCloversDefault;
    int Speed = kSpeedDefault;
    int FigureSeconds = kFigureSecondsDefault;

    bool operator==(const SaverSettings& other) const;
    bool operator!=(const SaverSettings& other) const { return !(*this == other); }
};
