/*
 * Checks the text helpers of the printing code. Right alignment is counted in characters, trimming
 * treats only the space as a blank, a string can be repeated, and accent removal is checked
 * against a full table of characters.
 */
#include <gtest/gtest.h>

#include <map>

#include "printing/U_FuncoesTexto.h"

using namespace printing;

TEST(FuncoesTexto, AlinhaDireitaCountsCharactersOfTheTextAsGiven) {
    struct Case {
        const char* texto;
        int largura;
        const char* esperado;
    } cases[] = {
        {"12,50", 10, "     12,50"},
        {"1.234.567,89", 10, "1.234.567,89"},    // too long: no blanks, only trimmed
        {"  12,50", 10, "   12,50"},              // its own blanks are counted, then removed
        {"AÇÚCAR", 8, "  AÇÚCAR"},                // accented letters count once
        {"", 3, "   "},
        {"12,50  ", 10, "   12,50"},              // blanks after it too
        {"   ", 5, "  "},                         // only blanks: the padding alone
        {"abc", 0, "abc"},
        {"abc", -5, "abc"},
    };
    // For "  12,50" at width 10, the 7 characters give 3 blanks of padding, then its own two
    // blanks are removed, leaving 3 blanks and 5 characters. "AÇÚCAR" counts as 6 characters, not
    // its byte length, so it gets 2 blanks. A width of zero or less adds nothing.
    for (const auto& c : cases) EXPECT_EQ(AlinhaDireita(c.texto, c.largura), c.esperado) << c.texto;
}

TEST(FuncoesTexto, BlanksAreOnlyTheSpaceCharacter) {
    EXPECT_EQ(TiraEspacosEsquerda("   PALAVRA"), "PALAVRA");
    EXPECT_EQ(TiraEspacosEsquerda("     "), "");
    EXPECT_EQ(TiraEspacosDireita("PALAVRA   "), "PALAVRA");
    EXPECT_EQ(TiraEspacos("  DUAS  PALAVRAS  "), "DUAS  PALAVRAS");
    EXPECT_EQ(TiraEspacos("\tTAB\t"), "\tTAB\t");
    EXPECT_EQ(ReplicaCaractere("-", 4), "----");
    // The whole string is repeated, so a multi-byte character repeats intact. A zero or negative
    // count gives "".
    EXPECT_EQ(ReplicaCaractere("═", 2), "══");
    EXPECT_EQ(ReplicaCaractere("-", -3), "");
    EXPECT_EQ(ReplicaCaractere("-", 0), "");
}

// The whole replacement table, written as the characters a person reads,
// checked against every character up to U+2FFF.
TEST(FuncoesTexto, TiraAcentosOverTheWholeTable) {
    const std::pair<const char*, const char*> groups[] = {
        {"\"'£¤©¬±¶¼½¾¿Þ÷þ”†‡", " "},
        {"ÀÁÂÃÄÅÆ", "A"}, {"¦ªàáâãäåæ", "a"}, {"Ç", "C"}, {"¢ç", "c"}, {"Ð", "D"},
        {"ÈÉÊË", "E"}, {"èéêë", "e"}, {"¡ÌÍÎÏ", "I"}, {"ìíîï", "i"}, {"Ñ", "N"}, {"ñ", "n"},
        {"ÒÓÔÕÖØ", "O"}, {"§°ºòóôõöø", "o"}, {"ÙÚÛ", "U"}, {"µùúû", "u"}, {"ÝŸ", "Y"},
        {"¥ýÿ", "y"}, {"ß", "b"}, {"²", "2"}, {"³", "3"}, {"Š", "S"}, {"Ž", "Z"}, {"ž", "z"},
        {"ƒ", "f"}, {"Œ", "OE"}, {"œ", "oe"},
    };
    std::map<char32_t, std::string> expected;
    for (const auto& [chars, to] : groups) {
        std::string s = chars;
        // Next reads the code point that starts at i and moves i past its bytes, so the loop takes
        // one character of the group at a time.
        for (size_t i = 0; i < s.size();) expected[rtl::utf8::Next(s, i)] = to;
    }
    // Starting from the space, every character missing from the table must come back unchanged.
    for (char32_t c = 32; c < 0x3000; ++c) {
        // Surrogate code points are skipped because UTF-8 does not encode them as characters.
        if (c >= 0xD800 && c < 0xE000) continue;
        std::string ch;
        rtl::utf8::Append(ch, c);
        auto it = expected.find(c);
        EXPECT_EQ(TiraAcentos(ch), it == expected.end() ? ch : it->second) << "U+" << std::hex << uint32_t(c);
    }
    // Each quote becomes a blank, which doubles the space around the quoted word, and Ü stays
    // because it is not in the table.
    EXPECT_EQ(TiraAcentos("SÃO JOÃO \"AÇOUGUE\" Ü"), "SAO JOAO  ACOUGUE  Ü");
    EXPECT_EQ(TiraAcentos(""), "");
}
