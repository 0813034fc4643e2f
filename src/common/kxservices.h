#pragma once

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cxxabi.h>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

// The one way a lower layer reaches work that lives above it: it declares a small abstract
// interface, the assembly of the window provides the implementation, and the lower layer asks
// for it by type. Every interface some code asks for is known as soon as the program is
// loaded, so the assembly checks that each has its provider when the window is built
// (`unprovided`), rather than the first road that asks finding none; asking for one that nobody
// provided still stops the program at once with the interface's name. A test provides a fake
// the same way.
namespace KXServices {

namespace detail {

// One slot per interface type; the slot lives in this inline template, so every library of the
// program shares it.
template <typename Interface>
std::atomic<Interface *> &slot()
{
    static std::atomic<Interface *> instance{nullptr};
    return instance;
}

inline std::string readableName(const std::type_info &type)
{
    int status = 0;
    char *demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

// An interface some code of the program asks for, and whether it is provided now.
struct Need
{
    std::string (*name)();
    bool (*provided)();
};

inline std::mutex &needsLock()
{
    static std::mutex lock;
    return lock;
}

inline std::vector<Need> &needs()
{
    static std::vector<Need> list;
    return list;
}

} // namespace detail

// The interface's name as a message names it.
template <typename Interface>
std::string nameOf()
{
    return detail::readableName(typeid(Interface));
}

// Makes `service` the implementation of Interface (nullptr withdraws it). The caller keeps it
// alive for as long as it stays provided.
template <typename Interface>
void provide(Interface *service)
{
    detail::slot<Interface>().store(service, std::memory_order_release);
}

// Withdraws `service` if it is still the one provided; another provided since stays.
template <typename Interface>
void withdraw(Interface *service)
{
    Interface *expected = service;
    detail::slot<Interface>().compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}

// Whether an implementation is provided; for the assembly's own checks, not for lower layers to
// skip work.
template <typename Interface>
bool isProvided()
{
    return detail::slot<Interface>().load(std::memory_order_acquire) != nullptr;
}

namespace detail {

// Named once per interface while the program loads: the code that asks for an interface (get)
// makes it one of the program's needs, whether or not that road ever runs.
template <typename Interface>
struct Asked
{
    static bool enlist()
    {
        std::lock_guard<std::mutex> hold(needsLock());
        needs().push_back(Need{&nameOf<Interface>, &isProvided<Interface>});
        return true;
    }
    static inline const bool enlisted = enlist();
};

} // namespace detail

// Makes Interface one of the program's needs from now on: for code that is made before the window
// and asks for its services only through another's road, so that the assembly checks them too.
template <typename Interface>
void need()
{
    detail::Asked<Interface>::enlist();
}

// The interfaces some code of the program asks for that nobody provides now, by name, sorted.
inline std::vector<std::string> unprovided()
{
    std::vector<std::string> missing;
    std::lock_guard<std::mutex> hold(detail::needsLock());
    for (const detail::Need &need : detail::needs()) {
        if (!need.provided())
            missing.push_back(need.name());
    }
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    return missing;
}

// The provided implementation of Interface.
template <typename Interface>
Interface &get()
{
    static_cast<void>(detail::Asked<Interface>::enlisted);
    Interface *service = detail::slot<Interface>().load(std::memory_order_acquire);
    if (!service)
        qFatal("No implementation of the service %s was provided", nameOf<Interface>().c_str());
    return *service;
}

} // namespace KXServices
