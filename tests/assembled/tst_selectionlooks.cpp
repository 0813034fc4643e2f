#include "keysupport.h"
#include "settingssupport.h"

#include "account/kxuserbutton.h"
#include "app/kxsystemtrayicon.h"
#include "common/kxradiobutton.h"
#include "common/uiprompts.h"
#include "edition/kxedition.h"
#include "images/kxactionpropertyinspectorlabel.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "mcp/kxmcpserverdialog.h"
#include "profile/kxprofilemanager.h"
#include "profileui/kxdeviceprofilemanagewidget.h"
#include "profileui/kxprofileeditor.h"
#include "profileui/kxprofilelistwidget.h"

#include <QAction>
#include <QCursor>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

// What the user sees as chosen is what is chosen: the open settings tab, the scene being edited,
// a new scene; the buttons of the dialogs opened over the window look like buttons, and the icon
// well's file dialog and gear badge wear the window's look, not the well's frame or a white patch.

namespace {

const QString kModel = QStringLiteral("Xamon49E");

int distance(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}

// The face of a tab button, at its lower left, clear of its words and rounded corners.
QColor tabFace(QToolButton *button)
{
    return button->grab().toImage().pixelColor(4, button->height() - 3);
}

// The brightest grey of a tab button: its words.
int brightest(QToolButton *button)
{
    const QImage image = button->grab().toImage();
    int most = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            most = qMax(most, qGray(image.pixel(x, y)));
    }
    return most;
}

// The colour a row is painted with, at its right end (clear of the name; no applications bound).
QColor rowColour(const QImage &viewport, KXProfileListWidget *list, int row)
{
    const QRect rect = list->visualItemRect(list->item(row));
    return viewport.pixelColor(rect.right() - 6, rect.center().y());
}

// The list's own colour, below its last row.
QColor listBase(const QImage &viewport, KXProfileListWidget *list)
{
    const QRect last = list->visualItemRect(list->item(list->count() - 1));
    return viewport.pixelColor(viewport.width() / 2, qMin(viewport.height() - 3, last.bottom() + 12));
}

// A row that differs from the list's colour by more than a few levels reads as highlighted.
constexpr int kHighlighted = 12;

// The face of a push button against the dialog around it: the button's middle row, left of its
// words, against the dialog just left of the button.
bool looksLikeAButton(QPushButton *button, QString *why)
{
    QWidget *dialog = button->window();
    const QImage shot = dialog->grab().toImage();
    const QPoint at = button->mapTo(dialog, QPoint(0, 0));
    const QColor around = shot.pixelColor(qMax(0, at.x() - 3), at.y() + button->height() / 2);
    int differing = 0;
    // The frame's left edge and the face inside it.
    for (int x = at.x(); x < at.x() + 6; ++x) {
        if (distance(shot.pixelColor(x, at.y() + button->height() / 2), around) > 30)
            ++differing;
    }
    *why = QStringLiteral("%1 on %2: %3 of 6 pixels differ").arg(button->text(), around.name()).arg(differing);
    return differing >= 3;
}

} // namespace

class TestSelectionLooks : public QObject
{
    Q_OBJECT


    // The icon well once the keypad's first key, which holds an action, is chosen for editing;
    // null when that does not come.
    static KXActionPropertyInspectorLabel *wellOfFirstKey(const Assembled::Window &window, const QString &serial)
    {
        KXDeviceDisplayWidget *view = window.waitForKeypad(kModel, serial);
        KXActionCanvasLabel *key = nullptr;
        if (!view || !KXTest::waitFor([&] {
                return (key = Assembled::keyAt(view, 0, 0)) && !key->record().getThisActionUUID().isEmpty();
            }))
            return nullptr;
        Assembled::selectKey(key);
        KXPropertyInspectorWidget *inspector = window->propertyInspector();
        if (!KXTest::waitFor([&] { return inspector->editedCell() == key; }))
            return nullptr;
        auto *well = inspector->iconWellHolder()->findChild<KXActionPropertyInspectorLabel *>();
        return well && well->isVisible() ? well : nullptr;
    }

private slots:
    void init() { Assembled::prepare(); }

