#include "assembledwindow.h"

#include "catalogue/kxactiontreewidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/kxradiobutton.h"
#include "common/utilities_language.h"
#include "common/utilities_paths.h"
#include "edition/devicedatasheet.h"
#include "kxlibrary/kxplatformrecorder.h"
#include "profileui/draggablebutton.h"
#include "profileui/kxdeviceprofilemanagewidget.h"
#include "profileui/kxpages.h"
#include "system/platformlauncher.h"

#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>

// A new user's first hour: every key of every page of every default profile the program ships
// for a model does what its picture says, pressed on the keypad itself, and the action list
// offers every action those profiles use. What would leave the test process is stood in for:
// typed keys and desktop functions are recorded, addresses handed to the desktop are collected,
// and the desktop's tools are entries of a fixture applications folder whose program writes
// down that it ran.

namespace {

const QString kBrenwick = QStringLiteral("com.brenwick.kexora.");

// The desktop's own tools as a desktop offers them: one entry per tool, by category only.
struct FixtureDesktop
{
    QTemporaryDir folder;

    explicit FixtureDesktop(bool withTools)
    {
        const QString script = folder.path() + QStringLiteral("/bin/tool.sh");
        KXTest::writeFile(script,
                          QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1/ran.txt'\n").arg(folder.path()).toUtf8(), true);
        // An entry of another kind is no tool.
        writeEntry(QStringLiteral("editor"), script, QStringLiteral("Utility;TextEditor;"));
        if (!withTools)
            return;
        writeEntry(QStringLiteral("calculator"), script, QStringLiteral("Utility;Calculator;"));
        writeEntry(QStringLiteral("settings"), script, QStringLiteral("Settings;System;"));
        writeEntry(QStringLiteral("monitor"), script, QStringLiteral("System;Monitor;"));
        writeEntry(QStringLiteral("mail"), script, QStringLiteral("Network;Email;"));
        // Most players name the category of sound and video alone.
        writeEntry(QStringLiteral("music"), script, QStringLiteral("AudioVideo;Player;Recorder;"));
    }
    void writeEntry(const QString &name, const QString &script, const QString &categories)
    {
        KXTest::writeFile(folder.path() + QStringLiteral("/applications/fixture-%1.desktop").arg(name),
                          QStringLiteral(
                              "[Desktop Entry]\nType=Application\nName=Fixture %1\nExec=%2 %1\nCategories=%3\n")
                              .arg(name, script, categories)
                              .toUtf8());
    }
    QStringList ran() const
    {
        return QString::fromUtf8(KXTest::readFile(folder.path() + QStringLiteral("/ran.txt")))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

// The consumer usages (media keys) the keypad was told to press since its log was cleared.
QList<int> consumerUsages(const KXVirtualDevice &pad)
{
    QList<int> usages;
    for (const KXVirtualLogEntry &entry : pad.log()) {
        const QByteArray &packet = entry.record.data;
        if (packet.size() > 10 && packet.mid(5, 3) == "KEY" && packet.at(9) == 0x02 && packet.at(10) != 0)
            usages.append(quint8(packet.at(10)));
    }
    return usages;
}

// Whether a person would see two key pictures as different: more than a few pixels changed
// clearly (the keypad's picture coding alone changes a few by a little).
bool looksDifferent(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return true;
    int changed = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (qAbs(p.red() - q.red()) + qAbs(p.green() - q.green()) + qAbs(p.blue() - q.blue()) > 60)
                ++changed;
        }
    }
    return changed * 50 > a.width() * a.height();
}

// A picture on a key, not nothing and not a blank square.
bool showsAPicture(const QImage &image)
{
    if (image.isNull())
        return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

QString recorded(const QString &call)
{
    return QStringLiteral("SimulatedKeyboardEvent::") + call;
}

// The keys of the media key action on the computer, by its index.
const int kComputerMediaKeys[] = {177, 179, 176, 178, 173, 175, 174};
// The consumer usages of the media key action on the keypads that play them themselves.
const int kConsumerMediaKeys[] = {0xB6, 0xCD, 0xB5, -1, 0xE2, 0xE9, 0xEA};

// The desktop tool each tool key opens.
const QHash<QString, QString> &toolOfKind()
{
    static const QHash<QString, QString> tools = {
        {kBrenwick + QStringLiteral("quicktool.calculator"), QStringLiteral("calculator")},
        {kBrenwick + QStringLiteral("quicktool.controlpanel"), QStringLiteral("settings")},
        {kBrenwick + QStringLiteral("hotkey.quicktool.taskmanager"), QStringLiteral("monitor")},
        {kBrenwick + QStringLiteral("quicktool.mail"), QStringLiteral("mail")},
        {kBrenwick + QStringLiteral("quicktool.music"), QStringLiteral("music")},
    };
    return tools;
}

// The press codes of the four knobs under the touch strip, by the location of their screen.
int stripKnobCode(int location)
{
    static const int codes[] = {55, 53, 51, 54};
    return location >= 1 && location <= 4 ? codes[location - 1] : -1;
}

} // namespace

class TestDefaultProfiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<FixtureDesktop> desktop;
    QStringList urls;
    QByteArray dataDirs;
    std::unique_ptr<Assembled::Window> window;
    std::shared_ptr<KXVirtualDevice> pad;
    QPointer<KXDeviceDisplayWidget> view;

