/*
 * Runs the whole inspector panel against fixture cells: showing a cell picks a view and a form,
 * and the form or the title row then writes to the stored action. For multi-actions the order
 * matters: the cell is shown, the step editor is opened, a step is chosen, and only then do forms,
 * title and delays belong to that step. Index -1 stands for the multi-action itself. Tests call
 * the panel's slots directly in place of the step editor and compare manifest bytes to prove that
 * showing something stores nothing.
 */
#include "kxtestenv.h"

#include "inspectortesthelpers.h"

#include "common/languageutilities.h"
#include "edition/kxcoreconfiguration.h"

#include "inspector/forms/kxdelayform.h"
#include "inspector/forms/kxtextforms.h"
#include "inspector/forms/kxwebsiteform.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "kxlibrary/kxplatformrecorder.h"
#include "multiaction/kxmultiactiondelaysconfigwidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using namespace InspectorTest;
using View = KXPropertyInspectorWidget::View;

// The panel itself: which view and which form it shows for a cell, that showing writes nothing,
// the title row, deletion keys and the router of multi-action steps.
class TestInspectorPanel : public QObject
{
    Q_OBJECT

    QJsonArray steps() const
    {
        // Step 0 has a setting and a title that can be told from those of the multi-action. Step 1
        // is a delay with empty settings, so the default it gets when first shown can be seen.
        // Neither has delays of its own stored.
        return QJsonArray{
            QJsonObject{{"UUID", builtIn("system.text")},
                        {"ActionID", "s0"},
                        {"Name", "Text"},
                        {"Settings", QJsonObject{{"pastedText", "first"}}},
                        {"State", 0},
                        {"States", QJsonArray{stateWithTitle("Step0")}}},
            QJsonObject{{"UUID", builtIn("multiactions.delay")},
                        {"ActionID", "s1"},
                        {"Name", "Delay"},
                        {"Settings", QJsonObject{}},
                        {"State", 0},
                        {"States", QJsonArray{stateWithTitle("")}}},
        };
    }

private slots:
    // The language is fixed because some checks compare shown words, such as "Disabled" for a
    // title that cannot be edited.
    void initTestCase()
    {
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString("en");
    }

    // Called before each test function and each data row, so a step or title changed in one never
    // shows up in the next. The clearing comes first, or it would remove the profile just
    // installed.
    void init()
    {
        KXTest::resetUserData();
        KXPlatformRecorder::start();
        QVERIFY(CellTest::installFixtureProfile());
    }
    // Runs after a failed test as well, so the next init does not meet the profile manager of the
    // last one.
    void cleanup()
    {
        KXProfileManager::release();
        KXPlatformRecorder::stop();
    }

