/*
 * Fills single inspector forms from a fixture cell, without the panel around them, then works
 * their controls and reads the stored action back. Manifest bytes taken before and after a step
 * show whether it wrote anything, so a stray default is caught even in a field that no check
 * names. The profile manager, the hook and the user data are shared by the whole process, so they
 * are set up and let go again around each test function and data row. A form learns from its fill
 * which cell it edits, so the fill comes before the user's change.
 */
#include "kxtestenv.h"

#include "inspectortesthelpers.h"

#include "common/languageutilities.h"
#include "edition/kxcoreconfiguration.h"

#include "common/uiprompts.h"
#include "common/utilities_paths.h"
#include "controls/audioplaytypeselectbutton.h"
#include "controls/hotkeycapture.h"
#include "controls/hotkeyselectbutton.h"
#include "controls/kxdroptextedit.h"
#include "controls/listenhotkeyinputbutton.h"
#include "controls/mouseeventpluginwidget.h"
#include "inspector/forms/formsupport.h"
#include "inspector/forms/kxformsupport.h"
#include "inspector/forms/kxhotkeyform.h"
#include "inspector/forms/kxmouseeventform.h"
#include "inspector/forms/kxopenforms.h"
#include "inspector/forms/kxsoundform.h"
#include "inspector/forms/kxtextforms.h"
#include "kxlibrary/hook.h"
#include "kxlibrary/kxplatformrecorder.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace InspectorTest;

namespace {

// Goes through the stored settings on each call, so it sees what the last change left there. An
// index past the end gives an empty object instead of a failure, and the fields of that object
// read as 0 or false.
QJsonObject entryOf(int index)
{
    return storedSettings().value("Hotkeys").toArray().at(index).toObject();
}

// Builds on the record's own blank entry, so fields that are not named here keep their blank
// values. hotkeyEntry(11, {"KeyCmd"}) is a blank entry with code 11 and one modifier set to true.
QJsonObject hotkeyEntry(int code, const QStringList &fields = {})
{
    QJsonObject entry = KXCellRecord::emptyHotkeyEntry();
    entry.insert("VKeyCode", code);
    for (const QString &field : fields)
        entry.insert(field, true);
    return entry;
}

} // namespace

