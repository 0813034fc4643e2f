/*
 * Drives the real window to each place that opens a folder or web page and checks the reaction for
 * a refusing and a succeeding opener. A row writes a small shell script with the wanted exit code
 * and puts its directory first on PATH. It then builds the window, clicks or presses the control,
 * and compares the recorded messages or log lines with what the row expects. The script directory
 * and the saved PATH are shared by the rows, so each row first clears the earlier run's note, and
 * PATH is put back after it. The opener, settings, profiles and keypads must be in place before
 * the action that uses them.
 */
#include "settingssupport.h"
#include "signinsupport.h"

#include "kxstandinprocess.h"

#include "keysupport.h"
#include "pluginsupport.h"

#include "common/kxsettings.h"
#include "common/uiprompts.h"
#include "common/utilities_settings.h"
#include "edition/kxedition.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "profileui/kxdeviceprofilemanagewidget.h"
#include "streaming/youtube.h"
#include "update/kxconnecthelptipswidget.h"

#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTcpServer>
#include <QSignalSpy>
#include <QTemporaryDir>

// What the desktop's opener (xdg-open) answers decides what the user hears: a folder or a web
// page it cannot open is said in a message, a website key it cannot open shows its alert. The
// opener is a stand-in program on PATH that ends with the answer the test gives.
class TestDesktopOpener : public QObject
{
    Q_OBJECT

    QTemporaryDir bin;
    // PATH as it stood before the first row. useOpener() prepends to this copy and not to the
    // current value, so repeated calls do not pile up entries.
    QByteArray path;

    // The stand-in notes its process id as it runs.
    QString ranFile() const { return bin.filePath(QStringLiteral("ran")); }

    // Writes the script anew for each row: useOpener(3) gives one that notes its process id and
    // then exits with 3. Call it before the action that starts the opener.
    void useOpener(int exitCode)
    {
        // The directory outlives a row, so a note left by the previous row would make
        // openerAnswered() true before this row's opener had run.
        QFile::remove(ranFile());
        QFile opener(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly | QIODevice::Truncate));
        opener.write("#!/bin/sh\n" + KXTest::notePid(ranFile()) + "exit " + QByteArray::number(exitCode) + "\n");
        // Closing flushes the buffered text, so the script is complete before anything runs it.
        opener.close();
        // A newly written file has no execute bit. Without it the PATH search would pass over the
        // script and could reach a real xdg-open further along.
        opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    }

    // The opener ran and the program has its answer.
    bool openerAnswered() const { return KXTest::standInCollected(ranFile()); }

    // Looks up the wording by its translation key, so the expectations follow the program's own
    // texts and not a copy of them.
    static QString text(const char *key)
    {
        return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString());
    }