    void viewsFollowTheCell_data()
    {
        // The view travels as an int, because a test column needs a type known to Qt's meta-type
        // system. The casts in the rows and in the test belong to that.
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QJsonArray>("states");
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("form"); // object name of the form shown; empty: none
        QTest::addColumn<bool>("deleteShown");
        QTest::addColumn<QString>("category"); // checked when not empty
        QTest::newRow("text") << builtIn("system.text") << QJsonArray{stateWithTitle("T")} << int(View::Editing)
                              << "KXTextForm" << true << "";
        QTest::newRow("registered probe")
            << probeKind << QJsonArray{stateWithTitle("T")} << int(View::Editing) << "ProbeForm" << true << "";
        // An empty form name does not mean an empty panel: this row and the next two are in the
        // editing view and just have no form. This kind is also the one here without a delete
        // button.
        QTest::newRow("back to parent") << builtIn("profile.backtoparent") << QJsonArray{stateWithTitle("T")}
                                        << int(View::Editing) << "" << false << "";
        QTest::newRow("volume") << builtIn("system.volume") << QJsonArray{stateWithTitle("T")} << int(View::Editing)
                                << "" << true << "";
        QTest::newRow("touch-bar mute") << builtIn("touchbar.mute") << QJsonArray{stateWithTitle("T")}
                                        << int(View::Editing) << "" << true << "Touchbar: ";
        // The kind is the same as in the first row. What sends it to the grey tip is the image
        // name of its state.
        QTest::newRow("grey state") << builtIn("system.text") << QJsonArray{QJsonObject{{"Image", "a_grey.png"}}}
                                    << int(View::GreyTip) << "" << true << "";
    }
    void viewsFollowTheCell()
    {
        QFETCH(QString, uuid);
        QFETCH(QJsonArray, states);
        QFETCH(int, view);
        QFETCH(QString, form);
        QFETCH(bool, deleteShown);
        QFETCH(QString, category);
        // The cell is declared after the panel and so is destroyed before it, while the panel may
        // still be editing it. The tests here rely on the panel letting go of a cell that is
        // destroyed.
        KXPropertyInspectorWidget panel;
        panel.show();
        QCOMPARE(panel.currentView(), View::SelectTip);
        KXActionCanvasLabel cell(nullptr);
        place(cell, uuid, QJsonObject{{"pastedText", "hello"}}, "Keypad", states);
        // Taken after the action is placed, so the later comparison covers the showing alone.
        const QByteArray before = manifestBytes();

        panel.showActionPropertyInspectorWidget(&cell);
        QCOMPARE(int(panel.currentView()), view);
        // The form is known by its object name, and no form at all reads as an empty name. One
        // column therefore serves both cases.
        QCOMPARE(panel.currentForm() ? panel.currentForm()->objectName() : QString(), form);
        if (panel.currentForm())
            QVERIFY(panel.currentForm()->isVisible());
        if (view == int(View::Editing)) {
            QCOMPARE(panel.editedCell(), &cell);
            QCOMPARE(panel.deleteButton()->isVisible(), deleteShown);
            if (!category.isEmpty())
                QCOMPARE(panel.categoryLabel()->text(), category);
        } else {
            // With the grey tip the panel holds no cell, so a later edit or deletion has nothing
            // to act on.
            QCOMPARE(panel.editedCell(), nullptr);
            QVERIFY(panel.tipLabel(View::GreyTip)->isVisible());
        }
        // Showing a cell never writes its profile.
        QCOMPARE(manifestBytes(), before);

        // An empty key afterwards shows the add tip alone and lets the cell go.
        panel.showAddActionTipsWidget();
        // Starts from either view, depending on the row, so the tip must clear away both a filled
        // editor and a grey tip.
        QCOMPARE(panel.currentView(), View::AddTip);
        QCOMPARE(panel.editedCell(), nullptr);
        QVERIFY(!panel.tipLabel(View::GreyTip)->isVisible());
        QVERIFY(!panel.contentArea()->isVisible());
    }

    void titleRowWritesEveryStateOnlyOnChange()
    {
        KXPropertyInspectorWidget panel;
        panel.show();
        KXActionCanvasLabel cell(nullptr);
        // Two states with different titles: the field shows the first one, and a change has to
        // reach both.
        place(cell, builtIn("system.website"), {}, "Keypad", QJsonArray{stateWithTitle("One"), stateWithTitle("Two")});
        panel.showActionPropertyInspectorWidget(&cell);
        QCOMPARE(panel.titleEdit()->toPlainText(), QString("One"));
        QVERIFY(panel.titleEdit()->isEnabled());

        const QByteArray before = manifestBytes();
        // Setting the same text again still runs through the field, but the title equals the
        // stored one, so nothing may be written. In particular the second state keeps "Two".
        panel.titleEdit()->setPlainText("One");
        QCOMPARE(manifestBytes(), before);

        // A line break belongs to the title and is stored as it is.
        panel.titleEdit()->setPlainText("New\nline");
        const QJsonArray states = stored().value("States").toArray();
        QCOMPARE(states.size(), 2);
        for (const QJsonValue &state : states)
            QCOMPARE(state.toObject().value("Title").toString(), QString("New\nline"));
    }

    void titleOfAnActionWithoutUserTitles()
    {
        KXPropertyInspectorWidget panel;
        KXActionCanvasLabel cell(nullptr);
        place(cell, builtIn("system.website"), {}, "Keypad", QJsonArray{stateWithTitle("Fixed")});
        // Set before the cell is shown, because the panel decides about the title field when it
        // shows the cell.
        KXActionCanvasLabelTestAccess::setRecordField(cell, &ActionData::UserTitleEnabled, false);
        panel.showActionPropertyInspectorWidget(&cell);
        QVERIFY(!panel.titleEdit()->isEnabled());
        QCOMPARE(panel.titleEdit()->toPlainText(), QString("Disabled"));
        // The word in the field is only a notice. Were it taken for typed text, it would replace
        // the stored title "Fixed".
        QCOMPARE(stored().value("States").toArray().at(0).toObject().value("Title").toString(), QString("Fixed"));
    }

