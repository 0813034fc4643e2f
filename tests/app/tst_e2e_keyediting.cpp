/*
 * Edits a keypad layout by sending drag, mouse and key events to the window, and in places by
 * calling its copy and paste functions directly. init() gives each test a window on the pages
 * fixture and waits until the keypad shows the first key, so pictures taken later are a sound base
 * for comparison. Each change is checked in the manifest on disk, which has to be written by the
 * time the event or call returns, and some also in the keypad's pictures, which are polled for.
 * Copied records collect in a list owned by the window, from which pasting takes them.
 */
#include "kxtestenv.h"

#include "apptestsupport.h"

#include "app/kexoradevicerules.h"
#include "app/pastewidget.h"
#include "canvas/kxactioncanvaswidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_files.h"
#include "common/utilities_json.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/utilities_profileselection.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxvirtualdevice.h"
#include "profile/kxprofilemanager.h"

#include <QBuffer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QJsonDocument>
#include <QMimeData>
#include <QTest>

#include <memory>

using AppTest::colourOf;

namespace {

const QString model = QStringLiteral("Bajem90E");
const QString serial = QStringLiteral("PG000001");
const QString mainId = QStringLiteral("PGPG0001-AA11-BB22-CC33-DDDDDD000001.kxProfile");
const QString website = QStringLiteral("com.brenwick.kexora.system.website");

QString mainPath()
{
    return AppTest::pagesMainPath(mainId);
}

// Reads the file anew on each call, so a test sees what is stored at that moment. It covers the
// main page only; actions on another page are in that page's own manifest. A file that does not
// parse gives an empty object.
QJsonObject storedActions()
{
    return QJsonDocument::fromJson(KXTest::readFile(mainPath() + "/manifest.json"))
        .object()
        .value("Actions")
        .toObject();
}

} // namespace

// A layout built by hand through the window: a catalogue action dropped onto a key, keys copied,
// pasted and deleted with the window's keys. Every change lands in the page's profile and the
// keypad gets the key's image.
class TestE2eKeyEditing : public QObject
{
    Q_OBJECT

    std::unique_ptr<Kexora> window;
    std::shared_ptr<KXVirtualDevice> pad;

    KXDeviceDisplayWidget *view() const { return window->actionCanvas()->getDeviceWidget(model, serial).data(); }

    KXActionCanvasLabel *cellAt(int column, int row) const { return AppTest::keyCellAt(view(), column, row); }

    // A location without a picture gives a null image. Checks that expect a new picture therefore
    // test isNull() as well, since a null image would also differ from the old one.
    QImage keypadImage(const KXCellRecord &record) const { return pad->screen().keyImages.value(record.getLocation()); }

    bool keypadShows(const KXCellRecord &record, const QString &title) const
    {
        return AppTest::keypadShowsTitle(*pad, record.getLocation(), title);
    }

    // Selects the way a user does, with a click near the cell's corner, so the window's own
    // selection handling runs.
    void select(KXActionCanvasLabel *cell, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(cell, Qt::LeftButton, modifiers, QPoint(5, 5));
    }

private slots:
    void initTestCase()
    {
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString("en");
    }

    void init()
    {
        QVERIFY(AppTest::startPagesWindow(window, pad, model, serial, mainId));
        QVERIFY(AppTest::connectAndShowKeypad(*window, *pad, model, serial));
        QVERIFY(view());
        // The cell is tested before its record is used, because it may not exist on the early
        // polls.
        QTRY_VERIFY(cellAt(0, 0) && keypadShows(cellAt(0, 0)->record(), "One"));
    }

    void cleanup() { AppTest::stopWindow(window, pad); }

