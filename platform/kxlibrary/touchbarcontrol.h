#pragma once

#include <QObject>
#include <QString>

// The computer's system functions that built-in actions run, made per use by the callers (any
// thread). Where this desktop has a counterpart it runs; a function it has none for writes one
// log line saying it is not available here and does nothing else.
class TouchBarControl : public QObject
{
    Q_OBJECT

public:
    explicit TouchBarControl(QObject *parent = nullptr);

    void dispatchCenter();
    void focusOnSearch();
    void siri();
    void notificationCenter();
    void doNotDisturbMode();
    // Saves a picture of the whole desktop into the Pictures folder.
    void screenshot();
    void dictation();
    void inputMethod();
    void launchpad();
    void showDesktop();
    void desktopSaver();
    void screenLock();
    void sleep();
    void increaseScreenBrightness();
    void decreaseScreenBrightness();
    void previousTrack();
    void fastRewind();
    void playpause();
    void fastForward();
    void nextTrack();
    void volumeUp();
    void volumeDown();
    void mute();

    // The file a screenshot taken now is saved to: "Screenshot <date> <time>.png" in the
    // Pictures folder, numbered when that name is taken.
    static QString screenshotPath();
};
