/*
 * Edits a sound action: its file, play type, volume and output device. fill shows the stored
 * values with the controls' signals blocked, and from then on each control's signal writes its own
 * value to the edited cell's record. Typed paths wait for a pause in typing, tracked by a timer
 * plus the cell and step they were typed for, while a file picked in the dialog goes through
 * takePath at once. Changes of file, play type or output stop the playing sound first; a volume
 * change adjusts it while it plays.
 */
#include "inspector/forms/kxsoundform.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/actionkindnames.h"
#include "common/uiprompts.h"
#include "common/utilities_paths.h"
#include "controls/audiooutputdeviceselectbutton.h"
#include "controls/audioplaytypeselectbutton.h"
#include "controls/kxdroptextedit.h"
#include "inspector/forms/formsupport.h"

#include <QAudioDevice>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

using InspectorForm::text;

KX_REGISTER_INSPECTOR_FORM(KXSoundForm, {ActionKinds::kPlayAudio})

namespace {

// The column becomes the owner of the line through addLayout, so callers just add their control to
// the returned layout and never delete it.
QHBoxLayout *row(QVBoxLayout *column, const QString &caption, QWidget *parent)
{
    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(InspectorForm::caption(caption, parent));
    column->addLayout(line);
    return line;
}

} // namespace