    void dropCopyPasteAndDeleteReachProfileAndKeypad()
    {
        // A catalogue action dropped on an empty key.
        KXActionCanvasLabel *dropTarget = cellAt(3, 0);
        QVERIFY(dropTarget);
        // Taken before the drop, so that the picture arriving afterwards can be told from the one
        // an empty key has.
        const QImage emptyKey = keypadImage(dropTarget->record());
        QMimeData drag;
        // The action travels as an object name and a dynamic property of the QMimeData object, not
        // as a MIME format, so the same object has to reach the cell inside this process.
        drag.setObjectName("kxAction");
        drag.setProperty("kxActionData", QJsonObject{{"UUID", website},
                                                     {"Name", "Website"},
                                                     {"States", QJsonArray{QJsonObject{{"Title", "Web"}}}}});
        // sendEvent() delivers at once, so whether the cell accepted can be read right after it.
        // The enter event comes first, as in a real drag, where a widget that refuses it gets no
        // drop.
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &drag, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dropTarget, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &drag, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dropTarget, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(storedActions().value("3,0").toObject().value("UUID").toString(), website);
        // The key's own picture goes to the keypad at once.
        QTRY_VERIFY(!keypadImage(dropTarget->record()).isNull() && keypadImage(dropTarget->record()) != emptyKey);

        // The first key copied with Control+C and pasted onto another with Control+V.
        select(cellAt(0, 0));
        // The key goes to the window, not to the cell; which key is copied depends on the
        // selection made just before.
        QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(window->copyRecordList()->size(), 1);
        KXActionCanvasLabel *pasteTarget = cellAt(4, 0);
        const QImage emptyPasteKey = keypadImage(pasteTarget->record());
        select(pasteTarget);
        QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
        const QJsonObject pasted = storedActions().value("4,0").toObject();
        QCOMPARE(pasted.value("UUID").toString(), website);
        // A paste is a new action of its own: it keeps the UUID of its kind but needs a different
        // ActionID from the one it was copied from.
        QVERIFY(pasted.value("ActionID").toString()
                != storedActions().value("0,0").toObject().value("ActionID").toString());
        QTRY_VERIFY(!keypadImage(pasteTarget->record()).isNull()
                    && keypadImage(pasteTarget->record()) != emptyPasteKey);
        const QImage pastedKey = keypadImage(pasteTarget->record());

        // Delete, after the question.
        UiPrompts::Script script;
        // Answers are used in order: the first deletion is cancelled and has to leave the action
        // stored, the second is confirmed and removes it.
        script.then(UiPrompts::Answer::press(QMessageBox::Cancel)).then(UiPrompts::Answer::press(QMessageBox::Yes));
        select(pasteTarget);
        QTest::keyClick(window.get(), Qt::Key_Delete);
        QVERIFY(storedActions().contains("4,0"));
        // Selected again, so the second deletion does not depend on what the cancelled one left
        // selected.
        select(pasteTarget);
        QTest::keyClick(window.get(), Qt::Key_Delete);
        QCOMPARE(script.asked().size(), 2);
        QVERIFY(!storedActions().contains("4,0"));
        QVERIFY(pasteTarget->record().getActionData().UUID.isEmpty());
        // Any picture but the pasted one will do here, even none at all, so there is no null check
        // this time.
        QTRY_VERIFY(keypadImage(pasteTarget->record()) != pastedKey);
        // Nothing stays selected after a deletion.
        for (KXActionCanvasLabel *cell : view()->getGridCells())
            QVERIFY(!cell->isOnClickStyles());
    }

    // Several records go to the free keys of their kind from the selected key on; when the
    // keys run out the record that found none is named.
    void severalRecordsFillFreeKeys()
    {
        // This is the window's own list, not a copy, so what MultiMyCopy() adds below is what the
        // paste works on.
        QList<QMimeData *> *records = window->copyRecordList();
        for (const QString &place : {QStringLiteral("0,0"), QStringLiteral("0,0"), QStringLiteral("0,0")}) {
            ActionData action = Utilities::QJsonObjectToActionData(storedActions().value(place).toObject());
            // Each call adds one record, even for an action that is already in the list: copying
            // key 0,0 three times gives three records.
            Kexora::MultiMyCopy(records, action, mainPath());
        }
        QCOMPARE(records->size(), 3);
        QCOMPARE(
            Utilities::QJsonObjectToActionData(records->first()->property("kxActionData").toJsonObject()).Controller,
            QStringLiteral("Keypad"));

        // Keys 0,0 (taken), 1,0 and 2,0 (free): two records fit, the third finds no key.
        const QList<KXActionCanvasLabel *> keys{cellAt(0, 0), cellAt(1, 0), cellAt(2, 0)};
        QList<KXActionCanvasLabel *> pasted;
        // Receives the index of the record that found no key. Record 0 goes to key 1,0 and record
        // 1 to key 2,0, so record 2 is left over, the call returns false and the index is 2.
        int resume = -1;
        QVERIFY(!window->MultiMyPasteForPrivate(&pasted, keys, &resume, 0, 0));
        QCOMPARE(pasted, (QList<KXActionCanvasLabel *>{cellAt(1, 0), cellAt(2, 0)}));
        QCOMPARE(resume, 2);
        QCOMPARE(storedActions().value("1,0").toObject().value("UUID").toString(), website);
        QCOMPARE(storedActions().value("2,0").toObject().value("UUID").toString(), website);
        // A start past the last record places nothing.
        pasted.clear();
        // The list holds records 0 to 2, so a start at 3 is just past its end. The call returns
        // false here as well, which means false alone does not say that the keys ran out.
        QVERIFY(!window->MultiMyPasteForPrivate(&pasted, keys, &resume, 0, 3));
        QVERIFY(pasted.isEmpty());
    }

