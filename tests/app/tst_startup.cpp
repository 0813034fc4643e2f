#include "kxtestenv.h"

#include "app/kxstartup.h"
#include "cefview/qcefconfig.h"
#include "cefview/qcefcontext.h"
#include "common/languageutilities.h"
#include "controls/fontfamilyselectbutton.h"
#include "edition/kxcoreconfiguration.h"
#include "common/utilities_paths.h"

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QThread>

#include <memory>

#include <QTest>

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void backgroundSwitch_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("background");
        QTest::newRow("given") << QStringList{"/usr/bin/Kexora", "--RunInBackground"} << true;
        QTest::newRow("absent") << QStringList{"/usr/bin/Kexora"} << false;
        QTest::newRow("other letter case") << QStringList{"/usr/bin/Kexora", "--runinbackground"} << false;
        QTest::newRow("with a value") << QStringList{"/usr/bin/Kexora", "--RunInBackground=1"} << false;
    }
    void backgroundSwitch()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, background);
        QCOMPARE(KXStartup::hasRunInBackground(arguments), background);
    }

    void splashArguments_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<bool>("drawText");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("ordinary edition")
            << "DUSTUV" << false
            << QStringList{"splash.gif", "0", "Dustuv Deck", "Version: 3.10.200.0420", "Loading", ""};
        QTest::newRow("Krezi editions show no name or version")
            << "Krezi-Xonen814" << true << QStringList{"splash.gif", "1", "", "", "Loading", ""};
        QTest::newRow("prefix test is case-sensitive")
            << "krezi" << true
            << QStringList{"splash.gif", "1", "Dustuv Deck", "Version: 3.10.200.0420", "Loading", ""};
    }
    void splashArguments()
    {
        QFETCH(QString, edition);
        QFETCH(bool, drawText);
        QFETCH(QStringList, arguments);
        QCOMPARE(KXStartup::splashArguments(edition, QStringLiteral("splash.gif"), drawText,
                                            QStringLiteral("Dustuv Deck"), QStringLiteral("3.10.200.0420"),
                                            QStringLiteral("Loading")),
                 arguments);
    }

    void editionPauses_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("pause");
        QTest::newRow("Kvetrot_Fovker") << "Kvetrot_Fovker" << 8000;
        QTest::newRow("Bopuv401_Play_Deck") << "Bopuv401_Play_Deck" << 4000;
        QTest::newRow("compared whole") << "Bopuv401" << 0;
        QTest::newRow("other") << "KEXORA_DUSTUV" << 0;
    }
    void editionPauses()
    {
        QFETCH(QString, key);
        QFETCH(int, pause);
        QCOMPARE(KXStartup::editionPauseMs(key), pause);
    }

    void webEngineConfiguration()
    {
        QCefConfig config;
        KXStartup::fillChromiumConfig(config);
        QCOMPARE(config.bridgeObjectName(), QStringLiteral("CallBridge"));
        QCOMPARE(config.cachePath(), Utilities::getAppDataLocation() + QStringLiteral("/WebCache"));
        QCOMPARE(config.backgroundColor(), QColor(0xC0, 0xC0, 0xC0));
        QVERIFY(config.userAgent().contains(QLatin1String("Chrome/109.0.5414.120")));
        QVERIFY(!config.sandboxDisabled());

        // Nothing that lets every page capture camera, microphone or screen, read local files or
        // weaken transport security reaches the engine.
        const QStringList arguments = config.commandLineArguments();
        QVERIFY(arguments.contains(QStringLiteral("--autoplay-policy=no-user-gesture-required")));
        for (const QString &withheld : KXStartup::withheldChromiumSwitches()) {
            for (const QString &argument : arguments)
                QVERIFY2(!argument.startsWith(QLatin1String("--") + withheld), qPrintable(argument));
        }
        const QByteArray flags = QCefContext::engineFlags(QByteArrayLiteral("--user-given"), config);
        QVERIFY(flags.startsWith("--user-given --allow-hidden-media-playback"));
        QVERIFY(!flags.contains("remote-debugging"));
    }

    // English quotes drawn by a CJK font come out full-width: English text takes a Latin family
    // first and the CJK family for the rest; a Chinese interface keeps the CJK family alone.
    void interfaceFontFollowsTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("latinFirst");
        QTest::newRow("English") << "en" << true;
        QTest::newRow("German") << "de" << true;
        QTest::newRow("Chinese") << "zh_CN" << false;
        QTest::newRow("Japanese") << "ja" << false;
    }
    void interfaceFontFollowsTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(bool, latinFirst);
        if (!QFontDatabase::hasFamily(QStringLiteral("Noto Sans")))
            QSKIP("the Latin family of the interface (fonts-noto-core) is not installed");
        const QFont before = QApplication::font();
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        const QString previous = LanguageUtilities::instance()->currentLanguage();
        LanguageUtilities::instance()->setLanguageString(language);
        KXStartup::initApplicationFont();
        const QStringList families = QApplication::font().families();
        LanguageUtilities::instance()->setLanguageString(previous);
        QApplication::setFont(before);
        QVERIFY(!families.isEmpty());
        QCOMPARE(families.first() == QLatin1String("Noto Sans"), latinFirst);
        // The CJK family is there in both cases, for the glyphs a Latin family lacks.
        QCOMPARE(families.last(), FontFamilySelectButton::getDefaultFontFamilyName());
        QCOMPARE(families.size(), latinFirst ? 2 : 1);
    }

    // Chinese, Japanese and Korean words are drawn in the weight of the rest of the interface:
    // without the stem darkening Qt gives their (CFF) faces, which a thread of its own still
    // draws with.
    void cjkWordsAreNotDrawnHeavier()
    {
        // The names the language list shows in those scripts.
        const QString words = QString::fromUtf8("中文简体 日本語 한국어");
        if (!QFontDatabase::hasFamily(QStringLiteral("Noto Sans CJK SC")))
            QSKIP("the CJK family of the interface (fonts-noto-cjk) is not installed");
        const QFont before = QApplication::font();
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        const QString previous = LanguageUtilities::instance()->currentLanguage();
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
        KXStartup::initApplicationFont();
        QFont font = QApplication::font();
        LanguageUtilities::instance()->setLanguageString(previous);
        QApplication::setFont(before);
        // Darkening is strongest at the small sizes of the interface and gone at large ones; a
        // size next to the interface's own, which nothing has drawn in yet, so that no glyph
        // comes from a cache.
        font.setPixelSize(13);
        const auto ink = [font, words] {
            QImage image(300, 40, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(image.rect(), Qt::AlignCenter, words);
            painter.end();
            qint64 sum = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    sum += qAlpha(image.pixel(x, y));
            return sum;
        };
        const qint64 interface = ink();
        qint64 darkened = 0;
        std::unique_ptr<QThread> thread(QThread::create([&] { darkened = ink(); }));
        thread->start();
        QVERIFY(thread->wait(60000));
        QVERIFY(interface > 0);
        // Darkening adds about a third more ink at this size; a tenth is well clear of noise.
        QVERIFY2(interface * 10 < darkened * 9,
                 qPrintable(QStringLiteral("%1 against %2").arg(interface).arg(darkened)));
    }
};

KX_TEST(TestStartup)
#include "tst_startup.moc"
