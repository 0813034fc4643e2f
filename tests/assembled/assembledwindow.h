#pragma once

// The application as a user meets it: the main window built the way the program builds it
// (KXAssembly::buildMainWindow), shown, with virtual keypads of real models. Tests of this area
// drive it from the user's end (keypad presses through the virtual control, clicks, menus) and
// never install a production piece themselves: only the seams that would leave the test process
// (ending the event loop, starting the program again) and the desktop's D-Bus are stood in for.

#include "kxpadarrival.h"
#include "kxtestenv.h"

#include "account/kxuserinfoanddeviceinfoupload.h"
#include "app/kexora.h"
#include "app/kexoradevicerules.h"
#include "app/kxapplication.h"
#include "app/kxassembly.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/kxbundle.h"
#include "common/kxradiobutton.h"
#include "common/languageutilities.h"
#include "device/kxdevicedisplaywidget.h"
#include "common/utilities_language.h"
#include "common/utilities_settings.h"
#include "edition/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxvirtualcontrol.h"
#include "kxlibrary/kxvirtualdevice.h"
#include "plugin/kxpluginmanager.h"
#include "profileui/kxdeviceprofilemanagewidget.h"
#include "plugin/kxpluginserver.h"
#include "system/kxsystemeventsource.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <memory>

namespace Assembled {

// Everything the process logged while a capture lives (the debug window's lines come from the
// same messages).
class Log
{
public:
    Log()
    {
        QMutexLocker locker(&mutex());
        current() = this;
        m_previous = qInstallMessageHandler(&Log::handler);
    }
    ~Log()
    {
        qInstallMessageHandler(m_previous);
        QMutexLocker locker(&mutex());
        current() = nullptr;
    }
    QStringList lines() const
    {
        QMutexLocker locker(&mutex());
        return m_lines;
    }
    bool contains(const QString &text) const
    {
        for (const QString &line : lines()) {
            if (line.contains(text))
                return true;
        }
        return false;
    }
    void clear()
    {
        QMutexLocker locker(&mutex());
        m_lines.clear();
    }

private:
    static void handler(QtMsgType, const QMessageLogContext &, const QString &text)
    {
        QMutexLocker locker(&mutex());
        if (current())
            current()->m_lines.append(text);
    }
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static Log *&current()
    {
        static Log *c = nullptr;
        return c;
    }
    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};

// A fresh home, English texts, no keypads yet; the seams that would end or restart the test
// process, and the desktop's D-Bus, are stood in for. Call in init().
inline void prepare(const QString &language = QStringLiteral("en"))
{
    KXTest::resetUserData();
    KXVirtualDevices::clear();
    KXPluginManager::allowNewInstanceForTesting();
    KXUserInfoAndDeviceInfoUpload::startNewRunForTesting();
    // Tests run side by side: each window's plugin server takes a free port.
    KXPluginServer::setPreferredPortForTesting(0);
    Kexora::timing() = Kexora::Timing();
    Kexora::testHooks() = Kexora::TestHooks();
    Kexora::testHooks().exitEventLoop = [](int) {};
    Kexora::testHooks().startDetached = [](const QString &, const QStringList &, const QString &) { return true; };
    KXSystemEventSource::setFactoryForTesting([](QObject *parent) { return new KXFakeSystemEventSource(parent); });
    KXBundle::setResourcesPathForTesting(QString());
    LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
    LanguageUtilities::instance()->setLanguageString(language);
}

// Adds virtual keypads as KEXORA_VIRTUAL_DEVICES does ("Model[:SERIAL],...").
inline QList<std::shared_ptr<KXVirtualDevice>> addKeypads(const QString &list)
{
    QStringList errors;
    KXVirtualDevices::addFromList(list, &errors, false);
    if (!errors.isEmpty())
        qWarning() << "virtual keypads refused:" << errors;
    return KXVirtualDevices::devices();
}

// The keypad was connected before: its first-connection questions are answered, and a keypad
// sold for one region found the program in that region's language already.
inline void knownKeypad(const QString &model, const QString &serial)
{
    Utilities::setFirstConnection(model, serial, false);
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    for (const VpidEntry &row : DeviceDatasheet::Vpid2UUID_Datasheet()) {
        const KexoraDeviceRules::RegionPrompt region = KexoraDeviceRules::regionRule(
            edition, int(row.vid), int(row.pid), Utilities::getLanguageString(edition), false);
        if (row.uuid == model && region.prompt)
            Utilities::saveLanguage(region.targetLanguageIndex);
    }
}

// What kxvirtualctl sends over the control socket, answered by the same code; true when the
// answer says "ok". `request` is a JSON object such as {"cmd":"press","serial":"X","code":1}.
inline bool control(const QJsonObject &request, QJsonObject *answer = nullptr)
{
    const QJsonObject object = KXVirtualControl::execute(request);
    if (answer)
        *answer = object;
    return object.value(QStringLiteral("ok")).toBool();
}

// Returns once the window has handled every input the keypad made so far: the connection's
// reader took it all and handed it on, and the window served what that posted.
inline bool inputHandled(const QString &serial)
{
    const auto pad = KXVirtualDevices::find(serial);
    return pad && KXTest::waitFor([&pad] { return pad->isInputHandedOver(); }) && KXTest::drainPostedEvents();
}

// The first start's question about usage reports, while it is shown; it comes a moment after
// the first keypad is taken in.
inline QMessageBox *usageQuestion()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (box && box->objectName() == QLatin1String("KXUsageReportsQuestion") && box->isVisible())
            return box;
    }
    return nullptr;
}

