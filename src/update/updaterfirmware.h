#pragma once

#include <QPushButton>
#include <QString>

class QCheckBox;
class QLabel;
class QTextBrowser;

// The firmware update window: offers a newer firmware of a connected keypad's model with its
// release notes and a per-model "skip this version" box. Its start button hands the update
// tool's device name on; the firmware tool writes the firmware. Given a parent, it is a window
// of that window's and opens centred on it.
class UpdaterFirmware : public QPushButton
{
    Q_OBJECT
public:
    explicit UpdaterFirmware(QWidget *parent = nullptr);

    // Models whose firmware this window offers.
    static bool isCheckedModel(const QString &modelKey);
    // Starts one check in the background; silent checks show the window only with an offer.
    // False when the model is not checked here, no service is configured or a check still runs
    // (a second keypad's check is then dropped).
    bool checkForUpdates(bool silent, int mode, const QString &modelKey, const QString &localVersion);
    bool isChecking() const { return m_busy; }

    QString messageText() const;
    QPushButton *startButton() const { return m_start; }
    QCheckBox *skipBox() const { return m_skip; }
    QString offeredVersion() const { return m_offeredVersion; }
    QString toolDeviceName() const { return m_devName; }

signals:
    void sigStartTheFirmwareUpgrade(QString UpdateToolNeedUUID);

public slots:
    void startUpdate();
    void skipThisVersion(bool checked);
    void doNotUpdate();

private:
    void onDocument(bool silent, const QString &modelKey, const QString &localVersion, const QByteArray &document);
    void offer(const QString &notesHtml);
    void present();

    bool m_busy = false;
    QString m_modelKey;
    QString m_devName;
    QString m_offeredVersion;
    QLabel *m_message = nullptr;
    QTextBrowser *m_notes = nullptr;
    QCheckBox *m_skip = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_notNow = nullptr;
};