    // The hotkey switch's radios choose its state; a state change of the cell shows on them.
    void hotkeySwitchRadios()
    {
        KXPropertyInspectorWidget panel;
        panel.show();
        KXActionCanvasLabel cell(nullptr);
        place(cell, builtIn("system.hotkeySwitch"), QJsonObject{{"Index", 0}}, "Keypad",
              QJsonArray{stateWithTitle("A"), stateWithTitle("B")});
        panel.showActionPropertyInspectorWidget(&cell);
        QVERIFY(panel.hotkeySwitchRadioRow()->isVisible());
        QVERIFY(panel.hotkeySwitchRadio(0)->isChecked());
        QCOMPARE(panel.currentForm()->objectName(), QString("KXHotkeySwitchForm"));

        // A click stores the index and also moves the record to that state, so the settings and
        // the shown state agree.
        panel.hotkeySwitchRadio(1)->click();
        QCOMPARE(storedSettings().value("Index").toInt(), 1);
        QCOMPARE(cell.record().getState(), 1);

        const QByteArray before = manifestBytes();
        // This is the way back, from the cell to the panel. The radio follows, but it must not
        // store the choice again: "Index" still holds 1 from the click above, and the bytes stay
        // the same.
        emit cell.runner().sigHotkeySwitchRadio(&cell, 0);
        QVERIFY(panel.hotkeySwitchRadio(0)->isChecked());
        QCOMPARE(manifestBytes(), before);

        // Any other kind hides the radios.
        KXActionCanvasLabel text(nullptr);
        place(text, builtIn("system.text"), {});
        panel.showActionPropertyInspectorWidget(&text);
        QVERIFY(!panel.hotkeySwitchRadioRow()->isVisible());
    }

    // A key that goes away while it is edited (its device unplugged) leaves no editor behind.
    void editedKeyThatGoesAway()
    {
        KXPropertyInspectorWidget panel;
        panel.show();
        // Made on the heap so that it can be deleted while the panel still edits it.
        auto *cell = new KXActionCanvasLabel(nullptr);
        place(*cell, builtIn("system.close"), QJsonObject{{"path", "/a"}});
        panel.showActionPropertyInspectorWidget(cell);
        QVERIFY(panel.currentForm());
        delete cell;
        // The panel has to drop its pointer by itself, since nothing here tells it that the cell
        // has gone. It falls back to the view it starts with.
        QCOMPARE(panel.editedCell(), nullptr);
        QCOMPARE(panel.currentView(), View::SelectTip);
        QCOMPARE(panel.currentForm(), nullptr);

        // Showing another key of the same kind proves that the panel is still usable and that its
        // form can be filled again.
        KXActionCanvasLabel next(nullptr);
        place(next, builtIn("system.close"), QJsonObject{{"path", "/b"}});
        panel.showActionPropertyInspectorWidget(&next);
        QCOMPARE(panel.editedCell(), &next);
        QVERIFY(panel.currentForm() && panel.currentForm()->isVisible());
    }

    void deleteButtonAsksTheCell()
    {
        KXPropertyInspectorWidget panel;
        KXActionCanvasLabel cell(nullptr);
        place(cell, builtIn("system.text"), {});
        // The cell's own confirmation is its business; only the request is watched here.
        QObject::disconnect(&cell, &KXActionCanvasLabel::sigDeleteThisAction, nullptr, nullptr);
        QSignalSpy asked(&cell, &KXActionCanvasLabel::sigDeleteThisAction);
        // No cell is shown yet, so the request goes nowhere.
        panel.deleteCurrentAction();
        QCOMPARE(asked.count(), 0);
        panel.showActionPropertyInspectorWidget(&cell);
        panel.deleteButton()->click();
        QCOMPARE(asked.count(), 1);
    }

