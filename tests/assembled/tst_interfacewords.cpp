#include "assembledwindow.h"

#include "app/kxdebugger.h"
#include "canvas/kxactioncanvaswidget.h"
#include "catalogue/kxactiontreewidget.h"
#include "common/kxradiobutton.h"
#include "common/uiprompts.h"
#include "common/utilities_language.h"
#include "controls/fontfamilyselectbutton.h"
#include "controls/fontstylewidget.h"
#include "controls/titlestylecontrols.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "profileui/draggablebutton.h"
#include "profileui/kxdeviceprofilemanagewidget.h"
#include "profileui/kxpages.h"
#include "settings/kxsetting.h"
#include "settings/lightstriprows.h"
#include "keysupport.h"
#include "settingssupport.h"
#include "windowtour.h"

#include <algorithm>

#include <QComboBox>
#include <QDirIterator>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextEdit>

// The words a user reads follow the interface language, the diagnostic lines of the debug
// window included.
class TestInterfaceWords : public QObject
{
    Q_OBJECT

private slots:
    void init() {}

    void debugWindowFollowsTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("pressLine"); // what the line of a key press begins with
        QTest::addColumn<bool>("chinese");
        QTest::newRow("English") << "en"
                                 << "Key " << false;
        QTest::newRow("Chinese") << "zh_CN" << QString::fromUtf8("按键") << true;
    }
    void debugWindowFollowsTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, pressLine);
        QFETCH(bool, chinese);
        Assembled::prepare(language);
        Assembled::addKeypads(QStringLiteral("Xamon49E:WORDS001"));
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("WORDS001")));
        // The user opens it from the settings' version line; it shows what comes after.
        window->debugger()->show();
        QVERIFY(Assembled::control({{"cmd", "press"}, {"serial", "WORDS001"}, {"code", 1}}));
        QVERIFY(Assembled::control({{"cmd", "release"}, {"serial", "WORDS001"}, {"code", 1}}));
        QTextEdit *view = window->debugger()->textView();
        QVERIFY(KXTest::waitFor([&] { return view->toPlainText().contains(pressLine); }, 5000));
        const QRegularExpression cjk(QStringLiteral("[\\x{4E00}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));
        if (!chinese)
            QVERIFY2(!view->toPlainText().contains(cjk), qPrintable(view->toPlainText()));
    }

    // Nobody reads the key lines while the debug window is closed, so none is made; they come
    // again once it is open.
    void keyLinesOnlyWhileTheDebugWindowShows()
    {
        Assembled::prepare(QStringLiteral("en"));
        Assembled::addKeypads(QStringLiteral("Xamon49E:WORDS003"));
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("WORDS003")));
        const std::shared_ptr<KXVirtualDevice> pad = KXVirtualDevices::find(QStringLiteral("WORDS003"));
        QVERIFY(pad);
        QSignalSpy lines(window->actionCanvas(), &KXActionCanvasWidget::sigPrintLog);
        const auto keyLines = [&] {
            int count = 0;
            for (const QList<QVariant> &line : std::as_const(lines))
                count += line.at(0).toString().startsWith(QLatin1String("Key ")) ? 1 : 0;
            return count;
        };
        // Closed: the press and the release reach the keypad (its pressed look and back).
        const qsizetype before = pad->log().size();
        QVERIFY(Assembled::control({{"cmd", "press"}, {"serial", "WORDS003"}, {"code", 1}}));
        QVERIFY(Assembled::control({{"cmd", "release"}, {"serial", "WORDS003"}, {"code", 1}}));
        QTRY_VERIFY_WITH_TIMEOUT(pad->log().size() >= before + 2, 10000);
        QCOMPARE(keyLines(), 0);
        // Open: the same press and release give their lines, in the window too.
        window->debugger()->show();
        QVERIFY(Assembled::control({{"cmd", "press"}, {"serial", "WORDS003"}, {"code", 1}}));
        QVERIFY(Assembled::control({{"cmd", "release"}, {"serial", "WORDS003"}, {"code", 1}}));
        QTRY_VERIFY_WITH_TIMEOUT(keyLines() >= 2, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(window->debugger()->textView()->toPlainText().contains(QLatin1String("Key ")), 10000);
        window->debugger()->hide();
    }

    // The log file is read by whoever helps the user: in an English run it is English too, from
    // the start of the window through the keypad's opening and a key press.
    void logFollowsTheLanguage_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("Xamon49E") << "Xamon49E";
        QTest::newRow("Golval80EPro") << "Golval80EPro";
    }
    void logFollowsTheLanguage()
    {
        QFETCH(QString, model);
        Assembled::prepare(QStringLiteral("en"));
        Assembled::Log log;
        Assembled::addKeypads(model + QStringLiteral(":WORDS002"));
        {
            Assembled::Window window;
            QVERIFY(window.waitForKeypad(model, QStringLiteral("WORDS002")));
            QVERIFY(Assembled::control({{"cmd", "press"}, {"serial", "WORDS002"}, {"code", 1}}));
            QVERIFY(Assembled::control({{"cmd", "release"}, {"serial", "WORDS002"}, {"code", 1}}));
            QTRY_VERIFY_WITH_TIMEOUT(window->actionCanvas()->getCurrentDisplayWidget(), 10000);
        }
        const QRegularExpression cjk(QStringLiteral("[\\x{3000}-\\x{30FF}\\x{4E00}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));
        QStringList chinese;
        for (const QString &line : log.lines()) {
            if (line.contains(cjk))
                chinese << line;
        }
        QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join(QLatin1Char('\n'))));
        // A default picture or video the edition does not ship is no fault of the user's.
        QVERIFY2(!log.contains(QStringLiteral("default.mp4")), qPrintable(log.lines().join(QLatin1Char('\n'))));
    }

    // Profiles installed in English, then the user turns to Chinese: the shipped scenes and the
    // catalogue's categories read Chinese, not the names the English start left behind.
    void shippedNamesFollowALaterLanguage()
    {
        Assembled::prepare(QStringLiteral("en"));
        const QStringList english{QStringLiteral("Desktop Controller"), QStringLiteral("Favorite Web"),
                                  QStringLiteral("Music Console")};
        {
            Assembled::addKeypads(QStringLiteral("Golval80EPro:WORDS003"));
            Assembled::Window window;
            QVERIFY(window.waitForKeypad(QStringLiteral("Golval80EPro"), QStringLiteral("WORDS003")));
            QTRY_COMPARE_WITH_TIMEOUT(sceneNames(*window), english, 10000);
        }
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("zh_CN"));
        Utilities::saveLanguageStringName(QStringLiteral("zh_CN"));
        Assembled::addKeypads(QStringLiteral("Golval80EPro:WORDS003"));
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(QStringLiteral("Golval80EPro"), QStringLiteral("WORDS003")));
        const QStringList chinese{QString::fromUtf8("桌面控制"), QString::fromUtf8("常用网站"),
                                  QString::fromUtf8("音乐控制台")};
        QTRY_COMPARE_WITH_TIMEOUT(sceneNames(*window), chinese, 10000);

        KXActionTreeWidget *tree = window->actionCatalogue();
        QTRY_VERIFY(tree->topLevelItemCount() > 0);
        QStringList categories;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            categories << tree->topLevelItem(i)->data(0, KXActionTreeWidget::NameRole).toString();
        QVERIFY2(!categories.contains(QStringLiteral("Touchbar")), qPrintable(categories.join(QLatin1Char('|'))));
        QVERIFY2(categories.contains(QString::fromUtf8("触控栏")), qPrintable(categories.join(QLatin1Char('|'))));
    }

    // A page key of a scene installed in English still carries its kind's default title; after a
    // turn to Chinese it reads the Chinese default, while a title of the user's own stays.
    void pageKeyDefaultTitlesFollowALaterLanguage()
    {
        Assembled::prepare(QStringLiteral("en"));
        {
            Assembled::addKeypads(QStringLiteral("Golval80EPro:WORDS004"));
            Assembled::Window window;
            KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Golval80EPro"),
                                                               QStringLiteral("WORDS004"));
            QVERIFY(view);
            QTRY_VERIFY_WITH_TIMEOUT(Assembled::keyAt(view, 4, 1), 10000);
            QTRY_COMPARE_WITH_TIMEOUT(Assembled::keyAt(view, 4, 1)->record().getTitle(-1), QStringLiteral("Next Page"),
                                      10000);
        }
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("zh_CN"));
        Utilities::saveLanguageStringName(QStringLiteral("zh_CN"));
        Utilities::saveLanguage(0);                    // Chinese leads every edition's list, as the settings store it
        KXPluginManager::allowNewInstanceForTesting(); // a later start of the application
        Assembled::addKeypads(QStringLiteral("Golval80EPro:WORDS004"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Golval80EPro"), QStringLiteral("WORDS004"));
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(Assembled::keyAt(view, 4, 1), 10000);
        KXActionCanvasLabel *key = Assembled::keyAt(view, 4, 1);
        QTRY_COMPARE_WITH_TIMEOUT(key->record().getTitle(-1), QString::fromUtf8("下一页"), 10000);

        key->record().setTitle(QStringLiteral("Next Page soon"));
        QCOMPARE(key->record().getTitle(-1), QStringLiteral("Next Page soon"));
    }

    // Scenes installed in English, then the user turns to Chinese in the settings: after the
    // restart every title the shipped scenes gave a key or a knob reads as the Chinese scenes
    // ship it, on every page of every scene.
    void shippedTitlesFollowALaterLanguage_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("Xamon49E") << "Xamon49E";
        QTest::newRow("Golval80EPro, keys and knobs") << "Golval80EPro";
        QTest::newRow("Yiflan8ProUS, keyboard") << "Yiflan8ProUS";
    }
    void shippedTitlesFollowALaterLanguage()
    {
        QFETCH(QString, model);
        const QString serial = QStringLiteral("WORDS006");
        const QSet<QString> english = shippedTitles(model, QStringLiteral("en"));
        const QSet<QString> chinese = shippedTitles(model, QStringLiteral("zh"));
        QVERIFY(!english.isEmpty() && !chinese.isEmpty());
        Assembled::prepare(QStringLiteral("en"));
        {
            Assembled::addKeypads(model + QLatin1Char(':') + serial);
            Assembled::Window window;
            QVERIFY(window.waitForKeypad(model, serial));
            Assembled::dismissUsageQuestion();
            QVERIFY(chooseChinese(window));
        }
        // The later start reads the language the settings kept.
        LanguageUtilities::instance()->setLanguageString(
            Utilities::getLanguageString(KXCoreConfiguration::getSoftwareUUID()));
        Assembled::addKeypads(model + QLatin1Char(':') + serial);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(model, serial);
        QVERIFY(view);
        QStringList scenes;
        QTRY_VERIFY_WITH_TIMEOUT(!(scenes = sceneNames(*window)).isEmpty(), 10000);
        int stored = 0;
        for (const QString &scene : std::as_const(scenes)) {
            KXRadioButton *button = nullptr;
            for (KXRadioButton *candidate : window->profilePanel()->findChildren<KXRadioButton *>()) {
                if (candidate->isVisible() && candidate->text() == scene)
                    button = candidate;
            }
            QVERIFY2(button, qPrintable(scene));
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
            QTRY_VERIFY2(button->isChecked(), qPrintable(scene));
            auto *pages = qobject_cast<KXPages *>(view->getPageBar());
            QTRY_VERIFY(pages && !pages->pageButtons().isEmpty());
            for (int page = 1; page <= pages->pageButtons().size(); ++page) {
                if (pages->isVisible() && pages->selectedPageIndex != page)
                    QTest::mouseClick(pages->pageButtons().at(page - 1), Qt::LeftButton);
                QTRY_VERIFY(!pages->isVisible() || pages->selectedPageIndex == page);
                // Each title the scene stores in English reads as a title the Chinese scenes have.
                const auto untranslated = [&] {
                    QStringList titles;
                    for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
                        const QString title = storedTitle(cell);
                        const QString shown = cell->record().getTitle(-1);
                        if (english.contains(title) && !chinese.contains(shown))
                            titles << title + QStringLiteral(" as ") + shown;
                    }
                    return titles;
                };
                KXTest::waitFor([&] { return untranslated().isEmpty(); }, 10000);
                QVERIFY2(untranslated().isEmpty(),
                         qPrintable(scene + QStringLiteral(": ") + untranslated().join(QLatin1String(", "))));
                for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList())
                    stored += english.contains(storedTitle(cell)) && !chinese.contains(storedTitle(cell)) ? 1 : 0;
                if (!pages->isVisible())
                    break;
            }
        }
        // The scenes were the English ones: their titles were there to be read in Chinese.
        QVERIFY(stored > 0);
    }

    // Qt's own buttons speak the language the user chose, from the moment it is chosen.
    void qtButtonsFollowTheLanguage()
    {
        const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        if (!QFile::exists(translations + QStringLiteral("/qtbase_zh_CN.qm")))
            QSKIP(qPrintable(QStringLiteral("Qt's translations are not installed (no qtbase_zh_CN.qm in %1: "
                                            "the Debian package qt6-translations-l10n)")
                                 .arg(translations)));
        Assembled::prepare(QStringLiteral("en"));
        Assembled::Window window;
        Assembled::dismissUsageQuestion();
        {
            QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));
        }
        QVERIFY(chooseChinese(window));
        QMessageBox box(QMessageBox::Question, QString(), QString(),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QString::fromUtf8("是(&Y)"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QString::fromUtf8("否(&N)"));
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QString::fromUtf8("确定"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QString::fromUtf8("取消"));
    }

    // The debug window the user opens from the settings' version line comes to the front, even
    // when it was left minimised behind another window.
    void debugWindowOpensInFront()
    {
        Assembled::prepare(QStringLiteral("en"));
        Assembled::Window window;
        // The first start's question about usage reports is answered first, as a user would.
        QMessageBox *question = nullptr;
        QTRY_VERIFY((question = usageQuestion()));
        QTest::mouseClick(question->button(QMessageBox::No), Qt::LeftButton);
        QTRY_VERIFY(!usageQuestion());
        KXSetting *dialog = SettingsDialog::open(window);
        QVERIFY(dialog);
        QVERIFY(SettingsDialog::showTab(dialog, QStringLiteral("General")));
        KXDebugger *debugger = window->debugger();
        debugger->showMinimized();
        QTRY_VERIFY(debugger->isMinimized());
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        QTest::mouseDClick(dialog->versionLabel(), Qt::LeftButton);
        QTRY_VERIFY(debugger->isVisible());
        QTRY_VERIFY(!debugger->isMinimized());
        QTRY_VERIFY(debugger->isActiveWindow());
    }

    // The light row of a light-strip keypad's Device tab reads as a label with its colon and two
    // choices that say what they do.
    void lightingRowSaysWhatItDoes_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts"); // the label, then the two choices
        QTest::newRow("English") << "en" << QStringList{"Lighting control:", "Always on", "Controlled by the app"};
        QTest::newRow("Chinese") << "zh_CN"
                                 << QStringList{QString::fromUtf8("灯光控制："), QString::fromUtf8("常亮"),
                                                QString::fromUtf8("由软件控制")};
    }
    void lightingRowSaysWhatItDoes()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        Assembled::prepare(language);
        Assembled::addKeypads(QStringLiteral("Golval80EPro:WORDS004"));
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(QStringLiteral("Golval80EPro"), QStringLiteral("WORDS004")));
        QMessageBox *question = nullptr;
        QTRY_VERIFY((question = usageQuestion()));
        QTest::mouseClick(question->button(QMessageBox::No), Qt::LeftButton);
        KXSetting *dialog = SettingsDialog::openDeviceTab(window);
        QVERIFY(dialog);
        QComboBox *choices = dialog->lightControlComboBox();
        QTRY_VERIFY(choices->isVisible());
        auto *label = choices->parentWidget()->findChild<QLabel *>();
        QVERIFY(label);
        QCOMPARE(label->text(), texts.at(0));
        QCOMPARE(choices->count(), 2);
        QCOMPARE(choices->itemText(0), texts.at(1));
        QCOMPARE(choices->itemText(1), texts.at(2));
    }

    // The Device tab's rotation row reads as a label with the colon of its language, like the
    // rows around it, though its word is one that others join ("Rotate", before the knob's
    // direction) and holds none of its own; so does the key sensitivity row, also once the
    // language is switched. (The rotation row shows for a keypad this build does not connect; its
    // label is read all the same.)
    void rotationRowReadsAsALabel_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("switchedTo"); // the General tab's entry of another language
        QTest::addColumn<QString>("switchedLabel");
        QTest::newRow("English") << "en"
                                 << "Rotate: " << QString::fromUtf8("中文简体") << QString::fromUtf8("旋转：");
        QTest::newRow("Simplified Chinese")
            << "zh_CN" << QString::fromUtf8("旋转：") << QString::fromUtf8("中文繁体") << QString::fromUtf8("旋轉：");
        QTest::newRow("Traditional Chinese") << "zh_HK" << QString::fromUtf8("旋轉：") << "Deutsch"
                                             << "Rotate: ";
    }
    void rotationRowReadsAsALabel()
    {
        QFETCH(QString, language);
        QFETCH(QString, label);
        QFETCH(QString, switchedTo);
        QFETCH(QString, switchedLabel);
        Assembled::prepare(language);
        Assembled::addKeypads(QStringLiteral("Xamon49E:WORDS007"));
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("WORDS007")));
        Assembled::dismissUsageQuestion();
        KXSetting *dialog = SettingsDialog::openDeviceTab(window);
        QVERIFY(dialog);
        auto *caption = dialog->rotationComboBox()->parentWidget()->findChild<QLabel *>();
        auto *sensitivity = dialog->sensitivityComboBox()->parentWidget()->findChild<QLabel *>();
        QVERIFY(caption && sensitivity);
        QCOMPARE(caption->text(), label);
        // A row ends with the colon of the language shown, and only with it.
        const auto endsWithColonOf = [](const QLabel *row, const QString &example) {
            static const QRegularExpression colons(QStringLiteral("[:\\x{FF1A}]"));
            return row->text().endsWith(example.right(example.endsWith(QLatin1Char(' ')) ? 2 : 1))
                   && row->text().count(colons) == 1;
        };
        QVERIFY2(endsWithColonOf(sensitivity, label), qPrintable(sensitivity->text()));

        // The user picks another language: the dialog speaks it at once (the window follows
        // with a restart).
        QVERIFY(SettingsDialog::showTab(dialog, QStringLiteral("General")));
        QComboBox *languages = dialog->languageComboBox();
        const int entry = languages->findText(switchedTo);
        QVERIFY(entry >= 0);
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::press(QMessageBox::Ok));
        languages->setCurrentIndex(entry);
        QCOMPARE(prompts.asked().size(), 1);
        QCOMPARE(caption->text(), switchedLabel);
        QVERIFY2(endsWithColonOf(sensitivity, switchedLabel), qPrintable(sensitivity->text()));
    }

    // The light-strip rows of the Device tab read in Chinese as the rest of the tab: the
    // brightness, the colour and its reset, following the computer's sleep. Only the colour
    // model's name, RGB, stays in Latin letters.
    void stripRowsSpeakChinese_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("Simplified Chinese") << "zh_CN";
        QTest::newRow("Traditional Chinese") << "zh_HK";
    }
    void stripRowsSpeakChinese()
    {
        QFETCH(QString, language);
        Assembled::prepare(language);
        Assembled::knownKeypad(QStringLiteral("Bajem90E"), QStringLiteral("WORDS006"));
        Assembled::addKeypads(QStringLiteral("Bajem90E:WORDS006"));
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(QStringLiteral("Bajem90E"), QStringLiteral("WORDS006")));
        Assembled::dismissUsageQuestion();
        QVERIFY(SettingsDialog::waitForDialogDevice(QStringLiteral("WORDS006")));
        KXSetting *dialog = SettingsDialog::openDeviceTab(window);
        QVERIFY(dialog);
        const QList<QWidget *> rows{dialog->lightStripBrightnessRow(), dialog->lightStripColorRow(),
                                    dialog->screenOffDisconnectRow()};
        QTRY_VERIFY(std::all_of(rows.cbegin(), rows.cend(), [](QWidget *row) { return row->isVisible(); }));
        const QRegularExpression chinese(QStringLiteral("[\\x{4E00}-\\x{9FFF}]"));
        const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
        QStringList read;
        QStringList english;
        for (QWidget *row : rows) {
            for (QWidget *widget : row->findChildren<QWidget *>()) {
                QString text;
                if (auto *label = qobject_cast<QLabel *>(widget))
                    text = label->text();
                else if (auto *button = qobject_cast<QAbstractButton *>(widget))
                    text = button->text();
                if (!widget->isVisible() || text.trimmed().isEmpty())
                    continue;
                read << text;
                if (!text.contains(chinese) && QString(text).remove(QStringLiteral("RGB")).contains(latin))
                    english << text;
            }
        }
        // The brightness label, the colour and its reset with the button, the sleep row's label.
        QVERIFY2(read.size() >= 5, qPrintable(read.join(QLatin1Char('\n'))));
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char('\n'))));
        QCOMPARE(LanguageUtilities::instance()->currentLanguage(), language);
    }

    // The title style of a shipped key names the face it draws with, as the Style tab names the
    // default one, not the generic name the shipped scene stores.
    void titleStyleNamesItsFace()
    {
        Assembled::prepare();
        Assembled::addKeypads(QStringLiteral("Xamon49E:WORDS005"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("WORDS005"));
        QVERIFY(view);
        Assembled::dismissUsageQuestion();
        window->resize(1200, 800);
        KXActionCanvasLabel *key = Assembled::keyAt(view, 0, 0);
        QVERIFY(key);
        QTRY_COMPARE(key->record().getTitleFontFramily(-1), QStringLiteral("Sans"));
        Assembled::selectKey(key);
        KXPropertyInspectorWidget *inspector = window->propertyInspector();
        QTRY_VERIFY(inspector->editedCell() == key && inspector->titleStyleButton()->isVisible());
        QTest::mouseClick(inspector->titleStyleButton(), Qt::LeftButton);
        FontStyleWidget *style = inspector->titleStylePopup();
        QTRY_VERIFY(style->isVisible());
        const QString shown = style->controls().family->text();
        style->hide();
        QCOMPARE(shown, QFontInfo(QFont(QStringLiteral("Sans"))).family());
        QVERIFY(shown != QStringLiteral("Sans"));
    }

    // In Chinese the AI tool server's window reads Chinese: its field names and the line that
    // says how the server stands among them.
    void aiToolServerSpeaksChinese()
    {
        Assembled::prepare(QStringLiteral("zh_CN"));
        Assembled::Window window;
        QWidget *server = WindowTour::openAiToolServer(window.get());
        QVERIFY(server);
        const QRegularExpression cjk(QStringLiteral("[\\x{4E00}-\\x{9FFF}]"));
        QStringList english;
        for (QWidget *widget : server->findChildren<QWidget *>()) {
            QString text;
            if (auto *label = qobject_cast<QLabel *>(widget))
                text = label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(widget))
                text = button->text();
            if (widget->isVisible() && !text.trimmed().isEmpty() && !text.contains(cjk))
                english << text;
        }
        server->close();
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char('\n'))));
    }

