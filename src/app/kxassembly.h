#pragma once

// The one place where the program is put together: main.cpp and the tests of the assembled
// application both build the window through here, so that what the tests reach is what a user
// reaches.

#include <memory>

class QApplication;
class QCefContext;
class Kexora;

namespace KXAssembly {

// Fills every interface that a lower layer declares and the window's parts implement (service
// tables, setters, hooks, monitors), once, for production. Safe to call again.
void installProductionServices();

// The main window as the program runs it: services filled, the window made, given the web
// engine context and wired to the application (its event filter, a second start's message, a
// press on the window). `app` may be a plain QApplication (tests); the single-instance signals
// are connected only when it is the program's own application object.
std::unique_ptr<Kexora> buildMainWindow(QApplication *app, QCefContext *context);

} // namespace KXAssembly
