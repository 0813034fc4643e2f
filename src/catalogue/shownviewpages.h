#pragma once

// The pages of the shown device view, for an action the user double-clicked that finds no free
// key. Provided once (KXServices) by the window, which owns the page bars.
class ShownViewPages
{
public:
    virtual ~ShownViewPages() = default;
    // Adds a page right after the current one and shows it; false when none was added (ten
    // pages already).
    virtual bool addPageAfterCurrent() = 0;
    // Takes the page the last addPageAfterCurrent added away again and shows the page before
    // it, so that an added page the action did not go to is not left behind.
    virtual void removeAddedPage() = 0;
};
