#pragma once

// A device view with the replica parts that the keyboard functions, the device modes and the
// key-cap import read, given by the test as the layout would give them; a key-cap skin panel that
// records what the view asks of it; and answers for the modal dialogs the view opens.

#include "deviceviewtesthelpers.h"

#include "common/kxradiobutton.h"
#include "device/keycapskinslots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace DeviceFunctionTest {

class FunctionView : public DeviceViewTest::TestView
{
public:
    using TestView::TestView;

    // The three panels and mode buttons of a screen-mode replica, keys checked, as the layout
    // makes them.
    void addModeControls(bool withGif = true)
    {
        keyPanel = new QWidget(this);
        screensaverPanel = new QWidget(this);
        keyPanel->setFixedSize(300, 200);
        if (withGif) {
            gifPanel = new QWidget(this);
            gifModeButton = new KXRadioButton(this);
        }
        screensaverModeButton = new KXRadioButton(this);
        keystrokeModeButton = new KXRadioButton(this);
        keystrokeModeButton->setChecked(true);
        connectModeButtons();
    }
    QRadioButton *gifButton() const { return gifModeButton; }
    QRadioButton *screensaverButton() const { return screensaverModeButton; }
    QRadioButton *keysButton() const { return keystrokeModeButton; }
    QWidget *panelKeys() const { return keyPanel; }
    QWidget *panelScreensaver() const { return screensaverPanel; }
    QWidget *panelGif() const { return gifPanel; }

    // The two strip mode buttons of a Zatrek77Pro replica.
    QButtonGroup *addStripModeButtons()
    {
        stripModeButtons = new QButtonGroup(this);
        stripModeButtons->addButton(new QPushButton(this), 0);
        stripModeButtons->addButton(new QPushButton(this), 1);
        for (QAbstractButton *button : stripModeButtons->buttons())
            button->setCheckable(true);
        return stripModeButtons;
    }

    QLabel *addKeypadPicture()
    {
        keypadPicture = new QLabel(this);
        keypadPicture->hide();
        return keypadPicture;
    }
    QLabel *keypadPictureLabel() const { return keypadPicture; }

    // The keyboard's web settings page.
    QWidget *addWebPage()
    {
        keyboardWebPage = new QWidget(this);
        keyboardWebPage->hide();
        return keyboardWebPage;
    }
    QWidget *webPage() const { return keyboardWebPage; }
    QWidget *keyboardPictureWidget() const { return keyboardPictureLabel; }
    bool pictureExpanded() const { return keyboardPictureExpanded; }
    void setModeEcho(bool echo) { modeEcho = echo; }
    bool sendFlag() const { return modeSend; }
    int keypadDisplayModeValue() const { return keypadDisplayMode; }
};

// A key-cap skin panel of five slots that records the transfers it is asked for.
class FakeSkinSlots : public QWidget, public KeycapSkinSlots
{
public:
    explicit FakeSkinSlots(const QString &settingsFile, QWidget *parent = nullptr)
        : QWidget(parent)
        , settingsFile(settingsFile)
    {
        combo = new QComboBox(this);
        for (int i = 0; i < 5; ++i)
            combo->addItem(QStringLiteral("Style_%1").arg(i + 1));
        apply = new QPushButton(this);
        choice = new QInputDialog(this);
        choice->setComboBoxItems({QStringLiteral("x")});
        QObject::connect(combo, &QComboBox::activated, this, [this](int index) { activated.append(index); });
    }

    QWidget *panelWidget() override { return this; }
    QComboBox *slotComboBox() override { return combo; }
    QAbstractButton *applyButton() override { return apply; }
    QInputDialog *slotChoiceDialog() override { return choice; }
    QString slotFolder(int slot) const override { return folders.value(slot); }
    void setSlotFolder(int slot, const QString &folderName) override { folders.insert(slot, folderName); }
    QString skinSettingsFile() const override { return settingsFile; }
    QString displayNameOfPack(const QString &packFolderPath) override
    {
        namedFolders.append(packFolderPath);
        return QStringLiteral("Pack of ") + QFileInfo(packFolderPath).fileName();
    }
    void showSlotOnKeypad(int slot) override { shownOnKeypad.append(slot); }
    bool transferPack(const QString &packFolderName, int slot) override
    {
        // Runs in the worker: the controls are disabled meanwhile, and the menu is still.
        controlsEnabledDuringTransfer = combo->isEnabled() || apply->isEnabled();
        menuDuringTransfer = combo->currentIndex();
        transfers.append(qMakePair(packFolderName, slot));
        // A transfer that goes on until the test lets it end.
        if (transferGate) {
            std::unique_lock<std::mutex> lock(transferGate->mutex);
            transferGate->opened.wait_for(lock, std::chrono::milliseconds(KXTest::waitLimitMs),
                                          [this] { return transferGate->open; });
        }
        if (transferEnded)
            *transferEnded = true;
        return transferSucceeds;
    }
    void resetTransferProgress() override { ++progressResets; }

