#include "platform/extenso/extenso.h"

#include <cstdlib>
#include <vector>

namespace extenso {

namespace {

const char* const kUnidades[] = {"zero", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove",
                                 "dez", "onze", "doze", "treze", "quatorze", "quinze", "dezesseis", "dezessete",
                                 "dezoito", "dezenove"};
const char* const kDezenas[] = {"", "", "vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta", "oitenta",
                                "noventa"};
const char* const kCentenas[] = {"", "cento", "duzentos", "trezentos", "quatrocentos", "quinhentos", "seiscentos",
                                 "setecentos", "oitocentos", "novecentos"};

// 1 to 999.
rtl::String Grupo(int n) {
    if (n == 100) return "cem";
    rtl::String out;
    auto add = [&out](const rtl::String& w) { out += out.empty() ? w : " e " + w; };
    if (n >= 100) add(kCentenas[n / 100]);
    int resto = n % 100;
    if (resto >= 20) {
        add(kDezenas[resto / 10]);
        if (resto % 10) add(kUnidades[resto % 10]);
    } else if (resto > 0) {
        add(kUnidades[resto]);
    }
    return out;
}

struct Escala {
    const char* singular;
    const char* plural;
};
// Thousands carry no "um" in front ("mil", not "um mil").
const Escala kEscalas[] = {{"", ""}, {"mil", "mil"}, {"milhão", "milhões"}, {"bilhão", "bilhões"}, {"trilhão", "trilhões"}};

}  // namespace

rtl::String NumeroPorExtenso(int64_t numero) {
    if (numero == 0) return "zero";
    // Beyond the trillions there is no word in the table.
    constexpr int64_t kLimite = 1000000000000000;
    if (numero >= kLimite || numero <= -kLimite)
        throw rtl::EConvertError("O número " + std::to_string(numero) + " é grande demais para ser escrito por extenso");
    numero = std::llabs(numero);
    std::vector<int> grupos;  // from the units up
    for (; numero > 0; numero /= 1000) grupos.push_back(int(numero % 1000));
    rtl::String out;
    for (size_t i = grupos.size(); i-- > 0;) {
        int g = grupos[i];
        if (g == 0) continue;
        rtl::String palavras = (i == 1 && g == 1) ? rtl::String() : Grupo(g);
        if (i > 0) palavras += rtl::String(palavras.empty() ? "" : " ") + (g == 1 ? kEscalas[i].singular : kEscalas[i].plural);
        // "e" joins the last group when it is below a hundred or whole hundreds.
        bool ultimo = true;
        for (size_t j = 0; j < i; ++j) ultimo = ultimo && grupos[j] == 0;
        if (!out.empty()) out += (ultimo && (g < 100 || g % 100 == 0)) ? " e " : " ";
        out += palavras;
    }
    return out;
}

rtl::String TExtenso::Texto() const {
    // Ten-thousandths to cents, half away from zero; unsigned, so that the
    // largest amounts of money neither overflow nor lose their sign.
    const int64_t unidades = Valor.Units();
    const uint64_t magnitude = unidades < 0 ? 0 - uint64_t(unidades) : uint64_t(unidades);
    const uint64_t centavos = (magnitude + 50) / 100;
    const int64_t reais = int64_t(centavos / 100);
    int resto = int(centavos % 100);
    rtl::String out;
    if (reais > 0 || resto == 0) {
        out = NumeroPorExtenso(reais);
        // "um milhão de reais": whole millions and above take "de".
        bool de = reais >= 1000000 && reais % 1000000 == 0;
        out += de ? " de " : " ";
        out += reais == 1 ? "real" : "reais";
    }
    if (resto > 0) {
        if (!out.empty()) out += " e ";
        out += NumeroPorExtenso(resto) + (resto == 1 ? " centavo" : " centavos");
    }
    return out;
}

}  // namespace extenso
