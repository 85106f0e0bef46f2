/*
 * Text helpers for character-page printing. The trims search for the first or last non-space.
 * AlinhaDireita reworks the text's own buffer with memmove and memset. TiraAcentos decodes UTF-8
 * one code point at a time and swaps the code points found in a lazily built table.
 */
#include "printing/U_FuncoesTexto.h"

#include <cstring>
#include <unordered_map>

namespace printing {

// An empty or all-blank text has no non-blank, so find_first_not_of gives npos and the result is
// empty.
String TiraEspacosEsquerda(const String& texto) {
    size_t first = texto.find_first_not_of(' ');
    return first == String::npos ? String() : texto.substr(first);
}

String TiraEspacosDireita(const String& texto) {
    size_t last = texto.find_last_not_of(' ');
    return last == String::npos ? String() : texto.substr(0, last + 1);
}

String TiraEspacos(const String& texto) { return TiraEspacosEsquerda(TiraEspacosDireita(texto)); }

String ReplicaCaractere(const String& caractere, int quantidade) { return rtl::StringOfChar(caractere, quantidade); }

String AlinhaDireita(String texto, int largura) {
    // Padded for the text as given, then without its blanks at either end,
    // in the text's own memory.
    const size_t brancos = size_t(std::max(largura - rtl::Length(texto), 0));
    // npos plus 1 wraps to 0 for an empty or all-blank text. Inicio is then 0 and the result is
    // just the blanks.
    const size_t fim = texto.find_last_not_of(' ') + 1;  // 0: blanks alone
    const size_t inicio = fim == 0 ? 0 : texto.find_first_not_of(' ');
    const size_t tamanho = brancos + fim - inicio;
    // The buffer grows before memmove so the shifted text fits. memmove allows the overlapping
    // source and destination.
    if (tamanho > texto.size()) texto.resize(tamanho);
    std::memmove(texto.data() + brancos, texto.data() + inicio, fim - inicio);
    std::memset(texto.data(), ' ', brancos);
    texto.resize(tamanho);
    return texto;
}

namespace {

// The replacement of every character that changes, by code point.
const std::unordered_map<char32_t, const char*>& Replacements() {
    // Built once on first use. Keys are Unicode code points. A code assigned twice keeps the later
    // replacement.
    static const auto table = [] {
        std::unordered_map<char32_t, const char*> t;
        auto set = [&t](std::initializer_list<char32_t> codes, const char* to) {
            for (char32_t c : codes) t[c] = to;
        };
        auto range = [&t](char32_t from, char32_t to, const char* repl) {
            for (char32_t c = from; c <= to; ++c) t[c] = repl;
        };
        set({34, 39, 163, 164, 169, 172, 177, 182, 191, 222, 247, 254, 8221, 8224, 8225}, " ");
        range(188, 190, " ");
        range(192, 198, "A");
        set({166, 170}, "a");
        range(224, 230, "a");
        set({199}, "C");
        set({162, 231}, "c");
        set({208}, "D");
        range(200, 203, "E");
        range(232, 235, "e");
        set({161}, "I");
        range(204, 207, "I");
        range(236, 239, "i");
        set({209}, "N");
        set({241}, "n");
        range(210, 214, "O");
        set({216}, "O");
        set({167, 176, 186}, "o");
        range(242, 246, "o");
        set({248}, "o");
        range(217, 219, "U");
        set({181}, "u");
        range(249, 251, "u");
        set({221, 376}, "Y");
        set({165, 253, 255}, "y");
        set({223}, "b");
        set({178}, "2");
        set({179}, "3");
        set({352}, "S");
        set({381}, "Z");
        set({382}, "z");
        set({402}, "f");
        // The ligatures keep their two letters.
        set({338}, "OE");
        set({339}, "oe");
        return t;
    }();
    return table;
}

}  // namespace

String TiraAcentos(const String& texto) {
    const auto& table = Replacements();
    String out;
    out.reserve(texto.size());
    // rtl::utf8::Next advances i past one sequence. An unmatched sequence is copied byte for byte
    // from start to i. Two-letter replacements make the output longer than the input.
    for (size_t i = 0; i < texto.size();) {
        size_t start = i;
        char32_t c = rtl::utf8::Next(texto, i);
        auto it = table.find(c);
        if (it != table.end())
            out += it->second;
        else
            out.append(texto, start, i - start);
    }
    return out;
}

}  // namespace printing