    void useDesktop(bool withTools)
    {
        desktop = std::make_unique<FixtureDesktop>(withTools);
        qputenv("XDG_DATA_DIRS", desktop->folder.path().toUtf8());
    }

    void start(const QString &model, const QString &serial)
    {
        const auto pads = Assembled::addKeypads(model + QLatin1Char(':') + serial);
        QCOMPARE(pads.size(), 1);
        pad = pads.first();
        window = std::make_unique<Assembled::Window>();
        view = window->waitForKeypad(model, serial);
        QVERIFY(view);
    }

    KXPages *pageBar() const { return view ? qobject_cast<KXPages *>(view->getPageBar()) : nullptr; }

    // The user clicks page `index` (from 1) in the page bar and waits for its keys.
    void showPage(int index)
    {
        KXPages *pages = pageBar();
        QVERIFY(pages);
        QVERIFY(index >= 1 && index <= pages->pageButtons().size());
        if (pages->selectedPageIndex != index)
            QTest::mouseClick(pages->pageButtons().at(index - 1), Qt::LeftButton);
        QTRY_COMPARE(pages->selectedPageIndex, index);
        QVERIFY(settled());
    }

    // The page switch is over: its delays are past and what it sent the keypad is in.
    bool settled() const
    {
        return KXTest::passDelay(300) && view && KXTest::recordsArrived(view->getCurrentDevice(), *pad);
    }

    // The keypad's input is in and what it brought has run.
    bool inputHandled() const
    {
        return KXTest::waitFor([this] { return pad->isInputHandedOver(); }) && KXTest::drainPostedEvents();
    }

