/*
 * Checks the icon well, the label that shows and changes the picture of a bound cell. Most tests
 * create a cell on a fixture page, bind a label to it and then feed in a picture by dialog, drop,
 * library path, pixmap or generated image. A stored picture shows in three places that must agree:
 * the signal with its file name, the image file and the name kept in the page. Prompts and the
 * cropper are answered by scripts, which have to be set up before the call that opens them.
 */
#include "kxtestenv.h"
#include "kxwindowservicesquiet.h"

#include "imagecelltesthelpers.h"

#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "devicemodel/utilities_profileselection.h"
#include "images/doubaoaifeaturepage.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QWidgetAction>

using namespace ImagesTest;

namespace {

// Menu entries are looked up by key with a Chinese fallback, so the comparisons do not depend on
// one fixed language. The fallback is decoded as UTF-8 because it is not plain ASCII.
QString text(const char *key, const char *defaultText)
{
    return LanguageUtilities::instance()->getTranslation(key, QString::fromUtf8(defaultText));
}

} // namespace

class TestIconWell : public QObject
{
    Q_OBJECT

private slots:
    // A failed check here makes Qt Test skip the test function, so no test runs without the
    // fixture profile.
    void init()
    {
        KXTest::resetUserData();
        QVERIFY(CellTest::installFixtureProfile());
    }

    void cleanup()
    {
        // One test registers a boxes source that lives on its own stack. Replacing it here, even
        // after a failed check, keeps later tests from reaching an object that is gone.
        KXWindowServicesQuiet::provideInstead<ScreenshotBoxesSource>();
        KXProfileManager::release();
    }

    // ---- Framing and sizes ------------------------------------------------------------------

