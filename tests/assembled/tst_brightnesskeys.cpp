#include "pluginsupport.h"

#include "app/kexoradevicerules.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/uiprompts.h"
#include "common/utilities_language.h"
#include "common/utilities_settings.h"
#include "edition/devicedatasheet.h"
#include "kxlibrary/kxplatformrecorder.h"

// The key-brightness action on a keypad whose keys shine at most 60 %: held or run as a step of
// a routine, it brightens the keys up to that and no further.

namespace {

const QString kModel = QStringLiteral("Kvegev534V3");
const QString kBrightness = QStringLiteral("com.brenwick.kexora.device.brightness");
const QString kText = QStringLiteral("com.brenwick.kexora.system.text");
const QString kRoutine = QStringLiteral("com.brenwick.kexora.multiactions.routine");
const QJsonObject kState{{QStringLiteral("Image"), QString()}, {QStringLiteral("Title"), QString()}};

QJsonObject action(const QString &uuid, const QJsonObject &settings, const QJsonArray &steps = QJsonArray())
{
    return {{QStringLiteral("ActionID"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
            {QStringLiteral("Actions"), steps},
            {QStringLiteral("Controller"), QStringLiteral("Keypad")},
            {QStringLiteral("Name"), uuid.section(QLatin1Char('.'), -1)},
            {QStringLiteral("Settings"), settings},
            {QStringLiteral("State"), 0},
            {QStringLiteral("States"), QJsonArray{kState}},
            {QStringLiteral("UUID"), uuid}};
}

const QJsonObject kBrighter{{QStringLiteral("actionIdx"), 0}, {QStringLiteral("delay"), 0}};
// Typed, not pasted, so that the recorder notes it.
const QJsonObject kDone{{QStringLiteral("pastedText"), QStringLiteral("done")},
                        {QStringLiteral("useCopyAndPaste"), false},
                        {QStringLiteral("delay"), 0}};
const QString kTypedDone = QStringLiteral("SimulatedKeyboardEvent::sendString(done)");

// The key brightness of every brightness record the keypad took after record `after`.
QList<int> brightnessWrites(const std::shared_ptr<KXVirtualDevice> &pad, quint64 after)
{
    QList<int> values;
    for (const KXVirtualLogEntry &entry : pad->log()) {
        if (entry.sequence > after && entry.note.startsWith(QLatin1String("brightness ")))
            values.append(entry.note.section(QLatin1Char(' '), 1).toInt());
    }
    return values;
}

int codeOf(const std::shared_ptr<KXVirtualDevice> &pad, KXDeviceDisplayWidget *view, int column, int row)
{
    for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
        if (cell->record().getColumn() == column && cell->record().getRow() == row)
            return pad->keyCodeForLocation(cell->record().getLocation());
    }
    return -1;
}

} // namespace

class TestBrightnessKeys : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }
    void cleanup() { KXPlatformRecorder::stop(); }

    // From 58 % one step reaches the model's 60 % and stops there, where 63 % and more would
    // go past what the model takes.
    void brightnessStopsAtTheModelsHighest_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("key held") << true;
        QTest::newRow("step of a routine") << false;
    }
    void brightnessStopsAtTheModelsHighest()
    {
        QFETCH(bool, held);
        const QString serial = QStringLiteral("BRIGHT01");
        QJsonObject actions;
        if (held) {
            actions.insert(QStringLiteral("0,0"), action(kBrightness, kBrighter));
            actions.insert(QStringLiteral("1,0"), action(kText, kDone));
        } else {
            actions.insert(QStringLiteral("0,0"),
                           action(kRoutine, QJsonObject{{QStringLiteral("enablingCycle"), 0}},
                                  QJsonArray{action(kBrightness, kBrighter), action(kText, kDone)}));
        }
        AssembledPlugins::installProfile(kModel, serial, actions);
        Utilities::saveDeviceBrightness(kModel, 58, serial);
        // The keypad was connected before: its first-connection questions are answered, and a
        // keypad sold for one region found the program in that region's language already.
        Utilities::setFirstConnection(kModel, serial, false);
        const QString edition = KXCoreConfiguration::getSoftwareUUID();
        for (const VpidEntry &entry : DeviceDatasheet::Vpid2UUID_Datasheet()) {
            const KexoraDeviceRules::RegionPrompt region = KexoraDeviceRules::regionRule(
                edition, int(entry.vid), int(entry.pid), Utilities::getLanguageString(edition), false);
            if (entry.uuid == kModel && region.prompt)
                Utilities::saveLanguage(region.targetLanguageIndex);
        }
        UiPrompts::Script prompts;
        const auto pads = Assembled::addKeypads(kModel + QLatin1Char(':') + serial);
        QCOMPARE(pads.size(), 1);
        const auto pad = pads.first();
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(kModel, serial);
        QVERIFY(view);
        QTRY_COMPARE(pad->screen().brightness, 58);
        const int brightnessKey = codeOf(pad, view, 0, 0);
        QVERIFY(brightnessKey >= 0);

        const QList<KXVirtualLogEntry> before = pad->log();
        const quint64 pressedAfter = before.isEmpty() ? 0 : before.last().sequence;
        KXPlatformRecorder::start();
        if (held) {
            QVERIFY(pad->pressKey(brightnessKey));
            const int doneKey = codeOf(pad, view, 1, 0);
            QVERIFY(doneKey >= 0);
            QVERIFY(pad->clickKey(doneKey));
        } else {
            QVERIFY(pad->clickKey(brightnessKey));
        }
        // The step reaches the keypad, and "done" comes after it (a routine's steps run in
        // order; the second key is read after the first).
        QTRY_VERIFY_WITH_TIMEOUT(KXPlatformRecorder::calls().contains(kTypedDone)
                                     && !brightnessWrites(pad, pressedAfter).isEmpty(),
                                 20000);
        const QList<int> written = brightnessWrites(pad, pressedAfter);
        QCOMPARE(written.first(), 60);
        for (int value : written)
            QVERIFY2(value <= 60, qPrintable(QStringLiteral("the keypad was set to %1 %").arg(value)));
        QCOMPARE(pad->screen().brightness, 60);
        if (held)
            QVERIFY(pad->releaseKey(brightnessKey));
    }
};

KX_TEST(TestBrightnessKeys)
#include "tst_brightnesskeys.moc"
