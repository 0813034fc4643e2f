/*
 * Opens the program's windows, dialogs and menus in a running main window and fails when a text is
 * cut off, too faint or badly placed. A test calls Assembled::prepare first, then announces its
 * keypads if it needs them, and only then builds the window, because language, profiles and
 * keypads have to be in place before it starts. The helpers below return lists or texts in which
 * empty means good, and the tests turn these into QVERIFY2 messages. Layout is read after a wait
 * or a settle, since sizes and contents change through the event loop. Menus are reached through a
 * UiPrompts responder, which has to be cleared before the locals it refers to go away.
 */
#include "clippedtext.h"
#include "keysupport.h"
#include "pluginsupport.h"
#include "settingssupport.h"
#include "windowtour.h"

#include "kxtestzip.h"

#include "account/kxpurchasedcontent.h"
#include "account/kxuser.h"
#include "app/kxapplication.h"
#include "app/kxnotificationwidget.h"
#include "app/kxpropertyanimationtips.h"
#include "app/kxtoolbarwidget.h"
#include "catalogue/kxactiontreewidget.h"
#include "common/kxbaseselectbutton.h"
#include "common/utilities_settings.h"
#include "common/uiprompts.h"
#include "controls/fontstylewidget.h"
#include "device/kxactiontouchbarwidget.h"
#include "device/kxdeviceconnectlabel.h"
#include "device/kxdevicebackgrounddisplaywidget.h"
#include "images/kxactionpropertyinspectorlabel.h"
#include "images/kxiconlibrary.h"
#include "inspector/forms/kxtextforms.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "keyboard/kxskintransferwidget.h"
#include "profileui/kxdeviceprofilemanagewidget.h"
#include "profileui/kxprofileeditor.h"
#include "profileui/kxprofilelistwidget.h"
#include "streaming/obspropertyinspector.h"
#include "update/kxconnecthelptipswidget.h"
#include "update/updater.h"
#include "upload/devicemediauploadwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QTreeWidgetItem>

// Every window fits 1200 x 800 and shows its texts whole and legible against their own
// background, in English and in Chinese (the two languages with real texts, and the longest and
// the widest of them).
namespace {

// Builds the table for the tests that vary by language alone: one column and two rows, named "en"
// and "zh_CN". The column name must stay "language", because QFETCH looks the value up by that
// name. Tests that also vary by model build their own table.
void addLanguageRows()
{
    QTest::addColumn<QString>("language");
    for (const char *language : {"en", "zh_CN"})
        QTest::newRow(language) << QString::fromLatin1(language);
}

// One finding per line, so that a failing check lists all of them at once. An empty list gives an
// empty text, which is never shown because the checks test the list itself.
QString report(const QStringList &clipped)
{
    return clipped.join(QLatin1Char('\n'));
}

// The main window of one keypad at 1200 x 800, the keypad's view shown.
KXDeviceDisplayWidget *atWorkingSize(Assembled::Window &window, const QString &model, const QString &serial)
{
    // Returns null instead of asserting, because QVERIFY leaves a function with a plain return and
    // cannot be used in one that returns a pointer. The caller has to check the result with
    // QVERIFY before using the view.
    KXDeviceDisplayWidget *view = window.waitForKeypad(model, serial);
    if (!view)
        return nullptr;
    // The first start's question would take the focus from the menus the test opens: it is
    // answered first, as a user would.
    Assembled::dismissUsageQuestion();
    // The resize is only a request, so the size is waited for before anything is measured. The
    // view is waited for separately, because a keypad's view can exist before it is shown.
    window->resize(1200, 800);
    if (!KXTest::waitForSize(window.get(), QSize(1200, 800)) || !KXTest::waitFor([view] { return view->isVisible(); }))
        return nullptr;
    return view;
}

// Finds a radio button by its exact text, so the caller must pass the caption in the language
// being tested. Hidden buttons are searched too, and the first match is taken; null means that no
// button has that text.
QRadioButton *radioSaying(QWidget *view, const QString &text)
{
    for (QRadioButton *button : view->findChildren<QRadioButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// The part of a widget that its parents cut off, or an empty text when it shows whole.
QString cutOff(QWidget *widget)
{
    // The visible region is in the widget's own coordinates, so a widget that shows whole gives
    // exactly its rect. One 100 wide and 20 high that loses 12 pixels on the right gives "88 x 20
    // shown of 100 x 20". A hidden widget has an empty region and is reported as cut off, so
    // callers test for visibility first. Only the bounding rectangle is compared: something
    // covering the middle of the widget goes unnoticed.
    const QRect shown = widget->visibleRegion().boundingRect();
    if (shown == widget->rect())
        return {};
    return QStringLiteral("%1 %2: %3 x %4 shown of %5 x %6")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
        .arg(shown.width())
        .arg(shown.height())
        .arg(widget->width())
        .arg(widget->height());
}

// Every choice menu the window shows (the buttons whose text says the current choice, a click
// lists the others), opened with a click and read whole, submenus and all. Counts the menus in
// `menus`.
QStringList choiceMenusClipped(QWidget *window, const QString &where, int *menus)
{
    // Both locals are captured by reference in the responder: it appends what it finds to one and
    // reads the other as the label of the menu being opened. That is why the label is set before
    // each click.
    QStringList found;
    QString current;
    UiPrompts::setResponder([&](const UiPrompts::Request &request) {
        if (request.kind == UiPrompts::Kind::Menu && request.menu) {
            ++*menus;
            found << ClippedText::inMenu(request.menu, current);
        }
        // Every request is dismissed, menus included, so no entry is chosen and the window keeps
        // its settings while the remaining buttons are tried.
        return UiPrompts::Answer::dismiss();
    });
    // The buttons are collected before any is clicked, and held by QPointer, because a click may
    // rebuild part of the window and delete some of them. A deleted button then reads as null
    // instead of leaving a dangling pointer.
    QList<QPointer<QPushButton>> buttons;
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        // The buttons are recognised by the end of their class name, so KXBaseSelectButton and any
        // other class named that way are covered without being listed here. A new kind of choice
        // button with a different ending would be passed over silently.
        if (!button->isWindow() && button->isVisibleTo(window) && button->isEnabled()
            && QByteArray(button->metaObject()->className()).endsWith("SelectButton"))
            buttons << button;
    }
    for (const QPointer<QPushButton> &button : std::as_const(buttons)) {
        // Checked again at the time of the click, since an earlier click may have removed or
        // hidden this button after it was collected.
        if (!button || !button->isVisibleTo(window))
            continue;
        current = where + QLatin1Char(' ') + QString::fromLatin1(button->metaObject()->className()) + QLatin1Char(' ')
                  + button->text();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The responder refers to locals of this function and to the caller's counter, so it must be
    // removed before returning. A later prompt would otherwise write into variables that no longer
    // exist.
    UiPrompts::setResponder({});
    return found;
}

// The row of an action in the window's action list.
QTreeWidgetItem *actionRow(KXActionTreeWidget *tree, const QString &uuid)
{
    // Looks exactly two levels deep, at the children of the top-level groups. An action is matched
    // by the UUID in the JSON object stored on its row, not by its shown name, so the search works
    // alike in both languages. Null means no such row.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        for (int c = 0; c < tree->topLevelItem(i)->childCount(); ++c) {
            QTreeWidgetItem *row = tree->topLevelItem(i)->child(c);
            // isHidden tells only whether the row itself was hidden, not whether its group is
            // collapsed. A row in a closed group is therefore found as well, and callers have to
            // expand the parent before they click it.
            if (!row->isHidden()
                && row->data(0, KXActionTreeWidget::DataRole).toJsonObject().value(QStringLiteral("UUID")).toString()
                       == uuid)
                return row;
        }
    }
    return nullptr;
}

} // namespace

