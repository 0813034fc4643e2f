#include "clippedtext.h"
#include "keysupport.h"
#include "lowcontrast.h"
#include "settingssupport.h"

#include "account/kxuserbutton.h"
#include "app/kxdebugger.h"
#include "app/kxnotificationwidget.h"
#include "app/kxsystemtrayicon.h"
#include "app/kxtoolbarwidget.h"
#include "background/kxbackgroundlibrary.h"
#include "background/kxriqualbackgroundstyle.h"
#include "common/kxbaseselectbutton.h"
#include "common/uiprompts.h"
#include "device/kxdevicebackgrounddisplaywidget.h"
#include "devicemodel/cataloguemodels.h"
#include "images/kxiconlibrary.h"
#include "profileui/draggablebutton.h"
#include "profileui/kxdeviceprofilemanagewidget.h"
#include "profileui/kxpages.h"
#include "profileui/kxprofileeditor.h"
#include "settings/kxsetting.h"
#include "streaming/obspropertyinspector.h"
#include "update/kxconnecthelptipswidget.h"
#include "update/updater.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QPointer>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTextEdit>

// Every window fits 1200 x 800 and shows its texts whole and legible against their own
// background, in English and in Chinese (the two languages with real texts, and the longest and
// the widest of them).
namespace {

void addLanguageRows()
{
    QTest::addColumn<QString>("language");
    for (const char *language : {"en", "zh_CN"})
        QTest::newRow(language) << QString::fromLatin1(language);
}

QString report(const QStringList &clipped)
{
    return clipped.join(QLatin1Char('\n'));
}

// The texts of a window that stand too close to their background, each line led by `where`.
QStringList unreadable(const QString &where, const QStringList &found)
{
    QStringList lines;
    for (const QString &line : found)
        lines << where + QStringLiteral(": ") + line;
    return lines;
}

// While it lives, every menu the window runs is measured as it would open and then dismissed
// (or answered with `choose`, an entry's text).
struct MenuReader
{
    MenuReader()
    {
        UiPrompts::setResponder([this](const UiPrompts::Request &request) {
            if (request.kind != UiPrompts::Kind::Menu || !request.menu)
                return UiPrompts::Answer::dismiss();
            ++menus;
            faults << unreadable(QStringLiteral("menu of ") + where, LowContrast::inMenu(request.menu));
            return choose.isEmpty() ? UiPrompts::Answer::dismiss() : UiPrompts::Answer::choose(choose);
        });
    }
    ~MenuReader() { UiPrompts::setResponder({}); }
    QString where;
    QString choose;
    QStringList faults;
    int menus = 0;
};

QString translated(const char *key, const char *fallback)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString::fromUtf8(fallback));
}

// Opens the menu of every choice button the window shows (its text says the current choice, a
// click lists the others); the reader measures each menu. Returns how many opened.
int openChoiceMenus(QWidget *window, MenuReader &menus, const QString &where)
{
    QList<QPointer<QPushButton>> buttons;
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (!button->isWindow() && button->isVisibleTo(window) && button->isEnabled()
            && QByteArray(button->metaObject()->className()).endsWith("SelectButton"))
            buttons << button;
    }
    const int before = menus.menus;
    for (const QPointer<QPushButton> &button : std::as_const(buttons)) {
        if (!button || !button->isVisibleTo(window))
            continue;
        menus.where = where + QLatin1Char(' ') + QString::fromLatin1(button->metaObject()->className());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    return menus.menus - before;
}

// The list of every drop-down the window shows, opened in turn.
QStringList dropDownsUnreadable(QWidget *window, const QString &where)
{
    QStringList faults;
    for (QComboBox *box : window->findChildren<QComboBox *>()) {
        if (!box->isVisibleTo(window) || !box->isEnabled() || box->count() == 0)
            continue;
        box->showPopup();
        QWidget *popup = box->view()->window();
        if (QTest::qWaitForWindowExposed(popup))
            faults << unreadable(where + QLatin1Char(' ') + box->objectName() + QStringLiteral(" list"), LowContrast::inWindow(popup));
        else
            faults << where + QStringLiteral(": the list of %1 did not open").arg(box->objectName());
        box->hidePopup();
    }
    return faults;
}

// The push buttons the view shows now.
QList<QPushButton *> shownButtons(QWidget *view)
{
    QList<QPushButton *> shown;
    for (QPushButton *button : view->findChildren<QPushButton *>()) {
        if (button->isVisible())
            shown << button;
    }
    return shown;
}