    // The open tab's button shows as chosen: its face and its words differ from every other
    // tab's, in each edition's look.
    void openTabShowsAsChosen_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::newRow("default edition") << QString();
        QTest::newRow("SKEGROV_DECK") << QStringLiteral("SKEGROV_DECK");
    }
    void openTabShowsAsChosen()
    {
        QFETCH(QString, edition);
        std::unique_ptr<KXEdition::EditionKeyOverride> chosenEdition;
        if (!edition.isEmpty())
            chosenEdition = std::make_unique<KXEdition::EditionKeyOverride>(edition);
        Assembled::Window window;
        // The pointer rests away from where the dialog opens, so that no tab takes the hover look.
        QCursor::setPos(window->mapToGlobal(QPoint(window->width() - 5, window->height() - 5)));
        KXSetting *dialog = SettingsDialog::open(window);
        QVERIFY(dialog);
        QList<QToolButton *> tabs;
        for (const char *name : {"General", "Device", "Scene", "Style"}) {
            auto *button = dialog->findChild<QToolButton *>(QString::fromLatin1(name));
            QVERIFY2(button && button->isVisible(), name);
            tabs << button;
        }
        for (QToolButton *chosen : std::as_const(tabs)) {
            QVERIFY(SettingsDialog::showTab(dialog, chosen->objectName()));
            // No face shows the hover look.
            QVERIFY(std::none_of(tabs.cbegin(), tabs.cend(), [](QToolButton *tab) { return tab->underMouse(); }));
            const QColor face = tabFace(chosen);
            const int words = brightest(chosen);
            QToolButton *firstOther = chosen == tabs.first() ? tabs.at(1) : tabs.first();
            for (QToolButton *other : std::as_const(tabs)) {
                if (other == chosen)
                    continue;
                QVERIFY(!other->isChecked());
                const QString shown = chosen->objectName() + " " + face.name() + " / " + other->objectName() + " "
                                      + tabFace(other).name();
                QVERIFY2(distance(tabFace(other), face) >= 15, qPrintable(shown));
                QVERIFY2(words - brightest(other) >= 40, qPrintable(shown));
                // The tabs that are not open all look alike.
                QCOMPARE(tabFace(other), tabFace(firstOther));
            }
        }
    }

    // The Scene tab opens on the scene the keypad shows, its row selected alone; the alternate
    // rows' shading is far fainter than the selection and does not read as a second one.
    void sceneTabSelectsTheShownScene_data()
    {
        QTest::addColumn<int>("shownRow");
        QTest::newRow("first scene") << 0;
        QTest::newRow("second scene") << 1;
    }
    void sceneTabSelectsTheShownScene()
    {
        QFETCH(int, shownRow);
        Assembled::addKeypads(kModel + QStringLiteral(":SEL00002"));
        Assembled::Window window;
        QSignalSpy connected(window->actionCanvas(), &KXActionCanvasWidget::sigDeviceConnected);
        QVERIFY(window.waitForKeypad(kModel, QStringLiteral("SEL00002")));
        // The scene is switched once the window has taken the keypad in: taking it in shows the
        // keypad's own choice.
        QTRY_VERIFY_WITH_TIMEOUT(!connected.isEmpty(), 20000);
        KXSetting *dialog = SettingsDialog::open(window);
        QVERIFY(dialog);
        KXProfileEditor *editor = dialog->profileEditor();
        KXProfileListWidget *list = editor->listWidget();
        QTRY_VERIFY(list->count() >= 3);
        const QString name = list->item(shownRow)->data(KXProfileListWidget::NameRole).toString();
        QVERIFY(window.switchScene(name));
        QTRY_COMPARE(KXProfileManager::instance()->getCurrentMainKXProfileName(),
                     editor->profileOf(list->item(shownRow)).kxProfileName);

        QVERIFY(SettingsDialog::showTab(dialog, QStringLiteral("Scene")));
        QTRY_COMPARE(list->currentRow(), shownRow);
        QCOMPARE(list->selectedItems(), QList<QListWidgetItem *>{list->item(shownRow)});

        const QImage viewport = list->viewport()->grab().toImage();
        const QColor base = listBase(viewport, list);
        const QColor selected = rowColour(viewport, list, shownRow);
        QVERIFY2(distance(selected, base) > 100, qPrintable(selected.name() + " on " + base.name()));
        for (int row = 0; row < list->count(); ++row) {
            if (row == shownRow)
                continue;
            const QColor other = rowColour(viewport, list, row);
            QVERIFY2(distance(other, base) * 4 < distance(selected, base), qPrintable(other.name()));
            QVERIFY2(distance(other, base) <= kHighlighted,
                     qPrintable(QStringLiteral("row %1 %2 on %3").arg(row).arg(other.name(), base.name())));
        }
    }

    // After "+" only the new scene's row is highlighted, also when a row was selected before.
    void newSceneIsTheOnlyHighlightedRow()
    {
        Assembled::addKeypads(kModel + QStringLiteral(":SEL00003"));
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(kModel, QStringLiteral("SEL00003")));
        KXSetting *dialog = SettingsDialog::open(window);
        QVERIFY(dialog);
        QVERIFY(SettingsDialog::showTab(dialog, QStringLiteral("Scene")));
        KXProfileEditor *editor = dialog->profileEditor();
        KXProfileListWidget *list = editor->listWidget();
        QTRY_VERIFY(list->count() >= 3);
        const int before = list->count();
        // A row other than the new one is selected, as a user picks one.
        const QRect second = list->visualItemRect(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
        QTRY_COMPARE(list->currentRow(), 1);

        auto *create = editor->findChild<QPushButton *>(QStringLiteral("createButton"));
        QVERIFY(create);
        QTest::mouseClick(create, Qt::LeftButton);
        QTRY_COMPARE(list->count(), before + 1);
        QTRY_COMPARE(list->currentRow(), before);
        QCOMPARE(list->selectedItems(), QList<QListWidgetItem *>{list->item(before)});

        const QImage viewport = list->viewport()->grab().toImage();
        const QColor base = listBase(viewport, list);
        QStringList highlighted;
        for (int row = 0; row < list->count(); ++row) {
            if (distance(rowColour(viewport, list, row), base) > kHighlighted)
                highlighted << list->item(row)->data(KXProfileListWidget::NameRole).toString();
        }
        QCOMPARE(highlighted, QStringList{list->item(before)->data(KXProfileListWidget::NameRole).toString()});
    }

    // The AI tool server dialog's buttons have a button's frame and face on the window's dark look.
    void aiToolServerButtonsLookLikeButtons()
    {
        Assembled::Window window;
        QTRY_VERIFY(window->systemTrayIcon());
        const QString menuText = LanguageUtilities::instance()->getTranslation(QStringLiteral("McpServerMenu"),
                                                                               QString());
        QAction *entry = UiPrompts::findEntry(window->systemTrayIcon()->contextMenu(), menuText);
        QVERIFY(entry);
        entry->trigger();
        QTRY_VERIFY(!window->findChildren<KXMcpServerDialog *>().isEmpty());
        KXMcpServerDialog *dialog = window->findChildren<KXMcpServerDialog *>().first();
        QVERIFY(KXTest::waitForExposed(dialog));
        QStringList seen;
        for (const char *key : {"McpServerShowToken", "McpServerCopyToken", "McpServerNewToken"}) {
            const QString text = LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString());
            QPushButton *button = nullptr;
            for (QPushButton *candidate : dialog->findChildren<QPushButton *>()) {
                if (candidate->text() == text)
                    button = candidate;
            }
            QVERIFY2(button, key);
            QString why;
            QVERIFY2(looksLikeAButton(button, &why), qPrintable(why));
        }
        dialog->close();
    }

    // The OK of the account message box and the answers of the usage-report question look like
    // buttons too.
    void messageBoxButtonsLookLikeButtons()
    {
        Assembled::Window window;
        // The usage-report question of the first start.
        QMessageBox *question = nullptr;
        QTRY_VERIFY([&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(widget);
                if (box && box->objectName() == QLatin1String("KXUsageReportsQuestion") && box->isVisible())
                    question = box;
            }
            return question != nullptr;
        }());
        QVERIFY(KXTest::waitForExposed(question));
        for (QMessageBox::StandardButton answer : {QMessageBox::Yes, QMessageBox::No}) {
            QString why;
            QVERIFY2(looksLikeAButton(qobject_cast<QPushButton *>(question->button(answer)), &why), qPrintable(why));
        }
        QTest::mouseClick(question->button(QMessageBox::No), Qt::LeftButton);

        // The account box says no account site is configured; it waits in its own loop, so it is
        // looked at from a timer while it is up.
        KXUserButton *account = window->findChild<KXUserButton *>();
        QVERIFY(account);
        QAction *login = UiPrompts::findEntry(account->menu(),
                                              LanguageUtilities::instance()->getTranslation(QStringLiteral("Login"),
                                                                                            QString()));
        QVERIFY(login);
        bool looked = false;
        bool button = false;
        QString why;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(widget);
                if (!box || !box->isVisible() || !box->button(QMessageBox::Ok)
                    || box->objectName() == QLatin1String("KXUsageReportsQuestion"))
                    continue;
                if (!KXTest::waitForExposed(box))
                    return;
                poll.stop();
                button = looksLikeAButton(qobject_cast<QPushButton *>(box->button(QMessageBox::Ok)), &why);
                looked = true;
                box->button(QMessageBox::Ok)->click();
                return;
            }
        });
        poll.start(50);
        login->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(looked, 10000);
        QVERIFY2(button, qPrintable(why));
    }

    // Clicking the icon well frames it as chosen; a press anywhere else on the editor panel
    // takes the frame off again, and nothing puts it back once the press is over.
    void aPressElsewhereOnThePanelReleasesTheIconWell()
    {
        Assembled::addKeypads(kModel + QStringLiteral(":LOOKS002"));
        Assembled::Window window;
        KXActionPropertyInspectorLabel *well = wellOfFirstKey(window, QStringLiteral("LOOKS002"));
        QVERIFY(well);
        KXPropertyInspectorWidget *inspector = window->propertyInspector();
        KXActionCanvasLabel *key = inspector->editedCell();
        // The frame's colour, on the well's left edge.
        const auto frame = [well] { return well->grab().toImage().pixelColor(1, well->height() / 2); };
        const QColor released = frame();

        QTest::mouseClick(well, Qt::LeftButton, Qt::NoModifier, QPoint(10, well->height() / 2));
        QVERIFY(well->isOnClickStyles());
        QVERIFY2(distance(frame(), released) > 60, qPrintable(frame().name() + " / " + released.name()));

        // Beside the editor's column, where the panel itself (or a part that passes the press on
        // to it) is under the pointer.
        const QPoint besidePoint(4, inspector->height() / 2);
        QWidget *beside = inspector->childAt(besidePoint) ? inspector->childAt(besidePoint) : inspector;
        QTest::mouseClick(beside, Qt::LeftButton, Qt::NoModifier, beside->mapFrom(inspector, besidePoint));
        QVERIFY(!well->isOnClickStyles());
        QCOMPARE(frame(), released);
        QCOMPARE(inspector->editedCell(), key);
    }

    void iconWellFileDialogAndBadgeWearTheWindowsLook()
    {
        Assembled::addKeypads(kModel + QStringLiteral(":LOOKS001"));
        Assembled::Window window;
        KXActionPropertyInspectorLabel *well = wellOfFirstKey(window, QStringLiteral("LOOKS001"));
        QVERIFY(well);

        // The badge's face, clear of its gear and of its rounded corner.
        QPushButton *badge = well->gearButton();
        const QColor face = badge->grab().toImage().pixelColor(badge->width() - 5, 4);
        QCOMPARE(face, QApplication::palette().color(QPalette::Button));

        // The file dialog as the user gets it from the well's menu, while the well shows itself
        // chosen (framed in the highlight colour): no label of the dialog wears that frame.
        QStringList framed;
        bool shown = false;
        UiPrompts::Script prompts;
        prompts
            .then(UiPrompts::Answer::choose(
                LanguageUtilities::instance()->getTranslation(QStringLiteral("SelectLocalFile"), QString())))
            .then([&](const UiPrompts::Request &request) {
                QFileDialog dialog(request.parent, request.title, request.directory, request.filter);
                dialog.setOption(QFileDialog::DontUseNativeDialog);
                dialog.show();
                shown = QTest::qWaitForWindowExposed(&dialog);
                const QColor highlight = QApplication::palette().color(QPalette::Highlight);
                for (QLabel *label : dialog.findChildren<QLabel *>()) {
                    if (!label->isVisible() || label->width() < 4 || label->height() < 4)
                        continue;
                    const QImage picture = label->grab().toImage();
                    if (picture.pixelColor(1, picture.height() / 2) == highlight)
                        framed << label->text();
                }
                dialog.reject();
                return UiPrompts::Answer::dismiss();
            });
        QTest::mouseClick(well, Qt::RightButton, Qt::NoModifier, QPoint(10, well->height() / 2));
        QCOMPARE(prompts.asked().size(), 2);
        QVERIFY(shown);
        QVERIFY2(framed.isEmpty(), qPrintable(framed.join(QStringLiteral(" | "))));
    }
};

KX_TEST(TestSelectionLooks)
#include "tst_selectionlooks.moc"
