#include "edition/providers/customsoftwareinfo.h"

void CustomIconBtnInfo::setBtnState(int mask, bool on)
{
    const quint8 bits = static_cast<quint8>(mask & 0xFF);
    if (on)
        btnStates |= bits;
    else
        btnStates &= static_cast<quint8>(~bits);
}

bool CustomIconBtnInfo::getBtnState(CustomIconBtn button) const
{
    return (btnStates & static_cast<int>(button)) != 0;
}

void CustomIconBtnInfo::printStates() const {}