// Waits for the first start's question and answers it No, as a user who wants on with the
// window would: a test that opens menus has it out of the way first. Once the question has been
// answered it is not asked again, and nothing is waited for.
inline void dismissUsageQuestion()
{
    if (KXUserInfoAndDeviceInfoUpload::consentAnswered())
        return;
    if (KXTest::waitFor([] { return usageQuestion() != nullptr; }))
        usageQuestion()->reject();
}

// The window a user gets from ./run.sh.
class Window
{
public:
    explicit Window(QCefContext *context = nullptr)
        : m_window(build(context))
    {
        m_window->show();
    }
    ~Window()
    {
        m_window.reset();
        KXVirtualDevices::clear();
    }

    Kexora *operator->() const { return m_window.get(); }
    Kexora &operator*() const { return *m_window; }
    Kexora *get() const { return m_window.get(); }

    // The device view of that keypad once the window connected it on its own and the keypad is
    // open, or null after `timeoutMs`.
    KXDeviceDisplayWidget *waitForKeypad(const QString &model, const QString &serial, int timeoutMs = 10000) const
    {
        QPointer<KXDeviceDisplayWidget> view;
        const auto pad = KXVirtualDevices::find(serial);
        const bool open = KXTest::waitFor(
            [&] {
                view = m_window->actionCanvas()->getDeviceWidget(model, serial);
                return view && pad && pad->isOpen();
            },
            timeoutMs);
        return open && view ? view.data() : nullptr;
    }

    // The view the window shows now.
    KXDeviceDisplayWidget *shownView() const { return m_window->actionCanvas()->getCurrentDisplayWidget().data(); }

    // Clicks the profile panel's row of that scene, as a user switches scenes; true once the row
    // is the chosen one.
    bool switchScene(const QString &name) const
    {
        KXRadioButton *row = nullptr;
        if (!KXTest::waitFor(
                [&] {
                    for (KXRadioButton *candidate : m_window->profilePanel()->findChildren<KXRadioButton *>()) {
                        if (candidate->isVisible() && candidate->text() == name)
                            row = candidate;
                    }
                    return row != nullptr;
                },
                10000))
            return false;
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(8, row->height() / 2));
        return KXTest::waitFor([row] { return row->isChecked(); }, 5000);
    }

private:
    static std::unique_ptr<Kexora> build(QCefContext *context)
    {
        // A window built after an earlier one closed is a later start of the program: it gets
        // its own plugin manager, as a new process would.
        if (KXPluginManager::isInstancePointerRelease())
            KXPluginManager::allowNewInstanceForTesting();
        return KXAssembly::buildMainWindow(qApp, context);
    }

    std::unique_ptr<Kexora> m_window;
};

// A second start's request (a file or an address opened with the program) as the window takes
// it from a user who has answered the first start's question about usage reports (No): once the
// start has settled, with nothing of the start asked before it, it opens at once.
inline void handOver(Window &window, const QString &argument)
{
    KXTest::waitFor([&] { return window->startHasSettled(); });
    if (QMessageBox *question = usageQuestion())
        question->button(QMessageBox::No)->click();
    window->restoreWindow(QString::fromUtf8(KXApplication::encodeRequest({QStringLiteral("Kexora"), argument})));
}

// The offer of help ("Can't use the device?") a keypad's view shows while its keypad does not
// open, once it shows; null when it does not within `timeoutMs`.
inline QPushButton *connectionHelp(const Window &window, int timeoutMs = 20000)
{
    const QString text = LanguageUtilities::instance()->getTranslation(QStringLiteral("noUseDevice"), QString());
    QPushButton *help = nullptr;
    KXTest::waitFor(
        [&] {
            for (QPushButton *button : window->findChildren<QPushButton *>()) {
                if (button->text() == text && button->isVisible())
                    help = button;
            }
            return help != nullptr;
        },
        timeoutMs);
    return help;
}

} // namespace Assembled