    // Delete or Backspace removes the selected step only in the step editor, without modifiers,
    // and never for the back-to-parent key.
    void deleteKeysInTheStepEditor_data()
    {
        QTest::addColumn<bool>("editorOpen");
        QTest::addColumn<int>("key");
        // Key and modifiers are passed as ints and turned back into Qt's types at the key click.
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("deletions");
        QTest::newRow("delete") << true << int(Qt::Key_Delete) << int(Qt::NoModifier) << 1;
        QTest::newRow("backspace") << true << int(Qt::Key_Backspace) << int(Qt::NoModifier) << 1;
        QTest::newRow("shift+delete") << true << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << 0;
        QTest::newRow("editor closed") << false << int(Qt::Key_Delete) << int(Qt::NoModifier) << 0;
        QTest::newRow("another key") << true << int(Qt::Key_A) << int(Qt::NoModifier) << 0;
    }
    void deleteKeysInTheStepEditor()
    {
        QFETCH(bool, editorOpen);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, deletions);
        KXPropertyInspectorWidget panel;
        KXActionCanvasLabel cell(nullptr);
        place(cell, builtIn("multiactions.routine"), {}, "Keypad", QJsonArray{stateWithTitle("M")}, steps());
        cell.changeToClickStyles();
        panel.showActionPropertyInspectorWidget(&cell);
        QSignalSpy deleted(&panel, &KXPropertyInspectorWidget::sigDeleteMultiActionItemData);
        // In the row with the closed editor no step is chosen either. The key then finds nothing
        // to delete, although the cell itself is shown.
        if (editorOpen) {
            panel.onShowMultiActionConfigWidget();
            panel.onMultiActionCurrentItemChanged(0, builtIn("system.text"));
        }
        // The key goes to the panel and not to a text field, where Delete would edit the text.
        QTest::keyClick(&panel, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(deleted.count(), deletions);
    }

    // Choosing a step makes every form edit that step: its settings change, the multi-action's
    // own settings stay.
    void stepEditorEditsTheStep()
    {
        KXPropertyInspectorWidget panel;
        panel.show();
        KXActionCanvasLabel cell(nullptr);
        // A setting that only the multi-action has, to show that edits of a step leave it alone.
        const QJsonObject own{{"cycleDelay", 100}};
        place(cell, builtIn("multiactions.routine"), own, "Keypad", QJsonArray{stateWithTitle("M")}, steps());
        panel.showActionPropertyInspectorWidget(&cell);
        panel.onShowMultiActionConfigWidget();
        QSignalSpy titles(&panel, &KXPropertyInspectorWidget::sigMultiActionItemTitleChanged);

        // Showing the multi-action's own form may store its loop defaults; from here on only the
        // step changes.
        const QJsonObject ownShown = storedSettings();
        QCOMPARE(ownShown.value("cycleDelay").toInt(), own.value("cycleDelay").toInt());
        // The step editor would send this when the user picks a step. It carries the index and the
        // kind, and the record then points at that step.
        panel.onMultiActionCurrentItemChanged(0, builtIn("system.text"));
        QCOMPARE(panel.selectedItemIndex(), 0);
        QCOMPARE(cell.record().getMultiActionItemIndex(), 0);
        auto *text = qobject_cast<KXTextForm *>(panel.currentForm());
        QVERIFY(text);
        // The text comes from the step's settings. The multi-action stores no "pastedText", so a
        // form still reading from it would come up empty.
        QCOMPARE(text->textEdit()->toPlainText(), QString("first"));
        QCOMPARE(panel.titleEdit()->toPlainText(), QString("Step0"));
        text->textEdit()->setPlainText("changed");
        QCOMPARE(stored()
                     .value("Actions")
                     .toArray()
                     .at(0)
                     .toObject()
                     .value("Settings")
                     .toObject()
                     .value("pastedText")
                     .toString(),
                 QString("changed"));
        QCOMPARE(storedSettings(), ownShown);

        // The new title goes to the step in the record and is announced with its index, here 0, so
        // that a list of steps can follow. The multi-action keeps its own title "M".
        panel.titleEdit()->setPlainText("Renamed");
        QCOMPARE(titles.count(), 1);
        QCOMPARE(titles.at(0).at(0).toString(), QString("Renamed"));
        QCOMPARE(titles.at(0).at(1).toInt(), 0);
        QCOMPARE(stored()
                     .value("Actions")
                     .toArray()
                     .at(0)
                     .toObject()
                     .value("States")
                     .toArray()
                     .at(0)
                     .toObject()
                     .value("Title")
                     .toString(),
                 QString("Renamed"));
        QCOMPARE(stored().value("States").toArray().at(0).toObject().value("Title").toString(), QString("M"));

        // A new delay step gets its 1000 ms at once; typed values follow; an empty field is 0.
        panel.onMultiActionCurrentItemChanged(1, builtIn("multiactions.delay"));
        // Choosing step 1 swaps the form, so the earlier text form is no longer the current one.
        auto *delay = qobject_cast<KXDelayForm *>(panel.currentForm());
        QVERIFY(delay);
        QCOMPARE(delay->delayEdit()->text(), QString("1000"));
        // Reads the stored value anew at each call, as the checks below follow several changes of
        // the same field.
        auto storedDelay = [] {
            return stored().value("Actions").toArray().at(1).toObject().value("Settings").toObject().value("delay");
        };
        QCOMPARE(storedDelay().toInt(), 1000);
        QVERIFY(!panel.titleStyleButton()->isVisible());
        // The field is emptied first, or the digits would be added to the 1000 already there.
        delay->delayEdit()->clear();
        QTest::keyClicks(delay->delayEdit(), "250");
        QCOMPARE(storedDelay().toInt(), 250);
        // Selecting everything and pressing Backspace empties the field as a user would. The
        // default of 1000 does not come back: it is for a step that has no delay stored.
        delay->delayEdit()->selectAll();
        QTest::keyClick(delay->delayEdit(), Qt::Key_Backspace);
        QCOMPARE(storedDelay().toInt(), 0);

        // Back to the multi-action itself; closing the editor lets the step go.
        panel.onMultiActionCurrentItemChanged(-1, builtIn("multiactions.routine"));
        QCOMPARE(cell.record().getMultiActionItemIndex(), -1);
        panel.onHideMultiActionConfigWidget();
        QVERIFY(!panel.multiActionEditingMode());
        QCOMPARE(panel.titleEdit()->toPlainText(), QString("M"));
        QCOMPARE(storedSettings(), ownShown);
    }

