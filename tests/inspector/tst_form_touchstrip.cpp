// Runs under xvfb: the screenshot program grabs a real screen.
#include "kxstandinprocess.h"
#include "kxtestenv.h"

#include "inspformstesthelpers.h"

#include "background/kxbackgroundstyle.h"
#include "background/riqualslider.h"
#include "common/uiprompts.h"
#include "inspector/forms/kxtouchbarsettingform.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// The touch-strip item settings: width, border and background written into the item, the
// background picture from a file editor or from our screenshot program.
class TestFormTouchStrip : public QObject
{
    Q_OBJECT

    static void placeItem(KXActionCanvasLabel &item, const QJsonObject &settings)
    {
        FormTest::placeAction(item, QStringLiteral("com.brenwick.kexora.system.website"), settings);
        // The item needs one state to begin with: stateValue() reads the first element of the
        // list.
        KXActionCanvasLabelTestAccess::setRecordField(item, &ActionData::States,
                                                      QJsonArray{KXCellRecord::defaultStateObject()});
        item.record().setController(QStringLiteral("TouchbarItem"));
        // 71 is half of the default stored width 142. An item on screen is half as wide as its
        // "touchbarWidth".
        item.resize(71, 50);
    }

    static QString stateValue(const KXCellRecord &record, const char *key)
    {
        // An absent key gives an empty string, which the file name pattern in the picture test
        // would reject.
        return record.getStates().at(0).toObject().value(QLatin1String(key)).toString();
    }

    // A stand-in launcher of the screenshot program that picks a fixed rectangle (or cancels).
    // Where the cancelled capture notes its process.
    static QString cancelledRun() { return KXTest::homeDir() + "/cancel-capture.pid"; }

    // Writes a shell script into the test home and returns its path. The two variants have
    // different names, so one test can use both.
    static QString launcher(bool cancel)
    {
        const QString path = KXTest::homeDir() + (cancel ? "/cancel-capture.sh" : "/capture.sh");
        // The cancelling script notes its process and ends with status 1 without taking a picture.
        // The other replaces itself with the capture tool through exec, passes on the form's
        // arguments and adds a region 40 wide and 20 high at the screen's corner, so nobody has to
        // draw one.
        const QByteArray body = cancel ? "#!/bin/sh\n" + KXTest::notePid(cancelledRun()) + "exit 1\n"
                                       : "#!/bin/sh\nexec '" KX_CAPTURE_TOOL_PATH "' \"$@\" -region 0,0,40,20\n";
        KXTest::writeFile(path, body, true);
        return path;
    }

private slots:
    void init()
    {
        KXTest::resetUserData();
        QVERIFY(CellTest::installFixtureProfile());
    }
    void cleanup()
    {
        // The program path is static and shared by all forms, so it is set back to empty after
        // each test.
        KXTouchbarSettingForm::setCaptureProgram(QString());
        KXProfileManager::release();
    }

    void fillShowsTheItemAndCorrectsItsWidth_data()
    {
        QTest::addColumn<QJsonObject>("settings");
        QTest::addColumn<int>("sliderBefore");
        // The slider's value is a place in a list of widths, not a width: 0 stands for 66, 3 for
        // 142, 5 for 370 and 6 for 750.
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("storedWidth"); // 0: "touchbarWidth" stays as it was
        QTest::addColumn<int>("onScreen");

        QTest::newRow("no width, slider elsewhere: the default is written") << QJsonObject() << 0 << 3 << 142 << 71;
        QTest::newRow("stored width") << QJsonObject{{"touchbarWidth", 370}} << 0 << 5 << 370 << 185;
        // 100 is not in the list, so the slider goes from 3 to 0. That move writes 66, and the
        // item becomes 33 wide.
        QTest::newRow("unknown width, slider elsewhere: the first width")
            << QJsonObject{{"touchbarWidth", 100}} << 3 << 0 << 66 << 33;
        // A Qt slider sends no change signal when it is set to the value it already has. It is at
        // 0 and stays there, so the stored 100 is not replaced and the item keeps its 71.
        QTest::newRow("unknown width, slider already first: kept")
            << QJsonObject{{"touchbarWidth", 100}} << 0 << 0 << 0 << 71;
    }

    void fillShowsTheItemAndCorrectsItsWidth()
    {
        QFETCH(QJsonObject, settings);
        QFETCH(int, sliderBefore);
        QFETCH(int, position);
        QFETCH(int, storedWidth);
        QFETCH(int, onScreen);

        KXActionCanvasLabel item(nullptr);
        placeItem(item, settings);
        KXTouchbarSettingForm form;
        // Moved before the form gets the item, so this sets the starting position and writes
        // nothing into the item.
        form.widthSlider()->setValue(sliderBefore);
        QSignalSpy redraws(&item, &KXActionCanvasLabel::sigUpdateTouchbarWidget);
        form.showTouchbarSettingWidget(&item);
        QCOMPARE(form.widthSlider()->value(), position);
        const QJsonValue width = item.record().getSettings().value("touchbarWidth");
        if (storedWidth == 0) {
            // The width must equal the one passed in, 100 in this case, and not a corrected one.
            QCOMPARE(width, settings.value("touchbarWidth"));
            QCOMPARE(item.width(), 71);
        } else {
            QCOMPARE(width.toInt(), storedWidth);
            QCOMPARE(item.width(), onScreen);
            QVERIFY(!redraws.isEmpty());
        }
        // No border keys: none, width 0, a white swatch.
        QCOMPARE(form.borderStyleMenu()->currentIndex(), 0);
        QCOMPARE(form.borderWidthSlider()->value(), 0);
        QCOMPARE(form.borderSwatch()->styleSheet(), QStringLiteral("background-color: rgb(255, 255, 255);"));
    }

