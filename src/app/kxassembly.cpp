#include "app/kxassembly.h"

#include "app/kexora.h"
#include "app/kxapplication.h"

#include <QApplication>
#include <QGuiApplication>

namespace KXAssembly {

void installProductionServices()
{
    Kexora::installProvisioningServices();
    Kexora::installUpdateServices();
}

std::unique_ptr<Kexora> buildMainWindow(QApplication *app, QCefContext *context)
{
    installProductionServices();
    auto window = std::make_unique<Kexora>();
    Kexora *raw = window.get();
    if (app)
        app->installEventFilter(raw);
    raw->setGlobalCefContext(context);
    if (auto *own = qobject_cast<KXApplication *>(app)) {
        QObject::connect(own, &KXApplication::receivedMessage, raw,
                         [raw](const QByteArray &message) { raw->restoreWindow(QString::fromUtf8(message)); });
        QObject::connect(own, &KXApplication::pressedWindow, raw, &Kexora::pressedWindow);
    }
    // The tray keeps the program running while the window is hidden.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    return window;
}

} // namespace KXAssembly