    // A form is made the first time a key of its kind is shown, once: a new panel holds none.
    void formsAreMadeWhenFirstShown()
    {
        KXPropertyInspectorWidget panel;
        panel.show();
        // All forms share this base class and are children of the panel, so the search finds
        // hidden ones as well. That makes it a count of the forms made so far.
        QVERIFY(panel.findChildren<KXInspectorForm *>().isEmpty());
        KXActionCanvasLabel text(nullptr);
        place(text, builtIn("system.text"), QJsonObject{{"pastedText", "hello"}}, "Keypad",
              QJsonArray{stateWithTitle("T")});
        panel.showActionPropertyInspectorWidget(&text);
        KXInspectorForm *textForm = panel.currentForm();
        QVERIFY(textForm && textForm->isVisible());
        QCOMPARE(panel.findChildren<KXInspectorForm *>(), QList<KXInspectorForm *>{textForm});

        KXActionCanvasLabel site(nullptr);
        place(site, builtIn("system.website"), {{"path", ""}}, "Keypad", QJsonArray{stateWithTitle("W")}, QJsonArray());
        panel.showActionPropertyInspectorWidget(&site);
        // The form for the new kind is a second object. The first is hidden and kept, which is why
        // the count goes to 2.
        QVERIFY(panel.currentForm() && panel.currentForm() != textForm);
        QVERIFY(!textForm->isVisible());
        QCOMPARE(panel.findChildren<KXInspectorForm *>().size(), 2);
        // Back to a text key: the form made before, filled anew.
        panel.showActionPropertyInspectorWidget(&text);
        // The same pointer as before: showing a kind again must not add a form, or the panel would
        // grow with each key the user selects.
        QCOMPARE(panel.currentForm(), textForm);
        QVERIFY(textForm->isVisible());
        QCOMPARE(panel.findChildren<KXInspectorForm *>().size(), 2);
    }

    // Typing a web site's address asks the icon well, through the panel, for the site's icon.
    void websiteAddressAsksForItsIcon()
    {
        KXPropertyInspectorWidget panel;
        panel.show();
        KXActionCanvasLabel cell(nullptr);
        place(cell, builtIn("system.website"), {{"path", ""}}, "Keypad", QJsonArray{stateWithTitle("W")}, QJsonArray());
        panel.showActionPropertyInspectorWidget(&cell);
        auto *form = qobject_cast<KXWebsiteForm *>(panel.currentForm());
        QVERIFY(form);
        QSignalSpy wanted(&panel, &KXPropertyInspectorWidget::sigWebIconWanted);
        // Typed key by key, so a request may go out for an unfinished address too. Only the last
        // one is checked, and it carries the host "example.org" without scheme and path.
        QTest::keyClicks(form->addressField(), "https://example.org/a");
        QVERIFY(!wanted.isEmpty());
        QCOMPARE(wanted.last().at(0).toString(), QString("example.org"));
    }