    void framing_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("well");
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<QSize>("region");
        QTest::addColumn<int>("radius");
        // The region is the largest centred part of the picture with the shape of the well. For a
        // square well that is 100 x 100, starting at x = (200 - 100) / 2 = 50.
        QTest::newRow("wide picture, square well")
            << QSize(200, 100) << QSize(76, 76) << QPoint(50, 0) << QSize(100, 100) << 22;
        // The full height of 100 allows a width of 100 * 119 / 76 = 156 after rounding down, so
        // the region starts at (200 - 156) / 2 = 22.
        QTest::newRow("wide picture, wide well")
            << QSize(200, 100) << QSize(119, 76) << QPoint(22, 0) << QSize(156, 100) << 34;
        // Here the width is the limit: the height is 100 * 76 / 119 = 63 after rounding down, and
        // the top edge lies at (100 - 63) / 2 = 18. In these three rows the radius matches 22
        // percent of the region width, rounded down.
        QTest::newRow("square picture, wide well")
            << QSize(100, 100) << QSize(119, 76) << QPoint(0, 18) << QSize(100, 63) << 22;
    }

    void framing()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, well);
        QFETCH(QPoint, origin);
        QFETCH(QSize, region);
        QFETCH(int, radius);
        // In the test picture the red value of a pixel is its x and the green value its y, so a
        // pixel tells where it came from. This works only below 256 pixels a side.
        const QImage framed = KXActionPropertyInspectorLabel::framed(
                                  QPixmap::fromImage(coordinatePicture(picture.width(), picture.height())), well)
                                  .toImage()
                                  .convertToFormat(QImage::Format_ARGB32);
        // The result has the size of the cut region in picture pixels and is not scaled to the
        // well.
        QCOMPARE(framed.size(), region);
        // The centre keeps the picture's own pixel; the corner is cut by the rounding.
        const QPoint centre(region.width() / 2, region.height() / 2);
        // In the first row the centre is (50, 50) and the origin (50, 0), so the pixel must carry
        // red 100 and green 50.
        QCOMPARE(qRed(framed.pixel(centre)), origin.x() + centre.x());
        QCOMPARE(qGreen(framed.pixel(centre)), origin.y() + centre.y());
        QCOMPARE(qAlpha(framed.pixel(0, 0)), 0);
        // Just inside the rounding along the top edge the picture shows.
        QCOMPARE(qAlpha(framed.pixel(radius + 1, 1)), 255);
        // An empty pixmap gives an empty result, whatever the size of the well.
        QVERIFY(KXActionPropertyInspectorLabel::framed(QPixmap(), well).isNull());
    }

    void sizeFollowsControllerAndModel_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("controller");
        QTest::addColumn<QSize>("bound");
        QTest::addColumn<QSize>("resized");
        QTest::newRow("knob of a wide-knob model") << "Zatrek77V25"
                                                   << "Knob" << QSize(119, 76) << QSize(119, 76);
        // This model shows that the two ways of sizing differ: binding the cell gives a width of
        // 119, while setThisLabelSize for the same knob gives 76.
        QTest::newRow("knob of the model sized narrow later") << "Tazom828Zatrek77V25"
                                                              << "Knob" << QSize(119, 76) << QSize(76, 76);
        QTest::newRow("key of a wide-knob model") << "Zatrek77V25"
                                                  << "Keypad" << QSize(76, 76) << QSize(76, 76);
        QTest::newRow("knob of another model") << "Xustor338V3"
                                               << "Knob" << QSize(76, 76) << QSize(76, 76);
    }

    void sizeFollowsControllerAndModel()
    {
        QFETCH(QString, model);
        QFETCH(QString, controller);
        QFETCH(QSize, bound);
        QFETCH(QSize, resized);
        // The page is declared before the label here and in the other tests. Locals are destroyed
        // in reverse order, so the label goes first and never outlives the cell it was given as a
        // raw pointer.
        CellOnPage page(model, controller);
        KXActionPropertyInspectorLabel well;
        well.setActionCanvasLabel(page.cell.get());
        QCOMPARE(well.size(), bound);
        // The gear sits in the top right corner, at x = 89 for a width of 119 and at x = 46 for
        // 76. It is checked before the second resize, while the bound size still holds.
        QCOMPARE(well.gearButton()->geometry(), QRect(bound.width() - 30, 0, 30, 30));
        well.setThisLabelSize(controller);
        QCOMPARE(well.size(), resized);
    }

    // ---- Mouse, menu and options ------------------------------------------------------------

    void clicksShowThePressedLookAndTheMenu()
    {
        CellOnPage page("Xustor338V3", "Keypad");
        KXActionPropertyInspectorLabel well;
        well.setActionCanvasLabel(page.cell.get());
        QTest::mouseClick(&well, Qt::LeftButton);
        // The pressed look is checked both as a flag and as the blue in the style sheet, since the
        // two could drift apart.
        QVERIFY(well.isOnClickStyles());
        QVERIFY(well.styleSheet().contains("rgb(0, 120, 255)"));

        UiPrompts::Script script;
        // The menu is dismissed, so the test can read its entries without starting any of the
        // actions.
        script.then(UiPrompts::Answer::dismiss());
        QTest::mouseClick(&well, Qt::RightButton);
        QCOMPARE(script.asked().size(), 1);
        const QStringList entries = script.asked().first().entries;
        QVERIFY(entries.contains(text("SelectLocalFile", "选择本地文件")));
        QVERIFY(entries.contains(text("OpenIconLibrary", "打开图标库")));
        QVERIFY(entries.contains(text("ScreenCapture", "截图")));

        // Unbound or not clickable: no menu from a right click; the gear still opens one, without
        // the reset entry.
        KXActionPropertyInspectorLabel unbound;
        QTest::mouseClick(&unbound, Qt::RightButton);
        well.setClickable(false);
        QTest::mouseClick(&well, Qt::RightButton);
        // Neither of the two right clicks asked anything, so the count is still the one from the
        // first menu.
        QCOMPARE(script.asked().size(), 1);
        script.then(UiPrompts::Answer::dismiss());
        // The answer for this menu was queued just before. The unbound label has no cell to reset,
        // which is why the reset entry must be absent.
        unbound.gearButton()->click();
        QCOMPARE(script.asked().size(), 2);
        QVERIFY(!script.asked().at(1).entries.contains(text("ResetToDefault", "重置为默认")));
    }

    void libraryEntryAsksForTheLibrary()
    {
        CellOnPage page("Xustor338V3", "Keypad");
        KXActionPropertyInspectorLabel well;
        well.setActionCanvasLabel(page.cell.get());
        QSignalSpy library(&well, &KXActionPropertyInspectorLabel::sigShowKexoraIconLibrary);
        UiPrompts::Script script;
        // The entry is chosen by its text, so its position in the menu can change without touching
        // this test.
        script.then(UiPrompts::Answer::choose(text("OpenIconLibrary", "打开图标库")));
        well.showMenu();
        // The signal has already arrived when showMenu returns, so no waiting is needed.
        QCOMPARE(library.count(), 1);
    }

    void screenshotOptionsMirrorTheSettingsBoxes()
    {
        QCheckBox proportional;
        QCheckBox rounded;
        QCheckBox circular;
        // The start state has proportional and rounded on and circular off, so the first click has
        // two boxes to clear.
        proportional.setChecked(true);
        rounded.setChecked(true);
        // Hands the label the three boxes of this test in place of those of a settings window.
        struct SettingsBoxes : ScreenshotBoxesSource
        {
            ScreenshotBoxes shown;
            ScreenshotBoxes screenshotBoxes() override { return shown; }
        } settingsBoxes;
        settingsBoxes.shown = KXActionPropertyInspectorLabel::ScreenshotBoxes{&proportional, &rounded, &circular};
        // The service is given the address of a local object, which cleanup has to replace after
        // the test.
        KXServices::provide<ScreenshotBoxesSource>(&settingsBoxes);
        // Builds an answer that runs while the menu is open and clicks one of its boxes. The index
        // follows the order proportional, rounded, circular.
        auto clickBox = [](int index) {
            return UiPrompts::Responder([index](const UiPrompts::Request &request) {
                QList<QCheckBox *> boxes;
                // The boxes are not menu entries with a text. They sit inside widget actions, so
                // they have to be found through the default widget of each action.
                for (QWidgetAction *action : request.menu->findChildren<QWidgetAction *>())
                    if (auto *box = qobject_cast<QCheckBox *>(action->defaultWidget()))
                        boxes << box;
                // With another number of boxes nothing is clicked. The checks after the menu then
                // fail normally, where at() would stop the program on a bad index.
                if (boxes.size() == 3)
                    boxes.at(index)->click();
                // The menu is dismissed after the click, so the change must come from the box
                // itself and not from a chosen entry.
                return UiPrompts::Answer::dismiss();
            });
        };
        KXActionPropertyInspectorLabel well;
        UiPrompts::Script script;
        // Each showMenu call below uses up one answer: the first clicks circular, the second
        // proportional.
        script.then(clickBox(2)).then(clickBox(0));
        well.showMenu(); // circular: the other two go off
        QVERIFY(circular.isChecked());
        QVERIFY(!proportional.isChecked());
        QVERIFY(!rounded.isChecked());
        // Circular excludes the other two, while proportional only clears circular. Rounded was
        // switched off by the first menu and must not come back by itself.
        well.showMenu(); // proportional: circular goes off, rounded stays
        QVERIFY(proportional.isChecked());
        QVERIFY(!circular.isChecked());
        QVERIFY(!rounded.isChecked());
    }

    // ---- Drag test --------------------------------------------------------------------------

    void dragTest_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("encoded");
        QTest::addColumn<bool>("accepted");
        // The name on disk and the name in the dragged address are kept apart. A bare # would
        // start the fragment of a URL, so the address carries %23 and the label has to decode it
        // before looking for the file.
        QTest::newRow("escaped hash") << "b#c.png"
                                      << "b%23c.png" << true;
        QTest::newRow("blank in the name") << "My Icon.png"
                                           << "My%20Icon.png" << true;
        QTest::newRow("upper-case suffix") << "A.PNG"
                                           << "A.PNG" << true;
        QTest::newRow("no suffix") << "plain"
                                   << "plain" << false;
        // The start of a known suffix is not enough; the whole suffix has to match.
        QTest::newRow("part of a suffix") << "x.jp"
                                          << "x.jp" << false;
        QTest::newRow("text file") << "notes.txt"
                                   << "notes.txt" << false;
        QTest::newRow("missing file") << ""
                                      << "gone.png" << false;
    }

    void dragTest()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, encoded);
        QFETCH(bool, accepted);
        const QString folder = KXTest::homeDir() + QStringLiteral("/drops");
        QDir().mkpath(folder);
        // The file holds a single letter, so a drag is accepted by name and existence and not by
        // content. When the row gives no name, nothing is written and the address points to a
        // missing file.
        if (!fileName.isEmpty())
            KXTest::writeFile(folder + QLatin1Char('/') + fileName, "x");
        CellOnPage page("Xustor338V3", "Keypad");
        KXActionPropertyInspectorLabel well;
        well.setActionCanvasLabel(page.cell.get());
        QMimeData mime;
        // The address is set as plain text and not as a URL list, because the label is expected to
        // read the text of the drag.
        mime.setText(QStringLiteral("file://") + folder + QLatin1Char('/') + encoded);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&well, &enter);
        QCOMPARE(enter.isAccepted(), accepted);

        QMimeData web;
        // The suffix is a picture suffix, so the refusal must come from the address not being a
        // local file.
        web.setText(QStringLiteral("https://example.org/a.png"));
        QDragEnterEvent address(QPoint(5, 5), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&well, &address);
        QVERIFY(!address.isAccepted());
    }

    // ---- Loading from every source ----------------------------------------------------------

    void fileDialogCropsAndStores()
    {
        const QString path = pictureFile("pictures/wide.png", coordinatePicture(200, 100));
        CellOnPage page("Xustor338V3", "Keypad");
        KXActionPropertyInspectorLabel well;
        well.setActionCanvasLabel(page.cell.get());
        QSignalSpy stored(&well, &KXActionPropertyInspectorLabel::sigCustomImageStored);
        UiPrompts::Script script;
        script.then(UiPrompts::Answer::pickFile(path));
        // The flag is set when the cropper is answered. It shows that the dialog path really went
        // through the cropper.
        bool cropped = false;
        answerCropper(confirm, &cropped);
        well.selectIconFromFile();
        QVERIFY(cropped);
        QCOMPARE(stored.count(), 1);
        const QString name = stored.first().first().toString();
        // The name in the signal is the one the page now refers to, and the stored file is found
        // under it.
        QCOMPARE(page.stateImage(), name);
        const QImage image = CellOnPage::stored(name);
        QCOMPARE(image.size(), QSize(50, 50));
        // The crop is a centred 50 x 50 square, so its first pixel comes from x = (200 - 50) / 2 =
        // 75 and y = (100 - 50) / 2 = 25.
        QCOMPARE(qRed(image.pixel(0, 0)), 75);
        QCOMPARE(qGreen(image.pixel(0, 0)), 25);
        // The folder of the picked file is remembered for the next dialog. Both paths are
        // normalised, so a trailing slash makes no difference.
        QCOMPARE(QDir::cleanPath(Utilities::getOpenFilePath()), QDir::cleanPath(QFileInfo(path).path()));
    }

    void declinedCropAndCancelledDialogStoreNothing()
    {
        const QString path = pictureFile("pictures/wide.png", coordinatePicture(200, 100));
        CellOnPage page("Xustor338V3", "Keypad");
        KXActionPropertyInspectorLabel well;
        well.setActionCanvasLabel(page.cell.get());
        QSignalSpy stored(&well, &KXActionPropertyInspectorLabel::sigCustomImageStored);
        KXTest::MessageLog log({QtCriticalMsg});
        UiPrompts::Script script;
        // The first call picks a file and is stopped in the cropper; the second is stopped in the
        // file dialog.
        script.then(UiPrompts::Answer::pickFile(path)).then(UiPrompts::Answer::dismiss());
        answerCropper(cancel);
        well.selectIconFromFile();
        well.selectIconFromFile();
        QCOMPARE(stored.count(), 0);
        QCOMPARE(page.stateImage(), QString());
        // The two calls together log one critical message, not one each.
        QCOMPARE(log.lines(QtCriticalMsg).size(), 1);
    }

    void dropTakesTheFileThroughTheCropper()
    {
        const QString path = pictureFile("pictures/drop me.png", coordinatePicture(120, 90));
        CellOnPage page("Xustor338V3", "Keypad");
        KXActionPropertyInspectorLabel well;
        well.setActionCanvasLabel(page.cell.get());
        QSignalSpy stored(&well, &KXActionPropertyInspectorLabel::sigCustomImageStored);
        QMimeData mime;
        // This conversion leaves the blank in the file name undecorated by %20, so the label has
        // to cope with a plain blank as well as with the encoded form in the drag test.
        mime.setText(QUrl::fromLocalFile(path).toString());
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&well, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // The cropper is told to keep the original, which is why the stored picture still measures
        // 120 x 90.
        answerCropper(original);
        QApplication::sendEvent(&well, &drop);
        QCOMPARE(stored.count(), 1);
        QCOMPARE(CellOnPage::stored(stored.first().first().toString()).size(), QSize(120, 90));
    }

    void libraryIconsFitWideKnobs_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("controller");
        QTest::addColumn<QSize>("storedSize");
        QTest::addColumn<QPoint>("opaque");
        QTest::addColumn<QPoint>("clear");
        // A square icon fitted to the height of 112 spans x from 32 to 143 on a canvas 176 wide.
        // The point (88, 56) therefore lies on the icon and (10, 56) on the clear margin.
        QTest::newRow("knob of a wide-knob model") << "Zatrek77V25"
                                                   << "Knob" << QSize(176, 112) << QPoint(88, 56) << QPoint(10, 56);
        // The icon is stored at its full 256 x 256 with no margin. The point (-1, -1) means that
        // there is no clear spot to check.
        QTest::newRow("key of a keypad") << "Xustor338V3"
                                         << "Keypad" << QSize(256, 256) << QPoint(10, 56) << QPoint(-1, -1);
    }

    void libraryIconsFitWideKnobs()
    {
        QFETCH(QString, model);
        QFETCH(QString, controller);
        QFETCH(QSize, storedSize);
        QFETCH(QPoint, opaque);
        QFETCH(QPoint, clear);
        const QString path = pictureFile("pack/icon.png", solidPicture(256, 256, Qt::red));
        CellOnPage page(model, controller);
        KXActionPropertyInspectorLabel well;
        well.setActionCanvasLabel(page.cell.get());
        QSignalSpy stored(&well, &KXActionPropertyInspectorLabel::sigCustomImageStored);
        // No cropper answer is prepared, so a library icon must be stored without asking.
        well.loadCustomImage(path, true);
        QCOMPARE(stored.count(), 1);
        const QImage image =
            CellOnPage::stored(stored.first().first().toString()).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), storedSize);
        QCOMPARE(qAlpha(image.pixel(opaque)), 255);
        // The guard also keeps pixel() from being called with coordinates outside the image.
        if (clear.x() >= 0)
            QCOMPARE(qAlpha(image.pixel(clear)), 0);
    }

    void pageChangeKnobStoresOnEveryPage()
    {
        const QString path = pictureFile("pack/icon.png", solidPicture(256, 256, Qt::blue));
        // The page list is the one of the shown device's current profile.
        Utilities::saveCurrentDevice("Zatrek77V25");
        Utilities::saveCurrentSerialNumber("SN1");
        Utilities::saveDeviceConfig("Zatrek77V25", CellTest::mainId, CellTest::mainFolder(), "SN1", QString());
        CellOnPage page("Zatrek77V25", "Knob", "com.brenwick.kexora.page.change");
        // With the folder removed first, a picture found there later can only come from the load
        // below, which must also create the folder again.
        QDir(CellTest::pageFolder() + QStringLiteral("/Images")).removeRecursively();
        KXActionPropertyInspectorLabel well;
        well.setActionCanvasLabel(page.cell.get());
        QSignalSpy stored(&well, &KXActionPropertyInspectorLabel::sigCustomImageStored);
        well.loadCustomImage(path, true);
        QCOMPARE(stored.count(), 1);
        const QString name = stored.first().first().toString();
        // The picture is read from the fixture page's own folder and, further down, through the
        // cell. Both places must hold it under the same name, already fitted to the wide knob.
        const QImage onPage(CellTest::pageFolder() + QStringLiteral("/Images/") + name);
        QCOMPARE(onPage.size(), QSize(176, 112));
        QCOMPARE(CellOnPage::stored(name).size(), QSize(176, 112));
    }

    void pendingStepTakesTheNextPicture()
    {
        CellOnPage page("Xustor338V3", "Keypad", "com.brenwick.kexora.multiactions.toggle",
                        QJsonArray{stepItem(), stepItem(), stepItem()});
        // The shown step is 0 and the step waiting for a picture is 2, so a picture that lands in
        // the wrong one is noticed.
        page.cell->record().setMultiActionItemIndex(0);
        page.cell->record().setPendingImageItemIndex(2);
        KXActionPropertyInspectorLabel well;
        well.setActionCanvasLabel(page.cell.get());
        QSignalSpy stored(&well, &KXActionPropertyInspectorLabel::sigCustomImageStored);
        well.loadPixmap(QPixmap::fromImage(solidPicture(40, 40, Qt::green)));
        QCOMPARE(stored.count(), 1);
        QCOMPARE(page.itemImage(2), stored.first().first().toString());
        QCOMPARE(page.itemImage(0), QString());
        // The pending step redirects a single picture: the shown step stays at 0 and the pending
        // index returns to -1, so the next picture is not sent to step 2.
        QCOMPARE(page.cell->record().getMultiActionItemIndex(), 0);
        QCOMPARE(page.cell->record().getPendingImageItemIndex(), -1);
    }

    void aiPictureAndResetEntry()
    {
        CellOnPage page("Zatrek77V25", "Keypad");
        KXActionPropertyInspectorLabel well;
        well.setActionCanvasLabel(page.cell.get());
        QSignalSpy stored(&well, &KXActionPropertyInspectorLabel::sigCustomImageStored);
        well.doubaoGenerateImageFeature();
        // A guarded pointer turns null when the page is deleted, which lets the test watch its end
        // without touching freed memory.
        QPointer<douBaoAIFeaturePage> ai = well.aiPage();
        QVERIFY(ai);
        // The getter returns a reference, so assigning to it supplies the picture that confirming
        // then stores. No picture has to be generated for the test.
        ai->getDoubaoImageData() = QPixmap::fromImage(solidPicture(64, 48, Qt::yellow));
        ai->onConfirmBtnClicked();
        QCOMPARE(stored.count(), 1);
        const QString name = stored.first().first().toString();
        QCOMPARE(CellOnPage::stored(name).size(), QSize(64, 48));
        // The label lets go of the page at once, while the object itself may disappear later in
        // the event loop. The second check therefore polls.
        QVERIFY(well.aiPage() == nullptr);
        QTRY_VERIFY(ai.isNull());

        // Resetting takes the custom picture out of the Images folder.
        well.resetToDefaultIcon();
        // The name was taken from the signal before the reset, so this checks the very file that
        // was stored above.
        QVERIFY(!QFileInfo::exists(CellOnPage::imagesFolder() + QLatin1Char('/') + name));
    }

    void noBoundCellStoresNothing()
    {
        KXActionPropertyInspectorLabel well;
        QSignalSpy stored(&well, &KXActionPropertyInspectorLabel::sigCustomImageStored);
        // Without a bound cell there is no place to store the picture. The call must return
        // quietly and emit nothing.
        well.loadPixmap(QPixmap::fromImage(solidPicture(10, 10, Qt::red)));
        QCOMPARE(stored.count(), 0);
    }
};

KX_TEST(TestIconWell)
#include "tst_iconwell.moc"