private:
    static QMessageBox *usageQuestion()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && box->objectName() == QLatin1String("KXUsageReportsQuestion") && box->isVisible())
                return box;
        }
        return nullptr;
    }

    // The user opens the settings, picks Simplified Chinese (中文简体, or 中文 where the edition
    // offers one Chinese) on the General tab and confirms the notice; the window asks for its
    // restart.
    static bool chooseChinese(const Assembled::Window &window)
    {
        KXSetting *dialog = SettingsDialog::open(window);
        if (!dialog || !SettingsDialog::showTab(dialog, QStringLiteral("General")))
            return false;
        QSignalSpy restart(dialog, &KXSetting::sigRestartApplication);
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::press(QMessageBox::Ok));
        QComboBox *languages = dialog->languageComboBox();
        const int simplified = languages->findText(QString::fromUtf8("中文简体"));
        const int chinese = simplified >= 0 ? simplified : languages->findText(QString::fromUtf8("中文"));
        if (chinese < 0)
            return false;
        languages->setCurrentIndex(chinese);
        return KXTest::waitFor([&] { return !restart.isEmpty(); });
    }

    static QString storedTitle(KXActionCanvasLabel *cell)
    {
        const QJsonObject state = cell->record().getStates().at(cell->record().getState()).toObject();
        return state.value(QStringLiteral("Title")).toString();
    }

    // Every title the shipped scenes of the model in that language folder give a key or a knob.
    static QSet<QString> shippedTitles(const QString &model, const QString &language)
    {
        QSet<QString> titles;
        QDirIterator manifests(QStringLiteral(KX_SOURCE_DIR "/resources/defaultProfiles/") + model + QLatin1Char('/')
                                   + language,
                               {QStringLiteral("manifest.json")}, QDir::Files, QDirIterator::Subdirectories);
        while (manifests.hasNext()) {
            const QJsonObject manifest = QJsonDocument::fromJson(KXTest::readFile(manifests.next())).object();
            const QJsonObject actions = manifest.value(QStringLiteral("Actions")).toObject();
            for (const QJsonValue &action : actions) {
                for (const QJsonValue &state : action.toObject().value(QStringLiteral("States")).toArray())
                    titles.insert(state.toObject().value(QStringLiteral("Title")).toString());
            }
        }
        titles.remove(QString());
        return titles;
    }

    static QStringList sceneNames(Kexora &window)
    {
        QStringList names;
        for (KXRadioButton *button : window.profilePanel()->findChildren<KXRadioButton *>()) {
            if (button->isVisible())
                names << button->text();
        }
        return names;
    }
};

KX_TEST(TestInterfaceWords)
#include "tst_interfacewords.moc"
