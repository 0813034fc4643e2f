#include "keysupport.h"
#include "windowtour.h"

#include "account/kxuserbutton.h"
#include "app/darklookstyle.h"
#include "app/kxdebugger.h"
#include "app/kxnotificationwidget.h"
#include "app/kxsystemtrayicon.h"
#include "app/kxtoolbarwidget.h"
#include "background/kxbackgroundlibrary.h"
#include "background/kxriqualbackgroundstyle.h"
#include "device/kxdevicebackgrounddisplaywidget.h"
#include "devicemodel/cataloguemodels.h"
#include "profileui/draggablebutton.h"
#include "profileui/kxpages.h"

#include <QContextMenuEvent>
#include <QDialog>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTextEdit>

using namespace WindowTour;

// Every text the windows of each model of this edition show stands clear of its own background,
// in English and in Chinese: the main window with keys chosen, their forms and menus, each mode
// of the keypad's view with its upload windows, the page and scene menus, the settings dialog's
// tabs and lists, the notification centre, the tray and account menus, the debug window, the
// background library and editor, and the offer of help over a keypad that does not open.
namespace {

void addLanguageRows()
{
    QTest::addColumn<QString>("language");
    for (const char *language : {"en", "zh_CN"})
        QTest::newRow(language) << QString::fromLatin1(language);
}

QString report(const QStringList &faults)
{
    return faults.join(QLatin1Char('\n'));
}

} // namespace

