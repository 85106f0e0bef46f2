#pragma once
// The runtime's exception classes. Every error the system raises or catches is
// an Exception with a user-readable Message; EAbort is the silent abort that
// ends an action without showing anything.

#include <exception>
#include <string>

namespace rtl {

using String = std::string;

class Exception : public std::exception {
public:
    explicit Exception(String message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }
    // The platform's class name, as an error window would show it.
    virtual const char* ClassName() const { return "Exception"; }

    String Message;
};

#define RTL_EXCEPTION_CLASS(Name, Base)                                   \
    class Name : public Base {                                            \
    public:                                                               \
        using Base::Base;                                                 \
        const char* ClassName() const override { return #Name; }          \
    }

RTL_EXCEPTION_CLASS(EAbort, Exception);
RTL_EXCEPTION_CLASS(EConvertError, Exception);
RTL_EXCEPTION_CLASS(EDatabaseError, Exception);
RTL_EXCEPTION_CLASS(EVariantError, Exception);
RTL_EXCEPTION_CLASS(EVariantTypeCastError, EVariantError);
RTL_EXCEPTION_CLASS(EListError, Exception);
RTL_EXCEPTION_CLASS(EComponentError, Exception);
RTL_EXCEPTION_CLASS(EOverflow, Exception);
RTL_EXCEPTION_CLASS(EZeroDivide, Exception);

// Ends the current action silently: handlers let EAbort pass without a message.
[[noreturn]] void Abort();

}  // namespace rtl