KXSoundForm::KXSoundForm(QWidget *parent)
    : KXInspectorForm(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    QHBoxLayout *fileRow = row(column, text("File_", QStringLiteral("文件：")), this);
    m_file = new KXDropTextEdit(this);
    m_file->setFixedHeight(24);
    m_file->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_file->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_file->setToolTip(text("SupportedFileFormats_", QStringLiteral("支持的文件格式："))
                       + QStringLiteral("mp3, wav, mp4, m4a, m4b, m4p, mov, aiff, flac"));
    fileRow->addWidget(m_file, 1);
    m_select = new QPushButton(this);
    m_select->setObjectName(QStringLiteral("audioFileSelectButton"));
    m_select->setFixedSize(24, 24);
    m_select->setToolTip(text("SelectAudioFile", QStringLiteral("选择音频文件")));
    fileRow->addWidget(m_select);

    QHBoxLayout *operationRow = row(column, text("Operation_", QStringLiteral("操作：")), this);
    m_playType = new AudioPlayTypeSelectButton(this);
    m_playType->setFixedHeight(24);
    m_playType->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    operationRow->addWidget(m_playType);

    QHBoxLayout *volumeRow = row(column, text("Volume_", QStringLiteral("音量：")), this);
    m_volume = new QSlider(Qt::Horizontal, this);
    // volumeChanged divides by this maximum, so the range sets the scale of both the stored value
    // and the playback volume.
    m_volume->setRange(0, 100);
    m_volume->setSingleStep(10);
    m_volume->setFixedHeight(24);
    QFile sheet(QStringLiteral(":/qss/QSlider.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        m_volume->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    volumeRow->addWidget(m_volume);

    QHBoxLayout *outputRow = row(column, text("Output_", QStringLiteral("输出：")), this);
    m_output = new AudioOutputDeviceSelectButton(this);
    m_output->setFixedHeight(24);
    m_output->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    outputRow->addWidget(m_output);

    m_typingPause = new QTimer(this);
    m_typingPause->setSingleShot(true);
    m_typingPause->setInterval(typingPauseMs);
    // The edited cell or step may have changed since the last keystroke. The text is then no
    // longer meant for what is being edited, and the timeout is ignored.
    connect(m_typingPause, &QTimer::timeout, this, [this] {
        if (m_typedFor && m_typedFor == editedCell() && m_typedItem == editedItemIndex())
            takePath();
    });
    connect(m_file, &QTextEdit::textChanged, this, [this] {
        if (!editedCell())
            return;
        m_typedFor = editedCell();
        m_typedItem = editedItemIndex();
        // Starting a running timer restarts it, so each change pushes the moment back and a path
        // is taken once, not letter by letter.
        m_typingPause->start();
    });
    connect(m_select, &QPushButton::clicked, this, &KXSoundForm::selectAudioFile);
    connect(m_playType, &AudioPlayTypeSelectButton::audioPlayTypeChanged, this, &KXSoundForm::audioPlayTypeChanged);
    connect(m_volume, &QSlider::valueChanged, this, &KXSoundForm::volumeChanged);
    connect(m_output, &AudioOutputDeviceSelectButton::audioOutputDeviceChanged, this,
            &KXSoundForm::audioOutputDeviceChanged);
}

void KXSoundForm::stopSound()
{
    if (KXActionCanvasLabel *cell = editedCell())
        emit cell->runner().sigStopAudioPlay(cell->record().getActionID());
}

void KXSoundForm::selectAudioFile()
{
    const QString file = UiPrompts::getOpenFileName(
        nullptr, text("SelectAudioFile", QStringLiteral("选择音频文件")), Utilities::getSelectAudioFilePath(),
        text("Audio", QStringLiteral("音频"))
            + QStringLiteral(" ( *.mp3 *.wav *.mp4 *.m4a *.m4b *.m4p *.mov *.aiff *.flac )"));
    // Read after the dialog has closed, so the file goes to the cell being edited at that point. A
    // cancelled dialog gives an empty name and changes nothing, not even the playing sound.
    KXActionCanvasLabel *cell = editedCell();
    if (file.isEmpty() || !cell)
        return;
    stopSound();
    const FileInformation information = cell->record().getFileInformation(file);
    cell->record().setFileInformation(information);
    Utilities::saveSelectAudioFilePath(information.folderPath);
    cell->record().setTitle(information.name);
    {
        m_typingPause->stop();
        // Setting the text would otherwise emit textChanged and start the typing pause again for a
        // path that is taken right below.
        const QSignalBlocker blocker(m_file);
        m_file->setPlainText(file);
    }
    takePath();
    // takePath returns without a signal if the path is already the stored one, so the title
    // written above is announced here.
    emit settingsEdited();
}

void KXSoundForm::takePath()
{
    m_typingPause->stop();
    KXActionCanvasLabel *cell = editedCell();
    if (!cell)
        return;
    const QString path = m_file->toPlainText();
    // An unchanged path leaves the sound playing and the title as it is, for instance when text
    // was typed and then restored within the pause.
    if (path == cell->record().getSoundboardActionFileUrl())
        return;
    stopSound();
    const FileInformation information = cell->record().getFileInformation(path);
    cell->record().setFileInformation(information);
    Utilities::saveOpenFilePath(information.folderPath);
    cell->record().setTitle(information.name);
    InspectorForm::storeValue(cell->record(), QStringLiteral("path"), path, false);
    emit settingsEdited();
}

void KXSoundForm::audioPlayTypeChanged(int actionType)
{
    KXActionCanvasLabel *cell = editedCell();
    if (!cell)
        return;
    stopSound();
    // settingsEdited is sent just when the type differs from the stored one and storeValue reports
    // success. Picking the same type again still stops the sound.
    if (actionType != cell->record().getSoundboardActionType()
        && InspectorForm::storeValue(cell->record(), QStringLiteral("actionType"), actionType, true))
        emit settingsEdited();
}

void KXSoundForm::volumeChanged(int value)
{
    KXActionCanvasLabel *cell = editedCell();
    if (!cell)
        return;
    // The player gets a fraction: slider value 35 of 100 becomes 0.35. Without the cast to double
    // the integer division would give 0 for everything below the maximum.
    emit cell->runner().sigAdjustAudioPlayVolume(cell, cell->record().getActionID(),
                                                 double(value) / m_volume->maximum());
    if (value != cell->record().getSoundboardActionVolume())
        InspectorForm::storeValue(cell->record(), QStringLiteral("volume"), value, true);
}

void KXSoundForm::audioOutputDeviceChanged(const QAudioDevice &device)
{
    KXActionCanvasLabel *cell = editedCell();
    if (!cell)
        return;
    stopSound();
    // The output is remembered by its description, the same text that fill hands back to the
    // chooser.
    if (device.description() != cell->record().getSoundboardActionOutputType())
        InspectorForm::storeValue(cell->record(), QStringLiteral("outputType"), device.description(), true);
}

void KXSoundForm::release()
{
    // A running timer means a typed path has not been taken yet. It is taken now, ahead of the
    // base class's release, while the cell it was typed for is still the edited one; otherwise
    // leaving the form quickly would lose it.
    if (m_typingPause->isActive()) {
        m_typingPause->stop();
        if (m_typedFor && m_typedFor == editedCell())
            takePath();
    }
    KXInspectorForm::release();
}

void KXSoundForm::fill(KXActionCanvasLabel *cell, int itemIndex)
{
    bind(cell, itemIndex);
    if (!cell)
        return;
    // A pause still running from the previous cell must not fire once the field holds this cell's
    // path.
    m_typingPause->stop();
    // Showing a sound action writes nothing: a stored output that is not connected stays chosen.
    const QSignalBlocker fileBlocker(m_file);
    const QSignalBlocker typeBlocker(m_playType);
    const QSignalBlocker volumeBlocker(m_volume);
    const QSignalBlocker outputBlocker(m_output);
    m_file->setPlainText(cell->record().getSoundboardActionFileUrl());
    m_playType->setCurrentIndex(cell->record().getSoundboardActionType());
    // The slider limits the value to 0 to 100, so a stored 150 is shown as 100. With its signals
    // blocked, that correction is not written back to the record.
    m_volume->setValue(cell->record().getSoundboardActionVolume());
    m_output->setCurrentDevice(cell->record().getSoundboardActionOutputType());
}