class TestReadableWindows : public QObject
{
    Q_OBJECT

private slots:
    // The main window of each model this edition's keypads show, with its first keys chosen
    // (their forms, choice menus and lists, and the key's menu), each mode of the view with the
    // windows it offers, a page's menu, the key caps of a key-cap keypad, the settings dialog's
    // tabs with their menus and lists, the notification centre, the tray and account menus and
    // the debug window: every text stands clear of its background.
    void windowsReadable_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("model");
        for (const char *language : {"en", "zh_CN"}) {
            for (const char *model :
                 {"Xamon49E", "Golval80EPro", "Kvokve674", "Jobram72E", "Yiflan8ProUS", "dustuvMequal71E"})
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
        // The keypad is taken in at once; the first start's question comes a moment later and
        // is read with the other windows left open.
        QTRY_VERIFY_WITH_TIMEOUT(Assembled::usageQuestion(), 10000);
        window->resize(1200, 800);
        QVERIFY(KXTest::waitForSize(window.get(), QSize(1200, 800)));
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
            QVERIFY(KXTest::settle());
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
            QVERIFY(KXTest::settle());
            faults << unreadable(where, LowContrast::inWindow(window.get()));
            openChoiceMenus(window.get(), menus, where);
            // The buttons the mode brought (its upload windows), each window read and closed.
            for (QPushButton *button : shownButtons(view)) {
                if (shownBefore.contains(button) || button->text().trimmed().isEmpty())
                    continue;
                const QList<QWidget *> windowsBefore = QApplication::topLevelWidgets();
                button->click();
                // The window it opens, when it opens one: at once or from what the click posted.
                QVERIFY(KXTest::settle());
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
            QVERIFY(KXTest::settle());
            faults << unreadable(QStringLiteral("key caps"), LowContrast::inWindow(window.get()));
            faults << dropDownsUnreadable(window.get(), QStringLiteral("key caps"));
        }

        // A page's menu.
        if (auto *pages = view->findChild<KXPages *>();
            pages && !pages->pageButtons().isEmpty() && pages->pageButtons().first()->isVisible()) {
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
        if (auto *account = window->findChild<KXUserButton *>();
            account && account->menu() && !account->menu()->isEmpty())
            faults << unreadable(QStringLiteral("account menu"), LowContrast::inMenu(account->menu()));

        // The AI tool server's window the tray offers.
        QWidget *aiServer = openAiToolServer(window.get());
        QVERIFY(aiServer);
        faults << unreadable(QStringLiteral("AI tool server"), LowContrast::inWindow(aiServer));
        aiServer->close();

        // Whatever other window the roads above left open.
        for (QWidget *other : QApplication::topLevelWidgets()) {
            if (other != window.get() && other->isVisible() && !qobject_cast<QMenu *>(other)
                && !other->inherits("QSystemTrayIconSys"))
                faults << unreadable(QString::fromLatin1(other->metaObject()->className()),
                                     LowContrast::inWindow(other));
        }

        // The debug window, with a key press in it.
        window->debugger()->show();
        QVERIFY(Assembled::control({{"cmd", "press"}, {"serial", "READ0001"}, {"code", 1}}));
        QVERIFY(Assembled::control({{"cmd", "release"}, {"serial", "READ0001"}, {"code", 1}}));
        QVERIFY(KXTest::waitFor([&] { return !window->debugger()->textView()->toPlainText().isEmpty(); }));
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
                                         if (auto *shown = qobject_cast<KXBackgroundLibrary *>(widget);
                                             shown && shown->isVisible())
                                             library = shown;
                                     }
                                     return library != nullptr;
                                 }()),
                                 5000);
        QVERIFY(KXTest::waitForExposed(library));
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
        QVERIFY(KXTest::waitForExposed(editor));
        faults << unreadable(QStringLiteral("background editor"), LowContrast::inWindow(editor));
        const QImage canvas = editor->grab().toImage().convertToFormat(QImage::Format_RGB32);
        LowContrast::check(canvas, QRect(canvas.width() / 2 - 130, canvas.height() / 2 - 15, 260, 30),
                           QStringLiteral("background editor's hint"), translated("BackgroundTips", "将图像拖放到此处"),
                           &faults);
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
        QVERIFY(Assembled::connectionHelp(window));
        const QStringList faults = unreadable(QStringLiteral("main window"), LowContrast::inWindow(window.get()));
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }

    // The marks without words (check boxes, radio buttons, slider handles) stand clear of their
    // face in the style the program starts with and in the plain "windows" one (-style
    // windows): the unchosen modes of a keypad with a screensaver, the settings' General and
    // Device tabs, and the AI tool server's window.
    void marksReadableInEitherStyle_data()
    {
        QTest::addColumn<QString>("style");
        QTest::newRow("fusion") << QStringLiteral("Fusion");
        QTest::newRow("windows") << QStringLiteral("Windows");
    }
    void marksReadableInEitherStyle()
    {
        QFETCH(QString, style);
        // The style a program started with -style runs under; the next test gets the usual one.
        struct StyleBack
        {
            ~StyleBack() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }
        } styleBack;
        QApplication::setStyle(QStyleFactory::create(style));
        Assembled::prepare();
        Assembled::addKeypads(QStringLiteral("Jobram72E:READ0004"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Jobram72E"), QStringLiteral("READ0004"));
        QVERIFY(view);
        Assembled::dismissUsageQuestion();
        QStyle *running = QApplication::style();
        auto *look = qobject_cast<DarkLookStyle *>(running) ? qobject_cast<DarkLookStyle *>(running)
                                                            : running->findChild<DarkLookStyle *>();
        QVERIFY(look && look->baseStyle());
        QCOMPARE(look->baseStyle()->name().toLower(), style.toLower());
        window->resize(1200, 800);
        QVERIFY(KXTest::waitForSize(window.get(), QSize(1200, 800)));
        int unchosenModes = 0;
        for (QRadioButton *mode : view->findChildren<QRadioButton *>())
            unchosenModes += mode->isVisible() && !mode->isChecked();
        QVERIFY(unchosenModes > 0);
        QStringList faults = unreadable(QStringLiteral("main window"), LowContrast::inWindow(window.get()));

        KXSetting *dialog = SettingsDialog::open(window);
        QVERIFY(dialog);
        for (const char *tab : {"General", "Device"}) {
            QVERIFY(SettingsDialog::showTab(dialog, QString::fromLatin1(tab)));
            QVERIFY(KXTest::settle());
            faults << unreadable(QStringLiteral("settings ") + QString::fromLatin1(tab), LowContrast::inWindow(dialog));
        }
        dialog->close();

        QWidget *aiServer = openAiToolServer(window.get());
        QVERIFY(aiServer);
        faults << unreadable(QStringLiteral("AI tool server"), LowContrast::inWindow(aiServer));
        aiServer->close();
        QVERIFY2(faults.isEmpty(), qPrintable(report(faults)));
    }
};

KX_TEST(TestReadableWindows)
#include "tst_readablewindows.moc"
