// Every amount of the money type is spelled, and every whole number is either
// spelled or refused with the platform's error: no overflow, no read past
// the tables of words.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/extenso/extenso.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    int64_t value = 0;
    std::memcpy(&value, data, sizeof value);

    extenso::TExtenso amount;
    amount.Valor = rtl::Currency::FromUnits(value);
    if (amount.Texto().empty()) std::abort();

    try {
        if (extenso::NumeroPorExtenso(value).empty()) std::abort();
    } catch (const rtl::EConvertError&) {
        // Beyond the largest number that has words.
    }
    try {
        amount.Valor = rtl::Currency::FromInteger(value);
        amount.Valor += rtl::Currency::FromUnits(value);
        amount.Valor -= rtl::Currency::FromUnits(value / 3);
        amount.Texto();
    } catch (const rtl::EOverflow&) {
        // Beyond the money type's range.
    }
    return 0;
}