    // The router does nothing outside the step editor.
    void routerWaitsForTheEditor()
    {
        KXPropertyInspectorWidget panel;
        KXActionCanvasLabel cell(nullptr);
        place(cell, builtIn("multiactions.routine"), {}, "Keypad", QJsonArray{stateWithTitle("M")}, steps());
        panel.showActionPropertyInspectorWidget(&cell);
        // The editor was never opened, so the choice is ignored: both the record and the panel
        // stay on the multi-action, at -1.
        panel.onMultiActionCurrentItemChanged(0, builtIn("system.text"));
        QCOMPARE(cell.record().getMultiActionItemIndex(), -1);
        QCOMPARE(panel.selectedItemIndex(), -1);
    }

    // A wheel step is edited as a key action.
    void wheelStepIsEditedAsAKey()
    {
        KXPropertyInspectorWidget panel;
        KXActionCanvasLabel cell(nullptr);
        place(cell, builtIn("multiactions.ActionWheel"), {}, "Knob", QJsonArray{stateWithTitle("W")}, steps());
        panel.showActionPropertyInspectorWidget(&cell);
        panel.onShowMultiActionConfigWidget();
        panel.onMultiActionCurrentItemChanged(0, builtIn("system.text"));
        // While a step is chosen the record calls itself a key and keeps the real controller as
        // its source. Forms then show the key layout, although the wheel sits on a knob.
        QCOMPARE(cell.record().getController(), QString("Keypad"));
        QCOMPARE(cell.record().getSrcController(), QString("Knob"));
        // Going back to the wheel has to restore the controller. Otherwise the wheel itself would
        // be treated as a key from then on.
        panel.onMultiActionCurrentItemChanged(-1, builtIn("multiactions.ActionWheel"));
        QCOMPARE(cell.record().getController(), QString("Knob"));
    }

    // The delays of a step are shown for the kinds that run their steps one after the other,
    // read from the chosen step, and stored in that step only; the head, a toggle, a knob group,
    // a wheel and a trigger show none.
    void stepDelaysFollowTheChosenStep_data()
    {
        // Each kind gets the same steps and delays, so the kind alone decides whether the fields
        // appear.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("shown");
        QTest::newRow("routine") << "multiactions.routine" << true;
        QTest::newRow("random") << "multiactions.random" << true;
        QTest::newRow("carousel") << "multiactions.LunBo" << true;
        QTest::newRow("toggle") << "multiactions.toggle" << false;
        QTest::newRow("knob group") << "system.KnobOperatingGroup" << false;
        QTest::newRow("wheel") << "multiactions.ActionWheel" << false;
    }

    void stepDelaysFollowTheChosenStep()
    {
        QFETCH(QString, kind);
        QFETCH(bool, shown);
        KXPropertyInspectorWidget panel;
        panel.show();
        KXActionCanvasLabel cell(nullptr);
        // Only step 0 gets delays. Step 1 stays without, to show the defaults next to a step that
        // has values. QJsonArray hands out copies, so the changed step has to be put back.
        QJsonArray withDelays = steps();
        QJsonObject first = withDelays.at(0).toObject();
        first.insert("MultiActionDelays", QJsonObject{{"Delay1", 30}, {"Delay2", 400}});
        withDelays.replace(0, first);
        place(cell, builtIn(qPrintable(kind)), {}, "Keypad", QJsonArray{stateWithTitle("M")}, withDelays);
        panel.showActionPropertyInspectorWidget(&cell);
        panel.onShowMultiActionConfigWidget();
        KXMultiActionDelaysConfigWidget *delays = panel.multiActionDelaysWidget();
        QVERIFY(delays && !delays->isVisible());
        // The two boxes are reached as children of the widget. The first is the click delay:
        // changing it below changes "Delay1".
        const QList<QSpinBox *> boxes = delays->findChildren<QSpinBox *>();
        QCOMPARE(boxes.size(), 2);
        auto storedDelays = [](int step) {
            return stored().value("Actions").toArray().at(step).toObject().value("MultiActionDelays");
        };

        // The editor announces the step, then asks for its delays.
        panel.onMultiActionCurrentItemChanged(0, builtIn("system.text"));
        panel.onShowMultiActionDelaysConfigWidget();
        QCOMPARE(delays->isVisible(), shown);
        // For the kinds without delays the test ends here, as the rest works on the fields.
        if (!shown)
            return;
        QCOMPARE(delays->clickDelay(), 30);
        QCOMPARE(delays->stepDelay(), 400);

        // A step without delays shows the defaults; looking stores nothing.
        panel.onMultiActionCurrentItemChanged(1, builtIn("multiactions.delay"));
        panel.onShowMultiActionDelaysConfigWidget();
        QVERIFY(delays->isVisible());
        // Showing 1 and 100 where step 0 had 30 and 400 proves that the values of the step before
        // do not linger. The defaults are only shown: the step still has no delays stored.
        QCOMPARE(delays->clickDelay(), 1);
        QCOMPARE(delays->stepDelay(), 100);
        QVERIFY(storedDelays(1).isUndefined());

        // The user's change goes into the chosen step only, both values together.
        boxes.at(0)->setValue(250);
        QCOMPARE(storedDelays(1).toObject(), (QJsonObject{{"Delay1", 250}, {"Delay2", 100}}));
        QCOMPARE(storedDelays(0).toObject(), (QJsonObject{{"Delay1", 30}, {"Delay2", 400}}));
        // Values equal to the stored ones write nothing.
        const QByteArray before = manifestBytes();
        // Called directly with the values just stored, since a spin box sends no change when its
        // value stays the same.
        panel.onMultiActionDelaysChanged(250, 100);
        QCOMPARE(manifestBytes(), before);

        // The multi-action itself has no delays.
        panel.onMultiActionCurrentItemChanged(-1, builtIn(qPrintable(kind)));
        panel.onHideMultiActionDelaysConfigWidget();
        QVERIFY(!delays->isVisible());
        // With the multi-action itself chosen there is no step to take the values, so a late
        // report of a change is dropped.
        panel.onMultiActionDelaysChanged(5, 5);
        QCOMPARE(manifestBytes(), before);
    }

