/*
 * Builds the Velmora continuous form from NovaFormaContinua's defaults and makes it available as
 * one shared table. FormaVelmoraContinuo builds the form on its first call and returns a const
 * reference to it. Other code can use the same table through the header, and
 * imprime_nota_entrada_velmora_continuo prints with it through ImprimeNotaContinua.
 */
#include "printing/U_Impressao_Nota_Entrada_Velmora_Continuo.h"

#include "printing/U_Impressao_Nota_Entrada_Continua.h"

namespace printing {

namespace {

using charprint::COMP12;
using charprint::EXPANDIDO;

TFormaContinua VelmoraContinuo() {
    TFormaContinua f = NovaFormaContinua();
    f.itensPorPagina = 25, f.linhaInicial = 27;
    TLayoutNotaEntrada& l = f.layout;
    // The column count is set here, unlike the Astrelo form, which keeps the default.
    l.colunas = 160;

    l.marca = {3, 122};
    l.numero = {4, 147, EXPANDIDO};
    f.numeroRodape = {84, 147, EXPANDIDO};
    l.natureza = {10, 2}, l.codigoNatureza = {10, 55};
    l.contraparte = {13, 2}, l.documento = {13, 104}, l.emissao = {13, 150};
    l.endereco = {15, 2}, l.cep = {15, 119}, l.entrada = {15, 150};
    l.cidade = {17, 2}, l.fone = {17, 64}, l.uf = {17, 93}, l.ie = {17, 103}, l.hora = {17, 150};

    l.itens = {.codigo = 2, .descricao = 14, .unidade = 89, .quantidade = 100, .unitario = 120, .total = 140,
               .aliquota = 153};
    l.colunaObservacoes = 11;

    l.baseIcms = {57, 17}, l.valorIcms = {57, 50}, l.zero1 = {57, 85}, l.zero2 = {57, 115}, l.totalProdutos = {57, 145};
    l.frete = {59, 17}, l.zero3 = {59, 50}, l.zero4 = {59, 85}, l.ipi = {59, 115}, l.totalNota = {59, 145};
    l.transportadora = {63, 3}, l.tipoFrete = {63, 99}, l.placa = {63, 107, COMP12}, l.documentoTransportadora = {63, 133};
    l.enderecoTransportadora = {65, 2}, l.cidadeTransportadora = {65, 96}, l.ufTransportadora = {65, 126},
    l.ieTransportadora = {65, 133};
    l.volumes = {67, 11}, l.especieVolumes = {67, 23}, l.pesoBruto = {67, 125}, l.pesoLiquido = {67, 149};

    // The only two masks with text, "*" and "**", sit where the freight type and carrier state go.
    // The others carry no text of their own.
    f.mascaras = {{57, 17}, {57, 50}, {57, 85}, {57, 115}, {57, 145}, {59, 17}, {59, 50},   {59, 85},
                  {59, 115}, {59, 145}, {63, 2}, {63, 99, "*"}, {63, 107}, {63, 133}, {65, 2}, {65, 96},
                  {65, 126, "**"}, {65, 133}, {67, 5}, {67, 23}, {67, 126}, {67, 151}};
    return f;
}

}  // namespace

// Each caller gets a reference to the same const object. It lives until the program ends, so
// keeping the reference is valid.
const TFormaContinua& FormaVelmoraContinuo() {
    static const TFormaContinua forma = VelmoraContinuo();
    return forma;
}

void imprime_nota_entrada_velmora_continuo(rtl::TComponent* owner, charprint::TRDprint* printer, double nota) {
    ImprimeNotaContinua(FormaVelmoraContinuo(), owner, printer, nota);
}

}  // namespace printing
