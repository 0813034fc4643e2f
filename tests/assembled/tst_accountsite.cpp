#include "assembledwindow.h"

#include "account/kxuserbutton.h"
#include "common/uiprompts.h"

#include <QAction>
#include <QMenu>

// The account button's entries while no account site is configured (the default): the window
// says so in words, instead of a line in the log only.
class TestAccountSite : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    void entriesSayTheSiteIsMissing_data()
    {
        QTest::addColumn<QString>("entryKey");
        QTest::newRow("login") << "Login";
        QTest::newRow("create an account") << "CreateAccount";
    }
    void entriesSayTheSiteIsMissing()
    {
        QFETCH(QString, entryKey);
        Assembled::Window window;
        KXUserButton *button = window->findChild<KXUserButton *>();
        QVERIFY(button);
        LanguageUtilities *language = LanguageUtilities::instance();
        QAction *entry = UiPrompts::findEntry(button->menu(), language->getTranslation(entryKey, QString()));
        QVERIFY(entry);

        UiPrompts::Script script;
        script.then(UiPrompts::Answer::press(QMessageBox::Ok));
        entry->trigger();
        QTRY_COMPARE(script.asked().size(), 1);
        const UiPrompts::Request said = script.asked().first();
        QCOMPARE(said.text, language->getTranslation(QStringLiteral("AccountSiteNotConfigured"), QString()));
        QVERIFY(!said.text.contains(QLatin1Char('/')));
        QCOMPARE(said.parent ? said.parent->window() : nullptr, static_cast<QWidget *>(window.get()));
    }
};

KX_TEST(TestAccountSite)
#include "tst_accountsite.moc"