    void changesAreWrittenIntoTheItem()
    {
        KXActionCanvasLabel item(nullptr);
        placeItem(item, QJsonObject{{"touchbarWidth", 142}});
        KXTouchbarSettingForm form;
        form.showTouchbarSettingWidget(&item);
        QSignalSpy redraws(&item, &KXActionCanvasLabel::sigUpdateTouchbarWidget);

        // Place 6 stores 750, and the item is resized to half of that, 375.
        form.widthSlider()->setValue(6);
        QCOMPARE(item.record().getSettings().value("touchbarWidth").toInt(), 750);
        QCOMPARE(item.width(), 375);
        form.borderStyleMenu()->setCurrentIndex(4);
        form.borderWidthSlider()->setValue(7);
        // Each change asks the strip to redraw.
        QVERIFY(redraws.size() >= 3);
        {
            // The scripted answer has to be in place before the click that opens the colour
            // dialog. Each block has its own script, which ends with the block.
            UiPrompts::Script script;
            script.then(UiPrompts::Answer::pickColor(QColor(0, 255, 0)));
            form.borderSwatch()->click();
            // No border colour is stored yet, so the dialog starts from white, the colour of the
            // swatch.
            QCOMPARE(script.asked().first().initialColor, QColor(Qt::white));
        }
        // Read from storage and not from the record, so the border changes must have been saved
        // and not just kept in the cell.
        const QJsonObject stored = FormTest::storedSettings();
        QCOMPARE(stored.value("borderStyle").toInt(), 4);
        QCOMPARE(stored.value("borderWidth").toInt(), 7);
        QCOMPARE(stored.value("borderColor").toString(), QStringLiteral("#00ff00"));

        form.transparencySlider()->setValue(40);
        QCOMPARE(item.record().getbackgroundTransparency(-1), 40);
        {
            UiPrompts::Script script;
            script.then(UiPrompts::Answer::pickColor(QColor(1, 2, 3)));
            form.backgroundSwatch()->click();
        }
        QCOMPARE(item.record().getbackgroundColor(-1), QColor(1, 2, 3));
        // A cancelled dialog changes nothing.
        {
            UiPrompts::Script script;
            script.then(UiPrompts::Answer::dismiss());
            form.backgroundSwatch()->click();
        }
        QCOMPARE(item.record().getbackgroundColor(-1), QColor(1, 2, 3));
    }

    void pictureFromTheEditorIsStoredInTheProfile()
    {
        KXActionCanvasLabel item(nullptr);
        placeItem(item, QJsonObject());
        KXTouchbarSettingForm form;
        form.showTouchbarSettingWidget(&item);
        QList<KXBackGroundStyle *> editors;
        // The form opens the editor itself, and this signal is how the test gets hold of it.
        connect(&form, &KXTouchbarSettingForm::backgroundEditorOpened, this,
                [&editors](KXBackGroundStyle *editor) { editors.append(editor); });
        form.fileButton()->click();
        QCOMPARE(editors.size(), 1);
        KXBackGroundStyle *editor = editors.first();
        QImage picture(142, 100, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // Sends what the editor sends when it delivers a picture, so the form's storing is tested
        // without any editing.
        emit editor->sigGetImage(picture, editor);

        const QString name = stateValue(item.record(), "backGroundImage");
        // The state holds a bare file name of 27 capital letters or digits and ".png"; the folder
        // is not part of it.
        QVERIFY2(QRegularExpression("^[A-Z0-9]{27}\\.png$").match(name).hasMatch(), qPrintable(name));
        const QImage written(CellTest::mainFolder() + "/Images/" + name);
        // The picture is stored at its full size, 142 by 100, and not reduced to the item's 71.
        QCOMPARE(written.size(), picture.size());
        // PNG keeps colours exactly, so the pixel can be compared without a tolerance.
        QCOMPARE(written.pixelColor(5, 5), QColor(Qt::red));
    }

    void screenshotComesBackThroughAFile()
    {
        KXActionCanvasLabel item(nullptr);
        placeItem(item, QJsonObject());
        KXTouchbarSettingForm form;
        form.showTouchbarSettingWidget(&item);
        QList<KXBackGroundStyle *> editors;
        connect(&form, &KXTouchbarSettingForm::backgroundEditorOpened, this,
                [&editors](KXBackGroundStyle *editor) { editors.append(editor); });

        KXTouchbarSettingForm::setCaptureProgram(launcher(true));
        // A process note from an earlier run would satisfy the wait below before this capture had
        // even started.
        QFile::remove(cancelledRun());
        form.screenshotButton()->click();
        // The capture ran, ended cancelled, and the form has heard it.
        QVERIFY(KXTest::standInCollected(cancelledRun()));
        // This check means something because of the wait before it: without it the list would be
        // empty simply because the capture was still running.
        QVERIFY(editors.isEmpty());

        // The same form is used again, so a cancelled capture must leave the button ready for the
        // next one.
        KXTouchbarSettingForm::setCaptureProgram(launcher(false));
        form.screenshotButton()->click();
        // The capture is a process of its own, so the editor opens some time after the click.
        // QTRY_COMPARE runs the event loop until then.
        QTRY_COMPARE(editors.size(), 1);
        KXBackGroundStyle *editor = editors.first();
        QVERIFY(editor->isVisible());
        editor->close();
    }
};

KX_TEST(TestFormTouchStrip)
#include "tst_form_touchstrip.moc"
