/*
 * Runs a support strip inside a small host window and checks which contact buttons appear, what
 * each opens or copies, and how the pop-ups behave. A typical test switches the edition, stores a
 * language, writes the addresses to the configuration file and only then builds the host; a test
 * that changes addresses midway builds a second one. Table rows pair an edition and language with
 * the expected result, while helpers turn the layout into a list of short words and record opened
 * addresses in place of a browser. The last tests put the same expectations to the tool bars and
 * the real main window.
 */
#include "kxtestenv.h"

#include "apptestsupport.h"

#include "account/kxdownloadbutton.h"
#include "account/kxuser.h"
#include "account/kxuserbutton.h"
#include "app/kxnotificationwidget.h"
#include "app/kxsupportwidget.h"
#include "app/kxtoolbarwidget.h"
#include "app/kxwechatbutton.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "controls/clickablelabel.h"
#include "edition/kxcoreconfiguration.h"
#include "edition/kxedition.h"
#include "system/platformlauncher.h"

#include <QClipboard>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMutex>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

#include <memory>

using Channel = KXSupportWidget::Channel;

namespace {

// Every address the strip can use, each with a value of its own, so that a click tells which
// setting a button read.
const QList<QPair<QString, QString>> &allAddresses()
{
    // Built once and returned by reference. WhatsApp appears under both EditionSupport and
    // SupportContacts, with a phone number in one and a link in the other, so a check on the shown
    // text also tells which group was read. Keep values distinct when adding a key, or that
    // distinction is lost.
    static const QList<QPair<QString, QString>> list{
        {"SupportService/Reddit", "https://maker.example/reddit"},
        {"SupportService/Discord", "https://maker.example/discord"},
        {"SupportService/Facebook", "https://maker.example/facebook"},
        {"SupportService/Email", "help@maker.example"},
        {"ForumService/BaseUrl", "https://forum.maker.example"},
        {"EditionSupport/Reddit", "https://edition.example/reddit"},
        {"EditionSupport/Discord", "https://edition.example/discord"},
        {"EditionSupport/WebSite", "https://edition.example/"},
        {"EditionSupport/Facebook", "https://edition.example/facebook"},
        {"EditionSupport/X", "https://edition.example/x"},
        {"EditionSupport/Instagram", "https://edition.example/instagram"},
        {"EditionSupport/YouTube", "https://edition.example/video"},
        {"EditionSupport/TikTok", "https://edition.example/clips"},
        {"EditionSupport/Messenger", "https://edition.example/chat"},
        {"EditionSupport/WhatsApp", "+49 30 1234567"},
        {"EditionSupport/Email", "care@edition.example"},
        {"EditionSupport/SocialProfile", "https://edition.example/profile"},
        {"EditionSupport/DriverSupport", "https://edition.example/drivers"},
        {"SupportContacts/QQ", "qq:contact/kexora"},
        {"SupportContacts/WeChat", "weixin://contact/kexora"},
        {"SupportContacts/WhatsApp", "https://chat.example/kexora"},
        {"SupportContacts/Likye12", "weixin://contact/likye12"},
        {"SupportContacts/Likye12Global", "https://chat.example/likye12"},
    };
    return list;
}

void writeSetting(const QString &key, const QString &value)
{
    // The slash in a key splits it into an INI section and a name: "SupportService/Reddit" is
    // Reddit in section SupportService. sync() writes the file before the function returns, so a
    // strip built afterwards finds the value there.
    QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
}

void configureAll()
{
    // With all 23 addresses set, a button absent from a row is absent because of the edition or
    // language, not for want of a contact.
    for (const auto &entry : allAddresses())
        writeSetting(entry.first, entry.second);
}

// The language the strip reads, by code: stores the first index of the edition's list that
// has it.
void useLanguage(const QString &edition, const QString &code)
{
    // The language list depends on the device as well as the edition, so a test that needs a
    // particular device must save it before calling this function.
    const QString device = Utilities::getCurrentDevice();
    int index = -1;
    // The loop ends at the first match. For a list of tr, en, en, asking for "en" stores 1, not 2;
    // -1 survives only when the code is not in the list.
    for (int i = 0; i < Utilities::languageListSize(edition, device) && index < 0; ++i) {
        if (Utilities::languageCodeForIndex(edition, i, device) == code)
            index = i;
    }
    // Keeps -1 from being saved as a language. QVERIFY2 returns from this helper only: the calling
    // test is marked as failed but carries on with its next line.
    QVERIFY2(index >= 0, qPrintable(edition + " has no " + code));
    Utilities::saveLanguage(index);
    // Reads the language back through the edition, which proves that the saved index resolves to
    // the wanted code.
    QCOMPARE(Utilities::getLanguageString(edition), code);
}

// The addresses handed to the desktop, in order.
class OpenedUrls
{
public:
    // The opener captures this, so it may be installed only as long as the object lives; the
    // destructor removes it. Returning true reports each opening as successful although no browser
    // starts. The QMutex member also makes the class non-copyable, which keeps the captured
    // pointer from ending up with a copy.
    OpenedUrls()
    {
        PlatformLauncher::setUrlOpenerForTesting([this](const QUrl &url) {
            QMutexLocker locker(&m_mutex);
            m_urls << url.toString();
            return true;
        });
    }
    ~OpenedUrls() { PlatformLauncher::setUrlOpenerForTesting(nullptr); }
    QStringList urls()
    {
        // Returns a copy made under the lock, so a caller can compare it while the opener appends
        // from another thread.
        QMutexLocker locker(&m_mutex);
        return m_urls;
    }

private:
    QMutex m_mutex;
    QStringList m_urls;
};

// The strip inside a window-like host, the way the main window holds it.
struct Host
{
    // A member rather than a pointer, so its address is at hand for comparing with the parent of a
    // pop-up, and it is destroyed together with the Host.
    QWidget window;
    KXSupportWidget *strip = nullptr;
    // At the default position the 260 x 50 strip covers x 120 to 379 and y 380 to 429, inside the
    // 500 x 460 window with room above for a pop-up.
    explicit Host(const QPoint &at = QPoint(120, 380))
    {
        window.resize(500, 460);
        strip = new KXSupportWidget(&window);
        strip->setGeometry(QRect(at, QSize(260, 50)));
        // Computes the button positions at once instead of on a later turn of the event loop,
        // because tests read geometry straight after construction.
        strip->layout()->activate();
        window.show();
    }
};

// A name not in the table comes back unchanged, so an unexpected widget shows up in a failed
// comparison under its object name instead of vanishing.
QString shortName(const QString &objectName)
{
    static const QHash<QString, QString> names{{"supportTitle", "title"},
                                               {"supportWebButton", "Web"},
                                               {"supportDiscordButton", "Discord"},
                                               {"supportFacebookButton", "Facebook"},
                                               {"supportForumButton", "Forum"},
                                               {"supportEmailButton", "E-mail"},
                                               {"supportQQButton", "QQ"},
                                               {"supportWeChatButton", "WeChat"},
                                               {"supportInstagramButton", "Instagram"},
                                               {"supportTikTokButton", "TikTok"},
                                               {"supportMessengerButton", "Messenger"},
                                               {"supportWhatsAppButton", "WhatsApp"},
                                               {"supportEmptyHint", "nothing set up"}};
    return names.value(objectName, objectName);
}

// The row as a person sees it, left to right; "~" is the stretch.
QStringList visibleRow(KXSupportWidget *strip)
{
    // Follows the order of the layout, not screen coordinates. isVisibleTo(strip) asks whether a
    // widget would show if the strip did, so the result does not depend on the host window being
    // shown. A spacer item is listed whenever the layout holds one.
    QStringList row;
    QLayout *layout = strip->layout();
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->spacerItem())
            row << "~";
        else if (item->widget() && item->widget()->isVisibleTo(strip))
            row << shortName(item->widget()->objectName());
    }
    return row;
}

