// Runs under xvfb: a plugin key's settings page is a real page in the web engine.
#include "catalogueruns.h"
#include "keysupport.h"
#include "pluginsupport.h"

#include "kxwebpagetest.h"

#include "app/kexoradevicerules.h"
#include "cell/actiondragdata.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "profileui/kxdeviceprofilemanagewidget.h"
#include "profileui/draggablebutton.h"
#include "profileui/kxpages.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QJsonArray>
#include <QMimeData>
#include <QSignalSpy>

#include <csignal>
#include <sys/types.h>

// Plugins know each keypad by one id: the same in the start-up information, in every event and
// in a key's settings page, for the whole run and after a restart; the start-up information
// lists each connected keypad once.

namespace {

const QString kPlugin = QStringLiteral("com.example.deviceids.kxPlugin");
const QString kAction = QStringLiteral("com.example.deviceids.note");

struct Keypad
{
    QString model;
    QString serial;
};

const QList<Keypad> kKeypads = {{QStringLiteral("Xamon49E"), QStringLiteral("AAA1")},
                                {QStringLiteral("Golval80EPro"), QStringLiteral("BBB2")}};

QString keypadList()
{
    QStringList list;
    for (const Keypad &keypad : kKeypads)
        list << keypad.model + QLatin1Char(':') + keypad.serial;
    return list.join(QLatin1Char(','));
}

// The action dragged from the action list and dropped on the key, as the user places it.
bool dropAction(KXActionCanvasLabel *key)
{
    ActionDragData::CatalogueEntry entry;
    entry.action = {{QStringLiteral("UUID"), kAction}, {QStringLiteral("Name"), QStringLiteral("Note")}};
    std::unique_ptr<QMimeData> mime(ActionDragData::createCatalogueMimeData(entry));
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(key, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(QPointF(at), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(key, &dropped);
    return dropped.isAccepted();
}

// The last key of the first page that holds a plain action (the default profile fills every
// key); the placed action takes its place.
KXActionCanvasLabel *targetKey(const KXDeviceDisplayWidget *view)
{
    KXActionCanvasLabel *target = nullptr;
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            KXActionCanvasLabel *cell = Assembled::keyAt(view, column, row);
            if (cell && cell->record().getController() == QLatin1String("Keypad")
                && !cell->record().getActionUUID().contains(QLatin1String(".page.")))
                target = cell;
        }
    }
    return target;
}

KXActionCanvasLabel *pluginKey(const KXDeviceDisplayWidget *view)
{
    for (KXActionCanvasLabel *cell : view->getGridCells()) {
        if (cell->record().getActionUUID() == kAction)
            return cell;
    }
    return nullptr;
}

// What the plugin logged: the ids its start-up information listed, and the events that named a
// keypad.
struct Heard
{
    QList<QStringList> registrations; // the ids each start of the plugin was told of
    QList<QJsonObject> events;        // {event, context, device, model}
};

Heard heardFrom(const QSignalSpy &lines)
{
    Heard heard;
    for (const QList<QVariant> &line : lines) {
        const QString text = line.at(0).toString();
        if (text.startsWith(QLatin1String("devices "))) {
            QStringList listed;
            for (const QJsonValue &id : QJsonDocument::fromJson(text.mid(8).toUtf8()).array())
                listed << id.toString();
            heard.registrations << listed;
        } else if (text.startsWith(QLatin1String("device "))) {
            heard.events << QJsonDocument::fromJson(text.mid(7).toUtf8()).object();
        }
    }
    return heard;
}

QString field(const QJsonObject &event, const char *name)
{
    return event.value(QLatin1String(name)).toString();
}

// What one run showed the plugin and the settings pages.
struct Run
{
    QList<QStringList> registrations;               // ids of the plugin's start-up information, each start
    QHash<QString, QMap<QString, QStringList>> ids; // serial -> every id it was named by -> where
    QStringList unplaced;                           // events naming a key or a model of no keypad
    QHash<QString, QStringList> pageListed;         // serial -> ids the settings page's start-up information lists
};

} // namespace

class TestDeviceIds : public QObject
{
    Q_OBJECT