    QComboBox *combo = nullptr;
    QPushButton *apply = nullptr;
    QInputDialog *choice = nullptr;
    QString settingsFile;
    QMap<int, QString> folders;
    QStringList namedFolders;
    QList<QPair<QString, int>> transfers;
    QList<int> activated;
    QList<int> shownOnKeypad;
    int menuDuringTransfer = -1;
    bool transferSucceeds = true;
    // Holds a transfer until opened; it outlives the panel.
    struct Gate
    {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        void release()
        {
            {
                std::lock_guard<std::mutex> lock(mutex);
                open = true;
            }
            opened.notify_all();
        }
    };
    std::shared_ptr<Gate> transferGate;
    std::shared_ptr<std::atomic<bool>> transferEnded; // outlives the panel
    bool controlsEnabledDuringTransfer = true;
    int progressResets = 0;
};

// Answers the modal dialogs that open from now on, in order, one answer each; what each dialog
// showed is kept. A dialog with no answer left is rejected.
class ModalAnswers : public QObject
{
public:
    using Answer = std::function<void(QWidget *)>;

    explicit ModalAnswers(QList<Answer> answers)
        : m_answers(std::move(answers))
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalAnswers::poll);
        m_timer.start(10);
    }
    int answered() const { return m_seen.size(); }
    QList<QWidget *> seenTypes() const { return m_seen; }
    QStringList texts() const { return m_texts; }

    static Answer accept()
    {
        return [](QWidget *w) {
            if (auto *dialog = qobject_cast<QDialog *>(w))
                dialog->accept();
        };
    }
    static Answer reject()
    {
        return [](QWidget *w) {
            if (auto *dialog = qobject_cast<QDialog *>(w))
                dialog->reject();
        };
    }
    // Picks an entry of an input dialog's combo box, then accepts.
    static Answer choose(int index)
    {
        return [index](QWidget *w) {
            if (auto *box = w->findChild<QComboBox *>())
                box->setCurrentIndex(index);
            accept()(w);
        };
    }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            m_current = nullptr;
            return;
        }
        if (modal == m_current)
            return;
        m_current = modal;
        m_seen.append(modal);
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            m_texts.append(box->windowTitle() + QLatin1Char('|') + box->text());
        else
            m_texts.append(QString::fromLatin1(modal->metaObject()->className()));
        const Answer answer = m_answers.isEmpty() ? reject() : m_answers.takeFirst();
        answer(modal);
    }

    QList<Answer> m_answers;
    QTimer m_timer;
    QWidget *m_current = nullptr;
    QList<QWidget *> m_seen;
    QStringList m_texts;
};

// The mode codes (49, 50, 51) the pad received, in order.
inline QList<int> modeCodes(const KXVirtualDevice &pad)
{
    QList<int> codes;
    for (const KXVirtualLogEntry &entry : pad.log()) {
        if (KXDeviceOperation::isOperation(entry.record, KXDeviceOperation::ModeChange))
            codes.append(entry.record.data.isEmpty() ? -1 : quint8(entry.record.data.at(0)));
    }
    return codes;
}

// The command packets of one name the pad received, in order.
inline QList<QByteArray> packetsNamed(const KXVirtualDevice &pad, const QByteArray &name)
{
    QList<QByteArray> packets;
    for (const QByteArray &packet : DeviceViewTest::commandPackets(pad)) {
        if (packet.mid(5, name.size()) == name)
            packets.append(packet);
    }
    return packets;
}

} // namespace DeviceFunctionTest
