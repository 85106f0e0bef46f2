#include <gtest/gtest.h>

#include "framework/U_TOREL.h"

using namespace framework;

TEST(UTorelTexto, HexOfSixteenBitUnitsLowByteFirst) {
    struct Case {
        const char* texto;
        const char* hex;
    } cases[] = {
        {"", ""},
        {"AB", "41004200"},
        {"é", "E900"},
        {"AÇÚCAR ação", "4100C700DA0043004100520020006100E700E3006F00"},
        {"€", "AC20"},
        {"😀", "3DD800DE"},  // a pair of 16-bit units
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringParaHex(c.texto), c.hex) << c.texto;
        EXPECT_EQ(HexParaString(c.hex), c.texto) << c.hex;
    }
    EXPECT_EQ(HexParaString("4100420"), "A");   // an odd digit and an odd byte are dropped
    EXPECT_EQ(HexParaString("e900"), "é");      // either case
    EXPECT_EQ(HexParaString("41004Z00"), "A");  // stops at the first pair that is no hex
}

TEST(UTorelTexto, JuntaLinhasSubstituiTextoAndIIf) {
    EXPECT_EQ(JuntaLinhas("  x  \r\ny"), "x y");
    EXPECT_EQ(JuntaLinhas("a\r\n\r\nb"), "a  b");
    EXPECT_EQ(JuntaLinhas("\tprimeira\n segunda \n"), "primeira segunda");
    EXPECT_EQ(JuntaLinhas(""), "");
    EXPECT_EQ(SubstituiTexto("aaa", "aa", "a"), "aa");  // left to right, no overlap, not searched again
    EXPECT_EQ(SubstituiTexto("Abc abc", "abc", "X"), "Abc X");  // with case
    EXPECT_EQ(SubstituiTexto("abc", "", "X"), "abc");
    EXPECT_EQ(IIf(true, 1, 2).AsInteger(), 1);
    EXPECT_EQ(IIf(Variant("False"), "a", "b").AsString(), "b");
}
