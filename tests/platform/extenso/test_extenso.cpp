/*
 * Checks that TExtenso spells a money amount in Portuguese words, with real and centavo forms, and
 * that NumeroPorExtenso spells whole numbers up to 999999999999999 and throws EConvertError for
 * anything larger in size. The sign is never spelled, so a negative amount reads like its positive
 * twin.
 */
#include <gtest/gtest.h>

#include "platform/extenso/extenso.h"

using extenso::TExtenso;

// The cases cover singular and plural forms, the "e" joining rules, "de reais" after whole
// millions and billions, and a value with a third decimal that rounds to the nearest centavo.
TEST(Extenso, AmountsInWords) {
    struct Case {
        double valor;
        const char* texto;
    } cases[] = {
        {0, "zero reais"},
        {0.01, "um centavo"},
        {0.5, "cinquenta centavos"},
        {1, "um real"},
        {1.01, "um real e um centavo"},
        {2.5, "dois reais e cinquenta centavos"},
        {15, "quinze reais"},
        {21, "vinte e um reais"},
        {100, "cem reais"},
        {101, "cento e um reais"},
        {1000, "mil reais"},
        {1001, "mil e um reais"},
        {1100, "mil e cem reais"},
        {1234.5, "mil duzentos e trinta e quatro reais e cinquenta centavos"},
        {2000, "dois mil reais"},
        {999999.99, "novecentos e noventa e nove mil novecentos e noventa e nove reais e noventa e nove centavos"},
        {1000000, "um milhão de reais"},
        {2000000, "dois milhões de reais"},
        {1500000, "um milhão e quinhentos mil reais"},
        {1000001, "um milhão e um reais"},
        {1234567.89, "um milhão duzentos e trinta e quatro mil quinhentos e sessenta e sete reais e oitenta e nove centavos"},
        {1000000000, "um bilhão de reais"},
        {12.345, "doze reais e trinta e cinco centavos"},  // cents rounded
        {-3, "três reais"},
    };
    TExtenso e;
    // One TExtenso is reused for every case, so Texto must depend on nothing but the Valor set
    // just before it.
    for (const auto& c : cases) {
        e.Valor = c.valor;
        // Streaming the amount names the failing case in the test output.
        EXPECT_EQ(e.Texto(), c.texto) << c.valor;
    }
}

// Checks the edges of the money type: both extremes of its raw units are spelled, and integers
// from 10^15 upward in size are refused.
TEST(Extenso, EveryAmountOfTheMoneyTypeIsSpelledAndLargerNumbersAreRefused) {
    const char* const maior =
        "novecentos e vinte e dois trilhões trezentos e trinta e sete bilhões duzentos e três milhões seiscentos e "
        "oitenta e cinco mil quatrocentos e setenta e sete reais e cinquenta e oito centavos";
    TExtenso e;
    // The four-place fraction ,5807 comes out as 58 centavos, so the fraction is rounded and not
    // cut.
    e.Valor = rtl::Currency::FromUnits(INT64_MAX);  // 922337203685477,5807
    EXPECT_EQ(e.Texto(), maior);
    // The most negative amount gives the same words as the most positive one, though its magnitude
    // is one unit greater; the sign is dropped and the rounding hides the extra unit.
    e.Valor = rtl::Currency::FromUnits(INT64_MIN);  // -922337203685477,5808
    EXPECT_EQ(e.Texto(), maior);

    EXPECT_EQ(extenso::NumeroPorExtenso(999999999999999),
              "novecentos e noventa e nove trilhões novecentos e noventa e nove bilhões novecentos e noventa e nove "
              "milhões novecentos e noventa e nove mil novecentos e noventa e nove");
    // A negative whole number is spelled by its magnitude, so -10^12 gives "um trilhão".
    EXPECT_EQ(extenso::NumeroPorExtenso(-1000000000000), "um trilhão");
    // Both signs of 10^15 and both int64 extremes are refused, including INT64_MIN, whose
    // magnitude does not fit in int64_t.
    for (int64_t n : {int64_t(1000000000000000), int64_t(-1000000000000000), INT64_MAX, INT64_MIN}) {
        try {
            extenso::NumeroPorExtenso(n);
            ADD_FAILURE() << n << " was spelled";
        } catch (const rtl::EConvertError& error) {
            // The message repeats the refused number exactly as std::to_string prints it, sign
            // included.
            EXPECT_EQ(error.Message, "O número " + std::to_string(n) + " é grande demais para ser escrito por extenso");
        }
    }
}
