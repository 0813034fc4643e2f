#pragma once

#include <QCheckBox>

class EditedCellSource;

// The "Show page number" option of the page-goto action: whether page-goto keys draw their
// target page's number. Stored per physical device in the settings file; toggling it redraws
// and resends every page-goto key of the edited cell's device view. Drawn, it always shows the
// stored option of the current device.
class KXShowPageNumCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    KXShowPageNumCheckBox(EditedCellSource *propertyInspector, QWidget *parent = nullptr);

    static QString settingsKey();
    static bool GetPersistedCheckState();
    bool getPersistedCheckState() const;
    void setPersistedCheckState();
    bool currentCheckState() const;
    void setupSignal();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onToggled(bool checked);

    EditedCellSource *m_propertyInspector;
};
