#include "settingssupport.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/uiprompts.h"
#include "common/utilities_settings.h"
#include "profileui/appidentifierselectbutton.h"
#include "profileui/draggablebutton.h"
#include "profileui/kxpages.h"
#include "profileui/kxprofileconfigurator.h"
#include "profileui/kxprofileeditor.h"
#include "profileui/kxprofilelistwidget.h"

#include <QContextMenuEvent>

// Removing pages and keys asks alike, and the choosers a user edits scenes with list each
// choice once.
namespace {

using Answer = UiPrompts::Answer;

KXPages *pageBar(KXDeviceDisplayWidget *view)
{
    return view->findChild<KXPages *>();
}

// A right-click on a page button, as the user makes it.
void openPageMenu(DraggableButton *button)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(button, &event);
}

} // namespace

class TestEditingAsks : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Assembled::prepare();
        Assembled::addKeypads(QStringLiteral("Xamon49E:ASKS0001"));
    }

    // "Delete page" asks first, with the same "don't ask again" as deleting a key; once it is
    // ticked, neither asks any more.
    void pageDeletionAsksLikeKeyDeletion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<bool>("asksAgain");
        QTest::newRow("cancelled") << int(QMessageBox::Cancel) << false << true;
        QTest::newRow("confirmed") << int(QMessageBox::Yes) << true << true;
        QTest::newRow("confirmed, don't ask again") << int(QMessageBox::YesToAll) << true << false;
    }
    void pageDeletionAsksLikeKeyDeletion()
    {
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        QFETCH(bool, asksAgain);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("ASKS0001"));
        QVERIFY(view);
        KXPages *bar = pageBar(view);
        QVERIFY(bar);
        const int before = int(bar->pageButtons().size());
        QVERIFY(before >= 2);

        UiPrompts::Script user;
        user.then(Answer::choose(QStringLiteral("Delete page")))
            .then(Answer::press(QMessageBox::StandardButton(answer)));
        openPageMenu(bar->pageButtons().last());
        QCOMPARE(user.asked().size(), 2);
        const UiPrompts::Request question = user.asked().at(1);
        QCOMPARE(question.kind, UiPrompts::Kind::Question);
        QVERIFY2(question.text.contains(QStringLiteral("page %1").arg(before))
                     && question.text.contains(QStringLiteral("keys")),
                 qPrintable(question.text));
        QCOMPARE(int(bar->pageButtons().size()), deleted ? before - 1 : before);
        QCOMPARE(Utilities::getShowQueryDeleteActionDialogFlag(), asksAgain);

        // Deleting a key asks, or not, by the same choice.
        UiPrompts::Script keyUser;
        keyUser.then(Answer::press(QMessageBox::Cancel));
        KXActionCanvasLabel *key = view->getGridCells().first();
        emit key->sigDeleteThisAction();
        QCOMPARE(keyUser.asked().size(), asksAgain ? 1 : 0);
    }

    // The application chooser of a scene lists "None" and "Other..." once.
    void appChooserListsEachChoiceOnce()
    {
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("ASKS0001")));
        KXSetting *dialog = SettingsDialog::open(window);
        QVERIFY(dialog);
        QVERIFY(SettingsDialog::showTab(dialog, QStringLiteral("Scene")));
        KXProfileListWidget *scenes = dialog->profileEditor()->listWidget();
        QVERIFY(scenes->count() > 0);
        scenes->setCurrentRow(0);
        AppIdentifierSelectButton *chooser = dialog->profileConfigurator()->picker(0);
        QVERIFY(KXTest::waitFor([&] { return chooser->isVisible(); }, 3000));

        QStringList entries;
        UiPrompts::Script user;
        user.then([&](const UiPrompts::Request &request) {
            entries = request.entries;
            return Answer::dismiss();
        });
        QTest::mouseClick(chooser, Qt::LeftButton);
        QCOMPARE(user.asked().size(), 1);
        QCOMPARE(entries.count(QStringLiteral("None")), 1);
        QCOMPARE(entries.count(QStringLiteral("Other...")), 1);
    }
};

KX_TEST(TestEditingAsks)
#include "tst_editingasks.moc"
