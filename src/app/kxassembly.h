#pragma once

// The one place where the program is put together: main.cpp and the tests of the assembled
// application both build the window through here, so that what the tests reach is what a user
// reaches.

#include <QStringList>

#include <memory>

class QApplication;
class QCefContext;
class Kexora;

namespace KXAssembly {

// Fills every interface that a lower layer declares and the window's parts implement (service
// tables, setters, hooks, monitors) and that does not need the window itself, once, for
// production. Safe to call again. What needs the window (its inspector, canvas, dialogs) is
// filled by the window's own wiring while it is made (app/kexora_*.cpp).
void installProductionServices();
// Provides the services that the window's parts implement for the layers below (the routine
// check, the keyboard system choice, the keyboard skin's pictures), bound to `window`; the window
// calls it while it is made.
// Provided once: a later window takes the place of an earlier one, and without a window each
// goes without the window's part.
void provideWindowServices(Kexora *window);
// The user's answer to the usage-report question decides whether crash reports are sent. Main
// installs it before it looks at the reports of crashed runs; installProductionServices too.
void installCrashReportConsent();
// The cells and the strip's items find their plugins through the running plugin manager and
// tell them their settings while the plugin system is installed (the window installs it with
// its plugin server, tests that run plugins without a window too); otherwise they find none.
void providePluginSystem(bool installed);

// The main window as the program runs it: services filled, the window made, given the web
// engine context and wired to the application (its event filter, a second start's message, a
// press on the window). `app` may be a plain QApplication (tests);
// the single-instance signals are connected only when it is the program's own application
// object.
std::unique_ptr<Kexora> buildMainWindow(QApplication *app, QCefContext *context);

} // namespace KXAssembly