    // On a page without free keys the pasted keys go to a new page right after the current one,
    // and they are marked there.
    void keysThatDoNotFitGoToANewPageAfterTheCurrentOne()
    {
        QList<KXActionCanvasLabel *> keys = window->actionCanvas()->getCurrentDisplayActionCanvasLabel();
        ActionData filler = Utilities::QJsonObjectToActionData(storedActions().value("0,0").toObject());
        // Fills the free Keypad keys and skips cells of other controllers, which could not take
        // these records anyway. Each key gets its own copy, so filler stays as it was read
        // whatever AddAction() does with its argument.
        for (KXActionCanvasLabel *key : keys) {
            if (key->record().getController() == QLatin1String("Keypad") && !key->record().haveAction()) {
                ActionData copy = filler;
                key->AddAction(copy);
            }
        }
        const QJsonArray pagesBefore =
            KXProfileManager::instance()->getProfilePages(mainId, mainPath()).value("Pages").toArray();
        // Filling the page must not have added one yet, or the comparison with the list after the
        // paste would prove nothing.
        QCOMPARE(pagesBefore.size(), 3);

        QList<QMimeData *> *records = window->copyRecordList();
        ActionData first = filler;
        // The titles are what sets the two records apart later, since everything else in them
        // comes from the same filler action.
        first.States = QJsonArray{QJsonObject{{"Title", "First"}}};
        ActionData second = filler;
        second.States = QJsonArray{QJsonObject{{"Title", "Second"}}};
        Kexora::MultiMyCopy(records, first, mainPath());
        Kexora::MultiMyCopy(records, second, mainPath());
        window->pasteIntoSelectedKeys();

        const QJsonArray pagesAfter =
            KXProfileManager::instance()->getProfilePages(mainId, mainPath()).value("Pages").toArray();
        QCOMPARE(pagesAfter.size(), 4);
        // The first page is the current one, so pages A, B, C become A, N, B, C: A stays at 0, N
        // is new at 1 and B moves from 1 to 2.
        QCOMPARE(pagesAfter.at(0), pagesBefore.at(0));
        QVERIFY(!pagesBefore.contains(pagesAfter.at(1))); // the new page follows the current one
        QCOMPARE(pagesAfter.at(2), pagesBefore.at(1));
        const QString newPage = pagesAfter.at(1).toString();
        // The view has to have moved on to the new page by itself, as the test never switches
        // pages.
        QCOMPARE(view()->pagePosition().currentProfileName, newPage);
        // The new page is not the main one, so its manifest lies in a folder of its own under
        // "profiles".
        const QJsonObject stored = QJsonDocument::fromJson(
                                       KXTest::readFile(mainPath() + "/profiles/" + newPage + "/manifest.json"))
                                       .object()
                                       .value("Actions")
                                       .toObject();
        QStringList titles;
        for (const QJsonValue &action : stored)
            titles << action.toObject().value("States").toArray().at(0).toObject().value("Title").toString();
        // Looks for the titles among all stored actions, so the test does not depend on which keys
        // they landed on. On a failure the titles found are printed.
        QVERIFY2(titles.contains("First") && titles.contains("Second"), qPrintable(titles.join(',')));
        QVERIFY(window->pasteWidget() && window->pasteWidget()->isPreviewRunning());
    }
};

KX_TEST(TestE2eKeyEditing)
#include "tst_e2e_keyediting.moc"