    // Presses the cell the way its user does and checks what the press did outside.
    void pressAndCheck(const KXCellRecord &record, int page, Assembled::Log &log)
    {
        const QString uuid = record.getActionUUID();
        const QJsonObject settings = record.getSettings();
        const int location = record.getLocation();
        const QString where = QStringLiteral("%1 at %2 of page %3").arg(uuid).arg(location).arg(page);
        const bool consumerKeys = DeviceDatasheet::getOriginType(pad->modelKey())
                                  == DeviceOriginType::Zatrek77ProFamily;
        const int mediaIndex = settings.value(QStringLiteral("actionIdx")).toInt();
        log.clear();
        urls.clear();
        KXPlatformRecorder::clear();
        pad->clearLog();
        const int ranBefore = desktop->ran().size();

        if (record.getController() == QLatin1String("Knob")) {
            const int code = stripKnobCode(location);
            QVERIFY2(code > 0, qPrintable(where));
            const int brightness = pad->screen().brightness;
            const bool media = uuid == kBrenwick + QStringLiteral("system.multimedia");
            // Pressed, then turned up once; a page knob switches at most once in a short while.
            QVERIFY(pad->clickKey(code));
            if (media)
                QTRY_VERIFY2(consumerUsages(*pad) == QList<int>{mediaIndex == 22 ? 0xCD : 0xE2}, qPrintable(where));
            else if (uuid == kBrenwick + QStringLiteral("page.change"))
                QTRY_COMPARE(pageBar()->selectedPageIndex, 1);
            // Past the short while between two page switches, with all the press sent in.
            QVERIFY(inputHandled());
            QVERIFY(KXTest::passDelay(150));
            QVERIFY(KXTest::recordsArrived(view->getCurrentDevice(), *pad));
            pad->clearLog();
            QVERIFY(pad->turnKnob(code, 1));
            if (media) {
                QTRY_VERIFY2(consumerUsages(*pad) == QList<int>{mediaIndex == 22 ? 0xB5 : 0xE9}, qPrintable(where));
            } else if (uuid == kBrenwick + QStringLiteral("page.change")) {
                QTRY_COMPARE(pageBar()->selectedPageIndex, 2);
            } else if (uuid == kBrenwick + QStringLiteral("device.brightness")) {
                QTRY_VERIFY2(pad->screen().brightness != brightness, qPrintable(where));
            } else {
                QFAIL(qPrintable(QStringLiteral("no check for the knob ") + where));
            }
        } else {
            const int before = pageBar()->selectedPageIndex;
            QVERIFY(pad->clickKey(pad->keyCodeForLocation(location)));
            QVERIFY(inputHandled());
            if (uuid == kBrenwick + QStringLiteral("system.website")) {
                QTRY_VERIFY2(urls.contains(settings.value(QStringLiteral("path")).toString()), qPrintable(where));
            } else if (uuid == kBrenwick + QStringLiteral("hotkey.browser.back")) {
                QTRY_VERIFY(
                    KXPlatformRecorder::calls().contains(recorded("implementSimulateKeyboardInput(58,123,false)")));
            } else if (uuid == kBrenwick + QStringLiteral("hotkey.browser.forward")) {
                QTRY_VERIFY(
                    KXPlatformRecorder::calls().contains(recorded("implementSimulateKeyboardInput(58,124,false)")));
            } else if (uuid == kBrenwick + QStringLiteral("hotkey.browser.refresh")) {
                QTRY_VERIFY(KXPlatformRecorder::calls().contains(recorded("implementSimulateKeyboardInput(96,false)")));
            } else if (uuid == kBrenwick + QStringLiteral("hotkey.quickcontrol.displaydesktop")) {
                QTRY_VERIFY(KXPlatformRecorder::calls().contains(QStringLiteral("TouchBarControl::showDesktop()")));
            } else if (toolOfKind().contains(uuid)) {
                QTRY_VERIFY2(desktop->ran().mid(ranBefore) == QStringList{toolOfKind().value(uuid)}, qPrintable(where));
            } else if (uuid == kBrenwick + QStringLiteral("system.multimedia")) {
                QVERIFY2(mediaIndex >= 0 && mediaIndex <= 6, qPrintable(where));
                if (consumerKeys && kConsumerMediaKeys[mediaIndex] > 0)
                    QTRY_VERIFY2(consumerUsages(*pad) == QList<int>{kConsumerMediaKeys[mediaIndex]}, qPrintable(where));
                else
                    QTRY_VERIFY2(KXPlatformRecorder::calls().contains(
                                     recorded(QStringLiteral("sendKey(%1,false)").arg(kComputerMediaKeys[mediaIndex]))),
                                 qPrintable(where));
            } else if (uuid == kBrenwick + QStringLiteral("page.next")) {
                QTRY_COMPARE(pageBar()->selectedPageIndex, before + 1);
            } else if (uuid == kBrenwick + QStringLiteral("page.previous")) {
                QTRY_COMPARE(pageBar()->selectedPageIndex, before - 1);
            } else if (uuid.startsWith(QStringLiteral("com.brenwick.stream."))) {
                // A figure of the System Monitor: its own program, which is running, hears it.
                QVERIFY(KXPluginServer::existingInstance()->getPluginActionUUIDIsConnected(uuid));
            } else if (uuid != kBrenwick + QStringLiteral("soundboard.stopaudioplay")) {
                QFAIL(qPrintable(QStringLiteral("no check for the key ") + where));
            }
        }
        QVERIFY(inputHandled());
        QVERIFY2(log.lines().filter(QStringLiteral("Action not run")).isEmpty(),
                 qPrintable(where + QLatin1Char('\n')
                            + log.lines().filter(QStringLiteral("Action not run")).join('\n')));
    }