    // A step index the multi-action does not have (its last step just went) adds no step.
    void delaysOfAMissingStepAreNotWritten()
    {
        KXPropertyInspectorWidget panel;
        KXActionCanvasLabel cell(nullptr);
        place(cell, builtIn("multiactions.routine"), {}, "Keypad", QJsonArray{stateWithTitle("M")}, steps());
        panel.showActionPropertyInspectorWidget(&cell);
        panel.onShowMultiActionConfigWidget();
        // The steps have the indices 0 and 1, so 2 is the first one past the end.
        panel.onMultiActionCurrentItemChanged(2, builtIn("system.text"));
        panel.onShowMultiActionDelaysConfigWidget();
        // The panel is not shown in this test, so isVisible() would be false in any case. Asking
        // relative to the panel tells whether the widget itself is hidden.
        QVERIFY(!panel.multiActionDelaysWidget()->isVisibleTo(&panel));
        panel.onMultiActionDelaysChanged(40, 50);
        // Still two steps: the values were dropped, and the array was not filled up to index 2.
        QCOMPARE(stored().value("Actions").toArray().size(), 2);
    }

    void styleSheetsByEditionAndModel_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("default") << "Brenwick"
                                 << ""
                                 << ":/qss/PropertyInspectorWidget.qss";
        QTest::newRow("dark edition") << "Kvotot"
                                      << ""
                                      << ":/qss/PropertyInspectorWidget_Kvotot.qss";
        // The model goes before the edition here, and its sheet name leaves out the "EU" at the
        // end of the model name. An empty model, as in the rows above, leaves the choice to the
        // edition.
        QTest::newRow("keyboard model") << "Kvotot"
                                        << "Yiflan8ProEU"
                                        << ":/qss/PropertyInspectorWidget_Yiflan8Pro.qss";
    }
    void styleSheetsByEditionAndModel()
    {
        QFETCH(QString, edition);
        QFETCH(QString, model);
        QFETCH(QString, sheet);
        QCOMPARE(KXPropertyInspectorWidget::styleSheetPath(edition, model), sheet);
        // The path starts with a colon, so it names a resource built into the program. Opening it
        // catches a sheet that is chosen by name but was not built in.
        QFile file(sheet);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(sheet));
        // A sheet that opens but lacks this rule fails too, so the check covers the content as
        // well as the path.
        QVERIFY(QString::fromUtf8(file.readAll()).contains("QLabel#lineLabel"));
    }
};

// The moc output below belongs to the class above, which is declared in this source file; without
// it the private slots would not be found as tests.
KX_TEST(TestInspectorPanel)
#include "tst_inspectorpanel.moc"
