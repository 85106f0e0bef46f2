#pragma once
// TExtenso: an amount of money in words, in Portuguese ("mil duzentos e
// trinta e quatro reais e cinquenta centavos", "um milhão de reais").

#include "platform/rtl/rtl.h"

namespace extenso {

class TExtenso : public rtl::TComponent {
public:
    explicit TExtenso(rtl::TComponent* owner = nullptr) : rtl::TComponent(owner) {}
    const char* ClassName() const override { return "TExtenso"; }

    // The amount, rounded to cents; negative amounts are spelled as positive.
    // Every amount the money type holds can be spelled.
    rtl::Currency Valor;
    rtl::String Texto() const;
};

// The words of a whole number below one quadrillion ("cento e um");
// EConvertError from one quadrillion up.
rtl::String NumeroPorExtenso(int64_t numero);

}  // namespace extenso