void enter(QWidget *widget)
{
    // The event is delivered directly, so the real mouse pointer plays no part. sendEvent()
    // returns after the widget has handled it, and a caller can check the effect on the next line.
    QEnterEvent event(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QApplication::sendEvent(widget, &event);
}

void leave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

// The pictures a button's style sheet names, each of which must load.
QStringList unloadablePictures(QWidget *widget)
{
    QStringList missing;
    // The quotes are optional: both url(:/a.png) and url(":/a.png") give :/a.png as capture 1.
    static const QRegularExpression url(QStringLiteral("url\\(\"?([^\")]+)\"?\\)"));
    auto matches = url.globalMatch(widget->styleSheet());
    // Without this entry a style sheet that names no picture would return an empty list and pass
    // as good. An empty result therefore means at least one picture, and every one of them loads.
    if (!matches.hasNext())
        missing << QStringLiteral("(no picture)");
    while (matches.hasNext()) {
        const QString picture = matches.next().captured(1);
        if (QPixmap(picture).isNull())
            missing << picture;
    }
    return missing;
}

} // namespace

// Qt Test finds the private slots by name: initTestCase() runs once, a function ending in _data()
// fills the table for the test it is named after, and init() and cleanup() run around each row,
// not just around each function.
class TestSupportStrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The expected texts such as "Community" and "copy Email" are the English ones and rely on
        // this call. No test here sets the language string again; useLanguage() stores a list
        // index instead.
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString("en");
    }

    void init()
    {
        // Addresses, language and device saved by one row must not reach the next.
        // unconfiguredButtonsStayHidden() depends on this, since its first host expects no contact
        // at all.
        KXTest::resetUserData();
        AppTest::resetSeams();
        Kexora::testHooks().skipApplicationIconCache = true;
    }
    // Resets after the row as well as before it, so nothing set during the last row stays behind
    // for whatever runs next in the process.
    void cleanup() { AppTest::resetSeams(); }

    void visibleButtons_data()
    {
        QTest::addColumn<QString>("editionKey");
        QTest::addColumn<QString>("language");
        // Expected result in the words of shortName(), in layout order, with "~" for the stretch.
        // Order counts: swapping two buttons fails the row.
        QTest::addColumn<QStringList>("row");
        const QString built = KXEdition::builtEditionKey();
        QTest::newRow("default, Chinese") << built << "zh_CN" << QStringList{"title", "~", "Forum", "QQ", "WeChat"};
        QTest::newRow("default, English")
            << built << "en" << QStringList{"title", "~", "Web", "Discord", "Forum", "E-mail"};
        QTest::newRow("ZETOLXostol, Chinese") << "ZETOLXostol"
                                              << "zh_CN" << QStringList{"title", "~", "Web", "Discord", "Forum"};
        QTest::newRow("ZETOLXostol, English") << "ZETOLXostol"
                                              << "en" << QStringList{"title", "~", "Web", "Discord", "Forum"};
        QTest::newRow("Kvetrot_Fovker, Chinese") << "Kvetrot_Fovker"
                                                 << "zh_CN" << QStringList{"title", "~", "Forum", "WeChat"};
        QTest::newRow("Kvetrot_Fovker, English") << "Kvetrot_Fovker"
                                                 << "en" << QStringList{"title", "~", "Web", "Forum", "WeChat"};
        QTest::newRow("Bopuv401, Chinese")
            << "Bopuv401_Play_Deck"
            << "zh_CN" << QStringList{"title", "~", "Discord", "Facebook", "Forum", "E-mail", "Instagram"};
        QTest::newRow("Bopuv401, English")
            << "Bopuv401_Play_Deck"
            << "en" << QStringList{"title", "~", "Web", "Discord", "Facebook", "Forum", "E-mail", "Instagram"};
        // This edition speaks Turkish only.
        QTest::newRow("TABAVDeck, Turkish")
            << "TABAVDeck"
            << "tr" << QStringList{"title", "~", "Web", "Discord", "Facebook", "Forum", "Instagram"};
        QTest::newRow("XogralHub, Chinese") << "XogralHub"
                                            << "zh_CN" << QStringList{"title", "~", "E-mail"};
        QTest::newRow("XogralHub, English") << "XogralHub"
                                            << "en" << QStringList{"title", "~", "Web", "E-mail"};
        QTest::newRow("Stazuk, Chinese") << "Stazuk"
                                         << "zh_CN" << QStringList{"title", "~", "E-mail"};
        QTest::newRow("Stazuk, English") << "Stazuk"
                                         << "en" << QStringList{"title", "~", "Web", "E-mail"};
        QTest::newRow("PLEMVET, Chinese") << "PLEMVET"
                                          << "zh_CN" << QStringList{"title", "~", "QQ", "WeChat"};
        QTest::newRow("PLEMVET, English") << "PLEMVET"
                                          << "en" << QStringList{"title", "~", "Web", "QQ", "WeChat"};
        // The two contact buttons come first, right after the stretch.
        for (const char *language : {"zh_CN", "en"})
            QTest::addRow("Quoflit, %s", language)
                << "Quoflit" << language << QStringList{"title", "~", "Messenger", "WhatsApp", "Facebook", "E-mail"};
        // No title and no stretch (and no Chinese in this edition).
        QTest::newRow("zikit, English") << "zikit"
                                        << "en"
                                        << QStringList{"Web", "Discord", "Facebook", "Forum", "Instagram", "TikTok"};
        QTest::newRow("Krezi-Gelzal807, Chinese") << "Control_Deck"
                                                  << "zh_CN" << QStringList{"title", "~", "Discord", "Facebook", "QQ"};
        QTest::newRow("Krezi-Gelzal807, English")
            << "Control_Deck"
            << "en" << QStringList{"title", "~", "Web", "Discord", "Facebook", "QQ"};
        for (const char *language : {"zh_CN", "en"})
            QTest::addRow("Dolvon, %s", language)
                << "Dolvon" << language << QStringList{"title", "~", "Web", "Facebook", "E-mail", "Instagram"};
        // Just the title, without even a stretch; visibleButtons() has further checks for this
        // edition at its end.
        for (const char *language : {"zh_CN", "en"})
            QTest::addRow("Quastim, %s", language) << "Quastim" << language << QStringList{"title"};
    }
    void visibleButtons()
    {
        QFETCH(QString, editionKey);
        QFETCH(QString, language);
        QFETCH(QStringList, row);
        // A named local, so it lives until the row ends and covers both building and reading the
        // strip. It must come before getSoftwareUUID(), whose answer follows the overridden key
        // and is what useLanguage() searches with.
        KXEdition::EditionKeyOverride as(editionKey);
        const QString edition = KXCoreConfiguration::getSoftwareUUID();
        QVERIFY(!edition.isEmpty());
        useLanguage(edition, language);
        configureAll();
        Host host;
        QCOMPARE(visibleRow(host.strip), row);
        QCOMPARE(host.strip->height(), 50);
        // Checks the upper bound on width as well as the current height, so the strip cannot be
        // stretched past the 260 pixels it gets in the host.
        QVERIFY(host.strip->maximumWidth() <= 260);
        // What shows is a picture, never an empty square.
        for (Channel channel :
             {Channel::Web, Channel::Discord, Channel::Facebook, Channel::Forum, Channel::Email, Channel::QQ,
              Channel::WeChat, Channel::Instagram, Channel::TikTok, Channel::Messenger, Channel::WhatsApp}) {
            // button() gives null for a channel the edition does not create, while other channels
            // exist but are hidden. Only buttons on show are asked for pictures.
            QPushButton *button = host.strip->button(channel);
            if (button && button->isVisible())
                QCOMPARE(unloadablePictures(button), QStringList());
        }
        if (edition == QLatin1String("Quastim")) {
            // A picture instead of the title, and no buttons at all.
            QVERIFY(!host.strip->title()->pixmap().isNull());
            // Null here, not merely hidden: the button was never made. The two searches below
            // confirm that no pop-up was left in the host window either.
            QVERIFY(!host.strip->button(Channel::Email));
            QVERIFY(host.window.findChildren<KXEmilyWidget *>().isEmpty());
            QVERIFY(host.window.findChildren<KXWeChatQRCode *>().isEmpty());
        }
    }

    void titleText_data()
    {
        QTest::addColumn<QString>("editionKey");
        QTest::addColumn<QString>("title");
        QTest::newRow("default") << KXEdition::builtEditionKey() << "Community";
        QTest::newRow("Kvetrot_Fovker") << "Kvetrot_Fovker"
                                        << "Technical Support";
    }
    void titleText()
    {
        QFETCH(QString, editionKey);
        QFETCH(QString, title);
        KXEdition::EditionKeyOverride as(editionKey);
        configureAll();
        // No language is chosen in this test, so the title comes out in the language set by
        // initTestCase().
        Host host;
        QCOMPARE(host.strip->title()->text(), title);
    }

    // Which page each button opens, by edition: the maker's pages unless the edition has its own.
    void pagesOpened_data()
    {
        QTest::addColumn<QString>("editionKey");
        QTest::addColumn<QString>("language");
        // The enum travels through the table as an int and is cast back to Channel in
        // pagesOpened().
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("opened");
        const QString built = KXEdition::builtEditionKey();
        auto row = [](const char *name, const QString &key, const char *language, Channel channel, const char *url) {
            QTest::newRow(name) << key << QString(language) << int(channel) << QString(url);
        };
        row("default web", built, "en", Channel::Web, "https://maker.example/reddit");
        row("default discord", built, "en", Channel::Discord, "https://maker.example/discord");
        // The maker's forum address gains a lang query, and zh_CN is shortened to zh. Editions
        // whose forum button leads to a page of their own, in the rows below, open it without a
        // query.
        row("default forum, Chinese", built, "zh_CN", Channel::Forum, "https://forum.maker.example/?lang=zh");
        row("ZETOLXostol web", "ZETOLXostol", "en", Channel::Web, "https://edition.example/reddit");
        row("ZETOLXostol discord", "ZETOLXostol", "en", Channel::Discord, "https://edition.example/discord");
        // EditionSupport/WebSite is stored with a trailing slash, but the page is opened without
        // it. The web rows of zikit and Dolvon expect the same trimmed form.
        row("Bopuv401 forum", "Bopuv401_Play_Deck", "en", Channel::Forum, "https://edition.example");
        row("Bopuv401 facebook", "Bopuv401_Play_Deck", "en", Channel::Facebook, "https://edition.example/facebook");
        // A channel names the button, not the site behind it. Here the Facebook button opens the
        // EditionSupport/X setting; further down, zikit's Discord button opens X and its Forum
        // button YouTube, while Control_Deck's Discord button opens Messenger.
        row("TABAVDeck facebook", "TABAVDeck", "tr", Channel::Facebook, "https://edition.example/x");
        row("TABAVDeck instagram", "TABAVDeck", "tr", Channel::Instagram, "https://edition.example/instagram");
        row("zikit web", "zikit", "en", Channel::Web, "https://edition.example");
        row("zikit discord", "zikit", "en", Channel::Discord, "https://edition.example/x");
        row("zikit forum", "zikit", "en", Channel::Forum, "https://edition.example/video");
        row("zikit tiktok", "zikit", "en", Channel::TikTok, "https://edition.example/clips");
        row("Krezi-Gelzal807 discord", "Control_Deck", "en", Channel::Discord, "https://edition.example/chat");
        row("Krezi-Gelzal807 facebook", "Control_Deck", "en", Channel::Facebook, "https://edition.example/facebook");
        row("Dolvon web", "Dolvon", "en", Channel::Web, "https://edition.example");
        row("VRIHO forum", "VRIHO", "en", Channel::Forum, "https://edition.example/profile");
    }
    void pagesOpened()
    {
        QFETCH(QString, editionKey);
        QFETCH(QString, language);
        QFETCH(int, channel);
        QFETCH(QString, opened);
        KXEdition::EditionKeyOverride as(editionKey);
        useLanguage(KXCoreConfiguration::getSoftwareUUID(), language);
        configureAll();
        // Declared before the host so that it is destroyed after it: the recording opener stays in
        // place for the strip's whole life.
        OpenedUrls urls;
        Host host;
        QPushButton *button = host.strip->button(Channel(channel));
        // click() works on a hidden button too, so visibility has to be checked separately or a
        // button nobody can reach would pass.
        QVERIFY(button && button->isVisible());
        button->click();
        // Keeps the event loop turning until the address arrives, as opening need not finish
        // inside click(). Comparing the whole list also catches a wrong address or a second one
        // ahead of it.
        QTRY_COMPARE(urls.urls(), QStringList{opened});
    }

    // The address each e-mail pop-up shows.
    void emailAddress_data()
    {
        QTest::addColumn<QString>("editionKey");
        QTest::addColumn<QString>("address");
        QTest::newRow("default: the maker's") << KXEdition::builtEditionKey() << "help@maker.example";
        QTest::newRow("Dolvon: its own") << "Dolvon"
                                         << "care@edition.example";
        QTest::newRow("XogralHub: its own") << "XogralHub"
                                            << "care@edition.example";
        // E-mail is not in the visible row of this edition, yet the button and its pop-up exist
        // and carry the EditionSupport/X value.
        QTest::newRow("TABAVDeck: its profile page") << "TABAVDeck"
                                                     << "https://edition.example/x";
    }
    void emailAddress()
    {
        QFETCH(QString, editionKey);
        QFETCH(QString, address);
        KXEdition::EditionKeyOverride as(editionKey);
        configureAll();
        Host host;
        // Nothing hovers or clicks first: the pop-up must hold its address as soon as the strip
        // has been built.
        QCOMPARE(host.strip->emailButton()->popup()->text(), address);
    }

    void unconfiguredButtonsStayHidden()
    {
        // Only the language is stored; init() has just cleared the addresses, and configureAll()
        // is deliberately not called.
        useLanguage(KXCoreConfiguration::getSoftwareUUID(), "en");
        {
            Host host;
            // With no contact at all the strip says so instead of standing empty.
            QCOMPARE(visibleRow(host.strip), (QStringList{"title", "~", "nothing set up"}));
        }
        // Pages that are no web pages are neither shown nor opened.
        writeSetting("SupportService/Reddit", "file:///etc/passwd");
        writeSetting("SupportService/Discord", "javascript:alert(1)");
        // This base ends in a slash while the one in allAddresses() does not. Both must lead to
        // the same form, with a single slash before the query.
        writeSetting("ForumService/BaseUrl", "https://forum.maker.example/");
        OpenedUrls urls;
        Host host;
        QCOMPARE(visibleRow(host.strip), (QStringList{"title", "~", "Forum"}));
        // The first two buttons are hidden, but click() still triggers them, which shows that the
        // address is refused on opening as well as on display. Of three clicks only the forum's
        // may leave an entry.
        host.strip->button(Channel::Web)->click();
        host.strip->button(Channel::Discord)->click();
        host.strip->button(Channel::Forum)->click();
        QTRY_COMPARE(urls.urls().size(), 1);
        QVERIFY(urls.urls().first().startsWith("https://forum.maker.example/?lang="));
    }

    void supportPictureOpensTheDriverPage()
    {
        KXEdition::EditionKeyOverride as(QStringLiteral("Quastim"));
        // One recorder serves both hosts. The final comparison expects exactly one address, so it
        // also proves that the click on the unconfigured picture opened nothing.
        OpenedUrls urls;
        {
            // Not configured: a picture, nothing to click.
            Host host;
            QVERIFY(host.strip->title()->cursor().shape() != Qt::PointingHandCursor);
            QTest::mouseClick(host.strip->title(), Qt::LeftButton);
        }
        writeSetting("EditionSupport/DriverSupport", "https://edition.example/drivers");
        Host host;
        QCOMPARE(host.strip->title()->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(host.strip->title(), Qt::LeftButton);
        QTRY_COMPARE(urls.urls(), QStringList{"https://edition.example/drivers"});
    }

    void emailPopupPlacementAndHoverTiming()
    {
        useLanguage(KXCoreConfiguration::getSoftwareUUID(), "en");
        configureAll();
        // Built away from the default position, so that a pop-up placed by fixed numbers would
        // miss the expected spot.
        Host host(QPoint(150, 300));
        KXEmilyButton *button = host.strip->emailButton();
        KXEmilyWidget *popup = button->popup();
        // The parent has to be the window: a child widget is clipped to its parent, and a pop-up
        // 60 high would not fit inside a strip 50 high.
        QCOMPARE(popup->parentWidget(), &host.window);
        QCOMPARE(popup->size(), QSize(150, 60));
        QVERIFY(popup->isHidden());

        enter(button);
        QVERIFY(popup->isVisible());
        // Right edges lined up; the foot 2 pixels over the button's top, in the host's frame.
        const QRect strip = host.strip->geometry();
        const QRect b = button->geometry();
        // Button coordinates are relative to the strip and the pop-up's to the window, so the
        // strip's position is added. With the strip at (150, 300), the pop-up's y is 300 + b.y() -
        // 60 + 2 = b.y() + 242. Its foot is then at b.y() + 302, which overlaps the button by 2
        // pixels and leaves no gap for the pointer to cross.
        QCOMPARE(popup->pos(), QPoint(strip.x() + b.x() + b.width() - 150, strip.y() + b.y() - 60 + 2));

        // Leaving starts the 100 ms timer; reaching the pop-up in time keeps it.
        leave(button);
        QVERIFY(popup->hideTimer()->isActive());
        QCOMPARE(popup->hideTimer()->interval(), 100);
        QVERIFY(popup->isVisible());
        // Sent without a turn of the event loop since leave(), so the timer cannot have fired in
        // between. Entering must stop it; otherwise the pop-up would vanish under the pointer on
        // its way to the copy button.
        enter(popup);
        QVERIFY(!popup->hideTimer()->isActive());
        // Past the 100 ms.
        QVERIFY(KXTest::passDelay(200));
        QVERIFY(popup->isVisible());

        // Leaving the pop-up hides it 100 ms later.
        leave(popup);
        // Still visible right after leaving, because only the timer may hide it; the next line
        // then lets the event loop run until it does.
        QVERIFY(popup->isVisible());
        QTRY_VERIFY(popup->isHidden());

        // And leaving the button for good does the same.
        enter(button);
        leave(button);
        QTRY_VERIFY(popup->isHidden());
    }

    void copyPutsTheAddressOnTheClipboard()
    {
        useLanguage(KXCoreConfiguration::getSoftwareUUID(), "en");
        configureAll();
        Host host;
        KXEmilyWidget *popup = host.strip->emailButton()->popup();
        // 25 pixels in from the right edge of the 150 wide pop-up. The 180 wide one in
        // contactPopupsOfQuoflit() keeps the same distance: 180 - 155 = 25.
        QCOMPARE(popup->copyButton()->pos(), QPoint(125, 2));
        QCOMPARE(popup->copyButton()->toolTip(), QString("copy Email"));
        // Seeds the clipboard with a known text, so that a copy which does nothing fails whatever
        // the clipboard held earlier.
        QGuiApplication::clipboard()->setText("before");
        popup->copyButton()->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("help@maker.example"));
    }

    void contactPopupsOfQuoflit()
    {
        KXEdition::EditionKeyOverride as(QStringLiteral("Quoflit"));
        configureAll();
        Host host;
        const QList<QPair<KXEmilyButton *, QString>> contacts{{host.strip->messengerButton(),
                                                               "https://edition.example/chat"},
                                                              {host.strip->whatsAppButton(), "+49 30 1234567"}};
        for (const auto &contact : contacts) {
            KXEmilyWidget *popup = contact.first->popup();
            QCOMPARE(popup->size(), QSize(180, 60));
            QCOMPARE(popup->copyButton()->pos(), QPoint(155, 2));
            // The contact's own icon replaces the e-mail one, fitted into 52 x 20.
            const QPixmap icon = popup->iconLabel().pixmap();
            // A null pixmap measures 0 x 0 and would pass the size limits below, hence the
            // separate check.
            QVERIFY(!icon.isNull());
            QVERIFY(icon.width() <= 52 && icon.height() <= 20);
            QCOMPARE(popup->text(), contact.second);
            // Both contacts go through one clipboard. Their texts differ, so the second check
            // cannot pass on what the first one left there.
            popup->copyButton()->click();
            QCOMPARE(QGuiApplication::clipboard()->text(), contact.second);
        }
    }

    void qrButtons_data()
    {
        QTest::addColumn<QString>("editionKey");
        QTest::addColumn<QString>("language");
        // An empty device means that none is saved. The device matters only in the FovkerLikye12
        // rows: in the same edition and in English, it moves the contact from
        // SupportContacts/WhatsApp to SupportContacts/Likye12Global.
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("weChatCaption");
        QTest::addColumn<QString>("contact");
        // True only for that device in English; the Chinese row for the same device expects the
        // ordinary pictures.
        QTest::addColumn<bool>("transparentPictures");
        QTest::newRow("default, Chinese") << KXEdition::builtEditionKey() << "zh_CN"
                                          << ""
                                          << "微信小助手"
                                          << "weixin://contact/kexora" << false;
        QTest::newRow("Kvetrot_Fovker, English") << "Kvetrot_Fovker"
                                                 << "en"
                                                 << ""
                                                 << "WhatsApp"
                                                 << "https://chat.example/kexora" << false;
        QTest::newRow("FovkerLikye12, English") << "Kvetrot_Fovker"
                                                << "en"
                                                << "FovkerLikye12"
                                                << "WhatsApp"
                                                << "https://chat.example/likye12" << true;
        QTest::newRow("FovkerLikye12, Chinese") << "Kvetrot_Fovker"
                                                << "zh_CN"
                                                << "FovkerLikye12"
                                                << "微信小助手"
                                                << "weixin://contact/likye12" << false;
    }
    void qrButtons()
    {
        QFETCH(QString, editionKey);
        QFETCH(QString, language);
        QFETCH(QString, device);
        QFETCH(QString, weChatCaption);
        QFETCH(QString, contact);
        QFETCH(bool, transparentPictures);
        KXEdition::EditionKeyOverride as(editionKey);
        // Has to come before useLanguage(), which looks the language up in the list for the saved
        // device.
        if (!device.isEmpty())
            Utilities::saveCurrentDevice(device);
        useLanguage(KXCoreConfiguration::getSoftwareUUID(), language);
        configureAll();
        Host host;
        KXWeChatButton *weChat = host.strip->weChatButton();
        QVERIFY(weChat->isVisible());
        // Its pop-up sits in the strip's parent, with the contact's code and caption.
        QCOMPARE(weChat->popup()->parentWidget(), &host.window);
        QCOMPARE(weChat->popup()->captionLabel().text(), weChatCaption);
        // Repeats the steps expected of the pop-up: encode, convert to a pixmap, scale to exactly
        // 100 x 100. Fast transformation does not blend neighbouring pixels, so the code keeps
        // hard edges. Both images pass through QPixmap, so a pixel format conversion affects them
        // alike and the comparison can be exact.
        const QImage expected = QPixmap::fromImage(KXWeChatQRCode::encode(contact, 100))
                                    .scaled(100, 100, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                    .toImage();
        QCOMPARE(weChat->popup()->pictureLabel().pixmap().toImage(), expected);
        QCOMPARE(weChat->styleSheet().contains("WeChatE.png"), transparentPictures);
        enter(weChat);
        QVERIFY(weChat->popup()->isVisible());
        leave(weChat);
        // Hidden as soon as leave() returns, without the 100 ms grace of the e-mail pop-up: there
        // is no copy button here to reach with the pointer.
        QVERIFY(weChat->popup()->isHidden());
    }

    // A QR button without a contact (and without a picture of its code) has nothing to show.
    void qrButtonWithoutContactStaysHidden()
    {
        useLanguage(KXCoreConfiguration::getSoftwareUUID(), "zh_CN");
        // With every address set, this edition and language also show QQ. Here QQ has none and
        // must drop out of the row, while WeChat stays.
        writeSetting("SupportContacts/WeChat", "weixin://contact/kexora");
        writeSetting("ForumService/BaseUrl", "https://forum.maker.example");
        Host host;
        QCOMPARE(visibleRow(host.strip), (QStringList{"title", "~", "Forum", "WeChat"}));
    }

    // The tool bars show pictures, each named by its tip.
    void toolbarButtonsCarryPictures()
    {
        // Written before the bars are created. The visibility check at the end includes the forum
        // and plavud buttons, the two these addresses are for.
        writeSetting("ForumService/BaseUrl", "https://forum.maker.example");
        writeSetting("PlavudSite/BaseUrl_DUSTUV", "https://plavud.example");
        QWidget top;
        auto *row = new QHBoxLayout(&top);
        auto *left = new KXToolbarWidget(nullptr, &top);
        auto *right = new KXToolbarRightWidget(nullptr, &top);
        row->addWidget(left);
        row->addWidget(right);
        top.show();
        for (QWidget *bar : {static_cast<QWidget *>(left), static_cast<QWidget *>(right)}) {
            // findChildren() searches the whole subtree, so it also returns buttons nested inside
            // the download and user buttons; the parent checks leave those out. Hidden buttons are
            // skipped as well, which is why the last loop has to insist that the expected ones are
            // visible.
            for (QPushButton *button : bar->findChildren<QPushButton *>()) {
                // These draw themselves.
                if (qobject_cast<KXNotificationButton *>(button) || qobject_cast<KXDownloadButton *>(button)
                    || qobject_cast<KXUserButton *>(button) || !button->isVisible()
                    || qobject_cast<KXDownloadButton *>(button->parentWidget())
                    || qobject_cast<KXUserButton *>(button->parentWidget()))
                    continue;
                // Asks for the picture at 22 x 22, as an icon object can exist without being able
                // to draw anything. The object name in the message tells which button failed.
                QVERIFY2(!button->icon().pixmap(QSize(22, 22)).isNull(), qPrintable(button->objectName()));
                QVERIFY2(button->text().isEmpty(), qPrintable(button->objectName()));
                QVERIFY(!button->toolTip().isEmpty());
                QCOMPARE(button->accessibleName(), button->toolTip());
            }
        }
        // The loop met every picture button of the bars.
        for (QPushButton *button : {left->storeButton(), left->forumButton(), left->tutorialsButton(),
                                    left->settingButton(), right->plavudButton()})
            QVERIFY2(button->isVisible(), qPrintable(button->objectName()));
    }

    // The strip stands at the foot of the action list, and its pop-ups in the window.
    void mainWindowPlacesTheStrip()
    {
        // Language and addresses are stored before the main window is built, because the window
        // creates its strip itself.
        useLanguage(KXCoreConfiguration::getSoftwareUUID(), "en");
        configureAll();
        Kexora window;
        window.show();
        KXSupportWidget *strip = window.supportStrip();
        QVERIFY(strip && strip->isVisible());
        QCOMPARE(strip->parentWidget(), &window);
        QCOMPARE(strip->height(), 50);
        QCOMPARE(strip->emailButton()->popup()->parentWidget(), &window);
        // At the right edge, at the bottom of the window.
        QVERIFY(strip->geometry().right() >= window.width() - 3);
        // bottom() is the last row inside the rectangle, one less than y plus height. In a window
        // 600 high, a strip flush with the foot gives 599, and 597 is still accepted, which leaves
        // 2 pixels of tolerance. The check on the right edge works the same way.
        QVERIFY(strip->geometry().bottom() >= window.height() - 3);
        // The icon library's opener is a picture like its neighbours.
        auto *library = window.findChild<QPushButton *>("iconLibraryOpener");
        // Looked up by object name, so renaming the button makes this null; the check stops the
        // test before the pointer is used.
        QVERIFY(library);
        QVERIFY(!library->icon().pixmap(QSize(22, 22)).isNull());
        QVERIFY(!library->toolTip().isEmpty());
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the code generated by moc has to be
// included after it.
KX_TEST(TestSupportStrip)
#include "tst_supportstrip.moc"