private slots:
    void initTestCase() { path = qgetenv("PATH"); }
    void init() { Assembled::prepare(); }
    void cleanup() { qputenv("PATH", path); }

    void folders_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("said");
        QTest::newRow("application folder, no program for folders") << "settings" << 3 << true;
        QTest::newRow("application folder opened") << "settings" << 0 << false;
        QTest::newRow("connection wizard, no program for folders") << "wizard" << 3 << true;
        QTest::newRow("connection wizard opened") << "wizard" << 0 << false;
    }
    void folders()
    {
        QFETCH(QString, road);
        QFETCH(int, exitCode);
        QFETCH(bool, said);
        useOpener(exitCode);
        const auto pads = Assembled::addKeypads(QStringLiteral("Xamon49E:OPN00001"));
        if (road == QLatin1String("wizard"))
            pads.first()->setOpenFails(true);
        // Built after setOpenFails(), so on the wizard road the keypad already refuses when the
        // window tries to open it.
        Assembled::Window window;
        UiPrompts::Script script;

        if (road == QLatin1String("settings")) {
            KXSetting *dialog = SettingsDialog::open(window);
            QVERIFY(dialog);
            QVERIFY(SettingsDialog::showTab(dialog, QStringLiteral("General")));
            // The button is recognised by its translated caption. It stays null if no caption
            // matches, which the check before the click catches.
            QPushButton *openFolder = nullptr;
            for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                if (button->text() == text("OpenApplicationFolder"))
                    openFolder = button;
            }
            QVERIFY(openFolder && openFolder->isVisible());
            QTest::mouseClick(openFolder, Qt::LeftButton);
        } else {
            // A keypad that does not open: its view offers help, which opens the wizard.
            QPushButton *help = Assembled::connectionHelp(window);
            QVERIFY(help);
            QTest::mouseClick(help, Qt::LeftButton);
            KXConnectHelpTipsWidget *wizard = KXConnectHelpTipsWidget::instance();
            QTRY_VERIFY(wizard->isVisible());
            wizard->button(QStringLiteral("openFolder"))->click();
        }
        if (said) {
            QTRY_COMPARE(script.asked().size(), 1);
            // The text holds a placeholder for the folder, so only the part before the first
            // percent sign is compared: "abc %1 def" would give "abc ". The row therefore need not
            // know the folder's path.
            QVERIFY(script.asked().first().text.startsWith(text("OpenFolderFailed").section(QLatin1Char('%'), 0, 0)));
        } else {
            // Checked before counting messages: an empty list means something only once the opener
            // has run and its answer has been collected.
            QVERIFY(openerAnswered());
            QCOMPARE(script.asked().size(), 0);
        }
        // The wizard is reached through a static instance(), and the rows run in one process;
        // releasing it keeps one row's wizard out of the next.
        KXConnectHelpTipsWidget::release();
    }

    // The tool bar's Plavud button opens the site's home page.
    void webPages_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("said");
        QTest::newRow("no browser") << 3 << true;
        QTest::newRow("opened") << 0 << false;
    }
    void webPages()
    {
        QFETCH(int, exitCode);
        QFETCH(bool, said);
        useOpener(exitCode);
        Assembled::configureAccountSites(QString());
        Assembled::Window window;
        UiPrompts::Script script;
        QPushButton *plavud = window->toolbarRight()->plavudButton();
        QVERIFY(plavud);
        QTRY_VERIFY(plavud->isVisible());
        Assembled::Log log;
        QTest::mouseClick(plavud, Qt::LeftButton);
        QVERIFY(openerAnswered());
        if (said) {
            QTRY_COMPARE(script.asked().size(), 1);
            // The whole text is compared, so an address shown with its query would fail here.
            QCOMPARE(script.asked().first().text,
                     text("OpenAddressFailed").arg(QStringLiteral("https://plavud.test/home")));
            // The address's query carries the sign-in token: the log names the page only.
            QVERIFY(log.contains(QStringLiteral("could not open https://plavud.test/home (status")));
            QVERIFY(!log.contains(QStringLiteral("software=Kexora")));
        } else {
            QCOMPARE(script.asked().size(), 0);
        }
    }

    // The maker's name under the General tab links to the maker's site, in the edition that
    // shows the line.
    void poweredByLink_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("said");
        QTest::newRow("no browser") << 3 << true;
        QTest::newRow("opened") << 0 << false;
    }
    void poweredByLink()
    {
        QFETCH(int, exitCode);
        QFETCH(bool, said);
        useOpener(exitCode);
        const KXEdition::EditionKeyOverride edition(QStringLiteral("KEXORA"));
        // init() ran this before the edition override existed, so the preparation is repeated with
        // the override in force. The site is stored afterwards, before the window is built.
        Assembled::prepare();
        const QString site = QStringLiteral("https://maker.test/");
        KXSettings::instance().setValue(QStringLiteral("Services/makerSite"), site);
        Assembled::Window window;
        UiPrompts::Script script;
        KXSetting *dialog = SettingsDialog::open(window);
        QVERIFY(dialog);
        QVERIFY(SettingsDialog::showTab(dialog, QStringLiteral("General")));
        QLabel *poweredBy = dialog->poweredByLabel();
        // The scan below uses the label's width and height as click positions, so the label has to
        // be on screen first.
        QTRY_VERIFY(poweredBy->isVisible());
        // The link is the maker's name, at the line's end: clicked where the pointer finds it.
        QSignalSpy clicked(poweredBy, &QLabel::linkActivated);
        const int y = poweredBy->height() / 2;
        // Steps left from the right edge at mid height, 3 pixels at a time, until a click
        // activates the link. A label 200 wide is tried at 199, 196, 193 and so on; if nothing
        // answers, the loop ends at x = 1 and the count below is 0.
        for (int x = poweredBy->width() - 1; x > 0 && clicked.isEmpty(); x -= 3)
            QTest::mouseClick(poweredBy, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        QCOMPARE(clicked.size(), 1);
        QVERIFY(openerAnswered());
        if (said) {
            QTRY_COMPARE(script.asked().size(), 1);
            QCOMPARE(script.asked().first().text, text("OpenAddressFailed").arg(site));
        } else {
            QCOMPARE(script.asked().size(), 0);
        }
    }

    // A website key of the default "Favorite Web" profile pressed on the keypad.
    void websiteKeyShowsItsAlert_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("alert");
        QTest::newRow("no browser") << 3 << true;
        QTest::newRow("opened") << 0 << false;
    }
    void websiteKeyShowsItsAlert()
    {
        QFETCH(int, exitCode);
        QFETCH(bool, alert);
        useOpener(exitCode);
        Assembled::addKeypads(QStringLiteral("Xamon49E:OPN00002"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("OPN00002"));
        QVERIFY(view);
        // The window makes the keypad the current device (and lists its profiles) once it is open.
        QTRY_COMPARE(Utilities::getCurrentSerialNumber(), QStringLiteral("OPN00002"));
        QRadioButton *favorites = nullptr;
        // The lambda is run again on each retry, so the row is found even if the profile list
        // fills later. Hidden rows are passed over.
        QTRY_VERIFY([&] {
            for (QRadioButton *row : window->profilePanel()->profileList()->findChildren<QRadioButton *>()) {
                if (row->text() == QLatin1String("Favorite Web") && row->isVisible())
                    favorites = row;
            }
            return favorites != nullptr;
        }());
        QTest::mouseClick(favorites, Qt::LeftButton, Qt::NoModifier, favorites->rect().center());
        KXActionCanvasLabel *site = nullptr;
        QTRY_VERIFY([&] {
            // The shown view and its cells are read afresh on each retry, because choosing the
            // profile changes what the keys hold. If several cells match, the last one is kept.
            for (KXActionCanvasLabel *cell : window.shownView()->getGridCells()) {
                if (cell->record().getThisActionUUID() == QLatin1String("com.brenwick.kexora.system.website"))
                    site = cell;
            }
            return site != nullptr;
        }());
        // The press below is addressed by serial and location. The location is read from the shown
        // view, so that view must belong to this same keypad.
        QCOMPARE(window.shownView(), view);
        Assembled::Log log;
        QVERIFY(
            Assembled::control({{"cmd", "press"}, {"serial", "OPN00002"}, {"location", site->record().getLocation()}}));
        if (alert) {
            // The alert is observed through the log: the opener's refusal first, then the action
            // reported as not run.
            QTRY_VERIFY(log.contains(QStringLiteral("the desktop could not open the address")));
            QVERIFY(log.contains(QStringLiteral("Action not run:")));
        } else {
            // The missing log line proves success only after the opener has answered; before that
            // it would be missing in either row.
            QVERIFY(openerAnswered());
            QVERIFY(!log.contains(QStringLiteral("Action not run:")));
        }
    }

    // The YouTube actions' sign-in button opens the sign-in page; its query (the sign-in state
    // and the code challenge) is never shown.
    void youTubeSignInPage_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("said");
        QTest::newRow("no browser") << 3 << true;
        QTest::newRow("opened") << 0 << false;
    }
    void youTubeSignInPage()
    {
        QFETCH(int, exitCode);
        QFETCH(bool, said);
        useOpener(exitCode);
        const QString accounts = QStringLiteral("https://accounts.youtube.test");
        QTcpServer probe;
        // Port 0 lets the system pick a free port. Its number is read while the socket still
        // listens, since serverPort() returns 0 once it is closed.
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        KXSettings &settings = KXSettings::instance();
        settings.setValue(YouTube::accountsUrlKey(), accounts);
        settings.setValue(YouTube::googleApiUrlKey(), QStringLiteral("https://api.youtube.test"));
        settings.setValue(YouTube::youTubeApiUrlKey(), QStringLiteral("https://data.youtube.test"));
        settings.setValue(YouTube::clientIdKey(), QStringLiteral("123456789012-abc.apps.example"));
        settings.setValue(YouTube::localPortKey(), probe.serverPort());
        // Gives the port up again, so that the program can listen on the number just stored.
        probe.close();
        const QJsonObject chat = AssembledPlugins::youTubeChatAction(
            QStringLiteral("e1e1e1e1-0000-4000-8000-0000000000a1"));
        // Places the chat action on key 0,0 of this serial's profile before the keypad and the
        // window exist, so it is there when the window shows the keypad.
        AssembledPlugins::installProfile(QStringLiteral("Xamon49E"), QStringLiteral("OPN00003"),
                                         {{QStringLiteral("0,0"), chat}});
        Assembled::addKeypads(QStringLiteral("Xamon49E:OPN00003"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("OPN00003"));
        QVERIFY(view);
        KXActionCanvasLabel *key = nullptr;
        QTRY_VERIFY((key = Assembled::cellOfKind(window.shownView(),
                                                 QStringLiteral("com.brenwick.kexora.youtube.chatmessage"))));
        Assembled::selectKey(key);
        QPushButton *login = nullptr;
        // The button is looked up on each retry, as selecting the key is what brings up its
        // settings. The && keeps isVisible() from being called on a null pointer.
        QTRY_VERIFY((login = window->propertyInspector()->findChild<QPushButton *>(QStringLiteral("login")))
                    && login->isVisible());
        UiPrompts::Script script;
        Assembled::Log log;
        QTest::mouseClick(login, Qt::LeftButton);
        QTRY_VERIFY(openerAnswered());
        if (said) {
            QTRY_COMPARE(script.asked().size(), 1);
            QCOMPARE(script.asked().first().text,
                     text("OpenAddressFailed").arg(accounts + QStringLiteral("/o/oauth2/auth")));
            // code_challenge is a parameter name in the sign-in query, so finding it in the log
            // would mean the query was written there.
            QVERIFY(!log.contains(QStringLiteral("code_challenge")));
        } else {
            QCOMPARE(script.asked().size(), 0);
        }
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp and not
// in a header.
KX_TEST(TestDesktopOpener)
#include "tst_desktopopener.moc"
