// A library that is loaded at run time, through the transport library.
#pragma once

#include <rurov.h>

#include <memory>
#include <string>

namespace qov {

class Library {
public:
    Library() = default;
    explicit Library(const std::string& name) : module_(PxrLoadModule(name.c_str())) {}

    explicit operator bool() const { return module_ != nullptr; }
    bool Has(const char* name) const { return PxrFindProcedure(module_.get(), name) != nullptr; }

    template <class Function>
    [[nodiscard]] bool Bind(Function*& pointer, const char* name) const {
        pointer = reinterpret_cast<Function*>(PxrFindProcedure(module_.get(), name));
        return pointer != nullptr;
    }

private:
    struct Free {
        void operator()(void* module) const { PxrFreeModule(module); }
    };

    std::unique_ptr<void, Free> module_;
};

}  // namespace qov
