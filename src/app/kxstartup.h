#pragma once

#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>

class QCefConfig;

// The splash program's process while it shows; null when there is none.
extern QPointer<QProcess> splashScreenProcess;

// The steps of the program's start that main puts together.
namespace KXStartup {

// Name under which the running instance can be found by a second start.
QString serverName();

// Starts the program hidden, without splash.
QString runInBackgroundSwitch();
// Whether the switch is among the arguments (compared whole and case-sensitively).
bool hasRunInBackground(const QStringList &arguments);

// ---- Web engine ---------------------------------------------------------------------------------
QString chromiumUserAgent();
// "<application data>/WebCache".
QString chromiumCachePath();
// Fills the process's web engine configuration.
void fillChromiumConfig(QCefConfig &config);
// Engine switches the configuration leaves out: those that would let every page (plugin
// inspectors and store pages included) capture camera, microphone or screen without asking,
// read local files, or weaken transport security, and those of other platforms.
QStringList withheldChromiumSwitches();

// ---- Splash program -----------------------------------------------------------------------------
// "<application folder>/SplashScreen".
QString splashProgramPath();
// The six arguments: image, "1"/"0" for drawing texts, product name, version line, centre text,
// and an empty one. Editions whose id begins with "Krezi" pass an empty name and version line.
QStringList splashArguments(const QString &editionId, const QString &image, bool drawText, const QString &productName,
                            const QString &version, const QString &centreText);
// The same, filled from the edition's configuration.
QStringList splashArguments();
// The splash image as the splash program can open it: the configured path when it lies beside
// the application, else a file copy of the compiled-in image, else the configured path as is.
QString splashImagePath();
// Starts the splash program (waiting up to 3000 ms for it) unless the arguments ask for a start
// in the background. A missing program does not stop the start.
void startSplash(const QStringList &arguments);
// Ends the splash program and forgets its process.
void endSplash();

// Pause, in milliseconds, that the edition makes with the splash showing before the main
// window is built (compile-time edition key, compared whole).
int editionPauseMs(const QString &editionKey);

// Registers the title fonts and sets the application font (12 px): the default family, after a
// Latin one where the interface language is written in Latin letters. Faces with CFF outlines (the
// CJK ones) are drawn on this thread without the stem darkening Qt adds, in the weight of the
// others. Call once the interface language is set, before anything is drawn.
void initApplicationFont();
// The families of the interface font in the order glyphs are looked up. The CJK family draws
// quotes and dashes full-width, so for every language not written in CJK scripts an installed
// Latin family goes first and the CJK family covers what it lacks.
QStringList interfaceFontFamilies(const QString &language, const QString &cjkFamily);

// One dark look for every window: the application's colours become the dark ones of the main
// window, so message boxes, menus, pickers and dialogs without a style sheet of their own match
// it, and menus take the look of the shared menu style.
void applyDarkLook();

// ---- Address scheme ----------------------------------------------------------------------------
// The scheme of the program's own addresses (store and sign-in pages hand requests over with it).
QString urlScheme();
// Registers the program with the desktop for its addresses and package files: writes the
// desktop entry "kexora-handler.desktop" into the user's applications folder, naming the given
// program, and makes it the handler of the scheme (through xdg-mime, when present). An entry
// that already says the same is left alone. Returns the entry's path, empty when it could not
// be written.
QString registerUrlScheme(const QString &program);

} // namespace KXStartup