    QList<KXRadioButton *> profileButtons() const
    {
        QList<KXRadioButton *> buttons;
        for (KXRadioButton *button : (*window)->profilePanel()->findChildren<KXRadioButton *>()) {
            if (button->isVisible())
                buttons.append(button);
        }
        return buttons;
    }

    // The names of the profiles on disk made for the keypad (its model, or its serial number).
    QStringList profileNamesOfKeypad() const
    {
        QStringList names;
        const QDir root(Utilities::getKexoraProfilePath());
        for (const QString &folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QJsonObject manifest = QJsonDocument::fromJson(
                                             KXTest::readFile(root.filePath(folder + QStringLiteral("/manifest.json"))))
                                             .object();
            const bool forThisKeypad = manifest.value(QStringLiteral("DeviceUUID")).toString() == pad->modelKey()
                                       || manifest.value(QStringLiteral("DeviceSerialNumber")).toString()
                                              == pad->serialNumber();
            if (forThisKeypad)
                names << manifest.value(QStringLiteral("Name")).toString();
        }
        return names;
    }

    // Those of them that the profile panel does not list.
    QStringList unlistedProfiles() const
    {
        QStringList listed;
        for (KXRadioButton *button : profileButtons())
            listed << button->text();
        QStringList unlisted;
        for (const QString &name : profileNamesOfKeypad()) {
            if (!listed.contains(name))
                unlisted << name;
        }
        return unlisted;
    }

private slots:
    void initTestCase() { dataDirs = qgetenv("XDG_DATA_DIRS"); }
    void init()
    {
        Assembled::prepare();
        KXPlatformRecorder::start();
        urls.clear();
        PlatformLauncher::setUrlOpenerForTesting([this](const QUrl &url) {
            urls << url.toString();
            return true;
        });
    }
    void cleanup()
    {
        window.reset();
        pad.reset();
        PlatformLauncher::setUrlOpenerForTesting(nullptr);
        KXPlatformRecorder::stop();
        qputenv("XDG_DATA_DIRS", dataDirs);
        desktop.reset();
    }

