#include "kxtestenv.h"

#include "common/uiprompts.h"
#include "controls/audiooutputdeviceselectbutton.h"
#include "controls/audioplaytypeselectbutton.h"
#include "controls/multimediaactionselectbutton.h"
#include "edition/kxedition.h"

#include <QMediaDevices>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using Answer = UiPrompts::Answer;

namespace {

const QString multimedia = "com.brenwick.kexora.system.multimedia";
const QString volume = "com.brenwick.kexora.system.volume";
const QString other = "com.brenwick.kexora.system.other";
const QString inGroup = "Golval80Pro"; // one of the 23 knob models with their own numbers
const QString outside = "Kvasal-Krezek7";

QList<int> emitted(const QSignalSpy &spy)
{
    QList<int> values;
    for (const QList<QVariant> &call : spy)
        values << call.first().toInt();
    return values;
}

} // namespace

class TestSoundChoosers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // No sound server for this run: the output chooser must say that it has no device.
        qputenv("PULSE_SERVER", "unix:/nonexistent/kexora-test-no-server");
    }

    void keypadMenuAndNumbers()
    {
        MultimediaActionSelectButton button;
        button.show();
        QSignalSpy spy(&button, &MultimediaActionSelectButton::multimediaActionChanged);
        button.setController("Keypad", outside, multimedia);
        QCOMPARE(UiPrompts::entriesOf(button.menu()),
                 QStringList({"Previous", "Play/Pause", "Next", "Stop", "Fast Forward", "Fast Backward", "", "Mute",
                              "Increase Volume", "Lower Volume", "", "Popup"}));
        QVERIFY(spy.isEmpty());

        UiPrompts::Script script;
        script.then(Answer::choose("Mute")).then(Answer::choose("Popup")).then(Answer::choose("Popup"));
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton); // the shown entry again: nothing
        QCOMPARE(emitted(spy), QList<int>({6, 9}));

        spy.clear();
        button.setCurrentIndex(6);
        QCOMPARE(button.text(), QString("Mute"));
        button.setCurrentIndex(10);
        QCOMPARE(button.text(), QString("Previous"));
        QCOMPARE(emitted(spy), QList<int>({6, 10}));

        // Another controller keeps the menu; the keypad numbers apply.
        button.setController("TouchbarItem", outside, volume);
        QCOMPARE(button.menu()->actions().size(), 12);
        button.setController("Information", inGroup, multimedia);
        QCOMPARE(button.menu()->actions().size(), 12);
        QCOMPARE(button.getPracticalMultimediaActionIndex(7), 6);
    }

    void positionsAndNumbers_data()
    {
        QTest::addColumn<QString>("controller");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QList<int>>("numbers"); // for positions -1, 0, 1, 2, 6, 11, 12
        QTest::newRow("keypad") << "Keypad" << outside << multimedia << QList<int>{0, 0, 1, 2, 0, 9, 0};
        QTest::newRow("knob, group, multimedia")
            << "Knob" << inGroup << multimedia << QList<int>{22, 22, 22, 22, 22, 22, 22};
        QTest::newRow("knob, group, volume") << "Knob" << inGroup << volume << QList<int>{18, 18, 18, 18, 18, 18, 18};
        QTest::newRow("knob, group, other") << "Knob" << inGroup << other << QList<int>{0, 18, 22, 0, 0, 0, 0};
        QTest::newRow("knob, volume") << "Knob" << outside << volume << QList<int>{18, 18, 18, 18, 18, 18, 18};
        QTest::newRow("knob, multimedia") << "Knob" << outside << multimedia << QList<int>{0, 18, 22, 0, 0, 0, 0};
    }
    void positionsAndNumbers()
    {
        QFETCH(QString, controller);
        QFETCH(QString, model);
        QFETCH(QString, action);
        QFETCH(QList<int>, numbers);
        MultimediaActionSelectButton button;
        button.setController(controller, model, action);
        const QList<int> positions{-1, 0, 1, 2, 6, 11, 12};
        QList<int> got;
        for (int position : positions)
            got << button.getPracticalMultimediaActionIndex(position);
        QCOMPARE(got, numbers);
        const bool knob = controller == "Knob";
        QCOMPARE(button.getMultimediaMenuActionIndex(22), knob ? 1 : 0);
        QCOMPARE(button.getMultimediaMenuActionIndex(9), knob ? 0 : 11);
        QCOMPARE(button.getMultimediaMenuActionIndex(6), knob ? 0 : 7);
    }

    void knobMenus()
    {
        MultimediaActionSelectButton button;
        button.show();
        QSignalSpy spy(&button, &MultimediaActionSelectButton::multimediaActionChanged);
        button.setController("Knob", outside, multimedia);
        QCOMPARE(button.text(), QString("Play/Pause/Previous/Next"));
        QCOMPARE(emitted(spy), QList<int>({0, 22}));
        // A single entry never emits from a choice, and 22 has no entry here.
        UiPrompts::Script script;
        script.then(Answer::chooseAt(0));
        QTest::mouseClick(&button, Qt::LeftButton);
        button.setCurrentIndex(22);
        QCOMPARE(button.currentPosition(), 1);
        QCOMPARE(emitted(spy), QList<int>({0, 22}));

        spy.clear();
        button.setController("Knob", outside, volume);
        QCOMPARE(UiPrompts::entriesOf(button.menu()), QStringList({"Volume"}));
        button.setController("Knob", outside, other);
        QCOMPARE(UiPrompts::entriesOf(button.menu()), QStringList({"Volume", "Play"}));
        script.then(Answer::choose("Play")).then(Answer::choose("Volume"));
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(emitted(spy), QList<int>({22, 18}));
    }

    void playTypes_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("stored");
        QTest::newRow("four entries") << "KEXORA_DUSTUV"
                                      << QStringList{"Play/Stop", "Play/Overlap", "Play/Replay", "Loop/Stop"}
                                      << "Play/Overlap" << 1;
        QTest::newRow("no overlap entry")
            << "taryor_Control_Deck" << QStringList{"Play/Stop", "Play/Replay", "Loop/Stop"} << "Loop/Stop" << 2;
    }
    void playTypes()
    {
        QFETCH(QString, edition);
        QFETCH(QStringList, entries);
        QFETCH(QString, choice);
        QFETCH(int, stored);
        KXEdition::EditionKeyOverride as(edition);
        AudioPlayTypeSelectButton button;
        button.show();
        QCOMPARE(UiPrompts::entriesOf(button.menu()), entries);
        QSignalSpy spy(&button, &AudioPlayTypeSelectButton::audioPlayTypeChanged);
        button.setCurrentIndex(2);
        QCOMPARE(button.text(), entries.at(2));
        button.setCurrentIndex(entries.size());
        button.setCurrentIndex(-1);
        QCOMPARE(button.currentIndex(), 2);
        UiPrompts::Script script;
        script.then(Answer::choose("Play/Stop")).then(Answer::choose(choice)).then(Answer::choose(choice));
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(emitted(spy), QList<int>({0, stored}));
    }

    // Without any output the chooser says so and offers nothing to choose.
    void noOutputDevice()
    {
        QVERIFY(QMediaDevices::audioOutputs().isEmpty());
        AudioOutputDeviceSelectButton button;
        button.show();
        QSignalSpy spy(&button, &AudioOutputDeviceSelectButton::audioOutputDeviceChanged);
        button.setCurrentDevice(QString());
        QCOMPARE(button.text(), AudioOutputDeviceSelectButton::noDeviceText());
        QCOMPARE(spy.size(), 1);
        QVERIFY(spy.first().first().value<QAudioDevice>().isNull());

        UiPrompts::Script script;
        script.then(Answer::chooseAt(0));
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(script.asked().first().entries, QStringList({AudioOutputDeviceSelectButton::noDeviceText()}));
        QCOMPARE(spy.size(), 1);

        // A stored device stays shown, marked as not connected, and is not replaced.
        button.setCurrentDevice("USB Headset");
        QCOMPARE(button.text(), AudioOutputDeviceSelectButton::unavailableText("USB Headset"));
        QCOMPARE(button.currentDevice(), QString("USB Headset"));
        QCOMPARE(spy.size(), 1);
    }
};

KX_TEST(TestSoundChoosers)
#include "tst_soundchoosers.moc"
