#include "assembledwindow.h"

#include "update/kxconnecthelptipswidget.h"

#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

// The keypad connection report speaks the program's language: a user whose program speaks
// Chinese walks the connection wizard of a keypad that does not open to its check, and every
// line the report says is Chinese; only what it quotes (ids, paths, the udev rule) is not.
class TestConnectionReportWords : public QObject
{
    Q_OBJECT

    // The report's texts: none may stand in English in a Chinese report.
    static QStringList reportKeys()
    {
        return {
            QStringLiteral("InspectionReportConnecting"),      QStringLiteral("InspectionReportDeviceCount"),
            QStringLiteral("InspectionReportElapsed"),         QStringLiteral("InspectionReportLinuxAccess"),
            QStringLiteral("InspectionReportNoInterface"),     QStringLiteral("InspectionReportUsbId"),
            QStringLiteral("InspectionReportNodeMissing"),     QStringLiteral("InspectionReportNodeUsable"),
            QStringLiteral("InspectionReportNodeNotUsable"),   QStringLiteral("InspectionReportNoNode"),
            QStringLiteral("InspectionReportNoRule"),          QStringLiteral("InspectionReportRules"),
            QStringLiteral("InspectionReportColumnIndex"),     QStringLiteral("InspectionReportColumnSerialNumber"),
            QStringLiteral("InspectionReportColumnUsagePage"), QStringLiteral("InspectionReportColumnProduct"),
            QStringLiteral("InspectionReportColumnInterface"), QStringLiteral("InspectionReportColumnManufacturer")};
    }

    static QString text(const QString &key, const QString &language = QString())
    {
        return LanguageUtilities::instance()->getTranslation(key, QString(), language);
    }

    // The longest run of words a text has between its values.
    static QString lead(const QString &text)
    {
        QString longest;
        for (const QString &segment : text.split(QRegularExpression(QStringLiteral("%\\d")))) {
            if (segment.trimmed().size() > longest.size())
                longest = segment.trimmed();
        }
        return longest;
    }

    static QStringList reports()
    {
        const QDir folder(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                          + QStringLiteral("/InspectionReport"));
        QStringList found;
        for (const QString &name : folder.entryList({QStringLiteral("InspectionReport-*.txt")}, QDir::Files))
            found << folder.filePath(name);
        return found;
    }

private slots:
    void init() { Assembled::prepare(QStringLiteral("zh_CN")); }

    void theReportSpeaksChinese()
    {
        const auto pads = Assembled::addKeypads(QStringLiteral("Xamon49E:RPT00001"));
        pads.first()->setOpenFails(true);
        Assembled::Window window;
        // A keypad that does not open: its view offers help, which opens the wizard.
        QPushButton *help = Assembled::connectionHelp(window);
        QVERIFY(help);
        QTest::mouseClick(help, Qt::LeftButton);
        KXConnectHelpTipsWidget *wizard = KXConnectHelpTipsWidget::instance();
        QTRY_VERIFY(wizard->isVisible());
        // On through the wizard's steps, as the user answers that the problem stays, to its check.
        QPushButton *check = wizard->button(QStringLiteral("DetectionDevice"));
        for (int step = 0; step < 10 && !check->isVisible(); ++step) {
            for (const char *key : {"Enter", "StartGuide", "ProblemUnresolved"}) {
                QPushButton *next = wizard->button(QString::fromLatin1(key));
                if (next->isVisible()) {
                    QTest::mouseClick(next, Qt::LeftButton);
                    break;
                }
            }
        }
        QVERIFY(check->isVisible());
        QTest::mouseClick(check, Qt::LeftButton);
        QTRY_COMPARE(reports().size(), 1);
        const QString report = QString::fromUtf8(KXTest::readFile(reports().first()));
        KXConnectHelpTipsWidget::release();

        QStringList english;
        for (const QString &key : reportKeys()) {
            const QString chinese = text(key, QStringLiteral("zh_CN"));
            const QString inEnglish = text(key, QStringLiteral("en"));
            QVERIFY2(!chinese.isEmpty() && chinese != inEnglish, qPrintable(key));
            if (lead(inEnglish).size() > 3 && report.contains(lead(inEnglish)))
                english << key + QStringLiteral(": ") + lead(inEnglish);
        }
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char('\n')) + QStringLiteral("\n") + report));
        // The lines every report has, in Chinese.
        for (const char *key : {"InspectionReportConnecting", "InspectionReportLinuxAccess",
                                "InspectionReportColumnIndex", "InspectionReportColumnManufacturer"})
            QVERIFY2(report.contains(lead(text(QString::fromLatin1(key)))), key);
        QVERIFY(report.contains(lead(text(QStringLiteral("InspectionReportDeviceCount")))));
        QVERIFY(report.contains(lead(text(QStringLiteral("InspectionReportElapsed")))));
    }
};

KX_TEST(TestConnectionReportWords)
#include "tst_connectionreportwords.moc"
