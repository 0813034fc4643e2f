#include "kxtestenv.h"

#include "controls/fontfamilyselectbutton.h"

#include <QFontDatabase>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Picks the menu entry with the given text once the menu is open (or closes it for "").
void pickWhenOpen(QMenu *menu, const QString &text)
{
    QTimer::singleShot(0, menu, [menu, text] {
        for (QAction *action : menu->actions()) {
            if (action->text() == text) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        QTest::keyClick(menu, Qt::Key_Escape);
    });
}

} // namespace

class TestFontFamilySelectButton : public QObject
{
    Q_OBJECT

private slots:
    void nothingBeforeRegistration() { QCOMPARE(FontFamilySelectButton::getDefaultFontID(), 0); }

    void registersTheFreeTitleFonts()
    {
        FontFamilySelectButton::initExternalFont();
        QCOMPARE(FontFamilySelectButton::getDefaultFontFamilyName(), QString("Noto Sans CJK SC"));
        QVERIFY(FontFamilySelectButton::getDefaultFontID() >= 0);
        int defaultRow = -1;
        const QList<FontFamilySelectButton::FontFile> files = FontFamilySelectButton::fontFiles("KEXORA", &defaultRow);
        // Every file of the table is installed by the project's dependencies and registers.
        QCOMPARE(FontFamilySelectButton::externalFonts.size(), files.size());
        // Entries come in the reverse of the table's order.
        QCOMPARE(FontFamilySelectButton::externalFonts.first().family, files.last().family);
        QCOMPARE(FontFamilySelectButton::externalFonts.last().family, QString("Quicksand"));
        // The Chinese families hold real glyphs.
        for (const QString &family :
             {QString("Noto Sans CJK SC"), QString("AR PL UKai CN"), QString("AR PL UMing CN")}) {
            const QFontMetrics metrics{QFont(family)};
            QVERIFY2(metrics.inFont(QChar(0x6807)) && metrics.inFont(QChar(0x9898)), qPrintable(family));
        }
    }

    void editionWithItsOwnDefault()
    {
        int defaultRow = -1;
        const QList<FontFamilySelectButton::FontFile> files = FontFamilySelectButton::fontFiles("VRIHO", &defaultRow);
        FontFamilySelectButton::initExternalFont(files, defaultRow);
        QCOMPARE(FontFamilySelectButton::getDefaultFontFamilyName(), QString("Noto Sans CJK JP"));
        QCOMPARE(FontFamilySelectButton::externalFonts.first().family, QString("Noto Sans CJK JP"));
    }

    void missingFilesAreSkipped()
    {
        FontFamilySelectButton::initExternalFont({{"/nonexistent/Missing.ttf", "Missing"},
                                                  {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf",
                                                   "Comfortaa"}},
                                                 0);
        QCOMPARE(FontFamilySelectButton::externalFonts.size(), 1);
        QCOMPARE(FontFamilySelectButton::getDefaultFontID(), -1);
        QCOMPARE(FontFamilySelectButton::getDefaultFontFamilyName(), QApplication::font().family());
    }

    void menuPicks()
    {
        FontFamilySelectButton::initExternalFont();
        FontFamilySelectButton button;
        button.show();
        QCOMPARE(button.text(), QString("Noto Sans CJK SC"));
        QSignalSpy picked(&button, &FontFamilySelectButton::selectFontFamily);

        // Picking the current family emits nothing; another one emits once, the text already set.
        QString textAtSignal;
        connect(&button, &FontFamilySelectButton::selectFontFamily, this, [&] { textAtSignal = button.text(); });
        pickWhenOpen(button.menu(), "Noto Sans CJK SC");
        button.refreshMenuBar();
        QCOMPARE(picked.count(), 0);
        QCOMPARE(button.menu()->defaultAction()->text(), QString("Noto Sans CJK SC"));
        QVERIFY(!button.menu()->defaultAction()->icon().isNull());

        pickWhenOpen(button.menu(), "Comfortaa");
        button.refreshMenuBar();
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.at(0).at(0).toString(), QString("Comfortaa"));
        QCOMPARE(textAtSignal, QString("Comfortaa"));

        // Closing without a pick keeps everything.
        pickWhenOpen(button.menu(), QString());
        button.refreshMenuBar();
        QCOMPARE(picked.count(), 1);
        QCOMPARE(button.text(), QString("Comfortaa"));

        // A right click does nothing; a left release takes the text as the current family.
        button.setText("Not Listed");
        pickWhenOpen(button.menu(), "Quicksand");
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(button.menu()->defaultAction(), nullptr);
        QCOMPARE(picked.count(), 2);
        QCOMPARE(button.text(), QString("Quicksand"));
    }
};

KX_TEST(TestFontFamilySelectButton)
#include "tst_fontfamilyselectbutton.moc"
