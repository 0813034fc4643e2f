#pragma once

#include "common/kxservices.h"

#include <type_traits>

// The life of a test program's stand-in for a set of services, which Derived names in its
// forEachService: provided while it lives and withdrawn when it goes, after which a quiet one,
// kept for the rest of the run, stands in for each of them that nobody else provides. Derived
// calls withdrawAll() in its destructor and befriends this class.
template <typename Derived>
class KXStandInLifecycle
{
public:
    // Provides every one of them again (after another stand-in was withdrawn).
    void provideAll()
    {
        self().forEachService([](auto *service) { KXServices::provide(service); });
    }
    // A quiet stand-in, kept for the run, for each of them that nobody provides: test programs
    // start with it, so a test provides only what it looks at.
    static void provideWhereMissing()
    {
        static Derived quiet{Quiet{}};
        quiet.forEachService([](auto *service) {
            if (!KXServices::isProvided<std::remove_pointer_t<decltype(service)>>())
                KXServices::provide(service);
        });
    }
    // The quiet stand-in again for Interface, in place of the one a test provided.
    template <typename Interface>
    static void provideInstead()
    {
        KXServices::provide<Interface>(nullptr);
        provideWhereMissing();
    }

protected:
    struct Quiet
    {};
    KXStandInLifecycle() = default;
    explicit KXStandInLifecycle(Quiet)
        : m_quiet(true)
    {
    }
    // Withdrawn; the quiet stand-in takes over again.
    void withdrawAll()
    {
        self().forEachService([](auto *service) { KXServices::withdraw(service); });
        if (!m_quiet)
            provideWhereMissing();
    }

private:
    Derived &self() { return static_cast<Derived &>(*this); }
    bool m_quiet = false;
};