// Each form on a fixture cell: filling shows what is stored and writes nothing (beyond the
// defaults its rules write), and every user change lands in the stored action.
class TestInspectorForms : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, unlike init. The language is chosen after the utilities are
    // initialised and stays the same for all tests of the class.
    void initTestCase()
    {
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString("en");
    }

    // QTest calls this before each test function and again before each data row, so no row sees
    // what another one stored. The user data is cleared before the fixture profile is installed,
    // as the other order would take the profile away again. A failed check here skips the test
    // body.
    void init()
    {
        KXTest::resetUserData();
        KXPlatformRecorder::start();
        QVERIFY(CellTest::installFixtureProfile());
    }
    // The hook outlives a form: mouseFillDefaults, for one, ends with the mouse hook still
    // enabled. Without the release the next row would start with it on. QTest runs this after a
    // failed test too.
    void cleanup()
    {
        Hook::release(true);
        KXProfileManager::release();
        KXPlatformRecorder::stop();
    }

    // ---- Storing a setting -------------------------------------------------------------------

    // The forms' storing needs only the record: a record without a cell writes the page's
    // manifest and the last-edited record, and a value already stored writes nothing.
    void settingStoredThroughRecordAlone()
    {
        // Made with a null cell, so the store calls below have nothing but the record to work
        // with.
        KXCellRecord record(nullptr);
        place(record, builtIn("system.website"), QJsonObject{{"path", "https://a.example"}});
        QVERIFY(KXFormSupport::storeSetting(record, "path", "https://b.example"));
        QCOMPARE(storedSettings().value("path").toString(), QString("https://b.example"));
        QCOMPARE(KXProfileManager::instance()->tmpActionSettings.value(coordinates).value("path").toString(),
                 QString("https://b.example"));

        // The second store of the same address has to return false and leave the bytes alone. The
        // return value tells a caller whether anything changed, so it is checked together with the
        // manifest.
        const QByteArray before = manifestBytes();
        QVERIFY(!KXFormSupport::storeSetting(record, "path", "https://b.example"));
        QVERIFY(!InspectorForm::storeValue(record, "path", "https://b.example", false));
        QCOMPARE(manifestBytes(), before);

        // Nothing is stored under this name yet, and a missing value is not the same as false:
        // storing false counts as a change. The comparison with a QJsonValue keeps the two apart,
        // where toBool() would read both as false.
        QVERIFY(InspectorForm::storeValue(record, "openInBrowser", false, false));
        QCOMPARE(storedSettings().value("openInBrowser"), QJsonValue(false));
        QCOMPARE(storedSettings().value("path").toString(), QString("https://b.example"));
    }

    // ---- Hotkeys --------------------------------------------------------------------------------

    // Captures through the hook's reports, as the X11 capture delivers them.
    void hotkeyCapture_data()
    {
        // The row is the capture button that is clicked, and the entry is the place in "Hotkeys"
        // where the result is expected. They differ off a knob: row 2 of a key writes entry 0,
        // while row 1 of a knob writes entry 1.
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QString>("controller");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("reports");
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("code");        // stored "VKeyCode" of the entry
        QTest::addColumn<QStringList>("set"); // modifier fields stored true
        QTest::newRow("Command then C") << builtIn("system.hotkey") << "Keypad" << 2
                                        << QStringList{"flags 55", "down 8"} << 0 << 8 << QStringList{"KeyCmd"};
        // A modifier reports the same flags value when it goes down and when it comes up. The
        // second 56 therefore takes the shift back, and the key is stored with no modifier.
        QTest::newRow("shift twice, then A")
            << builtIn("system.hotkey") << "Keypad" << 2 << QStringList{"flags 56", "flags 56", "down 0"} << 0 << 0
            << QStringList{};
        QTest::newRow("caps lock ends it")
            << builtIn("system.hotkey") << "Keypad" << 2 << QStringList{"down 57"} << 0 << 57 << QStringList{};
        // For this kind the first key, 122, neither ends the capture nor gets stored. The capture
        // goes on to the next key and stores 1.
        QTest::newRow("super hotkey drops F1") << builtIn("system.super.hotkey") << "Keypad" << 2
                                               << QStringList{"down 122", "down 1"} << 0 << 1 << QStringList{};
        QTest::newRow("knob turn right") << builtIn("system.hotkey") << "Knob" << 1 << QStringList{"flags 62", "down 3"}
                                         << 1 << 3 << QStringList{"RKeyCtrl"};
    }
    void hotkeyCapture()
    {
        QFETCH(QString, uuid);
        QFETCH(QString, controller);
        QFETCH(int, row);
        QFETCH(QStringList, reports);
        QFETCH(int, entry);
        QFETCH(int, code);
        QFETCH(QStringList, set);
        KXActionCanvasLabel cell(nullptr);
        // Three different codes, 20 to 22, let the last loop tell an entry that was kept from one
        // that was blanked or moved.
        const QJsonObject settings{{"Coalesce", true},
                                   {"Hotkeys", QJsonArray{hotkeyEntry(20), hotkeyEntry(21), hotkeyEntry(22)}}};
        place(cell, uuid, settings, controller);
        KXHotkeyForm form;
        form.show();
        form.fill(&cell, -1);
        // The click starts the capture. The hook has to be on before the reports are sent, or the
        // check after the loop that it went off would prove nothing.
        QTest::mouseClick(form.captureButton(row), Qt::LeftButton);
        QVERIFY(Hook::instance()->isKeyboardHookEnabled());
        Hook *hook = Hook::instance();
        // A report is a word and a number: "flags 55" goes out as a modifier change with 55, "down
        // 8" as a pressed key with 8. The signals are emitted on the hook itself, so no real
        // keyboard is needed.
        for (const QString &report : reports) {
            const unsigned value = report.section(' ', 1).toUInt();
            if (report.startsWith("flags"))
                emit hook->sendFlagsValue(int(value));
            else
                emit hook->sendKeyDownValue(value);
        }
        // The key that completes the hotkey also ends the capture. A hook left on would go on
        // taking the user's keys.
        QVERIFY(!Hook::instance()->isKeyboardHookEnabled());
        const QJsonObject stored = entryOf(entry);
        QCOMPARE(stored.value("VKeyCode").toInt(), code);
        // Goes through all modifier names and not just the expected ones, so a modifier stored by
        // mistake fails as well as one that is missing.
        for (const QString &field : HotkeyCapture::modifierNames())
            QCOMPARE(stored.value(KXHotkeyFormBase::modifierFieldOfName(field)).toBool(),
                     set.contains(KXHotkeyFormBase::modifierFieldOfName(field)));
        QVERIFY(storedSettings().value("Coalesce").toBool());
        // On a knob only the captured entry changes; elsewhere a capture starts from blank entries.
        for (int other = 0; other < 3; ++other) {
            if (other == entry)
                continue;
            // With the knob row, entry 1 takes the capture and entries 0 and 2 still hold 20 and
            // 22. On a key, entry 0 takes it and entries 1 and 2 hold the blank code -1.
            QCOMPARE(entryOf(other).value("VKeyCode").toInt(), controller == "Knob" ? 20 + other : -1);
        }
    }

    void hotkeyMenuPicks_data()
    {
        // Three results of one pick are kept apart: the fields stored, the title written and the
        // text on the button. The title joins the names as they were picked, while the button uses
        // names of its own: "L-Option" with "A" gives the title "L-Option+A" and the button text
        // "L-Alt+A".
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("set");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown"); // what the capture button reads
        QTest::newRow("right command") << QStringList{"R-Command", "C"} << 8 << QStringList{"RKeyCmd"} << "R-Command+C"
                                       << "R-Ctrl+C";
        QTest::newRow("right win alias") << QStringList{"R-Win", "C"} << 8 << QStringList{"RKeyCmd"} << "R-Win+C"
                                         << "R-Win+C";
        QTest::newRow("left ctrl alias") << QStringList{"L-Ctrl", "L-Shift", "A"} << 0
                                         << QStringList{"KeyCtrl", "KeyShift"} << "L-Ctrl+L-Shift+A"
                                         << "L-Ctrl+L-Shift+A";
        QTest::newRow("option") << QStringList{"L-Option", "A"} << 0 << QStringList{"KeyOption"} << "L-Option+A"
                                << "L-Alt+A";
        QTest::newRow("single key") << QStringList{"F5"} << 96 << QStringList{} << "F5"
                                    << "F5";
        // Key B has code 11, which the entry already holds. The pick is then no change, even
        // though its modifier differs: "KeyCmd" stays, the title stays "T", and only the button
        // shows what was picked.
        QTest::newRow("key already stored") << QStringList{"L-Shift", "B"} << 11 << QStringList{"KeyCmd"} << "T"
                                            << "L-Shift+B";
    }
    void hotkeyMenuPicks()
    {
        QFETCH(QStringList, names);
        QFETCH(int, code);
        QFETCH(QStringList, set);
        QFETCH(QString, title);
        QFETCH(QString, shown);
        KXActionCanvasLabel cell(nullptr);
        // The click mode is stored beforehand because filling a plain hotkey without one writes
        // it. Code 11 is what the last row picks again; the other rows pick a different key.
        place(cell, builtIn("system.hotkey"),
              QJsonObject{{"Coalesce", true},
                          {"Hotkeys", QJsonArray{hotkeyEntry(11, {"KeyCmd"})}},
                          {"hotkeyRadioButtonIndex", 0}});
        KXHotkeyForm form;
        form.fill(&cell, -1);
        // Watched from after the fill, so the count holds only what the pick causes.
        QSignalSpy edited(&form, &KXInspectorForm::settingsEdited);
        // Stands for a choice in the button's menu without opening it. The names arrive as one
        // list, modifiers first and the key last.
        emit form.menuButton(2)->selectHotKeyList(names);
        const QJsonObject stored = entryOf(0);
        QCOMPARE(stored.value("VKeyCode").toInt(), code);
        for (const char *field :
             {"KeyCmd", "RKeyCmd", "KeyCtrl", "RKeyCtrl", "KeyOption", "RKeyOption", "KeyShift", "RKeyShift"})
            QCOMPARE(stored.value(field).toBool(), set.contains(field));
        QCOMPARE(CellTest::storedAction(CellTest::mainFolder(), coordinates)
                     .value("States")
                     .toArray()
                     .at(0)
                     .toObject()
                     .value("Title")
                     .toString(),
                 title);
        // The title "T" marks the row where nothing changes, and there the form must not report an
        // edit. In the other rows one pick is one report, however many fields it writes.
        QCOMPARE(edited.count(), title == "T" ? 0 : 1);
        QCOMPARE(form.captureButton(2)->toolTip(), shown);
    }

    void hotkeyFillDefaults()
    {
        KXActionCanvasLabel cell(nullptr);
        place(cell, builtIn("system.hotkey"), QJsonObject{{"Coalesce", true}});
        KXHotkeyForm form;
        // A widget counts as visible only when its window is shown, so the visibility checks below
        // need this.
        form.show();
        // The fallback of -5 makes a missing value fail. A plain toInt() would read it as 0, which
        // is just the value expected here.
        form.fill(&cell, -1);
        // A plain hotkey without a click mode gets "OneClick" stored and checked.
        QCOMPARE(storedSettings().value("hotkeyRadioButtonIndex").toInt(-5), 0);
        QVERIFY(form.clickModeButton(0)->isChecked());
        QVERIFY(form.clickModeWidget()->isVisible());
        QVERIFY(!form.captureButton(0)->isVisible());
        QCOMPARE(form.captureButton(2)->toolTip(), HotkeyCapture::promptText());
        QVERIFY(form.menuButton(2)->showFunctionKeys());
        form.clickModeButton(1)->click();
        QCOMPARE(storedSettings().value("hotkeyRadioButtonIndex").toInt(), 1);

        // On a knob: three rows with remarks, no click modes, and filling writes nothing.
        KXActionCanvasLabel knob(nullptr);
        // The same form is filled again from another cell, so rows and click modes left from the
        // plain hotkey have to be switched over. The cell has no click mode stored, and on a knob
        // it must not get one.
        place(knob, builtIn("system.super.hotkey"), QJsonObject{{"Remarks", "press note"}}, "Knob");
        const QByteArray before = manifestBytes();
        form.fill(&knob, -1);
        QCOMPARE(manifestBytes(), before);
        QVERIFY(form.captureButton(0)->isVisible());
        QVERIFY(!form.clickModeWidget()->isVisible());
        QCOMPARE(form.remarkEdit(2)->text(), QString("press note"));
        // Each row has a remark field of its own: row 2 reads "Remarks", and row 0 writes
        // "CCWRemarks".
        form.remarkEdit(0)->setText("left");
        QCOMPARE(storedSettings().value("CCWRemarks").toString(), QString("left"));
    }

    // ---- Text and password -------------------------------------------------------------------

    void textLimitKeepsCodePoints()
    {
        // This character takes two UTF-16 units, and QString::size() counts units.
        const QString emoji = QStringLiteral("\U0001F600");
        // 4999 letters and the emoji make 5001 units. A cut at 5000 would leave half of the pair,
        // so the whole emoji goes and 4999 remain. In the next line the pair fills units 4999 and
        // 5000, and only the "b" is dropped.
        QCOMPARE(KXTextForm::limitedText(QString(4999, 'a') + emoji).size(), 4999);
        QCOMPARE(KXTextForm::limitedText(QString(4998, 'a') + emoji + "b").size(), 5000);
        QCOMPARE(KXTextForm::limitedText("short"), QString("short"));

        KXActionCanvasLabel cell(nullptr);
        const QString longText(6000, 'x');
        place(cell, builtIn("system.text"), QJsonObject{{"pastedText", longText}});
        KXTextForm form;
        const QByteArray before = manifestBytes();
        form.fill(&cell, -1);
        // Showing a long text keeps it whole and counts all of it.
        QCOMPARE(manifestBytes(), before);
        QCOMPARE(form.counter()->text(), QString("6000 / 5000"));
        // The count shows whole, in its own font.
        QVERIFY(form.counter()->fontMetrics().horizontalAdvance(form.counter()->text())
                <= form.counter()->contentsRect().width());
        QVERIFY(form.counter()->fontMetrics().height() <= form.counter()->contentsRect().height());
        // The box is checked although nothing is stored for it: a missing "useCopyAndPaste" counts
        // as on. Filling shows that default without writing it, as the last of these checks
        // confirms.
        QVERIFY(form.copyAndPasteBox()->isChecked());
        QVERIFY(!form.enterBox()->isChecked());
        QVERIFY(!storedSettings().contains("useCopyAndPaste"));

        // An edit is limited, unlike a fill. The emoji would again straddle the limit, so 4999
        // characters are stored, and the counter follows the shortened text.
        form.textEdit()->setPlainText(QString(4999, 'y') + emoji);
        QCOMPARE(storedSettings().value("pastedText").toString(), QString(4999, 'y'));
        QCOMPARE(form.counter()->text(), QString("4999 / 5000"));
        form.enterBox()->setChecked(true);
        form.copyAndPasteBox()->setChecked(false);
        QCOMPARE(storedSettings().value("isSendingEnter").toBool(), true);
        // Reads with true as the fallback, so the check passes only if false was really written.
        QCOMPARE(storedSettings().value("useCopyAndPaste").toBool(true), false);
    }

    void passwordInput_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "s3cret"
                               << "s3cret";
        QTest::newRow("accented and Hangul") << QStringLiteral("é한") << QStringLiteral("é한");
        // A refused character is left out by itself: the letters before and after it stay, and
        // "ab" is stored.
        QTest::newRow("ideograph refused") << QStringLiteral("a一b") << "ab";
        // The limit is 32 characters. The one after it is dropped, and the 32 already typed stay.
        QTest::newRow("33rd character refused") << QString(33, 'p') << QString(32, 'p');
    }
    void passwordInput()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        KXActionCanvasLabel cell(nullptr);
        place(cell, builtIn("system.password"), QJsonObject{{"pastedText", ""}});
        KXPasswordForm form;
        form.show();
        form.fill(&cell, -1);
        // Key events carrying each character, as an input of any script delivers them.
        for (const QChar ch : typed) {
            // The event carries the character as text and no known key, so the field can judge it
            // by its text alone. The characters used here fit one QChar each, so one event per
            // QChar is enough.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(form.passwordEdit(), &press);
        }
        QCOMPARE(form.passwordEdit()->text(), stored);
        QCOMPARE(storedSettings().value("pastedText").toString(), stored);
    }

    void passwordShownOnlyUnderTheEye()
    {
        KXActionCanvasLabel cell(nullptr);
        place(cell, builtIn("system.password"), QJsonObject{{"pastedText", "hidden"}});
        KXPasswordForm form;
        const QByteArray before = manifestBytes();
        form.fill(&cell, -1);
        QCOMPARE(manifestBytes(), before);
        QCOMPARE(form.passwordEdit()->text(), QString("hidden"));
        QCOMPARE(form.passwordEdit()->echoMode(), QLineEdit::Password);
        // The event is sent straight to the icon, so the test does not depend on where the real
        // pointer is. Entering shows the text and leaving hides it again, with no click involved.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(form.eyeIcon(), &enter);
        QCOMPARE(form.passwordEdit()->echoMode(), QLineEdit::Normal);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(form.eyeIcon(), &leave);
        QCOMPARE(form.passwordEdit()->echoMode(), QLineEdit::Password);
    }

    // ---- Open and close ----------------------------------------------------------------------

    void openFormTakesTypedAndChosenPaths()
    {
        // A real folder, removed with its contents when the test ends. The typed path further down
        // needs no file behind it.
        QTemporaryDir files;
        const QString folder = files.filePath("Music Folder");
        QDir().mkpath(folder);
        KXActionCanvasLabel cell(nullptr);
        place(cell, builtIn("system.open"), QJsonObject{{"path", "/stored/path"}});
        KXOpenForm form;
        form.show();
        const QByteArray before = manifestBytes();
        form.fill(&cell, -1);
        QCOMPARE(form.pathEdit()->toPlainText(), QString("/stored/path"));
        // Past the pause after which typing is taken.
        QVERIFY(KXTest::passDelay(KXOpenForm::typingPauseMs + 100));
        QCOMPARE(manifestBytes(), before);

        // A typed path is taken once typing pauses: one write, its name as the title.
        form.pathEdit()->setPlainText("/nowhere/report.txt");
        // Checked at once, while the typed path is still pending. The next line keeps events
        // running until the pause is over and the path is stored.
        QCOMPARE(storedSettings().value("path").toString(), QString("/stored/path"));
        QTRY_COMPARE(storedSettings().value("path").toString(), QString("/nowhere/report.txt"));
        QCOMPARE(stored().value("States").toArray().at(0).toObject().value("Title").toString(), QString("report"));

        // A chosen folder is taken at once.
        UiPrompts::Script script;
        // The answer has to be queued before the click, because the click asks for the folder and
        // takes it from the script.
        script.then(UiPrompts::Answer::pickFile(folder));
        form.folderButton()->click();
        QCOMPARE(storedSettings().value("path").toString(), QDir::toNativeSeparators(folder));
        // The folder above the chosen one is remembered for the next dialog: picking "Music
        // Folder" leaves the temporary directory that holds it.
        QCOMPARE(QDir::cleanPath(Utilities::getOpenFilePath()), files.path());

        // Arguments are stored as they are typed, without the pause that the path waits for.
        QTest::keyClicks(form.argumentsEdit(), "-x");
        QCOMPARE(storedSettings().value("appArguments").toString(), QString("-x"));
    }

    void pathTypedForOneActionNeverReachesAnother()
    {
        KXActionCanvasLabel first(nullptr);
        place(first, builtIn("system.close"), QJsonObject{{"path", "/a"}});
        KXCloseForm form;
        form.fill(&first, -1);
        // Leaves the path pending: the release follows with no time for the typing pause.
        form.pathEdit()->setPlainText("/typed/for/first");
        // Switching away takes the pending path for the action it was typed for.
        form.release();
        QCOMPARE(storedSettings().value("path").toString(), QString("/typed/for/first"));
        // After the release the form has no action left, so a change of its controls reaches no
        // record.
        form.forceQuitBox()->setChecked(true);
        QCOMPARE(storedSettings().value("forceOut").toBool(), false);
    }

    // ---- Sound -------------------------------------------------------------------------------

    void soundFormStopsAndStores()
    {
        KXActionCanvasLabel cell(nullptr);
        place(
            cell, builtIn("soundboard.playaudio"),
            QJsonObject{{"path", "/music/a.mp3"}, {"actionType", 2}, {"volume", 150}, {"outputType", "Gone Headset"}});
        KXSoundForm form;
        const QByteArray before = manifestBytes();
        form.fill(&cell, -1);
        // An output that is not connected, and a volume out of range, stay as stored.
        QCOMPARE(manifestBytes(), before);
        // The slider ends at 100, so the stored 150 shows as 100. That correction must not come
        // back as a user's change, or filling would overwrite the stored volume.
        QCOMPARE(form.volumeSlider()->value(), 100);
        QCOMPARE(form.playTypeButton()->currentIndex(), 2);

        QSignalSpy stops(&cell.runner(), &KXCellRunner::sigStopAudioPlay);
        QSignalSpy volumes(&cell.runner(), &KXCellRunner::sigAdjustAudioPlayVolume);
        // Choosing the type that is already stored still stops the sound, but it writes nothing.
        form.audioPlayTypeChanged(2);
        QCOMPARE(stops.count(), 1);
        QCOMPARE(manifestBytes(), before);
        form.audioPlayTypeChanged(3);
        QCOMPARE(storedSettings().value("actionType").toInt(), 3);
        QCOMPARE(stops.last().at(0).toString(), cell.record().getActionID());
        form.volumeSlider()->setValue(40);
        QCOMPARE(volumes.count(), 1);
        // The slider counts to 100 while the signal carries a fraction, so 40 goes out as 0.4. The
        // stored value stays the whole number.
        QCOMPARE(volumes.last().at(2).toDouble(), 0.4);
        QCOMPARE(storedSettings().value("volume").toInt(), 40);

        // A chosen file stops the sound, becomes the title (up to its first dot) and the path.
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::pickFile("/music/my.song.mp3"));
        form.selectButton()->click();
        QCOMPARE(storedSettings().value("path").toString(), QString("/music/my.song.mp3"));
        QCOMPARE(stored().value("States").toArray().at(0).toObject().value("Title").toString(), QString("my"));
        // A lower bound is enough: the two type changes and the chosen file each stop the sound,
        // and one of them may do so more than once.
        QVERIFY(stops.count() >= 3);
    }

    // ---- Mouse -------------------------------------------------------------------------------

    void mouseFillDefaults_data()
    {
        // The lists name the fields that filling adds to an action without mouse settings. A knob
        // gets two fields of its own, and "openModifier" is written for a key only.
        QTest::addColumn<QString>("controller");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("key") << "Keypad"
                             << QStringList{"mouseEventIndex", "mouseButtonIndex", "mouseRadioButtonIndex",
                                            "openModifier"};
        QTest::newRow("knob") << "Knob"
                              << QStringList{"mouseButtonIndex", "mouseButtonIndexKnob", "mouseEventIndex",
                                             "mouseEventIndexKnob", "mouseRadioButtonIndex"};
    }
    void mouseFillDefaults()
    {
        QFETCH(QString, controller);
        QFETCH(QStringList, written);
        KXActionCanvasLabel cell(nullptr);
        place(cell, builtIn("mouse.event"), QJsonObject{{"xCoordinate", 5}}, controller);
        KXMouseEventForm form;
        form.show();
        form.fill(&cell, -1);
        // The setting that was there before is taken out, and both lists are sorted, so exactly
        // the added fields are compared. One default too many fails like one too few.
        QStringList keys = storedSettings().keys();
        keys.removeAll("xCoordinate");
        written.sort();
        keys.sort();
        QCOMPARE(keys, written);
        // The fallback of -1 keeps a value that is not a number from passing as 0.
        for (const QString &key : written)
            QCOMPARE(storedSettings().value(key).toInt(-1), 0);
        QVERIFY(Hook::instance()->isMouseHookEnabled());
    }

    void mouseEventChangesResetTheButton()
    {
        KXActionCanvasLabel cell(nullptr);
        // The four defaults of a key are stored already, so the fill has nothing to add, and the
        // bytes taken after it change only through the signals.
        place(cell, builtIn("mouse.event"),
              QJsonObject{
                  {"mouseEventIndex", 0}, {"mouseButtonIndex", 3}, {"mouseRadioButtonIndex", 0}, {"openModifier", 0}});
        KXMouseEventForm form;
        form.fill(&cell, -1);
        const QByteArray before = manifestBytes();
        // Event 0 is the stored one. Reporting it again must not touch the chosen button, which is
        // still 3.
        emit form.mouseWidget()->sigEventChanged(0);
        QCOMPARE(manifestBytes(), before);
        // A real change of the event takes the button from 3 back to 0, so a button chosen for one
        // event is not carried over to another.
        emit form.mouseWidget()->sigEventChanged(3);
        QCOMPARE(storedSettings().value("mouseEventIndex").toInt(), 3);
        QCOMPARE(storedSettings().value("mouseButtonIndex").toInt(), 0);
        emit form.mouseWidget()->sigUpdateModifierSetting(
            {{"Shift", true}, {"Control", false}, {"Option", false}, {"Command", true}});
        QCOMPARE(storedSettings().value("Shift").toBool(), true);
        QCOMPARE(storedSettings().value("Command").toBool(), true);
        // A modifier that is off is stored as false and not left out.
        QVERIFY(storedSettings().contains("Option"));
        // The last-edited record has to match the stored settings after a series of changes, and
        // not only after the first.
        QCOMPARE(KXProfileManager::instance()->tmpActionSettings.value(coordinates), storedSettings());
    }
};

// The test class is declared in a source file, so the moc output is included below it; QTest finds
// the private slots through that meta-object.
KX_TEST(TestInspectorForms)
#include "tst_inspectorforms.moc"
