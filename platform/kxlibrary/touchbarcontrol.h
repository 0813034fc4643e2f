#pragma once

#include <QObject>
#include <QString>

// The computer's system functions that built-in actions run, made per use by the callers (any
// thread). Where this desktop has a counterpart it runs; a function it has none for writes one
// log line saying it is not available here and does nothing else. Each answers whether the
// desktop took it, so that a key can show that it did not run.
class TouchBarControl : public QObject
{
    Q_OBJECT

public:
    // The system functions, one per operation below.
    enum class Function {
        DispatchCenter,
        FocusOnSearch,
        Siri,
        NotificationCenter,
        DoNotDisturbMode,
        Screenshot,
        Dictation,
        InputMethod,
        Launchpad,
        ShowDesktop,
        DesktopSaver,
        ScreenLock,
        Sleep,
        IncreaseScreenBrightness,
        DecreaseScreenBrightness,
        PreviousTrack,
        FastRewind,
        PlayPause,
        FastForward,
        NextTrack,
        VolumeUp,
        VolumeDown,
        Mute
    };

    explicit TouchBarControl(QObject *parent = nullptr);

    // Whether the running desktop has a counterpart for the function, so that an action that
    // runs it may be offered: the shell's own functions (overview, search, launcher,
    // notification list, Do Not Disturb, input source) where GNOME Shell or KDE Plasma offers
    // them, asked once per run. While tests record, what the recorder says. Any thread.
    static bool isAvailable(Function function);

    bool dispatchCenter();
    bool focusOnSearch();
    bool siri();
    bool notificationCenter();
    bool doNotDisturbMode();
    // Saves a picture of the whole desktop into the Pictures folder.
    bool screenshot();
    bool dictation();
    bool inputMethod();
    bool launchpad();
    bool showDesktop();
    bool desktopSaver();
    bool screenLock();
    bool sleep();
    bool increaseScreenBrightness();
    bool decreaseScreenBrightness();
    bool previousTrack();
    bool fastRewind();
    bool playpause();
    bool fastForward();
    bool nextTrack();
    bool volumeUp();
    bool volumeDown();
    bool mute();

    // The file a screenshot taken now is saved to: "Screenshot <date> <time>.png" in the
    // Pictures folder, numbered when that name is taken.
    static QString screenshotPath();
};
