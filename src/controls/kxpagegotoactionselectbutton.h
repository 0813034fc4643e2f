#pragma once

#include "common/kxbaseselectbutton.h"

class EditedCellSource;

// The target-page chooser of the page-goto action: one entry per page of the current main
// profile, "1" to n, refilled whenever it is drawn and the page count changed.
class KXPageGotoActionSelectButton : public KXBaseSelectButton
{
public:
    KXPageGotoActionSelectButton(EditedCellSource *propertyInspector, QWidget *parent = nullptr);

    // Brings the entries in step with the page count of the current main profile, selecting the
    // edited action's target page (page 1 when it lies beyond the last). Runs at every paint.
    void refreshEntries();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    EditedCellSource *m_propertyInspector;
};
