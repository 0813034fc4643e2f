#pragma once

#include <QtGlobal>

#include <atomic>
#include <cstdlib>
#include <cxxabi.h>
#include <string>
#include <typeinfo>

// The one way a lower layer reaches work that lives above it: it declares a small abstract
// interface, the assembly of the window provides the implementation, and the lower layer asks
// for it by type. Asking for an interface that nobody provided stops the program at once with
// the interface's name, so a missing registration shows in the first run that needs it rather
// than as work silently not done. A test provides a fake the same way.
namespace KXServices {

namespace detail {

// One slot per interface type; the slot lives in this inline template, so every library of the
// program shares it.
template<typename Interface>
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

} // namespace detail

// The interface's name as a message names it.
template<typename Interface>
std::string nameOf()
{
    return detail::readableName(typeid(Interface));
}

// Makes `service` the implementation of Interface (nullptr withdraws it). The caller keeps it
// alive for as long as it stays provided.
template<typename Interface>
void provide(Interface *service)
{
    detail::slot<Interface>().store(service, std::memory_order_release);
}

// Withdraws `service` if it is still the one provided; another provided since stays.
template<typename Interface>
void withdraw(Interface *service)
{
    Interface *expected = service;
    detail::slot<Interface>().compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}

// Whether an implementation is provided; for the assembly's own checks, not for lower layers to
// skip work.
template<typename Interface>
bool isProvided()
{
    return detail::slot<Interface>().load(std::memory_order_acquire) != nullptr;
}

// The provided implementation of Interface.
template<typename Interface>
Interface &get()
{
    Interface *service = detail::slot<Interface>().load(std::memory_order_acquire);
    if (!service)
        qFatal("No implementation of the service %s was provided", nameOf<Interface>().c_str());
    return *service;
}

} // namespace KXServices