    void everyKeyDoesWhatItsPictureSays_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("profiles");
        const QStringList english{QStringLiteral("Desktop Controller"), QStringLiteral("Favorite Web"),
                                  QStringLiteral("Music Console")};
        const QStringList chinese{QStringLiteral("桌面控制"), QStringLiteral("常用网站"), QStringLiteral("音乐控制台")};
        QTest::newRow("Xamon49E") << QStringLiteral("Xamon49E") << QStringLiteral("en") << english;
        QTest::newRow("Golval80EPro, keys and knobs")
            << QStringLiteral("Golval80EPro") << QStringLiteral("en") << english;
        QTest::newRow("Xamon49E, Chinese") << QStringLiteral("Xamon49E") << QStringLiteral("zh_CN") << chinese;
        QTest::newRow("Golval80EPro, Chinese") << QStringLiteral("Golval80EPro") << QStringLiteral("zh_CN") << chinese;
    }
    void everyKeyDoesWhatItsPictureSays()
    {
        QFETCH(QString, model);
        QFETCH(QString, language);
        QFETCH(QStringList, profiles);
        Assembled::prepare(language);
        // The language a first start installs the profiles of: the one the user chose before
        // (Chinese is the first of the edition's languages).
        if (language == QLatin1String("zh_CN"))
            Utilities::saveLanguage(0);
        useDesktop(true);
        Assembled::Log log;
        start(model, QStringLiteral("DEF00001"));
        if (QTest::currentTestFailed())
            return;

        QStringList seen;
        for (const QString &name : profiles) {
            KXRadioButton *button = nullptr;
            QTRY_VERIFY2(
                [&] {
                    for (KXRadioButton *candidate : profileButtons()) {
                        if (candidate->text() == name)
                            button = candidate;
                    }
                    return button != nullptr;
                }(),
                qPrintable(name));
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
            QTRY_VERIFY2(button->isChecked(), qPrintable(name));
            QTRY_VERIFY(pageBar() && !pageBar()->pageButtons().isEmpty());
            const int pages = pageBar()->pageButtons().size();
            for (int page = 1; page <= pages; ++page) {
                showPage(page);
                QStringList placed;
                const QList<KXActionCanvasLabel *> cells = view->getActionCanvasLabelList();
                for (int i = 0; i < cells.size(); ++i) {
                    // The last press may have turned the page.
                    showPage(page);
                    KXActionCanvasLabel *cell = view->getActionCanvasLabelList().value(i);
                    if (!cell || cell->record().getActionUUID().isEmpty())
                        continue;
                    placed << cell->record().getActionUUID() + QLatin1Char(' ') + cell->record().getController();
                    pressAndCheck(cell->record(), page, log);
                    if (QTest::currentTestFailed())
                        return;
                }
                QVERIFY2(!placed.isEmpty(), qPrintable(QStringLiteral("%1, page %2 shows no key").arg(name).arg(page)));
                seen += placed;
            }
        }

        QCOMPARE(unlistedProfiles(), QStringList());

        // The action list offers the user every action the profiles placed, on this model and
        // for the control it sits on.
        KXActionTreeWidget *list = (*window)->findChild<KXActionTreeWidget *>();
        QVERIFY(list);
        QSet<QString> offered;
        for (QTreeWidgetItemIterator it(list); *it; ++it) {
            const QTreeWidgetItem *row = *it;
            if (row->data(0, KXActionTreeWidget::IsCategoryRole).toBool() || !row->parent())
                continue;
            if (!row->data(0, KXActionTreeWidget::ModelsRole).toStringList().contains(model)
                || !row->parent()->data(0, KXActionTreeWidget::ModelsRole).toStringList().contains(model))
                continue;
            const QJsonObject action = row->data(0, KXActionTreeWidget::DataRole).toJsonObject();
            QJsonArray controllers = action.value(QStringLiteral("Controllers")).toArray();
            if (controllers.isEmpty())
                controllers.append(QStringLiteral("Keypad"));
            for (const QJsonValue &controller : std::as_const(controllers))
                offered.insert(action.value(QStringLiteral("UUID")).toString() + QLatin1Char(' ')
                               + controller.toString());
        }
        for (const QString &placed : std::as_const(seen))
            QVERIFY2(offered.contains(placed), qPrintable(placed + QStringLiteral(" is not offered on ") + model));
    }