// The tests share no fields: each prepares its own state and its own window, so they can run alone
// or in any order. Keypad serials are spelled out in each test and must agree between the place
// where the keypad is added and the place where it is waited for.
class TestLayoutFit : public QObject
{
    Q_OBJECT

private slots:
    // The main window at 1200 x 800, for a key model and the touch-strip model, a key chosen
    // for editing.
    void mainWindowFits_data()
    {
        // Two languages by two models give four rows, named like "en Xamon49E". The values are
        // streamed as plain C strings, which Qt Test turns into QString to match the column type.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("model");
        for (const char *language : {"en", "zh_CN"}) {
            for (const char *model : {"Xamon49E", "Golval80EPro"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(language, model))) << language << model;
        }
    }
    void mainWindowFits()
    {
        QFETCH(QString, language);
        QFETCH(QString, model);
        Assembled::prepare(language);
        Assembled::addKeypads(model + QStringLiteral(":FIT00001"));
        Assembled::Window window;
        // Waits for the keypad directly instead of through atWorkingSize, because the window's own
        // minimum has to be read before any resize.
        KXDeviceDisplayWidget *view = window.waitForKeypad(model, QStringLiteral("FIT00001"));
        QVERIFY(view);
        // A window that needs more than 1200 x 800 fails here with its two numbers in the message,
        // instead of later as a resize that never arrives.
        QVERIFY2(window->minimumSizeHint().width() <= 1200 && window->minimumSizeHint().height() <= 800,
                 qPrintable(QStringLiteral("%1 x %2")
                                .arg(window->minimumSizeHint().width())
                                .arg(window->minimumSizeHint().height())));
        window->resize(1200, 800);
        QVERIFY(KXTest::waitForSize(window.get(), QSize(1200, 800)));
        QStringList clipped = ClippedText::inWindow(window.get());
        QVERIFY2(clipped.isEmpty(), qPrintable(report(clipped)));

        // The device chooser's name keeps clear of its chevron.
        auto *chooser = window->profilePanel()->findChild<KXBaseSelectButton *>(QStringLiteral("deviceSelectButton"));
        QVERIFY(chooser);
        // The style is asked where it would put the button's contents, using an option filled from
        // the button's current state and text. The result depends on the style in force, padding
        // included, and not on the length of the text.
        QStyleOptionButton option;
        option.initFrom(chooser);
        option.text = chooser->text();
        const QRect room = chooser->style()->subElementRect(QStyle::SE_PushButtonContents, &option, chooser);
        // QRect::right() is the last column inside the rectangle. For a button 200 wide the
        // contents may end at column 176 at the latest, which leaves columns 177 to 199 free for
        // the chevron.
        QVERIFY2(room.right() <= chooser->width() - 24, qPrintable(QString::number(room.right())));

        // A key chosen for editing: its form.
        KXActionCanvasLabel *key = view->getGridCells().first();
        // Choosing a key changes what the window shows, so the event loop is left to settle before
        // the texts are read a second time.
        QTest::mouseClick(key, Qt::LeftButton);
        QVERIFY(KXTest::settle());
        clipped = ClippedText::inWindow(window.get());
        QVERIFY2(clipped.isEmpty(), qPrintable(report(clipped)));
    }

