#pragma once

#include "controls/interfaces/editedcellsource.h"
#include "inspector/kxinspectorform.h"
#include "kxlibrary/profileinformation.h"

#include <QList>

class KXBaseSelectButton;
class KXPageGotoActionSelectButton;
class KXShowPageNumCheckBox;
class QLabel;
class QPushButton;

// The profile switch action: whose profiles (which device), which profile (the previous, the
// next or a named one) and, for a named one, which of its pages opens. A knob only shows what
// its turns and press do.
class KXProfileSwitchForm : public KXInspectorForm
{
    Q_OBJECT
public:
    explicit KXProfileSwitchForm(QWidget *parent = nullptr);
    void fill(KXActionCanvasLabel *cell, int itemIndex) override;

    KXBaseSelectButton *deviceSelect() const { return m_device; }
    KXBaseSelectButton *profileSelect() const { return m_profile; }
    KXBaseSelectButton *pageSelect() const { return m_page; }
    bool showsPageRow() const;
    bool showsKnobHint() const;

private:
    void onSwitchDeviceItemChanged(int index);
    void onSwitchProfileItemChanged(int index);
    void onPageIndexChanged(int index);
    void fillProfiles(const QList<ProfileInformation> &profiles, const QString &match, int *matched,
                      ProfileInformation *chosen);
    void fillPages(const ProfileInformation &profile, int selected);
    void setPageRowVisible(bool visible);
    QList<ProfileInformation> panelProfiles(const QString &modelKey, const QString &serial) const;

    KXBaseSelectButton *m_device = nullptr;
    KXBaseSelectButton *m_profile = nullptr;
    KXBaseSelectButton *m_page = nullptr;
    QWidget *m_deviceRow = nullptr;
    QWidget *m_profileRow = nullptr;
    QWidget *m_pageRow = nullptr;
    QLabel *m_knobHint = nullptr;
};

// The page-goto action: the page that opens, and the device-wide option of showing page numbers.
class KXPageGotoForm : public KXInspectorForm, public EditedCellSource
{
    Q_OBJECT
public:
    explicit KXPageGotoForm(QWidget *parent = nullptr);
    void fill(KXActionCanvasLabel *cell, int itemIndex) override;
    KXActionCanvasLabel *editedActionCanvasLabel() const override { return editedCell(); }

    KXPageGotoActionSelectButton *pageSelect() const { return m_page; }

private:
    void onPageIndexChanged(int index);

    KXPageGotoActionSelectButton *m_page = nullptr;
    KXShowPageNumCheckBox *m_showNumber = nullptr;
};

// The folder action: how many actions the folder holds (its way back not counted), and the
// arrow that opens it.
class KXFolderForm : public KXInspectorForm
{
    Q_OBJECT
public:
    explicit KXFolderForm(QWidget *parent = nullptr);
    void fill(KXActionCanvasLabel *cell, int itemIndex) override;

    static int actionCount(const QString &childProfileUUID);
    QString countText() const;

private:
    QLabel *m_count = nullptr;
    QPushButton *m_open = nullptr;
};