    // Every key that a shipped profile fills shows a picture on the keypad itself, on every page
    // of every profile, the keyboard scene of the keyboards included.
    void everyPlacedKeyShowsAPicture_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("Xamon49E") << QStringLiteral("Xamon49E");
        QTest::newRow("Golval80EPro") << QStringLiteral("Golval80EPro");
        QTest::newRow("Yiflan8ProUS") << QStringLiteral("Yiflan8ProUS");
    }
    void everyPlacedKeyShowsAPicture()
    {
        QFETCH(QString, model);
        useDesktop(true);
        start(model, QStringLiteral("PIC00001"));
        if (QTest::currentTestFailed())
            return;
        // The panel lists this keypad's profiles (at first it may show another model's).
        QStringList names;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                names.clear();
                for (KXRadioButton *button : profileButtons())
                    names << button->text();
                const QStringList own = profileNamesOfKeypad();
                for (const QString &name : std::as_const(names)) {
                    if (!own.contains(name))
                        return false;
                }
                return !names.isEmpty();
            }(),
            20000);
        int keys = 0;
        for (const QString &name : std::as_const(names)) {
            KXRadioButton *button = nullptr;
            for (KXRadioButton *candidate : profileButtons()) {
                if (candidate->text() == name)
                    button = candidate;
            }
            QVERIFY2(button, qPrintable(name));
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
            QTRY_VERIFY2(button->isChecked(), qPrintable(name));
            QTRY_VERIFY(pageBar() && !pageBar()->pageButtons().isEmpty());
            const int pages = pageBar()->pageButtons().size();
            for (int page = 1; page <= pages; ++page) {
                if (pageBar()->isVisible())
                    showPage(page);
                // What the keypad shows once the switch is over, not a picture on its way out.
                QVERIFY(settled());
                for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
                    if (cell->record().getActionUUID().isEmpty()
                        || cell->record().getController() != QLatin1String("Keypad"))
                        continue;
                    const int location = cell->record().getLocation();
                    const QString where = QStringLiteral("%1, page %2, key %3 (%4)")
                                              .arg(name)
                                              .arg(page)
                                              .arg(location)
                                              .arg(cell->record().getActionUUID());
                    QVERIFY2(showsAPicture(pad->keyImage(location)), qPrintable(where));
                    ++keys;
                }
                if (!pageBar()->isVisible())
                    break;
            }
        }
        QVERIFY(keys > 0);
    }

    // A model that ships no default profiles of its own gets one empty profile of its own model,
    // not the pages of a model of its family, and no profile that the panel does not list.
    void aModelWithoutDefaultsStartsEmpty()
    {
        start(QStringLiteral("Zatrek77ProE"), QStringLiteral("DEF00003"));
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(profileButtons().size(), 1);
        QTRY_VERIFY(pageBar() && pageBar()->pageButtons().size() == 1);
        for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList())
            QVERIFY2(cell->record().getActionUUID().isEmpty(), qPrintable(cell->record().getActionUUID()));
        QCOMPARE(unlistedProfiles(), QStringList());
        const QList<ProfileInformation> profiles = (*window)->profilePanel()->getProfileInformationList();
        QCOMPARE(profiles.size(), 1);
        QCOMPARE(profiles.first().deviceUUID, QStringLiteral("Zatrek77ProE"));
    }

    // Without the desktop's tool the key says so: its alert on the keypad, and a log line that
    // names what is missing.
    void aMissingToolIsNamed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("missing");
        QTest::newRow("calculator") << QStringLiteral("quicktool.calculator") << QStringLiteral("a calculator");
        QTest::newRow("settings") << QStringLiteral("quicktool.controlpanel") << QStringLiteral("a settings program");
        QTest::newRow("tasks") << QStringLiteral("hotkey.quicktool.taskmanager") << QStringLiteral("a system monitor");
        QTest::newRow("mail") << QStringLiteral("quicktool.mail") << QStringLiteral("a mail program");
    }
    void aMissingToolIsNamed()
    {
        QFETCH(QString, kind);
        QFETCH(QString, missing);
        useDesktop(false);
        Assembled::Log log;
        start(QStringLiteral("Xamon49E"), QStringLiteral("DEF00002"));
        if (QTest::currentTestFailed())
            return;
        KXActionCanvasLabel *key = nullptr;
        for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
            if (cell->record().getActionUUID() == kBrenwick + kind)
                key = cell;
        }
        QVERIFY(key);
        const int location = key->record().getLocation();
        // The picture the key settles on once the page is shown.
        QVERIFY(settled());
        QTRY_VERIFY(!pad->keyImage(location).isNull());
        QVERIFY(settled());
        const QImage shown = pad->keyImage(location);
        QVERIFY(pad->clickKey(pad->keyCodeForLocation(location)));
        QTRY_VERIFY(log.contains(QStringLiteral("Action not run: ") + kBrenwick + kind));
        QVERIFY(log.contains(missing + QStringLiteral(" is not installed")));
        QTRY_VERIFY(looksDifferent(pad->keyImage(location), shown));
        QTRY_VERIFY_WITH_TIMEOUT(!looksDifferent(pad->keyImage(location), shown), 5000);
        QVERIFY(desktop->ran().isEmpty());
    }
};

KX_TEST(TestDefaultProfiles)
#include "tst_defaultprofiles.moc"