// The settings dialog's every tab with its choice menus and drop-down lists (the Scene tab's
// import and export menus among them), and a scene's menu.
QStringList settingsUnreadable(KXSetting *dialog, MenuReader &menus)
{
    QStringList faults;
    for (const char *tab : {"General", "ScreenSettingButton", "Device", "Scene", "Plugins", "DeviceAddress", "Style",
                            "KeyCap Skin"}) {
        if (!SettingsDialog::showTab(dialog, QString::fromLatin1(tab)))
            continue;
        QTest::qWait(100);
        const QString where = QStringLiteral("settings ") + QString::fromLatin1(tab);
        if (qstrcmp(tab, "Scene") == 0 && dialog->profileEditor()) {
            // A scene chosen, so that its menu and the export menu have something to act on.
            auto *scenes = dialog->profileEditor()->findChild<QAbstractItemView *>(QStringLiteral("profileListWidget"));
            if (scenes && scenes->model() && scenes->model()->rowCount() > 0) {
                const QRect row = scenes->visualRect(scenes->model()->index(0, 0));
                QTest::mouseClick(scenes->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
                menus.where = QStringLiteral("a scene");
                const int before = menus.menus;
                QTest::mouseClick(scenes->viewport(), Qt::RightButton, Qt::NoModifier, row.center());
                if (menus.menus == before)
                    faults << QStringLiteral("a scene's menu did not open");
            } else {
                faults << QStringLiteral("the Scene tab lists no scene");
            }
            for (const char *name : {"importComboBox", "exportComboBox"}) {
                auto *menu = dialog->profileEditor()->findChild<QComboBox *>(QString::fromLatin1(name));
                if (!menu || !menu->isEnabled())
                    faults << QStringLiteral("the Scene tab offers no %1").arg(QString::fromLatin1(name));
            }
        }
        faults << unreadable(where, LowContrast::inWindow(dialog));
        openChoiceMenus(dialog, menus, where);
        faults << dropDownsUnreadable(dialog, where);
    }
    return faults;
}

} // namespace

class TestLayoutFit : public QObject
{
    Q_OBJECT

private slots:
    // The main window at 1200 x 800, for a key model and the touch-strip model, a key chosen
    // for editing.
    void mainWindowFits_data()
    {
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
        KXDeviceDisplayWidget *view = window.waitForKeypad(model, QStringLiteral("FIT00001"));
        QVERIFY(view);
        QVERIFY2(window->minimumSizeHint().width() <= 1200 && window->minimumSizeHint().height() <= 800,
                 qPrintable(QStringLiteral("%1 x %2").arg(window->minimumSizeHint().width()).arg(window->minimumSizeHint().height())));
        window->resize(1200, 800);
        QTest::qWait(200);
        QStringList clipped = ClippedText::inWindow(window.get());
        QVERIFY2(clipped.isEmpty(), qPrintable(report(clipped)));

        // The device chooser's name keeps clear of its chevron.
        auto *chooser = window->profilePanel()->findChild<KXBaseSelectButton *>(QStringLiteral("deviceSelectButton"));
        QVERIFY(chooser);
        QStyleOptionButton option;
        option.initFrom(chooser);
        option.text = chooser->text();
        const QRect room = chooser->style()->subElementRect(QStyle::SE_PushButtonContents, &option, chooser);
        QVERIFY2(room.right() <= chooser->width() - 24, qPrintable(QString::number(room.right())));

        // A key chosen for editing: its form.
        KXActionCanvasLabel *key = view->getGridCells().first();
        QTest::mouseClick(key, Qt::LeftButton);
        QTest::qWait(200);
        clipped = ClippedText::inWindow(window.get());
        QVERIFY2(clipped.isEmpty(), qPrintable(report(clipped)));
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
        dialog->resize(dialog->minimumSizeHint().expandedTo(dialog->minimumSize()));
        for (const char *tab : {"General", "ScreenSettingButton", "Device", "Scene", "Plugins", "DeviceAddress", "Style"}) {
            if (!SettingsDialog::showTab(dialog, QString::fromLatin1(tab)))
                continue;
            QTest::qWait(100);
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
        QVERIFY(QTest::qWaitForWindowExposed(connection));
        connection->resize(connection->minimumSizeHint().expandedTo(connection->minimumSize()));
        QTest::qWait(100);
        const QStringList clipped = ClippedText::inWindow(connection);
        QVERIFY2(clipped.isEmpty(), qPrintable(report(clipped)));
        const QStringList faint = LowContrast::inWindow(connection);
        QVERIFY2(faint.isEmpty(), qPrintable(report(faint)));
        connection->close();
    }

    // The windows the top bar and the settings open, at their smallest: the icon library,
    // Discover, the update window, and every step of the connection wizard.
    void otherWindowsFit_data() { addLanguageRows(); }
    void otherWindowsFit()
    {
        QFETCH(QString, language);
        Assembled::prepare(language);
        Assembled::Window window;
        QStringList faint;
        const auto atSmallest = [&faint](QWidget *shown) {
            shown->resize(shown->minimumSizeHint().expandedTo(shown->minimumSize()));
            QTest::qWait(100);
            faint << unreadable(QString::fromLatin1(shown->metaObject()->className()), LowContrast::inWindow(shown));
            return ClippedText::inWindow(shown);
        };

        window->findChild<QPushButton *>(QStringLiteral("iconLibraryOpener"))->click();
        QVERIFY(window->iconLibraryWindow());
        QStringList clipped = atSmallest(window->iconLibraryWindow());
        QVERIFY2(clipped.isEmpty(), qPrintable(report(clipped)));
        window->iconLibraryWindow()->close();

        window->findChild<QPushButton *>(QStringLiteral("navigationButton"))->click();
        QVERIFY(window->navigationWindow());
        clipped = atSmallest(window->navigationWindow());
        QVERIFY2(clipped.isEmpty(), qPrintable(report(clipped)));
        window->navigationWindow()->close();

        KXSetting *dialog = SettingsDialog::open(window);
        QVERIFY(dialog && SettingsDialog::showTab(dialog, QStringLiteral("General")));
        QPushButton *check = nullptr;
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->isVisible() && button->text().startsWith(LanguageUtilities::instance()->getTranslation(
                                           QStringLiteral("CheckForUpdates"), QStringLiteral("检查更新...")).left(5)))
                check = button;
        }
        QVERIFY(check);
        check->click();
        Updater *updates = window->updater();
        QVERIFY(updates && QTest::qWaitFor([&] { return updates->isVisible(); }, 3000));
        clipped = atSmallest(updates);
        QVERIFY2(clipped.isEmpty(), qPrintable(report(clipped)));
        updates->close();
        dialog->close();