    // One run of the window with both keypads: on the first the user places the plugin's action
    // on a key of each; then each keypad comes to the front, its key is pressed (the plugin then
    // asks for the key's settings) and selected, which opens the key's settings page; last the
    // plugin dies and is started again. What the plugin and the pages were told goes to `result`.
    void runWindow(bool place, Run &result)
    {
        runOpenWindow(place, result);
        // The engine the window handed back goes before the next one starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void runOpenWindow(bool place, Run &result)
    {
        Assembled::addKeypads(keypadList());
        // Each start has a web engine of its own; the window hands it back when it closes.
        Assembled::Window window(KXWebPageTest::startWebEngine());
        QSignalSpy lines(KXPluginServer::existingInstance(), &KXPluginServer::sigPrintLog);
        QList<KXDeviceDisplayWidget *> views;
        for (const Keypad &keypad : kKeypads) {
            KXDeviceDisplayWidget *view = window.waitForKeypad(keypad.model, keypad.serial, 20000);
            QVERIFY2(view, qPrintable(keypad.serial));
            views << view;
        }
        QTRY_COMPARE_WITH_TIMEOUT(heardFrom(lines).registrations.size(), 1, 30000);

        QHash<QString, QString> serialOfContext;
        for (qsizetype i = 0; i < kKeypads.size(); ++i) {
            const Keypad &keypad = kKeypads.at(i);
            KXDeviceDisplayWidget *view = views.at(i);
            // The user brings the keypad to the front in the profile panel.
            window->profilePanel()->setCurrentDisplayDevice(KexoraDeviceRules::displayText(keypad.model, keypad.serial),
                                                            keypad.serial);
            QTRY_COMPARE(window.shownView(), view);
            if (place) {
                KXActionCanvasLabel *target = targetKey(view);
                QVERIFY2(target, qPrintable(keypad.serial));
                UiPrompts::Script prompts;
                prompts.then(UiPrompts::Answer::press(QMessageBox::Yes));
                QVERIFY2(dropAction(target), qPrintable(keypad.serial));
            }
            // Its first page, where the action is.
            auto *pages = qobject_cast<KXPages *>(view->getPageBar());
            QVERIFY(pages && !pages->pageButtons().isEmpty());
            if (pages->selectedPageIndex != 1)
                QTest::mouseClick(pages->pageButtons().first(), Qt::LeftButton);
            QTRY_COMPARE(pages->selectedPageIndex, 1);
            KXActionCanvasLabel *key = nullptr;
            QTRY_VERIFY2_WITH_TIMEOUT((key = pluginKey(view)) != nullptr, qPrintable(keypad.serial), 10000);
            const QString keyContext = key->record().getContext();
            serialOfContext.insert(keyContext, keypad.serial);
            // The key shows: the plugin was told it appeared.
            auto heard = [&](const QString &event) {
                for (const QJsonObject &entry : heardFrom(lines).events) {
                    if (field(entry, "event") == event && field(entry, "context") == keyContext)
                        return true;
                }
                return false;
            };
            QTRY_VERIFY_WITH_TIMEOUT(heard(QStringLiteral("willAppear")), 20000);
            const QString pressed = CatalogueRuns::press(view, keypad.serial, key->record());
            QVERIFY2(pressed.isEmpty(), qPrintable(pressed));
            QTRY_VERIFY2_WITH_TIMEOUT(heard(QStringLiteral("keyDown")) && heard(QStringLiteral("keyUp")),
                                      qPrintable(keypad.serial), 20000);
            QTRY_VERIFY_WITH_TIMEOUT(heard(QStringLiteral("didReceiveSettings")), 20000);

            // The key's settings page stores what it was told in the key's settings, with a new
            // stamp each time it connects.
            const QString stamp =
                key->record().getActionData().Settings.value(QLatin1String("inspectorStamp")).toString();
            Assembled::selectKey(key);
            QTRY_COMPARE_WITH_TIMEOUT(window->propertyInspector()->editedCell(), key, 10000);
            QTRY_VERIFY_WITH_TIMEOUT(
                key->record().getActionData().Settings.value(QLatin1String("inspectorStamp")).toString() != stamp,
                60000);
            QTRY_VERIFY_WITH_TIMEOUT(heard(QStringLiteral("propertyInspectorDidAppear")), 20000);
            const QJsonObject settings = key->record().getActionData().Settings;
            result.ids[keypad.serial][settings.value(QLatin1String("inspectorDevice")).toString()]
                << QStringLiteral("settings page");
            for (const QJsonValue &id : settings.value(QLatin1String("inspectorDevices")).toArray())
                result.pageListed[keypad.serial] << id.toString();
        }

        // The plugin started with the window, before the keypads connected. It dies now and is
        // started again: this time it is told of both keypads.
        const QString pidFile = Utilities::getKexoraPluginsPath() + QLatin1Char('/') + kPlugin
                                + QStringLiteral("/plugin.pid");
        const qint64 pid = QString::fromLatin1(KXTest::readFile(pidFile)).trimmed().toLongLong();
        QVERIFY(pid > 0);
        QVERIFY(::kill(pid_t(pid), SIGTERM) == 0);
        QTRY_COMPARE_WITH_TIMEOUT(heardFrom(lines).registrations.size(), 2, 30000);
        // Once registered again it hears of both keypads, as it did of each when it connected.
        auto connections = [&] {
            int count = 0;
            for (const QJsonObject &entry : heardFrom(lines).events)
                count += field(entry, "event") == QLatin1String("deviceDidConnect") ? 1 : 0;
            return count;
        };
        QTRY_COMPARE_WITH_TIMEOUT(connections(), 2 * int(kKeypads.size()), 20000);

        const Heard heard = heardFrom(lines);
        result.registrations = heard.registrations;
        for (const QJsonObject &entry : heard.events) {
            QString serial = serialOfContext.value(field(entry, "context"));
            for (const Keypad &keypad : kKeypads) {
                if (serial.isEmpty() && field(entry, "context").isEmpty() && field(entry, "model") == keypad.model)
                    serial = keypad.serial;
            }
            if (serial.isEmpty())
                result.unplaced << QString::fromUtf8(QJsonDocument(entry).toJson(QJsonDocument::Compact));
            else
                result.ids[serial][field(entry, "device")] << field(entry, "event");
        }
    }

    // Each keypad was named by exactly one id, a different one each, and the start-up
    // information of the plugin and of every settings page listed each keypad once.
    static QHash<QString, QString> checkedIds(const Run &run)
    {
        QHash<QString, QString> ids;
        [&] {
            QVERIFY2(run.unplaced.isEmpty(), qPrintable(run.unplaced.join(QLatin1Char('\n'))));
            QSet<QString> all;
            for (const Keypad &keypad : kKeypads) {
                const QMap<QString, QStringList> named = run.ids.value(keypad.serial);
                QStringList where;
                for (auto it = named.begin(); it != named.end(); ++it)
                    where << it.key() + QStringLiteral(" in ") + it.value().join(QLatin1Char(','));
                QVERIFY2(named.size() == 1,
                         qPrintable(keypad.serial + QStringLiteral(" named by ") + where.join(QStringLiteral("; "))));
                ids.insert(keypad.serial, named.firstKey());
                all.insert(named.firstKey());
            }
            QCOMPARE(all.size(), kKeypads.size());
            QStringList expected(all.values());
            expected.sort();
            for (const QStringList &registration : run.registrations) {
                for (const QString &id : registration)
                    QVERIFY2(all.contains(id) && registration.count(id) == 1,
                             qPrintable(registration.join(QLatin1Char(' '))));
            }
            QStringList listed = run.registrations.last();
            listed.sort();
            QCOMPARE(listed, expected);
            for (const Keypad &keypad : kKeypads) {
                QStringList page = run.pageListed.value(keypad.serial);
                page.sort();
                QCOMPARE(page, expected);
            }
        }();
        return QTest::currentTestFailed() ? QHash<QString, QString>() : ids;
    }

private slots:
    void init() { Assembled::prepare(); }

    void eachKeypadKeepsOneIdAcrossARestart()
    {
        QVERIFY(AssembledPlugins::peerInstalled());
        // On every key-down the plugin asks for the key's settings.
        const QJsonArray askForSettings{QJsonObject{{QStringLiteral("event"), QStringLiteral("getSettings")},
                                                    {QStringLiteral("context"), QStringLiteral("$context")}}};
        QJsonArray steps;
        for (int i = 0; i < 20; ++i)
            steps.append(askForSettings);
        AssembledPlugins::installCommandPlugin(kPlugin, {{QStringLiteral("reportDevices"), true},
                                                         {QStringLiteral("steps"), steps}});

        // The first start: the user places the action on both keypads.
        Run first;
        runWindow(true, first);
        if (QTest::currentTestFailed())
            return;
        const QHash<QString, QString> before = checkedIds(first);
        if (QTest::currentTestFailed())
            return;

        // The next start in the same home, the same two keypads.
        KXPluginManager::allowNewInstanceForTesting();
        Run second;
        runWindow(false, second);
        if (QTest::currentTestFailed())
            return;
        const QHash<QString, QString> after = checkedIds(second);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(after, before);
    }
};

KX_TEST(TestDeviceIds)
#include "tst_deviceids.moc"