    // Three keypads with long names: the bar above the keys shows each one's name whole (on
    // the lines its button holds), with the whole name in its tip.
    void threeKeypadsFitTheBar()
    {
        Assembled::prepare(QStringLiteral("en"));
        // Several keypads go in one text, as model:serial pairs separated by commas. The serials
        // differ only at the end, which is the part the button check below relies on.
        Assembled::addKeypads(QStringLiteral("Xamon49E:FIT00011,Golval80EPro:FIT00012,dustuvMequal71E:FIT00013"));
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("FIT00011")));
        QVERIFY(window.waitForKeypad(QStringLiteral("Golval80EPro"), QStringLiteral("FIT00012")));
        QVERIFY(window.waitForKeypad(QStringLiteral("dustuvMequal71E"), QStringLiteral("FIT00013")));
        Assembled::dismissUsageQuestion();
        window->resize(1200, 800);
        // The buttons may appear after the views do, so their number is waited for. At least three
        // are asked for, not exactly three, because hidden ones may be among them; the loop below
        // skips those.
        QTRY_VERIFY(window->findChildren<KXDeviceConnectLabel *>().size() >= 3);
        QVERIFY(KXTest::waitForSize(window.get(), QSize(1200, 800)));
        const QStringList clipped = ClippedText::inWindow(window.get());
        QVERIFY2(clipped.isEmpty(), qPrintable(report(clipped)));
        for (KXDeviceConnectLabel *button : window->findChildren<KXDeviceConnectLabel *>()) {
            if (!button->isVisible())
                continue;
            QCOMPARE(button->toolTip(),
                     KXCoreConfiguration::getDeviceShownName(button->getDeviceUUID(), button->getSerialNumber()));
            // The last four characters of the serial tell keypads apart on the bar: for FIT00011
            // the button's text has to end in "0011".
            QVERIFY2(button->text().endsWith(button->getSerialNumber().right(4)), qPrintable(button->text()));
            // Nothing of the name is left out; it may only be set on more than one line.
            static const QRegularExpression blanks(QStringLiteral("\\s"));
            // All white space is removed from both sides before comparing, so a line break in the
            // button equals a blank in the tip. "A B", a line break and "0011" becomes "AB0011",
            // just as "A B 0011" does, while a shortened name still differs.
            QCOMPARE(QString(button->text()).remove(blanks), QString(button->toolTip()).remove(blanks));
        }
    }

    // The Style page is one column in the middle of the page, as the other pages are: its
    // caption heads the controls and their preview, which stand as far from either side.
    void stylePageIsOneColumn()
    {
        Assembled::prepare(QStringLiteral("en"));
        Assembled::Window window;
        KXSetting *dialog = SettingsDialog::open(window);
        QVERIFY(dialog);
        QVERIFY(SettingsDialog::showTab(dialog, QStringLiteral("Style")));
        QWidget *page = dialog->findChild<QWidget *>(QStringLiteral("fontStyleGlobalWidget"));
        QVERIFY(page);
        QTRY_VERIFY(page->isVisible());
        QVERIFY(KXTest::settle());
        // Gives a part's rectangle in the page's coordinates, so that parts with different parents
        // can be compared. A part that is not found gives a null rectangle, which the validity
        // check below turns into a failure; a part of zero width or height fails there too.
        auto place = [page](const char *name) {
            const QWidget *part = page->findChild<QWidget *>(QString::fromLatin1(name));
            return part ? QRect(part->mapTo(page, QPoint(0, 0)), part->size()) : QRect();
        };
        const QRect caption = place("globalFontCaption");
        const QRect controls = place("globalFontControls");
        const QRect preview = place("globalFontPreview");
        QVERIFY(caption.isValid() && controls.isValid() && preview.isValid());
        const QString where = QStringLiteral("caption %1,%2 %3x%4, controls %5,%6, preview right %7, page %8")
                                  .arg(caption.x())
                                  .arg(caption.y())
                                  .arg(caption.width())
                                  .arg(caption.height())
                                  .arg(controls.x())
                                  .arg(controls.y())
                                  .arg(preview.right())
                                  .arg(page->width());
        QVERIFY2(caption.bottom() < controls.top() && caption.left() == controls.left(), qPrintable(where));
        // The preview stands beside the controls, not under them: it starts right of their last
        // column and above their bottom edge.
        QVERIFY2(preview.left() > controls.right() && preview.top() < controls.bottom(), qPrintable(where));
        const int before = controls.left();
        // The minus one is needed because right() is the last column inside the preview. On a page
        // 800 wide, a preview ending at column 739 leaves 800 - 1 - 739 = 60 free columns, which
        // matches controls that start at x = 60. Two pixels of difference are allowed for
        // rounding.
        const int after = page->width() - 1 - preview.right();
        QVERIFY2(qAbs(before - after) <= 2, qPrintable(where));
    }

    // The pop-up notice and the notification centre show a long title whole: it wraps in the
    // notice's width and the notice or the row grows to hold it.
    void noticesShowLongTitlesWhole_data() { addLanguageRows(); }
    void noticesShowLongTitlesWhole()
    {
        QFETCH(QString, language);
        Assembled::prepare(language);
        Assembled::addKeypads(QStringLiteral("Xamon49E:FIT00020"));
        Assembled::Window window;
        QVERIFY(atWorkingSize(window, QStringLiteral("Xamon49E"), QStringLiteral("FIT00020")));
        const QString name = language == QLatin1String("en")
                                 ? QStringLiteral("Walk Six Bought Plug With A Name Long Enough For Two Lines")
                                 : QStringLiteral("第六次购买的插件名称足够长需要两行才能完整显示出来的测试插件");

        // An action package opened with the program: the notice names it.
        const QString package = KXTest::homeDir() + QStringLiteral("/Notice.kxaction");
        // The package holds nothing but this manifest. Its name is the long text under test, and
        // the notice is later searched for exactly that name.
        const QJsonObject manifest{{QStringLiteral("Name"), name},
                                   {QStringLiteral("UUID"), QStringLiteral("com.brenwick.kexora.system.text")},
                                   {QStringLiteral("Controller"), QStringLiteral("Keypad")},
                                   {QStringLiteral("Settings"), QJsonObject()},
                                   {QStringLiteral("States"),
                                    QJsonArray{QJsonObject{{QStringLiteral("Image"), QString()}}}}};
        QVERIFY(KXTest::makeZip(package, {{QStringLiteral("manifest.json"), QJsonDocument(manifest).toJson()}}));
        // The request is an encoded argument list with the program's name first and the package's
        // path second.
        window->restoreWindow(QString::fromUtf8(KXApplication::encodeRequest({QStringLiteral("Kexora"), package})));
        KXPropertyAnimationTips *tips = window->animationTips();
        // The notice is only read after it has come to rest. While it is still sliding in, part of
        // it lies outside the window, and its geometry, which is relative to the parent, ends
        // beyond the window's width.
        QTRY_VERIFY(tips->isVisible());
        QVERIFY(tips->firstTextLabel().text().contains(name));
        QVERIFY(KXTest::settle());
        // It slides in from the right edge and comes to rest inside the window.
        QTRY_VERIFY(tips->geometry().right() < window->width());
        QStringList clipped = ClippedText::inWindow(tips);
        QVERIFY2(clipped.isEmpty(), qPrintable(QStringLiteral("notice\n") + report(clipped)));

        // A refused install recorded for the account: its row in the notification centre.
        const QString title =
            WindowTour::translated("InstallFailed", "“%1”安装失败。").replace(QStringLiteral("%1"), name);
        // The finished title, with the name already put in for %1, is stored, and the same string
        // is compared with the first row below. The row thus has to show it unchanged, and the
        // clipping check then proves that it also fits.
        KXPurchasedContent::saveLocalNotification(window->account(), name,
                                                  WindowTour::translated("StoreFailed", "失败"),
                                                  QStringLiteral("error"), QDateTime::currentMSecsSinceEpoch(), title,
                                                  QStringLiteral("plugin"));
        window->toolbarRight()->notificationButton()->click();
        KXNotificationWidget *centre = window->notificationCentre();
        QTRY_VERIFY(centre->isVisible());
        QVERIFY(KXTest::settle());
        QCOMPARE(centre->rows().first()->titleLabel().text(), title);
        clipped = ClippedText::inWindow(centre);
        QVERIFY2(clipped.isEmpty(), qPrintable(QStringLiteral("notification centre\n") + report(clipped)));
    }

    // The settings dialog at its smallest, every tab.
    void settingsFit_data() { addLanguageRows(); }
    void settingsFit()
    {
        QFETCH(QString, language);
        Assembled::prepare(language);
        Assembled::addKeypads(QStringLiteral("Xamon49E:FIT00002"));
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("FIT00002")));
        KXSetting *dialog = SettingsDialog::open(window);
        QVERIFY(dialog);
        // expandedTo takes the larger value in each direction. With a hint of 700 x 500 and a set
        // minimum of 640 x 560 the dialog becomes 700 x 560, the smallest size that respects both
        // limits.
        dialog->resize(dialog->minimumSizeHint().expandedTo(dialog->minimumSize()));
        for (const char *tab :
             {"General", "ScreenSettingButton", "Device", "Scene", "Plugins", "DeviceAddress", "Style"}) {
            // A tab that cannot be shown is skipped and not counted as a failure, so the list may
            // name tabs that this setup does not offer.
            if (!SettingsDialog::showTab(dialog, QString::fromLatin1(tab)))
                continue;
            QVERIFY(KXTest::settle());
            const QStringList clipped = ClippedText::inWindow(dialog);
            QVERIFY2(clipped.isEmpty(), qPrintable(QString::fromLatin1(tab) + QLatin1Char('\n') + report(clipped)));
        }
    }

    // The OBS Studio connection window at its smallest.
    void obsConnectionFits_data() { addLanguageRows(); }
    void obsConnectionFits()
    {
        QFETCH(QString, language);
        Assembled::prepare(language);
        Assembled::Window window;
        OBSPropertyInspector *obs = window->obsInspector();
        QVERIFY(obs);
        obs->showConnectInformation();
        QWidget *connection = obs->connectionWindow();
        QVERIFY(KXTest::waitForExposed(connection));
        // The window is measured only once it is exposed. The smallest size is the larger of the
        // layout's minimum and any minimum set on the window, taken per direction.
        const QSize smallest = connection->minimumSizeHint().expandedTo(connection->minimumSize());
        connection->resize(smallest);
        QVERIFY(KXTest::waitForSize(connection, smallest));
        const QStringList clipped = ClippedText::inWindow(connection);
        QVERIFY2(clipped.isEmpty(), qPrintable(report(clipped)));
        // Contrast is checked apart from clipping: a text can have all the room it needs and still
        // be too close to its background to be read.
        const QStringList faint = LowContrast::inWindow(connection);
        QVERIFY2(faint.isEmpty(), qPrintable(report(faint)));
        connection->close();
    }

    // The windows the top bar, the settings and the tray open, at their smallest: the icon
    // library, Discover, the update window, the AI tool server's window, and every step of the
    // connection wizard.
    void otherWindowsFit_data() { addLanguageRows(); }
    void otherWindowsFit()
    {
        QFETCH(QString, language);
        Assembled::prepare(language);
        Assembled::Window window;
        QStringList faint;
        // Whole texts, and (gathered in `faint`, led by `where`) legible ones.
        const auto atSmallest = [&faint](QWidget *shown, const QString &where) {
            const QSize smallest = shown->minimumSizeHint().expandedTo(shown->minimumSize());
            shown->resize(smallest);
            if (!KXTest::waitForSize(shown, smallest))
                faint << where + QStringLiteral(": not shown at %1 x %2").arg(smallest.width()).arg(smallest.height());
            faint << WindowTour::unreadable(where, LowContrast::inWindow(shown));
            return ClippedText::inWindow(shown);
        };

        // Each window is fetched after the click that opens it, measured, and closed before the
        // next one is opened.
        window->findChild<QPushButton *>(QStringLiteral("iconLibraryOpener"))->click();
        QVERIFY(window->iconLibraryWindow());
        QStringList clipped = atSmallest(window->iconLibraryWindow(), QStringLiteral("icon library"));
        QVERIFY2(clipped.isEmpty(), qPrintable(report(clipped)));
        window->iconLibraryWindow()->close();

        window->findChild<QPushButton *>(QStringLiteral("navigationButton"))->click();
        QVERIFY(window->navigationWindow());
        clipped = atSmallest(window->navigationWindow(), QStringLiteral("Discover"));
        QVERIFY2(clipped.isEmpty(), qPrintable(report(clipped)));
        window->navigationWindow()->close();

        KXSetting *dialog = SettingsDialog::open(window);
        QVERIFY(dialog && SettingsDialog::showTab(dialog, QStringLiteral("General")));
        QPushButton *check = nullptr;
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            // The button is recognised by the first five characters of its translated caption, so
            // the rest of the caption may vary. With the fallback text those five are the four
            // Chinese characters and the first dot.
            if (button->isVisible()
                && button->text().startsWith(
                    LanguageUtilities::instance()
                        ->getTranslation(QStringLiteral("CheckForUpdates"), QStringLiteral("检查更新..."))
                        .left(5)))
                check = button;
        }
        QVERIFY(check);
        check->click();
        // The updater is asked for after the click and then waited for, since it need not be
        // visible as soon as the click returns.
        Updater *updates = window->updater();
        QVERIFY(updates && KXTest::waitFor([&] { return updates->isVisible(); }));
        clipped = atSmallest(updates, QStringLiteral("updates"));
        QVERIFY2(clipped.isEmpty(), qPrintable(report(clipped)));
        updates->close();
        dialog->close();

        // The AI tool server's window, its token hidden and shown.
        QWidget *server = WindowTour::openAiToolServer(window.get());
        QVERIFY(server);
        clipped = atSmallest(server, QStringLiteral("AI tool server"));
        QPushButton *show = nullptr;
        // The button that shows the token is recognised by being checkable. If the window had
        // several such buttons the last one would be taken, so a second toggle added there needs a
        // more exact search here.
        for (QPushButton *button : server->findChildren<QPushButton *>()) {
            if (button->isCheckable())
                show = button;
        }
        QVERIFY(show);
        show->click();
        // Findings from both states of the token are gathered in one list, and the window is
        // closed before the list is checked, so a failure does not leave it open.
        clipped << ClippedText::inWindow(server);
        server->close();
        QVERIFY2(clipped.isEmpty(), qPrintable(report(clipped)));

        KXConnectHelpTipsWidget *wizard = KXConnectHelpTipsWidget::instance();
        wizard->showWidget();
        // Walks the wizard by pressing whatever button leads on. The limit of eight steps keeps a
        // wizard that circles back from running forever; the loop also ends when the wizard hides
        // itself or offers none of the three buttons.
        for (int step = 0; step < 8 && wizard->isVisible(); ++step) {
            clipped = atSmallest(wizard, QStringLiteral("connection wizard step %1").arg(step));
            QVERIFY2(clipped.isEmpty(), qPrintable(QStringLiteral("step %1\n").arg(step) + report(clipped)));
            QPushButton *next = nullptr;
            // The last visible button in this order wins. If "Enter" and "DetectionDevice" were
            // both showing, "DetectionDevice" would be pressed, so the order of the keys decides
            // the path through the wizard.
            for (const char *key : {"Enter", "ProblemUnresolved", "DetectionDevice"}) {
                if (wizard->button(QString::fromLatin1(key))->isVisible())
                    next = wizard->button(QString::fromLatin1(key));
            }
            if (!next)
                break;
            next->click();
        }
        wizard->closeWidget();
        // Contrast findings and missed sizes from every window above are reported here together,
        // each led by the name of its window.
        QVERIFY2(faint.isEmpty(), qPrintable(report(faint)));
    }

    // The screensaver upload window of a keypad with a screensaver mode, opened from the
    // replica's "edit screensaver" button.
    void screensaverWindowFits_data() { addLanguageRows(); }
    void screensaverWindowFits()
    {
        QFETCH(QString, language);
        Assembled::prepare(language);
        Assembled::addKeypads(QStringLiteral("Jobram72E:FIT00003"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = atWorkingSize(window, QStringLiteral("Jobram72E"), QStringLiteral("FIT00003"));
        QVERIFY(view);
        QRadioButton *saverMode = radioSaying(view, WindowTour::translated("ScreensaverMode", "屏保模式"));
        QVERIFY(saverMode);
        // The click goes six pixels from the left edge at half the height, on the round indicator.
        // A radio button reacts only over its indicator and label, so a click in the middle of a
        // button stretched wider than its text could do nothing.
        QTest::mouseClick(saverMode, Qt::LeftButton, Qt::NoModifier, QPoint(6, saverMode->height() / 2));
        QPushButton *edit = nullptr;
        // QTRY_VERIFY evaluates its expression again on each try, so the whole search is repeated
        // until the button appears. The lambda leaves the button it found in the variable outside,
        // for the click below.
        QTRY_VERIFY([&] {
            for (QPushButton *button : view->findChildren<QPushButton *>()) {
                if (button->isVisible() && button->text() == WindowTour::translated("EditScreensaver", "编辑屏保"))
                    edit = button;
            }
            return edit != nullptr;
        }());
        QTest::mouseClick(edit, Qt::LeftButton);
        DeviceMediaUploadWindow *upload = nullptr;
        // The upload window is looked for among the application's top-level widgets and by its
        // type, and the search is repeated until one is visible.
        QTRY_VERIFY([&] {
            for (QWidget *shown : QApplication::topLevelWidgets()) {
                if (auto *candidate = qobject_cast<DeviceMediaUploadWindow *>(shown);
                    candidate && candidate->isVisible())
                    upload = candidate;
            }
            return upload != nullptr;
        }());
        QVERIFY(KXTest::waitForExposed(upload));
        const QStringList clipped = ClippedText::inWindow(upload);
        // The texts are read first, then the window is closed, and only then is the result
        // checked, so that a failed check does not leave the window open.
        upload->close();
        QVERIFY2(clipped.isEmpty(), qPrintable(report(clipped)));
    }

    // A key given the Text action from the action list: its form (the character count under the
    // text among it), the title-style pop-up, and the picture well's menu with its
    // screenshot-settings submenu, each opened as a user opens it.
    void keyEditingFits_data() { addLanguageRows(); }
    void keyEditingFits()
    {
        QFETCH(QString, language);
        Assembled::prepare(language);
        Assembled::addKeypads(QStringLiteral("Xamon49E:FIT00004"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = atWorkingSize(window, QStringLiteral("Xamon49E"), QStringLiteral("FIT00004"));
        QVERIFY(view);
        KXActionCanvasLabel *key = Assembled::keyAt(view, 0, 0);
        QVERIFY(key);
        // The key has to be selected before the double click, because the action from the list
        // goes to the selected key.
        Assembled::selectKey(key);
        KXActionTreeWidget *list = window->actionCatalogue();
        QTreeWidgetItem *text = actionRow(list, QStringLiteral("com.brenwick.kexora.system.text"));
        QVERIFY(text);
        // The order matters: a row in a collapsed group has no visual rectangle, and one scrolled
        // out of view has a rectangle outside the viewport. The group is opened, the row scrolled
        // into view, and only then is its centre taken. That rectangle is in viewport coordinates,
        // so the click goes to the viewport and not to the tree.
        text->parent()->setExpanded(true);
        list->scrollToItem(text);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(text).center());
        KXPropertyInspectorWidget *inspector = window->propertyInspector();
        QTRY_VERIFY([&] {
            auto *form = inspector->findChild<KXTextForm *>();
            return form && form->isVisible();
        }());
        QVERIFY(KXTest::settle());
        QStringList clipped = ClippedText::inWindow(window.get());
        QVERIFY2(clipped.isEmpty(), qPrintable(report(clipped)));
        // The form fits the panel as it opens: its counter and its choices show whole without
        // scrolling.
        auto *form = inspector->findChild<KXTextForm *>();
        // Only the counter and the check boxes are held to this. Hidden parts are left out first,
        // because cutOff would report them as cut off entirely.
        for (QWidget *part : form->findChildren<QWidget *>()) {
            if (part->isVisible() && (part == form->counter() || qobject_cast<QCheckBox *>(part)))
                QVERIFY2(cutOff(part).isEmpty(), qPrintable(cutOff(part)));
        }

        QVERIFY(inspector->titleStyleButton()->isVisible());
        QTest::mouseClick(inspector->titleStyleButton(), Qt::LeftButton);
        FontStyleWidget *style = inspector->titleStylePopup();
        QVERIFY(KXTest::waitForExposed(style));
        clipped = ClippedText::inWindow(style);
        style->hide();
        QVERIFY2(clipped.isEmpty(), qPrintable(QStringLiteral("title style\n") + report(clipped)));

        KXActionPropertyInspectorLabel *well = nullptr;
        for (auto *candidate : inspector->findChildren<KXActionPropertyInspectorLabel *>()) {
            if (candidate->isVisible())
                well = candidate;
        }
        QVERIFY(well);
        int menus = 0;
        // The list is known to be empty at this point, since the check above has just passed, so
        // whatever it holds afterwards comes from the picture menu.
        UiPrompts::setResponder([&](const UiPrompts::Request &request) {
            if (request.kind == UiPrompts::Kind::Menu && request.menu) {
                ++menus;
                clipped << ClippedText::inMenu(request.menu, QStringLiteral("picture menu"));
            }
            return UiPrompts::Answer::dismiss();
        });
        QTest::mouseClick(well, Qt::RightButton);
        // Cleared before the checks and not after them: a failing check returns from the test at
        // once, and the responder would be left holding references to its locals.
        UiPrompts::setResponder({});
        // Exactly one menu must have been read. Without this count, a right click that opened
        // nothing would leave the list empty and look like a pass.
        QCOMPARE(menus, 1);
        QVERIFY2(clipped.isEmpty(), qPrintable(report(clipped)));
    }

    // The replicas keep inside the middle column, and the picture well of a knob screen shows
    // whole.
    void keypadPartsFit_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("model");
        for (const char *language : {"en", "zh_CN"}) {
            for (const char *model : {"Kvokve674", "Golval80EPro"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(language, model))) << language << model;
        }
    }
    void keypadPartsFit()
    {
        QFETCH(QString, language);
        QFETCH(QString, model);
        Assembled::prepare(language);
        Assembled::addKeypads(model + QStringLiteral(":FIT00005"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = atWorkingSize(window, model, QStringLiteral("FIT00005"));
        QVERIFY(view);
        // The face a model shows comes with its view; it is placed once it is shown.
        const auto facesShown = [view] {
            // Counts only the faces visible now. It is called anew on each try of the wait below,
            // so faces created later are counted as well.
            int shown = 0;
            for (auto *face : view->findChildren<KXDeviceBackGroundDisplayWidget *>())
                shown += face->isVisible() ? 1 : 0;
            return shown;
        };
        // The wait is skipped for Golval80EPro, which is not required to show a face here. Any
        // face it does show is still measured in the loop below.
        if (model != QLatin1String("Golval80EPro"))
            QTRY_VERIFY(facesShown() > 0);
        QVERIFY(KXTest::settle());
        QWidget *left = window->profilePanel();
        QWidget *right = window->actionCatalogue();
        // Both edges are in window coordinates. The left one is the first column after the profile
        // panel and the right one is the first column of the action list. With a panel 300 wide at
        // x = 0 and the list starting at 900, a face may cover columns 300 to 899.
        const int leftEdge = left->mapTo(window.get(), QPoint(left->width(), 0)).x();
        const int rightEdge = right->mapTo(window.get(), QPoint(0, 0)).x();
        int faces = 0;
        for (auto *face : view->findChildren<KXDeviceBackGroundDisplayWidget *>()) {
            if (!face->isVisible())
                continue;
            ++faces;
            const QRect placed(face->mapTo(window.get(), QPoint(0, 0)), face->size());
            QVERIFY2(placed.left() >= leftEdge && placed.right() < rightEdge,
                     qPrintable(QStringLiteral("%1..%2 in a column of %3..%4")
                                    .arg(placed.left())
                                    .arg(placed.right())
                                    .arg(leftEdge)
                                    .arg(rightEdge)));
        }
        // For the other model the test ends here, once at least one face has really been measured.
        // The knob screen part below concerns Golval80EPro alone.
        if (model != QLatin1String("Golval80EPro")) {
            QVERIFY(faces > 0);
            return;
        }

        KXPropertyInspectorWidget *inspector = window->propertyInspector();
        // Answers with an empty text when the picture well shows whole, and otherwise with the
        // reason, including the cases where the inspector never took the cell or shows no well.
        // Waiting for the edited cell makes sure that the well measured belongs to this cell and
        // not to an earlier one.
        const auto wellOf = [&](KXActionCanvasLabel *cell) -> QString {
            Assembled::selectKey(cell);
            if (!KXTest::waitFor([&] { return inspector->editedCell() == cell; }) || !KXTest::settle())
                return QStringLiteral("the inspector did not take the cell");
            for (auto *well : inspector->findChildren<KXActionPropertyInspectorLabel *>()) {
                if (well->isVisible())
                    return cutOff(well);
            }
            return QStringLiteral("no picture well shown");
        };
        // Picks a visible cell that already has an action and belongs to a knob. Null means that
        // there is none yet, which the QTRY below uses to wait for the view to fill.
        const auto firstShown = [&]() -> KXActionCanvasLabel * {
            for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
                if (cell->isVisible() && !cell->record().getActionUUID().isEmpty()
                    && cell->record().getController() == QLatin1String("Knob"))
                    return cell;
            }
            return nullptr;
        };
        QTRY_VERIFY(firstShown());
        const QString cut = wellOf(firstShown());
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("knob screen: ") + cut));
    }

    // A touch-strip item chosen for editing: its form (a website's address and how it opens, the
    // item's width and look) is taller than the panel and scrolls, and every field still shows
    // its whole width beside the scroll bar.
    void stripItemFormFits_data() { addLanguageRows(); }
    void stripItemFormFits()
    {
        QFETCH(QString, language);
        Assembled::prepare(language);
        const QString model = QStringLiteral("Golval80EPro");
        const QString serial = QStringLiteral("FIT00007");
        // The profile, with one website item on its strip, is installed and the strip mode
        // switched on before the keypad is announced, so the view finds both when it is built.
        const QJsonObject strip = AssembledPlugins::stripRecord(
            QJsonArray{AssembledPlugins::websiteAction(QStringLiteral("d1d1d1d1-0000-4000-8000-0000000000f1"),
                                                       QStringLiteral("https://example.org/fit"))});
        AssembledPlugins::installProfile(model, serial, {{QStringLiteral("touchbar"), strip}});
        Utilities::setTouchBarMode(model, serial, true);
        Assembled::addKeypads(model + QLatin1Char(':') + serial);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = atWorkingSize(window, model, serial);
        QVERIFY(view);
        KXActionTouchBarWidget *row = view->getTouchBarWidget();
        QVERIFY(row);
        // Exactly one item is expected because the stored record has exactly one. This also shows
        // that the installed profile was the one loaded before its item is chosen.
        QTRY_VERIFY(row->isVisible() && row->getListLable().size() == 1);
        KXActionCanvasLabel *chosen = row->getListLable().first();
        Assembled::selectKey(chosen);
        QTRY_COMPARE(window->propertyInspector()->editedCell(), chosen);
        QVERIFY(KXTest::settle());
        const QStringList clipped = ClippedText::inWindow(window.get());
        QVERIFY2(clipped.isEmpty(), qPrintable(report(clipped)));
    }

    // A Mequal71 keypad in its three display modes: its keys clear of the page bar, or its key-cap
    // picture alone in their place with the style strip under it; the line that says how to
    // reach the other modes whole.
    void keycapModesFit_data() { addLanguageRows(); }
    void keycapModesFit()
    {
        QFETCH(QString, language);
        Assembled::prepare(language);
        const QString serial = QStringLiteral("FIT00009");
        Assembled::addKeypads(QStringLiteral("dustuvMequal71E:") + serial);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = atWorkingSize(window, QStringLiteral("dustuvMequal71E"), serial);
        QVERIFY(view);
        // Brings widgets with different parents into window coordinates, so that their edges can
        // be compared. The position is computed on each call, so it stays right after the layout
        // changes.
        const auto placed = [&window](QWidget *widget) {
            return QRect(widget->mapTo(window.get(), QPoint(0, 0)), widget->size());
        };
        QWidget *pages = view->getPageBar();
        QVERIFY(pages && pages->isVisible());
        int bottom = 0;
        // Takes the lowest edge over all the cells instead of trusting the last one in the list,
        // so the check does not depend on the order of the cells.
        for (KXActionCanvasLabel *cell : view->getGridCells())
            bottom = qMax(bottom, placed(cell).bottom());
        // bottom() is the last row inside the cell. Keys ending at 500 and a bar starting at 508
        // just pass, with seven free rows of pixels between them.
        QVERIFY2(placed(pages).top() - bottom >= 8,
                 qPrintable(QStringLiteral("bottom row ends at %1, the page bar starts at %2")
                                .arg(bottom)
                                .arg(placed(pages).top())));
        QStringList clipped = ClippedText::inWindow(window.get());
        QVERIFY2(clipped.isEmpty(), qPrintable(report(clipped)));

        // The same number is sent to the keypad as the key code and expected back as the view's
        // display mode. The second mode is entered straight from the first, without going back to
        // the keys in between.
        for (int mode : {187, 204}) {
            QVERIFY(Assembled::control({{"cmd", "key"}, {"serial", serial}, {"code", mode}, {"value", 255}}));
            // Up to 30 seconds are allowed instead of the five that QTRY_COMPARE waits by default.
            // The picture is fetched only after the mode has changed.
            QTRY_COMPARE_WITH_TIMEOUT(view->getDisplayMode(), mode, 30000);
            QLabel *picture = view->getKeypadPicture();
            QTRY_VERIFY(picture && picture->isVisible());
            for (KXActionCanvasLabel *cell : view->getGridCells())
                QVERIFY2(!cell->isVisible(), qPrintable(QStringLiteral("a key shows in mode %1").arg(mode)));
            QVERIFY(!pages->isVisible());
            auto *strip = view->findChild<KXSKinTransferWidget *>();
            QVERIFY(strip && strip->isVisible());
            QTRY_VERIFY(placed(strip->slotComboBox()).top() > placed(picture).bottom());
            // The list is assigned inside the condition, so each try reads the window afresh and a
            // failure message shows the last reading, not an old one.
            QTRY_VERIFY2((clipped = ClippedText::inWindow(window.get())).isEmpty(),
                         qPrintable(QString::number(mode) + QLatin1Char('\n') + report(clipped)));
        }
    }

    // A scene named as an imported copy, bound to no application, is named on one line in the
    // settings' scene list: its row has the room.
    void sceneNamesKeepToOneLine_data() { addLanguageRows(); }
    void sceneNamesKeepToOneLine()
    {
        QFETCH(QString, language);
        Assembled::prepare(language);
        const QString name = QStringLiteral("Music Console") + WindowTour::translated("ACopyOf", " 的副本");
        // The profile is installed under the long name before the window starts. The list is later
        // searched for the same string, so the suffix has to come from the translation in use.
        AssembledPlugins::installProfile(QStringLiteral("Xamon49E"), QStringLiteral("FIT00009"), QJsonObject(),
                                         {{QStringLiteral("Name"), name}});
        Assembled::addKeypads(QStringLiteral("Xamon49E:FIT00009"));
        Assembled::Window window;
        QVERIFY(atWorkingSize(window, QStringLiteral("Xamon49E"), QStringLiteral("FIT00009")));
        KXSetting *dialog = SettingsDialog::open(window);
        QVERIFY(dialog && SettingsDialog::showTab(dialog, QStringLiteral("Scene")));
        auto *scenes = dialog->profileEditor()->findChild<QListWidget *>(QStringLiteral("profileListWidget"));
        QVERIFY(scenes);
        QListWidgetItem *copy = nullptr;
        QTRY_VERIFY([&] {
            for (int i = 0; i < scenes->count(); ++i) {
                // The item is matched by the name stored in its data, not by what is painted, so
                // it is found even when the shown name wraps or is shortened.
                if (scenes->item(i)->data(KXProfileListWidget::NameRole).toString() == name)
                    copy = scenes->item(i);
            }
            return copy != nullptr;
        }());
        // Confirms the starting condition: a scene bound to no application.
        QVERIFY(copy->data(KXProfileListWidget::FirstApplicationRole).toString().isEmpty());
        // The name's ink, right of the row's icon: one line high.
        const QImage picture = scenes->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect row = scenes->visualItemRect(copy);
        // The row's background colour is sampled two pixels in from its top right corner, where
        // neither icon nor name is expected. The item's rectangle and the grabbed picture both use
        // viewport coordinates, so positions carry over directly.
        const QRgb face = picture.pixel(row.right() - 2, row.top() + 2);
        int top = -1;
        int bottom = -1;
        for (int y = row.top(); y <= row.bottom(); ++y) {
            // The first 40 columns hold the icon and are skipped. A pixel counts as ink when its
            // grey value differs from the background by more than 80 of 255, which leaves out
            // faint edges and shading.
            for (int x = row.left() + 40; x < row.right(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                if (qAbs(qGray(pixel) - qGray(face)) > 80) {
                    // The first row with ink sets the top once, and each later one moves the
                    // bottom down. Ink in rows 12 to 26 gives a height of 26 - 12 + 1 = 15. One
                    // such pixel settles a row, so the scan goes on to the next.
                    if (top < 0)
                        top = y;
                    bottom = y;
                    break;
                }
            }
        }
        // Needed before the height check: with no ink at all both values stay at -1, the height
        // comes out as 1, and an empty row would pass as a name on one line.
        QVERIFY2(top >= 0, "the name shows no ink");
        QVERIFY2(bottom - top + 1 <= scenes->fontMetrics().height(),
                 qPrintable(QStringLiteral("the name is %1 px high in a %2 px line")
                                .arg(bottom - top + 1)
                                .arg(scenes->fontMetrics().height())));
        dialog->close();
    }

    // The choice menus of the window (a hotkey key's form among them) and of every settings tab,
    // opened as a user opens them: every entry and submenu arrow readable whole.
    void choiceMenusFit_data() { addLanguageRows(); }
    void choiceMenusFit()
    {
        QFETCH(QString, language);
        Assembled::prepare(language);
        Assembled::addKeypads(QStringLiteral("Xamon49E:FIT00008"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = atWorkingSize(window, QStringLiteral("Xamon49E"), QStringLiteral("FIT00008"));
        QVERIFY(view);
        // A hotkey action is put on the first key, so that the choice buttons of its form are in
        // the window when the menus are collected.
        Assembled::selectKey(Assembled::keyAt(view, 0, 0));
        KXActionTreeWidget *list = window->actionCatalogue();
        QTreeWidgetItem *hotkey = actionRow(list, QStringLiteral("com.brenwick.kexora.system.hotkey"));
        QVERIFY(hotkey);
        hotkey->parent()->setExpanded(true);
        list->scrollToItem(hotkey);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(hotkey).center());
        QTRY_VERIFY(window->propertyInspector()->editedCell() != nullptr);
        QVERIFY(KXTest::settle());
        int menus = 0;
        QStringList clipped = choiceMenusClipped(window.get(), QStringLiteral("window"), &menus);
        // At least two menus must have opened. If the buttons were no longer recognised, the list
        // of clipped entries would stay empty and the test would pass without having read
        // anything.
        QVERIFY(menus >= 2);

        KXSetting *dialog = SettingsDialog::open(window);
        QVERIFY(dialog);
        for (const char *tab :
             {"General", "ScreenSettingButton", "Device", "Scene", "Plugins", "DeviceAddress", "Style"}) {
            if (!SettingsDialog::showTab(dialog, QString::fromLatin1(tab)))
                continue;
            QVERIFY(KXTest::settle());
            // Findings of all the tabs are added to those of the main window, each labelled with
            // its tab, and are checked once after the dialog has closed. The buttons are searched
            // again for each tab, because only those visible at the time are clicked.
            clipped << choiceMenusClipped(dialog, QStringLiteral("settings ") + QString::fromLatin1(tab), &menus);
        }
        dialog->close();
        QVERIFY2(clipped.isEmpty(), qPrintable(report(clipped)));
    }
};

KX_TEST(TestLayoutFit)
#include "tst_layoutfit.moc"