        KXConnectHelpTipsWidget *wizard = KXConnectHelpTipsWidget::instance();
        wizard->showWidget();
        for (int step = 0; step < 8 && wizard->isVisible(); ++step) {
            faint << QStringLiteral("step %1").arg(step);
            clipped = atSmallest(wizard);
            QVERIFY2(clipped.isEmpty(), qPrintable(QStringLiteral("step %1\n").arg(step) + report(clipped)));
            QPushButton *next = nullptr;
            for (const char *key : {"Enter", "ProblemUnresolved", "DetectionDevice"}) {
                if (wizard->button(QString::fromLatin1(key))->isVisible())
                    next = wizard->button(QString::fromLatin1(key));
            }
            if (!next)
                break;
            next->click();
        }
        wizard->closeWidget();
        // Only the step markers: every window and step read well.
        faint.erase(std::remove_if(faint.begin(), faint.end(),
                                   [](const QString &line) { return line.startsWith(QLatin1String("step ")); }),
                    faint.end());
        QVERIFY2(faint.isEmpty(), qPrintable(report(faint)));
    }

    // The main window of every model this edition's keypads show, with a key chosen for editing
    // and its menu, and the settings dialog's tabs and menus: every text stands clear of its
    // background.
    void windowsReadable_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("model");
        for (const char *language : {"en", "zh_CN"}) {
            for (const char *model : {"Xamon49E", "Golval80EPro", "Kvokve674", "Jobram72E", "Yiflan8ProUS", "dustuvMequal71E"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(language, model))) << language << model;
        }
    }
    void windowsReadable()
    {
        QFETCH(QString, language);
        QFETCH(QString, model);
        Assembled::prepare(language);
        Assembled::addKeypads(model + QStringLiteral(":READ0001"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(model, QStringLiteral("READ0001"));
        QVERIFY(view);
        window->resize(1200, 800);
        QTest::qWait(200);
        MenuReader menus;
        QStringList faults = unreadable(QStringLiteral("main window"), LowContrast::inWindow(window.get()));

        // The first keys chosen one by one, each with its form, the form's choice menus and the
        // key's own menu.
        const QList<KXActionCanvasLabel *> keys = view->getGridCells();
        for (int i = 0; i < qMin(4, int(keys.size())); ++i) {
            KXActionCanvasLabel *key = keys.at(i);
            if (!key->isVisible())
                continue;
            Assembled::selectKey(key);
            QTest::qWait(200);
            const QString where = QStringLiteral("key %1").arg(i + 1);
            faults << unreadable(where, LowContrast::inWindow(window.get()));
            openChoiceMenus(window.get(), menus, where);
            faults << dropDownsUnreadable(window.get(), where);
            menus.where = where;
            const int before = menus.menus;
            QTest::mouseClick(key, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
            if (menus.menus == before)
                faults << where + QStringLiteral(": its menu did not open");
        }

        // Each mode of the keypad's view (screen, strip, key-cap and keyboard modes), chosen in turn.
        QList<QPointer<QRadioButton>> modes;
        for (QRadioButton *mode : view->findChildren<QRadioButton *>()) {
            if (mode->isVisible() && mode->isEnabled() && !mode->isChecked())
                modes << mode;
        }
        for (const QPointer<QRadioButton> &mode : std::as_const(modes)) {
            if (!mode || !mode->isVisible())
                continue;
            const QString where = QStringLiteral("mode ") + mode->text();
            const QList<QPushButton *> shownBefore = shownButtons(view);
            mode->click();
            QTest::qWait(200);
            faults << unreadable(where, LowContrast::inWindow(window.get()));
            openChoiceMenus(window.get(), menus, where);
            // The buttons the mode brought (its upload windows), each window read and closed.
            for (QPushButton *button : shownButtons(view)) {
                if (shownBefore.contains(button) || button->text().trimmed().isEmpty())
                    continue;
                const QList<QWidget *> windowsBefore = QApplication::topLevelWidgets();
                button->click();
                QTest::qWait(300);
                for (QWidget *opened : QApplication::topLevelWidgets()) {
                    if (windowsBefore.contains(opened) || !opened->isVisible() || qobject_cast<QMenu *>(opened))
                        continue;
                    faults << unreadable(where + QStringLiteral(", ") + button->text(), LowContrast::inWindow(opened));
                    opened->close();
                }
            }
        }

        // The key caps of a key-cap keypad: its style slots beside the replica.
        if (CatalogueModels::isMequal71Group(model)) {
            QVERIFY(Assembled::control({{"cmd", "key"}, {"serial", "READ0001"}, {"code", 204}, {"value", 255}}));
            QTRY_COMPARE(view->getDisplayMode(), 204);
            QTest::qWait(200);
            faults << unreadable(QStringLiteral("key caps"), LowContrast::inWindow(window.get()));
            faults << dropDownsUnreadable(window.get(), QStringLiteral("key caps"));
        }

        // A page's menu.
        if (auto *pages = view->findChild<KXPages *>(); pages && !pages->pageButtons().isEmpty()
                                                         && pages->pageButtons().first()->isVisible()) {
            DraggableButton *page = pages->pageButtons().first();
            menus.where = QStringLiteral("a page");
            const int before = menus.menus;
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), page->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(page, &event);
            if (menus.menus == before)
                faults << QStringLiteral("a page's menu did not open");
        }

        KXSetting *dialog = SettingsDialog::open(window);
        QVERIFY(dialog);
        faults << settingsUnreadable(dialog, menus);
        dialog->close();

        // The notification centre under the bell.
        QPushButton *bell = window->toolbarRight() ? window->toolbarRight()->notificationButton() : nullptr;
        QVERIFY(bell);
        QTest::mouseClick(bell, Qt::LeftButton);
        QWidget *centre = window->notificationCentre();
        QVERIFY(centre);
        QTRY_VERIFY(centre->isVisible());
        faults << unreadable(QStringLiteral("notification centre"), LowContrast::inWindow(centre->window()));

        // The tray's menu and the account button's menu.
        QVERIFY(window->systemTrayIcon() && window->systemTrayIcon()->contextMenu());
        faults << unreadable(QStringLiteral("tray menu"), LowContrast::inMenu(window->systemTrayIcon()->contextMenu()));
        if (auto *account = window->findChild<KXUserButton *>(); account && account->menu() && !account->menu()->isEmpty())
            faults << unreadable(QStringLiteral("account menu"), LowContrast::inMenu(account->menu()));

        // Whatever other window the roads above left open.
        for (QWidget *other : QApplication::topLevelWidgets()) {
            if (other != window.get() && other->isVisible() && !qobject_cast<QMenu *>(other)
                && !other->inherits("QSystemTrayIconSys"))
                faults << unreadable(QString::fromLatin1(other->metaObject()->className()), LowContrast::inWindow(other));
        }

        // The debug window, with a key press in it.
        window->debugger()->show();
        QVERIFY(Assembled::control({{"cmd", "press"}, {"serial", "READ0001"}, {"code", 1}}));
        QVERIFY(Assembled::control({{"cmd", "release"}, {"serial", "READ0001"}, {"code", 1}}));
        QVERIFY(QTest::qWaitFor([&] { return !window->debugger()->textView()->toPlainText().isEmpty(); }, 5000));
        faults << unreadable(QStringLiteral("debug window"), LowContrast::inWindow(window->debugger()));
        window->debugger()->hide();
        faults << menus.faults;
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }

    // The background menu of the 32-key keypad's frame, the background library and the
    // background editor it offers.
    void backgroundWindowsReadable_data() { addLanguageRows(); }
    void backgroundWindowsReadable()
    {
        QFETCH(QString, language);
        Assembled::prepare(language);
        Assembled::addKeypads(QStringLiteral("Kvokve674:READ0002"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Kvokve674"), QStringLiteral("READ0002"));
        QVERIFY(view);
        KXDeviceBackGroundDisplayWidget *frame = view->getBackGroundDisplayWidget();
        QVERIFY(frame);
        QTRY_VERIFY_WITH_TIMEOUT(frame->isVisible(), 10000);
        MenuReader menus;
        menus.where = QStringLiteral("the keypad's frame");
        menus.choose = translated("VideoBackgroundLibrary", "视频背景库");
        QTest::mouseClick(frame, Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
        QTRY_COMPARE_WITH_TIMEOUT(menus.menus, 1, 5000);
        KXBackgroundLibrary *library = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     for (QWidget *widget : QApplication::topLevelWidgets()) {
                                         if (auto *shown = qobject_cast<KXBackgroundLibrary *>(widget); shown && shown->isVisible())
                                             library = shown;
                                     }
                                     return library != nullptr;
                                 }()),
                                 5000);
        QVERIFY(QTest::qWaitForWindowExposed(library));
        QTRY_VERIFY_WITH_TIMEOUT(library->thumbnailsLoaded(), 10000);
        QStringList faults = menus.faults;
        faults << unreadable(QStringLiteral("background library"), LowContrast::inWindow(library));
        library->close();

        // The editor of a local file, before a picture is dropped on it: its controls and the
        // hint it paints in the middle of its empty canvas.
        menus.choose = translated("CapImage", "选择本地文件");
        QTest::mouseClick(frame, Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
        QTRY_COMPARE_WITH_TIMEOUT(menus.menus, 2, 5000);
        QWidget *editor = view->getBackgroundStyle();
        QVERIFY(editor);
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        faults << unreadable(QStringLiteral("background editor"), LowContrast::inWindow(editor));
        const QImage canvas = editor->grab().toImage().convertToFormat(QImage::Format_RGB32);
        LowContrast::check(canvas, QRect(canvas.width() / 2 - 130, canvas.height() / 2 - 15, 260, 30),
                           QStringLiteral("background editor's hint"), translated("BackgroundTips", "将图像拖放到此处"), &faults);
        editor->close();
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }

    // The offer of help over the keys of a keypad that does not open.
    void connectionHelpButtonReadable_data() { addLanguageRows(); }
    void connectionHelpButtonReadable()
    {
        QFETCH(QString, language);
        Assembled::prepare(language);
        const auto pads = Assembled::addKeypads(QStringLiteral("Xamon49E:READ0003"));
        QVERIFY(!pads.isEmpty());
        pads.first()->setOpenFails(true);
        Assembled::Window window;
        window->resize(1200, 800);
        const QString text = translated("noUseDevice", "无法使用设备？");
        QPushButton *help = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     for (QPushButton *button : window->findChildren<QPushButton *>()) {
                                         if (button->text() == text && button->isVisible())
                                             help = button;
                                     }
                                     return help != nullptr;
                                 }()),
                                 20000);
        const QStringList faults = unreadable(QStringLiteral("main window"), LowContrast::inWindow(window.get()));
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }
};

KX_TEST(TestLayoutFit)
#include "tst_layoutfit.moc"
