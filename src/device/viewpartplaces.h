#pragma once

#include <QList>
#include <QRect>

#include <functional>
#include <optional>

// A part of a device view that is mostly room of its own, such as a web page: it says where in
// it something lies that must stay in sight (its controls), in its own coordinates. What the
// view lays over its parts (the connection help) may cover the rest of it.
class ViewPartPlaces
{
public:
    virtual ~ViewPartPlaces() = default;

    // Nothing while the part does not know yet: then all of it counts.
    virtual std::optional<QList<QRect>> heldPlaces() const = 0;
    // `changed` runs whenever the places move (a new layout, a scroll).
    virtual void whenPlacesChange(std::function<void()> changed) = 0;
};
